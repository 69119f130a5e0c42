// Runs a command and writes the peak resident memory of the process it runs, in kilobytes, to
// a file. A new program starts with the peak of the process it replaces, so the command is
// forked from this small process rather than from a test that may hold far more memory.
//   peak_memory REPORT PROGRAM [ARGUMENTS...]
// Ends with the command's exit status, or 128 plus the signal that ended it.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 125;
    const pid_t pid = fork();
    if (pid < 0)
        return 126;
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 126;
    if (std::FILE* report = std::fopen(argv[1], "w")) {
        std::fprintf(report, "%ld\n", usage.ru_maxrss);
        std::fclose(report);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
