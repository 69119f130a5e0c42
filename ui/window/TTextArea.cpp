#include "TTextArea.h"

#include "TTextAreaAccessible.h"
#include "TTextAreaChars.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

using namespace TTextAreaChars;

namespace {

// Selected text is shown under a translucent grey-blue, the text keeping its own colour.
const QColor kSelectionColour(196, 204, 208, 127);

std::u16string WithoutNuls(std::u16string text) {
    std::erase(text, u'\0');
    return text;
}

} // namespace

TTextArea::TTextArea(QWidget* parent)
    : QAbstractScrollArea(parent) {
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
    fLines.SetOnChange([this] { linesChanged(); });
    updateScrollBars();
}

TTextArea::~TTextArea() {
    fLines.SetOnChange({});
}

// The commands changed the content: the user's history no longer applies to it. The area's own
// edits are followed up by applyEdit.
void TTextArea::linesChanged() {
    if (fEditing)
        return;
    measureLongestLine();
    updateScrollBars();
    fHistory.clear();
    fCaret = fAnchor = Position{};
    fGoalColumn.reset();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    notifyTextChanged();
    notifyCaretMoved();
}

void TTextArea::replaceSelection(std::u16string_view text, EditKind kind) {
    replace(selectionStart(), selectionEnd(), text, kind);
}

void TTextArea::replace(Position from, Position to, std::u16string_view text, EditKind kind) {
    TTextAreaHistory::Edit edit;
    edit.kind = kind;
    edit.from = from;
    edit.removed = fLines.TextBetween(from, to);
    edit.inserted = WithoutNuls(std::u16string(text));
    edit.caretBefore = fCaret;
    edit.anchorBefore = fAnchor;
    if (edit.removed.empty() && edit.inserted.empty())
        return;
    edit.insertedEnd = applyEdit(from, to, edit.removed, edit.inserted);
    setCaret(edit.insertedEnd, edit.insertedEnd);
    fHistory.record(std::move(edit));
}

void TTextArea::erase(bool forward, bool byWord) {
    if (hasSelection()) {
        replaceSelection({}, EditKind::Other);
        return;
    }
    const Position target = forward
                                ? (byWord ? fNav.nextWord(fCaret) : fNav.nextChar(fCaret))
                                : (byWord ? fNav.previousWord(fCaret) : fNav.previousChar(fCaret));
    if (target != fCaret)
        replace(std::min(target, fCaret), std::max(target, fCaret), {}, EditKind::Erasing);
}

TTextArea::Position TTextArea::applyEdit(Position from, Position to, const std::u16string& removed,
                                         const std::u16string& inserted) {
    const std::size_t offset = QAccessible::isActive() ? fNav.offsetOf(from) : 0;
    fEditing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{fEditing};
    const bool longestMayShrink = holdsLongestLine(from.line, to.line);
    const Position end = fLines.Replace(from, to, inserted);
    if (longestMayShrink)
        measureLongestLine();
    else
        growLongestLine(from.line, end.line);
    updateScrollBars();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, ToInt(offset), ToQString(removed),
                                         ToQString(inserted));
        QAccessible::updateAccessibility(&event);
    }
    return end;
}

// The longest line sets the horizontal range. An edit that can only lengthen lines is measured
// over the lines it produced; one that may shorten the longest line measures them all.
bool TTextArea::holdsLongestLine(std::size_t first, std::size_t last) const noexcept {
    for (std::size_t line = first; line <= last && line < fLines.Count(); ++line)
        if (fLines[line].size() == fLongestLine)
            return true;
    return false;
}

void TTextArea::growLongestLine(std::size_t first, std::size_t last) noexcept {
    for (std::size_t line = first; line <= last && line < fLines.Count(); ++line)
        fLongestLine = std::max(fLongestLine, fLines[line].size());
}

void TTextArea::measureLongestLine() noexcept {
    fLongestLine = 0;
    growLongestLine(0, fLines.Count());
}

void TTextArea::undo() {
    if (!fHistory.canUndo())
        return;
    TTextAreaHistory::Edit& edit = fHistory.undo();
    edit.removedEnd = applyEdit(edit.from, edit.insertedEnd, edit.inserted, edit.removed);
    setCaret(edit.caretBefore, edit.anchorBefore);
}

void TTextArea::redo() {
    if (!fHistory.canRedo())
        return;
    TTextAreaHistory::Edit& edit = fHistory.redo();
    edit.insertedEnd = applyEdit(edit.from, edit.removedEnd, edit.removed, edit.inserted);
    setCaret(edit.insertedEnd, edit.insertedEnd);
}

void TTextArea::cut() {
    if (!hasSelection())
        return;
    copy();
    replaceSelection({}, EditKind::Other);
}

void TTextArea::copy() {
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TTextArea::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        replaceSelection(ToU16String(text), EditKind::Other);
}

void TTextArea::deleteSelection() {
    if (hasSelection())
        replaceSelection({}, EditKind::Other);
}

void TTextArea::selectAll() {
    fHistory.endRun();
    setCaret(fNav.endOfText(), Position{});
}

QString TTextArea::selectedText() const {
    return ToQString(fLines.TextBetween(selectionStart(), selectionEnd()));
}

void TTextArea::setSelection(Position anchor, Position caret) {
    fHistory.endRun();
    setCaret(fNav.clamped(caret), fNav.clamped(anchor));
}

void TTextArea::moveCaret(Position p, bool select) {
    fHistory.endRun();
    setCaret(p, select ? fAnchor : p);
}

void TTextArea::setCaret(Position caret, Position anchor) {
    fCaret = caret;
    fAnchor = anchor;
    fGoalColumn.reset();
    ensureVisible(fCaret);
    restartBlink();
    viewport()->update();
    notifyCaretMoved();
}

QMenu* TTextArea::createContextMenu() {
    auto* menu = new QMenu(this);
    const auto add = [this, menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                                  void (TTextArea::*slot)()) {
        QAction* action = menu->addAction(text, this, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    const bool empty = fNav.endOfText() == Position{};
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
    add(QStringLiteral("Tout sélectionner"), QKeySequence::SelectAll, !empty,
        &TTextArea::selectAll);
    return menu;
}

void TTextArea::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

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

void TTextArea::notifyCaretMoved() {
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition |
                                               Qt::ImAnchorPosition);
    if (!QAccessible::isActive())
        return;
    const int caret = ToInt(fNav.offsetOf(fCaret));
    if (hasSelection()) {
        QAccessibleTextSelectionEvent event(this, ToInt(fNav.offsetOf(selectionStart())),
                                            ToInt(fNav.offsetOf(selectionEnd())));
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextCursorEvent event(this, caret);
        QAccessible::updateAccessibility(&event);
    }
}

void TTextArea::notifyTextChanged() {
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(this, 0, QString(), ToQString(fLines.Text()));
    QAccessible::updateAccessibility(&event);
}
