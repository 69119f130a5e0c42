#include "TTextArea.h"

#include "QtText.h"
#include "TLineLayout.h"
#include "TQtTextBoundaries.h"
#include "TTextAreaAccessible.h"
#include "TTextAreaChars.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QtMath>
#include <climits>
#include <cmath>

using namespace TTextAreaChars;

namespace {

// Room between the frame and the text, in pixels.
constexpr int kMargin = 3;
// Columns moved by one step of the horizontal scroll bar (its arrows, one notch of the wheel
// times the wheel's line count).
constexpr int kColumnStep = 4;
// How often the view follows a selection dragged outside it, in milliseconds.
constexpr int kDragInterval = 50;
const QColor kFocusColour(0xF0, 0xAB, 0xA6);
// Selected text is shown under a translucent grey-blue, the text keeping its own colour.
const QColor kSelectionColour(196, 204, 208, 127);

// A font whose every character has the same advance, keeping the size of `font`: a style
// sheet may give the area a proportional family, and the horizontal scroll bar, which counts
// columns, takes a page as the width in advances of '0'.
QFont FixedPitch(const QFont& font) {
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (font.pixelSize() > 0)
        fixed.setPixelSize(font.pixelSize());
    else
        fixed.setPointSizeF(font.pointSizeF());
    return fixed;
}

bool HasControl(const QKeyEvent* e) {
    return e->modifiers() & Qt::ControlModifier;
}

bool HasShift(const QKeyEvent* e) {
    return e->modifiers() & Qt::ShiftModifier;
}

bool HasAlt(const QKeyEvent* e) {
    return e->modifiers() & Qt::AltModifier;
}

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
        return c.isPrint() || c.isSurrogate() || c.category() == QChar::Other_Format;
    });
}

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

TTextArea::TTextArea(QWidget* parent)
    : QAbstractScrollArea(parent)
    , fEditor(QtTextBoundaries()) {
    TTextAreaAccessible::Install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, kSelectionColour);
    setPalette(colours);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    updateMetrics();
    fEditor.setListener(
        {[this] { contentReset(); },
         [this](Position from, std::u16string_view removed, std::u16string_view inserted) {
             contentEdited(from, removed, inserted);
         },
         [this] {
             caretMoved();
         }});
    updateScrollBars();
}

TTextArea::~TTextArea() {
    fEditor.setListener({});
}

// ---- What the editor tells -----------------------------------------------------------------

void TTextArea::contentReset() {
    updateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, QString(), ToQString(lines().Text()));
        QAccessible::updateAccessibility(&event);
    }
    caretMoved();
}

void TTextArea::contentEdited(Position from, std::u16string_view removed,
                              std::u16string_view inserted) {
    updateScrollBars();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, ToInt(fEditor.navigation().offsetOf(from)),
                                         ToQString(removed), ToQString(inserted));
        QAccessible::updateAccessibility(&event);
    }
}

void TTextArea::caretMoved() {
    ensureVisible(fEditor.caret());
    restartBlink();
    viewport()->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition |
                                               Qt::ImAnchorPosition);
    if (!QAccessible::isActive())
        return;
    const TTextNavigation& nav = fEditor.navigation();
    const int caret = ToInt(nav.offsetOf(fEditor.caret()));
    if (hasSelection()) {
        QAccessibleTextSelectionEvent event(this, ToInt(nav.offsetOf(fEditor.selectionStart())),
                                            ToInt(nav.offsetOf(fEditor.selectionEnd())));
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextCursorEvent event(this, caret);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- Commands --------------------------------------------------------------------------------

void TTextArea::undo() {
    fEditor.undo();
}

void TTextArea::redo() {
    fEditor.redo();
}

void TTextArea::cut() {
    if (!hasSelection())
        return;
    copy();
    fEditor.replaceSelection({});
}

void TTextArea::copy() {
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TTextArea::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        fEditor.replaceSelection(ToU16String(text));
}

void TTextArea::deleteSelection() {
    if (hasSelection())
        fEditor.replaceSelection({});
}

void TTextArea::selectAll() {
    fEditor.selectAll();
}

QString TTextArea::selectedText() const {
    return ToQString(fEditor.selectedText());
}

void TTextArea::setSelection(Position anchor, Position caret) {
    fEditor.setSelection(anchor, caret);
}

QMenu* TTextArea::createContextMenu() {
    auto* menu = new QMenu(this);
    const auto add = [this, menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                                  void (TTextArea::*slot)()) {
        QAction* action = menu->addAction(text, this, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    add(QStringLiteral("Annuler"), QKeySequence::Undo, isUndoAvailable(), &TTextArea::undo);
    add(QStringLiteral("Rétablir"), QKeySequence::Redo, isRedoAvailable(), &TTextArea::redo);
    menu->addSeparator();
    add(QStringLiteral("Couper"), QKeySequence::Cut, hasSelection(), &TTextArea::cut);
    add(QStringLiteral("Copier"), QKeySequence::Copy, hasSelection(), &TTextArea::copy);
    add(QStringLiteral("Coller"), QKeySequence::Paste, clipboard && clipboard->hasText(),
        &TTextArea::paste);
    add(QStringLiteral("Supprimer"), QKeySequence::Delete, hasSelection(),
        &TTextArea::deleteSelection);
    menu->addSeparator();
    add(QStringLiteral("Tout sélectionner"), QKeySequence::SelectAll, !fEditor.isEmpty(),
        &TTextArea::selectAll);
    return menu;
}

// ---- Keyboard --------------------------------------------------------------------------------

bool TTextArea::navigate(QKeyEvent* e) {
    if (HasAlt(e))
        return false;
    const bool select = HasShift(e);
    const bool byWord = HasControl(e);
    switch (e->key()) {
    case Qt::Key_Left:
        fEditor.moveLeft(select, byWord);
        return true;
    case Qt::Key_Right:
        fEditor.moveRight(select, byWord);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        moveVertically(e);
        return true;
    case Qt::Key_Home:
        fEditor.moveHome(select, byWord);
        return true;
    case Qt::Key_End:
        fEditor.moveEnd(select, byWord);
        return true;
    default:
        return false;
    }
}

// Up and Down move a line, PageUp and PageDown a view's height (scrolling the view along).
// Ctrl+Up and Ctrl+Down only scroll.
void TTextArea::moveVertically(QKeyEvent* e) {
    const bool page = e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
    const bool up = e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp;
    const std::size_t lines = page ? visibleLines() : 1;
    const int delta = up ? -ToInt(lines) : ToInt(lines);
    if (HasControl(e) && !page) {
        scrollLines(delta);
        return;
    }
    if (page)
        scrollLines(delta);
    fEditor.moveVertically(lines, up, HasShift(e));
}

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
        fEditor.erase(false, HasControl(e));
    else if (e->key() == Qt::Key_Delete && !HasAlt(e))
        fEditor.erase(true, HasControl(e));
    else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !HasControl(e))
        fEditor.replaceSelection(Lines::LineBreak);
    else
        return false;
    return true;
}

// Keys the area uses itself, which window shortcuts must not take from it. Typing with Alt
// is left to the window's mnemonics.
bool TTextArea::isEditingKey(QKeyEvent* e) const {
    static constexpr QKeySequence::StandardKey kCommands[] = {
        QKeySequence::Undo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
        QKeySequence::SelectAll};
    const bool isReturn = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    return (IsTypedText(e) && !HasAlt(e)) || IsRedoKey(e) ||
           std::any_of(std::begin(kCommands), std::end(kCommands),
                       [e](QKeySequence::StandardKey key) { return e->matches(key); }) ||
           (IsEditorKey(e->key()) && !HasAlt(e) && !(isReturn && HasControl(e)));
}

void TTextArea::scrollLines(int delta) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + delta);
}

bool TTextArea::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && isEditingKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    const bool handled = QAbstractScrollArea::event(e);
    if (e->type() == QEvent::Paint)
        paintFocusGlow();
    return handled;
}

void TTextArea::keyPressEvent(QKeyEvent* e) {
    if (navigate(e) || editByKey(e)) {
        e->accept();
    } else if (IsTypedText(e)) {
        fEditor.type(ToU16String(e->text()));
        e->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(e);
    }
}

void TTextArea::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty())
        fEditor.type(ToU16String(e->commitString()));
    e->accept();
}

// Input methods see a bounded window of the caret's line: a line may be millions long.
QVariant TTextArea::inputMethodQuery(Qt::InputMethodQuery query) const {
    constexpr std::size_t kAround = 256;
    const Position caret = fEditor.caret();
    const Position anchor = fEditor.anchor();
    const auto text = fEditor.navigation().lineText(caret.line);
    const std::size_t start = caret.column - std::min(caret.column, kAround);
    const std::size_t end = std::min(text.size(), caret.column + kAround);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return fTextFont;
    case Qt::ImSurroundingText:
        return ToQString(text.substr(start, end - start));
    case Qt::ImCursorPosition:
        return ToInt(caret.column - start);
    case Qt::ImAnchorPosition:
        return anchor.line == caret.line ? ToInt(std::clamp(anchor.column, start, end) - start)
                                         : ToInt(caret.column - start);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- Mouse -------------------------------------------------------------------------------

void TTextArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    fEditor.moveCaret(positionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
    fDragging = true;
}

void TTextArea::mouseMoveEvent(QMouseEvent* e) {
    if (!fDragging || !(e->buttons() & Qt::LeftButton))
        return;
    fDragPoint = e->position().toPoint();
    dragTo(fDragPoint);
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

void TTextArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    fEditor.selectWordAt(positionAt(e->position().toPoint()));
}

void TTextArea::dragTo(QPoint point) {
    const Position p = positionAt(point);
    if (p != fEditor.caret())
        fEditor.moveCaret(p, true);
}

// One notch moves the wheel's line count; Shift turns a vertical wheel sideways.
void TTextArea::wheelEvent(QWheelEvent* e) {
    QPoint delta = e->angleDelta();
    if ((e->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    const qreal stepsPerUnit = QApplication::wheelScrollLines() / 120.0;
    fWheelX += delta.x() * stepsPerUnit;
    fWheelY += delta.y() * stepsPerUnit;
    const int columns = static_cast<int>(fWheelX);
    const int lines = static_cast<int>(fWheelY);
    fWheelX -= columns;
    fWheelY -= lines;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setValue(horizontal->value() - columns * horizontal->singleStep());
    scrollLines(-lines);
    e->accept();
}

void TTextArea::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

// ---- Focus, font, timers -----------------------------------------------------------------

void TTextArea::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void TTextArea::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    fBlinkTimer.stop();
    viewport()->update();
}

void TTextArea::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        updateMetrics();
        updateScrollBars();
        viewport()->update();
    }
}

void TTextArea::timerEvent(QTimerEvent* e) {
    if (e->timerId() == fBlinkTimer.timerId()) {
        fCaretShown = !fCaretShown;
        viewport()->update(caretRect());
    } else if (e->timerId() == fDragTimer.timerId()) {
        dragTo(fDragPoint);
    } else {
        QAbstractScrollArea::timerEvent(e);
    }
}

void TTextArea::restartBlink() {
    fCaretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        fBlinkTimer.start(flash / 2, this);
    else
        fBlinkTimer.stop();
}

// ---- Geometry ----------------------------------------------------------------------------

void TTextArea::updateMetrics() {
    fTextFont = FixedPitch(font());
    const QFontMetricsF metrics(fTextFont);
    fAdvance = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('0')));
    fLineHeight = std::max(1, qCeil(metrics.lineSpacing()));
    fAscent = qRound(metrics.ascent());
}

// The horizontal bar counts columns: 70 million columns fit an int, their pixels would not.
// One column more than the longest line leaves room for the caret after its last character.
void TTextArea::updateScrollBars() {
    QScrollBar* horizontal = horizontalScrollBar();
    const std::size_t columns = visibleColumns();
    horizontal->setRange(0, ToInt(lastFirstColumn()));
    horizontal->setPageStep(ToInt(columns));
    horizontal->setSingleStep(kColumnStep);
    QScrollBar* vertical = verticalScrollBar();
    const std::size_t lines = visibleLines();
    vertical->setRange(0, ToInt(fEditor.navigation().lineCount() > lines
                                    ? fEditor.navigation().lineCount() - lines
                                    : 0));
    vertical->setPageStep(ToInt(lines));
}

// The first column at which the end of the longest line shows with room for the caret after
// it. Counted in advances the text's width would be one column per advance; wide characters
// take more than one, combining marks none, so the end is found in the line's layout.
std::size_t TTextArea::lastFirstColumn() const {
    const std::size_t longest = fEditor.longestLine();
    const std::size_t columns = visibleColumns();
    if (longest + 1 <= columns)
        return 0;
    const TTextNavigation& nav = fEditor.navigation();
    std::size_t line = 0;
    while (line + 1 < nav.lineCount() && nav.lineLength(line) != longest)
        ++line;
    const TLineLayout end(nav, line, longest, textWidth(), fTextFont, fAdvance);
    return std::max(longest + 1 - columns, end.columnAt(-qreal(columns - 1) * fAdvance));
}

// Scrolls as little as possible to show `p`, but a quarter of the view at a time sideways, so
// that typing at the right edge does not shift the text on every key.
void TTextArea::ensureVisible(Position p) {
    const std::size_t columns = visibleColumns();
    const std::size_t lead = columns / 4;
    if (p.column < firstColumn()) {
        horizontalScrollBar()->setValue(ToInt(p.column - std::min(p.column, lead)));
    } else if (layoutOf(p.line).x(p.column) + fAdvance > textWidth()) {
        // The first column that leaves `lead` columns' width free after `p`.
        const TLineLayout around(fEditor.navigation(), p.line, p.column, textWidth(), fTextFont,
                                 fAdvance);
        const qreal before = qreal(columns - 1 - std::min(columns - 1, lead)) * fAdvance;
        horizontalScrollBar()->setValue(ToInt(around.columnAt(-before)));
    }
    const std::size_t lines = visibleLines();
    if (p.line < firstLine())
        verticalScrollBar()->setValue(ToInt(p.line));
    else if (p.line >= firstLine() + lines)
        verticalScrollBar()->setValue(ToInt(p.line + 1 - lines));
}

std::size_t TTextArea::visibleColumns() const noexcept {
    const qreal width = viewport()->width() - 2 * kMargin;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::max<qreal>(0, width / fAdvance)));
}

std::size_t TTextArea::visibleLines() const noexcept {
    const int height = viewport()->height() - kMargin;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, height / fLineHeight)));
}

std::size_t TTextArea::firstLine() const noexcept {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TTextArea::firstColumn() const noexcept {
    return static_cast<std::size_t>(horizontalScrollBar()->value());
}

Lines::Position TTextArea::firstVisible() const {
    return {firstLine(), firstColumn()};
}

QString TTextArea::visibleText(std::size_t line) const {
    if (line < firstLine() || line >= firstLine() + visibleLines())
        return {};
    const auto text = fEditor.navigation().lineText(line);
    const std::size_t first = std::min(firstColumn(), text.size());
    return ToQString(text.substr(first, visibleColumns()));
}

// The part of a line in view, from the first column shown.
TLineLayout TTextArea::layoutOf(std::size_t line) const {
    return TLineLayout(fEditor.navigation(), line, firstColumn(), textWidth(), fTextFont, fAdvance);
}

qreal TTextArea::textWidth() const noexcept {
    return std::max(1, viewport()->width() - 2 * kMargin);
}

// Points above or left of the text reach before the first line or column in view, so that a
// selection dragged outside the view scrolls it.
Lines::Position TTextArea::positionAt(QPoint point) const {
    const qreal row = std::floor(qreal(point.y() - kMargin) / fLineHeight);
    const qreal line = std::max<qreal>(0, qreal(firstLine()) + row);
    const std::size_t lineIndex =
        std::min(static_cast<std::size_t>(line), fEditor.navigation().lineCount() - 1);
    const std::size_t column = layoutOf(lineIndex).columnAt(point.x() - kMargin);
    return fEditor.navigation().clamped({lineIndex, column});
}

// As wide as the character's cluster; at the end of a line, one advance.
QRect TTextArea::characterRect(Position p) const {
    const TLineLayout layout = layoutOf(p.line);
    const Position next = fEditor.navigation().nextChar(p);
    const qreal left = layout.x(p.column);
    const qreal width =
        next.line == p.line && next.column > p.column ? layout.x(next.column) - left : fAdvance;
    const qreal row = qreal(p.line) - qreal(firstLine());
    return QRectF(kMargin + std::min(left, left + width), kMargin + row * fLineHeight,
                  std::max(std::abs(width), qreal(1)), fLineHeight)
        .toAlignedRect();
}

QRect TTextArea::caretRect() const {
    QRect rect = characterRect(fEditor.caret());
    rect.setWidth(1);
    return rect;
}

void TTextArea::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void TTextArea::scrollContentsBy(int, int) {
    viewport()->update();
}

void TTextArea::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    painter.setFont(fTextFont);
    const QRect area = e->rect();
    const int firstRow = std::max(0, (area.top() - kMargin) / fLineHeight);
    const int lastRow = std::max(0, (area.bottom() - kMargin) / fLineHeight);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::size_t line = firstLine() + static_cast<std::size_t>(row);
        if (line >= fEditor.navigation().lineCount())
            break;
        const int y = kMargin + row * fLineHeight;
        paintLine(painter, line, y);
    }
    if (hasFocus() && fCaretShown)
        painter.fillRect(caretRect(), palette().color(QPalette::Text));
}

// Text and selection are drawn by the line's layout, so that a selection within a
// right-to-left run covers what it holds. A selected line break shows as one selected advance
// after the line.
void TTextArea::paintLine(QPainter& painter, std::size_t line, int y) const {
    const TLineLayout layout = layoutOf(line);
    const Position start = fEditor.selectionStart();
    const Position end = fEditor.selectionEnd();
    TLineLayout::Span selected;
    if (start != end && line >= start.line && line <= end.line) {
        const std::size_t length = fEditor.navigation().lineLength(line);
        selected = {line == start.line ? start.column : 0, line == end.line ? end.column : length};
        if (line < end.line)
            painter.fillRect(QRectF(kMargin + layout.x(length), y, fAdvance, fLineHeight),
                             palette().color(QPalette::Highlight));
    }
    layout.draw(painter, kMargin, y + fAscent, selected, palette().color(QPalette::Highlight),
                palette().color(QPalette::Text));
}

// The light coral glow of the focused area; a style sheet that styles the area draws its own
// border instead (`TTextArea:focus { border: ... }`).
void TTextArea::paintFocusGlow() {
    if (!hasFocus() || testAttribute(Qt::WA_StyleSheetTarget))
        return;
    QPainter painter(this);
    painter.setPen(kFocusColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QColor inner = kFocusColour;
    inner.setAlpha(128);
    painter.setPen(inner);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
