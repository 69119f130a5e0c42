#include "TTemporaryFile.h"

#include "FilePath.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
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

using FilePath::FolderOf;
using FilePath::HiddenStemOf;
std::string FolderToOpen(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder.empty() ? "." : folder;
}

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

// The named file a signal must remove before the process ends, and the actions it replaced.
std::atomic<const char*> GPending{nullptr};
struct sigaction GPrevious[NSIG];
bool GReplaced[NSIG];

// Removes the file, then lets the signal do what it would have done: end the process.
void RemovePendingAndEnd(int signal) {
    if (const char* path = GPending.exchange(nullptr))
        ::unlink(path);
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

} // namespace

TTemporaryFile::~TTemporaryFile() {
    if (!FPath.empty())
        ::unlink(FPath.c_str());
    Forget();
}

void TTemporaryFile::Forget() noexcept {
    if (std::exchange(FArmed, false))
        KeepOnSignals();
    FPath.clear();
}

int TTemporaryFile::Create(const std::string& target) {
    if (FNaming == TNaming::UnnamedWherePossible) {
        const int error = CreateUnnamed(target);
        // Older kernels and some file systems know no unnamed files.
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL && error != ENOENT)
            return error;
        FNaming = TNaming::Named;
    }
    return CreateNamed(target);
}

// An unnamed file gets its name through its entry in /proc, which must be there.
int TTemporaryFile::CreateUnnamed(const std::string& target) {
    if (::access("/proc/self/fd", X_OK) != 0)
        return ENOENT;
    FHandle = TFileHandle(
        ::open(FolderToOpen(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0666));
    if (!FHandle.IsOpen())
        return errno;
    ::flock(FHandle.Get(), LOCK_EX | LOCK_NB);
    ArmSignals();
    FArmed = true;
    return 0;
}

int TTemporaryFile::CreateNamed(const std::string& target) {
    const std::string stem = FolderOf(target) + HiddenStemOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = stem + RandomSuffix();
        TFileHandle file(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (!file.IsOpen() && errno != EEXIST)
            return errno;
        // A save that took it for stale in the instant before the lock holds it, or removed it:
        // it is that save's to remove.
        struct stat status {};
        if (!file.IsOpen() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 ||
            ::fstat(file.Get(), &status) != 0 || status.st_nlink == 0)
            continue;
        FHandle = std::move(file);
        FPath = std::move(path);
        ArmSignals();
        FArmed = true;
        GPending = FPath.c_str();
        return 0;
    }
    return EEXIST;
}

// The unnamed file gets its name only now, when its content is whole.
int TTemporaryFile::GiveName(const std::string& target) {
    const std::string descriptor = "/proc/self/fd/" + std::to_string(FHandle.Get());
    const std::string stem = FolderOf(target) + HiddenStemOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = stem + RandomSuffix();
        if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            FPath = std::move(path);
            GPending = FPath.c_str();
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int TTemporaryFile::Rename(const std::string& target) {
    if (FPath.empty())
        if (const int error = GiveName(target))
            return error;
    if (::rename(FPath.c_str(), target.c_str()) != 0)
        return errno;
    Forget();
    return 0;
}

void RemoveStaleTemporaries(const std::string& target) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(FolderToOpen(target).c_str()),
                                                      &::closedir);
    if (!listing)
        return;
    const std::string stem = HiddenStemOf(target);
    const int folder = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get()))
        if (IsOurName(entry->d_name, stem))
            RemoveIfStale(folder, entry->d_name);
}
