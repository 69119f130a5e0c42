#pragma once

#include "Exception.h"

// Raised when the document file exists but cannot be opened for reading.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};
