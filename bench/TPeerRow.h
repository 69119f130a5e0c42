#pragma once

#include <cstdint>
#include <string_view>

// One "nom TAB prénom TAB âge" row of a peer program's input: the names are views of the
// input's UTF-8 bytes, as the row gives them.
struct TPeerRow {
    std::string_view Nom;
    std::string_view Prenom;
    std::int32_t Age = 0;
};
