// The real window, offscreen, at each size: each command through its button, then the posted
// events handled and the whole window painted, list display and text area included. The
// documents are written by a child process, so that the peak memory reported (ru_maxrss of
// this process) is the window's own.

#include "BenchFolder.h"
#include "BenchMain.h"
#include "QtBench.h"
#include "TApplication.h"
#include "TBenchInputs.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "TfPrincipale.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string SizeFolder(std::size_t persons) {
    return BenchFolder() + "/" + std::to_string(persons);
}

// Each size's "demo.json", in a folder of its own, written by a child process whose memory
// this process never holds.
void WriteDocuments() {
    BenchFolder(); // made here, so that the child writes into the parent's folder
    const pid_t child = ::fork();
    if (child == 0) {
        for (std::size_t persons : BenchSizes) {
            std::filesystem::create_directory(SizeFolder(persons));
            std::ofstream(SizeFolder(persons) + "/demo.json", std::ios::binary)
                << InputsFor(persons).Bytes;
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
}

// The one main window, shown, its current folder that of the size being measured.
class TBenchWindow {
public:
    TBenchWindow() {
        FWindow.show();
        Named<QLineEdit>("eNom")->setText(QStringLiteral("Lefèvre-Dubois"));
        Named<QLineEdit>("ePrenom")->setText(QStringLiteral("Jean-Éric"));
        PaintNow(FWindow);
    }

    // The list of the size, loaded from its document unless the window already shows it.
    void Prepare(std::size_t persons) {
        [[maybe_unused]] static const bool Written = (WriteDocuments(), true);
        if (persons != FPersons || Count() != persons) {
            QDir::setCurrent(QString::fromStdString(SizeFolder(persons)));
            FPersons = persons;
            Reload();
        }
    }
    void Reload() { Run("btnCharger"); }

    // Clicks the button and waits until the window has painted the outcome.
    void Run(const char* button) {
        Named<QPushButton>(button)->click();
        PaintNow(FWindow);
    }

    std::size_t Count() const { return static_cast<std::size_t>(FWindow.listePersonne()->Count()); }

private:
    template <class TControl> TControl* Named(const char* name) {
        return FWindow.findChild<TControl*>(QLatin1String(name));
    }

    TfPrincipale FWindow;
    std::size_t FPersons = 0;
};

// Made before the run, under the application object, and gone before it.
TBenchWindow* SharedWindow = nullptr;

TBenchWindow& Window() {
    return *SharedWindow;
}

void Report(benchmark::State& state) {
    state.counters["peak_MB"] = PeakMegabytes();
}

// Each click appends a person; the list goes back to its size, untimed, before it has grown
// by more than a hundredth.
void Creer(benchmark::State& state, std::size_t persons) {
    Window().Prepare(persons);
    for (auto _ : state) {
        Window().Run("Button2");
        if (Window().Count() > persons + persons / 100 + 10) {
            state.PauseTiming();
            Window().Reload();
            state.ResumeTiming();
        }
    }
    Report(state);
}

void Serialiser(benchmark::State& state, std::size_t persons) {
    Window().Prepare(persons);
    for (auto _ : state)
        Window().Run("btnSerialiser");
    Report(state);
}

void Charger(benchmark::State& state, std::size_t persons) {
    Window().Prepare(persons);
    for (auto _ : state)
        Window().Run("btnCharger");
    if (Window().Count() != persons)
        state.SkipWithError("the window did not load the persons");
    Report(state);
}

void Effacer(benchmark::State& state, std::size_t persons) {
    Window().Prepare(persons);
    for (auto _ : state) {
        state.PauseTiming();
        if (Window().Count() != persons)
            Window().Reload();
        state.ResumeTiming();
        Window().Run("btnEffacer");
    }
    Report(state);
}

// A user waits on the wall clock, the disk and the painting included.
void Register(const char* command, void (*run)(benchmark::State&, std::size_t)) {
    for (std::size_t persons : BenchSizes) {
        const std::string name = std::string("window/") + command + "/" + std::to_string(persons);
        benchmark::RegisterBenchmark(name.c_str(), run, persons)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace

void RegisterAndRun(int& argc, char** argv, void (*run)()) {
    UseOffscreenPlatform();
    TApplication application(argc, argv);
    application.Initialize();
    TBenchWindow window;
    SharedWindow = &window;
    Register("Charger", Charger);
    Register("Créer", Creer);
    Register("Sérialiser", Serialiser);
    Register("Effacer", Effacer);
    run();
}
