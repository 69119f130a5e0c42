#pragma once

#include "TObjectList.h"
#include "TPersonne.h"
#include "TPrincipaleControls.h"

#include <memory>
#include <string>

// The main window's state and its four commands, free of any toolkit so that the real
// window and the command-line tool run the very same code. No command catches an error:
// a failure ends the command where it happens, and the steps before it stay done.
class TPrincipaleModel {
public:
    explicit TPrincipaleModel(TPrincipaleControls controls, std::string fileName = "demo.json");
    ~TPrincipaleModel();

    void FormCreate();
    void FormDestroy();
    void Button2Click();       // "Créer"
    void btnSerialiserClick(); // "Sérialiser en JSON"
    void btnChargerClick();    // "Charger JSON"
    void btnEffacerClick();    // "Effacer cas"
    // The end of "Charger JSON" once the text area holds the document: the list rebuilt from
    // the text replaces the window's. For a document that comes from elsewhere than the
    // file, as the tool's standard input.
    void ChargerTexte();
    // "Sérialiser en JSON" for a front end that shows no document, as the tool: the same bytes
    // in the same file, written as the document is made, which is never held whole; the text
    // area is left as it is.
    void SerialiserFichier() const;

    // The window's person list; present from FormCreate to FormDestroy.
    TObjectList<TPersonne>* listePersonne() const noexcept { return FListePersonne.get(); }

private:
    void AfficherPersonnes();

    TPrincipaleControls FControls;
    std::string FFileName;
    std::unique_ptr<TObjectList<TPersonne>> FListePersonne;
};
