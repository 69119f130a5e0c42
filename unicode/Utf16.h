#pragma once

#include <cstddef>
#include <string_view>

// UTF-16 code units and the code points they stand for. Text is held as UTF-16 that may
// contain a surrogate without its other half; wherever such text is read as code points, that
// surrogate stands for U+FFFD, the replacement character.

constexpr char32_t ReplacementCharacter = 0xFFFD;

// The two halves of a character beyond the Basic Multilingual Plane.
constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// True when text[i] is a high surrogate with its low surrogate after it; false for any i past
// the last code unit.
constexpr bool IsSurrogatePairAt(std::u16string_view text, std::size_t i) {
    return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

// The code point at text[i] (i < text.size()), and in `units` how many code units it takes:
// 2 for a surrogate pair, else 1. An unpaired surrogate reads as U+FFFD.
constexpr char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units) {
    const char16_t unit = text[i];
    units = 1;
    if (IsSurrogatePairAt(text, i)) {
        units = 2;
        return 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    return IsSurrogate(unit) ? ReplacementCharacter : unit;
}

// Writes a code point (not a surrogate, at most U+10FFFF) as one code unit, or as a surrogate
// pair beyond the Basic Multilingual Plane; returns the end of what it wrote.
constexpr char16_t* PutUtf16(char16_t* out, char32_t c) {
    if (c < 0x10000) {
        *out++ = static_cast<char16_t>(c);
        return out;
    }
    c -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return out;
}
