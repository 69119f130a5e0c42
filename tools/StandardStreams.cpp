#include "StandardStreams.h"

#include "EStandardStreamError.h"
#include "FileErrors.h"
#include "LargeString.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most asked of the system in one request; it accepts no more at once anyway.
constexpr std::size_t MaxTransfer = std::size_t{1} << 30;
constexpr std::size_t ReadChunk = std::size_t{1} << 20;

// A descriptor shared with another process may have been made non-blocking there.
void WaitUntilReady(int descriptor, short event) {
    pollfd wanted{descriptor, event, 0};
    while (::poll(&wanted, 1, -1) < 0 && errno == EINTR) {
    }
}

bool MustWait(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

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
        const ssize_t got = ::read(descriptor, bytes.data() + filled, ReadChunk);
        bytes.resize(filled + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got > 0)
            continue;
        if (got == 0)
            return bytes;
        if (errno == EINTR)
            continue;
        if (MustWait(errno)) {
            WaitUntilReady(descriptor, POLLIN);
            continue;
        }
        throw EStandardStreamError(u"Impossible de lire l'entrée standard. " + SystemText(errno));
    }
}

void WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            ::write(descriptor, bytes.data(), std::min(bytes.size(), MaxTransfer));
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && MustWait(errno)) {
            WaitUntilReady(descriptor, POLLOUT);
            continue;
        }
        if (written < 0 && errno == EPIPE)
            throw EStandardStreamError(u"");
        throw EStandardStreamError(u"Erreur d'écriture sur la sortie standard. " +
                                   SystemText(written < 0 ? errno : EIO));
    }
}

} // namespace StandardStreams
