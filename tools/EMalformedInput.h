#pragma once

#include <stdexcept>

// A line of standard input that is not a person; the message is French and names the line.
class EMalformedInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
