#include "CliApp.h"
#include "support/ConformanceSuite.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result RunTool(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = RunCli(args, in, out, err);
    return {status, out.str(), err.str()};
}

class CliTest : public ::testing::Test {
protected:
    TempFolder folder;
};

const std::string ThreePersons = "Martin\tPaul\t42\nDurand\tZo\xC3\xA9\t7\r\nPetit\tL\xC3\xA9"
                                 "a\t31\n";
const std::string ThreePersonsDocument =
    R"({"ownsObjects":true,"listHelper":[3],"items":[{"nom":"Martin","prenom":"Paul","age":42},)"
    R"({"nom":"Durand","prenom":"Zo\u00E9","age":7},{"nom":"Petit","prenom":"L\u00E9a","age":31},null]})";

} // namespace

TEST_F(CliTest, SerialiserWritesTheDocumentAndChargerReadsItBack) {
    Result saved = RunTool({"serialiser", "liste.json"}, "\xEF\xBB\xBF" + ThreePersons);
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out + saved.err, "");
    EXPECT_EQ(ReadBytes("liste.json"), ThreePersonsDocument);

    Result loaded = RunTool({"charger", "liste.json"});
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.out, ThreePersonsDocument);
    EXPECT_EQ(loaded.err, "");

    Result lines = RunTool({"charger", "--lignes", "liste.json"});
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(lines.out, "Martin Paul (42)\nDurand Zo\xC3\xA9 (7)\nPetit L\xC3\xA9"
                         "a (31)\n");
}

TEST_F(CliTest, SerialiserTakesAnyThirtyTwoBitAgeAndEmptyInput) {
    EXPECT_EQ(RunTool({"serialiser", "a.json"}, "A\t\t-2147483648\n\tB\t2147483647").status, 0);
    EXPECT_EQ(
        ReadBytes("a.json"),
        R"({"ownsObjects":true,"listHelper":[2],"items":[{"nom":"A","prenom":"","age":-2147483648},{"nom":"","prenom":"B","age":2147483647}]})");
    EXPECT_EQ(RunTool({"serialiser", "vide.json"}, "").status, 0);
    EXPECT_EQ(ReadBytes("vide.json"), R"({"ownsObjects":true,"listHelper":[0],"items":[]})");
}

TEST_F(CliTest, MalformedInputNamesTheLineAndLeavesTheFileUntouched) {
    struct Case {
        const char* name;
        std::string input;
        const char* line;
    };
    const Case cases[] = {
        {"two fields", "A\tB\t1\nA\tB\n", "ligne 2 "},
        {"four fields", "A\tB\t1\t2\n", "ligne 1 "},
        {"age with letters", "A\tB\t1\nA\tB\t4x\n", "ligne 2 "},
        {"age out of range", "A\tB\t2147483648\n", "ligne 1 "},
        {"age with a plus", "A\tB\t+1\n", "ligne 1 "},
        {"empty age", "A\tB\t\n", "ligne 1 "},
        {"empty line inside", "A\tB\t1\n\nC\tD\t2\n", "ligne 2 "},
        {"invalid UTF-8", "A\tB\xFF\t1\n", "ligne 1 "},
    };
    for (const Case& c : cases) {
        WriteBytes("demo.json", "avant");
        Result result = RunTool({"serialiser", "demo.json"}, c.input);
        EXPECT_EQ(result.status, 2) << c.name;
        EXPECT_NE(result.err.find(c.line), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(ReadBytes("demo.json"), "avant") << c.name;
    }
}

TEST_F(CliTest, ChargerReportsErrorsAsTheErrorBoxShowsThem) {
    WriteBytes("demo.json", R"({"items":"Martin"})");
    Result refused = RunTool({"charger", "demo.json"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "Interne : Impossible de convertir la valeur Martin pour l'affectation "
                           "au champ items en type TObjectList<uPErsonne.TPersonne>.\n");

    WriteBytes("demo.json", "");
    EXPECT_EQ(RunTool({"charger", "demo.json"}).err, "La valeur d'entr\xC3\xA9"
                                                     "e n'est pas un objet valide.\n");
}

TEST_F(CliTest, ChargerWithoutAFileSaysNothing) {
    fs::create_directory("dossier.json");
    fs::create_symlink("absent", "lien.json");
    for (const char* name : {"absent.json", "dossier.json", "lien.json"}) {
        Result result = RunTool({"charger", name});
        EXPECT_EQ(result.status, 3) << name;
        EXPECT_EQ(result.out + result.err, "") << name;
    }
}

TEST_F(CliTest, SaveErrorIsReportedWithStatusOne) {
    fs::create_directory("demo.json");
    Result result = RunTool({"serialiser", "demo.json"}, "A\tB\t1\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("Impossible de cr\xC3\xA9"
                               "er le fichier \"",
                               0),
              0u)
        << result.err;
}

TEST_F(CliTest, UsageErrorsPrintTheFrenchUsage) {
    for (auto args : std::vector<std::vector<std::string>>{{},
                                                           {"charger"},
                                                           {"serialiser"},
                                                           {"exporter", "x"},
                                                           {"charger", "--lignes"},
                                                           {"charger", "-x", "a", "b"}}) {
        Result result = RunTool(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("Utilisation"), std::string::npos);
    }
}

// Every file of the conformance suite, through the real executable: a document or a
// message, never a crash or a hang.
class CliConformanceTest : public ConformanceSuiteTest {};

TEST_F(CliConformanceTest, EveryParsingFileEndsWithStatusZeroOrOne) {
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
