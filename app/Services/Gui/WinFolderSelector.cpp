#include "WinFolderSelector.h"

#include "ProgramUser.h"
#include "FolderPickerModel.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

WinFolderSelector::WinFolderSelector(QObject* parent)
    : QObject(parent)
{
}

void WinFolderSelector::selectFolder(QString& path, int flag, const QString& startFolder, QWidget* owner,
                                     std::function<void(int)> callback)
{
    auto notify = [&callback](int state) {
        if (callback)
            callback(state);
    };
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    // Started through pkexec, the picker runs as root: Qt's own dialog, read-only
    // (no folder made, renamed or deleted as root; the export's writers make
    // the folder as the user), listing the folders the user may open, with
    // their places rather than root's.
    const bool forInvokingUser = !programUserName().isEmpty();
    if (flag != 0 || forInvokingUser)
        options |= QFileDialog::DontUseNativeDialog;
    if (forInvokingUser)
        options |= QFileDialog::ReadOnly;
    dialog.setOptions(options);
    dialog.setProxyModel(new FolderPickerModel(forInvokingUser, &dialog));
    if (forInvokingUser) {
        QList<QUrl> places{QUrl::fromLocalFile(QStringLiteral("/")), QUrl::fromLocalFile(programUserHome())};
        for (const QString& desktop : programUserDesktopFolders())
            places.append(QUrl::fromLocalFile(desktop));
        dialog.setSidebarUrls(places);
    }
    dialog.setWindowModality(Qt::WindowModal);
    // Without a start folder the dialog would open in the working directory,
    // which for a program started from a desktop menu is often "/".
    dialog.setDirectory(startFolder.isEmpty() ? programUserHome() : startFolder);
    connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&notify] { notify(FolderChanged); });
    // Qt's own dialog sizes its columns for English titles and texts ("Dernière
    // modification" or "Verzeichnis" would be clipped): once it is laid out,
    // and again once each folder is read, each column holds its title and its
    // longest text, no more, and the name column keeps the rest; where that
    // is less than its longest name, the dialog widens (within the screen).
    if (auto* details = dialog.findChild<QTreeView*>()) {
        const auto fit = [details, &dialog] {
            QHeaderView* header = details->header();
            auto* view = static_cast<QAbstractItemView*>(details);
            int others = 0;
            for (int section = 1; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                header->resizeSection(section, std::max(header->sectionSizeHint(section), view->sizeHintForColumn(section)));
                others += header->sectionSize(section);
            }
            const int names = std::max(header->sectionSizeHint(0), view->sizeHintForColumn(0));
            const int missing = names - (details->viewport()->width() - others);
            if (missing > 0) {
                const QScreen* screen = dialog.screen();
                const int widest = screen ? screen->availableGeometry().width() : dialog.width() + missing;
                dialog.resize(std::min(dialog.width() + missing, std::max(dialog.width(), widest)), dialog.height());
                if (dialog.layout())
                    dialog.layout()->activate();
            }
            header->resizeSection(0, std::max(names, details->viewport()->width() - others));
        };
        QTimer::singleShot(0, &dialog, fit);
        if (auto* files = dialog.findChild<QFileSystemModel*>())
            connect(files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, fit] { QTimer::singleShot(0, &dialog, fit); });
    }
    // Its places list is as narrow as for English ("Computador" would be
    // cut): widened to its widest entry, the folder view giving way.
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter) {
        QTimer::singleShot(0, &dialog, [places, splitter] {
            QList<int> sizes = splitter->sizes();
            const int needed = places->sizeHintForColumn(0) + places->width() - places->viewport()->width();
            if (sizes.size() < 2 || sizes[0] >= needed)
                return;
            sizes[1] -= needed - sizes[0];
            sizes[0] = needed;
            splitter->setSizes(sizes);
        });
    }

    notify(Opening);
    path.clear();
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        path = dialog.selectedFiles().constFirst();
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
    }
    qDebug() << "WinFolderSelector: chosen" << path;
    notify(path.isEmpty() ? Cancelled : Chosen);
}
