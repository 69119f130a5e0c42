// Targets that are not regular files: pipes, devices and the process's own descriptors.

#include "EFCreateError.h"
#include "EFOpenError.h"
#include "TFileHandle.h"
#include "TLines.h"
#include "Utf.h"
#include "file/TDocumentFileTest.h"
#include "support/Files.h"
#include "support/TChildProcess.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// A pipe with no writer or reader, or a device that never ends, must not hang a command.
TEST_F(TDocumentFileTest, PipesAndDevicesFailAtOnce) {
    ASSERT_EQ(mkfifo("demo.json", 0644), 0);
    TLines lines;
    lines.SetText(u"avant");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile("demo.json"); }),
              OpenMessage("demo.json", "Invalid argument"));
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
              CreateMessage("demo.json", "No such device or address"));
    fs::create_symlink("/dev/zero", "zero.json");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile("zero.json"); }),
              OpenMessage("zero.json", "Invalid argument"));
    EXPECT_EQ(lines.Text(), u"avant");
}

// A reader slower than the writer is waited for, whatever the pipe is called.
TEST_F(TDocumentFileTest, APipeWithASlowReaderGetsTheWholeDocument) {
    const std::u16string text(1'000'000, u'x');
    const struct {
        const char* Description;
        bool Named;
    } cases[] = {{"a named pipe", true}, {"a pipe through /dev/fd", false}};
    for (const auto& c : cases) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        TFileHandle readEnd(ends[0]);
        TFileHandle writeEnd(ends[1]);
        std::string name = "/dev/fd/" + std::to_string(writeEnd.Get());
        if (c.Named) {
            ASSERT_EQ(mkfifo("demo.json", 0644), 0);
            // Read and write, so that the pipe never ends before the saver opens it.
            readEnd = TFileHandle(::open("demo.json", O_RDWR | O_CLOEXEC));
            writeEnd = TFileHandle();
            name = "demo.json";
        }
        TLines lines;
        lines.SetText(text);
        std::string error;
        std::thread saver([&] {
            try {
                lines.SaveToFile(name);
            } catch (const std::exception&) {
                error = "the save failed";
            }
            writeEnd = TFileHandle();
        });
        std::string received;
        char chunk[1 << 14];
        for (ssize_t got; (got = ::read(readEnd.Get(), chunk, sizeof chunk)) > 0;) {
            received.append(chunk, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (c.Named && received.size() == text.size())
                break;
        }
        saver.join();
        EXPECT_EQ(error, "") << c.Description;
        EXPECT_TRUE(received == ToUtf8(text)) << c.Description << ": " << received.size();
        fs::remove("demo.json");
    }
}

// Standard output, or any descriptor of the process, is written where the shell left it:
// a file opened for appending is appended to and never replaced.
TEST_F(TDocumentFileTest, AFileBehindADescriptorIsAppendedToAndNeverReplaced) {
    const char* names[] = {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"};
    for (const char* name : names) {
        WriteBytes("log", "avant\n");
        const ino_t before = InodeOf("log");
        TChildProcess child([name] {
            const int log = ::open("log", O_WRONLY | O_APPEND);
            if (log < 0 || ::dup2(log, STDOUT_FILENO) < 0)
                return 2;
            TLines lines;
            lines.SetText(EmptyList);
            lines.SaveToFile(name);
            return 0;
        });
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(std::chrono::seconds(10), 1L << 30).Status, 0) << name;
        EXPECT_EQ(ReadBytes("log"), "avant\n" + ToUtf8(EmptyList)) << name;
        EXPECT_EQ(InodeOf("log"), before) << name;
        EXPECT_EQ(Names(), TListing{"log"}) << name;
    }
}

} // namespace
