#include "LocaleText.h"

#include "Utf16.h"

#include <climits>
#include <cwchar>

// The conversions below take the C library's wide characters for code points, whatever the
// locale, which this macro promises.
#ifndef __STDC_ISO_10646__
#error "wide characters that are not code points"
#endif

namespace {

constexpr std::size_t Invalid = static_cast<std::size_t>(-1);
constexpr std::size_t Incomplete = static_cast<std::size_t>(-2);

bool IsCodePoint(wchar_t c) {
    const auto code = static_cast<char32_t>(c);
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// Unit by unit: an append of the range makes GCC 12 at -O3 warn of an overlap that cannot be.
void AppendCodePoint(std::u16string& text, char32_t c) {
    char16_t units[2];
    const char16_t* const end = PutUtf16(units, c);
    for (const char16_t* unit = units; unit != end; ++unit)
        text.push_back(*unit);
}

} // namespace

std::u16string FromLocaleText(std::string_view bytes) {
    std::u16string text;
    std::mbstate_t state{};
    for (std::size_t at = 0; at < bytes.size();) {
        wchar_t c = 0;
        const std::size_t used = std::mbrtowc(&c, bytes.data() + at, bytes.size() - at, &state);
        if (used == Invalid || used == Incomplete) {
            AppendCodePoint(text, ReplacementCharacter);
            state = std::mbstate_t{};
            at += used == Invalid ? 1 : bytes.size() - at;
            continue;
        }
        AppendCodePoint(text, IsCodePoint(c) ? static_cast<char32_t>(c) : ReplacementCharacter);
        // A NUL is one byte, though the conversion counts it as none.
        at += used == 0 ? 1 : used;
    }
    return text;
}

std::string ToLocaleText(std::u16string_view text) {
    std::string bytes;
    std::mbstate_t state{};
    char out[MB_LEN_MAX];
    for (std::size_t at = 0, units = 1; at < text.size(); at += units) {
        const char32_t c = CodePointAt(text, at, units);
        const std::size_t made = std::wcrtomb(out, static_cast<wchar_t>(c), &state);
        if (made == Invalid) {
            state = std::mbstate_t{};
            bytes += '?';
            continue;
        }
        bytes.append(out, made);
    }
    // An encoding with shift states goes back to its first state (the NUL written then is not
    // the text's).
    const std::size_t made = std::wcrtomb(out, L'\0', &state);
    if (made != Invalid && made > 1)
        bytes.append(out, made - 1);
    return bytes;
}
