#pragma once

#include "TCompactRuns.h"
#include "TLines.h"
#include "TTextBoundaries.h"
#include "TTextHistory.h"
#include "TTextNavigation.h"
#include "TWidestLines.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The text area's editing rules, apart from any toolkit: the content (`TLines`), the caret and
// the selection, the edits with their undo and redo, and the moves by character, word and
// line. Characters are grapheme clusters as the boundaries given at construction tell them;
// a view draws the lines and turns keys and clicks into the calls below.
class TTextEditor {
public:
    using TPosition = TLines::TPosition;
    using TEditKind = TTextHistory::TKind;

    // What a view is told. `Reset`: the lines were replaced from outside (by the commands),
    // caret and history start afresh. `Edited`: the text `removed` at `from` became
    // `inserted`. `CaretMoved`: the caret or the selection changed.
    struct TListener {
        std::function<void()> Reset;
        std::function<void(TPosition from, TNarrowOrWideUnits removed, TNarrowOrWideUnits inserted)>
            Edited;
        std::function<void()> CaretMoved;
    };

    explicit TTextEditor(TTextBoundaries boundaries = TTextBoundaries::CodePoints());
    ~TTextEditor();
    TTextEditor(const TTextEditor&) = delete;
    TTextEditor& operator=(const TTextEditor&) = delete;

    void SetListener(TListener listener) { FListener = std::move(listener); }

    // The content. Changes made through it (by the commands) reset the caret and the undo
    // history; what the user types stays in the lines and nowhere else.
    TLines& Lines() noexcept { return FLines; }
    const TLines& Lines() const noexcept { return FLines; }
    const TTextNavigation& Navigation() const noexcept { return FNav; }
    // The greatest of the lines' measures, kept as they are edited: by default the length of
    // the longest line, in code units. A view that draws lines wider or narrower than their
    // units gives its own measure, which never exceeds a line's length, and asks for the lines
    // to be measured again when what the measure depends on (its width, its font) changes.
    std::size_t WidestLine() const noexcept { return FWidest.Widest(); }
    void SetLineMeasure(TWidestLines::TMeasure measure) { FWidest.SetMeasure(std::move(measure)); }
    void RemeasureLines() { FWidest.RemeasureSameLines(); }
    TWidestLines& WidestLines() noexcept { return FWidest; }
    const TWidestLines& WidestLines() const noexcept { return FWidest; }

    TPosition Caret() const noexcept { return FCaret; }
    TPosition Anchor() const noexcept { return FAnchor; }
    bool HasSelection() const noexcept { return FCaret != FAnchor; }
    TPosition SelectionStart() const noexcept { return std::min(FCaret, FAnchor); }
    TPosition SelectionEnd() const noexcept { return std::max(FCaret, FAnchor); }
    std::u16string SelectedText() const;
    // The same, held compactly: what a copy of a whole document keeps.
    TCompactRuns SelectedRuns() const;
    bool IsEmpty() const noexcept { return FNav.EndOfText() == TPosition{}; }

    // Selects from `anchor` to `caret`, both brought within the text and to the start of their
    // characters; with `select` false the caret moves alone and the selection collapses.
    void SetSelection(TPosition anchor, TPosition caret);
    void MoveCaret(TPosition p, bool select);
    void SelectAll();
    void SelectWordAt(TPosition p);

    // The arrow keys: Left and Right step a character, or a word; without `select` they first
    // collapse a selection to its side.
    void MoveLeft(bool select, bool byWord);
    void MoveRight(bool select, bool byWord);
    // Home and End: the line's start or end, or with `wholeText` the text's.
    void MoveHome(bool select, bool wholeText);
    void MoveEnd(bool select, bool wholeText);
    // Up, Down, PageUp and PageDown: `lines` lines up or down, towards the column where the
    // vertical moves began.
    void MoveVertically(std::size_t lines, bool up, bool select);

    // Typing replaces the selection; runs of typing undo as one step.
    void Type(std::u16string_view text);
    // Backspace and Delete (with Ctrl, by word); a selection goes whole.
    void Erase(bool forward, bool byWord);
    // Paste, line breaks, cut and the assistive technologies' edits: one step each.
    void ReplaceSelection(std::u16string_view text);
    // The same with text already held compactly (a paste of what this editor copied); it
    // must hold no NUL.
    void ReplaceSelectionWith(TCompactText text);
    void Replace(TPosition from, TPosition to, std::u16string_view text,
                 TEditKind kind = TEditKind::Other);

    bool CanUndo() const noexcept { return FHistory.CanUndo(); }
    bool CanRedo() const noexcept { return FHistory.CanRedo(); }
    void Undo();
    void Redo();

private:
    void ReplaceBy(TPosition from, TPosition to, TCompactText inserted, TEditKind kind);
    void LinesChanged();
    TPosition ApplyEdit(TPosition from, TPosition to, TNarrowOrWideUnits removed,
                        TNarrowOrWideUnits inserted);
    void SetCaret(TPosition caret, TPosition anchor);

    TTextBoundaries FBoundaries;
    TLines FLines;
    TTextNavigation FNav{FLines, FBoundaries};
    TTextHistory FHistory;
    TWidestLines FWidest{FLines};
    TListener FListener;
    TPosition FCaret;
    TPosition FAnchor;
    std::optional<std::size_t> FGoalColumn; // kept by the vertical moves
    bool FEditing = false;                  // the lines are changing by the editor's own hand
};
