#pragma once

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class TAgeBox;
class TEdit;
class TListBox;
class TMasterButton;
template <class T> class TObjectList;
class TMultiView;
class TPersonne;
class TPrincipaleModel;
class TTextArea;

// The main window: the top bar of command buttons, the person list beside the document's
// text area, and the drawer with the inputs of a new person. Every control bears the name
// the commands and the tests know it by; its clicks run the commands of the window model.
class TfPrincipale : public QWidget {
public:
    explicit TfPrincipale(QWidget* parent = nullptr);
    ~TfPrincipale() override;

    // The window's person list, from creation to destruction.
    TObjectList<TPersonne>* listePersonne() const noexcept;

private:
    void BuildTopBar();
    void BuildContent();
    void BuildDrawer();
    void SetTabOrder();
    void SetMinimumSize();
    void ConnectEvents();
    template <class TButton>
    TButton* NewButton(QWidget* parent, const char* name, const QString& text);

    // Runs a command of the window model under the busy cursor.
    void Busy(void (TPrincipaleModel::*command)());
    void Button2Click();
    void btnSerialiserClick();
    void btnChargerClick();
    void btnEffacerClick();

    QWidget* Layout1;
    TMasterButton* btnMultiView;
    QPushButton* btnSerialiser;
    QPushButton* btnEffacer;
    QPushButton* btnCharger;
    QSplitter* Layout2;
    QWidget* Layout3;
    TListBox* ListBox1;
    QWidget* Layout4;
    TTextArea* memJSON;
    TMultiView* MultiView1;
    QGroupBox* gbPersonne;
    TEdit* eNom;
    TEdit* ePrenom;
    QLabel* lblAge;
    TAgeBox* eAge;
    QPushButton* Button2;

    std::unique_ptr<TPrincipaleModel> FModel;
};

// The one main window, from the moment the application creates it until it is destroyed.
extern TfPrincipale* fPrincipale;
