// Scrolling: the end of a long line brought into view, the scroll bars, the wheel.

#include "TTextAreaTestCase.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <string>

// The tests tie the bars to what is in view: for lines of plain letters the horizontal value is
// the first visible column, and the vertical one is the first visible line. Painted pixels are
// read where the end of a line must really be drawn.
class TTextAreaScrollingTest : public TTextAreaTestCase {
    Q_OBJECT

private slots:
    void longLine_endScrolledIntoView_isPainted();
    void longLine_typingAtEnd_staysInView();
    void scrollBars_onlyWhenNeeded();
    void wheel_scrollsLinesOrColumns_data();
    void wheel_scrollsLinesOrColumns();
    void wideCharacters_endOfLineScrolledIntoView();
};

void TTextAreaScrollingTest::longLine_endScrolledIntoView_isPainted() {
    const std::size_t length = 10'000'000;
    std::u16string line(length - 4, u'x');
    // The marker takes the last four units, so the line is exactly ten million units long, with F
    // at length - 4 and > at length - 1.
    line += u"FIN>";
    FArea->Lines().SetText(line);
    QCOMPARE(FArea->FirstVisible(), TPosition{});

    QScrollBar* bar = FArea->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    bar->setValue(bar->maximum());

    // Maximum and page add up to one column more than the text, the room for the caret after the
    // last character. With a page of 50 the maximum would be 9,999,951.
    QCOMPARE(std::size_t(bar->maximum() + bar->pageStep()), length + 1);
    QVERIFY(FArea->VisibleText(0).endsWith("FIN>"));
    QCOMPARE(FArea->FirstVisible().Column, std::size_t(bar->maximum()));
    const QImage image = FArea->viewport()->grab().toImage();
    QVERIFY(HasInk(
        image,
        FArea->CharacterRect({0, length - 4}).united(FArea->CharacterRect({0, length - 1}))));
    // The place after the last character stays blank; its first pixel column is left out, as it
    // borders on the glyph before.
    QVERIFY(!HasInk(image, FArea->CharacterRect({0, length}).adjusted(1, 0, 0, 0)));
}

void TTextAreaScrollingTest::longLine_typingAtEnd_staysInView() {
    FArea->Lines().SetText(std::u16string(10'000'000, u'x'));
    Keys("<^End>END").simulate(FArea.get());

    QCOMPARE(FArea->Caret(), (TPosition{0, 10'000'003}));
    QVERIFY(FArea->VisibleText(0).endsWith("xEND"));
    QCOMPARE(FArea->Lines().LineLength(0), std::size_t{10'000'003});
    const QImage image = FArea->viewport()->grab().toImage();
    // Column 10,000,000 is the E, the first letter typed after the ten million loaded ones.
    QVERIFY(HasInk(image, FArea->CharacterRect({0, 10'000'000})));
}

void TTextAreaScrollingTest::scrollBars_onlyWhenNeeded() {
    SetText("short");
    QCOMPARE(FArea->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(FArea->verticalScrollBar()->maximum(), 0);

    SetText(QString(1000, u'a'));
    QVERIFY(FArea->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(FArea->verticalScrollBar()->maximum(), 0);
    Keys("<^A><Delete>").simulate(FArea.get());
    QCOMPARE(FArea->horizontalScrollBar()->maximum(), 0);
    // Typed letter by letter, so the view has to follow the caret as the range grows, and it ends
    // at the maximum.
    QTest::keyClicks(FArea.get(), QString(200, u'b'));
    QVERIFY(FArea->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(FArea->FirstVisible().Column, std::size_t(FArea->horizontalScrollBar()->maximum()));

    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QString::number(i);
    // The new text must also drop the width of the 200 letters: its widest line has two digits.
    SetText(many.join("\r\n"));
    QCOMPARE(FArea->horizontalScrollBar()->maximum(), 0);
    QVERIFY(FArea->verticalScrollBar()->maximum() > 0);
    Keys("<^End>").simulate(FArea.get());
    QCOMPARE(FArea->FirstVisible().Line, std::size_t(FArea->verticalScrollBar()->maximum()));
    QCOMPARE(FArea->VisibleText(99), QString("99"));
}

void TTextAreaScrollingTest::wheel_scrollsLinesOrColumns_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<bool>("sideways");

    // An angle of 120 is one notch of a common wheel; the minus sign moves the view down or to the
    // right. The modifiers are wrapped because a row's values must have exactly the column's type.
    QTest::newRow("the wheel scrolls lines") << Qt::KeyboardModifiers() << QPoint(0, -120) << false;
    QTest::newRow("Shift turns it sideways")
        << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, -120) << true;
    QTest::newRow("a sideways wheel scrolls columns")
        << Qt::KeyboardModifiers() << QPoint(-120, 0) << true;
}

void TTextAreaScrollingTest::wheel_scrollsLinesOrColumns() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, angle);
    QFETCH(bool, sideways);
    // Enough lines, each long enough, to scroll both ways, so a move along the wrong axis would be
    // seen.
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString(500, u'a');
    SetText(lines.join("\r\n"));

    const QPoint inside = FArea->viewport()->rect().center();
    QWheelEvent wheel(inside, FArea->viewport()->mapToGlobal(inside), QPoint(), angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(FArea->viewport(), &wheel);

    const TPosition first = FArea->FirstVisible();
    // Together the two checks ask for a move on one axis and none on the other.
    QCOMPARE(first.Column > 0, sideways);
    QCOMPARE(first.Line > 0, !sideways);
}

// Each CJK character is about two advances wide: the end of a line of them is still reached,
// by the scroll bar and by End.
void TTextAreaScrollingTest::wideCharacters_endOfLineScrolledIntoView() {
    const QString line = QString(300, QChar(0x65E5)) + QStringLiteral("x");
    SetText(line);
    Keys("<End>").simulate(FArea.get());
    const QRect last = FArea->CharacterRect({0, std::size_t(line.size() - 1)});
    QVERIFY(last.left() >= 0);
    QVERIFY(last.right() < FArea->viewport()->width());
    const QImage image = FArea->viewport()->grab().toImage();
    QVERIFY(HasInk(image, last));

    // Back to the line's start first, so that the bar alone has to bring the end into view.
    Keys("<Home>").simulate(FArea.get());
    QScrollBar* bar = FArea->horizontalScrollBar();
    bar->setValue(bar->maximum());
    QVERIFY(FArea->CharacterRect({0, std::size_t(line.size() - 1)}).right() <
            FArea->viewport()->width());
}

QTEST_MAIN(TTextAreaScrollingTest)
#include "TTextAreaScrollingTest.moc"
