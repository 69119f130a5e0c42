#pragma once

#include <algorithm>
#include <cstddef>

// Large strings may become the text area's one long line. Such a line needs room to grow by an
// eighth: without it the first key typed into it would copy the whole line (some 30 ms for a
// document of a million persons). The room is only reserved, never touched, so it costs no
// memory until it is used.
constexpr std::size_t WithSpareRoom(std::size_t size) {
    return size + size / 8;
}

// An empty string (or vector) with room for `room` characters.
template <class TString> TString ReservedString(std::size_t room) {
    TString text;
    text.reserve(room);
    return text;
}

// Makes room in a string or a vector for `needed` elements as it would itself, by doubling: a
// reserve of exactly what is needed, made again at each step, would copy the whole each time.
template <class TContainer> void ReserveLarge(TContainer& container, std::size_t needed) {
    if (needed <= container.capacity())
        return;
    container.reserve(std::max(needed, 2 * container.capacity()));
}

// A string of `size` zeroed characters, with its spare room.
template <class TString> TString LargeString(std::size_t size) {
    TString text = ReservedString<TString>(WithSpareRoom(size));
    text.resize(size);
    return text;
}
