#pragma once

#include "TEncoding.h"
#include "TLineRun.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A file's bytes that are not their units one for one, decoded a stretch of about a megabyte at
// a time into runs of inserted text (every break ends a line): each stretch narrow when every
// character in it is below U+0100, so that a long document with a few characters beyond that
// is not held two bytes a unit throughout. Stretches end between characters (never inside a
// sequence of UTF-8 or a surrogate pair, whatever comes before it), never after a CR or a NUL,
// so that a CR LF is never cut. The stretches are decoded from the last, and the pages of the
// bytes decoded are given back at once (the bytes are spoilt): the bytes and their text are
// never both held whole. Throws EEncodingError as DecodeText does.
std::vector<TLineRun::TRunOfText> DecodeIntoLineRuns(std::string& bytes, std::size_t offset,
                                                     TEncoding encoding);
