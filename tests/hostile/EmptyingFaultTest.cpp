// Emptying and releasing the person list when memory is short: "Effacer cas" cannot fail,
// and releasing a list ("Charger JSON" over it, closing the window) cannot end the program,
// whatever the list holds.
#include "ChildProcess.h"
#include "TMemoryControls.h"
#include "TPrincipaleModel.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A count of twenty million over no slot array: the next "Créer" makes a slot array of
// 160 MB, and a copy of what it holds would need as much again.
const std::string HugeCount = R"({"ownsObjects":true,"listHelper":[20000000],"items":[]})";

// Room for one such slot array beyond what the process holds, not for two.
constexpr rlim_t Room = rlim_t{240} << 20;

// How the child ended: the step that failed, or Done.
enum ChildStatus {
    Done = 0,
    LimitRefused = 2,
    CreateFailed = 3,
    ClearFailed = 4,
    NotEmptied = 5,
    ReloadFailed = 6,
};

// The address space the process holds now, in bytes.
rlim_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmSize:"))
            return static_cast<rlim_t>(std::stoul(line.substr(7))) << 10;
    return 0;
}

template <class TStep> void Run(TStep step, ChildStatus failure) {
    try {
        step();
    } catch (...) {
        _exit(failure);
    }
}

// "Charger JSON" of the huge count and "Créer", then "Effacer cas"; again, then "Charger
// JSON" over the grown list; once more, then the window's end. The memory left allows the
// grown slot array once.
[[noreturn]] void EmptyUnderALimit() {
    WriteBytes("demo.json", HugeCount);
    TMemoryControls controls;
    TPrincipaleModel window(controls.View());
    window.FormCreate();
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = AddressSpace() + Room;
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        _exit(LimitRefused);
    const auto grow = [&window] {
        window.btnChargerClick();
        window.Button2Click();
    };
    Run(grow, CreateFailed);
    Run([&window] { window.btnEffacerClick(); }, ClearFailed);
    const TObjectList<TPersonne>& list = *window.listePersonne();
    if (list.Count() != 0 || list.Capacity() != 0 || !controls.ListBox1.Items().empty() ||
        !controls.memJSON.Text().empty())
        _exit(NotEmptied);
    Run(grow, CreateFailed);
    Run([&window] { window.btnChargerClick(); }, ReloadFailed);
    Run(grow, CreateFailed);
    window.FormDestroy();
    _exit(Done);
}

std::string Describe(const ChildProcess::Outcome& outcome) {
    if (outcome.tooMuchMemory)
        return "the child took more than 1 GB";
    if (!outcome.ended)
        return "the child was killed, or ended by a signal";
    switch (outcome.status) {
    case Done:
        return "every step worked";
    case LimitRefused:
        return "the address space could not be limited";
    case CreateFailed:
        return "\"Charger JSON\" then \"Créer\" failed";
    case ClearFailed:
        return "\"Effacer cas\" failed";
    case NotEmptied:
        return "\"Effacer cas\" left something";
    case ReloadFailed:
        return "\"Charger JSON\" over the grown list failed";
    default:
        return "status " + std::to_string(outcome.status);
    }
}

} // namespace

TEST(EmptyingFaultTest, EffacerAndReleasingAGrownListWorkWithoutMemoryToSpare) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs far more address space than any limit allows";
#endif
    TempFolder folder;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        EmptyUnderALimit();
    const ChildProcess::Outcome outcome =
        ChildProcess(pid).Wait(std::chrono::seconds(120), 1L << 20);
    EXPECT_TRUE(outcome.ended && outcome.status == Done) << Describe(outcome);
}
