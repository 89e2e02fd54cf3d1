#include "ProgramUser.h"

#include "Platform/Linux/InvokingUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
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

QString desktopFolderOf(const QByteArray& userDirs, const QString& home)
{
    for (const QByteArray& raw : userDirs.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("XDG_DESKTOP_DIR="))
            continue;
        QByteArray value = line.mid(int(qstrlen("XDG_DESKTOP_DIR=")));
        if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
            return QString();
        value = value.mid(1, value.size() - 2);
        QString folder = QFile::decodeName(value);
        if (folder.startsWith(QLatin1String("$HOME")))
            folder = home + folder.mid(5);
        else if (!folder.startsWith(QLatin1Char('/')))
            return QString();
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
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

int giveToProgramUser(const QString& path)
{
    const auto user = Platform::InvokingUser();
    if (!user || path.isEmpty() || !QFileInfo::exists(path))
        return 0;
    std::size_t kept = 0;
    Platform::GiveTreeTo(QFile::encodeName(path).toStdString(), *user, &kept);
    return int(std::min<std::size_t>(kept, INT_MAX));
}
