#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Where the fields and lines of the tool's rows end: the offsets of every tab and line feed of
// `bytes`, in order, found 64 bytes at a time, into `ends` (emptied first). Each offset has
// NonAsciiBefore set when a byte between the end before it (or the start) and itself is outside
// ASCII, so that a name of ASCII is known as such without a look at its bytes.
//
// Why first all the ends, then the rows: a row is some twenty bytes, and a search for its line
// end, then for each tab (or a look at each byte for either) ends three times a row where the
// processor cannot foresee, paying each time a mispredicted branch. Found by blocks, the ends
// cost a few instructions each, and the rows are then read three ends at a time, a branch that
// nearly always goes one way. Measured at 1,000,000 persons (demo-json-cli serialiser, one core,
// alternated runs): the rows read without making persons in 41 ms through a search for each
// end, 33 ms this way (docs/performance.md).
void FindRowEnds(std::string_view bytes, std::vector<std::uint64_t>& ends);

constexpr std::uint64_t NonAsciiBefore = std::uint64_t{1} << 63;
