#pragma once

#include <cstdint>

// The options of the JSON conversion, as bits of a set. The commands always pass
// DateOptions (the value 20); the person list holds no dates, so no option changes
// what is written or read.
enum TJsonOption : std::uint8_t {
    joIgnoreEmptyStrings = 0,
    joIgnoreEmptyArrays = 1,
    joDateIsUTC = 2,
    joDateFormatUnix = 3,
    joDateFormatISO8601 = 4,
    joDateFormatMongo = 5,
    joDateFormatParse = 6,
};

using TJsonOptions = std::uint32_t;

constexpr TJsonOptions DateOptions = (1u << joDateIsUTC) | (1u << joDateFormatISO8601);
static_assert(DateOptions == 20);
