#pragma once

#include "Lines.h"

#include <string>
#include <vector>

// The editor's undo and redo steps. Runs of typing and runs of erasing become one step
// each, as long as every edit starts where the previous one left the caret; a caret move, or
// any other kind of edit, ends the run.
class TTextHistory {
public:
    enum class Kind { Typing, Erasing, Other };

    // One edit: the text `removed` at `from` was replaced by `inserted`, which ends at
    // `insertedEnd`. `removedEnd` is known once the edit has been undone.
    struct Edit {
        Kind kind = Kind::Other;
        Lines::Position from;
        Lines::Position insertedEnd;
        Lines::Position removedEnd;
        std::u16string removed;
        std::u16string inserted;
        Lines::Position caretBefore;
        Lines::Position anchorBefore;
    };

    void record(Edit edit);
    void endRun() noexcept { fRunOpen = false; }
    void clear() noexcept;

    bool canUndo() const noexcept { return !fUndo.empty(); }
    bool canRedo() const noexcept { return !fRedo.empty(); }
    // Move the last step to the other side and hand it over, for the caller to apply it in
    // reverse (undo) or again (redo) and to note where its text ends.
    Edit& undo();
    Edit& redo();

private:
    static bool merge(Edit& last, const Edit& edit);

    std::vector<Edit> fUndo;
    std::vector<Edit> fRedo;
    bool fRunOpen = false;
};
