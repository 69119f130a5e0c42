#pragma once

#include <exception>
#include <string>

// The message that the error box shows for an error: the innermost non-empty message, with
// a full stop appended when its last character comes after "." in code order.
std::u16string ShownMessage(const std::exception& error);
