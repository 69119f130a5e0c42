/*
 * Turns key, input method, mouse and wheel events into caret moves, edits and scrolling. A key may
 * first come to event() as a shortcut override, where isEditingKey claims it; keyPressEvent then
 * tries navigation, commands and typing in that order, and leaves the rest to the base class. A
 * left press places the caret and sets fDragging, moves extend the selection through dragTo, and
 * the release ends the drag and its timer. isEditingKey and the key handlers must agree on which
 * keys the area uses.
 */
#include "TTextArea.h"
#include "TTextAreaChars.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

using namespace TTextAreaChars;

namespace {

// How often the view follows a selection dragged outside it, in milliseconds.
constexpr int kDragInterval = 50;

bool HasControl(const QKeyEvent* e) {
    return e->modifiers() & Qt::ControlModifier;
}

bool HasShift(const QKeyEvent* e) {
    return e->modifiers() & Qt::ShiftModifier;
}

bool HasAlt(const QKeyEvent* e) {
    return e->modifiers() & Qt::AltModifier;
}

// Ctrl+Y and Ctrl+Shift+Z both redo, whichever the platform prefers. The modifiers are compared
// exactly, so the keypad flag is removed first.
bool IsRedoKey(const QKeyEvent* e) {
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return e->matches(QKeySequence::Redo) ||
           (e->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
           (e->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
}

// Text typed on the keyboard, as opposed to a shortcut or a control key. AltGr arrives as
// Ctrl+Alt on some systems, so Ctrl counts against typing only without Alt.
bool IsTypedText(const QKeyEvent* e) {
    const QString text = e->text();
    if (text.isEmpty() || (HasControl(e) && !HasAlt(e)))
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        // A character beyond U+FFFF arrives as two surrogates, which are not printable one by one,
        // and joiners are format characters; both must pass. Control characters such as Tab or
        // Escape do not.
        return c.isPrint() || c.isSurrogate() || c.category() == QChar::Other_Format;
    });
}

// Keep this list in step with navigate and editByKey: a key handled there but absent here can be
// lost to a window shortcut.
bool IsEditorKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TTextArea::navigate(QKeyEvent* e) {
    if (HasAlt(e))
        return false;
    const bool select = HasShift(e);
    const bool byWord = HasControl(e);
    switch (e->key()) {
    case Qt::Key_Left:
        // A plain arrow collapses a selection to its edge instead of stepping from the caret: with
        // columns 3 to 7 selected, Left goes to 3 and Right to 7. With Shift or Ctrl the move
        // starts at the caret.
        if (hasSelection() && !select && !byWord)
            moveCaret(selectionStart(), false);
        else
            moveCaret(byWord ? fNav.previousWord(fCaret) : fNav.previousChar(fCaret), select);
        return true;
    case Qt::Key_Right:
        if (hasSelection() && !select && !byWord)
            moveCaret(selectionEnd(), false);
        else
            moveCaret(byWord ? fNav.nextWord(fCaret) : fNav.nextChar(fCaret), select);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        moveVertically(e);
        return true;
    case Qt::Key_Home:
        moveCaret(byWord ? Position{} : Position{fCaret.line, 0}, select);
        return true;
    case Qt::Key_End:
        moveCaret(byWord ? fNav.endOfText() : Position{fCaret.line, fNav.lineLength(fCaret.line)},
                  select);
        return true;
    default:
        return false;
    }
}

// Up and Down move a line, PageUp and PageDown a view's height (scrolling the view along),
// towards the column where the vertical move began. Ctrl+Up and Ctrl+Down only scroll.
void TTextArea::moveVertically(QKeyEvent* e) {
    const bool page = e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
    const bool up = e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp;
    const std::size_t lines = page ? visibleLines() : 1;
    const int delta = up ? -ToInt(lines) : ToInt(lines);
    // PageUp and PageDown ignore Ctrl and still move the caret.
    if (HasControl(e) && !page) {
        scrollLines(delta);
        return;
    }
    if (page)
        scrollLines(delta);
    // The first vertical move takes the caret's own column as the goal. From column 40, a line of
    // 5 characters puts the caret at 5, and the next long line puts it back at 40.
    const std::size_t goal = fGoalColumn.value_or(fCaret.column);
    const std::size_t line = up ? fCaret.line - std::min(fCaret.line, lines)
                                : std::min(fCaret.line + lines, fNav.lineCount() - 1);
    moveCaret(fNav.clamped({line, goal}), HasShift(e));
    // Stored after the move, and from `goal` rather than the caret, whose column may have been cut
    // to a shorter line.
    fGoalColumn = goal;
}

// Returns true for a recognised key even when its command finds nothing to do, so the key goes no
// further. Ctrl+Return is refused and stays available to the window.
bool TTextArea::editByKey(QKeyEvent* e) {
    if (e->matches(QKeySequence::Undo))
        undo();
    else if (IsRedoKey(e))
        redo();
    else if (e->matches(QKeySequence::Cut))
        cut();
    else if (e->matches(QKeySequence::Copy))
        copy();
    else if (e->matches(QKeySequence::Paste))
        paste();
    else if (e->matches(QKeySequence::SelectAll))
        selectAll();
    else if (e->key() == Qt::Key_Backspace && !HasAlt(e))
        erase(false, HasControl(e));
    else if (e->key() == Qt::Key_Delete && !HasAlt(e))
        erase(true, HasControl(e));
    else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !HasControl(e))
        replaceSelection(Lines::LineBreak, EditKind::Other);
    else
        return false;
    return true;
}

// Keys the area uses itself, which window shortcuts must not take from it. Typing with Alt
// is left to the window's mnemonics.
bool TTextArea::isEditingKey(QKeyEvent* e) const {
    // Redo is missing from the list because IsRedoKey covers it, with its extra keys.
    static constexpr QKeySequence::StandardKey kCommands[] = {
        QKeySequence::Undo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
        QKeySequence::SelectAll};
    const bool isReturn = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    return (IsTypedText(e) && !HasAlt(e)) || IsRedoKey(e) ||
           std::any_of(std::begin(kCommands), std::end(kCommands),
                       [e](QKeySequence::StandardKey key) { return e->matches(key); }) ||
           (IsEditorKey(e->key()) && !HasAlt(e) && !(isReturn && HasControl(e)));
}

// On an empty line the run is 0 to 0, so nothing is selected.
void TTextArea::selectWordAt(Position p) {
    const TTextAreaNavigation::Run word = fNav.wordAt(p);
    fHistory.endRun();
    setCaret({p.line, word.end}, {p.line, word.start});
}

// The scroll bar limits the value to its range, so `delta` may overshoot either end.
void TTextArea::scrollLines(int delta) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + delta);
}

bool TTextArea::event(QEvent* e) {
    // Qt asks this before it tries shortcuts. Accepting makes the key come back as an ordinary key
    // press, so nothing is edited yet.
    if (e->type() == QEvent::ShortcutOverride && isEditingKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    const bool handled = QAbstractScrollArea::event(e);
    // The base class draws the frame while handling Paint, so the glow has to follow it or be
    // painted over.
    if (e->type() == QEvent::Paint)
        paintFocusGlow();
    return handled;
}

void TTextArea::keyPressEvent(QKeyEvent* e) {
    if (navigate(e) || editByKey(e)) {
        e->accept();
    } else if (IsTypedText(e)) {
        replaceSelection(ToU16String(e->text()), EditKind::Typing);
        e->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(e);
    }
}

void TTextArea::inputMethodEvent(QInputMethodEvent* e) {
    // Only committed text enters the lines; an event that carries just a composition in progress
    // changes nothing.
    if (!e->commitString().isEmpty())
        replaceSelection(ToU16String(e->commitString()), EditKind::Typing);
    e->accept();
}

// Input methods see a bounded window of the caret's line: a line may be millions long.
QVariant TTextArea::inputMethodQuery(Qt::InputMethodQuery query) const {
    constexpr std::size_t kAround = 256;
    const auto text = fNav.lineText(fCaret.line);
    // Positions reported below count from `start`, to match the surrounding text. With the caret
    // at column 1000 of a long line the window is 744 to 1256 and the cursor is at 256; at column
    // 10 it starts at 0 and the cursor is at 10.
    const std::size_t start = fCaret.column - std::min(fCaret.column, kAround);
    const std::size_t end = std::min(text.size(), fCaret.column + kAround);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The caret's rectangle is relative to the viewport, but Qt expects it relative to the
        // whole widget.
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return fTextFont;
    case Qt::ImSurroundingText:
        return ToQString(text.substr(start, end - start));
    case Qt::ImCursorPosition:
        return ToInt(fCaret.column - start);
    // An anchor outside the window is drawn to its nearer edge; one on another line is reported at
    // the cursor, as if nothing were selected.
    case Qt::ImAnchorPosition:
        return fAnchor.line == fCaret.line ? ToInt(std::clamp(fAnchor.column, start, end) - start)
                                           : ToInt(fCaret.column - start);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TTextArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    moveCaret(positionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
    fDragging = true;
}

void TTextArea::mouseMoveEvent(QMouseEvent* e) {
    if (!fDragging || !(e->buttons() & Qt::LeftButton))
        return;
    fDragPoint = e->position().toPoint();
    dragTo(fDragPoint);
    // A pointer held still outside the view sends no events, so the timer takes over with
    // fDragPoint. It is not restarted while active, since steady movement would keep putting off
    // its tick.
    if (viewport()->rect().contains(fDragPoint))
        fDragTimer.stop();
    else if (!fDragTimer.isActive())
        fDragTimer.start(kDragInterval, this);
}

void TTextArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    fDragging = false;
    fDragTimer.stop();
}

// Qt sends this in place of the second press, so fDragging stays false and moving before the
// release leaves the selected word alone.
void TTextArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    selectWordAt(positionAt(e->position().toPoint()));
}

void TTextArea::dragTo(QPoint point) {
    const Position p = positionAt(point);
    // Movement within one character leaves the caret where it is.
    if (p != fCaret)
        moveCaret(p, true);
}

// One notch moves the wheel's line count; Shift turns a vertical wheel sideways.
void TTextArea::wheelEvent(QWheelEvent* e) {
    QPoint delta = e->angleDelta();
    if ((e->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    // A wheel notch is 120 units, so at 3 lines a notch each unit is worth 0.025 of a line.
    const qreal stepsPerUnit = QApplication::wheelScrollLines() / 120.0;
    fWheelX += delta.x() * stepsPerUnit;
    fWheelY += delta.y() * stepsPerUnit;
    // Fine wheels send parts of a notch, so the fraction is carried over: two events of 30 units
    // add 0.75 each, giving no line at first, then one line with 0.5 left.
    const int columns = static_cast<int>(fWheelX);
    const int lines = static_cast<int>(fWheelY);
    fWheelX -= columns;
    fWheelY -= lines;
    QScrollBar* horizontal = horizontalScrollBar();
    // Positive deltas point up or left, towards smaller scroll values, hence the minus signs here
    // and below.
    horizontal->setValue(horizontal->value() - columns * horizontal->singleStep());
    scrollLines(-lines);
    e->accept();
}
