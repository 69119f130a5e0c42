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
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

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

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// --- Places ----------------------------------------------------------------------------------

enum class TWhere { Beside, State };

// Where a journal of the file may stand, in the order a writer tries them.
std::vector<TWhere> Order(const struct stat& status) {
    if (status.st_nlink > 1)
        return {TWhere::State, TWhere::Beside};
    return {TWhere::Beside, TWhere::State};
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

// Creates the folders of `path` that are missing, for the user alone: the state folder is made
// only when a journal first needs it.
void MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

// The journal's place for the file at `target`, whose locked file has `status`; none when the
// user has no state folder, or it is missing and `make` is false, or cannot be made.
std::optional<TFilePlace> PlaceOf(TWhere where, const TFilePlace& target, const struct stat& status,
                                  bool make) {
    if (where == TWhere::Beside)
        return target.Beside(FilePath::HiddenStemOf(target.Name()) + "-journal");
    const std::string folder = StateFolder();
    if (folder.empty())
        return std::nullopt;
    TFileHandle handle(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!handle.IsOpen() && errno == ENOENT && make) {
        MakeFolders(folder);
        handle = TFileHandle(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    if (!handle.IsOpen())
        return std::nullopt;
    return TFilePlace(std::move(handle),
                      Hex(status.st_dev) + "-" + Hex(status.st_ino) + ".journal");
}

// A folder that may be written but not read cannot be synchronized: a kill leaves its entries
// all the same, only a crash of the system may not.
int SyncFolderOf(const TFilePlace& place) {
    const TFileHandle folder = place.OpenFolder();
    return folder.IsOpen() ? Descriptor::Sync(folder.Get()) : 0;
}

// A new journal at `place`, for the user alone until it is filled, never made through a link.
TFileHandle Create(const TFilePlace& place) {
    return place.Open(O_RDWR | O_CREAT | O_EXCL, 0600);
}

// The old content is for those who may read the file: the journal gets the file's group and
// the file's group bits where the saver may give it that group; anyone else gets nothing.
int ShowAsTheFileShowsIt(int journal, const struct stat& file) {
    struct stat own {};
    const bool sameGroup = ::fstat(journal, &own) == 0 &&
                           (own.st_gid == file.st_gid || ::fchown(journal, -1, file.st_gid) == 0);
    const mode_t groupBits = sameGroup ? file.st_mode & 0060 : 0;
    return ::fchmod(journal, 0600 | groupBits) == 0 ? 0 : errno;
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

// Removes the journal at `place`, still the open `journal`, for good. Where the folder refuses
// the removal, the journal is emptied instead, through the descriptor that was checked: an
// empty journal is cut short, never applied.
int Remove(const TFilePlace& place, int journal) {
    struct stat named {};
    struct stat held {};
    if (place.Status(named) == 0 && ::fstat(journal, &held) == 0 && SameFile(named, held) &&
        ::unlinkat(place.Folder(), place.Name().c_str(), 0) == 0)
        return SyncFolderOf(place);
    if (::ftruncate(journal, 0) != 0)
        return errno;
    return Descriptor::Sync(journal);
}

// Whether the journal's attributes are those of one this program made for the file: a regular
// file with no other name, of this user or of the file's owner. Another user who may put files
// in the folder must not choose what the file is rolled back to, nor make a name of another
// file pass for a journal, to be emptied or written.
bool IsJournalFor(const struct stat& journal, const struct stat& file) {
    return S_ISREG(journal.st_mode) && journal.st_nlink == 1 &&
           (journal.st_uid == ::geteuid() || journal.st_uid == file.st_uid);
}

// The journal at `place` when it is one whose writer is gone, held under a lock of `kind`:
// exclusive to apply or remove it, shared to look at it, so that readers who look at once
// never take each other for its writer. What stands there is looked at before it is opened,
// so that a pipe or a device is never opened, and again once open, so that it is the same.
TFileHandle OpenUnlocked(const TFilePlace& place, int kind, const struct stat& file) {
    struct stat named {};
    if (place.Status(named) != 0 || !IsJournalFor(named, file))
        return TFileHandle();
    TFileHandle journal = place.Open(O_RDWR | O_NONBLOCK);
    if (!journal.IsOpen() && errno == EACCES)
        journal = place.Open(O_RDONLY | O_NONBLOCK);
    struct stat status {};
    if (!journal.IsOpen() || ::fstat(journal.Get(), &status) != 0 || !SameFile(status, named) ||
        !IsJournalFor(status, file) || ::flock(journal.Get(), kind | LOCK_NB) != 0)
        return TFileHandle();
    return journal;
}

// Rolls the file at `target` back from one journal found for it.
int RollBackFrom(const TFilePlace& place, const TFilePlace& target, struct stat& status) {
    const TFileHandle journal = OpenUnlocked(place, LOCK_EX, status);
    THeader header{};
    if (!journal.IsOpen())
        return 0;
    const EJournal kind = Check(journal.Get(), status, header);
    if (kind == EJournal::Foreign)
        return 0;
    if (kind == EJournal::Whole) {
        const TFileHandle file = target.Open(O_WRONLY);
        struct stat opened {};
        if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0)
            return errno;
        if (!SameFile(opened, status))
            return 0;
        if (const int error = Apply(journal.Get(), file.Get(), header))
            return error;
        status.st_size = static_cast<off_t>(header.Size);
    }
    return Remove(place, journal.Get());
}

} // namespace

TRollbackJournal::~TRollbackJournal() {
    if (!FJournal.IsOpen())
        return;
    THeader header{};
    struct stat status {};
    if (::fstat(FFile, &status) == 0 && Check(FJournal.Get(), status, header) == EJournal::Whole &&
        Apply(FJournal.Get(), FFile, header) == 0)
        Remove(FPlace, FJournal.Get());
}

bool TRollbackJournal::Begin(const TFilePlace& target, int file) {
    struct stat status {};
    if (::fstat(file, &status) != 0)
        return false;
    bool cutShort = false;
    for (const TWhere where : Order(status)) {
        std::optional<TFilePlace> place = PlaceOf(where, target, status, true);
        // A name taken by anything else (another user's file, a link) sends the journal on.
        TFileHandle journal = place ? Create(*place) : TFileHandle();
        if (!journal.IsOpen())
            continue;
        ::flock(journal.Get(), LOCK_EX | LOCK_NB);
        if (ShowAsTheFileShowsIt(journal.Get(), status) == 0 &&
            Fill(journal.Get(), file, status) == 0 && SyncFolderOf(*place) == 0) {
            FPlace = std::move(*place);
            FJournal = std::move(journal);
            FFile = file;
            return true;
        }
        ::unlinkat(place->Folder(), place->Name().c_str(), 0);
        cutShort = true;
    }
    if (cutShort)
        ThrowWriteError();
    return false;
}

void TRollbackJournal::Commit() {
    if (!FJournal.IsOpen())
        return;
    if (Remove(FPlace, FJournal.Get()) != 0)
        ThrowWriteError();
    FJournal = TFileHandle();
}

bool HasJournalToApply(const TFilePlace& target, const struct stat& status) {
    for (const TWhere where : Order(status)) {
        const std::optional<TFilePlace> place = PlaceOf(where, target, status, false);
        if (!place)
            continue;
        const TFileHandle journal = OpenUnlocked(*place, LOCK_SH, status);
        THeader header{};
        if (journal.IsOpen() && Owner(journal.Get(), status, header) != EJournal::Foreign)
            return true;
    }
    return false;
}

int RollBackJournals(const TFilePlace& target, struct stat& status) {
    for (const TWhere where : Order(status)) {
        const std::optional<TFilePlace> place = PlaceOf(where, target, status, false);
        if (!place)
            continue;
        if (const int error = RollBackFrom(*place, target, status))
            return error;
    }
    return 0;
}
