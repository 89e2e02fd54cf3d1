/*
 * Looks up accounts and group lists in the system's password and group databases through calls
 * whose buffers grow until the answer fits, and reads a process's effective uid from its /proc
 * status file.
 */
#include "Platform/Linux/Accounts.h"

#include <cerrno>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace Platform {

std::vector<gid_t> GroupsOf(const UserAccount& account)
{
    int count = 32;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    // When the list does not fit, getgrouplist returns -1 and stores the size it needs in count.
    while (::getgrouplist(account.name.c_str(), account.gid, groups.data(), &count) < 0) {
        // A count that did not grow, or one above 65536, ends the loop with just the primary group
        // rather than retrying forever.
        if (count <= static_cast<int>(groups.size()) || count > 65536)
            return {account.gid};
        groups.resize(static_cast<size_t>(count));
    }
    // Shrinks the list to the number of groups actually returned.
    groups.resize(static_cast<size_t>(count));
    return groups;
}

std::optional<UserAccount> AccountOf(uid_t uid)
{
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no suggested size; 1024 bytes are used then.
    std::vector<char> scratch(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int error = ::getpwuid_r(uid, &entry, scratch.data(), scratch.size(), &found);
        // The scratch buffer doubles on ERANGE until it reaches 1 MiB; an ERANGE beyond that gives
        // no account.
        if (error == ERANGE && scratch.size() < (1u << 20)) {
            scratch.resize(scratch.size() * 2);
            continue;
        }
        if (error != 0 || !found)
            return std::nullopt;
        // A null name or home becomes an empty string.
        return UserAccount{found->pw_uid, found->pw_gid, found->pw_name ? found->pw_name : "",
                           found->pw_dir ? found->pw_dir : ""};
    }
}

std::string UserNameOf(uid_t uid)
{
    const auto account = AccountOf(uid);
    return account ? account->name : std::string();
}

std::optional<uid_t> EffectiveUidOf(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 is a prefix test.
        if (line.rfind("Uid:", 0) != 0)
            continue;
        // "Uid:" real, effective, saved, file-system
        std::istringstream ids(line.substr(4));
        unsigned long real = 0, effective = 0;
        if (ids >> real >> effective)
            return static_cast<uid_t>(effective);
        // A malformed Uid line ends the search, since a status file has only one.
        return std::nullopt;
    }
    return std::nullopt;
}

}
