#pragma once
// The user a root process works for. Started through pkexec from the menu
// entry, the program runs as root, but the person at the screen is the user
// who typed the password: what it writes and where it looks belong to them.
#include "Platform/Linux/Accounts.h"

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

namespace Platform {

// The account pkexecUid (PKEXEC_UID's text) names, honoured only while this
// process runs as root (effectiveUid 0): a plain decimal uid of an existing
// account other than root. None otherwise, so a normal user's own setting of
// the variable changes nothing.
std::optional<UserAccount> InvokingUser(const char* pkexecUid, uid_t effectiveUid);
// The same for this process: PKEXEC_UID and geteuid().
std::optional<UserAccount> InvokingUser();

// How many entries of the tree at root (root included) are not the account's:
// what the process wrote there as itself. A read-only walk that follows no
// link and stays on root's file system; an entry it cannot read counts, and so
// does a root it cannot walk at all.
std::size_t CountNotOwnedBy(const std::string& root, const UserAccount& account);

// Whether the account may create entries in folder by its mode bits (owner,
// its groups, others: write and search); access control lists are not read.
// Cheap enough for surveying many folders; CreateErrorAs gives the answer.
bool MayWriteAs(const std::string& folder, const UserAccount& account);
// Whether the account may list and enter folder by its mode bits (read and search).
bool MayOpenAs(const std::string& folder, const UserAccount& account);

// Whether this process may create a file in folder: a uniquely named file
// ("write_test_<pid>_<n>.tmp", O_CREAT | O_EXCL, never a file of the user's)
// is created and removed. 0 when it can, else the errno of the failure
// (ENOENT, EACCES, EROFS, ENOSPC...).
int CreateError(const std::string& folder);
// The same probe made by a child process running with the account's ids and groups.
int CreateErrorAs(const std::string& folder, const UserAccount& account);

}
