#pragma once

#include "DisplayLine.h"
#include "IListBox.h"

#include <cstddef>
#include <string>
#include <vector>

// A list display held in memory as plain lines, for the headless tool and the tests. It keeps
// the list it is shown and builds the lines only when they are read: the commands show the
// list again after every person created, and building every line each time would make a
// session of n persons cost n * n lines.
class TMemoryListBox : public IListBox {
public:
    void ShowPersons(const TObjectList<TPersonne>& persons) override {
        FPersons = &persons;
        FStale = true;
    }

    // The lines of the list last shown. Read when asked, they are those it had when shown:
    // the commands show the list again after each change, and before they release it.
    const std::vector<std::u16string>& Items() const {
        if (FStale)
            Build();
        return FLines;
    }

    // How many lines were built over the display's life: what a session costs the display.
    std::size_t LinesBuilt() const noexcept { return FLinesBuilt; }

private:
    void Build() const {
        FLines.clear();
        for (const TPersonne* person : *FPersons)
            FLines.push_back(DisplayLine(*person));
        FLinesBuilt += FLines.size();
        FStale = false;
    }

    const TObjectList<TPersonne>* FPersons = nullptr;
    mutable std::vector<std::u16string> FLines;
    mutable bool FStale = false;
    mutable std::size_t FLinesBuilt = 0;
};
