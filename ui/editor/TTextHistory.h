#pragma once

#include "TLines.h"

#include <vector>

// The editor's undo and redo steps. Runs of typing and runs of erasing become one step
// each, as long as every edit starts where the previous one left the caret; a caret move, or
// any other kind of edit, ends the run.
class TTextHistory {
public:
    enum class TKind { Typing, Erasing, Other };

    // One edit: the text `Removed` at `From` was replaced by `Inserted`, which ends at
    // `InsertedEnd`. `RemovedEnd` is known once the edit has been undone.
    struct TEdit {
        TKind Kind = TKind::Other;
        TLines::TPosition From;
        TLines::TPosition InsertedEnd;
        TLines::TPosition RemovedEnd;
        // Held compactly: a whole document replaced costs its own size here, no more.
        TCompactText Removed;
        TCompactText Inserted;
        TLines::TPosition CaretBefore;
        TLines::TPosition AnchorBefore;
    };

    void Record(TEdit edit);
    void EndRun() noexcept { FRunOpen = false; }
    void Clear() noexcept;

    bool CanUndo() const noexcept { return !FUndo.empty(); }
    bool CanRedo() const noexcept { return !FRedo.empty(); }
    // Move the last step to the other side and hand it over, for the caller to apply it in
    // reverse (undo) or again (redo) and to note where its text ends.
    TEdit& Undo();
    TEdit& Redo();

private:
    static bool Merge(TEdit& last, const TEdit& edit);

    std::vector<TEdit> FUndo;
    std::vector<TEdit> FRedo;
    bool FRunOpen = false;
};
