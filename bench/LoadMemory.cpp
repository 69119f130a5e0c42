// The memory that loading a file into the text area's lines holds at its peak, as a multiple of
// the file's size: the peak resident memory of this process after the load, less what it held
// before, over the file's bytes; then the same with the text joined as "Charger JSON" hands it
// to the loader. One file per process, so that nothing freed by an earlier load is reused.
//
//     bench_load_memory FILE

#include "TLines.h"

#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

namespace {

double PeakBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_load_memory FILE\n");
        return 2;
    }
    const double size = double(std::filesystem::file_size(argv[1]));
    const double before = PeakBytes();
    TLines lines;
    lines.LoadFromFile(argv[1]);
    const double loaded = PeakBytes();
    const TLines::TJoined joined = lines.Joined();
    const double withJoined = PeakBytes();
    std::printf("%s\t%.1f MB\t%zu lines\t%.2f x its size\t%.2f x with the text joined\n", argv[1],
                size / 1e6, lines.Count(), (loaded - before) / size, (withJoined - before) / size);
    return 0;
}
