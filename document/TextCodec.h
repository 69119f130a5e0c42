#pragma once

#include "TEncoding.h"

#include <string>
#include <string_view>

// The byte-order marks of the document file's encodings, and text to bytes and back in each.

// The mark the encoding writes first; empty for the ANSI code page, which has none.
std::string_view ByteOrderMark(TEncoding encoding);
// The encoding whose mark starts the bytes, UTF-8 then UTF-16 LE then UTF-16 BE; the ANSI code
// page when none does.
TEncoding DetectEncoding(std::string_view bytes);

// Never fails: an unpaired surrogate becomes U+FFFD in UTF-8 and "?" in the ANSI code page.
std::string EncodeText(std::u16string_view text, TEncoding encoding);
// Throws EEncodingError when the bytes are not well-formed UTF-8, or are a single byte of
// UTF-16.
std::u16string DecodeText(std::string_view bytes, TEncoding encoding);
