/*
 * Tests a chosen folder before export and measures its free space, passing the file-system
 * encoding of the path to the Platform helpers.
 */
#include "ExportFolderProbe.h"

#include "Platform/Linux/InvokingUser.h"
#include "Platform/Linux/VolumePaths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

int createErrorIn(const QString& folder)
{
    // Empty, missing and non-folder paths are answered without a probe, with ENOENT or ENOTDIR.
    if (folder.isEmpty())
        return ENOENT;
    const QFileInfo info(folder);
    if (!info.exists())
        return ENOENT;
    if (!info.isDir())
        return ENOTDIR;
    const std::string path = QFile::encodeName(folder).toStdString();
    // When an invoking user is known, the probe runs as that user; otherwise it runs as this
    // process.
    if (const auto user = Platform::InvokingUser())
        return Platform::CreateErrorAs(path, *user);
    return Platform::CreateError(path);
}

quint64 userFreeBytes(const QString& folder)
{
    return Platform::FreeBytesAt(QFile::encodeName(folder).toStdString());
}
