#pragma once

#include "TPlainPerson.h"

#include <cstddef>
#include <vector>

// A person list as the peers see it: the persons in order, then `capacity - persons.size()`
// empty slots, so that the peers write the same document as the writer under measurement.
struct TPlainList {
    bool OwnsObjects = true;
    std::vector<TPlainPerson> Persons;
    std::size_t Capacity = 0;
};
