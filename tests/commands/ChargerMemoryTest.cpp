#include "EConversionError.h"
#include "support/Files.h"
#include "support/ProcessMemory.h"
#include "support/Repeated.h"
#include "support/TChildProcess.h"
#include "support/TMemoryWindow.h"
#include "support/TTempFolder.h"

#include <gtest/gtest.h>

namespace {

// "Charger JSON" of "demo.json" in a child, which ends with 0 when the loader refused the text,
// the text area shows `lines` lines and the resident memory grew by at most `most` bytes.
int ChargerHeldWithin(std::size_t lines, double most) {
    TMemoryWindow window;
    const long before = MemoryKilobytes("self", "VmHWM");
    try {
        window.Model().btnChargerClick();
        return 2;
    } catch (const EConversionError&) {
    }
    if (window.Controls().memJSON.Count() != lines)
        return 3;
    const double used = static_cast<double>(MemoryKilobytes("self", "VmHWM") - before);
    return used * 1024 <= most ? 0 : 4;
}

// A file made only of line breaks is the worst the text area's lines meet: a line end is four
// bytes, one a byte of the file. "Charger JSON" of it holds at most six times the file's size at
// its peak: the lines, and the text joined for the loader (two bytes a break), with nothing left
// of the bytes read. Two mebibytes more are allowed for the reading's own buffers.
TEST(ChargerMemoryTest, AFileOfLineBreaksLoadsInAtMostSixTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's memory says nothing of the program's";
#endif
    const std::size_t size = std::size_t{64} << 20;
    const double most = 6.0 * static_cast<double>(size) + (2 << 20);
    const TTempFolder folder;
    const struct {
        const char* Description;
        std::string Bytes;
        std::size_t Lines;
    } cases[] = {
        {"line feeds only", std::string(size, '\n'), size},
        {"CRs only", std::string(size, '\r'), size},
        {"CR LF only", Repeated("\r\n", size / 2), size / 2 + 1},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", c.Bytes);
        TChildProcess child([&c, most] { return ChargerHeldWithin(c.Lines, most); });
        ASSERT_TRUE(child.Started());
        const auto outcome = child.Wait(std::chrono::seconds(60), TChildProcess::NoMemoryLimit);
        EXPECT_EQ(outcome.Status, 0)
            << c.Description << ": "
            << TChildProcess::Describe(outcome, {{2, "the loader took the text"},
                                                 {3, "wrong line count"},
                                                 {4, "too much memory"}});
    }
}

} // namespace
