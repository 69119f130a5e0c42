#include "TLines.h"
#include "support/Files.h"
#include "support/ProcessMemory.h"
#include "support/Repeated.h"
#include "support/TChildProcess.h"
#include "support/TTempFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

constexpr std::size_t Size = std::size_t{64} << 20;
// What the process may take beyond the multiple: the bytes' spare room, which is only
// reserved, and the reading's own buffers.
constexpr std::size_t Allowance = std::size_t{16} << 20;

// Each file is loaded in a child whose data may not grow past the multiple of the file's size
// (an allocation past it fails the load), and whose resident memory must not either. Text whose
// bytes are its units stays in the bytes read; a line end takes four bytes, so that a file of
// line breaks alone is at most five times its size. Other bytes are let go of as they are
// decoded, so that no file holds more than 2.5 times its size. A key typed then takes nothing
// more.
TEST(LinesMemoryTest, LoadingHoldsAFixedMultipleOfTheFilesSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's memory says nothing of the program's";
#endif
    const TTempFolder folder;
    const std::string euroEveryKibibyte = std::string(1023, 'a') + "\x80";
    const struct {
        const char* Description;
        std::string Bytes;
        std::size_t Lines;
        std::size_t FirstLength; // after the key typed
        double Multiple;         // of resident memory
        double DataMultiple;     // of data, the bytes' spare room and released pages included
    } cases[] = {
        {"one ASCII line in the ANSI code page", std::string(Size, 'a'), 1, Size + 1, 1.3, 1.3},
        {"one ASCII line in UTF-8 with mark", "\xEF\xBB\xBF" + std::string(Size, 'a'), 1, Size + 1,
         1.3, 1.3},
        {"one ASCII line in UTF-16 LE", "\xFF\xFE" + Repeated({"a\0", 2}, Size / 2), 1,
         Size / 2 + 1, 1.3, 1.3},
        {"line feeds only", std::string(Size, '\n'), Size, 1, 6, 6},
        {"CR LF only", Repeated("\r\n", Size / 2), Size / 2 + 1, 1, 6, 6},
        {"a euro sign every kibibyte in the ANSI code page",
         Repeated(euroEveryKibibyte, Size / 1024), 1, Size + 1, 2.5, 3.2},
        {"a character beyond Latin-1 every other unit in UTF-16 LE",
         "\xFF\xFE" + Repeated({"\x16\x04"
                                "a\0",
                                4},
                               Size / 4),
         1, Size / 2 + 1, 2.5, 2.2},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", c.Bytes);
        TChildProcess child([&c] {
            const double allowed = c.Multiple * static_cast<double>(Size) + Allowance;
            const double data = c.DataMultiple * static_cast<double>(Size) + Allowance;
            const rlimit limit{
                static_cast<rlim_t>(static_cast<double>(MemoryKilobytes("self", "VmData")) * 1024 +
                                    data),
                RLIM_INFINITY};
            if (::setrlimit(RLIMIT_DATA, &limit) != 0)
                return 2;
            const long before = MemoryKilobytes("self", "VmHWM");
            TLines lines;
            lines.LoadFromFile("demo.json");
            // A key typed at the start copies no more than a few KiB, whatever follows it.
            lines.Replace({0, 0}, {0, 0}, u"x");
            if (lines.Count() != c.Lines || lines.LineLength(0) != c.FirstLength)
                return 3;
            const double used = static_cast<double>(MemoryKilobytes("self", "VmHWM") - before);
            return used * 1024 <= allowed ? 0 : 4;
        });
        ASSERT_TRUE(child.Started());
        const auto outcome = child.Wait(std::chrono::seconds(60), TChildProcess::NoMemoryLimit);
        EXPECT_EQ(outcome.Status, 0)
            << c.Description << ": "
            << TChildProcess::Describe(
                   outcome, {{2, "no limit set"}, {3, "wrong line count"}, {4, "too much memory"}});
    }
}

} // namespace
