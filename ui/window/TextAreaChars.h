#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>

// The text area's character helpers: counts crossing the Qt boundary, where they are int.
namespace TextAreaChars {

inline int ToInt(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

} // namespace TextAreaChars
