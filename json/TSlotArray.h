#pragma once

#include "LargeString.h"
#include "TPersonne.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The slot array that the loader builds from an "items" array, one slot at a time, until it
// hands it to the list whole.
class TSlotArray {
public:
    // A million slots grow by doubling (see LargeString.h). Sixteen slots at first: the
    // document of a few persons that the window usually makes is read with one allocation,
    // where doubling from one slot would take five.
    void Push(TPersonne* slot) {
        if (FSlots.size() == FSlots.capacity())
            ReserveLarge(FSlots, std::max<std::size_t>(16, FSlots.size() + 1));
        FSlots.push_back(slot);
    }

    // The slots pushed since the last call, which starts the array anew.
    std::vector<TPersonne*> Take() { return std::exchange(FSlots, {}); }

private:
    std::vector<TPersonne*> FSlots;
};
