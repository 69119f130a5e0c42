#pragma once

#include <exception>
#include <string>

// The message that the error box shows for an error: its own, or that of the innermost error
// of its chain when that one is not empty, with a full stop appended when its last character
// comes after "." in code order.
std::u16string ShownMessage(const std::exception& error);
