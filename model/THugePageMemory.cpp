#include "THugePageMemory.h"

#include "HugePages.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
// From this size on a block is worth a huge page of its own, even half empty: touching it
// page by page would cost more than the memory.
constexpr std::size_t HugeEnough = std::size_t{1} << 20;

// A large block starts on a huge-page boundary and fills whole huge pages, since the system
// only backs aligned, whole huge pages.
struct TLayout {
    std::size_t bytes;
    std::size_t alignment;
};

TLayout LayoutOf(std::size_t bytes, std::size_t alignment) noexcept {
    if (bytes < HugeEnough)
        return {bytes, alignment};
    return {(bytes + HugePage - 1) / HugePage * HugePage, std::max(alignment, HugePage)};
}

} // namespace

THugePageMemory& THugePageMemory::Instance() noexcept {
    static THugePageMemory instance;
    return instance;
}

void* THugePageMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
    const TLayout layout = LayoutOf(bytes, alignment);
    void* data = ::operator new(layout.bytes, std::align_val_t(layout.alignment));
    AdviseHugePages(data, layout.bytes);
    return data;
}

void THugePageMemory::do_deallocate(void* data, std::size_t bytes, std::size_t alignment) noexcept {
    const TLayout layout = LayoutOf(bytes, alignment);
    ::operator delete(data, layout.bytes, std::align_val_t(layout.alignment));
}

bool THugePageMemory::do_is_equal(const std::pmr::memory_resource& other) const noexcept {
    return this == &other;
}
