/*
 * Drives the demo window with clicks and keys, then judges what a user would see or hear: grabbed
 * pixels, the override cursor and accessible names. The image helpers reduce a grab to one number,
 * a grey level or a column, so most checks compare brightness or position with a threshold instead
 * of a stored picture. Tests that need data write demo.json under the fixture's path first and
 * then click btnCharger, which reads it.
 */
#include "TListBox.h"
#include "TTextArea.h"
#include "support/QtFiles.h"
#include "support/TWindowTestCase.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>

namespace {

const QByteArray OnePerson = "{\"ownsObjects\":true,\"listHelper\":[1],\"items\":["
                             "{\"nom\":\"Roy\",\"prenom\":\"Anne\",\"age\":30}]}";

// The darkest grey level within `rect` of `image`: where its text is drawn.
int DarkestIn(const QImage& image, QRect rect) {
    // 255 is white, so a rectangle that is empty after clipping to the image reads as having no
    // text at all.
    int darkest = 255;
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// The first column within `rect` that holds a pixel darker than `level`, or -1.
int FirstDarkColumn(const QImage& image, QRect rect, int level) {
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row. The
    // rectangle is not clipped here and must lie inside the image.
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < level)
                return x;
    return -1;
}

// One fixed pixel format lets two grabs be compared with == and read pixel by pixel.
QImage Shot(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Gives an empty name when the widget has no accessible interface, so the comparison fails with a
// readable message.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows that its
// namesake reads with QFETCH.
class TfPrincipaleLookTest : public TWindowTestCase {
    Q_OBJECT

private slots:
    void controls_haveFrenchAccessibleNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("drawer button")
            << QStringLiteral("btnMultiView") << QStringLiteral("Création d'une personne");
        QTest::newRow("last name") << QStringLiteral("eNom") << QStringLiteral("Nom");
        QTest::newRow("first name") << QStringLiteral("ePrenom") << QStringLiteral("Prénom");
        QTest::newRow("age, from its label") << QStringLiteral("eAge") << QStringLiteral("Age");
    }
    void controls_haveFrenchAccessibleNames() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QCOMPARE(AccessibleName(Window().findChild<QWidget*>(control)), name);
    }

    void command_runsUnderTheBusyCursor() {
        WriteBytes(Fixture().FilePath(QStringLiteral("demo.json")), OnePerson);
        QList<int> shapes;
        // As the connection's context, this object is destroyed before shapes, which ends the
        // connection while the captured list still exists.
        QObject watch;
        connect(Control<TListBox>(Window(), "ListBox1")->model(), &QAbstractItemModel::modelReset,
                &watch, [&shapes] {
                    // The cursor is sampled at the moment the model resets, inside the command; -1
                    // records that no override was set.
                    const QCursor* cursor = QApplication::overrideCursor();
                    shapes << (cursor ? int(cursor->shape()) : -1);
                });
        Click(Control(Window(), "btnCharger"));
        QVERIFY(!shapes.isEmpty());
        QCOMPARE(shapes.first(), int(Qt::WaitCursor));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void failingCommand_restoresTheCursorBeforeTheErrorBox() {
        WriteBytes(Fixture().FilePath(QStringLiteral("demo.json")), "pas du JSON");
        // Starts as true so that the test fails if the probe never fires while a modal box is up.
        bool busyDuringBox = true;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&busyDuringBox] {
            if (QApplication::activeModalWidget())
                busyDuringBox = QApplication::overrideCursor() != nullptr;
        });
        probe.start(1);
        TErrorBoxWatch boxes;
        Click(Control(Window(), "btnCharger"));
        QTRY_COMPARE(boxes.AllShown().size(), 1);
        QVERIFY(!busyDuringBox);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Focus from the keyboard once looked grey-blue with a dark inner frame.
    void focusedButton_looksTheSameAfterTabAsAfterAClick() {
        auto* charger = Control<QPushButton>(Window(), "btnCharger");
        Click(charger);
        // The pointer leaves the button before the first grab, or a hover look would be compared
        // with a keyboard focus look.
        QTest::mouseMove(Control(Window(), "ListBox1"));
        QTRY_VERIFY(!charger->underMouse());
        QVERIFY(charger->hasFocus());
        const QImage clicked = Shot(charger);
        QTest::keyClick(charger, Qt::Key_Tab);
        QVERIFY(!charger->hasFocus());
        // Tab away and Backtab return the focus with a keyboard reason, unlike the click before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(charger->hasFocus());
        const QImage tabbed = Shot(charger);
        QCOMPARE(tabbed, clicked);
        const QPoint face(charger->width() / 2, 6);
        QCOMPARE(QColor(tabbed.pixel(face)), QColor(0xF0, 0x80, 0x80));
    }

    void contextMenu_showsDisabledItemsGreyed() {
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        auto* area = Control<TTextArea>(Window(), "memJSON");
        std::unique_ptr<QMenu> menu(area->CreateContextMenu());
        menu->popup(area->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        const QImage image = Shot(menu.get());
        // Each value starts where its check fails: with no enabled item 255 < 80 is false, and
        // with no disabled item 0 > 120 is false.
        int enabledDarkest = 255;
        int disabledDarkest = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const int darkest = DarkestIn(image, menu->actionGeometry(action));
            if (action->isEnabled())
                enabledDarkest = std::min(enabledDarkest, darkest);
            else
                disabledDarkest = std::max(disabledDarkest, darkest);
        }
        QVERIFY2(enabledDarkest < 80, "an enabled item's text is black");
        QVERIFY2(disabledDarkest > 120, "every disabled item's text is grey");
        menu->close();
    }

    void selectedRow_keepsItsTextInPlace() {
        WriteBytes(Fixture().FilePath(QStringLiteral("demo.json")), OnePerson);
        Click(Control(Window(), "btnCharger"));
        auto* list = Control<TListBox>(Window(), "ListBox1");
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QVERIFY(!row.isEmpty());
        const QImage plain = Shot(list->viewport());
        const int plainLeft = FirstDarkColumn(plain, row, 100);
        Click(list->viewport(), row.center());
        QVERIFY(list->selectionModel()->isRowSelected(0, {}));
        const QImage selected = Shot(list->viewport());
        // Without this, a row with no dark pixel in either grab would pass by comparing -1 with
        // -1.
        QVERIFY(plainLeft >= 0);
        QCOMPARE(FirstDarkColumn(selected, row, 100), plainLeft);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
DEMO_WINDOW_TEST_MAIN(TfPrincipaleLookTest)
#include "TfPrincipaleLookTest.moc"
