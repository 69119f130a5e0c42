#pragma once

#include <cstdint>
#include <string>

// A person as the peer libraries hold one: what each peer's loader extracts into and what
// each peer's writer reads from.
struct TPlainPerson {
    std::u16string Nom;
    std::u16string Prenom;
    std::int32_t Age = 0;
};
