// Emptying and releasing the person list when memory is short: "Effacer cas" cannot fail,
// and releasing a list ("Charger JSON" over it, closing the window) cannot end the program,
// whatever the list holds.
#include "support/Files.h"
#include "support/ProcessMemory.h"
#include "support/TChildProcess.h"
#include "support/TChildStatus.h"
#include "support/TMemoryWindow.h"
#include "support/TTempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace {

// A count of twenty million over no slot array: the next "Créer" makes a slot array of
// 160 MB, and a copy of what it holds would need as much again.
const std::string HugeCount = R"({"ownsObjects":true,"listHelper":[20000000],"items":[]})";

// Room for one such slot array beyond what the process holds, not for two.
constexpr rlim_t Room = rlim_t{240} << 20;

// The address space the process holds now, in bytes.
rlim_t AddressSpace() {
    return static_cast<rlim_t>(MemoryKilobytes("self", "VmSize")) << 10;
}

// Whether a step ends without an error.
template <class TStep> bool Runs(TStep step) {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

// "Charger JSON" of the huge count and "Créer", then "Effacer cas"; again, then "Charger
// JSON" over the grown list; once more, then the window's end. The memory left allows the
// grown slot array once.
int EmptyUnderALimit() {
    WriteBytes("demo.json", HugeCount);
    TMemoryWindow window;
    TPrincipaleModel& model = window.Model();
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = AddressSpace() + Room;
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return LimitRefused;
    const auto grow = [&model] {
        model.btnChargerClick();
        model.Button2Click();
    };
    if (!Runs(grow))
        return CreateFailed;
    if (!Runs([&model] { model.btnEffacerClick(); }))
        return ClearFailed;
    const TObjectList<TPersonne>& list = *model.listePersonne();
    if (list.Count() != 0 || list.Capacity() != 0 || !window.Shown().empty() ||
        !window.Controls().memJSON.Text().empty())
        return NotEmptied;
    if (!Runs(grow))
        return CreateFailed;
    if (!Runs([&model] { model.btnChargerClick(); }))
        return ReloadFailed;
    if (!Runs(grow))
        return CreateFailed;
    model.FormDestroy();
    return Done;
}

} // namespace

TEST(EmptyingFaultTest, EffacerAndReleasingAGrownListWorkWithoutMemoryToSpare) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs far more address space than any limit allows";
#endif
    TTempFolder folder;
    TChildProcess child(EmptyUnderALimit);
    ASSERT_TRUE(child.Started());
    const TChildProcess::TOutcome outcome = child.Wait(std::chrono::seconds(120), 1L << 20);
    EXPECT_TRUE(outcome.Ended && outcome.Status == Done) << TChildProcess::Describe(
        outcome, {{Done, "every step worked"},
                  {LimitRefused, "the address space could not be limited"},
                  {CreateFailed, "\"Charger JSON\" then \"Créer\" failed"},
                  {ClearFailed, "\"Effacer cas\" failed"},
                  {NotEmptied, "\"Effacer cas\" left something"},
                  {ReloadFailed, "\"Charger JSON\" over the grown list failed"}});
}
