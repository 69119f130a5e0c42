#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

// An open file descriptor, closed when the handle goes. Close() is for the paths where a
// failing close matters, since it may be the first report of a failed write.
class TFileHandle {
public:
    explicit TFileHandle(int descriptor = -1) noexcept
        : FDescriptor(descriptor) {}
    TFileHandle(TFileHandle&& other) noexcept
        : FDescriptor(std::exchange(other.FDescriptor, -1)) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept {
        std::swap(FDescriptor, other.FDescriptor);
        return *this;
    }
    ~TFileHandle() {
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
