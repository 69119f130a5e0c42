#pragma once

#include "TObjectList.h"
#include "TPersonne.h"

class TMemoryWindow;

// The round trip of a person list through its document, the property the tests and the
// fuzzers hold every list to. Each answers the first part of it that breaks, in words, or
// nullptr when the round trip holds.

// Writing the list and loading what was written gives a list of the same flag, count and
// capacity, whose document is the one written.
const char* RoundTripFault(const TObjectList<TPersonne>& list);

// The same through the window: the list's own round trip holds, and "Sérialiser en JSON" then
// "Charger JSON" give back the same list, in the encoding the text area had.
const char* SaveAndReloadFault(TMemoryWindow& window);
