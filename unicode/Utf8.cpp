#include "Utf8.h"

#include "TUtf8Lead.h"
#include "Utf16.h"

#include <cstdint>
#include <cstring>

namespace {

using Byte = unsigned char;

std::size_t Utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

char* PutUtf8(char* out, char32_t c) {
    const std::size_t length = Utf8Length(c);
    if (length == 1) {
        *out = static_cast<char>(c);
        return out + 1;
    }
    static constexpr unsigned char LeadBits[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (std::size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<char>(LeadBits[length] | c);
    return out + length;
}

// True when the eight bytes at p are all ASCII.
bool AsciiWord(const Byte* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

// Reads the multi-byte sequence whose lead byte is at p into `c` and moves p past it. When the
// sequence is ill-formed, answers false and moves p past its maximal ill-formed subpart: the
// lead byte alone if it cannot start a sequence, else up to the byte that breaks it.
bool ReadSequence(const Byte*& p, const Byte* end, char32_t& c) {
    const TUtf8Lead lead = TUtf8Lead::Of(*p);
    if (lead.Length == 0) {
        ++p;
        return false;
    }
    c = *p++ & (0x7F >> lead.Length);
    for (int k = 1; k < lead.Length; ++k, ++p) {
        const Byte low = k == 1 ? lead.Low : 0x80;
        const Byte high = k == 1 ? lead.High : 0xBF;
        if (p == end || *p < low || *p > high)
            return false;
        c = (c << 6) | (*p & 0x3F);
    }
    return true;
}

// The one decoding of both policies. A long document is mostly ASCII, so runs of eight ASCII
// bytes are copied without looking at each byte on its own.
template <bool Strict> char16_t* Decode(std::string_view bytes, char16_t* out) {
    const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = p + bytes.size();
    while (p != end) {
        while (end - p >= 8 && AsciiWord(p)) {
            for (int i = 0; i < 8; ++i)
                out[i] = p[i];
            p += 8;
            out += 8;
        }
        if (p == end)
            break;
        if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        char32_t c;
        if (!ReadSequence(p, end, c)) {
            if constexpr (Strict)
                return nullptr;
            c = ReplacementCharacter;
        }
        out = PutUtf16(out, c);
    }
    return out;
}

} // namespace

// The size is measured first so that callers allocate the bytes once, at their size.
std::size_t Utf8Size(std::u16string_view text) {
    std::size_t size = 0;
    for (std::size_t i = 0, units = 1; i < text.size(); i += units) {
        units = 1;
        size += text[i] < 0x80 ? 1 : Utf8Length(CodePointAt(text, i, units));
    }
    return size;
}

char* EncodeUtf8Into(std::u16string_view text, char* out) {
    for (std::size_t i = 0, units = 1; i < text.size(); i += units) {
        units = 1;
        if (text[i] < 0x80)
            *out++ = static_cast<char>(text[i]);
        else
            out = PutUtf8(out, CodePointAt(text, i, units));
    }
    return out;
}

char16_t* DecodeUtf8Into(std::string_view bytes, char16_t* out) {
    return Decode<false>(bytes, out);
}

char16_t* DecodeStrictUtf8Into(std::string_view bytes, char16_t* out) {
    return Decode<true>(bytes, out);
}
