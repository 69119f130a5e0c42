#include "Utf.h"

#include "Utf8.h"

// Measured first, so that the bytes are allocated once at their size.
std::string ToUtf8(std::u16string_view text) {
    std::string bytes(Utf8Size(text), '\0');
    EncodeUtf8Into(text, bytes.data());
    return bytes;
}

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    // The three bytes E2 82 AC fill one unit, so two are cut.
    text.resize(static_cast<std::size_t>(DecodeUtf8Into(bytes, text.data()) - text.data()));
    return text;
}
