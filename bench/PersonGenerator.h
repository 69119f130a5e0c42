#pragma once

#include "PlainPerson.h"

#include <cstddef>

// Realistic persons for the benchmarks, the same on every run: French last and first names,
// many of them double-barrelled, some with accents (é, è, ë, ç, ï), ages 0 to 150.
PlainList GeneratePersons(std::size_t count);

// The capacity a list grown by Add alone reaches with `count` persons: the next power of two.
std::size_t CapacityFor(std::size_t count);
