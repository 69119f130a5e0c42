#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// One person as the tool reads it from standard input.
struct PersonRow {
    std::u16string nom;
    std::u16string prenom;
    std::int32_t age = 0;
};

// A line of standard input that is not a person; the message is French and names the line.
class MalformedInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads "nom TAB prénom TAB âge" lines of UTF-8 text: LF or CR LF line ends, an optional
// byte-order mark at the very start, an empty last line ignored. Hands each person to `take`
// as soon as its line is read, so that no list of rows is held besides the caller's. Throws
// MalformedInput for the first line that is not three fields with a decimal age from 0 to 150,
// or not valid UTF-8; the lines before it have been taken.
void ReadPersonRows(std::string_view input, const std::function<void(PersonRow&)>& take);
