// Hostile inputs that once went wrong, each kept as the smallest case that shows it.
#include "EOutOfMemory.h"
#include "TJson.h"
#include "Utf.h"
#include "support/Files.h"
#include "support/ProcessMemory.h"
#include "support/TChildProcess.h"
#include "support/TChildStatus.h"
#include "support/TMemoryWindow.h"
#include "support/TTempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// "Charger JSON" of `text`, then "Créer"; answers how "Créer" ended.
int LoadThenCreate(const std::string& text) {
    WriteBytes("demo.json", text);
    TMemoryWindow window;
    window.Model().btnChargerClick();
    try {
        window.Model().Button2Click();
    } catch (const EOutOfMemory& error) {
        return error.Message() == u"Mémoire insuffisante" ? OutOfMemory : OtherError;
    } catch (...) {
        return OtherError;
    }
    return Added;
}

// The memory the process holds now, in megabytes.
long ResidentMegabytes() {
    return MemoryKilobytes("self", "VmRSS") / 1024;
}

std::string DocumentOf(int persons) {
    TObjectList<TPersonne> list(true);
    for (int i = 0; i < persons; ++i) {
        TPersonne* person = list.NewItem();
        person->SetNom(u"Lefèvre-Dubois-" + FromUtf8(std::to_string(i)));
        person->SetPrenom(u"Jean-Éric");
        person->SetAge(i % 151);
        list.Add(person);
    }
    return TJson::ObjectToJsonString(list, DateOptions);
}

} // namespace

// A loaded count far beyond the slot array: the next "Créer" needs a slot array as long as
// the count, gigabytes of it, for a file of thirty bytes. It must fail with "Mémoire
// insuffisante" at once, not take the memory first (it is run in a child, killed past 512 MB).
TEST(RegressionTest, CreerAfterLoadingAHugeCountRunsOutOfMemoryAtOnce) {
    struct TCase {
        const char* Description;
        const char* Text;
    };
    const TCase cases[] = {
        {"count 2^30", R"({"listHelper":[1073741824]})"},
        {"count 2^31 - 2", R"({"listHelper":[2147483646]})"},
        {"count 2^31 - 1", R"({"listHelper":[2147483647]})"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        TTempFolder folder;
        TChildProcess child([&c] { return LoadThenCreate(c.Text); });
        ASSERT_TRUE(child.Started());
        const TChildProcess::TOutcome outcome = child.Wait(std::chrono::seconds(60), 512L << 10);
        EXPECT_TRUE(outcome.Ended && outcome.Status == OutOfMemory) << TChildProcess::Describe(
            outcome, {{Added, "\"Créer\" added the person"},
                      {OtherError, "\"Créer\" failed with another error"}});
    }
}

// A session loads and releases large lists again and again. Their blocks of some megabytes once
// went through the heap, which kept them: every load of 300,000 persons left some 25 MB
// behind, and a long session grew without end. What a released list held must go back.
TEST(RegressionTest, LoadingAndReleasingLargeListsGivesTheMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back on purpose";
#endif
    const std::string text = DocumentOf(300'000);
    long settled = 0;
    for (int round = 0; round < 8; ++round) {
        auto list =
            TJson::JsonToObject<TObjectList<TPersonne>>(std::string_view(text), DateOptions);
        std::string written = TJson::ObjectToJsonString(*list, DateOptions);
        ASSERT_EQ(written, text);
        written = std::string();
        list.reset();
        if (round == 1)
            settled = ResidentMegabytes();
    }
    EXPECT_LE(ResidentMegabytes(), settled + 8);
}
