#pragma once

#include "TCompactText.h"
#include "TPersonne.h"

#include <string>

// The line that shows a person in the list display: "Martin Lea (7)".
std::u16string DisplayLine(const TPersonne& person);
// The same line held one byte a unit when both names are, as the display reads it.
TCompactText DisplayText(const TPersonne& person);
