#pragma once

#include "Exception.h"

// Raised by the loader when true or false stands where no Boolean is expected.
class EInvalidCast : public Exception {
public:
    using Exception::Exception;
};
