/*
 * Checks how Lines loads and saves a document, byte by byte on a real file system. Loading picks
 * the encoding from the mark at the start of the file and remembers it; SetText and Clear leave it
 * alone, and SaveToFile writes the text back in it with the same mark. The other tests cover what
 * surrounds the bytes: links, folders, pipes, permissions and a write cut short, where an error
 * must name the full path and leave the old file as it was, with no extra file beside it.
 */
#include "EEncodingError.h"
#include "EFCreateError.h"
#include "EFOpenError.h"
#include "EWriteError.h"
#include "Lines.h"
#include "TextCodec.h"
#include "Utf.h"
#include "support/WithoutRootPowers.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

const std::u16string NoMapping =
    u"Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible";

// The message of the error of type E that `action` raises.
template <class E, class Action> std::string MessageOf(Action action) {
    // An error of another type is not caught here and fails the test by itself. With no error the
    // text returned matches none of the expected messages, so the comparison fails and says why.
    try {
        action();
    } catch (const E& error) {
        return ToUtf8(error.Message());
    }
    return "(no error)";
}

// Turns "7B 22" into the two bytes 7B and 22. The numbers are read into an unsigned, because
// reading into a char would take a single character, '7', instead of the number.
std::string Hex(const std::string& spaced) {
    std::istringstream in(spaced);
    std::string bytes;
    for (unsigned byte; in >> std::hex >> byte;)
        bytes += static_cast<char>(byte);
    return bytes;
}

void WriteFile(const std::string& name, const std::string& bytes) {
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the caller goes on. A file already there keeps its permission bits.
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::perms Mode(const std::string& name) {
    return fs::status(name).permissions();
}

// Lets the owner back into every folder, so that a test folder can always be removed.
void OpenUp(const fs::path& folder) {
    // The bits are added before the listing, since a folder its owner may not read cannot be
    // listed.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    // Links are not followed, so nothing outside the test folder is changed and a link to a parent
    // cannot cause an endless descent.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory() && !entry.is_symlink())
            OpenUp(entry.path());
}

// Each test runs in a fresh folder of its own, made the current directory, so that the file
// is named "demo.json" as the program names it.
class DocumentFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, hence a string of our own that it can
        // change.
        std::string pattern = (fs::temp_directory_path() / "lines-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The expected messages contain the full path, so links in the path of the temporary
        // folder are resolved here; otherwise the two spellings could differ.
        FFolder = fs::canonical(pattern).string();
        FPrevious = fs::current_path();
        fs::current_path(FFolder);
    }
    void TearDown() override {
        // The test folder is left before it is removed, so the process never stands in a folder
        // that is gone.
        fs::current_path(FPrevious);
        OpenUp(FFolder);
        fs::remove_all(FFolder);
    }

    std::string CreateMessage(const std::string& name, const std::string& reason) const {
        return "Impossible de créer le fichier \"" + FFolder + "/" + name + "\". " + reason;
    }
    std::string OpenMessage(const std::string& name, const std::string& reason) const {
        return "Impossible d'ouvrir le fichier \"" + FFolder + "/" + name + "\". " + reason;
    }
    // What the folder holds, so that no temporary file is seen to stay behind.
    static std::vector<std::string> Names(const std::string& folder = ".") {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string FFolder;
    fs::path FPrevious;
};

using Listing = std::vector<std::string>;

const char16_t EmptyList[] = u"{\"ownsObjects\":true,\"listHelper\":[0],\"items\":[]}";
const char16_t OnePerson[] = u"{\"ownsObjects\":true,\"listHelper\":[1],\"items\":[{\"nom\":"
                             u"\"Durand\",\"prenom\":\"Zo\\u00E9\",\"age\":7}]}";

TEST_F(DocumentFileTest, FirstSaveWritesTheDocumentsBytesAndNothingElse) {
    const struct {
        const char16_t* document;
        std::string bytes;
    } cases[] = {
        {EmptyList, Hex("7B 22 6F 77 6E 73 4F 62 6A 65 63 74 73 22 3A 74 72 75 65 2C 22 6C 69 73 "
                        "74 48 65 6C 70 65 72 22 3A 5B 30 5D 2C 22 69 74 65 6D 73 22 3A 5B 5D 7D")},
        {OnePerson, Hex("7B 22 6F 77 6E 73 4F 62 6A 65 63 74 73 22 3A 74 72 75 65 2C 22 6C 69 73 "
                        "74 48 65 6C 70 65 72 22 3A 5B 31 5D 2C 22 69 74 65 6D 73 22 3A 5B 7B 22 "
                        "6E 6F 6D 22 3A 22 44 75 72 61 6E 64 22 2C 22 70 72 65 6E 6F 6D 22 3A 22 "
                        "5A 6F 5C 75 30 30 45 39 22 2C 22 61 67 65 22 3A 37 7D 5D 7D")},
    };
    // The sizes guard the tables above against a byte lost in typing. The é of the second document
    // is written as the six ASCII characters of its escape, so there is one byte to each
    // character.
    ASSERT_EQ(cases[0].bytes.size(), 48u);
    ASSERT_EQ(cases[1].bytes.size(), 92u);
    for (const auto& c : cases) {
        Lines lines;
        lines.Clear();
        lines.SetText(c.document);
        lines.SaveToFile("demo.json");
        EXPECT_EQ(ReadFile("demo.json"), c.bytes);

        Lines loaded;
        loaded.LoadFromFile("demo.json");
        EXPECT_EQ(loaded.Text(), c.document);
        EXPECT_EQ(loaded.Encoding(), TEncoding::Ansi);
    }
}

// A long document is encoded and written a piece at a time: whatever the pieces, the file must
// hold the very bytes of the whole text encoded at once. Surrogate pairs sit across every
// boundary a power of two could draw, and thousands of short lines follow the long one.
TEST_F(DocumentFileTest, ALongTextIsSavedAsTheWholeTextEncoded) {
    // After this first letter, pair number i fills units 3i+1 and 3i+2. A cut after 8192 units
    // falls inside a pair, as 8192 = 3 * 2730 + 2. One after 4096 = 3 * 1365 + 1 does not, but the
    // next multiple of 4096 does.
    std::u16string text = u"a";
    for (int i = 0; i < 1'500'000; ++i)
        text += u"\U0001F600\u00E9";
    // Half a pair with no partner, followed by a line end: saving in pieces must treat it just as
    // encoding the whole text does, without waiting for a second half.
    text += u"\xD800";
    for (int i = 0; i < 20'000; ++i)
        text += u"\r\nline\u20AC";
    const TEncoding encodings[] = {TEncoding::Ansi, TEncoding::UTF8, TEncoding::UTF16LE,
                                   TEncoding::UTF16BE};
    for (const TEncoding encoding : encodings) {
        // A file with nothing but the mark is loaded to make Lines remember the encoding; the text
        // set afterwards is then saved in it.
        WriteFile("demo.json", std::string(ByteOrderMark(encoding)));
        Lines lines;
        lines.LoadFromFile("demo.json");
        lines.SetText(text);
        lines.SaveToFile("demo.json");
        // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print millions of
        // characters on a failure.
        EXPECT_TRUE(ReadFile("demo.json") ==
                    std::string(ByteOrderMark(encoding)) + EncodeText(text, encoding))
            << "encoding " << static_cast<int>(encoding);
    }
}

struct LoadCase {
    const char* description;
    std::string bytes;
    std::u16string text;
    TEncoding encoding;
    std::string savedBack;
};

TEST_F(DocumentFileTest, LoadFindsTheEncodingAndSaveWritesItBack) {
    // The s suffix keeps the NUL bytes, at which a plain literal would end. Saving does not always
    // restore the file: "{\n}\n" comes back as "{\r\n}", because a lone LF becomes CR LF and the
    // last one is dropped, while a final CR LF survives. In UTF-16 an odd last byte after a whole
    // unit is dropped without an error.
    const LoadCase cases[] = {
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
        WriteFile("demo.json", c.bytes);
        Lines lines;
        lines.LoadFromFile("demo.json");
        EXPECT_EQ(lines.Text(), c.text) << c.description;
        EXPECT_EQ(lines.Encoding(), c.encoding) << c.description;
        lines.SaveToFile("demo.json");
        EXPECT_EQ(ReadFile("demo.json"), c.savedBack) << c.description;
    }
}

TEST_F(DocumentFileTest, FinalCrLfShowsAsAnEmptyLastLine) {
    WriteFile("demo.json", "{\r\n}\r\n");
    Lines lines;
    lines.LoadFromFile("demo.json");
    // The lines are "{", "}" and an empty one after the last CR LF.
    EXPECT_EQ(lines.Count(), 3u);
    EXPECT_EQ(lines[2], u"");
}

TEST_F(DocumentFileTest, TheRememberedEncodingOutlivesClearAndSetText) {
    WriteFile("demo.json", "\xEF\xBB\xBF{}");
    Lines lines;
    lines.LoadFromFile("demo.json");
    lines.Clear();
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    EXPECT_EQ(ReadFile("demo.json"), "\xEF\xBB\xBF" + ToUtf8(EmptyList));

    WriteFile("demo.json", "{}");
    lines.LoadFromFile("demo.json");
    EXPECT_EQ(lines.Encoding(), TEncoding::Ansi) << "a file without mark sets the ANSI code page";
}

TEST_F(DocumentFileTest, UndecodableBytesKeepTheLinesButSwitchTheEncoding) {
    // ED A0 80 follows the UTF-8 pattern but spells U+D800, a surrogate, which UTF-8 forbids. A
    // single byte after a UTF-16 mark holds no whole unit and is an error, unlike the three bytes
    // of the load test above, where one unit could be read.
    const struct {
        const char* description;
        std::string bytes;
        TEncoding encoding;
    } cases[] = {
        {"invalid UTF-8", Hex("EF BB BF 7B FF 7D"), TEncoding::UTF8},
        {"encoded surrogate", Hex("EF BB BF ED A0 80"), TEncoding::UTF8},
        {"one byte after FF FE", Hex("FF FE 41"), TEncoding::UTF16LE},
        {"one byte after FE FF", Hex("FE FF 41"), TEncoding::UTF16BE},
    };
    for (const auto& c : cases) {
        WriteFile("demo.json", c.bytes);
        Lines lines;
        lines.SetText(u"before");
        int changes = 0;
        // The handler is attached after SetText, so the counter sees nothing but what the load
        // does.
        lines.SetOnChange([&changes] { ++changes; });
        EXPECT_EQ(MessageOf<EEncodingError>([&] { lines.LoadFromFile("demo.json"); }),
                  ToUtf8(NoMapping))
            << c.description;
        EXPECT_EQ(lines.Text(), u"before") << c.description;
        EXPECT_EQ(changes, 0) << c.description;
        // The mark is taken into account before the bytes are decoded, so the failed load still
        // changes the encoding of the next save.
        EXPECT_EQ(lines.Encoding(), c.encoding) << c.description;
    }
    Lines lines;
    WriteFile("demo.json", Hex("EF BB BF 7B FF 7D"));
    EXPECT_THROW(lines.LoadFromFile("demo.json"), EEncodingError);
    lines.SetText(u"{}");
    lines.SaveToFile("demo.json");
    EXPECT_EQ(ReadFile("demo.json"), "\xEF\xBB\xBF{}") << "the next save writes UTF-8 with mark";
}

TEST_F(DocumentFileTest, LoadFailuresChangeNothing) {
    fs::create_directory("folder");
    WriteFile("locked.json", "{}");
    fs::permissions("locked.json", fs::perms::none);
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"missing.json", "No such file or directory"},
        {"folder", "Is a directory"},
        {"locked.json", "Permission denied"},
    };
    // Root may open a file whatever its permission bits, so without this the locked file would
    // simply load. It comes after the files are prepared and lasts to the end of the test.
    const WithoutRootPowers user;
    for (const auto& c : cases) {
        Lines lines;
        lines.SetText(u"before");
        EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile(c.name); }),
                  OpenMessage(c.name, c.reason));
        EXPECT_EQ(lines.Text(), u"before") << c.name;
        EXPECT_FALSE(lines.Encoding().has_value()) << c.name;
    }
}

TEST_F(DocumentFileTest, FileExistsCountsFilesAndFollowsLinks) {
    WriteFile("file.json", "{}");
    WriteFile("locked.json", "{}");
    fs::permissions("locked.json", fs::perms::none);
    fs::create_directory("folder");
    fs::create_directory("unsearchable");
    WriteFile("unsearchable/demo.json", "{}");
    // With the read bit alone the names inside can be listed, but no file in the folder can be
    // reached.
    fs::permissions("unsearchable", fs::perms::owner_read);
    fs::create_symlink("file.json", "to-file");
    fs::create_symlink("folder", "to-folder");
    fs::create_symlink("missing.json", "dangling");
    fs::create_symlink("locked.json", "to-locked");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    fs::create_symlink("/dev/zero", "to-device");
    // A file that may not be read still counts as existing when named directly, but not through a
    // link: locked.json gives true and to-locked false. The file in the unsearchable folder counts
    // too, although its details cannot be asked for. A path that goes through a plain file, as
    // file.json/x does, finds nothing.
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"file.json", true},    {"missing.json", false},
        {"folder", false},      {"to-file", true},
        {"to-folder", false},   {"dangling", false},
        {"locked.json", true},  {"to-locked", false},
        {"file.json/x", false}, {"unsearchable/demo.json", true},
        {"pipe", false},        {"to-device", false},
        {"/dev/null", false},
    };
    const WithoutRootPowers user;
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
    EXPECT_TRUE(FileExists(FFolder + "/file.json"));
}

// A pipe with no writer or reader, or a device that never ends, must not hang a command.
TEST_F(DocumentFileTest, PipesAndDevicesFailAtOnce) {
    ASSERT_EQ(mkfifo("demo.json", 0644), 0);
    Lines lines;
    lines.SetText(u"avant");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile("demo.json"); }),
              OpenMessage("demo.json", "Invalid argument"));
    // This is the system's answer when a pipe that nobody reads is opened for writing without
    // waiting; a waiting open would block here for ever.
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
              CreateMessage("demo.json", "No such device or address"));
    fs::create_symlink("/dev/zero", "zero.json");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { lines.LoadFromFile("zero.json"); }),
              OpenMessage("zero.json", "Invalid argument"));
    EXPECT_EQ(lines.Text(), u"avant");
}

TEST_F(DocumentFileTest, AFolderNamedLikeTheFileIsNeitherReadNorReplaced) {
    fs::create_directory("demo.json");
    Lines lines;
    lines.SetText(EmptyList);
    EXPECT_FALSE(FileExists("demo.json"));
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
              CreateMessage("demo.json", "Is a directory"));
    EXPECT_TRUE(fs::is_directory("demo.json"));
    EXPECT_EQ(Names(), Listing{"demo.json"});
}

TEST_F(DocumentFileTest, AReadOnlyFileIsLoadedButNeverReplaced) {
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
          fs::perms::owner_read, fs::perms::owner_read | fs::perms::owner_exec})
        for (const bool asUser : {false, true}) {
            const std::string context = "mode " + std::to_string(static_cast<int>(mode)) +
                                        (asUser ? " as a user" : " with root's powers if any");
            WriteFile("demo.json", "{\"old\":1}");
            fs::permissions("demo.json", mode);
            // The optional lets one body run both ways. Even with root's powers, when the system
            // itself would allow the write, the missing write bit must lead to the same refusal.
            const std::optional<WithoutRootPowers> user =
                asUser ? std::make_optional<WithoutRootPowers>() : std::nullopt;
            Lines lines;
            lines.SetText(EmptyList);
            EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
                      CreateMessage("demo.json", "Permission denied"))
                << context;
            EXPECT_EQ(ReadFile("demo.json"), "{\"old\":1}") << context;
            EXPECT_EQ(Mode("demo.json"), mode) << context;
            EXPECT_EQ(Names(), Listing{"demo.json"}) << context;
            // All three modes let the owner read, so loading works although saving was refused.
            lines.LoadFromFile("demo.json");
            EXPECT_EQ(lines.Text(), u"{\"old\":1}") << context;
            fs::remove("demo.json");
        }
}

TEST_F(DocumentFileTest, AFolderThatCannotBeWrittenGetsNoFile) {
    fs::create_directory("shut");
    fs::permissions("shut", fs::perms::owner_read | fs::perms::owner_exec);
    Lines lines;
    lines.SetText(EmptyList);
    const WithoutRootPowers user;
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("shut/demo.json"); }),
              CreateMessage("shut/demo.json", "Permission denied"));
    EXPECT_EQ(Names("shut"), Listing{});
}

TEST_F(DocumentFileTest, AWritableFileInAFolderThatCannotBeWrittenIsWrittenInPlace) {
    fs::create_directory("shut");
    WriteFile("shut/demo.json", "{\"old\":1}");
    fs::permissions("shut", fs::perms::owner_read | fs::perms::owner_exec);
    Lines lines;
    lines.SetText(EmptyList);
    const WithoutRootPowers user;
    // Putting a new file in place of the old one would need write permission on the folder; the
    // file's own write bit is enough to overwrite its contents.
    lines.SaveToFile("shut/demo.json");
    EXPECT_EQ(ReadFile("shut/demo.json"), ToUtf8(EmptyList));
    EXPECT_EQ(Names("shut"), Listing{"demo.json"});
}

TEST_F(DocumentFileTest, ALinkIsFollowedAndStaysALink) {
    fs::create_directory("real");
    WriteFile("real/target.json", "{\"old\":1}");
    fs::permissions("real/target.json",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/target.json", "demo.json");
    Lines lines;
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    // Replacing the name demo.json itself would turn the link into a plain file and leave the
    // target with its old contents.
    EXPECT_TRUE(fs::is_symlink("demo.json"));
    EXPECT_EQ(fs::read_symlink("demo.json"), "real/target.json");
    EXPECT_EQ(ReadFile("real/target.json"), ToUtf8(EmptyList));
    EXPECT_EQ(Mode("real/target.json"),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names("real"), Listing{"target.json"});
    EXPECT_EQ(Names(), (Listing{"demo.json", "real"}));
}

TEST_F(DocumentFileTest, ADanglingLinkIsNotLoadedButSavingCreatesItsTarget) {
    fs::create_symlink("target.json", "demo.json");
    EXPECT_FALSE(FileExists("demo.json"));
    Lines lines;
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    EXPECT_TRUE(fs::is_symlink("demo.json"));
    EXPECT_EQ(ReadFile("target.json"), ToUtf8(EmptyList));
    EXPECT_TRUE(FileExists("demo.json"));
}

TEST_F(DocumentFileTest, ALinkToAFolderIsNeitherReadNorReplaced) {
    fs::create_directory("folder");
    fs::create_symlink("folder", "demo.json");
    EXPECT_FALSE(FileExists("demo.json"));
    Lines lines;
    lines.SetText(EmptyList);
    EXPECT_EQ(MessageOf<EFCreateError>([&] { lines.SaveToFile("demo.json"); }),
              CreateMessage("demo.json", "Is a directory"));
    EXPECT_TRUE(fs::is_symlink("demo.json"));
    EXPECT_EQ(Names("folder"), Listing{});
}

TEST_F(DocumentFileTest, SavingKeepsThePermissionBits) {
    const fs::perms modes[] = {
        fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
            fs::perms::others_read,
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
    };
    for (const fs::perms mode : modes) {
        WriteFile("demo.json", "{}");
        fs::permissions("demo.json", mode);
        Lines lines;
        lines.SetText(EmptyList);
        lines.SaveToFile("demo.json");
        EXPECT_EQ(Mode("demo.json"), mode);
        // The last mode has no read bit at all, so saving must work without reading the old file.
        // The bit is added after the mode has been checked, for the test's own reading.
        fs::permissions("demo.json", fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(ReadFile("demo.json"), ToUtf8(EmptyList));
    }
}

TEST_F(DocumentFileTest, ANewFileGetsTheModeTheFileMaskAllows) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        // The mask belongs to the whole process, so it is put back right after the save.
        const mode_t previous = umask(mask);
        Lines lines;
        lines.SetText(EmptyList);
        lines.SaveToFile("demo.json");
        umask(previous);
        // A mask of 022 leaves 0644 and one of 077 leaves 0600. The file is removed after each
        // round, because an existing one would keep its mode.
        EXPECT_EQ(Mode("demo.json"), static_cast<fs::perms>(0666 & ~mask));
        fs::remove("demo.json");
    }
}

// Writes what the child process says, then ends it at once.
[[noreturn]] void Report(int channel, const std::string& message) {
    // Leaving through _exit runs no destructors and no test clean-up in the child, which would
    // otherwise remove the folder the parent still needs.
    const ssize_t written = write(channel, message.data(), message.size());
    _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
}

std::string ReadAll(int channel) {
    std::string text;
    char chunk[256];
    // The loop ends when read returns 0, which happens once no process holds the writing end open,
    // or at an error.
    for (ssize_t got; (got = read(channel, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

TEST_F(DocumentFileTest, AShortWriteLeavesTheOldFileWhole) {
    const std::string old = "{\"old\":" + std::string(1000, '1') + "}";
    WriteFile("demo.json", old);
    Lines lines;
    lines.SetText(std::u16string(100000, u'n'));
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // The limit is set in a child because an ordinary process cannot raise a hard limit again, and
    // later tests would be bound by it.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The file size limit makes the system accept fewer bytes than asked.
        close(channel[0]);
        // By default this signal ends the process when the limit is passed; ignored, it lets the
        // write report the failure instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 100000 characters to save do not fit in 4096 bytes, while the old file, 1008 bytes
        // long, does. The limit applies to files, so the message still gets through the pipe.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        Report(channel[1], MessageOf<EWriteError>([&] { lines.SaveToFile("demo.json"); }));
    }
    // Without this the parent would hold a writing end itself, and ReadAll would never see the end
    // of the message.
    close(channel[1]);
    const std::string message = ReadAll(channel[0]);
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(message, "Erreur d'écriture dans le flux");
    // The child inherited the current folder, so both processes mean the same file.
    EXPECT_EQ(ReadFile("demo.json"), old);
    EXPECT_EQ(Names(), Listing{"demo.json"});
}

} // namespace
