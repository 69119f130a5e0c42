#pragma once

#include <cstdint>
#include <string_view>

// A 64-bit checksum of a byte stream fed in pieces of any length: the same bytes give the same
// value however they are cut. It tells a journal written whole from one cut short or left with
// a hole of zero bytes, not a forgery from the real thing.
class TChecksum {
public:
    void Add(std::string_view bytes) noexcept;
    std::uint64_t Value() const noexcept;

private:
    void AddByte(char byte) noexcept;
    void Mix(std::uint64_t word) noexcept;

    std::uint64_t FState = 0x9E3779B97F4A7C15u;
    std::uint64_t FLength = 0;
    std::uint64_t FPending = 0; // the bytes of an unfinished word, lowest first
};
