#include "Exception.h"
#include "QtText.h"
#include "TStyleBook.h"
#include "TTextArea.h"
#include "support/WindowTest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <clocale>
#include <memory>
#include <stdexcept>

namespace {

// Throws an error with `message` from the first event of `type` that reaches `watched`, as a
// failing handler of that control would.
class TFailingHandler : public QObject {
public:
    // The watched object is the parent as well, so it deletes the filter and callers need not keep
    // the pointer.
    TFailingHandler(QObject* watched, QEvent::Type type, QString message)
        : QObject(watched)
        , FType(type)
        , FMessage(std::move(message)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != FType || FFailed)
            return false;
        // Set before the throw, so the handler fails once only. Events of the same type that come
        // later, even while the error box is open, pass through to the control.
        FFailed = true;
        throw Exception(ToU16String(FMessage));
    }

private:
    QEvent::Type FType;
    QString FMessage;
    bool FFailed = false;
};

// What the user does to reach a control's handler: typing, a click, or an event the
// application itself delivers later.
using TUserAction = void (*)(QWidget& window);

void TypeInto(QWidget* control) {
    Type(control, QStringLiteral("7"));
}

// The colours in which two palettes differ, as "group role"; a colour's spelling (RGB, HSV)
// does not count.
QStringList Differences(const QPalette& one, const QPalette& other) {
    QStringList differences;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            if (one.color(group, QPalette::ColorRole(role)).rgba() !=
                other.color(group, QPalette::ColorRole(role)).rgba())
                differences << QStringLiteral("%1 %2").arg(group).arg(role);
    return differences;
}

// A desktop whose theme puts icons on dialog buttons, as many Linux desktops' do.
class TIconsOnDialogButtons : public QProxyStyle {
public:
    TIconsOnDialogButtons()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The application's style for a while, Fusion again afterwards.
class TAppStyle {
public:
    explicit TAppStyle(QStyle* style) { QApplication::setStyle(style); }
    ~TAppStyle() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
    TAppStyle(const TAppStyle&) = delete;
    TAppStyle& operator=(const TAppStyle&) = delete;
};

// What the error box showed when it came up, and whether `key` on its focused button closed it.
struct TBoxSeen {
    bool Shown = false;
    bool ClosedByKey = false;
    bool IconOnAButton = false;
    QSize ButtonSize;
    QColor Face;
};

// Shows an error box and answers it with `key` on its focused button, as a user does; a box
// the key leaves open is closed with a click, so that the test goes on.
TBoxSeen AnswerErrorBox(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    TBoxSeen seen;
    QTimer::singleShot(0, [&seen, key, modifiers] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.Shown = true;
        for (QAbstractButton* button : box->buttons()) {
            seen.IconOnAButton |= !button->icon().isNull();
            seen.ButtonSize = button->size();
        }
        seen.Face = box->palette().color(QPalette::Window);
        if (!QTest::qWaitForWindowActive(box))
            return;
        QWidget* focused = box->focusWidget();
        QTest::keyClick(focused ? focused : box, key, modifiers);
        seen.ClosedByKey = !box->isVisible();
        if (!seen.ClosedByKey)
            box->button(QMessageBox::Ok)->click();
    });
    TApplication::Guarded([] { throw Exception(u"Panne"); });
    return seen;
}

} // namespace

// Lets a data row carry the function pointer through QFETCH.
Q_DECLARE_METATYPE(TUserAction)

class TApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initialize_givesQtsOwnControlsFrenchTexts() {
        // The context and source text are those of Qt's own line edit menu, so this passes only if
        // Qt's French translation is installed.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("Cop&ier"));
    }

    // The system's texts inside the error messages (strerror) follow the user's language.
    void start_takesTheLocaleFromTheEnvironment() {
        const QByteArray wanted = qgetenv("LC_ALL");
        if (wanted.isEmpty())
            QSKIP("LC_ALL is not set: the test's own environment sets it to C.UTF-8");
        // With a null pointer setlocale only reports the current locale and changes nothing.
        QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), wanted);
    }

    void guarded_withoutError_runsTheHandlerAndShowsNothing() {
        TErrorBoxWatch errors;
        int runs = 0;
        TApplication::Guarded([&runs] { ++runs; });
        QCOMPARE(runs, 1);
        QVERIFY(errors.AllShown().isEmpty());
    }

    // The first column is the message thrown, the second the text the box must show. A full stop
    // is added after a letter or a closing angle bracket, but not after a full stop, a closing
    // parenthesis or an empty message.
    void guarded_error_showsItsMessageInTheErrorBoxThenGoesOn_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in a letter") << QStringLiteral("Erreur d'écriture dans le flux")
                                          << QStringLiteral("Erreur d'écriture dans le flux.");
        QTest::newRow("ends in a full stop") << QStringLiteral("Fini.") << QStringLiteral("Fini.");
        QTest::newRow("ends in a parenthesis") << QStringLiteral("(x)") << QStringLiteral("(x)");
        QTest::newRow("empty") << QString() << QString();
        // The tags must come out as typed, not as bold text.
        QTest::newRow("looks like markup")
            << QStringLiteral("<b>gras</b>") << QStringLiteral("<b>gras</b>.");
    }
    void guarded_error_showsItsMessageInTheErrorBoxThenGoesOn() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QWidget owner;
        owner.show();
        // The box is expected to belong to the active window, so the owner must be active before
        // the error is thrown.
        QApplication::setActiveWindow(&owner);
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        TErrorBoxWatch errors;
        bool wentOn = false;
        TApplication::Guarded([&] { throw Exception(ToU16String(message)); });
        // Reached only if Guarded kept the exception from escaping.
        wentOn = true;
        QVERIFY(wentOn);
        QCOMPARE(errors.AllShown().size(), 1);
        QCOMPARE(errors.AllShown().front().Caption, QStringLiteral("Erreur"));
        QCOMPARE(errors.AllShown().front().Text, shown);
        QCOMPARE(errors.AllShown().front().Icon, QMessageBox::Critical);
        QCOMPARE(errors.AllShown().front().Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(errors.AllShown().front().Owner, &owner);
    }

    // Fusion's light colours, which Fusion's own palette has only on a light desktop (as the
    // test's platform is), for every window: the error box's, the scroll bars' and the menus'.
    void palette_isFusionsLightOne() {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QCOMPARE(Differences(TStyleBook::Palette(), fusion->standardPalette()), QStringList{});
        QCOMPARE(Differences(QApplication::palette(), TStyleBook::Palette()), QStringList{});
        TWindowFixture fixture;
        auto* area = Control<TTextArea>(fixture.Window(), "memJSON");
        QCOMPARE(area->verticalScrollBar()->palette().color(QPalette::Button),
                 TStyleBook::Palette().color(QPalette::Button));
    }

    // Return and the keypad's Enter answer the box as Space does; its button has no icon,
    // even where the desktop gives dialog buttons one, and the size of the window's buttons.
    void errorBox_answeredWithEnter_showsItsButtonLikeTheWindows_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers{};
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers{Qt::KeypadModifier};
    }
    void errorBox_answeredWithEnter_showsItsButtonLikeTheWindows() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        const TAppStyle style(new TIconsOnDialogButtons);
        TWindowFixture fixture;
        const TBoxSeen seen = AnswerErrorBox(key, modifiers);
        QVERIFY(seen.Shown);
        QVERIFY(seen.ClosedByKey);
        QVERIFY(!seen.IconOnAButton);
        QVERIFY(seen.ButtonSize.width() >= TStyleBook::CommandButton.width());
        QCOMPARE(seen.ButtonSize.height(), TStyleBook::CommandButton.height());
        QCOMPARE(seen.Face, TStyleBook::Palette().color(QPalette::Window));
    }

    // The desktop finds the program's entry, and with it the icon, by these names.
    void startUp_namesTheProgramForTheDesktop() {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("demo-json"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("fr.demojson.DemoJson"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(DEMO_JSON_VERSION));
    }

    void startUp_givesTheWindowAndTheErrorBoxTheProgramsIcon() {
        TWindowFixture fixture;
        const QList<QSize> drawn = fixture.Window().windowIcon().availableSizes();
        // Each size is checked by itself, so that a failure names the one that is absent.
        for (int size : {16, 32, 48, 256})
            QVERIFY2(drawn.contains(QSize(size, size)), qPrintable(QString::number(size)));
        TErrorBoxWatch errors;
        TApplication::Guarded([] { throw std::runtime_error("échec"); });
        QCOMPARE(errors.AllShown().size(), 1);
        // The error box must offer the same sizes as the window, in the same order.
        QCOMPARE(errors.AllShown().front().WindowIcon.availableSizes(), drawn);
    }

    void guarded_standardError_showsItsText() {
        TErrorBoxWatch errors;
        // The message is a plain byte string whose accent takes two bytes in UTF-8. The box must
        // decode it as such and add the full stop here too.
        TApplication::Guarded([] { throw std::runtime_error("échec"); });
        QCOMPARE(errors.AllShown().size(), 1);
        QCOMPARE(errors.AllShown().front().Text, QStringLiteral("échec."));
    }

    // Each row names an object, the event on which its filter throws, and the action that brings
    // that event about.
    void handlerError_inAnyControl_showsItsMessageThenGoesOn_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("event");
        QTest::addColumn<TUserAction>("action");
        QTest::newRow("text area editing")
            << QStringLiteral("memJSON") << static_cast<int>(QEvent::KeyPress)
            << TUserAction([](QWidget& window) { TypeInto(Control(window, "memJSON")); });
        QTest::newRow("list display")
            << QStringLiteral("ListBox1") << static_cast<int>(QEvent::KeyPress)
            << TUserAction([](QWidget& window) {
                   QTest::keyClick(Control(window, "ListBox1"), Qt::Key_Down);
               });
        QTest::newRow("age box") << QStringLiteral("eAge") << static_cast<int>(QEvent::KeyPress)
                                 << TUserAction(
                                        [](QWidget& window) { TypeInto(Control(window, "eAge")); });
        // The Show event arises while the button's click is still being handled, so this error is
        // thrown from a nested event delivery.
        QTest::newRow("drawer") << QStringLiteral("MultiView1") << static_cast<int>(QEvent::Show)
                                << TUserAction([](QWidget& window) {
                                       Click(Control(window, "btnMultiView"));
                                   });
        QTest::newRow("style") << QStringLiteral("StyleBook1")
                               << static_cast<int>(QEvent::StyleChange)
                               << TUserAction([](QWidget& window) {
                                      // The event is posted, so it arrives only when the event
                                      // loop next runs. Qt owns it from here on.
                                      QCoreApplication::postEvent(
                                          window.findChild<QObject*>(QStringLiteral("StyleBook1")),
                                          new QEvent(QEvent::StyleChange));
                                  });
    }
    void handlerError_inAnyControl_showsItsMessageThenGoesOn() {
        QFETCH(QString, control);
        QFETCH(int, event);
        QFETCH(TUserAction, action);
        TWindowFixture fixture;
        QWidget& window = fixture.Window();
        // Searched as a plain QObject, so that the lookup does not require a widget.
        auto* watched = window.findChild<QObject*>(control);
        QVERIFY(watched);
        new TFailingHandler(watched, static_cast<QEvent::Type>(event),
                            QStringLiteral("Panne de ") + control);
        TErrorBoxWatch errors;
        action(window);
        // Waits with the event loop running, since a posted event has not been delivered yet when
        // the action returns.
        QTRY_COMPARE(errors.AllShown().size(), 1);
        QCOMPARE(errors.AllShown().front().Caption, QStringLiteral("Erreur"));
        QCOMPARE(errors.AllShown().front().Text, QStringLiteral("Panne de ") + control + '.');

        // The event loop goes on, and so do the controls and the commands: a drawer opened
        // all the same, and closes with a click beside it.
        QWidget* drawer = Control(window, "MultiView1");
        if (drawer->isVisible()) {
            // The drawer is still sliding when it becomes visible. The click beside it waits for
            // the full width of 250.
            QTRY_COMPARE(drawer->width(), 250);
            Click(&window, QPoint(window.width() - 20, window.height() - 20));
            QTRY_VERIFY(!drawer->isVisible());
        }
        Click(Control(window, "btnSerialiser"));
        const auto* memJSON = Control<TTextArea>(window, "memJSON");
        // No person was created, so the count is 0 and the items are empty. Getting this text
        // proves that the command ran to its end.
        QCOMPARE(ToQString(memJSON->Lines().Text()),
                 QStringLiteral("{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}"));
        // Still the one box from the failure: the later clicks raised no error of their own.
        QCOMPARE(errors.AllShown().size(), 1);
    }

    // The last test: Run keeps the main window until the application object goes.
    void run_showsTheMainWindowAndEndsWhenItCloses() {
        TfPrincipale* form = nullptr;
        auto& application = TApplication::Instance();
        // Only notes where the form is to go. The pointer stays null until Run creates the window,
        // which the next line checks.
        application.CreateForm<TfPrincipale>(form);
        QVERIFY(!form);
        bool shown = false;
        // A zero timer fires once the event loop turns, so its function runs inside Run, when the
        // form exists. The captured locals outlive it because Run returns before the test does.
        QTimer::singleShot(0, [&] {
            shown = form && QTest::qWaitForWindowActive(form);
            form->close();
        });
        QCOMPARE(application.Run(), 0);
        QVERIFY(shown);
        QVERIFY(form);
        // Closing hides the window without destroying it, so the pointer can still be used here.
        QVERIFY(!form->isVisible());
    }
};

DEMO_WINDOW_TEST_MAIN(TApplicationTest)
#include "TApplicationTest.moc"
