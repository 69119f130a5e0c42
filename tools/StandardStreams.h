#pragma once

#include <string>
#include <string_view>

// The tool's standard streams through their descriptors, so that every failure the system
// reports becomes a French EStandardStreamError rather than a stream's silent state or a
// library's English text.
namespace StandardStreams {

// Every byte the descriptor gives until its end.
std::string ReadAll(int descriptor);

// Every byte of `bytes`, waiting for a slow reader even on a descriptor left non-blocking.
void WriteAll(int descriptor, std::string_view bytes);

} // namespace StandardStreams
