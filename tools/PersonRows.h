#pragma once

#include "EMalformedInput.h"
#include "TPersonRow.h"

#include <cstddef>
#include <functional>
#include <string_view>

// Reads "nom TAB prénom TAB âge" lines of UTF-8 text: LF or CR LF line ends, an optional
// byte-order mark at the very start, an empty last line ignored. Hands each person to `take`
// as soon as its line is read, so that no list of rows is held besides the caller's. Throws
// EMalformedInput for the first line that is not three fields with a decimal age from 0 to 150,
// or not valid UTF-8; the lines before it have been taken.
void ReadPersonRows(std::string_view input, const std::function<void(const TPersonRow&)>& take);

// The same rows read a piece at a time through `read`, which fills the room it is given, fewer
// bytes only at the input's end, and answers how many came (0 at the end): only a piece and the
// line it cuts are held, never the whole input.
//
// Why not the whole input, then its rows: the input of a million persons weighs 19 MB, every
// page of which is faulted in, zeroed and written once only to be read once. Measured at
// 1,000,000 persons (demo-json-cli serialiser < file, one core, medians of alternated runs,
// bench/cli_run): 138 ms warm and 139 cold with the input held whole, 128 and 128 this way
// (docs/performance.md).
void ReadPersonRows(const std::function<std::size_t(char* room, std::size_t size)>& read,
                    const std::function<void(const TPersonRow&)>& take);
