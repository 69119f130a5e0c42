#include "TTextAreaNavigation.h"

#include "TTextAreaChars.h"

#include <algorithm>

using namespace TTextAreaChars;
using Position = Lines::Position;

std::size_t TTextAreaNavigation::lineCount() const noexcept {
    return std::max<std::size_t>(1, fLines.Count());
}

std::u16string_view TTextAreaNavigation::lineText(std::size_t line) const noexcept {
    if (line >= fLines.Count())
        return {};
    return fLines[line];
}

// Within the text, and never between the two halves of a surrogate pair.
Position TTextAreaNavigation::clamped(Position p) const noexcept {
    const std::size_t line = std::min(p.line, lineCount() - 1);
    std::size_t column = std::min(p.column, lineLength(line));
    if (IsInsidePair(lineText(line), column))
        --column;
    return {line, column};
}

Position TTextAreaNavigation::endOfText() const noexcept {
    const std::size_t last = lineCount() - 1;
    return {last, lineLength(last)};
}

Position TTextAreaNavigation::nextChar(Position p) const noexcept {
    const auto text = lineText(p.line);
    if (p.column < text.size())
        return {p.line, p.column + (IsPairStart(text, p.column) ? 2 : 1)};
    if (p.line + 1 < lineCount())
        return {p.line + 1, 0};
    return p;
}

Position TTextAreaNavigation::previousChar(Position p) const noexcept {
    const auto text = lineText(p.line);
    if (p.column > 0)
        return {p.line, p.column - (IsInsidePair(text, p.column - 1) ? 2 : 1)};
    if (p.line > 0)
        return {p.line - 1, lineLength(p.line - 1)};
    return p;
}

// To the start of the next word: over the rest of this run, then over white space.
Position TTextAreaNavigation::nextWord(Position p) const noexcept {
    const auto text = lineText(p.line);
    if (p.column >= text.size())
        return nextChar(p);
    std::size_t i = p.column;
    const CharKind kind = KindOf(text[i]);
    if (kind != CharKind::Space)
        while (i < text.size() && KindOf(text[i]) == kind)
            ++i;
    while (i < text.size() && KindOf(text[i]) == CharKind::Space)
        ++i;
    return {p.line, i};
}

// To the start of this or the previous word: back over white space, then over one run.
Position TTextAreaNavigation::previousWord(Position p) const noexcept {
    const auto text = lineText(p.line);
    if (p.column == 0)
        return previousChar(p);
    std::size_t i = std::min(p.column, text.size());
    while (i > 0 && KindOf(text[i - 1]) == CharKind::Space)
        --i;
    if (i == 0)
        return {p.line, 0};
    const CharKind kind = KindOf(text[i - 1]);
    while (i > 0 && KindOf(text[i - 1]) == kind)
        --i;
    return {p.line, i};
}

// At the end of a line, the run before the end.
TTextAreaNavigation::Run TTextAreaNavigation::wordAt(Position p) const noexcept {
    const auto text = lineText(p.line);
    if (text.empty())
        return {};
    const std::size_t at = std::min(p.column, text.size() - 1);
    const CharKind kind = KindOf(text[at]);
    Run run{at, at + 1};
    while (run.start > 0 && KindOf(text[run.start - 1]) == kind)
        --run.start;
    while (run.end < text.size() && KindOf(text[run.end]) == kind)
        ++run.end;
    return run;
}

std::size_t TTextAreaNavigation::offsetOf(Position p) const noexcept {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < p.line && i < fLines.Count(); ++i)
        offset += fLines[i].size() + Lines::LineBreak.size();
    return offset + p.column;
}

// An offset inside a line break stands for the end of its line.
Position TTextAreaNavigation::positionOf(std::size_t offset) const noexcept {
    std::size_t line = 0;
    while (line + 1 < lineCount() && offset >= lineLength(line) + Lines::LineBreak.size()) {
        offset -= lineLength(line) + Lines::LineBreak.size();
        ++line;
    }
    return clamped({line, offset});
}
