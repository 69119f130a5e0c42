/*
 * Checks that the horizontal scroll range follows the width of the lines as drawn, while they are
 * loaded, pasted, edited, measured and seen through a view of changing width. Text goes in through
 * Lines or through keys and the clipboard; the tests then read the horizontal bar, the caret and
 * the painted pixels, in the viewport's coordinates. The strictest check, that the bar's maximum
 * is neither too small nor too large, is one helper shared by two tests, and it needs a finished
 * measurement of the lines.
 */
#include "QtText.h"
#include "TTextArea.h"
#include "TextAreaFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>

using TPosition = TLines::TPosition;

namespace {

// With END after them these are 43 units, fewer than the 46 letters of one row below, yet the
// wider line as drawn.
const QString Ideographs = QString(40, QChar(0x65E5));

} // namespace

// The end of every line can be scrolled into view and the caret after it is shown, whatever the
// line's characters are as drawn: tabs and wide characters take more than one advance a unit,
// so a line of few units may still be wider than the view.
class TTextAreaReachTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void endThenTyping_showsTheTypedText_data();
    void endThenTyping_showsTheTypedText();
    void scrollBarMaximum_showsTheEndOfTheWidestLine_data();
    void scrollBarMaximum_showsTheEndOfTheWidestLine();
    void range_followsTheLinesAsTheyAreEdited();
    void range_followsTheViewsWidth();
    void manyLines_theWidestLinesEndShowsWhileAndOnceMeasured();

private:
    // `line` must be the widest line and reach beyond the view: with a maximum of 0 there would be
    // no smaller value to try.
    void VerifyEndShowsFromTheMaximumOnly(std::size_t line);
    QRect ViewportCaret() const;
    QScrollBar* Bar() const { return FArea->horizontalScrollBar(); }
    bool Shows(TPosition p) const;

    std::unique_ptr<TTextArea> FArea;
};

void TTextAreaReachTest::init() {
    // QtTest runs init before each data row as well, so no row sees the text or scroll position of
    // the row before. If it fails, that row's test does not run.
    FArea = ShownTextArea();
    QVERIFY(FArea);
}

void TTextAreaReachTest::cleanup() {
    FArea.reset();
}

QRect TTextAreaReachTest::ViewportCaret() const {
    // Called through QWidget, where the function is public. The rectangle comes in the widget's
    // coordinates, so the viewport's offset is taken off.
    const QWidget& area = *FArea;
    return area.inputMethodQuery(Qt::ImCursorRectangle)
        .toRect()
        .translated(-FArea->viewport()->pos());
}

// The character at `p` drawn whole inside the view, with ink.
bool TTextAreaReachTest::Shows(TPosition p) const {
    const QRect rect = FArea->CharacterRect(p);
    if (!FArea->viewport()->rect().contains(rect))
        return false;
    return HasInk(FArea->viewport()->grab().toImage(), rect);
}

void TTextAreaReachTest::endThenTyping_showsTheTypedText_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("pasted");

    // Only 21 units, but with stops every eight columns the nine tabs put END at columns 72 to 74.
    QTest::newRow("tabs, loaded") << QStringLiteral("a\tb\tc\td\te\tf\tg\th\ti\tEND") << false;
    QTest::newRow("40 ideographs, pasted into an empty area") << Ideographs + "END" << true;
    // Each emoji is two UTF-16 units, so END starts at unit 60 and the typed letter becomes unit
    // 63.
    QTest::newRow("emoji, loaded")
        << QString::fromUtf16(u"\U0001F600").repeated(30) + "END" << false;
    QTest::newRow("Arabic, loaded")
        << QString::fromUtf16(u"\u0645\u0631\u062D\u0628\u0627 ").repeated(20) + "END" << false;
    QTest::newRow("tabs after ideographs, loaded")
        << QString::fromUtf16(u"\u65E5\u65E5\u65E5\t").repeated(8) + "END" << false;
    QTest::newRow("ten million units ending in ideographs, loaded")
        << QString(10'000'000, u'x') + Ideographs + "END" << false;
}

void TTextAreaReachTest::endThenTyping_showsTheTypedText() {
    QFETCH(QString, line);
    QFETCH(bool, pasted);
    if (pasted) {
        QGuiApplication::clipboard()->setText(line);
        QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::keyClick(FArea.get(), Qt::Key_V, Qt::ControlModifier);
        // Pasting leaves the caret at the line's end; Home brings the bar back to 0, where a
        // loaded line starts as well.
        QTest::keyClick(FArea.get(), Qt::Key_Home);
    } else {
        FArea->Lines().SetText(ToU16String(line));
    }
    QCOMPARE(Bar()->value(), 0);
    QVERIFY(Bar()->maximum() > 0);

    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(FArea.get(), Qt::Key_End);
    QTest::keyClick(FArea.get(), Qt::Key_Z);

    // The old length is the typed letter's column: 43 for the pasted ideographs, so the caret ends
    // at 44 and the D of END is at 42.
    const std::size_t z = std::size_t(line.size());
    QCOMPARE(FArea->Lines().LineLength(0), z + 1);
    QCOMPARE(FArea->Caret(), (TPosition{0, z + 1}));
    QVERIFY(Bar()->value() > 0);
    QVERIFY(Bar()->value() <= Bar()->maximum());
    QVERIFY(FArea->viewport()->rect().contains(ViewportCaret()));
    QVERIFY(Shows({0, z}));
    QVERIFY(Shows({0, z - 1}));
}

void TTextAreaReachTest::scrollBarMaximum_showsTheEndOfTheWidestLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widest");

    QTest::newRow("the tab line beside a longer line of letters")
        << QString(40, u'x') + "\r\na\tb\tc\td\te\tf\tg\th\ti\tEND" << 1;
    QTest::newRow("ideographs beside a longer line of letters")
        << Ideographs + "END\r\n" + QString(46, u'x') << 0;
    QTest::newRow("accented letters and controls, one advance each")
        << QString::fromUtf16(u"\u00E9\u0001\u00FF").repeated(30) + "END" << 0;
    QTest::newRow("ideographs after tabs, kana and Hangul")
        << QString::fromUtf16(u"\t\u3042\u30A2\uAC00\t\u65E5").repeated(12) + "END" << 0;
    QTest::newRow("Cyrillic and Greek after a tab")
        << QString::fromUtf16(u"\t\u0416\u03A9").repeated(20) + "END" << 0;
    QTest::newRow("combining marks and Arabic, laid out")
        << QString::fromUtf16(u"e\u0301\u0645\u0631\u062D\u0628\u0627 ").repeated(12) + "END" << 0;
    // Three tabs reach column 24, so the second line takes 24 + 40 + 3 = 67 columns, the first
    // only 44.
    QTest::newRow("letters indented by tabs beside a longer line of letters")
        << QString(44, u'x') + "\r\n\t\t\t" + QString(40, u'y') + "END" << 1;
    QTest::newRow("tabs wider than the view, then a few letters")
        << "short\r\n" + QString(12, u'\t') + "END" << 1;
    QTest::newRow("tabs, then letters as wide as the view")
        << QString(3, u'\t') + QString(60, u'y') + "END" << 0;
    QTest::newRow("a tab after a stretch out of the tabs' reach")
        << QString(2000, u'x') + "\tEND\r\nshort" << 0;
    QTest::newRow("tabs after a stretch of ideographs")
        << "short\r\n" + QString(2000, u'x') + "\t" + Ideographs + "\ta\tb\tEND" << 1;
}

// At the bar's maximum the end of the widest line shows with the caret's room after it, and no
// column less would show it: the range is as wide as the widest line, not as its units.
void TTextAreaReachTest::scrollBarMaximum_showsTheEndOfTheWidestLine() {
    QFETCH(QString, text);
    QFETCH(int, widest);
    FArea->Lines().SetText(ToU16String(text));
    VerifyEndShowsFromTheMaximumOnly(std::size_t(widest));
}

void TTextAreaReachTest::VerifyEndShowsFromTheMaximumOnly(std::size_t line) {
    const std::size_t end = FArea->Lines().LineLength(line);
    Bar()->setValue(Bar()->maximum());
    // Placing the caret at the end must not move the bar: the maximum has to include the caret's
    // room already.
    FArea->SetSelection({line, end}, {line, end});
    QCOMPARE(Bar()->value(), Bar()->maximum());
    QVERIFY(Shows({line, end - 1}));
    const QRect caret = FArea->CharacterRect({line, end});
    QVERIFY(caret.right() < FArea->viewport()->width());

    // The other bound: one step back, the place after the end must reach the view's last four
    // pixels or pass them. A range that is too wide would leave more room and fail.
    Bar()->setValue(Bar()->maximum() - 1);
    QVERIFY(FArea->CharacterRect({line, end}).right() >= FArea->viewport()->width() - 4);
}

void TTextAreaReachTest::range_followsTheLinesAsTheyAreEdited() {
    FArea->Lines().SetText(u"abc\r\nde");
    QCOMPARE(Bar()->maximum(), 0);
    QTest::keyClick(FArea.get(), Qt::Key_Down);
    QGuiApplication::clipboard()->setText(QString(8, u'\t'));
    QTest::keyClick(FArea.get(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(Bar()->maximum() > 0);
    QVERIFY(FArea->viewport()->rect().contains(ViewportCaret()));
    QTest::keyClicks(FArea.get(), "ab");
    QVERIFY(FArea->viewport()->rect().contains(ViewportCaret()));
    // Unit 9 is the typed b, after eight tabs and the a.
    QVERIFY(Shows({1, 9}));

    const std::u16string wide = FArea->Lines().Line(1);
    QTest::keyClick(FArea.get(), Qt::Key_Home);
    // Five tabs and four letters are left, 44 columns instead of 68, which fits the view again.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(FArea.get(), Qt::Key_Delete);
    QCOMPARE(Bar()->maximum(), 0);
    // Undo is repeated until the text matches, so the test does not depend on how many deletions
    // one step takes back.
    while (FArea->Lines().Line(1) != wide)
        QTest::keyClick(FArea.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Bar()->maximum() > 0);
    QTest::keyClick(FArea.get(), Qt::Key_Up);
    QTest::keyClick(FArea.get(), Qt::Key_End);
    // Return puts an empty line above the wide one and Delete joins them again: the wide line goes
    // from index 1 to 2 and back, and the range must keep its width.
    QTest::keyClick(FArea.get(), Qt::Key_Return);
    QTest::keyClick(FArea.get(), Qt::Key_Delete);
    QCOMPARE(FArea->Lines().Count(), std::size_t{2});
    QVERIFY(Bar()->maximum() > 0);
    QTest::keyClick(FArea.get(), Qt::Key_Down);
    QTest::keyClick(FArea.get(), Qt::Key_Home);
    QTest::keyClick(FArea.get(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(FArea.get(), Qt::Key_Delete);
    QCOMPARE(Bar()->maximum(), 0);
}

void TTextAreaReachTest::range_followsTheViewsWidth() {
    FArea->Lines().SetText(ToU16String(Ideographs));
    // Read at the area's first width, which has to be above 300 for the last comparison to hold.
    const int narrow = Bar()->maximum();
    QVERIFY(narrow > 0);
    FArea->resize(2000, 200);
    QTRY_COMPARE(Bar()->maximum(), 0);
    FArea->resize(300, 200);
    QTRY_VERIFY(Bar()->maximum() > narrow);
}

// More lines than are measured at once, laid out one by one, the widest far down: until all
// are measured the range counts lines as long as they are, and End on the widest still shows
// its end; once they are, the range is the widest line's as drawn, at every width the view
// takes.
void TTextAreaReachTest::manyLines_theWidestLinesEndShowsWhileAndOnceMeasured() {
    constexpr std::size_t Wide = 3000;
    QString text;
    for (std::size_t line = 0; line < Wide; ++line)
        text += QString::fromUtf16(u"\u0645\u0631\u062D\u0628\u0627 ").repeated(5) + "\r\n";
    text += Ideographs + "END";
    for (std::size_t line = 0; line < 1000; ++line)
        text += "\r\n" + QString(40, u'y');
    FArea->Lines().SetText(ToU16String(text));
    FArea->SetSelection({Wide, 0}, {Wide, 0});
    // Nothing waits for the measuring before this, so End has to work with a range that may not be
    // final yet.
    QTest::keyClick(FArea.get(), Qt::Key_End);
    const std::size_t end = FArea->Lines().LineLength(Wide);
    QCOMPARE(FArea->Caret(), (TPosition{Wide, end}));
    QVERIFY(FArea->viewport()->rect().contains(ViewportCaret()));
    QVERIFY(Shows({Wide, end - 1}));

    QTRY_VERIFY(!FArea->Editor().WidestLines().Pending());
    VerifyEndShowsFromTheMaximumOnly(Wide);
    // Both widths are worked out before the first resize: 50 less and 120 more than the starting
    // width, not steps from one another.
    for (const int width : {FArea->width() - 50, FArea->width() + 120}) {
        FArea->resize(width, FArea->height());
        QTRY_VERIFY(!FArea->Editor().WidestLines().Pending());
        VerifyEndShowsFromTheMaximumOnly(Wide);
    }
}

QTEST_MAIN(TTextAreaReachTest)
#include "TTextAreaReachTest.moc"
