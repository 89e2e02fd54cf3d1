/*
 * Proxies a file model for the folder picker. It formats the date column in the display locale and
 * hands sorting to the source. When onlyUserFolders_ is set, it hides folders the invoking user
 * may not open. A source that is not a QFileSystemModel passes through unchanged.
 */
#include "FolderPickerModel.h"

#include "DisplayLocale.h"
#include "ProgramUser.h"

#include <QDateTime>
#include <QFileSystemModel>

namespace {

// QFileSystemModel's column of the modification date.
constexpr int dateColumn = 3;

}

FolderPickerModel::FolderPickerModel(bool onlyUserFolders, QObject* parent)
    : QSortFilterProxyModel(parent), onlyUserFolders_(onlyUserFolders)
{
}

QVariant FolderPickerModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole && index.column() == dateColumn)
        return displayLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
    return QSortFilterProxyModel::data(index, role);
}

void FolderPickerModel::sort(int column, Qt::SortOrder order)
{
    // The base sort is not called, so the proxy never reorders rows itself.
    if (sourceModel())
        sourceModel()->sort(column, order);
}

bool FolderPickerModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!onlyUserFolders_ || !files)
        return true;
    const QModelIndex index = files->index(sourceRow, 0, sourceParent);
    // Files are always kept; only folders are checked.
    return !files->isDir(index) || programUserMayOpen(files->filePath(index));
}
