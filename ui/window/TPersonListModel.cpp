/*
 * Maps view rows to slots of a person list it does not own. Showing a list either announces rows
 * added at the end or resets the whole model; both paths set the row count between the begin and
 * end calls the view relies on. Row lookups then go through the slot table, or straight to the
 * slot when that table is empty.
 */
#include "TPersonListModel.h"

#include "DisplayLine.h"
#include "QtText.h"

#include <algorithm>

namespace {

// Covers slots from `from` up to but not including `to`; `from` must not exceed `to`.
bool AllFilled(const TObjectList<TPersonne>& persons, std::int32_t from, std::int32_t to) {
    auto range = persons.Items().subspan(static_cast<std::size_t>(from),
                                         static_cast<std::size_t>(to - from));
    return std::none_of(range.begin(), range.end(), [](const TPersonne* p) { return !p; });
}

} // namespace

void TPersonListModel::Show(const TObjectList<TPersonne>& persons) {
    if (OnlyAppended(persons)) {
        // The last row is inclusive: growing from 3 rows to 5 announces rows 3 to 4.
        beginInsertRows({}, FRows, persons.VisibleCount() - 1);
        FRows = persons.VisibleCount();
        endInsertRows();
        return;
    }
    Rebuild(&persons);
}

void TPersonListModel::Forget() {
    Rebuild(nullptr);
}

int TPersonListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRows;
}

QModelIndex TPersonListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || column != 0 || row < 0 || row >= FRows)
        return {};
    return createIndex(row, column);
}

QVariant TPersonListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return ToQString(DisplayText(*PersonAt(index.row())).View());
}

// The list already shown, grown at its end by filled slots only: what "Créer" does.
bool TPersonListModel::OnlyAppended(const TObjectList<TPersonne>& persons) const {
    const std::int32_t visible = persons.VisibleCount();
    // The growth test must precede AllFilled, whose range would otherwise have a negative length.
    return &persons == FPersons && FSlots.empty() && visible > FRows &&
           AllFilled(persons, FRows, visible);
}

void TPersonListModel::Rebuild(const TObjectList<TPersonne>* persons) {
    beginResetModel();
    FPersons = persons;
    FSlots.clear();
    FRows = persons ? persons->VisibleCount() : 0;
    if (persons && !AllFilled(*persons, 0, FRows)) {
        auto visible = persons->Items().first(static_cast<std::size_t>(FRows));
        // With slots filled, empty, filled, the table becomes {0, 2} and the count drops from 3 to
        // 2, so row 1 reads slot 2.
        for (std::int32_t slot = 0; slot < FRows; ++slot)
            if (visible[static_cast<std::size_t>(slot)] != nullptr)
                FSlots.push_back(slot);
        FRows = static_cast<int>(FSlots.size());
    }
    endResetModel();
}

const TPersonne* TPersonListModel::PersonAt(int row) const {
    const auto slot = FSlots.empty() ? row : FSlots[static_cast<std::size_t>(row)];
    return FPersons->Items()[static_cast<std::size_t>(slot)];
}
