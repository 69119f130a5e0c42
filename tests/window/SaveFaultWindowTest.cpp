#include "QtText.h"
#include "TTextArea.h"
#include "support/QtFiles.h"
#include "support/WindowTest.h"

#include <csignal>
#include <sys/resource.h>

// "Sérialiser en JSON" on a disk that fills during the save, through the real window: the
// error box tells the user, the text area shows the new document, and the previous
// "demo.json" is left whole.

namespace {

// While it lives, no file may grow beyond `room` bytes, as on a full disk: the system accepts
// fewer bytes than asked, and the signal it would send as well is ignored.
class TFullDisk {
public:
    explicit TFullDisk(rlim_t room) {
        getrlimit(RLIMIT_FSIZE, &FPrevious);
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{room, FPrevious.rlim_max};
        FActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFullDisk() {
        setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FSignal);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool Active() const noexcept { return FActive; }

private:
    rlimit FPrevious{};
    void (*FSignal)(int) = SIG_DFL;
    bool FActive = false;
};

// A document as "Sérialiser en JSON" writes it, 92 bytes.
const QByteArray OnePerson = "{\"ownsObjects\":true,\"listHelper\":[1],\"items\":[{\"nom\":"
                             "\"Durand\",\"prenom\":\"Zo\\u00E9\",\"age\":7}]}";

QString Document(const QWidget& window) {
    return ToQString(Control<TTextArea>(window, "memJSON")->Lines().Text());
}

// Whether the drawer has come to rest open, or closed.
bool Settled(const QWidget& window, bool open) {
    QWidget* drawer = Control(window, "MultiView1");
    return QTest::qWaitFor(
        [drawer, open] { return open ? drawer->width() == 250 : !drawer->isVisible(); });
}

} // namespace

class TSaveFaultWindowTest : public QObject {
    Q_OBJECT

private slots:
    void serialiser_onAFullDisk_showsTheWriteErrorAndKeepsThePreviousFile() {
        TWindowFixture fixture;
        QWidget& window = fixture.Window();
        WriteBytes(fixture.FilePath(QStringLiteral("demo.json")), OnePerson);
        Click(Control(window, "btnCharger"));
        Click(Control(window, "btnMultiView"));
        QVERIFY(Settled(window, true));
        for (int i = 0; i < 5; ++i)
            Click(Control(window, "Button2"));
        Click(&window, QPoint(window.width() - 20, window.height() - 20));
        QVERIFY(Settled(window, false));

        TErrorBoxWatch errors;
        {
            const TFullDisk disk(100); // room for the previous document, not for the new one
            QVERIFY(disk.Active());
            Click(Control(window, "btnSerialiser"));
        }
        QCOMPARE(errors.AllShown().size(), 1);
        QCOMPARE(errors.AllShown().front().Caption, QStringLiteral("Erreur"));
        QCOMPARE(errors.AllShown().front().Text, QStringLiteral("Erreur d'écriture dans le flux."));
        QCOMPARE(ReadBytes(fixture.FilePath(QStringLiteral("demo.json"))), OnePerson);
        QCOMPARE(QDir(fixture.FilePath(QString()))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("demo.json")});
        const QString shown = Document(window);
        QVERIFY(shown.startsWith(QStringLiteral("{\"ownsObjects\":true,\"listHelper\":[6],")));

        // Once there is room again, the same command writes what the text area shows.
        Click(Control(window, "btnSerialiser"));
        QCOMPARE(errors.AllShown().size(), 1);
        QCOMPARE(QString::fromLatin1(ReadBytes(fixture.FilePath(QStringLiteral("demo.json")))),
                 shown);
    }
};

DEMO_WINDOW_TEST_MAIN(TSaveFaultWindowTest)
#include "SaveFaultWindowTest.moc"
