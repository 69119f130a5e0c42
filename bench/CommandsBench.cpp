// The four commands at each size, through the window model with controls held in memory:
// what each click costs the core, without any toolkit. The in-memory list display builds its
// lines only when they are read, as the window's builds only those it shows (bench_window
// measures that), so a click costs no line here.

#include "BenchFolder.h"
#include "BenchMain.h"
#include "TBenchInputs.h"
#include "TLines.h"
#include "TMemoryEdit.h"
#include "TMemoryListBox.h"
#include "TMemoryNumberBox.h"
#include "TPrincipaleModel.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// A window model whose file lies in the benchmarks' folder, its list loaded with the
// persons of one size through "Charger JSON".
class TBenchWindow {
public:
    explicit TBenchWindow(std::size_t persons)
        : FFileName(BenchFolder() + "/commands-" + std::to_string(persons) + ".json")
        , FModel({FNom, FPrenom, FAge, FListBox, FLines}, FFileName)
        , FPersons(persons) {
        FNom.SetText(u"Lefèvre-Dubois");
        FPrenom.SetText(u"Jean-Éric");
        FAge.SetValue(42);
        FModel.FormCreate();
        Refill();
    }
    ~TBenchWindow() { FModel.FormDestroy(); }

    TPrincipaleModel& Model() { return FModel; }
    std::size_t Count() const { return static_cast<std::size_t>(FModel.listePersonne()->Count()); }
    std::size_t Shown() const { return FListBox.Items().size(); }

    // Back to the persons of the size, from the file written at the start.
    void Refill() {
        if (!FWritten) {
            TLines lines;
            lines.TakeNarrowText(InputsFor(FPersons).Bytes);
            lines.SaveToFile(FFileName);
            FWritten = true;
        }
        FModel.btnChargerClick();
    }

private:
    TMemoryEdit FNom;
    TMemoryEdit FPrenom;
    TMemoryNumberBox FAge;
    TMemoryListBox FListBox;
    TLines FLines;
    std::string FFileName;
    TPrincipaleModel FModel;
    std::size_t FPersons;
    bool FWritten = false;
};

// Each click appends a person; the list is brought back to its size, untimed, once it has
// grown by half. A click takes well under a microsecond, so a tighter bound would spend the
// run reloading (with a hundredth, "Créer" at a million persons ran for minutes).
void Creer(benchmark::State& state, std::size_t persons) {
    TBenchWindow window(persons);
    const std::size_t limit = persons + persons / 2 + 1000;
    for (auto _ : state) {
        window.Model().Button2Click();
        if (window.Count() > limit) {
            state.PauseTiming();
            window.Refill();
            state.ResumeTiming();
        }
    }
    if (window.Shown() != window.Count())
        state.SkipWithError("the display does not show every person");
}

void Serialiser(benchmark::State& state, std::size_t persons) {
    TBenchWindow window(persons);
    for (auto _ : state)
        window.Model().btnSerialiserClick();
}

void Charger(benchmark::State& state, std::size_t persons) {
    TBenchWindow window(persons);
    for (auto _ : state)
        window.Model().btnChargerClick();
    if (window.Count() != persons)
        state.SkipWithError("the load did not give the persons back");
}

void Effacer(benchmark::State& state, std::size_t persons) {
    TBenchWindow window(persons);
    for (auto _ : state) {
        state.PauseTiming();
        window.Refill();
        state.ResumeTiming();
        window.Model().btnEffacerClick();
    }
}

// Timed on the wall clock, which sees the disk and the cost of fresh memory (see
// DocumentBench.cpp).
void Register(const char* command, void (*run)(benchmark::State&, std::size_t)) {
    for (std::size_t persons : BenchSizes) {
        const std::string name = std::string("command/") + command + "/" + std::to_string(persons);
        benchmark::RegisterBenchmark(name.c_str(), run, persons)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace

void RegisterAndRun(int&, char**, void (*run)()) {
    Register("Créer", Creer);
    Register("Sérialiser", Serialiser);
    Register("Charger", Charger);
    Register("Effacer", Effacer);
    run();
}
