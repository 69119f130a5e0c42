#include "THugePageMemory.h"

#include "HugePages.h"
#include "TLargeBlockCache.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

bool IsLarge(std::size_t bytes, std::size_t alignment) noexcept {
    return bytes >= LargeBufferBytes && alignment <= HugePage;
}

// A large block fills whole huge pages, since the system only backs aligned, whole huge pages.
std::size_t LargeSize(std::size_t bytes) noexcept {
    return (bytes + HugePage - 1) / HugePage * HugePage;
}

// A large block is mapped from the system and, beyond what the cache of freed blocks keeps,
// given back to it when freed. Through the heap, blocks of some megabytes freed in one order and
// asked for in another stay with the process: each list loaded and released would leave tens
// of megabytes behind.
void* MapLarge(std::size_t bytes) {
    const std::size_t mapped = bytes + HugePage;
    void* start =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    // The mapping starts on a small page; what lies before the first huge-page boundary and
    // after the block goes back at once.
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (first + HugePage - 1) / HugePage * HugePage;
    const std::uintptr_t last = first + mapped;
    if (aligned > first)
        ::munmap(start, aligned - first);
    if (last > aligned + bytes)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), last - (aligned + bytes));
    void* data = reinterpret_cast<void*>(aligned);
    AdviseHugePages(data, bytes);
    return data;
}

void Unmap(void* data, std::size_t bytes) {
    ::munmap(data, bytes);
}

TLargeBlockCache& FreedBlocks() noexcept {
    static TLargeBlockCache cache(Unmap);
    return cache;
}

} // namespace

THugePageMemory& THugePageMemory::Instance() noexcept {
    static THugePageMemory instance;
    return instance;
}

void* THugePageMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (!IsLarge(bytes, alignment))
        return ::operator new(bytes, std::align_val_t(alignment));
    if (void* kept = FreedBlocks().Take(LargeSize(bytes)))
        return kept;
    return MapLarge(LargeSize(bytes));
}

void THugePageMemory::do_deallocate(void* data, std::size_t bytes, std::size_t alignment) noexcept {
    if (!IsLarge(bytes, alignment))
        return ::operator delete(data, std::align_val_t(alignment));
    if (!FreedBlocks().Keep(data, LargeSize(bytes)))
        Unmap(data, LargeSize(bytes));
}

bool THugePageMemory::do_is_equal(const std::pmr::memory_resource& other) const noexcept {
    return this == &other;
}
