#pragma once

#include "TNarrowOrWideUnits.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Code units of one width without their line breaks, and the places among them where lines
// end: the storage that the text area's lines are views of. A run never changes once made, so
// that any number of blocks share it and an edit of a long line costs the same wherever it
// lands: the edit makes a small new run and leaves this one alone.
//
// A line end is a position of four bytes: a file of nothing but line breaks is as many lines
// as bytes, and must load in a few times its size.
class TLineRun {
public:
    using TEnds = std::vector<std::uint32_t>;

    // How the breaks of a text end lines: in a whole document a final lone CR or LF ends no
    // line (a final CR LF does, and leaves an empty last line); in inserted text every break
    // ends one.
    enum class TBreakRule { Document, Inserted };

    // The text's units from `offset` on become the run, held in the string itself: NULs are
    // dropped and the units moved over the breaks, in place. `HasLines` tells whether the text
    // held anything but NULs, `EndsLoneBreak` whether the last of it is a CR or LF that is not
    // a CR LF's (whose line end a whole document drops).
    struct TRunOfText {
        std::shared_ptr<const TLineRun> Run;
        bool HasLines = false;
        bool EndsLoneBreak = false;
    };
    static TRunOfText FromNarrow(std::string units, std::size_t offset, TBreakRule mode);
    static TRunOfText FromWide(std::u16string units, TBreakRule mode);
    // A copy of the units (narrowed when every unit allows it).
    static TRunOfText FromUnits(TNarrowOrWideUnits units, TBreakRule mode);
    // The string of a narrow run that nothing else holds, emptied with its room kept, for a new
    // text to be written into; an empty string for any other run. The run is gone either way.
    static std::string TakeRoom(std::shared_ptr<const TLineRun> run);
    // Units and ends already free of breaks, as a merge of blocks gathers them.
    TLineRun(std::string units, TEnds ends);
    TLineRun(std::u16string units, TEnds ends);

    std::size_t Size() const noexcept { return FSize; }
    bool IsWide() const noexcept { return FIsWide; }
    // Units [begin, end).
    TNarrowOrWideUnits Units(std::size_t begin, std::size_t end) const noexcept;
    const TEnds& Ends() const noexcept { return FEnds; }
    // True when a unit of U+0100 or above lies in [begin, end): answered from counts per
    // stretch of units, so that a long wide run split anywhere is not scanned whole.
    bool HasWideUnits(std::size_t begin, std::size_t end) const noexcept;

private:
    TLineRun() = default;
    template <class TString>
    static TRunOfText Made(TString units, std::size_t offset, TBreakRule mode);
    void CountWideUnits();
    bool ScanWide(std::size_t begin, std::size_t end) const noexcept;

    std::string FNarrow;
    std::u16string FWide;
    std::size_t FOffset = 0;
    std::size_t FSize = 0;
    bool FIsWide = false;
    TEnds FEnds;
    // For a wide run: how many units of U+0100 or above come before each stretch.
    std::vector<std::size_t> FWideBefore;
};
