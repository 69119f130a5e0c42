#pragma once

#include <string>

// A single-line edit, as the commands see it: its text, as typed.
class IEdit {
public:
    virtual ~IEdit() = default;
    virtual std::u16string Text() const = 0;
};
