/*
 * Rounds a buffer to whole pages and passes them to madvise, whose result is ignored: a refused
 * hint goes unreported.
 */
#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Calls `advise` with the whole pages inside the buffer, if there are any.
template <class TAdvise> void ForWholePages(void* data, std::size_t bytes, TAdvise advise) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start rounds up and the end down, so pages shared with neighbouring data are left out:
    // with 4096-byte pages, 10000 bytes at 5000 give 8192 to 12288.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes) / page * page;
    // Inside a single page last can fall below first, and the unsigned difference would wrap.
    if (last > first)
        advise(reinterpret_cast<void*>(first), last - first);
}

} // namespace

void AdviseHugePages(void* data, std::size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
    if (bytes < LargeBufferBytes)
        return;
    ForWholePages(data, bytes,
                  [](void* pages, std::size_t size) { ::madvise(pages, size, MADV_HUGEPAGE); });
#else
    (void)data;
    (void)bytes;
#endif
}

void ReleasePages(void* data, std::size_t bytes) noexcept {
    ForWholePages(data, bytes,
                  [](void* pages, std::size_t size) { ::madvise(pages, size, MADV_DONTNEED); });
}
