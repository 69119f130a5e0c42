#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Takes away, while it lives, root's power to pass over permission bits, so that permission
// faults show as they do for any user. Without root it changes nothing. The powers are the
// calling thread's: the file work under test must run on it.
class TWithoutRootPowers {
public:
    TWithoutRootPowers() {
        if (syscall(SYS_capget, &FHeader, FSaved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
        reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        FDropped = syscall(SYS_capset, &FHeader, reduced) == 0;
    }
    TWithoutRootPowers(const TWithoutRootPowers&) = delete;
    TWithoutRootPowers& operator=(const TWithoutRootPowers&) = delete;
    ~TWithoutRootPowers() {
        if (FDropped)
            syscall(SYS_capset, &FHeader, FSaved);
    }

    // Whether the powers are gone (or were never there) for the life of the object.
    bool Dropped() const noexcept { return FDropped; }

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
    bool FDropped = false;
};
