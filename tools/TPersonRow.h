#pragma once

#include <cstdint>
#include <string_view>

// One person as the tool reads it from standard input. The names are views into the reader's
// own buffers, one for each, valid until the next row is read.
struct TPersonRow {
    std::u16string_view Nom;
    std::u16string_view Prenom;
    std::int32_t Age = 0;
};
