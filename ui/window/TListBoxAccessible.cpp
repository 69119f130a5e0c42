/*
 * Answers a screen reader's questions about a TListBox from the view and its selection model, and
 * sends it focus and selection events. Row interfaces are made in child(), which cellAt,
 * selectedCells, childAt and focusChild go through; FRows remembers their ids. FollowModel comes
 * before a look-up in FRows, because a row number means something only on the model it was
 * recorded for. Selecting through the table changes the view's selection model, and the view then
 * reports that change through SelectionChanged.
 */
#include "TListBoxAccessible.h"

#include "AccessibleFactory.h"
#include "TAccessibleEvents.h"
#include "TListBox.h"
#include "TListBoxRowAccessible.h"

#include <algorithm>

namespace {

// The top row of the selection's first range among the list's rows, or -1.
int FirstRow(const QItemSelection& selection, const QModelIndex& root) {
    // Ranges come in the selection's own order, so the row found need not be the topmost one
    // selected.
    for (const QItemSelectionRange& range : selection)
        if (range.isValid() && range.parent() == root)
            return range.top();
    return -1;
}

// The event carries the list and a child number, so no row interface has to exist yet: Qt resolves
// the number through child() when the row is wanted.
void Notify(TListBox* listBox, QAccessible::Event type, int row) {
    QAccessibleEvent event(listBox, type);
    event.setChild(row);
    TAccessibleEvents::Send(event);
}

} // namespace

TListBoxAccessible::TListBoxAccessible(TListBox* listBox)
    : QAccessibleWidget(listBox, QAccessible::List) {
    FollowModel();
}

// The connections have the list box as context, since this interface is no QObject, so they would
// outlive it and call into a deleted object. FRows holds ids only: the interfaces themselves must
// be deleted through Qt.
TListBoxAccessible::~TListBoxAccessible() {
    for (const QMetaObject::Connection& connection : FModelSignals)
        QObject::disconnect(connection);
    DropRowsFrom(0);
}

void TListBoxAccessible::Install() {
    InstallAccessible<TListBox, TListBoxAccessible>();
}

// Only a list that has the focus moves a reader's focus to its row.
void TListBoxAccessible::CurrentChanged(TListBox* listBox, const QModelIndex& current) {
    if (!TAccessibleEvents::Listened() || !current.isValid() ||
        current.parent() != listBox->rootIndex())
        return;
    if (listBox->hasFocus() || listBox->viewport()->hasFocus())
        Notify(listBox, QAccessible::Focus, current.row());
}

// With one row selectable, a newly selected row says all: the others are no longer selected.
void TListBoxAccessible::SelectionChanged(TListBox* listBox, const QItemSelection& selected,
                                          const QItemSelection& deselected) {
    if (!TAccessibleEvents::Listened())
        return;
    // Moving a single selection from row 2 to row 5 sends Selection for 5 alone; with several rows
    // selectable it sends SelectionAdd for 5, then SelectionRemove for 2. Clearing row 2 sends
    // SelectionRemove in either mode. Of a range such as 3 to 7 only row 3 is told.
    const bool single = listBox->selectionMode() == QAbstractItemView::SingleSelection;
    const int added = FirstRow(selected, listBox->rootIndex());
    const int removed = FirstRow(deselected, listBox->rootIndex());
    if (added >= 0)
        Notify(listBox, single ? QAccessible::Selection : QAccessible::SelectionAdd, added);
    if (removed >= 0 && (added < 0 || !single))
        Notify(listBox, QAccessible::SelectionRemove, removed);
}

void* TListBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The caller gets a bare void pointer and takes it for a table interface, so it must point at
    // that base, which lies elsewhere in the object than the first one.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TListBoxAccessible::text(QAccessible::Text type) const {
    // Given as set, even when empty, without the base class's substitutes such as the tool tip for
    // a description.
    if (type == QAccessible::Name)
        return ListBox()->accessibleName();
    if (type == QAccessible::Description)
        return ListBox()->accessibleDescription();
    return QAccessibleWidget::text(type);
}

// ---- Rows as children --------------------------------------------------------------------

int TListBoxAccessible::childCount() const {
    return ListBox()->model()->rowCount(ListBox()->rootIndex());
}

QAccessibleInterface* TListBoxAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    FollowModel();
    const auto found = FRows.find(index);
    // An id that Qt no longer resolves counts as absent: a new interface is made and its id
    // replaces the old one.
    if (found != FRows.end())
        if (QAccessibleInterface* row = QAccessible::accessibleInterface(found->second))
            return row;
    auto* row = new TListBoxRowAccessible(ListBox(), index);
    FRows[index] = QAccessible::registerAccessibleInterface(row);
    return row;
}

// Only the interfaces this list handed out are its children.
int TListBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const TListBoxRowAccessible*>(child);
    if (!row)
        return -1;
    FollowModel();
    const auto found = FRows.find(row->rowIndex());
    // Row 3 of another list has the same row number but is another object, hence the comparison of
    // pointers.
    if (found == FRows.end() || QAccessible::accessibleInterface(found->second) != child)
        return -1;
    return found->first < childCount() ? found->first : -1;
}

QAccessibleInterface* TListBoxAccessible::childAt(int x, int y) const {
    // The point is in screen coordinates. Measured against the viewport, the frame and the scroll
    // bar give no row, nor does the blank space below the last row.
    const QWidget* viewport = ListBox()->viewport();
    const QPoint at = viewport->mapFromGlobal(QPoint(x, y));
    if (!viewport->rect().contains(at))
        return nullptr;
    const QModelIndex index = ListBox()->indexAt(at);
    return index.isValid() ? child(index.row()) : nullptr;
}

// The current row, whether or not the list has the focus.
QAccessibleInterface* TListBoxAccessible::focusChild() const {
    const QModelIndex current = ListBox()->currentIndex();
    if (!current.isValid() || current.parent() != ListBox()->rootIndex())
        return nullptr;
    return child(current.row());
}

// ---- One-column table --------------------------------------------------------------------

QAccessibleInterface* TListBoxAccessible::caption() const {
    return nullptr;
}

QAccessibleInterface* TListBoxAccessible::summary() const {
    return nullptr;
}

QAccessibleInterface* TListBoxAccessible::cellAt(int row, int column) const {
    return column == 0 ? child(row) : nullptr;
}

int TListBoxAccessible::selectedCellCount() const {
    return selectedRowCount();
}

QList<QAccessibleInterface*> TListBoxAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
        cells << child(row);
    return cells;
}

QString TListBoxAccessible::columnDescription(int) const {
    return {};
}

QString TListBoxAccessible::rowDescription(int) const {
    return {};
}

int TListBoxAccessible::selectedColumnCount() const {
    return isColumnSelected(0) ? 1 : 0;
}

int TListBoxAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

int TListBoxAccessible::columnCount() const {
    return 1;
}

int TListBoxAccessible::rowCount() const {
    return childCount();
}

QList<int> TListBoxAccessible::selectedColumns() const {
    return isColumnSelected(0) ? QList<int>{0} : QList<int>{};
}

// As many as are selected: one row, as the list lets the user select.
QList<int> TListBoxAccessible::selectedRows() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : ListBox()->selectionModel()->selection())
        if (range.isValid() && range.parent() == ListBox()->rootIndex())
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows << row;
    // Should two ranges share a row, as 4 to 5 and 2 to 4 do, it must count once: 4, 5, 2, 3, 4
    // becomes 2, 3, 4, 5. The sort comes first because unique drops only neighbouring duplicates.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool TListBoxAccessible::isColumnSelected(int column) const {
    // An empty list has as many rows selected as it has rows, none, but its column does not count
    // as selected.
    return column == 0 && rowCount() > 0 && selectedRowCount() == rowCount();
}

bool TListBoxAccessible::isRowSelected(int row) const {
    const QModelIndex index = Row(row);
    return index.isValid() && ListBox()->selectionModel()->isSelected(index);
}

bool TListBoxAccessible::selectRow(int row) {
    const QModelIndex index = Row(row);
    if (!Selects() || !index.isValid())
        return false;
    // The selection model does not enforce the view's mode: a plain Select would leave the former
    // row selected beside the new one.
    const bool single = ListBox()->selectionMode() == QAbstractItemView::SingleSelection;
    ListBox()->selectionModel()->select(index, single ? QItemSelectionModel::ClearAndSelect
                                                      : QItemSelectionModel::Select);
    return true;
}

// The whole column is every row, which a list of one selectable row can hold only when it
// has one row.
bool TListBoxAccessible::selectColumn(int column) {
    const int rows = rowCount();
    const bool single = ListBox()->selectionMode() == QAbstractItemView::SingleSelection;
    if (column != 0 || !Selects() || rows == 0 || (single && rows > 1))
        return false;
    ListBox()->selectionModel()->select(QItemSelection(Row(0), Row(rows - 1)),
                                        QItemSelectionModel::Select);
    return true;
}

bool TListBoxAccessible::unselectRow(int row) {
    const QModelIndex index = Row(row);
    if (!Selects() || !index.isValid())
        return false;
    ListBox()->selectionModel()->select(index, QItemSelectionModel::Deselect);
    return true;
}

bool TListBoxAccessible::unselectColumn(int column) {
    if (column != 0 || !Selects())
        return false;
    // Unlike clear(), this leaves the current row as it is.
    ListBox()->selectionModel()->clearSelection();
    return true;
}

// The view tells of its model's changes only while a reader listens; the rows follow the
// model's signals instead (FollowModel), listened to or not.
void TListBoxAccessible::modelChange(QAccessibleTableModelChangeEvent*) {}

// ---- Helpers -----------------------------------------------------------------------------

TListBox* TListBoxAccessible::ListBox() const {
    return static_cast<TListBox*>(widget());
}

// Out of range gives an invalid index, which callers test for instead of checking bounds
// themselves.
QModelIndex TListBoxAccessible::Row(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return ListBox()->model()->index(row, 0, ListBox()->rootIndex());
}

// Checked here because the selection model would accept a selection even when the view's mode
// forbids it.
bool TListBoxAccessible::Selects() const {
    return ListBox()->selectionMode() != QAbstractItemView::NoSelection;
}

// Keeps the rows' interfaces on the view's model. Rows from the first one that moves stand for
// other lines afterwards: their interfaces go before the move, so that whatever is told of the
// change already finds the new ones. Rows appended at the end move none, and cost a look-up.
void TListBoxAccessible::FollowModel() const {
    QAbstractItemModel* model = ListBox()->model();
    // FModel turns null when its model is destroyed, so a new model at the same address is not
    // mistaken for it.
    if (model == FModel)
        return;
    for (const QMetaObject::Connection& connection : FModelSignals)
        QObject::disconnect(connection);
    DropRowsFrom(0);
    FModel = model;
    if (!model)
        return;
    const auto all = [this] {
        DropRowsFrom(0);
    };
    // Inserting at row 5 of 10 drops the interfaces of rows 5 to 9 and keeps 0 to 4; appending at
    // row 10 finds none to drop. The parent is ignored: a change under another one merely has some
    // rows made anew.
    const auto from = [this](const QModelIndex&, int first) {
        DropRowsFrom(first);
    };
    FModelSignals = {
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, ListBox(), all),
        QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, ListBox(), all),
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeMoved, ListBox(), all),
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, ListBox(), from),
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, ListBox(), from),
    };
}

// Keys are sparse: with rows 2, 7 and 9 known, dropping from 5 removes 7 and 9. Each interface is
// destroyed, so a pointer to it must not be kept across a model change.
void TListBoxAccessible::DropRowsFrom(int first) const {
    for (auto it = FRows.lower_bound(first); it != FRows.end(); it = FRows.erase(it))
        QAccessible::deleteAccessibleInterface(it->second);
}
