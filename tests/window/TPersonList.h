#pragma once

#include "TObjectList.h"
#include "TPersonne.h"

// The list that the list display's tests show.
using TPersonList = TObjectList<TPersonne>;
