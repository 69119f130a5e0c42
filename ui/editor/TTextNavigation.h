#pragma once

#include "Lines.h"
#include "TTextBoundaries.h"

#include <cstddef>
#include <string_view>

// Places in the editor's lines and the moves between them: by character (a whole cluster),
// by word, and to and from offsets into the whole text. An empty text counts as one empty
// line, which is what the editor shows and edits.
class TTextNavigation {
public:
    // A run of columns [start, end) on one line.
    struct Run {
        std::size_t Start = 0;
        std::size_t End = 0;
    };

    TTextNavigation(const Lines& lines, const TTextBoundaries& boundaries) noexcept
        : FLines(lines)
        , FBoundaries(boundaries) {}

    std::size_t LineCount() const noexcept;
    std::u16string_view LineText(std::size_t line) const noexcept;
    std::size_t LineLength(std::size_t line) const noexcept { return LineText(line).size(); }

    // Within the text, and at the start of the character it falls in.
    Lines::Position Clamped(Lines::Position p) const;
    Lines::Position EndOfText() const noexcept;

    Lines::Position NextChar(Lines::Position p) const;
    Lines::Position PreviousChar(Lines::Position p) const;
    Lines::Position NextWord(Lines::Position p) const;
    Lines::Position PreviousWord(Lines::Position p) const;
    // The word, run of white space or run of punctuation at `p`; empty on an empty line.
    // Words and runs are cut at `TTextBoundaries::WordReach` or so from where they are looked
    // up from.
    Run WordAt(Lines::Position p) const;

    // Offsets count UTF-16 code units through the whole text, each line break two (CR LF).
    std::size_t OffsetOf(Lines::Position p) const noexcept;
    Lines::Position PositionOf(std::size_t offset) const;

private:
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

    const Lines& FLines;
    const TTextBoundaries& FBoundaries;
};
