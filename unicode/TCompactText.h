#pragma once

#include "TNarrowOrWideUnits.h"

#include <string>
#include <utility>

// Code units owned in the compact form of TNarrowOrWideUnits: one byte each when every unit is
// below U+0100, two otherwise. What the editor keeps of an edit for its undo: a whole document
// removed or pasted is held at its own size.
class TCompactText {
public:
    TCompactText() = default;
    // A copy of the units, narrow when all of them allow it.
    explicit TCompactText(TNarrowOrWideUnits units);
    // Units already narrow, taken as they are.
    explicit TCompactText(std::string narrowUnits) noexcept
        : FNarrowUnits(std::move(narrowUnits)) {}
    // UTF-16 units, taken as they are when some unit needs two bytes, else copied narrow.
    explicit TCompactText(std::u16string units);

    TNarrowOrWideUnits View() const noexcept {
        return FIsWide ? TNarrowOrWideUnits(std::u16string_view(FWideUnits))
                       : TNarrowOrWideUnits(std::string_view(FNarrowUnits));
    }
    std::size_t Size() const noexcept { return View().Size(); }
    bool IsEmpty() const noexcept { return Size() == 0; }

private:
    std::string FNarrowUnits;
    std::u16string FWideUnits;
    bool FIsWide = false;
};
