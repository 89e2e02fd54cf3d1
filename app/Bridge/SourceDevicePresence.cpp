/*
 * Decides whether a scanned disk or image is still there by opening its path read-only and
 * comparing where its end lies with the size expected; a refused open is reported apart from a
 * vanished one.
 */
#include "SourceDevicePresence.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

SourcePresence sourceDevicePresence(const QString& path, quint64 expectedSize)
{
    // An empty path has nothing to check and counts as present.
    if (path.isEmpty())
        return SourcePresence::Present;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? SourcePresence::Refused : SourcePresence::Gone;
    // The end of a block device or an image file alike.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    if (size < 0 || (expectedSize != 0 && quint64(size) != expectedSize))
        return SourcePresence::Gone;
    return SourcePresence::Present;
}

bool sourceDeviceGone(const QString& path, quint64 expectedSize)
{
    return sourceDevicePresence(path, expectedSize) == SourcePresence::Gone;
}
