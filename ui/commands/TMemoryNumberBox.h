#pragma once

#include "INumberBox.h"

// A number box held in memory, for the headless tool and the tests.
class TMemoryNumberBox : public INumberBox {
public:
    double Value() const override { return FValue; }
    void SetValue(double value) { FValue = value; }

private:
    double FValue = 0;
};
