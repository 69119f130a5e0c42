#include "TLineRun.h"

#include "LargeString.h"
#include "SystemPages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The stretch of units that one wide count covers: a split of a wide run scans at most two.
constexpr std::size_t Stretch = 4096;

template <class TUnit> bool IsBreakOrNul(TUnit unit) {
    return unit == TUnit('\r') || unit == TUnit('\n') || unit == TUnit('\0');
}

// The index of the first CR, LF or NUL from `from` on, or `size`. A long line is scanned a
// block at a time with no early exit inside a block; a document is one line of tens of
// megabytes. The block test only asks whether some unit is CR or below, a plain comparison
// that the compiler makes many units at a time; a block that passes it is then looked at
// closely, so that a tab does not end the fast scan (what it buys: docs/performance.md).
template <class TUnit>
std::size_t FindBreakOrNul(const TUnit* text, std::size_t size, std::size_t from) {
    constexpr std::size_t Block = 32;
    std::size_t i = from;
    for (; i + Block <= size; i += Block) {
        unsigned low = 0;
        for (std::size_t k = 0; k < Block; ++k)
            low |= static_cast<unsigned>(text[i + k] <= TUnit('\r'));
        if (low != 0 && std::any_of(text + i, text + i + Block, IsBreakOrNul<TUnit>))
            break;
    }
    while (i < size && !IsBreakOrNul(text[i]))
        ++i;
    return i;
}

// What a text's breaks come to: NULs left out, CR LF (NULs between them too) is one break.
struct TBreaks {
    std::size_t Count = 0;
    std::size_t Kept = 0;       // units that are neither breaks nor NULs
    bool Any = false;           // a unit or a break, anything but NULs
    bool EndsLoneBreak = false; // the last thing is a CR or LF that is not a CR LF's
};

// Calls `units(begin, end)` for every run of units between breaks and NULs, and `brk()` for
// every break, in order.
template <class TUnit, class TOnUnits, class TOnBreak>
TBreaks ScanBreaks(const TUnit* text, std::size_t size, TOnUnits units, TOnBreak brk) {
    TBreaks breaks;
    for (std::size_t i = 0; i < size;) {
        const std::size_t next = FindBreakOrNul(text, size, i);
        if (next > i) {
            units(i, next);
            breaks.Kept += next - i;
            breaks.Any = true;
            breaks.EndsLoneBreak = false;
        }
        if (next == size)
            break;
        i = next + 1;
        if (text[next] == TUnit('\0'))
            continue;
        std::size_t after = i;
        while (text[next] == TUnit('\r') && after < size && text[after] == TUnit('\0'))
            ++after;
        const bool crLf = text[next] == TUnit('\r') && after < size && text[after] == TUnit('\n');
        if (crLf)
            i = after + 1;
        brk();
        ++breaks.Count;
        breaks.Any = true;
        breaks.EndsLoneBreak = !crLf;
    }
    return breaks;
}

[[noreturn]] void ThrowTooLong() {
    // A run's places are four bytes: a text of four thousand million units or more is split
    // into lines only when the memory for it could be had, which it cannot here.
    throw std::bad_alloc();
}

// Counted a stretch of at most 65,535 units at a time into a 16-bit sum, which the compiler
// keeps in vector lanes as wide as the units: through std::count_if's 64-bit count the
// measure of a 67 MB line took longer than finding its line breaks (docs/performance.md).
template <class TUnit>
std::size_t CountWide(const TUnit* units, std::size_t begin, std::size_t end) noexcept {
    if constexpr (sizeof(TUnit) == 1) {
        return 0;
    } else {
        constexpr std::size_t Piece = 0xFFFF;
        std::size_t count = 0;
        for (std::size_t at = begin; at < end; at += Piece) {
            const std::size_t stop = std::min(end, at + Piece);
            std::uint16_t piece = 0;
            for (std::size_t i = at; i < stop; ++i)
                piece = static_cast<std::uint16_t>(piece + (units[i] > 0xFF));
            count += piece;
        }
        return count;
    }
}

// Moves the units after `offset` over the breaks and NULs among them, and answers where lines
// end among the units kept.
template <class TString>
TLineRun::TEnds DropBreaks(TString& units, std::size_t offset, const TBreaks& breaks,
                           TLineRun::TBreakRule mode) {
    using TUnit = typename TString::value_type;
    TUnit* const text = units.data() + offset;
    if (units.size() - offset > std::numeric_limits<std::uint32_t>::max())
        ThrowTooLong();
    auto ends = ReservedString<TLineRun::TEnds>(breaks.Count);
    std::size_t kept = 0;
    ScanBreaks(
        text, units.size() - offset,
        [&](std::size_t begin, std::size_t end) {
            std::memmove(text + kept, text + begin, (end - begin) * sizeof(TUnit));
            kept += end - begin;
        },
        [&] { ends.push_back(static_cast<std::uint32_t>(kept)); });
    units.resize(offset + kept);
    // The room past the units kept (and their terminating NUL) is let go of: in a file made only
    // of line breaks it is the whole file, which its ends already take four times over.
    ReleasePages(units.data() + units.size() + 1,
                 (units.capacity() - units.size()) * sizeof(TUnit));
    if (mode == TLineRun::TBreakRule::Document && breaks.EndsLoneBreak)
        ends.pop_back();
    return ends;
}

} // namespace

template <class TString>
TLineRun::TRunOfText TLineRun::Made(TString units, std::size_t offset, TBreakRule mode) {
    using TUnit = typename TString::value_type;
    // Counted first, so that the ends are allocated once at their size.
    const TBreaks breaks = ScanBreaks(
        units.data() + offset, units.size() - offset, [](std::size_t, std::size_t) {}, [] {});
    std::shared_ptr<TLineRun> run(new TLineRun());
    if (breaks.Kept != units.size() - offset)
        run->FEnds = DropBreaks(units, offset, breaks, mode);
    run->FOffset = offset;
    run->FSize = units.size() - offset;
    if constexpr (sizeof(TUnit) == 1) {
        run->FNarrow = std::move(units);
    } else {
        run->FWide = std::move(units);
        run->FIsWide = true;
        run->CountWideUnits();
    }
    return {std::move(run), breaks.Any, breaks.EndsLoneBreak};
}

TLineRun::TRunOfText TLineRun::FromNarrow(std::string units, std::size_t offset, TBreakRule mode) {
    return Made(std::move(units), offset, mode);
}

TLineRun::TRunOfText TLineRun::FromWide(std::u16string units, TBreakRule mode) {
    return Made(std::move(units), 0, mode);
}

TLineRun::TRunOfText TLineRun::FromUnits(TNarrowOrWideUnits units, TBreakRule mode) {
    if (!units.IsWide())
        return FromNarrow(std::string(units.Narrow()), 0, mode);
    const std::u16string_view wide = units.Wide();
    if (!NeedsTwoBytes(wide))
        return FromNarrow(std::string(wide.begin(), wide.end()), 0, mode);
    return FromWide(std::u16string(wide), mode);
}

// The run is const to its holders only: every run is made here, as a mutable object.
std::string TLineRun::TakeRoom(std::shared_ptr<const TLineRun> run) {
    if (!run || run.use_count() != 1 || run->FIsWide)
        return {};
    std::string room = std::move(const_cast<TLineRun&>(*run).FNarrow);
    room.clear();
    return room;
}

TLineRun::TLineRun(std::string units, TEnds ends)
    : FNarrow(std::move(units))
    , FSize(FNarrow.size())
    , FEnds(std::move(ends)) {}

TLineRun::TLineRun(std::u16string units, TEnds ends)
    : FWide(std::move(units))
    , FSize(FWide.size())
    , FIsWide(true)
    , FEnds(std::move(ends)) {
    CountWideUnits();
}

TNarrowOrWideUnits TLineRun::Units(std::size_t begin, std::size_t end) const noexcept {
    if (FIsWide)
        return TNarrowOrWideUnits(std::u16string_view(FWide).substr(begin, end - begin));
    return TNarrowOrWideUnits(std::string_view(FNarrow).substr(FOffset + begin, end - begin));
}

void TLineRun::CountWideUnits() {
    FWideBefore.assign(1, 0);
    FWideBefore.reserve(FSize / Stretch + 1);
    for (std::size_t begin = 0; begin + Stretch <= FSize; begin += Stretch)
        FWideBefore.push_back(FWideBefore.back() + CountWide(FWide.data(), begin, begin + Stretch));
}

bool TLineRun::ScanWide(std::size_t begin, std::size_t end) const noexcept {
    return FIsWide && CountWide(FWide.data(), begin, end) > 0;
}

bool TLineRun::HasWideUnits(std::size_t begin, std::size_t end) const noexcept {
    if (!FIsWide || begin >= end)
        return false;
    const std::size_t first = (begin + Stretch - 1) / Stretch;
    const std::size_t last = end / Stretch;
    if (first >= last)
        return ScanWide(begin, end);
    return FWideBefore[last] > FWideBefore[first] || ScanWide(begin, first * Stretch) ||
           ScanWide(last * Stretch, end);
}
