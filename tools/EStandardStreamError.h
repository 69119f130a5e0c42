#pragma once

#include "Exception.h"

// Raised when the system fails the tool's standard input or output. A reader that went away
// (a closed pipe) needs no word: that error's message is empty.
class EStandardStreamError : public Exception {
public:
    using Exception::Exception;
};
