#pragma once

#include "IEdit.h"

// An edit held in memory, for the headless tool and the tests.
class TMemoryEdit : public IEdit {
public:
    std::u16string Text() const override { return FText; }
    void SetText(std::u16string text) { FText = std::move(text); }

private:
    std::u16string FText;
};
