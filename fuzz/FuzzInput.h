#pragma once

#include "Utf.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The fuzzers' bytes as the UTF-16 text that the core reads.

// The bytes as UTF-8; an ill-formed sequence becomes U+FFFD, so no lone surrogate comes out.
inline std::u16string Utf8Text(const std::uint8_t* data, std::size_t size) {
    return FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Each pair of bytes as one code unit, low byte first: the only way to lone surrogates and to
// every code unit the UTF-8 decoding cannot give. An odd last byte is left out.
inline std::u16string CodeUnits(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    return text;
}

// Runs a check on both readings of the fuzzer's bytes.
template <class TCheck>
void CheckBothReadings(const std::uint8_t* data, std::size_t size, TCheck check) {
    check(Utf8Text(data, size));
    if (size % 2 == 0)
        check(CodeUnits(data, size));
}

// Stops the run with the fuzzer's crash report, naming the broken property.
[[noreturn]] inline void Finding(const char* property) {
    __builtin_printf("finding: %s\n", property);
    __builtin_trap();
}

inline void Expect(bool holds, const char* property) {
    if (!holds)
        Finding(property);
}
