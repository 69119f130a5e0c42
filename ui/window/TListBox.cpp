#include "TListBox.h"

#include "TPersonListModel.h"

#include <QItemSelectionModel>

TListBox::TListBox(QWidget* parent)
    : QListView(parent)
    , FPersons(new TPersonListModel(this)) {
    setModel(FPersons);
    // Every line has the same height, so the view never asks for the lines it does not show.
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
}

void TListBox::ShowPersons(const TObjectList<TPersonne>& persons) {
    FPersons->Show(persons);
    selectionModel()->clear();
}

void TListBox::Forget() {
    FPersons->Forget();
}
