// What a save keeps of the file it replaces: its permission bits, its other names, its extended
// attributes and its owner.

#include "TLines.h"
#include "Utf.h"
#include "file/TDocumentFileTest.h"
#include "support/Files.h"
#include "support/TChildProcess.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// The modes are 0600, 0644 and 0222. The last one shows that a save needs no right to read the
// file it replaces.
TEST_F(TDocumentFileTest, SavingKeepsThePermissionBits) {
    const fs::perms modes[] = {
        fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
            fs::perms::others_read,
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
    };
    for (const fs::perms mode : modes) {
        WriteBytes("demo.json", "{}");
        fs::permissions("demo.json", mode);
        TLines lines;
        lines.SetText(EmptyList);
        lines.SaveToFile("demo.json");
        EXPECT_EQ(Mode("demo.json"), mode);
        // Under 0222 the owner could not read the result back, so the read bit is added, but only
        // after the mode has been compared.
        fs::permissions("demo.json", fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(ReadBytes("demo.json"), ToUtf8(EmptyList));
    }
}

// A new file starts from 0666 less the mask: 022 gives 0644 and 077 gives 0600.
TEST_F(TDocumentFileTest, ANewFileGetsTheModeTheFileMaskAllows) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const mode_t previous = umask(mask);
        TLines lines;
        lines.SetText(EmptyList);
        lines.SaveToFile("demo.json");
        // The mask belongs to the whole process, so it is put back before anything is checked and
        // later tests keep the one they started with.
        umask(previous);
        EXPECT_EQ(Mode("demo.json"), static_cast<fs::perms>(0666 & ~mask));
        // Without this the second round would find a file to replace and keep its 0644 instead of
        // making a new one.
        fs::remove("demo.json");
    }
}

// A second hard link must see the new content: the file is written where it stands.
TEST_F(TDocumentFileTest, EveryHardLinkSeesTheNewContent) {
    WriteBytes("demo.json", "{\"old\":1}");
    fs::create_hard_link("demo.json", "other.json");
    const ino_t before = InodeOf("demo.json");
    TLines lines;
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    EXPECT_EQ(ReadBytes("demo.json"), ToUtf8(EmptyList));
    EXPECT_EQ(ReadBytes("other.json"), ToUtf8(EmptyList));
    // A rename would have given demo.json another inode and left other.json on the old one.
    EXPECT_EQ(InodeOf("demo.json"), before);
    EXPECT_EQ(Names(), (TListing{"demo.json", "other.json"}));
}

TEST_F(TDocumentFileTest, ExtendedAttributesAreCopiedToTheReplacement) {
    WriteBytes("demo.json", "{\"old\":1}");
    // The values cover plain text, nothing at all and a zero byte in the middle. The s suffix
    // keeps all three bytes of the last one, where a plain literal would end at the zero.
    const struct {
        const char* Name;
        std::string Value;
    } attributes[] = {{"user.origin", "saisie"}, {"user.empty", ""}, {"user.binary", "a\0b"s}};
    for (const auto& attribute : attributes)
        if (::setxattr("demo.json", attribute.Name, attribute.Value.data(), attribute.Value.size(),
                       0) != 0)
            GTEST_SKIP() << "the file system refuses user extended attributes: "
                         << std::strerror(errno);
    const ino_t before = InodeOf("demo.json");
    TLines lines;
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    EXPECT_EQ(ReadBytes("demo.json"), ToUtf8(EmptyList));
    // Attributes survive by themselves when a file is written in place, so only a new inode proves
    // that they were copied.
    EXPECT_NE(InodeOf("demo.json"), before) << "the file should have been replaced";
    for (const auto& attribute : attributes) {
        std::string value(16, '\0');
        const ssize_t size = ::getxattr("demo.json", attribute.Name, value.data(), value.size());
        // getxattr returns the length, 3 for the binary value, or -1 on failure. Raising -1 to 0
        // keeps the cast from turning it into an enormous size.
        value.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
        EXPECT_EQ(value, attribute.Value) << attribute.Name;
    }
}

// Another user who may write the file, in a folder that lets them replace it, cannot give the
// replacement its owner: the file is written where it stands and keeps its owner.
TEST_F(TDocumentFileTest, AnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    constexpr uid_t Nobody = 65534;
    WriteBytes("demo.json", "{\"old\":1}");
    // All bits less the three execute bits leave 0666, so the other user may write the file.
    fs::permissions("demo.json", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                     ~fs::perms::others_exec);
    // The other user must be able to add and rename files here. Otherwise the folder, not the
    // owner, would be the reason for writing in place.
    fs::permissions(".", fs::perms::all);
    const ino_t before = InodeOf("demo.json");
    TLines lines;
    lines.SetText(EmptyList);
    // The identity is given up in a child so that the test itself stays root. The group goes
    // first, since after setuid the process no longer has the right to change it.
    TChildProcess child([&lines] {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            return 2;
        lines.SaveToFile("demo.json");
        return 0;
    });
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(std::chrono::seconds(10), 1L << 30).Status, 0);
    struct stat status {};
    ASSERT_EQ(::stat("demo.json", &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(status.st_ino, before);
    EXPECT_EQ(ReadBytes("demo.json"), ToUtf8(EmptyList));
    EXPECT_EQ(Names(), TListing{"demo.json"});
}

} // namespace
