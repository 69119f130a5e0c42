/*
 * Exercises loading and saving of documents against real files, from encodings and permissions to
 * links, temporary files, locks, memory use and pipes. A typical test arranges files in the
 * fixture's folder, loads or saves through TLines, then compares the bytes on disk, the full error
 * message and the folder's listing, where a leftover file would show. Steps that would mark the
 * test process for good, such as size limits, a change of user or death by a signal, run in a
 * TChildProcess. Where permissions matter, the files are prepared first and TWithoutRootPowers is
 * created afterwards, since root passes over permission bits.
 */
#include "EEncodingError.h"
#include "EFCreateError.h"
#include "EFOpenError.h"
#include "EWriteError.h"
#include "FileLock.h"
#include "TLines.h"
#include "TTemporaryFile.h"
#include "TextCodec.h"
#include "TextFile.h"
#include "Utf.h"
#include "support/Files.h"
#include "support/ProcessMemory.h"
#include "support/TChildProcess.h"
#include "support/TScopedVariable.h"
#include "support/TTempFolder.h"
#include "support/TWithoutRootPowers.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Expected when the bytes of a file do not fit the encoding its mark announces. MessageOf returns
// UTF-8, so the tests convert this text before comparing.
const std::u16string NoMapping =
    u"Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible";

// The message of the error of type E that `action` raises.
template <class EError, class TAction> std::string MessageOf(TAction action) {
    // An error of another type is not caught here and fails the test by itself. When nothing is
    // raised, the placeholder returned at the end differs from every message the tests expect, so
    // a missing error fails too.
    try {
        action();
    } catch (const EError& error) {
        return ToUtf8(error.Message());
    }
    return "(no error)";
}

// Each blank-separated token becomes one byte, "FF FE" giving two. The loop ends at the first
// token that is not a hexadecimal number, without an error.
std::string Hex(const std::string& spaced) {
    std::istringstream in(spaced);
    std::string bytes;
    for (unsigned byte; in >> std::hex >> byte;)
        bytes += static_cast<char>(byte);
    return bytes;
}

// Follows symbolic links, so for a link this is the mode of its target.
fs::perms Mode(const std::string& name) {
    return fs::status(name).permissions();
}

// Each test runs in a fresh folder of its own, made the current directory, so that the file
// is named "demo.json" as the program names it.
class TDocumentFileTest : public testing::Test {
protected:
    // The message names the file by its absolute path although the tests pass a relative one. The
    // reason is the system's own text for the error number.
    std::string CreateMessage(const std::string& name, const std::string& reason) const {
        return "Impossible de créer le fichier \"" + Folder() + "/" + name + "\". " + reason;
    }
    // Same shape as CreateMessage, for a file that could not be opened for reading.
    std::string OpenMessage(const std::string& name, const std::string& reason) const {
        return "Impossible d'ouvrir le fichier \"" + Folder() + "/" + name + "\". " + reason;
    }
    // What the folder holds, so that no temporary file is seen to stay behind.
    static std::vector<std::string> Names(const std::string& folder = ".") {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A folder is listed in no particular order. After sorting by byte value, names starting
        // with a dot come first and capitals come before small letters, and expected listings must
        // be written in that order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Absolute path of the test's folder, as the error messages spell it.
    std::string Folder() const { return FFolder.Path().string(); }

    TTempFolder FFolder;
};

using TListing = std::vector<std::string>;

// Pure ASCII, 48 characters, so its bytes are the same in the ANSI code page and in UTF-8.
const char16_t EmptyList[] = u"{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}";
// Contains a backslash escape and not the letter é itself, so the document stays ASCII and takes
// 92 bytes.
const char16_t OnePerson[] = u"{\"ownsObjects\":true,\"listHelper\":[1],\"items\":[{\"nom\":"
                             u"\"Durand\",\"prenom\":\"Zo\\u00E9\",\"age\":7}]}";

TEST_F(TDocumentFileTest, FirstSaveWritesTheDocumentsBytesAndNothingElse) {
    const struct {
        const char16_t* Document;
        std::string Bytes;
    } cases[] = {
        {EmptyList, Hex("7B 22 6F 77 6E 73 4F 62 6A 65 63 74 73 22 3A 74 72 75 65 2C 22 6C 69 73 "
                        "74 48 65 6C 70 65 72 22 3A 5B 30 5D 2C 22 69 74 65 6D 73 22 3A 5B 5D 7D")},
        {OnePerson, Hex("7B 22 6F 77 6E 73 4F 62 6A 65 63 74 73 22 3A 74 72 75 65 2C 22 6C 69 73 "
                        "74 48 65 6C 70 65 72 22 3A 5B 31 5D 2C 22 69 74 65 6D 73 22 3A 5B 7B 22 "
                        "6E 6F 6D 22 3A 22 44 75 72 61 6E 64 22 2C 22 70 72 65 6E 6F 6D 22 3A 22 "
                        "5A 6F 5C 75 30 30 45 39 22 2C 22 61 67 65 22 3A 37 7D 5D 7D")},
    };
    // Checks the hexadecimal tables before anything is compared with them, because Hex gives a
    // shorter string when a token is mistyped.
    ASSERT_EQ(cases[0].Bytes.size(), 48u);
    ASSERT_EQ(cases[1].Bytes.size(), 92u);
    for (const auto& c : cases) {
        TLines lines;
        // Neither Clear nor SetText gives the lines an encoding, so this save has none to go by
        // and must write no mark.
        lines.Clear();
        lines.SetText(c.Document);
        lines.SaveToFile("demo.json");
        EXPECT_EQ(ReadBytes("demo.json"), c.Bytes);

        TLines loaded;
        loaded.LoadFromFile("demo.json");
        EXPECT_EQ(loaded.Text(), c.Document);
        // Without a mark the file is read as ANSI, even though its bytes would be valid UTF-8 as
        // well.
        EXPECT_EQ(loaded.Encoding(), TEncoding::Ansi);
    }
}

// A long document is encoded and written a piece at a time: whatever the pieces, the file must
// hold the very bytes of the whole text encoded at once. Surrogate pairs sit across every
// boundary a power of two could draw, and thousands of short lines follow the long one.
TEST_F(TDocumentFileTest, ALongTextIsSavedAsTheWholeTextEncoded) {
    // Puts the surrogate pairs out of step with even sizes. Unit 0 is the "a", then each group of
    // three is high, low, é; a cut at unit 8 separates the high surrogate at 7 from the low one at
    // 8.
    std::u16string text = u"a";
    for (int i = 0; i < 1'500'000; ++i)
        text += u"\U0001F600\u00E9";
    // An unpaired high surrogate in the middle of the text. The unit after it is a carriage
    // return, so waiting for the next piece never completes it.
    text += u"\xD800";
    // Each short line ends in a euro sign, which takes three bytes in UTF-8, so offsets in bytes
    // and in units drift apart here too.
    for (int i = 0; i < 20'000; ++i)
        text += u"\r\nline\u20AC";
    const TEncoding encodings[] = {TEncoding::Ansi, TEncoding::UTF8, TEncoding::UTF16LE,
                                   TEncoding::UTF16BE};
    for (const TEncoding encoding : encodings) {
        // The mark alone is enough for the load to fix the encoding, and SetText does not disturb
        // it. The expected bytes are that same mark followed by the whole text encoded in one
        // call.
        WriteBytes("demo.json", std::string(ByteOrderMark(encoding)));
        TLines lines;
        lines.LoadFromFile("demo.json");
        lines.SetText(text);
        lines.SaveToFile("demo.json");
        // A plain truth test keeps a failure from printing several megabytes.
        EXPECT_TRUE(ReadBytes("demo.json") ==
                    std::string(ByteOrderMark(encoding)) + EncodeText(text, encoding))
            << "encoding " << static_cast<int>(encoding);
    }
}

// A one-line text of one byte a unit, handed over a piece at a time as a writer makes it, is
// saved as the same text held whole would be: in every remembered encoding, wherever the pieces
// are cut (a long text crosses the save's buffer and its steps of write-back), and whether the
// file is replaced or written where it stands, which asks for the text twice.
TEST_F(TDocumentFileTest, ATextSavedAsItIsMadeGivesTheBytesOfTheTextHeldWhole) {
    // Kept apart from the fixture's folder, because the listings below must show nothing but the
    // document and its link.
    const TTempFolder state(TTempFolder::TUse::Aside);
    const TScopedVariable stateFolder("XDG_STATE_HOME", state.Path().string());
    // Both bytes above 7F double in UTF-8, so a save that copied bytes straight through would be
    // caught in that encoding.
    const std::string shortText = "{\"nom\":\"Zo\xE9 \xFF\"}";
    std::string longText = "[";
    // Split after E9 so that the following "a" is not swallowed by the hexadecimal escape. The
    // growing number makes every element different, so a piece written twice or out of order
    // changes the bytes.
    for (int i = 0; longText.size() < 9'000'000; ++i)
        longText += "{\"nom\":\"L\xE9"
                    "a " +
                    std::to_string(i) + "\"},";
    // Works as a piece size because substr accepts it as "to the end" and the loop's position then
    // lies beyond any text.
    constexpr std::size_t Whole = std::string::npos;
    const struct {
        const char* Description;
        // A reference, so the nine-megabyte text is not copied into the table; both strings
        // outlive it.
        const std::string& Text;
        std::size_t Piece;
    } texts[] = {{"short, a unit a piece", shortText, 1},
                 {"short, whole", shortText, Whole},
                 {"long, in odd pieces", longText, 200'003},
                 {"long, whole", longText, Whole}};
    const TEncoding encodings[] = {TEncoding::Ansi, TEncoding::UTF8, TEncoding::UTF16LE,
                                   TEncoding::UTF16BE};
    // Four texts, four encodings and two ways of saving make 32 rounds. Each rewrites demo.json
    // with just a mark, so no round depends on the content left by the one before.
    for (const auto& t : texts)
        for (const TEncoding encoding : encodings)
            for (const bool inPlace : {false, true}) {
                SCOPED_TRACE(std::string(t.Description) + ", encoding " +
                             std::to_string(static_cast<int>(encoding)) +
                             (inPlace ? ", in place" : ", replaced"));
                WriteBytes("demo.json", std::string(ByteOrderMark(encoding)));
                // The reference for this round: the same text given whole, saved under a name that
                // does not exist yet, then read and removed before the listings are taken.
                TLines held;
                held.LoadFromFile("demo.json");
                held.TakeNarrowText(t.Text);
                held.SaveToFile("held.json");
                const std::string expected = ReadBytes("held.json");
                fs::remove("held.json");
                TLines lines;
                lines.LoadFromFile("demo.json");
                // The link has to exist before the save, which is written in place because the
                // file has a second name.
                if (inPlace)
                    fs::create_hard_link("demo.json", "link.json");
                // Must give the same pieces each time it is called, hence a position that is local
                // to the call and a text that is captured by reference and not consumed.
                lines.SaveNarrowToFile("demo.json", [&t](const TextFile::TPieceSink& put) {
                    for (std::size_t at = 0; at < t.Text.size(); at += t.Piece)
                        put(std::string_view(t.Text).substr(at, t.Piece));
                });
                EXPECT_TRUE(ReadBytes("demo.json") == expected);
                if (inPlace) {
                    // Read through the other name: the new bytes appear there just when the
                    // existing file was written and not replaced.
                    EXPECT_TRUE(ReadBytes("link.json") == expected);
                    EXPECT_EQ(Names(), (TListing{"demo.json", "link.json"}));
                    // The save in place may use this folder while it runs, but must leave it empty
                    // or absent once it has succeeded.
                    const fs::path journals = state.Path() / "demo-json";
                    EXPECT_TRUE(!fs::exists(journals) || fs::is_empty(journals));
                    // The next round creates this name again, which would fail if it still
                    // existed, and a plain round needs a file with a single name.
                    fs::remove("link.json");
                } else {
                    EXPECT_EQ(Names(), TListing{"demo.json"});
                }
            }
}

// A row of the round-trip table. Text and Encoding are checked between the load and the save, so a
// wrong SavedBack can be told from a wrong load.
struct TLoadCase {
    const char* Description;
    std::string Bytes;
    std::u16string Text;
    TEncoding Encoding;
    std::string SavedBack;
};

TEST_F(TDocumentFileTest, LoadFindsTheEncodingAndSaveWritesItBack) {
    // The s suffix keeps embedded NULs, which a plain literal would cut off. Among the less
    // obvious rows, a lone final LF disappears while inner ones become CR LF, a final CR LF
    // survives, and two bytes of a UTF-8 mark are read as two ordinary ANSI characters.
    const TLoadCase cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF{\xC3\xA9}", u"{\u00E9}", TEncoding::UTF8,
         "\xEF\xBB\xBF{\xC3\xA9}"},
        {"UTF-8 without mark is ANSI", "{\xC3\xA9}", u"{\u00C3\u00A9}", TEncoding::Ansi,
         "{\xC3\xA9}"},
        {"UTF-16 LE with mark", "\xFF\xFE{\0\xE9\0}\0"s, u"{\u00E9}", TEncoding::UTF16LE,
         "\xFF\xFE{\0\xE9\0}\0"s},
        {"UTF-16 BE with mark", "\xFE\xFF\0{\0\xE9\0}"s, u"{\u00E9}", TEncoding::UTF16BE,
         "\xFE\xFF\0{\0\xE9\0}"s},
        {"UTF-16 LE without mark loses its NULs", "{\0}\0"s, u"{}", TEncoding::Ansi, "{}"},
        {"UTF-16 LE mark and three bytes",
         "\xFF\xFE"
         "A\0B"s,
         u"A", TEncoding::UTF16LE,
         "\xFF\xFE"
         "A\0"s},
        {"FF FE 00 00 is UTF-16 LE", "\xFF\xFE\0\0"s, u"", TEncoding::UTF16LE, "\xFF\xFE"},
        {"empty file", "", u"", TEncoding::Ansi, ""},
        {"UTF-8 mark only", "\xEF\xBB\xBF", u"", TEncoding::UTF8, "\xEF\xBB\xBF"},
        {"UTF-16 BE mark only", "\xFE\xFF", u"", TEncoding::UTF16BE, "\xFE\xFF"},
        {"shorter than a mark", "\xEF\xBB", u"\u00EF\u00BB", TEncoding::Ansi, "\xEF\xBB"},
        {"final LF lost", "{\n}\n", u"{\r\n}", TEncoding::Ansi, "{\r\n}"},
        {"final CR LF kept", "{\r\n}\r\n", u"{\r\n}\r\n", TEncoding::Ansi, "{\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", c.Bytes);
        TLines lines;
        lines.LoadFromFile("demo.json");
        EXPECT_EQ(lines.Text(), c.Text) << c.Description;
        EXPECT_EQ(lines.Encoding(), c.Encoding) << c.Description;
        // Written back without an edit and over the same file, so each difference from Bytes comes
        // from the load and save alone.
        lines.SaveToFile("demo.json");
        EXPECT_EQ(ReadBytes("demo.json"), c.SavedBack) << c.Description;
    }
}

TEST_F(TDocumentFileTest, FinalCrLfShowsAsAnEmptyLastLine) {
    WriteBytes("demo.json", "{\r\n}\r\n");
    TLines lines;
    lines.LoadFromFile("demo.json");
    // "{", "}" and the empty line that the final CR LF opens.
    EXPECT_EQ(lines.Count(), 3u);
    EXPECT_EQ(lines.Line(2), u"");
}

TEST_F(TDocumentFileTest, TheRememberedEncodingOutlivesClearAndSetText) {
    WriteBytes("demo.json", "\xEF\xBB\xBF{}");
    TLines lines;
    lines.LoadFromFile("demo.json");
    lines.Clear();
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    // The mark comes from the file loaded first, though its text was cleared and replaced in
    // between.
    EXPECT_EQ(ReadBytes("demo.json"), "\xEF\xBB\xBF" + ToUtf8(EmptyList));

    // Loaded into the same object on purpose: the absence of a mark must overwrite the remembered
    // UTF-8 and not leave it standing.
    WriteBytes("demo.json", "{}");
    lines.LoadFromFile("demo.json");
    EXPECT_EQ(lines.Encoding(), TEncoding::Ansi) << "a file without mark sets the ANSI code page";
}

TEST_F(TDocumentFileTest, UndecodableBytesKeepTheLinesButSwitchTheEncoding) {
    // FF never occurs in UTF-8, ED A0 80 would encode the surrogate D800, and a single byte after
    // a UTF-16 mark is half a unit with no whole one before it.
    const struct {
        const char* Description;
        std::string Bytes;
        TEncoding Encoding;
    } cases[] = {
        {"invalid UTF-8", Hex("EF BB BF 7B FF 7D"), TEncoding::UTF8},
        {"encoded surrogate", Hex("EF BB BF ED A0 80"), TEncoding::UTF8},
        {"one byte after FF FE", Hex("FF FE 41"), TEncoding::UTF16LE},
        {"one byte after FE FF", Hex("FE FF 41"), TEncoding::UTF16BE},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", c.Bytes);
        TLines lines;
        lines.SetText(u"before");
        int changes = 0;
        // Attached once the text is in place, so that the setup's own change is not counted.
        lines.SetOnChange([&changes] { ++changes; });
        EXPECT_EQ(MessageOf<EEncodingError>([&] { lines.LoadFromFile("demo.json"); }),
                  ToUtf8(NoMapping))
            << c.Description;
        EXPECT_EQ(lines.Text(), u"before") << c.Description;
        EXPECT_EQ(changes, 0) << c.Description;
        // The mark has been recognized by the time decoding fails, and the encoding it names stays
        // in force.
        EXPECT_EQ(lines.Encoding(), c.Encoding) << c.Description;
    }
    // Shows the effect on disk: after the failed load, text set by hand is saved with the UTF-8
    // mark of the file that could not be read.
    TLines lines;
    WriteBytes("demo.json", Hex("EF BB BF 7B FF 7D"));
    EXPECT_THROW(lines.LoadFromFile("demo.json"), EEncodingError);
    lines.SetText(u"{}");
    lines.SaveToFile("demo.json");
    EXPECT_EQ(ReadBytes("demo.json"), "\xEF\xBB\xBF{}") << "the next save writes UTF-8 with mark";
}

// Unlike undecodable bytes, a file that cannot be opened leaves even the encoding alone, because
// no mark was ever seen.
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
    // Created after the setup and kept to the end of the test: root could open the file of mode 0,
    // and the "Permission denied" row would not hold.
    const TWithoutRootPowers user;
    for (const auto& c : cases) {
        TLines lines;
        lines.SetText(u"before");
        EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile(c.Name); }),
                  OpenMessage(c.Name, c.Reason));
        EXPECT_EQ(lines.Text(), u"before") << c.Name;
        // No encoding at all, as in lines that have never loaded a file.
        EXPECT_FALSE(lines.Encoding().has_value()) << c.Name;
    }
}

TEST_F(TDocumentFileTest, FileExistsCountsFilesAndFollowsLinks) {
    WriteBytes("file.json", "{}");
    WriteBytes("locked.json", "{}");
    fs::permissions("locked.json", fs::perms::none);
    fs::create_directory("folder");
    fs::create_directory("unsearchable");
    WriteBytes("unsearchable/demo.json", "{}");
    // Read without execute permission lets the folder's names be listed but not reached, so asking
    // for the status of the file inside is refused. The permissions go on last, once the file has
    // been written.
    fs::permissions("unsearchable", fs::perms::owner_read);
    fs::create_symlink("file.json", "to-file");
    fs::create_symlink("folder", "to-folder");
    fs::create_symlink("missing.json", "dangling");
    fs::create_symlink("locked.json", "to-locked");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    fs::create_symlink("/dev/zero", "to-device");
    // An unreadable file counts when named directly, and so does one in a folder that refuses the
    // search. Through a link the unreadable target does not count, and neither do folders, pipes
    // or devices under any name.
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
    // An absolute path gives the same answer as the relative name in the table.
    EXPECT_TRUE(TextFile::Exists(Folder() + "/file.json"));
}

// A pipe with no writer or reader, or a device that never ends, must not hang a command.
TEST_F(TDocumentFileTest, PipesAndDevicesFailAtOnce) {
    // A named pipe nobody else has open: a plain blocking open would wait here for the other end.
    ASSERT_EQ(mkfifo("demo.json", 0644), 0);
    TLines lines;
    lines.SetText(u"avant");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile("demo.json"); }),
              OpenMessage("demo.json", "Invalid argument"));
    // This is the system's answer to a non-blocking open for writing on a pipe that has no reader.
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
              CreateMessage("demo.json", "No such device or address"));
    // Reached through a link, so the refusal must depend on what the link leads to. Reading this
    // device to its end would never finish.
    fs::create_symlink("/dev/zero", "zero.json");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile("zero.json"); }),
              OpenMessage("zero.json", "Invalid argument"));
    EXPECT_EQ(lines.Text(), u"avant");
}

// Replacing by rename or opening for writing would both fail on a folder; the test fixes which
// message the user gets and that nothing is left beside it.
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

// Replacing a file needs write permission on its folder only, and root may write whatever the mode
// says. The refusal therefore has to come from the file's missing write bits, both with and
// without root's powers.
TEST_F(TDocumentFileTest, AReadOnlyFileIsLoadedButNeverReplaced) {
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
          fs::perms::owner_read, fs::perms::owner_read | fs::perms::owner_exec})
        for (const bool asUser : {false, true}) {
            // The mode is printed in decimal: 0444 appears as 292.
            const std::string context = "mode " + std::to_string(static_cast<int>(mode)) +
                                        (asUser ? " as a user" : " with root's powers if any");
            WriteBytes("demo.json", "{\"old\":1}");
            fs::permissions("demo.json", mode);
            // Holds the object for one round at most, so that the next round can be prepared with
            // the powers the test started with.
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
            // Every mode in the list includes read permission for the owner, so loading must still
            // work and shows the old content.
            lines.LoadFromFile("demo.json");
            EXPECT_EQ(lines.Text(), u"{\"old\":1}") << context;
            // An ordinary user could not reopen the read-only file to write the next round's
            // content, but may remove it, since that depends on the folder.
            fs::remove("demo.json");
        }
}

TEST_F(TDocumentFileTest, AFolderThatCannotBeWrittenGetsNoFile) {
    fs::create_directory("shut");
    // Without write permission no entry can be created in the folder. Read permission is kept
    // because Names has to list it afterwards.
    fs::permissions("shut", fs::perms::owner_read | fs::perms::owner_exec);
    TLines lines;
    lines.SetText(EmptyList);
    const TWithoutRootPowers user;
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("shut/demo.json"); }),
              CreateMessage("shut/demo.json", "Permission denied"));
    EXPECT_EQ(Names("shut"), TListing{});
}

// The folder refuses new names, so no replacement can be prepared beside the file. The file's own
// write permission is enough to write into it directly.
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
    // Mode 0640 differs from what a new file gets under the usual masks, so a replacement that
    // forgot the old mode would show.
    fs::permissions("real/target.json",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/target.json", "demo.json");
    TLines lines;
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    EXPECT_TRUE(fs::is_symlink("demo.json"));
    // The link must keep its relative text, not merely lead to the right file.
    EXPECT_EQ(fs::read_symlink("demo.json"), "real/target.json");
    EXPECT_EQ(ReadBytes("real/target.json"), ToUtf8(EmptyList));
    EXPECT_EQ(Mode("real/target.json"),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Looks in the target's folder as well as the link's, because a temporary file could have been
    // left in either.
    EXPECT_EQ(Names("real"), TListing{"target.json"});
    EXPECT_EQ(Names(), (TListing{"demo.json", "real"}));
}

// The link counts as missing until its target exists. Saving creates the file the link names and
// leaves the link itself untouched, after which the same name counts as a file.
TEST_F(TDocumentFileTest, ADanglingLinkIsNotLoadedButSavingCreatesItsTarget) {
    fs::create_symlink("target.json", "demo.json");
    EXPECT_FALSE(TextFile::Exists("demo.json"));
    TLines lines;
    lines.SetText(EmptyList);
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
    // The save must not have created anything inside the folder that the link leads to.
    EXPECT_EQ(Names("folder"), TListing{});
}

TEST_F(TDocumentFileTest, SavingKeepsThePermissionBits) {
    // 0600, 0644 and 0222. The last one grants no reading at all, so a save must manage without
    // reading the old content.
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
        // Added after the mode has been checked: the write-only case could not be read back
        // otherwise by an ordinary user.
        fs::permissions("demo.json", fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(ReadBytes("demo.json"), ToUtf8(EmptyList));
    }
}

// The expected modes are 0666 without the masked bits: 0644 for 022 and 0600 for 077.
TEST_F(TDocumentFileTest, ANewFileGetsTheModeTheFileMaskAllows) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const mode_t previous = umask(mask);
        TLines lines;
        lines.SetText(EmptyList);
        lines.SaveToFile("demo.json");
        // The mask belongs to the whole process, so it is put back before anything is checked.
        umask(previous);
        EXPECT_EQ(Mode("demo.json"), static_cast<fs::perms>(0666 & ~mask));
        // The second round needs a new file again; saving over this one would keep its mode and
        // say nothing about the mask.
        fs::remove("demo.json");
    }
}

TEST_F(TDocumentFileTest, AShortWriteLeavesTheOldFileWhole) {
    // 1,008 bytes, below the limit of 4,096 used in the child, while the new text of 100,000 units
    // is far above it.
    const std::string old = "{\"old\":" + std::string(1000, '1') + "}";
    WriteBytes("demo.json", old);
    TLines lines;
    lines.SetText(std::u16string(100000, u'n'));
    // Runs in a child because a lowered limit and an ignored signal would stay with the test
    // process. The child's answer is the message of the error it caught.
    const std::string message = TChildProcess::Answer([&lines] {
        // The file size limit makes the system accept fewer bytes than asked.
        std::signal(SIGXFSZ, SIG_IGN);
        // By default, going past the limit kills the process. With the signal ignored the write
        // fails instead, which is the path under test.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return MessageOf<EWriteError>([&lines] { lines.SaveToFile("demo.json"); });
    });
    EXPECT_EQ(message, "Erreur d'écriture dans le flux");
    EXPECT_EQ(ReadBytes("demo.json"), old);
    // The partly written replacement must be gone as well, not just kept away from the document's
    // name.
    EXPECT_EQ(Names(), TListing{"demo.json"});
}

// --- What other programs rely on ---------------------------------------------------------------

// `count` ASCII letters in UTF-16 LE.
std::string Utf16LeLetters(std::size_t count) {
    // Little endian puts the low byte first: two letters give 61 00 61 00. The odd positions keep
    // the zeros the string was filled with.
    std::string bytes(2 * count, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        bytes[i] = 'a';
    return bytes;
}

// Tells a file written in place, which keeps its number, from a replaced one, which gets another.
// Gives 0 when the status cannot be read.
ino_t InodeOf(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 ? status.st_ino : 0;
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
    // The unchanged number shows that the file was written into; a replacement would have left the
    // other name with the old content.
    EXPECT_EQ(InodeOf("demo.json"), before);
    EXPECT_EQ(Names(), (TListing{"demo.json", "other.json"}));
}

TEST_F(TDocumentFileTest, ExtendedAttributesAreCopiedToTheReplacement) {
    WriteBytes("demo.json", "{\"old\":1}");
    // One plain value, one empty and one with a NUL inside, so the copy must go by length and not
    // stop at a terminator.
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
    // An attribute would also survive a file written in place, so without a new inode the
    // comparisons below would prove nothing about copying.
    EXPECT_NE(InodeOf("demo.json"), before) << "the file should have been replaced";
    for (const auto& attribute : attributes) {
        // Sixteen bytes exceed the longest value, the six of "saisie". A failed call returns -1,
        // which is raised to 0 before the conversion, as it would otherwise become an enormous
        // size.
        std::string value(16, '\0');
        const ssize_t size = ::getxattr("demo.json", attribute.Name, value.data(), value.size());
        value.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
        EXPECT_EQ(value, attribute.Value) << attribute.Name;
    }
}

// Another user who may write the file, in a folder that lets them replace it, cannot give the
// replacement its owner: the file is written where it stands and keeps its owner.
TEST_F(TDocumentFileTest, AnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    // The user number that Linux systems conventionally give to an account without rights.
    constexpr uid_t Nobody = 65534;
    WriteBytes("demo.json", "{\"old\":1}");
    // Mode 0666, so the other user may write the file, and the folder is then opened to everyone,
    // so that they could also create and rename files in it. Keeping the owner is then the one
    // reason left not to replace the file.
    fs::permissions("demo.json", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                     ~fs::perms::others_exec);
    fs::permissions(".", fs::perms::all);
    const ino_t before = InodeOf("demo.json");
    TLines lines;
    lines.SetText(EmptyList);
    // The change of user cannot be undone, so it happens in a child. The group is changed first
    // because the process no longer has the right to do so once it has given up root. Status 2
    // means the change itself failed.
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
    // The file still belongs to root, and the same inode shows how: it was never replaced.
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(status.st_ino, before);
    EXPECT_EQ(ReadBytes("demo.json"), ToUtf8(EmptyList));
    EXPECT_EQ(Names(), TListing{"demo.json"});
}

// --- Temporary files ---------------------------------------------------------------------------

// Only a temporary file of ours whose writer is gone goes; a live writer's file, and anything
// that merely looks like one, stays.
TEST_F(TDocumentFileTest, ASaveRemovesOnlyStaleTemporaryFilesOfItsTarget) {
    // A temporary name is a dot, the target's name, another dot and eight characters from small
    // letters and digits. Of the files below just this first one both fits and is abandoned;
    // live0000, link0000 and fold0000 fit by name and stay for what they are.
    WriteBytes(".demo.json.0a1b2c3d", "stale");
    WriteBytes(".demo.json.live0000", "a live writer's");
    WriteBytes(".demo.json.ABCDEFGH", "not our alphabet");
    WriteBytes(".demo.json.0a1b2c3", "too short");
    WriteBytes(".demo.json.0a1b2c3d4", "too long");
    WriteBytes(".other.json.0a1b2c3d", "another file's");
    WriteBytes("demo.json.0a1b2c3d", "not hidden");
    fs::create_symlink("demo.json.0a1b2c3d", ".demo.json.link0000");
    fs::create_directory(".demo.json.fold0000");
    // Plays the live writer by holding an exclusive lock. The handle lives to the end of the test,
    // so the lock is in force during the whole save.
    const TFileHandle live(::open(".demo.json.live0000", O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(live.Get(), LOCK_EX), 0);
    TLines lines;
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    // Everything from the setup is still there except the first file, and the new document has
    // joined it.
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
        // Each signal needs a process of its own to end. The exit values 2 and 3 tell a setup that
        // failed from a signal that was survived.
        TChildProcess child([&c] {
            // No core file in the folder; the sanitizers' own handlers out of the way.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            // Must come before the temporary file is created, or it would undo a handler installed
            // along with that file. For SIGKILL the call fails without effect.
            std::signal(c.Signal, SIG_DFL);
            TFilePlace place;
            // Asks for a named file even where the system offers unnamed ones, which would leave
            // nothing to clean up.
            TTemporaryFile temporary(TTemporaryFile::TNaming::Named);
            if (place.Follow("demo.json") != 0 || temporary.Create(place) != 0 ||
                !fs::exists(temporary.Name()))
                return 2;
            ::raise(c.Signal);
            return 3;
        });
        ASSERT_TRUE(child.Started());
        // A negative status is death by that signal, for example -15 for SIGTERM. Cleaning up and
        // then exiting normally would not pass: the parent must still see the signal.
        EXPECT_EQ(child.Wait(std::chrono::seconds(10), 1L << 30).Status, -c.Signal)
            << c.Description;
        // SIGKILL leaves no chance to tidy up, so one file is expected to remain. The cleaning
        // step that a save performs must then take it, its writer being dead.
        if (c.Signal == SIGKILL) {
            EXPECT_EQ(Names().size(), 1u) << c.Description;
            TFilePlace place;
            ASSERT_EQ(place.Follow("demo.json"), 0);
            RemoveStaleTemporaries(place);
        }
        // Not even demo.json is there, since the child only prepared a temporary file and never
        // completed a save.
        EXPECT_EQ(Names(), TListing{}) << c.Description;
    }
}

// Where no unnamed file can be had, the named one, which another user may open the instant it
// exists, is the writer's alone from that instant, whatever the file mode mask.
TEST_F(TDocumentFileTest, ANamedTemporaryFileIsTheWritersAloneFromItsFirstInstant) {
    // With mask 0 nothing is filtered out, so the narrow mode has to be asked for at creation; 022
    // would also leave reading open to others.
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        const mode_t previous = ::umask(mask);
        TFilePlace place;
        ASSERT_EQ(place.Follow("demo.json"), 0);
        TTemporaryFile temporary(TTemporaryFile::TNaming::Named);
        // Held in a variable so that the mask is restored before the assertion, which leaves the
        // test when it fails.
        const int error = temporary.Create(place);
        ::umask(previous);
        ASSERT_EQ(error, 0);
        struct stat status {};
        // The link itself would be examined if the name were one, so the check for a regular file
        // cannot be satisfied by a target elsewhere.
        ASSERT_EQ(::lstat(temporary.Name().c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        // The mask 07777 takes in the set-user, set-group and sticky bits too, so none of them may
        // be set.
        EXPECT_EQ(status.st_mode & 07777, 0600u) << "mask " << mask;
        EXPECT_EQ(status.st_uid, ::geteuid());
    }
    // Each temporary object went out of scope at the end of its round and must have taken its file
    // along, as no save was completed.
    EXPECT_EQ(Names(), TListing{});
}

// --- Locks -----------------------------------------------------------------------------------

TEST_F(TDocumentFileTest, ReadersShareTheFileAndAWriterHasItAlone) {
    using TKind = FileLock::TKind;
    // Two shared locks go together, and every pair with an exclusive one is refused, in either
    // order.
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
        // Two separate opens stand for two programs. A duplicate of a single handle would share
        // its lock, and the second request would not conflict.
        const TFileHandle holder(::open("demo.json", O_RDONLY | O_CLOEXEC));
        const TFileHandle asker(::open("demo.json", O_RDONLY | O_CLOEXEC));
        // A wait of zero gives the answer at once. Both handles close at the end of the round, so
        // the next pair starts without locks.
        ASSERT_EQ(FileLock::Take(holder.Get(), c.Held, std::chrono::milliseconds(0)), 0);
        EXPECT_EQ(FileLock::Take(asker.Get(), c.Asked, std::chrono::milliseconds(0)), c.Answer)
            << static_cast<int>(c.Held) << " then " << static_cast<int>(c.Asked);
    }
}

// A save waits for the reader that holds the file, even where it writes over the file itself
// (a second hard link), and then writes it whole.
TEST_F(TDocumentFileTest, ASaveWaitsForAReaderToLetGo) {
    WriteBytes("demo.json", "{\"old\":1}");
    // The second name forces the save to write over the very bytes the reader may be reading, the
    // case in which waiting matters most.
    fs::create_hard_link("demo.json", "other.json");
    TFileHandle reader(::open("demo.json", O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(reader.Get(), LOCK_SH), 0);
    TLines lines;
    lines.SetText(EmptyList);
    std::thread saver([&lines] { lines.SaveToFile("demo.json"); });
    // Time for the saver to get as far as it may; the reader still sees the old content whole.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Read through the handle that holds the lock. A saver that had not waited would have changed
    // this content during the pause.
    EXPECT_EQ(ReadAll(reader.Get()), "{\"old\":1}");
    // Closing the handle gives up the lock. It has to happen before the join, since the saver is
    // waiting for this lock and the test would be waiting for the saver.
    reader = TFileHandle();
    saver.join();
    EXPECT_EQ(ReadBytes("demo.json"), ToUtf8(EmptyList));
    EXPECT_EQ(ReadBytes("other.json"), ToUtf8(EmptyList));
}

// --- Reading ---------------------------------------------------------------------------------

// A file is read as it was when opened: a file whose size says nothing of its content gives
// nothing, and one that a writer keeps growing is read up to some size it had, never chased.
TEST_F(TDocumentFileTest, AFileIsReadUpToItsSizeAtOpening) {
    TLines lines;
    // The system reports a size of 0 for this file although reading it yields text, so a load
    // bounded by the size gives nothing.
    lines.LoadFromFile("/proc/self/status");
    EXPECT_EQ(lines.Text(), u"");

    const std::string piece = "0123456789abcdef";
    WriteBytes("demo.json", piece);
    TChildProcess growing([&piece] {
        const TFileHandle file(::open("demo.json", O_WRONLY | O_APPEND | O_CLOEXEC));
        // Appends 16 bytes at a time without pause until a write fails, so the file keeps growing
        // under the loads below.
        while (::write(file.Get(), piece.data(), piece.size()) >= 0) {
        }
        return 1;
    });
    ASSERT_TRUE(growing.Started());
    for (int load = 0; load < 20; ++load) {
        lines.LoadFromFile("demo.json");
        // The content is ASCII without a mark, so one byte becomes one unit and the length can be
        // compared with sizes in bytes. A length of 48 is three whole pieces; 50 would mean one
        // was read halfway.
        const std::u16string text = lines.Text();
        EXPECT_EQ(text.size() % piece.size(), 0u) << "a piece cut short";
        // The size is taken after the load and the file never shrinks, so it is an upper limit for
        // any size the load could have seen.
        EXPECT_LE(text.size(), fs::file_size("demo.json"));
    }
    // The child has no end of its own short of a failed write, so it is given no further time.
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
    // For ANSI and UTF-8 the bytes count once and the decoded text, two bytes a character, twice:
    // 3 plus the fifth. UTF-16 text is as large as its bytes: 2 plus the fifth. Each case is one
    // long line, so the text is held in one stretch.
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
            // This is the peak of resident memory, which does not fall again when memory is
            // released. Each case therefore measures in its own child, as the difference from the
            // peak before the load.
            const long before = MemoryKilobytes("self", "VmHWM");
            TLines lines;
            lines.LoadFromFile("demo.json");
            const double used =
                static_cast<double>(MemoryKilobytes("self", "VmHWM") - before) * 1024;
            // One mebibyte is allowed for small things. For 32 MiB at 3.2 the limit is about 108.4
            // million bytes.
            return used <= c.Multiple * static_cast<double>(Size) + (1 << 20) ? 0 : 1;
        });
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(std::chrono::seconds(30), 1L << 30).Status, 0) << c.Description;
    }
}

// --- Targets that are not regular files --------------------------------------------------------

// A reader slower than the writer is waited for, whatever the pipe is called.
TEST_F(TDocumentFileTest, APipeWithASlowReaderGetsTheWholeDocument) {
    // Far more than a pipe holds by default, so the save cannot finish before the reader has taken
    // most of it.
    const std::u16string text(1'000'000, u'x');
    const struct {
        const char* Description;
        bool Named;
    } cases[] = {{"a named pipe", true}, {"a pipe through /dev/fd", false}};
    for (const auto& c : cases) {
        int ends[2];
        // Made in both cases; for the named pipe the two handles are replaced or closed below.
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
        // Carries a failure out of the thread, where an exception left uncaught would end the
        // whole test program. It is read after the join, so the two threads never touch it at
        // once.
        std::string error;
        std::thread saver([&] {
            try {
                lines.SaveToFile(name);
            } catch (const std::exception&) {
                error = "the save failed";
            }
            // The anonymous pipe ends for the reader once the last write end is closed. This runs
            // after a failed save too, or the loop below would wait for ever.
            writeEnd = TFileHandle();
        });
        std::string received;
        char chunk[1 << 14];
        for (ssize_t got; (got = ::read(readEnd.Get(), chunk, sizeof chunk)) > 0;) {
            received.append(chunk, static_cast<std::size_t>(got));
            // At most 16,384 bytes are taken between pauses, so a million bytes need at least 62
            // reads and the writer is held up again and again.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // The reader of the named pipe also holds it open for writing, so it would never see
            // an end and has to stop by count.
            if (c.Named && received.size() == text.size())
                break;
        }
        saver.join();
        EXPECT_EQ(error, "") << c.Description;
        EXPECT_TRUE(received == ToUtf8(text)) << c.Description << ": " << received.size();
        // Clears the named pipe away after the first case; in the second there is no such file,
        // and removing it does nothing.
        fs::remove("demo.json");
    }
}

// Standard output, or any descriptor of the process, is written where the shell left it:
// a file opened for appending is appended to and never replaced.
TEST_F(TDocumentFileTest, AFileBehindADescriptorIsAppendedToAndNeverReplaced) {
    // Three names for descriptor 1, which must lead to the same treatment.
    const char* names[] = {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"};
    for (const char* name : names) {
        WriteBytes("log", "avant\n");
        const ino_t before = InodeOf("log");
        // The redirection is done in a child so that the test program keeps its own standard
        // output. Status 2 means the redirection failed, not the save.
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
        // The six bytes already there come first, followed by the document's 48.
        EXPECT_EQ(ReadBytes("log"), "avant\n" + ToUtf8(EmptyList)) << name;
        // The log is still the same file, so a shell or another program holding it open sees what
        // was added.
        EXPECT_EQ(InodeOf("log"), before) << name;
        EXPECT_EQ(Names(), TListing{"log"}) << name;
    }
}

} // namespace
