#include "TTextBoundaries.h"

namespace {

bool IsAsciiSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsAsciiWord(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'_';
}

} // namespace

TTextBoundaries TTextBoundaries::CodePoints() {
    TTextBoundaries boundaries;
    boundaries.next = [](std::u16string_view line, std::size_t column) {
        return column + (IsPairStart(line, column) ? 2 : 1);
    };
    boundaries.previous = [](std::u16string_view line, std::size_t column) {
        return column - (IsInsidePair(line, column - 1) ? 2 : 1);
    };
    boundaries.kindOf = [](char16_t c) {
        if (IsAsciiSpace(c) || c == 0xA0 || c == 0x3000)
            return TCharKind::Space;
        if (c >= 0x80 || IsAsciiWord(c))
            return TCharKind::Word;
        return TCharKind::Punctuation;
    };
    return boundaries;
}
