#include "ShownMessage.h"
#include "TLines.h"
#include "Utf.h"
#include "support/Files.h"
#include "support/TChildProcess.h"
#include "support/TMemoryWindow.h"
#include "support/TScopedVariable.h"
#include "support/TTempFolder.h"
#include "support/TWithoutRootPowers.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

// "Sérialiser en JSON" when the save fails half-way or cannot start: the error box tells why,
// the text area already shows the new document, and the previous "demo.json" is exactly as it
// was, to the byte. Once the cause is gone, the same command writes the document.

namespace fs = std::filesystem;
using TListing = std::vector<std::string>;

namespace {

// The window over controls held in memory, working in the current folder.
struct TWindow : TMemoryWindow {
    void Create(int count) {
        for (int i = 0; i < count; ++i)
            TMemoryWindow::Create(u"Lef\u00E8vre " + FromUtf8(std::to_string(i)), u"Zo\u00E9",
                                  i % 151);
    }
    // What the error box shows when "Sérialiser en JSON" fails; empty when it works.
    std::string Serialiser() {
        return MessageOf([this] { Model().btnSerialiserClick(); });
    }
    // The same for the tool's save, which writes the document into the file as it is made.
    std::string SerialiserFichier() {
        return MessageOf([this] { Model().SerialiserFichier(); });
    }
    template <class TCommand> static std::string MessageOf(TCommand command) {
        try {
            command();
        } catch (const std::exception& error) {
            return ToUtf8(ShownMessage(error));
        }
        return {};
    }
    // The document of the window's list, as the text area must show it.
    std::string Document() const { return ToUtf8(TMemoryWindow::Document()); }
    bool ShowsTheDocument() const { return ToUtf8(Controls().memJSON.Text()) == Document(); }
};

// What the current folder holds, so that no temporary file is seen to stay behind.
TListing Names() {
    TListing names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// True for the target and, at most, one hidden file named as a save names its new content: what
// a kill that falls between that file's naming and its rename leaves, for the next save.
bool AtMostOneLeftOver(const TListing& names) {
    if (names == TListing{"demo.json"})
        return true;
    return names.size() == 2 && names[1] == "demo.json" && names[0].starts_with(".demo.json.") &&
           names[0].size() == std::string_view(".demo.json.").size() + 8;
}

std::string CreateMessage() {
    return "Impossible de créer le fichier \"" + (fs::current_path() / "demo.json").string() +
           "\". Permission denied.";
}

const std::string OnePerson =
    "{\"ownsObjects\":true,\"listHelper\":[1],\"items\":[{\"nom\":\"Ancien\",\"prenom\":"
    "\"Document\",\"age\":1}]}";

std::string Utf16Le(const std::string& ascii) {
    std::string bytes;
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// The bytes of a file that holds `document` in each encoding.
std::string InAnsi(const std::string& document) {
    return document;
}
std::string InUtf8(const std::string& document) {
    return "\xEF\xBB\xBF" + document;
}
std::string InUtf16(const std::string& document) {
    return "\xFF\xFE" + Utf16Le(document);
}

// Runs `save` in a child whose files may hold `room` bytes at most, the rest refused as a full
// disk refuses it, and without root's powers when `asUser`; answers what `save` answers.
std::string OnAFullDisk(rlim_t room, bool asUser, const std::function<std::string()>& save) {
    return TChildProcess::Answer([&] {
        // The file size limit makes the system accept fewer bytes than asked, as a full
        // disk does; the signal it would send is ignored, as the write's answer tells.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::optional<TWithoutRootPowers> user;
        if (asUser && !user.emplace().Dropped())
            return std::string("(root's powers stay)");
        return save();
    });
}

TEST(SaveFaultTest, ADiskThatFillsDuringTheSaveLeavesThePreviousFileWhole) {
    struct TCase {
        const char* Description;
        std::string (*Encoded)(const std::string& document); // loaded first, so saved so
        rlim_t Room;                                         // the most bytes any file may hold
        bool FolderWritable;                                 // the current folder lets new files in
    };
    const TCase cases[] = {
        {"ANSI, full after 4 KiB", InAnsi, 4096, true},
        {"UTF-8 with mark, full within the mark", InUtf8, 2, true},
        {"UTF-16 LE with mark, no room at all", InUtf16, 0, true},
        {"a folder without write permission, full after 4 KiB", InAnsi, 4096, false},
        {"a folder without write permission, full within the mark", InUtf8, 2, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        const TTempFolder folder;
        const std::string previous = c.Encoded(OnePerson);
        WriteBytes("demo.json", previous);
        TWindow window;
        window.Model().btnChargerClick();
        window.Create(200);
        ASSERT_GT(window.Document().size(), c.Room);
        if (!c.FolderWritable)
            fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
        const std::string outcome = OnAFullDisk(c.Room, !c.FolderWritable, [&window] {
            const std::string message = window.Serialiser();
            return message + (window.ShowsTheDocument() ? " (shown)" : " (not shown)");
        });
        EXPECT_EQ(outcome, "Erreur d'écriture dans le flux. (shown)");
        EXPECT_EQ(ReadBytes("demo.json"), previous);
        EXPECT_EQ(Names(), TListing{"demo.json"});

        fs::permissions(".", fs::perms::owner_all);
        EXPECT_EQ(window.Serialiser(), "");
        EXPECT_EQ(ReadBytes("demo.json"), c.Encoded(window.Document()));
    }
}

// The tool's save, which writes the document into the file as it is made: a size limit met
// half-way (past the first steps of write-back) or before the first byte, whether the file is
// replaced or written where it stands, leaves the previous file whole and nothing beside it,
// and the text area as it was. Once the limit is gone, the same save writes the document.
TEST(SaveFaultTest, AStreamedSaveThatFailsHalfWayLeavesThePreviousFileWhole) {
    const struct {
        const char* Description;
        rlim_t Room;         // the most bytes any file may hold
        bool HardLink;       // a second name, so that the file is written where it stands
        bool FolderWritable; // the current folder lets new files in
    } cases[] = {
        {"replaced, full after 4 KiB", 4096, false, true},
        {"replaced, full after 6 MiB", rlim_t{6} << 20, false, true},
        {"in place through a hard link, a limit below the document", rlim_t{6} << 20, true, true},
        {"in place in a folder without write permission", 4096, false, false},
    };
    const TTempFolder state(TTempFolder::TUse::Aside);
    const TScopedVariable stateFolder("XDG_STATE_HOME", state.Path().string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        const TTempFolder folder;
        WriteBytes("demo.json", OnePerson);
        TListing names{"demo.json"};
        if (c.HardLink) {
            fs::create_hard_link("demo.json", "link.json");
            names.push_back("link.json");
        }
        TWindow window;
        window.Model().btnChargerClick();
        window.Create(150'000);
        ASSERT_GT(window.Document().size(), c.Room + (std::size_t{2} << 20));
        if (!c.FolderWritable)
            fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
        const std::string outcome = OnAFullDisk(c.Room, !c.FolderWritable,
                                                [&window] { return window.SerialiserFichier(); });
        EXPECT_EQ(outcome, "Erreur d'écriture dans le flux.");
        EXPECT_EQ(ReadBytes("demo.json"), OnePerson);
        EXPECT_EQ(Names(), names);
        const fs::path journals = state.Path() / "demo-json";
        EXPECT_TRUE(!fs::exists(journals) || fs::is_empty(journals));

        fs::permissions(".", fs::perms::owner_all);
        EXPECT_EQ(window.SerialiserFichier(), "");
        EXPECT_EQ(ToUtf8(window.Controls().memJSON.Text()), OnePerson);
        EXPECT_TRUE(ReadBytes("demo.json") == window.Document());
        if (c.HardLink) {
            EXPECT_TRUE(ReadBytes("link.json") == window.Document());
        }
        EXPECT_EQ(Names(), names);
    }
}

// Without the folder's leave to put a new file in its place, a writable file is written over
// where it stands: what it held beyond the new document must go.
TEST(SaveFaultTest, AFileOverwrittenWhereItStandsKeepsNothingOfItsPast) {
    const TTempFolder folder;
    const std::string previous = std::string(100000, ' ') + OnePerson;
    WriteBytes("demo.json", previous);
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    TWindow window;
    window.Create(1);
    const TWithoutRootPowers user;
    ASSERT_TRUE(user.Dropped());
    EXPECT_EQ(window.Serialiser(), "");
    EXPECT_EQ(ReadBytes("demo.json"), window.Document());
    EXPECT_EQ(Names(), TListing{"demo.json"});
}

TEST(SaveFaultTest, APermissionFaultLeavesThePreviousFileWhole) {
    struct TCase {
        const char* Description;
        bool PreviousFile;   // a "demo.json" stands there before the save
        fs::perms FileMode;  // its permission bits
        bool FolderWritable; // the current folder lets new files in
        bool AsUser;         // root's power to pass over permission bits taken away
    };
    using fs::perms;
    const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
    const TCase cases[] = {
        {"read-only file", true, readOnly, true, false},
        {"read-only file, as a user", true, readOnly, true, true},
        {"file only its owner may read, as a user", true, perms::owner_read, true, true},
        {"folder without write permission, no file", false, perms::none, false, true},
        {"folder without write permission, read-only file", true, readOnly, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        const TTempFolder folder;
        TWindow window;
        window.Create(3);
        if (c.PreviousFile) {
            WriteBytes("demo.json", OnePerson);
            fs::permissions("demo.json", c.FileMode);
        }
        if (!c.FolderWritable)
            fs::permissions(".", perms::owner_read | perms::owner_exec);
        const TListing before = Names();

        std::optional<TWithoutRootPowers> user;
        if (c.AsUser) {
            ASSERT_TRUE(user.emplace().Dropped());
        }
        EXPECT_EQ(window.Serialiser(), CreateMessage());
        EXPECT_TRUE(window.ShowsTheDocument());
        if (c.PreviousFile) {
            EXPECT_EQ(ReadBytes("demo.json"), OnePerson);
            EXPECT_EQ(fs::status("demo.json").permissions(), c.FileMode);
        }
        EXPECT_EQ(Names(), before);
        EXPECT_EQ(window.Shown().size(), 3u);

        user.reset();
        fs::permissions(".", perms::owner_all);
        if (c.PreviousFile)
            fs::permissions("demo.json", perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(window.Serialiser(), "");
        EXPECT_EQ(ReadBytes("demo.json"), window.Document());
    }
}

// Two documents of different lengths, so that a mix of them shows.
std::u16string Filled(std::size_t size, char16_t fill) {
    return u"{\"items\":[\"" + std::u16string(size, fill) + u"\"]}";
}

// The time one whole save of `lines` takes here, and a little more, once it is done.
std::chrono::microseconds SaveSpan(const TLines& lines) {
    const auto start = std::chrono::steady_clock::now();
    TChildProcess([&lines] {
        lines.SaveToFile("demo.json");
        return 0;
    }).Wait(std::chrono::seconds(60), 1L << 30);
    return std::chrono::duration_cast<std::chrono::microseconds>(
        (std::chrono::steady_clock::now() - start) * 5 / 4);
}

// kill -9 at random moments of a large save: after each, the file holds the old document or
// the new one, whole, and nothing of the save stays behind.
TEST(SaveFaultTest, AWriterKilledAnywhereLeavesTheOldOrTheNewFileWhole) {
    const TTempFolder folder;
    const std::u16string documents[] = {Filled(2'000'000, u'a'), Filled(3'000'000, u'b')};
    const std::string bytes[] = {ToUtf8(documents[0]), ToUtf8(documents[1])};
    WriteBytes("demo.json", bytes[0]);
    // The kills fall anywhere in the time one whole save takes here, and a little after.
    TLines whole;
    whole.SetText(documents[0]);
    const auto span = SaveSpan(whole);
    std::minstd_rand generator(20240615);
    int renamed = 0;
    for (int kill = 0; kill < 12; ++kill) {
        const int old = ReadBytes("demo.json") == bytes[0] ? 0 : 1;
        TLines lines;
        lines.SetText(documents[1 - old]);
        TChildProcess writer([&lines] {
            lines.SaveToFile("demo.json");
            return 0;
        });
        std::this_thread::sleep_for(std::chrono::microseconds(generator() % span.count()));
        writer.Wait(std::chrono::seconds(0), 0);
        const std::string after = ReadBytes("demo.json");
        EXPECT_TRUE(after == bytes[old] || after == bytes[1 - old]) << "kill " << kill << ": torn";
        renamed += after == bytes[1 - old];
        // A kill that no handler sees may fall between the naming and the rename.
        EXPECT_TRUE(AtMostOneLeftOver(Names())) << "kill " << kill;
    }
    // Not a check of the timing: a note of how many kills came after the rename.
    RecordProperty("KillsAfterTheRename", renamed);
    // Whatever the kills left, the next save removes.
    whole.SaveToFile("demo.json");
    EXPECT_EQ(Names(), TListing{"demo.json"});
}

// The same where the file has a second hard link, so that every save writes it where it stands,
// with documents that grow and shrink, and more kills, since the overwrite is a small part of
// the save's time: after each kill, the next load by another process (which may have waited on
// the lock for the killed writer) finds the old document or the new one whole, and leaves no
// journal behind.
TEST(SaveFaultTest, AnInPlaceWriterKilledAnywhereLeavesTheOldOrTheNewDocumentToTheNextLoad) {
    const TTempFolder folder;
    const TTempFolder state(TTempFolder::TUse::Aside);
    const TScopedVariable stateFolder("XDG_STATE_HOME", state.Path().string());
    const std::u16string documents[] = {Filled(1'000'000, u'a'), Filled(2'000'000, u'b'),
                                        Filled(500'000, u'c')};
    const std::string bytes[] = {ToUtf8(documents[0]), ToUtf8(documents[1]), ToUtf8(documents[2])};
    WriteBytes("demo.json", bytes[0]);
    fs::create_hard_link("demo.json", "link.json");
    TLines whole;
    whole.SetText(documents[1]);
    const auto span = SaveSpan(whole);
    std::minstd_rand generator(20261216);
    int current = 1;
    for (int kill = 0; kill < 20; ++kill) {
        const int next = (current + 1 + static_cast<int>(generator() % 2)) % 3;
        TLines lines;
        lines.SetText(documents[next]);
        TChildProcess writer([&lines] {
            lines.SaveToFile("demo.json");
            return 0;
        });
        // 10 and the number of the document it loads, 13 for none of them.
        TChildProcess reader([&documents] {
            TLines loaded;
            loaded.LoadFromFile("demo.json");
            return 10 +
                   static_cast<int>(std::find(documents, documents + 3, loaded.Text()) - documents);
        });
        std::this_thread::sleep_for(std::chrono::microseconds(generator() % span.count()));
        writer.Wait(std::chrono::seconds(0), 0);
        const int loaded = reader.Wait(std::chrono::seconds(60), 1L << 30).Status - 10;
        EXPECT_TRUE(loaded == current || loaded == next) << "kill " << kill << ": " << loaded;
        // The reader may have come before the writer began: the next load, through the other
        // name, is the one that must find the file whole.
        const int previous = current;
        TLines after;
        after.LoadFromFile("link.json");
        current = static_cast<int>(std::find(documents, documents + 3, after.Text()) - documents);
        ASSERT_TRUE(current == previous || current == next) << "kill " << kill << ": torn";
        EXPECT_EQ(ReadBytes("demo.json"), bytes[current]) << "kill " << kill;
        EXPECT_EQ(Names(), (TListing{"demo.json", "link.json"})) << "kill " << kill;
        const fs::path journals = state.Path() / "demo-json";
        EXPECT_TRUE(!fs::exists(journals) || fs::is_empty(journals)) << "kill " << kill;
    }
}

// One instance saves again and again while another loads: every load gets one document whole,
// whether the saves replace the file or, in a folder that refuses new files, write over it.
TEST(SaveFaultTest, TwoInstancesNeverSeeEachOthersHalfWrittenFile) {
    const struct {
        const char* Description;
        bool FolderWritable;
    } cases[] = {{"replaced through a temporary file", true}, {"written in place", false}};
    const std::u16string documents[] = {Filled(1'000'000, u'a'), Filled(3'000'000, u'b')};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        const TTempFolder folder;
        WriteBytes("demo.json", ToUtf8(documents[0]));
        if (!c.FolderWritable)
            fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
        TChildProcess saver([&documents, &c] {
            std::optional<TWithoutRootPowers> user;
            if (!c.FolderWritable && !user.emplace().Dropped())
                throw std::runtime_error("root's powers stay");
            for (int save = 0; save < 16; ++save) {
                TLines lines;
                lines.SetText(documents[save % 2 == 0 ? 1 : 0]);
                lines.SaveToFile("demo.json");
            }
            return 0;
        });
        ASSERT_TRUE(saver.Started());
        int loads = 0;
        int torn = 0;
        std::optional<TChildProcess::TOutcome> outcome;
        while (!(outcome = saver.Poll())) {
            TLines lines;
            lines.LoadFromFile("demo.json");
            const std::u16string text = lines.Text();
            torn += text != documents[0] && text != documents[1];
            ++loads;
        }
        EXPECT_TRUE(outcome->Ended && outcome->Status == 0);
        EXPECT_EQ(torn, 0) << "of " << loads << " loads";
        RecordProperty(c.FolderWritable ? "LoadsDuringReplacements" : "LoadsDuringOverwrites",
                       loads);
        EXPECT_EQ(Names(), TListing{"demo.json"});
        fs::permissions(".", fs::perms::owner_all);
    }
}

} // namespace
