// The device module's pages: tiles from the device list, selection restore,
// scan starts, the bar, the dialogs and device-change reloads.
#include "AppEvent.h"
#include "AppEventRecorder.h"
#include "AppManager.h"
#include "DataRecovery/DiskAndVolumeInfo.h"
#include "DeviceAccessNotice.h"
#include "Velmora/VelmoraExports.h"
#include "DeviceNotifier.h"
#include "DriveListView.h"
#include "DriveTileRoles.h"
#include "HardDiskAndFolderSelectDelegate.h"
#include "HardDiskAndFolderSelectPage.h"
#include "NoLocalDiskDialog.h"
#include "RefreshDiskDialog.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceBar.h"
#include "StorageDeviceManager.h"
#include "StorageDeviceModule.h"
#include "StorageDevicePage.h"
#include "UIFrameInfo.h"
#include "UrlRecorder.h"
#include "XListView.h"
#include "XMessageBox.h"
#include "XPushButton.h"

#include "MountSupport.h"
#include "HangGuard.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <thread>

using namespace DriveTileRoles;

namespace {

// Builds one fake engine record. Every volume spans 64 MiB from its start on a 1 GiB device: a
// start of 1u << 20 gives endOffset 1 MiB + 64 MiB = 68157440. Label, file system and volumeKind
// are the same for every record, and the lister in initTestCase rewrites the file system or the
// unreadable flag afterwards where a test asks for it.
DiskAndVolumeInfo engineRecord(const std::string& letter, const std::string& node, uint64_t start, uint8_t disk,
                               uint8_t volume, bool external = false)
{
    DiskAndVolumeInfo record;
    // Nodes that do not exist: a started scan fails at once, reading nothing of this machine.
    record.diskName = "/nonexistent-devices-test" + node;
    record.volumeLetter = letter;
    // The volume path is the prefixed node itself, so a tile can be matched back to its record by
    // volumePath, as defaultTileIsReadable does with the stick's path.
    record.volumePath = record.diskName;
    record.label = "Vol";
    record.fileSystem = "FAT32";
    record.startOffset = start;
    record.endOffset = start + (64u << 20);
    record.deviceSize = 1u << 30;
    record.diskIndex = disk;
    record.volIndex = volume;
    record.isExternal = external;
    record.volumeKind = 1;
    return record;
}

// The machine: "/" and "/home" and an unmounted partition on one disk, a stick;
// with plugged, also an image with two unmounted partitions (one node, two starts).
std::vector<DiskAndVolumeInfo> machine(bool plugged = false)
{
    // Disk 0 holds three volumes listed out of volume order (volIndex 2 before 1), and disk 1
    // holds the one external stick. tilesFollowTheDeviceList expects the tiles as "/", "/home",
    // "4", "/media/stick", so the page puts them in its own order and shows the letters without a
    // trailing slash.
    std::vector<DiskAndVolumeInfo> records{engineRecord("/home/", "/dev/nvme0n1p3", 2u << 20, 0, 2),
            engineRecord("/", "/dev/nvme0n1p2", 1u << 20, 0, 1),
            engineRecord("4", "/dev/nvme0n1", 4u << 20, 0, 3),
            engineRecord("/media/stick/", "/dev/sdb1", 1u << 20, 1, 0, true)};
    // Plugging adds two tiles, taking the page from 10 rows to 12 in hotPlugThroughTheNotifier.
    // Both partitions are on disk 2 and share the node, with starts at 1 MiB and 40 MiB.
    if (plugged) {
        records.push_back(engineRecord("5", "/images/card.img", 1u << 20, 2, 0, true));
        records.push_back(engineRecord("6", "/images/card.img", 40u << 20, 2, 1, true));
    }
    return records;
}

// Encodes each row as section * 10 + item id so a whole layout compares as one list: a row with
// SectionRole 3 and ItemIdRole 3 gives 33, and a header of section 1 with id 0 gives 10. A role
// that a row lacks reads as 0.
QList<int> sections(const QStandardItemModel* model)
{
    QList<int> out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(SectionRole).toInt() * 10 + model->index(row, 0).data(ItemIdRole).toInt();
    return out;
}

// The last row of the model that passes the test; invalid when none does.
QModelIndex lastRow(const QStandardItemModel* model, const std::function<bool(const QModelIndex&)>& test)
{
    QModelIndex found;
    // Each match overwrites the one before, so the last matching row wins.
    for (int row = 0; row < model->rowCount(); ++row)
        if (test(model->index(row, 0)))
            found = model->index(row, 0);
    return found;
}

QString currentLetter(HardDiskAndFolderSelectPage* page)
{
    // With no current index the record is default-constructed and the letter is empty, so
    // QTRY_COMPARE can poll this until the posted selection restore has run.
    return page->listView()->currentIndex().data(RecordRole).value<QDiskAndVolumeInfo>().volumeLetter;
}

// Answers the next modal box or dialog by clicking the button with the text,
// or closing it when the text is empty.
void answerModal(const QString& buttonText)
{
    // The check runs 100 ms later on the event loop, so it must be armed before the call that
    // opens the modal and blocks in the modal's own loop.
    QTimer::singleShot(100, [buttonText] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal yet, another 100 ms try is armed, so the helper waits however long the
        // modal takes to appear.
        if (!modal)
            return answerModal(buttonText);
        // When no button carries the text, or the text is empty, the loop falls through and the
        // modal is closed instead; exitQuestion relies on this for closing from the title bar.
        for (auto* button : modal->findChildren<XPushButton*>()) {
            if (!buttonText.isEmpty() && button->text() == buttonText)
                return button->click();
        }
        modal->close();
    });
}

// Closes the next message box, keeping its text.
void keepNextMessage(QString* text)
{
    // Unlike answerModal, this tries only once. If the active modal after 100 ms is not an
    // XMessageBox, nothing is closed and the text stays empty, and the callers' comparisons then
    // fail on that.
    QTimer::singleShot(100, [text] {
        if (auto* box = qobject_cast<XMessageBox*>(QApplication::activeModalWidget())) {
            // The texts of all labels are appended in child order, so callers either check with
            // contains or compare against one whole notice text.
            for (auto* label : box->findChildren<QLabel*>())
                *text += label->text();
            box->close();
        }
    });
}

}  // namespace

// Every test shares the single device lister installed in initTestCase. The fields below steer
// what that lister returns and when it returns, and the tests reset them when they are done.
class DevicePagesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void tilesFollowTheDeviceList();
    void selectionRestore_data();
    void selectionRestore();
    void headersAndUnknownRowsStartNothing();
    void keyboardStepsOverHeaders();
    void cancelledPickerStartsNothing();
    void refusedFolderShowsTheMessage();
    void recycleBinStartsItsScan();
    void volumeTileStartsItsScan();
    void unreadableTileIsMarkedAndRefused();
    void unreadableLocationsAreRefused_data();
    void unreadableLocationsAreRefused();
    void defaultTileIsReadable();
    void barPresses();
    void barIgnoresWheelAndKeys();
    void pageSwitches();
    void deviceChangeReloadsOnceMore();
    void pageDeletedDuringReload();
    void hotPlugThroughTheNotifier();
    void refreshDialog();
    void refreshDialogClosedEarly();
    void helpDialog();
    void exitQuestion();
    void cleanupTestCase();

private:
    // Registered as widget 0 with AppManager, it collects the app events the pages raise into
    // flags. init clears them, so each test compares only its own events.
    AppEventRecorder recorder_;
    // Counts listings as they begin, before the gate, so refresh tests can see that a listing has
    // started while it is still held.
    std::atomic<int> listings_{0};
    // When set, the lister adds the plugged image's two partitions.
    std::atomic<bool> plugged_{false};
    // When set, every listed record reports EXT4.
    std::atomic<bool> linuxOnly_{false};
    // The disk whose volumes this user may not read (-1: none).
    std::atomic<int> unreadableDisk_{-1};
    // While held, a listing waits on the pool until the test lets it go.
    std::mutex gateMutex_;
    // Woken by holdListings; listings waiting on the pool then recheck listingHeld_ under
    // gateMutex_.
    std::condition_variable gateChanged_;
    // A plain bool, read and written only under gateMutex_.
    bool listingHeld_ = false;
    // Counts listings that have returned. A scope guard in the lister raises it, so a test can
    // tell that a held listing has finished.
    std::atomic<int> listingsDone_{0};
    // The flag changes under the lock and the wake-up follows outside it. A listing that reaches
    // its wait after the release sees the false flag through the predicate and never blocks.
    void holdListings(bool held)
    {
        {
            std::lock_guard lock(gateMutex_);
            listingHeld_ = held;
        }
        gateChanged_.notify_all();
    }
    // Guards image_, which the test thread writes and the lister reads on the pool.
    std::mutex imageMutex_;
    // The engine's own records of an image: a record the engine never listed
    // cannot be opened, and the engine tries three times, five seconds apart.
    std::vector<DiskAndVolumeInfo> image_;
};

namespace {

// The page restores its selection in a call it posts to itself: delivered
// here, before the test picks a tile of its own.
void restoredSelection()
{
    // Delivers all posted events now, the page's queued restore among them. Left queued, the
    // restore could run later and replace the tile a test has just chosen.
    QCoreApplication::sendPostedEvents();
}

}

void DevicePagesTest::initTestCase()
{
    // Registers the recorder so the app events raised by the pages reach recorder_.flags.
    AppManager::instance()->registerWidget(0, &recorder_);
    // The lister runs on pool threads, so it touches only atomics and state guarded by the two
    // mutexes. It captures this, which is why cleanupTestCase removes it.
    StorageDeviceManager::instance().setLister([this] {
        ++listings_;
        {
            std::unique_lock lock(gateMutex_);
            // The predicate form rechecks after each wake-up and returns at once when no hold is
            // on.
            gateChanged_.wait(lock, [this] { return !listingHeld_; });
        }
        // Counted on every return path of the lister, after the records are built.
        const auto done = qScopeGuard([this] { ++listingsDone_; });
        auto records = machine(plugged_.load());
        {
            std::lock_guard lock(imageMutex_);
            records.insert(records.end(), image_.begin(), image_.end());
        }
        if (linuxOnly_)
            for (auto& record : records)
                record.fileSystem = "EXT4";
        for (auto& record : records)
            record.isUnreadable = record.isUnreadable || int(record.diskIndex) == unreadableDisk_.load();
        return records;
    });
    // Fills the manager's list once, before any page is built.
    StorageDeviceManager::instance().refreshDiskList();
    // A short start delay for the refresh dialog; refreshDialog raises it to 3500 ms and sets it
    // back afterwards.
    RefreshDiskDialog::setStartDelayMs(50);
    // A no-op switcher, so started scans do not switch modules while the test's pages are still in
    // use.
    StorageDataRecoverMgr::instance()->setModuleSwitcher([](int) {});
    // No start delay on the bridge, so started scans report back promptly.
    StorageDataRecoverMgr::instance()->setStartDelayMs(0);
}

void DevicePagesTest::init()
{
    // Each test starts with no recorded events, no stored frame, and the lister's current records
    // in the manager.
    recorder_.flags.clear();
    UIFrame::clear();
    StorageDeviceManager::instance().refreshDiskList();
}

void DevicePagesTest::tilesFollowTheDeviceList()
{
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    // Decoded with sections(): header 1 (10), three local volumes (11), header 2 (20), the stick
    // (21), header 3 (30), then location tiles with ids 3, 2 and 4. Row 7 is the Recycle Bin tile
    // and row 9 is the folder tile in the tests below.
    QCOMPARE(sections(page.model()), QList<int>({10, 11, 11, 11, 20, 21, 30, 33, 32, 34}));
    // Each header carries how many tiles it heads: 3 local volumes under row 0 and 1 external
    // under row 4.
    QCOMPARE(page.model()->index(0, 0).data(CountRole).toInt(), 3);
    QCOMPARE(page.model()->index(4, 0).data(CountRole).toInt(), 1);
    QStringList order;
    for (int row : {1, 2, 3, 5})
        order << page.model()->index(row, 0).data(RecordRole).value<QDiskAndVolumeInfo>().volumeLetter;
    QCOMPARE(order, QStringList({"/", "/home", "4", "/media/stick"}));
    // The default selection, the first local tile, arrives through the posted restore, hence the
    // polling compare.
    QTRY_COMPARE_WITH_TIMEOUT(currentLetter(&page), QStringLiteral("/"), kHangGuardMs);
}

void DevicePagesTest::selectionRestore_data()
{
    // Expected rows follow the layout in tilesFollowTheDeviceList: 1 is the first local volume, 3
    // the volume on disk 0 with index 3, 5 the only external tile and 9 the folder tile. An
    // external frame naming disk 7, which is not listed, falls back to the first external tile,
    // and the unknown kind 9 falls back to the default.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<UIFrameInfo>("frame");
    QTest::addColumn<int>("expectedRow");
    QTest::newRow("nothing stored: first local") << false << UIFrameInfo{} << 1;
    QTest::newRow("stored volume") << true << UIFrameInfo{0, 1, 1, 0, 3} << 3;
    QTest::newRow("unplugged external: first external") << true << UIFrameInfo{0, 2, 1, 7, 0} << 5;
    QTest::newRow("stale kind: default") << true << UIFrameInfo{0, 9, 1, 0, 0} << 1;
    QTest::newRow("folder tile") << true << UIFrameInfo{0, 3, 4, 0, 0} << 9;
}

void DevicePagesTest::selectionRestore()
{
    QFETCH(bool, stored);
    QFETCH(UIFrameInfo, frame);
    QFETCH(int, expectedRow);
    // Without a stored frame, the one cleared by init stays empty.
    if (stored)
        UIFrame::store(frame);
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    // Polled, since the restore runs in a call the page posts to itself.
    QTRY_COMPARE_WITH_TIMEOUT(page.listView()->currentIndex().row(), expectedRow, kHangGuardMs);
}

void DevicePagesTest::headersAndUnknownRowsStartNothing()
{
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    // The restore runs first, so the posted call cannot move the selection between the scans
    // below.
    restoredSelection();
    // Rows 0, 4 and 6 are the three headers.
    for (int row : {0, 4, 6}) {
        page.listView()->setCurrentIndex(page.model()->index(row, 0));
        page.startScan();
    }
    // A Locations tile whose id 9 no location uses; starting it must do nothing either.
    auto* unknown = new QStandardItem;
    unknown->setData(Locations, SectionRole);
    unknown->setData(9, ItemIdRole);
    page.model()->appendRow(unknown);
    page.listView()->setCurrentIndex(unknown->index());
    page.startScan();
    // Lets queued events arrive before the recorder and the stored frame are checked to be empty.
    QCoreApplication::processEvents();
    QCOMPARE(recorder_.flags, QList<int>());
    QVERIFY(!UIFrame::isStored());
}

void DevicePagesTest::keyboardStepsOverHeaders()
{
    HardDiskAndFolderSelectPage page;
    // Shown at a fixed size, so the view lays out its tiles for the arrow keys to move between.
    page.resize(1000, 700);
    page.show();
    page.refreshDeviceList();
    QTRY_COMPARE_WITH_TIMEOUT(page.listView()->currentIndex().row(), 1, kHangGuardMs);
    page.listView()->setFocus();
    QList<int> seen;
    // Twelve presses run past the last of the ten rows, and each stop must be a tile, never a
    // header.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(page.listView(), Qt::Key_Right);
        seen << page.listView()->currentIndex().row();
        QVERIFY2(!HardDiskAndFolderSelectDelegate::isHeader(page.listView()->currentIndex()),
                 qPrintable(QString::number(seen.last())));
    }
    QVERIFY(seen.contains(5));  // the external tile is reached past header 2
    // Twelve presses back end on row 1: the view stops at the first tile rather than at header row
    // 0.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(page.listView(), Qt::Key_Left);
        QVERIFY(!HardDiskAndFolderSelectDelegate::isHeader(page.listView()->currentIndex()));
    }
    QCOMPARE(page.listView()->currentIndex().row(), 1);
}

void DevicePagesTest::cancelledPickerStartsNothing()
{
    QString shownStart;
    // The picker here records the start directory, reports states 0 and 3, and returns an empty
    // path, which the page takes as a cancel.
    HardDiskAndFolderSelectPage::setFolderPicker([&](const QString& start, std::function<void(int)> onState) {
        shownStart = start;
        onState(0);
        onState(3);
        return QString();
    });
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    restoredSelection();
    // Row 9 is the folder tile.
    page.listView()->setCurrentIndex(page.model()->index(9, 0));
    page.startScan();
    QCoreApplication::processEvents();
    // Puts the default picker back for later tests.
    HardDiskAndFolderSelectPage::setFolderPicker({});
    // The same four events as a refused folder, and no stored frame: a cancel starts nothing.
    QCOMPARE(recorder_.flags, QList<int>({4, 5, 8, 2}));
    QVERIFY(!shownStart.isEmpty());
    QVERIFY(!UIFrame::isStored());
}

void DevicePagesTest::refusedFolderShowsTheMessage()
{
    // Memory file systems hold no volume to read.
    if (!QFileInfo(QStringLiteral("/dev/shm")).isDir())
        SKIP_OR_FAIL(false, QStringLiteral("no /dev/shm on this machine"));
    // Made inside /dev/shm, so the picked path lies on a memory file system.
    QTemporaryDir shm(QStringLiteral("/dev/shm/devices-test-XXXXXX"));
    QVERIFY(shm.isValid());
    // Reports state 2 and returns the folder on /dev/shm.
    HardDiskAndFolderSelectPage::setFolderPicker([&](const QString&, std::function<void(int)> onState) {
        onState(2);
        return shm.path();
    });
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    restoredSelection();
    page.listView()->setCurrentIndex(page.model()->index(9, 0));
    QString message;
    // Armed before startScan, whose message box is modal and keeps startScan from returning until
    // the box closes.
    keepNextMessage(&message);
    page.startScan();
    HardDiskAndFolderSelectPage::setFolderPicker({});
    // Checked with contains, since the box's labels may hold more than this sentence.
    QVERIFY2(message.contains(QLatin1String("Unable to scan this path.")), qPrintable(message));
    QCoreApplication::processEvents();
    QCOMPARE(recorder_.flags, QList<int>({4, 5, 8, 2}));
    QVERIFY(!UIFrame::isStored());
}

void DevicePagesTest::recycleBinStartsItsScan()
{
    // What the bridge then makes of the start is the bridge's own tests' matter;
    // with no file system that keeps a Recycle Bin it ends at once, reading nothing.
    linuxOnly_ = true;
    // Refreshed so the manager holds the EXT4 records before the page is built.
    StorageDeviceManager::instance().refreshDiskList();
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    // Emitted on a pool thread: heard queued here (a QSignalSpy would record it there).
    QList<bool> started;
    QObject receiver;
    // receiver gives the connection a context on this thread, so the signal from the pool arrives
    // queued, and the connection ends when receiver goes out of scope.
    connect(bridge, &StorageDataRecoverMgr::initCfgFinished, &receiver, [&](bool ok) { started << ok; });
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    restoredSelection();
    // Row 7, the Recycle Bin tile.
    page.listView()->setCurrentIndex(page.model()->index(7, 0));
    page.startScan();
    QCoreApplication::processEvents();
    // Only the first event, unlike a folder's four, because the scan is handed on to the bridge.
    QCOMPARE(recorder_.flags, QList<int>({4}));
    // The start is stored as page 0, item kind 3, item id 3, which is what a later page restores
    // from.
    const UIFrameInfo frame = UIFrame::stored();
    QCOMPARE(frame.pageType, 0u);
    QCOMPARE(frame.itemKind, 3);
    QCOMPARE(frame.itemId, 3);
    QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), kHangGuardMs);
    // The bridge reports the start as failed, since no EXT4 volume keeps a Recycle Bin.
    QCOMPARE(started, QList<bool>({false}));
    // Waits for the bridge's start work to end, so it does not overlap the next test.
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    linuxOnly_ = false;
}

void DevicePagesTest::volumeTileStartsItsScan()
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("stick.img"));
    REQUIRE_TOOLS(QStringLiteral("mkfs.fat"));
    QString output;
    // mkfs.fat with -C creates the file, sized in 1 KiB blocks: 34000 blocks, about 33 MiB,
    // labelled MYSTICK.
    QVERIFY2(TestMounts::run(QStringLiteral("mkfs.fat"), {"-F", "32", "-n", "MYSTICK", "-C", image, "34000"}, &output) == 0,
             qPrintable(output));
    // With these variables set, the real engine lists the image, and the check below expects
    // exactly one record. The variables are unset at once.
    qputenv("VELMORA_IMAGES_ONLY", "1");
    qputenv("VELMORA_DISK_IMAGES", image.toUtf8());
    std::vector<DiskAndVolumeInfo> listed = GetLocalDiskAndVolumeInfo();
    qunsetenv("VELMORA_IMAGES_ONLY");
    qunsetenv("VELMORA_DISK_IMAGES");
    QCOMPARE(listed.size(), size_t(1));
    // Marked external so that it lands under External drives.
    listed[0].isExternal = true;
    const quint64 disk = listed[0].diskIndex;
    {
        std::lock_guard lock(imageMutex_);
        // Handed to the lister as the engine's own record, which the scan needs in order to open
        // the image.
        image_ = listed;
    }
    StorageDeviceManager::instance().refreshDiskList();
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    QList<bool> started;
    QObject receiver;
    connect(bridge, &StorageDataRecoverMgr::initCfgFinished, &receiver, [&](bool ok) { started << ok; });
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    restoredSelection();
    QModelIndex tile;
    for (int row = 0; row < page.model()->rowCount(); ++row) {
        const auto record = page.model()->index(row, 0).data(RecordRole).value<QDiskAndVolumeInfo>();
        // Found by its volume path, which is the image file.
        if (record.volumePath == image)
            tile = page.model()->index(row, 0);
    }
    QVERIFY(tile.isValid());
    QCOMPARE(tile.data(SectionRole).toInt(), int(ExternalDrives));
    page.listView()->setCurrentIndex(tile);
    page.startScan();
    QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), kHangGuardMs);
    QCOMPARE(started, QList<bool>({true}));
    QCOMPARE(int(bridge->currentDeviceType()), 0);
    // The scanned volumes are keyed by the disk index shifted left 32 bits; disk 2, for example,
    // would give 8589934592.
    QCOMPARE(bridge->diskVolumeHash().keys(), QList<quint64>({disk << 32}));
    const UIFrameInfo frame = UIFrame::stored();
    // Stored as kind 2, id 1, with the image's disk and volume 0.
    QCOMPARE(frame.itemKind, 2);
    QCOMPARE(frame.itemId, 1);
    QCOMPARE(frame.diskIndex, disk);
    QCOMPARE(frame.volIndex, quint64(0));
    QCoreApplication::processEvents();
    QCOMPARE(recorder_.flags, QList<int>({4}));
    // Stops the scan, waits for its start work and frees its data before the image leaves the
    // listing.
    bridge->stopScan();
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    bridge->releaseScanData();
    // Held until the function returns.
    std::lock_guard lock(imageMutex_);
    image_.clear();
}

void DevicePagesTest::unreadableTileIsMarkedAndRefused()
{
    // Before the card is listed, no tile is unreadable and the notice stays hidden.
    HardDiskAndFolderSelectPage readable;
    readable.refreshDeviceList();
    QVERIFY(!readable.accessNotice()->isVisibleTo(&readable));

    // A card on disk 2 that the engine itself marks unreadable.
    DiskAndVolumeInfo card = engineRecord("5", "/dev/sdc", 0, 2, 0, true);
    card.volumeKind = 5;
    card.isUnreadable = true;
    {
        std::lock_guard lock(imageMutex_);
        image_ = {card};
    }
    // Runs even when a check fails, so later tests list the machine without the card.
    const auto restore = qScopeGuard([this] {
        {
            std::lock_guard lock(imageMutex_);
            image_.clear();
        }
        StorageDeviceManager::instance().refreshDiskList();
    });
    StorageDeviceManager::instance().refreshDiskList();
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    int starts = 0;
    QObject receiver;
    connect(bridge, &StorageDataRecoverMgr::initCfgFinished, &receiver, [&] { ++starts; });
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    restoredSelection();
    QVERIFY(page.accessNotice()->isVisibleTo(&page));
    QCOMPARE(page.accessNotice()->text(), DeviceAccessNotice::howToGetAccessText());
    // The card must still get a tile, which is marked through its record.
    const QModelIndex tile = lastRow(page.model(), [](const QModelIndex& index) {
        return index.data(RecordRole).value<QDiskAndVolumeInfo>().isUnreadable;
    });
    QVERIFY2(tile.isValid(), "the unreadable card is left out");

    // Its scan is not started: the user is told how to get access instead.
    page.listView()->setCurrentIndex(tile);
    QString message;
    // Armed before startScan, whose box blocks until it is closed.
    keepNextMessage(&message);
    page.startScan();
    QCOMPARE(message, DeviceAccessNotice::howToGetAccessText());
    QCoreApplication::processEvents();
    // Nothing recorded, nothing stored and no start signal: the refusal comes before any scan
    // work.
    QCOMPARE(recorder_.flags, QList<int>());
    QVERIFY(!UIFrame::isStored());
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    QCOMPARE(starts, 0);
}

// Recycle Bin, Desktop and folder scans of volumes this user may not read
// would wait for the engine's retries and then say "disconnected": refused at
// once instead, with the words that say how to get access.
void DevicePagesTest::unreadableLocationsAreRefused_data()
{
    QTest::addColumn<int>("itemId");
    QTest::newRow("Recycle Bin") << int(RecycleBinId);
    QTest::newRow("Desktop") << int(DesktopId);
    QTest::newRow("folder") << int(FolderId);
}

void DevicePagesTest::unreadableLocationsAreRefused()
{
    QFETCH(int, itemId);
    // The folders lie on "/", which the machine's disk 0 holds.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/devices-home-XXXXXX"));
    // HOME and XDG_CONFIG_HOME point into a fresh tree under the temporary path, with a Desktop
    // and a config directory in it.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Desktop")));
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("config")));
    // Saved so they can be put back afterwards. qgetenv returns a null array when a variable is
    // unset, and the guard uses this to unset XDG_CONFIG_HOME rather than set it empty.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    // Disk 0, which holds "/", is now reported unreadable.
    unreadableDisk_ = 0;
    // Restores the environment, the disk, the picker and the list, even when a check fails.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        unreadableDisk_ = -1;
        HardDiskAndFolderSelectPage::setFolderPicker({});
        StorageDeviceManager::instance().refreshDiskList();
    });
    StorageDeviceManager::instance().refreshDiskList();
    // Used only by the folder case, where it returns the Desktop directory.
    HardDiskAndFolderSelectPage::setFolderPicker([&](const QString&, std::function<void(int)> onState) {
        onState(2);
        return home.filePath(QStringLiteral("Desktop"));
    });
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    int starts = 0;
    QObject receiver;
    connect(bridge, &StorageDataRecoverMgr::initCfgFinished, &receiver, [&] { ++starts; });
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    restoredSelection();
    // The tile in the Locations section with this row's location id.
    const QModelIndex tile = lastRow(page.model(), [itemId](const QModelIndex& index) {
        return index.data(SectionRole).toInt() == Locations && index.data(ItemIdRole).toInt() == itemId;
    });
    QVERIFY(tile.isValid());
    page.listView()->setCurrentIndex(tile);
    QString message;
    keepNextMessage(&message);
    page.startScan();
    QCOMPARE(message, DeviceAccessNotice::howToGetAccessText());
    QCoreApplication::processEvents();
    // Refused before the busy indicator; a folder's after its picker closed.
    QCOMPARE(recorder_.flags, itemId == FolderId ? QList<int>({4, 5, 8, 2}) : QList<int>());
    QVERIFY(!UIFrame::isStored());
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    QCOMPARE(starts, 0);
}

// The tile picked by default is one this user can read: the first drive of
// the unreadable disk is passed over.
void DevicePagesTest::defaultTileIsReadable()
{
    // Marks all three local volumes, those on disk 0, as unreadable.
    unreadableDisk_ = 0;
    const auto restore = qScopeGuard([this] {
        unreadableDisk_ = -1;
        StorageDeviceManager::instance().refreshDiskList();
    });
    StorageDeviceManager::instance().refreshDiskList();
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    // Polled until the posted restore has picked a tile.
    QTRY_VERIFY_WITH_TIMEOUT(page.listView()->currentIndex().isValid(), kHangGuardMs);
    const auto record = page.listView()->currentIndex().data(RecordRole).value<QDiskAndVolumeInfo>();
    QVERIFY(!record.isUnreadable);
    // The first readable tile is the stick's, under External drives.
    QCOMPARE(record.volumePath, QStringLiteral("/nonexistent-devices-test/dev/sdb1"));
}

void DevicePagesTest::barPresses()
{
    StorageDeviceBar bar;
    bar.resize(266, 400);
    bar.show();
    // With 0, the current row is row 1, the same as with 2 below.
    bar.retranslateItems(0);
    QSignalSpy spy(&bar, &StorageDeviceBar::selectRecoverTypeSignal);
    QAbstractItemView* list = bar.listView();
    auto press = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    };
    // Rows 0 and 2 emit nothing and leave the current row at 1, so they cannot be chosen.
    press(0);
    press(2);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(list->currentIndex().row(), 1);
    // Pressing the current row again still emits, so two presses give two signals.
    press(1);
    press(1);
    QCOMPARE(spy.count(), 2);
    // Row 1 sends (2, 1) and row 3 sends (3, 1).
    QCOMPARE(spy.at(1), QList<QVariant>({2, 1}));
    press(3);
    QCOMPARE(spy.last(), QList<QVariant>({3, 1}));
    // Up from row 3 stays on row 3.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentIndex().row(), 3);
    // The argument picks the current row: 2 gives row 1 and 1 gives row 3, the rows that
    // pageSwitches pairs with page types 2 and 1.
    bar.retranslateItems(2);
    QCOMPARE(list->currentIndex().row(), 1);
    bar.retranslateItems(1);
    QCOMPARE(list->currentIndex().row(), 3);
}

void DevicePagesTest::barIgnoresWheelAndKeys()
{
    StorageDeviceBar bar;
    // Short enough to scroll, were the wheel let through.
    bar.resize(266, 120);
    bar.show();
    bar.retranslateItems(1);
    QAbstractItemView* list = bar.listView();
    // The list must be able to scroll, or an unchanged value would prove nothing.
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    QSignalSpy spy(&bar, &StorageDeviceBar::selectRecoverTypeSignal);
    // "SD Card" is current and scrolled into view: the wheel could move either way.
    const int scrolled = list->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    const QPoint at = list->viewport()->rect().center();
    // 120 is one wheel notch and 480 is four, and both directions are tried.
    for (int delta : {480, 120, -120}) {
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
    }
    QCOMPARE(list->verticalScrollBar()->value(), scrolled);
    list->setFocus();
    // None of these keys may move the current row, scroll the list or emit the signal.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Space,
                        Qt::Key_Return})
        QTest::keyClick(list, key);
    QCOMPARE(list->currentIndex().row(), 3);
    QCOMPARE(list->verticalScrollBar()->value(), scrolled);
    QCOMPARE(spy.count(), 0);
}

void DevicePagesTest::pageSwitches()
{
    StorageDevicePage page;
    // The page opens on the hard disk and folder selection page.
    QVERIFY(qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage()));
    auto* hardDisk = static_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage());
    // The selection page's signal switches to page type 2 and moves the bar to row 1.
    emit hardDisk->wholeDiskRecovery();
    QCOMPARE(page.currentPageType(), 2);
    QCOMPARE(page.bar()->listView()->currentIndex().row(), 1);
    // Invoked by name through the meta-object, it switches back to page type 0.
    QMetaObject::invokeMethod(page.currentSelectionPage(), "partitionRecovery");
    QCOMPARE(page.currentPageType(), 0);
    // The bar's signal with (3, 1) switches to page type 1.
    emit page.bar()->selectRecoverTypeSignal(3, 1);
    QCOMPARE(page.currentPageType(), 1);
    // A stored frame with page type 1 makes the next page start on that type, with the bar on row
    // 3.
    UIFrame::store({1, 2, 1, 1, 0});
    StorageDevicePage again;
    QCOMPARE(again.currentPageType(), 1);
    QCOMPARE(again.bar()->listView()->currentIndex().row(), 3);
}

void DevicePagesTest::deviceChangeReloadsOnceMore()
{
    StorageDevicePage page;
    auto* before = page.currentSelectionPage();
    // Three signals while one reload waits on a held listing: exactly one more
    // reload follows.
    holdListings(true);
    // Lets the lister go even if a check fails, so later tests do not hang.
    const auto release = qScopeGuard([this] { holdListings(false); });
    // Runs inside onDeviceChanged below, which must keep serving events while its listing is held,
    // because only this timer releases the listing.
    QTimer::singleShot(0, &page, [&] {
        for (int i = 0; i < 3; ++i)
            page.onDeviceChanged(7);
        holdListings(false);
    });
    // Returns once both the held reload and the one queued by the three signals are done.
    page.onDeviceChanged(7);
    // Three signals during one reload merge into one more reload: 1 + 1 = 2.
    QCOMPARE(page.reloadCount(), 2);
    // An unchanged list keeps the page and its selection.
    QCOMPARE(page.currentSelectionPage(), before);
}

void DevicePagesTest::pageDeletedDuringReload()
{
    // Allocated on the heap so the timer can delete it in the middle of a reload.
    auto* page = new StorageDevicePage;
    QPointer<StorageDevicePage> guard(page);
    // As when a scan starts meanwhile and the module switch deletes the page.
    holdListings(true);
    const auto release = qScopeGuard([this] { holdListings(false); });
    // There is no context object, so the timer fires while the page is alive and deletes it from
    // inside the page's own wait.
    QTimer::singleShot(0, [this, page] {
        delete page;
        holdListings(false);
    });
    // Must return without touching the deleted page.
    page->onDeviceChanged(7);
    QVERIFY(guard.isNull());
}

void DevicePagesTest::hotPlugThroughTheNotifier()
{
    StorageDevicePage page;
    auto tiles = [&page] {
        auto* hardDisk = qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage());
        return hardDisk ? hardDisk->model()->rowCount() : -1;
    };
    // Ten tiles before the image is plugged.
    QCOMPARE(tiles(), 10);
    const int reloads = page.reloadCount();
    plugged_ = true;
    QElapsedTimer clock;
    clock.start();
    // The notifier's event reaches the page without any direct call.
    DeviceNotifier::instance().noteDeviceEvent(DeviceNotifier::DeviceArrival);
    QTRY_COMPARE_WITH_TIMEOUT(tiles(), 12, kHangGuardMs); // a loaded machine lists slowly
    // The reload comes no sooner than 1400 ms after the arrival event.
    QVERIFY(clock.elapsed() >= 1400);
    QVERIFY(page.reloadCount() > reloads);

    // Idle events over the image's two unmounted partitions rebuild nothing:
    // they share the node and differ by their start.
    QPointer<QWidget> shown = page.currentSelectionPage();
    auto* hardDisk = qobject_cast<HardDiskAndFolderSelectPage*>(shown.data());
    // The rebuilt page restores its selection in a queued call: choose only after it.
    QTRY_COMPARE_WITH_TIMEOUT(hardDisk->listView()->currentIndex().row(), 1, kHangGuardMs);
    // Row 7 is chosen so the check can tell a kept selection from a restored default.
    hardDisk->listView()->setCurrentIndex(hardDisk->model()->index(7, 0));
    const int before = page.reloadCount();
    DeviceNotifier::instance().noteDeviceEvent(DeviceNotifier::DevNodesChanged);
    QTRY_VERIFY_WITH_TIMEOUT(page.reloadCount() > before, kHangGuardMs);
    // The same page and the same row after the extra reload: the list counts as unchanged.
    QCOMPARE(page.currentSelectionPage(), shown.data());
    QCOMPARE(hardDisk->listView()->currentIndex().row(), 7);

    // Unplugged, the page goes back to ten tiles and to the default selection on row 1.
    plugged_ = false;
    DeviceNotifier::instance().noteDeviceEvent(DeviceNotifier::DeviceRemoveComplete);
    QTRY_COMPARE_WITH_TIMEOUT(tiles(), 10, kHangGuardMs);
    QTRY_COMPARE_WITH_TIMEOUT(hardDisk->listView()->currentIndex().row(), 1, kHangGuardMs);
}

void DevicePagesTest::refreshDialog()
{
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    QElapsedTimer shown;
    shown.start();
    RefreshDiskDialog::setStartDelayMs(3500);
    // Read now, so that only the dialog's listing is counted.
    const int before = listings_;
    page.showRefreshDialog();
    QPointer<RefreshDiskDialog> dialog = page.refreshDialog();
    // A second call while the dialog is open reuses the same dialog.
    page.showRefreshDialog();
    QCOMPARE(page.refreshDialog(), dialog.data());
    QVERIFY(dialog && dialog->isVisible());
    // The dialog deletes itself once done, after at least the 3500 ms start delay, having listed
    // exactly once.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), kHangGuardMs);
    QVERIFY(shown.elapsed() >= 3500);
    QCOMPARE(listings_ - before, 1);
    RefreshDiskDialog::setStartDelayMs(50);
}

void DevicePagesTest::refreshDialogClosedEarly()
{
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    const int before = listings_;
    const int doneBefore = listingsDone_;
    // The reload is held on the pool until the dialog is gone, however slow the machine.
    holdListings(true);
    const auto release = qScopeGuard([this] { holdListings(false); });
    // The dialog's reload starts a listing, which then waits at the gate.
    page.showRefreshDialog();
    QPointer<RefreshDiskDialog> dialog = page.refreshDialog();
    int finished = 0;
    // The count must stay 0, since the dialog is gone before its listing ends.
    connect(dialog, &RefreshDiskDialog::refreshDiskFinshSignal, this, [&] { ++finished; });
    QTRY_VERIFY_WITH_TIMEOUT(listings_ - before == 1, kHangGuardMs);
    dialog->close();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), kHangGuardMs);
    // Released only after the dialog has been deleted.
    holdListings(false);
    QTRY_VERIFY_WITH_TIMEOUT(listingsDone_ - doneBefore == 1, kHangGuardMs);
    // The reload has ended on the pool and what it posted to this thread is delivered.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kHangGuardMs));
    QCoreApplication::sendPostedEvents();
    // Closing the dialog started no second listing, and its finish signal never came.
    QCOMPARE(listings_ - before, 1);
    QCOMPARE(finished, 0);
}

void DevicePagesTest::helpDialog()
{
    UrlRecorder urls;
    // Receives every https URL the app opens, through its open slot.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
    // With the site variable set, the support link is shown.
    qputenv("OSTREL_WEBSITE", "https://example.test");
    HardDiskAndFolderSelectPage page;
    page.showNoLocalDiskDialog();
    QPointer<NoLocalDiskDialog> dialog = page.noLocalDiskDialog();
    QVERIFY(dialog);
    auto* link = dialog->findChild<QLabel*>(QStringLiteral("supportLink"));
    QVERIFY(link && !link->isHidden());
    emit link->linkActivated(QStringLiteral("help/"));
    // The opened URL is the variable's site with /support/ appended.
    QCOMPARE(urls.urls, QList<QUrl>({QUrl(QStringLiteral("https://example.test/support/"))}));
    dialog->findChild<XPushButton*>(QStringLiteral("gotItButton"))->click();
    // The dialog deletes itself when it is closed by its button.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), kHangGuardMs);

    // Without the variable, the link is hidden.
    qunsetenv("OSTREL_WEBSITE");
    page.showNoLocalDiskDialog();
    dialog = page.noLocalDiskDialog();
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("supportLink"))->isHidden());
    dialog->close();  // the title bar's close button
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), kHangGuardMs);
    // Removes the handler so that https URLs open normally afterwards.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void DevicePagesTest::exitQuestion()
{
    // confirmClose blocks in its question box, so each answer is armed before the call.
    StorageDeviceModule module;
    answerModal(QStringLiteral("Exit"));
    // Exit gives 0.
    QCOMPARE(module.confirmClose(), 0);
    answerModal(QStringLiteral("Cancel"));
    // Cancel gives 1, and closing the box without a button counts as Cancel.
    QCOMPARE(module.confirmClose(), 1);
    answerModal(QString());
    QCOMPARE(module.confirmClose(), 1);
}

void DevicePagesTest::cleanupTestCase()
{
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    // Lets the bridge's start work and all pool listings end before the engine's data is released.
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    QThreadPool::globalInstance()->waitForDone();
    bridge->releaseDataRecovery();
    // The lister captures this, so removing it keeps later listings from calling into the finished
    // test object.
    StorageDeviceManager::instance().setLister({});
}

// Creates the QApplication that the widgets need and runs each private slot as a test.
QTEST_MAIN(DevicePagesTest)
#include "DevicePagesTest.moc"
