/*
 * Checks what a screen reader gets from the window's controls, through Qt's own accessibility
 * interfaces. Some tests pull: they look up a control's interface and ask it for a name, role,
 * state, value or text, or act through it. Others listen: a TReader is built with WindowEvent,
 * which turns Qt events into THeard records, and after some input Take() hands them over to be
 * compared, in order, with the expected list. The age box tests keep two things apart, the text on
 * show and the committed value, which can differ until a key commits the text.
 */
#include "TReader.h"
#include "support/QtFiles.h"
#include "support/TWindowTestCase.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

// Qt's accessibility cache owns the interface, so nothing here deletes it.
QAccessibleInterface* Accessible(const QWidget& window, const char* name) {
    return QAccessible::queryAccessibleInterface(Control(window, name));
}

// One event as a screen reader gets it: the control, what happened, the row (-1: the control
// itself) and, for a change of state, whether it was the expanded one.
struct THeard {
    QString Control;
    QAccessible::Event Type;
    int Child;
    bool Expanded;
    // QCOMPARE on two lists needs this; all four fields count, so the right event on the wrong row
    // is a mismatch.
    bool operator==(const THeard&) const = default;
};

// QCOMPARE finds this overload through the argument's namespace and frees the returned string
// itself. A failure reads like "btnMultiView StateChanged child -1 expanded".
char* toString(const THeard& heard) {
    return QTest::toString(QStringLiteral("%1 %2 child %3%4")
                               .arg(heard.Control, qAccessibleEventString(heard.Type))
                               .arg(heard.Child)
                               .arg(heard.Expanded ? QStringLiteral(" expanded") : QString()));
}

// The focus, selection and state events that the window's controls send.
std::optional<THeard> WindowEvent(const QAccessibleEvent& event) {
    bool expanded = false;
    switch (event.type()) {
    case QAccessible::StateChanged:
        // changedStates() holds the flags that changed, not their new values. Opening and closing
        // the drawer both give true here, so a test must ask StateOf for the direction.
        expanded = static_cast<const QAccessibleStateChangeEvent&>(event).changedStates().expanded;
        break;
    case QAccessible::Focus:
    case QAccessible::Selection:
        break;
    default:
        return std::nullopt;
    }
    // An event can carry an interface without a QObject behind it; there is then no object name to
    // read.
    if (!event.object())
        return std::nullopt;
    return THeard{event.object()->objectName(), event.type(), event.child(), expanded};
}

// The result is a copy taken at the time of the call, so ask again after each step that may change
// it.
QAccessible::State StateOf(const QWidget& window, const char* name) {
    return Accessible(window, name)->state();
}

} // namespace

class TWindowAccessibilityTest : public TWindowTestCase {
    Q_OBJECT

    QWidget* AgeBox() { return Control(Window(), "eAge"); }
    QAccessibleValueInterface* AgeValue() { return Accessible(Window(), "eAge")->valueInterface(); }

    // The age box with the focus and its whole text selected, as a user finds it after a click
    // and Ctrl+A in the open drawer.
    void SelectAge() {
        // The drawer has to be open first, since the box must be on screen to take the click.
        QVERIFY(OpenDrawer(Window()));
        Click(AgeBox());
        // With all the text selected, the next typed characters replace it: "42" over "0" gives
        // "42", not "042".
        QTest::keyClick(AgeBox(), Qt::Key_A, Qt::ControlModifier);
    }

private slots:
    // Each control is read out by a name that says what it is for.
    void controls_haveNamesAndRoles_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        auto row = [](const char* control, const QString& name, QAccessible::Role role) {
            QTest::newRow(control) << QString::fromLatin1(control) << name << role;
        };
        row("ListBox1", QStringLiteral("Liste des personnes"), QAccessible::List);
        row("memJSON", QStringLiteral("Document JSON"), QAccessible::EditableText);
        // The box is read elsewhere as a QLineEdit, yet has to present itself as a spin box so
        // that readers offer its value and range.
        row("eAge", QStringLiteral("Age"), QAccessible::SpinBox);
        row("eNom", QStringLiteral("Nom"), QAccessible::EditableText);
        row("ePrenom", QStringLiteral("Prénom"), QAccessible::EditableText);
        row("btnMultiView", QStringLiteral("Création d'une personne"), QAccessible::Button);
        row("btnSerialiser", QStringLiteral("Sérialiser en JSON"), QAccessible::Button);
        row("btnEffacer", QStringLiteral("Effacer cas"), QAccessible::Button);
        row("btnCharger", QStringLiteral("Charger JSON"), QAccessible::Button);
        row("Button2", QStringLiteral("Créer"), QAccessible::Button);
    }
    void controls_haveNamesAndRoles() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        // The temporary byte array lives until the end of this statement, which is long enough for
        // the lookup by name.
        QAccessibleInterface* accessible = Accessible(Window(), control.toLatin1().constData());
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->role(), role);
    }

    // The drawer's button says whether the drawer is open, and tells a reader when that
    // changes, whether the drawer opens or closes from the keyboard or the mouse.
    void drawerButton_isExpandable_andTellsWhenItExpands() {
        QVERIFY(StateOf(Window(), "btnMultiView").expandable);
        QVERIFY(StateOf(Window(), "btnMultiView").collapsed);
        QVERIFY(!StateOf(Window(), "btnMultiView").expanded);
        // The same record serves for opening and closing, because its flag only says that the
        // expanded state changed.
        const THeard changed{QStringLiteral("btnMultiView"), QAccessible::StateChanged, -1, true};
        TReader<THeard> reader(&WindowEvent);
        Control(Window(), "btnMultiView")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Control(Window(), "btnMultiView"), Qt::Key_Space);
        QVERIFY(StateOf(Window(), "btnMultiView").expanded);
        QVERIFY(!StateOf(Window(), "btnMultiView").collapsed);
        // Take() also empties the record: the next call returns only what was heard since this
        // one.
        QCOMPARE(reader.Take(), QList<THeard>{changed});
        // The key goes to whichever widget has the focus now, not to the button by name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(StateOf(Window(), "btnMultiView").collapsed);
        QCOMPARE(reader.Take(), QList<THeard>{changed});
        // The button reports collapsed at once, but the drawer may stay visible a little longer,
        // so this polls until it is hidden before opening it again.
        QTRY_VERIFY(!Control(Window(), "MultiView1")->isVisible());
        QVERIFY(OpenDrawer(Window()));
        // A point 20 pixels in from the bottom right corner, used to close the drawer with the
        // mouse.
        Click(&Window(), QPoint(Window().width() - 20, Window().height() - 20));
        QVERIFY(StateOf(Window(), "btnMultiView").collapsed);
        // Two records: one for OpenDrawer, one for the click that closed it.
        QCOMPARE(reader.Take(), (QList<THeard>{changed, changed}));
    }

    void drawerButton_isPressedByAReader() {
        QAccessibleActionInterface* actions =
            Accessible(Window(), "btnMultiView")->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(Control(Window(), "MultiView1")->isVisible());
    }

    // Tab reaches the list, whose first Down lands on its first row: that row is heard.
    void list_firstRowIsHeardWhenTheKeyboardReachesIt() {
        WriteBytes(Fixture().FilePath(QStringLiteral("demo.json")),
                   "{\"ownsObjects\":true,\"listHelper\":[2],\"items\":["
                   "{\"nom\":\"Roy\",\"prenom\":\"Anne\",\"age\":30},"
                   "{\"nom\":\"Petit\",\"prenom\":\"L\\u00E9a\",\"age\":31}]}");
        Click(Control(Window(), "btnCharger"));
        Control(Window(), "btnMultiView")->setFocus(Qt::TabFocusReason);
        // Created after the focus is put on the button, so that this preparation is not recorded.
        TReader<THeard> reader(&WindowEvent);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Control(Window(), "ListBox1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // The order matters: the selection of row 0 comes first, then the focus on it. The extra
        // parentheses keep the commas of the braces from splitting the macro's arguments.
        QCOMPARE(reader.Take(),
                 (QList<THeard>{{QStringLiteral("ListBox1"), QAccessible::Selection, 0, false},
                                {QStringLiteral("ListBox1"), QAccessible::Focus, 0, false}}));
        QCOMPARE(Accessible(Window(), "ListBox1")->focusChild()->text(QAccessible::Name),
                 QStringLiteral("Roy Anne (30)"));
    }

    void ageBox_exposesItsRangeAndStep() {
        QAccessibleValueInterface* value = AgeValue();
        QVERIFY(value);
        QCOMPARE(value->minimumValue(), QVariant(0));
        QCOMPARE(value->maximumValue(), QVariant(150));
        QCOMPARE(value->minimumStepSize(), QVariant(1));
        QCOMPARE(value->currentValue(), QVariant(0));
    }

    // What the user does in the box, then the value a reader gets and the text it reads.
    void ageBox_valueFollowsTheBox_data() {
        QTest::addColumn<QString>("typed");
        // Qt::Key_unknown stands for pressing no key after the typing.
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("typed, Enter") << "42" << Qt::Key_Return << 42 << "42";
        // Without a committing key the text shows 42 while the value is still 0.
        QTest::newRow("typed, not committed") << "42" << Qt::Key_unknown << 0 << "42";
        QTest::newRow("typed above the range, Enter") << "200" << Qt::Key_Return << 150 << "150";
        QTest::newRow("typed below the range, Enter") << "-7" << Qt::Key_Return << 0 << "0";
        // Up takes the typed text into account before it steps: 41 + 1 gives 42, where a step from
        // the old value 0 would give 1.
        QTest::newRow("typed, Up") << "41" << Qt::Key_Up << 42 << "42";
        // Escape drops the typed text and brings back the last committed value, 0.
        QTest::newRow("typed, Escape") << "42" << Qt::Key_Escape << 0 << "0";
    }
    void ageBox_valueFollowsTheBox() {
        QFETCH(QString, typed);
        QFETCH(Qt::Key, key);
        QFETCH(int, value);
        QFETCH(QString, text);
        SelectAge();
        Type(AgeBox(), typed);
        if (key != Qt::Key_unknown)
            QTest::keyClick(AgeBox(), key);
        QCOMPARE(AgeValue()->currentValue(), QVariant(value));
        QAccessibleInterface* accessible = Accessible(Window(), "eAge");
        QCOMPARE(accessible->text(QAccessible::Value), text);
        // An end offset of -1 means up to the end of the text.
        QCOMPARE(accessible->textInterface()->text(0, -1), text);
    }

    // A reader that sets the value gets it limited to the range, as typing does.
    void ageBox_setByAReader_staysInTheRange_data() {
        QTest::addColumn<QVariant>("wanted");
        QTest::addColumn<int>("value");
        QTest::newRow("within") << QVariant(77) << 77;
        QTest::newRow("the maximum") << QVariant(150) << 150;
        QTest::newRow("above") << QVariant(151) << 150;
        // This does not fit in a 32-bit int, so the limit has to hold for values that a plain
        // conversion would spoil.
        QTest::newRow("far below") << QVariant(-1e12) << 0;
        // Rounded to the nearest whole number; cutting off the fraction would give 12.
        QTest::newRow("a fraction") << QVariant(12.6) << 13;
        QTest::newRow("a numeric text") << QVariant(QStringLiteral("33")) << 33;
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 5;
    }
    void ageBox_setByAReader_staysInTheRange() {
        QFETCH(QVariant, wanted);
        QFETCH(int, value);
        // Starting from 5 shows that "abc" is ignored: had it been converted to 0, the value would
        // have changed.
        AgeValue()->setCurrentValue(5);
        AgeValue()->setCurrentValue(wanted);
        QCOMPARE(AgeValue()->currentValue(), QVariant(value));
        QCOMPARE(Control<QLineEdit>(Window(), "eAge")->text(), QString::number(value));
    }

    // A reader finds the characters where they are drawn, and the caret and selection where
    // the box has them.
    void ageBox_textInterfaceMatchesTheBox() {
        SelectAge();
        Type(AgeBox(), QStringLiteral("123"));
        // Moves the caret from the end, 3, to 2, so the test can tell a real position from the
        // default one after typing.
        QTest::keyClick(AgeBox(), Qt::Key_Left);
        QAccessibleTextInterface* text = Accessible(Window(), "eAge")->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 3);
        QCOMPARE(text->cursorPosition(), 2);
        // Character rectangles are in screen coordinates, so the box is mapped to them too.
        const QRect box(AgeBox()->mapToGlobal(QPoint(0, 0)), AgeBox()->size());
        for (int offset = 0; offset < 3; ++offset) {
            const QRect character = text->characterRect(offset);
            QVERIFY2(box.contains(character), qPrintable(QString::number(offset)));
            // One pixel left of the centre keeps the point in the character's left half, where a
            // search for the nearest caret position also answers this offset and not the next one.
            QCOMPARE(text->offsetAtPoint(character.center() - QPoint(1, 0)), offset);
        }
        QVERIFY(text->characterRect(0).right() < text->characterRect(1).left());
        // The end offset is exclusive: 1 to 3 in "123" selects "23".
        text->setSelection(0, 1, 3);
        QCOMPARE(Control<QLineEdit>(Window(), "eAge")->selectedText(), QStringLiteral("23"));
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
    }

    // Text put in by a reader goes through the box's filter, as pasted text does.
    void ageBox_editedByAReader_keepsOnlyWhatTheBoxTakes() {
        SelectAge();
        QAccessibleEditableTextInterface* editable =
            Accessible(Window(), "eAge")->editableTextInterface();
        QVERIFY(editable);
        // Replaces the "0" that the box starts with; the filter drops the point, so "2.5" leaves
        // "25".
        editable->replaceText(0, 1, QStringLiteral("2.5"));
        QCOMPARE(Control<QLineEdit>(Window(), "eAge")->text(), QStringLiteral("25"));
        editable->deleteText(0, 1);
        QCOMPARE(Control<QLineEdit>(Window(), "eAge")->text(), QStringLiteral("5"));
        // Inserted after the "5": the x is dropped and the 1 kept, which gives "51".
        editable->insertText(1, QStringLiteral("x1"));
        QCOMPARE(Control<QLineEdit>(Window(), "eAge")->text(), QStringLiteral("51"));
        // Enter commits the edited text, so that the value can be compared as well.
        QTest::keyClick(AgeBox(), Qt::Key_Return);
        QCOMPARE(AgeValue()->currentValue(), QVariant(51));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
DEMO_WINDOW_TEST_MAIN(TWindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
