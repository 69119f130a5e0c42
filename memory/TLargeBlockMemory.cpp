#include "TLargeBlockMemory.h"

#include "SystemPages.h"
#include "TLargeBlockCache.h"

#include <atomic>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

std::size_t PageSize() noexcept {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

bool IsLarge(std::size_t bytes, std::size_t alignment) noexcept {
    return bytes >= LargeBufferBytes && alignment <= PageSize();
}

// A large block fills whole pages, the system's unit of mapping.
std::size_t LargeSize(std::size_t bytes) noexcept {
    return (bytes + PageSize() - 1) / PageSize() * PageSize();
}

// A large block is mapped from the system and, beyond what the cache of freed blocks keeps,
// given back to it when freed. Through the heap, blocks of some megabytes freed in one order and
// asked for in another stay with the process: each list loaded and released would leave tens
// of megabytes behind.
void* MapLarge(std::size_t bytes) {
    void* data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    return data;
}

void Unmap(void* data, std::size_t bytes) {
    ::munmap(data, bytes);
}

TLargeBlockCache& FreedBlocks() noexcept {
    static TLargeBlockCache cache(Unmap);
    return cache;
}

std::atomic<std::size_t> LargeInUse{0};

// The heap's free pages go back to the system, wherever they stand in it. Only the C library
// of GNU knows how; elsewhere the heap keeps them.
void TrimHeap() noexcept {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

} // namespace

TLargeBlockMemory& TLargeBlockMemory::Instance() noexcept {
    static TLargeBlockMemory instance;
    return instance;
}

std::size_t TLargeBlockMemory::KeptBytes() noexcept {
    return FreedBlocks().KeptBytes();
}

std::size_t TLargeBlockMemory::InUseBytes() noexcept {
    return LargeInUse.load(std::memory_order_relaxed);
}

void TLargeBlockMemory::GiveBackFreed() noexcept {
    FreedBlocks().KeepAtMost(InUseBytes());
    TrimHeap();
}

void* TLargeBlockMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (!IsLarge(bytes, alignment))
        return ::operator new(bytes, std::align_val_t(alignment));
    void* data = FreedBlocks().Take(LargeSize(bytes));
    if (data == nullptr)
        data = MapLarge(LargeSize(bytes));
    LargeInUse.fetch_add(LargeSize(bytes), std::memory_order_relaxed);
    return data;
}

void TLargeBlockMemory::do_deallocate(void* data, std::size_t bytes,
                                      std::size_t alignment) noexcept {
    if (!IsLarge(bytes, alignment))
        return ::operator delete(data, std::align_val_t(alignment));
    LargeInUse.fetch_sub(LargeSize(bytes), std::memory_order_relaxed);
    if (!FreedBlocks().Keep(data, LargeSize(bytes)))
        Unmap(data, LargeSize(bytes));
}

bool TLargeBlockMemory::do_is_equal(const std::pmr::memory_resource& other) const noexcept {
    return this == &other;
}
