#pragma once
// A root thread writing for a user, as that user. While an object lives, every
// file and folder the calling thread creates, opens or passes through is
// checked as the account's (its uid, gid and groups) and created as theirs:
// a link the user swapped in leads only where they could write themselves.
// Linux keeps these ids per thread (setfsuid, setfsgid, the raw setgroups
// call), so the process's other threads (the device readers among them) keep
// root's; a thread started meanwhile inherits the account's.
#include "Platform/Linux/Accounts.h"

#include <sys/types.h>
#include <vector>

namespace Platform {

class ThreadFileIdentity {
public:
    // Throws std::system_error when the thread cannot take the account's ids
    // (a process that is not root); the thread's own stay then.
    explicit ThreadFileIdentity(const UserAccount& account);
    // Back to the thread's own ids.
    ~ThreadFileIdentity();
    ThreadFileIdentity(const ThreadFileIdentity&) = delete;
    ThreadFileIdentity& operator=(const ThreadFileIdentity&) = delete;

    // Within its scope the thread's own ids again (a device to open as root);
    // nothing to do on a thread that writes for no one. Taking the account's
    // ids back cannot fail for a root thread that held them a moment ago; were
    // it to, the program ends rather than write on as root.
    class Suspended {
    public:
        Suspended();
        ~Suspended();
        Suspended(const Suspended&) = delete;
        Suspended& operator=(const Suspended&) = delete;

    private:
        ThreadFileIdentity* suspended;
    };

private:
    void Take();
    void Give();

    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
    uid_t ownUid;
    gid_t ownGid;
    std::vector<gid_t> ownGroups;
    ThreadFileIdentity* outer;
};

}
