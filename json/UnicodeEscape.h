#pragma once

// The \u escape of JSON text, both ways: a code unit written as a backslash, u and four
// upper-case hexadecimal digits, and the value of the hexadecimal digits read back.

// The digits, by their value. At namespace scope, so that an escape reads them where they are
// rather than copying them first.
inline constexpr char16_t HexDigitChars[] = u"0123456789ABCDEF";

// Writes the six code units of the escape of `unit` at `out`, as UTF-16 code units or as bytes;
// answers where they end.
template <class TOut> constexpr TOut* PutUnicodeEscape(char16_t unit, TOut* out) noexcept {
    *out++ = TOut('\\');
    *out++ = TOut('u');
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = static_cast<TOut>(HexDigitChars[(unit >> shift) & 0xF]);
    return out;
}

// The value of a hexadecimal digit, in either letter case; -1 for any other character.
constexpr int HexDigitValue(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
