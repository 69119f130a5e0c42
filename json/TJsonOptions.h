#pragma once

#include "TJsonOption.h"

#include <cstdint>

// A set of options of the JSON conversion, one bit for each. The commands always pass
// DateOptions (the value 20); the person list holds no dates, so no option changes what is
// written or read.
using TJsonOptions = std::uint32_t;

constexpr TJsonOptions DateOptions = (1u << joDateIsUTC) | (1u << joDateFormatISO8601);
static_assert(DateOptions == 20);
