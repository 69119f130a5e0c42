#pragma once

#include <chrono>

// Advisory locks on the document file: shared while it is read, exclusive while it is written,
// so that two instances never see each other's half-written file. A lock is released when its
// file is closed.
namespace FileLock {

enum class TKind { Shared, Exclusive };

// Long enough for another instance to save or load a large document, short enough that a
// stuck one shows as an error rather than a frozen window.
constexpr std::chrono::milliseconds DefaultWait{10'000};

// Answers 0 once `file` is locked, or the error that kept the lock away: a lock held by another
// process is waited for up to `wait`, then it is EWOULDBLOCK, the system's own answer for a
// lock it cannot give. A file system without locks has nothing to coordinate and answers 0.
int Take(int file, TKind kind, std::chrono::milliseconds wait = DefaultWait);

} // namespace FileLock
