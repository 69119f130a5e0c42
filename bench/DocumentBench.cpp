// The document code against the peer libraries, at each size: the loader, the writer, the
// reader alone, a memcpy of the same bytes, and the text area's lines to and from the file.
// Every benchmark is named group/contender/persons; bench/run puts each contender beside
// ours ("demo") of the same group and size.

#include "BenchChecks.h"
#include "BenchFolder.h"
#include "BenchMain.h"
#include "JsonReader.h"
#include "PeerLoaders.h"
#include "PeerWriters.h"
#include "TBenchInputs.h"
#include "TJSONObject.h"
#include "TJson.h"
#include "TLines.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

enum class TClock { Cpu, Wall };

// Work done in memory is timed by the processor time of the benchmark's thread, system time
// included: on this kind of machine (a virtual one) the first touch of each fresh page of
// memory costs some 15 µs of it, which matters at a million persons, while the time other
// tenants of a shared host hold the cores does not count. The file benchmarks wait for the
// disk, which only the wall clock sees.
void Register(const std::string& name, std::size_t persons,
              void (*run)(benchmark::State&, std::size_t), TClock clock = TClock::Cpu) {
    auto* benchmark =
        benchmark::RegisterBenchmark((name + "/" + std::to_string(persons)).c_str(), run, persons)
            ->Unit(benchmark::kMillisecond);
    if (clock == TClock::Wall)
        benchmark->UseRealTime();
}

// The minor page faults of the process so far: on this kind of machine each one costs some
// 15 µs, so their number per run explains much of a large document's time.
std::int64_t PageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Counts the page faults of a benchmark's timed loop, per run of its body.
class TFaultCount {
public:
    explicit TFaultCount(benchmark::State& state)
        : FState(state)
        , FStart(PageFaults()) {}
    ~TFaultCount() {
        FState.counters["faults"] = benchmark::Counter(static_cast<double>(PageFaults() - FStart),
                                                       benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& FState;
    std::int64_t FStart;
};

// Throughput is counted in bytes of the document as the file holds it (one per character),
// whatever the contender reads or writes, so that the figures of one size compare.
void CountDocument(benchmark::State& state, const TBenchInputs& inputs) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(inputs.Bytes.size()));
    state.counters["document_MB"] = static_cast<double>(inputs.Bytes.size()) / 1e6;
}

// --- Loader ----------------------------------------------------------------------------------

void LoadDemo(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    const TNarrowOrWideUnits document = std::string_view(inputs.Bytes);
    if (!SameList(*TJson::JsonToObject<TObjectList<TPersonne>>(document, DateOptions),
                  inputs.Plain))
        return state.SkipWithError("the loader read another list");
    TFaultCount faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TJson::JsonToObject<TObjectList<TPersonne>>(document, DateOptions));
    CountDocument(state, inputs);
}

// The peers read the same bytes as ours, UTF-8 being their own form.
template <TPlainList (*Load)(const std::string&)>
void LoadPeer(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    if (!SameList(Load(inputs.Bytes), inputs.Plain))
        return state.SkipWithError("the peer read another list");
    TFaultCount faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(Load(inputs.Bytes));
    CountDocument(state, inputs);
}

// Where a peer's document first departs from ours, for the error that skips its benchmark.
std::string Departure(const char* peer, std::string_view theirs, std::string_view ours) {
    std::size_t at = 0;
    while (at < theirs.size() && at < ours.size() && theirs[at] == ours[at])
        ++at;
    return std::string(peer) + " wrote another document from character " + std::to_string(at) +
           ": " + std::string(theirs.substr(at > 20 ? at - 20 : 0, 40));
}

// --- Writer ----------------------------------------------------------------------------------

using TInputs = const TBenchInputs& (*)(std::size_t persons);

template <TInputs Inputs = InputsFor> void WriteDemo(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = Inputs(persons);
    TFaultCount faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(TJson::ObjectToJsonString(*inputs.List, DateOptions));
    CountDocument(state, inputs);
}

template <TInputs Inputs = InputsFor>
void WriteRapidJsonPeer(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = Inputs(persons);
    {
        TRapidJsonBuffer buffer;
        WriteRapidJson(*inputs.List, buffer);
        const std::string_view written(buffer.GetString(), buffer.GetSize());
        if (written != inputs.Bytes)
            return state.SkipWithError(Departure("RapidJSON", written, inputs.Bytes).c_str());
    }
    TFaultCount faults(state);
    for (auto _ : state) {
        TRapidJsonBuffer buffer;
        WriteRapidJson(*inputs.List, buffer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    CountDocument(state, inputs);
}

void WriteAppendPeer(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    if (const std::string written = WriteByAppending(*inputs.List); written != inputs.Bytes)
        return state.SkipWithError(Departure("the append loop", written, inputs.Bytes).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteByAppending(*inputs.List));
    CountDocument(state, inputs);
}

void WriteNlohmannPeer(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    if (WriteNlohmann(*inputs.List).size() != inputs.Bytes.size())
        return state.SkipWithError("nlohmann wrote a document of another length");
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteNlohmann(*inputs.List));
    CountDocument(state, inputs);
}

void WriteQtPeer(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    const QByteArray written = WriteQtJson(*inputs.List);
    if (!SameList(LoadQtJson(written.toStdString()), inputs.Plain))
        return state.SkipWithError("QJsonDocument wrote another list");
    TFaultCount faults(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteQtJson(*inputs.List));
    CountDocument(state, inputs);
}

// The writers' diagnostic: the same number of persons, whose names come back every thousand
// persons, so that the branch predictor learns their lengths as it does those of a list of a
// thousand.
const TBenchInputs& RepeatingEveryThousand(std::size_t persons) {
    return RepeatingInputsFor(persons, 1'000);
}

// --- Reader alone, and the physical limit ----------------------------------------------------

// Takes the reader's events and does nothing with them but count.
struct TCountingHandler {
    std::size_t Events = 0;
    void StartObject() { ++Events; }
    void Key(TNarrowOrWideUnits) { ++Events; }
    void EndObject() { ++Events; }
    void StartArray() { ++Events; }
    void EndArray() { ++Events; }
    void String(TNarrowOrWideUnits) { ++Events; }
    void Number(TNarrowOrWideUnits) { ++Events; }
    void True() { ++Events; }
    void False() { ++Events; }
    void Null() { ++Events; }
};

void ReadEvents(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    for (auto _ : state) {
        TCountingHandler handler;
        if (!ReadJson(std::string_view(inputs.Bytes), handler))
            return state.SkipWithError("the reader refused the document");
        benchmark::DoNotOptimize(handler.Events);
    }
    CountDocument(state, inputs);
}

void ReadTree(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    for (auto _ : state) {
        auto tree = TJSONObject::ParseJSONValue(std::string_view(inputs.Bytes), false);
        if (!tree)
            return state.SkipWithError("the reader refused the document");
        benchmark::DoNotOptimize(tree);
    }
    CountDocument(state, inputs);
}

// The document's bytes, which the loader reads, copied into a buffer that is already mapped:
// no reader of that text can go faster.
void CopyMemcpy(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    std::string target(inputs.Bytes.size(), ' ');
    for (auto _ : state) {
        std::memcpy(target.data(), inputs.Bytes.data(), inputs.Bytes.size());
        benchmark::ClobberMemory();
    }
    CountDocument(state, inputs);
}

// --- Lines and the file ----------------------------------------------------------------------

std::string DocumentFile(std::size_t persons) {
    const std::string path = BenchFolder() + "/demo-" + std::to_string(persons) + ".json";
    if (!std::filesystem::exists(path)) {
        TLines lines;
        lines.TakeNarrowText(InputsFor(persons).Bytes);
        lines.SaveToFile(path);
    }
    return path;
}

void LinesLoad(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    const std::string path = DocumentFile(persons);
    for (auto _ : state) {
        TLines lines;
        lines.LoadFromFile(path);
        benchmark::DoNotOptimize(lines.Count());
    }
    CountDocument(state, inputs);
}

// What a program that only wants the bytes does: measure, allocate, read, close.
void PlainRead(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    const std::string path = DocumentFile(persons);
    for (auto _ : state) {
        const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const auto size = static_cast<std::size_t>(::lseek(file, 0, SEEK_END));
        ::lseek(file, 0, SEEK_SET);
        auto bytes = std::make_unique_for_overwrite<char[]>(size);
        std::size_t got = 0;
        for (ssize_t n = 1; got < size && n > 0; got += static_cast<std::size_t>(n))
            n = ::read(file, bytes.get() + got, size - got);
        ::close(file);
        benchmark::DoNotOptimize(bytes.get());
    }
    CountDocument(state, inputs);
}

void LinesSave(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    const std::string path = BenchFolder() + "/saved.json";
    TLines lines;
    lines.TakeNarrowText(inputs.Bytes);
    for (auto _ : state)
        lines.SaveToFile(path);
    CountDocument(state, inputs);
}

void WriteBytes(const std::string& path, const std::string& bytes, bool sync) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    std::size_t put = 0;
    for (ssize_t n = 1; put < bytes.size() && n > 0; put += static_cast<std::size_t>(n))
        n = ::write(file, bytes.data() + put, bytes.size() - put);
    if (sync)
        ::fsync(file);
    ::close(file);
}

// The document's bytes, ready, written over the file with one request.
void PlainWrite(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    const std::string path = BenchFolder() + "/plain.json";
    for (auto _ : state)
        WriteBytes(path, inputs.Bytes, false);
    CountDocument(state, inputs);
}

// The same, then waiting for the disk, as the lines do before the file takes its place.
void PlainWriteSync(benchmark::State& state, std::size_t persons) {
    const TBenchInputs& inputs = InputsFor(persons);
    const std::string path = BenchFolder() + "/plain.json";
    for (auto _ : state)
        WriteBytes(path, inputs.Bytes, true);
    CountDocument(state, inputs);
}

void RegisterAll() {
    for (std::size_t persons : BenchSizes) {
        Register("load/demo", persons, LoadDemo);
        Register("load/rapidjson-dom", persons, LoadPeer<LoadRapidJsonDom>);
        Register("load/rapidjson-sax", persons, LoadPeer<LoadRapidJsonSax>);
        Register("load/simdjson", persons, LoadPeer<LoadSimdjson>);
        Register("load/nlohmann", persons, LoadPeer<LoadNlohmann>);
        Register("load/qt", persons, LoadPeer<LoadQtJson>);
        Register("write/demo", persons, WriteDemo<>);
        Register("write/rapidjson", persons, WriteRapidJsonPeer<>);
        Register("write/append-loop", persons, WriteAppendPeer);
        Register("write/nlohmann", persons, WriteNlohmannPeer);
        Register("write/qt", persons, WriteQtPeer);
        Register("read/demo", persons, ReadEvents);
        Register("read/demo-tree", persons, ReadTree);
        Register("read/memcpy", persons, CopyMemcpy);
        Register("lines-load/demo", persons, LinesLoad, TClock::Wall);
        Register("lines-load/read", persons, PlainRead, TClock::Wall);
        Register("lines-save/demo", persons, LinesSave, TClock::Wall);
        Register("lines-save/write", persons, PlainWrite, TClock::Wall);
        Register("lines-save/write+fsync", persons, PlainWriteSync, TClock::Wall);
    }
    constexpr std::size_t Diagnosed = 100'000;
    Register("write-repeating/demo", Diagnosed, WriteDemo<RepeatingEveryThousand>);
    Register("write-repeating/rapidjson", Diagnosed, WriteRapidJsonPeer<RepeatingEveryThousand>);
}

} // namespace

void RegisterAndRun(int&, char**, void (*run)()) {
    RegisterAll();
    run();
}
