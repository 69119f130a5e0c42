#pragma once

#include <grp.h>
#include <initializer_list>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// Users and groups that no account on the machine needs to have: root takes them by number.
namespace OtherUser {

inline constexpr uid_t Victim = 4101;
inline constexpr uid_t Attacker = 4102;
// A group that neither of them is in unless given it.
inline constexpr gid_t Shared = 4200;

// Becomes the user `uid` with the group of the same number and the supplementary `groups`, for
// good and without root's powers: for a forked child, where only root may do it. Answers
// whether it worked.
inline bool Become(uid_t uid, std::initializer_list<gid_t> groups = {}) {
    const std::vector<gid_t> supplementary(groups);
    const auto gid = static_cast<gid_t>(uid);
    return ::setgroups(supplementary.size(), supplementary.data()) == 0 &&
           ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

} // namespace OtherUser
