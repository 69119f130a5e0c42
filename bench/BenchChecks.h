#pragma once

#include "TObjectList.h"
#include "TPersonne.h"
#include "TPlainList.h"

// Whether a list read back holds exactly the persons and slots that were written; each
// benchmark checks its result once before it is timed, so that no fast wrong answer counts.
bool SameList(const TPlainList& read, const TPlainList& written);
bool SameList(const TObjectList<TPersonne>& read, const TPlainList& written);
