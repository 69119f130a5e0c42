#include "RowEnds.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t BlockSize = 64;

// Bit i for byte i of the 64 bytes of a block.
struct TBlock {
    std::uint64_t Ends = 0;     // a tab or a line feed
    std::uint64_t NonAscii = 0; // a byte outside ASCII
};

TBlock BlockAt(const char* bytes) noexcept {
    TBlock block;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (std::size_t at = 0; at < BlockSize; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i found =
            _mm_or_si128(_mm_cmpeq_epi8(chunk, tab), _mm_cmpeq_epi8(chunk, lineFeed));
        block.Ends |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(found)))
                      << at;
        block.NonAscii |=
            static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(chunk))) << at;
    }
#else
    for (std::size_t at = 0; at < BlockSize; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        block.Ends |= static_cast<std::uint64_t>(byte == '\t' || byte == '\n') << at;
        block.NonAscii |= static_cast<std::uint64_t>(byte >> 7) << at;
    }
#endif
    return block;
}

// `carry`: whether a byte outside ASCII came after the last end of the blocks before.
void AddEnds(const TBlock& block, std::uint64_t base, bool& carry,
             std::vector<std::uint64_t>& ends) {
    std::uint64_t passed = 0; // the bits up to the last end, itself included
    for (std::uint64_t found = block.Ends; found != 0; found &= found - 1) {
        const std::uint64_t end = found & (0 - found);
        const bool nonAscii = carry | ((block.NonAscii & (end - 1) & ~passed) != 0);
        ends.push_back((base + static_cast<std::uint64_t>(std::countr_zero(found))) |
                       (nonAscii ? NonAsciiBefore : 0));
        passed |= end | (end - 1);
        carry = false;
    }
    carry = carry | ((block.NonAscii & ~passed) != 0);
}

} // namespace

void FindRowEnds(std::string_view bytes, std::vector<std::uint64_t>& ends) {
    ends.clear();
    bool carry = false;
    std::size_t base = 0;
    for (; bytes.size() - base >= BlockSize; base += BlockSize)
        AddEnds(BlockAt(bytes.data() + base), base, carry, ends);
    // The last bytes from a copy padded with zeros, which end nothing and are ASCII.
    std::array<char, BlockSize> last{};
    std::memcpy(last.data(), bytes.data() + base, bytes.size() - base);
    AddEnds(BlockAt(last.data()), base, carry, ends);
}
