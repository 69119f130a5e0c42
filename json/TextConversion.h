#pragma once

#include "TNarrowOrWideUnits.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The rules by which the loader turns a number's written text or a string into an integer or
// a flag. Neither fails: a text that does not fit the rule gives a fixed value. Each takes the
// code units at either width (see TNarrowOrWideUnits).

// Leading spaces, an optional sign, then decimal digits or hexadecimal ones after $, x, X, 0x
// or 0X, and nothing after them. Decimal values must fit 32 bits signed; hexadecimal ones may
// use all 32 bits, read as two's complement. Any other text gives 0.
std::int32_t TextToInteger(std::u16string_view text) noexcept;
std::int32_t TextToInteger(std::string_view text) noexcept;
std::int32_t TextToInteger(TNarrowOrWideUnits text) noexcept;

// False only for "false" in any ASCII letter case; every other text, empty or not, gives true.
bool TextToBoolean(TNarrowOrWideUnits text) noexcept;
inline bool TextToBoolean(std::u16string_view text) noexcept {
    return TextToBoolean(TNarrowOrWideUnits(text));
}

// Whether text equals lower when its ASCII capitals are lowered; lower holds no capital.
inline bool EqualsIgnoringAsciiCase(TNarrowOrWideUnits text, std::u16string_view lower) noexcept {
    if (text.Size() != lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char16_t unit = text.At(i);
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        if (unit != lower[i])
            return false;
    }
    return true;
}
