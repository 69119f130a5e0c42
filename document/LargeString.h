#pragma once

#include <cstddef>

// Asks the system to back a large buffer that nothing has touched yet with huge pages. A
// document can be tens of megabytes, and on some hosts the first touch of each small page
// costs more than the whole decoding; with huge pages it is a few hundred times cheaper.
// A hint only: nothing changes where the system does not offer it.
void AdviseHugePages(void* data, std::size_t bytes) noexcept;

// A string of `size` zeroed characters, its buffer advised as above before the first touch.
template <class String> String LargeString(std::size_t size) {
    String text;
    text.reserve(size);
    AdviseHugePages(text.data(), size * sizeof(typename String::value_type));
    text.resize(size);
    return text;
}
