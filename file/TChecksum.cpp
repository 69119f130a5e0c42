#include "TChecksum.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t Multiplier = 0xC2B2AE3D27D4EB4Fu;
constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15u;

} // namespace

// Whole words at a time, so that a journal of tens of megabytes is summed in milliseconds;
// a word cut between two pieces is finished byte by byte.
void TChecksum::Add(std::string_view bytes) noexcept {
    while (!bytes.empty() && FLength % 8 != 0) {
        AddByte(bytes.front());
        bytes.remove_prefix(1);
    }
    for (; bytes.size() >= 8; bytes.remove_prefix(8)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data(), 8);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        Mix(word);
        FLength += 8;
    }
    for (const char byte : bytes)
        AddByte(byte);
}

std::uint64_t TChecksum::Value() const noexcept {
    TChecksum last = *this;
    last.Mix(last.FPending);
    last.Mix(FLength);
    return last.FState;
}

void TChecksum::AddByte(char byte) noexcept {
    const unsigned shift = static_cast<unsigned>(FLength % 8) * 8;
    FPending |= std::uint64_t{static_cast<unsigned char>(byte)} << shift;
    if (++FLength % 8 == 0) {
        Mix(FPending);
        FPending = 0;
    }
}

void TChecksum::Mix(std::uint64_t word) noexcept {
    FState = std::rotl(FState ^ (word * Multiplier), 31) * Golden;
}
