#pragma once

#include "TCharKind.h"
#include "Utf16.h"

#include <cstddef>
#include <functional>
#include <string_view>

// How a line divides into the characters a reader sees (grapheme clusters: a letter with its
// combining marks, an emoji with its modifiers) and into words. The editor knows no Unicode
// tables of its own: the window hands it the toolkit's. `Next` and `NextWord` answer a boundary
// after `column` (< line.size()) and at most the line's end, `Previous` and `PreviousWord` one
// before it (> 0) and at least 0. A word boundary may fall inside a character only where a
// function gave up looking: the editor moves it to the character's edge.
struct TTextBoundaries {
    using TBoundary = std::function<std::size_t(std::u16string_view line, std::size_t column)>;

    TBoundary Next;
    TBoundary Previous;
    TBoundary NextWord;
    TBoundary PreviousWord;
    // The kind of the piece between two word boundaries, told by its first code unit.
    std::function<TCharKind(char16_t c)> KindOf;

    // Lines can be tens of megabytes long: a word boundary is looked for this far at most on
    // each side of a column, and a longer word is crossed in steps of about this size. Longer
    // than the words of ordinary text in any language, so moves by word are exact there; what
    // is longer (a run of a document's digits, or of one letter) is crossed in steps.
    static constexpr std::size_t WordReach = 256;

    // Without tables: every code point is a character, and a surrogate pair is never split;
    // ASCII letters, digits and everything beyond ASCII make words, and words are runs of one
    // kind.
    static TTextBoundaries CodePoints();
};

// True when `i` falls between the two halves of a surrogate pair.
inline bool IsInsidePair(std::u16string_view text, std::size_t i) {
    return i > 0 && i < text.size() && IsSurrogatePairAt(text, i - 1);
}
