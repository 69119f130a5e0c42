#include "TFilePlace.h"

#include "FilePath.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace {

// As many links as the system itself follows before it gives up.
constexpr int MaxLinkHops = 40;

using FilePath::BaseNameOf;
using FilePath::FolderOf;

// Answers 0 with `handle` holding the folder `path`, taken from `folder`, or the system's error.
int OpenFolderAt(int folder, const std::string& path, TFileHandle& handle) {
    handle = TFileHandle(
        ::openat(folder, path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return handle.IsOpen() ? 0 : errno;
}

bool IsOnProc(int folder) {
    struct statfs system {};
    return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// The text of the link `name` in `folder`; empty when it cannot be read.
std::string ReadLinkAt(int folder, const std::string& name) {
    std::string link(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), link.data(), link.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < link.size()) {
            link.resize(static_cast<std::size_t>(length));
            return link;
        }
        link.resize(link.size() * 2);
    }
}

// Whether the system lets this process follow the link `name` in `folder`, as its own open
// of the path would: answers 0, or the system's refusal. A link to nothing may be followed
// where the system would let an open create its file.
int MayFollow(int folder, const std::string& name) {
    const TFileHandle probe(::openat(folder, name.c_str(), O_PATH | O_CLOEXEC));
    return probe.IsOpen() || errno == ENOENT ? 0 : errno;
}

} // namespace

TFilePlace::TFilePlace(TFileHandle folder, std::string name) noexcept
    : FFolder(std::move(folder))
    , FName(std::move(name)) {}

// The system reads the folders of the path and of each link's text; this loop reads only the
// links that stand at the last name, one at a time, each from the folder it stands in. A link
// swapped between the system's answer and its reading can only be swapped by one whose links
// the system follows anyway: one who may write a folder that is not sticky, or the owner of a
// sticky one.
int TFilePlace::Follow(const std::string& path) {
    if (path.empty())
        return ENOENT;
    TFileHandle folder;
    if (const int error = OpenFolderAt(AT_FDCWD, FolderOf(path), folder))
        return error;
    std::string name = BaseNameOf(path);
    for (int hop = 0;; ++hop) {
        // A link whose text ends with a slash names a folder.
        if (name.empty())
            name.push_back('.');
        FOnProc = IsOnProc(folder.Get());
        struct stat status {};
        if (FOnProc || ::fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(status.st_mode))
            break;
        if (hop == MaxLinkHops)
            return ELOOP;
        if (const int error = MayFollow(folder.Get(), name))
            return error;
        const std::string link = ReadLinkAt(folder.Get(), name);
        if (link.empty())
            break;
        TFileHandle next;
        if (const int error =
                OpenFolderAt(link.starts_with('/') ? AT_FDCWD : folder.Get(), FolderOf(link), next))
            return error;
        folder = std::move(next);
        name = BaseNameOf(link);
    }
    FFolder = std::move(folder);
    FName = std::move(name);
    return 0;
}

bool TFilePlace::IsOwnDescriptor() const {
    struct stat folder {};
    struct stat own {};
    return FOnProc && ::fstat(FFolder.Get(), &folder) == 0 && ::stat("/proc/self/fd", &own) == 0 &&
           folder.st_dev == own.st_dev && folder.st_ino == own.st_ino;
}

TFilePlace TFilePlace::Beside(const std::string& name) const {
    return TFilePlace(TFileHandle(::fcntl(FFolder.Get(), F_DUPFD_CLOEXEC, 0)), name);
}

TFileHandle TFilePlace::Open(int flags, mode_t mode) const {
    const int follow = FOnProc ? 0 : O_NOFOLLOW;
    return TFileHandle(
        ::openat(FFolder.Get(), FName.c_str(), flags | follow | O_CLOEXEC | O_NOCTTY, mode));
}

int TFilePlace::Status(struct stat& status) const {
    const int follow = FOnProc ? 0 : AT_SYMLINK_NOFOLLOW;
    return ::fstatat(FFolder.Get(), FName.c_str(), &status, follow) == 0 ? 0 : errno;
}

TFileHandle TFilePlace::OpenFolder() const {
    return TFileHandle(::openat(FFolder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}
