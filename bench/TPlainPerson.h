#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A person as the peer libraries hold one: what each peer's loader extracts into and what
// each peer's writer reads from.
struct TPlainPerson {
    std::u16string Nom;
    std::u16string Prenom;
    std::int32_t Age = 0;
};

// A person list as the peers see it: the persons in order, then `capacity - persons.size()`
// empty slots, so that the peers write the same document as the writer under measurement.
struct TPlainList {
    bool OwnsObjects = true;
    std::vector<TPlainPerson> Persons;
    std::size_t Capacity = 0;
};
