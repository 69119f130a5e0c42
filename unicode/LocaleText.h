#pragma once

#include <string>
#include <string_view>

// Text in the encoding of the C library's current locale (its character type), the encoding in
// which the system's own texts come, translated for the user's language (strerror's), and in
// which a terminal of that locale shows them. Neither fails: a byte the locale cannot read is
// read as U+FFFD, an unpaired surrogate stands for U+FFFD, and a character the locale cannot
// write is written as "?".
std::u16string FromLocaleText(std::string_view bytes);
std::string ToLocaleText(std::u16string_view text);
