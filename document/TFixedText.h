#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A text made at compile time: its length is part of its type, and a NUL closes it, so that it
// stands wherever a string literal of that length would. Its code units are also kept as the
// 64-bit words that TJsonCursor::TakeWord compares at once: four code units a word for UTF-16
// text, eight a word (then four as a 32-bit word) for 8-bit text; the last few code units are
// in no word. The text is ASCII, so it is also kept one byte a code unit, for 8-bit output.
template <std::size_t N> struct TFixedText {
    static constexpr std::size_t Length = N;

    char16_t Units[N + 1] = {};
    char NarrowUnits[N + 1] = {};
    std::array<std::uint64_t, N / 4> Words = {};
    std::array<std::uint64_t, N / 8> NarrowWords = {};
    std::uint32_t NarrowHalfWord = 0; // the four code units after the narrow words, if there are

    constexpr operator std::u16string_view() const noexcept { return {Units, N}; }
    constexpr std::string_view Narrow() const noexcept { return {NarrowUnits, N}; }

    // Makes the narrow units and the words from the units.
    consteval void MakeWords() {
        for (std::size_t at = 0; at < N; ++at)
            NarrowUnits[at] = static_cast<char>(Units[at]);
        for (std::size_t word = 0; word < Words.size(); ++word) {
            const char16_t* units = Units + 4 * word;
            Words[word] = std::bit_cast<std::uint64_t>(
                std::array<char16_t, 4>{units[0], units[1], units[2], units[3]});
        }
        for (std::size_t word = 0; word < NarrowWords.size(); ++word)
            NarrowWords[word] = std::bit_cast<std::uint64_t>(NarrowWordAt<8>(8 * word));
        if constexpr (N % 8 >= 4)
            NarrowHalfWord = std::bit_cast<std::uint32_t>(NarrowWordAt<4>(N / 8 * 8));
    }

private:
    template <std::size_t Size> consteval std::array<char, Size> NarrowWordAt(std::size_t at) {
        std::array<char, Size> units{};
        for (std::size_t i = 0; i < Size; ++i)
            units[i] = NarrowUnits[at + i];
        return units;
    }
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
    text.MakeWords();
    return text;
}

// A string literal as a fixed text.
template <std::size_t Size> consteval auto FixedText(const char16_t (&literal)[Size]) {
    TFixedText<Size - 1> text;
    for (std::size_t at = 0; at + 1 < Size; ++at)
        text.Units[at] = literal[at];
    text.MakeWords();
    return text;
}
