/*
 * Drives the main window with clicks and keys as a user would, then compares three places that
 * must agree: the rows and text on screen, the list of persons behind them, and the bytes of
 * demo.json. Persons enter either through the drawer's inputs or from a file written before the
 * load button is clicked, and leave through the serialise button. The helpers at the top carry out
 * these user steps, and the expected documents serve both as input files and as expected output.
 * The layout tests share one set of numbers, based on a window of 651 by 417. Each test counts on
 * starting with an empty list and no demo.json.
 */
#include "QtText.h"
#include "TAgeBox.h"
#include "TEdit.h"
#include "TListBox.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "TTextArea.h"
#include "support/QtFiles.h"
#include "support/TWindowTestCase.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Documents as "Sérialiser en JSON" writes them. (Raw string literals would confuse moc.)
const QByteArray OnePerson = "{\"ownsObjects\":true,\"listHelper\":[1],\"items\":["
                             "{\"nom\":\"Roy\",\"prenom\":\"Anne\",\"age\":30}]}";
const QByteArray TwoPersons = "{\"ownsObjects\":true,\"listHelper\":[2],\"items\":["
                              "{\"nom\":\"Martin\",\"prenom\":\"Paul\",\"age\":42},"
                              "{\"nom\":\"Durand\",\"prenom\":\"Zo\\u00E9\",\"age\":7}]}";
// The items array has four entries, the last one null, while listHelper says 3. The loading test
// expects three rows and a capacity of 4 from it, so the null stands for a free slot and not for a
// person.
const QByteArray ThreePersons = "{\"ownsObjects\":true,\"listHelper\":[3],\"items\":["
                                "{\"nom\":\"Martin\",\"prenom\":\"Paul\",\"age\":42},"
                                "{\"nom\":\"Durand\",\"prenom\":\"Zo\\u00E9\",\"age\":7},"
                                "{\"nom\":\"Petit\",\"prenom\":\"L\\u00E9a\",\"age\":31},null]}";
// A QString, unlike the documents above, because it is compared with the text area's content and
// not with the file's bytes.
const QString EmptyList = QStringLiteral("{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}");

// Reads what is displayed, not the file, so a test can tell apart a document that was shown and
// one that was written.
QString Document(const QWidget& window) {
    return ToQString(Control<TTextArea>(window, "memJSON")->Lines().Text());
}

// A press on the shade, far from the drawer.
bool DrawerClosed(QWidget& window) {
    QWidget* drawer = Control(window, "MultiView1");
    Click(&window, QPoint(window.width() - 20, window.height() - 20));
    // Events keep running until the drawer is hidden. On a timeout the result is false, so callers
    // wrap the call in QVERIFY and stop there.
    return QTest::qWaitFor([drawer] { return !drawer->isVisible(); });
}

// The button's caption fits in the room its style leaves for it.
bool ShowsWholeCaption(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    // The style takes its frame and padding off the button's rectangle, so the caption is measured
    // against the room left for text and not against the full width.
    const QRect room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return button.fontMetrics().horizontalAdvance(button.text()) <= room.width();
}

// No two of the named controls overlap, in the window's coordinates.
bool Apart(const QWidget& window, std::initializer_list<const char*> names) {
    QList<QRect> places;
    for (const char* name : names) {
        const QWidget* control = Control(window, name);
        // The controls can have different parents, so their own positions are not comparable until
        // mapped to the window.
        places << QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
    }
    // Each pair is tested once, as j starts after i. Rectangles that merely touch pass: one at x 0
    // with width 10 ends at pixel 9 and does not intersect one that starts at 10.
    for (qsizetype i = 0; i < places.size(); ++i)
        for (qsizetype j = i + 1; j < places.size(); ++j)
            if (places[i].intersects(places[j]))
                return false;
    return true;
}

// The document of `count` persons, Martin 0 to Martin count - 1, each as old as its row.
QByteArray ManyPersons(int count) {
    QByteArray items;
    // The comma goes before every person but the first, so a count of 2 gives ages 0 and 1 with
    // one comma between them, and a count of 0 gives an empty array.
    for (int age = 0; age < count; ++age)
        items += (age ? "," : "") + QByteArray("{\"nom\":\"Martin\",\"prenom\":\"\",\"age\":") +
                 QByteArray::number(age) + '}';
    return "{\"ownsObjects\":true,\"listHelper\":[" + QByteArray::number(count) + "],\"items\":[" +
           items + "]}";
}

// The row is wholly in the list's view.
bool InView(const TListBox& list, int row) {
    // A row that is partly scrolled out does not count, since the viewport must contain its whole
    // rectangle.
    return list.viewport()->rect().contains(list.visualRect(list.model()->index(row, 0)));
}

// Replaces the whole text of an edit as the user does: click, select all, type.
void Retype(QWidget* edit, const QString& text) {
    Click(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Needed for an empty `text`: typing nothing over the selection would leave the old content in
    // place.
    QTest::keyClick(edit, Qt::Key_Backspace);
    Type(edit, text);
}

// "Créer" from typed inputs, the age typed last and not confirmed with Enter.
void Create(QWidget& window, const QString& nom, const QString& prenom, const QString& age) {
    // The drawer has to be open for these clicks, and every caller opens it first. The inputs keep
    // their text afterwards, so each one is retyped and a second call does not add to the first
    // call's text.
    Retype(Control(window, "eNom"), nom);
    Retype(Control(window, "ePrenom"), prenom);
    Retype(Control(window, "eAge"), age);
    // The age box still holds unconfirmed typing at this point, so the tests also prove that the
    // click takes the new age and not the previous one.
    Click(Control(window, "Button2"));
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name, which then runs once for each row. Q_OBJECT in a source file is why the moc
// output is included at the end.
class TfPrincipaleTest : public TWindowTestCase {
    Q_OBJECT

private slots:
    void start_showsCaptionSizeAndEmptyState() {
        QCOMPARE(Window().windowTitle(), QStringLiteral("Démo Sérialisation d'objet en JSON"));
        QCOMPARE(Window().size(), QSize(651, 417));
        // Checks the list of persons itself; the rows on screen are checked separately below, as
        // the two could differ.
        QCOMPARE(Fixture().Window().listePersonne()->Count(), 0);
        QVERIFY(Fixture().Window().listePersonne()->OwnsObjects());
        QVERIFY(Rows(Window()).isEmpty());
        QVERIFY(Document(Window()).isEmpty());
        QVERIFY(!Window().styleSheet().isEmpty());
    }

    void controls_haveTheirNamesParentsAndTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("value");
        auto row = [](const char* name, const char* parent, const char* property = "",
                      const QString& value = {}) {
            // The control's name is also the row's tag, so a failure names the control. Without a
            // property, the row checks only that the control exists and who its parent is.
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                << QByteArray(property) << value;
        };
        row("Layout1", "fPrincipale");
        row("btnSerialiser", "Layout1", "text", QStringLiteral("Sérialiser en JSON"));
        row("btnEffacer", "Layout1", "text", QStringLiteral("Effacer cas"));
        row("btnCharger", "Layout1", "text", QStringLiteral("Charger JSON"));
        row("btnMultiView", "Layout1", "text", QStringLiteral("+"));
        row("Layout2", "fPrincipale");
        row("Layout3", "Layout2");
        row("ListBox1", "Layout3");
        row("Splitter1", "Layout2");
        row("Layout4", "Layout2");
        row("memJSON", "Layout4");
        row("StyleBook1", "fPrincipale");
        row("MultiView1", "fPrincipale");
        row("gbPersonne", "MultiView1", "title", QStringLiteral("Création d'une personne"));
        row("eNom", "gbPersonne", "placeholderText", QStringLiteral("Nom"));
        row("ePrenom", "gbPersonne", "placeholderText", QStringLiteral("Prénom"));
        row("lblAge", "gbPersonne", "text", QStringLiteral("Age"));
        row("eAge", "gbPersonne", "text", QStringLiteral("0"));
        row("Button2", "gbPersonne", "text", QStringLiteral("Créer"));
    }
    void controls_haveTheirNamesParentsAndTexts() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QByteArray, property);
        QFETCH(QString, value);
        // Searched as QObject and not as QWidget, so a named object that is no widget would be
        // found too.
        auto* control = Window().findChild<QObject*>(name);
        QVERIFY(control);
        // This is the direct parent, so moving a control into another container fails here even if
        // it looks the same on screen.
        QCOMPARE(control->parent()->objectName(), parent);
        if (!property.isEmpty())
            QCOMPARE(control->property(property.constData()).toString(), value);
    }

    void controls_haveTheirKinds() {
        QVERIFY(Control<TEdit>(Window(), "eNom"));
        QVERIFY(Control<TEdit>(Window(), "ePrenom"));
        QVERIFY(Control<TAgeBox>(Window(), "eAge"));
        QVERIFY(Control<TListBox>(Window(), "ListBox1"));
        QVERIFY(Control<TTextArea>(Window(), "memJSON"));
        QVERIFY(Control<QSplitter>(Window(), "Layout2"));
        QVERIFY(Control<QGroupBox>(Window(), "gbPersonne"));
        // A label that took focus would add a stop to the drawer's Tab order, which the Tab test
        // lists without it.
        QCOMPARE(Control(Window(), "lblAge")->focusPolicy(), Qt::NoFocus);
        // StrongFocus takes focus by click and by Tab; the Tab and Enter tests depend on the
        // latter.
        for (const char* button :
             {"btnSerialiser", "btnEffacer", "btnCharger", "btnMultiView", "Button2"})
            QCOMPARE(Control<QPushButton>(Window(), button)->focusPolicy(), Qt::StrongFocus);
    }

    void topBar_labelsAreNeverCut() {
        // The remaining button of the bar, btnMultiView, has its caption checked in the minimum
        // size test.
        for (const char* name : {"btnSerialiser", "btnEffacer", "btnCharger"})
            QVERIFY2(ShowsWholeCaption(*Control<QPushButton>(Window(), name)), name);
    }

    // At its minimum size nothing overlaps and nothing is cut: the bar's buttons side by side
    // with their whole captions, the list beside the text area, the open drawer's inputs.
    void minimumSize_showsEveryControlWhole() {
        // The request is far too small on purpose: the window has to stop at its minimum. The new
        // size can arrive late, hence the retrying comparison.
        Window().resize(1, 1);
        QTRY_COMPARE(Window().size(), Window().minimumSize());
        // The width is the right edge of btnCharger, 310 + 113 = 423, plus 5. In the height of
        // 239, 57 is the top bar, 161 the lower edge of Button2 in its group (120 + 41), and 5 the
        // gap under the group's frame. A change to those places changes this sum.
        QCOMPARE(Window().minimumSize(), QSize(428, 57 + 161 + 16 + 5));
        QVERIFY(Apart(Window(), {"btnMultiView", "btnSerialiser", "btnEffacer", "btnCharger"}));
        for (const char* name : {"btnMultiView", "btnSerialiser", "btnEffacer", "btnCharger"})
            QVERIFY2(ShowsWholeCaption(*Control<QPushButton>(Window(), name)), name);
        QVERIFY(Apart(Window(), {"ListBox1", "memJSON"}));
        // The same 20 pixels are the least width that the splitter test expects for either side.
        QVERIFY(Control(Window(), "memJSON")->width() >= 20);
        QVERIFY(OpenDrawer(Window()));
        // The label is left out because it would fail: from x 16 with width 33 its last pixel is
        // 48, which is also the first pixel of eAge.
        QVERIFY(Apart(Window(), {"eNom", "ePrenom", "eAge", "Button2"}));
        // The inputs are children of the group box, so their geometry and its contents rectangle
        // share one coordinate system and need no mapping.
        const QRect box = Control(Window(), "gbPersonne")->contentsRect();
        for (const char* name : {"eNom", "ePrenom", "lblAge", "eAge", "Button2"})
            QVERIFY2(box.contains(Control(Window(), name)->geometry()), name);
        // The label's box meets the age box's edge by a pixel; its text stops short of it.
        auto* label = Control<QLabel>(Window(), "lblAge");
        QVERIFY(label->x() + label->fontMetrics().horizontalAdvance(label->text()) <
                Control(Window(), "eAge")->x());
        // The group box's frame is drawn whole, its bottom edge clear of the window's.
        QWidget* group = Control(Window(), "gbPersonne");
        const QPoint bottom =
            group->mapTo(&Window(), QPoint(group->width() / 2, group->height() - 1));
        // At the minimum height of 239 the frame's last line is at y 233, which leaves rows 234 to
        // 238 below it.
        QCOMPARE(bottom.y(), Window().height() - 1 - 5);
        const QImage shot = Window().grab().toImage();
        // Compares the frame's bottom line with the pixel three rows lower, inside the gap: the
        // line must be darker. Image pixels are read with window coordinates, so this relies on a
        // device pixel ratio of 1.
        QVERIFY(qGray(shot.pixel(bottom)) < qGray(shot.pixel(bottom + QPoint(0, 3))));
    }

    // A window manager that ignores the minimum makes the window narrower still: the bar's
    // buttons keep their places, the last ones cut off by the window's edge.
    void belowMinimumWidth_barButtonsKeepTheirPlaces() {
        Window().setMinimumSize(1, 1); // 0 would give the layout's minimum back
        Window().resize(300, 417);
        QTRY_COMPARE(Window().size(), QSize(300, 417));
        QVERIFY(Apart(Window(), {"btnMultiView", "btnSerialiser", "btnEffacer", "btnCharger"}));
        // These are the places the buttons have at full width. In a window 300 wide btnEffacer
        // ends exactly at the edge, 187 + 113, and btnCharger at 310 lies wholly outside;
        // squeezing them to fit would break the comparison.
        QCOMPARE(Control(Window(), "btnMultiView")->geometry(), QRect(5, 5, 49, 47));
        QCOMPARE(Control(Window(), "btnSerialiser")->geometry(), QRect(64, 5, 113, 47));
        QCOMPARE(Control(Window(), "btnEffacer")->geometry(), QRect(187, 5, 113, 47));
        QCOMPARE(Control(Window(), "btnCharger")->geometry(), QRect(310, 5, 113, 47));
    }

    // Places relative to a container: the table's positions and sizes.
    void controls_standInTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("place");
        auto row = [](const char* name, const char* container, QRect place) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(container)
                                << place;
        };
        // The numbers depend on each other: 57 + 360 is the window's height of 417, and 265 + 8 +
        // 378 its width of 651. Changing one means changing its neighbours, here and in the resize
        // and splitter tests.
        row("Layout1", "fPrincipale", {0, 0, 651, 57});
        row("btnMultiView", "Layout1", {5, 5, 49, 47});
        row("btnSerialiser", "Layout1", {64, 5, 113, 47});
        row("btnEffacer", "Layout1", {187, 5, 113, 47});
        row("btnCharger", "Layout1", {310, 5, 113, 47});
        row("Layout2", "fPrincipale", {0, 57, 651, 360});
        row("ListBox1", "Layout2", {0, 0, 265, 360});
        row("Splitter1", "Layout2", {265, 0, 8, 360});
        row("memJSON", "Layout2", {273, 0, 378, 360});
        row("eNom", "gbPersonne", {16, 24, 209, 22});
        row("ePrenom", "gbPersonne", {16, 56, 209, 22});
        row("lblAge", "gbPersonne", {16, 90, 33, 17});
        row("eAge", "gbPersonne", {48, 88, 49, 22});
        row("Button2", "gbPersonne", {16, 120, 209, 41});
    }
    void controls_standInTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, place);
        QWidget* control = Window().findChild<QWidget*>(name);
        // findChild looks only at descendants, so the window would not be found by its own name
        // and is handled apart.
        QWidget* within = container == Window().objectName()
                              ? &Window()
                              : Window().findChild<QWidget*>(container);
        QVERIFY(control && within);
        // Mapping is needed because the container is not always the direct parent: ListBox1 sits
        // in Layout3, but its place is given within Layout2.
        QCOMPARE(QRect(control->mapTo(within, QPoint(0, 0)), control->size()), place);
    }

    void resize_keepsTopBarHeightAndListWidth_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(900, 600);
        QTest::newRow("smaller") << QSize(560, 300);
    }
    void resize_keepsTopBarHeightAndListWidth() {
        QFETCH(QSize, size);
        Window().resize(size);
        QTRY_COMPARE(Window().size(), size);
        QCOMPARE(Control(Window(), "Layout1")->geometry(), QRect(0, 0, size.width(), 57));
        // The list keeps its width and the text area takes the rest: at 900 by 600 the list is 265
        // by 543 and the text area 627 by 543.
        QCOMPARE(Control(Window(), "ListBox1")->size(), QSize(265, size.height() - 57));
        QCOMPARE(Control(Window(), "memJSON")->size(),
                 QSize(size.width() - 265 - 8, size.height() - 57));
    }

    void splitter_dragResizesListColumnWithinLimits_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("listWidth");
        // The list starts 265 wide, so the result is 265 plus the distance, 305 here. The two rows
        // of 600 pixels go past the ends and must stop at 20 and at 623, which leaves 20 for the
        // other side.
        QTest::newRow("right by 40") << 40 << 305;
        QTest::newRow("left by 100") << -100 << 165;
        QTest::newRow("fully left") << -600 << 20;
        QTest::newRow("fully right") << 600 << 651 - 8 - 20;
    }
    void splitter_dragResizesListColumnWithinLimits() {
        QFETCH(int, distance);
        QFETCH(int, listWidth);
        QWidget* handle = Control(Window(), "Splitter1");
        QCOMPARE(handle->cursor().shape(), Qt::SplitHCursor);
        // In the window's coordinates: the handle moves under the pointer while dragged.
        const QPoint from = handle->mapTo(&Window(), handle->rect().center());
        const QPoint to = from + QPoint(distance, 0);
        QTest::mousePress(&Window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&Window(), to);
        QTest::mouseRelease(&Window(), Qt::LeftButton, {}, to);
        // Measured on the two columns and not on the controls in them; together with the handle's
        // 8 pixels they must still fill 651.
        QCOMPARE(Control(Window(), "Layout3")->width(), listWidth);
        QCOMPARE(Control(Window(), "Layout4")->width(), 651 - 8 - listWidth);
    }

    // The top bar is reached with the drawer closed: while it is open the keyboard stays in it.
    void tab_followsEachContainersOrder_data() {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("drawerOpen");
        // The bar is walked from right to left, from x 310 down to 5. In the drawer ePrenom comes
        // before eNom although it stands below it, so the order cannot be read off the positions.
        QTest::newRow("top bar") << QStringList{"btnCharger", "btnEffacer", "btnSerialiser",
                                                "btnMultiView"}
                                 << false;
        QTest::newRow("drawer") << QStringList{"ePrenom", "eNom", "eAge", "Button2"} << true;
    }
    void tab_followsEachContainersOrder() {
        QFETCH(QStringList, order);
        QFETCH(bool, drawerOpen);
        if (drawerOpen)
            QVERIFY(OpenDrawer(Window()));
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid during the call.
        QWidget* first = Control(Window(), order.front().toLatin1().constData());
        first->setFocus(Qt::OtherFocusReason);
        // The focus is checked before each Tab, so the first pass confirms the starting point. The
        // Tab after the last control is sent, but where it leads is not checked.
        for (const QString& name : order) {
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }

    void creer_appendsThePersonTypedAndShowsIt() {
        QVERIFY(OpenDrawer(Window()));
        Create(Window(), QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("42"));
        QCOMPARE(Rows(Window()), QStringList{QStringLiteral("Martin Léa (42)")});
        // The row shows only formatted text, so the age is also read from the stored person.
        const TPersonne* person = *Fixture().Window().listePersonne()->begin();
        QCOMPARE(person->Age(), 42);
        // The inputs and the drawer stay as they were.
        QCOMPARE(Control<QLineEdit>(Window(), "eNom")->text(), QStringLiteral("Martin"));
        QCOMPARE(Control<QLineEdit>(Window(), "ePrenom")->text(), QStringLiteral("Léa"));
        QCOMPARE(Control<QLineEdit>(Window(), "eAge")->text(), QStringLiteral("42"));
        QVERIFY(Control(Window(), "MultiView1")->isVisible());
    }

    // The new person comes last, far below what the list showed: the list is scrolled to it,
    // and it is there to see once the drawer closes.
    void creer_withALongList_showsTheNewRow() {
        // The file must exist before the click that loads it. Its persons fill rows 0 to 99, so
        // the two created later are rows 100 and 101.
        WriteBytes(Fixture().FilePath("demo.json"), ManyPersons(100));
        Click(Control(Window(), "btnCharger"));
        auto* list = Control<TListBox>(Window(), "ListBox1");
        QCOMPARE(list->model()->rowCount(), 100);
        // Starting at the top matters: otherwise the new row might be in view without any
        // scrolling by the window.
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QVERIFY(OpenDrawer(Window()));
        Create(Window(), QStringLiteral("Roy"), QStringLiteral("Anne"), QStringLiteral("30"));
        QCOMPARE(Rows(Window()).back(), QStringLiteral("Roy Anne (30)"));
        QVERIFY(InView(*list, 100));
        // The second person is added with the list already scrolled down, to show that the view
        // follows each addition and not just the first.
        Create(Window(), QStringLiteral("Petit"), QStringLiteral("Léa"), QStringLiteral("31"));
        QVERIFY(InView(*list, 101));
        QVERIFY(DrawerClosed(Window()));
        QVERIFY(InView(*list, 101));
        QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    }

    // Return and the keypad's Enter press the focused button, as Space does.
    void enter_onAFocusedButton_pressesIt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        for (const char* button :
             {"btnCharger", "btnEffacer", "btnSerialiser", "btnMultiView", "Button2"}) {
            // Each of the five buttons gets two rows. The keypad's Enter is a key of its own and
            // carries the keypad modifier, so handling Return alone would fail half the table.
            QTest::addRow("%s, Return", button)
                << QString::fromLatin1(button) << Qt::Key_Return << Qt::KeyboardModifiers{};
            QTest::addRow("%s, keypad Enter", button)
                << QString::fromLatin1(button) << Qt::Key_Enter
                << Qt::KeyboardModifiers{Qt::KeypadModifier};
        }
    }
    void enter_onAFocusedButton_pressesIt() {
        QFETCH(QString, button);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        // Written for every row, though only btnCharger reads it. The serialise row never loads
        // it, so its list is empty and the document shown is the empty one.
        WriteBytes(Fixture().FilePath("demo.json"), OnePerson);
        const bool inDrawer = button == QLatin1String("Button2");
        if (inDrawer)
            QVERIFY(OpenDrawer(Window()));
        auto* pressed = Control<QPushButton>(Window(), button.toLatin1().constData());
        pressed->setFocus(Qt::TabFocusReason);
        // The spy and the error watch must both exist before the key is sent, or they would miss
        // what it causes.
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        TErrorBoxWatch errors;
        QTest::keyClick(pressed, key, modifiers);
        // Exactly one click: a key handled both by the button and by something else would count
        // twice.
        QCOMPARE(clicks.size(), 1);
        QVERIFY(errors.AllShown().isEmpty());
        if (button == QLatin1String("btnCharger"))
            QCOMPARE(Rows(Window()), QStringList{QStringLiteral("Roy Anne (30)")});
        if (button == QLatin1String("btnSerialiser"))
            QCOMPARE(Document(Window()), EmptyList);
        if (button == QLatin1String("btnMultiView"))
            QVERIFY(Control(Window(), "MultiView1")->isVisible());
        // With untouched inputs the row is an empty name, a space, an empty first name, a space
        // and the default age, hence two spaces before "(0)".
        if (inDrawer)
            QCOMPARE(Rows(Window()), QStringList{QStringLiteral("  (0)")});
    }

    void creer_twiceWithEmptyInputs_showsTwoEqualLines() {
        QVERIFY(OpenDrawer(Window()));
        Click(Control(Window(), "Button2"));
        Click(Control(Window(), "Button2"));
        // Equal persons are both kept, and empty names are accepted.
        QCOMPARE(Rows(Window()), (QStringList{QStringLiteral("  (0)"), QStringLiteral("  (0)")}));
    }

    void serialiser_writesTheListsDocumentAndShowsIt() {
        QVERIFY(OpenDrawer(Window()));
        Create(Window(), QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("42"));
        Create(Window(), QStringLiteral("Durand"), QStringLiteral("Zoé"), QStringLiteral("7"));
        QVERIFY(DrawerClosed(Window()));
        Click(Control(Window(), "btnSerialiser"));
        QCOMPARE(ReadBytes(Fixture().FilePath("demo.json")), TwoPersons);
        QCOMPARE(Document(Window()), QString::fromLatin1(TwoPersons));
    }

    void charger_readsTheFileIntoANewList() {
        WriteBytes(Fixture().FilePath("demo.json"), ThreePersons);
        Click(Control(Window(), "btnCharger"));
        QCOMPARE(Rows(Window()),
                 (QStringList{QStringLiteral("Martin Paul (42)"), QStringLiteral("Durand Zoé (7)"),
                              QStringLiteral("Petit Léa (31)")}));
        // Three persons but room for four, as the null entry in the file counts towards the
        // capacity.
        QCOMPARE(Fixture().Window().listePersonne()->Capacity(), 4);
        // The text area shows the file as it was read, with its escapes and the null entry, while
        // the rows above show the decoded é.
        QCOMPARE(Document(Window()), QString::fromLatin1(ThreePersons));
    }

    void charger_withoutFile_changesNothing() {
        QVERIFY(OpenDrawer(Window()));
        // A person is created first so that "nothing changed" can be told from a list that was
        // emptied.
        Create(Window(), QStringLiteral("Roy"), QStringLiteral("Anne"), QStringLiteral("30"));
        QVERIFY(DrawerClosed(Window()));
        TErrorBoxWatch errors;
        Click(Control(Window(), "btnCharger"));
        QCOMPARE(Rows(Window()), QStringList{QStringLiteral("Roy Anne (30)")});
        // A missing file is passed over in silence, unlike a malformed one, which brings up a
        // message box.
        QVERIFY(errors.AllShown().isEmpty());
    }

    void effacer_emptiesListAndTextAndKeepsTheFile() {
        WriteBytes(Fixture().FilePath("demo.json"), TwoPersons);
        Click(Control(Window(), "btnCharger"));
        // Taken after loading, to prove that clearing empties this same list object. If it were
        // replaced, the first comparison after the click would end the test before the old pointer
        // is used.
        TObjectList<TPersonne>* loaded = Fixture().Window().listePersonne();
        Click(Control(Window(), "btnEffacer"));
        QCOMPARE(Fixture().Window().listePersonne(), loaded);
        QCOMPARE(loaded->Count(), 0);
        QVERIFY(Rows(Window()).isEmpty());
        QVERIFY(Document(Window()).isEmpty());
        QCOMPARE(ReadBytes(Fixture().FilePath("demo.json")), TwoPersons);
    }

    void error_malformedFile_showsTheMessageAndTheWindowGoesOn() {
        QVERIFY(OpenDrawer(Window()));
        Create(Window(), QStringLiteral("Roy"), QStringLiteral("Anne"), QStringLiteral("30"));
        QVERIFY(DrawerClosed(Window()));
        // Well-formed JSON, but an array where an object is expected, so the text can be parsed
        // and is still rejected.
        WriteBytes(Fixture().FilePath("demo.json"), "[1,2]");
        TErrorBoxWatch errors;
        Click(Control(Window(), "btnCharger"));
        // The count comes before front(), because a failed comparison leaves the test and an empty
        // list is then never accessed.
        QCOMPARE(errors.AllShown().size(), 1);
        const TErrorBoxWatch::TShown box = errors.AllShown().front();
        QCOMPARE(box.Caption, QStringLiteral("Erreur"));
        QCOMPARE(box.Text, QStringLiteral("La valeur d'entrée n'est pas un objet valide."));
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.Owner, &Window());
        // The list stays; the text area shows what the file held; the next command works.
        QCOMPARE(Rows(Window()), QStringList{QStringLiteral("Roy Anne (30)")});
        // The text area already shows the rejected content while the list is still the old one, so
        // after a failed load the two differ.
        QCOMPARE(Document(Window()), QStringLiteral("[1,2]"));
        Click(Control(Window(), "btnSerialiser"));
        // Saving again overwrites the bad file with the person created before the error, which
        // proves that the list survived intact.
        QCOMPARE(ReadBytes(Fixture().FilePath("demo.json")), OnePerson);
    }

    void error_fileCannotBeCreated_showsTheDocumentAndTheMessage() {
        // A folder with the file's name makes creating the file fail.
        QVERIFY(QDir(Fixture().FilePath(QString())).mkdir(QStringLiteral("demo.json")));
        TErrorBoxWatch errors;
        Click(Control(Window(), "btnSerialiser"));
        QCOMPARE(errors.AllShown().size(), 1);
        // Only the start of the message is compared; on failure the whole text is printed.
        QVERIFY2(errors.AllShown().front().Text.startsWith(
                     QStringLiteral("Impossible de créer le fichier \"")),
                 qPrintable(errors.AllShown().front().Text));
        // The document appears although it could not be saved, so a failed write does not lose it
        // from the screen.
        QCOMPARE(Document(Window()), EmptyList);
    }
};

DEMO_WINDOW_TEST_MAIN(TfPrincipaleTest)
#include "TfPrincipaleTest.moc"
