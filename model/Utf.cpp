/*
 * Converts text between UTF-16 and UTF-8 by decoding one code point at a time and handing it to an
 * append helper that encodes it. ToUtf8 joins surrogate pairs before it calls AppendUtf8, and
 * FromUtf8 checks a sequence byte by byte before it calls AppendUtf16. The helpers check nothing
 * themselves: they rely on getting a code point no higher than U+10FFFF that is not a surrogate.
 */
#include "Utf.h"

#include "Utf8Lead.h"

#include <cstdint>

namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The subtraction leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, which gives
        // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

} // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            char32_t c = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, c);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, Replacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string out;
    // Enough for the whole result, since each unit written uses up at least one byte.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        Utf8Lead lead = Utf8Lead::Of(b);
        if (lead.length == 0) {
            out += static_cast<char16_t>(Replacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: for C3 A9 the mask is 0x1F, so c starts at 3
        // and ends as (3 << 6) | 0x29 = U+00E9.
        char32_t c = b & (0xFF >> (lead.length + 1));
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < lead.length; ++k, ++j) {
            std::uint8_t low = k == 1 ? lead.low : 0x80;
            std::uint8_t high = k == 1 ? lead.high : 0xBF;
            if (j >= bytes.size() || static_cast<std::uint8_t>(bytes[j]) < low ||
                static_cast<std::uint8_t>(bytes[j]) > high) {
                complete = false;
                break;
            }
            c = (c << 6) | (static_cast<std::uint8_t>(bytes[j]) & 0x3F);
        }
        AppendUtf16(out, complete ? c : Replacement);
        // On a failure j stands on the byte that did not fit, which is then read afresh: E2 82 41
        // gives U+FFFD, then "A".
        i = j;
    }
    return out;
}
