#include "TTextHistory.h"

#include <string>
#include <utility>

namespace {

// The two runs one after the other, as narrow as they allow. A run of typing or erasing is
// joined again at each key: it is only as long as what one person types or erases in a row.
TCompactText Joined(TNarrowOrWideUnits first, TNarrowOrWideUnits second) {
    if (first.IsWide() || second.IsWide()) {
        std::u16string joined;
        joined.reserve(first.Size() + second.Size());
        first.AppendTo(joined);
        second.AppendTo(joined);
        return TCompactText(TNarrowOrWideUnits(joined));
    }
    std::string joined;
    joined.reserve(first.Size() + second.Size());
    joined.append(first.Narrow()).append(second.Narrow());
    return TCompactText(TNarrowOrWideUnits(joined));
}

} // namespace

void TTextHistory::Record(TEdit edit) {
    FRedo.clear();
    const bool runs = edit.Kind != TKind::Other;
    if (!(FRunOpen && runs && !FUndo.empty() && Merge(FUndo.back(), edit)))
        FUndo.push_back(std::move(edit));
    FRunOpen = runs;
}

void TTextHistory::Clear() noexcept {
    FUndo.clear();
    FRedo.clear();
    FRunOpen = false;
}

TTextHistory::TEdit& TTextHistory::Undo() {
    FRunOpen = false;
    FRedo.push_back(std::move(FUndo.back()));
    FUndo.pop_back();
    return FRedo.back();
}

TTextHistory::TEdit& TTextHistory::Redo() {
    FRunOpen = false;
    FUndo.push_back(std::move(FRedo.back()));
    FRedo.pop_back();
    return FUndo.back();
}

bool TTextHistory::Merge(TEdit& last, const TEdit& edit) {
    if (last.Kind != edit.Kind || edit.CaretBefore != last.InsertedEnd)
        return false;
    if (edit.Kind == TKind::Typing) {
        if (!edit.Removed.IsEmpty())
            return false;
        last.Inserted = Joined(last.Inserted.View(), edit.Inserted.View());
        last.InsertedEnd = edit.InsertedEnd;
        return true;
    }
    if (edit.From == last.From) { // Delete after Delete: the text after grows the step
        last.Removed = Joined(last.Removed.View(), edit.Removed.View());
    } else { // Backspace after Backspace: the text before does
        last.Removed = Joined(edit.Removed.View(), last.Removed.View());
        last.From = last.InsertedEnd = edit.From;
    }
    return true;
}
