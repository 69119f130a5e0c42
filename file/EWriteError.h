#pragma once

#include "Exception.h"

// Raised when the system accepts fewer bytes than were asked to be written.
class EWriteError : public Exception {
public:
    using Exception::Exception;
};
