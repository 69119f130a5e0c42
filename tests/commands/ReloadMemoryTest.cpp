#include "TLargeBlockMemory.h"
#include "support/Files.h"
#include "support/ProcessMemory.h"
#include "support/TChildProcess.h"
#include "support/TMemoryWindow.h"
#include "support/TTempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr long MB = 1024; // in kilobytes, the unit of the system's figures

// A list of this many persons, with names of both widths,
// takes its memory in large blocks: some fifty megabytes with the text it is read from.
constexpr int Persons = 400'000;

std::string Document(int persons) {
    std::string document =
        R"({"ownsObjects":true,"listHelper":[)" + std::to_string(persons) + R"(],"items":[)";
    for (int i = 0; i < persons; ++i) {
        document += i == 0 ? "" : ",";
        document += R"({"nom":"Lef\u00E8vre-Dupont )" + std::to_string(i) +
                    R"(","prenom":"Marie-Th\u00E9r\u00E8se","age":)" + std::to_string(i % 150) +
                    "}";
    }
    return document + "]}";
}

long Resident() {
    return MemoryKilobytes("self", "VmRSS");
}

} // namespace

// "Charger JSON" of a large list, then of a small one: once the small one is loaded, the large
// list's blocks and the heap's room it left are the system's again, not kept for a load that
// would not need them. In a child, so that the memory is the load's alone. The list display
// held in memory builds its lines only when they are read, so they are never read here: the
// real one holds none.
TEST(ReloadMemoryTest, ASmallDocumentLoadedAfterALargeOneGivesTheLargeOnesMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's memory says nothing of the program's";
#endif
    const TTempFolder folder;
    WriteBytes("large.json", Document(Persons));
    WriteBytes("small.json", Document(1));
    TChildProcess child([] {
        TMemoryWindow window;
        const auto count = [&window] {
            return window.Model().listePersonne()->Count();
        };
        // The tests run before this one in the process kept blocks that the child inherits, and
        // the large load would take them instead of new memory.
        TLargeBlockMemory::GiveBackFreed();
        const long before = Resident();
        std::filesystem::copy_file("large.json", "demo.json");
        window.Model().btnChargerClick();
        const long large = Resident();
        if (count() != Persons || large - before < 40 * MB)
            return 2;
        std::filesystem::copy_file("small.json", "demo.json",
                                   std::filesystem::copy_options::overwrite_existing);
        window.Model().btnChargerClick();
        if (count() != 1)
            return 3;
        return Resident() - before <= 16 * MB ? 0 : 4;
    });
    ASSERT_TRUE(child.Started());
    const auto outcome = child.Wait(std::chrono::seconds(120), TChildProcess::NoMemoryLimit);
    EXPECT_EQ(outcome.Status, 0) << TChildProcess::Describe(
        outcome, {{2, "the large list took too little memory for the test to tell"},
                  {3, "the small list was not loaded"},
                  {4, "the large list's memory was kept"}});
}
