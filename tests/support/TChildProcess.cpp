/*
 * Starts a child by posix_spawn or by fork and follows it through FPid, which in the parent is
 * positive only while a child is left to reap. Wait repeats Poll, the memory sum and the deadline
 * test, and calls Kill when a limit is passed. Poll and Kill both reap the child and then set FPid
 * to -1, so that no later call signals a pid the system may have reused. Answer adds a pipe to the
 * forked form to bring back a text.
 */
#include "TChildProcess.h"

#include "Files.h"
#include "ProcessMemory.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A write may take only part of the text, so the loop goes on from where the last one stopped.
bool WriteWhole(int channel, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = write(channel, text.data() + done, text.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& args,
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
    // Group 0 asks for a new group whose id is the child's own pid, which is why Kill can signal
    // -FPid.
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    if (posix_spawn(&FPid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0)
        FPid = -1;
    // A forked child keeps FGroup false: it stays in the parent's group and leads none, so Kill
    // must signal its pid alone.
    FGroup = FPid > 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

// The child leaves by _exit: nothing of the parent's (the test framework's ending, buffered
// output, the sanitizers' reports at exit) runs twice.
TChildProcess::TChildProcess(const std::function<int()>& action)
    : FPid(fork()) {
    // The parent leaves here, with the child's pid or with -1 when fork failed; only the child,
    // which sees 0, goes on to the action.
    if (FPid != 0)
        return;
    int status = Threw;
    try {
        status = action();
    } catch (...) {
    }
    _exit(status);
}

TChildProcess::~TChildProcess() {
    if (FPid > 0)
        Kill();
}

std::optional<TChildProcess::TOutcome> TChildProcess::Poll() {
    int raw = 0;
    // With WNOHANG, waitpid answers 0 while the child still runs, which differs from FPid and so
    // gives nothing.
    if (FPid <= 0 || waitpid(FPid, &raw, WNOHANG) != FPid)
        return std::nullopt;
    FPid = -1;
    TOutcome outcome;
    outcome.Ended = WIFEXITED(raw);
    // The sign keeps the two kinds apart: exit status 9 stays 9, an end by signal 9 becomes -9.
    outcome.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    return outcome;
}

TChildProcess::TOutcome TChildProcess::Wait(std::chrono::seconds deadline, long memoryKilobytes) {
    using TClock = std::chrono::steady_clock;
    const TClock::time_point end = TClock::now() + deadline;
    // A child that never started, or was already reaped, skips the loop and gets the default
    // outcome: not ended, status -1.
    while (FPid > 0) {
        // Polling comes before the limits, so a child that has already ended reports its own
        // status even when the deadline has just passed.
        if (const std::optional<TOutcome> ended = Poll())
            return *ended;
        TOutcome killed;
        killed.TooMuchMemory = ResidentKilobytes() > memoryKilobytes;
        if (killed.TooMuchMemory || TClock::now() > end) {
            Kill();
            return killed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return TOutcome{};
}

std::string TChildProcess::Answer(const std::function<std::string()>& action) {
    int channel[2];
    if (pipe(channel) != 0)
        return "(no pipe)";
    TChildProcess child([&channel, &action] {
        close(channel[0]);
        return WriteWhole(channel[1], action()) ? 0 : Threw;
    });
    // While the parent held its write end open, ReadAll would never meet the end of the pipe.
    // Reading also has to come before Wait: a child with more text than the pipe holds blocks in
    // write until someone reads.
    close(channel[1]);
    const std::string text = ReadAll(channel[0]);
    close(channel[0]);
    const TOutcome outcome = child.Wait(std::chrono::seconds(600), NoMemoryLimit);
    if (!outcome.Ended || outcome.Status != 0)
        return "(the child failed)";
    return text;
}

std::string TChildProcess::Describe(const TOutcome& outcome,
                                    std::initializer_list<std::pair<int, const char*>> statuses) {
    if (outcome.TooMuchMemory)
        return "the child was killed for passing its memory limit";
    if (!outcome.Ended)
        return "the child was killed at its deadline, or ended by a signal";
    for (const auto& [status, words] : statuses)
        if (status == outcome.Status)
            return words;
    return "the child ended with status " + std::to_string(outcome.Status);
}

// Adds to the child's VmRSS that of the processes listed as children of its main thread; one that
// has gone meanwhile counts as 0.
long TChildProcess::ResidentKilobytes() const {
    long total = MemoryKilobytes(std::to_string(FPid), "VmRSS");
    const std::string self = std::to_string(FPid);
    std::ifstream children("/proc/" + self + "/task/" + self + "/children");
    for (pid_t child; children >> child;)
        total += MemoryKilobytes(std::to_string(child), "VmRSS");
    return total;
}

void TChildProcess::Kill() {
    kill(FGroup ? -FPid : FPid, SIGKILL);
    int raw = 0;
    // This wait blocks until the killed child is reaped, so that no zombie stays behind.
    waitpid(FPid, &raw, 0);
    FPid = -1;
}
