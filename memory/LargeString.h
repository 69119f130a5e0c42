#pragma once

#include "HugePages.h"

#include <cstddef>

// Large strings may become the text area's one long line. Such a line needs room to grow by an
// eighth: without it the first key typed into it would copy the whole line (some 30 ms for a
// document of a million persons). The room is only reserved, never touched, so it costs no
// memory until it is used.
constexpr std::size_t WithSpareRoom(std::size_t size) {
    return size + size / 8;
}

// An empty string with room for `room` characters, its buffer advised for huge pages before
// the first touch (see HugePages.h).
template <class String> String ReservedString(std::size_t room) {
    String text;
    text.reserve(room);
    AdviseHugePages(text.data(), text.capacity() * sizeof(typename String::value_type));
    return text;
}

// A string of `size` zeroed characters, with its spare room.
template <class String> String LargeString(std::size_t size) {
    String text = ReservedString<String>(WithSpareRoom(size));
    text.resize(size);
    return text;
}
