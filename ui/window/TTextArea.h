#pragma once

#include "Lines.h"
#include "TTextAreaHistory.h"
#include "TTextAreaNavigation.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

class QMenu;
class QPainter;

// The window's multi-line text area: an editable plain-text view over its own `Lines`, with no
// word wrap. Qt's text widgets lay out a whole line at once, which a document of one line of
// tens of megabytes defeats; this view lays out nothing: with a fixed-pitch font a column maps
// to an x by one multiplication, so painting, hit testing and scrolling cost the same for a
// line of ten characters as for one of seventy million. Every UTF-16 code unit is one column.
// The horizontal scroll bar counts columns and the vertical one lines, so that their int
// ranges reach the end of any line.
class TTextArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TTextArea(QWidget* parent = nullptr);
    ~TTextArea() override;

    // The content. Changes made through it (by the commands) reset the caret and the undo
    // history; what the user types stays in the lines and nowhere else.
    Lines& lines() noexcept { return fLines; }
    const Lines& lines() const noexcept { return fLines; }

    Lines::Position caret() const noexcept { return fCaret; }
    bool hasSelection() const noexcept { return fCaret != fAnchor; }
    QString selectedText() const;
    // Selects from `anchor` to `caret` (clamped to the text) and brings the caret into view.
    void setSelection(Lines::Position anchor, Lines::Position caret);

    bool isUndoAvailable() const noexcept { return fHistory.canUndo(); }
    bool isRedoAvailable() const noexcept { return fHistory.canRedo(); }

    // The first line and column shown at the top left, and the text of a line that the view
    // currently shows (empty when that line is out of view).
    Lines::Position firstVisible() const;
    QString visibleText(std::size_t line) const;
    // Where the character at `p` is drawn, in the viewport's coordinates.
    QRect characterRect(Lines::Position p) const;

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
    using EditKind = TTextAreaHistory::Kind;

    friend class TTextAreaAccessible;

    // Content and edits (TTextArea.cpp).
    void linesChanged();
    void replaceSelection(std::u16string_view text, EditKind kind);
    void replace(Position from, Position to, std::u16string_view text, EditKind kind);
    void erase(bool forward, bool byWord);
    Position applyEdit(Position from, Position to, const std::u16string& removed,
                       const std::u16string& inserted);
    bool holdsLongestLine(std::size_t first, std::size_t last) const noexcept;
    void growLongestLine(std::size_t first, std::size_t last) noexcept;
    void measureLongestLine() noexcept;
    Position selectionStart() const noexcept { return std::min(fCaret, fAnchor); }
    Position selectionEnd() const noexcept { return std::max(fCaret, fAnchor); }
    void moveCaret(Position p, bool select);
    void setCaret(Position caret, Position anchor);
    void notifyCaretMoved();
    void notifyTextChanged();

    // Keyboard and mouse (TTextAreaInput.cpp).
    bool navigate(QKeyEvent* e);
    void moveVertically(QKeyEvent* e);
    bool editByKey(QKeyEvent* e);
    bool isEditingKey(QKeyEvent* e) const;
    void selectWordAt(Position p);
    void scrollLines(int delta);
    void dragTo(QPoint point);

    // Geometry and painting (TTextAreaPaint.cpp): the fixed-pitch font, the columns and lines
    // in view, the caret.
    void updateMetrics();
    void updateScrollBars();
    void ensureVisible(Position p);
    std::size_t visibleColumns() const noexcept;
    std::size_t visibleLines() const noexcept;
    std::size_t firstLine() const noexcept;
    std::size_t firstColumn() const noexcept;
    Position positionAt(QPoint point) const;
    QRect caretRect() const;
    void paintLine(QPainter& painter, std::size_t line, int y) const;
    void paintSelection(QPainter& painter, std::size_t line, int y) const;
    void paintFocusGlow();
    void restartBlink();

    Lines fLines;
    TTextAreaNavigation fNav{fLines};
    TTextAreaHistory fHistory;
    Position fCaret;
    Position fAnchor;
    std::optional<std::size_t> fGoalColumn; // kept by Up, Down, PageUp and PageDown
    std::size_t fLongestLine = 0;
    bool fEditing = false; // the lines are changing by the area's own hand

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
