#include "FileLock.h"

#include <cerrno>
#include <sys/file.h>
#include <thread>

namespace {

// Short enough not to add to a save that is waited for, long enough not to spin.
constexpr std::chrono::milliseconds PollStep{10};

} // namespace

namespace FileLock {

// flock, not fcntl locks: these belong to the process, so a second open of the same file in
// the same program would neither conflict nor survive the first one's close.
int Take(int file, TKind kind, std::chrono::milliseconds wait) {
    const int operation = (kind == TKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(file, operation) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return 0;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= end)
            return errno;
        std::this_thread::sleep_for(PollStep);
    }
}

} // namespace FileLock
