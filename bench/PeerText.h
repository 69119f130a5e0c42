#pragma once

#include <string>
#include <string_view>

// The text conversions a peer library that works in UTF-8 needs to take and give the UTF-16
// text of the program: plain loops, as such a program would write them, not our own.
std::string PeerToUtf8(std::u16string_view text);
std::u16string PeerToUtf16(std::string_view text);
