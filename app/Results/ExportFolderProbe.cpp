#include "ExportFolderProbe.h"

#include "Platform/Linux/InvokingUser.h"
#include "Platform/Linux/VolumePaths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int createErrorIn(const QString& folder)
{
    if (folder.isEmpty())
        return ENOENT;
    const QFileInfo info(folder);
    if (!info.exists())
        return ENOENT;
    if (!info.isDir())
        return ENOTDIR;
    if (const auto user = Platform::InvokingUser())
        return Platform::CreateErrorAs(QFile::encodeName(folder).toStdString(), *user);
    // QTemporaryFile keeps no errno: the probe is made here, O_EXCL under a fresh name.
    const QByteArray base = QFile::encodeName(QDir(folder).filePath(QStringLiteral("write_test_")));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray path = base + QByteArray::number(qulonglong(::getpid())) + '_'
                                + QByteArray::number(attempt) + '_' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.constData());
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

quint64 userFreeBytes(const QString& folder)
{
    return Platform::FreeBytesAt(QFile::encodeName(folder).toStdString());
}
