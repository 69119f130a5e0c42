#include "TTextNavigation.h"

#include <algorithm>

using TPosition = TLines::TPosition;

std::size_t TTextNavigation::LineCount() const noexcept {
    return std::max<std::size_t>(1, FLines.Count());
}

TTextNavigation::TWindow TTextNavigation::WindowAt(std::size_t line, std::size_t column) const {
    const std::size_t length = LineLength(line);
    if (length <= WholeLine)
        return {FLines.Line(line), 0};
    column = std::min(column, length);
    const std::size_t start = column - std::min(column, Reach);
    return {FLines.LinePart(line, start, column + std::min(Reach, length - column)), start};
}

std::size_t TTextNavigation::CharacterStart(std::u16string_view text, std::size_t column) const {
    if (column == 0 || column >= text.size())
        return column;
    return FBoundaries.Previous(text, column + 1);
}

TPosition TTextNavigation::Clamped(TPosition p) const {
    const std::size_t line = std::min(p.Line, LineCount() - 1);
    const std::size_t column = std::min(p.Column, LineLength(line));
    const TWindow window = WindowAt(line, column);
    return {line, window.Start + CharacterStart(window.Text, column - window.Start)};
}

TPosition TTextNavigation::EndOfText() const noexcept {
    const std::size_t last = LineCount() - 1;
    return {last, LineLength(last)};
}

TPosition TTextNavigation::NextChar(TPosition p) const {
    if (p.Column < LineLength(p.Line)) {
        const TWindow window = WindowAt(p.Line, p.Column);
        const std::size_t next = FBoundaries.Next(window.Text, p.Column - window.Start);
        return {p.Line, window.Start + std::min(window.Text.size(), next)};
    }
    if (p.Line + 1 < LineCount())
        return {p.Line + 1, 0};
    return p;
}

TPosition TTextNavigation::PreviousChar(TPosition p) const {
    if (p.Column > 0) {
        const std::size_t column = std::min(p.Column, LineLength(p.Line));
        const TWindow window = WindowAt(p.Line, column);
        return {p.Line, window.Start + FBoundaries.Previous(window.Text, column - window.Start)};
    }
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

TPosition TTextNavigation::NextWord(TPosition p) const {
    if (p.Column >= LineLength(p.Line))
        return NextChar(p);
    const TWindow window = WindowAt(p.Line, p.Column);
    return {p.Line, window.Start + NextWordIn(window.Text, p.Column - window.Start)};
}

// To the start of the next word: over the rest of this run, then over white space.
std::size_t TTextNavigation::NextWordIn(std::u16string_view text, std::size_t column) const {
    std::size_t end = RunEnd(text, column);
    if (KindAt(text, column) != TCharKind::Space && end < text.size() &&
        KindAt(text, end) == TCharKind::Space)
        end = RunEnd(text, end);
    return std::max(CharacterEnd(text, end), FBoundaries.Next(text, column));
}

TPosition TTextNavigation::PreviousWord(TPosition p) const {
    if (p.Column == 0)
        return PreviousChar(p);
    const std::size_t column = std::min(p.Column, LineLength(p.Line));
    const TWindow window = WindowAt(p.Line, column);
    return {p.Line, window.Start + PreviousWordIn(window.Text, column - window.Start)};
}

// To the start of this or the previous word: back over white space, then over one run.
std::size_t TTextNavigation::PreviousWordIn(std::u16string_view text, std::size_t column) const {
    std::size_t start = RunStart(text, column);
    if (start > 0 && KindAt(text, start) == TCharKind::Space)
        start = RunStart(text, start);
    return std::min(CharacterStart(text, start), FBoundaries.Previous(text, column));
}

TTextNavigation::TRun TTextNavigation::WordAt(TPosition p) const {
    const std::size_t length = LineLength(p.Line);
    if (length == 0)
        return {};
    const std::size_t column = std::min(p.Column, length - 1);
    const TWindow window = WindowAt(p.Line, column);
    const TRun run = WordIn(window.Text, column - window.Start);
    return {window.Start + run.Start, window.Start + run.End};
}

// The run around the character at `column`; at the end of a line, the run before the end.
TTextNavigation::TRun TTextNavigation::WordIn(std::u16string_view text, std::size_t column) const {
    const std::size_t at = CharacterStart(text, column);
    const std::size_t pieceEnd = FBoundaries.NextWord(text, at);
    const std::size_t pieceStart = std::min(at, FBoundaries.PreviousWord(text, pieceEnd));
    const TRun run{SpreadBack(text, pieceStart), RunEnd(text, pieceStart)};
    return {CharacterStart(text, run.Start), CharacterEnd(text, run.End)};
}

std::size_t TTextNavigation::OffsetOf(TPosition p) const noexcept {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < p.Line && i < FLines.Count(); ++i)
        offset += FLines.LineLength(i) + TLines::LineBreak.size();
    return offset + p.Column;
}

// An offset inside a line break stands for the end of its line.
TPosition TTextNavigation::PositionOf(std::size_t offset) const {
    std::size_t line = 0;
    while (line + 1 < LineCount() && offset >= LineLength(line) + TLines::LineBreak.size()) {
        offset -= LineLength(line) + TLines::LineBreak.size();
        ++line;
    }
    return Clamped({line, offset});
}
