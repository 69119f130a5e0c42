#include "TTextBoundaries.h"

#include <algorithm>

namespace {

bool IsAsciiSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsAsciiWord(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'_';
}

TCharKind CharKindOf(char16_t c) {
    if (IsAsciiSpace(c) || c == 0xA0 || c == 0x3000)
        return TCharKind::Space;
    if (c >= 0x80 || IsAsciiWord(c))
        return TCharKind::Word;
    return TCharKind::Punctuation;
}

// The end of the run of one kind that starts at `column`. Both halves of a surrogate pair are
// of the same kind, so the run never ends between them, nor does the cut at the reach.
std::size_t NextRunEdge(std::u16string_view line, std::size_t column) {
    const TCharKind kind = CharKindOf(line[column]);
    const std::size_t last = std::min(line.size(), column + TTextBoundaries::WordReach);
    std::size_t end = column + 1;
    while (end < last && CharKindOf(line[end]) == kind)
        ++end;
    return IsInsidePair(line, end) ? end + 1 : end;
}

std::size_t PreviousRunEdge(std::u16string_view line, std::size_t column) {
    const TCharKind kind = CharKindOf(line[column - 1]);
    const std::size_t first = column - std::min(column, TTextBoundaries::WordReach);
    std::size_t start = column - 1;
    while (start > first && CharKindOf(line[start - 1]) == kind)
        --start;
    return IsInsidePair(line, start) ? start - 1 : start;
}

} // namespace

TTextBoundaries TTextBoundaries::CodePoints() {
    TTextBoundaries boundaries;
    boundaries.Next = [](std::u16string_view line, std::size_t column) {
        return column + (IsSurrogatePairAt(line, column) ? 2 : 1);
    };
    boundaries.Previous = [](std::u16string_view line, std::size_t column) {
        return column - (IsInsidePair(line, column - 1) ? 2 : 1);
    };
    boundaries.NextWord = &NextRunEdge;
    boundaries.PreviousWord = &PreviousRunEdge;
    boundaries.KindOf = &CharKindOf;
    return boundaries;
}
