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
        std::size_t start = 0;
        std::size_t end = 0;
    };

    TTextNavigation(const Lines& lines, const TTextBoundaries& boundaries) noexcept
        : fLines(lines)
        , fBoundaries(boundaries) {}

    std::size_t lineCount() const noexcept;
    std::u16string_view lineText(std::size_t line) const noexcept;
    std::size_t lineLength(std::size_t line) const noexcept { return lineText(line).size(); }

    // Within the text, and at the start of the character it falls in.
    Lines::Position clamped(Lines::Position p) const;
    Lines::Position endOfText() const noexcept;

    Lines::Position nextChar(Lines::Position p) const;
    Lines::Position previousChar(Lines::Position p) const;
    Lines::Position nextWord(Lines::Position p) const;
    Lines::Position previousWord(Lines::Position p) const;
    // The word, run of white space or run of punctuation at `p`; empty on an empty line.
    // Words and runs are cut at `TTextBoundaries::WordReach` or so from where they are looked
    // up from.
    Run wordAt(Lines::Position p) const;

    // Offsets count UTF-16 code units through the whole text, each line break two (CR LF).
    std::size_t offsetOf(Lines::Position p) const noexcept;
    Lines::Position positionOf(std::size_t offset) const;

private:
    TCharKind kindAt(std::u16string_view text, std::size_t i) const {
        return fBoundaries.kindOf(text[i]);
    }
    // The start of the character that holds `column`.
    std::size_t characterStart(std::u16string_view text, std::size_t column) const;
    std::size_t characterEnd(std::u16string_view text, std::size_t column) const;
    // The run of words, white space or punctuation that starts at `column`, or ends at it.
    std::size_t runEnd(std::u16string_view text, std::size_t column) const;
    std::size_t runStart(std::u16string_view text, std::size_t column) const;
    std::size_t spreadBack(std::u16string_view text, std::size_t start) const;

    const Lines& fLines;
    const TTextBoundaries& fBoundaries;
};
