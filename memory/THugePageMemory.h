#pragma once

#include <memory_resource>

// The one memory resource of the program's large blocks: small blocks come from the ordinary
// heap; a large block (LargeBufferBytes, 1 MiB, or more) is mapped from the system on a huge-page
// boundary, fills whole huge pages (see HugePages.h), and when freed is kept for the next request
// of its size (TLargeBlockCache) or given back to the system.
//
// Why: a list of a million persons (TObjectArena) takes some hundred megabytes in blocks of a
// few megabytes, released and asked for again at each "Charger JSON". Mapped and given back,
// eight rounds of loading and releasing a million persons leave the process at 262 MB each
// time, where through the heap it grew from 262 to 529 MB (the window's peak 761 → 637 MB);
// kept for the next load, the blocks spare the loader at 100,000 persons its last page faults
// (9 → 0 a run, the clearing of fresh huge pages being 5 % of a load). Figures from
// docs/performance.md.
class THugePageMemory : public std::pmr::memory_resource {
public:
    // One is enough: the resource has no state of its own.
    static THugePageMemory& Instance() noexcept;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* data, std::size_t bytes, std::size_t alignment) noexcept override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;
};
