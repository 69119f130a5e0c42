#pragma once

#include "TFixedText.h"

// The literals of JSON text, made at compile time so that the reader compares them as words and
// the writer copies them at either width.
namespace JsonLiterals {

inline constexpr auto True = FixedText(u"true");
inline constexpr auto False = FixedText(u"false");
inline constexpr auto Null = FixedText(u"null");

} // namespace JsonLiterals
