/*
 * Replaces the global operator new and delete so that allocation can be refused on demand. Every
 * form of new ends in Allocate, which counts a refusal or takes the memory; the throwing forms
 * reach it through AllocateOrThrow, which turns null into std::bad_alloc. Constructing a
 * TNoAllocations sets the shared flag and zeroes the shared count. Its destructor clears the flag,
 * and the delete forms never look at it.
 */
#include "TNoAllocations.h"

#include <cstdlib>
#include <new>

// The replaced operators take their memory from malloc and give it back through free, in
// every form, so that a sanitizer sees matching pairs. They only refuse while a TNoAllocations
// lives; the program is single-threaded where one is used.

namespace {

// Both have constant initial values, so they are ready for allocations made before main.
bool Banned = false;
std::size_t RefusedCount = 0;

void* Allocate(std::size_t bytes, std::size_t alignment) noexcept {
    if (Banned) {
        ++RefusedCount;
        return nullptr;
    }
    // malloc(0) may return null, which would pass for a failure, while operator new must give a
    // non-null pointer even for zero bytes.
    if (bytes == 0)
        bytes = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(bytes);
    // aligned_alloc is given a multiple of the alignment: 100 bytes aligned to 64 become (100 +
    // 63) / 64 * 64 = 128.
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t bytes, std::size_t alignment) {
    void* data = Allocate(bytes, alignment);
    // A refusal and a real lack of memory look the same here.
    if (data == nullptr)
        throw std::bad_alloc();
    return data;
}

constexpr std::size_t Plain = alignof(std::max_align_t);

} // namespace

TNoAllocations::TNoAllocations() noexcept {
    Banned = true;
    RefusedCount = 0;
}

TNoAllocations::~TNoAllocations() {
    Banned = false;
}

std::size_t TNoAllocations::Refused() const noexcept {
    return RefusedCount;
}

void* operator new(std::size_t bytes) {
    return AllocateOrThrow(bytes, Plain);
}
void* operator new[](std::size_t bytes) {
    return AllocateOrThrow(bytes, Plain);
}
void* operator new(std::size_t bytes, std::align_val_t alignment) {
    return AllocateOrThrow(bytes, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t bytes, std::align_val_t alignment) {
    return AllocateOrThrow(bytes, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return Allocate(bytes, Plain);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return Allocate(bytes, Plain);
}
void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(bytes, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t bytes, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
    return Allocate(bytes, static_cast<std::size_t>(alignment));
}

// free accepts null and blocks from both malloc and aligned_alloc, so every form can ignore size
// and alignment.
void operator delete(void* data) noexcept {
    std::free(data);
}
void operator delete[](void* data) noexcept {
    std::free(data);
}
void operator delete(void* data, std::size_t) noexcept {
    std::free(data);
}
void operator delete[](void* data, std::size_t) noexcept {
    std::free(data);
}
void operator delete(void* data, std::align_val_t) noexcept {
    std::free(data);
}
void operator delete[](void* data, std::align_val_t) noexcept {
    std::free(data);
}
void operator delete(void* data, std::size_t, std::align_val_t) noexcept {
    std::free(data);
}
void operator delete[](void* data, std::size_t, std::align_val_t) noexcept {
    std::free(data);
}
void operator delete(void* data, const std::nothrow_t&) noexcept {
    std::free(data);
}
void operator delete[](void* data, const std::nothrow_t&) noexcept {
    std::free(data);
}
void operator delete(void* data, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(data);
}
void operator delete[](void* data, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(data);
}
