#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 into and out of buffers the caller allocates, for texts of tens of megabytes (the
// document file) as well as for short ones (Utf.h).
//
// Encoding never fails: an unpaired surrogate is written as U+FFFD.
//
// Decoding has one reading of well-formed UTF-8 and two answers to ill-formed input, which
// differ on purpose:
// - lenient: each maximal ill-formed subpart (a byte that cannot start a sequence, or a
//   sequence's start up to the byte that breaks it, or that the end cuts off) reads as one
//   U+FFFD, and decoding goes on after it;
// - strict: the whole decoding is refused.

// The number of bytes of the text in UTF-8.
std::size_t Utf8Size(std::u16string_view text);
// Writes the text as UTF-8 at out, which has room for Utf8Size(text) bytes; returns the end of
// what it wrote.
char* EncodeUtf8Into(std::u16string_view text, char* out);

// Both write the text at out, which has room for bytes.size() code units (no sequence gives
// more code units than it has bytes), and return the end of what they wrote.
char16_t* DecodeUtf8Into(std::string_view bytes, char16_t* out);
// Null when the bytes are not well-formed UTF-8; what was written at out is then meaningless.
char16_t* DecodeStrictUtf8Into(std::string_view bytes, char16_t* out);
