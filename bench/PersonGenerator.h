#pragma once

#include "TPlainList.h"

#include <cstddef>

// Realistic persons for the benchmarks, the same on every run: French last and first names,
// many of them double-barrelled, some with accents (é, è, ë, ç, ï), ages 0 to 150.
// Their slot count is left for the list they are added to to tell.
TPlainList GeneratePersons(std::size_t count);
