#pragma once

#include "PlainPerson.h"
#include "TObjectList.h"
#include "TPersonne.h"

// Whether a list read back holds exactly the persons and slots that were written; each
// benchmark checks its result once before it is timed, so that no fast wrong answer counts.
bool SameList(const PlainList& read, const PlainList& written);
bool SameList(const TObjectList<TPersonne>& read, const PlainList& written);
