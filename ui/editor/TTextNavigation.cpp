#include "TTextNavigation.h"

#include <algorithm>

using Position = Lines::Position;

std::size_t TTextNavigation::LineCount() const noexcept {
    return std::max<std::size_t>(1, FLines.Count());
}

std::u16string_view TTextNavigation::LineText(std::size_t line) const noexcept {
    if (line >= FLines.Count())
        return {};
    return FLines[line];
}

std::size_t TTextNavigation::CharacterStart(std::u16string_view text, std::size_t column) const {
    if (column == 0 || column >= text.size())
        return column;
    return FBoundaries.Previous(text, column + 1);
}

Position TTextNavigation::Clamped(Position p) const {
    const std::size_t line = std::min(p.Line, LineCount() - 1);
    const auto text = LineText(line);
    return {line, CharacterStart(text, std::min(p.Column, text.size()))};
}

Position TTextNavigation::EndOfText() const noexcept {
    const std::size_t last = LineCount() - 1;
    return {last, LineLength(last)};
}

Position TTextNavigation::NextChar(Position p) const {
    const auto text = LineText(p.Line);
    if (p.Column < text.size())
        return {p.Line, std::min(text.size(), FBoundaries.Next(text, p.Column))};
    if (p.Line + 1 < LineCount())
        return {p.Line + 1, 0};
    return p;
}

Position TTextNavigation::PreviousChar(Position p) const {
    const auto text = LineText(p.Line);
    if (p.Column > 0)
        return {p.Line, FBoundaries.Previous(text, std::min(p.Column, text.size()))};
    if (p.Line > 0)
        return {p.Line - 1, LineLength(p.Line - 1)};
    return p;
}

// A run is one word, or white space or punctuation up to the next piece of another kind,
// within the reach: runs of one kind can be as long as the line.
std::size_t TTextNavigation::RunEnd(std::u16string_view text, std::size_t column) const {
    const TCharKind kind = KindAt(text, column);
    std::size_t end = FBoundaries.NextWord(text, column);
    if (kind != TCharKind::Word)
        while (end < text.size() && end - column < TTextBoundaries::WordReach &&
               KindAt(text, end) == kind)
            end = FBoundaries.NextWord(text, end);
    return end;
}

std::size_t TTextNavigation::RunStart(std::u16string_view text, std::size_t column) const {
    return SpreadBack(text, FBoundaries.PreviousWord(text, column));
}

// Back from the piece at `start` over the pieces of its kind before it, unless it is a word.
std::size_t TTextNavigation::SpreadBack(std::u16string_view text, std::size_t start) const {
    const TCharKind kind = KindAt(text, start);
    const std::size_t from = start;
    while (kind != TCharKind::Word && start > 0 && from - start < TTextBoundaries::WordReach) {
        const std::size_t before = FBoundaries.PreviousWord(text, start);
        if (KindAt(text, before) != kind)
            break;
        start = before;
    }
    return start;
}

// The end of the character that holds `column`: where a word boundary found inside a
// character moves to when going forward.
std::size_t TTextNavigation::CharacterEnd(std::u16string_view text, std::size_t column) const {
    const std::size_t start = CharacterStart(text, column);
    return start == column ? column : FBoundaries.Next(text, start);
}

// To the start of the next word: over the rest of this run, then over white space.
Position TTextNavigation::NextWord(Position p) const {
    const auto text = LineText(p.Line);
    if (p.Column >= text.size())
        return NextChar(p);
    std::size_t end = RunEnd(text, p.Column);
    if (KindAt(text, p.Column) != TCharKind::Space && end < text.size() &&
        KindAt(text, end) == TCharKind::Space)
        end = RunEnd(text, end);
    return {p.Line, std::max(CharacterEnd(text, end), FBoundaries.Next(text, p.Column))};
}

// To the start of this or the previous word: back over white space, then over one run.
Position TTextNavigation::PreviousWord(Position p) const {
    const auto text = LineText(p.Line);
    if (p.Column == 0)
        return PreviousChar(p);
    const std::size_t column = std::min(p.Column, text.size());
    std::size_t start = RunStart(text, column);
    if (start > 0 && KindAt(text, start) == TCharKind::Space)
        start = RunStart(text, start);
    return {p.Line, std::min(CharacterStart(text, start), FBoundaries.Previous(text, column))};
}

// The run around the character at `p`; at the end of a line, the run before the end.
TTextNavigation::Run TTextNavigation::WordAt(Position p) const {
    const auto text = LineText(p.Line);
    if (text.empty())
        return {};
    const std::size_t at = CharacterStart(text, std::min(p.Column, text.size() - 1));
    const std::size_t pieceEnd = FBoundaries.NextWord(text, at);
    const std::size_t pieceStart = std::min(at, FBoundaries.PreviousWord(text, pieceEnd));
    const Run run{SpreadBack(text, pieceStart), RunEnd(text, pieceStart)};
    return {CharacterStart(text, run.Start), CharacterEnd(text, run.End)};
}

std::size_t TTextNavigation::OffsetOf(Position p) const noexcept {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < p.Line && i < FLines.Count(); ++i)
        offset += FLines[i].size() + Lines::LineBreak.size();
    return offset + p.Column;
}

// An offset inside a line break stands for the end of its line.
Position TTextNavigation::PositionOf(std::size_t offset) const {
    std::size_t line = 0;
    while (line + 1 < LineCount() && offset >= LineLength(line) + Lines::LineBreak.size()) {
        offset -= LineLength(line) + Lines::LineBreak.size();
        ++line;
    }
    return Clamped({line, offset});
}
