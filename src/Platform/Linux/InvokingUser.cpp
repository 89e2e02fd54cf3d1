/*
 * Finds the account a root process started through pkexec acts for, and checks what that account
 * may do in folders: by mode bits, by a walk that counts the entries it does not own, or by really
 * creating and removing a probe file. The probe runs either in this process or in a forked child
 * that first takes the account's groups, gid and uid. Everything the child needs, its group list
 * and probe names included, is built before the fork, and the child reports its errno to the
 * parent through a pipe.
 */
#include "Platform/Linux/InvokingUser.h"

#include "Platform/Linux/Accounts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// A few fresh probe names in folder, made before a fork: the child may not allocate.
std::vector<std::string> ProbeNames(const std::string& folder)
{
    std::string base = folder;
    if (base.empty() || base.back() != '/')
        base += '/';
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The pid and monotonic nanoseconds make the base differ between processes and calls; four
    // numbered names follow from it.
    base += "write_test_" + std::to_string(::getpid()) + "_" + std::to_string(now.tv_nsec) + "_";
    std::vector<std::string> names;
    for (int attempt = 0; attempt < 4; ++attempt)
        names.push_back(base + std::to_string(attempt) + ".tmp");
    return names;
}

// Creates and removes the first name not taken; 0, or the errno of the failed
// create. Async-signal-safe: it runs in a forked child too.
int CreateProbe(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // O_EXCL and O_NOFOLLOW never open an existing file and never follow a link, so only a
        // file made here is removed.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(name.c_str());
            return 0;
        }
        // Any failure other than EEXIST is the answer; EEXIST moves on to the next name.
        if (errno != EEXIST)
            return errno;
    }
    // Reached only when all four names were taken.
    return EEXIST;
}

// nftw hands its callback no context: the count in progress on this thread.
struct OwnerCount {
    uid_t owner;
    std::size_t others;
};
// Being thread_local, concurrent walks on different threads each count into their own OwnerCount.
thread_local OwnerCount* currentCount = nullptr;

int CountEntry(const char*, const struct stat* status, int kind, struct FTW*)
{
    // A failed stat (FTW_NS) or an unreadable folder (FTW_DNR) counts as not owned; testing kind
    // first keeps status from being read for those.
    if (kind == FTW_NS || kind == FTW_DNR || status->st_uid != currentCount->owner)
        ++currentCount->others;
    return 0;
}

}

std::optional<UserAccount> InvokingUser(const char* pkexecUid, uid_t effectiveUid)
{
    if (effectiveUid != 0 || !pkexecUid || !*pkexecUid)
        return std::nullopt;
    const char* end = pkexecUid + std::strlen(pkexecUid);
    unsigned long value = 0;
    const auto [stop, error] = std::from_chars(pkexecUid, end, value);
    // from_chars takes no sign or space, and stop must reach the end: "1000" gives 1000, while
    // "1000x", " 1000", "-1", "0" and anything above 0xFFFFFFFE give none.
    if (error != std::errc() || stop != end || value == 0 || value > 0xFFFFFFFEul)
        return std::nullopt;
    auto account = AccountOf(static_cast<uid_t>(value));
    // An account without a home folder is refused as well as root.
    if (!account || account->uid == 0 || account->home.empty())
        return std::nullopt;
    return account;
}

std::optional<UserAccount> InvokingUser()
{
    return InvokingUser(std::getenv("PKEXEC_UID"), ::geteuid());
}

std::size_t CountNotOwnedBy(const std::string& root, const UserAccount& account)
{
    OwnerCount count{account.uid, 0};
    currentCount = &count;
    // FTW_PHYS stops it following links, and FTW_MOUNT keeps it on root's file system; 32 caps the
    // descriptors nftw holds open.
    const int walked = ::nftw(root.c_str(), CountEntry, 32, FTW_PHYS | FTW_MOUNT);
    currentCount = nullptr;
    // A walk that failed without counting anything reports 1, so an unwalkable root never looks
    // wholly owned.
    return walked != 0 && count.others == 0 ? 1 : count.others;
}

namespace {

// Whether the account holds the wanted bits (given as the others' ones) of
// folder for its owner, its groups or others, whichever class applies.
bool FolderBitsFor(const std::string& folder, const UserAccount& account, mode_t wanted)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // Only one class is checked: an owner is judged by the owner bits alone, so mode 0575 refuses
    // the owner write (wanted 03 becomes 0300) even though its group may write.
    if (status.st_uid == account.uid)
        return (status.st_mode & (wanted << 6)) == (wanted << 6);
    const std::vector<gid_t> groups = GroupsOf(account);
    if (std::find(groups.begin(), groups.end(), status.st_gid) != groups.end())
        return (status.st_mode & (wanted << 3)) == (wanted << 3);
    return (status.st_mode & wanted) == wanted;
}

}

bool MayWriteAs(const std::string& folder, const UserAccount& account)
{
    return FolderBitsFor(folder, account, S_IWOTH | S_IXOTH);
}

bool MayOpenAs(const std::string& folder, const UserAccount& account)
{
    return FolderBitsFor(folder, account, S_IROTH | S_IXOTH);
}

int CreateError(const std::string& folder)
{
    return CreateProbe(ProbeNames(folder));
}

int CreateErrorAs(const std::string& folder, const UserAccount& account)
{
    // Read before the fork: the child may only make system calls.
    const std::vector<gid_t> groups = GroupsOf(account);
    const std::vector<std::string> probes = ProbeNames(folder);
    int pipeEnds[2];
    // O_CLOEXEC keeps the pipe from leaking into programs other threads start.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return error;
    }
    if (child == 0) {
        // Only async-signal-safe calls here: the parent has other threads.
        int result = 0;
        // Groups and gid are set before the uid, since once the uid is not root's they can no
        // longer be changed.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(account.gid, account.gid, account.gid) != 0
            || ::setresuid(account.uid, account.uid, account.uid) != 0) {
            // A failure that left errno at 0 is reported as EPERM.
            result = errno ? errno : EPERM;
        } else {
            result = CreateProbe(probes);
        }
        // _exit skips the exit handlers and stdio buffers that the child shares as a copy of the
        // parent.
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // EIO stands when the child ends before writing a whole result.
    int result = EIO;
    ssize_t got;
    do {
        got = ::read(pipeEnds[0], &result, sizeof result);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof result))
        result = EIO;
    ::close(pipeEnds[0]);
    int status = 0;
    // Reaps the child so that no zombie is left; its exit status is ignored because the pipe
    // carried the answer.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return result;
}

}
