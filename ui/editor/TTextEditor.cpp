/*
 * Carries out the text area's edits, caret moves and undo steps on one set of lines. User edits
 * meet in ReplaceBy, which notes the removed text and the old caret, has ApplyEdit change the
 * lines, then places the caret and records the step. Undo and Redo hand a recorded step back to
 * ApplyEdit with its texts in the matching order. Changes made to the lines from outside arrive
 * through LinesChanged instead, which starts caret and history afresh.
 */
#include "TTextEditor.h"

#include <utility>

using TPosition = TLines::TPosition;

TTextEditor::TTextEditor(TTextBoundaries boundaries)
    : FBoundaries(std::move(boundaries)) {
    FLines.SetOnChange([this] { LinesChanged(); });
}

TTextEditor::~TTextEditor() {
    // The callback holds `this`, and the members declared after FLines are destroyed before it, so
    // it is taken away first.
    FLines.SetOnChange({});
}

// The commands changed the content: the user's history no longer applies to it. The editor's
// own edits are followed up by ApplyEdit.
void TTextEditor::LinesChanged() {
    if (FEditing)
        return;
    FWidest.Remeasure();
    FHistory.Clear();
    // Set directly, not through SetCaret: the listener gets Reset alone, without a CaretMoved.
    FCaret = FAnchor = TPosition{};
    FGoalColumn.reset();
    if (FListener.Reset)
        FListener.Reset();
}

std::u16string TTextEditor::SelectedText() const {
    return FLines.TextBetween(SelectionStart(), SelectionEnd());
}

TCompactRuns TTextEditor::SelectedRuns() const {
    return TCompactRuns(FLines, SelectionStart(), SelectionEnd());
}

void TTextEditor::SetSelection(TPosition anchor, TPosition caret) {
    // Merge compares positions only, so without this a caret moved away and back would let the
    // next letter join the old step.
    FHistory.EndRun();
    SetCaret(FNav.Clamped(caret), FNav.Clamped(anchor));
}

void TTextEditor::MoveCaret(TPosition p, bool select) {
    FHistory.EndRun();
    const TPosition caret = FNav.Clamped(p);
    SetCaret(caret, select ? FAnchor : caret);
}

void TTextEditor::SelectAll() {
    SetSelection(TPosition{}, FNav.EndOfText());
}

void TTextEditor::SelectWordAt(TPosition p) {
    const TPosition at = FNav.Clamped(p);
    const TTextNavigation::TRun word = FNav.WordAt(at);
    SetSelection({at.Line, word.Start}, {at.Line, word.End});
}

void TTextEditor::MoveLeft(bool select, bool byWord) {
    if (HasSelection() && !select && !byWord)
        MoveCaret(SelectionStart(), false);
    else
        MoveCaret(byWord ? FNav.PreviousWord(FCaret) : FNav.PreviousChar(FCaret), select);
}

void TTextEditor::MoveRight(bool select, bool byWord) {
    if (HasSelection() && !select && !byWord)
        MoveCaret(SelectionEnd(), false);
    else
        MoveCaret(byWord ? FNav.NextWord(FCaret) : FNav.NextChar(FCaret), select);
}

void TTextEditor::MoveHome(bool select, bool wholeText) {
    MoveCaret(wholeText ? TPosition{} : TPosition{FCaret.Line, 0}, select);
}

void TTextEditor::MoveEnd(bool select, bool wholeText) {
    MoveCaret(wholeText ? FNav.EndOfText() : TPosition{FCaret.Line, FNav.LineLength(FCaret.Line)},
              select);
}

void TTextEditor::MoveVertically(std::size_t lines, bool up, bool select) {
    // From column 40, going down past a line of 10 units to one of 50 gives columns 40, 10, 40.
    const std::size_t goal = FGoalColumn.value_or(FCaret.Column);
    const std::size_t line = up ? FCaret.Line - std::min(FCaret.Line, lines)
                                : std::min(FCaret.Line + lines, FNav.LineCount() - 1);
    MoveCaret({line, goal}, select);
    // Put back because MoveCaret has just cleared it through SetCaret.
    FGoalColumn = goal;
}

void TTextEditor::Type(std::u16string_view text) {
    // Typing over a selection starts a new step, as Merge refuses an edit that removes text; the
    // letters typed next join it.
    Replace(SelectionStart(), SelectionEnd(), text, TEditKind::Typing);
}

void TTextEditor::Erase(bool forward, bool byWord) {
    if (HasSelection()) {
        ReplaceSelection({});
        return;
    }
    const TPosition target = forward
                                 ? (byWord ? FNav.NextWord(FCaret) : FNav.NextChar(FCaret))
                                 : (byWord ? FNav.PreviousWord(FCaret) : FNav.PreviousChar(FCaret));
    if (target != FCaret)
        Replace(std::min(target, FCaret), std::max(target, FCaret), {}, TEditKind::Erasing);
}

void TTextEditor::ReplaceSelection(std::u16string_view text) {
    Replace(SelectionStart(), SelectionEnd(), text, TEditKind::Other);
}

void TTextEditor::ReplaceSelectionWith(TCompactText text) {
    ReplaceBy(SelectionStart(), SelectionEnd(), std::move(text), TEditKind::Other);
}

void TTextEditor::Replace(TPosition from, TPosition to, std::u16string_view text, TEditKind kind) {
    ReplaceBy(from, to, TCompactText(TNarrowOrWideUnits(WithoutNuls(text))), kind);
}

void TTextEditor::ReplaceBy(TPosition from, TPosition to, TCompactText inserted, TEditKind kind) {
    from = FNav.Clamped(from);
    // An end before the start gives an empty range: from column 8 to column 3 inserts at 8.
    to = std::max(from, FNav.Clamped(to));
    TTextHistory::TEdit edit;
    edit.Kind = kind;
    edit.From = from;
    edit.Removed = FLines.CompactBetween(from, to);
    edit.Inserted = std::move(inserted);
    edit.CaretBefore = FCaret;
    edit.AnchorBefore = FAnchor;
    // Returning before Record matters: recording would clear the redo steps for an edit that
    // changes nothing.
    if (edit.Removed.IsEmpty() && edit.Inserted.IsEmpty())
        return;
    edit.InsertedEnd = ApplyEdit(from, to, edit.Removed.View(), edit.Inserted.View());
    // SetCaret, unlike MoveCaret, leaves the run open, so the next key can still merge.
    SetCaret(edit.InsertedEnd, edit.InsertedEnd);
    FHistory.Record(std::move(edit));
}

void TTextEditor::Undo() {
    if (!FHistory.CanUndo())
        return;
    TTextHistory::TEdit& edit = FHistory.Undo();
    // The end is kept in the step because Redo needs it as the range to replace.
    edit.RemovedEnd =
        ApplyEdit(edit.From, edit.InsertedEnd, edit.Inserted.View(), edit.Removed.View());
    SetCaret(edit.CaretBefore, edit.AnchorBefore);
}

void TTextEditor::Redo() {
    if (!FHistory.CanRedo())
        return;
    TTextHistory::TEdit& edit = FHistory.Redo();
    edit.InsertedEnd =
        ApplyEdit(edit.From, edit.RemovedEnd, edit.Removed.View(), edit.Inserted.View());
    SetCaret(edit.InsertedEnd, edit.InsertedEnd);
}

TPosition TTextEditor::ApplyEdit(TPosition from, TPosition to, TNarrowOrWideUnits removed,
                                 TNarrowOrWideUnits inserted) {
    FEditing = true;
    // Lowered even if Replace throws; a flag left up would make LinesChanged ignore later outside
    // changes.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FEditing};
    const TPosition end = FLines.Replace(from, to, inserted);
    FWidest.Edited(from.Line, to.Line, end.Line);
    if (FListener.Edited)
        FListener.Edited(from, removed, inserted);
    return end;
}

void TTextEditor::SetCaret(TPosition caret, TPosition anchor) {
    FCaret = caret;
    FAnchor = anchor;
    FGoalColumn.reset();
    if (FListener.CaretMoved)
        FListener.CaretMoved();
}
