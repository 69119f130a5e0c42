// A user's session with the real window, offscreen, at a million persons: "Charger JSON",
// "Sérialiser en JSON", typing into the text area, copying it all, "Sérialiser en JSON" again,
// replacing it all by what was copied, undoing that, and "Charger JSON" once more. Before each
// step the session idles (two seconds unless told), as a person does between two clicks: on a
// virtual machine whose host takes back the guest's free memory, the memory a step then meets
// is not what a step at once would. After each step it prints the processor time the step
// took (user and system, the painting included), its wall time, the memory the process holds
// and the most it has held, and where the memory stands: the heap's blocks in use and the free
// room it keeps, the large blocks of the list's memory in use, and those kept for the next
// requests (mapped, touched or not). The document is written
// by a child process, so that the memory is the window's own.
//
//     bench_window_session [PERSONS [IDLE_SECONDS [STEPS]]]
//
// STEPS, when given, are the steps to take in their order, as the letters of their names:
// c "Charger JSON", s "Sérialiser en JSON", t typing, y select all and copy, p replace all by
// pasting, u undo. "cysc" is a session of load, copy, save and reload; the default is the
// whole session above, "cstyspuc". A single step ("c") is what a profile of one step wants.

#include "BenchFolder.h"
#include "QtBench.h"
#include "TApplication.h"
#include "TBenchInputs.h"
#include "TLargeBlockMemory.h"
#include "TObjectList.h"
#include "TfPrincipale.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void WriteDocument(std::size_t persons) {
    BenchFolder(); // made here, so that the child writes into the parent's folder
    const pid_t child = ::fork();
    if (child == 0) {
        std::ofstream(BenchFolder() + "/demo.json", std::ios::binary) << InputsFor(persons).Bytes;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
}

double ProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The resident memory now, in megabytes.
double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Megabytes(std::size_t bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

class TSession {
public:
    explicit TSession(double idleSeconds)
        : FIdle(idleSeconds) {
        FWindow.show();
        PaintNow(FWindow);
        std::printf("%-22s %7s %7s %11s %8s %8s %8s %9s %8s\n", "step", "cpu s", "wall s",
                    "resident MB", "peak MB", "heap MB", "holes MB", "blocks MB", "kept MB");
    }

    template <class TStep> void Measure(const char* name, TStep step) {
        std::this_thread::sleep_for(std::chrono::duration<double>(FIdle));
        const double cpu = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        step();
        PaintNow(FWindow);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        const struct mallinfo2 heap = ::mallinfo2();
        std::printf("%-22s %7.3f %7.3f %11.1f %8.1f %8.1f %8.1f %9.1f %8.1f\n", name,
                    ProcessorSeconds() - cpu, wall.count(), ResidentMegabytes(), PeakMegabytes(),
                    Megabytes(heap.uordblks + heap.hblkhd), Megabytes(heap.fordblks),
                    Megabytes(TLargeBlockMemory::InUseBytes()),
                    Megabytes(TLargeBlockMemory::KeptBytes()));
        std::fflush(stdout);
    }

    void Click(const char* button) {
        FWindow.findChild<QPushButton*>(QLatin1String(button))->click();
    }
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(TextArea(), key, modifiers);
    }
    // Character by character, as keys that carry text: Qt Test's own typing knows ASCII only.
    void Type(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(TextArea(), &press);
        }
    }
    std::size_t Count() const { return std::size_t(FWindow.listePersonne()->Count()); }

private:
    QWidget* TextArea() { return FWindow.findChild<QWidget*>(QStringLiteral("memJSON")); }

    double FIdle;
    TfPrincipale FWindow;
};

// Takes the step of this letter; false for a letter that names none.
bool TakeStep(TSession& session, char step) {
    switch (step) {
    case 'c':
        session.Measure("Charger JSON", [&] { session.Click("btnCharger"); });
        return true;
    case 's':
        session.Measure("Sérialiser en JSON", [&] { session.Click("btnSerialiser"); });
        return true;
    case 't':
        session.Measure("typing at the start", [&] {
            session.Keys(Qt::Key_Home, Qt::ControlModifier);
            session.Type(QStringLiteral("Élodie Œuvre "));
        });
        return true;
    case 'y':
        session.Measure("select all, copy", [&] {
            session.Keys(Qt::Key_A, Qt::ControlModifier);
            session.Keys(Qt::Key_C, Qt::ControlModifier);
        });
        return true;
    case 'p':
        session.Measure("replace all (paste)", [&] {
            session.Keys(Qt::Key_A, Qt::ControlModifier);
            session.Keys(Qt::Key_V, Qt::ControlModifier);
        });
        return true;
    case 'u':
        session.Measure("undo", [&] { session.Keys(Qt::Key_Z, Qt::ControlModifier); });
        return true;
    default:
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t persons = argc > 1 ? std::stoul(argv[1]) : 1'000'000;
    const double idleSeconds = argc > 2 ? std::stod(argv[2]) : 2.0;
    const std::string steps = argc > 3 ? argv[3] : "cstyspuc";
    UseOffscreenPlatform();
    TApplication application(argc, argv);
    application.Initialize();
    WriteDocument(persons);
    QDir::setCurrent(QString::fromStdString(BenchFolder()));
    TSession session(idleSeconds);
    for (const char step : steps)
        if (!TakeStep(session, step))
            return 2;
    return session.Count() == persons ? 0 : 1;
}
