// Huge and hostile files through the real demo-json-cli: each ends with the document, a
// message or nothing, well before its deadline, and within ten times the file's size in
// memory beyond what the tool needs for an empty list.
#include "support/Files.h"
#include "support/Repeated.h"
#include "support/TChildProcess.h"
#include "support/TTempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#define DEMO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEMO_SANITIZED 1
#endif
#endif

namespace {

#ifdef DEMO_SANITIZED
// The sanitizers make the tool several times slower and its memory meaningless: the same
// shapes, a tenth of the size, and no memory bound.
constexpr std::size_t Scale = 10;
constexpr bool MeasuresMemory = false;
#else
constexpr std::size_t Scale = 1;
constexpr bool MeasuresMemory = true;
#endif

// Hangs and runaway allocations are stopped here; a sane run ends far sooner.
constexpr std::chrono::seconds BigFileDeadline{120};
constexpr std::chrono::seconds SmallFileDeadline{10};
constexpr long MemoryCeilingKilobytes = 4L << 20;
// The tool's own needs vary by a few pages from run to run.
constexpr long SlackKilobytes = 1024;
// What a file that is not a regular file may cost, having no size to measure against.
constexpr long SpecialFileKilobytes = 256L << 10;

const std::string NotAnObject = "demo-json-cli : La valeur d'entrée n'est pas un objet valide.\n";
const std::string NoFile =
    "demo-json-cli : aucun fichier \xC2\xAB demo.json \xC2\xBB \xC3\xA0 charger.\n";
const std::string NoMapping = "demo-json-cli : Aucun mappage pour le caractère Unicode n'existe "
                              "dans la page de code multi-octet cible.\n";

struct TCharged {
    TChildProcess::TOutcome Outcome;
    long PeakKilobytes = 0;
    std::string Out;
    std::string Err;
};

std::string ReadAndRemove(const std::string& file) {
    std::string bytes = ReadBytes(file);
    fs::remove(file);
    return bytes;
}

// "demo-json-cli charger FILE", with its peak memory measured.
TCharged Charger(const std::string& file, std::chrono::seconds deadline,
                 long memoryKilobytes = MemoryCeilingKilobytes) {
    TChildProcess child(DEMO_PEAK_MEMORY_PATH, {"peak.txt", DEMO_CLI_PATH, "charger", file},
                        "out.txt", "err.txt");
    EXPECT_TRUE(child.Started());
    TCharged result{child.Wait(deadline, memoryKilobytes), 0, {}, {}};
    std::istringstream(ReadAndRemove("peak.txt")) >> result.PeakKilobytes;
    result.Out = ReadAndRemove("out.txt");
    result.Err = ReadAndRemove("err.txt");
    return result;
}

std::string Describe(const TCharged& result) {
    std::string text = result.Outcome.Ended
                           ? "ended with status " + std::to_string(result.Outcome.Status)
                       : result.Outcome.TooMuchMemory ? "was killed for its memory"
                                                      : "was killed at its deadline";
    return text + ", peak " + std::to_string(result.PeakKilobytes) +
           " KB, error output: " + result.Err.substr(0, 200);
}

class THostileCliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TTempFolder folder;
        WriteBytes("demo.json", R"({"ownsObjects":true,"listHelper":[0],"items":[]})");
        BaselineKilobytes = Charger("demo.json", SmallFileDeadline).PeakKilobytes;
    }

    // The run ended by itself with `status`, and its memory stayed within ten times the
    // file's size beyond the tool's own.
    static void ExpectSane(const TCharged& result, int status, std::uintmax_t fileSize) {
        EXPECT_TRUE(result.Outcome.Ended) << Describe(result);
        EXPECT_EQ(result.Outcome.Status, status) << Describe(result);
        if (MeasuresMemory) {
            EXPECT_LE(result.PeakKilobytes,
                      BaselineKilobytes + SlackKilobytes + static_cast<long>(10 * fileSize / 1024))
                << "file of " << fileSize << " bytes; " << Describe(result);
        }
    }

    static void ExpectMessage(const TCharged& result, const std::string& message,
                              std::uintmax_t fileSize) {
        ExpectSane(result, 1, fileSize);
        EXPECT_EQ(result.Err, message);
        EXPECT_EQ(result.Out, "");
    }

    static inline long BaselineKilobytes = 0;
    TTempFolder FFolder;
};

// The document of `count` (at least one) persons, exactly as the tool writes it: every slot of a
// list grown by appending, the empty ones included.
std::string PersonsDocument(std::size_t count) {
    std::size_t capacity = 1;
    while (capacity < count)
        capacity *= 2;
    std::string document =
        R"({"ownsObjects":true,"listHelper":[)" + std::to_string(count) + R"(],"items":[)";
    document.reserve(count * 72 + capacity * 5);
    for (std::size_t i = 0; i < count; ++i) {
        document += i == 0 ? "" : ",";
        document += R"({"nom":"Martin-Durand )" + std::to_string(i) +
                    R"(","prenom":"Zo\u00E9 L\u00E9a","age":)" + std::to_string(i % 151) + "}";
    }
    for (std::size_t i = count; i < capacity; ++i)
        document += ",null";
    return document + "]}";
}

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes;
    for (char c : ascii) {
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}

} // namespace

TEST_F(THostileCliTest, MillionPersonsLoadAndComeBackUnchanged) {
    const std::string document = PersonsDocument(1'000'000 / Scale);
    WriteBytes("demo.json", document);
    TCharged result = Charger("demo.json", BigFileDeadline);
    ExpectSane(result, 0, document.size());
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out.size(), document.size());
    EXPECT_TRUE(result.Out == document) << "the document written back differs";
}

TEST_F(THostileCliTest, HundredMegabyteStringLoadsAndComesBack) {
    const std::string name(100'000'000 / Scale, 'a');
    const std::string text = R"({"items":[{"nom":")" + name + R"("}],"listHelper":[1]})";
    WriteBytes("demo.json", text);
    TCharged result = Charger("demo.json", BigFileDeadline);
    ExpectSane(result, 0, text.size());
    EXPECT_TRUE(result.Out == R"({"ownsObjects":false,"listHelper":[1],"items":[{"nom":")" + name +
                                  R"(","prenom":"","age":0}]})")
        << "the document written back differs";
}

TEST_F(THostileCliTest, DeepNestingEndsWithADocumentOrAMessage) {
    const std::size_t depth = 1'000'000 / Scale;
    struct TCase {
        const char* Description;
        std::string Text;
        int Status;
        std::string Out;
        std::string Err;
    };
    const TCase cases[] = {
        {"a million opening brackets", std::string(depth, '['), 1, "", NotAnObject},
        {"a million opening objects", Repeated(R"({"a":)", depth), 1, "", NotAnObject},
        {"a million closed arrays", std::string(depth, '[') + std::string(depth, ']'), 1, "",
         NotAnObject},
        {"deep arrays in an ignored member",
         R"({"x":)" + std::string(depth, '[') + std::string(depth, ']') + "}", 0,
         R"({"ownsObjects":false,"listHelper":[0],"items":[]})", ""},
        {"deep objects in an ignored member",
         R"({"x":)" + Repeated(R"({"a":)", depth) + "0" + std::string(depth, '}') + "}", 0,
         R"({"ownsObjects":false,"listHelper":[0],"items":[]})", ""},
        {"deep arrays as an element of items",
         R"({"items":[)" + std::string(depth, '[') + std::string(depth, ']') + "]}", 1, "",
         "demo-json-cli : Impossible de convertir la valeur  en TPersonne. Vous pouvez utiliser un "
         "extrait de "
         "code défini par l'utilisateur.\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        WriteBytes("demo.json", c.Text);
        TCharged result = Charger("demo.json", BigFileDeadline);
        ExpectSane(result, c.Status, c.Text.size());
        EXPECT_EQ(result.Out, c.Out);
        EXPECT_EQ(result.Err, c.Err);
    }
}

TEST_F(THostileCliTest, RandomBytesGiveAMessage) {
    struct TCase {
        const char* Description;
        std::string Bytes;
        std::string Err;
    };
    const std::string noise = RandomBytes(1'000'000 / Scale, 20240611);
    const TCase cases[] = {
        {"random bytes", "x" + noise, NotAnObject},
        {"random bytes after a UTF-8 mark", "\xEF\xBB\xBF\xFF" + noise, NoMapping},
        {"random bytes after a UTF-16 LE mark", "\xFF\xFE" + noise, NotAnObject},
        {"random bytes after a UTF-16 BE mark", "\xFE\xFF" + noise, NotAnObject},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        WriteBytes("demo.json", c.Bytes);
        ExpectMessage(Charger("demo.json", BigFileDeadline), c.Err, c.Bytes.size());
    }
}

TEST_F(THostileCliTest, Utf16FileOfOddLengthDropsItsLastByte) {
    const std::string document = PersonsDocument(3);
    struct TCase {
        const char* Description;
        std::string Bytes;
    };
    const TCase cases[] = {
        {"UTF-16 LE with mark", "\xFF\xFE" + Utf16(document, false) + "\x7D"},
        {"UTF-16 BE with mark", "\xFE\xFF" + Utf16(document, true) + "\x7D"},
        {"UTF-16 LE without mark, read byte by byte", Utf16(document, false) + " "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        WriteBytes("demo.json", c.Bytes);
        TCharged result = Charger("demo.json", SmallFileDeadline);
        ExpectSane(result, 0, c.Bytes.size());
        EXPECT_EQ(result.Out, document);
        EXPECT_EQ(result.Err, "");
    }
    WriteBytes("demo.json", "\xFF\xFE\x7B");
    ExpectMessage(Charger("demo.json", SmallFileDeadline), NoMapping, 3);
}

TEST_F(THostileCliTest, LinksThatLeadNowhereFindNoFile) {
    struct TCase {
        const char* Description;
        const char* Target;
    };
    const TCase cases[] = {
        {"a link to itself", "demo.json"},
        {"a loop of two links", "autre.json"},
        {"a dangling link", "absent.json"},
        {"a link to a folder", "."},
    };
    fs::create_symlink("demo.json", "autre.json");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        fs::create_symlink(c.Target, "demo.json");
        TCharged result = Charger("demo.json", SmallFileDeadline);
        EXPECT_TRUE(result.Outcome.Ended && result.Outcome.Status == 3) << Describe(result);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, NoFile);
        fs::remove("demo.json");
    }
}

// Only a regular file holds a document: a device is no file, so nothing is loaded.
TEST_F(THostileCliTest, LinkToTheNullDeviceFindsNoFile) {
    fs::create_symlink("/dev/null", "demo.json");
    TCharged result = Charger("demo.json", SmallFileDeadline);
    ExpectSane(result, 3, 0);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, NoFile);
}

// Something that is not a regular file has no end, or no writer yet: the load must neither
// wait for ever nor read for ever. It ends with a message, or as if there were no file.
TEST_F(THostileCliTest, FilesWithoutAnEndDoNotHang) {
    auto expectEnds = [](const char* description) {
        SCOPED_TRACE(description);
        TCharged result = Charger("demo.json", SmallFileDeadline, SpecialFileKilobytes);
        const bool ends =
            result.Outcome.Ended && (result.Outcome.Status == 1 || result.Outcome.Status == 3);
        EXPECT_TRUE(ends) << Describe(result);
        EXPECT_EQ(result.Out, "");
        fs::remove("demo.json");
    };
    fs::create_symlink("/dev/zero", "demo.json");
    expectEnds("a link to /dev/zero");
    ASSERT_EQ(mkfifo("demo.json", 0644), 0);
    expectEnds("a named pipe with no writer");
}

// A file size limit fails the save like a full disk: a message, status 1, and the old file
// whole, never the end of the tool by SIGXFSZ; also where the file has a second hard link and
// is written where it stands, with a limit below its old size.
TEST_F(THostileCliTest, AFileSizeLimitIsAWriteErrorThatLeavesTheOldFile) {
    const struct {
        const char* Description;
        bool HardLink;
    } cases[] = {{"replaced through a temporary file", false},
                 {"written in place, through a hard link", true}};
    const std::string old = "\xEF\xBB\xBF" + PersonsDocument(1);
    const std::string persons = "Martin\tPaul\t42\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        WriteBytes("demo.json", old);
        WriteBytes("personnes.tsv", persons);
        std::vector<std::string> before{"demo.json", "personnes.tsv"};
        if (c.HardLink) {
            fs::create_hard_link("demo.json", "link.json");
            before.push_back("link.json");
        }
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Room for the message (49 bytes), not for the document (89) nor the old file (113).
        // The limit is the tool's alone: it goes back before this process writes a file again.
        const rlimit tight{64, previous.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        TChildProcess child("/bin/bash",
                            {"-c", "exec '" DEMO_CLI_PATH "' serialiser demo.json < personnes.tsv"},
                            "out.txt", "err.txt");
        setrlimit(RLIMIT_FSIZE, &previous);
        ASSERT_TRUE(child.Started());
        const TChildProcess::TOutcome outcome =
            child.Wait(SmallFileDeadline, MemoryCeilingKilobytes);
        EXPECT_TRUE(outcome.Ended);
        EXPECT_EQ(outcome.Status, 1);
        EXPECT_EQ(ReadAndRemove("err.txt"), "demo-json-cli : Erreur d'écriture dans le flux.\n");
        EXPECT_EQ(ReadAndRemove("out.txt"), "");
        EXPECT_EQ(ReadBytes("demo.json"), old);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::sort(before.begin(), before.end());
        EXPECT_EQ(names, before);
        fs::remove("link.json");
    }
}

// Standard input with no end is read up to the largest document that the memory the tool may
// use could hold, then refused: 512 MiB of address space or of data hold no document above
// 160 MiB. It ends with the bound in the message, having held no more than the bound.
TEST_F(THostileCliTest, StandardInputWithoutAnEndIsRefusedAtTheBound) {
#ifdef DEMO_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit";
#endif
    struct TCase {
        const char* Line;
    };
    const TCase cases[] = {
        {"ulimit -v 524288; exec {} charger - < /dev/zero"},
        {"ulimit -d 524288; exec {} charger --lignes - < /dev/urandom"},
        {"ulimit -v 524288; exec {} serialiser demo.json < /dev/zero"},
    };
    const std::string refusal =
        "demo-json-cli : L'entrée standard dépasse 160 Mio, le plus grand document que la "
        "mémoire permet de charger.\n";
    constexpr long BoundKilobytes = 160L << 10;
    // A read of 1 MiB is made ready before it is read.
    constexpr long ReadAheadKilobytes = 4L << 10;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        std::string line = c.Line;
        line.replace(line.find("{}"), 2,
                     "'" DEMO_PEAK_MEMORY_PATH "' peak.txt '" DEMO_CLI_PATH "'");
        TChildProcess child("/bin/bash", {"-c", line}, "out.txt", "err.txt");
        ASSERT_TRUE(child.Started());
        TCharged result{child.Wait(SmallFileDeadline * 3, MemoryCeilingKilobytes), 0, {}, {}};
        std::istringstream(ReadAndRemove("peak.txt")) >> result.PeakKilobytes;
        result.Out = ReadAndRemove("out.txt");
        result.Err = ReadAndRemove("err.txt");
        EXPECT_TRUE(result.Outcome.Ended && result.Outcome.Status == 1) << Describe(result);
        EXPECT_EQ(result.Err, refusal);
        EXPECT_EQ(result.Out, "");
        EXPECT_FALSE(fs::exists("demo.json"));
        EXPECT_LE(result.PeakKilobytes,
                  BaselineKilobytes + BoundKilobytes + ReadAheadKilobytes + SlackKilobytes)
            << Describe(result);
    }
}
