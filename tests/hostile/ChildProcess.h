#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A child process under watch: it is killed, with whatever it started, when it passes its
// deadline or its memory limit, so that a hang or a runaway allocation ends the test instead
// of the machine.
class ChildProcess {
public:
    struct Outcome {
        bool ended = false;         // false when it was killed for passing a limit
        bool tooMuchMemory = false; // killed for passing the memory limit
        int status = -1;            // the exit status, when it ended by itself
    };

    // Starts a program in a process group of its own, with its standard output and error
    // going to files and nothing on its standard input.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::string& outFile, const std::string& errFile) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&FPid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0)
            FPid = -1;
        FGroup = FPid > 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    // Watches a child made by fork().
    explicit ChildProcess(pid_t forked)
        : FPid(forked) {}

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (FPid > 0)
            Wait(std::chrono::seconds(0), 0);
    }

    bool Started() const noexcept { return FPid > 0; }

    // Waits for the child's end, and reaps it; kills it first when it passes a limit.
    Outcome Wait(std::chrono::seconds deadline, long memoryKilobytes) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + deadline;
        Outcome outcome;
        int raw = 0;
        for (;;) {
            if (waitpid(FPid, &raw, WNOHANG) == FPid) {
                outcome.ended = WIFEXITED(raw);
                outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
                break;
            }
            outcome.tooMuchMemory = ResidentKilobytes() > memoryKilobytes;
            if (outcome.tooMuchMemory || Clock::now() > end) {
                kill(FGroup ? -FPid : FPid, SIGKILL);
                waitpid(FPid, &raw, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FPid = -1;
        return outcome;
    }

private:
    static long ResidentKilobytes(pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("VmRSS:"))
                return std::stol(line.substr(6));
        return 0;
    }

    // The memory the child and the processes it started hold now.
    long ResidentKilobytes() const {
        long total = ResidentKilobytes(FPid);
        const std::string self = std::to_string(FPid);
        std::ifstream children("/proc/" + self + "/task/" + self + "/children");
        for (pid_t child; children >> child;)
            total += ResidentKilobytes(child);
        return total;
    }

    pid_t FPid = -1;
    bool FGroup = false;
};
