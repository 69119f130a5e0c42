#include "TextCodec.h"

#include "EEncodingError.h"
#include "LargeString.h"
#include "Utf8Lead.h"
#include "Windows1252.h"

#include <cstdint>
#include <cstring>

namespace {

using Byte = unsigned char;

constexpr char16_t Replacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

[[noreturn]] void ThrowNoMapping() {
    throw EEncodingError(
        u"Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible");
}

const Byte* BytesOf(std::string_view bytes) {
    return reinterpret_cast<const Byte*>(bytes.data());
}

// True when the eight bytes at p are all ASCII.
bool AsciiWord(const Byte* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

// Decodes the multi-byte sequence at p into out; throws when it is ill-formed.
const Byte* DecodeSequence(const Byte* p, const Byte* end, char16_t*& out) {
    const Utf8Lead lead = Utf8Lead::Of(*p);
    if (lead.length == 0 || end - p < lead.length || p[1] < lead.low || p[1] > lead.high)
        ThrowNoMapping();
    char32_t c = *p & (0x7F >> lead.length);
    for (int i = 1; i < lead.length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            ThrowNoMapping();
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c >= 0x10000) {
        c -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        *out++ = static_cast<char16_t>(c);
    }
    return p + lead.length;
}

// A long document is mostly ASCII, so runs of eight ASCII bytes are copied without looking at
// each byte on its own.
std::u16string DecodeUtf8(std::string_view bytes) {
    // No sequence gives more code units than it has bytes.
    auto text = LargeString<std::u16string>(bytes.size());
    char16_t* out = text.data();
    const Byte* p = BytesOf(bytes);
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
        if (*p < 0x80)
            *out++ = *p++;
        else
            p = DecodeSequence(p, end, out);
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

// The code point at text[i], and how many code units it takes; an unpaired surrogate reads
// as U+FFFD.
char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units) {
    const char16_t unit = text[i];
    units = 1;
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        units = 2;
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    return IsHighSurrogate(unit) || IsLowSurrogate(unit) ? Replacement : unit;
}

std::size_t Utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

char* AppendUtf8(char* out, char32_t c) {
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

// Two passes, measuring and then writing, so that the bytes are allocated once at their size.
std::string EncodeUtf8(std::u16string_view text) {
    std::size_t size = 0;
    for (std::size_t i = 0, units = 1; i < text.size(); i += units) {
        units = 1;
        size += text[i] < 0x80 ? 1 : Utf8Length(CodePointAt(text, i, units));
    }
    std::string bytes(size, '\0');
    char* out = bytes.data();
    for (std::size_t i = 0, units = 1; i < text.size(); i += units) {
        units = 1;
        if (text[i] < 0x80)
            *out++ = static_cast<char>(text[i]);
        else
            out = AppendUtf8(out, CodePointAt(text, i, units));
    }
    return bytes;
}

// `high` is the index of the high byte in each pair. An odd last byte is ignored, but a lone
// byte cannot stand for any text.
std::u16string DecodeUtf16(std::string_view bytes, std::size_t high) {
    if (bytes.size() == 1)
        ThrowNoMapping();
    const Byte* p = BytesOf(bytes);
    auto text = LargeString<std::u16string>(bytes.size() / 2);
    const std::size_t low = 1 - high;
    for (std::size_t i = 0; i < text.size(); ++i, p += 2)
        text[i] = static_cast<char16_t>(p[high] << 8 | p[low]);
    return text;
}

std::string EncodeUtf16(std::u16string_view text, std::size_t high) {
    std::string bytes(text.size() * 2, '\0');
    const std::size_t low = 1 - high;
    char* out = bytes.data();
    for (const char16_t unit : text) {
        out[high] = static_cast<char>(unit >> 8);
        out[low] = static_cast<char>(unit & 0xFF);
        out += 2;
    }
    return bytes;
}

} // namespace

std::string_view ByteOrderMark(TEncoding encoding) {
    switch (encoding) {
    case TEncoding::UTF8:
        return "\xEF\xBB\xBF";
    case TEncoding::UTF16LE:
        return "\xFF\xFE";
    case TEncoding::UTF16BE:
        return "\xFE\xFF";
    case TEncoding::Ansi:
        break;
    }
    return {};
}

TEncoding DetectEncoding(std::string_view bytes) {
    for (const TEncoding encoding : {TEncoding::UTF8, TEncoding::UTF16LE, TEncoding::UTF16BE})
        if (bytes.starts_with(ByteOrderMark(encoding)))
            return encoding;
    return TEncoding::Ansi;
}

std::string EncodeText(std::u16string_view text, TEncoding encoding) {
    switch (encoding) {
    case TEncoding::UTF8:
        return EncodeUtf8(text);
    case TEncoding::UTF16LE:
        return EncodeUtf16(text, 1);
    case TEncoding::UTF16BE:
        return EncodeUtf16(text, 0);
    case TEncoding::Ansi:
        break;
    }
    return Windows1252::Encode(text);
}

std::u16string DecodeText(std::string_view bytes, TEncoding encoding) {
    switch (encoding) {
    case TEncoding::UTF8:
        return DecodeUtf8(bytes);
    case TEncoding::UTF16LE:
        return DecodeUtf16(bytes, 1);
    case TEncoding::UTF16BE:
        return DecodeUtf16(bytes, 0);
    case TEncoding::Ansi:
        break;
    }
    return Windows1252::Decode(bytes);
}
