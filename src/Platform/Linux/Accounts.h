#pragma once
// User accounts and process credentials (plays the token and account calls).
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

struct UserAccount {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
    std::string home;
};

// The account of a user id from the password database; none when it has none.
std::optional<UserAccount> AccountOf(uid_t uid);

// The account's groups (its own first among them) from the group database.
std::vector<gid_t> GroupsOf(const UserAccount& account);

// The account name of a user id from the password database; "" when it has none.
std::string UserNameOf(uid_t uid);

// The effective user id of a running process from /proc; none when it cannot be read.
std::optional<uid_t> EffectiveUidOf(pid_t process);

}
