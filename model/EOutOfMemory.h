#pragma once

#include "Exception.h"

// Raised when memory runs out, and when the person list would need more slots than it may
// have: 536,870,912 (TObjectList::MaxSlots). The document's format comes from a 32-bit program,
// whose slots take four bytes each: that many fill its whole 2 GiB of address space.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory()
        : Exception(u"Mémoire insuffisante") {}
};
