/*
 * Chooses where an export dialog should start. exportStartFolder tries the last chosen folder,
 * then home, its Documents and its Desktop. If none is usable, it surveys the mounted volumes
 * through suggestExportStartFolder, which fills ExportVolume records for pickExportStartFolder to
 * rank. No choice is ever a system folder, and folders and volumes on the scanned disk are passed
 * over.
 */
#include "ExportFolderSuggestion.h"

#include "ProgramUser.h"
#include "SystemHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>


bool isPseudoFileSystem(const QString& type)
{
    static const QStringList pseudo{
        "tmpfs", "ramfs", "devtmpfs", "proc", "sysfs", "cgroup", "cgroup2", "devpts", "mqueue", "debugfs",
        "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs", "binfmt_misc",
        "efivarfs", "squashfs", "overlay", "nsfs", "rpc_pipefs", "selinuxfs", "fuse.portal", "fuse.gvfsd-fuse"};
    // The type is compared in lower case, so "TMPFS" matches too.
    return pseudo.contains(type.toLower());
}

bool isSystemFolder(const QString& folder)
{
    static const QStringList systemTops{"usr", "etc", "boot", "proc", "sys", "dev", "run", "var", "bin", "sbin"};
    auto isSystem = [](const QString& path) {
        // A relative path is taken from the root and ".." is folded, so "usr/../home/x" becomes
        // /home/x, which is not a system folder.
        const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::root().absoluteFilePath(path));
        if (clean == QLatin1String("/"))
            return true;
        const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QString top = parts.value(0);
        // Paths under /run/media with at least one more part, such as /run/media/name, are allowed
        // even though /run is a system top; /run/media alone is still system.
        if (top == QLatin1String("run") && parts.size() > 2 && parts[1] == QLatin1String("media"))
            return false;
        // Any top-level name starting with "lib" counts as system, for example lib, lib64 and
        // libexec.
        return systemTops.contains(top) || top.startsWith(QLatin1String("lib"));
    };
    if (folder.isEmpty())
        return false;
    if (isSystem(folder))
        return true;
    // The canonical path catches symlinks into system folders. A path that does not exist has no
    // canonical path, so it is judged by its text only.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && isSystem(canonical);
}

QString pickExportStartFolder(const QList<ExportVolume>& volumes, const QString& homeFolder,
                              const QString& homeVolumeRoot)
{
    QList<ExportVolume> usable;
    for (const ExportVolume& volume : volumes) {
        // A volume is kept only if it is valid, ready, writable by mount, has a known real
        // file-system type, has a readable root and is off the scanned disk.
        if (!volume.valid || !volume.ready || volume.readOnly || volume.fileSystemType.isEmpty()
            || !volume.rootReadable || isPseudoFileSystem(volume.fileSystemType) || volume.onScannedDisk)
            continue;
        usable.append(volume);
    }
    // Volumes with the most free space come first, and stable_sort keeps mount order among equal
    // amounts.
    std::stable_sort(usable.begin(), usable.end(),
                     [](const ExportVolume& a, const ExportVolume& b) { return a.availableBytes > b.availableBytes; });
    for (const ExportVolume& volume : usable) {
        // A volume gives its root if that root is writable and not a system folder. Otherwise it
        // gives the home folder, if home lies on that volume. For example, if / has the most free
        // space but is a system folder, a home on / is returned.
        if (volume.rootWritable && !isSystemFolder(volume.rootPath))
            return volume.rootPath;
        if (!homeFolder.isEmpty() && !isSystemFolder(homeFolder)
            && QDir::cleanPath(homeVolumeRoot) == QDir::cleanPath(volume.rootPath))
            return homeFolder;
    }
    // The result is empty when no usable volume qualifies.
    return QString();
}

QString suggestExportStartFolder(const ScannedDisk& scanned)
{
    QList<ExportVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        ExportVolume volume;
        volume.rootPath = storage.rootPath();
        volume.fileSystemType = QString::fromUtf8(storage.fileSystemType());
        // A negative byte count becomes 0.
        volume.availableBytes = quint64(std::max<qint64>(storage.bytesAvailable(), 0));
        volume.valid = storage.isValid();
        volume.ready = storage.isReady();
        volume.readOnly = storage.isReadOnly();
        // Readability, writability and the scanned-disk test are probed only for volumes the
        // earlier checks would keep.
        if (volume.valid && volume.ready && !volume.readOnly && !isPseudoFileSystem(volume.fileSystemType)) {
            volume.rootReadable = isDirectoryReadable(volume.rootPath, false);
            // By the user the files will belong to: under pkexec, not root.
            volume.rootWritable = programUserMayWrite(volume.rootPath);
            // With no scanned keys, no volume counts as being on the scanned disk.
            volume.onScannedDisk = !scanned.keys.isEmpty() && !isOutsideScannedDisk(volume.rootPath, scanned);
        }
        volumes.append(volume);
    }
    const QString home = programUserHome();
    // homeVolumeRoot is the mount root that holds home, which is compared with each volume's root.
    return pickExportStartFolder(volumes, home, QStorageInfo(home).rootPath());
}

QString exportStartFolder(const QString& lastChosen, const QString& homeFolder, const ScannedDisk& scanned)
{
    // A folder is usable if it is non-empty, not a system folder, an existing directory and off
    // the scanned disk.
    auto usable = [&](const QString& folder) {
        return !folder.isEmpty() && !isSystemFolder(folder) && QFileInfo(folder).isDir()
               && isOutsideScannedDisk(folder, scanned);
    };
    if (usable(lastChosen))
        return lastChosen;
    if (!homeFolder.isEmpty()) {
        const QStringList homeFolders{homeFolder, homeFolder + QStringLiteral("/Documents"),
                                      homeFolder + QStringLiteral("/Desktop")};
        for (const QString& folder : homeFolders) {
            if (usable(folder))
                return folder;
        }
    }
    const QString survey = suggestExportStartFolder(scanned);
    // An empty survey result passes through unchanged, since isSystemFolder is false for an empty
    // path.
    return isSystemFolder(survey) ? QString() : survey;
}
