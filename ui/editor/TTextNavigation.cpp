#include "TTextNavigation.h"

#include <algorithm>

using Position = Lines::Position;

std::size_t TTextNavigation::lineCount() const noexcept {
    return std::max<std::size_t>(1, fLines.Count());
}

std::u16string_view TTextNavigation::lineText(std::size_t line) const noexcept {
    if (line >= fLines.Count())
        return {};
    return fLines[line];
}

std::size_t TTextNavigation::characterStart(std::u16string_view text, std::size_t column) const {
    if (column == 0 || column >= text.size())
        return column;
    return fBoundaries.previous(text, column + 1);
}

Position TTextNavigation::clamped(Position p) const {
    const std::size_t line = std::min(p.line, lineCount() - 1);
    const auto text = lineText(line);
    return {line, characterStart(text, std::min(p.column, text.size()))};
}

Position TTextNavigation::endOfText() const noexcept {
    const std::size_t last = lineCount() - 1;
    return {last, lineLength(last)};
}

Position TTextNavigation::nextChar(Position p) const {
    const auto text = lineText(p.line);
    if (p.column < text.size())
        return {p.line, std::min(text.size(), fBoundaries.next(text, p.column))};
    if (p.line + 1 < lineCount())
        return {p.line + 1, 0};
    return p;
}

Position TTextNavigation::previousChar(Position p) const {
    const auto text = lineText(p.line);
    if (p.column > 0)
        return {p.line, fBoundaries.previous(text, std::min(p.column, text.size()))};
    if (p.line > 0)
        return {p.line - 1, lineLength(p.line - 1)};
    return p;
}

// To the start of the next word: over the rest of this run, then over white space; a word
// never ends inside a character.
Position TTextNavigation::nextWord(Position p) const {
    const auto text = lineText(p.line);
    if (p.column >= text.size())
        return nextChar(p);
    std::size_t i = p.column;
    const TCharKind kind = kindAt(text, i);
    if (kind != TCharKind::Space)
        while (i < text.size() && kindAt(text, i) == kind)
            ++i;
    while (i < text.size() && kindAt(text, i) == TCharKind::Space)
        ++i;
    return clamped({p.line, i});
}

// To the start of this or the previous word: back over white space, then over one run.
Position TTextNavigation::previousWord(Position p) const {
    const auto text = lineText(p.line);
    if (p.column == 0)
        return previousChar(p);
    std::size_t i = std::min(p.column, text.size());
    while (i > 0 && kindAt(text, i - 1) == TCharKind::Space)
        --i;
    if (i == 0)
        return {p.line, 0};
    const TCharKind kind = kindAt(text, i - 1);
    while (i > 0 && kindAt(text, i - 1) == kind)
        --i;
    return clamped({p.line, i});
}

// At the end of a line, the run before the end.
TTextNavigation::Run TTextNavigation::wordAt(Position p) const {
    const auto text = lineText(p.line);
    if (text.empty())
        return {};
    const std::size_t at = std::min(p.column, text.size() - 1);
    const TCharKind kind = kindAt(text, at);
    Run run{at, at + 1};
    while (run.start > 0 && kindAt(text, run.start - 1) == kind)
        --run.start;
    while (run.end < text.size() && kindAt(text, run.end) == kind)
        ++run.end;
    run.start = characterStart(text, run.start);
    const std::size_t lastStart = characterStart(text, run.end);
    if (lastStart != run.end) // the run ends inside a character: the character goes with it
        run.end = fBoundaries.next(text, lastStart);
    return run;
}

std::size_t TTextNavigation::offsetOf(Position p) const noexcept {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < p.line && i < fLines.Count(); ++i)
        offset += fLines[i].size() + Lines::LineBreak.size();
    return offset + p.column;
}

// An offset inside a line break stands for the end of its line.
Position TTextNavigation::positionOf(std::size_t offset) const {
    std::size_t line = 0;
    while (line + 1 < lineCount() && offset >= lineLength(line) + Lines::LineBreak.size()) {
        offset -= lineLength(line) + Lines::LineBreak.size();
        ++line;
    }
    return clamped({line, offset});
}
