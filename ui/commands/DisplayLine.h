#pragma once

#include "TPersonne.h"

#include <string>

// The line that shows a person in the list display: "Martin Lea (7)".
std::u16string DisplayLine(const TPersonne& person);
