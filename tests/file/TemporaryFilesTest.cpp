// The temporary file beside the document: removed with its writer, and the writer's alone.

#include "TFileHandle.h"
#include "TLines.h"
#include "TTemporaryFile.h"
#include "file/TDocumentFileTest.h"
#include "support/Files.h"
#include "support/TChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// Only a temporary file of ours whose writer is gone goes; a live writer's file, and anything
// that merely looks like one, stays.
TEST_F(TDocumentFileTest, ASaveRemovesOnlyStaleTemporaryFilesOfItsTarget) {
    WriteBytes(".demo.json.0a1b2c3d", "stale");
    WriteBytes(".demo.json.live0000", "a live writer's");
    WriteBytes(".demo.json.ABCDEFGH", "not our alphabet");
    WriteBytes(".demo.json.0a1b2c3", "too short");
    WriteBytes(".demo.json.0a1b2c3d4", "too long");
    WriteBytes(".other.json.0a1b2c3d", "another file's");
    WriteBytes("demo.json.0a1b2c3d", "not hidden");
    fs::create_symlink("demo.json.0a1b2c3d", ".demo.json.link0000");
    fs::create_directory(".demo.json.fold0000");
    const TFileHandle live(::open(".demo.json.live0000", O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(live.Get(), LOCK_EX), 0);
    TLines lines;
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    EXPECT_EQ(Names(),
              (TListing{".demo.json.0a1b2c3", ".demo.json.0a1b2c3d4", ".demo.json.ABCDEFGH",
                        ".demo.json.fold0000", ".demo.json.link0000", ".demo.json.live0000",
                        ".other.json.0a1b2c3d", "demo.json", "demo.json.0a1b2c3d"}));
}

// Where no unnamed file can be had, the named one goes with its writer: by the signal's
// hand when the signal may be caught, by the next save's when it was killed outright.
TEST_F(TDocumentFileTest, ANamedTemporaryFileGoesWithItsWriter) {
    const struct {
        const char* Description;
        int Signal;
    } cases[] = {
        {"SIGHUP", SIGHUP},
        {"SIGINT", SIGINT},
        {"SIGQUIT", SIGQUIT},
        {"SIGTERM", SIGTERM},
        {"SIGPIPE", SIGPIPE},
        {"SIGUSR1", SIGUSR1},
        {"SIGUSR2", SIGUSR2},
        {"SIGALRM", SIGALRM},
        {"SIGABRT", SIGABRT},
        {"SIGSEGV", SIGSEGV},
        {"SIGBUS", SIGBUS},
        {"SIGFPE", SIGFPE},
        {"SIGILL", SIGILL},
        {"SIGTRAP", SIGTRAP},
        {"SIGSYS", SIGSYS},
        {"SIGXCPU", SIGXCPU},
        {"SIGVTALRM", SIGVTALRM},
        {"SIGPROF", SIGPROF},
        {"SIGIO", SIGIO},
        {"SIGPWR", SIGPWR},
        {"SIGRTMIN", SIGRTMIN},
        {"SIGRTMAX", SIGRTMAX},
        {"SIGKILL, then a save", SIGKILL},
    };
    for (const auto& c : cases) {
        TChildProcess child([&c] {
            // No core file in the folder; the sanitizers' own handlers out of the way.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::signal(c.Signal, SIG_DFL);
            TFilePlace place;
            TTemporaryFile temporary(TTemporaryFile::TNaming::Named);
            if (place.Follow("demo.json") != 0 || temporary.Create(place) != 0 ||
                !fs::exists(temporary.Name()))
                return 2;
            ::raise(c.Signal);
            return 3;
        });
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(std::chrono::seconds(10), 1L << 30).Status, -c.Signal)
            << c.Description;
        if (c.Signal == SIGKILL) {
            EXPECT_EQ(Names().size(), 1u) << c.Description;
            TFilePlace place;
            ASSERT_EQ(place.Follow("demo.json"), 0);
            RemoveStaleTemporaries(place);
        }
        EXPECT_EQ(Names(), TListing{}) << c.Description;
    }
}

// Where no unnamed file can be had, the named one, which another user may open the instant it
// exists, is the writer's alone from that instant, whatever the file mode mask.
TEST_F(TDocumentFileTest, ANamedTemporaryFileIsTheWritersAloneFromItsFirstInstant) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        const mode_t previous = ::umask(mask);
        TFilePlace place;
        ASSERT_EQ(place.Follow("demo.json"), 0);
        TTemporaryFile temporary(TTemporaryFile::TNaming::Named);
        const int error = temporary.Create(place);
        ::umask(previous);
        ASSERT_EQ(error, 0);
        struct stat status {};
        ASSERT_EQ(::lstat(temporary.Name().c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0600u) << "mask " << mask;
        EXPECT_EQ(status.st_uid, ::geteuid());
    }
    EXPECT_EQ(Names(), TListing{});
}

} // namespace
