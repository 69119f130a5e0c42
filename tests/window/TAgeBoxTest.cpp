/*
 * Plays scripted keyboard, clipboard, wheel and mouse input into an age box and compares its text,
 * value and selection afterwards. Each data row pairs a start age with a TScript, built from the
 * small factory functions below. The test slot puts the box in a TWindow, waits for the focus,
 * sets the age, then hands each action to Perform, which turns it into a QTest event or a direct
 * call. Text and value are checked apart because typed text differs from the value until something
 * commits it. Three more tests cover a new box, a click on a button beside it, and ages set from
 * code.
 */
#include "TAgeBox.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

// One thing the user does to the age box.
struct TAction {
    // The kind decides which fields Perform reads: Text for Keys, Char, Paste and MenuPaste,
    // KeyCode and Modifiers for Key, Angle for Wheel, Point for Press, Move and Release. ClickAway
    // reads none.
    enum TKind { Keys, Char, Key, Paste, MenuPaste, ClickAway, Wheel, Press, Move, Release };
    TKind Kind = Keys;
    QString Text{};
    Qt::Key KeyCode = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers{};
    QPoint Point{};
    // In eighths of a degree, as in QWheelEvent: 120 is one notch of an ordinary wheel, and a
    // positive angle turns it away from the user.
    int Angle = 0;
};
using TScript = QList<TAction>;
// The macro specialises a Qt template and must stand at global scope, which is why TAction and
// TScript are declared before the unnamed namespace.
Q_DECLARE_METATYPE(TScript)

namespace {

TAction Keys(const QString& text) {
    return {.Kind = TAction::Keys, .Text = text};
}
// keyClicks takes ASCII only; other characters go in as single key events.
TAction Char(QChar c) {
    // Perform sends it with Qt::Key_unknown, so the box can recognise the character by the event's
    // text alone.
    return {.Kind = TAction::Char, .Text = QString(c)};
}
TAction Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    return {.Kind = TAction::Key, .KeyCode = key, .Modifiers = modifiers};
}
TAction Paste(const QString& text) {
    return {.Kind = TAction::Paste, .Text = text};
}
TAction MenuPaste(const QString& text) {
    return {.Kind = TAction::MenuPaste, .Text = text};
}
TAction ClickAway() {
    return {.Kind = TAction::ClickAway};
}
TAction Wheel(int angle) {
    return {.Kind = TAction::Wheel, .Angle = angle};
}
TAction Press(int x, int y) {
    return {.Kind = TAction::Press, .Point = {x, y}};
}
TAction Move(int x, int y) {
    return {.Kind = TAction::Move, .Point = {x, y}};
}
TAction Release(int x, int y) {
    return {.Kind = TAction::Release, .Point = {x, y}};
}

// The keypad's Enter has a code of its own, Qt::Key_Enter, and gets its own row in the table.
const TAction Enter = Key(Qt::Key_Return);
const TAction SelectAll = Key(Qt::Key_A, Qt::ControlModifier);

void SendWheel(QWidget& widget, int angle) {
    const QPointF centre = QRectF(widget.rect()).center();
    // The pixel delta stays empty and only the vertical angle is filled in, as for a plain mouse
    // wheel.
    QWheelEvent event(centre, widget.mapToGlobal(centre), {}, {0, angle}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// The age box as it stands in its window, beside a button that takes the focus when clicked.
struct TWindow {
    QWidget Widget;
    // Created without a parent: addWidget gives both controls to Widget, which deletes them.
    TAgeBox* Box = new TAgeBox;
    QPushButton* Away = new QPushButton(QStringLiteral("Créer"));

    TWindow() {
        auto* layout = new QHBoxLayout(&Widget);
        layout->addWidget(Box);
        layout->addWidget(Away);
        // ClickAway depends on this: the click must take the focus away from the box for the typed
        // text to be committed.
        Away->setFocusPolicy(Qt::StrongFocus);
        // The scripts' coordinates assume this size: their presses at (24, 11) land near the
        // middle of the box.
        Box->setFixedSize(49, 22);
        Widget.show();
        QApplication::setActiveWindow(&Widget);
        Box->setFocus();
    }

    // Call this before any action. A box that never had the focus cannot lose it, so a ClickAway
    // would commit nothing.
    bool Ready() { return QTest::qWaitForWindowActive(&Widget) && Box->hasFocus(); }

    void Perform(const TAction& action) {
        switch (action.Kind) {
        case TAction::Keys:
            return QTest::keyClicks(Box, action.Text);
        case TAction::Char:
            return QTest::sendKeyEvent(QTest::Click, Box, Qt::Key_unknown, action.Text, {});
        case TAction::Key:
            return QTest::keyClick(Box, action.KeyCode, action.Modifiers);
        case TAction::Paste:
            // Paste goes through the Ctrl+V key event, while MenuPaste calls paste() directly, as
            // a menu command would. Both routes have to filter the text.
            QApplication::clipboard()->setText(action.Text);
            return QTest::keyClick(Box, Qt::Key_V, Qt::ControlModifier);
        case TAction::MenuPaste:
            QApplication::clipboard()->setText(action.Text);
            return Box->paste();
        case TAction::ClickAway:
            return QTest::mouseClick(Away, Qt::LeftButton);
        case TAction::Wheel:
            return SendWheel(*Box, action.Angle);
        case TAction::Press:
            return QTest::mousePress(Box, Qt::LeftButton, {}, action.Point);
        case TAction::Move:
            return QTest::mouseMove(Box, action.Point);
        case TAction::Release:
            return QTest::mouseRelease(Box, Qt::LeftButton, {}, action.Point);
        }
    }
};

} // namespace

class TAgeBoxTest : public QObject {
    Q_OBJECT

private slots:
    void newBox_showsZeroUnderATextCursor();
    // QTest runs the slot with the _data suffix first, then calls the test once for each row it
    // made.
    void userActions_giveTheShownValue_data();
    void userActions_giveTheShownValue();
    void buttonClick_commitsBeforeTheButtonRuns();
    void setValue_limitsAndShows();
};

void TAgeBoxTest::newBox_showsZeroUnderATextCursor() {
    TAgeBox box;
    QCOMPARE(box.text(), QStringLiteral("0"));
    QCOMPARE(box.Value(), 0.0);
    QCOMPARE(box.cursor().shape(), Qt::IBeamCursor);
}

// The columns are the age set before the script, the actions, then the text, the value and the
// selected text expected after them.
void TAgeBoxTest::userActions_giveTheShownValue_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<TScript>("script");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("selected");

    // Twenty-five nines do not fit a 64-bit integer, so the limit of 150 must hold even where a
    // plain integer conversion would overflow.
    const QString digits25(25, u'9');
    // clang-format off
    QTest::newRow("200 Enter gives 150") << 0 << TScript{SelectAll, Keys("200"), Enter} << "150" << 150 << "";
    QTest::newRow("-7 Enter gives 0") << 5 << TScript{SelectAll, Keys("-7"), Enter} << "0" << 0 << "";
    QTest::newRow("007 Enter gives 7") << 0 << TScript{SelectAll, Keys("007"), Enter} << "7" << 7 << "";
    QTest::newRow("+12 keypad Enter gives 12") << 0 << TScript{SelectAll, Keys("+12"), Key(Qt::Key_Enter)} << "12" << 12 << "";
    // Without SelectAll the digits go in after the 3 already there, giving 342. Nothing commits
    // them, so the value stays 3.
    QTest::newRow("typing alone leaves the value") << 3 << TScript{Keys("42")} << "342" << 3 << "";
    QTest::newRow("cleared and left gives 0") << 42 << TScript{SelectAll, Key(Qt::Key_Backspace), ClickAway()} << "0" << 0 << "";
    QTest::newRow("25 digits and left gives 150") << 3 << TScript{SelectAll, Keys(digits25), ClickAway()} << "150" << 150 << "";
    QTest::newRow("42 and left gives 42") << 0 << TScript{SelectAll, Keys("42"), ClickAway()} << "42" << 42 << "";
    // The text passes the character filter but is not a number, so Enter puts the previous value
    // back instead of 0.
    QTest::newRow("1-2 Enter keeps the previous value") << 33 << TScript{SelectAll, Keys("1-2"), Enter} << "33" << 33 << "";
    QTest::newRow("lone sign Enter keeps the previous value") << 33 << TScript{SelectAll, Keys("-"), Enter} << "33" << 33 << "";
    QTest::newRow("Up at 150 changes nothing") << 150 << TScript{Key(Qt::Key_Up)} << "150" << 150 << "";
    QTest::newRow("Down at 0 changes nothing") << 0 << TScript{Key(Qt::Key_Down)} << "0" << 0 << "";
    QTest::newRow("Up adds 1") << 41 << TScript{Key(Qt::Key_Up)} << "42" << 42 << "";
    QTest::newRow("Down subtracts 1") << 41 << TScript{Key(Qt::Key_Down), Key(Qt::Key_Down)} << "39" << 39 << "";
    QTest::newRow("typed 20 then Up gives 21") << 3 << TScript{SelectAll, Keys("20"), Key(Qt::Key_Up)} << "21" << 21 << "";
    QTest::newRow("typed 200 then Up gives 150") << 3 << TScript{SelectAll, Keys("200"), Key(Qt::Key_Up)} << "150" << 150 << "";
    // A step counts from the typed number and the limit applies to the result: 200 - 1 = 199
    // becomes 150. Limiting first would give 149, which is right only when Enter has already
    // committed the 200.
    QTest::newRow("typed 200 then Down gives 150") << 3 << TScript{SelectAll, Keys("200"), Key(Qt::Key_Down)} << "150" << 150 << "";
    QTest::newRow("typed -7 then Down gives 0") << 3 << TScript{SelectAll, Keys("-7"), Key(Qt::Key_Down)} << "0" << 0 << "";
    // The same order at the lower end: -7 + 1 = -6 becomes 0, not 1.
    QTest::newRow("typed -7 then Up gives 0") << 3 << TScript{SelectAll, Keys("-7"), Key(Qt::Key_Up)} << "0" << 0 << "";
    QTest::newRow("200 Enter then Down steps from 150") << 3 << TScript{SelectAll, Keys("200"), Enter, Key(Qt::Key_Down)} << "149" << 149 << "";
    QTest::newRow("sign after a sign ignored: +-5") << 33 << TScript{SelectAll, Keys("+-5"), Enter} << "5" << 5 << "";
    // Typed at the start, the plus takes the place of the minus. No commit follows, so the value
    // is still 33.
    QTest::newRow("sign before a sign replaces it") << 33 << TScript{SelectAll, Keys("-5"), Key(Qt::Key_Home), Keys("+")} << "+5" << 33 << "";
    // Shift+Left twice selects the 12, and the minus replaces that selection although a plus
    // stands before it.
    QTest::newRow("sign over a selection replaces it") << 33 << TScript{SelectAll, Keys("+12"), Key(Qt::Key_Left, Qt::ShiftModifier), Key(Qt::Key_Left, Qt::ShiftModifier), Keys("-")} << "+-" << 33 << "";
    QTest::newRow("letters ignored") << 0 << TScript{SelectAll, Keys("4a2 b."), Enter} << "42" << 42 << "";
    // The last two are an Arabic-Indic three and a full-width plus: being a digit or a sign in
    // Unicode is not enough to be let in.
    QTest::newRow("non-ASCII characters ignored") << 0 << TScript{SelectAll, Keys("4"), Char(u'é'), Char(u'\u0663'), Char(u'\uff0b'), Keys("2")} << "42" << 0 << "";
    QTest::newRow("Escape shows the value, all selected") << 33 << TScript{SelectAll, Keys("99"), Key(Qt::Key_Escape)} << "33" << 33 << "33";
    // The filter drops the full stop and joins the digits; the number is not rounded.
    QTest::newRow("paste 2.5 gives 25") << 0 << TScript{SelectAll, Paste("2.5"), Enter} << "25" << 25 << "";
    // Of the pasted text only the 1 remains, put before the 2. The 0 typed next lands between
    // them, giving 102.
    QTest::newRow("paste leaves the cursor after the pasted text") << 0 << TScript{SelectAll, Keys("2"), Key(Qt::Key_Home), Paste("a.1"), Keys("0"), Enter} << "102" << 102 << "";
    QTest::newRow("menu paste filtered") << 0 << TScript{SelectAll, MenuPaste("a1 2"), Enter} << "12" << 12 << "";
    QTest::newRow("wheel forward adds 1") << 10 << TScript{Wheel(120)} << "11" << 11 << "";
    QTest::newRow("wheel backward subtracts 1 per notch") << 10 << TScript{Wheel(-240)} << "8" << 8 << "";
    // The first 60 is remembered, not dropped: 60 + 60 = 120 makes one step.
    QTest::newRow("half notches add up") << 10 << TScript{Wheel(60), Wheel(60)} << "11" << 11 << "";
    QTest::newRow("wheel commits typed text first") << 3 << TScript{SelectAll, Keys("200"), Wheel(120)} << "150" << 150 << "";
    // Both moves end exactly 5 pixels from the press, along one axis each, so no drag begins.
    QTest::newRow("drag inside 5 pixels changes nothing") << 10 << TScript{Press(24, 11), Move(29, 11), Move(24, 16), Release(24, 16)} << "10" << 10 << "";
    // From 24 to 30 is 6 pixels, which starts the drag and adds 1. From 30 to 31 is a single pixel
    // and adds nothing. At 32 the pointer is 2 pixels from 30, which adds 1 again: 12.
    QTest::newRow("drag right adds 1 per move over 1 pixel") << 10 << TScript{Press(24, 11), Move(30, 11), Move(31, 11), Move(32, 11), Release(32, 11)} << "12" << 12 << "";
    QTest::newRow("drag left subtracts 1") << 10 << TScript{Press(24, 11), Move(18, 11), Move(16, 12), Release(16, 12)} << "8" << 8 << "";
    // The second move goes 1 pixel sideways and 2 up, so only the vertical part counts: 10 + 5 + 5
    // = 20.
    QTest::newRow("drag up adds 5") << 10 << TScript{Press(24, 11), Move(24, 5), Move(25, 3), Release(25, 3)} << "20" << 20 << "";
    QTest::newRow("drag down stops at 0") << 7 << TScript{Press(24, 11), Move(24, 17), Move(24, 19), Release(24, 19)} << "0" << 0 << "";
    QTest::newRow("drag right stops at 150") << 149 << TScript{Press(24, 11), Move(30, 11), Move(32, 11), Release(32, 11)} << "150" << 150 << "";
    // One step left from the typed 200 gives 199, limited to 150.
    QTest::newRow("drag commits typed text first") << 3 << TScript{SelectAll, Keys("200"), Press(24, 11), Move(18, 11), Release(18, 11)} << "150" << 150 << "";
    // clang-format on
}

void TAgeBoxTest::userActions_giveTheShownValue() {
    QFETCH(int, start);
    QFETCH(TScript, script);
    QFETCH(QString, shown);
    QFETCH(int, value);
    QFETCH(QString, selected);

    TWindow window;
    QVERIFY(window.Ready());
    // Set once the box has the focus, so the script starts from this age and not from the 0 of a
    // new box.
    window.Box->SetAge(start);
    for (const TAction& action : script)
        window.Perform(action);

    QCOMPARE(window.Box->text(), shown);
    QCOMPARE(window.Box->Age(), value);
    QCOMPARE(window.Box->Value(), static_cast<double>(value));
    QCOMPARE(window.Box->selectedText(), selected);
}

void TAgeBoxTest::buttonClick_commitsBeforeTheButtonRuns() {
    TWindow window;
    QVERIFY(window.Ready());
    // No valid age is -1, so it would show that the button's handler never ran.
    int seen = -1;
    // The value is read inside the handler: the press moves the focus and commits the 42, and
    // clicked comes only with the release.
    QObject::connect(window.Away, &QPushButton::clicked,
                     [&] { seen = static_cast<int>(window.Box->Value()); });
    window.Perform(SelectAll);
    window.Perform(Keys("42"));
    window.Perform(ClickAway());
    QCOMPARE(seen, 42);
}

void TAgeBoxTest::setValue_limitsAndShows() {
    TAgeBox box;
    // Two signals are expected from three calls: 151 changes 0 to 150, 200 is limited to the same
    // 150 and stays silent, and -1 changes 150 to 0.
    QSignalSpy changes(&box, &TAgeBox::AgeChanged);
    box.SetAge(151);
    box.SetAge(200);
    QCOMPARE(box.text(), QStringLiteral("150"));
    box.SetAge(-1);
    QCOMPARE(box.Age(), 0);
    QCOMPARE(changes.count(), 2);
}

QTEST_MAIN(TAgeBoxTest)
#include "TAgeBoxTest.moc"
