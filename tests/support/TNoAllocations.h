#pragma once

#include <cstddef>

// While one lives, every allocation through operator new, in any of its forms, fails with
// std::bad_alloc (or a null pointer for the nothrow forms) and is counted: the way to show
// that some code needs no memory at all, whatever memory is left. The test executable that
// includes this must link demo_no_allocations, which replaces the global operators.
class TNoAllocations {
public:
    TNoAllocations() noexcept;
    ~TNoAllocations();
    TNoAllocations(const TNoAllocations&) = delete;
    TNoAllocations& operator=(const TNoAllocations&) = delete;

    // The allocations asked for, and refused, since this one began.
    std::size_t Refused() const noexcept;
};
