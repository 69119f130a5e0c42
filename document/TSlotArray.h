#pragma once

#include "HugePages.h"
#include "TPersonne.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The slot array that the loader builds from an "items" array, one slot at a time, until it
// hands it to the list whole.
class TSlotArray {
public:
    // Doubles the room as push_back would, but a large array goes to a buffer advised for huge
    // pages before it is touched: a million slots would otherwise take thousands of page
    // faults, each dearer than the copy (see HugePages.h).
    void Push(TPersonne* slot) {
        if (FSlots.size() == FSlots.capacity()) {
            std::vector<TPersonne*> grown;
            grown.reserve(std::max<std::size_t>(16, FSlots.capacity() * 2));
            AdviseHugePages(grown.data(), grown.capacity() * sizeof(TPersonne*));
            grown.assign(FSlots.begin(), FSlots.end());
            FSlots.swap(grown);
        }
        FSlots.push_back(slot);
    }

    // The slots pushed since the last call, which starts the array anew.
    std::vector<TPersonne*> Take() { return std::exchange(FSlots, {}); }

private:
    std::vector<TPersonne*> FSlots;
};
