#pragma once
// The folder picker's rows as the program shows them: dates written as the
// chosen language writes them (Qt's file model uses the system's locale), and,
// started through pkexec, only the folders the invoking user may list and
// enter, so root's own folders are not offered.
#include <QSortFilterProxyModel>

class FolderPickerModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FolderPickerModel(bool onlyUserFolders, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    // The file model sorts (folders first, dates as dates): the rows keep its order.
    void sort(int column, Qt::SortOrder order) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool onlyUserFolders_;
};
