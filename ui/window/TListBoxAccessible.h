#pragma once

#include <QAccessibleWidget>
#include <QItemSelection>
#include <QPointer>
#include <map>
#include <vector>

class TListBox;

// The list display as assistive technology sees it: a list whose children are its rows, and a
// one-column table for selecting them. A row's interface is made only when it is asked for and
// kept until its row moves, so a million rows cost nothing until a reader walks them; every
// query is answered by arithmetic on the view or from the row asked about. The rows follow the
// model's own signals, so they stay right whether or not a reader listens to the platform.
class TListBoxAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TListBoxAccessible(TListBox* listBox);
    ~TListBoxAccessible() override;
    TListBoxAccessible(const TListBoxAccessible&) = delete;
    TListBoxAccessible& operator=(const TListBoxAccessible&) = delete;

    // Makes every TListBox answer with this interface; done once per process.
    static void Install();
    // What the view tells a reader of its rows, through TAccessibleEvents.
    static void CurrentChanged(TListBox* listBox, const QModelIndex& current);
    static void SelectionChanged(TListBox* listBox, const QItemSelection& selected,
                                 const QItemSelection& deselected);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    TListBox* ListBox() const;
    QModelIndex Row(int row) const;
    bool Selects() const;
    void FollowModel() const;
    void DropRowsFrom(int first) const;

    // Row to the id of its interface, for the rows asked about so far, on the model below.
    mutable std::map<int, QAccessible::Id> FRows;
    mutable QPointer<QAbstractItemModel> FModel;
    mutable std::vector<QMetaObject::Connection> FModelSignals;
};
