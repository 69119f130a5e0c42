// Editing: keys, undo and redo, the clipboard, the context menu, and the window's shortcuts
// that leave the editing keys to the area.

#include "QtText.h"
#include "TTextAreaTestCase.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

// Sends simulated keys to a text area and compares the text, caret, undo history, clipboard and
// context menu that result. Qt Test runs a _data slot first to build a table, then calls the slot
// of the same name once for each row, so the columns must match the names and types that QFETCH
// reads. A test usually loads FArea with SetText, which can also place the caret, plays keys on it
// and reads the text back with Text. The shortcut test builds a window of its own instead, because
// it needs a parent that holds a competing action.
class TTextAreaEditingTest : public TTextAreaTestCase {
    Q_OBJECT

private slots:
    void keys_editTheText_data();
    void keys_editTheText();
    void undoRedo_restoreEachStep_data();
    void undoRedo_restoreEachStep();
    void clipboard_copyCutPaste();
    void clipboard_copyPaste_keepsEveryUnit_data();
    void clipboard_copyPaste_keepsEveryUnit();
    void commandsSetText_keptAsIs_resetsCaretAndHistory();
    void typedText_isInTheLines();
    void contextMenu_frenchActions_enabledAsUsual_data();
    void contextMenu_frenchActions_enabledAsUsual();
    void contextMenu_actionsAct();
    void windowShortcuts_leaveEditingKeysToTheArea_data();
    void windowShortcuts_leaveEditingKeysToTheArea();
};

// Positions are a line and a column counted in UTF-16 code units, and a line break takes up no
// column though the text holds it as \r\n. In the key strings ^ means Ctrl and + means Shift, so
// <^+End> is Ctrl+Shift+End, and characters outside the angle brackets are typed.
void TTextAreaEditingTest::keys_editTheText_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<TPosition>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<TPosition>("expectedCaret");

    // U+1F600 lies beyond U+FFFF and takes two UTF-16 units, so "a" followed by this emoji ends at
    // column 3, not 2.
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
    // Two steps back from column 4 select columns 2 to 4, "cd"; X takes their place and the caret
    // ends after it, at column 3.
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
    // From column 1 the selection covers only "c" and not the break before it, so the two lines
    // stay apart after Delete.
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
    // Shift+Left twice goes from column 3 to 1. The plain Left then only drops the selection and
    // stays at 1; if it also moved, X would land at column 0 and give "Xabcd".
    QTest::newRow("Left collapses a selection to its start")
        << "abcd" << TPosition{0, 3} << "<+Left><+Left><Left>X"
        << "aXbcd" << TPosition{0, 2};
    // The selection covers columns 0 to 1, and Right stops at its end, column 1. A further step
    // would put X after "b".
    QTest::newRow("Right collapses a selection to its end")
        << "abcd" << TPosition{0, 0} << "<+Right><Right>X"
        << "aXbcd" << TPosition{0, 2};
    QTest::newRow("Left at a line start goes to the previous line")
        << "ab\r\ncd" << TPosition{1, 0} << "<Left>X"
        << "abX\r\ncd" << TPosition{0, 3};
    QTest::newRow("Right at a line end goes to the next line")
        << "ab\r\ncd" << TPosition{0, 2} << "<Right>X"
        << "ab\r\nXcd" << TPosition{1, 1};
    // The middle line has a single character, so the caret cannot stand at column 3 there. The
    // wanted column has to be remembered across it: the second Up returns to column 3, and X moves
    // the caret to 4.
    QTest::newRow("Up and Down keep the column")
        << "abcd\r\nx\r\nabcd" << TPosition{2, 3} << "<Up><Up>X"
        << "abcXd\r\nx\r\nabcd" << TPosition{0, 4};
    QTest::newRow("Down on the last line stays") << "ab\r\ncd" << TPosition{1, 1} << "<Down>X"
                                                 << "ab\r\ncXd" << TPosition{1, 2};
    QTest::newRow("Shift+Down selects to the next line")
        << "ab\r\ncd" << TPosition{0, 1} << "<+Down><Delete>"
        << "ad" << TPosition{0, 1};
    QTest::newRow("Ctrl+Left steps back a word") << "foo bar" << TPosition{0, 7} << "<^Left>X"
                                                 << "foo Xbar" << TPosition{0, 5};
    QTest::newRow("Ctrl+Right steps to the next word")
        << "foo bar" << TPosition{0, 0} << "<^Right>X"
        << "foo Xbar" << TPosition{0, 5};
    QTest::newRow("Ctrl+Shift+Right selects a word")
        << "foo bar" << TPosition{0, 0} << "<^+Right><Delete>"
        << "bar" << TPosition{0, 0};
    // Going back, the word ends at its own first letter, so the space before "bar" survives; going
    // forward, the next row, the space after "foo" is erased with it.
    QTest::newRow("Ctrl+Backspace erases a word") << "foo bar" << TPosition{0, 7} << "<^Backspace>"
                                                  << "foo " << TPosition{0, 4};
    QTest::newRow("Ctrl+Delete erases a word") << "foo bar" << TPosition{0, 0} << "<^Delete>"
                                               << "bar" << TPosition{0, 0};
    // Words as Qt's word finder tells them, where a rule on each code unit's category would
    // cut the apostrophe's and the decimal point's words in three and keep the ideographs and
    // the emoji with the letters around them.
    const QString smiley = ToQString(u"ab\U0001F600cd");
    // The word "l'été" has five units and the space one, so the move ends at column 6, before
    // "vu", and X leaves the caret at 7.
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
    QTest::newRow("Ctrl+Right steps over an emoji whole")
        << smiley << TPosition{0, 2} << "<^Right>X" << ToQString(u"ab\U0001F600Xcd")
        << TPosition{0, 5};
    // The selection goes from column 4 back to 2 and takes both halves of the pair. Replacing one
    // half would leave a lone surrogate in the text.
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
    // Each accented letter here is an "e" followed by a combining mark, so the word has five
    // units. With its space, six units are erased and only "x" is left.
    QTest::newRow("Ctrl+Delete erases a word with its marks")
        << ToQString(u"e\u0301te\u0301 x") << TPosition{0, 0} << "<^Delete>"
        << "x" << TPosition{0, 0};
    // Lines can be tens of megabytes of one word: a word move looks only so far.
    const QString longWord(100000, u'a');
    // Each move stops after WordReach units because no word boundary comes sooner. The line has to
    // be at least twice WordReach long, or the expected column would lie beyond its end; lengthen
    // longWord if that constant grows past 50000.
    QTest::newRow("Ctrl+Right crosses a very long word in steps")
        << longWord << TPosition{0, 0} << "<^Right><^Right>" << longWord
        << TPosition{0, 2 * TTextBoundaries::WordReach};
    QTest::newRow("PageDown moves a page, to the last line at most")
        << "a\r\nb\r\nc" << TPosition{0, 0} << "<PageDown>X"
        << "a\r\nb\r\nXc" << TPosition{2, 1};
    QTest::newRow("PageUp moves a page, to the first line at most")
        << "a\r\nb\r\nc" << TPosition{2, 1} << "<PageUp>X"
        << "aX\r\nb\r\nc" << TPosition{0, 2};
    QTest::newRow("Backspace erases a surrogate pair whole")
        << "a" + pair << TPosition{0, 3} << "<Backspace>"
        << "a" << TPosition{0, 1};
    // From column 4 the first Left goes to 3 and the second crosses the whole pair to 1, so
    // Backspace erases "a". A stop at column 2 would be inside the pair and would give another
    // result.
    QTest::newRow("Left steps over a surrogate pair")
        << "a" + pair + "b" << TPosition{0, 4} << "<Left><Left><Backspace>" << pair + "b"
        << TPosition{0, 0};
    // Grapheme clusters: a letter with its combining marks, a family emoji joined by ZWJ, a
    // flag of two regional indicators, a Hangul syllable of three jamo.
    const QString accented = ToQString(u"e\u0301\u0327");
    const QString family = ToQString(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString flag = ToQString(u"\U0001F1EB\U0001F1F7");
    const QString jamo = ToQString(u"\u1100\u1161\u11A8");
    // The name stays a plain C string because addRow puts it into a printf-style format through
    // %s; it also keeps the row names distinct from one cluster to the next.
    for (const auto& [name, cluster] : {std::pair{"marks", accented}, std::pair{"ZWJ", family},
                                        std::pair{"flag", flag}, std::pair{"jamo", jamo}}) {
        const std::size_t size = std::size_t(cluster.size());
        QTest::addRow("Backspace erases a cluster whole (%s)", name)
            << "a" + cluster + "b" << TPosition{0, 1 + size} << "<Backspace>"
            << "ab" << TPosition{0, 1};
        QTest::addRow("Delete erases a cluster whole (%s)", name)
            << "a" + cluster + "b" << TPosition{0, 1} << "<Delete>"
            << "ab" << TPosition{0, 1};
        // With the marks, size is 3: Right goes from column 1 to 4 in one step, and X then puts
        // the caret at 5, which is 2 + size.
        QTest::addRow("Right steps over a cluster (%s)", name)
            << "a" + cluster + "b" << TPosition{0, 1} << "<Right>X"
            << "a" + cluster + "Xb" << TPosition{0, 2 + size};
        QTest::addRow("Left steps over a cluster (%s)", name)
            << "a" + cluster + "b" << TPosition{0, 1 + size} << "<Left>X"
            << "aX" + cluster + "b" << TPosition{0, 2};
    }
}

// A failed QCOMPARE leaves the function, so the caret is compared only once the text is known to
// match.
void TTextAreaEditingTest::keys_editTheText() {
    QFETCH(QString, initial);
    QFETCH(TPosition, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(TPosition, expectedCaret);
    SetText(initial, caret);

    Keys(keys).simulate(FArea.get());

    QCOMPARE(Text(), expected);
    QCOMPARE(FArea->Caret(), expectedCaret);
}

// The text is compared twice in each row, after the undo keys and again after the redo keys. A
// step that is undone wrongly therefore cannot be hidden by a redo that happens to end in the
// right text.
void TTextAreaEditingTest::undoRedo_restoreEachStep_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<TPosition>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("undoKeys");
    QTest::addColumn<QString>("afterUndo");
    QTest::addColumn<QString>("redoKeys");
    QTest::addColumn<QString>("afterRedo");

    // One Ctrl+Z has to take back all three letters; if each letter were a step, "xab" would be
    // left.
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
    // Moving left closes the step that holds "ab", so "c" starts a second one. A single undo takes
    // out only "c", which had gone in between the two letters.
    QTest::newRow("a caret move ends a step") << "" << TPosition{} << "ab<Left>c"
                                              << "<^Z>"
                                              << "ab"
                                              << "<^Y>"
                                              << "acb";
    // There are three steps here: "ab", the break and "cd". Two undos leave "ab", and two redos
    // bring back the break and then "cd".
    QTest::newRow("Enter is a step of its own") << "" << TPosition{} << "ab<Return>cd"
                                                << "<^Z><^Z>"
                                                << "ab"
                                                << "<^Y><^Y>"
                                                << "ab\r\ncd";
    // Erasing the selection and inserting X belong to the same step. If they were two, one undo
    // would stop at an empty area.
    QTest::newRow("replacing a selection restores it") << "hello" << TPosition{0, 0} << "<^+End>X"
                                                       << "<^Z>"
                                                       << "hello"
                                                       << "<^Y>"
                                                       << "X";
    // The four edits are "ab", the break, "c" and the erasing of "c", so four undos are enough to
    // reach the empty text. The last redo erases "c" again, which is why the end is "ab" and a
    // break.
    QTest::newRow("undo all then redo all") << "" << TPosition{} << "ab<Return>c<Backspace>"
                                            << "<^Z><^Z><^Z><^Z>"
                                            << ""
                                            << "<^Y><^Y><^Y><^Y>"
                                            << "ab\r\n";
    // The undo keys end with an edit: "ab" is undone and "x" typed. Ctrl+Y then has nothing to
    // redo; a redo step kept from before would refer to a text that has since changed.
    QTest::newRow("a new edit clears the redo steps") << "" << TPosition{} << "ab"
                                                      << "<^Z>x"
                                                      << "x"
                                                      << "<^Y>"
                                                      << "x";
}

void TTextAreaEditingTest::undoRedo_restoreEachStep() {
    QFETCH(QString, initial);
    QFETCH(TPosition, caret);
    QFETCH(QString, keys);
    QFETCH(QString, undoKeys);
    QFETCH(QString, afterUndo);
    QFETCH(QString, redoKeys);
    QFETCH(QString, afterRedo);
    // The keys run before the first comparison, so the history under test holds what they made, on
    // top of the text that SetText loaded.
    SetText(initial, caret);
    Keys(keys).simulate(FArea.get());

    Keys(undoKeys).simulate(FArea.get());
    QCOMPARE(Text(), afterUndo);
    Keys(redoKeys).simulate(FArea.get());
    QCOMPARE(Text(), afterRedo);
}

// The three parts build on each other: the cut leaves "two", which is the text the paste then adds
// to.
void TTextAreaEditingTest::clipboard_copyCutPaste() {
    SetText("one two", {0, 4});
    Keys("<^+End><^C>").simulate(FArea.get());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("two"));
    QCOMPARE(Text(), QString("one two"));

    // Ctrl+Shift+Right selects up to the start of the next word, so the space is cut along with
    // "one".
    Keys("<^Home><^+Right><^X>").simulate(FArea.get());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("one "));
    QCOMPARE(Text(), QString("two"));

    QGuiApplication::clipboard()->setText("a\nb");
    Keys("<^End><^V>").simulate(FArea.get());
    QCOMPARE(Text(), QString("twoa\r\nb"));
    QCOMPARE(FArea->Lines().Count(), std::size_t{2});
    QCOMPARE(FArea->Caret(), (TPosition{1, 1}));
}

void TTextAreaEditingTest::clipboard_copyPaste_keepsEveryUnit_data() {
    QTest::addColumn<QString>("initial");
    QTest::newRow("ASCII") << "one two";
    // The row spans U+0080, the first unit past ASCII, to U+00FF, the last that fits one byte. Its
    // non-ASCII characters take two bytes each in UTF-8, so handing out one byte per unit would
    // fail the text/plain comparison.
    QTest::newRow("units up to U+00FF, one byte each") << QString::fromUtf16(u"\u0080é ÿ");
    QTest::newRow("units above U+00FF") << QString::fromUtf16(u"Œuvre \U0001F600 é");
    // The first line fits one byte per unit, the second does not because of U+0152, the third is
    // empty and the last is ASCII, so each line has to be converted according to its own content.
    QTest::newRow("lines of both widths") << QString::fromUtf16(u"é\r\nŒ\r\n\r\nz");
}

// The text area's own clipboard content is made into text only when asked for: other programs
// must see every unit, and a paste back must insert it exactly.
void TTextAreaEditingTest::clipboard_copyPaste_keepsEveryUnit() {
    QFETCH(QString, initial);
    SetText(initial);
    Keys("<^A><^C>").simulate(FArea.get());
    // The clipboard owns this object and may replace it when its content changes, so the pointer
    // is used only until the next copy or cut.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasText());
    QCOMPARE(data->text(), initial);
    QCOMPARE(data->data(QStringLiteral("text/plain")), initial.toUtf8());

    // Ctrl+End first drops the selection left by Ctrl+A. Without it the paste would replace the
    // whole text and initial would appear once instead of twice. The single undo afterwards shows
    // that a paste is one step, even over several lines.
    Keys("<^End><^V>").simulate(FArea.get());
    QCOMPARE(Text(), initial + initial);
    Keys("<^Z>").simulate(FArea.get());
    QCOMPARE(Text(), initial);
}

void TTextAreaEditingTest::commandsSetText_keptAsIs_resetsCaretAndHistory() {
    SetText("old", {0, 3});
    // Typing puts the caret at column 6 and gives the history a step, so the checks for a reset
    // caret and an empty history below have something to detect.
    Keys("abc").simulate(FArea.get());
    QVERIFY(FArea->IsUndoAvailable());

    const std::u16string document = u"{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}";
    // The text goes in through the lines rather than through keys, and the area still has to drop
    // its caret, selection and history: they belong to the old text, and undoing one of its steps
    // would damage the new document.
    FArea->Lines().SetText(document);

    QVERIFY(FArea->Lines().Text() == document);
    QCOMPARE(FArea->Caret(), TPosition{});
    QVERIFY(!FArea->HasSelection());
    QVERIFY(!FArea->IsUndoAvailable());
    Keys("<^Z>").simulate(FArea.get());
    QVERIFY(FArea->Lines().Text() == document);

    FArea->Lines().Clear();
    QCOMPARE(FArea->Lines().Count(), std::size_t{0});
    QCOMPARE(Text(), QString());
}

// The break typed with Return separates the two lines but is part of neither, so each is compared
// without \r\n.
void TTextAreaEditingTest::typedText_isInTheLines() {
    SetText("");
    Keys("ab<Return>cd").simulate(FArea.get());
    QCOMPARE(FArea->Lines().Count(), std::size_t{2});
    QVERIFY(FArea->Lines().Line(0) == u"ab");
    QVERIFY(FArea->Lines().Line(1) == u"cd");
}

// The last column lists the enabled actions in menu order, joined by commas. An empty clipboard
// value means that the test does not touch the clipboard, so it must hold no text when a row
// starts, or "Coller" would be enabled as well.
void TTextAreaEditingTest::contextMenu_frenchActions_enabledAsUsual_data() {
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
    QTest::newRow("after an edit") << ""
                                   << "a"
                                   << ""
                                   << "Annuler,Tout sélectionner";
    // The undo empties the area, so nothing is left to select or to undo, and "Rétablir" alone is
    // enabled.
    QTest::newRow("after an undo") << ""
                                   << "a<^Z>"
                                   << ""
                                   << "Rétablir";
}

void TTextAreaEditingTest::contextMenu_frenchActions_enabledAsUsual() {
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, enabled);
    SetText(initial);
    Keys(keys).simulate(FArea.get());
    if (!clipboard.isEmpty())
        QGuiApplication::clipboard()->setText(clipboard);

    // The caller owns the menu, hence the unique_ptr. It is made after the keys and the clipboard
    // are in place, so that its actions reflect that state.
    std::unique_ptr<QMenu> menu(FArea->CreateContextMenu());

    QStringList texts;
    QStringList enabledTexts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        if (action->isEnabled())
            enabledTexts << action->text();
    }
    // Disabled actions stay in the menu, so this list is the same for each row; only the enabled
    // ones differ.
    QCOMPARE(texts, QStringList({"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer",
                                 "Tout sélectionner"}));
    QCOMPARE(enabledTexts.join(','), enabled);
}

void TTextAreaEditingTest::contextMenu_actionsAct() {
    SetText("abc def");
    // A new menu is made for each action, as its enabled states belong to the moment it is opened.
    // QAction::trigger does nothing on a disabled action, so a wrong state shows up as a missing
    // effect in the comparisons that follow.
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
    // Redo erases the text again, which gives the two pastes an empty area to start from. The
    // clipboard still holds the "abc def" that "Copier" put there, since deleting does not change
    // it.
    trigger("Rétablir");
    QCOMPARE(Text(), QString());
    trigger("Coller");
    trigger("Coller");
    QCOMPARE(Text(), QString("abc defabc def"));
    // The text has 14 units, and Ctrl+Left goes from its end to column 11, the start of the last
    // "def". Shift+End selects that word for the cut.
    Keys("<^Left><+End>").simulate(FArea.get());
    trigger("Couper");
    QCOMPARE(Text(), QString("abc defabc "));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("def"));
}

// The area starts with "a" and the caret after it. In the first row "b" is typed and undone, which
// leaves "a"; in the Home row "b" goes in front and gives "ba".
void TTextAreaEditingTest::windowShortcuts_leaveEditingKeysToTheArea_data() {
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("windowGetsIt");

    QTest::newRow("Ctrl+Z undoes") << QKeySequence("Ctrl+Z") << "b<^Z>"
                                   << "a" << false;
    QTest::newRow("Ctrl+A selects") << QKeySequence("Ctrl+A") << "<^A>x"
                                    << "x" << false;
    QTest::newRow("a letter is typed") << QKeySequence("B") << "b"
                                       << "ab" << false;
    QTest::newRow("Home moves") << QKeySequence("Home") << "<Home>b"
                                << "ba" << false;
    // The keys are left empty because the test sends Alt+B itself, and the expected text is
    // unchanged since the area must not type the letter.
    QTest::newRow("Alt+letter stays a mnemonic") << QKeySequence("Alt+B") << ""
                                                 << "a" << true;
}

// Qt offers a key to the focused widget as a ShortcutOverride event before it looks for a matching
// shortcut. The action fires only if the widget does not accept that event, so the signal count
// tells which of the two got the key.
void TTextAreaEditingTest::windowShortcuts_leaveEditingKeysToTheArea() {
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(bool, windowGetsIt);
    QWidget window;
    auto* area = new TTextArea(&window);
    auto* action = new QAction(&window);
    action->setShortcut(shortcut);
    window.addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    window.show();
    window.activateWindow();
    area->setFocus();
    // A shortcut of this kind works only in the active window, so sending keys earlier would make
    // the Alt row fail and let the other rows pass without proving anything.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    area->Lines().SetText(u"a");
    // Equal ends select nothing and only place the caret after "a". This is needed because setting
    // the text has put it back at the start.
    area->SetSelection({0, 1}, {0, 1});

    Keys(keys).simulate(area);
    if (windowGetsIt)
        QTest::keyClick(area, Qt::Key_B, Qt::AltModifier);

    QCOMPARE(ToQString(area->Lines().Text()), expected);
    QCOMPARE(triggered.count(), windowGetsIt ? 1 : 0);
}

// The class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included after
// it; without that include its meta-object code would be missing at link time.
QTEST_MAIN(TTextAreaEditingTest)
#include "TTextAreaEditingTest.moc"
