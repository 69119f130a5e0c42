// The mouse: clicks, drags and double clicks, hitting each character where it is drawn.

#include "QtText.h"
#include "TTextAreaTestCase.h"

#include <QApplication>
#include <QTest>

// Sends mouse events to the viewport of a text area and checks the caret and the selected text
// that follow. The points are not fixed pixels: they come from character positions through PointOf
// and CharacterRect, so the tests follow the font's real widths. A click places the caret at the
// nearest edge of a character, while a double click has to choose the character under the pointer,
// and the last table checks that difference half by half.
class TTextAreaMouseTest : public TTextAreaTestCase {
    Q_OBJECT

private slots:
    void click_placesCaret_shiftClickExtends();
    void drag_selects();
    void doubleClick_selectsWord_data();
    void doubleClick_selectsWord();
    void mixedScripts_clickAndCaretFollowTheGlyphs();
    void doubleClick_selectsTheWordOfTheCharacterHit_data();
    void doubleClick_selectsTheWordOfTheCharacterHit();
};

void TTextAreaMouseTest::click_placesCaret_shiftClickExtends() {
    SetText("abcdefgh\r\nijkl");
    // Focus is taken away first, so that the hasFocus check below proves that the click gave it
    // back.
    FArea->clearFocus();
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, 2}));
    QCOMPARE(FArea->Caret(), (TPosition{0, 2}));
    QVERIFY(!FArea->HasSelection());
    QVERIFY(FArea->hasFocus());

    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, Qt::ShiftModifier, PointOf({1, 3}));
    QCOMPARE(FArea->Caret(), (TPosition{1, 3}));
    QCOMPARE(FArea->SelectedText(), QString("cdefgh\r\nijk"));

    // The point lies 100 pixels to the right of the last character, and the caret stops at column
    // 4, the end of "ijkl".
    const QPoint pastTheEnd = PointOf({1, 4}) + QPoint(100, 0);
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {}, pastTheEnd);
    QCOMPARE(FArea->Caret(), (TPosition{1, 4}));
}

void TTextAreaMouseTest::drag_selects() {
    SetText("abcdefgh");
    QTest::mousePress(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, 1}));
    // A move changes no button, so the event's own button is NoButton, while the held left button
    // is passed in the button state; that is what tells a drag from a mere hover.
    QMouseEvent move(QEvent::MouseMove, PointOf({0, 5}),
                     FArea->viewport()->mapToGlobal(PointOf({0, 5})), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(FArea->viewport(), &move);
    QTest::mouseRelease(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, 5}));
    QCOMPARE(FArea->SelectedText(), QString("bcde"));
}

void TTextAreaMouseTest::doubleClick_selectsWord_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<TPosition>("at");
    QTest::addColumn<QString>("expected");

    // Columns in this text: the first quote is at 1, "Durand" fills 8 to 13 and the 7 is at 22.
    // Column 6 is the colon, whose run takes in the quotes on both sides, 5 to 7.
    const QString document = R"({"nom":"Durand","age":7})";
    QTest::newRow("a word inside quotes") << document << TPosition{0, 10} << "Durand";
    QTest::newRow("the first letter of a word") << document << TPosition{0, 8} << "Durand";
    QTest::newRow("a run of punctuation") << document << TPosition{0, 6} << R"(":")";
    QTest::newRow("a number") << document << TPosition{0, 22} << "7";
    QTest::newRow("accented letters belong to the word")
        << QString("un Zoé là") << TPosition{0, 4} << "Zoé";
    QTest::newRow("spaces select as a run") << QString("a   b") << TPosition{0, 2} << "   ";
    QTest::newRow("a word with an apostrophe")
        << QString("l'été vu") << TPosition{0, 1} << QString("l'été");
    // Column 5 is the "1" after the decimal point, so the selection has to reach back over the
    // point to take the whole number.
    QTest::newRow("a decimal number") << QString("pi 3.14") << TPosition{0, 5} << "3.14";
    QTest::newRow("one ideograph") << QString("日本語") << TPosition{0, 1} << QString("本");
    QTest::newRow("an emoji apart from the letters")
        << ToQString(u"ab\U0001F600cd") << TPosition{0, 2} << ToQString(u"\U0001F600");
}

void TTextAreaMouseTest::doubleClick_selectsWord() {
    QFETCH(QString, initial);
    QFETCH(TPosition, at);
    QFETCH(QString, expected);
    SetText(initial);

    QTest::mouseDClick(FArea->viewport(), Qt::LeftButton, {}, PointOf(at));

    QCOMPARE(FArea->SelectedText(), expected);
}

// Each cluster is hit where it is drawn, and the caret stands at its drawn edge: the columns
// of the wide, combined and right-to-left characters are not one advance each.
void TTextAreaMouseTest::mixedScripts_clickAndCaretFollowTheGlyphs() {
    SetText(MixedScripts);
    // MixedScripts must contain both characters searched for here: indexOf gives -1 for a missing
    // one, and the cast would turn that into a huge column.
    const std::size_t cjk = std::size_t(MixedScripts.indexOf(QChar(0x65E5)));
    const QRect wide = FArea->CharacterRect({0, cjk});
    const QRect letter = FArea->CharacterRect({0, 0});
    // Unless the ideograph is drawn wider than a letter, the clicks below could not tell real
    // glyph widths from one fixed advance.
    QVERIFY(wide.width() > letter.width());
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {},
                      QPoint(wide.left() + 2, wide.center().y()));
    QCOMPARE(FArea->Caret(), (TPosition{0, cjk}));
    // A click near the right edge puts the caret after the character, and the one near the left
    // edge put it before, so the nearer edge decides.
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {},
                      QPoint(wide.right() - 1, wide.center().y()));
    QCOMPARE(FArea->Caret(), (TPosition{0, cjk + 1}));
    // The combining mark follows its base letter, so one column back is where the cluster starts.
    // The mark must add no width of its own.
    const std::size_t accented = std::size_t(MixedScripts.indexOf(QChar(0x0301))) - 1;
    // Rounded to whole pixels, the two may differ by one.
    QVERIFY(qAbs(FArea->CharacterRect({0, accented}).width() - letter.width()) <= 1);
}

void TTextAreaMouseTest::doubleClick_selectsTheWordOfTheCharacterHit_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<TPosition>("at");
    QTest::addColumn<bool>("rightHalf");
    QTest::addColumn<QString>("expected");

    const QString cafe("Café au lait");
    const QString arabic = ToQString(u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645");
    const QString hebrew = ToQString(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
    const QString family = ToQString(u"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QTest::newRow("é, last of its word, left half") << cafe << TPosition{0, 3} << false << "Café";
    // The nearest caret place to the right half of "é" is column 4, where the space begins.
    // Looking up the word from there would select the space instead of "Café".
    QTest::newRow("é, last of its word, right half") << cafe << TPosition{0, 3} << true << "Café";
    QTest::newRow("the last letter of the line, right half")
        << QString("un café") << TPosition{0, 6} << true << "café";
    QTest::newRow("the first letter, left half") << cafe << TPosition{0, 5} << false << "au";
    // In right-to-left text the end of a letter is its left side, so here it is the left half that
    // lies next to column 5, the space after the five-letter word.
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
    // The family emoji takes eight units from column 2 on, and a hit in its right half has to
    // select them all.
    QTest::newRow("a family emoji, right half")
        << QString("a " + family + " b") << TPosition{0, 2} << true << family;
    QTest::newRow("an ideograph, right half")
        << ToQString(u"日本語") << TPosition{0, 1} << true << ToQString(u"本");
    // The right half of the last space is nearest to column 4, where "b" starts, yet the run of
    // three spaces is what was hit.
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
void TTextAreaMouseTest::doubleClick_selectsTheWordOfTheCharacterHit() {
    QFETCH(QString, initial);
    QFETCH(TPosition, at);
    QFETCH(bool, rightHalf);
    QFETCH(QString, expected);
    SetText(initial);
    const QRect rect = FArea->CharacterRect(at);
    // A quarter of the width keeps the point well inside its half, and at least one pixel keeps it
    // off the edge. For a rectangle at 20 with a width of 10, right() is 29 and the points are 22
    // and 27.
    const int quarter = std::max(1, rect.width() / 4);
    const int x = rightHalf ? rect.right() - quarter : rect.left() + quarter;

    QTest::mouseDClick(FArea->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));

    QCOMPARE(FArea->SelectedText(), expected);
}

QTEST_MAIN(TTextAreaMouseTest)
#include "TTextAreaMouseTest.moc"
