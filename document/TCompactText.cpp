/*
 * Keeps text in narrow units when every code unit fits in a byte, otherwise in wide ones.
 */
#include "TCompactText.h"

#include <algorithm>

TCompactText::TCompactText(TUnits units) {
    if (!units.IsWide()) {
        FNarrowUnits = units.Narrow();
        return;
    }
    const std::u16string_view wide = units.Wide();
    // A single U+0153 keeps the whole text wide; U+00E9 still narrows, and so does empty text.
    FIsWide = std::any_of(wide.begin(), wide.end(), [](char16_t unit) { return unit > 0xFF; });
    if (FIsWide)
        FWideUnits = wide;
    else
        FNarrowUnits.assign(wide.begin(), wide.end());
}
