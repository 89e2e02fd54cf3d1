/*
 * Keeps files and folders the invoking user may open, and passes every row of a source that is not
 * a QFileSystemModel.
 */
#include "UserFolderFilter.h"

#include "ProgramUser.h"

#include <QFileSystemModel>

bool UserFolderFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return true;
    const QModelIndex index = files->index(sourceRow, 0, sourceParent);
    return !files->isDir(index) || programUserMayOpen(files->filePath(index));
}
