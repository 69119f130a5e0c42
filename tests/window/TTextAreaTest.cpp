/*
 * Drives a text area widget with simulated keys, mouse, wheel, menu and clipboard actions and
 * checks its text, caret, selection, scrolling and pixels. Qt Test calls init() before a test
 * function, and again for each row of its table, so a test starts on a new area and cleanup()
 * destroys it. A function whose name ends in _data fills the table that the function of the same
 * name reads with QFETCH. Most tests set the text, play a key script or send mouse events, then
 * compare the result. The drawing tests build Qt's own plain text editor as a peer and compare
 * caret places or cropped screenshots. Columns count UTF-16 units within a line, and the whole
 * text joins its lines with "\r\n".
 */
#include "TTextArea.h"

#include "QtText.h"
#include "TextAreaFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QWheelEvent>
#include <memory>
#include <string>

using TPosition = TLines::TPosition;

// Table columns and QFETCH carry positions as metatypes. The macro specialises a Qt template, so
// it has to stand at global scope and ahead of the tables that use the type.
Q_DECLARE_METATYPE(TPosition)

char* toString(const TPosition& p) {
    // QCOMPARE prints a failing position through this overload, for example "(0, 3)".
    // QTest::toString allocates the buffer and QCOMPARE frees it, so it must not point to static
    // or local storage.
    return QTest::toString(QStringLiteral("(%1, %2)").arg(p.Line).arg(p.Column));
}

namespace {

// Keys as a short script: "abc" types, "<Left>" presses a key, "^" Ctrl, "+" Shift before a key
// in brackets, e.g. "<^Left>", "<+Home>", "<^+End>".
QTestEventList Keys(const QString& script) {
    // Walks the script once and records the events without sending them; the caller plays them
    // with simulate(). For "a<^+Left>" it records a click of "a", then strips "^" and "+" from the
    // name and records Left with Ctrl and Shift.
    QTestEventList events;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != u'<') {
            // The character is passed as one byte, so a script can type Latin-1 characters at
            // most. A "<" cannot be typed this way, since it opens a key name.
            events.addKeyClick(script[i].toLatin1());
            continue;
        }
        // Each "<" needs its ">" later in the script. The index then moves to the bracket, and the
        // loop's increment carries on with the character after it.
        const qsizetype close = script.indexOf(u'>', i);
        QString name = script.mid(i + 1, close - i - 1);
        i = close;
        // Declared inside the loop, so the modifiers of one key do not carry over to the next.
        Qt::KeyboardModifiers modifiers;
        // The marks are taken off one at a time from the front, so they may come in either order:
        // "<^+End>" and "<+^End>" give the same event.
        while (name.startsWith(u'^') || name.startsWith(u'+')) {
            modifiers |= name[0] == u'^' ? Qt::ControlModifier : Qt::ShiftModifier;
            name.remove(0, 1);
        }
        // Built once, at the first bracketed key. The letters are listed because a letter outside
        // brackets is typed without modifiers; Ctrl+A has to be written "<^A>". Inside the loop
        // this name hides the function's own.
        static const QHash<QString, Qt::Key> Keys = {{"Left", Qt::Key_Left},
                                                     {"Right", Qt::Key_Right},
                                                     {"Up", Qt::Key_Up},
                                                     {"Down", Qt::Key_Down},
                                                     {"Home", Qt::Key_Home},
                                                     {"End", Qt::Key_End},
                                                     {"PageUp", Qt::Key_PageUp},
                                                     {"PageDown", Qt::Key_PageDown},
                                                     {"Backspace", Qt::Key_Backspace},
                                                     {"Delete", Qt::Key_Delete},
                                                     {"Return", Qt::Key_Return},
                                                     {"A", Qt::Key_A},
                                                     {"C", Qt::Key_C},
                                                     {"V", Qt::Key_V},
                                                     {"X", Qt::Key_X},
                                                     {"Y", Qt::Key_Y},
                                                     {"Z", Qt::Key_Z}};
        // With Qt's assertions on, a name missing from the table stops the run here. Without them
        // value() would return a default key of 0. A new key name must be added to the table
        // first.
        Q_ASSERT(Keys.contains(name));
        events.addKeyClick(Keys.value(name), modifiers);
    }
    return events;
}

} // namespace

// Qt Test finds the tests through the meta-object, so a new test must be declared among the
// private slots to run at all. Helpers stay outside that section, or they would be run as tests.
class TTextAreaTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keys_editTheText_data();
    void keys_editTheText();
    void undoRedo_restoreEachStep_data();
    void undoRedo_restoreEachStep();
    void clipboard_copyCutPaste();
    void clipboard_copyPaste_keepsEveryUnit_data();
    void clipboard_copyPaste_keepsEveryUnit();
    void click_placesCaret_shiftClickExtends();
    void drag_selects();
    void doubleClick_selectsWord_data();
    void doubleClick_selectsWord();
    void commandsSetText_keptAsIs_resetsCaretAndHistory();
    void typedText_isInTheLines();
    void contextMenu_frenchActions_enabledAsUsual_data();
    void contextMenu_frenchActions_enabledAsUsual();
    void contextMenu_actionsAct();
    void longLine_endScrolledIntoView_isPainted();
    void longLine_typingAtEnd_staysInView();
    void scrollBars_onlyWhenNeeded();
    void wheel_scrollsLinesOrColumns_data();
    void wheel_scrollsLinesOrColumns();
    void focus_showsGlow_styleSheetCanReplaceIt();
    void selectionColour_isTranslucentGreyBlue();
    void windowShortcuts_leaveEditingKeysToTheArea_data();
    void windowShortcuts_leaveEditingKeysToTheArea();
    void accessibility_exposesEditableText();
    void mixedScripts_drawnAsQtDrawsThem();
    void mixedScripts_clickAndCaretFollowTheGlyphs();
    void wideCharacters_endOfLineScrolledIntoView();
    void caret_standsWhereQtPutsIt_data();
    void caret_standsWhereQtPutsIt();
    void caret_drawnAsQtDrawsIt();
    void doubleClick_selectsTheWordOfTheCharacterHit_data();
    void doubleClick_selectsTheWordOfTheCharacterHit();
    void tabs_reachTheNextStop_data();
    void tabs_reachTheNextStop();
    void tabs_caretSelectionAndClicksAgree();
    void tabs_sameStopsWhereverTheLineIsScrolled();
    void narrowAndWideLines_moveSelectAndPaintAlike_data();
    void narrowAndWideLines_moveSelectAndPaintAlike();

private:
    // With no caret given, the caret goes to the start of the first line.
    void SetText(const QString& text, TPosition caret = {});
    // The result is in viewport coordinates, as the mouse helpers send their events to the
    // viewport.
    QPoint PointOf(TPosition p) const;
    QString Text() const { return ToQString(FArea->Lines().Text()); }
    // Where the area reports its caret, in viewport pixels, so that it can be compared with
    // CharacterRect() and with the peer editor's caret.
    int CaretX() const;

    // Replaced for each test and each table row, so no text, selection or undo history passes from
    // one row to the next.
    std::unique_ptr<TTextArea> FArea;
};

void TTextAreaTest::init() {
    FArea = ShownTextArea();
    // A failed check in init() makes Qt Test skip the test function, so the tests can use the
    // pointer without checking it again.
    QVERIFY(FArea);
}

void TTextAreaTest::cleanup() {
    // Destroys the widget now, before the next init() makes another, so two areas do not compete
    // for the focus.
    FArea.reset();
}

void TTextAreaTest::SetText(const QString& text, TPosition caret) {
    // The order matters: setting the lines puts the caret back at the start, so the caret is
    // placed afterwards. Setting the lines also empties the undo history, so the text given here
    // cannot be undone by a test.
    FArea->Lines().SetText(ToU16String(text));
    FArea->SetSelection(caret, caret);
}

// The left edge of the character at `p`, where a click puts the caret before it.
QPoint TTextAreaTest::PointOf(TPosition p) const {
    // The leading "::" picks the fixture's free function. Without it the name would find this
    // member, which takes one argument, and the call would not compile.
    return ::PointOf(*FArea, p);
}

// Each row gives a starting text and caret, a key script, and the text and caret expected after
// it. Many rows end the script with a typed X, which shows in the text where the caret was.
void TTextAreaTest::keys_editTheText_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<TPosition>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<TPosition>("expectedCaret");

    // One character of two UTF-16 units, so "a" followed by it ends at column 3, not 2.
    const QString pair = ToQString(u"\U0001F600");
    QTest::newRow("typing into an empty area") << "" << TPosition{} << "abc"
                                               << "abc" << TPosition{0, 3};
    QTest::newRow("Backspace erases before the caret") << "abc" << TPosition{0, 3} << "<Backspace>"
                                                       << "ab" << TPosition{0, 2};
    QTest::newRow("Delete erases after the caret") << "abc" << TPosition{0, 0} << "<Delete>"
                                                   << "bc" << TPosition{0, 0};
    QTest::newRow("Backspace at the start does nothing")
        << "abc" << TPosition{0, 0} << "<Backspace>"
        << "abc" << TPosition{0, 0};
    QTest::newRow("Delete at the end does nothing") << "abc" << TPosition{0, 3} << "<Delete>"
                                                    << "abc" << TPosition{0, 3};
    QTest::newRow("Enter splits the line") << "abcd" << TPosition{0, 2} << "<Return>"
                                           << "ab\r\ncd" << TPosition{1, 0};
    QTest::newRow("Backspace at a line start joins lines")
        << "ab\r\ncd" << TPosition{1, 0} << "<Backspace>"
        << "abcd" << TPosition{0, 2};
    QTest::newRow("Delete at a line end joins lines") << "ab\r\ncd" << TPosition{0, 2} << "<Delete>"
                                                      << "abcd" << TPosition{0, 2};
    // Two steps back from column 4 select "cd", and the typed X takes its place, which leaves the
    // caret at column 3.
    QTest::newRow("Shift+Left selects, typing replaces")
        << "abcd" << TPosition{0, 4} << "<+Left><+Left>X"
        << "abX" << TPosition{0, 3};
    QTest::newRow("Shift+Right selects, Delete erases it")
        << "abcd" << TPosition{0, 0} << "<+Right><+Right><Delete>"
        << "cd" << TPosition{0, 0};
    QTest::newRow("Ctrl+A then typing replaces everything")
        << "ab\r\ncd" << TPosition{0, 1} << "<^A>z"
        << "z" << TPosition{0, 1};
    QTest::newRow("Home goes to the line start") << "ab\r\ncd" << TPosition{1, 2} << "<Home>X"
                                                 << "ab\r\nXcd" << TPosition{1, 1};
    QTest::newRow("End goes to the line end") << "ab\r\ncd" << TPosition{0, 0} << "<End>X"
                                              << "abX\r\ncd" << TPosition{0, 3};
    QTest::newRow("Shift+Home selects to the line start")
        << "ab\r\ncd" << TPosition{1, 1} << "<+Home><Delete>"
        << "ab\r\nd" << TPosition{1, 0};
    QTest::newRow("Shift+End selects to the line end") << "abcd" << TPosition{0, 1} << "<+End>X"
                                                       << "aX" << TPosition{0, 2};
    QTest::newRow("Ctrl+Home goes to the start") << "ab\r\ncd" << TPosition{1, 2} << "<^Home>X"
                                                 << "Xab\r\ncd" << TPosition{0, 1};
    QTest::newRow("Ctrl+End goes to the end") << "ab\r\ncd" << TPosition{0, 0} << "<^End>X"
                                              << "ab\r\ncdX" << TPosition{1, 3};
    QTest::newRow("Ctrl+Shift+End selects to the end")
        << "ab\r\ncd" << TPosition{0, 1} << "<^+End><Delete>"
        << "a" << TPosition{0, 1};
    // The two Shift+Left select columns 1 to 3 with the caret at 1. The plain Left stays at 1, the
    // selection's start, instead of going on to 0, so X lands after "a".
    QTest::newRow("Left collapses a selection to its start")
        << "abcd" << TPosition{0, 3} << "<+Left><+Left><Left>X"
        << "aXbcd" << TPosition{0, 2};
    // The selection is columns 0 to 1, and the plain Right ends at 1. A step counted from the
    // caret would have reached 2.
    QTest::newRow("Right collapses a selection to its end")
        << "abcd" << TPosition{0, 0} << "<+Right><Right>X"
        << "aXbcd" << TPosition{0, 2};
    QTest::newRow("Left at a line start goes to the previous line")
        << "ab\r\ncd" << TPosition{1, 0} << "<Left>X"
        << "abX\r\ncd" << TPosition{0, 3};
    QTest::newRow("Right at a line end goes to the next line")
        << "ab\r\ncd" << TPosition{0, 2} << "<Right>X"
        << "ab\r\nXcd" << TPosition{1, 1};
    // The way up passes a line one character long. The caret must still reach column 3 on the
    // first line, so the wanted column has to outlive the short line; X then goes between "c" and
    // "d".
    QTest::newRow("Up and Down keep the column")
        << "abcd\r\nx\r\nabcd" << TPosition{2, 3} << "<Up><Up>X"
        << "abcXd\r\nx\r\nabcd" << TPosition{0, 4};
    // The column stays as well as the line: X goes in at column 1, not at the end of the line.
    QTest::newRow("Down on the last line stays") << "ab\r\ncd" << TPosition{1, 1} << "<Down>X"
                                                 << "ab\r\ncXd" << TPosition{1, 2};
    // The selection runs from column 1 of one line to column 1 of the next, so "b", the break and
    // "c" go and "ad" remains.
    QTest::newRow("Shift+Down selects to the next line")
        << "ab\r\ncd" << TPosition{0, 1} << "<+Down><Delete>"
        << "ad" << TPosition{0, 1};
    // The step back from column 7 stops at the word's start, column 4, after the space.
    QTest::newRow("Ctrl+Left steps back a word") << "foo bar" << TPosition{0, 7} << "<^Left>X"
                                                 << "foo Xbar" << TPosition{0, 5};
    QTest::newRow("Ctrl+Right steps to the next word")
        << "foo bar" << TPosition{0, 0} << "<^Right>X"
        << "foo Xbar" << TPosition{0, 5};
    // The step to the next word includes the space after "foo", so deleting the selection leaves
    // "bar" without a leading space.
    QTest::newRow("Ctrl+Shift+Right selects a word")
        << "foo bar" << TPosition{0, 0} << "<^+Right><Delete>"
        << "bar" << TPosition{0, 0};
    // Going backwards, the space before the word is kept: "foo " remains. Ctrl+Delete in the next
    // row takes the word together with the space after it.
    QTest::newRow("Ctrl+Backspace erases a word") << "foo bar" << TPosition{0, 7} << "<^Backspace>"
                                                  << "foo " << TPosition{0, 4};
    QTest::newRow("Ctrl+Delete erases a word") << "foo bar" << TPosition{0, 0} << "<^Delete>"
                                               << "bar" << TPosition{0, 0};
    // Words as Qt's word finder tells them, where a rule on each code unit's category would
    // cut the apostrophe's and the decimal point's words in three and keep the ideographs and
    // the emoji with the letters around them.
    const QString smiley = ToQString(u"ab\U0001F600cd");
    // "l'été" and its space are six units, so X is typed at column 6 and the caret ends at 7.
    QTest::newRow("Ctrl+Right steps over a word with an apostrophe")
        << QString("l'été vu") << TPosition{0, 0} << "<^Right>X" << QString("l'été Xvu")
        << TPosition{0, 7};
    QTest::newRow("Ctrl+Right steps over a decimal number")
        << "3.14 m" << TPosition{0, 0} << "<^Right>X"
        << "3.14 Xm" << TPosition{0, 6};
    QTest::newRow("Ctrl+Right steps over one ideograph")
        << QString("日本語") << TPosition{0, 0} << "<^Right>X" << QString("日X本語")
        << TPosition{0, 2};
    QTest::newRow("Ctrl+Left steps back over one ideograph")
        << QString("日本語") << TPosition{0, 3} << "<^Left>X" << QString("日本X語")
        << TPosition{0, 3};
    QTest::newRow("Ctrl+Right stops before an emoji")
        << smiley << TPosition{0, 0} << "<^Right>X" << ToQString(u"abX\U0001F600cd")
        << TPosition{0, 3};
    // The emoji fills columns 2 and 3, so one step goes from 2 to 4 and X leaves the caret at 5. A
    // stop at column 3 would let X split the surrogate pair.
    QTest::newRow("Ctrl+Right steps over an emoji whole")
        << smiley << TPosition{0, 2} << "<^Right>X" << ToQString(u"ab\U0001F600Xcd")
        << TPosition{0, 5};
    QTest::newRow("Ctrl+Shift+Left selects an emoji whole")
        << smiley << TPosition{0, 4} << "<^+Left>X" << QString("abXcd") << TPosition{0, 3};
    QTest::newRow("Ctrl+Backspace erases a word with an apostrophe")
        << QString("vu l'été") << TPosition{0, 8} << "<^Backspace>"
        << "vu " << TPosition{0, 3};
    QTest::newRow("Ctrl+Delete erases a decimal number and its space")
        << "3.14 m" << TPosition{0, 0} << "<^Delete>"
        << "m" << TPosition{0, 0};
    QTest::newRow("Ctrl+Backspace erases one ideograph")
        << QString("日本語") << TPosition{0, 3} << "<^Backspace>" << QString("日本")
        << TPosition{0, 2};
    // Each accented letter is a base letter and a separate mark, so the word takes five units and
    // the deletion six with its space.
    QTest::newRow("Ctrl+Delete erases a word with its marks")
        << ToQString(u"e\u0301te\u0301 x") << TPosition{0, 0} << "<^Delete>"
        << "x" << TPosition{0, 0};
    // Lines can be tens of megabytes of one word: a word move looks only so far.
    const QString longWord(100000, u'a');
    // Each press moves by WordReach units, and nothing is typed, so the text stays the same. The
    // row holds while two such steps fit in the word, that is while WordReach is at most 50,000.
    QTest::newRow("Ctrl+Right crosses a very long word in steps")
        << longWord << TPosition{0, 0} << "<^Right><^Right>" << longWord
        << TPosition{0, 2 * TTextBoundaries::WordReach};
    // The move stops at the last line and keeps column 0, so X is typed before "c".
    QTest::newRow("PageDown moves a page, to the last line at most")
        << "a\r\nb\r\nc" << TPosition{0, 0} << "<PageDown>X"
        << "a\r\nb\r\nXc" << TPosition{2, 1};
    QTest::newRow("PageUp moves a page, to the first line at most")
        << "a\r\nb\r\nc" << TPosition{2, 1} << "<PageUp>X"
        << "aX\r\nb\r\nc" << TPosition{0, 2};
    // Backspace at column 3 has to remove both units of the pair and leave the caret at 1.
    // Removing one unit would leave half a character in the text.
    QTest::newRow("Backspace erases a surrogate pair whole")
        << "a" + pair << TPosition{0, 3} << "<Backspace>"
        << "a" << TPosition{0, 1};
    // From column 4 the first Left goes to 3 and the second over the pair to 1, so Backspace
    // erases "a". A stop at column 2 would make Backspace damage the pair.
    QTest::newRow("Left steps over a surrogate pair")
        << "a" + pair + "b" << TPosition{0, 4} << "<Left><Left><Backspace>" << pair + "b"
        << TPosition{0, 0};
    // Grapheme clusters: a letter with its combining marks, a family emoji joined by ZWJ, a
    // flag of two regional indicators, a Hangul syllable of three jamo.
    const QString accented = ToQString(u"e\u0301\u0327");
    // Three emoji of two units each and two joiners: eight units that count as one step for the
    // caret. The flag after it takes four units, the marks and jamo clusters three each.
    const QString family = ToQString(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString flag = ToQString(u"\U0001F1EB\U0001F1F7");
    const QString jamo = ToQString(u"\u1100\u1161\u11A8");
    // std::pair decays the names to const char*, which gives the four pairs one type; the braced
    // list needs that to be iterated.
    for (const auto& [name, cluster] : {std::pair{"marks", accented}, std::pair{"ZWJ", family},
                                        std::pair{"flag", flag}, std::pair{"jamo", jamo}}) {
        // The cluster's length in units, not in characters. Between "a" and "b" it runs from
        // column 1 to column 1 + size.
        const std::size_t size = std::size_t(cluster.size());
        QTest::addRow("Backspace erases a cluster whole (%s)", name)
            << "a" + cluster + "b" << TPosition{0, 1 + size} << "<Backspace>"
            << "ab" << TPosition{0, 1};
        QTest::addRow("Delete erases a cluster whole (%s)", name)
            << "a" + cluster + "b" << TPosition{0, 1} << "<Delete>"
            << "ab" << TPosition{0, 1};
        // X is typed right after the cluster, at column 1 + size, so the caret ends one further
        // on. Any stop inside the cluster would put X between its units.
        QTest::addRow("Right steps over a cluster (%s)", name)
            << "a" + cluster + "b" << TPosition{0, 1} << "<Right>X"
            << "a" + cluster + "Xb" << TPosition{0, 2 + size};
        QTest::addRow("Left steps over a cluster (%s)", name)
            << "a" + cluster + "b" << TPosition{0, 1 + size} << "<Left>X"
            << "aX" + cluster + "b" << TPosition{0, 2};
    }
}

void TTextAreaTest::keys_editTheText() {
    QFETCH(QString, initial);
    QFETCH(TPosition, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(TPosition, expectedCaret);
    SetText(initial, caret);

    // simulate() delivers the events before it returns, so the result can be compared at once.
    Keys(keys).simulate(FArea.get());

    QCOMPARE(Text(), expected);
    QCOMPARE(FArea->Caret(), expectedCaret);
}

// Each row holds a script that edits, then the keys and the text expected for undoing, then the
// same for redoing. The number of undo keys shows into how many steps the edits were grouped.
void TTextAreaTest::undoRedo_restoreEachStep_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<TPosition>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("undoKeys");
    QTest::addColumn<QString>("afterUndo");
    QTest::addColumn<QString>("redoKeys");
    QTest::addColumn<QString>("afterRedo");

    // Three typed letters go with one Ctrl+Z and come back with one Ctrl+Y.
    QTest::newRow("typing undoes as one step") << "x" << TPosition{0, 1} << "abc"
                                               << "<^Z>"
                                               << "x"
                                               << "<^Y>"
                                               << "xabc";
    QTest::newRow("Ctrl+Shift+Z redoes") << "x" << TPosition{0, 1} << "abc"
                                         << "<^Z>"
                                         << "x"
                                         << "<^+Z>"
                                         << "xabc";
    QTest::newRow("a run of Backspace undoes as one step")
        << "abcd" << TPosition{0, 4} << "<Backspace><Backspace><Backspace>"
        << "<^Z>"
        << "abcd"
        << "<^Y>"
        << "a";
    QTest::newRow("a run of Delete undoes as one step")
        << "abcd" << TPosition{0, 0} << "<Delete><Delete>"
        << "<^Z>"
        << "abcd"
        << "<^Y>"
        << "cd";
    // The move to the left separates "ab" from "c". One undo takes back just "c"; if the typing
    // had been joined into one step, the text would be empty.
    QTest::newRow("a caret move ends a step") << "" << TPosition{} << "ab<Left>c"
                                              << "<^Z>"
                                              << "ab"
                                              << "<^Y>"
                                              << "acb";
    // There are three steps here: "ab", the break and "cd". Two undos therefore leave "ab", and
    // two redos bring back the rest.
    QTest::newRow("Enter is a step of its own") << "" << TPosition{} << "ab<Return>cd"
                                                << "<^Z><^Z>"
                                                << "ab"
                                                << "<^Y><^Y>"
                                                << "ab\r\ncd";
    // Removing the selected text and inserting X form a single step, so one undo brings back
    // "hello" without passing through an empty line.
    QTest::newRow("replacing a selection restores it") << "hello" << TPosition{0, 0} << "<^+End>X"
                                                       << "<^Z>"
                                                       << "hello"
                                                       << "<^Y>"
                                                       << "X";
    // Four steps: typing "ab", the break, typing "c" and erasing it. The redo ends at "ab\r\n"
    // because the last step redone is the Backspace.
    QTest::newRow("undo all then redo all") << "" << TPosition{} << "ab<Return>c<Backspace>"
                                            << "<^Z><^Z><^Z><^Z>"
                                            << ""
                                            << "<^Y><^Y><^Y><^Y>"
                                            << "ab\r\n";
    // After the undo, typing x drops the undone "ab", so Ctrl+Y has nothing to bring back and the
    // text stays "x".
    QTest::newRow("a new edit clears the redo steps") << "" << TPosition{} << "ab"
                                                      << "<^Z>x"
                                                      << "x"
                                                      << "<^Y>"
                                                      << "x";
}

void TTextAreaTest::undoRedo_restoreEachStep() {
    QFETCH(QString, initial);
    QFETCH(TPosition, caret);
    QFETCH(QString, keys);
    QFETCH(QString, undoKeys);
    QFETCH(QString, afterUndo);
    QFETCH(QString, redoKeys);
    QFETCH(QString, afterRedo);
    SetText(initial, caret);
    // The undo keys below count on a history that holds just the edits of this script, which
    // SetText() above ensures by starting from an empty one.
    Keys(keys).simulate(FArea.get());

    Keys(undoKeys).simulate(FArea.get());
    QCOMPARE(Text(), afterUndo);
    Keys(redoKeys).simulate(FArea.get());
    QCOMPARE(Text(), afterRedo);
}

void TTextAreaTest::clipboard_copyCutPaste() {
    // The caret starts before "two", so Ctrl+Shift+End selects exactly that word. Copying must
    // leave the text as it was.
    SetText("one two", {0, 4});
    Keys("<^+End><^C>").simulate(FArea.get());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("two"));
    QCOMPARE(Text(), QString("one two"));

    // From the start, the word selection takes "one " with its space, and cutting it leaves "two".
    Keys("<^Home><^+Right><^X>").simulate(FArea.get());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("one "));
    QCOMPARE(Text(), QString("two"));

    // The clipboard text has a bare "\n". Pasted, it must become one of the area's own "\r\n"
    // breaks, giving two lines with the caret after "b".
    QGuiApplication::clipboard()->setText("a\nb");
    Keys("<^End><^V>").simulate(FArea.get());
    QCOMPARE(Text(), QString("twoa\r\nb"));
    QCOMPARE(FArea->Lines().Count(), std::size_t{2});
    QCOMPARE(FArea->Caret(), (TPosition{1, 1}));
}

// The rows cover text whose units fit in one byte and text with units that need two, since a copy
// must give back the same units in either case.
void TTextAreaTest::clipboard_copyPaste_keepsEveryUnit_data() {
    QTest::addColumn<QString>("initial");
    QTest::newRow("ASCII") << "one two";
    QTest::newRow("units up to U+00FF, one byte each") << QString::fromUtf16(u"\u0080é ÿ");
    QTest::newRow("units above U+00FF") << QString::fromUtf16(u"Œuvre \U0001F600 é");
    // "é" fits in one byte and "Œ" does not. The empty third line checks that two breaks in a row
    // survive the copy.
    QTest::newRow("lines of both widths") << QString::fromUtf16(u"é\r\nŒ\r\n\r\nz");
}

// The text area's own clipboard content is made into text only when asked for: other programs
// must see every unit, and a paste back must insert it exactly.
void TTextAreaTest::clipboard_copyPaste_keepsEveryUnit() {
    QFETCH(QString, initial);
    SetText(initial);
    Keys("<^A><^C>").simulate(FArea.get());
    // The clipboard keeps ownership of this object, so it is read here and not deleted. The checks
    // ask for its text in two ways: as a string, and as the UTF-8 bytes of "text/plain".
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasText());
    QCOMPARE(data->text(), initial);
    QCOMPARE(data->data(QStringLiteral("text/plain")), initial.toUtf8());

    // Ctrl+End drops the selection first, so the paste adds a second copy instead of replacing the
    // first.
    Keys("<^End><^V>").simulate(FArea.get());
    QCOMPARE(Text(), initial + initial);
    // The whole paste is one undo step, even when it holds several lines.
    Keys("<^Z>").simulate(FArea.get());
    QCOMPARE(Text(), initial);
}

void TTextAreaTest::click_placesCaret_shiftClickExtends() {
    SetText("abcdefgh\r\nijkl");
    // Takes the focus away first, so that the hasFocus() check below shows that the click gave it
    // back.
    FArea->clearFocus();
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, 2}));
    QCOMPARE(FArea->Caret(), (TPosition{0, 2}));
    QVERIFY(!FArea->HasSelection());
    QVERIFY(FArea->hasFocus());

    // The plain click left the anchor at column 2 of the first line. The Shift click moves the
    // caret alone, so the selection runs from there, across the break, to column 3 of the second
    // line.
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, Qt::ShiftModifier, PointOf({1, 3}));
    QCOMPARE(FArea->Caret(), (TPosition{1, 3}));
    QCOMPARE(FArea->SelectedText(), QString("cdefgh\r\nijk"));

    // A point 100 pixels beyond the end of "ijkl"; a click there must give the line's last place,
    // column 4.
    const QPoint pastTheEnd = PointOf({1, 4}) + QPoint(100, 0);
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {}, pastTheEnd);
    QCOMPARE(FArea->Caret(), (TPosition{1, 4}));
}

void TTextAreaTest::drag_selects() {
    SetText("abcdefgh");
    QTest::mousePress(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, 1}));
    // Made by hand to say exactly what a drag reports: no button has changed, but the left one is
    // held down. The press was at column 1 and the move goes to column 5, which selects "bcde".
    QMouseEvent move(QEvent::MouseMove, PointOf({0, 5}),
                     FArea->viewport()->mapToGlobal(PointOf({0, 5})), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(FArea->viewport(), &move);
    QTest::mouseRelease(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, 5}));
    QCOMPARE(FArea->SelectedText(), QString("bcde"));
}

// Each row names the column of a character and the text that a double click on it must select. The
// click lands on that character's left edge, which is also the end of the character before it.
void TTextAreaTest::doubleClick_selectsWord_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<TPosition>("at");
    QTest::addColumn<QString>("expected");

    // In this text "Durand" starts at column 8, the quotes and colon before it fill columns 5 to
    // 7, and the digit is at column 22.
    const QString document = R"({"nom":"Durand","age":7})";
    QTest::newRow("a word inside quotes") << document << TPosition{0, 10} << "Durand";
    QTest::newRow("the first letter of a word") << document << TPosition{0, 8} << "Durand";
    // The colon at column 6 lies between two quotes, and the three marks are selected together,
    // without the letters on either side.
    QTest::newRow("a run of punctuation") << document << TPosition{0, 6} << R"(":")";
    QTest::newRow("a number") << document << TPosition{0, 22} << "7";
    QTest::newRow("accented letters belong to the word")
        << QString("un Zoé là") << TPosition{0, 4} << "Zoé";
    QTest::newRow("spaces select as a run") << QString("a   b") << TPosition{0, 2} << "   ";
    QTest::newRow("a word with an apostrophe")
        << QString("l'été vu") << TPosition{0, 1} << QString("l'été");
    QTest::newRow("a decimal number") << QString("pi 3.14") << TPosition{0, 5} << "3.14";
    QTest::newRow("one ideograph") << QString("日本語") << TPosition{0, 1} << QString("本");
    // The click is at column 2, where the letters end and the emoji starts. Both units of the
    // emoji must be selected and neither "b" nor "c".
    QTest::newRow("an emoji apart from the letters")
        << ToQString(u"ab\U0001F600cd") << TPosition{0, 2} << ToQString(u"\U0001F600");
}

void TTextAreaTest::doubleClick_selectsWord() {
    QFETCH(QString, initial);
    QFETCH(TPosition, at);
    QFETCH(QString, expected);
    SetText(initial);

    QTest::mouseDClick(FArea->viewport(), Qt::LeftButton, {}, PointOf(at));

    QCOMPARE(FArea->SelectedText(), expected);
}

void TTextAreaTest::commandsSetText_keptAsIs_resetsCaretAndHistory() {
    SetText("old", {0, 3});
    // Makes an undo history and moves the caret, so that there is something to see reset below.
    Keys("abc").simulate(FArea.get());
    QVERIFY(FArea->IsUndoAvailable());

    const std::u16string document = u"{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}";
    // Set through the lines directly, not with the helper SetText(), which would place the caret
    // itself and hide whether the area resets it.
    FArea->Lines().SetText(document);

    QVERIFY(FArea->Lines().Text() == document);
    QCOMPARE(FArea->Caret(), TPosition{});
    QVERIFY(!FArea->HasSelection());
    QVERIFY(!FArea->IsUndoAvailable());
    // With the history gone, the undo key must not bring back "old" or the typed letters.
    Keys("<^Z>").simulate(FArea.get());
    QVERIFY(FArea->Lines().Text() == document);

    // After Clear() there are no lines at all, so the count is 0 and not 1; the whole text is then
    // empty.
    FArea->Lines().Clear();
    QCOMPARE(FArea->Lines().Count(), std::size_t{0});
    QCOMPARE(Text(), QString());
}

void TTextAreaTest::typedText_isInTheLines() {
    SetText("");
    Keys("ab<Return>cd").simulate(FArea.get());
    QCOMPARE(FArea->Lines().Count(), std::size_t{2});
    // A line is given without its break, so the "\r\n" that Enter adds appears in neither of the
    // two.
    QVERIFY(FArea->Lines().Line(0) == u"ab");
    QVERIFY(FArea->Lines().Line(1) == u"cd");
}

// The last column lists the labels of the enabled actions, joined by commas in menu order. An
// empty string means that none is enabled.
void TTextAreaTest::contextMenu_frenchActions_enabledAsUsual_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("enabled");

    QTest::newRow("empty area, empty clipboard") << ""
                                                 << ""
                                                 << ""
                                                 << "";
    QTest::newRow("clipboard holds text") << ""
                                          << ""
                                          << "x"
                                          << "Coller";
    QTest::newRow("text without selection") << "abc"
                                            << ""
                                            << ""
                                            << "Tout sélectionner";
    QTest::newRow("selection") << "abc"
                               << "<+Right>"
                               << ""
                               << "Couper,Copier,Supprimer,Tout sélectionner";
    // The typed letter gives an undo step and some text to select, but no selection, so cutting,
    // copying and deleting stay disabled.
    QTest::newRow("after an edit") << ""
                                   << "a"
                                   << ""
                                   << "Annuler,Tout sélectionner";
    // The undo empties the text again, so there is nothing to select and nothing left to undo;
    // redoing is the one action enabled.
    QTest::newRow("after an undo") << ""
                                   << "a<^Z>"
                                   << ""
                                   << "Rétablir";
}

void TTextAreaTest::contextMenu_frenchActions_enabledAsUsual() {
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, enabled);
    SetText(initial);
    Keys(keys).simulate(FArea.get());
    // A row without clipboard text leaves the clipboard alone. Those rows expect "Coller" to be
    // disabled, so they rely on the clipboard holding no text when the test starts.
    if (!clipboard.isEmpty())
        QGuiApplication::clipboard()->setText(clipboard);

    // The caller owns the menu. It is made after the keys have been played, so its enabled actions
    // show the state the keys left.
    std::unique_ptr<QMenu> menu(FArea->CreateContextMenu());

    QStringList texts;
    QStringList enabledTexts;
    for (QAction* action : menu->actions()) {
        // Separators are actions too, and have to be left out for the list of labels to match.
        if (action->isSeparator())
            continue;
        texts << action->text();
        if (action->isEnabled())
            enabledTexts << action->text();
    }
    // The labels and their order are the same for every row; what changes is which of them are
    // enabled.
    QCOMPARE(texts, QStringList({"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer",
                                 "Tout sélectionner"}));
    QCOMPARE(enabledTexts.join(','), enabled);
}

void TTextAreaTest::contextMenu_actionsAct() {
    SetText("abc def");
    // Builds a new menu for each action, so that the enabled states follow the step before.
    // trigger() does nothing on a disabled action, so a state that was not updated would show as a
    // missing effect in the checks.
    const auto trigger = [this](const QString& text) {
        std::unique_ptr<QMenu> menu(FArea->CreateContextMenu());
        for (QAction* action : menu->actions())
            if (action->text() == text)
                action->trigger();
    };
    trigger("Tout sélectionner");
    QCOMPARE(FArea->SelectedText(), QString("abc def"));
    trigger("Copier");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("abc def"));
    trigger("Supprimer");
    QCOMPARE(Text(), QString());
    trigger("Annuler");
    QCOMPARE(Text(), QString("abc def"));
    trigger("Rétablir");
    QCOMPARE(Text(), QString());
    // The text is empty at this point, and deleting did not touch the clipboard, which still holds
    // "abc def". Two pastes put it in twice.
    trigger("Coller");
    trigger("Coller");
    QCOMPARE(Text(), QString("abc defabc def"));
    // The caret is at the end, column 14. The word step goes back to column 11, and Shift+End then
    // selects the last "def" for the cut.
    Keys("<^Left><+End>").simulate(FArea.get());
    trigger("Couper");
    QCOMPARE(Text(), QString("abc defabc "));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("def"));
}

void TTextAreaTest::longLine_endScrolledIntoView_isPainted() {
    const std::size_t length = 10'000'000;
    // The filler and the four characters of the marker make up the length exactly, so the marker
    // fills the last four columns.
    std::u16string line(length - 4, u'x');
    line += u"FIN>";
    FArea->Lines().SetText(line);
    QCOMPARE(FArea->FirstVisible(), TPosition{});

    QScrollBar* bar = FArea->horizontalScrollBar();
    // The bar may appear after a later layout pass, so the check waits in the event loop instead
    // of testing at once.
    QTRY_VERIFY(bar->isVisible());
    bar->setValue(bar->maximum());

    // The range covers one column more than the line has units, for the caret's place after the
    // last character.
    QCOMPARE(std::size_t(bar->maximum() + bar->pageStep()), length + 1);
    QVERIFY(FArea->VisibleText(0).endsWith("FIN>"));
    // The bar counts columns, not pixels: its value is the first column in view.
    QCOMPARE(FArea->FirstVisible().Column, std::size_t(bar->maximum()));
    const QImage image = FArea->viewport()->grab().toImage();
    QVERIFY(HasInk(
        image,
        FArea->CharacterRect({0, length - 4}).united(FArea->CharacterRect({0, length - 1}))));
    // The place after the last character must be blank. Its first pixel column is left out because
    // it borders the last glyph.
    QVERIFY(!HasInk(image, FArea->CharacterRect({0, length}).adjusted(1, 0, 0, 0)));
}

void TTextAreaTest::longLine_typingAtEnd_staysInView() {
    FArea->Lines().SetText(std::u16string(10'000'000, u'x'));
    Keys("<^End>END").simulate(FArea.get());

    // The three letters typed after ten million units leave the caret at column 10,000,003. The
    // view must have followed it for the visible text to end in "END".
    QCOMPARE(FArea->Caret(), (TPosition{0, 10'000'003}));
    QVERIFY(FArea->VisibleText(0).endsWith("xEND"));
    QCOMPARE(FArea->Lines().LineLength(0), std::size_t{10'000'003});
    const QImage image = FArea->viewport()->grab().toImage();
    // Column 10,000,000 is the "E", the first of the typed letters: it has to be painted, not just
    // stored.
    QVERIFY(HasInk(image, FArea->CharacterRect({0, 10'000'000})));
}

void TTextAreaTest::scrollBars_onlyWhenNeeded() {
    SetText("short");
    // A maximum of 0 means that there is nothing to scroll in that direction.
    QCOMPARE(FArea->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(FArea->verticalScrollBar()->maximum(), 0);

    SetText(QString(1000, u'a'));
    QVERIFY(FArea->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(FArea->verticalScrollBar()->maximum(), 0);
    // Deleting the long line by keys has to shrink the range too; this goes through editing, not
    // through setting the text again.
    Keys("<^A><Delete>").simulate(FArea.get());
    QCOMPARE(FArea->horizontalScrollBar()->maximum(), 0);
    QTest::keyClicks(FArea.get(), QString(200, u'b'));
    QVERIFY(FArea->horizontalScrollBar()->maximum() > 0);
    // The typed letters run past the right edge, and the view follows the caret, so it ends up
    // scrolled as far as it goes.
    QCOMPARE(FArea->FirstVisible().Column, std::size_t(FArea->horizontalScrollBar()->maximum()));

    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QString::number(i);
    // A hundred lines of at most two digits: too many for the height, but none too long for the
    // width.
    SetText(many.join("\r\n"));
    QCOMPARE(FArea->horizontalScrollBar()->maximum(), 0);
    QVERIFY(FArea->verticalScrollBar()->maximum() > 0);
    Keys("<^End>").simulate(FArea.get());
    QCOMPARE(FArea->FirstVisible().Line, std::size_t(FArea->verticalScrollBar()->maximum()));
    QCOMPARE(FArea->VisibleText(99), QString("99"));
}

// A turn of 120 is one notch of an ordinary wheel. Negative values scroll towards the end of the
// text or of the line.
void TTextAreaTest::wheel_scrollsLinesOrColumns_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<bool>("sideways");

    QTest::newRow("the wheel scrolls lines") << Qt::KeyboardModifiers() << QPoint(0, -120) << false;
    QTest::newRow("Shift turns it sideways")
        << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, -120) << true;
    QTest::newRow("a sideways wheel scrolls columns")
        << Qt::KeyboardModifiers() << QPoint(-120, 0) << true;
}

void TTextAreaTest::wheel_scrollsLinesOrColumns() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, angle);
    QFETCH(bool, sideways);
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString(500, u'a');
    // The text is both taller and wider than the view, so that a scroll in the wrong direction
    // would show instead of being stopped by an empty range.
    SetText(lines.join("\r\n"));

    const QPoint inside = FArea->viewport()->rect().center();
    // The pixel delta is left empty, so the area has to go by the angle, as with a plain wheel.
    QWheelEvent wheel(inside, FArea->viewport()->mapToGlobal(inside), QPoint(), angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(FArea->viewport(), &wheel);

    const TPosition first = FArea->FirstVisible();
    // Together the two checks ask for movement in the expected direction and none in the other.
    QCOMPARE(first.Column > 0, sideways);
    QCOMPARE(first.Line > 0, !sideways);
}

void TTextAreaTest::focus_showsGlow_styleSheetCanReplaceIt() {
    const QColor glow(0xF0, 0xAB, 0xA6);
    QVERIFY(FArea->hasFocus());
    // The grab covers the whole widget with its frame, so its top left pixel belongs to the border
    // and not to the text.
    QCOMPARE(FArea->grab().toImage().pixelColor(0, 0), glow);

    // The style sheet sets one border for the plain state and one for the focused state. The area
    // still has the focus, so the green one shows first and the blue one after clearFocus().
    FArea->setStyleSheet("TTextArea { border: 2px solid #0000FF; } "
                         "TTextArea:focus { border: 2px solid #00FF00; }");
    QCOMPARE(FArea->grab().toImage().pixelColor(0, 0), QColor(0x00, 0xFF, 0x00));
    FArea->clearFocus();
    QCOMPARE(FArea->grab().toImage().pixelColor(0, 0), QColor(0x00, 0x00, 0xFF));
}

// In each row the window has a shortcut on a key. The area starts with "a" and the caret after it.
// The last column tells whether the window's action is to be triggered, in which case the text
// must not change.
void TTextAreaTest::windowShortcuts_leaveEditingKeysToTheArea_data() {
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("windowGetsIt");

    // The "b" is typed and undone, so "a" remains. Had the window taken Ctrl+Z, the text would
    // still be "ab".
    QTest::newRow("Ctrl+Z undoes") << QKeySequence("Ctrl+Z") << "b<^Z>"
                                   << "a" << false;
    QTest::newRow("Ctrl+A selects") << QKeySequence("Ctrl+A") << "<^A>x"
                                    << "x" << false;
    QTest::newRow("a letter is typed") << QKeySequence("B") << "b"
                                       << "ab" << false;
    QTest::newRow("Home moves") << QKeySequence("Home") << "<Home>b"
                                << "ba" << false;
    // The script is empty because scripts know just Ctrl and Shift; the test function sends Alt+B
    // itself.
    QTest::newRow("Alt+letter stays a mnemonic") << QKeySequence("Alt+B") << ""
                                                 << "a" << true;
}

void TTextAreaTest::windowShortcuts_leaveEditingKeysToTheArea() {
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(bool, windowGetsIt);
    QWidget window;
    // The window owns the area and the action as its children and deletes both at the end of the
    // test. This area is separate from the one made by init().
    auto* area = new TTextArea(&window);
    auto* action = new QAction(&window);
    action->setShortcut(shortcut);
    // A shortcut works only once its action is added to a widget; on the window it competes for
    // keys typed in the area.
    window.addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    window.show();
    window.activateWindow();
    area->setFocus();
    // Qt matches window shortcuts in the active window. Without this wait a key could miss the
    // shortcut for that reason alone, and the rows that expect no trigger would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    area->Lines().SetText(u"a");
    area->SetSelection({0, 1}, {0, 1});

    // Qt tries shortcuts before it delivers a key press, unless the focused widget accepts the
    // ShortcutOverride event sent ahead of it. These key clicks take the same route as real ones.
    Keys(keys).simulate(area);
    if (windowGetsIt)
        QTest::keyClick(area, Qt::Key_B, Qt::AltModifier);

    QCOMPARE(ToQString(area->Lines().Text()), expected);
    QCOMPARE(triggered.count(), windowGetsIt ? 1 : 0);
}

void TTextAreaTest::selectionColour_isTranslucentGreyBlue() {
    // The alpha of 127 is about half of 255, so what lies under the selection shows through.
    QCOMPARE(FArea->palette().color(QPalette::Highlight), QColor(196, 204, 208, 127));
}

void TTextAreaTest::accessibility_exposesEditableText() {
    SetText("ab\r\ncde", {1, 1});
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(FArea.get());
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable);
    QVERIFY(accessible->state().multiLine);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    QVERIFY(textInterface);

    QCOMPARE(textInterface->characterCount(), 7);
    QCOMPARE(textInterface->text(0, 7), QString("ab\r\ncde"));
    QCOMPARE(textInterface->cursorPosition(), 5);
    // Starts from values that no right answer has, so the checks show that the call filled them
    // in.
    int start = -1;
    int end = -1;
    QCOMPARE(textInterface->textAtOffset(5, QAccessible::LineBoundary, &start, &end),
             QString("cde"));
    QCOMPARE(start, 4);
    QCOMPARE(end, 7);
    // The line before comes with its break, while the last line, asked for above, has none to
    // give.
    QCOMPARE(textInterface->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end),
             QString("ab\r\n"));
    QCOMPARE(textInterface->textAfterOffset(1, QAccessible::LineBoundary, &start, &end),
             QString("cde"));
    QCOMPARE(textInterface->textAtOffset(5, QAccessible::CharBoundary, &start, &end), QString("d"));
    QCOMPARE(textInterface->textAtOffset(5, QAccessible::WordBoundary, &start, &end),
             QString("cde"));
    // Offset 7 is the end of the text, a valid place for the caret but with no character at it, so
    // the result is empty.
    QCOMPARE(textInterface->textAtOffset(7, QAccessible::CharBoundary, &start, &end), QString());

    // Offsets 1 to 5 take "b", both units of the break and "c".
    textInterface->setSelection(0, 1, 5);
    QCOMPARE(FArea->SelectedText(), QString("b\r\nc"));
    QCOMPARE(textInterface->selectionCount(), 1);
    textInterface->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 5);

    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable);
    // Offset 2 lies between "b" and the break, so the insertion must lengthen the first line and
    // leave the break whole.
    editable->insertText(2, "X");
    QCOMPARE(Text(), QString("abX\r\ncde"));
}

namespace {

// Latin with combining marks, CJK, an emoji, Arabic and Hebrew on one line.
const QString MixedScripts = ToQString(u"\u00C5sa e\u0301 \u65E5\u672C\u8A9E "
                                       u"\U0001F600 \u0645\u0631\u062D\u0628\u0627 "
                                       u"\u05E9\u05DC\u05D5\u05DD z");

// The part of `image` that differs from its top left pixel, the background.
QImage Ink(const QImage& image) {
    // This pixel has to be bare background, or the box below would surround the wrong pixels.
    const QRgb background = image.pixel(0, 0);
    // Grows from a null rectangle to the smallest box around all differing pixels. Cropping to it
    // removes the margins, which may differ between two widgets. An image without ink leaves it
    // null, and copy() then returns the whole image.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return image.copy(ink);
}

// Pixels whose grey levels differ by more than a quarter of the range.
int Differences(const QImage& a, const QImage& b) {
    // Walks the size of the first image, so the second must be at least as large; callers compare
    // the sizes first. Grey levels of 200 and 130 count as different, 200 and 140 do not.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                ++count;
    return count;
}

QImage Shot(QWidget* viewport) {
    // One pixel format for all shots, so that colours compare alike whatever format the grab
    // returned.
    return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Qt's own editor beside `area`, showing `text` in the same font, without wrapping, each line
// laid out left to right as the area lays out its lines.
std::unique_ptr<QPlainTextEdit> Peer(const QWidget& area, const QString& text) {
    // The peer has no parent: it is a window of its own, which the caller keeps alive for as long
    // as it is measured and must wait for before taking a shot.
    auto peer = std::make_unique<QPlainTextEdit>();
    peer->setFont(area.font());
    peer->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Without a fixed direction, Qt would lay out a line that starts with Hebrew or Arabic from
    // the right edge, and no place in it would match.
    QTextOption option = peer->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    peer->document()->setDefaultTextOption(option);
    peer->setPlainText(text);
    peer->resize(area.size());
    peer->show();
    return peer;
}

int PeerCaretX(const QPlainTextEdit& peer, int position) {
    // Moves a copy of the cursor, so measuring a place does not move the editor's own caret.
    QTextCursor cursor = peer.textCursor();
    cursor.setPosition(position);
    return peer.cursorRect(cursor).x();
}

// The places between the characters of `text`, its ends included.
QList<int> Boundaries(const QString& text) {
    // The finder starts at 0 and reports the boundaries after it, so the first place is put in by
    // hand. It returns -1 past the end, which stops the loop. A letter with one mark followed by
    // "x" gives 0, 2 and 3.
    QList<int> places{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        places << int(finder.position());
    return places;
}

} // namespace

// Our view lays out only the part of a line in view, but what it draws is what Qt's own
// editor draws for the same text and font: the same glyphs at the same places, up to where
// the line stands in the widget.
void TTextAreaTest::mixedScripts_drawnAsQtDrawsThem() {
    // Neither side may show a caret, as it would count as ink: this area loses the focus, and the
    // peer's caret is made zero pixels wide.
    FArea->clearFocus();
    SetText(MixedScripts);
    const auto peer = Peer(*FArea, MixedScripts);
    peer->setCursorWidth(0);
    QVERIFY(QTest::qWaitForWindowExposed(peer.get()));

    const QImage ours = Ink(Shot(FArea->viewport()));
    const QImage theirs = Ink(Shot(peer->viewport()));
    // Saved before the checks, so both images can be looked at when a check fails.
    ours.save(QDir::temp().filePath(QStringLiteral("mixed-ours.png")));
    theirs.save(QDir::temp().filePath(QStringLiteral("mixed-qt.png")));
    // Differences() reads the same places in both images, so the sizes must agree first. An ink
    // box of 300 by 20 has 6000 pixels, of which up to 24 may differ.
    QCOMPARE(ours.size(), theirs.size());
    // Tolerance: at most one pixel in 250 may differ, for the rasteriser's rounding at the
    // edge of a glyph; a glyph out of place differs in dozens.
    QVERIFY2(Differences(ours, theirs) * 250 <= ours.width() * ours.height(),
             qPrintable(QString::number(Differences(ours, theirs))));
}

// Each cluster is hit where it is drawn, and the caret stands at its drawn edge: the columns
// of the wide, combined and right-to-left characters are not one advance each.
void TTextAreaTest::mixedScripts_clickAndCaretFollowTheGlyphs() {
    SetText(MixedScripts);
    // The first ideograph, at column 7: the accented letter before it is written with two units.
    const std::size_t cjk = std::size_t(MixedScripts.indexOf(QChar(0x65E5)));
    const QRect wide = FArea->CharacterRect({0, cjk});
    const QRect letter = FArea->CharacterRect({0, 0});
    QVERIFY(wide.width() > letter.width());
    // Two pixels inside the left edge, the click puts the caret before the ideograph; the next
    // click, near the right edge, puts it after.
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {},
                      QPoint(wide.left() + 2, wide.center().y()));
    QCOMPARE(FArea->Caret(), (TPosition{0, cjk}));
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {},
                      QPoint(wide.right() - 1, wide.center().y()));
    QCOMPARE(FArea->Caret(), (TPosition{0, cjk + 1}));
    // The search finds the combining mark, and the letter that carries it is one unit before. The
    // pair must be about as wide as a plain letter, so the mark adds no width.
    const std::size_t accented = std::size_t(MixedScripts.indexOf(QChar(0x0301))) - 1;
    // Rounded to whole pixels, the two may differ by one.
    QVERIFY(qAbs(FArea->CharacterRect({0, accented}).width() - letter.width()) <= 1);
}

// Each CJK character is about two advances wide: the end of a line of them is still reached,
// by the scroll bar and by End.
void TTextAreaTest::wideCharacters_endOfLineScrolledIntoView() {
    const QString line = QString(300, QChar(0x65E5)) + QStringLiteral("x");
    SetText(line);
    // First way to the end: the caret's move has to scroll until the last character is fully
    // inside the view, past both edges.
    Keys("<End>").simulate(FArea.get());
    const QRect last = FArea->CharacterRect({0, std::size_t(line.size() - 1)});
    QVERIFY(last.left() >= 0);
    QVERIFY(last.right() < FArea->viewport()->width());
    const QImage image = FArea->viewport()->grab().toImage();
    QVERIFY(HasInk(image, last));

    // Goes back to the start, so that the scroll bar alone has to bring the end into view.
    Keys("<Home>").simulate(FArea.get());
    QScrollBar* bar = FArea->horizontalScrollBar();
    // If the range had been counted at one advance for each character, its maximum would stop well
    // short of the end of this line.
    bar->setValue(bar->maximum());
    QVERIFY(FArea->CharacterRect({0, std::size_t(line.size() - 1)}).right() <
            FArea->viewport()->width());
}

int TTextAreaTest::CaretX() const {
    // The query is public in QWidget, so the call goes through that type. Its rectangle is in the
    // area's coordinates, and taking off the viewport's offset gives viewport coordinates.
    const QWidget& area = *FArea;
    return area.inputMethodQuery(Qt::ImCursorRectangle).toRect().x() - FArea->viewport()->x();
}

// The rows put words of either direction alone, inside one another and next to digits. Digits run
// left to right even inside Arabic, so such lines have several places where the direction turns.
void TTextAreaTest::caret_standsWhereQtPutsIt_data() {
    QTest::addColumn<QString>("line");

    QTest::newRow("Latin") << QString("Café au lait");
    QTest::newRow("Hebrew") << ToQString(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
    QTest::newRow("Arabic") << ToQString(u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645");
    QTest::newRow("Hebrew between Latin words") << ToQString(u"ab \u05E9\u05DC\u05D5\u05DD cd");
    QTest::newRow("Latin between Hebrew words")
        << ToQString(u"\u05E9\u05DC\u05D5\u05DD ab \u05E2\u05D5\u05DC\u05DD");
    QTest::newRow("Arabic with a number inside")
        << ToQString(u"\u0633\u0639\u0631 123 \u062F\u064A\u0646\u0627\u0631");
    QTest::newRow("Latin, Arabic, then a number at the end")
        << ToQString(u"x \u0645\u0631\u062D\u0628\u0627 42");
    QTest::newRow("mixed scripts, wide characters and an emoji") << MixedScripts;
}

// At every place of the line, the caret stands at the x where Qt's own editor puts it, counted
// from the left of the line: on the glyph's edge inside a right-to-left word, and at the edges
// of the runs of either direction.
void TTextAreaTest::caret_standsWhereQtPutsIt() {
    QFETCH(QString, line);
    // A line of one letter gives the caret's x at column 0 on both sides. Later places are
    // measured from it, which cancels the different margins.
    SetText("x");
    const int ourStart = CaretX();
    const int theirStart = PeerCaretX(*Peer(*FArea, "x"), 0);
    SetText(line);
    const auto peer = Peer(*FArea, line);
    QVERIFY(QTest::qWaitForWindowExposed(peer.get()));

    QList<int> ours;
    QList<int> theirs;
    // Just the places between whole characters are compared, as a caret does not stand inside a
    // cluster.
    const QList<int> places = Boundaries(line);
    for (int place : places) {
        FArea->SetSelection({0, std::size_t(place)}, {0, std::size_t(place)});
        ours << CaretX();
        theirs << PeerCaretX(*peer, place);
    }
    for (qsizetype i = 0; i < places.size(); ++i) {
        // Rounded to whole pixels, the two may differ by one.
        const int off = (ours[i] - ourStart) - (theirs[i] - theirStart);
        QVERIFY2(std::abs(off) <= 1, qPrintable(QStringLiteral("at %1: %2 where Qt has %3")
                                                    .arg(places[i])
                                                    .arg(ours[i] - ourStart)
                                                    .arg(theirs[i] - theirStart)));
    }
}

// The caret inside a right-to-left word, drawn: the same pixels as Qt's editor shows, the
// caret's mark of direction included.
void TTextAreaTest::caret_drawnAsQtDrawsIt() {
    const QString line = ToQString(u"ab \u05E9\u05DC\u05D5\u05DD cd");
    const auto peer = Peer(*FArea, line);
    QTextCursor cursor = peer->textCursor();
    // The Hebrew word fills columns 3 to 6, so place 5 is in the middle of it.
    cursor.setPosition(5);
    peer->setTextCursor(cursor);
    peer->activateWindow();
    peer->setFocus();
    // A caret is drawn in the active window. Two windows cannot be active at once, so the peer's
    // shot is taken before the area is activated for its own.
    QVERIFY(QTest::qWaitForWindowActive(peer.get()));
    const QImage theirs = Ink(Shot(peer->viewport()));

    SetText(line, {0, 5});
    FArea->activateWindow();
    FArea->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(FArea.get()));
    const QImage ours = Ink(Shot(FArea->viewport()));

    QCOMPARE(ours.size(), theirs.size());
    QVERIFY2(Differences(ours, theirs) * 250 <= ours.width() * ours.height(),
             qPrintable(QString::number(Differences(ours, theirs))));
}

// Each row names a character, which half of it is hit and the text to be selected. In
// right-to-left words the left half of a letter is its later side, so a hit there on the last
// letter is next to the following space.
void TTextAreaTest::doubleClick_selectsTheWordOfTheCharacterHit_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<TPosition>("at");
    QTest::addColumn<bool>("rightHalf");
    QTest::addColumn<QString>("expected");

    const QString cafe("Café au lait");
    // Five letters, a space at column 5 and three letters from column 6, which is why the rows
    // expect left(5) and mid(6). The Hebrew words below have four letters each.
    const QString arabic = ToQString(u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645");
    const QString hebrew = ToQString(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
    const QString family = ToQString(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QTest::newRow("é, last of its word, left half") << cafe << TPosition{0, 3} << false << "Café";
    QTest::newRow("é, last of its word, right half") << cafe << TPosition{0, 3} << true << "Café";
    QTest::newRow("the last letter of the line, right half")
        << QString("un café") << TPosition{0, 6} << true << "café";
    QTest::newRow("the first letter, left half") << cafe << TPosition{0, 5} << false << "au";
    QTest::newRow("Arabic, last letter, left half (its end)")
        << arabic << TPosition{0, 4} << false << arabic.left(5);
    QTest::newRow("Arabic, last letter, right half")
        << arabic << TPosition{0, 4} << true << arabic.left(5);
    QTest::newRow("Arabic, first letter of the second word, right half (its start)")
        << arabic << TPosition{0, 6} << true << arabic.mid(6);
    QTest::newRow("Hebrew, last letter, left half (its end)")
        << hebrew << TPosition{0, 3} << false << hebrew.left(4);
    QTest::newRow("Hebrew, last letter, right half")
        << hebrew << TPosition{0, 3} << true << hebrew.left(4);
    // The emoji starts at column 2 and its eight units must be selected together, without the
    // spaces around it.
    QTest::newRow("a family emoji, right half")
        << QString("a " + family + " b") << TPosition{0, 2} << true << family;
    QTest::newRow("an ideograph, right half")
        << ToQString(u"日本語") << TPosition{0, 1} << true << ToQString(u"本");
    QTest::newRow("between words: a run of spaces, right half")
        << QString("a   b") << TPosition{0, 3} << true << "   ";
    QTest::newRow("between words: the space after a word, left half")
        << QString("ab cd") << TPosition{0, 2} << false << " ";
    QTest::newRow("between words: the space before a word, right half")
        << QString("ab cd") << TPosition{0, 2} << true << " ";
    QTest::newRow("between words: punctuation, right half")
        << QString(R"({"nom":"Durand"})") << TPosition{0, 6} << true << R"(":")";
}

// The word is the one of the character under the pointer, whichever half of it is hit;
// between two words, spaces and punctuation select as runs.
void TTextAreaTest::doubleClick_selectsTheWordOfTheCharacterHit() {
    QFETCH(QString, initial);
    QFETCH(TPosition, at);
    QFETCH(bool, rightHalf);
    QFETCH(QString, expected);
    SetText(initial);
    const QRect rect = FArea->CharacterRect(at);
    // At least one pixel, so that the point stays off the edge even for a very narrow character.
    const int quarter = std::max(1, rect.width() / 4);
    // For a character at 40 that is 12 pixels wide, the quarter is 3: the points hit are 43 and
    // 48. right() is the last pixel inside, 51 here.
    const int x = rightHalf ? rect.right() - quarter : rect.left() + quarter;

    QTest::mouseDClick(FArea->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));

    QCOMPARE(FArea->SelectedText(), expected);
}

// The number is the column where the "x" after the last tab must stand, counted in digit widths.
void TTextAreaTest::tabs_reachTheNextStop_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("stop");

    QTest::newRow("at the line's start") << QString("\tx") << 8;
    QTest::newRow("after three letters") << QString("abc\tx") << 8;
    QTest::newRow("one column before a stop") << QString("abcdefg\tx") << 8;
    // Eight letters end exactly on a stop. The tab then takes a whole step to 16 and never has
    // zero width.
    QTest::newRow("on a stop: a whole step") << QString("abcdefgh\tx") << 16;
    QTest::newRow("two tabs") << QString("a\t\tx") << 16;
    QTest::newRow("after a Hebrew word") << ToQString(u"\u05E9\u05DC\u05D5\u05DD\tx") << 8;
    // Three ideographs are about six columns wide and end before the first stop. The six in the
    // next row are about twelve wide and pass it, so the tab goes to 16.
    QTest::newRow("after three ideographs") << ToQString(u"\u65E5\u672C\u8A9E\tx") << 8;
    QTest::newRow("after ideographs wider than a step")
        << ToQString(u"\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E\tx") << 16;
    // The first tab ends at 8, the Hebrew word takes it to about 12, and the second tab ends at
    // 16. The direction of the word must not change where the stops lie.
    QTest::newRow("after a tab and a Hebrew word")
        << ToQString(u"ab\t\u05E9\u05DC\u05D5\u05DD\tx") << 16;
}

// Tab stops lie every eight columns from the line's start: the character after a tab stands
// where the character after as many digits would stand.
void TTextAreaTest::tabs_reachTheNextStop() {
    QFETCH(QString, line);
    QFETCH(int, stop);
    SetText(line);
    const QRect afterTab = FArea->CharacterRect({0, std::size_t(line.size() - 1)});
    // The reference is a new line of plain digits with the "x" at the wanted column, drawn in the
    // same area, so the two left edges can be compared without a tolerance.
    SetText(QString(stop, u'0') + "x");
    const QRect atStop = FArea->CharacterRect({0, std::size_t(stop)});

    QCOMPARE(afterTab.left(), atStop.left());
}

// The tab's width is where the caret goes around it, what a click on either half of it
// reaches, and what a selection over it covers.
void TTextAreaTest::tabs_caretSelectionAndClicksAgree() {
    SetText("ab\tcd");
    const QRect tab = FArea->CharacterRect({0, 2});
    // right() is the last pixel inside a rectangle, so the tab should start one pixel after it;
    // the tolerance is for rounding.
    QVERIFY(std::abs(tab.left() - FArea->CharacterRect({0, 1}).right() - 1) <= 1);
    // After two letters the tab spans the six columns up to the stop at 8. Asking for five leaves
    // room for rounding.
    QVERIFY(tab.width() >= 5 * FArea->CharacterRect({0, 0}).width());

    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {},
                      QPoint(tab.left() + 2, tab.center().y()));
    QCOMPARE(FArea->Caret(), (TPosition{0, 2}));
    QVERIFY(std::abs(CaretX() - tab.left()) <= 1);
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {},
                      QPoint(tab.right() - 2, tab.center().y()));
    QCOMPARE(FArea->Caret(), (TPosition{0, 3}));
    QVERIFY(std::abs(CaretX() - FArea->CharacterRect({0, 3}).left()) <= 1);

    // The last click left the caret at the tab's right edge. Without the focus it is not drawn and
    // cannot be taken for ink.
    FArea->clearFocus();
    const QRect inside = tab.adjusted(2, 2, -2, -2);
    QVERIFY(!HasInk(FArea->viewport()->grab().toImage(), inside));
    FArea->SetSelection({0, 0}, {0, 5});
    const QImage selected = FArea->viewport()->grab().toImage();
    // The selection's background must fill the tab. It is compared with a pixel 40 to the right of
    // the tab, taken from beyond the two letters that follow.
    QVERIFY(selected.pixel(inside.topLeft()) != selected.pixel(tab.right() + 40, tab.center().y()));
    QVERIFY(!HasInk(selected, inside));
}

// The area lays out only the part of a line around the view: scrolled far along a line of
// tabs, the tabs still end on the same stops.
void TTextAreaTest::tabs_sameStopsWhereverTheLineIsScrolled() {
    // Each group of four units fills eight columns up to a stop. The line has 80,000 units, and
    // every unit index divisible by 4 starts a group.
    std::u16string line;
    for (int i = 0; i < 20'000; ++i)
        line += u"abc\t";
    FArea->Lines().SetText(line);
    // The edges are relative to the view and change with scrolling, so the checks compare
    // distances between two of them and not the edges themselves.
    const auto left = [this](std::size_t column) {
        return FArea->CharacterRect({0, column}).left();
    };
    const int nearStart = left(4) - left(0);
    const int nearStartFromB = left(4) - left(1);
    QScrollBar* bar = FArea->horizontalScrollBar();
    // The bar counts units of the line, so the view now starts at the "a" of a group in the middle
    // of the line.
    bar->setValue(40'000);
    // Rounded to whole pixels, the places may differ by one.
    QVERIFY(std::abs(left(40'004) - left(40'000) - nearStart) <= 1);
    // Now the view starts at a "b". Stops counted from the view's edge instead of the line's start
    // would move the tab by one column here.
    bar->setValue(40'001);
    QVERIFY(std::abs(left(40'004) - left(40'001) - nearStartFromB) <= 1);
    QVERIFY(std::abs(left(40'008) - left(40'004) - nearStart) <= 1);
}

void TTextAreaTest::narrowAndWideLines_moveSelectAndPaintAlike_data() {
    QTest::addColumn<QByteArray>("latin1");

    QTest::newRow("ASCII") << QByteArray("{\"fNom\":\"Dupont\", \"fAge\":42}");
    // The literal is cut after \xDF because a hex escape takes in all hex digits that follow, and
    // the "e" would become part of it. The row below is cut before "c" and "d" for the same
    // reason.
    QTest::newRow("letters above 0x7F") << QByteArray("l'\xE9t\xE9 d\xE9j\xE0 vu, Stra\xDF"
                                                      "e \xFF.");
    QTest::newRow("tabs, no-break spaces, a control unit") << QByteArray("a\tb\xA0\xA0"
                                                                         "c\t\xE9\x85"
                                                                         "d");
}

// What the area shows and does with a line does not depend on how the line is held: one byte a
// unit, or two (the wide copy has a unit above U+00FF on the next line).
void TTextAreaTest::narrowAndWideLines_moveSelectAndPaintAlike() {
    QFETCH(QByteArray, latin1);
    const std::string narrowText = latin1.toStdString();
    // The same units, widened to two bytes each. Both forms have the same length, so the columns
    // used below fit either.
    const std::u16string wideText = TNarrowOrWideUnits(std::string_view(narrowText)).ToU16String();
    FArea->clearFocus();
    // Runs the same steps on whatever text the area holds and returns what it saw: a list of
    // strings and an image. Called once for each way of holding the line, it leaves any difference
    // to the two comparisons at the end.
    const auto observe = [this, &wideText] {
        QStringList seen;
        const auto place = [](TPosition p) {
            return QString("%1:%2").arg(p.Line).arg(p.Column);
        };
        // Goes one past the last unit, to include the place after the end of the line.
        for (std::size_t column = 0; column <= wideText.size(); ++column) {
            const QRect rect = FArea->CharacterRect({0, column});
            seen << QString("%1,%2").arg(rect.left()).arg(rect.width());
        }
        // Puts the caret at the start, so that the moves below begin from the same place in both
        // runs.
        FArea->SetSelection({}, {});
        for (const char* keys : {"<^Right>", "<^Right>", "<+^Right>", "<+Right>", "<End>",
                                 "<^Left>", "<+^Left>", "<Left>", "<Right>"}) {
            Keys(keys).simulate(FArea.get());
            // Records both ends, as a wrong anchor would not show in the caret's place alone.
            seen << place(FArea->Editor().Anchor()) + "-" + place(FArea->Caret());
        }
        for (std::size_t column = 0; column < wideText.size(); ++column) {
            QTest::mouseDClick(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, column}));
            seen << FArea->SelectedText();
        }
        FArea->SetSelection({0, 2}, {0, wideText.size() - 1});
        // The double clicks gave the area the focus. It is taken away again so that no caret is in
        // the image.
        FArea->clearFocus();
        const QRect firstLine = FArea->CharacterRect({0, 0});
        const QImage shot = Shot(FArea->viewport());
        // Cut to the height of the first line, because the second lines differ between the two
        // texts on purpose.
        return std::pair(seen, shot.copy(0, firstLine.top(), shot.width(), firstLine.height()));
    };
    FArea->Lines().TakeNarrowText(narrowText + "\r\nzz");
    // Makes sure that the text is really held one byte a unit. Otherwise both runs would test the
    // same form and agree for no reason.
    QVERIFY(!FArea->Lines().HasWideUnits());
    const auto narrow = observe();
    // A single unit of U+0100 on the second line is enough to make the text wide, while the first
    // line keeps the same units.
    FArea->Lines().SetText(wideText + u"\r\n\u0100z");
    QVERIFY(FArea->Lines().HasWideUnits());
    const auto wide = observe();

    QCOMPARE(narrow.first, wide.first);
    QCOMPARE(narrow.second, wide.second);
}

// Supplies main() with a QApplication, which widgets need, and runs the tests. The generated file
// is included below because the class with Q_OBJECT is defined here and not in a header.
QTEST_MAIN(TTextAreaTest)
#include "TTextAreaTest.moc"
