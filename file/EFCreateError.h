#pragma once

#include "Exception.h"

// Raised when the document file cannot be created or emptied for writing.
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};
