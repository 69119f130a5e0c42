#pragma once

#include "IEdit.h"

#include <string>
#include <string_view>

// An edit held in memory, for the headless tool and the tests.
class TMemoryEdit : public IEdit {
public:
    std::u16string_view Text() const override { return FText; }
    // Into the room the edit already has: the tool sets a million names one after the other.
    void SetText(std::u16string_view text) { FText.assign(text); }

private:
    std::u16string FText;
};
