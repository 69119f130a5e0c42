// The tool's conventions as a shell sees them: its real standard streams, redirected to
// devices, folders, closed descriptors and pipes whose reader went away.
#include "support/Files.h"
#include "support/TChildProcess.h"
#include "support/TTempFolder.h"

#include <clocale>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <locale.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

const std::string Tool = "'" DEMO_CLI_PATH "'";
constexpr std::chrono::seconds Deadline{30};
constexpr long MemoryCeilingKilobytes = 1L << 20;

const std::string Document =
    R"({"ownsObjects":true,"listHelper":[1],"items":[{"nom":"Durand","prenom":"Zo\u00E9","age":7}]})";
const std::string Persons = "Durand\tZo\xC3\xA9\t7\n";

struct TResult {
    int Status;
    std::string Out;
    std::string Err;
};

// Runs a bash command line in the current folder; `{}` in it stands for the tool.
TResult RunShell(std::string line) {
    for (std::size_t at; (at = line.find("{}")) != std::string::npos;)
        line.replace(at, 2, Tool);
    TChildProcess child("/bin/bash", {"-c", line}, "sortie", "erreurs");
    const TChildProcess::TOutcome outcome = child.Wait(Deadline, MemoryCeilingKilobytes);
    EXPECT_TRUE(outcome.Ended) << line;
    return {outcome.Status, ReadBytes("sortie"), ReadBytes("erreurs")};
}

// Runs a bash command line with one of its standard streams (`stream`) on a terminal and the
// other in a file, reading the terminal until the last writer closes it. The terminal is raw:
// the bytes come as they were written, with no carriage return added before a line feed.
// Nothing where no terminal can be had.
std::optional<TResult> RunOnTerminal(std::string line, int stream = STDOUT_FILENO) {
    for (std::size_t at; (at = line.find("{}")) != std::string::npos;)
        line.replace(at, 2, Tool);
    int master = -1;
    int terminal = -1;
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master, &terminal, nullptr, &raw, nullptr) != 0)
        return std::nullopt;
    const int other = stream == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO;
    const char* otherFile = other == STDOUT_FILENO ? "sortie" : "erreurs";
    TChildProcess child([&] {
        const int file = open(otherFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (dup2(terminal, stream) < 0 || dup2(file, other) < 0)
            return TChildProcess::Threw;
        close(master);
        close(terminal);
        close(file);
        execl("/bin/bash", "bash", "-c", line.c_str(), nullptr);
        return TChildProcess::Threw;
    });
    close(terminal);
    std::string shown;
    char buffer[4096];
    for (pollfd ready{master, POLLIN, 0}; poll(&ready, 1, 30'000) > 0;) {
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0)
            break;
        shown.append(buffer, static_cast<std::size_t>(count));
    }
    close(master);
    const TChildProcess::TOutcome outcome = child.Wait(Deadline, MemoryCeilingKilobytes);
    EXPECT_TRUE(outcome.Ended) << line;
    if (stream == STDOUT_FILENO)
        return TResult{outcome.Status, shown, ReadBytes(otherFile)};
    return TResult{outcome.Status, ReadBytes(otherFile), shown};
}

// A document far larger than a pipe's buffer, so that writing it meets a gone reader.
std::string LargeDocument() {
    std::string persons;
    for (int i = 0; i < 20000; ++i)
        persons += "Durand\tZo\xC3\xA9\t7\n";
    return persons;
}

class TCliProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes("demo.json", Document);
        WriteBytes("personnes.tsv", Persons);
        WriteBytes("beaucoup.tsv", LargeDocument());
    }
    TTempFolder FFolder;
};

// A French locale in ISO-8859-1, which no system has unless asked, made in the test's folder
// from the locales package's sources: what LOCPATH must name, or nothing where it cannot be made.
std::optional<std::string> MadeLatin1Locale() {
    const std::string folder = std::filesystem::absolute("locales");
    std::filesystem::create_directory(folder);
    if (RunShell("localedef -i fr_FR -f ISO-8859-1 '" + folder + "/fr_FR.ISO-8859-1'").Status != 0)
        return std::nullopt;
    return folder;
}

bool HasLocale(const char* name) {
    locale_t locale = ::newlocale(LC_ALL_MASK, name, nullptr);
    if (locale == nullptr)
        return false;
    ::freelocale(locale);
    return true;
}

} // namespace

TEST_F(TCliProcessTest, EveryStandardStreamFailureIsReported) {
    struct TCase {
        const char* Line;
        int Status;
        std::string Out;
        std::string Err;
    };
    const std::string full = "demo-json-cli : Erreur d'\xC3\xA9"
                             "criture sur la sortie standard. No space left on device.\n";
    const std::string unreadable = "demo-json-cli : Impossible de lire l'entr\xC3\xA9"
                                   "e standard. ";
    const TCase cases[] = {
        {"{} charger demo.json > /dev/full", 1, "", full},
        {"{} charger --lignes demo.json > /dev/full", 1, "", full},
        {"{} serialiser - < personnes.tsv > /dev/full", 1, "", full},
        {"{} --version > /dev/full", 1, "", full},
        {"{} --help > /dev/full", 1, "", full},
        {"{} serialiser demo.json < .", 1, "", unreadable + "Is a directory.\n"},
        {"{} serialiser demo.json <&-", 1, "", unreadable + "Bad file descriptor.\n"},
        {"{} charger - < .", 1, "", unreadable + "Is a directory.\n"},
        {"{} serialiser - < personnes.tsv | cat", 0, Document, ""},
        {"{} charger - < demo.json | cat", 0, Document, ""},
        {"{} charger --lignes - < demo.json", 0, "Durand Zo\xC3\xA9 (7)\n", ""},
        // A reader that went away ends the tool by the signal, as it does any program...
        {"set -o pipefail; {} serialiser - < beaucoup.tsv | true", 128 + SIGPIPE, "", ""},
        // ...and, the signal ignored, with status 1 and no word.
        {"trap '' PIPE; set -o pipefail; {} serialiser - < beaucoup.tsv | true", 1, "", ""},
    };
    for (const TCase& c : cases) {
        TResult result = RunShell(std::string("export LC_ALL=C.UTF-8; ") + c.Line);
        EXPECT_EQ(result.Status, c.Status) << c.Line;
        EXPECT_EQ(result.Out, c.Out) << c.Line;
        EXPECT_EQ(result.Err, c.Err) << c.Line;
        EXPECT_EQ(ReadBytes("demo.json"), Document) << c.Line;
        EXPECT_FALSE(std::filesystem::exists("-")) << c.Line;
    }
}

// The system's part of a message follows the user's language; the document does not.
TEST_F(TCliProcessTest, SystemTextsFollowTheLocaleAndTheDocumentDoesNot) {
    struct TCase {
        const char* Locale;
        const char* IsADirectory;
    };
    for (const TCase& c :
         {TCase{"C.UTF-8", "Is a directory"}, TCase{"fr_FR.UTF-8", "est un dossier"}}) {
        if (!HasLocale(c.Locale)) {
            std::cout << "[  SKIPPED ] locale " << c.Locale
                      << " absent: scripts/install-deps creates it\n";
            continue;
        }
        const std::string locale = std::string("export LC_ALL=") + c.Locale + "; ";
        TResult refused = RunShell(locale + "{} serialiser demo.json < .");
        EXPECT_EQ(refused.Status, 1) << c.Locale;
        EXPECT_EQ(refused.Err, "demo-json-cli : Impossible de lire l'entr\xC3\xA9"
                               "e standard. " +
                                   std::string(c.IsADirectory) + ".\n");
        EXPECT_EQ(
            RunShell(locale + "{} serialiser 'd\xC3\xA9j\xC3\xA0.json' < personnes.tsv").Status, 0);
        EXPECT_EQ(ReadBytes("d\xC3\xA9j\xC3\xA0.json"), Document) << c.Locale;
        TResult loaded = RunShell(locale + "{} charger --lignes 'd\xC3\xA9j\xC3\xA0.json'");
        EXPECT_EQ(loaded.Out, "Durand Zo\xC3\xA9 (7)\n") << c.Locale;
    }
}

// On a terminal the document ends with a line break, so that the shell's prompt starts on a
// line of its own; through a pipe it keeps its exact bytes, whatever reads the pipe.
TEST_F(TCliProcessTest, OnATerminalTheDocumentEndsWithALineBreak) {
    struct TCase {
        const char* Line;
        std::string Shown;
    };
    const TCase cases[] = {
        {"{} charger demo.json", Document + "\n"},
        {"{} charger - < demo.json", Document + "\n"},
        {"{} serialiser - < personnes.tsv", Document + "\n"},
        {"{} charger --lignes demo.json", "Durand Zo\xC3\xA9 (7)\n"},
        {"{} charger demo.json | wc -c", std::to_string(Document.size()) + "\n"},
        {"{} serialiser - < personnes.tsv > copie.json; cat copie.json", Document},
    };
    for (const TCase& c : cases) {
        const std::optional<TResult> shown = RunOnTerminal(c.Line);
        if (!shown)
            GTEST_SKIP() << "no terminal can be opened here (/dev/ptmx)";
        const TResult& result = *shown;
        EXPECT_EQ(result.Status, 0) << c.Line;
        EXPECT_EQ(result.Out, c.Shown) << c.Line;
        EXPECT_EQ(result.Err, "") << c.Line;
    }
}

// Under a locale whose encoding is not UTF-8 the system's text inside a message (ENOSPC's, in
// French "Aucun espace disponible sur le p\xE9riph\xE9rique") is read in that encoding: the
// message is well-formed UTF-8 in a file, and all of it in the locale's encoding on a terminal.
// A terminal under UTF-8 or under the C locale, whose ASCII says nothing of the terminal, gets
// UTF-8.
TEST_F(TCliProcessTest, AMessageIsInOneEncodingWhateverTheLocale) {
    const std::optional<std::string> locales = MadeLatin1Locale();
    if (!locales)
        GTEST_SKIP() << "localedef cannot make fr_FR.ISO-8859-1 here (the locales package)";
    // Given to the tool alone: the shell itself would not find the locale.
    const std::string latin1 = "env LOCPATH='" + *locales + "' LC_ALL=fr_FR.ISO-8859-1 ";
    const std::string full = "{} serialiser - < personnes.tsv > /dev/full";
    const TResult inFile = RunShell(latin1 + full);
    if (inFile.Err.find("No space left") != std::string::npos)
        GTEST_SKIP() << "no French texts of the C library here (the libc-l10n package)";
    EXPECT_EQ(inFile.Status, 1);
    EXPECT_EQ(inFile.Err, "demo-json-cli : Erreur d'\xC3\xA9"
                          "criture sur la sortie standard. Aucun espace disponible sur le "
                          "p\xC3\xA9riph\xC3\xA9rique.\n");
    const struct {
        const char* Description;
        std::string Line;
        std::string Sent;
    } cases[] = {
        {"ISO-8859-1", latin1 + full,
         "demo-json-cli : Erreur d'\xE9"
         "criture sur la sortie standard. Aucun espace disponible sur le p\xE9riph\xE9rique.\n"},
        {"ISO-8859-1, a character it lacks", latin1 + "{} charger 'x\xE2\x82\xAC.json'",
         "demo-json-cli : aucun fichier \xAB x?.json \xBB \xE0 charger.\n"},
        {"UTF-8", "env LC_ALL=C.UTF-8 " + full,
         "demo-json-cli : Erreur d'\xC3\xA9"
         "criture sur la sortie standard. No space left on device.\n"},
        {"the C locale", "env LC_ALL=C " + full,
         "demo-json-cli : Erreur d'\xC3\xA9"
         "criture sur la sortie standard. No space left on device.\n"},
    };
    for (const auto& c : cases) {
        const std::optional<TResult> sent = RunOnTerminal(c.Line, STDERR_FILENO);
        if (!sent)
            GTEST_SKIP() << "no terminal can be opened here (/dev/ptmx)";
        EXPECT_EQ(sent->Err, c.Sent) << c.Description;
    }
}
