#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

// An open file descriptor, closed when the handle goes. Close() is for the paths where a
// failing close matters, since it may be the first report of a failed write.
class FileHandle {
public:
    explicit FileHandle(int descriptor = -1) noexcept
        : FDescriptor(descriptor) {}
    FileHandle(FileHandle&& other) noexcept
        : FDescriptor(std::exchange(other.FDescriptor, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        std::swap(FDescriptor, other.FDescriptor);
        return *this;
    }
    ~FileHandle() {
        if (IsOpen())
            ::close(FDescriptor);
    }

    bool IsOpen() const noexcept { return FDescriptor >= 0; }
    int Get() const noexcept { return FDescriptor; }

    // Answers 0, or the error the system reported. An interrupted close has still released
    // the descriptor and is no failure.
    int Close() noexcept {
        if (::close(std::exchange(FDescriptor, -1)) == 0 || errno == EINTR)
            return 0;
        return errno;
    }

private:
    int FDescriptor;
};
