#include "TMultiView.h"

#include "TDrawerPresentation.h"
#include "TShade.h"
#include "support/TWindowTestCase.h"

#include <QFile>
#include <QLineEdit>

namespace {

TMultiView* Drawer(const QWidget& window) {
    return Control<TMultiView>(window, "MultiView1");
}

TShade* Shade(const QWidget& window) {
    return window.findChild<TShade*>();
}

bool Opened(const QWidget& window) {
    TMultiView* drawer = Drawer(window);
    return QTest::qWaitFor([drawer] { return drawer->width() == 250; });
}

bool Closed(const QWidget& window) {
    TMultiView* drawer = Drawer(window);
    TShade* shade = Shade(window);
    return QTest::qWaitFor([drawer, shade] { return !drawer->isVisible() && !shade->isVisible(); });
}

} // namespace

class TMultiViewTest : public TWindowTestCase {
    Q_OBJECT

    QWidget* master() { return Control(Window(), "btnMultiView"); }

private slots:
    void presentation_followsDeviceAndSystem_data() {
        using Kind = TDevice::TKind;
        using Orientation = TDevice::TOrientation;
        QTest::addColumn<TDevice>("device");
        QTest::addColumn<TDrawerPresentation>("presentation");
        auto row = [](const char* what, Kind kind, Orientation orientation, bool PaneSystem,
                      bool LargeScreen, TDrawerPresentation presentation) {
            QTest::newRow(what) << TDevice{kind, orientation, PaneSystem, LargeScreen}
                                << presentation;
        };
        using enum TDrawerPresentation;
        row("desktop, current system", Kind::Desktop, Orientation::Landscape, true, false,
            NavigationPane);
        row("desktop, portrait screen", Kind::Desktop, Orientation::Portrait, true, false,
            NavigationPane);
        row("desktop, earlier Windows", Kind::Desktop, Orientation::Landscape, false, false,
            DockedPanel);
        row("tablet, landscape", Kind::Tablet, Orientation::Landscape, true, false, DockedPanel);
        row("tablet, portrait", Kind::Tablet, Orientation::Portrait, true, false, SlidingDrawer);
        row("large phone, landscape", Kind::Phone, Orientation::Landscape, true, true, DockedPanel);
        row("large phone, portrait", Kind::Phone, Orientation::Portrait, true, true, SlidingDrawer);
        row("small phone, landscape", Kind::Phone, Orientation::Landscape, true, false,
            SlidingDrawer);
        row("other device", Kind::Other, Orientation::Landscape, true, true, SlidingDrawer);
    }
    void presentation_followsDeviceAndSystem() {
        QFETCH(TDevice, device);
        QFETCH(TDrawerPresentation, presentation);
        QCOMPARE(ChooseDrawerPresentation(device), presentation);
    }

    void start_closedAndInvisibleAsNavigationPane() {
        QCOMPARE(Drawer(Window())->Presentation(), TDrawerPresentation::NavigationPane);
        QCOMPARE(Drawer(Window())->width(), 0);
        QVERIFY(!Drawer(Window())->isVisible());
        QVERIFY(!Shade(Window())->isVisible());
        QVERIFY(master()->isVisible());
    }

    void master_opensDrawerBelowTopBarOverContent() {
        Click(master());
        QVERIFY(Drawer(Window())->width() < 250); // it grows, not jumps
        QVERIFY(Opened(Window()));
        QCOMPARE(Drawer(Window())->geometry(), QRect(0, 57, 250, 360));
        QCOMPARE(Control(Window(), "gbPersonne")->geometry(), QRect(5, 0, 240, 360));
        QCOMPARE(Shade(Window())->geometry(), Window().rect());
        QTRY_COMPARE(Shade(Window())->opacity(), 0.3);
        // Nothing else moved: the drawer lies over the list column.
        QCOMPARE(Control(Window(), "ListBox1")->width(), 265);
        QCOMPARE(Window().childAt(200, 350), Control(Window(), "gbPersonne"));
        QCOMPARE(Window().childAt(400, 200), Shade(Window()));
        QCOMPARE(Window().childAt(master()->geometry().center()), Shade(Window()));
    }

    void open_takesTheFocusFromTheFocusedControl() {
        Click(Control(Window(), "btnEffacer"));
        QCOMPARE(QApplication::focusWidget(), Control(Window(), "btnEffacer"));
        Click(master());
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void shadeClick_onCommandButton_onlyClosesThenSecondClickRunsIt() {
        Click(master());
        QVERIFY(Opened(Window()));
        Click(Control(Window(), "btnSerialiser"));
        QVERIFY(Closed(Window()));
        QVERIFY(!QFile::exists(Fixture().FilePath("demo.json")));
        Click(Control(Window(), "btnSerialiser"));
        QVERIFY(QFile::exists(Fixture().FilePath("demo.json")));
    }

    void shadeClick_onMasterButtonPlace_closes() {
        Click(master());
        QVERIFY(Opened(Window()));
        Click(master());
        QVERIFY(Closed(Window()));
        QCOMPARE(Drawer(Window())->width(), 0);
        QCOMPARE(Shade(Window())->opacity(), 0.0);
    }

    void clickInsideDrawer_keepsItOpen() {
        Click(master());
        QVERIFY(Opened(Window()));
        Click(Control(Window(), "eNom"));
        Click(Control(Window(), "gbPersonne"), QPoint(200, 300));
        QTest::qWait(2 * 125); // twice the closing time
        QVERIFY(Drawer(Window())->IsOpen());
        QCOMPARE(Drawer(Window())->width(), 250);
    }

    void closeAndReopen_keepsTheInputs() {
        Click(master());
        QVERIFY(Opened(Window()));
        Click(Control(Window(), "eNom"));
        Type(Control(Window(), "eNom"), QStringLiteral("Lefèvre"));
        Click(Control(Window(), "ePrenom"));
        Type(Control(Window(), "ePrenom"), QStringLiteral("Zoé"));
        Click(Control(Window(), "eAge"));
        QTest::keyClick(Control(Window(), "eAge"), Qt::Key_Backspace);
        QTest::keyClicks(Control(Window(), "eAge"), QStringLiteral("33"));
        Click(master());
        QVERIFY(Closed(Window()));
        Click(master());
        QVERIFY(Opened(Window()));
        QCOMPARE(Control<QLineEdit>(Window(), "eNom")->text(), QStringLiteral("Lefèvre"));
        QCOMPARE(Control<QLineEdit>(Window(), "ePrenom")->text(), QStringLiteral("Zoé"));
        QCOMPARE(Control<QLineEdit>(Window(), "eAge")->text(), QStringLiteral("33"));
    }

    void resize_whileOpen_keepsDrawerFullHeightAndShadeOverAll() {
        Click(master());
        QVERIFY(Opened(Window()));
        Window().resize(800, 500);
        QTRY_COMPARE(Window().size(), QSize(800, 500));
        QCOMPARE(Drawer(Window())->geometry(), QRect(0, 57, 250, 443));
        QCOMPARE(Shade(Window())->geometry(), QRect(0, 0, 800, 500));
    }
};

DEMO_WINDOW_TEST_MAIN(TMultiViewTest)
#include "TMultiViewTest.moc"
