#pragma once

#include "TObjectList.h"
#include "TPersonne.h"

// The list display, as the commands see it. ShowPersons replaces every line: afterwards the
// display holds DisplayLine(p) for each person p that the list's enumerator visits, in
// order, and no line is selected. A display may keep the list and build its lines lazily,
// so that a million persons cost nothing up front; it is given the list again after every
// change of the list, and before the list it shows is released.
class IListBox {
public:
    virtual ~IListBox() = default;
    virtual void ShowPersons(const TObjectList<TPersonne>& persons) = 0;
};
