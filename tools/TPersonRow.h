#pragma once

#include <cstdint>
#include <string>

// One person as the tool reads it from standard input.
struct TPersonRow {
    std::u16string Nom;
    std::u16string Prenom;
    std::int32_t Age = 0;
};
