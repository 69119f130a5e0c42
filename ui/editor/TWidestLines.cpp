/*
 * Finds the greatest measure from a few kept lines, a bound on the other measured lines and a
 * length bound on pending ones. Remeasuring empties these and passes lines through Offer, at once
 * or in slices that advance FNext. Edited renumbers the kept lines and offers the changed ones, so
 * FLines must already hold the new text when it is called.
 */
#include "TWidestLines.h"

#include <algorithm>

TWidestLines::TWidestLines(const TLines& lines)
    : FLines(lines) {}

void TWidestLines::SetMeasure(TMeasure measure) {
    FMeasure = std::move(measure);
    Remeasure();
}

void TWidestLines::Remeasure() {
    FLongestKnown = false;
    RemeasureSameLines();
}

void TWidestLines::RemeasureSameLines() {
    FKept.clear();
    FRest = 0;
    FNext = 0;
    FPendingLength = 0;
    if (FSlice == 0) {
        for (; FNext < FLines.Count(); ++FNext)
            Offer(FNext);
        Settle();
        return;
    }
    if (!FLongestKnown) {
        FLongest = 0;
        for (std::size_t line = 0; line < FLines.Count(); ++line)
            FLongest = std::max(FLongest, FLines.LineLength(line));
        FLongestKnown = true;
    }
    FPendingLength = FLongest;
    MeasureMore();
}

void TWidestLines::MeasureMore() {
    if (!Pending())
        return;
    const std::size_t end = std::min(FLines.Count(), FNext + std::max<std::size_t>(1, FSlice));
    for (; FNext < end; ++FNext)
        Offer(FNext);
    Settle();
}

void TWidestLines::Settle() noexcept {
    if (!Pending()) {
        // With None here, every line number is below FNext, so later edits measure their lines at
        // once.
        FNext = None;
        FPendingLength = 0;
    }
}

// Edited lines not measured yet stay so, as pending lines; the lines after them move.
void TWidestLines::Edited(std::size_t first, std::size_t oldLast, std::size_t newLast) {
    std::erase_if(FKept, [first, oldLast](const TKept& kept) {
        return kept.Line >= first && kept.Line <= oldLast;
    });
    for (TKept& kept : FKept)
        if (kept.Line > oldLast)
            kept.Line = kept.Line - oldLast + newLast;
    if (FNext != None && FNext > oldLast)
        FNext = FNext - oldLast + newLast;
    else if (FNext != None && FNext > first)
        FNext = newLast + 1;
    for (std::size_t line = first; line <= newLast && line < FLines.Count(); ++line) {
        // Raised for measured lines too, since RemeasureSameLines reuses FLongest as the pending
        // bound without reading the lengths again.
        FLongest = std::max(FLongest, FLines.LineLength(line));
        if (line < FNext)
            Offer(line);
        else
            FPendingLength = std::max(FPendingLength, FLines.LineLength(line));
    }
    Settle();
    // The bound may stand for lines that have shrunk since: the widest is then measured again.
    if (FRest > 0 && std::none_of(FKept.begin(), FKept.end(),
                                  [this](const TKept& kept) { return kept.Measure >= FRest; }))
        RemeasureSameLines();
}

std::size_t TWidestLines::Widest() const noexcept {
    std::size_t widest = std::max(FRest, FPendingLength);
    for (const TKept& kept : FKept)
        widest = std::max(widest, kept.Measure);
    return widest;
}

// A line joins the kept ones when it measures more than the bound; the least of them then makes
// room, and the bound rises to its measure.
void TWidestLines::Offer(std::size_t line) {
    if (FLines.LineLength(line) <= FRest)
        return;
    const std::size_t measure = MeasureOf(line);
    if (measure <= FRest)
        return;
    if (FKept.size() < Kept) {
        FKept.push_back({line, measure});
        return;
    }
    const auto least =
        std::min_element(FKept.begin(), FKept.end(),
                         [](const TKept& a, const TKept& b) { return a.Measure < b.Measure; });
    // With a full list whose least measure is 40 and a bound of 30, a measure of 35 only lifts the
    // bound to 35, while 50 replaces the 40 and lifts the bound to 40.
    if (measure <= least->Measure) {
        FRest = measure;
        return;
    }
    FRest = least->Measure;
    *least = {line, measure};
}

std::size_t TWidestLines::MeasureOf(std::size_t line) const {
    return std::min(FLines.LineLength(line), FMeasure ? FMeasure(line) : FLines.LineLength(line));
}
