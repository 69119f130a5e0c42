// Runs a command and writes what the kernel accounts for the process it runs to a file, one
// line: wall nanoseconds, user and system microseconds, peak resident kilobytes, minor and
// major page faults. The wall time is taken here, just before the fork and just after wait4
// answers, so that it is exact: no polling for the child's end, and none of the time of the
// script that runs this (its fork of a large interpreter above all). The command is forked
// from this small process because a program starts with the peak of the process it replaces.
//   bench_time_process REPORT PROGRAM [ARGUMENTS...]
// Ends with the command's exit status, or 128 plus the signal that ended it.
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long Nanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

long long Microseconds(timeval t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000 + t.tv_usec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 125;
    const long long start = Nanoseconds();
    const pid_t pid = ::fork();
    if (pid < 0)
        return 126;
    if (pid == 0) {
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return 126;
    const long long wall = Nanoseconds() - start;
    if (std::FILE* report = std::fopen(argv[1], "w")) {
        std::fprintf(report, "%lld %lld %lld %ld %ld %ld\n", wall, Microseconds(usage.ru_utime),
                     Microseconds(usage.ru_stime), usage.ru_maxrss, usage.ru_minflt,
                     usage.ru_majflt);
        std::fclose(report);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
