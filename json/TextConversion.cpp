#include "TextConversion.h"

#include "UnicodeEscape.h"

#include <algorithm>
#include <optional>
#include <type_traits>

namespace {

// A code unit as its value: the bytes of 8-bit text are read unsigned.
template <class TChar> constexpr char16_t UnitOf(TChar c) noexcept {
    return static_cast<char16_t>(static_cast<std::make_unsigned_t<TChar>>(c));
}

// The value of a non-empty run of digits in the base, or nothing when a character is not such
// a digit or the value passes limit.
template <class TChar>
std::optional<std::uint64_t> Digits(std::basic_string_view<TChar> text, int base,
                                    std::uint64_t limit) noexcept {
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (TChar unit : text) {
        const int digit = HexDigitValue(UnitOf(unit));
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

// The digits after a hexadecimal prefix, or nothing when the text has no such prefix.
template <class TChar>
std::optional<std::basic_string_view<TChar>>
HexDigits(std::basic_string_view<TChar> text) noexcept {
    if (text.starts_with(TChar('$')) || text.starts_with(TChar('x')) ||
        text.starts_with(TChar('X')))
        return text.substr(1);
    if (text.size() >= 2 && text[0] == TChar('0') &&
        (text[1] == TChar('x') || text[1] == TChar('X')))
        return text.substr(2);
    return std::nullopt;
}

constexpr std::uint64_t HighestBits = 0xFFFFFFFF;
constexpr std::uint64_t LowestMagnitude = 0x80000000; // of -2147483648

std::int32_t Signed(std::uint64_t bits, bool negative) noexcept {
    auto value = static_cast<std::uint32_t>(bits);
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// Up to nine decimal digits and nothing else, the form of nearly every number met (ages,
// counts); their value always fits.
template <class TChar>
std::optional<std::int32_t> ShortDecimal(std::basic_string_view<TChar> text) noexcept {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (TChar unit : text) {
        if (unit < TChar('0') || unit > TChar('9'))
            return std::nullopt;
        value = value * 10 + (unit - TChar('0'));
    }
    return value;
}

template <class TChar> std::int32_t IntegerOf(std::basic_string_view<TChar> text) noexcept {
    if (std::optional<std::int32_t> value = ShortDecimal(text))
        return *value;
    text.remove_prefix(std::min(text.find_first_not_of(TChar(' ')), text.size()));
    bool negative = text.starts_with(TChar('-'));
    if (negative || text.starts_with(TChar('+')))
        text.remove_prefix(1);
    if (auto hex = HexDigits(text)) {
        std::optional<std::uint64_t> bits = Digits(*hex, 16, HighestBits);
        return bits ? Signed(*bits, negative) : 0;
    }
    std::optional<std::uint64_t> magnitude =
        Digits(text, 10, negative ? LowestMagnitude : LowestMagnitude - 1);
    return magnitude ? Signed(*magnitude, negative) : 0;
}

} // namespace

std::int32_t TextToInteger(std::u16string_view text) noexcept {
    return IntegerOf(text);
}

std::int32_t TextToInteger(std::string_view text) noexcept {
    return IntegerOf(text);
}

std::int32_t TextToInteger(TNarrowOrWideUnits text) noexcept {
    return text.Visit([](auto units) { return IntegerOf(units); });
}

bool TextToBoolean(TNarrowOrWideUnits text) noexcept {
    return !EqualsIgnoringAsciiCase(text, u"false");
}
