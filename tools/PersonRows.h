#pragma once

#include "EMalformedInput.h"
#include "TPersonRow.h"

#include <functional>
#include <string_view>

// Reads "nom TAB prénom TAB âge" lines of UTF-8 text: LF or CR LF line ends, an optional
// byte-order mark at the very start, an empty last line ignored. Hands each person to `take`
// as soon as its line is read, so that no list of rows is held besides the caller's. Throws
// EMalformedInput for the first line that is not three fields with a decimal age from 0 to 150,
// or not valid UTF-8; the lines before it have been taken.
void ReadPersonRows(std::string_view input, const std::function<void(const TPersonRow&)>& take);
