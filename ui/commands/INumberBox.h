#pragma once

// A number box, as the commands see it: its value.
class INumberBox {
public:
    virtual ~INumberBox() = default;
    virtual double Value() const = 0;
};
