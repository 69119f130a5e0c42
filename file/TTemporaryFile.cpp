#include "TTemporaryFile.h"

#include "FilePath.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view Digits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t SuffixLength = 8;
// Until its content is whole and its bits are those of the file it becomes.
constexpr mode_t WriterOnly = 0600;

using FilePath::HiddenStemOf;

std::string RandomSuffix() {
    static std::minstd_rand generator(std::random_device{}());
    std::string suffix(SuffixLength, '0');
    for (char& digit : suffix)
        digit = Digits[generator() % Digits.size()];
    return suffix;
}

bool IsOurName(std::string_view name, std::string_view stem) {
    if (!name.starts_with(stem) || name.size() != stem.size() + SuffixLength)
        return false;
    return name.substr(stem.size()).find_first_not_of(Digits) == std::string_view::npos;
}

// --- Removal on a signal ------------------------------------------------------------------

// The signals whose default action ends the process and that a handler may catch.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,  SIGIO,   SIGPWR,  SIGSTKFLT};

// The named file a signal must remove before the process ends, in its folder, and the actions
// it replaced.
std::atomic<const char*> GPending{nullptr};
std::atomic<int> GPendingFolder{AT_FDCWD};
struct sigaction GPrevious[NSIG];
bool GReplaced[NSIG];

// Removes the file, then lets the signal do what it would have done: end the process.
void RemovePendingAndEnd(int signal) {
    if (const char* name = GPending.exchange(nullptr))
        ::unlinkat(GPendingFolder, name, 0);
    ::sigaction(signal, &GPrevious[signal], nullptr);
    ::raise(signal);
}

template <class TEach> void ForEachEndingSignal(TEach each) {
    for (const int signal : EndingSignals)
        each(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        each(signal);
}

// Only signals left to their default action are taken: one the program ignores cannot end it,
// and one it handles is its own affair. The handlers stay for the temporary file's whole life,
// so that naming it costs one store and not a hundred system calls: the instant between its
// name and its rename, which a kill that no handler sees can still fall in, stays as short as
// it can be.
void ArmSignals() {
    GPending = nullptr;
    struct sigaction action {};
    action.sa_handler = RemovePendingAndEnd;
    sigfillset(&action.sa_mask);
    ForEachEndingSignal([&action](int signal) {
        struct sigaction previous {};
        GReplaced[signal] = ::sigaction(signal, nullptr, &previous) == 0 &&
                            previous.sa_handler == SIG_DFL &&
                            ::sigaction(signal, &action, &GPrevious[signal]) == 0;
    });
}

void KeepOnSignals() {
    GPending = nullptr;
    ForEachEndingSignal([](int signal) {
        if (std::exchange(GReplaced[signal], false))
            ::sigaction(signal, &GPrevious[signal], nullptr);
    });
}

// --- Stale files ----------------------------------------------------------------------------

// Removes a temporary file whose writer is gone: ours, and locked by nobody. The lock is held
// until it is removed, so that a writer that opened it a moment ago cannot lock it, and leaves it.
void RemoveIfStale(int folder, const char* name) {
    const TFileHandle file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // Still the same file under that name.
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == status.st_dev && named.st_ino == status.st_ino)
        ::unlinkat(folder, name, 0);
}

// The process's file mode mask, read where the system shows it; only a system that shows it
// nowhere has it set for an instant, to a stricter mask, so that another thread's new file is
// never more open than it should be.
mode_t FileModeMask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The folder of `target`, for the temporary file's own use.
TFileHandle SameFolder(const TFilePlace& target) {
    return TFileHandle(::fcntl(target.Folder(), F_DUPFD_CLOEXEC, 0));
}

} // namespace

TTemporaryFile::~TTemporaryFile() {
    if (!FName.empty())
        ::unlinkat(FFolder.Get(), FName.c_str(), 0);
    Forget();
}

void TTemporaryFile::Forget() noexcept {
    if (std::exchange(FArmed, false))
        KeepOnSignals();
    FName.clear();
}

int TTemporaryFile::Create(const TFilePlace& target) {
    FFolder = SameFolder(target);
    if (!FFolder.IsOpen())
        return errno;
    if (FNaming == TNaming::UnnamedWherePossible) {
        const int error = CreateUnnamed();
        // Older kernels and some file systems know no unnamed files.
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL && error != ENOENT)
            return error;
        FNaming = TNaming::Named;
    }
    return CreateNamed(target);
}

// An unnamed file gets its name through its entry in /proc, which must be there.
int TTemporaryFile::CreateUnnamed() {
    if (::access("/proc/self/fd", X_OK) != 0)
        return ENOENT;
    FHandle = TFileHandle(
        ::openat(FFolder.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC | O_NOCTTY, WriterOnly));
    if (!FHandle.IsOpen())
        return errno;
    ::flock(FHandle.Get(), LOCK_EX | LOCK_NB);
    ArmSignals();
    FArmed = true;
    return 0;
}

int TTemporaryFile::CreateNamed(const TFilePlace& target) {
    const std::string stem = HiddenStemOf(target.Name());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + RandomSuffix();
        constexpr int Flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
        TFileHandle file(::openat(FFolder.Get(), name.c_str(), Flags, WriterOnly));
        if (!file.IsOpen() && errno != EEXIST)
            return errno;
        // A save that took it for stale in the instant before the lock holds it, or removed it:
        // it is that save's to remove.
        struct stat status {};
        if (!file.IsOpen() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 ||
            ::fstat(file.Get(), &status) != 0 || status.st_nlink == 0)
            continue;
        FHandle = std::move(file);
        FName = std::move(name);
        ArmSignals();
        FArmed = true;
        GPendingFolder = FFolder.Get();
        GPending = FName.c_str();
        return 0;
    }
    return EEXIST;
}

// The unnamed file gets its name only now, when its content is whole.
int TTemporaryFile::GiveName(const TFilePlace& target) {
    const std::string descriptor = "/proc/self/fd/" + std::to_string(FHandle.Get());
    const std::string stem = HiddenStemOf(target.Name());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + RandomSuffix();
        if (::linkat(AT_FDCWD, descriptor.c_str(), FFolder.Get(), name.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            FName = std::move(name);
            GPendingFolder = FFolder.Get();
            GPending = FName.c_str();
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int TTemporaryFile::GiveUsualMode() {
    return ::fchmod(FHandle.Get(), 0666 & ~FileModeMask()) == 0 ? 0 : errno;
}

int TTemporaryFile::Rename(const TFilePlace& target) {
    if (FName.empty())
        if (const int error = GiveName(target))
            return error;
    if (::renameat(FFolder.Get(), FName.c_str(), target.Folder(), target.Name().c_str()) != 0)
        return errno;
    Forget();
    return 0;
}

void RemoveStaleTemporaries(const TFilePlace& target) {
    const int folder = ::openat(target.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The listing owns the folder's descriptor from here on.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(folder >= 0 ? ::fdopendir(folder) : nullptr,
                                                      &::closedir);
    if (!listing) {
        if (folder >= 0)
            ::close(folder);
        return;
    }
    const std::string stem = HiddenStemOf(target.Name());
    while (const dirent* entry = ::readdir(listing.get()))
        if (IsOurName(entry->d_name, stem))
            RemoveIfStale(folder, entry->d_name);
}
