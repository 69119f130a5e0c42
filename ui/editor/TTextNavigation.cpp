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

// A run is one word, or white space or punctuation up to the next piece of another kind,
// within the reach: runs of one kind can be as long as the line.
std::size_t TTextNavigation::runEnd(std::u16string_view text, std::size_t column) const {
    const TCharKind kind = kindAt(text, column);
    std::size_t end = fBoundaries.nextWord(text, column);
    if (kind != TCharKind::Word)
        while (end < text.size() && end - column < TTextBoundaries::WordReach &&
               kindAt(text, end) == kind)
            end = fBoundaries.nextWord(text, end);
    return end;
}

std::size_t TTextNavigation::runStart(std::u16string_view text, std::size_t column) const {
    return spreadBack(text, fBoundaries.previousWord(text, column));
}

// Back from the piece at `start` over the pieces of its kind before it, unless it is a word.
std::size_t TTextNavigation::spreadBack(std::u16string_view text, std::size_t start) const {
    const TCharKind kind = kindAt(text, start);
    const std::size_t from = start;
    while (kind != TCharKind::Word && start > 0 && from - start < TTextBoundaries::WordReach) {
        const std::size_t before = fBoundaries.previousWord(text, start);
        if (kindAt(text, before) != kind)
            break;
        start = before;
    }
    return start;
}

// The end of the character that holds `column`: where a word boundary found inside a
// character moves to when going forward.
std::size_t TTextNavigation::characterEnd(std::u16string_view text, std::size_t column) const {
    const std::size_t start = characterStart(text, column);
    return start == column ? column : fBoundaries.next(text, start);
}

// To the start of the next word: over the rest of this run, then over white space.
Position TTextNavigation::nextWord(Position p) const {
    const auto text = lineText(p.line);
    if (p.column >= text.size())
        return nextChar(p);
    std::size_t end = runEnd(text, p.column);
    if (kindAt(text, p.column) != TCharKind::Space && end < text.size() &&
        kindAt(text, end) == TCharKind::Space)
        end = runEnd(text, end);
    return {p.line, std::max(characterEnd(text, end), fBoundaries.next(text, p.column))};
}

// To the start of this or the previous word: back over white space, then over one run.
Position TTextNavigation::previousWord(Position p) const {
    const auto text = lineText(p.line);
    if (p.column == 0)
        return previousChar(p);
    const std::size_t column = std::min(p.column, text.size());
    std::size_t start = runStart(text, column);
    if (start > 0 && kindAt(text, start) == TCharKind::Space)
        start = runStart(text, start);
    return {p.line, std::min(characterStart(text, start), fBoundaries.previous(text, column))};
}

// The run around the character at `p`; at the end of a line, the run before the end.
TTextNavigation::Run TTextNavigation::wordAt(Position p) const {
    const auto text = lineText(p.line);
    if (text.empty())
        return {};
    const std::size_t at = characterStart(text, std::min(p.column, text.size() - 1));
    const std::size_t pieceEnd = fBoundaries.nextWord(text, at);
    const std::size_t pieceStart = std::min(at, fBoundaries.previousWord(text, pieceEnd));
    const Run run{spreadBack(text, pieceStart), runEnd(text, pieceStart)};
    return {characterStart(text, run.start), characterEnd(text, run.end)};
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
