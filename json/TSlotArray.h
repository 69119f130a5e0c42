#pragma once

#include "LargeString.h"
#include "TPersonne.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The slot array that the loader builds from an "items" array, one slot at a time, until it
// hands it to the list whole.
class TSlotArray {
public:
    // The count that the document states before its slots: a list grown by appending holds a
    // slot array of the power of two at or above its count, which its document then states, so
    // the array is made that long at once instead of doubling up to it. At a million persons
    // the doubling copied 4 MB of slots, faulted in 15 MB where 8 are kept, and held 12 MB at
    // its last step; the window's first "Charger JSON" took 0.144-0.151 s of processor time
    // where this takes 0.141-0.144 (bench_window_session, alternated, three runs). No more
    // is reserved than a text of `textUnits` units could state (a slot takes four of them at
    // least), so a count far beyond its slots costs nothing.
    void Expect(std::int64_t count, std::size_t textUnits) {
        if (count <= 0 || !FSlots.empty())
            return;
        const std::size_t stated = std::bit_ceil(static_cast<std::uint64_t>(count));
        FSlots.reserve(std::max<std::size_t>(16, std::min(stated, textUnits / 4 + 1)));
    }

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
