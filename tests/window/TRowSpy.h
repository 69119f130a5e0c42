#pragma once

#include <QAbstractItemView>
#include <QIdentityProxyModel>
#include <set>
#include <utility>

// The rows that a view asks about, by index or by data, between two looks: put between the
// view and its model, it lets a test see that the view reads no row it has no need of.
class TRowSpy : public QIdentityProxyModel {
public:
    explicit TRowSpy(QAbstractItemView& view)
        : QIdentityProxyModel(&view) {
        setSourceModel(view.model());
        view.setModel(this);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        FRows.insert(row);
        return QIdentityProxyModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        FRows.insert(index.row());
        return QIdentityProxyModel::data(index, role);
    }

    std::set<int> Take() { return std::exchange(FRows, {}); }

private:
    mutable std::set<int> FRows;
};
