#include "TextConversion.h"

#include "UnicodeEscape.h"

#include <algorithm>
#include <optional>

namespace {

// The value of a non-empty run of digits in the base, or nothing when a character is not such
// a digit or the value passes limit.
std::optional<std::uint64_t> Digits(std::u16string_view text, int base,
                                    std::uint64_t limit) noexcept {
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char16_t unit : text) {
        const int digit = HexDigitValue(unit);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

// The digits after a hexadecimal prefix, or nothing when the text has no such prefix.
std::optional<std::u16string_view> HexDigits(std::u16string_view text) noexcept {
    if (text.starts_with(u'$') || text.starts_with(u'x') || text.starts_with(u'X'))
        return text.substr(1);
    if (text.starts_with(u"0x") || text.starts_with(u"0X"))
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
std::optional<std::int32_t> ShortDecimal(std::u16string_view text) noexcept {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return value;
}

} // namespace

std::int32_t TextToInteger(std::u16string_view text) noexcept {
    if (std::optional<std::int32_t> value = ShortDecimal(text))
        return *value;
    text.remove_prefix(std::min(text.find_first_not_of(u' '), text.size()));
    bool negative = text.starts_with(u'-');
    if (negative || text.starts_with(u'+'))
        text.remove_prefix(1);
    if (auto hex = HexDigits(text)) {
        std::optional<std::uint64_t> bits = Digits(*hex, 16, HighestBits);
        return bits ? Signed(*bits, negative) : 0;
    }
    std::optional<std::uint64_t> magnitude =
        Digits(text, 10, negative ? LowestMagnitude : LowestMagnitude - 1);
    return magnitude ? Signed(*magnitude, negative) : 0;
}

bool TextToBoolean(std::u16string_view text) noexcept {
    return !EqualsIgnoringAsciiCase(text, u"false");
}
