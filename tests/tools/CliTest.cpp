#include "CliApp.h"
#include "EStandardStreamError.h"
#include "support/ConformanceSuite.h"
#include "support/Files.h"
#include "support/TTempFolder.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct TResult {
    int Status;
    std::string Out;
    std::string Err;
};

TResult RunTool(std::vector<std::string> args, const std::string& input = "") {
    TResult result{};
    const TCliStreams streams{
        [&input] { return input; },
        [&result](std::string_view bytes) { result.Out += bytes; },
        [&result](std::string_view bytes) { result.Err += bytes; },
    };
    result.Status = RunCli(args, streams);
    return result;
}

class TCliTest : public ::testing::Test {
protected:
    TTempFolder FFolder;
};

const std::string ThreePersons = "Martin\tPaul\t42\nDurand\tZo\xC3\xA9\t7\r\nPetit\tL\xC3\xA9"
                                 "a\t31\n";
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

} // namespace

TEST_F(TCliTest, SerialiserWritesTheDocumentAndChargerReadsItBack) {
    TResult saved = RunTool({"serialiser", "liste.json"}, "\xEF\xBB\xBF" + ThreePersons);
    EXPECT_EQ(saved.Status, 0);
    EXPECT_EQ(saved.Out + saved.Err, "");
    EXPECT_EQ(ReadBytes("liste.json"), ThreePersonsDocument);

    TResult loaded = RunTool({"charger", "liste.json"});
    EXPECT_EQ(loaded.Status, 0);
    EXPECT_EQ(loaded.Out, ThreePersonsDocument);
    EXPECT_EQ(loaded.Err, "");

    TResult lines = RunTool({"charger", "--lignes", "liste.json"});
    EXPECT_EQ(lines.Status, 0);
    EXPECT_EQ(lines.Out, "Martin Paul (42)\nDurand Zo\xC3\xA9 (7)\nPetit L\xC3\xA9"
                         "a (31)\n");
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

TEST_F(TCliTest, SerialiserTakesTheAgeBoxsWholeRangeAndEmptyInput) {
    EXPECT_EQ(RunTool({"serialiser", "a.json"}, "A\t\t0\n\tB\t150\nC\tD\t-0\n").Status, 0);
    EXPECT_EQ(
        ReadBytes("a.json"),
        R"({"ownsObjects":true,"listHelper":[3],"items":[{"nom":"A","prenom":"","age":0},{"nom":"","prenom":"B","age":150},{"nom":"C","prenom":"D","age":0},null]})");
    EXPECT_EQ(RunTool({"serialiser", "vide.json"}, "").Status, 0);
    EXPECT_EQ(ReadBytes("vide.json"), R"({"ownsObjects":true,"listHelper":[0],"items":[]})");
}

TEST_F(TCliTest, MalformedInputNamesTheLineAndLeavesTheFileUntouched) {
    struct TCase {
        const char* Name;
        std::string Input;
        const char* Line;
    };
    const TCase cases[] = {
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
    for (const TCase& c : cases) {
        WriteBytes("demo.json", "avant");
        TResult result = RunTool({"serialiser", "demo.json"}, c.Input);
        EXPECT_EQ(result.Status, 2) << c.Name;
        EXPECT_NE(result.Err.find(c.Line), std::string::npos) << c.Name << ": " << result.Err;
        EXPECT_EQ(ReadBytes("demo.json"), "avant") << c.Name;
    }
}

TEST_F(TCliTest, ChargerReportsErrorsAsTheErrorBoxShowsThem) {
    WriteBytes("demo.json", R"({"items":"Martin"})");
    TResult refused = RunTool({"charger", "demo.json"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Out, "");
    EXPECT_EQ(refused.Err, "Interne : Impossible de convertir la valeur Martin pour l'affectation "
                           "au champ items en type TObjectList<uPErsonne.TPersonne>.\n");

    WriteBytes("demo.json", "");
    EXPECT_EQ(RunTool({"charger", "demo.json"}).Err, "La valeur d'entr\xC3\xA9"
                                                     "e n'est pas un objet valide.\n");
}

TEST_F(TCliTest, ChargerWithoutAFileNamesItWithStatusThree) {
    fs::create_directory("dossier.json");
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
    EXPECT_EQ(result.Err.rfind("Impossible de cr\xC3\xA9"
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
}

TEST_F(TCliTest, AWrongCallNamesTheMistakeThenPrintsTheUsage) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Mistake;
    };
    const TCase cases[] = {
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
    };
    const std::string usage = RunTool({"--help"}).Out;
    for (const TCase& c : cases) {
        WriteBytes("a", "avant");
        TResult result = RunTool(c.Args, "A\tB\t1\n");
        EXPECT_EQ(result.Status, 2) << c.Mistake;
        EXPECT_EQ(result.Out, "") << c.Mistake;
        EXPECT_EQ(result.Err, "demo-json-cli : " + c.Mistake + "\n" + usage);
        EXPECT_EQ(ReadBytes("a"), "avant") << c.Mistake;
    }
}

TEST_F(TCliTest, DashStandsForTheStandardStreams) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Args;
        std::string Input;
        std::string Out;
    };
    const TCase cases[] = {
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
    for (const TCase& c : cases) {
        TResult result = RunTool(c.Args, c.Input);
        EXPECT_EQ(result.Status, 0) << c.Name << ": " << result.Err;
        EXPECT_EQ(result.Out, c.Out) << c.Name;
        EXPECT_EQ(result.Err, "") << c.Name;
        EXPECT_FALSE(fs::exists("-")) << c.Name;
    }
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
    const TCliStreams streams{failing.ReadInput, failing.WriteOutput,
                              [&err](std::string_view bytes) {
                                  err += bytes;
                              }};
    for (auto args : std::vector<std::vector<std::string>>{{"serialiser", "demo.json"},
                                                           {"charger", "-"},
                                                           {"charger", "demo.json"},
                                                           {"charger", "--lignes", "demo.json"},
                                                           {"--version"}}) {
        err.clear();
        EXPECT_EQ(RunCli(args, streams), 1) << args.front();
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
        std::string command = "timeout 20 '" DEMO_CLI_PATH "' charger '" + entry.path().string() +
                              "' >/dev/null 2>&1";
        int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << entry.path();
        int status = WEXITSTATUS(raw);
        EXPECT_TRUE(status == 0 || status == 1) << entry.path() << " ended with " << status;
        ++files;
    }
    EXPECT_GT(files, 300);
}
