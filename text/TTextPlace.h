#pragma once

#include <cstddef>

// A place in the text area's content counted from its start: the code units and the line ends
// before it. Both grow along the text, so their sum orders places.
struct TTextPlace {
    std::size_t Units = 0;
    std::size_t Ends = 0;

    std::size_t Rank() const noexcept { return Units + Ends; }
};
