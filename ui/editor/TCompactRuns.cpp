#include "TCompactRuns.h"

#include "LargeString.h"

#include <string>
#include <string_view>

namespace {

// Two-byte units are looked at in stretches of this many, so that a character above U+00FF
// widens only the stretch around it.
constexpr std::size_t Stretch = 4096;

// Hands each stretch of the text to `each` with whether it needs two bytes a unit.
template <class TEach>
void ForEachStretch(const TLines& lines, TLines::TPosition from, TLines::TPosition to, TEach each) {
    const auto piece = [&each](TNarrowOrWideUnits units) {
        if (units.IsEmpty())
            return;
        if (!units.IsWide()) {
            each(units, false);
            return;
        }
        for (std::size_t at = 0; at < units.Size(); at += Stretch) {
            const TNarrowOrWideUnits stretch = units.Sub(at, Stretch);
            each(stretch, NeedsTwoBytes(stretch.Wide()));
        }
    };
    for (std::size_t line = from.Line; line <= to.Line && line < lines.Count(); ++line) {
        if (line > from.Line)
            each(TNarrowOrWideUnits(std::string_view("\r\n")), false);
        lines.ForEachPiece(line, line == from.Line ? from.Column : 0,
                           line == to.Line ? to.Column : TNarrowOrWideUnits::Npos, piece);
    }
}

} // namespace

// Measured first, so that each run is made once at its size.
TCompactRuns::TCompactRuns(const TLines& lines, TPosition from, TPosition to) {
    struct TRun {
        std::size_t Size = 0;
        bool IsWide = false;
    };
    std::vector<TRun> runs;
    ForEachStretch(lines, from, to, [&runs](TNarrowOrWideUnits units, bool wide) {
        if (runs.empty() || runs.back().IsWide != wide)
            runs.push_back({0, wide});
        runs.back().Size += units.Size();
    });
    FRuns.reserve(runs.size());
    std::size_t next = 0;
    std::size_t filled = 0;
    std::string narrow;
    std::u16string wide;
    ForEachStretch(lines, from, to, [&](TNarrowOrWideUnits units, bool isWide) {
        const TRun run = runs[next];
        if (filled == 0 && run.IsWide)
            wide = ReservedString<std::u16string>(run.Size);
        else if (filled == 0)
            narrow = ReservedString<std::string>(run.Size);
        if (isWide)
            units.AppendTo(wide);
        else
            units.AppendTo(narrow);
        filled += units.Size();
        if (filled < run.Size)
            return;
        FRuns.push_back(isWide ? TCompactText(std::move(wide)) : TCompactText(std::move(narrow)));
        FSize += filled;
        ++next;
        filled = 0;
    });
}

TCompactText TCompactRuns::Joined() const {
    if (FRuns.size() == 1)
        return FRuns.front();
    if (FRuns.empty())
        return {};
    std::u16string text;
    text.reserve(FSize);
    for (const TCompactText& run : FRuns)
        run.View().AppendTo(text);
    return TCompactText(std::move(text));
}
