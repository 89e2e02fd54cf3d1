#pragma once
// The person the program works for. Started from the menu entry through
// pkexec, it runs as root with root's home, but the user at the screen typed
// the password: the picker starts in their home, the Desktop tile is their
// Desktop, and what the program writes becomes theirs. Otherwise the process's
// own user.
#include <QString>
#include <QStringList>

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
// Gives what the program wrote under path (path itself included) to the
// invoking user; nothing to do without one. The number of entries that stayed
// root's: 0 when all were given or there was nothing to give.
int giveToProgramUser(const QString& path);
