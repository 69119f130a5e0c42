#include "TTextHistory.h"

#include <utility>

void TTextHistory::record(Edit edit) {
    fRedo.clear();
    const bool runs = edit.kind != Kind::Other;
    if (!(fRunOpen && runs && !fUndo.empty() && merge(fUndo.back(), edit)))
        fUndo.push_back(std::move(edit));
    fRunOpen = runs;
}

void TTextHistory::clear() noexcept {
    fUndo.clear();
    fRedo.clear();
    fRunOpen = false;
}

TTextHistory::Edit& TTextHistory::undo() {
    fRunOpen = false;
    fRedo.push_back(std::move(fUndo.back()));
    fUndo.pop_back();
    return fRedo.back();
}

TTextHistory::Edit& TTextHistory::redo() {
    fRunOpen = false;
    fUndo.push_back(std::move(fRedo.back()));
    fRedo.pop_back();
    return fUndo.back();
}

bool TTextHistory::merge(Edit& last, const Edit& edit) {
    if (last.kind != edit.kind || edit.caretBefore != last.insertedEnd)
        return false;
    if (edit.kind == Kind::Typing) {
        if (!edit.removed.empty())
            return false;
        last.inserted += edit.inserted;
        last.insertedEnd = edit.insertedEnd;
        return true;
    }
    if (edit.from == last.from) { // Delete after Delete: the text after grows the step
        last.removed += edit.removed;
    } else { // Backspace after Backspace: the text before does
        last.removed.insert(0, edit.removed);
        last.from = last.insertedEnd = edit.from;
    }
    return true;
}
