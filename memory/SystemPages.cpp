/*
 * Both requests shrink the buffer to its whole pages before advising the system, so bytes sharing
 * an edge page with it are untouched.
 */
#include "SystemPages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Gives the advice for the whole pages inside a buffer.
void AdviseWholePages(void* data, std::size_t bytes, int advice) noexcept {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // With pages of 4096, 10000 bytes at 5000 give 8192 to 12288, one page; 100 bytes there give
    // 8192 and 4096, hence the test before subtracting.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes) / page * page;
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

} // namespace

void ReleasePages(void* data, std::size_t bytes) noexcept {
    AdviseWholePages(data, bytes, MADV_DONTNEED);
}

void PreparePages(void* data, std::size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
    AdviseWholePages(data, bytes, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}
