#pragma once

#include "IListBox.h"

#include <QListView>

class TPersonListModel;

// The list display: one line per person of the window's list, nothing selected after each
// change of the list.
class TListBox : public QListView, public IListBox {
public:
    explicit TListBox(QWidget* parent = nullptr);

    void ShowPersons(const TObjectList<TPersonne>& persons) override;
    // Stops reading the list it shows, which is about to be released.
    void Forget();

private:
    TPersonListModel* FPersons;
};
