#pragma once

#include "TLineLayout.h"
#include "TLineReach.h"
#include "TTextEditor.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QString>
#include <cstddef>
#include <memory>

class QMenu;
class QMimeData;
class QPainter;

// The window's multi-line text area: a view and controller over a `TTextEditor`, which holds
// the content and the editing rules; no word wrap. Qt's text widgets lay out a whole line at
// once, which a document of one line of tens of megabytes defeats; this view lays out only
// the part of each line in view (TLineLayout), so painting, hit testing and scrolling cost the
// same for a line of ten characters as for one of seventy million. The horizontal scroll bar
// counts columns (UTF-16 code units) and the vertical one lines, so that their int ranges
// reach the end of any line; its range is the greatest first column that some line needs for
// its end to show, whatever its characters are as drawn.
class TTextArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TTextArea(QWidget* parent = nullptr);
    ~TTextArea() override;

    TTextEditor& Editor() noexcept { return FEditor; }
    const TTextEditor& Editor() const noexcept { return FEditor; }

    // The content. Changes made through it (by the commands) reset the caret and the undo
    // history; what the user types stays in the lines and nowhere else.
    TLines& Lines() noexcept { return FEditor.Lines(); }
    const TLines& Lines() const noexcept { return FEditor.Lines(); }

    TLines::TPosition Caret() const noexcept { return FEditor.Caret(); }
    bool HasSelection() const noexcept { return FEditor.HasSelection(); }
    QString SelectedText() const;
    // Selects from `anchor` to `caret` (clamped to the text) and brings the caret into view.
    void SetSelection(TLines::TPosition anchor, TLines::TPosition caret);

    bool IsUndoAvailable() const noexcept { return FEditor.CanUndo(); }
    bool IsRedoAvailable() const noexcept { return FEditor.CanRedo(); }

    // The first line and column shown at the top left, and the text of a line that the view
    // currently shows (empty when that line is out of view).
    TLines::TPosition FirstVisible() const;
    QString VisibleText(std::size_t line) const;
    // Where the character at `p` is drawn, and the place drawn at `point`, in the viewport's
    // coordinates.
    QRect CharacterRect(TLines::TPosition p) const;
    TLines::TPosition PositionAt(QPoint point) const;
    // Scrolls as little as possible to show `p`.
    void EnsureVisible(TLines::TPosition p);

    // The standard edit menu, in French; the caller owns it.
    QMenu* CreateContextMenu();

public slots:
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void DeleteSelection();
    void SelectAll();

protected:
    // Where a selection made with the mouse or by Select all goes, for a middle-click paste
    // elsewhere: the window system's primary selection, where it has one.
    virtual bool HasPrimarySelection() const;
    virtual void SetPrimarySelection(QMimeData* copy);

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    using TPosition = TLines::TPosition;

    // What the editor tells the view.
    void ContentReset();
    void ContentEdited(TPosition from, TNarrowOrWideUnits removed, TNarrowOrWideUnits inserted);
    void CaretMoved();

    std::shared_ptr<const TCompactRuns> SelectionCopy();
    void PublishSelection();

    bool Navigate(QKeyEvent* e);
    void MoveVertically(QKeyEvent* e);
    bool EditByKey(QKeyEvent* e);
    bool IsEditingKey(QKeyEvent* e) const;
    void ScrollLines(int delta);
    void DragTo(QPoint point);
    TPosition CharacterAt(QPoint point) const;
    std::size_t LineAt(int y) const;

    void UpdateMetrics();
    void UpdateScrollBars();
    std::size_t LastFirstColumn() const;
    std::size_t LastFirstColumnOf(std::size_t line) const;
    void MeasureLinesFor(qint64 milliseconds);
    void MeasureMoreLines();
    std::size_t VisibleColumns() const noexcept;
    std::size_t VisibleLines() const noexcept;
    std::size_t FirstLine() const noexcept;
    std::size_t FirstColumn() const noexcept;
    QRect CaretRect() const;
    TLineLayout LayoutOf(std::size_t line) const;
    qreal TextWidth() const noexcept;
    void PaintLine(QPainter& painter, std::size_t line, int y) const;
    void PaintCaret(QPainter& painter) const;
    void PaintFocusGlow();
    void RestartBlink();

    TTextEditor FEditor;
    // The selection as last copied, while the text has not changed and the clipboard or the
    // primary selection still holds it: Select all, which sets the primary selection, then Copy
    // hold the document once, and it goes when both have let go of it.
    std::weak_ptr<const TCompactRuns> FSelectionCopy;
    TPosition FCopiedFrom;
    TPosition FCopiedTo;

    QFont FTextFont;
    qreal FAdvance = 8;
    TLineReach FReach;
    int FLineHeight = 16;
    int FAscent = 12;

    bool FCaretShown = true;
    QBasicTimer FBlinkTimer;
    QBasicTimer FDragTimer;
    QBasicTimer FMeasureTimer;
    QPoint FDragPoint;
    bool FDragging = false;
    qreal FWheelX = 0;
    qreal FWheelY = 0;
};
