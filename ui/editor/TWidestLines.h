#pragma once

#include "TLines.h"

#include <cstddef>
#include <functional>
#include <vector>

// The greatest of a measure taken over every line, kept as the lines are edited without
// measuring them all again. The text area's measure (the first column from which a line's end
// shows) costs a layout of the line's end, and a text may hold millions of lines: the few
// greatest measures are kept with their lines, every other line is known to measure at most a
// bound, and a measure never exceeds the line's length, so a line no longer than the bound is
// not measured at all. Only an edit that leaves the bound above every kept line measures the
// lines again.
class TWidestLines {
public:
    // A line's measure: at most its length in code units.
    using TMeasure = std::function<std::size_t(std::size_t line)>;

    explicit TWidestLines(const TLines& lines);

    // The measure by default is the line's length.
    void SetMeasure(TMeasure measure);
    // Every line measured afresh: after the lines were replaced or the measure changed. With a
    // slice, only its first lines at once, the others as MeasureMore asks.
    void Remeasure();
    // The same, after the measure changed but not the lines.
    void RemeasureSameLines();
    // Lines [first, oldLast] became lines [first, newLast].
    void Edited(std::size_t first, std::size_t oldLast, std::size_t newLast);

    // A measure may cost a line's layout, and millions of lines would hold up their view: with
    // a slice of lines, the view measures them a slice at a time between other work, and the
    // lines not yet measured count as long as the longest of them until then.
    void SetSlice(std::size_t lines) noexcept { FSlice = lines; }
    bool Pending() const noexcept { return FNext != None && FNext < FLines.Count(); }
    void MeasureMore();

    // While lines are pending, a bound that no measure exceeds.
    std::size_t Widest() const noexcept;

private:
    struct TKept {
        std::size_t Line = 0;
        std::size_t Measure = 0;
    };

    // The number of lines kept with their measure.
    static constexpr std::size_t Kept = 16;

    void Offer(std::size_t line);
    void Settle() noexcept;
    std::size_t MeasureOf(std::size_t line) const;

    const TLines& FLines;
    TMeasure FMeasure;
    std::vector<TKept> FKept;
    std::size_t FRest = 0;  // every line not kept measures at most this
    std::size_t FSlice = 0; // no slices: every line at once
    // Lines from FNext on are not measured yet, and none is longer than FPendingLength.
    static constexpr std::size_t None = std::size_t(-1);
    std::size_t FNext = None;
    std::size_t FPendingLength = 0;
    // No line is longer, once known: lines that shrink leave it as it was.
    std::size_t FLongest = 0;
    bool FLongestKnown = false;
};
