#pragma once

// How a forked child of a test ended (see TChildProcess): Done, or the step that went another
// way. 1 is TChildProcess::Threw.
enum TChildStatus : int {
    Done = 0,
    LimitRefused = 2, // the process's limit could not be set
    CreateFailed,
    ClearFailed,
    NotEmptied,
    ReloadFailed,
    OutOfMemory, // "Mémoire insuffisante"
    Added,
    OtherError,
};
