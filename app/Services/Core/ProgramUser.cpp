/*
 * Answers questions about the invoking user from Platform::InvokingUser: their name, home, Desktop
 * folder and permissions, and how to write files or start child processes as them. Without such a
 * user, each function falls back to the process's own user through Qt or access(). No state is
 * kept here, and each call looks the user up again. Identity changes come back as opaque
 * shared_ptr<void> holders that are active while they live. programUserSession is read in the
 * parent before a fork, and becomeProgramUser consumes it in the child.
 */
#include "ProgramUser.h"

#include "Platform/Linux/InvokingUser.h"
#include "Platform/Linux/ThreadFileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <grp.h>
#include <unistd.h>

QString programUserName()
{
    const auto user = Platform::InvokingUser();
    return user ? QString::fromStdString(user->name) : QString();
}

QString programUserHome()
{
    if (const auto user = Platform::InvokingUser())
        return QFile::decodeName(QByteArray::fromStdString(user->home));
    return QDir::homePath();
}

// The first XDG_DESKTOP_DIR line decides: a malformed one returns empty and later lines are not
// tried.
QString desktopFolderOf(const QByteArray& userDirs, const QString& home)
{
    for (const QByteArray& raw : userDirs.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("XDG_DESKTOP_DIR="))
            continue;
        QByteArray value = line.mid(int(qstrlen("XDG_DESKTOP_DIR=")));
        // The value must be quoted. For example, XDG_DESKTOP_DIR=$HOME/Desktop without quotes
        // gives empty.
        if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
            return QString();
        value = value.mid(1, value.size() - 2);
        QString folder = QFile::decodeName(value);
        // For example, "$HOME/Schreibtisch" with home "/home/u" gives "/home/u/Schreibtisch";
        // mid(5) keeps the slash that follows.
        if (folder.startsWith(QLatin1String("$HOME")))
            folder = home + folder.mid(5);
        else if (!folder.startsWith(QLatin1Char('/')))
            return QString();
        // cleanPath drops a trailing slash, so "$HOME/" compares equal to the home folder.
        folder = QDir::cleanPath(folder);
        // "$HOME/" alone means no Desktop folder of its own.
        return folder == QDir::cleanPath(home) ? QString() : folder;
    }
    return QString();
}

QStringList programUserDesktopFolders()
{
    const auto user = Platform::InvokingUser();
    if (!user)
        return QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    const QString home = QFile::decodeName(QByteArray::fromStdString(user->home));
    QFile userDirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    QString desktop;
    if (userDirs.open(QIODevice::ReadOnly))
        desktop = desktopFolderOf(userDirs.read(1 << 16), home);
    return {desktop.isEmpty() ? home + QStringLiteral("/Desktop") : desktop};
}

bool programUserMayWrite(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (const auto user = Platform::InvokingUser())
        return Platform::MayWriteAs(path.toStdString(), *user);
    // access() checks against the real uid and gid, which is the process's own user here.
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

bool programUserMayOpen(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (const auto user = Platform::InvokingUser())
        return Platform::MayOpenAs(path.toStdString(), *user);
    return ::access(path.constData(), R_OK | X_OK) == 0;
}

// A null holder means the caller keeps writing as the process itself.
std::shared_ptr<void> writeAsProgramUser()
{
    const auto user = Platform::InvokingUser();
    if (!user)
        return nullptr;
    return std::make_shared<Platform::ThreadFileIdentity>(*user);
}

std::shared_ptr<void> programOwnAccess()
{
    return std::make_shared<Platform::ThreadFileIdentity::Suspended>();
}

std::optional<ProgramUserSession> programUserSession()
{
    const auto user = Platform::InvokingUser();
    if (!user)
        return std::nullopt;
    // Everything the child needs is copied here, because after the fork it may only make system
    // calls.
    ProgramUserSession session;
    session.uid = user->uid;
    session.gid = user->gid;
    session.groups = Platform::GroupsOf(*user);
    session.environment = QProcessEnvironment::systemEnvironment();
    const QString name = QString::fromStdString(user->name);
    session.environment.insert(QStringLiteral("HOME"), QFile::decodeName(QByteArray::fromStdString(user->home)));
    session.environment.insert(QStringLiteral("USER"), name);
    session.environment.insert(QStringLiteral("LOGNAME"), name);
    // Root's own runtime folder and bus are no place for the user's programs.
    session.environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    session.environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // For example uid 1000 gives "/run/user/1000", which is used only when it is a folder owned by
    // that uid.
    const QString runtime = QStringLiteral("/run/user/%1").arg(user->uid);
    const QFileInfo runtimeInfo(runtime);
    if (runtimeInfo.isDir() && runtimeInfo.ownerId() == user->uid) {
        session.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // The bus address is set only where the bus socket exists.
        if (QFileInfo::exists(runtime + QStringLiteral("/bus")))
            session.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                       QStringLiteral("unix:path=%1/bus").arg(runtime));
    }
    return session;
}

bool becomeProgramUser(const ProgramUserSession& session)
{
    // The order matters: setgroups and setresgid need root, so they must run before setresuid
    // gives it up. Setting the real, effective and saved ids together makes the change permanent,
    // and && stops at the first failure.
    return ::setgroups(session.groups.size(), session.groups.data()) == 0
           && ::setresgid(session.gid, session.gid, session.gid) == 0
           && ::setresuid(session.uid, session.uid, session.uid) == 0;
}

int notProgramUsers(const QString& path)
{
    const auto user = Platform::InvokingUser();
    // An empty or nonexistent path counts as 0.
    if (!user || path.isEmpty() || !QFileInfo::exists(path))
        return 0;
    const std::size_t others = Platform::CountNotOwnedBy(QFile::encodeName(path).toStdString(), *user);
    // Clamped so that a huge count still fits in an int.
    return int(std::min<std::size_t>(others, INT_MAX));
}
