// What a file's name leads to: a file, a folder, a link followed as the system follows it, and
// the failures that change nothing.

#include "EFCreateError.h"
#include "EFOpenError.h"
#include "TLines.h"
#include "TextFile.h"
#include "Utf.h"
#include "file/TDocumentFileTest.h"
#include "support/Files.h"
#include "support/TWithoutRootPowers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole message is compared, so the system's reason has to reach the caller beside the file
// name. The text and the unset encoding are then checked, because a load may alter its object only
// once reading has succeeded.
TEST_F(TDocumentFileTest, LoadFailuresChangeNothing) {
    fs::create_directory("folder");
    WriteBytes("locked.json", "{}");
    fs::permissions("locked.json", fs::perms::none);
    const struct {
        const char* Name;
        std::string Reason;
    } cases[] = {
        {"missing.json", "No such file or directory"},
        {"folder", "Is a directory"},
        {"locked.json", "Permission denied"},
    };
    // Declared after the files are set up and before any load: root may read a file whose mode is
    // 0, so locked.json would load without an error.
    const TWithoutRootPowers user;
    for (const auto& c : cases) {
        TLines lines;
        lines.SetText(u"before");
        EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile(c.Name); }),
                  OpenMessage(c.Name, c.Reason));
        EXPECT_EQ(lines.Text(), u"before") << c.Name;
        EXPECT_FALSE(lines.Encoding().has_value()) << c.Name;
    }
}

// True does not promise that a load will work. locked.json counts although nobody may read it,
// while the link to it does not, and a file in a folder that cannot be searched counts too.
TEST_F(TDocumentFileTest, FileExistsCountsFilesAndFollowsLinks) {
    WriteBytes("file.json", "{}");
    WriteBytes("locked.json", "{}");
    fs::permissions("locked.json", fs::perms::none);
    fs::create_directory("folder");
    fs::create_directory("unsearchable");
    WriteBytes("unsearchable/demo.json", "{}");
    // Read without execute lets the folder's names be listed but nothing inside it be reached, so
    // the file has to be written before this.
    fs::permissions("unsearchable", fs::perms::owner_read);
    fs::create_symlink("file.json", "to-file");
    fs::create_symlink("folder", "to-folder");
    fs::create_symlink("missing.json", "dangling");
    fs::create_symlink("locked.json", "to-locked");
    // Opening a pipe for reading waits for a writer, so a check that simply opened the name could
    // hang here. The assertion keeps the pipe row from passing merely because no pipe was made.
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    fs::create_symlink("/dev/zero", "to-device");
    const struct {
        const char* Name;
        bool Exists;
    } cases[] = {
        {"file.json", true},    {"missing.json", false},
        {"folder", false},      {"to-file", true},
        {"to-folder", false},   {"dangling", false},
        {"locked.json", true},  {"to-locked", false},
        {"file.json/x", false}, {"unsearchable/demo.json", true},
        {"pipe", false},        {"to-device", false},
        {"/dev/null", false},
    };
    const TWithoutRootPowers user;
    for (const auto& c : cases)
        EXPECT_EQ(TextFile::Exists(c.Name), c.Exists) << c.Name;
    EXPECT_TRUE(TextFile::Exists(Folder() + "/file.json"));
}

// The listing at the end shows that the refused save left no other file beside the folder.
TEST_F(TDocumentFileTest, AFolderNamedLikeTheFileIsNeitherReadNorReplaced) {
    fs::create_directory("demo.json");
    TLines lines;
    lines.SetText(EmptyList);
    EXPECT_FALSE(TextFile::Exists("demo.json"));
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
              CreateMessage("demo.json", "Is a directory"));
    EXPECT_TRUE(fs::is_directory("demo.json"));
    EXPECT_EQ(Names(), TListing{"demo.json"});
}

// Renaming a new file over an old one needs write permission on the folder only, so the file's own
// mode has to be what stops the save. That holds for root as well, whom the system would let
// write.
TEST_F(TDocumentFileTest, AReadOnlyFileIsLoadedButNeverReplaced) {
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
          fs::perms::owner_read, fs::perms::owner_read | fs::perms::owner_exec})
        for (const bool asUser : {false, true}) {
            // The mode is printed in decimal: 0444 shows as 292, 0400 as 256 and 0500 as 320.
            const std::string context = "mode " + std::to_string(static_cast<int>(mode)) +
                                        (asUser ? " as a user" : " with root's powers if any");
            WriteBytes("demo.json", "{\"old\":1}");
            fs::permissions("demo.json", mode);
            // The optional keeps the guard alive to the end of the round, past the load and the
            // removal. make_optional builds it in place, so it need be neither copied nor moved.
            const std::optional<TWithoutRootPowers> user =
                asUser ? std::make_optional<TWithoutRootPowers>() : std::nullopt;
            TLines lines;
            lines.SetText(EmptyList);
            EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
                      CreateMessage("demo.json", "Permission denied"))
                << context;
            EXPECT_EQ(ReadBytes("demo.json"), "{\"old\":1}") << context;
            EXPECT_EQ(Mode("demo.json"), mode) << context;
            EXPECT_EQ(Names(), TListing{"demo.json"}) << context;
            lines.LoadFromFile("demo.json");
            EXPECT_EQ(lines.Text(), u"{\"old\":1}") << context;
            // The next round writes the file afresh, which an ordinary user could not do over a
            // read-only one.
            fs::remove("demo.json");
        }
}

TEST_F(TDocumentFileTest, AFolderThatCannotBeWrittenGetsNoFile) {
    fs::create_directory("shut");
    // Mode 0500 lets the folder be entered and listed but takes no new names, so the listing below
    // still works after the refusal.
    fs::permissions("shut", fs::perms::owner_read | fs::perms::owner_exec);
    TLines lines;
    lines.SetText(EmptyList);
    const TWithoutRootPowers user;
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("shut/demo.json"); }),
              CreateMessage("shut/demo.json", "Permission denied"));
    EXPECT_EQ(Names("shut"), TListing{});
}

// With the folder shut, no new file can be put beside the old one and renamed over it. The save
// has to open the existing file, whose own mode still allows writing.
TEST_F(TDocumentFileTest, AWritableFileInAFolderThatCannotBeWrittenIsWrittenInPlace) {
    fs::create_directory("shut");
    WriteBytes("shut/demo.json", "{\"old\":1}");
    fs::permissions("shut", fs::perms::owner_read | fs::perms::owner_exec);
    TLines lines;
    lines.SetText(EmptyList);
    const TWithoutRootPowers user;
    lines.SaveToFile("shut/demo.json");
    EXPECT_EQ(ReadBytes("shut/demo.json"), ToUtf8(EmptyList));
    EXPECT_EQ(Names("shut"), TListing{"demo.json"});
}

TEST_F(TDocumentFileTest, ALinkIsFollowedAndStaysALink) {
    fs::create_directory("real");
    WriteBytes("real/target.json", "{\"old\":1}");
    // Mode 0640 differs from the 0644 that a new file gets under the common mask 022, so a target
    // replaced without its mode would show.
    fs::permissions("real/target.json",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/target.json", "demo.json");
    TLines lines;
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    EXPECT_TRUE(fs::is_symlink("demo.json"));
    // read_symlink gives the text stored in the link, unresolved, so this also catches a link that
    // was made again with another path to the same file.
    EXPECT_EQ(fs::read_symlink("demo.json"), "real/target.json");
    EXPECT_EQ(ReadBytes("real/target.json"), ToUtf8(EmptyList));
    EXPECT_EQ(Mode("real/target.json"),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names("real"), TListing{"target.json"});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Names(), (TListing{"demo.json", "real"}));
}

TEST_F(TDocumentFileTest, ADanglingLinkIsNotLoadedButSavingCreatesItsTarget) {
    fs::create_symlink("target.json", "demo.json");
    EXPECT_FALSE(TextFile::Exists("demo.json"));
    TLines lines;
    lines.SetText(EmptyList);
    // The link's relative target is resolved from the link's own folder, so target.json appears
    // beside it and the answer of Exists turns from false to true.
    lines.SaveToFile("demo.json");
    EXPECT_TRUE(fs::is_symlink("demo.json"));
    EXPECT_EQ(ReadBytes("target.json"), ToUtf8(EmptyList));
    EXPECT_TRUE(TextFile::Exists("demo.json"));
}

TEST_F(TDocumentFileTest, ALinkToAFolderIsNeitherReadNorReplaced) {
    fs::create_directory("folder");
    fs::create_symlink("folder", "demo.json");
    EXPECT_FALSE(TextFile::Exists("demo.json"));
    TLines lines;
    lines.SetText(EmptyList);
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
              CreateMessage("demo.json", "Is a directory"));
    EXPECT_TRUE(fs::is_symlink("demo.json"));
    // An empty folder shows that the save did not follow the link and leave something inside.
    EXPECT_EQ(Names("folder"), TListing{});
}

} // namespace
