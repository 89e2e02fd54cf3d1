#include "Platform/Linux/ThreadFileIdentity.h"

#include <cerrno>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace Platform {

namespace {

thread_local ThreadFileIdentity* current = nullptr;

// glibc's setgroups changes every thread of the process; the system call only this one.
void SetThreadGroups(const std::vector<gid_t>& groups)
{
    if (::syscall(SYS_setgroups, groups.size(), groups.data()) != 0)
        throw std::system_error(errno, std::generic_category(), "setgroups");
}

std::vector<gid_t> ThreadGroups()
{
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, groups.data()) != count)
        throw std::system_error(errno, std::generic_category(), "getgroups");
    return groups;
}

// setfsuid and setfsgid answer with the id before the call, whether or not it changed.
void SetFileIds(uid_t uid, gid_t gid)
{
    ::setfsgid(gid);
    ::setfsuid(uid);
    if (static_cast<uid_t>(::setfsuid(uid)) != uid || static_cast<gid_t>(::setfsgid(gid)) != gid)
        throw std::system_error(EPERM, std::generic_category(), "setfsuid");
}

}

ThreadFileIdentity::ThreadFileIdentity(const UserAccount& account)
    : uid(account.uid), gid(account.gid), groups(GroupsOf(account)), ownUid(::geteuid()), ownGid(::getegid()),
      ownGroups(ThreadGroups()), outer(current)
{
    Take();
    current = this;
}

ThreadFileIdentity::~ThreadFileIdentity()
{
    current = outer;
    Give();
}

void ThreadFileIdentity::Take()
{
    // Groups and group first: once the user id is not root's, the thread may change neither.
    SetThreadGroups(groups);
    try {
        SetFileIds(uid, gid);
    } catch (...) {
        Give();
        throw;
    }
}

void ThreadFileIdentity::Give()
{
    // The user id first: root's again, the thread may set its groups back.
    ::setfsuid(ownUid);
    ::setfsgid(ownGid);
    ::syscall(SYS_setgroups, ownGroups.size(), ownGroups.data());
}

ThreadFileIdentity::Suspended::Suspended() : suspended(current)
{
    if (suspended)
        suspended->Give();
}

ThreadFileIdentity::Suspended::~Suspended()
{
    if (suspended)
        suspended->Take();
}

}
