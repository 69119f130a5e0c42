#pragma once

#include "IListBox.h"

#include <QAbstractItemView>
#include <QPersistentModelIndex>

class TPersonListModel;

// The list display: one line per person of the window's list, nothing selected after each
// change of the list. Every line has the same height, so where a row stands is arithmetic:
// the view never walks its rows, and a person appended to a million costs what one costs.
// Rows span the view's width (longer lines are elided) and scroll vertically, per pixel.
// Screen readers see it through TListBoxAccessible, which keeps to the same rule.
class TListBox : public QAbstractItemView, public IListBox {
    Q_OBJECT

public:
    explicit TListBox(QWidget* parent = nullptr);

    void ShowPersons(const TObjectList<TPersonne>& persons) override;
    // Stops reading the list it shows, which is about to be released.
    void Forget();

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    // Also tell a screen reader which row is current and which is selected.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int Rows() const;
    int RowHeight() const;
    qint64 RowTop(int row) const;
    QRect RowsRect(int first, int last) const;
    int RowAt(int y) const;
    qint64 ScrolledTo(int row, ScrollHint hint) const;
    int PageRows() const;
    int MovedRow(CursorAction cursorAction, int current) const;
    void PaintRow(QPainter& painter, QStyleOptionViewItem option, int row) const;

    TPersonListModel* FPersons;
    // Taken from the first row's line and kept until the font, the style or the rows change;
    // 0 while unknown.
    mutable int FRowHeight = 0;
    QPersistentModelIndex FHovered;
    // While the list takes the focus, which makes no row current of itself.
    bool FEntering = false;
};
