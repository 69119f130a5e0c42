/*
 * Reads an input whole into a zero-padded buffer, splits its lines into rows, and writes output
 * through raw descriptors. ReadWholeFile and WriteWholeFile open and close the file around
 * ReadWhole and WriteWhole, which carry on after short transfers and interrupted calls. Faults
 * travel as exceptions up to RunPeerCli, which turns them into a message and an exit code.
 */
#include "PeerCli.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the file it holds when the function that opened it ends, thrown out of or not.
using TFileCloser = decltype([](const int* fd) { ::close(*fd); });

// Reads errno, so it must be called straight after the system call that failed.
[[noreturn]] void ThrowSystemError(std::string_view what) {
    throw std::runtime_error(std::string(what) + " : " + std::strerror(errno));
}

// The room worth asking for at once: what a regular file has left, else a pipe's first block.
std::size_t ExpectedSize(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::size_t{1} << 16;
    // Counts from the current offset, since part of the file may already have been read: 1000
    // bytes at offset 200 leave 800. A failed lseek counts as offset 0.
    const off_t at = std::max<off_t>(::lseek(fd, 0, SEEK_CUR), 0);
    return static_cast<std::size_t>(std::max<off_t>(status.st_size - at, 0));
}

// The same bytes in twice the room, the room past them left as it comes (not zeroed).
void Grow(TPeerBytes& bytes, std::size_t& capacity) {
    capacity *= 2;
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(larger.get(), bytes.Data.get(), bytes.Size);
    bytes.Data = std::move(larger);
}

std::runtime_error RowError(std::size_t number, std::string_view what) {
    return std::runtime_error("ligne " + std::to_string(number) + " : " + std::string(what));
}

// The whole field must be consumed, so "42 " and an empty field are refused, as is a value outside
// the 32-bit range. from_chars takes a minus sign but no plus sign.
bool ParseAge(std::string_view field, std::int32_t& age) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), age);
    return error == std::errc() && end == field.data() + field.size();
}

TPeerRow ParseRow(std::string_view line, std::size_t number) {
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == line.npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == line.npos || line.find('\t', tab2 + 1) != line.npos)
        throw RowError(number, "trois champs séparés par des tabulations sont attendus");
    // With tabs at 6 and 11, the first field is characters 0 to 5, the second 7 to 10, and the age
    // starts at 12.
    TPeerRow row{line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1)};
    if (!ParseAge(line.substr(tab2 + 1), row.Age))
        throw RowError(number, "l'âge doit être un entier décimal sur 32 bits signé");
    return row;
}

} // namespace

TPeerBytes ReadWhole(int fd) {
    TPeerBytes bytes;
    std::size_t capacity = ExpectedSize(fd) + PeerPadding;
    bytes.Data = std::make_unique_for_overwrite<char[]>(capacity);
    // A regular file fills its room up to the padding, and the next read finds its end.
    for (;;) {
        // At least PeerPadding bytes are free before each read, so the zeros written after the
        // loop fit. A read may use up that room; the next turn then grows the buffer.
        if (capacity - bytes.Size < PeerPadding)
            Grow(bytes, capacity);
        const ssize_t count = ::read(fd, bytes.Data.get() + bytes.Size, capacity - bytes.Size);
        if (count == 0)
            break;
        if (count < 0 && errno != EINTR)
            ThrowSystemError("lecture");
        bytes.Size += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
    }
    std::memset(bytes.Data.get() + bytes.Size, 0, PeerPadding);
    return bytes;
}

TPeerBytes ReadWholeFile(const char* fileName) {
    int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowSystemError(fileName);
    const std::unique_ptr<int, TFileCloser> closer(&fd);
    return ReadWhole(fd);
}

std::vector<TPeerRow> ReadPeerRows(std::string_view input) {
    if (input.starts_with("\xEF\xBB\xBF"))
        input.remove_prefix(3);
    std::vector<TPeerRow> rows;
    rows.reserve(static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1);
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == input.npos ? input.size() : end + 1);
        // A last line without a line feed keeps its carriage return, which ParseAge then refuses.
        // An empty line fails in ParseRow for want of tabs.
        if (end != input.npos && line.ends_with('\r'))
            line.remove_suffix(1);
        rows.push_back(ParseRow(line, rows.size() + 1));
    }
    return rows;
}

std::size_t SlotCapacity(std::size_t count) {
    // bit_ceil(0) is 1, so the empty list needs a case of its own; 5 persons give 8 slots.
    return count == 0 ? 0 : std::bit_ceil(count);
}

void WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR)
            ThrowSystemError("écriture");
        bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    }
}

void WriteWholeFile(const char* fileName, std::string_view bytes) {
    int fd = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        ThrowSystemError(fileName);
    // Covers a throw from WriteWhole. On the normal path release() gives up the descriptor before
    // the explicit close, so it is closed once even when that close fails.
    std::unique_ptr<int, TFileCloser> closer(&fd);
    WriteWhole(fd, bytes);
    // A fault that only the close reports (a full disk on some file systems) is a fault too.
    if (::close(*closer.release()) != 0)
        ThrowSystemError(fileName);
}

int RunPeerCli(int argc, char** argv, std::string_view name, void (*serialiser)(const char*),
               void (*charger)(const char*)) {
    // Any other argument count leaves the command empty, so argv[2] is read only when it exists.
    const std::string_view command = argc == 3 ? argv[1] : "";
    if (command != "serialiser" && command != "charger") {
        std::fprintf(stderr, "Utilisation : %.*s serialiser|charger FICHIER\n",
                     static_cast<int>(name.size()), name.data());
        return 2;
    }
    try {
        (command == "serialiser" ? serialiser : charger)(argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%.*s : %s\n", static_cast<int>(name.size()), name.data(),
                     error.what());
        return 1;
    }
}
