#include "Windows1252.h"

#include "LargeString.h"
#include "Utf16.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char Substitute = '?';

// The characters of bytes 80 to 9F; the undefined bytes map to themselves.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<char16_t, 256> MakeDecodeTable() {
    std::array<char16_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = static_cast<char16_t>(byte);
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        table[0x80 + i] = HighControls[i];
    return table;
}

constexpr std::array<char16_t, 256> DecodeTable = MakeDecodeTable();

char EncodeOutsideLatin1(char16_t unit) {
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == unit)
            return static_cast<char>(0x80 + i);
    return Substitute;
}

char EncodeUnit(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    return EncodeOutsideLatin1(unit);
}

// A document is mostly ASCII, which both directions copy a run at a time: a fixed-size block
// with no exit inside is what the compiler turns into vector instructions.
constexpr std::size_t Run = 16;

// The same the other way: bytes widened to code units through local arrays.
bool WidenAsciiRun(const char* bytes, char16_t* out) {
    std::uint8_t run[Run];
    std::memcpy(run, bytes, sizeof run);
    std::uint8_t seen = 0;
    for (const std::uint8_t byte : run)
        seen |= byte;
    if (seen >= 0x80)
        return false;
    char16_t wide[Run];
    for (std::size_t i = 0; i < Run; ++i)
        wide[i] = run[i];
    std::memcpy(out, wide, sizeof wide);
    return true;
}

// Copies a run of code units as bytes when all of them are ASCII; answers false, copying
// nothing, otherwise. The run goes through local arrays: stores through a char pointer could
// otherwise overwrite the text as far as the compiler knows, which keeps it from vector code.
bool CopyAsciiRun(const char16_t* units, char* out) {
    char16_t run[Run];
    std::memcpy(run, units, sizeof run);
    char16_t seen = 0;
    for (const char16_t unit : run)
        seen |= unit;
    if (seen >= 0x80)
        return false;
    char narrow[Run];
    for (std::size_t i = 0; i < Run; ++i)
        narrow[i] = static_cast<char>(run[i]);
    std::memcpy(out, narrow, Run);
    return true;
}

bool ByteMapsToItself(std::uint8_t byte) {
    return DecodeTable[byte] == byte;
}

// The bytes looked at between two exits of the scan below: a whole file is scanned before it is
// read in place or written as it stands, and with an exit every 16 bytes the scan of a 67 MB
// document took longer than the rest of its save (docs/performance.md).
constexpr std::size_t ScanBlock = 256;

// A fixed-size block with no exit inside asks only whether some byte lies in 80 to 9F, which
// the compiler tests many bytes at a time; a block that has one is then looked at closely.
bool BlockMapsToItself(const std::uint8_t* bytes) {
    std::uint8_t seen = 0;
    for (std::size_t i = 0; i < ScanBlock; ++i)
        seen |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(bytes[i] - 0x80) < 0x20);
    return seen == 0 || std::all_of(bytes, bytes + ScanBlock, ByteMapsToItself);
}

} // namespace

namespace Windows1252 {

std::u16string Decode(std::string_view bytes) {
    auto text = LargeString<std::u16string>(bytes.size());
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes.size() - i >= Run && WidenAsciiRun(bytes.data() + i, text.data() + i)) {
            i += Run;
        } else {
            text[i] = DecodeTable[in[i]];
            ++i;
        }
    }
    return text;
}

std::string Encode(std::u16string_view text) {
    // One byte per code unit at most: a surrogate pair is one character and one "?".
    std::string bytes(text.size(), '\0');
    char* out = bytes.data();
    for (std::size_t i = 0; i < text.size();) {
        if (text.size() - i >= Run && CopyAsciiRun(text.data() + i, out)) {
            out += Run;
            i += Run;
            continue;
        }
        *out++ = EncodeUnit(text[i]);
        i += IsSurrogatePairAt(text, i) ? 2 : 1;
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

bool MapsToItself(std::string_view bytes) noexcept {
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t i = 0;
    for (; i + ScanBlock <= bytes.size(); i += ScanBlock)
        if (!BlockMapsToItself(in + i))
            return false;
    return std::all_of(in + i, in + bytes.size(), ByteMapsToItself);
}

} // namespace Windows1252
