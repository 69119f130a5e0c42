#pragma once

#include <memory_resource>

// The ordinary heap as a memory resource, with large blocks advised for huge pages (see
// HugePages.h). It feeds the arenas that hold many small strings together.
class THugePageMemory : public std::pmr::memory_resource {
public:
    // One is enough: the resource has no state.
    static THugePageMemory& Instance() noexcept;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* data, std::size_t bytes, std::size_t alignment) noexcept override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;
};
