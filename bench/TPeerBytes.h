#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

// The bytes of a whole input, read in one piece by a peer program, followed by PeerPadding
// zero bytes that are not part of them: the terminating zero that RapidJSON's in-place parse
// needs, and the readable room past the end that simdjson's parser needs.
struct TPeerBytes {
    std::unique_ptr<char[]> Data;
    std::size_t Size = 0;

    std::string_view View() const { return {Data.get(), Size}; }
};
