#include "Utf8.h"

#include "TUtf8Lead.h"
#include "Utf16.h"

#include <cstdint>
#include <cstring>

namespace {

using TByte = unsigned char;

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
bool AsciiWord(const TByte* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

// Marks a sequence that is not well-formed; above every code point.
constexpr char32_t IllFormed = 0xFFFFFFFF;

// Reads the multi-byte sequence whose lead byte is at p into `c` and returns the byte after it.
// When the sequence is ill-formed, `c` is IllFormed and the byte returned is the one after its
// maximal ill-formed subpart: the lead byte alone if it cannot start a sequence, else up to the
// byte that breaks it. The lead bounds the second byte; the others are any continuation byte.
// Inline: called from both decodings, it would otherwise stay one out-of-line function, which
// makes mostly non-ASCII text decode a fifth slower (43 → 52 ms of processor for 67.5 MB).
inline const TByte* ReadSequence(const TByte* p, const TByte* end, char32_t& c) {
    const TUtf8Lead lead = TUtf8Lead::Of(*p);
    c = IllFormed;
    if (lead.Length == 0 || end - p < 2 || p[1] < lead.Low || p[1] > lead.High)
        return p + 1;
    char32_t code = (*p & (0x7F >> lead.Length)) << 6 | (p[1] & 0x3F);
    for (int k = 2; k < lead.Length; ++k) {
        if (p + k == end || (p[k] & 0xC0) != 0x80)
            return p + k;
        code = (code << 6) | (p[k] & 0x3F);
    }
    c = code;
    return p + lead.Length;
}

// The one decoding of both policies. A long document is mostly ASCII, so runs of eight ASCII
// bytes are copied without looking at each byte on its own: 67.5 MB of ASCII decode in 12 ms
// of processor instead of 22.
template <bool Strict> char16_t* Decode(std::string_view bytes, char16_t* out) {
    const TByte* p = reinterpret_cast<const TByte*>(bytes.data());
    const TByte* const end = p + bytes.size();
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
        p = ReadSequence(p, end, c);
        if (c == IllFormed) {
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
