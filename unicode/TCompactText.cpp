/*
 * Picks one of two strings to hold the units, leaving the other empty.
 */
#include "TCompactText.h"

TCompactText::TCompactText(TNarrowOrWideUnits units) {
    if (!units.IsWide()) {
        FNarrowUnits = units.Narrow();
        return;
    }
    const std::u16string_view wide = units.Wide();
    // A wide view may hold only units below U+0100, which then narrow without loss.
    FIsWide = NeedsTwoBytes(wide);
    if (FIsWide)
        FWideUnits = wide;
    else
        FNarrowUnits.assign(wide.begin(), wide.end());
}

TCompactText::TCompactText(std::u16string units) {
    FIsWide = NeedsTwoBytes(units);
    if (FIsWide)
        FWideUnits = std::move(units);
    else
        FNarrowUnits.assign(units.begin(), units.end());
}
