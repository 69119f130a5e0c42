#include "TextCodec.h"

#include "EEncodingError.h"
#include "LargeString.h"
#include "Utf8.h"
#include "Windows1252.h"

namespace {

using Byte = unsigned char;

[[noreturn]] void ThrowNoMapping() {
    throw EEncodingError(
        u"Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible");
}

const Byte* BytesOf(std::string_view bytes) {
    return reinterpret_cast<const Byte*>(bytes.data());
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

// Measured first, so that the bytes are allocated once at their size.
std::string EncodeUtf8(std::u16string_view text) {
    std::string bytes(Utf8Size(text), '\0');
    EncodeUtf8Into(text, bytes.data());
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
