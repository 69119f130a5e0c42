#include "DecodeIntoLineRuns.h"

#include "SystemPages.h"
#include "TextCodec.h"
#include "Utf16.h"

#include <algorithm>

namespace {

constexpr std::size_t StretchBytes = std::size_t{1} << 20;

bool IsUtf16(TEncoding encoding) {
    return encoding == TEncoding::UTF16LE || encoding == TEncoding::UTF16BE;
}

// True when the unit that ends just before `end` is a CR or a NUL.
bool EndsInCrOrNul(std::string_view bytes, std::size_t end, TEncoding encoding) {
    if (IsUtf16(encoding)) {
        const char low = bytes[end - (encoding == TEncoding::UTF16LE ? 2 : 1)];
        const char high = bytes[end - (encoding == TEncoding::UTF16LE ? 1 : 2)];
        return high == '\0' && (low == '\r' || low == '\0');
    }
    return bytes[end - 1] == '\r' || bytes[end - 1] == '\0';
}

// The UTF-16 unit whose first byte is at `at`.
char16_t UnitAt(std::string_view bytes, std::size_t at, TEncoding encoding) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(encoding == TEncoding::UTF16LE ? second << 8 | first
                                                                : first << 8 | second);
}

// True when a stretch ending at `end` would cut a character in two: a UTF-8 continuation byte
// follows, or a surrogate pair's two halves stand on either side.
bool CutsCharacter(std::string_view bytes, std::size_t end, TEncoding encoding) {
    if (encoding == TEncoding::UTF8)
        return end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80;
    if (!IsUtf16(encoding) || end < 2 || end + 2 > bytes.size())
        return false;
    return IsHighSurrogate(UnitAt(bytes, end - 2, encoding)) &&
           IsLowSurrogate(UnitAt(bytes, end, encoding));
}

// `end` moved by `step` bytes until it stands between two characters; no character is longer
// than three steps past its first unit, which bounds the walk where the bytes are ill-formed.
std::size_t BetweenCharacters(std::string_view bytes, std::size_t end, TEncoding encoding,
                              std::ptrdiff_t step) {
    for (int moves = 0; moves < 3 && CutsCharacter(bytes, end, encoding); ++moves)
        end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(end) + step);
    return end;
}

// Where the stretch that starts at `begin` ends.
std::size_t StretchEnd(std::string_view bytes, std::size_t begin, TEncoding encoding) {
    // A lone last byte of UTF-16 goes with the stretch before it.
    if (begin + StretchBytes + 2 > bytes.size())
        return bytes.size();
    const auto unit = static_cast<std::ptrdiff_t>(IsUtf16(encoding) ? 2 : 1);
    const std::size_t planned = BetweenCharacters(bytes, begin + StretchBytes, encoding, -unit);
    std::size_t end = planned;
    while (end > begin && EndsInCrOrNul(bytes, end, encoding))
        end -= static_cast<std::size_t>(unit);
    if (end > begin)
        return end;
    // All CRs or NULs back to the start: the stretch goes on to the end of the first other
    // character, whose first unit alone may be a UTF-8 lead byte or a high surrogate.
    for (end = planned; end < bytes.size() && EndsInCrOrNul(bytes, end, encoding);)
        end += static_cast<std::size_t>(unit);
    end = BetweenCharacters(bytes, end, encoding, unit);
    return bytes.size() - std::min(end, bytes.size()) < 2 ? bytes.size() : end;
}

TLineRun::TRunOfText Decoded(std::string_view bytes, TEncoding encoding) {
    std::string narrow(bytes);
    if (DecodeNarrowInPlace(narrow, 0, encoding))
        return TLineRun::FromNarrow(std::move(narrow), 0, TLineRun::TBreakRule::Inserted);
    return TLineRun::FromWide(DecodeText(bytes, encoding), TLineRun::TBreakRule::Inserted);
}

} // namespace

std::vector<TLineRun::TRunOfText> DecodeIntoLineRuns(std::string& bytes, std::size_t offset,
                                                     TEncoding encoding) {
    const std::string_view text = std::string_view(bytes).substr(offset);
    if (IsUtf16(encoding) && text.size() == 1)
        DecodeText(text, encoding);
    std::vector<std::size_t> ends;
    for (std::size_t begin = 0; begin < text.size(); begin = ends.back())
        ends.push_back(StretchEnd(text, begin, encoding));
    std::vector<TLineRun::TRunOfText> runs(ends.size());
    for (std::size_t i = ends.size(); i-- > 0;) {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        runs[i] = Decoded(text.substr(begin, ends[i] - begin), encoding);
        ReleasePages(bytes.data() + offset + begin, ends[i] - begin);
    }
    return runs;
}
