#pragma once

#include <string_view>

// A single-line edit, as the commands see it: its text, as typed, valid until the edit changes.
// A view, so that a person made from the inputs copies its names once, into the list.
class IEdit {
public:
    virtual ~IEdit() = default;
    virtual std::u16string_view Text() const = 0;
};
