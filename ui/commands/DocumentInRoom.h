#pragma once

#include "TObjectList.h"
#include "TPersonne.h"

#include <string>

// The list's document, written into `room` (a string emptied, whose capacity is what counts)
// where that room is large, else into a string of its own.
//
// Why: "Sérialiser en JSON" replaces the text area's document by a new one, most often of the
// very list that the old one was loaded from or saved as, so of the same size. A new string
// of tens of megabytes is fresh memory, each of its pages faulted in on first touch, and on a
// machine whose host takes back the guest's free memory each such page faults on the host as
// well; the old document's pages, written into again, are the process's already. And a new
// string is sized from an estimate that a document with many escaped letters outgrows, and is
// then copied whole, where the old document's room fits the same document exactly. At a million
// persons, after "Charger JSON" and two idle seconds, a second "Sérialiser en JSON" took
// 0.056-0.058 s of processor time in the old document's room and 0.08-0.20 s with a new string
// (bench_window_session, alternated, medians of three; docs/performance.md).
std::string DocumentInRoom(const TObjectList<TPersonne>& list, std::string room);
