#pragma once
// The person the program works for. Started from the menu entry through
// pkexec, it runs as root with root's home, but the user at the screen typed
// the password: the picker starts in their home, the Desktop tile is their
// Desktop, and what the program writes becomes theirs. Otherwise the process's
// own user.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

// The invoking user's account name (PKEXEC_UID, honoured only as root); empty without one.
QString programUserName();
// The invoking user's home (PKEXEC_UID, honoured only as root), else QDir::homePath().
QString programUserHome();
// The Desktop folders of that user: for an invoking user, XDG_DESKTOP_DIR of
// their user-dirs.dirs ("$HOME/..." or an absolute path), else their "Desktop";
// otherwise QStandardPaths' Desktop locations.
QStringList programUserDesktopFolders();
// XDG_DESKTOP_DIR of a user-dirs.dirs text for the given home; empty when absent or unusable.
QString desktopFolderOf(const QByteArray& userDirs, const QString& home);
// Whether that user may create entries in folder: its mode bits for an invoking
// user, access(W_OK | X_OK) otherwise.
bool programUserMayWrite(const QString& folder);
// Whether that user may list and enter folder: its mode bits for an invoking
// user, access(R_OK | X_OK) otherwise.
bool programUserMayOpen(const QString& folder);
// The calling thread writes as the invoking user until the returned object
// goes: every file and folder it creates is checked with their ids and groups
// and is theirs from the start, so a link they put in the way leads only where
// they could write themselves. Null without an invoking user. Throws
// std::system_error when the thread cannot take their ids.
std::shared_ptr<void> writeAsProgramUser();
// Within writeAsProgramUser's scope, the program's own access until the
// returned object goes (a device to open as root); nothing to do otherwise.
std::shared_ptr<void> programOwnAccess();
// A child process started for the invoking user: their ids and groups, read
// before the fork (the child may only make system calls), and the program's
// environment with their home, name and session (runtime folder and session
// bus where they have them). None without an invoking user.
struct ProgramUserSession {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    QProcessEnvironment environment;
};
std::optional<ProgramUserSession> programUserSession();
// In a forked child: takes the session's ids for good; false when it could not
// (the child must then end rather than run as root). Async-signal-safe.
bool becomeProgramUser(const ProgramUserSession& session);

// The entries under path (path itself included) that are not the invoking
// user's: what stayed root's. 0 without an invoking user.
int notProgramUsers(const QString& path);
