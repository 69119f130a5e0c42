#pragma once

#include "Lines.h"
#include "TTextBoundaries.h"
#include "TTextHistory.h"
#include "TTextNavigation.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The text area's editing rules, apart from any toolkit: the content (`Lines`), the caret and
// the selection, the edits with their undo and redo, and the moves by character, word and
// line. Characters are grapheme clusters as the boundaries given at construction tell them;
// a view draws the lines and turns keys and clicks into the calls below.
class TTextEditor {
public:
    using Position = Lines::Position;
    using EditKind = TTextHistory::Kind;

    // What a view is told. `reset`: the lines were replaced from outside (by the commands),
    // caret and history start afresh. `edited`: the text `removed` at `from` became
    // `inserted`. `caretMoved`: the caret or the selection changed.
    struct Listener {
        std::function<void()> reset;
        std::function<void(Position from, std::u16string_view removed,
                           std::u16string_view inserted)>
            edited;
        std::function<void()> caretMoved;
    };

    explicit TTextEditor(TTextBoundaries boundaries = TTextBoundaries::CodePoints());
    ~TTextEditor();
    TTextEditor(const TTextEditor&) = delete;
    TTextEditor& operator=(const TTextEditor&) = delete;

    void setListener(Listener listener) { fListener = std::move(listener); }

    // The content. Changes made through it (by the commands) reset the caret and the undo
    // history; what the user types stays in the lines and nowhere else.
    Lines& lines() noexcept { return fLines; }
    const Lines& lines() const noexcept { return fLines; }
    const TTextNavigation& navigation() const noexcept { return fNav; }
    // The length of the longest line, in code units.
    std::size_t longestLine() const noexcept { return fLongestLine; }

    Position caret() const noexcept { return fCaret; }
    Position anchor() const noexcept { return fAnchor; }
    bool hasSelection() const noexcept { return fCaret != fAnchor; }
    Position selectionStart() const noexcept { return std::min(fCaret, fAnchor); }
    Position selectionEnd() const noexcept { return std::max(fCaret, fAnchor); }
    std::u16string selectedText() const;
    bool isEmpty() const noexcept { return fNav.endOfText() == Position{}; }

    // Selects from `anchor` to `caret`, both brought within the text and to the start of their
    // characters; with `select` false the caret moves alone and the selection collapses.
    void setSelection(Position anchor, Position caret);
    void moveCaret(Position p, bool select);
    void selectAll();
    void selectWordAt(Position p);

    // The arrow keys: Left and Right step a character, or a word; without `select` they first
    // collapse a selection to its side.
    void moveLeft(bool select, bool byWord);
    void moveRight(bool select, bool byWord);
    // Home and End: the line's start or end, or with `wholeText` the text's.
    void moveHome(bool select, bool wholeText);
    void moveEnd(bool select, bool wholeText);
    // Up, Down, PageUp and PageDown: `lines` lines up or down, towards the column where the
    // vertical moves began.
    void moveVertically(std::size_t lines, bool up, bool select);

    // Typing replaces the selection; runs of typing undo as one step.
    void type(std::u16string_view text);
    // Backspace and Delete (with Ctrl, by word); a selection goes whole.
    void erase(bool forward, bool byWord);
    // Paste, line breaks, cut and the assistive technologies' edits: one step each.
    void replaceSelection(std::u16string_view text);
    void replace(Position from, Position to, std::u16string_view text,
                 EditKind kind = EditKind::Other);

    bool canUndo() const noexcept { return fHistory.canUndo(); }
    bool canRedo() const noexcept { return fHistory.canRedo(); }
    void undo();
    void redo();

private:
    void linesChanged();
    Position applyEdit(Position from, Position to, const std::u16string& removed,
                       const std::u16string& inserted);
    bool holdsLongestLine(std::size_t first, std::size_t last) const noexcept;
    void growLongestLine(std::size_t first, std::size_t last) noexcept;
    void measureLongestLine() noexcept;
    void setCaret(Position caret, Position anchor);

    TTextBoundaries fBoundaries;
    Lines fLines;
    TTextNavigation fNav{fLines, fBoundaries};
    TTextHistory fHistory;
    Listener fListener;
    Position fCaret;
    Position fAnchor;
    std::optional<std::size_t> fGoalColumn; // kept by the vertical moves
    std::size_t fLongestLine = 0;
    bool fEditing = false; // the lines are changing by the editor's own hand
};
