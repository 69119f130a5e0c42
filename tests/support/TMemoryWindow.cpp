/*
 * Works the main window's model with no real window: it fills the in-memory inputs, then calls the
 * model's own click handler.
 */
#include "TMemoryWindow.h"

#include "TJson.h"

// FControls is declared before FModel, so it already exists when its view is passed.
TMemoryWindow::TMemoryWindow(std::string fileName)
    : FModel(FControls.View(), std::move(fileName)) {
    FModel.FormCreate();
}

TMemoryWindow::~TMemoryWindow() {
    FModel.FormDestroy();
}

void TMemoryWindow::Create(std::u16string nom, std::u16string prenom, double age) {
    FControls.eNom.SetText(std::move(nom));
    FControls.ePrenom.SetText(std::move(prenom));
    FControls.eAge.SetValue(age);
    FModel.Button2Click();
}

std::u16string TMemoryWindow::Document() const {
    return TNarrowOrWideUnits(
               std::string_view(TJson::ObjectToJsonString(*FModel.listePersonne(), DateOptions)))
        .ToU16String();
}
