#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// What double clicks select and word moves step over: runs of word characters, of white
// space, or of punctuation.
enum class TCharKind { Space, Word, Punctuation };

// How a line divides into the characters a reader sees (grapheme clusters: a letter with its
// combining marks, an emoji with its modifiers) and into words. The editor knows no Unicode
// tables of its own: the window hands it the toolkit's. Both cluster functions answer within
// `line`: `next` a boundary after `column` (< line.size()), `previous` one before it (> 0).
struct TTextBoundaries {
    std::function<std::size_t(std::u16string_view line, std::size_t column)> next;
    std::function<std::size_t(std::u16string_view line, std::size_t column)> previous;
    std::function<TCharKind(char16_t c)> kindOf;

    // Without tables: every code point is a character, and a surrogate pair is never split;
    // ASCII letters, digits and everything beyond ASCII make words.
    static TTextBoundaries CodePoints();
};

inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

inline bool IsPairStart(std::u16string_view text, std::size_t i) {
    return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

// True when `i` falls between the two halves of a surrogate pair.
inline bool IsInsidePair(std::u16string_view text, std::size_t i) {
    return i > 0 && i < text.size() && IsPairStart(text, i - 1);
}
