#pragma once

#include <cstddef>
#include <memory_resource>

// The one memory resource of the program's large blocks: small blocks come from the ordinary
// heap; a large block (LargeBufferBytes, 1 MiB, or more) is mapped from the system, and when
// freed is kept for the next request of its size (TLargeBlockCache) or given back to the system.
//
// Why: a list of a million persons (TObjectArena) takes some hundred megabytes in blocks of a
// few megabytes, released and asked for again at each "Charger JSON". Mapped and given back,
// eight rounds of loading and releasing a million persons leave the process at 262 MB each
// time, where through the heap it grew from 262 to 529 MB (docs/performance.md).
class TLargeBlockMemory : public std::pmr::memory_resource {
public:
    // One is enough: what it keeps stands in one cache for the whole program.
    static TLargeBlockMemory& Instance() noexcept;

    // What the freed blocks kept for the next requests hold, and the large blocks in use.
    static std::size_t KeptBytes() noexcept;
    static std::size_t InUseBytes() noexcept;

    // After a load, the list it replaced has just been released: gives back to the system the
    // kept blocks beyond those in use, and the free pages of the heap. The next load builds its
    // list while this one stands, so it asks for what this one holds and no more (as much
    // again if the same document is loaded again); the rest of what the cache and the heap
    // kept would be held for nothing until then. What stays pays: a third load of a million
    // persons in the window, after two idle seconds, took 0.20-0.21 s of processor time with
    // the blocks kept, 0.23-0.24 s with none.
    static void GiveBackFreed() noexcept;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* data, std::size_t bytes, std::size_t alignment) noexcept override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;
};
