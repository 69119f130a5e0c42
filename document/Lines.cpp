#include "Lines.h"

#include "LargeString.h"
#include "TextCodec.h"
#include "TextFile.h"
#include "Utf16.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

bool IsBreakOrNul(char16_t unit) {
    return unit == u'\r' || unit == u'\n' || unit == u'\0';
}

// The index of the first CR, LF or NUL from `from` on, or the text's size. A long line is
// scanned a block at a time with no early exit inside a block; a document is one line of tens
// of megabytes. The block test only asks whether some code unit is U+000D or below, a plain
// comparison that the compiler makes eight code units at a time (the exact test turns into a
// branch per code unit); a block that passes it is then looked at closely, so that a tab does
// not end the fast scan.
std::size_t FindBreakOrNul(std::u16string_view text, std::size_t from) {
    constexpr std::size_t Block = 32;
    std::size_t i = from;
    for (; i + Block <= text.size(); i += Block) {
        char16_t low = 0;
        for (std::size_t k = 0; k < Block; ++k)
            low |= static_cast<char16_t>(text[i + k] <= u'\r');
        if (low != 0 && std::any_of(&text[i], &text[i] + Block, IsBreakOrNul))
            break;
    }
    while (i < text.size() && !IsBreakOrNul(text[i]))
        ++i;
    return i;
}

// A line is encoded a piece at a time (see OutputPiece). A piece never ends between the two
// halves of a surrogate pair, which encode as one character.
void PutEncoded(std::u16string_view text, TEncoding encoding, const TextFile::Put& put) {
    while (!text.empty()) {
        std::size_t size = std::min(Lines::OutputPiece, text.size());
        if (size < text.size() && IsHighSurrogate(text[size - 1]))
            ++size;
        put(EncodeText(text.substr(0, size), encoding));
        text.remove_prefix(size);
    }
}

std::u16string CopyOf(std::u16string_view text) {
    auto copy = LargeString<std::u16string>(text.size());
    std::copy(text.begin(), text.end(), copy.begin());
    return copy;
}

bool HasBreakOrNul(std::u16string_view text) {
    return FindBreakOrNul(text, 0) < text.size();
}

// Where the line break at `i` ends: CR LF is one break, a lone CR or LF another.
std::size_t SkipBreak(std::u16string_view text, std::size_t i) {
    if (i < text.size() && text[i] == u'\r')
        ++i;
    if (i < text.size() && text[i] == u'\n')
        ++i;
    return i;
}

// Calls `each` with every line of a text without NULs: a break at the very end starts no
// further line, but a final CR LF keeps an empty last line.
template <class Each> void ForEachLine(std::u16string_view text, Each each) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = FindBreakOrNul(text, i);
        each(text.substr(i, end - i));
        i = SkipBreak(text, end);
    }
    if (text.ends_with(Lines::LineBreak))
        each(std::u16string_view());
}

// The list of lines is counted first and allocated once: grown by doubling, it would hold up
// to three times its size while it moves, which for a file of short lines is many times the
// file's size.
std::vector<std::u16string> SplitText(std::u16string_view text) {
    std::size_t count = 0;
    ForEachLine(text, [&count](std::u16string_view) { ++count; });
    std::vector<std::u16string> lines;
    lines.reserve(count);
    ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

// The pieces of an inserted text without NULs: every break starts a new piece, also at the end.
std::vector<std::u16string> SplitInserted(std::u16string_view text) {
    std::vector<std::u16string> pieces;
    for (std::size_t i = 0;;) {
        const std::size_t end = FindBreakOrNul(text, i);
        pieces.emplace_back(text.substr(i, end - i));
        if (end == text.size())
            return pieces;
        i = end + (text.substr(end, 2) == Lines::LineBreak ? 2 : 1);
    }
}

} // namespace

void Lines::Clear() {
    FLines.clear();
    Changed();
}

std::u16string Lines::Text() const {
    if (FLines.empty())
        return {};
    std::size_t size = (FLines.size() - 1) * LineBreak.size();
    for (const std::u16string& line : FLines)
        size += line.size();
    auto text = ReservedString<std::u16string>(size);
    text += FLines.front();
    for (auto line = FLines.begin() + 1; line != FLines.end(); ++line) {
        text += LineBreak;
        text += *line;
    }
    return text;
}

void Lines::SetText(std::u16string_view text) {
    if (HasBreakOrNul(text))
        SetSplitText(text);
    else
        SetSingleLine(CopyOf(text));
    Changed();
}

void Lines::TakeText(std::u16string text) {
    if (HasBreakOrNul(text))
        SetSplitText(text);
    else
        SetSingleLine(std::move(text));
    Changed();
}

void Lines::SetSplitText(std::u16string_view text) {
    FLines = text.find(u'\0') == text.npos ? SplitText(text) : SplitText(WithoutNuls(text));
}

// The common case of a whole document, which has no line break: the text itself becomes the
// one line, without a copy.
void Lines::SetSingleLine(std::u16string text) {
    FLines.clear();
    if (!text.empty())
        FLines.push_back(std::move(text));
}

void Lines::SaveToFile(const std::string& fileName) const {
    const TEncoding encoding = FEncoding.value_or(DefaultEncoding);
    const std::string lineBreak = EncodeText(LineBreak, encoding);
    TextFile::Write(fileName, ByteOrderMark(encoding), [&](const TextFile::Put& put) {
        for (std::size_t i = 0; i < FLines.size(); ++i) {
            if (i > 0)
                put(lineBreak);
            PutEncoded(FLines[i], encoding, put);
        }
    });
}

void Lines::LoadFromFile(const std::string& fileName) {
    LoadFromBytes(TextFile::Read(fileName));
}

void Lines::LoadFromBytes(std::string bytes) {
    const TEncoding encoding = DetectEncoding(bytes);
    // The encoding is remembered even when the bytes then fail to decode.
    FEncoding = encoding;
    std::u16string text =
        DecodeText(std::string_view(bytes).substr(ByteOrderMark(encoding).size()), encoding);
    // The bytes go before the text is split into lines, which may take as much again.
    std::string().swap(bytes);
    TakeText(std::move(text));
}

Lines::Position Lines::Clamp(Position position) const {
    if (FLines.empty())
        return {};
    position.Line = std::min(position.Line, FLines.size() - 1);
    position.Column = std::min(position.Column, FLines[position.Line].size());
    return position;
}

Lines::Position Lines::Replace(Position from, Position to, std::u16string_view text) {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from)
        std::swap(from, to);
    std::vector<std::u16string> pieces =
        text.find(u'\0') == text.npos ? SplitInserted(text) : SplitInserted(WithoutNuls(text));
    if (from == to && pieces.size() == 1 && pieces.front().empty())
        return from;
    if (FLines.empty())
        FLines.emplace_back();
    const Position end = pieces.size() == 1 && from.Line == to.Line
                             ? ReplaceInLine(from, to.Column, pieces.front())
                             : ReplaceLines(from, to, pieces);
    Changed();
    return end;
}

// Typing into a long line touches only that line.
Lines::Position Lines::ReplaceInLine(Position from, std::size_t toColumn,
                                     std::u16string_view piece) {
    std::u16string& line = FLines[from.Line];
    ReserveLarge(line, line.size() - (toColumn - from.Column) + piece.size());
    line.replace(from.Column, toColumn - from.Column, piece);
    return {from.Line, from.Column + piece.size()};
}

Lines::Position Lines::ReplaceLines(Position from, Position to,
                                    std::vector<std::u16string>& pieces) {
    const std::u16string rest = FLines[to.Line].substr(to.Column);
    FLines[from.Line].replace(from.Column, std::u16string::npos, pieces.front());
    const auto first = FLines.begin() + static_cast<std::ptrdiff_t>(from.Line);
    FLines.erase(first + 1, first + static_cast<std::ptrdiff_t>(to.Line - from.Line) + 1);
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(from.Line) + 1,
                  std::make_move_iterator(pieces.begin() + 1),
                  std::make_move_iterator(pieces.end()));
    const Position end{from.Line + pieces.size() - 1, FLines[from.Line + pieces.size() - 1].size()};
    FLines[end.Line] += rest;
    return end;
}

std::u16string Lines::TextBetween(Position from, Position to) const {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from)
        std::swap(from, to);
    if (FLines.empty())
        return {};
    if (from.Line == to.Line)
        return FLines[from.Line].substr(from.Column, to.Column - from.Column);
    std::u16string text = FLines[from.Line].substr(from.Column);
    for (std::size_t line = from.Line + 1; line < to.Line; ++line) {
        text += LineBreak;
        text += FLines[line];
    }
    text += LineBreak;
    text += std::u16string_view(FLines[to.Line]).substr(0, to.Column);
    return text;
}

void Lines::Changed() const {
    if (FOnChange)
        FOnChange();
}

std::u16string WithoutNuls(std::u16string_view text) {
    std::u16string kept(text);
    std::erase(kept, u'\0');
    return kept;
}

std::size_t Lines::Count() const noexcept {
    return FLines.size();
}

std::size_t Lines::LineLength(std::size_t line) const noexcept {
    return line < FLines.size() ? FLines[line].size() : 0;
}

void Lines::ForEachPiece(std::size_t line, std::size_t from, std::size_t to,
                         const std::function<void(TUnits piece)>& each) const {
    if (line >= FLines.size())
        return;
    const std::u16string_view text = FLines[line];
    from = std::min(from, text.size());
    to = std::clamp(to, from, text.size());
    if (to > from)
        each(TUnits(text.substr(from, to - from)));
}

std::u16string Lines::LinePart(std::size_t line, std::size_t from, std::size_t to) const {
    std::u16string part;
    ForEachPiece(line, from, to, [&part](TUnits piece) { piece.AppendTo(part); });
    return part;
}

bool Lines::HasWideUnits() const noexcept {
    return std::any_of(FLines.begin(), FLines.end(), [](const std::u16string& line) {
        return std::any_of(line.begin(), line.end(), [](char16_t unit) { return unit > 0xFF; });
    });
}

Lines::TJoined Lines::Joined() const {
    TJoined joined;
    if (FLines.size() == 1) {
        joined.FView = TUnits(std::u16string_view(FLines.front()));
        return joined;
    }
    joined.FWideCopy = Text();
    joined.FView = TUnits(std::u16string_view(joined.FWideCopy));
    return joined;
}

void Lines::TakeNarrowText(std::string text) {
    TakeText(TUnits(std::string_view(text)).ToU16String());
}

Lines::Position Lines::Replace(Position from, Position to, TUnits text) {
    if (text.IsWide())
        return Replace(from, to, text.Wide());
    return Replace(from, to, std::u16string_view(text.ToU16String()));
}

TCompactText Lines::CompactBetween(Position from, Position to) const {
    const std::u16string text = TextBetween(from, to);
    return TCompactText(TUnits(std::u16string_view(text)));
}
