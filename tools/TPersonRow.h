#pragma once

#include "TPersonne.h"

#include <cstdint>

// One person as the tool reads it from standard input. The names are the code units a person
// keeps (one byte a unit where they can), views into the input or into the reader's own
// buffers, valid until the next row is read.
struct TPersonRow {
    TPersonne::TNameUnits Nom;
    TPersonne::TNameUnits Prenom;
    std::int32_t Age = 0;
};
