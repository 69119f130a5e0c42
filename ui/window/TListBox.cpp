#include "TListBox.h"

#include "TListBoxAccessible.h"
#include "TPersonListModel.h"

#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace {

// Far beyond any screen, yet leaves a rect's width and height within an int.
constexpr qint64 FarAway = qint64{1} << 30;

int OnScreen(qint64 y) {
    return static_cast<int>(std::clamp(y, -FarAway, FarAway));
}

int Clamped(qint64 value, int low, int high) {
    return static_cast<int>(std::clamp<qint64>(value, low, high));
}

} // namespace

TListBox::TListBox(QWidget* parent)
    : QAbstractItemView(parent)
    , FPersons(new TPersonListModel(this)) {
    TListBoxAccessible::Install();
    setModel(FPersons);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TListBox::ShowPersons(const TObjectList<TPersonne>& persons) {
    FPersons->Show(persons);
    selectionModel()->clear();
}

void TListBox::Forget() {
    FPersons->Forget();
}

QRect TListBox::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return {};
    return RowsRect(index.row(), index.row());
}

void TListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return;
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(
        Clamped(ScrolledTo(index.row(), hint), 0, std::numeric_limits<int>::max()));
}

QModelIndex TListBox::indexAt(const QPoint& point) const {
    const int row = RowAt(point.y());
    if (point.x() < 0 || point.x() >= viewport()->width() || row < 0 || row >= Rows())
        return {};
    return model()->index(row, 0, rootIndex());
}

// Another list: its first line may not be as high as the previous list's.
void TListBox::reset() {
    FRowHeight = 0;
    QAbstractItemView::reset();
}

// With no current row, End goes to the last row and every other move to the first.
QModelIndex TListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    if (Rows() == 0 || FEntering)
        return {};
    const QModelIndex current = currentIndex();
    int row = cursorAction == MoveEnd ? Rows() - 1 : 0;
    if (current.isValid())
        row = MovedRow(cursorAction, current.row());
    return model()->index(row, 0, rootIndex());
}

int TListBox::horizontalOffset() const {
    return 0;
}

int TListBox::verticalOffset() const {
    return verticalScrollBar()->value();
}

bool TListBox::isIndexHidden(const QModelIndex&) const {
    return false;
}

void TListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect area = rect.normalized();
    const int first = std::max(RowAt(area.top()), 0);
    const int last = std::min(RowAt(area.bottom()), Rows() - 1);
    QItemSelection selection;
    if (first <= last && area.right() >= 0 && area.left() < viewport()->width())
        selection.select(model()->index(first, 0, rootIndex()),
                         model()->index(last, 0, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion TListBox::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    for (const QItemSelectionRange& range : selection)
        if (range.isValid() && range.parent() == rootIndex())
            region += RowsRect(range.top(), range.bottom()).intersected(viewport()->rect());
    return region;
}

// The rows stand one under the other: their total height is all the scroll bar needs.
void TListBox::updateGeometries() {
    const int height = viewport()->height();
    const qint64 content = qint64{Rows()} * RowHeight();
    verticalScrollBar()->setSingleStep(std::max(RowHeight(), 1));
    verticalScrollBar()->setPageStep(height);
    verticalScrollBar()->setRange(0, Clamped(content - height, 0, std::numeric_limits<int>::max()));
    QAbstractItemView::updateGeometries();
}

// "Créer" appends a row: the scroll range grows and the new row is painted if in sight, while
// every other row stays where it was.
void TListBox::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent != rootIndex())
        return;
    updateGeometries();
    viewport()->update(RowsRect(start, end).intersected(viewport()->rect()));
}

void TListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TListBoxAccessible::CurrentChanged(this, current);
    QAbstractItemView::currentChanged(current, previous);
}

void TListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    TListBoxAccessible::SelectionChanged(this, selected, deselected);
    QAbstractItemView::selectionChanged(selected, deselected);
}

bool TListBox::event(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FRowHeight = 0;
    return QAbstractItemView::event(event);
}

// Qt's view makes its first row current, unselected and unseen, when it takes the focus with
// none current; the first Down would then select the second row, and a reader would never
// hear the first. The list is entered with no current row instead.
void TListBox::focusInEvent(QFocusEvent* event) {
    const QScopedValueRollback entering(FEntering, true);
    QAbstractItemView::focusInEvent(event);
}

// The row under the pointer, painted as such when the style shows it.
bool TListBox::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        FHovered = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        FHovered = QModelIndex();
        break;
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

// Only the rows in the area to paint are asked for their lines.
void TListBox::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect().intersected(viewport()->rect());
    if (area.isEmpty() || Rows() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const int first = std::max(RowAt(area.top()), 0);
    const int last = std::min(RowAt(area.bottom()), Rows() - 1);
    for (int row = first; row <= last; ++row)
        PaintRow(painter, option, row);
}

int TListBox::Rows() const {
    return model()->rowCount(rootIndex());
}

int TListBox::RowHeight() const {
    if (FRowHeight == 0 && Rows() > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex first = model()->index(0, 0, rootIndex());
        FRowHeight = std::max(itemDelegateForIndex(first)->sizeHint(option, first).height(), 1);
    }
    return FRowHeight;
}

// In the viewport's coordinates.
qint64 TListBox::RowTop(int row) const {
    return qint64{row} * RowHeight() - verticalOffset();
}

QRect TListBox::RowsRect(int first, int last) const {
    const qint64 top = RowTop(first);
    const qint64 bottom = RowTop(last) + RowHeight();
    return QRect(QPoint(0, OnScreen(top)), QPoint(viewport()->width() - 1, OnScreen(bottom - 1)));
}

// The row at the viewport's height y: -1 above the first row, beyond the last row below it.
int TListBox::RowAt(int y) const {
    const qint64 content = qint64{y} + verticalOffset();
    if (content < 0 || RowHeight() == 0)
        return -1;
    return Clamped(content / RowHeight(), 0, std::numeric_limits<int>::max());
}

// The scroll position that shows the row as the hint asks, in pixels from the first row's top.
qint64 TListBox::ScrolledTo(int row, ScrollHint hint) const {
    const qint64 top = qint64{row} * RowHeight();
    const qint64 bottom = top + RowHeight();
    const qint64 shown = verticalOffset();
    const qint64 height = viewport()->height();
    switch (hint) {
    case PositionAtTop:
        return top;
    case PositionAtBottom:
        return bottom - height;
    case PositionAtCenter:
        return top - (height - RowHeight()) / 2;
    case EnsureVisible:
        break;
    }
    if (top < shown)
        return top;
    if (bottom > shown + height)
        return std::min(top, bottom - height); // a row higher than the view shows its top
    return shown;
}

// The rows wholly in sight at once, at least one.
int TListBox::PageRows() const {
    return RowHeight() > 0 ? std::max(viewport()->height() / RowHeight(), 1) : 1;
}

int TListBox::MovedRow(CursorAction cursorAction, int current) const {
    const int last = Rows() - 1;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return std::max(current - 1, 0);
    case MoveDown:
    case MoveNext:
        return std::min(current + 1, last);
    case MovePageUp:
        return std::max(current - PageRows(), 0);
    case MovePageDown:
        return current + std::min(PageRows(), last - current);
    case MoveHome:
        return 0;
    case MoveEnd:
        return last;
    default: // one column: left and right stay
        return current;
    }
}

// The states a list row is painted with: selected, current with the focus, under the pointer,
// enabled; the widget's own (enabled, active window) come with the option.
void TListBox::PaintRow(QPainter& painter, QStyleOptionViewItem option, int row) const {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    option.rect = visualRect(index);
    option.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
    if (option.state & QStyle::State_Enabled) {
        const bool enabled = model()->flags(index) & Qt::ItemIsEnabled;
        option.state.setFlag(QStyle::State_Enabled, enabled);
        option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
    }
    const bool focused = hasFocus() || viewport()->hasFocus();
    option.state.setFlag(QStyle::State_HasFocus, focused && index == currentIndex());
    option.state.setFlag(QStyle::State_MouseOver, index == FHovered);
    itemDelegateForIndex(index)->paint(&painter, option, index);
}
