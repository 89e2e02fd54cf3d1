// ostrel-device-shots --out DIR: one PNG per device-selection page and dialog
// state, for review: on the machine VELMORA_SYSTEM_ROOT points at (the tests'
// fake machine), else on a made-up device list.

#include "AppManager.h"
#include "CardShots.h"
#include "DriveListView.h"
#include "DriveTileRoles.h"
#include "HardDiskAndFolderSelectDelegate.h"
#include "XApplication.h"
#include "HardDiskAndFolderSelectPage.h"
#include "NoLocalDiskDialog.h"
#include "RefreshDiskDialog.h"
#include "StorageDeviceBar.h"
#include "StorageDeviceManager.h"
#include "StorageDeviceModule.h"
#include "StorageDevicePage.h"
#include "XListView.h"
#include "XMessageBox.h"

#include "MadeUpVolume.h"
#include "ShotRun.h"
#include "ShotWriter.h"

#include <QHoverEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {

// Set in main before any helper runs. The plain functions below forward to it so they can be
// handed to ShotTools as function pointers.
ShotWriter* shots = nullptr;

void save(const QPixmap& picture, const QString& name)
{
    shots->save(picture, name);
}

void take(QWidget& widget, const QString& name)
{
    shots->take(widget, name);
}

// The page with the shown tooltip painted over it (a tooltip is a window of its own).
void takeWithToolTip(QWidget& widget, const QString& name)
{
    // Gives the tooltip window time to appear and lay itself out before the grab.
    processEventRounds(5);
    QPixmap picture = widget.grab();
    // widget.grab() leaves out the tooltip, which is a separate top-level QTipLabel. Each visible
    // tip is grabbed on its own and painted at its global position mapped into the widget.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            QPainter painter(&picture);
            painter.drawPixmap(widget.mapFromGlobal(top->pos()), top->grab());
        }
    }
    save(picture, name);
}

void hover(QAbstractItemView* view, const QPoint& at)
{
    // Sends a HoverMove with old position (-1, -1) and then a MouseMove, both to the viewport, so
    // hover state and mouse tracking both follow the point. Pending events are processed
    // afterwards.
    QHoverEvent move(QEvent::HoverMove, at, QPoint(-1, -1));
    QApplication::sendEvent(view->viewport(), &move);
    QMouseEvent mouse(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &mouse);
    processEventRounds(5);
}

QDiskAndVolumeInfo volume(const QString& name, const QString& letter, const QString& fs, double totalGiB,
                          double freeGiB, quint64 disk, quint64 index, bool external = false, bool system = false)
{
    QDiskAndVolumeInfo record = madeUpVolume(name, letter, fs, totalGiB, freeGiB, disk, index);
    record.isExternal = external;
    record.isSystem = system;
    return record;
}

// Takes the record by value and returns the altered copy. volumePath receives the device node.
QDiskAndVolumeInfo unmounted(QDiskAndVolumeInfo record, const QString& label, const QString& diskModel,
                             const QString& node)
{
    record.category = UnmountedPartitionCategory;
    record.label = label;
    record.diskModel = diskModel;
    record.volumePath = node;
    return record;
}

QVector<QDiskAndVolumeInfo> machine()
{
    // The made-up machine covers a system disk, an EFI partition, an unmounted partition with a
    // label, a BitLocker volume, two external sticks (one with a long name), an unlabelled
    // unmounted loop partition and unallocated space.
    return {volume("System Disk (nvme0n1p2)", "/", "ext4", 476.34, 211.08, 0, 1, false, true),
            volume("EFI (nvme0n1p1)", "/boot/efi", "FAT32", 0.5, 0.49, 0, 0),
            volume("Home (nvme0n1p3)", "/home", "ext4", 300.0, 12.5, 0, 2),
            unmounted(volume("Unmounted Partition - 3", "3", "FAT32", 16.0, 0.0, 0, 3), "DATA",
                      "Samsung SSD 980 PRO 1TB", "/dev/nvme0n1p4"),
            volume("Locked Volume (sda1)", "4", "BitLocker", 931.51, 0.0, 1, 0),
            volume("MYSTICK (sdb1)", "/media/user/MYSTICK", "FAT32", 28.87, 20.01, 2, 0, true),
            volume("Holiday photos from the summer of 2026 (sdc1)", "/media/user/photos", "exFAT", 59.48, 3.2, 3,
                   0, true),
            unmounted(volume("Unmounted Partition - 6", "6", "FAT32", 0.03, 0.0, 4, 0, true), QString(),
                      "card.img", "/dev/loop0p1"),
            volume("Unallocated Space - 5", "5", "Unallocated", 0.09, 0.0, 4, 1, true)};
}

// The first tile whose name is cut short (its tooltip shows the whole name).
QModelIndex firstElidedTile(QAbstractItemView* list)
{
    // Measures each name with weight 75 at 12 pt. A name counts as cut when its advance is wider
    // than that tile's tileNameRect. Header rows are skipped.
    QFont font = list->font();
    font.setWeight(75);
    font.setPointSizeF(12.0);
    const QFontMetrics metrics(font);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (HardDiskAndFolderSelectDelegate::isHeader(index))
            continue;
        const QRect name = HardDiskAndFolderSelectDelegate::tileNameRect(list->visualRect(index),
                                                                         index.data(DriveTileRoles::SectionRole).toInt());
        if (metrics.horizontalAdvance(HardDiskAndFolderSelectDelegate::tileName(index)) > name.width())
            return index;
    }
    // Used when no name is wider than its rect.
    return list->model()->index(1, 0);
}

// Answers the next modal box after grabbing it.
void grabNextModal(const QString& name)
{
    // Polls every 200 ms until a modal widget exists. The modal box runs its own event loop, and
    // this timer fires inside it. Each retry arms a new single-shot and returns at once, so the
    // stack does not grow. Closing the box lets the blocking call return.
    QTimer::singleShot(200, [name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return grabNextModal(name);
        save(modal->grab(), name);
        modal->close();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    ScratchHome scratch;
    XApplication app(argc, argv);
    const QString folder = shotsFolder(app);
    if (folder.isEmpty())
        return 1;
    ShotWriter writer(folder);
    shots = &writer;
    AppManager::instance()->initApplication();
    // The real disk list is used only when VELMORA_SYSTEM_ROOT is set and not empty. Otherwise the
    // made-up machine is used.
    const bool listed = !qEnvironmentVariableIsEmpty("VELMORA_SYSTEM_ROOT");
    const QVector<QDiskAndVolumeInfo> drives = listed ? StorageDeviceManager::instance().refreshDiskList() : machine();
    StorageDeviceManager::instance().setCachedList(drives);

    {
        StorageDevicePage page;
        page.resize(1180, 720);
        take(page, "devices-hard-disk");
        auto* hardDisk = qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage());
        QAbstractItemView* list = hardDisk->listView();
        const QModelIndex longName = firstElidedTile(list);
        list->scrollTo(longName);
        processEventRounds(5);
        const QRect tile = list->visualRect(longName);
        // The spot is offset 120 by 25 from the tile's top left corner.
        const QPoint nameSpot = tile.topLeft() + QPoint(120, 25);
        hover(list, nameSpot);
        QHelpEvent help(QEvent::ToolTip, nameSpot, list->viewport()->mapToGlobal(nameSpot));
        QApplication::sendEvent(list->viewport(), &help);
        takeWithToolTip(page, "devices-tile-hover");
        QToolTip::hideText();

        // Every unmounted volume's tile with its tooltip (label, disk, kernel name).
        int unmountedShown = 0;
        // Skips headers and tiles whose unmountedToolTip is empty. Pictures are numbered from 1 in
        // row order.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (HardDiskAndFolderSelectDelegate::isHeader(index) ||
                HardDiskAndFolderSelectDelegate::unmountedToolTip(
                    index.data(DriveTileRoles::RecordRole).value<QDiskAndVolumeInfo>())
                    .isEmpty())
                continue;
            list->scrollTo(index);
            processEventRounds(5);
            const QPoint spot = list->visualRect(index).center();
            hover(list, spot);
            QHelpEvent unmountedHelp(QEvent::ToolTip, spot, list->viewport()->mapToGlobal(spot));
            QApplication::sendEvent(list->viewport(), &unmountedHelp);
            takeWithToolTip(page, QStringLiteral("devices-unmounted-tooltip-%1").arg(++unmountedShown));
            QToolTip::hideText();
        }
        list->scrollToTop();

        QAbstractItemView* barList = page.bar()->listView();
        // Hovering outside the list first clears the tile's hover state. Then row 3 of the bar is
        // hovered for the picture.
        hover(list, QPoint(-10, -10));
        hover(barList, barList->visualRect(barList->model()->index(3, 0)).center());
        take(page, "devices-bar-sd-hover");
    }
    {
        // An empty list gives the no-drives page. The full list is put back before the next pages
        // are built.
        StorageDeviceManager::instance().setCachedList({});
        StorageDevicePage page;
        page.resize(1180, 720);
        take(page, "devices-no-drives");
        StorageDeviceManager::instance().setCachedList(drives);
    }
    {
        // An hour-long start delay (3600000 ms) keeps the dialog from reaching the end of that
        // delay while it is grabbed.
        RefreshDiskDialog::setStartDelayMs(3600000);
        RefreshDiskDialog dialog;
        take(dialog, "devices-refresh-dialog");
    }
    {
        NoLocalDiskDialog dialog;
        take(dialog, "devices-no-local-disk");
    }
    {
        // Armed before the call, because information() blocks until the box is closed.
        grabNextModal("devices-folder-refused");
        XMessageBox::information(nullptr, QString(),
                                 QCoreApplication::translate("HardDiskAndFolderSelectPage",
                                                             "Unable to scan this path. Please check disk read "
                                                             "permissions or select another path."),
                                 {QObject::tr("OK")}, 1);
    }
    {
        StorageDeviceModule module;
        // Armed before confirmClose(), which shows its question as a modal box.
        grabNextModal("devices-exit-question");
        module.confirmClose();
    }
    // The four plain functions above make up the ShotTools.
    takeCardAndWholeDiskShots({save, take, takeWithToolTip, hover});
    // Exits with 1 if any picture failed to be written.
    return writer.failures() ? 1 : 0;
}
