#pragma once

#include "TTextBoundaries.h"

// The editor's boundaries from Qt's Unicode tables: grapheme clusters from
// QTextBoundaryFinder, word runs from the characters' categories. Each query looks at a short
// window of the line around the column, never at the whole line, which may be tens of
// megabytes long.
TTextBoundaries QtTextBoundaries();
