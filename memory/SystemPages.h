#pragma once

#include <cstddef>

// Gives the whole pages inside a buffer back to the system while the buffer stays its owner's:
// its content is no longer needed, and reads as zeros if touched again. A file's bytes decoded
// from their end are so let go of as they are read, so that the bytes and the text they become
// are not held whole at once.
void ReleasePages(void* data, std::size_t bytes) noexcept;

// Has the system give the whole pages inside a buffer before they are written, all in one
// request, rather than one fault at a time as each is first touched: for a buffer that is
// about to be filled whole (a file read into it). Nothing changes where the system cannot.
void PreparePages(void* data, std::size_t bytes) noexcept;

// From this size on a buffer is large: a block of TLargeBlockMemory of its own, mapped from the
// system and given back to it whole.
constexpr std::size_t LargeBufferBytes = std::size_t{1} << 20;

// No buffer is advised for huge pages. On a virtual machine whose host takes back the guest's
// free memory (free page reporting, as cloud machines, virtual desktops and WSL 2 do), a huge
// page is carved from a free block that the host has already taken back, so its first touch
// faults on the host as well: measured in whole processes of the tool at a million persons,
// the advice made every run slower, warm (right after another run) and cold (after two idle
// seconds) alike (docs/performance.md).
