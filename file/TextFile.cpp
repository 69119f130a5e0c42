#include "TextFile.h"

#include "Descriptor.h"
#include "ExtendedAttributes.h"
#include "FileErrors.h"
#include "FileLock.h"
#include "FilePath.h"
#include "LargeString.h"
#include "SystemPages.h"
#include "TFileHandle.h"
#include "TFilePlace.h"
#include "TRollbackJournal.h"
#include "TTemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FilePath::BaseNameOf;
using FilePath::FolderOf;

// --- Reading ---------------------------------------------------------------------------------

// Reads until `size` bytes are in or the file ends; answers how many came.
std::size_t ReadUpTo(int file, char* buffer, std::size_t size, const std::string& fileName) {
    std::size_t got = 0;
    if (const int error = Descriptor::ReadUpTo(file, buffer, size, got))
        ThrowOpenError(fileName, error);
    return got;
}

// Reads up to `size` bytes (the file's size at opening) into a string with its spare room.
// The bytes come a piece at a time through a buffer that stays in the cache and are appended
// to the string's reserved room: a string first resized to the whole size would be zeroed,
// then overwritten by the read, two passes over memory where one does (at 50 MB, the zeroing
// was 1.3% of the samples of the tool's "charger", some 2 ms). The pages of a large file's
// room are asked for in one request rather than faulted in one by one as the read reaches
// them: half of the tool's page faults at a million persons (24k -> 12k), its "charger" 2 ms
// faster warm and 6 ms cold (after two idle seconds), its peak unchanged, for only the file's
// size is prepared.
std::string ReadWhole(int file, std::size_t size, const std::string& fileName) {
    constexpr std::size_t Piece = std::size_t{256} << 10;
    auto bytes = ReservedString<std::string>(WithSpareRoom(size));
    if (size >= LargeBufferBytes)
        PreparePages(bytes.data(), size);
    const auto buffer = std::make_unique_for_overwrite<char[]>(std::min(size, Piece));
    while (bytes.size() < size) {
        const std::size_t got =
            ReadUpTo(file, buffer.get(), std::min(size - bytes.size(), Piece), fileName);
        bytes.append(buffer.get(), got);
        if (got == 0)
            break;
    }
    return bytes;
}

// --- Writing ---------------------------------------------------------------------------------

void WriteAll(int file, std::string_view data) {
    if (Descriptor::WriteAll(file, data) != 0)
        ThrowWriteError();
}

// Writes a content through a buffer, so that many small pieces (short lines) make few
// requests; a large piece (a document's line, a writer's full buffer) goes as it stands, never
// copied. Every few megabytes it asks the system to start putting what it has on the disk, and
// a piece larger than that is written a step at a time, so that the disk works while the rest
// is made and written, and the final wait for the disk is for the last step only (what it
// buys: docs/performance.md).
class TContentWriter {
public:
    explicit TContentWriter(int file)
        : FFile(file) {
        FBuffer.reserve(BufferSize);
    }

    void Put(std::string_view piece) {
        if (piece.size() >= DirectPiece) {
            Flush();
            Send(piece);
            return;
        }
        if (FBuffer.size() + piece.size() > BufferSize)
            Flush();
        FBuffer.append(piece);
    }

    // Answers how many bytes were written in all.
    off_t Finish() {
        Flush();
        return FWritten;
    }

private:
    static constexpr std::size_t BufferSize = std::size_t{1} << 18;
    static constexpr std::size_t DirectPiece = BufferSize / 4;
    static constexpr std::size_t WritebackStep = std::size_t{4} << 20;

    void Flush() {
        Send(FBuffer);
        FBuffer.clear();
    }

    void Send(std::string_view data) {
        for (std::size_t at = 0; at < data.size(); at += WritebackStep) {
            const std::string_view step = data.substr(at, WritebackStep);
            WriteAll(FFile, step);
            FWritten += static_cast<off_t>(step.size());
            if (FWritten - FStarted >= static_cast<off_t>(WritebackStep))
                StartWriteback();
        }
    }

    void StartWriteback() {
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

off_t WriteContent(int file, std::string_view mark, const TextFile::TContent& content) {
    TContentWriter writer(file);
    writer.Put(mark);
    content([&writer](std::string_view piece) { writer.Put(piece); });
    return writer.Finish();
}

off_t SizeOf(std::string_view mark, const TextFile::TContent& content) {
    auto size = static_cast<off_t>(mark.size());
    content([&size](std::string_view piece) { size += static_cast<off_t>(piece.size()); });
    return size;
}

void Sync(int file) {
    if (Descriptor::Sync(file) != 0)
        ThrowWriteError();
}

void WriteWhole(TFileHandle& file, std::string_view mark, const TextFile::TContent& content) {
    WriteContent(file.Get(), mark, content);
    Sync(file.Get());
    if (file.Close() != 0)
        ThrowWriteError();
}

// --- Targets that are not regular files ---------------------------------------------------

// A pipe, a terminal or a device is written as it stands, and waited for as the system waits:
// it has no content to lose and cannot be replaced. Opened non-blocking, so that a pipe nobody
// reads fails at once instead of waiting for ever; written blocking, so that a slow reader is
// waited for.
void WriteDirectly(const std::string& fileName, const TFilePlace& target, std::string_view mark,
                   const TextFile::TContent& content) {
    TFileHandle file = target.Open(O_WRONLY | O_NONBLOCK);
    if (!file.IsOpen())
        ThrowCreateError(fileName, errno);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    WriteWhole(file, mark, content);
}

// One of this process's descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written where
// it stands, as the shell set it up: a file opened for appending is appended to, and is never
// replaced. Its link is no path to follow: its text may be "pipe:[…]", and the file behind it,
// if any, is the one the descriptor has open.
void WriteToDescriptor(const std::string& fileName, const TFilePlace& link, std::string_view mark,
                       const TextFile::TContent& content) {
    const int descriptor = std::atoi(link.Name().c_str());
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        ThrowCreateError(fileName, EBADF);
    WriteContent(descriptor, mark, content);
    Sync(descriptor);
}

// --- Regular files --------------------------------------------------------------------------

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Opens the file at `place` and locks it; `status` receives the locked file's. Another instance
// may have replaced the file while the lock was waited for: the lock is then taken on the file
// that took its place, within the same bound of time: an instance that saves again and again
// may win the race for a few new files in a row. Only regular files are locked. Answers 0 or
// the error met, ENOENT when no file is there any more.
int OpenLocked(const TFilePlace& place, int flags, FileLock::TKind kind, TFileHandle& file,
               struct stat& status) {
    using TClock = std::chrono::steady_clock;
    const auto end = TClock::now() + FileLock::DefaultWait;
    for (auto now = TClock::now(); now < end; now = TClock::now()) {
        file = place.Open(flags | O_NONBLOCK);
        if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0)
            return errno;
        if (!S_ISREG(status.st_mode))
            return 0;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
        if (const int error = FileLock::Take(file.Get(), kind, left))
            return error;
        // The size and links as the last writer left them.
        if (::fstat(file.Get(), &status) != 0)
            return errno;
        struct stat named {};
        if (place.Status(named) == 0 && SameFile(named, status))
            return 0;
    }
    return EWOULDBLOCK;
}

// The target held under the exclusive lock for the whole save, or an empty handle when it is
// gone meanwhile. A file that may be written but not read is opened for writing.
TFileHandle LockForSaving(const std::string& fileName, const TFilePlace& target,
                          struct stat& status) {
    TFileHandle file;
    int error = OpenLocked(target, O_RDONLY, FileLock::TKind::Exclusive, file, status);
    if (error == EACCES)
        error = OpenLocked(target, O_WRONLY, FileLock::TKind::Exclusive, file, status);
    if (error == ENOENT)
        return TFileHandle();
    if (error != 0)
        ThrowCreateError(fileName, error);
    return file;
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

// The size limit fails a write only once it is reached, when the old content's start may
// already be gone: it is checked first.
void CheckSizeLimit(off_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        ThrowWriteError();
}

// Open for reading too where it may be, so that its old content can go to the journal. It must
// be the file locked: one put in its place by a program that takes no lock is not written.
TFileHandle OpenForOverwrite(const std::string& fileName, const TFilePlace& target,
                             const struct stat& locked) {
    TFileHandle file = target.Open(O_RDWR);
    if (!file.IsOpen() && errno == EACCES)
        file = target.Open(O_WRONLY);
    struct stat opened {};
    if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0)
        ThrowCreateError(fileName, errno);
    if (!SameFile(opened, locked))
        ThrowCreateError(fileName, EWOULDBLOCK);
    return file;
}

// A file that no new file can replace is overwritten where it stands, under the exclusive lock
// the caller holds, so that no other instance reads it meanwhile. The size limit is checked and
// the old content goes to a journal before the first byte changes; the room for the new content
// is taken then, so that a full disk fails before a byte of the old content is lost; the new
// content then goes over the old, what remains of the old beyond it is cut off, and all of it
// reaches the disk before the journal goes and the lock with it. A write that fails half-way
// puts the old content back from the journal. Where no journal can be had (the file cannot be
// read, no folder takes one), the file is written all the same.
void OverwriteInPlace(const std::string& fileName, const TFilePlace& target,
                      const struct stat& locked, std::string_view mark,
                      const TextFile::TContent& content) {
    const off_t size = SizeOf(mark, content);
    CheckSizeLimit(size);
    TFileHandle file = OpenForOverwrite(fileName, target, locked);
    TRollbackJournal journal;
    if ((::fcntl(file.Get(), F_GETFL) & O_ACCMODE) == O_RDWR)
        journal.Begin(target, file.Get());
    Reserve(file.Get(), size);
    if (::ftruncate(file.Get(), WriteContent(file.Get(), mark, content)) != 0)
        ThrowWriteError();
    Sync(file.Get());
    journal.Commit();
    if (file.Close() != 0)
        ThrowWriteError();
}

// Root may write any file, but a file without a single write permission bit is read-only to
// every user of this program.
void CheckWritable(const std::string& fileName, const TFilePlace& target,
                   const struct stat& status) {
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        ThrowCreateError(fileName, EACCES);
    if (::faccessat(target.Folder(), target.Name().c_str(), W_OK, AT_EACCESS) != 0)
        ThrowCreateError(fileName, errno);
}

// Gives the new file what other programs rely on in the old one: its owner, its extended
// attributes (access control lists among them) and its permission bits. Answers EPERM when the
// owner or an attribute cannot be kept: the old file must then be written where it stands.
int KeepWhatOthersRelyOn(int old, int replacement, const struct stat& status) {
    if (::fchown(replacement, status.st_uid, status.st_gid) != 0 ||
        CopyExtendedAttributes(old, replacement) != 0)
        return EPERM;
    return ::fchmod(replacement, status.st_mode & 07777) == 0 ? 0 : errno;
}

// The rename reaches the disk only with its folder.
void SyncFolder(const TFilePlace& target) {
    const TFileHandle handle = target.OpenFolder();
    // A folder that may be written but not read cannot be synchronized; the content is in
    // place all the same.
    if (handle.IsOpen())
        Sync(handle.Get());
}

// Answers 0 once the new content has taken the target's place, or the error that kept the
// folder from creating or renaming the temporary file, or EPERM when the replacement could not
// keep what the old file had. Write failures throw. The temporary file stays open, and locked,
// until it stands in the target's place, so that a reader waits for it whole. It is the writer's
// alone until it has the old file's owner and bits, or, for a new file, until it is whole.
int ReplaceThroughTemporary(const TFilePlace& target, const TFileHandle& old,
                            const struct stat& status, std::string_view mark,
                            const TextFile::TContent& content) {
    TTemporaryFile temporary;
    if (const int error = temporary.Create(target))
        return error;
    TFileHandle& file = temporary.Handle();
    if (old.IsOpen())
        if (const int error = KeepWhatOthersRelyOn(old.Get(), file.Get(), status))
            return error;
    WriteContent(file.Get(), mark, content);
    if (!old.IsOpen() && temporary.GiveUsualMode() != 0)
        ThrowWriteError();
    Sync(file.Get());
    if (const int error = temporary.Rename(target))
        return error;
    SyncFolder(target);
    if (file.Close() != 0)
        ThrowWriteError();
    return 0;
}

// A regular file, or none yet: the new content replaces it whole, or, where a replacement
// would lose something, is written over it under the exclusive lock.
void WriteRegular(const std::string& fileName, const TFilePlace& target, bool exists,
                  struct stat& status, std::string_view mark, const TextFile::TContent& content) {
    TFileHandle old;
    if (exists) {
        CheckWritable(fileName, target, status);
        old = LockForSaving(fileName, target, status);
    }
    // A save killed while it wrote the file where it stands left it torn.
    if (old.IsOpen())
        if (const int error = RollBackJournals(target, status))
            ThrowCreateError(fileName, error);
    RemoveStaleTemporaries(target);
    // Every other link must see the new content.
    if (old.IsOpen() && status.st_nlink > 1)
        return OverwriteInPlace(fileName, target, status, mark, content);
    const int error = ReplaceThroughTemporary(target, old, status, mark, content);
    // A folder that refuses new files, or a sticky one that refuses the rename, may still let
    // its existing file be written; so may a file whose owner the saver cannot keep.
    if (old.IsOpen() && (error == EACCES || error == EPERM))
        return OverwriteInPlace(fileName, target, status, mark, content);
    if (error != 0)
        ThrowCreateError(fileName, error);
}

// A reader that finds a journal left by a killed writer (perhaps the very writer it waited for)
// lets go of its shared lock and takes the exclusive one, under which it puts the old content
// back before it reads.
TFileHandle RollBackForReading(const std::string& fileName, const TFilePlace& target,
                               struct stat& status) {
    TFileHandle file;
    if (const int error = OpenLocked(target, O_RDONLY, FileLock::TKind::Exclusive, file, status))
        ThrowOpenError(fileName, error);
    if (const int error = RollBackJournals(target, status))
        ThrowOpenError(fileName, error);
    return file;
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
    return TFileHandle(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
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
    TFilePlace target;
    if (const int error = target.Follow(fileName))
        ThrowOpenError(fileName, error);
    TFileHandle file;
    struct stat status {};
    // Non-blocking, so that opening a pipe with no writer does not wait for ever.
    if (const int error = OpenLocked(target, O_RDONLY, FileLock::TKind::Shared, file, status))
        ThrowOpenError(fileName, error);
    if (S_ISDIR(status.st_mode))
        ThrowOpenError(fileName, EISDIR);
    // A pipe or a device may never end: only a regular file holds a document.
    if (!S_ISREG(status.st_mode))
        ThrowOpenError(fileName, EINVAL);
    if (HasJournalToApply(target, status)) {
        // The shared lock must go first, or the exclusive one would wait for it.
        file = TFileHandle();
        file = RollBackForReading(fileName, target, status);
    }
    // The file as it was at opening: what a writer outside the lock appends meanwhile is not
    // followed, so the memory needed stays within a multiple of that size.
    return ReadWhole(file.Get(), static_cast<std::size_t>(status.st_size), fileName);
}

void Write(const std::string& fileName, std::string_view mark, const TContent& content) {
    TFilePlace target;
    if (const int error = target.Follow(fileName))
        ThrowCreateError(fileName, error);
    if (target.IsOwnDescriptor())
        return WriteToDescriptor(fileName, target, mark, content);
    struct stat status {};
    const bool exists = target.Status(status) == 0;
    // A folder fails there as it should; a link of /proc is opened as the system follows it.
    if ((exists && !S_ISREG(status.st_mode)) || target.OnProc())
        return WriteDirectly(fileName, target, mark, content);
    WriteRegular(fileName, target, exists, status, mark, content);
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
