#include "TRollbackJournal.h"

#include "Descriptor.h"
#include "FileErrors.h"
#include "FilePath.h"
#include "TChecksum.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

using FilePath::FolderOf;

// The journal's first bytes: what it is, whose old content it holds and how much of it, and
// the checksum of the three numbers and of that content. The header is written last, so that
// a journal whose writer was killed while filling it has none.
struct THeader {
    char Magic[8];
    std::uint64_t Device;
    std::uint64_t Inode;
    std::uint64_t Size;
    std::uint64_t Sum;
};

constexpr char Magic[8] = {'d', 'e', 'm', 'o', 'j', 'r', 'n', '1'};
constexpr off_t HeaderSize = sizeof(THeader);
constexpr std::size_t CopyStep = std::size_t{1} << 20;

// --- Places ----------------------------------------------------------------------------------

std::string BesidePath(const std::string& target) {
    return FolderOf(target) + FilePath::HiddenStemOf(target) + "-journal";
}

// Empty when the user has no state folder: neither variable names an absolute path.
std::string StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/demo-json/";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/state/demo-json/";
    return {};
}

std::string Hex(std::uint64_t number) {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    do
        text.insert(text.begin(), Digits[number % 16]);
    while ((number /= 16) != 0);
    return text;
}

std::string StatePath(const struct stat& status) {
    const std::string folder = StateFolder();
    if (folder.empty())
        return {};
    return folder + Hex(status.st_dev) + "-" + Hex(status.st_ino) + ".journal";
}

// Where a journal of the file may stand, in the order a writer tries them.
std::vector<std::string> Places(const std::string& target, const struct stat& status) {
    std::vector<std::string> places{BesidePath(target)};
    if (std::string state = StatePath(status); !state.empty())
        places.insert(status.st_nlink > 1 ? places.begin() : places.end(), std::move(state));
    return places;
}

// Creates the folders of `path` that are missing, for the user alone: the state folder is made
// only when a journal first needs it.
void MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

// A folder that may be written but not read cannot be synchronized: a kill leaves its entries
// all the same, only a crash of the system may not.
int SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    const TFileHandle handle(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return handle.IsOpen() ? Descriptor::Sync(handle.Get()) : 0;
}

// A new journal at `path`, for the user alone until it is filled; a missing state folder is
// made.
TFileHandle Create(const std::string& path) {
    constexpr int Flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    TFileHandle journal(::open(path.c_str(), Flags, 0600));
    if (!journal.IsOpen() && errno == ENOENT) {
        MakeFolders(path);
        journal = TFileHandle(::open(path.c_str(), Flags, 0600));
    }
    return journal;
}

// --- Content -------------------------------------------------------------------------------

int SeekTo(int file, off_t offset) {
    return ::lseek(file, offset, SEEK_SET) == offset ? 0 : errno;
}

// Copies `size` bytes from where `from` stands to where `to` stands, adding them to `sum`.
int Copy(int from, int to, off_t size, TChecksum& sum) {
    std::string buffer(CopyStep, '\0');
    for (off_t left = size; left > 0;) {
        const std::size_t step =
            left < static_cast<off_t>(CopyStep) ? static_cast<std::size_t>(left) : CopyStep;
        std::size_t got = 0;
        if (const int error = Descriptor::ReadUpTo(from, buffer.data(), step, got))
            return error;
        if (got != step)
            return EIO;
        const std::string_view piece(buffer.data(), got);
        sum.Add(piece);
        if (const int error = Descriptor::WriteAll(to, piece))
            return error;
        left -= static_cast<off_t>(got);
    }
    return 0;
}

// The three numbers in the order the checksum takes them, before the content.
void AddNumbers(TChecksum& sum, const THeader& header) {
    for (const std::uint64_t number : {header.Device, header.Inode, header.Size})
        sum.Add(std::string_view(reinterpret_cast<const char*>(&number), sizeof number));
}

// Fills `journal` with the old content of `file` and its header, and syncs it.
int Fill(int journal, int file, const struct stat& status) {
    THeader header{{}, status.st_dev, status.st_ino, static_cast<std::uint64_t>(status.st_size), 0};
    std::memcpy(header.Magic, Magic, sizeof Magic);
    TChecksum sum;
    AddNumbers(sum, header);
    if (const int error = SeekTo(journal, HeaderSize))
        return error;
    if (const int error = SeekTo(file, 0))
        return error;
    if (const int error = Copy(file, journal, status.st_size, sum))
        return error;
    header.Sum = sum.Value();
    if (const int error = SeekTo(journal, 0))
        return error;
    const std::string_view bytes(reinterpret_cast<const char*>(&header), HeaderSize);
    if (const int error = Descriptor::WriteAll(journal, bytes))
        return error;
    if (const int error = Descriptor::Sync(journal))
        return error;
    return SeekTo(file, 0);
}

// --- Reading a journal ------------------------------------------------------------------------

enum class EJournal { Whole, CutShort, Foreign };

// Whose journal it is, from the header alone; `header` receives it. A journal whose header
// is missing or damaged was being filled when its writer died, and names nobody for sure:
// it is taken as the file's, cut short.
EJournal Owner(int journal, const struct stat& status, THeader& header) {
    std::size_t got = 0;
    if (SeekTo(journal, 0) != 0 ||
        Descriptor::ReadUpTo(journal, reinterpret_cast<char*>(&header), HeaderSize, got) != 0 ||
        got != HeaderSize || std::memcmp(header.Magic, Magic, sizeof Magic) != 0)
        return EJournal::CutShort;
    if (header.Device != status.st_dev || header.Inode != status.st_ino)
        return EJournal::Foreign;
    return EJournal::Whole;
}

// The whole check: the header, the length and the checksum of the content. Leaves `journal`
// at the start of the content.
EJournal Check(int journal, const struct stat& status, THeader& header) {
    const EJournal owner = Owner(journal, status, header);
    struct stat own {};
    if (owner != EJournal::Whole || ::fstat(journal, &own) != 0 ||
        static_cast<std::uint64_t>(own.st_size - HeaderSize) != header.Size)
        return owner == EJournal::Foreign ? owner : EJournal::CutShort;
    TChecksum sum;
    AddNumbers(sum, header);
    std::string buffer(CopyStep, '\0');
    for (std::size_t got = CopyStep; got == CopyStep;) {
        if (Descriptor::ReadUpTo(journal, buffer.data(), CopyStep, got) != 0)
            return EJournal::CutShort;
        sum.Add(std::string_view(buffer.data(), got));
    }
    if (sum.Value() != header.Sum || SeekTo(journal, HeaderSize) != 0)
        return EJournal::CutShort;
    return EJournal::Whole;
}

// Puts the old content of a checked journal, which stands at its content, back into `file`.
int Apply(int journal, int file, const THeader& header) {
    TChecksum unused;
    if (const int error = SeekTo(file, 0))
        return error;
    if (const int error = Copy(journal, file, static_cast<off_t>(header.Size), unused))
        return error;
    if (::ftruncate(file, static_cast<off_t>(header.Size)) != 0)
        return errno;
    if (const int error = Descriptor::Sync(file))
        return error;
    return SeekTo(file, 0);
}

// Removes the journal at `path`, still the open `journal`, for good. Where the folder refuses
// the removal, the journal is emptied instead: an empty journal is cut short, never applied.
int Remove(const std::string& path, int journal) {
    struct stat named {};
    struct stat held {};
    if (::lstat(path.c_str(), &named) == 0 && ::fstat(journal, &held) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino && ::unlink(path.c_str()) == 0)
        return SyncFolderOf(path);
    if (::ftruncate(journal, 0) != 0)
        return errno;
    return Descriptor::Sync(journal);
}

// The journal at `path` when it is a regular file whose writer is gone, held under a lock of
// `kind`: exclusive to apply or remove it, shared to look at it, so that readers who look at
// once never take each other for its writer. Only a journal of this user or of the file's
// owner counts: another user who may put files in the folder must not choose what the file
// is rolled back to.
TFileHandle OpenUnlocked(const std::string& path, int kind, const struct stat& file) {
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    TFileHandle journal(::open(path.c_str(), O_RDWR | Flags));
    if (!journal.IsOpen() && errno == EACCES)
        journal = TFileHandle(::open(path.c_str(), O_RDONLY | Flags));
    struct stat status {};
    if (!journal.IsOpen() || ::fstat(journal.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_uid != ::geteuid() && status.st_uid != file.st_uid) ||
        ::flock(journal.Get(), kind | LOCK_NB) != 0)
        return TFileHandle();
    return journal;
}

// Rolls the file back from one journal found for it.
int RollBackFrom(const std::string& path, const std::string& target, struct stat& status) {
    const TFileHandle journal = OpenUnlocked(path, LOCK_EX, status);
    THeader header{};
    if (!journal.IsOpen())
        return 0;
    const EJournal kind = Check(journal.Get(), status, header);
    if (kind == EJournal::Foreign)
        return 0;
    if (kind == EJournal::Whole) {
        const TFileHandle file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0)
            return errno;
        if (opened.st_dev != status.st_dev || opened.st_ino != status.st_ino)
            return 0;
        if (const int error = Apply(journal.Get(), file.Get(), header))
            return error;
        status.st_size = static_cast<off_t>(header.Size);
    }
    return Remove(path, journal.Get());
}

} // namespace

TRollbackJournal::~TRollbackJournal() {
    if (!FJournal.IsOpen())
        return;
    THeader header{};
    struct stat status {};
    if (::fstat(FFile, &status) == 0 && Check(FJournal.Get(), status, header) == EJournal::Whole &&
        Apply(FJournal.Get(), FFile, header) == 0)
        Remove(FPath, FJournal.Get());
}

bool TRollbackJournal::Begin(const std::string& target, int file) {
    struct stat status {};
    if (::fstat(file, &status) != 0)
        return false;
    bool cutShort = false;
    for (const std::string& path : Places(target, status)) {
        TFileHandle journal = Create(path);
        if (!journal.IsOpen())
            continue;
        ::flock(journal.Get(), LOCK_EX | LOCK_NB);
        // Those who may read the file may read its old content.
        ::fchmod(journal.Get(), (status.st_mode & 0666) | 0600);
        if (Fill(journal.Get(), file, status) == 0 && SyncFolderOf(path) == 0) {
            FPath = path;
            FJournal = std::move(journal);
            FFile = file;
            return true;
        }
        ::unlink(path.c_str());
        cutShort = true;
    }
    if (cutShort)
        ThrowWriteError();
    return false;
}

void TRollbackJournal::Commit() {
    if (!FJournal.IsOpen())
        return;
    if (Remove(FPath, FJournal.Get()) != 0)
        ThrowWriteError();
    FJournal = TFileHandle();
}

bool HasJournalToApply(const std::string& target, const struct stat& status) {
    for (const std::string& path : Places(target, status)) {
        const TFileHandle journal = OpenUnlocked(path, LOCK_SH, status);
        THeader header{};
        if (journal.IsOpen() && Owner(journal.Get(), status, header) != EJournal::Foreign)
            return true;
    }
    return false;
}

int RollBackJournals(const std::string& target, struct stat& status) {
    for (const std::string& path : Places(target, status))
        if (const int error = RollBackFrom(path, target, status))
            return error;
    return 0;
}
