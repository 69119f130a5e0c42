#pragma once

#include "HugePages.h"

#include <algorithm>
#include <cstddef>

// Large strings may become the text area's one long line. Such a line needs room to grow by an
// eighth: without it the first key typed into it would copy the whole line (some 30 ms for a
// document of a million persons). The room is only reserved, never touched, so it costs no
// memory until it is used.
constexpr std::size_t WithSpareRoom(std::size_t size) {
    return size + size / 8;
}

// An empty string (or vector) with room for `room` characters, its buffer advised for huge pages
// before the first touch (see HugePages.h).
template <class TString> TString ReservedString(std::size_t room) {
    TString text;
    text.reserve(room);
    AdviseHugePages(text.data(), text.capacity() * sizeof(typename TString::value_type));
    return text;
}

// Makes room in a string or a vector for `needed` elements as it would itself, by doubling, but
// into a buffer advised for huge pages before it is touched: a text area's line of tens of
// megabytes, or a million slots, would otherwise wait for as many fresh small pages.
template <class TContainer> void ReserveLarge(TContainer& container, std::size_t needed) {
    if (needed <= container.capacity())
        return;
    auto grown = ReservedString<TContainer>(std::max(needed, 2 * container.capacity()));
    grown.assign(container.begin(), container.end());
    container.swap(grown);
}

// A string of `size` zeroed characters, with its spare room.
template <class TString> TString LargeString(std::size_t size) {
    TString text = ReservedString<TString>(WithSpareRoom(size));
    text.resize(size);
    return text;
}
