#include "TextCodec.h"

#include "EEncodingError.h"
#include "LargeString.h"
#include "TNarrowOrWideUnits.h"
#include "Utf.h"
#include "Utf8.h"
#include "Windows1252.h"

#include <algorithm>

namespace {

using TByte = unsigned char;

[[noreturn]] void ThrowNoMapping() {
    throw EEncodingError(
        u"Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible");
}

const TByte* BytesOf(std::string_view bytes) {
    return reinterpret_cast<const TByte*>(bytes.data());
}

// Strict: bytes that are not well-formed UTF-8 fail the whole decoding.
std::u16string DecodeUtf8(std::string_view bytes) {
    // No sequence gives more code units than it has bytes.
    auto text = LargeString<std::u16string>(bytes.size());
    const char16_t* const end = DecodeStrictUtf8Into(bytes, text.data());
    if (end == nullptr)
        ThrowNoMapping();
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

// `high` is the index of the high byte in each pair. An odd last byte is ignored, but a lone
// byte cannot stand for any text.
std::u16string DecodeUtf16(std::string_view bytes, std::size_t high) {
    if (bytes.size() == 1)
        ThrowNoMapping();
    const TByte* p = BytesOf(bytes);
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

bool IsAscii(std::string_view bytes) {
    // A block at a time, with no exit inside a block, so that the compiler vectorizes it.
    constexpr std::size_t Block = 256;
    const TByte* p = BytesOf(bytes);
    std::size_t i = 0;
    for (; i + Block <= bytes.size(); i += Block) {
        TByte seen = 0;
        for (std::size_t k = 0; k < Block; ++k)
            seen |= p[i + k];
        if (seen >= 0x80)
            return false;
    }
    return std::all_of(p + i, p + bytes.size(), [](TByte byte) { return byte < 0x80; });
}

// True when the bytes are UTF-8 of characters below U+0100 only: ASCII, or C2 or C3 and a
// continuation byte (C0 and C1 would be overlong).
bool IsLatin1Utf8(std::string_view bytes) {
    const TByte* p = BytesOf(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (p[i] < 0x80)
            continue;
        if ((p[i] != 0xC2 && p[i] != 0xC3) || i + 1 == bytes.size() || (p[i + 1] & 0xC0) != 0x80)
            return false;
        ++i;
    }
    return true;
}

// Bytes that IsLatin1Utf8 accepts, decoded over themselves: a character is never longer than
// its bytes.
std::size_t DecodeLatin1Utf8(char* bytes, std::size_t size) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < size; ++i, ++out) {
        const auto byte = static_cast<TByte>(bytes[i]);
        if (byte < 0x80) {
            bytes[out] = bytes[i];
            continue;
        }
        bytes[out] =
            static_cast<char>((byte & 0x03) << 6 | (static_cast<TByte>(bytes[i + 1]) & 0x3F));
        ++i;
    }
    return out;
}

bool DecodeUtf8Narrow(std::string& bytes, std::size_t offset) {
    const std::string_view text = std::string_view(bytes).substr(offset);
    if (IsAscii(text))
        return true;
    if (!IsLatin1Utf8(text))
        return false;
    bytes.resize(offset + DecodeLatin1Utf8(bytes.data() + offset, text.size()));
    return true;
}

// Pairs of bytes whose high byte is 0, each turned into its low byte in place.
bool DecodeUtf16Narrow(std::string& bytes, std::size_t offset, std::size_t high) {
    const std::size_t units = (bytes.size() - offset) / 2;
    if (bytes.size() - offset == 1)
        return false;
    const TByte* p = BytesOf(bytes) + offset;
    for (std::size_t i = 0; i < units; ++i)
        if (p[2 * i + high] != 0)
            return false;
    char* out = bytes.data() + offset;
    for (std::size_t i = 0; i < units; ++i)
        out[i] = out[2 * i + 1 - high];
    bytes.resize(offset + units);
    return true;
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
        return ToUtf8(text);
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

bool WritesAsItself(std::string_view units, TEncoding encoding) {
    switch (encoding) {
    case TEncoding::UTF8:
        return IsAscii(units);
    case TEncoding::UTF16LE:
    case TEncoding::UTF16BE:
        return units.empty();
    case TEncoding::Ansi:
        break;
    }
    return Windows1252::MapsToItself(units);
}

std::string EncodeNarrowText(std::string_view units, TEncoding encoding) {
    return EncodeText(TNarrowOrWideUnits(units).ToU16String(), encoding);
}

bool DecodeNarrowInPlace(std::string& bytes, std::size_t offset, TEncoding encoding) {
    switch (encoding) {
    case TEncoding::UTF8:
        return DecodeUtf8Narrow(bytes, offset);
    case TEncoding::UTF16LE:
        return DecodeUtf16Narrow(bytes, offset, 1);
    case TEncoding::UTF16BE:
        return DecodeUtf16Narrow(bytes, offset, 0);
    case TEncoding::Ansi:
        break;
    }
    return Windows1252::MapsToItself(bytes);
}
