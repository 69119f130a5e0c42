#pragma once

#include "TLineLayout.h"
#include "TTextEditor.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QString>
#include <cstddef>

class QMenu;
class QPainter;

// The window's multi-line text area: a view and controller over a `TTextEditor`, which holds
// the content and the editing rules; no word wrap. Qt's text widgets lay out a whole line at
// once, which a document of one line of tens of megabytes defeats; this view lays out only
// the part of each line in view (TLineLayout), so painting, hit testing and scrolling cost the
// same for a line of ten characters as for one of seventy million. The horizontal scroll bar
// counts columns (UTF-16 code units) and the vertical one lines, so that their int ranges
// reach the end of any line.
class TTextArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TTextArea(QWidget* parent = nullptr);
    ~TTextArea() override;

    TTextEditor& editor() noexcept { return fEditor; }
    const TTextEditor& editor() const noexcept { return fEditor; }

    // The content. Changes made through it (by the commands) reset the caret and the undo
    // history; what the user types stays in the lines and nowhere else.
    Lines& lines() noexcept { return fEditor.lines(); }
    const Lines& lines() const noexcept { return fEditor.lines(); }

    Lines::Position caret() const noexcept { return fEditor.caret(); }
    bool hasSelection() const noexcept { return fEditor.hasSelection(); }
    QString selectedText() const;
    // Selects from `anchor` to `caret` (clamped to the text) and brings the caret into view.
    void setSelection(Lines::Position anchor, Lines::Position caret);

    bool isUndoAvailable() const noexcept { return fEditor.canUndo(); }
    bool isRedoAvailable() const noexcept { return fEditor.canRedo(); }

    // The first line and column shown at the top left, and the text of a line that the view
    // currently shows (empty when that line is out of view).
    Lines::Position firstVisible() const;
    QString visibleText(std::size_t line) const;
    // Where the character at `p` is drawn, and the place drawn at `point`, in the viewport's
    // coordinates.
    QRect characterRect(Lines::Position p) const;
    Lines::Position positionAt(QPoint point) const;
    // Scrolls as little as possible to show `p`.
    void ensureVisible(Lines::Position p);

    // The standard edit menu, in French; the caller owns it.
    QMenu* createContextMenu();

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();

protected:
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
    using Position = Lines::Position;

    // What the editor tells the view.
    void contentReset();
    void contentEdited(Position from, std::u16string_view removed, std::u16string_view inserted);
    void caretMoved();

    bool navigate(QKeyEvent* e);
    void moveVertically(QKeyEvent* e);
    bool editByKey(QKeyEvent* e);
    bool isEditingKey(QKeyEvent* e) const;
    void scrollLines(int delta);
    void dragTo(QPoint point);

    void updateMetrics();
    void updateScrollBars();
    std::size_t lastFirstColumn() const;
    std::size_t visibleColumns() const noexcept;
    std::size_t visibleLines() const noexcept;
    std::size_t firstLine() const noexcept;
    std::size_t firstColumn() const noexcept;
    QRect caretRect() const;
    TLineLayout layoutOf(std::size_t line) const;
    qreal textWidth() const noexcept;
    void paintLine(QPainter& painter, std::size_t line, int y) const;
    void paintFocusGlow();
    void restartBlink();

    TTextEditor fEditor;

    QFont fTextFont;
    qreal fAdvance = 8;
    int fLineHeight = 16;
    int fAscent = 12;

    bool fCaretShown = true;
    QBasicTimer fBlinkTimer;
    QBasicTimer fDragTimer;
    QPoint fDragPoint;
    bool fDragging = false;
    qreal fWheelX = 0;
    qreal fWheelY = 0;
};
