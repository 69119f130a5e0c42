#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The piece written `times` times over: the long texts of the tests.
template <class TChar>
std::basic_string<TChar> RepeatedPiece(std::basic_string_view<TChar> piece, std::size_t times) {
    std::basic_string<TChar> text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

inline std::string Repeated(std::string_view piece, std::size_t times) {
    return RepeatedPiece(piece, times);
}

inline std::u16string Repeated(std::u16string_view piece, std::size_t times) {
    return RepeatedPiece(piece, times);
}
