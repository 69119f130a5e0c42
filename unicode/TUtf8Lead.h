#pragma once

#include <cstdint>

// A UTF-8 lead byte: the length of its sequence, and the valid range of the sequence's second
// byte, which excludes overlong forms, surrogates and code points above U+10FFFF (Unicode's
// table of well-formed sequences). Length 0 for a byte that cannot start a sequence.
struct TUtf8Lead {
    int Length;
    std::uint8_t Low;
    std::uint8_t High;

    static constexpr TUtf8Lead Of(std::uint8_t b) noexcept {
        if (b >= 0xC2 && b <= 0xDF)
            return {2, 0x80, 0xBF};
        if (b == 0xE0)
            return {3, 0xA0, 0xBF};
        if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
            return {3, 0x80, 0xBF};
        if (b == 0xED)
            return {3, 0x80, 0x9F};
        if (b == 0xF0)
            return {4, 0x90, 0xBF};
        if (b >= 0xF1 && b <= 0xF3)
            return {4, 0x80, 0xBF};
        if (b == 0xF4)
            return {4, 0x80, 0x8F};
        return {0, 0, 0};
    }
};
