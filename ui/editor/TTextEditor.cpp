#include "TTextEditor.h"

#include <utility>

using Position = Lines::Position;

namespace {

std::u16string WithoutNuls(std::u16string_view text) {
    std::u16string kept(text);
    std::erase(kept, u'\0');
    return kept;
}

} // namespace

TTextEditor::TTextEditor(TTextBoundaries boundaries)
    : fBoundaries(std::move(boundaries)) {
    fLines.SetOnChange([this] { linesChanged(); });
}

TTextEditor::~TTextEditor() {
    fLines.SetOnChange({});
}

// The commands changed the content: the user's history no longer applies to it. The editor's
// own edits are followed up by applyEdit.
void TTextEditor::linesChanged() {
    if (fEditing)
        return;
    measureLongestLine();
    fHistory.clear();
    fCaret = fAnchor = Position{};
    fGoalColumn.reset();
    if (fListener.reset)
        fListener.reset();
}

std::u16string TTextEditor::selectedText() const {
    return fLines.TextBetween(selectionStart(), selectionEnd());
}

void TTextEditor::setSelection(Position anchor, Position caret) {
    fHistory.endRun();
    setCaret(fNav.clamped(caret), fNav.clamped(anchor));
}

void TTextEditor::moveCaret(Position p, bool select) {
    fHistory.endRun();
    const Position caret = fNav.clamped(p);
    setCaret(caret, select ? fAnchor : caret);
}

void TTextEditor::selectAll() {
    setSelection(Position{}, fNav.endOfText());
}

void TTextEditor::selectWordAt(Position p) {
    const Position at = fNav.clamped(p);
    const TTextNavigation::Run word = fNav.wordAt(at);
    setSelection({at.line, word.start}, {at.line, word.end});
}

void TTextEditor::moveLeft(bool select, bool byWord) {
    if (hasSelection() && !select && !byWord)
        moveCaret(selectionStart(), false);
    else
        moveCaret(byWord ? fNav.previousWord(fCaret) : fNav.previousChar(fCaret), select);
}

void TTextEditor::moveRight(bool select, bool byWord) {
    if (hasSelection() && !select && !byWord)
        moveCaret(selectionEnd(), false);
    else
        moveCaret(byWord ? fNav.nextWord(fCaret) : fNav.nextChar(fCaret), select);
}

void TTextEditor::moveHome(bool select, bool wholeText) {
    moveCaret(wholeText ? Position{} : Position{fCaret.line, 0}, select);
}

void TTextEditor::moveEnd(bool select, bool wholeText) {
    moveCaret(wholeText ? fNav.endOfText() : Position{fCaret.line, fNav.lineLength(fCaret.line)},
              select);
}

void TTextEditor::moveVertically(std::size_t lines, bool up, bool select) {
    const std::size_t goal = fGoalColumn.value_or(fCaret.column);
    const std::size_t line = up ? fCaret.line - std::min(fCaret.line, lines)
                                : std::min(fCaret.line + lines, fNav.lineCount() - 1);
    moveCaret({line, goal}, select);
    fGoalColumn = goal;
}

void TTextEditor::type(std::u16string_view text) {
    replace(selectionStart(), selectionEnd(), text, EditKind::Typing);
}

void TTextEditor::erase(bool forward, bool byWord) {
    if (hasSelection()) {
        replaceSelection({});
        return;
    }
    const Position target = forward
                                ? (byWord ? fNav.nextWord(fCaret) : fNav.nextChar(fCaret))
                                : (byWord ? fNav.previousWord(fCaret) : fNav.previousChar(fCaret));
    if (target != fCaret)
        replace(std::min(target, fCaret), std::max(target, fCaret), {}, EditKind::Erasing);
}

void TTextEditor::replaceSelection(std::u16string_view text) {
    replace(selectionStart(), selectionEnd(), text, EditKind::Other);
}

void TTextEditor::replace(Position from, Position to, std::u16string_view text, EditKind kind) {
    from = fNav.clamped(from);
    to = std::max(from, fNav.clamped(to));
    TTextHistory::Edit edit;
    edit.kind = kind;
    edit.from = from;
    edit.removed = fLines.TextBetween(from, to);
    edit.inserted = WithoutNuls(text);
    edit.caretBefore = fCaret;
    edit.anchorBefore = fAnchor;
    if (edit.removed.empty() && edit.inserted.empty())
        return;
    edit.insertedEnd = applyEdit(from, to, edit.removed, edit.inserted);
    setCaret(edit.insertedEnd, edit.insertedEnd);
    fHistory.record(std::move(edit));
}

void TTextEditor::undo() {
    if (!fHistory.canUndo())
        return;
    TTextHistory::Edit& edit = fHistory.undo();
    edit.removedEnd = applyEdit(edit.from, edit.insertedEnd, edit.inserted, edit.removed);
    setCaret(edit.caretBefore, edit.anchorBefore);
}

void TTextEditor::redo() {
    if (!fHistory.canRedo())
        return;
    TTextHistory::Edit& edit = fHistory.redo();
    edit.insertedEnd = applyEdit(edit.from, edit.removedEnd, edit.removed, edit.inserted);
    setCaret(edit.insertedEnd, edit.insertedEnd);
}

Position TTextEditor::applyEdit(Position from, Position to, const std::u16string& removed,
                                const std::u16string& inserted) {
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
    if (fListener.edited)
        fListener.edited(from, removed, inserted);
    return end;
}

// The longest line sets the horizontal range. An edit that can only lengthen lines is measured
// over the lines it produced; one that may shorten the longest line measures them all.
bool TTextEditor::holdsLongestLine(std::size_t first, std::size_t last) const noexcept {
    for (std::size_t line = first; line <= last && line < fLines.Count(); ++line)
        if (fLines[line].size() == fLongestLine)
            return true;
    return false;
}

void TTextEditor::growLongestLine(std::size_t first, std::size_t last) noexcept {
    for (std::size_t line = first; line <= last && line < fLines.Count(); ++line)
        fLongestLine = std::max(fLongestLine, fLines[line].size());
}

void TTextEditor::measureLongestLine() noexcept {
    fLongestLine = 0;
    growLongestLine(0, fLines.Count());
}

void TTextEditor::setCaret(Position caret, Position anchor) {
    fCaret = caret;
    fAnchor = anchor;
    fGoalColumn.reset();
    if (fListener.caretMoved)
        fListener.caretMoved();
}
