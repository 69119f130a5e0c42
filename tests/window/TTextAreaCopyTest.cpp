#include "QtText.h"
#include "TTextArea.h"
#include "TTextMimeData.h"
#include "TextAreaFixture.h"
#include "support/ProcessMemory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <memory>
#include <string>

using TPosition = TLines::TPosition;

Q_DECLARE_METATYPE(TPosition)

namespace {

// A text area whose primary selection is its own, whatever the platform: the offscreen one has
// none.
class TPrimaryArea : public TTextArea {
public:
    std::unique_ptr<QMimeData> Primary;
    int Published = 0;

protected:
    bool HasPrimarySelection() const override { return true; }
    void SetPrimarySelection(QMimeData* copy) override {
        Primary.reset(copy);
        ++Published;
    }
};

enum class TSelecting { SelectAllKey, SelectAllMenu, Drag, ShiftClick, DoubleClick };

// The bytes a copy holds, one or two a unit as each run is held.
std::size_t HeldBytes(const TCompactRuns& runs) {
    std::size_t bytes = 0;
    for (const TCompactText& run : runs.Runs())
        bytes += run.View().Size() * (run.View().IsWide() ? 2 : 1);
    return bytes;
}

double ResidentMegabytes() {
    return double(MemoryKilobytes("self", "VmRSS")) / 1024.0;
}

} // namespace

class TTextAreaCopyTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void primarySelection_setBySelectAllAndTheMouse_data();
    void primarySelection_setBySelectAllAndTheMouse();
    void primarySelection_notSetByAClick();
    void primarySelection_onThePlatform();
    void copy_keepsEveryUnitAcrossRunsOfBothWidths();
    void copyOfTheWholeDocument_costsItsCompactSize_data();
    void copyOfTheWholeDocument_costsItsCompactSize();
    void copy_goesWhenTheClipboardAndThePrimarySelectionLetGo();

private:
    QPoint PointOf(TPosition p) const;

    std::unique_ptr<TPrimaryArea> FArea;
};

void TTextAreaCopyTest::init() {
    FArea = ShownTextArea<TPrimaryArea>();
    QVERIFY(FArea);
}

void TTextAreaCopyTest::cleanup() {
    FArea.reset();
}

QPoint TTextAreaCopyTest::PointOf(TPosition p) const {
    return ::PointOf(*FArea, p);
}

void TTextAreaCopyTest::primarySelection_setBySelectAllAndTheMouse_data() {
    QTest::addColumn<TSelecting>("selecting");
    QTest::addColumn<QString>("expected");

    const QString all = QString::fromUtf16(u"un deux\r\ntrois \u65E5\u672C");
    QTest::newRow("Ctrl+A") << TSelecting::SelectAllKey << all;
    QTest::newRow("\"Tout sélectionner\" in the menu") << TSelecting::SelectAllMenu << all;
    QTest::newRow("a drag across a line break")
        << TSelecting::Drag << QString::fromUtf16(u"eux\r\ntrois \u65E5");
    QTest::newRow("a Shift+click") << TSelecting::ShiftClick << QStringLiteral("deux\r\ntr");
    QTest::newRow("a double-click on a word") << TSelecting::DoubleClick << QStringLiteral("deux");
}

void TTextAreaCopyTest::primarySelection_setBySelectAllAndTheMouse() {
    QFETCH(TSelecting, selecting);
    QFETCH(QString, expected);
    FArea->Lines().SetText(u"un deux\r\ntrois \u65E5\u672C");
    QWidget* view = FArea->viewport();
    switch (selecting) {
    case TSelecting::SelectAllKey:
        QTest::keyClick(FArea.get(), Qt::Key_A, Qt::ControlModifier);
        break;
    case TSelecting::SelectAllMenu: {
        std::unique_ptr<QMenu> menu(FArea->CreateContextMenu());
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Tout sélectionner"))
                action->trigger();
        break;
    }
    case TSelecting::Drag:
        QTest::mousePress(view, Qt::LeftButton, {}, PointOf({0, 4}));
        QTest::mouseMove(view, PointOf({1, 2}));
        QTest::mouseMove(view, PointOf({1, 7}));
        QCOMPARE(FArea->Published, 0);
        QTest::mouseRelease(view, Qt::LeftButton, {}, PointOf({1, 7}));
        break;
    case TSelecting::ShiftClick:
        QTest::mouseClick(view, Qt::LeftButton, {}, PointOf({0, 3}));
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, PointOf({1, 2}));
        break;
    case TSelecting::DoubleClick:
        QTest::mouseDClick(view, Qt::LeftButton, {}, PointOf({0, 4}));
        break;
    }
    QVERIFY(FArea->Primary);
    QCOMPARE(FArea->SelectedText(), expected);
    // Held as this program holds text, made into text when a program asks for it.
    const auto* held = qobject_cast<const TTextMimeData*>(FArea->Primary.get());
    QVERIFY(held);
    QCOMPARE(held->Text().Size(), std::size_t(expected.size()));
    QCOMPARE(FArea->Primary->text(), expected);
    QCOMPARE(FArea->Primary->data(QStringLiteral("text/plain")), expected.toUtf8());
}

void TTextAreaCopyTest::primarySelection_notSetByAClick() {
    FArea->Lines().SetText(u"un deux");
    QTest::mouseClick(FArea->viewport(), Qt::LeftButton, {}, PointOf({0, 3}));
    QCOMPARE(FArea->Published, 0);
    QVERIFY(!FArea->Primary);
}

// The window system's own primary selection, where the platform has one (X11; not offscreen).
void TTextAreaCopyTest::primarySelection_onThePlatform() {
    if (!QGuiApplication::clipboard()->supportsSelection())
        QSKIP("This platform has no primary selection");
    const std::unique_ptr<TTextArea> area = ShownTextArea();
    QVERIFY(area);
    area->Lines().SetText(u"sélection \u65E5");
    QTest::keyClick(area.get(), Qt::Key_A, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection),
                 QString::fromUtf16(u"sélection \u65E5"));
    QVERIFY(QGuiApplication::clipboard()->text(QClipboard::Clipboard).isEmpty());
}

// Runs of one and two bytes a unit, cut where a line's stretches change width, still make the
// units exactly, for another program and for a paste back.
void TTextAreaCopyTest::copy_keepsEveryUnitAcrossRunsOfBothWidths() {
    const QString text = QString(5000, u'a') + QChar(0x0152) + QString(9000, u'\u00E9') +
                         QString::fromUtf16(u"\U0001F600\r\n\r\n") + QString(3, u'z');
    FArea->Lines().SetText(ToU16String(text));
    QTest::keyClick(FArea.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FArea.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), text);
    // Two bytes a unit only in the stretches around the two characters above U+00FF.
    QVERIFY(HeldBytes(qobject_cast<const TTextMimeData*>(data)->Text()) <
            3 * std::size_t(text.size()) / 2);

    QTest::keyClick(FArea.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(FArea.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ToQString(FArea->Lines().Text()), text + text);
}

void TTextAreaCopyTest::copyOfTheWholeDocument_costsItsCompactSize_data() {
    QTest::addColumn<bool>("primary");
    QTest::newRow("copied") << false;
    QTest::newRow("selected, so in the primary selection, then copied") << true;
}

// A document of 32 million units with one character above U+00FF, as a user types into the
// writer's document: the copy holds it at about its size, one byte a unit but around that
// character, shared between the clipboard and the primary selection, and no program has asked
// for it, so no QString of it is made.
void TTextAreaCopyTest::copyOfTheWholeDocument_costsItsCompactSize() {
    QFETCH(bool, primary);
    constexpr std::size_t Units = std::size_t{32} << 20;
    std::string document(Units, 'x');
    FArea->Lines().TakeNarrowText(std::move(document));
    FArea->SetSelection({0, 0}, {0, 0});
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0152)));
    QApplication::sendEvent(FArea.get(), &typed);
    QCOMPARE(FArea->Lines().LineLength(0), Units + 1);
    const double before = ResidentMegabytes();
    if (primary) {
        QTest::keyClick(FArea.get(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(FArea->Primary);
    } else {
        FArea->SetSelection({0, 0}, {0, Units + 1});
    }
    QTest::keyClick(FArea.get(), Qt::Key_C, Qt::ControlModifier);
    const double grown = ResidentMegabytes() - before;

    const auto* held = qobject_cast<const TTextMimeData*>(QGuiApplication::clipboard()->mimeData());
    QVERIFY(held);
    QCOMPARE(held->Text().Size(), Units + 1);
    QVERIFY(HeldBytes(held->Text()) < Units + 8192);
    const double compact = double(Units) / (1 << 20);
    QVERIFY2(grown < 1.25 * compact, qPrintable(QString("grew by %1 MB").arg(grown)));
    QGuiApplication::clipboard()->clear();
}

// What the clipboard and the primary selection let go of is not kept by the area: another
// program's copy replacing them gives the memory back.
void TTextAreaCopyTest::copy_goesWhenTheClipboardAndThePrimarySelectionLetGo() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("The address sanitizer keeps freed memory aside");
#endif
    constexpr std::size_t Units = std::size_t{32} << 20;
    FArea->Lines().TakeNarrowText(std::string(Units, 'x'));
    const double before = ResidentMegabytes();
    QTest::keyClick(FArea.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FArea.get(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(ResidentMegabytes() - before > 0.75 * double(Units >> 20));

    FArea->Primary.reset();
    QGuiApplication::clipboard()->setText(QStringLiteral("another program's copy"));
    const double kept = ResidentMegabytes() - before;
    QVERIFY2(kept < 0.25 * double(Units >> 20), qPrintable(QString("kept %1 MB").arg(kept)));
}

QTEST_MAIN(TTextAreaCopyTest)
#include "TTextAreaCopyTest.moc"
