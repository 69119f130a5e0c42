#pragma once

#include "TLineRun.h"

#include <cstddef>
#include <memory>

// A stretch of the text area's content: units [Begin, End) of a run with the run's line ends
// [FirstEnd, LastEnd), which lie among those units. Blocks of the same run share it, so that
// splitting a long line around an edit copies none of it.
struct TLineBlock {
    std::shared_ptr<const TLineRun> Run;
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t FirstEnd = 0;
    std::size_t LastEnd = 0;
    bool HasWideUnits = false;
};
