#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A child process under watch: it is killed, with whatever it started, when it passes its
// deadline or its memory limit, so that a hang or a runaway allocation ends the test instead
// of the machine. What a child does to its process (limits, a user, signals) ends with it.
class TChildProcess {
public:
    struct TOutcome {
        bool Ended = false;         // false when it was killed, for passing a limit or by a signal
        bool TooMuchMemory = false; // killed for passing the memory limit
        int Status = -1;            // the exit status, or minus the signal that ended it
    };

    // The status of a forked child whose action threw.
    static constexpr int Threw = 1;
    // A memory limit that no child reaches.
    static constexpr long NoMemoryLimit = 1L << 40;

    // Starts a program in a process group of its own, with its standard output and error
    // going to files and nothing on its standard input.
    TChildProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::string& outFile, const std::string& errFile);

    // Runs `action` in a forked child, which ends with the status the action answers, or with
    // Threw when it throws.
    explicit TChildProcess(const std::function<int()>& action);

    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;
    // A child still running is killed.
    ~TChildProcess();

    bool Started() const noexcept { return FPid > 0; }

    // The outcome once the child has ended by itself, which reaps it; nothing while it runs.
    std::optional<TOutcome> Poll();

    // Waits for the child's end, and reaps it; kills it first when it passes a limit.
    TOutcome Wait(std::chrono::seconds deadline, long memoryKilobytes);

    // Runs `action` in a child and answers the text it answered; a word in brackets when the
    // child could not answer.
    static std::string Answer(const std::function<std::string()>& action);

    // The outcome in words, for a failing test's message: `statuses` names the exit statuses
    // the child's own code gives.
    static std::string Describe(const TOutcome& outcome,
                                std::initializer_list<std::pair<int, const char*>> statuses);

private:
    // The memory the child and the processes it started hold now.
    long ResidentKilobytes() const;
    void Kill();

    pid_t FPid = -1;
    bool FGroup = false;
};
