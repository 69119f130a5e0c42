#pragma once

#include "TEncoding.h"

#include <cstddef>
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

// Latin-1 units (one byte each, U+0000 to U+00FF), encoded: true when their bytes in the
// encoding are the units themselves, so that they can be written as they stand.
bool WritesAsItself(std::string_view units, TEncoding encoding);
std::string EncodeNarrowText(std::string_view units, TEncoding encoding);
// Turns the bytes from `offset` on into the Latin-1 units they decode to, in place, when every
// character they stand for is below U+0100 (the string is then cut to its units); answers false,
// changing nothing, when one is not or the bytes do not decode (DecodeText then says why).
bool DecodeNarrowInPlace(std::string& bytes, std::size_t offset, TEncoding encoding);
