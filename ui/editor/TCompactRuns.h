#pragma once

#include "TCompactText.h"
#include "TLines.h"

#include <cstddef>
#include <vector>

// Code units held as runs, each in the compact form that its own units allow: one byte a unit
// wherever every unit of a stretch is below U+0100. What a copy keeps of the text area: a
// document of tens of megabytes with a few characters above U+00FF is held at about its own
// size, where one run of two bytes a unit would take twice as much.
class TCompactRuns {
public:
    using TPosition = TLines::TPosition;

    TCompactRuns() = default;
    // The text between two positions (from <= to), lines joined with CR LF.
    TCompactRuns(const TLines& lines, TPosition from, TPosition to);

    const std::vector<TCompactText>& Runs() const noexcept { return FRuns; }
    std::size_t Size() const noexcept { return FSize; }
    bool IsEmpty() const noexcept { return FSize == 0; }
    // The units in one run: the run itself when there is only one.
    TCompactText Joined() const;

private:
    std::vector<TCompactText> FRuns;
    std::size_t FSize = 0;
};
