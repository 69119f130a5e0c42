#pragma once

#include "TLines.h"
#include "TTextBoundaries.h"

#include <cstddef>
#include <string>
#include <string_view>

// Places in the editor's lines and the moves between them: by character (a whole cluster),
// by word, and to and from offsets into the whole text. An empty text counts as one empty
// line, which is what the editor shows and edits.
class TTextNavigation {
public:
    // A run of columns [start, end) on one line.
    struct TRun {
        std::size_t Start = 0;
        std::size_t End = 0;
    };

    TTextNavigation(const TLines& lines, const TTextBoundaries& boundaries) noexcept
        : FLines(lines)
        , FBoundaries(boundaries) {}

    // A move by character or word reads a line this far at most on each side of the column it
    // starts from, never the whole line, which may be tens of megabytes long. Boundaries read
    // WordReach at most (and a unit more, for a surrogate pair) on each side of the columns
    // they are asked about, so a move reads no more than 7 WordReach and a few units before its
    // column (Ctrl+Left back over white space, then over a run spread back over pieces of its
    // kind, then to its cluster's start) and 5 WordReach and a few units after it (Ctrl+Right
    // over a run, white space and the cluster at its end): within this reach, it finds what
    // the whole line would give. A line no longer than WholeLine is read whole.
    static constexpr std::size_t Reach = 8 * TTextBoundaries::WordReach;
    static constexpr std::size_t WholeLine = 4 * Reach;

    const TLines& Content() const noexcept { return FLines; }
    std::size_t LineCount() const noexcept;
    std::size_t LineLength(std::size_t line) const noexcept { return FLines.LineLength(line); }

    // Within the text, and at the start of the character it falls in.
    TLines::TPosition Clamped(TLines::TPosition p) const;
    TLines::TPosition EndOfText() const noexcept;

    TLines::TPosition NextChar(TLines::TPosition p) const;
    TLines::TPosition PreviousChar(TLines::TPosition p) const;
    TLines::TPosition NextWord(TLines::TPosition p) const;
    TLines::TPosition PreviousWord(TLines::TPosition p) const;
    // The word, run of white space or run of punctuation at `p`; empty on an empty line.
    // Words and runs are cut at `TTextBoundaries::WordReach` or so from where they are looked
    // up from.
    TRun WordAt(TLines::TPosition p) const;

    // Offsets count UTF-16 code units through the whole text, each line break two (CR LF).
    std::size_t OffsetOf(TLines::TPosition p) const noexcept;
    TLines::TPosition PositionOf(std::size_t offset) const;

private:
    // The part of a line that a move from a column looks at, widened, and where it starts.
    struct TWindow {
        std::u16string Text;
        std::size_t Start = 0;
    };
    TWindow WindowAt(std::size_t line, std::size_t column) const;
    std::size_t NextWordIn(std::u16string_view text, std::size_t column) const;
    std::size_t PreviousWordIn(std::u16string_view text, std::size_t column) const;
    TRun WordIn(std::u16string_view text, std::size_t column) const;

    TCharKind KindAt(std::u16string_view text, std::size_t i) const {
        return FBoundaries.KindOf(text[i]);
    }
    // The start of the character that holds `column`.
    std::size_t CharacterStart(std::u16string_view text, std::size_t column) const;
    std::size_t CharacterEnd(std::u16string_view text, std::size_t column) const;
    // The run of words, white space or punctuation that starts at `column`, or ends at it.
    std::size_t RunEnd(std::u16string_view text, std::size_t column) const;
    std::size_t RunStart(std::u16string_view text, std::size_t column) const;
    std::size_t SpreadBack(std::u16string_view text, std::size_t start) const;

    const TLines& FLines;
    const TTextBoundaries& FBoundaries;
};
