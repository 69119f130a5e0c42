#pragma once

#include "TTextBoundaries.h"

// The editor's boundaries from Qt's Unicode tables: grapheme clusters and words from
// QTextBoundaryFinder (so "l'été" and "3.14" are one word each, and each ideograph is a word),
// the kind of what lies between word boundaries from the characters' categories. Each query
// looks at a short window of the line around the column, never at the whole line, which may
// be tens of megabytes long.
TTextBoundaries QtTextBoundaries();
