/*
 * Keeps freed blocks in an array ordered by age, its count and byte total changing together under
 * one lock. Keep adds at the end and Take searches back from there. Room is made from the front,
 * through the release function.
 */
#include "TLargeBlockCache.h"

#include <algorithm>

void* TLargeBlockCache::Take(std::size_t bytes) noexcept {
    std::lock_guard lock(FLock);
    // From the newest: the blocks of the list just released.
    for (std::size_t i = FCount; i-- > 0;) {
        if (FBlocks[i].Bytes != bytes)
            continue;
        void* data = FBlocks[i].Data;
        // Closing the gap keeps the order by age that DropOldest relies on.
        std::copy(FBlocks.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  FBlocks.begin() + static_cast<std::ptrdiff_t>(FCount),
                  FBlocks.begin() + static_cast<std::ptrdiff_t>(i));
        --FCount;
        FBytes -= bytes;
        return data;
    }
    return nullptr;
}

bool TLargeBlockCache::Keep(void* data, std::size_t bytes) noexcept {
    // Refused before anything is dropped; past this test, the loop below ends at the latest with
    // an empty cache.
    if (bytes > MaxBytes)
        return false;
    std::lock_guard lock(FLock);
    while (FCount == MaxBlocks || FBytes + bytes > MaxBytes)
        DropOldest();
    FBlocks[FCount++] = TBlock{data, bytes};
    FBytes += bytes;
    return true;
}

void TLargeBlockCache::KeepAtMost(std::size_t bytes) noexcept {
    std::lock_guard lock(FLock);
    while (FBytes > bytes)
        DropOldest();
}

std::size_t TLargeBlockCache::KeptBytes() const noexcept {
    std::lock_guard lock(FLock);
    return FBytes;
}

// The caller holds the lock and has made sure that a block is there.
void TLargeBlockCache::DropOldest() noexcept {
    const TBlock oldest = FBlocks[0];
    std::copy(FBlocks.begin() + 1, FBlocks.begin() + static_cast<std::ptrdiff_t>(FCount),
              FBlocks.begin());
    --FCount;
    FBytes -= oldest.Bytes;
    FRelease(oldest.Data, oldest.Bytes);
}
