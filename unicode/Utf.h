#pragma once

#include <string>
#include <string_view>

// Conversions between the UTF-16 text of the core and UTF-8 at its edges (file names,
// standard streams, error texts). Neither fails: an unpaired surrogate is written as U+FFFD,
// and an ill-formed UTF-8 sequence is read as U+FFFD, one for each maximal ill-formed subpart.
// The document file writes its UTF-8 with ToUtf8, but must refuse ill-formed UTF-8 when it
// reads: it reads with Utf8.h.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);
