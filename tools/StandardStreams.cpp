#include "StandardStreams.h"

#include "Descriptor.h"
#include "EStandardStreamError.h"
#include "FileErrors.h"
#include "LargeString.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t ReadChunk = std::size_t{1} << 20;

} // namespace

namespace StandardStreams {

std::string ReadAll(int descriptor) {
    std::string bytes;
    // A file's size is known: room for it at once, on huge pages where the system offers
    // them, spares copies of a growing buffer and most of the first touches of its pages.
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        bytes = ReservedString<std::string>(static_cast<std::size_t>(status.st_size) + ReadChunk);
    for (;;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + ReadChunk);
        std::size_t got = 0;
        const int error = Descriptor::ReadUpTo(descriptor, bytes.data() + filled, ReadChunk, got);
        bytes.resize(filled + got);
        if (error != 0)
            throw EStandardStreamError(u"Impossible de lire l'entrée standard. " +
                                       SystemText(error));
        if (got < ReadChunk)
            return bytes;
    }
}

void WriteAll(int descriptor, std::string_view bytes) {
    const int error = Descriptor::WriteAll(descriptor, bytes);
    if (error == EPIPE)
        throw EStandardStreamError(u"");
    if (error != 0)
        throw EStandardStreamError(u"Erreur d'écriture sur la sortie standard. " +
                                   SystemText(error));
}

} // namespace StandardStreams
