#pragma once

#include <cstddef>
#include <string_view>

// Whole transfers through a file descriptor, for the document file and the tool's standard
// streams alike. A descriptor shared with another process may have been made non-blocking
// there: it is waited on, as a blocking transfer would be. Each answers the system's error
// code of the failure, or 0.
namespace Descriptor {

// The most asked of the system in one request; it accepts no more at once anyway.
inline constexpr std::size_t MaxTransfer = std::size_t{1} << 30;

// Every byte of `bytes`. A system that accepts nothing and names no error answers EIO.
int WriteAll(int descriptor, std::string_view bytes) noexcept;

// Up to `size` bytes into `buffer`, fewer only at the end; `got` says how many came.
int ReadUpTo(int descriptor, char* buffer, std::size_t size, std::size_t& got) noexcept;

// Everything written through the descriptor, on the disk. Pipes and devices cannot be
// synchronized, and need not be: they answer 0.
int Sync(int descriptor) noexcept;

} // namespace Descriptor
