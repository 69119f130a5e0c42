#pragma once

#include "TPersonne.h"

#include <string>
#include <string_view>

// The room a row's name is decoded into, kept from row to row so that a million rows cost no
// allocation each: one buffer for a name of one byte a unit, one for a name of two.
struct TNameRoom {
    std::string Narrow;
    std::u16string Wide;
};

// The code units of a name given as UTF-8, in the form a person keeps them: a view of `bytes`
// themselves when they are ASCII, one byte a unit (Latin-1) in `room` when every character is
// below U+0100, UTF-16 in `room` otherwise. Strict: false when the bytes are not well-formed
// UTF-8, and `units` is then left as it was.
//
// Why not decode every name to UTF-16, as the person's own constructor takes it: the person then
// narrows it again, two passes and a buffer twice the size for a name that is nearly always
// ASCII or French. Measured at 1,000,000 persons (demo-json-cli serialiser, one core):
// the whole command took 167 ms warm and cold through UTF-16 and the window's "Créer", 144 and
// 141 ms this way (medians of 5 alternated runs, bench/cli_run; docs/performance.md).
bool NameUnits(std::string_view bytes, TNameRoom& room, TPersonne::TNameUnits& units);
