#include "support/Files.h"
#include "support/ProcessMemory.h"
#include "support/TChildProcess.h"
#include "support/TMemoryWindow.h"
#include "support/TTempFolder.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int Persons = 400'000;

// The document this program writes for a list of that many persons, of both widths of names.
std::string Document() {
    std::string document =
        R"({"ownsObjects":true,"listHelper":[)" + std::to_string(Persons) + R"(],"items":[)";
    for (int i = 0; i < Persons; ++i) {
        document += i == 0 ? "" : ",";
        document += R"({"nom":"Lef\u00E8vre-Dupont )" + std::to_string(i) + R"(","prenom":")" +
                    (i % 10 == 0 ? R"(\u015Ctefan)" : R"(Marie-Th\u00E9r\u00E8se)") +
                    R"(","age":)" + std::to_string(i % 151) + "}";
    }
    for (int slot = Persons; slot < 1 << 19; ++slot)
        document += ",null";
    return document + "]}";
}

// The most the process has held, counted again from what it holds now.
bool ResetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

} // namespace

// "Sérialiser en JSON" of a loaded list writes the new document where the text area's old one
// stood: at no moment does the process hold both. The document is the one the file held, byte
// for byte, in the text area and in the file.
TEST(SerialiserMemoryTest, TheNewDocumentTakesTheOldOnesRoom) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's memory says nothing of the program's";
#endif
    const TTempFolder folder;
    const std::string document = Document();
    WriteBytes("demo.json", document);
    TChildProcess child([&document] {
        TMemoryWindow window;
        window.Model().btnChargerClick();
        if (window.Model().listePersonne()->Count() != Persons)
            return 2;
        if (!ResetPeak())
            return 3;
        const long before = MemoryKilobytes("self", "VmRSS");
        window.Model().btnSerialiserClick();
        const double grown = static_cast<double>(MemoryKilobytes("self", "VmHWM") - before) * 1024;
        if (window.Controls().memJSON.Joined().View().Narrow() != document ||
            ReadBytes("demo.json") != document)
            return 4;
        return grown <= static_cast<double>(document.size()) / 4 ? 0 : 5;
    });
    ASSERT_TRUE(child.Started());
    const auto outcome = child.Wait(std::chrono::seconds(120), TChildProcess::NoMemoryLimit);
    EXPECT_EQ(outcome.Status, 0) << TChildProcess::Describe(
        outcome, {{2, "the list was not loaded"},
                  {3, "the peak memory could not be counted again"},
                  {4, "the document written differs"},
                  {5, "the old document and the new were held at once"}});
}
