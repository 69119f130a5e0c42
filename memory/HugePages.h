#pragma once

#include <cstddef>

// Asks the system to back a large buffer that nothing has touched yet with huge pages. A
// document can be tens of megabytes, and a million persons take as much again; on some hosts
// (virtual machines above all) the first touch of each small page costs more than the work
// done in it, some 15 µs, while a huge page costs a few hundred times less per byte.
// A hint only: nothing changes where the system does not offer it, and small buffers are
// left alone.
void AdviseHugePages(void* data, std::size_t bytes) noexcept;

// Gives the whole pages inside a buffer back to the system while the buffer stays its owner's:
// its content is no longer needed, and reads as zeros if touched again. A file's bytes decoded
// from their end are so let go of as they are read, so that the bytes and the text they become
// are not held whole at once.
void ReleasePages(void* data, std::size_t bytes) noexcept;

// From this size on a buffer is large: worth the system call that advises huge pages, and, as a
// block of THugePageMemory, worth huge pages of its own even half empty, since touching it page
// by page would cost more than the memory.
constexpr std::size_t LargeBufferBytes = std::size_t{1} << 20;
