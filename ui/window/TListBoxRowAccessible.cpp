/*
 * Answers for a single row by asking the view, its model and its selection model at the moment of
 * the question. Answers that need the row's index check isValid() first, because Index() uses the
 * view without checking it. The way up to the list and its window goes through the view's own
 * interface.
 */
#include "TListBoxRowAccessible.h"

#include "TListBox.h"

TListBoxRowAccessible::TListBoxRowAccessible(TListBox* listBox, int row)
    : FListBox(listBox)
    , FRow(row) {}

// A row that a new, shorter list took away answers no more.
bool TListBoxRowAccessible::isValid() const {
    // FListBox turns null when the view is destroyed, so it is tested before the model is reached
    // through it.
    return FListBox && FRow >= 0 && FRow < FListBox->model()->rowCount(FListBox->rootIndex());
}

QObject* TListBoxRowAccessible::object() const {
    return nullptr;
}

QWindow* TListBoxRowAccessible::window() const {
    // Null once the view is gone, as parent() then has no interface to give.
    const QAccessibleInterface* list = parent();
    return list ? list->window() : nullptr;
}

QAccessibleInterface* TListBoxRowAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* TListBoxRowAccessible::parent() const {
    return FListBox ? QAccessible::queryAccessibleInterface(FListBox) : nullptr;
}

QAccessibleInterface* TListBoxRowAccessible::child(int) const {
    return nullptr;
}

int TListBoxRowAccessible::childCount() const {
    return 0;
}

int TListBoxRowAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

// The line as the list shows it, unless the model gives a text meant for readers.
QString TListBoxRowAccessible::text(QAccessible::Text type) const {
    if (!isValid())
        return {};
    const QModelIndex index = Index();
    if (type == QAccessible::Description)
        return index.data(Qt::AccessibleDescriptionRole).toString();
    // Other kinds of text, such as a value or help, are empty for a row.
    if (type != QAccessible::Name)
        return {};
    // A model that answers only DisplayRole, as TPersonListModel does, has its rows named by the
    // displayed line.
    const QString name = index.data(Qt::AccessibleTextRole).toString();
    return name.isEmpty() ? index.data(Qt::DisplayRole).toString() : name;
}

void TListBoxRowAccessible::setText(QAccessible::Text, const QString&) {}

QRect TListBoxRowAccessible::rect() const {
    if (!isValid())
        return {};
    // visualRect() is in viewport coordinates and readers expect the screen's; only the corner
    // needs mapping, the size stays.
    const QRect rect = FListBox->visualRect(Index());
    return QRect(FListBox->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

QAccessible::Role TListBoxRowAccessible::role() const {
    return QAccessible::ListItem;
}

QAccessible::State TListBoxRowAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        // A vanished row reports this flag alone, since the rest would need an index.
        state.invalid = true;
        return state;
    }
    const QModelIndex index = Index();
    const Qt::ItemFlags flags = index.flags();
    const bool listFocused = FListBox->hasFocus() || FListBox->viewport()->hasFocus();
    state.selectable = FListBox->selectionMode() != QAbstractItemView::NoSelection &&
                       flags.testFlag(Qt::ItemIsSelectable);
    state.selected = FListBox->selectionModel()->isSelected(index);
    state.focusable = FListBox->focusPolicy() != Qt::NoFocus;
    // The current row of a list without the focus is not focused, though it stays current.
    state.focused = listFocused && index == FListBox->currentIndex();
    state.disabled = !FListBox->isEnabled() || !flags.testFlag(Qt::ItemIsEnabled);
    state.invisible = !FListBox->isVisible();
    // A partly visible row counts as on screen: in a viewport 100 high, a row starting at 90
    // intersects it, one starting at 100 does not.
    state.offscreen = !FListBox->viewport()->rect().intersects(FListBox->visualRect(index));
    return state;
}

void* TListBoxRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    // As in the list, the void pointer has to point at the cell base itself.
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool TListBoxRowAccessible::isSelected() const {
    return isValid() && FListBox->selectionModel()->isSelected(Index());
}

QList<QAccessibleInterface*> TListBoxRowAccessible::columnHeaderCells() const {
    return {};
}

QList<QAccessibleInterface*> TListBoxRowAccessible::rowHeaderCells() const {
    return {};
}

int TListBoxRowAccessible::columnIndex() const {
    return 0;
}

int TListBoxRowAccessible::rowIndex() const {
    // The list's indexOfChild() looks the interface up by this number, so it must remain the one
    // it was made for.
    return FRow;
}

int TListBoxRowAccessible::columnExtent() const {
    return 1;
}

int TListBoxRowAccessible::rowExtent() const {
    return 1;
}

QAccessibleInterface* TListBoxRowAccessible::table() const {
    // The list's interface serves as both parent and table.
    return parent();
}

QModelIndex TListBoxRowAccessible::Index() const {
    // Callers must have checked isValid(); a null view would be dereferenced here.
    return FListBox->model()->index(FRow, 0, FListBox->rootIndex());
}
