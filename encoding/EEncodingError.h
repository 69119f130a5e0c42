#pragma once

#include "Exception.h"

// Raised when a file's bytes are not well formed in the encoding its mark names.
class EEncodingError : public Exception {
public:
    using Exception::Exception;
};
