// A file read as it was when opened, and what a load of it holds.

#include "TFileHandle.h"
#include "TLines.h"
#include "file/TDocumentFileTest.h"
#include "support/Files.h"
#include "support/ProcessMemory.h"
#include "support/TChildProcess.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// `count` ASCII letters in UTF-16 LE.
std::string Utf16LeLetters(std::size_t count) {
    std::string bytes(2 * count, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        bytes[i] = 'a';
    return bytes;
}

// A file is read as it was when opened: a file whose size says nothing of its content gives
// nothing, and one that a writer keeps growing is read up to some size it had, never chased.
TEST_F(TDocumentFileTest, AFileIsReadUpToItsSizeAtOpening) {
    TLines lines;
    lines.LoadFromFile("/proc/self/status");
    EXPECT_EQ(lines.Text(), u"");

    const std::string piece = "0123456789abcdef";
    WriteBytes("demo.json", piece);
    TChildProcess growing([&piece] {
        const TFileHandle file(::open("demo.json", O_WRONLY | O_APPEND | O_CLOEXEC));
        while (::write(file.Get(), piece.data(), piece.size()) >= 0) {
        }
        return 1;
    });
    ASSERT_TRUE(growing.Started());
    for (int load = 0; load < 20; ++load) {
        lines.LoadFromFile("demo.json");
        const std::u16string text = lines.Text();
        EXPECT_EQ(text.size() % piece.size(), 0u) << "a piece cut short";
        EXPECT_LE(text.size(), fs::file_size("demo.json"));
    }
    growing.Wait(std::chrono::seconds(0), 0);
}

// Loading a document needs the bytes and the text they decode to, at once: three times the
// file's size in one byte per character, twice in UTF-16, and nothing that grows beyond. The
// fifth of the size on top is the pages that the text's spare room rounds up to.
TEST_F(TDocumentFileTest, LoadingNeedsAFixedMultipleOfTheFilesSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's memory says nothing of the program's";
#endif
    constexpr std::size_t Size = 32 << 20;
    const struct {
        const char* Description;
        std::string Bytes;
        double Multiple;
    } cases[] = {
        {"one line in the ANSI code page", std::string(Size, 'a'), 3.2},
        {"one line in UTF-8 with mark", "\xEF\xBB\xBF" + std::string(Size, 'a'), 3.2},
        {"one line in UTF-16", "\xFF\xFE" + Utf16LeLetters(Size / 2), 2.2},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", c.Bytes);
        TChildProcess child([&c] {
            const long before = MemoryKilobytes("self", "VmHWM");
            TLines lines;
            lines.LoadFromFile("demo.json");
            const double used =
                static_cast<double>(MemoryKilobytes("self", "VmHWM") - before) * 1024;
            return used <= c.Multiple * static_cast<double>(Size) + (1 << 20) ? 0 : 1;
        });
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(std::chrono::seconds(30), 1L << 30).Status, 0) << c.Description;
    }
}

} // namespace
