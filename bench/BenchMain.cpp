/*
 * Runs whatever benchmarks the linked executable registers; an unrecognized option ends it with 1
 * first.
 */
#include "BenchMain.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAndRun(argc, argv, [] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    return 0;
}
