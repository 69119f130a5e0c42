#pragma once

#include <string>
#include <string_view>

// Windows-1252, the program's ANSI code page. Neither direction fails: the five bytes the code
// page leaves undefined (81, 8D, 8F, 90, 9D) stand for the C1 controls of the same value, and
// a character the code page lacks is written as "?".
namespace Windows1252 {

std::u16string Decode(std::string_view bytes);
std::string Encode(std::u16string_view text);
// True when every byte decodes to the code unit of the same value (and so that unit encodes
// back to it): all but the bytes 80 to 9F that stand for other characters.
bool MapsToItself(std::string_view bytes) noexcept;

} // namespace Windows1252
