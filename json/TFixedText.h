#pragma once

#include <cstddef>
#include <string_view>

// A text made at compile time: its length is part of its type, and a NUL closes it, so that it
// stands wherever a string literal of that length would. The text is ASCII, so it is also kept
// one byte a code unit, for 8-bit output.
template <std::size_t N> struct TFixedText {
    static constexpr std::size_t Length = N;

    char16_t Units[N + 1] = {};
    char NarrowUnits[N + 1] = {};

    constexpr operator std::u16string_view() const noexcept { return {Units, N}; }
    constexpr std::string_view Narrow() const noexcept { return {NarrowUnits, N}; }

    // Makes the narrow units from the units.
    consteval void MakeNarrow() {
        for (std::size_t at = 0; at < N; ++at)
            NarrowUnits[at] = static_cast<char>(Units[at]);
    }
};

// The pieces that `pieces` answers, one after the other. `pieces` is a lambda without captures,
// so that their length is known where the text's type is made.
template <class TPieces> consteval auto JoinedText(TPieces pieces) {
    constexpr std::size_t Length = [] {
        std::size_t total = 0;
        for (std::u16string_view piece : TPieces{}())
            total += piece.size();
        return total;
    }();
    TFixedText<Length> text;
    std::size_t at = 0;
    for (std::u16string_view piece : pieces())
        for (char16_t unit : piece)
            text.Units[at++] = unit;
    text.MakeNarrow();
    return text;
}

// A string literal as a fixed text.
template <std::size_t Size> consteval auto FixedText(const char16_t (&literal)[Size]) {
    TFixedText<Size - 1> text;
    for (std::size_t at = 0; at + 1 < Size; ++at)
        text.Units[at] = literal[at];
    text.MakeNarrow();
    return text;
}
