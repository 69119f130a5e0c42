#pragma once

#include "TObjectList.h"
#include "TPersonne.h"

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

// The list display's rows, read straight from the person list: one row per person that the
// list's enumerator visits, its line built only when the view asks for it. A million persons
// therefore cost the view nothing up front, and a person appended to the list the model
// already shows becomes one inserted row rather than a rebuilt model.
class TPersonListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows `persons` from now on; the model keeps a reference until it is given another
    // list or told to forget this one.
    void Show(const TObjectList<TPersonne>& persons);
    // Drops the list, so that it can be released while the view stays.
    void Forget();

    int rowCount(const QModelIndex& parent = {}) const override;
    // Answered without the base class's checks through virtual calls: the view asks for the
    // index of every row it paints, selects or places.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    bool OnlyAppended(const TObjectList<TPersonne>& persons) const;
    void Rebuild(const TObjectList<TPersonne>* persons);
    const TPersonne* PersonAt(int row) const;

    const TObjectList<TPersonne>* FPersons = nullptr;
    int FRows = 0;
    // Row to slot, kept only for a list with empty slots among its first count slots (a
    // restored list may have them); otherwise row and slot are the same.
    std::vector<std::int32_t> FSlots;
};
