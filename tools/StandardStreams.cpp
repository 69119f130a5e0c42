#include "StandardStreams.h"

#include "Descriptor.h"
#include "EStandardStreamError.h"
#include "FileErrors.h"
#include "LargeString.h"
#include "LocaleText.h"
#include "Utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <langinfo.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t ReadChunk = std::size_t{1} << 20;
// Past its first block the input goes into blocks of this size, joined at the end: a string
// grown by doubling would hold its old and its new buffer at each step, twice the input.
constexpr std::size_t BlockSize = std::size_t{64} << 20;
constexpr std::size_t Mebibyte = std::size_t{1} << 20;
// Loading a document without line breaks needs 3.2 times its bytes (the bytes and the text
// they decode to), in tenths.
constexpr std::size_t LoadCostTenths = 32;

std::size_t PhysicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return SIZE_MAX;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

// The memory this process may use: the machine's, or less when its limits say so.
std::size_t UsableMemory() {
    std::size_t memory = PhysicalMemory();
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = std::min<std::size_t>(memory, limit.rlim_cur);
    }
    return memory;
}

[[noreturn]] void ThrowTooLarge(std::size_t most) {
    throw EStandardStreamError(u"L'entrée standard dépasse " +
                               FromUtf8(std::to_string(most / Mebibyte)) +
                               u" Mio, le plus grand document que la mémoire permet de charger.");
}

[[noreturn]] void ThrowReadError(int error) {
    throw EStandardStreamError(u"Impossible de lire l'entrée standard. " + SystemText(error));
}

// Reads into `block` until it holds `room` bytes or the descriptor ends; answers false once
// the descriptor has ended.
bool Fill(int descriptor, std::string& block, std::size_t room) {
    while (block.size() < room) {
        const std::size_t filled = block.size();
        const std::size_t wanted = std::min(ReadChunk, room - filled);
        block.resize(filled + wanted);
        std::size_t got = 0;
        const int error = Descriptor::ReadUpTo(descriptor, block.data() + filled, wanted, got);
        block.resize(filled + got);
        if (error != 0)
            ThrowReadError(error);
        if (got < wanted)
            return false;
    }
    return true;
}

// The first block: a regular file's size is known, and room for it at once spares copies.
std::size_t FirstRoom(int descriptor, std::size_t most) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return ReadChunk;
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > most)
        ThrowTooLarge(most);
    // One byte more, so that the end of a file that did not grow is seen in this block.
    return static_cast<std::size_t>(size) + 1;
}

// The blocks one after the other in one string. Each goes as soon as it is copied, so that
// the input is held about once.
std::string Joined(std::vector<std::string>& blocks, std::size_t total) {
    if (blocks.size() == 1)
        return std::move(blocks.front());
    auto bytes = ReservedString<std::string>(total);
    for (std::string& block : blocks) {
        bytes += block;
        std::string().swap(block);
    }
    return bytes;
}

// True when the locale names an encoding that is neither UTF-8 nor the C locale's ASCII.
bool ShowsLocaleEncoding() {
    const std::string_view encoding = ::nl_langinfo(CODESET);
    return encoding != "UTF-8" && encoding != "ANSI_X3.4-1968";
}

} // namespace

namespace StandardStreams {

std::size_t LargestInput() {
    return UsableMemory() / LoadCostTenths * 10 / Mebibyte * Mebibyte;
}

std::string ReadAll(int descriptor, std::size_t most) {
    std::vector<std::string> blocks;
    std::size_t total = 0;
    for (std::size_t room = FirstRoom(descriptor, most);; room = BlockSize) {
        // Never more than one byte past the bound.
        room = std::min(room, most - total + 1);
        blocks.push_back(ReservedString<std::string>(room));
        const bool more = Fill(descriptor, blocks.back(), room);
        total += blocks.back().size();
        if (total > most)
            ThrowTooLarge(most);
        if (!more)
            return Joined(blocks, total);
    }
}

std::size_t ReadPiece(int descriptor, char* room, std::size_t size, std::size_t most,
                      std::size_t& read) {
    if (read == 0)
        FirstRoom(descriptor, most);
    std::size_t got = 0;
    const int error = Descriptor::ReadUpTo(descriptor, room, std::min(size, most - read + 1), got);
    if (error != 0)
        ThrowReadError(error);
    read += got;
    if (read > most)
        ThrowTooLarge(most);
    return got;
}

void WriteAll(int descriptor, std::string_view bytes) {
    const int error = Descriptor::WriteAll(descriptor, bytes);
    if (error == EPIPE)
        throw EStandardStreamError(u"");
    if (error != 0)
        throw EStandardStreamError(u"Erreur d'écriture sur la sortie standard. " +
                                   SystemText(error));
}

std::string MessageFor(int descriptor, std::string_view message) {
    if (::isatty(descriptor) != 1 || !ShowsLocaleEncoding())
        return std::string(message);
    return ToLocaleText(FromUtf8(message));
}

} // namespace StandardStreams
