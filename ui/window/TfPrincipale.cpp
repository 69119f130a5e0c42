#include "TfPrincipale.h"

#include "TAgeBox.h"
#include "TApplication.h"
#include "TBusyCursor.h"
#include "TEdit.h"
#include "TListBox.h"
#include "TMasterButton.h"
#include "TMultiView.h"
#include "TPrincipaleControls.h"
#include "TPrincipaleModel.h"
#include "TStyleBook.h"
#include "TTextArea.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>

TfPrincipale* fPrincipale = nullptr;

namespace {

constexpr int TopBarHeight = 57;
constexpr int Margin = 5;
constexpr int ButtonHeight = TopBarHeight - 2 * Margin;
static_assert(TStyleBook::CommandButton.height() == ButtonHeight);
constexpr int ListWidth = 265;
constexpr int SplitterWidth = 8;
constexpr int MinimumColumn = 20;

// An invisible container whose one control fills it.
QWidget* NewContainer(QWidget* parent, const char* name, QWidget* control) {
    auto* container = new QWidget(parent);
    container->setObjectName(QLatin1String(name));
    container->setMinimumWidth(MinimumColumn);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    control->setParent(container);
    layout->addWidget(control);
    return container;
}

// The bar's labels were measured in narrow fonts. In a wider one (DejaVu Sans, the usual font
// on Linux) a label that would be cut is condensed just enough to fit its button.
void CondenseToFit(QPushButton* button) {
    button->ensurePolished();
    QStyleOptionButton option;
    option.initFrom(button);
    const QString label = button->text();
    option.text = label;
    const int room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    const int needed = button->fontMetrics().horizontalAdvance(label);
    if (needed <= room)
        return;
    // Glyph advances round to whole pixels, so the first guess may still be a little wide.
    QFont font = button->font();
    for (int stretch = 100 * room / needed; stretch >= QFont::ExtraCondensed; --stretch) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(label) <= room)
            break;
    }
    button->setFont(font);
}

template <class TControl> TControl* Named(TControl* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

TfPrincipale::TfPrincipale(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("fPrincipale"));
    setWindowTitle(QStringLiteral("Démo Sérialisation d'objet en JSON"));
    resize(651, 417);
    new TStyleBook(this);
    BuildTopBar();
    BuildContent();
    BuildDrawer();
    SetTabOrder();
    SetMinimumSize();
    ConnectEvents();
    FModel = std::make_unique<TPrincipaleModel>(
        TPrincipaleControls{*eNom, *ePrenom, *eAge, *ListBox1, memJSON->Lines()});
    FModel->FormCreate();
}

// The list display lets go of the list before FormDestroy releases it.
TfPrincipale::~TfPrincipale() {
    ListBox1->Forget();
    FModel->FormDestroy();
}

TObjectList<TPersonne>* TfPrincipale::listePersonne() const noexcept {
    return FModel->listePersonne();
}

// From the left: the drawer's button, then "Sérialiser en JSON", "Effacer cas" and
// "Charger JSON", each 10 after the previous one (two margins of 5).
void TfPrincipale::BuildTopBar() {
    Layout1 = Named(new QWidget(this), "Layout1");
    Layout1->setFixedHeight(TopBarHeight);
    btnMultiView = NewButton<TMasterButton>(Layout1, "btnMultiView", QStringLiteral("+"));
    btnSerialiser =
        NewButton<QPushButton>(Layout1, "btnSerialiser", QStringLiteral("Sérialiser en JSON"));
    btnEffacer = NewButton<QPushButton>(Layout1, "btnEffacer", QStringLiteral("Effacer cas"));
    btnCharger = NewButton<QPushButton>(Layout1, "btnCharger", QStringLiteral("Charger JSON"));
    btnMultiView->setFixedSize(49, ButtonHeight);
    // The plus sign says nothing when read aloud: the button is named after what it shows.
    btnMultiView->setAccessibleName(QStringLiteral("Création d'une personne"));
    for (QPushButton* button : {btnSerialiser, btnEffacer, btnCharger}) {
        button->setFixedSize(TStyleBook::CommandButton);
        CondenseToFit(button);
    }
    // Fixed places rather than a layout: a window manager that makes the window narrower than
    // its minimum then cuts the last buttons off instead of pushing them over each other.
    int x = Margin;
    QPushButton* const bar[] = {btnMultiView, btnSerialiser, btnEffacer, btnCharger};
    for (QPushButton* button : bar) {
        button->move(x, Margin);
        x += button->width() + 2 * Margin;
    }
    Layout1->setMinimumWidth(x - Margin);
}

// The list column keeps its width when the window is resized; the text area takes the rest.
void TfPrincipale::BuildContent() {
    Layout2 = Named(new QSplitter(Qt::Horizontal, this), "Layout2");
    ListBox1 = Named(new TListBox, "ListBox1");
    memJSON = Named(new TTextArea, "memJSON");
    // Neither has a label to be named after.
    ListBox1->setAccessibleName(QStringLiteral("Liste des personnes"));
    memJSON->setAccessibleName(QStringLiteral("Document JSON"));
    Layout3 = NewContainer(Layout2, "Layout3", ListBox1);
    Layout4 = NewContainer(Layout2, "Layout4", memJSON);
    Layout2->addWidget(Layout3);
    Layout2->addWidget(Layout4);
    Layout2->setHandleWidth(SplitterWidth);
    Layout2->setChildrenCollapsible(false);
    Layout2->setStretchFactor(0, 0);
    Layout2->setStretchFactor(1, 1);
    Layout2->setSizes({ListWidth, width() - ListWidth - SplitterWidth});
    Layout2->handle(1)->setObjectName(QStringLiteral("Splitter1"));

    auto* client = new QVBoxLayout(this);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(Layout1);
    client->addWidget(Layout2);
}

// The inputs stand at fixed places in the group box; the first name comes before the last
// name in the tab order although it stands below it.
void TfPrincipale::BuildDrawer() {
    MultiView1 = Named(new TMultiView(this, Layout1), "MultiView1");
    gbPersonne = Named(new QGroupBox(QStringLiteral("Création d'une personne")), "gbPersonne");
    MultiView1->SetContent(gbPersonne);
    MultiView1->SetMasterButton(btnMultiView);

    eNom = Named(new TEdit(gbPersonne), "eNom");
    eNom->setGeometry(16, 24, 209, 22);
    eNom->setPlaceholderText(QStringLiteral("Nom"));
    eNom->setAccessibleName(QStringLiteral("Nom"));
    ePrenom = Named(new TEdit(gbPersonne), "ePrenom");
    ePrenom->setGeometry(16, 56, 209, 22);
    ePrenom->setPlaceholderText(QStringLiteral("Prénom"));
    ePrenom->setAccessibleName(QStringLiteral("Prénom"));
    lblAge = Named(new QLabel(QStringLiteral("Age"), gbPersonne), "lblAge");
    lblAge->setGeometry(16, 90, 33, 17);
    eAge = Named(new TAgeBox(gbPersonne), "eAge");
    eAge->setGeometry(48, 88, 49, 22);
    lblAge->setBuddy(eAge);
    Button2 = NewButton<QPushButton>(gbPersonne, "Button2", QStringLiteral("Créer"));
    Button2->setGeometry(16, 120, 209, 41);
}

// The whole top bar, and below it room for the open drawer's every input, with as much space
// under the last one as on their left, and the drawer's margin under the group box.
void TfPrincipale::SetMinimumSize() {
    const QRect inputs = gbPersonne->childrenRect();
    const int drawer = inputs.bottom() + 1 + inputs.left() + TMultiView::ContentMargin;
    const QSize least(Layout1->minimumWidth(), TopBarHeight + drawer);
    setMinimumSize(layout()->minimumSize().expandedTo(least));
}

// Per container: "Charger JSON", "Effacer cas", "Sérialiser en JSON", the drawer's button
// (the reverse of their places); the list, the text area; in the drawer the first name, the
// last name, the age, "Créer".
void TfPrincipale::SetTabOrder() {
    QWidget* const order[] = {btnCharger, btnEffacer, btnSerialiser, btnMultiView, ListBox1,
                              memJSON,    ePrenom,    eNom,          eAge,         Button2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TfPrincipale::ConnectEvents() {
    connect(Button2, &QPushButton::clicked, this, &TfPrincipale::Button2Click);
    connect(btnSerialiser, &QPushButton::clicked, this, &TfPrincipale::btnSerialiserClick);
    connect(btnCharger, &QPushButton::clicked, this, &TfPrincipale::btnChargerClick);
    connect(btnEffacer, &QPushButton::clicked, this, &TfPrincipale::btnEffacerClick);
}

// A button takes the focus when pressed, so that the control that had it (the age box being
// typed in) gives it up before the command runs. Return and Enter press the focused button,
// as Space does; Qt's buttons do so of themselves only in a dialog.
template <class TButton>
TButton* TfPrincipale::NewButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = Named(new TButton(text, parent), name);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(true);
    return button;
}

// The busy cursor goes before the error box shows, so the box is answered with the usual one.
void TfPrincipale::Busy(void (TPrincipaleModel::*command)()) {
    const TBusyCursor busy;
    (FModel.get()->*command)();
}

// The new person's line comes last: the list is scrolled to it, so that it is in view once the
// drawer is closed, if not already.
void TfPrincipale::Button2Click() {
    TApplication::Guarded([this] {
        Busy(&TPrincipaleModel::Button2Click);
        ListBox1->scrollToBottom();
    });
}

void TfPrincipale::btnSerialiserClick() {
    TApplication::Guarded([this] { Busy(&TPrincipaleModel::btnSerialiserClick); });
}

void TfPrincipale::btnChargerClick() {
    TApplication::Guarded([this] { Busy(&TPrincipaleModel::btnChargerClick); });
}

void TfPrincipale::btnEffacerClick() {
    TApplication::Guarded([this] { Busy(&TPrincipaleModel::btnEffacerClick); });
}
