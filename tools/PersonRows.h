#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
// byte-order mark at the very start, an empty last line ignored. Throws MalformedInput for
// the first line that is not three fields with a 32-bit decimal age, or not valid UTF-8.
std::vector<PersonRow> ReadPersonRows(std::string_view input);
