#pragma once

#include <cstdint>

// The options of the JSON conversion, each the number of its bit in a set of options
// (TJsonOptions).
enum TJsonOption : std::uint8_t {
    joIgnoreEmptyStrings = 0,
    joIgnoreEmptyArrays = 1,
    joDateIsUTC = 2,
    joDateFormatUnix = 3,
    joDateFormatISO8601 = 4,
    joDateFormatMongo = 5,
    joDateFormatParse = 6,
};
