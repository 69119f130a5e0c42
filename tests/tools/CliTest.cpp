#include "CliApp.h"
#include "EStandardStreamError.h"
#include "TFileHandle.h"
#include "Utf.h"
#include "support/Files.h"
#include "support/TChildProcess.h"
#include "support/TConformanceSuiteTest.h"
#include "support/TMemoryWindow.h"
#include "support/TScopedVariable.h"
#include "support/TTempFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TResult {
    int Status;
    std::string Out;
    std::string Err;
};

TResult RunTool(std::vector<std::string> args, const std::string& input = "",
                bool outputIsTerminal = false) {
    TResult result{};
    const TCliStreams streams{
        [&input] { return input; },
        [&result](std::string_view bytes) { result.Out += bytes; },
        [&result](std::string_view bytes) { result.Err += bytes; },
        outputIsTerminal,
    };
    result.Status = RunCli(args, streams);
    return result;
}

class TCliTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so the relative file names used below start
    // out absent every time.
    TTempFolder FFolder;
};

// The second line ends in CR LF and the others in LF. The expected document has a plain 7 for that
// age, so the CR must not reach the age field.
const std::string ThreePersons = "Martin\tPaul\t42\nDurand\tZo\xC3\xA9\t7\r\nPetit\tL\xC3\xA9"
                                 "a\t31\n";
// The items array holds four entries for three persons: the closing null is part of the expected
// bytes, and listHelper does not count it.
const std::string ThreePersonsDocument =
    R"({"ownsObjects":true,"listHelper":[3],"items":[{"nom":"Martin","prenom":"Paul","age":42},)"
    R"({"nom":"Durand","prenom":"Zo\u00E9","age":7},{"nom":"Petit","prenom":"L\u00E9a","age":31},null]})";

// ASCII text as UTF-16 LE bytes.
std::string Utf16Le(std::string_view ascii) {
    std::string bytes;
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// A call that succeeds, and what it writes on standard output.
struct TCase {
    const char* Description;
    std::vector<std::string> Args;
    std::string Input;
    std::string Out;
    bool OutputIsTerminal = false;
};

void ExpectOutput(const TCase& call) {
    TResult result = RunTool(call.Args, call.Input, call.OutputIsTerminal);
    EXPECT_EQ(result.Status, 0) << call.Description << ": " << result.Err;
    EXPECT_EQ(result.Out, call.Out) << call.Description;
    EXPECT_EQ(result.Err, "") << call.Description;
}

} // namespace

TEST_F(TCliTest, SerialiserWritesTheDocumentAndChargerReadsItBack) {
    // The input begins with a UTF-8 mark, which must not end up in the first name read: the
    // document still has "Martin".
    TResult saved = RunTool({"serialiser", "liste.json"}, "\xEF\xBB\xBF" + ThreePersons);
    EXPECT_EQ(saved.Status, 0);
    // Joining both outputs checks in one comparison that a successful save prints nothing.
    EXPECT_EQ(saved.Out + saved.Err, "");
    EXPECT_EQ(ReadBytes("liste.json"), ThreePersonsDocument);

    TResult loaded = RunTool({"charger", "liste.json"});
    EXPECT_EQ(loaded.Status, 0);
    EXPECT_EQ(loaded.Out, ThreePersonsDocument);
    EXPECT_EQ(loaded.Err, "");

    // The null entry yields no line: four items give three lines.
    TResult lines = RunTool({"charger", "--lignes", "liste.json"});
    EXPECT_EQ(lines.Status, 0);
    EXPECT_EQ(lines.Out, "Martin Paul (42)\nDurand Zo\xC3\xA9 (7)\nPetit L\xC3\xA9"
                         "a (31)\n");
}

namespace {

// Persons whose document crosses the save's buffer and its steps of write-back many times, with
// letters that need escapes: as rows for the tool, and typed into a window held in memory.
constexpr int ManyPersons = 150'000;
std::string ManyRows() {
    std::string rows;
    for (int i = 0; i < ManyPersons; ++i)
        rows += "Lef\xC3\xA8vre " + std::to_string(i) + "\tZo\xC3\xA9\t" + std::to_string(i % 151) +
                "\n";
    return rows;
}
// What the window's "Sérialiser en JSON" writes for them, held whole before it is saved.
std::string WindowsFile() {
    TMemoryWindow window("fenetre.json");
    for (int i = 0; i < ManyPersons; ++i)
        window.Create(u"Lef\u00E8vre " + FromUtf8(std::to_string(i)), u"Zo\u00E9", i % 151);
    window.Model().btnSerialiserClick();
    std::string bytes = ReadBytes("fenetre.json");
    fs::remove("fenetre.json");
    return bytes;
}

} // namespace

// The same bytes wherever the tool writes its document as it makes it: a new file, a file
// replaced, a file with a second hard link written where it stands (longer than the document,
// so that its end must go), a named pipe and the standard output, opened for appending.
TEST_F(TCliTest, SerialiserWritesTheWindowsBytesWhereverTheFileIs) {
    const TTempFolder state(TTempFolder::TUse::Aside);
    const TScopedVariable stateFolder("XDG_STATE_HOME", state.Path().string());
    const std::string rows = ManyRows();
    const std::string expected = WindowsFile();
    ASSERT_GT(expected.size(), std::size_t{8} << 20);
    const auto save = [&rows](const std::string& file) {
        const TResult result = RunTool({"serialiser", file}, rows);
        EXPECT_EQ(result.Status, 0) << result.Err;
    };
    const struct {
        const char* Description;
        // Sets the scene, runs the tool, and answers what reached the file.
        std::function<std::string()> Received;
    } cases[] = {
        {"a new file",
         [&] {
             save("nouveau.json");
             return ReadBytes("nouveau.json");
         }},
        {"a file replaced",
         [&] {
             WriteBytes("ancien.json", "avant");
             save("ancien.json");
             return ReadBytes("ancien.json");
         }},
        {"a file with a second hard link, written in place",
         [&] {
             WriteBytes("lie.json", std::string(expected.size() + 100'000, ' '));
             fs::create_hard_link("lie.json", "autre.json");
             save("lie.json");
             EXPECT_TRUE(ReadBytes("autre.json") == expected);
             const fs::path journals = state.Path() / "demo-json";
             EXPECT_TRUE(!fs::exists(journals) || fs::is_empty(journals));
             return ReadBytes("lie.json");
         }},
        {"a named pipe",
         [&] {
             EXPECT_EQ(mkfifo("tube.json", 0644), 0);
             // Read and write, so that the pipe never ends before the tool opens it.
             const TFileHandle reader(::open("tube.json", O_RDWR | O_CLOEXEC));
             std::thread tool([&] { save("tube.json"); });
             std::string received;
             char chunk[1 << 16];
             for (ssize_t got; received.size() < expected.size() &&
                               (got = ::read(reader.Get(), chunk, sizeof chunk)) > 0;)
                 received.append(chunk, static_cast<std::size_t>(got));
             tool.join();
             return received;
         }},
        {"the standard output, appended to",
         [&] {
             WriteBytes("journal.log", "avant\n");
             TChildProcess child([&] {
                 const int log = ::open("journal.log", O_WRONLY | O_APPEND | O_CLOEXEC);
                 if (log < 0 || ::dup2(log, STDOUT_FILENO) < 0)
                     return 2;
                 return RunTool({"serialiser", "/dev/stdout"}, rows).Status;
             });
             EXPECT_EQ(child.Wait(std::chrono::seconds(60), TChildProcess::NoMemoryLimit).Status,
                       0);
             std::string received = ReadBytes("journal.log");
             EXPECT_TRUE(received.starts_with("avant\n"));
             return received.erase(0, std::string_view("avant\n").size());
         }},
    };
    for (const auto& c : cases) {
        const std::string received = c.Received();
        EXPECT_EQ(received.size(), expected.size()) << c.Description;
        EXPECT_TRUE(received == expected) << c.Description;
    }
}

// Names of two bytes a unit beside names of one, a long name before a short one: each row's
// names are decoded into the room of the row before, and each person keeps exactly its own.
TEST_F(TCliTest, RowsOfEitherWidthComeBackExactlyThroughTheTool) {
    const std::string rows = "Lef\xC3\xA8vre-Dubois-Martin\t\xC5\x92uvre\t1\n"
                             "A\tZo\xC3\xA9\t2\n"
                             "\xF0\x9F\x98\x80\t\t3\n";
    const std::string document =
        R"({"ownsObjects":true,"listHelper":[3],"items":[)"
        R"({"nom":"Lef\u00E8vre-Dubois-Martin","prenom":"\u0152uvre","age":1},)"
        R"({"nom":"A","prenom":"Zo\u00E9","age":2},{"nom":"\uD83D\uDE00","prenom":"","age":3},)"
        R"(null]})";
    EXPECT_EQ(RunTool({"serialiser", "liste.json"}, rows).Status, 0);
    EXPECT_EQ(ReadBytes("liste.json"), document);
    TResult lines = RunTool({"charger", "--lignes", "liste.json"});
    EXPECT_EQ(lines.Status, 0);
    EXPECT_EQ(lines.Out, "Lef\xC3\xA8vre-Dubois-Martin \xC5\x92uvre (1)\nA Zo\xC3\xA9 (2)\n"
                         "\xF0\x9F\x98\x80  (3)\n");
}

namespace {

// What the window's "Sérialiser en JSON" writes for rows typed into it, each name decoded as
// UTF-16 first.
std::string WindowsDocument(const std::vector<std::array<std::string, 2>>& names) {
    TMemoryWindow window("fenetre.json");
    int age = 0;
    for (const auto& [nom, prenom] : names)
        window.Create(FromUtf8(nom), FromUtf8(prenom), age++ % 151);
    window.Model().btnSerialiserClick();
    std::string bytes = ReadBytes("fenetre.json");
    fs::remove("fenetre.json");
    return bytes;
}

std::string Rows(const std::vector<std::array<std::string, 2>>& names, const char* lineEnd) {
    std::string rows;
    int age = 0;
    for (const auto& [nom, prenom] : names)
        rows += nom + "\t" + prenom + "\t" + std::to_string(age++ % 151) + lineEnd;
    return rows;
}

} // namespace

// A name is looked through eight bytes at a time, and kept one byte a unit where it can: every
// character outside ASCII must count wherever it falls, a word's first or last byte, or cut in
// two by the word's end. Each name comes after names of every length up to 128 bytes and is
// itself padded, so that it stands at every offset; the tool must write what the window writes,
// which decodes every name as UTF-16.
TEST_F(TCliTest, NamesOfEitherWidthGiveTheWindowsDocumentWhereverTheirBytesFall) {
    const std::string names[] = {"Martin",
                                 "L\xC3\xA9"
                                 "a",
                                 "\xC3\xA9",
                                 "\xC3\xBF\xC3\x80",
                                 "\xC5\x92uvre",
                                 "\xC2\x80-\xC2\xA0",
                                 "\xF0\x9F\x98\x80",
                                 ""};
    std::vector<std::array<std::string, 2>> persons;
    for (std::size_t padding = 0; padding <= 2 * 64; ++padding)
        for (const std::string& name : names)
            persons.push_back({std::string(padding, 'x'), std::string(padding % 9, 'y') + name});
    for (const char* lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        ASSERT_EQ(RunTool({"serialiser", "liste.json"}, Rows(persons, lineEnd)).Status, 0);
        EXPECT_TRUE(ReadBytes("liste.json") == WindowsDocument(persons));
    }
    // The last line may end without a line feed.
    ASSERT_EQ(RunTool({"serialiser", "liste.json"}, "A\tB\t0\nC\t\xC3\xA9\t1").Status, 0);
    EXPECT_EQ(ReadBytes("liste.json"), WindowsDocument({{"A", "B"}, {"C", "\xC3\xA9"}}));
}

// Bytes that look like a character below U+0100 but are not UTF-8 are refused, wherever they
// fall in a name.
TEST_F(TCliTest, IllFormedNamesAreRefusedWhereverTheirBytesFall) {
    const std::string broken[] = {"\xC3", "\xC3x",        "\xC0\x80",  "\xC1\xBF",
                                  "\x80", "\xC3\xC3\xA9", "\xE9t\xE9", "\xED\xA0\x80"};
    for (std::size_t padding = 0; padding <= 64; padding += 7) {
        for (const std::string& name : broken) {
            const std::string rows = "A\tB\t1\nx\t" + std::string(padding, 'y') + name + "\t2\n";
            WriteBytes("demo.json", "avant");
            TResult result = RunTool({"serialiser", "demo.json"}, rows);
            EXPECT_EQ(result.Status, 2) << padding;
            EXPECT_NE(result.Err.find("ligne 2 "), std::string::npos) << padding << result.Err;
            EXPECT_EQ(ReadBytes("demo.json"), "avant");
        }
    }
}

namespace {

// The tool reading its input a piece at a time, as from a pipe that gives at most `most` bytes
// at each read.
TResult RunToolInPieces(std::vector<std::string> args, const std::string& input, std::size_t most) {
    TResult result{};
    std::size_t at = 0;
    const TCliStreams streams{
        [] { return std::string("pas de lecture entière"); },
        [&result](std::string_view bytes) { result.Out += bytes; },
        [&result](std::string_view bytes) { result.Err += bytes; },
        false,
        [&](char* room, std::size_t size) {
            // Fewer bytes than the room only at the end, as the tool's reader promises.
            const std::size_t count = std::min(size, input.size() - at);
            std::size_t given = 0;
            while (given < count) {
                const std::size_t step = std::min(most, count - given);
                std::copy_n(input.data() + at + given, step, room + given);
                given += step;
            }
            at += given;
            return given;
        },
    };
    result.Status = RunCli(args, streams);
    return result;
}

} // namespace

// Rows read in pieces give the document that rows read whole give: a byte-order mark cut by a
// piece's end, lines and characters cut in two, a line longer than a piece's first room, and
// the last line without its line feed.
TEST_F(TCliTest, RowsReadInPiecesGiveTheDocumentOfRowsReadWhole) {
    const std::string longName(700'000, 'L');
    const std::string inputs[] = {
        "\xEF\xBB\xBF" + ThreePersons,
        ThreePersons + "Roux\tJ\xC3\xA9r\xC3\xB4me\t9",
        "A\t" + longName + "\t1\r\n\xC5\x92uvre\tZo\xC3\xA9\t2\n",
        "",
        "\xEF\xBB\xBF"
        "A\tB\t1",
    };
    for (const std::string& input : inputs) {
        ASSERT_EQ(RunTool({"serialiser", "entier.json"}, input).Status, 0);
        const std::string whole = ReadBytes("entier.json");
        for (const std::size_t most : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                       std::size_t{4096}, std::size_t{1} << 20}) {
            TResult result = RunToolInPieces({"serialiser", "morceaux.json"}, input, most);
            EXPECT_EQ(result.Status, 0) << most << ": " << result.Err;
            EXPECT_TRUE(ReadBytes("morceaux.json") == whole) << input.size() << " by " << most;
        }
    }
}

// A malformed row read in pieces names its line, counted over every piece, and the file stays.
TEST_F(TCliTest, AMalformedRowReadInPiecesNamesItsLine) {
    std::string rows;
    for (int i = 0; i < 30'000; ++i)
        rows += "Martin\tL\xC3\xA9"
                "a\t" +
                std::to_string(i % 151) + "\n";
    rows += "Martin\tPaul\n";
    WriteBytes("demo.json", "avant");
    TResult result = RunToolInPieces({"serialiser", "demo.json"}, rows, 4096);
    EXPECT_EQ(result.Status, 2);
    EXPECT_NE(result.Err.find("ligne 30001 "), std::string::npos) << result.Err;
    EXPECT_EQ(ReadBytes("demo.json"), "avant");
}

TEST_F(TCliTest, SerialiserTakesTheAgeBoxsWholeRangeAndEmptyInput) {
    // Both ends of the accepted range, 0 and 150, are here, and either name may be empty. The age
    // -0 is accepted and written as 0, whereas -1 is refused in the next test.
    EXPECT_EQ(RunTool({"serialiser", "a.json"}, "A\t\t0\n\tB\t150\nC\tD\t-0\n").Status, 0);
    EXPECT_EQ(
        ReadBytes("a.json"),
        R"({"ownsObjects":true,"listHelper":[3],"items":[{"nom":"A","prenom":"","age":0},{"nom":"","prenom":"B","age":150},{"nom":"C","prenom":"D","age":0},null]})");
    EXPECT_EQ(RunTool({"serialiser", "vide.json"}, "").Status, 0);
    EXPECT_EQ(ReadBytes("vide.json"), R"({"ownsObjects":true,"listHelper":[0],"items":[]})");
}

TEST_F(TCliTest, MalformedInputNamesTheLineAndLeavesTheFileUntouched) {
    const struct {
        const char* Description;
        std::string Input;
        const char* Line;
    } cases[] = {
        {"two fields", "A\tB\t1\nA\tB\n", "ligne 2 "},
        {"four fields", "A\tB\t1\t2\n", "ligne 1 "},
        {"age with letters", "A\tB\t1\nA\tB\t4x\n", "ligne 2 "},
        {"age beyond 32 bits", "A\tB\t2147483648\n", "ligne 1 "},
        {"age just above the age box's", "A\tB\t150\nC\tD\t151\n", "ligne 2 "},
        {"age just below the age box's", "A\tB\t0\nC\tD\t-1\n", "ligne 2 "},
        {"largest 32-bit age", "A\tB\t2147483647\n", "ligne 1 "},
        {"smallest 32-bit age", "A\tB\t1\nC\tD\t2\nE\tF\t-2147483648\n", "ligne 3 "},
        {"age with a plus", "A\tB\t+1\n", "ligne 1 "},
        {"empty age", "A\tB\t\n", "ligne 1 "},
        {"empty line inside", "A\tB\t1\n\nC\tD\t2\n", "ligne 2 "},
        {"invalid UTF-8", "A\tB\xFF\t1\n", "ligne 1 "},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", "avant");
        TResult result = RunTool({"serialiser", "demo.json"}, c.Input);
        EXPECT_EQ(result.Status, 2) << c.Description;
        EXPECT_NE(result.Err.find(c.Line), std::string::npos)
            << c.Description << ": " << result.Err;
        EXPECT_EQ(ReadBytes("demo.json"), "avant") << c.Description;
    }
}

TEST_F(TCliTest, ChargerReportsErrorsAsTheErrorBoxShowsThem) {
    WriteBytes("demo.json", R"({"items":"Martin"})");
    TResult refused = RunTool({"charger", "demo.json"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Out, "");
    EXPECT_EQ(
        refused.Err,
        "demo-json-cli : Interne : Impossible de convertir la valeur Martin pour l'affectation "
        "au champ items en type TObjectList<uPErsonne.TPersonne>.\n");

    WriteBytes("demo.json", "");
    EXPECT_EQ(RunTool({"charger", "demo.json"}).Err, "demo-json-cli : La valeur d'entr\xC3\xA9"
                                                     "e n'est pas un objet valide.\n");
}

namespace {

// What the tool had written when it offered to end, and with which status.
struct TEnding {
    int Calls = 0;
    int Status = -1;
    std::string OutThen;
};

TResult RunToolThatMayEnd(std::vector<std::string> args, const std::string& input,
                          TEnding& ending) {
    TResult result{};
    const TCliStreams streams{
        [&input] { return input; },
        [&result](std::string_view bytes) { result.Out += bytes; },
        [&result](std::string_view bytes) { result.Err += bytes; },
        false,
        {},
        [&](int status) {
            ++ending.Calls;
            ending.Status = status;
            ending.OutThen = result.Out;
        },
    };
    result.Status = RunCli(args, streams);
    return result;
}

} // namespace

// A process that ends where the tool offers it must have written everything: the offer comes
// once, after the whole output, only for a "charger" that succeeded.
TEST_F(TCliTest, ChargerOffersToEndOnlyOnceItsOutputIsWhole) {
    WriteBytes("liste.json", ThreePersonsDocument);
    WriteBytes("refus.json", R"({"items":"Martin"})");
    const struct {
        const char* Description;
        std::vector<std::string> Args;
        std::string Input;
        bool Offers;
    } cases[] = {
        {"a document", {"charger", "liste.json"}, "", true},
        {"lines", {"charger", "--lignes", "liste.json"}, "", true},
        {"the standard input", {"charger", "-"}, ThreePersonsDocument, true},
        {"a refused document", {"charger", "refus.json"}, "", false},
        {"no file", {"charger", "absent.json"}, "", false},
        {"a save", {"serialiser", "autre.json"}, ThreePersons, false},
        {"a wrong call", {"charger"}, "", false},
    };
    for (const auto& c : cases) {
        TEnding ending;
        const TResult result = RunToolThatMayEnd(c.Args, c.Input, ending);
        EXPECT_EQ(ending.Calls, c.Offers ? 1 : 0) << c.Description;
        if (!c.Offers)
            continue;
        EXPECT_EQ(ending.Status, 0) << c.Description;
        EXPECT_EQ(result.Status, 0) << c.Description;
        EXPECT_EQ(ending.OutThen, result.Out) << c.Description;
        EXPECT_FALSE(result.Out.empty()) << c.Description;
    }
}

TEST_F(TCliTest, ChargerWithoutAFileNamesItWithStatusThree) {
    fs::create_directory("dossier.json");
    // The link's target is never created. A missing name, a folder and a dangling link must all
    // count as no file.
    fs::create_symlink("absent", "lien.json");
    for (const char* name : {"absent.json", "dossier.json", "lien.json"}) {
        TResult result = RunTool({"charger", name});
        EXPECT_EQ(result.Status, 3) << name;
        EXPECT_EQ(result.Out, "") << name;
        EXPECT_EQ(result.Err, "demo-json-cli : aucun fichier \xC2\xAB " + std::string(name) +
                                  " \xC2\xBB \xC3\xA0 charger.\n");
    }
}

TEST_F(TCliTest, SaveErrorIsReportedWithStatusOne) {
    fs::create_directory("demo.json");
    TResult result = RunTool({"serialiser", "demo.json"}, "A\tB\t1\n");
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err.rfind("demo-json-cli : Impossible de cr\xC3\xA9"
                               "er le fichier \"",
                               0),
              0u)
        << result.Err;
}

TEST_F(TCliTest, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        TResult result = RunTool({option});
        EXPECT_EQ(result.Status, 0) << option;
        EXPECT_TRUE(result.Out.starts_with("Utilisation :\n")) << option;
        EXPECT_EQ(result.Err, "") << option;
    }
    TResult version = RunTool({"--version"});
    EXPECT_EQ(version.Status, 0);
    const std::string prefix = "demo-json-cli ";
    ASSERT_TRUE(version.Out.starts_with(prefix) && version.Out.ends_with('\n')) << version.Out;
    const std::string number =
        version.Out.substr(prefix.size(), version.Out.size() - prefix.size() - 1);
    EXPECT_TRUE(!number.empty() && std::isdigit(static_cast<unsigned char>(number.front())) &&
                number.find_first_not_of("0123456789.") == std::string::npos)
        << version.Out;
    EXPECT_EQ(version.Err, "");
    EXPECT_EQ(RunTool({"-V"}).Out, version.Out);
    EXPECT_EQ(RunTool({"--version", "--"}).Out, version.Out);
}

TEST_F(TCliTest, AWrongCallNamesTheMistakeThenPrintsTheUsage) {
    const struct {
        std::vector<std::string> Args;
        std::string Mistake;
    } cases[] = {
        {{}, "commande manquante"},
        {{"exporter", "x"}, "commande inconnue \xC2\xAB exporter \xC2\xBB"},
        {{"--aide"}, "option inconnue \xC2\xAB --aide \xC2\xBB"},
        {{"--help", "x"}, "option inconnue \xC2\xAB --help \xC2\xBB"},
        {{"charger"}, "argument FICHIER manquant pour charger"},
        {{"serialiser"}, "argument FICHIER manquant pour serialiser"},
        {{"charger", "--lignes"}, "argument FICHIER manquant pour charger"},
        {{"charger", "a", "b"}, "argument en trop \xC2\xAB b \xC2\xBB"},
        {{"serialiser", "a", "b"}, "argument en trop \xC2\xAB b \xC2\xBB"},
        {{"charger", "-x", "a", "b"}, "option inconnue \xC2\xAB -x \xC2\xBB"},
        {{"charger", "--lignes", "--lignes", "a"}, "option inconnue \xC2\xAB --lignes \xC2\xBB"},
        {{"-v"}, "option inconnue \xC2\xAB -v \xC2\xBB"},
        {{"-V", "x"}, "option inconnue \xC2\xAB -V \xC2\xBB"},
        {{"--"}, "commande manquante"},
        {{"--", "--help"}, "commande inconnue \xC2\xAB --help \xC2\xBB"},
        {{"charger", "--", "a", "b"}, "argument en trop \xC2\xAB b \xC2\xBB"},
        {{"charger", "--", "--lignes", "a"}, "argument en trop \xC2\xAB a \xC2\xBB"},
        {{"serialiser", "--"}, "argument FICHIER manquant pour serialiser"},
        {{"charger", "a", "-x"}, "argument en trop \xC2\xAB -x \xC2\xBB"},
    };
    const std::string usage = RunTool({"--help"}).Out;
    for (const auto& c : cases) {
        WriteBytes("a", "avant");
        TResult result = RunTool(c.Args, "A\tB\t1\n");
        EXPECT_EQ(result.Status, 2) << c.Mistake;
        EXPECT_EQ(result.Out, "") << c.Mistake;
        EXPECT_EQ(result.Err, "demo-json-cli : " + c.Mistake + "\n" + usage);
        EXPECT_EQ(ReadBytes("a"), "avant") << c.Mistake;
    }
}

TEST_F(TCliTest, DashStandsForTheStandardStreams) {
    const TCase calls[] = {
        {"serialiser to standard output", {"serialiser", "-"}, ThreePersons, ThreePersonsDocument},
        {"charger from standard input",
         {"charger", "-"},
         ThreePersonsDocument,
         ThreePersonsDocument},
        {"charger with a UTF-8 mark and a raw letter",
         {"charger", "--lignes", "-"},
         "\xEF\xBB\xBF{\"listHelper\":[1],\"items\":[{\"nom\":\"Zo\xC3\xA9\"}]}",
         "Zo\xC3\xA9  (0)\n"},
        {"charger of UTF-16 LE with its mark",
         {"charger", "--lignes", "-"},
         "\xFF\xFE" + Utf16Le(R"({"listHelper":[1],"items":[{"nom":"A","age":5}]})"),
         "A  (5)\n"},
        {"charger without mark: the ANSI code page",
         {"charger", "--lignes", "-"},
         "{\"listHelper\":[1],\"items\":[{\"nom\":\"Zo\xC3\xA9\"}]}",
         "Zo\xC3\x83\xC2\xA9  (0)\n"},
    };
    for (const TCase& call : calls) {
        ExpectOutput(call);
        EXPECT_FALSE(fs::exists("-")) << call.Description;
    }
}

// After "--" every argument is a command or a FILE, a name that begins with a dash too; a
// second "--" is such a name, and "-" still the standard stream.
TEST_F(TCliTest, TwoDashesEndTheOptions) {
    WriteBytes("-x.json", ThreePersonsDocument);
    WriteBytes("--lignes", ThreePersonsDocument);
    WriteBytes("--", ThreePersonsDocument);
    const std::string lines = "Martin Paul (42)\nDurand Zo\xC3\xA9 (7)\nPetit L\xC3\xA9"
                              "a (31)\n";
    const TCase calls[] = {
        {"a FILE that begins with a dash", {"charger", "--", "-x.json"}, "", ThreePersonsDocument},
        {"a FILE named as the option", {"charger", "--", "--lignes"}, "", ThreePersonsDocument},
        {"after the option", {"charger", "--lignes", "--", "-x.json"}, "", lines},
        {"before the command", {"--", "charger", "-x.json"}, "", ThreePersonsDocument},
        {"a second one is a FILE", {"charger", "--", "--"}, "", ThreePersonsDocument},
        {"the standard input", {"charger", "--", "-"}, ThreePersonsDocument, ThreePersonsDocument},
        {"the standard output", {"serialiser", "--", "-"}, ThreePersons, ThreePersonsDocument},
    };
    for (const TCase& call : calls)
        ExpectOutput(call);
    TResult saved = RunTool({"serialiser", "--", "-y.json"}, ThreePersons);
    EXPECT_EQ(saved.Status, 0) << saved.Err;
    EXPECT_EQ(ReadBytes("-y.json"), ThreePersonsDocument);
}

// A person reads a terminal: the document ends with a line break there, so that the shell's
// prompt starts on a line of its own. A file or a pipe gets the document's exact bytes.
TEST_F(TCliTest, OnlyATerminalGetsALineBreakAfterTheDocument) {
    const std::string empty = R"({"ownsObjects":true,"listHelper":[0],"items":[]})";
    WriteBytes("liste.json", ThreePersonsDocument);
    WriteBytes("vide.json", empty);
    const std::string lines = RunTool({"charger", "--lignes", "liste.json"}).Out;
    const TCase calls[] = {
        {"charger on a terminal", {"charger", "liste.json"}, "", ThreePersonsDocument + "\n", true},
        {"charger elsewhere", {"charger", "liste.json"}, "", ThreePersonsDocument},
        {"an empty list on a terminal", {"charger", "vide.json"}, "", empty + "\n", true},
        {"from the standard input on a terminal",
         {"charger", "-"},
         ThreePersonsDocument,
         ThreePersonsDocument + "\n",
         true},
        {"lines on a terminal", {"charger", "--lignes", "liste.json"}, "", lines, true},
        {"no lines on a terminal", {"charger", "--lignes", "vide.json"}, "", "", true},
        {"serialiser to a terminal",
         {"serialiser", "-"},
         ThreePersons,
         ThreePersonsDocument + "\n",
         true},
        {"serialiser elsewhere", {"serialiser", "-"}, ThreePersons, ThreePersonsDocument},
        {"serialiser to a file, on a terminal", {"serialiser", "a.json"}, ThreePersons, "", true},
    };
    ASSERT_FALSE(lines.empty());
    for (const TCase& call : calls)
        ExpectOutput(call);
    EXPECT_EQ(ReadBytes("a.json"), ThreePersonsDocument);
}

TEST_F(TCliTest, FailingStandardStreamsEndWithStatusOneAndTheFileUntouched) {
    const TCliStreams failing{
        []() -> std::string {
            throw EStandardStreamError(u"Impossible de lire l'entr\u00E9e standard. Bad");
        },
        [](std::string_view) {
            throw EStandardStreamError(u"Erreur d'\u00E9criture sur la sortie standard. Bad");
        },
        [](std::string_view) {},
    };
    WriteBytes("demo.json", ThreePersonsDocument);
    std::string err;
    // The error output has to keep working here, since it is where the failure is reported; only
    // input and standard output throw.
    const TCliStreams streams{failing.ReadInput, failing.WriteOutput,
                              [&err](std::string_view bytes) {
                                  err += bytes;
                              }};
    // The first two calls fail while reading and the others while writing. In the first, the
    // existing document must survive because the input fails before the file is replaced.
    for (auto args : std::vector<std::vector<std::string>>{{"serialiser", "demo.json"},
                                                           {"charger", "-"},
                                                           {"charger", "demo.json"},
                                                           {"charger", "--lignes", "demo.json"},
                                                           {"--version"}}) {
        err.clear();
        EXPECT_EQ(RunCli(args, streams), 1) << args.front();
        // The thrown texts end in "Bad" without a full stop; the full stop and newline are added
        // when the error is reported.
        EXPECT_TRUE(err.ends_with(" standard. Bad.\n")) << err;
        EXPECT_EQ(ReadBytes("demo.json"), ThreePersonsDocument);
    }
}

// Every file of the conformance suite, through the real executable: a document or a
// message, never a crash or a hang.
class TCliConformanceTest : public TConformanceSuiteTest {};

TEST_F(TCliConformanceTest, EveryParsingFileEndsWithStatusZeroOrOne) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(ConformanceSuiteFolder())) {
        // A hang is cut after 20 seconds and timeout then exits with 124, which the status check
        // below rejects.
        std::string command = "timeout 20 '" DEMO_CLI_PATH "' charger '" + entry.path().string() +
                              "' >/dev/null 2>&1";
        int raw = std::system(command.c_str());
        // A crash shows either as a death by signal, caught here, or as a shell status of 128 plus
        // the signal number, caught by the next check.
        ASSERT_TRUE(WIFEXITED(raw)) << entry.path();
        int status = WEXITSTATUS(raw);
        EXPECT_TRUE(status == 0 || status == 1) << entry.path() << " ended with " << status;
        ++files;
    }
    // Without this count, an empty or incomplete suite folder would let the loop pass having
    // checked little or nothing.
    EXPECT_GT(files, 300);
}
