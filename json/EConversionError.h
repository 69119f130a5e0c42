#pragma once

#include "Exception.h"

// Raised by the loader when a value cannot be converted for its field.
class EConversionError : public Exception {
public:
    using Exception::Exception;
};
