#include "TPrincipaleModel.h"

#include "DocumentInRoom.h"
#include "TJson.h"
#include "TLargeBlockMemory.h"
#include "TextFile.h"

#include <cmath>

namespace {

// The number box holds whole numbers only; rounding half to even is what turns any value
// it could hold into an age. Worked out here rather than by setting the processor's rounding
// mode, which costs more than the rest of making a person.
std::int32_t RoundedAge(double value) {
    const bool tie = std::fabs(value - std::trunc(value)) == 0.5;
    return static_cast<std::int32_t>(tie ? 2.0 * std::round(value / 2.0) : std::round(value));
}

} // namespace

TPrincipaleModel::TPrincipaleModel(TPrincipaleControls controls, std::string fileName)
    : FControls(controls)
    , FFileName(std::move(fileName)) {}

TPrincipaleModel::~TPrincipaleModel() = default;

void TPrincipaleModel::FormCreate() {
    FListePersonne = std::make_unique<TObjectList<TPersonne>>(true);
}

void TPrincipaleModel::FormDestroy() {
    FListePersonne.reset();
}

void TPrincipaleModel::Button2Click() {
    const std::u16string_view prenom = FControls.ePrenom.Text();
    const std::int32_t age = RoundedAge(FControls.eAge.Value());
    const std::u16string_view nom = FControls.eNom.Text();
    // Made by the list itself, its names in the list's memory: a loaded list may not own its
    // persons, and the new person must not be lost when that list is cleared or released.
    TPersonne* person = FListePersonne->NewItem(nom, prenom, age);
    FListePersonne->Add(person);
    AfficherPersonnes();
}

void TPrincipaleModel::btnSerialiserClick() {
    std::string room = FControls.memJSON.ClearKeepingRoom();
    // A document of tens of megabytes becomes the text area's line without a copy, one byte a
    // code unit as it was written.
    FControls.memJSON.TakeNarrowText(DocumentInRoom(*FListePersonne, std::move(room)));
    FControls.memJSON.SaveToFile(FFileName);
}

void TPrincipaleModel::SerialiserFichier() const {
    FControls.memJSON.SaveNarrowToFile(FFileName, [this](const TextFile::TPieceSink& put) {
        TJson::WriteJson(*FListePersonne, DateOptions, put);
    });
}

void TPrincipaleModel::btnChargerClick() {
    if (!TextFile::Exists(FFileName))
        return;
    FControls.memJSON.LoadFromFile(FFileName);
    ChargerTexte();
}

void TPrincipaleModel::ChargerTexte() {
    // A document is one line, read where it stands, at the width it is held in, rather than
    // joined or widened into a copy of tens of megabytes.
    const TLines::TJoined document = FControls.memJSON.Joined();
    auto loaded = TJson::JsonToObject<TObjectList<TPersonne>>(document.View(), DateOptions);
    // The display may read the list lazily, so it moves to the new list before the previous
    // one is released.
    FListePersonne.swap(loaded);
    AfficherPersonnes();
    loaded.reset();
    // What the released list leaves beyond what the next load can use goes back now, not at
    // the end of the session.
    TLargeBlockMemory::GiveBackFreed();
}

void TPrincipaleModel::btnEffacerClick() {
    FListePersonne->Clear();
    FControls.memJSON.Clear();
    AfficherPersonnes();
}

void TPrincipaleModel::AfficherPersonnes() {
    FControls.ListBox1.ShowPersons(*FListePersonne);
}
