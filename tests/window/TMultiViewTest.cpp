#include "TMultiView.h"

#include "TDrawerPresentation.h"
#include "TShade.h"
#include "WindowTest.h"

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

class TMultiViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    QWidget& window() { return fixture->window(); }
    QWidget* master() { return Control(window(), "btnMultiView"); }

private slots:
    void init() { fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { fixture.reset(); }

    void presentation_followsDeviceAndSystem_data() {
        using Kind = TDevice::TKind;
        using Orientation = TDevice::TOrientation;
        QTest::addColumn<TDevice>("device");
        QTest::addColumn<TDrawerPresentation>("presentation");
        auto row = [](const char* what, Kind kind, Orientation orientation, bool paneSystem,
                      bool largeScreen, TDrawerPresentation presentation) {
            QTest::newRow(what) << TDevice{kind, orientation, paneSystem, largeScreen}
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
        QCOMPARE(Drawer(window())->presentation(), TDrawerPresentation::NavigationPane);
        QCOMPARE(Drawer(window())->width(), 0);
        QVERIFY(!Drawer(window())->isVisible());
        QVERIFY(!Shade(window())->isVisible());
        QVERIFY(master()->isVisible());
    }

    void master_opensDrawerBelowTopBarOverContent() {
        Click(master());
        QVERIFY(Drawer(window())->width() < 250); // it grows, not jumps
        QVERIFY(Opened(window()));
        QCOMPARE(Drawer(window())->geometry(), QRect(0, 57, 250, 360));
        QCOMPARE(Control(window(), "gbPersonne")->geometry(), QRect(5, 0, 240, 360));
        QCOMPARE(Shade(window())->geometry(), window().rect());
        QTRY_COMPARE(Shade(window())->opacity(), 0.3);
        // Nothing else moved: the drawer lies over the list column.
        QCOMPARE(Control(window(), "ListBox1")->width(), 265);
        QCOMPARE(window().childAt(200, 350), Control(window(), "gbPersonne"));
        QCOMPARE(window().childAt(400, 200), Shade(window()));
        QCOMPARE(window().childAt(master()->geometry().center()), Shade(window()));
    }

    void open_takesTheFocusFromTheFocusedControl() {
        Click(Control(window(), "btnEffacer"));
        QCOMPARE(QApplication::focusWidget(), Control(window(), "btnEffacer"));
        Click(master());
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void shadeClick_onCommandButton_onlyClosesThenSecondClickRunsIt() {
        Click(master());
        QVERIFY(Opened(window()));
        Click(Control(window(), "btnSerialiser"));
        QVERIFY(Closed(window()));
        QVERIFY(!QFile::exists(fixture->path("demo.json")));
        Click(Control(window(), "btnSerialiser"));
        QVERIFY(QFile::exists(fixture->path("demo.json")));
    }

    void shadeClick_onMasterButtonPlace_closes() {
        Click(master());
        QVERIFY(Opened(window()));
        Click(master());
        QVERIFY(Closed(window()));
        QCOMPARE(Drawer(window())->width(), 0);
        QCOMPARE(Shade(window())->opacity(), 0.0);
    }

    void clickInsideDrawer_keepsItOpen() {
        Click(master());
        QVERIFY(Opened(window()));
        Click(Control(window(), "eNom"));
        Click(Control(window(), "gbPersonne"), QPoint(200, 300));
        QTest::qWait(2 * 125); // twice the closing time
        QVERIFY(Drawer(window())->IsOpen());
        QCOMPARE(Drawer(window())->width(), 250);
    }

    void closeAndReopen_keepsTheInputs() {
        Click(master());
        QVERIFY(Opened(window()));
        Click(Control(window(), "eNom"));
        Type(Control(window(), "eNom"), QStringLiteral("Lefèvre"));
        Click(Control(window(), "ePrenom"));
        Type(Control(window(), "ePrenom"), QStringLiteral("Zoé"));
        Click(Control(window(), "eAge"));
        QTest::keyClick(Control(window(), "eAge"), Qt::Key_Backspace);
        QTest::keyClicks(Control(window(), "eAge"), QStringLiteral("33"));
        Click(master());
        QVERIFY(Closed(window()));
        Click(master());
        QVERIFY(Opened(window()));
        QCOMPARE(Control<QLineEdit>(window(), "eNom")->text(), QStringLiteral("Lefèvre"));
        QCOMPARE(Control<QLineEdit>(window(), "ePrenom")->text(), QStringLiteral("Zoé"));
        QCOMPARE(Control<QLineEdit>(window(), "eAge")->text(), QStringLiteral("33"));
    }

    void resize_whileOpen_keepsDrawerFullHeightAndShadeOverAll() {
        Click(master());
        QVERIFY(Opened(window()));
        window().resize(800, 500);
        QTRY_COMPARE(window().size(), QSize(800, 500));
        QCOMPARE(Drawer(window())->geometry(), QRect(0, 57, 250, 443));
        QCOMPARE(Shade(window())->geometry(), QRect(0, 0, 800, 500));
    }
};

DEMO_WINDOW_TEST_MAIN(TMultiViewTest)
#include "TMultiViewTest.moc"
