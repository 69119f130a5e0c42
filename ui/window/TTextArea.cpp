#include "TTextArea.h"

#include "QtText.h"
#include "QtTextBoundaries.h"
#include "TLineLayout.h"
#include "TTextAreaAccessible.h"
#include "TTextMimeData.h"
#include "TextAreaChars.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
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

using namespace TextAreaChars;

namespace {

// Room between the frame and the text, in pixels.
constexpr int Margin = 3;
// Columns moved by one step of the horizontal scroll bar (its arrows, one notch of the wheel
// times the wheel's line count).
constexpr int ColumnStep = 4;
// How often the view follows a selection dragged outside it, in milliseconds.
constexpr int DragInterval = 50;
// Lines measured at once for the horizontal range, for how long at most between events, and
// for how long at first, before the range is shown.
constexpr std::size_t MeasureSlice = 64;
constexpr qint64 MeasureMilliseconds = 5;
constexpr qint64 FirstMeasureMilliseconds = 8;
const QColor FocusColour(0xF0, 0xAB, 0xA6);
// Selected text is shown under a translucent grey-blue, the text keeping its own colour.
const QColor SelectionColour(196, 204, 208, 127);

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
    , FEditor(QtTextBoundaries()) {
    TTextAreaAccessible::Install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, SelectionColour);
    setPalette(colours);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    UpdateMetrics();
    FEditor.SetListener(
        {[this] { ContentReset(); },
         [this](TPosition from, TNarrowOrWideUnits removed, TNarrowOrWideUnits inserted) {
             ContentEdited(from, removed, inserted);
         },
         [this] {
             CaretMoved();
         }});
    FEditor.WidestLines().SetSlice(MeasureSlice);
    FEditor.SetLineMeasure([this](std::size_t line) { return LastFirstColumnOf(line); });
    UpdateScrollBars();
}

TTextArea::~TTextArea() {
    FEditor.SetListener({});
}

// ---- What the editor tells -----------------------------------------------------------------

void TTextArea::ContentReset() {
    FSelectionCopy.reset();
    UpdateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, QString(), ToQString(Lines().Joined().View()));
        QAccessible::updateAccessibility(&event);
    }
    CaretMoved();
}

void TTextArea::ContentEdited(TPosition from, TNarrowOrWideUnits removed,
                              TNarrowOrWideUnits inserted) {
    FSelectionCopy.reset();
    UpdateScrollBars();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, ToInt(FEditor.Navigation().OffsetOf(from)),
                                         ToQString(removed), ToQString(inserted));
        QAccessible::updateAccessibility(&event);
    }
}

void TTextArea::CaretMoved() {
    EnsureVisible(FEditor.Caret());
    RestartBlink();
    viewport()->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition |
                                               Qt::ImAnchorPosition);
    if (!QAccessible::isActive())
        return;
    const TTextNavigation& nav = FEditor.Navigation();
    const int caret = ToInt(nav.OffsetOf(FEditor.Caret()));
    if (HasSelection()) {
        QAccessibleTextSelectionEvent event(this, ToInt(nav.OffsetOf(FEditor.SelectionStart())),
                                            ToInt(nav.OffsetOf(FEditor.SelectionEnd())));
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextCursorEvent event(this, caret);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- Commands --------------------------------------------------------------------------------

void TTextArea::Undo() {
    FEditor.Undo();
}

void TTextArea::Redo() {
    FEditor.Redo();
}

void TTextArea::Cut() {
    if (!HasSelection())
        return;
    Copy();
    FEditor.ReplaceSelection({});
}

void TTextArea::Copy() {
    if (HasSelection())
        QGuiApplication::clipboard()->setMimeData(new TTextMimeData(SelectionCopy()));
}

std::shared_ptr<const TCompactRuns> TTextArea::SelectionCopy() {
    const TPosition from = FEditor.SelectionStart();
    const TPosition to = FEditor.SelectionEnd();
    std::shared_ptr<const TCompactRuns> copy = FSelectionCopy.lock();
    if (!copy || FCopiedFrom != from || FCopiedTo != to) {
        copy = std::make_shared<const TCompactRuns>(FEditor.SelectedRuns());
        FSelectionCopy = copy;
        FCopiedFrom = from;
        FCopiedTo = to;
    }
    return copy;
}

// The text is copied only where the window system has a primary selection, and converted only
// when a program asks for it.
void TTextArea::PublishSelection() {
    if (HasSelection() && HasPrimarySelection())
        SetPrimarySelection(new TTextMimeData(SelectionCopy()));
}

bool TTextArea::HasPrimarySelection() const {
    return QGuiApplication::clipboard()->supportsSelection();
}

void TTextArea::SetPrimarySelection(QMimeData* copy) {
    QGuiApplication::clipboard()->setMimeData(copy, QClipboard::Selection);
}

// What this program copied comes back as it is held, without a round through a QString.
void TTextArea::Paste() {
    if (const auto* own =
            qobject_cast<const TTextMimeData*>(QGuiApplication::clipboard()->mimeData())) {
        if (!own->Text().IsEmpty())
            FEditor.ReplaceSelectionWith(own->Text().Joined());
        return;
    }
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        FEditor.ReplaceSelection(ToU16String(text));
}

void TTextArea::DeleteSelection() {
    if (HasSelection())
        FEditor.ReplaceSelection({});
}

void TTextArea::SelectAll() {
    FEditor.SelectAll();
    PublishSelection();
}

QString TTextArea::SelectedText() const {
    return ToQString(FEditor.SelectedText());
}

void TTextArea::SetSelection(TPosition anchor, TPosition caret) {
    FEditor.SetSelection(anchor, caret);
}

QMenu* TTextArea::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const auto add = [this, menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                                  void (TTextArea::*slot)()) {
        QAction* action = menu->addAction(text, this, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    add(QStringLiteral("Annuler"), QKeySequence::Undo, IsUndoAvailable(), &TTextArea::Undo);
    add(QStringLiteral("Rétablir"), QKeySequence::Redo, IsRedoAvailable(), &TTextArea::Redo);
    menu->addSeparator();
    add(QStringLiteral("Couper"), QKeySequence::Cut, HasSelection(), &TTextArea::Cut);
    add(QStringLiteral("Copier"), QKeySequence::Copy, HasSelection(), &TTextArea::Copy);
    add(QStringLiteral("Coller"), QKeySequence::Paste, clipboard && clipboard->hasText(),
        &TTextArea::Paste);
    add(QStringLiteral("Supprimer"), QKeySequence::Delete, HasSelection(),
        &TTextArea::DeleteSelection);
    menu->addSeparator();
    add(QStringLiteral("Tout sélectionner"), QKeySequence::SelectAll, !FEditor.IsEmpty(),
        &TTextArea::SelectAll);
    return menu;
}

// ---- Keyboard --------------------------------------------------------------------------------

bool TTextArea::Navigate(QKeyEvent* e) {
    if (HasAlt(e))
        return false;
    const bool select = HasShift(e);
    const bool byWord = HasControl(e);
    switch (e->key()) {
    case Qt::Key_Left:
        FEditor.MoveLeft(select, byWord);
        return true;
    case Qt::Key_Right:
        FEditor.MoveRight(select, byWord);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        MoveVertically(e);
        return true;
    case Qt::Key_Home:
        FEditor.MoveHome(select, byWord);
        return true;
    case Qt::Key_End:
        FEditor.MoveEnd(select, byWord);
        return true;
    default:
        return false;
    }
}

// Up and Down move a line, PageUp and PageDown a view's height (scrolling the view along).
// Ctrl+Up and Ctrl+Down only scroll.
void TTextArea::MoveVertically(QKeyEvent* e) {
    const bool page = e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
    const bool up = e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp;
    const std::size_t lines = page ? VisibleLines() : 1;
    const int delta = up ? -ToInt(lines) : ToInt(lines);
    if (HasControl(e) && !page) {
        ScrollLines(delta);
        return;
    }
    if (page)
        ScrollLines(delta);
    FEditor.MoveVertically(lines, up, HasShift(e));
}

bool TTextArea::EditByKey(QKeyEvent* e) {
    if (e->matches(QKeySequence::Undo))
        Undo();
    else if (IsRedoKey(e))
        Redo();
    else if (e->matches(QKeySequence::Cut))
        Cut();
    else if (e->matches(QKeySequence::Copy))
        Copy();
    else if (e->matches(QKeySequence::Paste))
        Paste();
    else if (e->matches(QKeySequence::SelectAll))
        SelectAll();
    else if (e->key() == Qt::Key_Backspace && !HasAlt(e))
        FEditor.Erase(false, HasControl(e));
    else if (e->key() == Qt::Key_Delete && !HasAlt(e))
        FEditor.Erase(true, HasControl(e));
    else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !HasControl(e))
        FEditor.ReplaceSelection(TLines::LineBreak);
    else
        return false;
    return true;
}

// Keys the area uses itself, which window shortcuts must not take from it. Typing with Alt
// is left to the window's mnemonics.
bool TTextArea::IsEditingKey(QKeyEvent* e) const {
    static constexpr QKeySequence::StandardKey Commands[] = {
        QKeySequence::Undo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
        QKeySequence::SelectAll};
    const bool isReturn = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    return (IsTypedText(e) && !HasAlt(e)) || IsRedoKey(e) ||
           std::any_of(std::begin(Commands), std::end(Commands),
                       [e](QKeySequence::StandardKey key) { return e->matches(key); }) ||
           (IsEditorKey(e->key()) && !HasAlt(e) && !(isReturn && HasControl(e)));
}

void TTextArea::ScrollLines(int delta) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + delta);
}

bool TTextArea::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && IsEditingKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    const bool handled = QAbstractScrollArea::event(e);
    if (e->type() == QEvent::Paint)
        PaintFocusGlow();
    return handled;
}

void TTextArea::keyPressEvent(QKeyEvent* e) {
    if (Navigate(e) || EditByKey(e)) {
        e->accept();
    } else if (IsTypedText(e)) {
        FEditor.Type(ToU16String(e->text()));
        e->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(e);
    }
}

void TTextArea::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty())
        FEditor.Type(ToU16String(e->commitString()));
    e->accept();
}

// Input methods see a bounded window of the caret's line: a line may be millions long.
QVariant TTextArea::inputMethodQuery(Qt::InputMethodQuery query) const {
    constexpr std::size_t Around = 256;
    const TPosition caret = FEditor.Caret();
    const TPosition anchor = FEditor.Anchor();
    const std::size_t start = caret.Column - std::min(caret.Column, Around);
    const std::size_t end =
        std::min(FEditor.Navigation().LineLength(caret.Line), caret.Column + Around);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return FTextFont;
    case Qt::ImSurroundingText:
        return ToQString(Lines(), caret.Line, start, end);
    case Qt::ImCursorPosition:
        return ToInt(caret.Column - start);
    case Qt::ImAnchorPosition:
        return anchor.Line == caret.Line ? ToInt(std::clamp(anchor.Column, start, end) - start)
                                         : ToInt(caret.Column - start);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- Mouse -------------------------------------------------------------------------------

void TTextArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    FEditor.MoveCaret(PositionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
    FDragging = true;
}

void TTextArea::mouseMoveEvent(QMouseEvent* e) {
    if (!FDragging || !(e->buttons() & Qt::LeftButton))
        return;
    FDragPoint = e->position().toPoint();
    DragTo(FDragPoint);
    if (viewport()->rect().contains(FDragPoint))
        FDragTimer.stop();
    else if (!FDragTimer.isActive())
        FDragTimer.start(DragInterval, this);
}

void TTextArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    if (FDragging)
        PublishSelection();
    FDragging = false;
    FDragTimer.stop();
}

void TTextArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    FEditor.SelectWordAt(CharacterAt(e->position().toPoint()));
    PublishSelection();
}

void TTextArea::DragTo(QPoint point) {
    const TPosition p = PositionAt(point);
    if (p != FEditor.Caret())
        FEditor.MoveCaret(p, true);
}

// One notch moves the wheel's line count; Shift turns a vertical wheel sideways.
void TTextArea::wheelEvent(QWheelEvent* e) {
    QPoint delta = e->angleDelta();
    if ((e->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    const qreal stepsPerUnit = QApplication::wheelScrollLines() / 120.0;
    FWheelX += delta.x() * stepsPerUnit;
    FWheelY += delta.y() * stepsPerUnit;
    const int columns = static_cast<int>(FWheelX);
    const int lines = static_cast<int>(FWheelY);
    FWheelX -= columns;
    FWheelY -= lines;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setValue(horizontal->value() - columns * horizontal->singleStep());
    ScrollLines(-lines);
    e->accept();
}

void TTextArea::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

// ---- Focus, font, timers -----------------------------------------------------------------

void TTextArea::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    RestartBlink();
    viewport()->update();
}

void TTextArea::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    FBlinkTimer.stop();
    viewport()->update();
}

void TTextArea::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        UpdateMetrics();
        FEditor.RemeasureLines();
        UpdateScrollBars();
        viewport()->update();
    }
}

void TTextArea::timerEvent(QTimerEvent* e) {
    if (e->timerId() == FBlinkTimer.timerId()) {
        FCaretShown = !FCaretShown;
        // With room for the mark of direction drawn beside a caret in bidirectional text.
        viewport()->update(CaretRect().adjusted(-4, 0, 4, 0));
    } else if (e->timerId() == FDragTimer.timerId()) {
        DragTo(FDragPoint);
    } else if (e->timerId() == FMeasureTimer.timerId()) {
        MeasureMoreLines();
    } else {
        QAbstractScrollArea::timerEvent(e);
    }
}

void TTextArea::RestartBlink() {
    FCaretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        FBlinkTimer.start(flash / 2, this);
    else
        FBlinkTimer.stop();
}

// ---- Geometry ----------------------------------------------------------------------------

void TTextArea::UpdateMetrics() {
    FTextFont = FixedPitch(font());
    const QFontMetricsF metrics(FTextFont);
    FAdvance = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('0')));
    FLineHeight = std::max(1, qCeil(metrics.lineSpacing()));
    FAscent = qRound(metrics.ascent());
    FReach.SetFont(FTextFont, FAdvance);
}

// The horizontal bar counts columns: 70 million columns fit an int, their pixels would not.
// It reaches the first column from which the widest line's end shows, with room for the caret
// after its last character.
void TTextArea::UpdateScrollBars() {
    if (FEditor.WidestLines().Pending() && !FMeasureTimer.isActive())
        MeasureLinesFor(FirstMeasureMilliseconds);
    QScrollBar* horizontal = horizontalScrollBar();
    const std::size_t columns = VisibleColumns();
    horizontal->setRange(0, ToInt(LastFirstColumn()));
    horizontal->setPageStep(ToInt(columns));
    horizontal->setSingleStep(ColumnStep);
    QScrollBar* vertical = verticalScrollBar();
    const std::size_t lines = VisibleLines();
    vertical->setRange(0, ToInt(FEditor.Navigation().LineCount() > lines
                                    ? FEditor.Navigation().LineCount() - lines
                                    : 0));
    vertical->setPageStep(ToInt(lines));
    if (FEditor.WidestLines().Pending() && !FMeasureTimer.isActive())
        FMeasureTimer.start(0, this);
}

// Lines that lay out slowly, a million of them, take seconds to measure: a text of a few
// thousand lines is measured at once, a larger one then between events, a few milliseconds at
// a time, the range counting the lines left as long as they are until then.
void TTextArea::MeasureLinesFor(qint64 milliseconds) {
    TWidestLines& widest = FEditor.WidestLines();
    QElapsedTimer spent;
    spent.start();
    while (widest.Pending() && spent.elapsed() < milliseconds)
        widest.MeasureMore();
}

void TTextArea::MeasureMoreLines() {
    MeasureLinesFor(MeasureMilliseconds);
    if (!FEditor.WidestLines().Pending())
        FMeasureTimer.stop();
    UpdateScrollBars();
}

std::size_t TTextArea::LastFirstColumn() const {
    return FEditor.WidestLine();
}

// The line's measure for the horizontal range.
std::size_t TTextArea::LastFirstColumnOf(std::size_t line) const {
    return FReach.LastFirstColumn(FEditor.Navigation(), line, TextWidth());
}

// Scrolls as little as possible to show `p`, but a quarter of the view at a time sideways, so
// that typing at the right edge does not shift the text on every key.
void TTextArea::EnsureVisible(TPosition p) {
    const std::size_t columns = VisibleColumns();
    const std::size_t lead = columns / 4;
    if (p.Column < FirstColumn()) {
        horizontalScrollBar()->setValue(ToInt(p.Column - std::min(p.Column, lead)));
    } else if (LayoutOf(p.Line).X(p.Column) + FAdvance > TextWidth()) {
        // The first column that leaves `lead` columns' width free after `p`.
        const TLineLayout around(FEditor.Navigation(), p.Line, p.Column, TextWidth(), FTextFont,
                                 FAdvance);
        const qreal before = qreal(columns - 1 - std::min(columns - 1, lead)) * FAdvance;
        const std::size_t guess = around.ColumnAt(-before);
        horizontalScrollBar()->setValue(ToInt(TLineLayout::FirstColumnShowing(
            FEditor.Navigation(), p.Line, p.Column, guess, TextWidth() - FAdvance, TextWidth(),
            FTextFont, FAdvance)));
    }
    const std::size_t lines = VisibleLines();
    if (p.Line < FirstLine())
        verticalScrollBar()->setValue(ToInt(p.Line));
    else if (p.Line >= FirstLine() + lines)
        verticalScrollBar()->setValue(ToInt(p.Line + 1 - lines));
}

std::size_t TTextArea::VisibleColumns() const noexcept {
    const qreal width = viewport()->width() - 2 * Margin;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::max<qreal>(0, width / FAdvance)));
}

std::size_t TTextArea::VisibleLines() const noexcept {
    const int height = viewport()->height() - Margin;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, height / FLineHeight)));
}

std::size_t TTextArea::FirstLine() const noexcept {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TTextArea::FirstColumn() const noexcept {
    return static_cast<std::size_t>(horizontalScrollBar()->value());
}

TLines::TPosition TTextArea::FirstVisible() const {
    return {FirstLine(), FirstColumn()};
}

QString TTextArea::VisibleText(std::size_t line) const {
    if (line < FirstLine() || line >= FirstLine() + VisibleLines())
        return {};
    const std::size_t first = std::min(FirstColumn(), FEditor.Navigation().LineLength(line));
    return ToQString(Lines(), line, first, first + VisibleColumns());
}

// The part of a line in view, from the first column shown.
TLineLayout TTextArea::LayoutOf(std::size_t line) const {
    return TLineLayout(FEditor.Navigation(), line, FirstColumn(), TextWidth(), FTextFont, FAdvance);
}

qreal TTextArea::TextWidth() const noexcept {
    return std::max(1, viewport()->width() - 2 * Margin);
}

// Points above or left of the text reach before the first line or column in view, so that a
// selection dragged outside the view scrolls it.
TLines::TPosition TTextArea::PositionAt(QPoint point) const {
    const std::size_t line = LineAt(point.y());
    const std::size_t column = LayoutOf(line).ColumnAt(point.x() - Margin);
    return FEditor.Navigation().Clamped({line, column});
}

// The hit test above gives the caret's place nearest to the point, on either side of the
// character there; a double-click means that character: past the line's end, the end.
TLines::TPosition TTextArea::CharacterAt(QPoint point) const {
    const std::size_t line = LineAt(point.y());
    const std::size_t column = LayoutOf(line).CharacterAt(point.x() - Margin);
    return FEditor.Navigation().Clamped({line, column});
}

std::size_t TTextArea::LineAt(int y) const {
    const qreal row = std::floor(qreal(y - Margin) / FLineHeight);
    const qreal line = std::max<qreal>(0, qreal(FirstLine()) + row);
    return std::min(static_cast<std::size_t>(line), FEditor.Navigation().LineCount() - 1);
}

// As wide as the character's cluster; at the end of a line, one advance.
QRect TTextArea::CharacterRect(TPosition p) const {
    const TLineLayout layout = LayoutOf(p.Line);
    const TPosition next = FEditor.Navigation().NextChar(p);
    const qreal left = layout.X(p.Column);
    const qreal width =
        next.Line == p.Line && next.Column > p.Column ? layout.X(next.Column) - left : FAdvance;
    const qreal row = qreal(p.Line) - qreal(FirstLine());
    return QRectF(Margin + std::min(left, left + width), Margin + row * FLineHeight,
                  std::max(std::abs(width), qreal(1)), FLineHeight)
        .toAlignedRect();
}

// One pixel wide on the caret's x, the pixel that drawing the caret fills.
QRect TTextArea::CaretRect() const {
    const TPosition caret = FEditor.Caret();
    const qreal x = Margin + LayoutOf(caret.Line).X(caret.Column);
    const qreal row = qreal(caret.Line) - qreal(FirstLine());
    return QRect(qRound(x), qRound(Margin + row * FLineHeight), 1, FLineHeight);
}

void TTextArea::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    if (e->size().width() != e->oldSize().width())
        FEditor.RemeasureLines();
    UpdateScrollBars();
}

void TTextArea::scrollContentsBy(int, int) {
    viewport()->update();
}

void TTextArea::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    painter.setFont(FTextFont);
    const QRect area = e->rect();
    const int firstRow = std::max(0, (area.top() - Margin) / FLineHeight);
    const int lastRow = std::max(0, (area.bottom() - Margin) / FLineHeight);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::size_t line = FirstLine() + static_cast<std::size_t>(row);
        if (line >= FEditor.Navigation().LineCount())
            break;
        const int y = Margin + row * FLineHeight;
        PaintLine(painter, line, y);
    }
    if (hasFocus() && FCaretShown)
        PaintCaret(painter);
}

void TTextArea::PaintCaret(QPainter& painter) const {
    const TPosition caret = FEditor.Caret();
    if (caret.Line < FirstLine() || caret.Line > FirstLine() + VisibleLines())
        return;
    const int y = Margin + ToInt(caret.Line - FirstLine()) * FLineHeight;
    painter.setPen(palette().color(QPalette::Text));
    LayoutOf(caret.Line).DrawCaret(painter, Margin, y + FAscent, caret.Column);
}

// Text and selection are drawn by the line's layout, so that a selection within a
// right-to-left run covers what it holds. A selected line break shows as one selected advance
// after the line.
void TTextArea::PaintLine(QPainter& painter, std::size_t line, int y) const {
    const TLineLayout layout = LayoutOf(line);
    const TPosition start = FEditor.SelectionStart();
    const TPosition end = FEditor.SelectionEnd();
    TLineLayout::TSpan selected;
    if (start != end && line >= start.Line && line <= end.Line) {
        const std::size_t length = FEditor.Navigation().LineLength(line);
        selected = {line == start.Line ? start.Column : 0, line == end.Line ? end.Column : length};
        if (line < end.Line)
            painter.fillRect(QRectF(Margin + layout.X(length), y, FAdvance, FLineHeight),
                             palette().color(QPalette::Highlight));
    }
    layout.Draw(painter, Margin, y + FAscent, selected, palette().color(QPalette::Highlight),
                palette().color(QPalette::Text));
}

// The light coral glow of the focused area; a style sheet that styles the area draws its own
// border instead (`TTextArea:focus { border: ... }`).
void TTextArea::PaintFocusGlow() {
    if (!hasFocus() || testAttribute(Qt::WA_StyleSheetTarget))
        return;
    QPainter painter(this);
    painter.setPen(FocusColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QColor inner = FocusColour;
    inner.setAlpha(128);
    painter.setPen(inner);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
