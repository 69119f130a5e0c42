#include "TextFile.h"

#include "FileErrors.h"
#include "FileHandle.h"
#include "LargeString.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most asked of the system in one read or write; it accepts no more at once anyway.
constexpr std::size_t MaxTransfer = std::size_t{1} << 30;
// As many links as the system itself follows before it gives up.
constexpr int MaxLinkHops = 40;

// The folder part of a path, with its final slash; empty for a bare name.
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}
std::string BaseNameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// --- Reading ---------------------------------------------------------------------------------

// Reads until `size` bytes are in or the file ends; answers how many came.
std::size_t ReadUpTo(int file, char* buffer, std::size_t size, const std::string& fileName) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(file, buffer + filled, std::min(size - filled, MaxTransfer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowOpenError(fileName, errno);
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// What a file that grew since it was measured, or that has no size, holds beyond `bytes`.
void ReadRest(int file, std::string& bytes, const std::string& fileName) {
    char chunk[1 << 16];
    std::size_t got;
    do {
        got = ReadUpTo(file, chunk, sizeof chunk, fileName);
        bytes.append(chunk, got);
    } while (got == sizeof chunk);
}

// --- Writing ---------------------------------------------------------------------------------

void WriteAll(int file, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(file, data.data(), std::min(data.size(), MaxTransfer));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ThrowWriteError();
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Writes a content through a buffer, so that many small pieces (short lines) make few
// requests. Every few megabytes it asks the system to start putting what it has on the disk,
// so that the final wait for the disk is for the last few megabytes only.
class TContentWriter {
public:
    explicit TContentWriter(int file)
        : FFile(file) {
        FBuffer.reserve(BufferSize);
    }

    void Put(std::string_view piece) {
        if (FBuffer.size() + piece.size() > BufferSize)
            Flush();
        if (piece.size() >= BufferSize)
            Send(piece);
        else
            FBuffer.append(piece);
    }

    // Answers how many bytes were written in all.
    off_t Finish() {
        Flush();
        return FWritten;
    }

private:
    static constexpr std::size_t BufferSize = std::size_t{1} << 18;
    static constexpr off_t WritebackStep = off_t{8} << 20;

    void Flush() {
        Send(FBuffer);
        FBuffer.clear();
    }

    void Send(std::string_view data) {
        WriteAll(FFile, data);
        FWritten += static_cast<off_t>(data.size());
        if (FWritten - FStarted < WritebackStep)
            return;
        if (::sync_file_range(FFile, FStarted, FWritten - FStarted, SYNC_FILE_RANGE_WRITE) != 0) {
            // Only advice: a pipe or a device is written all the same.
        }
        FStarted = FWritten;
    }

    int FFile;
    std::string FBuffer;
    off_t FWritten = 0;
    off_t FStarted = 0;
};

off_t WriteContent(int file, std::string_view mark, const TextFile::Content& content) {
    TContentWriter writer(file);
    writer.Put(mark);
    content([&writer](std::string_view piece) { writer.Put(piece); });
    return writer.Finish();
}

off_t SizeOf(std::string_view mark, const TextFile::Content& content) {
    auto size = static_cast<off_t>(mark.size());
    content([&size](std::string_view piece) { size += static_cast<off_t>(piece.size()); });
    return size;
}

// Pipes and devices cannot be synchronized, and need not be.
void Sync(int file) {
    int result;
    do
        result = ::fsync(file);
    while (result != 0 && errno == EINTR);
    if (result != 0 && errno != EINVAL)
        ThrowWriteError();
}

void WriteWhole(FileHandle& file, std::string_view mark, const TextFile::Content& content) {
    WriteContent(file.Get(), mark, content);
    Sync(file.Get());
    if (file.Close() != 0)
        ThrowWriteError();
}

// Writing over the target itself, for what the rename cannot replace without harm.
void WriteInPlace(const std::string& fileName, const std::string& target, std::string_view mark,
                  const TextFile::Content& content) {
    // Non-blocking, so that a pipe nobody reads fails at once instead of waiting for ever.
    FileHandle file(::open(target.c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    if (!file.IsOpen())
        ThrowCreateError(fileName, errno);
    WriteWhole(file, mark, content);
}

// Takes the room for `size` bytes on the disk, or fails with the file as it was.
void Reserve(int file, off_t size) {
    struct stat status {};
    if (size == 0 || ::fstat(file, &status) != 0)
        return;
    const int error = ::posix_fallocate(file, 0, size);
    if (error == 0 || error == EOPNOTSUPP)
        return;
    // A reservation cut short may have grown the file.
    if (::ftruncate(file, status.st_size) != 0) {
        // The old content is whole all the same.
    }
    ThrowWriteError();
}

// A file that no new file can replace is overwritten where it stands. The room for the new
// content is taken first, so that a full disk fails before a byte of the old content is lost;
// the new content then goes over the old, and what remains of the old beyond it is cut off.
void OverwriteInPlace(const std::string& fileName, const std::string& target, std::string_view mark,
                      const TextFile::Content& content) {
    FileHandle file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen())
        ThrowCreateError(fileName, errno);
    Reserve(file.Get(), SizeOf(mark, content));
    if (::ftruncate(file.Get(), WriteContent(file.Get(), mark, content)) != 0)
        ThrowWriteError();
    Sync(file.Get());
    if (file.Close() != 0)
        ThrowWriteError();
}

// The path a chain of symbolic links ends at, so that a link keeps being a link and its
// target receives the content. A dangling link gives the path of the file it names.
std::string ReadLink(const std::string& path) {
    std::string link(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < link.size()) {
            link.resize(static_cast<std::size_t>(length));
            return link;
        }
        link.resize(link.size() * 2);
    }
}

std::string FollowLinks(const std::string& fileName) {
    std::string path = fileName;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        const std::string link = ReadLink(path);
        if (link.empty())
            return path;
        path = link.starts_with('/') ? link : FolderOf(path) + link;
    }
    ThrowCreateError(fileName, ELOOP);
}

// Root may write any file, but a file without a single write permission bit is read-only to
// every user of this program.
void CheckWritable(const std::string& fileName, const std::string& target,
                   const struct stat& status) {
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        ThrowCreateError(fileName, EACCES);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        ThrowCreateError(fileName, errno);
}

std::string RandomSuffix() {
    static std::minstd_rand generator(std::random_device{}());
    static constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char& digit : suffix)
        digit = Digits[generator() % (sizeof Digits - 1)];
    return suffix;
}

// A new file beside the target, hidden, removed again unless it took the target's place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!FPath.empty())
            ::unlink(FPath.c_str());
    }

    // Answers 0, or the error that kept it from being created. New files get the usual
    // permission bits, those the system gives under the process's file mode mask.
    int Create(const std::string& target) {
        const std::string stem = FolderOf(target) + "." + BaseNameOf(target) + ".";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string path = stem + RandomSuffix();
            FHandle = FileHandle(
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
            if (FHandle.IsOpen()) {
                FPath = std::move(path);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    // The owner and permission bits of the file it replaces. Only root may give a file away,
    // so another user's file becomes the writer's own.
    int TakeOwnerAndMode(const struct stat& status) {
        if (::fchown(FHandle.Get(), status.st_uid, status.st_gid) != 0) {
            // The writer's own ownership stands.
        }
        return ::fchmod(FHandle.Get(), status.st_mode & 07777) == 0 ? 0 : errno;
    }

    FileHandle& Handle() { return FHandle; }

    // Answers 0, or the error that kept it from taking the target's place.
    int Rename(const std::string& target) {
        if (::rename(FPath.c_str(), target.c_str()) != 0)
            return errno;
        FPath.clear();
        return 0;
    }

private:
    std::string FPath;
    FileHandle FHandle;
};

// The rename reaches the disk only with its folder.
void SyncFolder(const std::string& target) {
    const std::string folder = FolderOf(target);
    FileHandle handle(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that may be written but not read cannot be synchronized; the content is in
    // place all the same.
    if (handle.IsOpen())
        Sync(handle.Get());
}

// Answers 0 once the new content has taken the target's place, or the error that kept the
// folder from creating or renaming the temporary file. Write failures throw.
int ReplaceThroughTemporary(const std::string& target, const struct stat* old,
                            std::string_view mark, const TextFile::Content& content) {
    TemporaryFile temporary;
    if (const int error = temporary.Create(target))
        return error;
    if (old != nullptr)
        if (const int error = temporary.TakeOwnerAndMode(*old))
            return error;
    WriteWhole(temporary.Handle(), mark, content);
    if (const int error = temporary.Rename(target))
        return error;
    SyncFolder(target);
    return 0;
}

// --- Existence -------------------------------------------------------------------------------

bool IsMissing(int error) {
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP ||
           error == EINVAL;
}

bool IsReadableFile(const std::string& fileName) {
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return FileHandle(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
        .IsOpen();
}

// For a name whose attributes cannot be read, as in a folder that may be listed but not
// searched: whether the folder's listing shows it as a file.
bool ListedAsFile(const std::string& fileName) {
    const std::string folder = FolderOf(fileName);
    const std::string name = BaseNameOf(fileName);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(
        ::opendir(folder.empty() ? "." : folder.c_str()), &::closedir);
    if (!listing)
        return false;
    while (const dirent* entry = ::readdir(listing.get()))
        if (name == entry->d_name)
            return entry->d_type == DT_REG;
    return false;
}

} // namespace

namespace TextFile {

std::string Read(const std::string& fileName) {
    // Non-blocking, so that opening a pipe with no writer does not wait for ever.
    FileHandle file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.IsOpen())
        ThrowOpenError(fileName, errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        ThrowOpenError(fileName, errno);
    if (S_ISDIR(status.st_mode))
        ThrowOpenError(fileName, EISDIR);
    // A pipe or a device may never end: only a regular file holds a document.
    if (!S_ISREG(status.st_mode))
        ThrowOpenError(fileName, EINVAL);
    auto bytes = LargeString<std::string>(
        S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0);
    const std::size_t got = ReadUpTo(file.Get(), bytes.data(), bytes.size(), fileName);
    if (got < bytes.size())
        bytes.resize(got);
    else
        ReadRest(file.Get(), bytes, fileName);
    return bytes;
}

void Write(const std::string& fileName, std::string_view mark, const Content& content) {
    const std::string target = FollowLinks(fileName);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A folder fails here as it should; pipes and devices have no content to lose.
    if (exists && !S_ISREG(old.st_mode))
        return WriteInPlace(fileName, target, mark, content);
    if (exists)
        CheckWritable(fileName, target, old);
    const int error = ReplaceThroughTemporary(target, exists ? &old : nullptr, mark, content);
    // A folder that refuses new files, or a sticky one that refuses the rename, may still
    // let its existing file be written.
    if (exists && (error == EACCES || error == EPERM))
        return OverwriteInPlace(fileName, target, mark, content);
    if (error != 0)
        ThrowCreateError(fileName, error);
}

bool Exists(const std::string& fileName) {
    struct stat status {};
    if (::lstat(fileName.c_str(), &status) != 0)
        return !IsMissing(errno) && ListedAsFile(fileName);
    if (S_ISLNK(status.st_mode))
        return IsReadableFile(fileName);
    // Pipes, devices and sockets have no document to read, and some never end.
    return S_ISREG(status.st_mode);
}

} // namespace TextFile
