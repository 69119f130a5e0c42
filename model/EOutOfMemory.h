#pragma once

#include "Exception.h"

// Raised when the person list would need more than 2,147,483,647 slots.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory()
        : Exception(u"Mémoire insuffisante") {}
};
