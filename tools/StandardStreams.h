#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The tool's standard streams through their descriptors, so that every failure the system
// reports becomes a French EStandardStreamError rather than a stream's silent state or a
// library's English text.
namespace StandardStreams {

// The most bytes the standard input may bring: the largest document whose load could fit in
// the memory this process may use, the least of the machine's physical memory and of its own
// limits (ulimit -v, ulimit -d). Loading needs 3.2 times a document's bytes, so the bound is
// that memory divided by 3.2, rounded down to whole mebibytes. Input with no end (/dev/zero)
// is refused there instead of filling the memory.
std::size_t LargestInput();

// Every byte the descriptor gives until its end. More than `most` bytes throws an
// EStandardStreamError that names the bound: a regular file at once, anything else once
// `most` + 1 bytes are in, never reading further.
std::string ReadAll(int descriptor, std::size_t most);

// The next bytes of the descriptor into `room`, up to `size`, fewer only at its end; answers how
// many came. `read` counts the bytes read so far, over every call: the bound is that of
// ReadAll, a regular file larger than `most` refused at the first call, anything else once
// `most` + 1 bytes are in, never reading further.
std::size_t ReadPiece(int descriptor, char* room, std::size_t size, std::size_t most,
                      std::size_t& read);

// Every byte of `bytes`, waiting for a slow reader even on a descriptor left non-blocking.
void WriteAll(int descriptor, std::string_view bytes);

// A message of the tool, made in UTF-8, as it goes to the descriptor: in the locale's encoding
// where the descriptor is a terminal and that encoding is another than UTF-8, so that a
// terminal of a Latin-1 locale shows it whole; in UTF-8 anywhere else (files and pipes get the
// tool's one encoding, and the C locale's ASCII says nothing of the terminal, which reads UTF-8
// nearly everywhere today).
std::string MessageFor(int descriptor, std::string_view message);

} // namespace StandardStreams
