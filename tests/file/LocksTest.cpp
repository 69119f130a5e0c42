// Two instances through the file's locks: readers share it, a writer has it alone.

#include "FileLock.h"
#include "TFileHandle.h"
#include "TLines.h"
#include "Utf.h"
#include "file/TDocumentFileTest.h"
#include "support/Files.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

TEST_F(TDocumentFileTest, ReadersShareTheFileAndAWriterHasItAlone) {
    using TKind = FileLock::TKind;
    const struct {
        TKind Held;
        TKind Asked;
        int Answer;
    } cases[] = {
        {TKind::Shared, TKind::Shared, 0},
        {TKind::Shared, TKind::Exclusive, EWOULDBLOCK},
        {TKind::Exclusive, TKind::Shared, EWOULDBLOCK},
        {TKind::Exclusive, TKind::Exclusive, EWOULDBLOCK},
    };
    WriteBytes("demo.json", "{}");
    for (const auto& c : cases) {
        const TFileHandle holder(::open("demo.json", O_RDONLY | O_CLOEXEC));
        const TFileHandle asker(::open("demo.json", O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(FileLock::Take(holder.Get(), c.Held, std::chrono::milliseconds(0)), 0);
        EXPECT_EQ(FileLock::Take(asker.Get(), c.Asked, std::chrono::milliseconds(0)), c.Answer)
            << static_cast<int>(c.Held) << " then " << static_cast<int>(c.Asked);
    }
}

// A save waits for the reader that holds the file, even where it writes over the file itself
// (a second hard link), and then writes it whole.
TEST_F(TDocumentFileTest, ASaveWaitsForAReaderToLetGo) {
    WriteBytes("demo.json", "{\"old\":1}");
    fs::create_hard_link("demo.json", "other.json");
    TFileHandle reader(::open("demo.json", O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(reader.Get(), LOCK_SH), 0);
    TLines lines;
    lines.SetText(EmptyList);
    std::thread saver([&lines] { lines.SaveToFile("demo.json"); });
    // Time for the saver to get as far as it may; the reader still sees the old content whole.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadAll(reader.Get()), "{\"old\":1}");
    reader = TFileHandle();
    saver.join();
    EXPECT_EQ(ReadBytes("demo.json"), ToUtf8(EmptyList));
    EXPECT_EQ(ReadBytes("other.json"), ToUtf8(EmptyList));
}

} // namespace
