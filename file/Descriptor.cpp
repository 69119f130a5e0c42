/*
 * Repeats write, read and fsync until the request is complete or fails for good. Both transfer
 * loops pass a failed call to MustRetry, which judges it by errno, so nothing that could change
 * errno may come between them.
 */
#include "Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// True when the transfer is to be tried again, after waiting on a non-blocking descriptor.
bool MustRetry(int descriptor, short event) {
    if (errno == EINTR)
        return true;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return false;
    // The timeout of -1 waits without limit; a hang-up or error also ends the wait, and the
    // repeated transfer then meets it.
    pollfd wanted{descriptor, event, 0};
    while (::poll(&wanted, 1, -1) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace

namespace Descriptor {

int WriteAll(int descriptor, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t written =
            ::write(descriptor, bytes.data(), std::min(bytes.size(), MaxTransfer));
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0)
            return EIO;
        else if (!MustRetry(descriptor, POLLOUT))
            return errno;
    }
    return 0;
}

int ReadUpTo(int descriptor, char* buffer, std::size_t size, std::size_t& got) noexcept {
    // Grows with each read, so after an error it still tells how much of the buffer is filled.
    got = 0;
    while (got < size) {
        const ssize_t read = ::read(descriptor, buffer + got, std::min(size - got, MaxTransfer));
        if (read > 0)
            got += static_cast<std::size_t>(read);
        else if (read == 0)
            return 0;
        else if (!MustRetry(descriptor, POLLIN))
            return errno;
    }
    return 0;
}

int Sync(int descriptor) noexcept {
    int result;
    do
        result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    // EINVAL is how fsync refuses a descriptor such as a pipe, so it counts as success.
    return result == 0 || errno == EINVAL ? 0 : errno;
}

} // namespace Descriptor
