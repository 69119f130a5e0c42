#pragma once

#include "Lines.h"

#include <cstddef>
#include <string_view>

// Places in the text area's lines and the moves between them: by character (a surrogate pair
// is one), by word, and to and from offsets into the whole text. An empty text counts as one
// empty line, which is what the area shows and edits.
class TTextAreaNavigation {
public:
    // A run of columns [start, end) on one line.
    struct Run {
        std::size_t start = 0;
        std::size_t end = 0;
    };

    explicit TTextAreaNavigation(const Lines& lines) noexcept
        : fLines(lines) {}

    std::size_t lineCount() const noexcept;
    std::u16string_view lineText(std::size_t line) const noexcept;
    std::size_t lineLength(std::size_t line) const noexcept { return lineText(line).size(); }

    Lines::Position clamped(Lines::Position p) const noexcept;
    Lines::Position endOfText() const noexcept;

    Lines::Position nextChar(Lines::Position p) const noexcept;
    Lines::Position previousChar(Lines::Position p) const noexcept;
    Lines::Position nextWord(Lines::Position p) const noexcept;
    Lines::Position previousWord(Lines::Position p) const noexcept;
    // The word, run of white space or run of punctuation at `p`; empty on an empty line.
    Run wordAt(Lines::Position p) const noexcept;

    // Offsets count UTF-16 code units through the whole text, each line break two (CR LF).
    std::size_t offsetOf(Lines::Position p) const noexcept;
    Lines::Position positionOf(std::size_t offset) const noexcept;

private:
    const Lines& fLines;
};
