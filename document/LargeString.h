#pragma once

#include "HugePages.h"

#include <cstddef>

// A string of `size` zeroed characters, its buffer advised for huge pages before the first
// touch (see HugePages.h). It has room to grow by an eighth: such a string may become the text
// area's one long line, and without room the first key typed into it would copy the whole line
// (some 30 ms for a document of a million persons). The room is only reserved, never touched,
// so it costs no memory until it is used.
template <class String> String LargeString(std::size_t size) {
    String text;
    text.reserve(size + size / 8);
    AdviseHugePages(text.data(), text.capacity() * sizeof(typename String::value_type));
    text.resize(size);
    return text;
}
