#pragma once

#include "DisplayLine.h"
#include "IListBox.h"

#include <string>
#include <vector>

// A list display held in memory as plain lines, for the headless tool and the tests.
class TMemoryListBox : public IListBox {
public:
    void ShowPersons(const TObjectList<TPersonne>& persons) override {
        FLines.clear();
        for (const TPersonne* person : persons)
            FLines.push_back(DisplayLine(*person));
    }
    const std::vector<std::u16string>& Items() const noexcept { return FLines; }

private:
    std::vector<std::u16string> FLines;
};
