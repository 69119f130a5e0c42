#pragma once

#include "TMemoryControls.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "TPrincipaleModel.h"

#include <string>
#include <vector>

// The main window's commands over its five controls held in memory, from FormCreate to
// FormDestroy: what the tests and the fuzzers drive as a user drives the window.
class TMemoryWindow {
public:
    // Over "demo.json" in the current folder, or over the file `fileName` names.
    explicit TMemoryWindow(std::string fileName = "demo.json");
    ~TMemoryWindow();
    TMemoryWindow(const TMemoryWindow&) = delete;
    TMemoryWindow& operator=(const TMemoryWindow&) = delete;

    TMemoryControls& Controls() noexcept { return FControls; }
    const TMemoryControls& Controls() const noexcept { return FControls; }
    TPrincipaleModel& Model() noexcept { return FModel; }
    const TPrincipaleModel& Model() const noexcept { return FModel; }

    // "Créer" with the three inputs typed in.
    void Create(std::u16string nom, std::u16string prenom, double age);
    // The lines the list display shows.
    const std::vector<std::u16string>& Shown() const { return FControls.ListBox1.Items(); }
    // The document of the window's list, as "Sérialiser en JSON" shows and writes it.
    std::u16string Document() const;

private:
    TMemoryControls FControls;
    TPrincipaleModel FModel;
};
