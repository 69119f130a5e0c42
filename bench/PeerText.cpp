/*
 * Converts text between UTF-16 and UTF-8, one character at a time: a code point is first assembled
 * from its units, then split again into the units of the other encoding. The two functions share
 * no state, and for well-formed text each undoes the other. They differ on broken input: the way
 * to UTF-8 replaces what it can't pair, the way back trusts its bytes.
 */
#include "PeerText.h"

#include <cstdint>

std::string PeerToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A high surrogate counts as half of a pair only if a low one follows; the ++i then
        // consumes that second unit. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A
        // surrogate left alone becomes U+FFFD, so the output is valid UTF-8 for every input.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The peers hand over well-formed UTF-8, so this decoder does not validate.
std::u16string PeerToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any well-formed text: no character takes more UTF-16 units than UTF-8 bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t c;
        std::size_t length;
        if (lead < 0x80) {
            c = lead;
            length = 1;
        } else if (lead < 0xE0) {
            c = lead & 0x1Fu;
            length = 2;
        } else if (lead < 0xF0) {
            c = lead & 0x0Fu;
            length = 3;
        } else {
            c = lead & 0x07u;
            length = 4;
        }
        // The second condition keeps a sequence cut short at the end of the text from being read
        // past it; i then moves beyond the size and the loop ends.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += length;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}
