// Tabs: stops every eight columns, for the caret, clicks, selections and a scrolled line.

#include "QtText.h"
#include "TTextAreaTestCase.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <string>

class TTextAreaTabsTest : public TTextAreaTestCase {
    Q_OBJECT

private slots:
    void tabs_reachTheNextStop_data();
    void tabs_reachTheNextStop();
    void tabs_caretSelectionAndClicksAgree();
    void tabs_sameStopsWhereverTheLineIsScrolled();
};

void TTextAreaTabsTest::tabs_reachTheNextStop_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("stop");

    QTest::newRow("at the line's start") << QString("\tx") << 8;
    QTest::newRow("after three letters") << QString("abc\tx") << 8;
    QTest::newRow("one column before a stop") << QString("abcdefg\tx") << 8;
    QTest::newRow("on a stop: a whole step") << QString("abcdefgh\tx") << 16;
    QTest::newRow("two tabs") << QString("a\t\tx") << 16;
    QTest::newRow("after a Hebrew word") << ToQString(u"\u05E9\u05DC\u05D5\u05DD\tx") << 8;
    QTest::newRow("after three ideographs") << ToQString(u"\u65E5\u672C\u8A9E\tx") << 8;
    QTest::newRow("after ideographs wider than a step")
        << ToQString(u"\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E\tx") << 16;
    QTest::newRow("after a tab and a Hebrew word")
        << ToQString(u"ab\t\u05E9\u05DC\u05D5\u05DD\tx") << 16;
}

// Tab stops lie every eight columns from the line's start: the character after a tab stands
// where the character after as many digits would stand.
void TTextAreaTabsTest::tabs_reachTheNextStop() {
    QFETCH(QString, line);
    QFETCH(int, stop);
    SetText(line);
    const QRect afterTab = FArea->CharacterRect({0, std::size_t(line.size() - 1)});
    SetText(QString(stop, u'0') + "x");
    const QRect atStop = FArea->CharacterRect({0, std::size_t(stop)});

    QCOMPARE(afterTab.left(), atStop.left());
}

// The tab's width is where the caret goes around it, what a click on either half of it
// reaches, and what a selection over it covers.
void TTextAreaTabsTest::tabs_caretSelectionAndClicksAgree() {
    SetText("ab\tcd");
    const QRect tab = FArea->CharacterRect({0, 2});
    QVERIFY(std::abs(tab.left() - FArea->CharacterRect({0, 1}).right() - 1) <= 1);
    QVERIFY(tab.width() >= 5 * FArea->CharacterRect({0, 0}).width());

    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {},
                      QPoint(tab.left() + 2, tab.center().y()));
    QCOMPARE(FArea->Caret(), (TPosition{0, 2}));
    QVERIFY(std::abs(CaretX() - tab.left()) <= 1);
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {},
                      QPoint(tab.right() - 2, tab.center().y()));
    QCOMPARE(FArea->Caret(), (TPosition{0, 3}));
    QVERIFY(std::abs(CaretX() - FArea->CharacterRect({0, 3}).left()) <= 1);

    FArea->clearFocus();
    const QRect inside = tab.adjusted(2, 2, -2, -2);
    QVERIFY(!HasInk(FArea->viewport()->grab().toImage(), inside));
    FArea->SetSelection({0, 0}, {0, 5});
    const QImage selected = FArea->viewport()->grab().toImage();
    QVERIFY(selected.pixel(inside.topLeft()) != selected.pixel(tab.right() + 40, tab.center().y()));
    QVERIFY(!HasInk(selected, inside));
}

// The area lays out only the part of a line around the view: scrolled far along a line of
// tabs, the tabs still end on the same stops.
void TTextAreaTabsTest::tabs_sameStopsWhereverTheLineIsScrolled() {
    std::u16string line;
    for (int i = 0; i < 20'000; ++i)
        line += u"abc\t";
    FArea->Lines().SetText(line);
    const auto left = [this](std::size_t column) {
        return FArea->CharacterRect({0, column}).left();
    };
    const int nearStart = left(4) - left(0);
    const int nearStartFromB = left(4) - left(1);
    QScrollBar* bar = FArea->horizontalScrollBar();
    bar->setValue(40'000);
    // Rounded to whole pixels, the places may differ by one.
    QVERIFY(std::abs(left(40'004) - left(40'000) - nearStart) <= 1);
    bar->setValue(40'001);
    QVERIFY(std::abs(left(40'004) - left(40'001) - nearStartFromB) <= 1);
    QVERIFY(std::abs(left(40'008) - left(40'004) - nearStart) <= 1);
}

QTEST_MAIN(TTextAreaTabsTest)
#include "TTextAreaTabsTest.moc"
