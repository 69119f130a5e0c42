// Painting: the focus glow, the selection's colour, and text and caret drawn as Qt's own editor
// draws them, whether a line is held one byte a unit or two.

#include "QtText.h"
#include "TTextAreaTestCase.h"

#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBoundaryFinder>
#include <cstdlib>
#include <memory>
#include <string>

class TTextAreaPaintingTest : public TTextAreaTestCase {
    Q_OBJECT

private slots:
    void focus_showsGlow_styleSheetCanReplaceIt();
    void selectionColour_isTranslucentGreyBlue();
    void mixedScripts_drawnAsQtDrawsThem();
    void caret_standsWhereQtPutsIt_data();
    void caret_standsWhereQtPutsIt();
    void caret_drawnAsQtDrawsIt();
    void narrowAndWideLines_moveSelectAndPaintAlike_data();
    void narrowAndWideLines_moveSelectAndPaintAlike();
};

namespace {

// The part of `image` that differs from its top left pixel, the background.
QImage Ink(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return image.copy(ink);
}

// Pixels whose grey levels differ by more than a quarter of the range.
int Differences(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                ++count;
    return count;
}

QImage Shot(QWidget* viewport) {
    return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Qt's own editor beside `area`, showing `text` in the same font, without wrapping, each line
// laid out left to right as the area lays out its lines.
std::unique_ptr<QPlainTextEdit> Peer(const QWidget& area, const QString& text) {
    auto peer = std::make_unique<QPlainTextEdit>();
    peer->setFont(area.font());
    peer->setLineWrapMode(QPlainTextEdit::NoWrap);
    QTextOption option = peer->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    peer->document()->setDefaultTextOption(option);
    peer->setPlainText(text);
    peer->resize(area.size());
    peer->show();
    return peer;
}

int PeerCaretX(const QPlainTextEdit& peer, int position) {
    QTextCursor cursor = peer.textCursor();
    cursor.setPosition(position);
    return peer.cursorRect(cursor).x();
}

// The places between the characters of `text`, its ends included.
QList<int> Boundaries(const QString& text) {
    QList<int> places{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        places << int(finder.position());
    return places;
}

} // namespace

void TTextAreaPaintingTest::focus_showsGlow_styleSheetCanReplaceIt() {
    const QColor glow(0xF0, 0xAB, 0xA6);
    QVERIFY(FArea->hasFocus());
    QCOMPARE(FArea->grab().toImage().pixelColor(0, 0), glow);

    FArea->setStyleSheet("TTextArea { border: 2px solid #0000FF; } "
                         "TTextArea:focus { border: 2px solid #00FF00; }");
    QCOMPARE(FArea->grab().toImage().pixelColor(0, 0), QColor(0x00, 0xFF, 0x00));
    FArea->clearFocus();
    QCOMPARE(FArea->grab().toImage().pixelColor(0, 0), QColor(0x00, 0x00, 0xFF));
}

void TTextAreaPaintingTest::selectionColour_isTranslucentGreyBlue() {
    QCOMPARE(FArea->palette().color(QPalette::Highlight), QColor(196, 204, 208, 127));
}

// Our view lays out only the part of a line in view, but what it draws is what Qt's own
// editor draws for the same text and font: the same glyphs at the same places, up to where
// the line stands in the widget.
void TTextAreaPaintingTest::mixedScripts_drawnAsQtDrawsThem() {
    FArea->clearFocus();
    SetText(MixedScripts);
    const auto peer = Peer(*FArea, MixedScripts);
    peer->setCursorWidth(0);
    QVERIFY(QTest::qWaitForWindowExposed(peer.get()));

    const QImage ours = Ink(Shot(FArea->viewport()));
    const QImage theirs = Ink(Shot(peer->viewport()));
    ours.save(QDir::temp().filePath(QStringLiteral("mixed-ours.png")));
    theirs.save(QDir::temp().filePath(QStringLiteral("mixed-qt.png")));
    QCOMPARE(ours.size(), theirs.size());
    // Tolerance: at most one pixel in 250 may differ, for the rasteriser's rounding at the
    // edge of a glyph; a glyph out of place differs in dozens.
    QVERIFY2(Differences(ours, theirs) * 250 <= ours.width() * ours.height(),
             qPrintable(QString::number(Differences(ours, theirs))));
}

void TTextAreaPaintingTest::caret_standsWhereQtPutsIt_data() {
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
void TTextAreaPaintingTest::caret_standsWhereQtPutsIt() {
    QFETCH(QString, line);
    SetText("x");
    const int ourStart = CaretX();
    const int theirStart = PeerCaretX(*Peer(*FArea, "x"), 0);
    SetText(line);
    const auto peer = Peer(*FArea, line);
    QVERIFY(QTest::qWaitForWindowExposed(peer.get()));

    QList<int> ours;
    QList<int> theirs;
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
void TTextAreaPaintingTest::caret_drawnAsQtDrawsIt() {
    const QString line = ToQString(u"ab \u05E9\u05DC\u05D5\u05DD cd");
    const auto peer = Peer(*FArea, line);
    QTextCursor cursor = peer->textCursor();
    cursor.setPosition(5);
    peer->setTextCursor(cursor);
    peer->activateWindow();
    peer->setFocus();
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

void TTextAreaPaintingTest::narrowAndWideLines_moveSelectAndPaintAlike_data() {
    QTest::addColumn<QByteArray>("latin1");

    QTest::newRow("ASCII") << QByteArray("{\"fNom\":\"Dupont\", \"fAge\":42}");
    QTest::newRow("letters above 0x7F") << QByteArray("l'\xE9t\xE9 d\xE9j\xE0 vu, Stra\xDF"
                                                      "e \xFF.");
    QTest::newRow("tabs, no-break spaces, a control unit") << QByteArray("a\tb\xA0\xA0"
                                                                         "c\t\xE9\x85"
                                                                         "d");
}

// What the area shows and does with a line does not depend on how the line is held: one byte a
// unit, or two (the wide copy has a unit above U+00FF on the next line).
void TTextAreaPaintingTest::narrowAndWideLines_moveSelectAndPaintAlike() {
    QFETCH(QByteArray, latin1);
    const std::string narrowText = latin1.toStdString();
    const std::u16string wideText = TNarrowOrWideUnits(std::string_view(narrowText)).ToU16String();
    FArea->clearFocus();
    const auto observe = [this, &wideText] {
        QStringList seen;
        const auto place = [](TPosition p) {
            return QString("%1:%2").arg(p.Line).arg(p.Column);
        };
        for (std::size_t column = 0; column <= wideText.size(); ++column) {
            const QRect rect = FArea->CharacterRect({0, column});
            seen << QString("%1,%2").arg(rect.left()).arg(rect.width());
        }
        FArea->SetSelection({}, {});
        for (const char* keys : {"<^Right>", "<^Right>", "<+^Right>", "<+Right>", "<End>",
                                 "<^Left>", "<+^Left>", "<Left>", "<Right>"}) {
            Keys(keys).simulate(FArea.get());
            seen << place(FArea->Editor().Anchor()) + "-" + place(FArea->Caret());
        }
        for (std::size_t column = 0; column < wideText.size(); ++column) {
            QTest::mouseDClick(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, column}));
            seen << FArea->SelectedText();
        }
        FArea->SetSelection({0, 2}, {0, wideText.size() - 1});
        FArea->clearFocus();
        const QRect firstLine = FArea->CharacterRect({0, 0});
        const QImage shot = Shot(FArea->viewport());
        return std::pair(seen, shot.copy(0, firstLine.top(), shot.width(), firstLine.height()));
    };
    FArea->Lines().TakeNarrowText(narrowText + "\r\nzz");
    QVERIFY(!FArea->Lines().HasWideUnits());
    const auto narrow = observe();
    FArea->Lines().SetText(wideText + u"\r\n\u0100z");
    QVERIFY(FArea->Lines().HasWideUnits());
    const auto wide = observe();

    QCOMPARE(narrow.first, wide.first);
    QCOMPARE(narrow.second, wide.second);
}

QTEST_MAIN(TTextAreaPaintingTest)
#include "TTextAreaPaintingTest.moc"
