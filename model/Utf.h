#pragma once

#include <string>
#include <string_view>

// Conversions between the UTF-16 text of the core and UTF-8 at its edges (file names,
// standard streams). Neither fails: an unpaired surrogate is written as U+FFFD, and an
// ill-formed UTF-8 sequence is read as U+FFFD, one for each maximal ill-formed subpart.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

// The two halves of a character beyond the Basic Multilingual Plane.
inline bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
