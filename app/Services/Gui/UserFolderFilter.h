#pragma once
// The folder picker's rows as the invoking user may see them: a folder they
// may not list and enter is left out, so root's own folders are not offered.
#include <QSortFilterProxyModel>

class UserFolderFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
