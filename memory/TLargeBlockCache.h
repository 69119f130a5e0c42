#pragma once

#include <array>
#include <cstddef>
#include <mutex>

// Large blocks given back by their owners, kept mapped for the next request of the same size,
// within a bound. Loading a document again (each "Charger JSON") asks for the very sizes the
// list it replaces gave back: found here, they come already backed by memory, where fresh
// mappings would have the system clear every page again. Beyond the bound the oldest go
// back to the system, so a long session still holds no more than the bound.
class TLargeBlockCache {
public:
    // The bound holds every large block that a load of 100,000 persons gives back: kept, they
    // took the loader's page faults at that size from 9 to 0 a run (docs/performance.md).
    static constexpr std::size_t MaxBytes = std::size_t{64} << 20;
    // The blocks of one list double in size, so the few of them that fit the bound in bytes
    // need far fewer places than this.
    static constexpr std::size_t MaxBlocks = 32;

    // What gives a block back to the system.
    using TRelease = void (*)(void* data, std::size_t bytes);

    explicit TLargeBlockCache(TRelease release) noexcept
        : FRelease(release) {}

    // A kept block of exactly this size, taken out of the cache; nullptr when there is none.
    void* Take(std::size_t bytes) noexcept;
    // Keeps the block, making room by giving the oldest back; answers false when the block
    // alone is larger than the bound, and then it is left to the caller.
    bool Keep(void* data, std::size_t bytes) noexcept;

    // Gives the oldest back until the kept blocks hold no more than `bytes`.
    void KeepAtMost(std::size_t bytes) noexcept;

    std::size_t KeptBytes() const noexcept;

private:
    struct TBlock {
        void* Data;
        std::size_t Bytes;
    };

    void DropOldest() noexcept;

    TRelease FRelease;
    mutable std::mutex FLock;
    std::array<TBlock, MaxBlocks> FBlocks{}; // the oldest first
    std::size_t FCount = 0;
    std::size_t FBytes = 0;
};
