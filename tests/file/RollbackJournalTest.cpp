#include "EWriteError.h"
#include "TRollbackJournal.h"
#include "TextFile.h"
#include "Utf.h"
#include "support/Files.h"
#include "support/OtherUser.h"
#include "support/TChildProcess.h"
#include "support/TScopedVariable.h"
#include "support/TTempFolder.h"
#include "support/TWithoutRootPowers.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// The in-place save's journal: a writer killed at any step leaves the old or the new document
// whole for the next load or save, which leaves no journal behind; a live writer's journal and
// another file's are left alone; a size limit fails before a byte changes.

namespace fs = std::filesystem;

namespace {

// Each piece the test's content hands over fills the save's buffer, so that it reaches the
// file at once: a kill between two pieces leaves the file half written.
constexpr std::size_t Piece = std::size_t{1} << 18;

std::string Filled(std::size_t size, char fill) {
    return std::string(size, fill);
}

const std::string Old = Filled(4 * Piece, 'a');

// Called with each piece's number as the save writes it (the content is asked twice: once
// for its size, once to be written).
using TStep = std::function<void(int pass, std::size_t piece)>;

void Save(const std::string& bytes, const TStep& step = {}) {
    int pass = 0;
    TextFile::Write("demo.json", "", [&](const TextFile::TPieceSink& put) {
        ++pass;
        for (std::size_t at = 0; at < bytes.size(); at += Piece) {
            if (step)
                step(pass, at / Piece);
            put(std::string_view(bytes).substr(at, Piece));
        }
    });
}

// Ends the process outright, as kill -9 would, the moment it asks the system for one of
// `calls`: the system's filter ends it by SIGSYS, which no handler sees. NoFilter is the status
// the child ends with when the filter could not be set.
constexpr int NoFilter = 90;
#if defined(__x86_64__)
constexpr __u32 Architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 Architecture = AUDIT_ARCH_AARCH64;
#else
constexpr __u32 Architecture = 0; // no filter: the tests that need one fail and say so
#endif
bool KilledOutright(int status) {
    return status == -SIGKILL || status == -SIGSYS;
}
// The calls that remove a file; some systems have only the second.
const std::vector<long> Removal = {
#ifdef SYS_unlink
    SYS_unlink,
#endif
    SYS_unlinkat};

int KillAtSystemCall(const std::vector<long>& calls) {
    // No core file in the folder.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Architecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : calls) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (Architecture == 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        return NoFilter;
    return 0;
}

// Each test works in a fresh current folder, with a state folder of its own, and the file
// under test hard-linked, so that every save writes it where it stands.
class TRollbackJournalTest : public testing::Test {
protected:
    TRollbackJournalTest() {
        WriteBytes("demo.json", Old);
        fs::create_hard_link("demo.json", "link.json");
    }

    // No state folder at all: journals can only go beside the file.
    void WithoutStateFolder() {
        FNoStateFolder.emplace("XDG_STATE_HOME", std::nullopt);
        FNoHome.emplace("HOME", std::nullopt);
    }

    // The journals beside the file and in the state folder.
    std::vector<std::string> Journals() const {
        std::vector<std::string> found;
        std::error_code missing;
        for (const fs::path& folder : {fs::path("."), FState.Path() / "demo-json"})
            for (const auto& entry : fs::directory_iterator(folder, missing))
                if (entry.path().string().ends_with("journal"))
                    found.push_back(entry.path().string());
        return found;
    }

    TTempFolder FFolder;
    TTempFolder FState{TTempFolder::TUse::Aside};
    TScopedVariable FStateFolder{"XDG_STATE_HOME", FState.Path().string()};
    std::optional<TScopedVariable> FNoStateFolder;
    std::optional<TScopedVariable> FNoHome;
};

// "old", "new" or "torn": what `bytes` is.
std::string Verdict(const std::string& bytes, const std::string& next) {
    return bytes == Old ? "old" : bytes == next ? "new" : "torn";
}

// What another process loads from the file.
std::string LoadedByAnother(const std::string& next) {
    return TChildProcess::Answer([&next] { return Verdict(TextFile::Read("demo.json"), next); });
}

int SavedByAnother(const std::string& bytes) {
    TChildProcess saver([&bytes] {
        Save(bytes);
        return 0;
    });
    return saver.Wait(std::chrono::seconds(60), TChildProcess::NoMemoryLimit).Status;
}

TEST_F(TRollbackJournalTest, AWriterKilledAtEachStepLeavesTheOldOrTheNewDocumentWhole) {
    const std::string grown = Filled(7 * Piece, 'b');
    const std::string shrunk = Filled(3 * Piece, 'b');
    const std::string later = Filled(2 * Piece, 'c');
    // A kill in the content itself falls between two pieces of the new content on the file.
    const TStep halfWay = [](int pass, std::size_t piece) {
        if (pass == 2 && piece == 2)
            ::raise(SIGKILL);
    };
    const struct {
        const char* Description;
        std::vector<long> Calls;
        TStep Step;
    } steps[] = {
        {"the journal created, still empty", {SYS_fchmod}, {}},
        {"the journal filled, not yet synced", {SYS_fsync}, {}},
        {"the journal synced, the room not yet taken", {SYS_fallocate}, {}},
        {"half-way through the new content", {}, halfWay},
        {"the new content written, the old end not yet cut off", {SYS_ftruncate}, {}},
        {"the file synced, the journal not yet removed", Removal, {}},
    };
    const struct {
        const char* Description;
        bool StateFolder;
    } places[] = {{"in the state folder", true}, {"beside the file", false}};
    for (const auto& place : places) {
        if (!place.StateFolder)
            WithoutStateFolder();
        for (const auto& step : steps)
            for (const std::string* next : {&grown, &shrunk})
                for (const bool loadFirst : {true, false}) {
                    SCOPED_TRACE(std::string(place.Description) + ", " + step.Description +
                                 (next == &grown ? ", growing" : ", shrinking") +
                                 (loadFirst ? ", then a load and a save" : ", then a save"));
                    WriteBytes("demo.json", Old);
                    TChildProcess writer([&step, next] {
                        if (const int error = KillAtSystemCall(step.Calls))
                            return error;
                        Save(*next, step.Step);
                        return 0;
                    });
                    const auto outcome = writer.Wait(std::chrono::seconds(60), 1L << 30);
                    ASSERT_TRUE(KilledOutright(outcome.Status))
                        << TChildProcess::Describe(outcome, {{NoFilter, "no system call filter"}});
                    if (loadFirst) {
                        const std::string loaded = LoadedByAnother(*next);
                        EXPECT_TRUE(loaded == "old" || loaded == "new") << loaded;
                        EXPECT_EQ(Verdict(ReadBytes("link.json"), *next), loaded);
                        EXPECT_EQ(Journals(), std::vector<std::string>{});
                    }
                    EXPECT_EQ(SavedByAnother(later), 0);
                    EXPECT_EQ(ReadBytes("link.json"), later);
                    EXPECT_EQ(Journals(), std::vector<std::string>{});
                }
    }
}

// A writer held half-way through its new content, at its third piece of the content's pass
// `written` (the second where the file is written in place, after a pass that takes its size):
// the test goes on when it is there, and lets it finish or kills it. `start`, run in the
// writer's process first, may make it another user; the writer does not start when it fails.
class THeldWriter {
public:
    explicit THeldWriter(const std::string& bytes, const std::function<bool()>& start = {},
                         int written = 2)
        : FReady(Pipe())
        , FGo(Pipe())
        , FWriter([this, &bytes, &start, written] {
            if (start && !start())
                return 3;
            Save(bytes, [this, written](int pass, std::size_t piece) {
                if (pass == written && piece == 2) {
                    const pid_t self = ::getpid();
                    char signal = 1;
                    if (::write(FReady[1], &self, sizeof self) != sizeof self ||
                        ::read(FGo[0], &signal, 1) != 1)
                        ::_exit(2);
                }
            });
            return 0;
        }) {
        // So that a writer that ends before it is there is seen to end.
        ::close(std::exchange(FReady[1], -1));
        FThere = ::read(FReady[0], &FPid, sizeof FPid) == sizeof FPid && FPid > 0;
    }
    ~THeldWriter() {
        for (const int end : {FReady[0], FReady[1], FGo[0], FGo[1]})
            ::close(end);
    }

    bool There() const { return FThere; }
    pid_t Pid() const { return FPid; }
    int Finish() {
        const char signal = 1;
        if (::write(FGo[1], &signal, 1) != 1)
            return -1;
        return FWriter.Wait(std::chrono::seconds(60), TChildProcess::NoMemoryLimit).Status;
    }
    void Kill() { FWriter.Wait(std::chrono::seconds(0), 0); }

private:
    static std::array<int, 2> Pipe() {
        std::array<int, 2> ends{-1, -1};
        if (::pipe(ends.data()) != 0)
            throw std::runtime_error("no pipe");
        return ends;
    }

    std::array<int, 2> FReady;
    std::array<int, 2> FGo;
    pid_t FPid = 0;
    TChildProcess FWriter;
    bool FThere = false;
};

TEST_F(TRollbackJournalTest, ALiveWritersJournalIsNotRolledBack) {
    const std::string next = Filled(6 * Piece, 'b');
    THeldWriter writer(next);
    ASSERT_TRUE(writer.There());
    ASSERT_EQ(Journals().size(), 1u);
    // As a program that takes no lock on the file would find it.
    struct stat status {};
    ASSERT_EQ(::stat("demo.json", &status), 0);
    TFilePlace place;
    ASSERT_EQ(place.Follow("demo.json"), 0);
    EXPECT_FALSE(HasJournalToApply(place, status));
    EXPECT_EQ(RollBackJournals(place, status), 0);
    EXPECT_EQ(Verdict(ReadBytes("demo.json"), next), "torn");
    EXPECT_EQ(Journals().size(), 1u);

    EXPECT_EQ(writer.Finish(), 0);
    EXPECT_EQ(ReadBytes("demo.json"), next);
    EXPECT_EQ(Journals(), std::vector<std::string>{});
}

// The system call a process waits in now, by number; Running while it runs, Gone when it
// cannot be seen.
constexpr long Running = -2;
constexpr long Gone = -1;
long SystemCallOf(pid_t pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    std::string word;
    if (!(call >> word))
        return Gone;
    return word == "running" ? Running : std::atol(word.c_str());
}

// A load that waits on the lock of a writer that is then killed outright must not read what
// the writer left: it rolls the file back first.
TEST_F(TRollbackJournalTest, AReaderThatWaitedForAKilledWriterGetsTheOldDocument) {
    const std::string next = Filled(6 * Piece, 'b');
    THeldWriter writer(next);
    ASSERT_TRUE(writer.There());
    int pid[2];
    ASSERT_EQ(::pipe(pid), 0);
    TChildProcess reader([&pid, &next] {
        const pid_t self = ::getpid();
        if (::write(pid[1], &self, sizeof self) != sizeof self)
            return 2;
        const std::string verdict = Verdict(TextFile::Read("demo.json"), next);
        return verdict == "old" ? 10 : verdict == "new" ? 11 : 12;
    });
    pid_t readerPid = 0;
    ASSERT_EQ(::read(pid[0], &readerPid, sizeof readerPid), static_cast<ssize_t>(sizeof readerPid));
    ::close(pid[0]);
    ::close(pid[1]);
    // The only pause of a load is its wait for the lock.
    for (long call = Running; call != SYS_clock_nanosleep && call != Gone;
         call = SystemCallOf(readerPid))
        std::this_thread::yield();
    writer.Kill();
    const auto outcome = reader.Wait(std::chrono::seconds(60), TChildProcess::NoMemoryLimit);
    EXPECT_EQ(outcome.Status, 10) << TChildProcess::Describe(
        outcome, {{11, "the new document"}, {12, "a torn document"}, {1, "an error"}});
    EXPECT_EQ(ReadBytes("demo.json"), Old);
    EXPECT_EQ(Journals(), std::vector<std::string>{});
}

// A journal beside the file that names another file (here, one left for "other.json" and
// then given this file's journal name) is neither applied nor removed.
TEST_F(TRollbackJournalTest, AJournalForAnotherFileIsLeftAlone) {
    WithoutStateFolder();
    const std::string other = Filled(3 * Piece, 'o');
    WriteBytes("other.json", other);
    fs::create_hard_link("other.json", "other-link.json");
    TChildProcess writer([] {
        if (const int error = KillAtSystemCall(Removal))
            return error;
        TextFile::Write("other.json", "", [](const TextFile::TPieceSink& put) { put("{}"); });
        return 0;
    });
    ASSERT_TRUE(KilledOutright(writer.Wait(std::chrono::seconds(60), 1L << 30).Status));
    fs::rename(".other.json.-journal", ".demo.json.-journal");
    const std::string journal = ReadBytes(".demo.json.-journal");
    ASSERT_FALSE(journal.empty());

    EXPECT_EQ(TextFile::Read("demo.json"), Old);
    const std::string next = Filled(Piece, 'b');
    Save(next);
    EXPECT_EQ(TextFile::Read("demo.json"), next);
    EXPECT_EQ(ReadBytes(".demo.json.-journal"), journal);
    EXPECT_EQ(ReadBytes("other.json"), "{}");
}

// A journal that belongs to another user than the loader and the file's owner, who may have
// put it there to choose what the file is rolled back to, is neither applied nor removed.
TEST_F(TRollbackJournalTest, AnotherUsersJournalIsLeftAlone) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr uid_t Nobody = 65534;
    WithoutStateFolder();
    const std::string next = Filled(Piece, 'b');
    TChildProcess writer([&next] {
        if (const int error = KillAtSystemCall(Removal))
            return error;
        Save(next);
        return 0;
    });
    ASSERT_TRUE(KilledOutright(writer.Wait(std::chrono::seconds(60), 1L << 30).Status));
    ASSERT_EQ(::chown(".demo.json.-journal", Nobody, Nobody), 0);
    const std::string journal = ReadBytes(".demo.json.-journal");

    EXPECT_EQ(TextFile::Read("demo.json"), next);
    EXPECT_EQ(ReadBytes(".demo.json.-journal"), journal);
}

// A file size limit below the new document fails before a byte changes, where the file is
// written in place as where it is replaced; so does one that leaves no room for the journal.
TEST_F(TRollbackJournalTest, ASizeLimitFailsBeforeTheFirstByteChanges) {
    const struct {
        const char* Description;
        bool InPlace;
        std::size_t NewSize;
        rlim_t Limit;
    } cases[] = {
        {"in place, the limit below the old size", true, 6 * Piece, 2 * Piece},
        {"in place, the limit above the old size", true, 6 * Piece, 5 * Piece},
        {"in place, room for the new document, none for the journal", true, Piece, 2 * Piece},
        {"replaced, the limit below the old size", false, 6 * Piece, 2 * Piece},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        if (!c.InPlace)
            fs::remove("link.json");
        const std::string outcome = TChildProcess::Answer([&c] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.Limit, c.Limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                Save(Filled(c.NewSize, 'b'));
            } catch (const EWriteError& error) {
                return ToUtf8(error.Message());
            }
            return std::string("(saved)");
        });
        EXPECT_EQ(outcome, "Erreur d'écriture dans le flux");
        EXPECT_EQ(ReadBytes("demo.json"), Old);
        EXPECT_EQ(Journals(), std::vector<std::string>{});
    }
}

// --- Another user's ways in ------------------------------------------------------------------

// A name at the journal's place that is a second name of another file, or a link to one, is no
// journal: neither a load nor a save removes it, nor writes, empties or applies what it leads
// to, whether the folder lets names be removed or not.
TEST_F(TRollbackJournalTest, AJournalNameThatLeadsToAnotherFileIsNeverWrittenNorEmptied) {
    WithoutStateFolder();
    const std::string notes = "{\"notes\":1}";
    const std::string next = Filled(Piece, 'b');
    const struct {
        const char* Description;
        bool HardLink; // or a symbolic one
        bool FolderShut;
        bool Load; // or a save
    } cases[] = {
        {"a hard link, a load", true, false, true},
        {"a hard link, a save", true, false, false},
        {"a hard link in a folder that keeps its names, a load", true, true, true},
        {"a hard link in a folder that keeps its names, a save", true, true, false},
        {"a symbolic link, a load", false, false, true},
        {"a symbolic link, a save", false, false, false},
        {"a symbolic link in a folder that keeps its names, a load", false, true, true},
        {"a symbolic link in a folder that keeps its names, a save", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        fs::permissions(".", fs::perms::owner_all);
        fs::remove(".demo.json.-journal");
        WriteBytes("demo.json", Old);
        WriteBytes("notes.json", notes);
        if (c.HardLink)
            fs::create_hard_link("notes.json", ".demo.json.-journal");
        else
            fs::create_symlink("notes.json", ".demo.json.-journal");
        if (c.FolderShut)
            fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
        const TWithoutRootPowers user;
        if (c.Load) {
            EXPECT_EQ(Verdict(TextFile::Read("demo.json"), next), "old");
        } else {
            Save(next);
            EXPECT_EQ(Verdict(ReadBytes("demo.json"), next), "new");
        }
        EXPECT_EQ(ReadBytes("notes.json"), notes);
        if (c.HardLink)
            EXPECT_EQ(fs::hard_link_count(".demo.json.-journal"), 2u);
        else
            EXPECT_TRUE(fs::is_symlink(".demo.json.-journal"));
    }
}

using OtherUser::Shared;
using OtherUser::Victim;

// The journal holds the file's old content: while the save runs, and after a kill, it shows it
// to no one the file does not show it to. It has the file's group bits only where the saver may
// give it the file's group; no bit for anyone else.
TEST_F(TRollbackJournalTest, TheJournalShowsTheOldContentOnlyToThoseWhoMayReadTheFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the file a group its saver is not in";
    const struct {
        const char* Description;
        uid_t Saver;
        bool InTheFilesGroup;
        mode_t FileMode;
        gid_t FileGroup;
        mode_t JournalMode;
        gid_t JournalGroup;
    } cases[] = {
        {"root gives it the file's group", 0, true, 0640, Shared, 0640, Shared},
        {"a saver in the file's group gives it that group", Victim, true, 0660, Shared, 0660,
         Shared},
        {"a saver outside the file's group keeps it to itself", Victim, false, 0660, Shared, 0600,
         Victim},
        {"no bit for those outside the file's group", Victim, false, 0606, Victim, 0600, Victim},
    };
    // The saver may make the journal beside the file.
    fs::permissions(".", fs::perms::all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        WriteBytes("demo.json", Old);
        ASSERT_EQ(::chown("demo.json", c.Saver, c.FileGroup), 0);
        fs::permissions("demo.json", fs::perms(c.FileMode));
        const std::string next = Filled(6 * Piece, 'b');
        THeldWriter writer(next, [&c] {
            return c.Saver == 0 || (c.InTheFilesGroup ? OtherUser::Become(c.Saver, {Shared})
                                                      : OtherUser::Become(c.Saver));
        });
        ASSERT_TRUE(writer.There());
        const std::vector<std::string> journals = Journals();
        ASSERT_EQ(journals.size(), 1u);
        struct stat journal {};
        ASSERT_EQ(::stat(journals[0].c_str(), &journal), 0);
        EXPECT_EQ(journal.st_mode & 07777, c.JournalMode);
        EXPECT_EQ(journal.st_gid, c.JournalGroup);
        EXPECT_EQ(journal.st_uid, c.Saver);
        EXPECT_EQ(writer.Finish(), 0);
        EXPECT_EQ(ReadBytes("demo.json"), next);
        EXPECT_EQ(Journals(), std::vector<std::string>{});
    }
}

// What the saver `pid` has open in the current folder, but the file itself: the temporary
// file, named or not.
std::vector<struct stat> TemporariesOf(pid_t pid) {
    const std::string folder = fs::current_path().string() + "/";
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::vector<struct stat> found;
    for (const auto& entry : fs::directory_iterator(fds)) {
        std::error_code unreadable;
        const std::string target = fs::read_symlink(entry.path(), unreadable).string();
        struct stat status {};
        if (target.starts_with(folder) && target != folder + "demo.json" &&
            ::stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
            found.push_back(status);
    }
    return found;
}

// The new content is written to a file for the saver alone, until it has the bits and the
// group of the file it replaces, or, for a new file, until it is whole.
TEST_F(TRollbackJournalTest, TheTemporaryFileShowsTheNewContentOnlyToThoseWhoMayReadTheFile) {
    fs::remove("link.json");
    const mode_t previousMask = ::umask(022);
    const gid_t group = ::geteuid() == 0 ? Shared : ::getegid();
    const struct {
        const char* Description;
        bool Exists;
        mode_t Mode;      // the file's, then the temporary file's as it is written
        mode_t FinalMode; // the file's once saved
    } cases[] = {
        {"a file of its owner alone", true, 0600, 0600},
        {"a file its group may read", true, 0640, 0640},
        {"a new file", false, 0600, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        fs::remove("demo.json");
        if (c.Exists) {
            WriteBytes("demo.json", Old);
            ASSERT_EQ(::chown("demo.json", ::geteuid(), group), 0);
            fs::permissions("demo.json", fs::perms(c.Mode));
        }
        const std::string next = Filled(6 * Piece, 'b');
        THeldWriter writer(next, {}, 1);
        ASSERT_TRUE(writer.There());
        const std::vector<struct stat> temporaries = TemporariesOf(writer.Pid());
        ASSERT_EQ(temporaries.size(), 1u);
        EXPECT_EQ(temporaries[0].st_mode & 07777, c.Mode);
        EXPECT_EQ(temporaries[0].st_uid, ::geteuid());
        EXPECT_EQ(temporaries[0].st_gid, c.Exists ? group : ::getegid());
        EXPECT_EQ(writer.Finish(), 0);
        EXPECT_EQ(ReadBytes("demo.json"), next);
        EXPECT_EQ(fs::status("demo.json").permissions(), fs::perms(c.FinalMode));
    }
    ::umask(previousMask);
}

// Another user's file, or a name leading to the saver's own files, at the journal's place
// beside the file sends the journal to the saver's state folder: the save is all or nothing
// all the same, and what stood at the name is left as it was.
TEST_F(TRollbackJournalTest, ANameTakenAtTheJournalsPlaceSendsTheJournalToTheStateFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as two users";
    // A file all may write, in a folder all may write, whose owner the saver cannot keep: it is
    // written where it stands, with no other name.
    fs::remove("link.json");
    fs::permissions(".", fs::perms(01777));
    fs::create_directory("state");
    ASSERT_EQ(::chown("state", Victim, Victim), 0);
    const std::string state = fs::absolute("state").string();
    const std::string notes = "{\"notes\":1}";
    const struct {
        const char* Description;
        void (*Plant)();
    } cases[] = {
        {"another user's file",
         [] {
             WriteBytes(".demo.json.-journal", "{\"planted\":1}");
             if (::chown(".demo.json.-journal", OtherUser::Attacker, OtherUser::Attacker) != 0)
                 throw std::runtime_error("cannot give the file away");
         }},
        {"another user's link to the saver's file",
         [] {
             fs::create_symlink("notes.json", ".demo.json.-journal");
             if (::lchown(".demo.json.-journal", OtherUser::Attacker, OtherUser::Attacker) != 0)
                 throw std::runtime_error("cannot give the link away");
         }},
        {"a second name of the saver's file",
         [] {
             fs::create_hard_link("notes.json", ".demo.json.-journal");
         }},
    };
    const auto asSaver = [&state] {
        return ::setenv("XDG_STATE_HOME", state.c_str(), 1) == 0 && OtherUser::Become(Victim);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        fs::remove(".demo.json.-journal");
        WriteBytes("demo.json", Old);
        fs::permissions("demo.json", fs::perms(0666));
        WriteBytes("notes.json", notes);
        ASSERT_EQ(::chown("notes.json", Victim, Victim), 0);
        c.Plant();
        struct stat planted {};
        ASSERT_EQ(::lstat(".demo.json.-journal", &planted), 0);
        const std::string next = Filled(6 * Piece, 'b');
        {
            THeldWriter writer(next, asSaver);
            ASSERT_TRUE(writer.There());
            std::vector<std::string> journals;
            for (const auto& entry : fs::directory_iterator(state + "/demo-json"))
                journals.push_back(entry.path().filename().string());
            EXPECT_EQ(journals.size(), 1u);
            EXPECT_TRUE(journals.size() == 1 && journals[0].ends_with(".journal"));
            writer.Kill();
        }
        const std::string loaded = TChildProcess::Answer([&asSaver, &next] {
            return asSaver() ? Verdict(TextFile::Read("demo.json"), next) : "(no saver)";
        });
        EXPECT_EQ(loaded, "old");
        EXPECT_TRUE(fs::is_empty(state + "/demo-json"));
        struct stat after {};
        ASSERT_EQ(::lstat(".demo.json.-journal", &after), 0);
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(after.st_nlink, planted.st_nlink);
        EXPECT_EQ(ReadBytes("notes.json"), notes);
    }
}

} // namespace
