#include "NameUnits.h"

#include "Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The lead bytes of the two-byte sequences of U+0080 to U+00FF.
constexpr unsigned char FirstLatin1Lead = 0xC2;
constexpr unsigned char LastLatin1Lead = 0xC3;

// The first byte outside ASCII, eight bytes at a time: most names have none.
const unsigned char* FirstNonAscii(const unsigned char* at, const unsigned char* end) {
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    for (std::uint64_t word = 0; end - at >= 8; at += 8) {
        std::memcpy(&word, at, sizeof word);
        if ((word & HighBits) != 0)
            break;
    }
    return std::find_if(at, end, [](unsigned char byte) { return byte >= 0x80; });
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool Wide(std::string_view bytes, TNameRoom& room, TPersonne::TNameUnits& units) {
    // No sequence gives more code units than it has bytes.
    room.Wide.resize(bytes.size());
    const char16_t* end = DecodeStrictUtf8Into(bytes, room.Wide.data());
    if (end == nullptr)
        return false;
    units = std::u16string_view(room.Wide.data(), static_cast<std::size_t>(end - room.Wide.data()));
    return true;
}

} // namespace

bool NameUnits(std::string_view bytes, TNameRoom& room, TPersonne::TNameUnits& units) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const auto* at = FirstNonAscii(begin, end);
    if (at == end) {
        units = bytes;
        return true;
    }
    // Never longer than its UTF-8.
    room.Narrow.resize(bytes.size());
    char* out = room.Narrow.data();
    const auto ascii = static_cast<std::size_t>(at - begin);
    std::memcpy(out, begin, ascii);
    out += ascii;
    while (at != end) {
        const unsigned char byte = *at;
        if (byte < 0x80) {
            *out++ = static_cast<char>(byte);
            ++at;
        } else if (byte >= FirstLatin1Lead && byte <= LastLatin1Lead && end - at >= 2 &&
                   IsContinuation(at[1])) {
            *out++ = static_cast<char>((byte & 0x1F) << 6 | (at[1] & 0x3F));
            at += 2;
        } else {
            // A character above U+00FF, or bytes that are not UTF-8: the strict decoder tells.
            return Wide(bytes, room, units);
        }
    }
    units =
        std::string_view(room.Narrow.data(), static_cast<std::size_t>(out - room.Narrow.data()));
    return true;
}
