#pragma once

#include "HugePages.h"

#include <cstddef>

// A string of `size` zeroed characters, its buffer advised for huge pages before the first
// touch (see HugePages.h).
template <class String> String LargeString(std::size_t size) {
    String text;
    text.reserve(size);
    AdviseHugePages(text.data(), size * sizeof(typename String::value_type));
    text.resize(size);
    return text;
}
