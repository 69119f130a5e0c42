#pragma once

#include "TObjectList.h"
#include "TPersonne.h"
#include "TPlainList.h"

#include <cstddef>
#include <memory>
#include <string>

// The inputs of one size, made once per process and shared by every benchmark of that size,
// so that ours and the peers read the very same persons and the very same document.
struct TBenchInputs {
    TPlainList Plain;                             // the persons, as the peers hold them
    std::unique_ptr<TObjectList<TPersonne>> List; // the same persons, grown by Add alone
    std::string Bytes;       // the writer's document of the list, as the file holds it
    std::u16string Document; // the same document as UTF-16 code units
};

const TBenchInputs& InputsFor(std::size_t count);

// The first `period` persons of InputsFor, repeated until there are `count`: as many persons
// and as much memory, but a sequence of names that comes back every `period` persons. A
// diagnostic: it shows what the unforeseeable lengths of the names cost a writer.
const TBenchInputs& RepeatingInputsFor(std::size_t count, std::size_t period);

// The sizes every benchmark runs at.
inline constexpr std::size_t BenchSizes[] = {1'000, 100'000, 1'000'000};
