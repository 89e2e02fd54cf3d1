/*
 * Builds the drive and location picker: one model whose rows are section headers, each followed by
 * its tiles. Local drives come first, then external drives, then three fixed tiles for the Recycle
 * Bin, the Desktop and a chosen folder. refreshDeviceList rebuilds the model from
 * StorageDeviceManager's list, and on a later event-loop pass restoreSelection marks the tile
 * remembered through UIFrame or a readable default. startScan is reached by the button or a double
 * click; it checks the current tile, refuses unreadable volumes or unusable folders with a dialog,
 * posts busy, starts the scan on StorageDataRecoverMgr and only then stores the choice. The folder
 * picker is a process-wide callable that tests can replace.
 */
#include "HardDiskAndFolderSelectPage.h"

#include "AppEvent.h"
#include "AppManager.h"
#include "DeviceAccessNotice.h"
#include "DeviceButtons.h"
#include "DevicePageParts.h"
#include "DeviceScale.h"
#include "DriveListView.h"
#include "DriveOrder.h"
#include "DriveTileRoles.h"
#include "FolderCheck.h"
#include "GaService.h"
#include "GuideManagement.h"
#include "HardDiskAndFolderSelectDelegate.h"
#include "ProgramUser.h"
#include "ScanTarget.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"
#include "UIFrameInfo.h"
#include "WinFolderSelector.h"
#include "XLabel.h"
#include "XMessageBox.h"
#include "XPushButton.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

using namespace DriveTileRoles;

namespace {

// One picker is shared by every page for the life of the process. setFolderPicker replaces it, and
// while it holds no callable, startLocationScan falls back to WinFolderSelector.
HardDiskAndFolderSelectPage::FolderPicker& folderPicker()
{
    static HardDiskAndFolderSelectPage::FolderPicker picker;
    return picker;
}

// Header row with only ItemIsEnabled set, so it is not selectable by mouse. CountRole records how
// many tiles follow in the section (Locations passes 0), and its id is HeaderId, which startScan
// treats as nothing to scan.
QStandardItem* headerItem(int section, int count)
{
    auto* item = new QStandardItem;
    item->setData(section, SectionRole);
    item->setData(count, CountRole);
    item->setData(HeaderId, ItemIdRole);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// The record is stored only when valid, so the three location tiles carry no RecordRole and cannot
// pass startScan's canConvert check for a drive.
QStandardItem* tileItem(int section, int itemId, const QVariant& record)
{
    auto* item = new QStandardItem;
    item->setData(section, SectionRole);
    item->setData(itemId, ItemIdRole);
    if (record.isValid())
        item->setData(record, RecordRole);
    return item;
}

}  // namespace

void HardDiskAndFolderSelectPage::setFolderPicker(FolderPicker picker)
{
    // Assigned into the shared static, so the change reaches pages already built as well as later
    // ones.
    folderPicker() = std::move(picker);
}

HardDiskAndFolderSelectPage::HardDiskAndFolderSelectPage(QWidget* parent)
    : PageWidget(parent), title_(new XLabel(this)), help_(new XLabel(this)), refreshButton_(new XPushButton(this)),
      startButton_(new XPushButton(this)), accessNotice_(new DeviceAccessNotice(this)), list_(new DriveListView(this)),
      delegate_(new HardDiskAndFolderSelectDelegate(this)), model_(new QStandardItemModel(this)),
      dialogs_(new SelectionHelpDialogs(this))
{
    // Registers the stored-selection type before anything here reads or writes UIFrame.
    UIFrame::registerType();
    setupUi();
    connectSignals();
    retranslateUi();
    // Gives the guide the start button's size as the target of its step 2; this runs after setupUi
    // has sized the button.
    StorageGuideManagement::instance()->setStepTarget(2, startButton_->size(), QPoint(-1, -1));
}

void HardDiskAndFolderSelectPage::setupUi()
{
    title_->setTextColor(QColor("#000000"));
    title_->setFontBold(true);

    styleRefreshButton(refreshButton_);

    help_->setObjectName("scanDiskLink");
    help_->setTextColor(DeviceColors::primaryText);
    help_->setContextMenuPolicy(Qt::NoContextMenu);

    auto* question = new XPushButton(this);
    question->setFixedSize(sx(20), sy(20));
    question->setPixmap(AppManager::imagePath("question_mark@2x.png"));
    question->setBorderColor(Qt::transparent);
    question->setBackgroundColor(Qt::transparent);
    question->scalePixmaps(question->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);

    startButton_->setObjectName("startButton");
    stylePrimaryButton(startButton_, 152, 38);

    list_->setViewMode(QListView::IconMode);
    setupTileList(list_, QAbstractItemView::ScrollPerPixel, "white");
    list_->setDragDropMode(QAbstractItemView::NoDragDrop);
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    // The page owns the model; refreshDeviceList clears and refills it in place, so the view and
    // delegate never need attaching again.
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);

    auto* topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(title_);
    topRow->addSpacing(sx(19));
    topRow->addWidget(refreshButton_);
    topRow->addStretch();
    auto* upper = new QVBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    upper->addLayout(topRow);
    upper->addSpacing(sy(16));
    upper->addWidget(accessNotice_);
    upper->addWidget(list_);

    QWidget* bottom = makeActionBar(this, {question, help_}, startButton_);

    auto* page = new QVBoxLayout(contentWidget());
    page->setContentsMargins(sx(16), sy(16), sx(16), 0);
    page->setSpacing(0);
    page->addLayout(upper);
    page->addWidget(bottom);
}

void HardDiskAndFolderSelectPage::connectSignals()
{
    connect(refreshButton_, &XPushButton::clicked, this, &HardDiskAndFolderSelectPage::showRefreshDialog);
    // The link's href is never read: any activation just re-emits wholeDiskRecovery for the owner
    // to handle.
    connect(help_, &QLabel::linkActivated, this, &HardDiskAndFolderSelectPage::wholeDiskRecovery);
    connect(startButton_, &XPushButton::clicked, this, &HardDiskAndFolderSelectPage::startScan);
    // startScan reads the view's current index rather than the clicked one, so a double click and
    // the button scan the same tile.
    connect(list_, &QAbstractItemView::doubleClicked, this, &HardDiskAndFolderSelectPage::startScan);
}

void HardDiskAndFolderSelectPage::retranslateUi()
{
    title_->setFontPointSize(13.5);
    title_->setText(tr("Select a location to search for lost data"));
    help_->setFontPointSize(12.0);
    // %1 is filled after translation with the accent colour, so translations keep the placeholder
    // and the link matches the theme.
    help_->setText(tr("Not sure where data was lost? <a style='color: %1;' href=\"Seek help/\">Scan Disk</a>")
                       .arg(DeviceColors::accent.name()));
    startButton_->setText(tr("Search for Lost Data"));
}

void HardDiskAndFolderSelectPage::changeEvent(QEvent* event)
{
    // Reapplying texts on LanguageChange lets a language switch take effect without rebuilding the
    // page.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void HardDiskAndFolderSelectPage::refreshDeviceList()
{
    QVector<QDiskAndVolumeInfo> local, external;
    // The unsplit list goes to the access notice, so it sees every listed drive, unreadable ones
    // included.
    const QVector<QDiskAndVolumeInfo> listed = StorageDeviceManager::instance().diskList();
    // devicePageOrder fixes the order; splitting keeps that order within each section.
    for (const QDiskAndVolumeInfo& record : devicePageOrder(listed))
        (record.isExternal ? external : local).append(record);
    accessNotice_->showFor(listed);

    // Example with two local drives and one external drive, nine rows in all. Row 0 is the local
    // header (count 2), rows 1–2 the local tiles, row 3 the external header (count 1), row 4 its
    // tile. Row 5 is the Locations header, then Recycle Bin, Desktop and Folder. A header is added
    // even for an empty section.
    model_->clear();
    model_->appendRow(headerItem(LocalDrives, local.size()));
    for (const QDiskAndVolumeInfo& record : local)
        model_->appendRow(tileItem(LocalDrives, DriveId, QVariant::fromValue(record)));
    model_->appendRow(headerItem(ExternalDrives, external.size()));
    for (const QDiskAndVolumeInfo& record : external)
        model_->appendRow(tileItem(ExternalDrives, DriveId, QVariant::fromValue(record)));
    model_->appendRow(headerItem(Locations, 0));
    model_->appendRow(tileItem(Locations, RecycleBinId, QVariant()));
    model_->appendRow(tileItem(Locations, DesktopId, QVariant()));
    model_->appendRow(tileItem(Locations, FolderId, QVariant()));

    // Selection runs on a later event-loop pass, after this rebuild returns. The lambda holds its
    // own copies of both vectors, and with the page as context the queued call is dropped if the
    // page is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, local, external] { restoreSelection(local, external); }, Qt::QueuedConnection);
}

QModelIndex HardDiskAndFolderSelectPage::findItemToSelect(const QVector<QDiskAndVolumeInfo>& local,
                                                          const QVector<QDiskAndVolumeInfo>& external) const
{
    const UIFrameInfo stored = UIFrame::stored();
    int kind = stored.itemKind, id = stored.itemId;
    quint64 disk = stored.diskIndex, volume = stored.volIndex;
    // Falls back to a default when nothing is stored or the stored section is now empty, e.g. a
    // remembered external drive after every external drive was unplugged.
    if (!UIFrame::isStored() || (kind == LocalDrives && local.isEmpty()) || (kind == ExternalDrives && external.isEmpty())) {
        // The first drive this user can read: a tile marked "No access" is never the default.
        const auto readable = [](const QDiskAndVolumeInfo& record) { return !record.isUnreadable; };
        const auto firstLocal = std::find_if(local.begin(), local.end(), readable);
        const auto firstExternal = std::find_if(external.begin(), external.end(), readable);
        if (firstLocal != local.end()) {
            kind = LocalDrives, id = DriveId, disk = firstLocal->diskIndex, volume = firstLocal->volIndex;
        } else if (firstExternal != external.end()) {
            kind = ExternalDrives, id = DriveId, disk = firstExternal->diskIndex, volume = firstExternal->volIndex;
        } else {
            // With no readable drive at all, the Recycle Bin tile becomes the default; every
            // rebuild adds it.
            kind = Locations, id = RecycleBinId, disk = 0, volume = 0;
        }
    }
    QModelIndex remembered;
    // Scans rows in model order for the wanted section and item id; header rows carry HeaderId as
    // their id.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex index = model_->index(row, 0);
        if (index.data(SectionRole).toInt() != kind || index.data(ItemIdRole).toInt() != id)
            continue;
        // The first row of the wanted kind is kept as the fallback. A remembered drive that is
        // gone then selects its section's first drive instead, and for location tiles this row is
        // the answer.
        if (!remembered.isValid())
            remembered = index;
        if (kind == LocalDrives || kind == ExternalDrives) {
            const auto record = index.data(RecordRole).value<QDiskAndVolumeInfo>();
            // Drives match exactly by disk and volume index, e.g. stored disk 1, volume 2 picks
            // that tile even when it is third in its section.
            if (record.diskIndex == disk && record.volIndex == volume)
                return index;
        }
    }
    // Invalid only when no row has the wanted section and id.
    return remembered;
}

void HardDiskAndFolderSelectPage::restoreSelection(const QVector<QDiskAndVolumeInfo>& local,
                                                   const QVector<QDiskAndVolumeInfo>& external)
{
    QModelIndex index = findItemToSelect(local, external);
    // When the stored choice matches no row, it is cleared and the search is repeated so the
    // default choice can apply.
    if (!index.isValid()) {
        UIFrame::clear();
        index = findItemToSelect(local, external);
    }
    list_->setCurrentIndex(index);
}

void HardDiskAndFolderSelectPage::startScan()
{
    const QModelIndex index = list_->currentIndex();
    if (!index.isValid())
        return;
    const int kind = index.data(SectionRole).toInt();
    const int id = index.data(ItemIdRole).toInt();
    const QVariant recordValue = index.data(RecordRole);
    // A drive needs a record; a location needs one of the three fixed ids. Anything else is
    // refused just below.
    const bool drive = (kind == LocalDrives || kind == ExternalDrives) && id == DriveId
                       && recordValue.canConvert<QDiskAndVolumeInfo>();
    const bool location = kind == Locations && (id == DesktopId || id == RecycleBinId || id == FolderId);
    // A header (reachable by keyboard before) or an unknown row has nothing to scan:
    // no volume resolved by default, no busy indicator left up.
    if (!drive && !location)
        return;
    // Read only when drive is true; for location tiles it is default-constructed and never used.
    const QDiskAndVolumeInfo record = recordValue.value<QDiskAndVolumeInfo>();
    if (drive && DeviceAccessNotice::refuseUnreadable(dialogs_->dialogParent(), {record}))
        return;
    // Desktop folders are resolved once and reused for the access check and for the scan itself.
    const QStringList desktops =
        id == DesktopId ? scannableDesktopFolders(StorageDeviceManager::instance().diskList()) : QStringList();
    if (id == DesktopId && desktops.isEmpty()) {
        refuseFolder();
        return;
    }
    // A volume this user may not read would only fail after the engine's
    // retries, as if disconnected: refused at once, saying how to get access.
    if (location && id != FolderId && refuseUnreadableLocation(id, desktops))
        return;
    // Busy is posted only after every refusal check, so a refused scan never leaves an indicator
    // up.
    postToMainWindow(AppEvent::ShowBusy);
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    if (drive) {
        bridge->startVolumeScan(record, 0);
        // Statistics are reported separately for external and internal drives.
        if (record.isExternal)
            bridge->sendExternalDiskStatistics();
        else
            bridge->sendDiskStatistics();
    } else if (!startLocationScan(id, desktops)) {
        // Nothing started (picker closed without a path, or folder refused): the selection is not
        // stored and no analytics are sent.
        return;
    }
    // Stored only once a scan began, so the next refreshDeviceList reselects this tile; locations
    // store disk and volume as 0.
    UIFrame::store({0, kind, id, drive ? record.diskIndex : 0, drive ? record.volIndex : 0});
    sendGaEvent("DiskRecovery", "StartScan");
    sendGaEvent("DiskRecovery", "Scanning");
}

bool HardDiskAndFolderSelectPage::startLocationScan(int itemId, const QStringList& desktopFolders)
{
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    if (itemId == DesktopId) {
        // The desktop folders arrive already checked for scannability and access by startScan.
        bridge->startPathScan(desktopFolders, 11);
        return true;
    }
    if (itemId == RecycleBinId) {
        bridge->startRecycleBinScan();
        return true;
    }
    // Shade and busy stay up while the picker is open; onFolderPickerState lowers them as the
    // picker reports its state.
    postToMainWindow(AppEvent::ShowShade | AppEvent::ShowBusy);
    const QStringList desktops = existingDesktopFolders();
    // The picker opens in the first existing desktop folder, else in the program user's home
    // directory.
    const QString startFolder = desktops.isEmpty() ? programUserHome() : desktops.first();
    // The page may be deleted while the picker runs. This guarded pointer keeps the state callback
    // and the code after the picker from touching it then.
    QPointer<HardDiskAndFolderSelectPage> self(this);
    auto onState = [self](int state) {
        if (self)
            self->onFolderPickerState(state);
    };
    QString path;
    if (folderPicker()) {
        path = folderPicker()(startFolder, onState);
    } else {
        WinFolderSelector selector;
        selector.selectFolder(path, 0, startFolder, dialogs_->dialogParent(), onState);
    }
    // An empty path means no folder was chosen.
    if (!self || path.isEmpty())
        return false;
    // The path is converted once, so the same string is checked, access-tested and scanned.
    const QString folder = scanPathOf(path);
    if (!isScannableFolder(folder, StorageDeviceManager::instance().diskList())) {
        refuseFolder();
        return false;
    }
    if (refuseUnreadableLocation(FolderId, {folder}))
        return false;
    // Busy is posted again, since the picker's state callback may already have lowered it.
    postToMainWindow(AppEvent::ShowBusy);
    bridge->startPathScan({folder}, 10);
    return true;
}

bool HardDiskAndFolderSelectPage::refuseUnreadableLocation(int itemId, const QStringList& folders)
{
    const QVector<QDiskAndVolumeInfo> listed = StorageDeviceManager::instance().diskList();
    QVector<QDiskAndVolumeInfo> read;
    // A Recycle Bin scan reads every listed volume that has a recycle bin; Desktop and folder
    // scans read the volumes holding the given folders.
    if (itemId == RecycleBinId) {
        std::copy_if(listed.begin(), listed.end(), std::back_inserter(read), hasRecycleBin);
    } else {
        read = folderVolumes(folders, listed);
    }
    return DeviceAccessNotice::refuseUnreadable(dialogs_->dialogParent(), read);
}

void HardDiskAndFolderSelectPage::refuseFolder()
{
    XMessageBox::information(dialogs_->dialogParent(), QString(),
                             tr("Unable to scan this path. Please check disk read permissions or select another "
                                "path."),
                             {QObject::tr("OK")}, 1);
}

void HardDiskAndFolderSelectPage::onFolderPickerState(int state)
{
    // State 0 changes nothing. Any other state lowers busy, and only Chosen or Cancelled also
    // remove the shade.
    if (state == 0)
        return;
    postToMainWindow(AppEvent::HideBusy);
    if (state == WinFolderSelector::Chosen || state == WinFolderSelector::Cancelled)
        postToMainWindow(AppEvent::HideShade);
}

void HardDiskAndFolderSelectPage::showRefreshDialog()
{
    // The first callback rebuilds the tiles and the second only reports an analytics event.
    // Refresh is reported each time the dialog opens, whatever the user picks.
    dialogs_->showRefreshDialog([this] { refreshDeviceList(); },
                                [] { sendGaEvent("DiskRecovery", "RefreshInvalid"); });
    sendGaEvent("DiskRecovery", "Refresh");
}

void HardDiskAndFolderSelectPage::showNoLocalDiskDialog()
{
    dialogs_->showNoLocalDiskDialog();
    sendGaEvent("DiskRecovery", "RefreshInvalid");
}
