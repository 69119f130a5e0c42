/*
 * Drives the drawer and its shade inside a whole window, by clicks and key presses, and checks
 * geometry, visibility, focus, the fields' text, the list's rows and the file a command writes.
 * The helpers look the drawer, the shade and the focused control up again at each call. Opening
 * and closing take time, so a case waits for the end of one before it relies on the final state,
 * and checks before that wait what must hold at once. Keys follow the focus, so the order of
 * clicks and key presses decides which control gets the next key. The choice of presentation is
 * tested apart, from a table of devices.
 */
#include "TMultiView.h"

#include "TDrawerPresentation.h"
#include "TShade.h"
#include "support/TWindowTestCase.h"

#include <QFile>
#include <QLineEdit>

namespace {

TMultiView* Drawer(const QWidget& window) {
    return Control<TMultiView>(window, "MultiView1");
}

// Looked up by type and not by name, so this counts on the window holding a single shade; without
// one the result is null.
TShade* Shade(const QWidget& window) {
    return window.findChild<TShade*>();
}

// qWaitFor runs the event loop while it polls, which lets the drawer grow; 250 is its full width.
// A timeout gives false, so the caller's QVERIFY fails.
bool Opened(const QWidget& window) {
    TMultiView* drawer = Drawer(window);
    return QTest::qWaitFor([drawer] { return drawer->width() == 250; });
}

// Waits for both to be hidden, since the end of one does not prove the end of the other. It is
// true at once when the drawer was never opened, so it tells something only after an opening.
bool Closed(const QWidget& window) {
    TMultiView* drawer = Drawer(window);
    TShade* shade = Shade(window);
    return QTest::qWaitFor([drawer, shade] { return !drawer->isVisible() && !shade->isVisible(); });
}

// A key as the keyboard sends it: to the focused control, or to the window when none is.
void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Looked up at each press: after a Tab, the next key goes to the newly focused control.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : &window, key, modifiers);
}

// "none" tells a missing focus from a focused control without a name, which gives an empty string.
QString Focused() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("none");
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data fills the table of the slot it is
// named after, and each QFETCH there must repeat a column's name and type.
class TMultiViewTest : public TWindowTestCase {
    Q_OBJECT

    QWidget* Master() { return Control(Window(), "btnMultiView"); }

private slots:
    void presentation_followsDeviceAndSystem_data() {
        using TKind = TDevice::TKind;
        using TOrientation = TDevice::TOrientation;
        QTest::addColumn<TDevice>("device");
        QTest::addColumn<TDrawerPresentation>("presentation");
        // The two flags follow each other, paneSystem then largeScreen; swapped, they would still
        // compile and test another device.
        auto row = [](const char* what, TKind kind, TOrientation orientation, bool paneSystem,
                      bool largeScreen, TDrawerPresentation presentation) {
            QTest::newRow(what) << TDevice{kind, orientation, paneSystem, largeScreen}
                                << presentation;
        };
        using enum TDrawerPresentation;
        row("desktop, current system", TKind::Desktop, TOrientation::Landscape, true, false,
            NavigationPane);
        row("desktop, portrait screen", TKind::Desktop, TOrientation::Portrait, true, false,
            NavigationPane);
        // Differs from the first row in paneSystem alone, which turns the navigation pane into a
        // docked panel.
        row("desktop, earlier Windows", TKind::Desktop, TOrientation::Landscape, false, false,
            DockedPanel);
        row("tablet, landscape", TKind::Tablet, TOrientation::Landscape, true, false, DockedPanel);
        row("tablet, portrait", TKind::Tablet, TOrientation::Portrait, true, false, SlidingDrawer);
        row("large phone, landscape", TKind::Phone, TOrientation::Landscape, true, true,
            DockedPanel);
        row("large phone, portrait", TKind::Phone, TOrientation::Portrait, true, true,
            SlidingDrawer);
        // Differs from the large phone in landscape by largeScreen alone: without it, landscape is
        // not enough for a docked panel.
        row("small phone, landscape", TKind::Phone, TOrientation::Landscape, true, false,
            SlidingDrawer);
        // Landscape, a large screen and a pane system together still give the sliding drawer when
        // the kind is Other.
        row("other device", TKind::Other, TOrientation::Landscape, true, true, SlidingDrawer);
    }
    void presentation_followsDeviceAndSystem() {
        QFETCH(TDevice, device);
        QFETCH(TDrawerPresentation, presentation);
        // The device is made up by the row, so the result does not depend on the machine that runs
        // the test.
        QCOMPARE(ChooseDrawerPresentation(device), presentation);
    }

    // The state that the other cases start from: closed means both a width of 0 and hidden, for
    // the drawer, with the shade hidden too.
    void start_closedAndInvisibleAsNavigationPane() {
        QCOMPARE(Drawer(Window())->Presentation(), TDrawerPresentation::NavigationPane);
        QCOMPARE(Drawer(Window())->width(), 0);
        QVERIFY(!Drawer(Window())->isVisible());
        QVERIFY(!Shade(Window())->isVisible());
        QVERIFY(Master()->isVisible());
    }

    void master_opensDrawerBelowTopBarOverContent() {
        Click(Master());
        // Has to come before Opened, which runs the event loop until the full width is reached.
        QVERIFY(Drawer(Window())->width() < 250); // it grows, not jumps
        QVERIFY(Opened(Window()));
        // The drawer starts under the top 57 pixels and ends at 57 + 360 = 417, the window's
        // bottom.
        QCOMPARE(Drawer(Window())->geometry(), QRect(0, 57, 250, 360));
        // Against the drawer's 250 by 360, this leaves 5 pixels at the left, 250 - 245 = 5 at the
        // right and 360 - 355 = 5 at the bottom.
        QCOMPARE(Control(Window(), "gbPersonne")->geometry(), QRect(5, 0, 240, 355));
        QCOMPARE(Shade(Window())->geometry(), Window().rect());
        // Retried, because Opened watches the width and says nothing of the shade's fading.
        QTRY_COMPARE(Shade(Window())->opacity(), 0.3);
        // Nothing else moved: the drawer lies over the list column.
        QCOMPARE(Control(Window(), "ListBox1")->width(), 265);
        // childAt gives the topmost visible control at a point: at x = 200 the drawer's content,
        // at x = 400, past its 250 pixels, the shade. The button that opened the drawer is under
        // the shade as well.
        QCOMPARE(Window().childAt(200, 350), Control(Window(), "gbPersonne"));
        QCOMPARE(Window().childAt(400, 200), Shade(Window()));
        QCOMPARE(Window().childAt(Master()->geometry().center()), Shade(Window()));
    }

    // The first control in the window's tab order, which is the first name although it stands
    // below the last name; what is typed at once lands in it.
    void open_givesTheFocusToTheDrawersFirstControl_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("a click on the button") << false;
        QTest::newRow("Space on the focused button") << true;
    }
    void open_givesTheFocusToTheDrawersFirstControl() {
        QFETCH(bool, byKeyboard);
        // Puts the focus on a known control outside the drawer, so that the check after the
        // opening proves a move.
        Click(Control(Window(), "btnEffacer"));
        QCOMPARE(Focused(), QStringLiteral("btnEffacer"));
        if (byKeyboard) {
            Master()->setFocus(Qt::TabFocusReason);
            Press(Window(), Qt::Key_Space);
        } else {
            Click(Master());
        }
        // Checked before the wait for the full width: the focus must move as the opening starts,
        // or the first letters typed would go elsewhere. The same check after Opened shows that
        // the end of the growth does not take it away.
        QCOMPARE(Focused(), QStringLiteral("ePrenom"));
        Type(QApplication::focusWidget(), QStringLiteral("Léa"));
        QCOMPARE(Control<QLineEdit>(Window(), "ePrenom")->text(), QStringLiteral("Léa"));
        QVERIFY(Opened(Window()));
        QCOMPARE(Focused(), QStringLiteral("ePrenom"));
    }

    // Reopened, the drawer selects the first name kept from before, so that typing replaces it.
    void reopen_selectsTheFirstControlsText() {
        Click(Master());
        Type(QApplication::focusWidget(), QStringLiteral("Léa"));
        Press(Window(), Qt::Key_Escape);
        QVERIFY(Closed(Window()));
        // Sent without a click, this Space reopens the drawer because closing gave the focus back
        // to the button.
        Press(Window(), Qt::Key_Space);
        QCOMPARE(Focused(), QStringLiteral("ePrenom"));
        QCOMPARE(Control<QLineEdit>(Window(), "ePrenom")->selectedText(), QStringLiteral("Léa"));
    }

    void shadeClick_onCommandButton_onlyClosesThenSecondClickRunsIt() {
        Click(Master());
        QVERIFY(Opened(Window()));
        // The shade covers the button, so this click closes the drawer and the command does not
        // run; the absent file shows it. Once the shade is hidden, the same click reaches the
        // button and the file is written.
        Click(Control(Window(), "btnSerialiser"));
        QVERIFY(Closed(Window()));
        QVERIFY(!QFile::exists(Fixture().FilePath("demo.json")));
        Click(Control(Window(), "btnSerialiser"));
        QVERIFY(QFile::exists(Fixture().FilePath("demo.json")));
    }

    void shadeClick_onMasterButtonPlace_closes() {
        Click(Master());
        QVERIFY(Opened(Window()));
        // The same call as the one that opened the drawer, but it now meets the shade lying over
        // the button.
        Click(Master());
        QVERIFY(Closed(Window()));
        QCOMPARE(Drawer(Window())->width(), 0);
        QCOMPARE(Shade(Window())->opacity(), 0.0);
    }

    void clickInsideDrawer_keepsItOpen() {
        Click(Master());
        QVERIFY(Opened(Window()));
        Click(Control(Window(), "eNom"));
        Click(Control(Window(), "gbPersonne"), QPoint(200, 300));
        // A closing takes time, so a wrong one could go unseen right after the clicks; by the end
        // of this wait it would have finished.
        QTest::qWait(2 * 125); // twice the closing time
        QVERIFY(Drawer(Window())->IsOpen());
        QCOMPARE(Drawer(Window())->width(), 250);
    }

    void closeAndReopen_keepsTheInputs() {
        Click(Master());
        QVERIFY(Opened(Window()));
        Click(Control(Window(), "eNom"));
        Type(Control(Window(), "eNom"), QStringLiteral("Lefèvre"));
        Click(Control(Window(), "ePrenom"));
        Type(Control(Window(), "ePrenom"), QStringLiteral("Zoé"));
        Click(Control(Window(), "eAge"));
        // The age starts as "0"; removing it first makes the field end as "33", with no 0 left
        // beside it.
        QTest::keyClick(Control(Window(), "eAge"), Qt::Key_Backspace);
        QTest::keyClicks(Control(Window(), "eAge"), QStringLiteral("33"));
        Click(Master());
        QVERIFY(Closed(Window()));
        Click(Master());
        QVERIFY(Opened(Window()));
        QCOMPARE(Control<QLineEdit>(Window(), "eNom")->text(), QStringLiteral("Lefèvre"));
        QCOMPARE(Control<QLineEdit>(Window(), "ePrenom")->text(), QStringLiteral("Zoé"));
        QCOMPARE(Control<QLineEdit>(Window(), "eAge")->text(), QStringLiteral("33"));
    }

    // Open, fill, create and close with the keyboard alone.
    void keyboard_opensFillsCreatesAndCloses() {
        // The first Tab goes to the window if nothing has the focus. The loop ends only because
        // Tab gets to the button in the end.
        while (Focused() != QLatin1String("btnMultiView"))
            Press(Window(), Qt::Key_Tab);
        Press(Window(), Qt::Key_Space);
        QVERIFY(Opened(Window()));
        QCOMPARE(Focused(), QStringLiteral("ePrenom"));
        Type(QApplication::focusWidget(), QStringLiteral("Léa"));
        Press(Window(), Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("eNom"));
        Type(QApplication::focusWidget(), QStringLiteral("Martin"));
        Press(Window(), Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("eAge"));
        Type(QApplication::focusWidget(), QStringLiteral("42")); // over the selected "0"
        Press(Window(), Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("Button2"));
        Press(Window(), Qt::Key_Space);
        // The row puts the last name before the first name, though they were typed the other way
        // round. Creating leaves the drawer open, hence the Escape that follows.
        QCOMPARE(Rows(Window()), QStringList{QStringLiteral("Martin Léa (42)")});
        Press(Window(), Qt::Key_Escape);
        QVERIFY(Closed(Window()));
        QCOMPARE(Focused(), QStringLiteral("btnMultiView"));
        QVERIFY(!QFile::exists(Fixture().FilePath("demo.json")));
    }

    // Where Tab and Shift+Tab go in the open drawer, from the control clicked first (none:
    // from the first name, which the drawer focused on opening).
    void tab_goesRoundTheDrawersControls_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("to");
        auto row = [](const char* what, const char* from, Qt::Key key,
                      Qt::KeyboardModifiers modifiers, const char* to) {
            QTest::newRow(what) << QString::fromLatin1(from) << key << modifiers
                                << QString::fromLatin1(to);
        };
        const Qt::KeyboardModifiers none{};
        row("Tab once opened: the last name", "", Qt::Key_Tab, none, "eNom");
        // Shift+Tab can arrive as Key_Tab with Shift or as Key_Backtab, so both forms are tried
        // and must end on the same control.
        row("Shift+Tab once opened: round to Créer", "", Qt::Key_Tab, Qt::ShiftModifier, "Button2");
        row("Backtab once opened: round to Créer", "", Qt::Key_Backtab, Qt::ShiftModifier,
            "Button2");
        row("Tab from the first name", "ePrenom", Qt::Key_Tab, none, "eNom");
        row("Tab from the age", "eAge", Qt::Key_Tab, none, "Button2");
        row("Tab from Créer: round to the first", "Button2", Qt::Key_Tab, none, "ePrenom");
        row("Shift+Tab from the first name: round to Créer", "ePrenom", Qt::Key_Tab,
            Qt::ShiftModifier, "Button2");
        row("Shift+Tab from the age", "eAge", Qt::Key_Tab, Qt::ShiftModifier, "eNom");
        row("Backtab from the last name", "eNom", Qt::Key_Backtab, Qt::ShiftModifier, "ePrenom");
    }
    void tab_goesRoundTheDrawersControls() {
        QFETCH(QString, from);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, to);
        Click(Master());
        QVERIFY(Opened(Window()));
        // With an empty name nothing is clicked, and the key starts from the first name.
        if (!from.isEmpty())
            Click(Control(Window(), from.toLatin1().constData()));
        Press(Window(), key, modifiers);
        QCOMPARE(Focused(), to);
    }

    // Keys pressed in the open drawer, with the list holding a person and the focus on "Effacer
    // cas" before the drawer opened: none reaches a control under the shade.
    void keys_inOpenDrawer_reachNothingUnderTheShade_data() {
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::newRow("Space, Enter") << QList<Qt::Key>{Qt::Key_Space, Qt::Key_Return};
        // Three Spaces and nine Tabs over four controls: the Spaces fall on the first name, the
        // last name and the age, and none on "Button2", where one would create a second person.
        // Nine steps are two rounds and one more, ending on the last name.
        QTest::newRow("Tab round the drawer twice, Space in each edit") << QList<Qt::Key>{
            Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab,
            Qt::Key_Tab,   Qt::Key_Tab, Qt::Key_Tab,   Qt::Key_Tab, Qt::Key_Tab,   Qt::Key_Tab};
        QTest::newRow("Shift+Tab round the drawer twice") << QList<Qt::Key>(9, Qt::Key_Backtab);
        QTest::newRow("Delete, arrows, Home")
            << QList<Qt::Key>{Qt::Key_Delete, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home};
    }
    void keys_inOpenDrawer_reachNothingUnderTheShade() {
        QFETCH(QList<Qt::Key>, keys);
        Click(Master());
        QVERIFY(Opened(Window()));
        // Creates the person that the list must still hold, alone, at the end.
        Click(Control(Window(), "Button2"));
        Press(Window(), Qt::Key_Escape);
        QVERIFY(Closed(Window()));
        // Closing left the focus on the button that opens the drawer; two steps back from it lead
        // to "btnEffacer", which the check below confirms.
        Press(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
        Press(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focused(), QStringLiteral("btnEffacer"));
        Click(Master());
        QVERIFY(Opened(Window()));
        for (Qt::Key key : keys) {
            Press(Window(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            // Checked after each key and not once at the end, so that a focus which leaves the
            // drawer and comes back is caught. No focus at all is accepted, since keys then go to
            // the window itself.
            QVERIFY2(Focused() == QLatin1String("none") ||
                         Drawer(Window())->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(Focused()));
        }
        QVERIFY(Drawer(Window())->IsOpen());
        // One row means that Delete removed nobody and that no key created a second person.
        QCOMPARE(Rows(Window()).size(), 1);
        QVERIFY(!QFile::exists(Fixture().FilePath("demo.json")));
    }

    // The window made active again gives the focus to a control of its own; with the drawer
    // open, that is the drawer's first.
    void reactivation_inOpenDrawer_keepsTheFocusInIt() {
        Click(Control(Window(), "btnEffacer"));
        Click(Master());
        QVERIFY(Opened(Window()));
        QApplication::focusWidget()->clearFocus(); // as when the focused control lets it go
        QCOMPARE(Focused(), QStringLiteral("none"));
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        // The other window must really be active first; otherwise going back would change nothing
        // and the focus would not be given again.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QApplication::setActiveWindow(&Window());
        QVERIFY(QTest::qWaitForWindowActive(&Window()));
        QCOMPARE(Focused(), QStringLiteral("ePrenom"));
    }

    // Escape pressed in the open drawer: where the focus was, what was typed first, then
    // whether the drawer stays open and where the focus ends.
    void escape_closesTheDrawerUnlessItAbandonsTyping_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("focus");
        auto row = [](const char* what, const char* from, const char* typed, bool staysOpen,
                      const char* focus) {
            QTest::newRow(what) << QString::fromLatin1(from) << QString::fromLatin1(typed)
                                << staysOpen << QString::fromLatin1(focus);
        };
        row("no control", "", "", false, "btnMultiView");
        row("last name, typed", "eNom", "Roy", false, "btnMultiView");
        row("first name, empty", "ePrenom", "", false, "btnMultiView");
        row("Créer", "Button2", "", false, "btnMultiView");
        row("age, nothing typed", "eAge", "", false, "btnMultiView");
        // "42" differs from the age's value "0", so the first Escape only puts "0" back. In the
        // next row the text is "0" again, nothing is left to abandon, and one Escape closes.
        row("age, typing abandoned", "eAge", "42", true, "eAge");
        row("age, typed back to its value", "eAge", "0", false, "btnMultiView");
    }
    void escape_closesTheDrawerUnlessItAbandonsTyping() {
        QFETCH(QString, from);
        QFETCH(QString, typed);
        QFETCH(bool, staysOpen);
        QFETCH(QString, focus);
        Click(Master());
        QVERIFY(Opened(Window()));
        if (!from.isEmpty()) {
            QWidget* control = Control(Window(), from.toLatin1().constData());
            Click(control);
            // Selects the old text so that the typed one replaces it: the age becomes "42" and not
            // "0" with "42" beside it.
            QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
            Type(control, typed);
        }
        Press(Window(), Qt::Key_Escape);
        // Checked before any wait: the focus goes back to the button as the closing starts, not
        // when it ends.
        QCOMPARE(Focused(), focus);
        if (staysOpen) {
            QTest::qWait(2 * 125); // twice the closing time
            QVERIFY(Drawer(Window())->IsOpen());
            auto* age = Control<QLineEdit>(Window(), "eAge");
            QCOMPARE(age->text(), QStringLiteral("0"));
            QCOMPARE(age->selectedText(), QStringLiteral("0"));
            Press(Window(), Qt::Key_Escape); // nothing typed now: it closes
        }
        // Reached after one Escape, or after two when the first was spent on the age.
        QVERIFY(Closed(Window()));
        QCOMPARE(Focused(), QStringLiteral("btnMultiView"));
        // Escape does not undo a name: "Roy" is still in its field once the drawer is closed.
        if (from == QLatin1String("eNom"))
            QCOMPARE(Control<QLineEdit>(Window(), "eNom")->text(), typed);
    }

    // An Escape that closes the drawer moves the focus to its button; here the focus must stay
    // where the click put it.
    void escape_inClosedDrawer_changesNothing() {
        Click(Control(Window(), "btnEffacer"));
        Press(Window(), Qt::Key_Escape);
        QCOMPARE(Focused(), QStringLiteral("btnEffacer"));
        QVERIFY(!Drawer(Window())->isVisible());
    }

    void resize_whileOpen_keepsDrawerFullHeightAndShadeOverAll() {
        Click(Master());
        QVERIFY(Opened(Window()));
        Window().resize(800, 500);
        QTRY_COMPARE(Window().size(), QSize(800, 500));
        // The width stays at 250 and the height follows the window: 500 - 57 = 443. The shade
        // takes the whole 800 by 500, top bar included.
        QCOMPARE(Drawer(Window())->geometry(), QRect(0, 57, 250, 443));
        QCOMPARE(Shade(Window())->geometry(), QRect(0, 0, 800, 500));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the .moc that follows has to be included for
// its meta-object code to be built.
DEMO_WINDOW_TEST_MAIN(TMultiViewTest)
#include "TMultiViewTest.moc"
