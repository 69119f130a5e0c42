#pragma once

#include "TCompactText.h"
#include "TNarrowOrWideUnits.h"

#include <optional>
#include <string>
#include <string_view>

// The text as 8-bit code units, each byte the unit of the same value, when every unit is below
// U+0100; nothing otherwise. What the readers read at both widths.
inline std::optional<std::string> NarrowText(std::u16string_view text) {
    const TCompactText compact{TNarrowOrWideUnits(text)};
    if (compact.View().IsWide())
        return std::nullopt;
    return std::string(compact.View().Narrow());
}
