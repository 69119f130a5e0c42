#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A text made at compile time: its length is part of its type, and a NUL closes it, so that it
// stands wherever a string literal of that length would. Its code units are also kept four at a
// time as the 64-bit words that TJsonCursor::TakeWord compares at once (the last one to three
// code units are in no word).
template <std::size_t N> struct TFixedText {
    static constexpr std::size_t Length = N;

    char16_t Units[N + 1] = {};
    std::array<std::uint64_t, N / 4> Words = {};

    constexpr operator std::u16string_view() const noexcept { return {Units, N}; }
};

// The pieces that `pieces` answers, one after the other. `pieces` is a lambda without captures,
// so that their length is known where the text's type is made.
template <class TPieces> consteval auto JoinedText(TPieces pieces) {
    constexpr std::size_t length = [] {
        std::size_t total = 0;
        for (std::u16string_view piece : TPieces{}())
            total += piece.size();
        return total;
    }();
    TFixedText<length> text;
    std::size_t at = 0;
    for (std::u16string_view piece : pieces())
        for (char16_t unit : piece)
            text.Units[at++] = unit;
    for (std::size_t word = 0; word < text.Words.size(); ++word) {
        const char16_t* units = text.Units + 4 * word;
        text.Words[word] = std::bit_cast<std::uint64_t>(
            std::array<char16_t, 4>{units[0], units[1], units[2], units[3]});
    }
    return text;
}
