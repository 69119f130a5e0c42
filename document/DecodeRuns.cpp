/*
 * Decodes a file's bytes, from an offset on, into a list of line runs, one for each stretch of
 * about a megabyte. All the stretch ends are settled first, by looking at the raw bytes alone;
 * then each stretch is decoded by itself and its bytes are handed to ReleasePages. A cut therefore
 * has to fall where both sides can be decoded separately.
 */
#include "DecodeRuns.h"

#include "SystemPages.h"
#include "TextCodec.h"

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

// Where the stretch that starts at `begin` ends.
std::size_t StretchEnd(std::string_view bytes, std::size_t begin, TEncoding encoding) {
    std::size_t end = begin + StretchBytes;
    // A lone last byte of UTF-16 goes with the stretch before it.
    if (end + 2 > bytes.size())
        return bytes.size();
    const std::size_t unit = IsUtf16(encoding) ? 2 : 1;
    // bytes[end] would open the next stretch, so a UTF-8 continuation byte there moves the cut
    // back to its lead byte: a three-byte character starting at 1048575 puts the cut at 1048575,
    // not 1048576.
    if (encoding == TEncoding::UTF8)
        for (int back = 0; back < 3 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80;
             ++back)
            --end;
    const std::size_t planned = end;
    // A CR before the cut moves to the next stretch, so that CR LF is not divided, even with NULs
    // between the two.
    while (end > begin && EndsInCrOrNul(bytes, end, encoding))
        end -= unit;
    if (end > begin)
        return end;
    // The whole stretch was CRs and NULs: going forward instead keeps it from being empty, which
    // would stall the loop in DecodeRuns.
    for (end = planned; end < bytes.size() && EndsInCrOrNul(bytes, end, encoding);)
        end += unit;
    // Two-byte steps can pass an odd size by one; without the min the unsigned subtraction would
    // wrap.
    return bytes.size() - std::min(end, bytes.size()) < 2 ? bytes.size() : end;
}

TLineRun::TMade Decoded(std::string_view bytes, TEncoding encoding) {
    // Decoding in place works on this copy, so the wide decoding below still starts from the
    // original bytes.
    std::string narrow(bytes);
    if (DecodeNarrowInPlace(narrow, 0, encoding))
        return TLineRun::FromNarrow(std::move(narrow), 0, TLineRun::TMode::Inserted);
    return TLineRun::FromWide(DecodeText(bytes, encoding), TLineRun::TMode::Inserted);
}

} // namespace

std::vector<TLineRun::TMade> DecodeRuns(std::string& bytes, std::size_t offset,
                                        TEncoding encoding) {
    const std::string_view text = std::string_view(bytes).substr(offset);
    if (IsUtf16(encoding) && text.size() == 1)
        DecodeText(text, encoding);
    std::vector<std::size_t> ends;
    for (std::size_t begin = 0; begin < text.size(); begin = ends.back())
        ends.push_back(StretchEnd(text, begin, encoding));
    std::vector<TLineRun::TMade> runs(ends.size());
    for (std::size_t i = ends.size(); i-- > 0;) {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        runs[i] = Decoded(text.substr(begin, ends[i] - begin), encoding);
        ReleasePages(bytes.data() + offset + begin, ends[i] - begin);
    }
    return runs;
}
