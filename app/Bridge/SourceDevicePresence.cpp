#include "SourceDevicePresence.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool sourceDeviceGone(const QString& path, quint64 expectedSize)
{
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // The end of a block device or an image file alike.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    if (size < 0)
        return true;
    return expectedSize != 0 && quint64(size) != expectedSize;
}
