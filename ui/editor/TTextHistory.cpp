#include "TTextHistory.h"

#include <utility>

void TTextHistory::Record(Edit edit) {
    FRedo.clear();
    const bool runs = edit.kind != Kind::Other;
    if (!(FRunOpen && runs && !FUndo.empty() && Merge(FUndo.back(), edit)))
        FUndo.push_back(std::move(edit));
    FRunOpen = runs;
}

void TTextHistory::Clear() noexcept {
    FUndo.clear();
    FRedo.clear();
    FRunOpen = false;
}

TTextHistory::Edit& TTextHistory::Undo() {
    FRunOpen = false;
    FRedo.push_back(std::move(FUndo.back()));
    FUndo.pop_back();
    return FRedo.back();
}

TTextHistory::Edit& TTextHistory::Redo() {
    FRunOpen = false;
    FUndo.push_back(std::move(FRedo.back()));
    FRedo.pop_back();
    return FUndo.back();
}

bool TTextHistory::Merge(Edit& last, const Edit& edit) {
    if (last.kind != edit.kind || edit.CaretBefore != last.InsertedEnd)
        return false;
    if (edit.kind == Kind::Typing) {
        if (!edit.Removed.empty())
            return false;
        last.Inserted += edit.Inserted;
        last.InsertedEnd = edit.InsertedEnd;
        return true;
    }
    if (edit.From == last.From) { // Delete after Delete: the text after grows the step
        last.Removed += edit.Removed;
    } else { // Backspace after Backspace: the text before does
        last.Removed.insert(0, edit.Removed);
        last.From = last.InsertedEnd = edit.From;
    }
    return true;
}
