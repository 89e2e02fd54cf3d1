// The device pages on a fake machine, checked against velmora-probe's list of
// the same machine, and scans started from the tiles on the real bridge.
#include "DeviceFakeMachine.h"
#include "DevicePageParts.h"
#include "PaintRecorder.h"

#include "support/DiskImages.h"
#include "support/Tools.h"

#include "../Services/LocalHttpServer.h"
#include "MountSupport.h"

#include "AppEvent.h"
#include "AppEventRecorder.h"
#include "AppManager.h"
#include "DeviceNotifier.h"
#include "DriveListView.h"
#include "DriveTileRoles.h"
#include "FolderCheck.h"
#include "GaService.h"
#include "HardDiskAndFolderSelectDelegate.h"
#include "HardDiskAndFolderSelectPage.h"
#include "NoLocalDiskDialog.h"
#include "RefreshDiskDialog.h"
#include "SizeText.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"
#include "StorageDevicePage.h"
#include "UIFrameInfo.h"
#include "XMessageBox.h"
#include "HangGuard.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using namespace DriveTileRoles;

namespace {

// Packs a disk and volume index into one key, the form the bridge's disk-volume hash uses: the
// disk in the high 32 bits, the volume in the low 32. Disk 1, volume 2 gives 0x100000002. A volume
// index of 2^32 or more would run into the disk bits.
quint64 key(quint64 disk, quint64 volume)
{
    return (disk << 32) | volume;
}

// JSON numbers come back as doubles, so the field is read as a double and truncated. A missing
// field reads as 0.
quint64 number(const QJsonObject& row, const char* name)
{
    return quint64(row[QLatin1String(name)].toDouble());
}

// A probe row's key, built the same way as the keys the bridge holds, so rows and the bridge's
// keys compare directly.
quint64 rowKey(const QJsonObject& row)
{
    return key(number(row, "diskIndex"), number(row, "volIndex"));
}

// Finds the drive tile whose stored record has this disk and volume. Header rows and rows without
// a record, such as locations, are skipped. Returns an invalid index when nothing matches.
QModelIndex tileOf(const QStandardItemModel* model, quint64 disk, quint64 volume)
{
    // A linear scan over column 0; the model is a flat list of headers and tiles.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (HardDiskAndFolderSelectDelegate::isHeader(index) || !index.data(RecordRole).isValid())
            continue;
        const auto record = index.data(RecordRole).value<QDiskAndVolumeInfo>();
        if (record.diskIndex == disk && record.volIndex == volume)
            return index;
    }
    return {};
}

// Finds a location tile by its item id within the Locations section. Returns an invalid index if
// there is none, and startAndWait would then select nothing.
QModelIndex locationTile(const QStandardItemModel* model, int id)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(SectionRole).toInt() == Locations
            && model->index(row, 0).data(ItemIdRole).toInt() == id)
            return model->index(row, 0);
    return {};
}

// Loads the named image and scales it to the given size. The tests pass the size of the image the
// delegate painted, so the two can be compared pixel for pixel.
QImage icon(const QString& name, const QSize& size)
{
    // KeepAspectRatio can leave the result smaller than the size asked for on one side; the tests
    // compare it against the painted image as is.
    return QPixmap(AppManager::imagePath(name)).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
}

// The events the analytics collection server heard: "category/action".
QStringList heard(const LocalHttpServer& server)
{
    // Each request's target is parsed as a URL and its query read. A request without these items
    // yields "/" or a half-empty pair, which matches no expected event.
    QStringList events;
    for (const auto& request : server.requests) {
        const QUrlQuery query(QUrl::fromEncoded(request.target));
        events << query.queryItemValue("en") + "/" + query.queryItemValue("ep.action");
    }
    return events;
}

} // namespace

// Runs against one fake machine built once for the whole class. Each slot builds its own page, so
// only the machine, the bridge singleton and the recorded events carry over between slots.
class DeviceFakeMachineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyProbeRowIsATile();
    void paintedTilesShowTheRecord();
    void toolTipOnlyWhenTheNameIsElided();
    void labelMarkupShowsAsText();
    void volumeTilesStartTheirVolume_data();
    void volumeTilesStartTheirVolume();
    void recycleBinStartsOnItsVolumes();
    void desktopStartsOnTheStick();
    void desktopInAMemoryHomeIsRefused();
    void folderChosenInTheDialog();
    void memoryFolderIsRefused();
    void folderOnAnUnlistedMountIsRefused();
    void linkedFolderScansWhereItLeads();
    void unpluggedChoiceFallsBack();
    void pluggedStickAppears();
    void dialogsSendTheirEvents();
    void noDrivesSelectTheRecycleBin();
    void cleanupTestCase();

private:
    QModelIndex tileForRow(HardDiskAndFolderSelectPage& page, const QJsonObject& row);
    QList<QJsonObject>::const_iterator stickRow() const;
    // Starts the current tile's scan and waits for the bridge's answer.
    bool startAndWait(HardDiskAndFolderSelectPage& page, const QModelIndex& tile);
    void stopScan();
    void answerFolderDialog(const QString& folder);
    void answerMessageBox(QString* message);
    void pickRefusedFolder(const QString& folder);

    // Built in initTestCase; the page reads its disks from it once activate() has pointed the
    // environment at it.
    std::unique_ptr<DeviceFakeMachine> machine_;
    // Holds the per-run XDG config, data and cache folders, so settings written during the run
    // stay out of the real user's folders.
    QTemporaryDir config_;
    // Its base URL becomes the analytics address, so every event the app sends lands in its
    // requests list.
    LocalHttpServer analytics_;
    // Registered with the app manager; collects the busy and shade flags each test compares. init
    // clears them.
    AppEventRecorder recorder_;
    // Snapshot of the probe's list taken at start; tests that change the machine probe again
    // rather than trust it.
    QList<QJsonObject> rows_;
    // One entry per initCfgFinished signal. An empty list means no scan got as far as its
    // configuration.
    QList<bool> started_;
};

// The order matters: the machine is activated and the environment set before the device manager
// first reads the disk list.
void DeviceFakeMachineTest::initTestCase()
{
    // Without the tool the machine cannot be built, so the class is skipped or failed before
    // anything else runs.
    if (const QString tool = DeviceFakeMachine::missingTool(); !tool.isEmpty())
        SKIP_OR_FAIL(false, tool + " is not installed: the fake machine is made with it");
    // Building the machine and probing it can throw; the exception text becomes the failure
    // message.
    try {
        machine_ = std::make_unique<DeviceFakeMachine>();
        rows_ = machine_->probeRows();
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    machine_->activate();
    // The user's folders: HOME on the stick, the rest of the settings aside.
    qputenv("HOME", machine_->home().toUtf8());
    qputenv("XDG_CONFIG_HOME", config_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", config_.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", config_.filePath("cache").toUtf8());
    // The trailing slash lets the analytics client append its path directly to the local server's
    // address.
    qputenv("OSTREL_ANALYTICS_URL", analytics_.baseUrl().toUtf8() + "/");
    qputenv("OSTREL_MEASUREMENT_ID", "G-DEVICES");
    // Registers the recorder under id 0, so app events such as ShowBusy reach it and the tests can
    // compare the sequences.
    AppManager::instance()->registerWidget(0, &recorder_);
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    // A switcher that ignores its argument: starting a scan then leaves the test where it is.
    bridge->setModuleSwitcher([](int) {});
    // No start delay, so the bridge answers within kHangGuardMs.
    bridge->setStartDelayMs(0);
    // Emitted on a pool thread: heard queued here.
    connect(bridge, &StorageDataRecoverMgr::initCfgFinished, this, [this](bool ok) { started_ << ok; });
    // The device manager caches the list; it is filled here from the fake machine before any page
    // asks for it.
    StorageDeviceManager::instance().refreshDiskList();
    // The later tests rely on the full machine: system, boot, home, stick, card, an image, a
    // locked volume, and unmounted and lost partitions.
    QVERIFY(rows_.size() >= 9);
}

// Runs before every slot, so each comparison of flags, started_ and the stored frame starts from
// empty.
void DeviceFakeMachineTest::init()
{
    recorder_.flags.clear();
    started_.clear();
    // Clears the stored selection so isStored() is false unless a test stores one.
    UIFrame::clear();
}

QModelIndex DeviceFakeMachineTest::tileForRow(HardDiskAndFolderSelectPage& page, const QJsonObject& row)
{
    return tileOf(page.model(), number(row, "diskIndex"), number(row, "volIndex"));
}

// The probe writes mount paths with a trailing slash, so the stick's mount gets one added before
// the match. Returns rows_.end() when the stick is absent; every caller checks for that.
QList<QJsonObject>::const_iterator DeviceFakeMachineTest::stickRow() const
{
    return std::find_if(rows_.begin(), rows_.end(), [&](const QJsonObject& r) {
        return r["volumeLetter"].toString() == machine_->stickMount() + "/";
    });
}

// Each probe row must become exactly one tile, in the external or local section according to its
// isExternal flag. The section headers must count them.
void DeviceFakeMachineTest::everyProbeRowIsATile()
{
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    int local = 0, external = 0;
    QSet<QString> kinds;
    for (const QJsonObject& row : rows_) {
        const QModelIndex tile = tileForRow(page, row);
        QVERIFY2(tile.isValid(), qPrintable(row["volumeLetter"].toString()));
        QCOMPARE(tile.data(SectionRole).toInt(), row["isExternal"].toBool() ? int(ExternalDrives) : int(LocalDrives));
        (row["isExternal"].toBool() ? external : local)++;
        // Kind and file system are joined into one string: a lost partition has no file system and
        // shows up as plain "4".
        kinds << QString::number(row["volumeKind"].toInt()) + row["fileSystem"].toString();
    }
    // The machine lists what it should: the locked, unmounted, unallocated and system volumes too.
    QVERIFY(kinds.contains("5Bitlocker"));
    QVERIFY(kinds.contains("5FAT32"));
    QVERIFY(kinds.contains("4"));
    QVERIFY(std::any_of(rows_.begin(), rows_.end(), [](const QJsonObject& row) { return row["isSystem"].toBool(); }));
    const QStandardItemModel* model = page.model();
    // Beyond the drive tiles the model holds six more rows: the section headers and the location
    // tiles, as the empty-machine test lists them.
    QCOMPARE(model->rowCount(), rows_.size() + 6);
    QCOMPARE(model->index(0, 0).data(CountRole).toInt(), local);
    // Local tiles follow the header in row 0, so the external header sits at local + 1. With five
    // local tiles it is row 6.
    QCOMPARE(model->index(local + 1, 0).data(CountRole).toInt(), external);
    QCOMPARE(model->index(local + 1, 0).data(SectionRole).toInt(), int(ExternalDrives));
    QVERIFY(external >= 2);  // the stick and the SD card
}

// Each tile is painted twice, plain and hovered, into a recorder that keeps the drawn texts and
// images. The first text is the name and the second the sizes.
void DeviceFakeMachineTest::paintedTilesShowTheRecord()
{
    HardDiskAndFolderSelectPage page;
    page.resize(1000, 700);
    page.refreshDeviceList();
    HardDiskAndFolderSelectDelegate delegate;
    // What the machine's volumes are called, by mount path or kind (the numbers follow the probe).
    const QHash<QString, QString> mounted{{"/", "System Disk (nvme0n1p2)"},
                                          {"/boot/efi/", "Local Drives (nvme0n1p1)"},
                                          {"/home/", "Local Drives (nvme0n1p3)"},
                                          {machine_->stickMount() + "/", "MYSTICK (sdb1)"},
                                          {"/media/user/CARD/", "CARD (mmcblk0p1)"}};
    // Unmounted (kind 5) and lost (kind 4) volumes are named from their path. Kind 0 takes its
    // name from the table, and a missing entry fails the check on the next line.
    for (const QJsonObject& row : rows_) {
        const QString letter = row["volumeLetter"].toString();
        const int kind = row["volumeKind"].toInt();
        const QString name = kind == 5 ? "Unmounted Partition - " + letter
                             : kind == 4 ? "Lost Partition - " + letter
                                         : mounted.value(letter);
        QVERIFY2(!name.isEmpty(), qPrintable(letter));
        const QModelIndex tile = tileForRow(page, row);
        QStyleOptionViewItem option;
        option.initFrom(page.listView());
        // A fixed 300 by 126 tile, so elision is decided the same way for every row.
        option.rect = QRect(0, 0, 300, 126);
        for (bool hovered : {false, true}) {
            option.state = hovered ? QStyle::State_Enabled | QStyle::State_MouseOver : QStyle::State_Enabled;
            PaintRecorder recorder(300, 126);
            {
                QPainter painter(&recorder);
                delegate.paint(&painter, option, tile);
            }
            QVERIFY2(recorder.texts.size() >= 2, qPrintable(letter));
            const QString shown = recorder.texts[0];
            // Accepts the full text or an elided form: "MYST…" matches "MYSTICK (sdb1)" because
            // everything before the ellipsis is a prefix of it.
            auto shows = [&shown](const QString& text) {
                return shown == text || (shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1)));
            };
            if (kind == 0) {
                QVERIFY2(shows(name), qPrintable(shown + " for " + name));
            } else {
                // A numbered volume shows what tells it apart: its label and its device,
                // else its device; its tooltip leads with the name.
                const QString label = row["label"].toString();
                const QString volumePath = row["volumePath"].toString();
                // The device name is the last path component of the volume path, or of the disk
                // name when the volume has no path, so an unmounted partition still gets a device.
                const QString device = QFileInfo(volumePath.isEmpty() ? row["diskName"].toString() : volumePath).fileName();
                // With label "CARD" and device "mmcblk0p1" this gives "CARD, mmcblk0p1". An empty
                // label, or one equal to the device, gives the device alone.
                const QString distinct = label.isEmpty() || label == device ? device : label + ", " + device;
                QVERIFY2(shows(name + " (" + distinct + ")") || shows(distinct),
                         qPrintable(shown + " for " + name + " (" + distinct + ")"));
                const auto record = tile.data(DriveTileRoles::RecordRole).value<QDiskAndVolumeInfo>();
                QCOMPARE(HardDiskAndFolderSelectDelegate::driveToolTip(record).section('\n', 0, 0), name);
                // Named by its label or device alone, the tile keeps the name on the bar's line.
                if (!shown.startsWith(name))
                    QCOMPARE(recorder.texts.takeAt(1), name);
            }
            // Sizes read "free / total" or just "total". The total is checked here and the count
            // of parts below.
            const QStringList sizes = recorder.texts[1].split(" / ");
            // The volume's byte range: a start of 2048 and an end of 63488 give a total of 61440.
            const quint64 total = number(row, "endOffset") - number(row, "startOffset");
            QCOMPARE(sizes.last(), formatFileSize(total, 2, false));
            // Free space is known only where a mounted file system answers (the fake
            // machine's mount paths need not exist here): others show their size alone.
            const QStorageInfo storage(letter);
            // A mounted volume that QStorageInfo can open shows free space too. A path that does
            // not exist on this host leaves the storage invalid, and the tile shows one size.
            QCOMPARE(sizes.size(), kind == 0 && storage.isValid() && storage.isReady() ? 2 : 1);
            const QString fileSystem = row["fileSystem"].toString();
            // Shown on every tile, hovered or not: it tells unmounted volumes apart.
            if (!fileSystem.isEmpty())
                QVERIFY2(recorder.texts.contains(fileSystem), qPrintable(letter + " " + fileSystem));
            QVERIFY(!recorder.images.isEmpty());
            // External beats system, and system beats local, when choosing the expected icon.
            const QString iconName = row["isExternal"].toBool() ? "external_disk@2x.png"
                                     : row["isSystem"].toBool() ? "win_disk@2x.png"
                                                                : "local_disk@2x.png";
            const QImage drawn = recorder.images[0];
            QVERIFY2(drawn == icon(iconName, drawn.size()), qPrintable(letter + " " + iconName));
            // The drawn icon must also differ from the other two, so a check that happened to pass
            // with any icon would fail here.
            for (const char* other : {"external_disk@2x.png", "win_disk@2x.png", "local_disk@2x.png"})
                if (iconName != other)
                    QVERIFY(drawn != icon(other, drawn.size()));
        }
    }
}

// Every non-header tile is checked: a tooltip shows only when the name is cut even at the smallest
// font, except for unmounted volumes, whose tooltip always shows.
void DeviceFakeMachineTest::toolTipOnlyWhenTheNameIsElided()
{
    // Names of the machine shrink to fit their tiles; one far too long for that is added.
    const QVector<QDiskAndVolumeInfo> listed = StorageDeviceManager::instance().diskList();
    QVERIFY(!listed.isEmpty());
    // A copy of a real record with a name too long to fit, under volume index 99, so its key
    // matches no other tile.
    QDiskAndVolumeInfo tooLong = listed.first();
    tooLong.displayName = QStringLiteral("Holiday photos and videos from the summer of 2026 (sdz9)");
    tooLong.volIndex = 99;
    tooLong.category = HardDiskCategory;
    StorageDeviceManager::instance().setCachedList(listed + QVector<QDiskAndVolumeInfo>{tooLong});
    // Puts the machine's own list back when the slot returns, even when a check fails early.
    const auto restore = qScopeGuard([listed] { StorageDeviceManager::instance().setCachedList(listed); });
    HardDiskAndFolderSelectPage page;
    page.resize(1000, 700);
    page.show();
    page.refreshDeviceList();
    // Tooltip events need the view mapped on screen, with real visual rects.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    DriveListView* view = page.listView();
    int elided = 0, whole = 0;
    for (int row = 0; row < page.model()->rowCount(); ++row) {
        const QModelIndex index = page.model()->index(row, 0);
        if (HardDiskAndFolderSelectDelegate::isHeader(index))
            continue;
        view->scrollTo(index);
        const QRect rect = view->visualRect(index);
        const QRect nameRect =
            HardDiskAndFolderSelectDelegate::tileNameRect(rect, index.data(SectionRole).toInt());
        const QString name = HardDiskAndFolderSelectDelegate::tileName(index);
        // The font and weight here must match the delegate's name font, or the cut computed here
        // disagrees with what is painted.
        QFont font = view->font();
        font.setWeight(75);
        font.setPointSizeF(12.0);
        // A location's name wraps onto a second line rather than being cut ("Select a Folder").
        const bool location = index.data(SectionRole).toInt() == Locations;
        // A name first shrinks to fit; only one too long even then is cut short.
        const QFont fitted = fittedFont(font, name, nameRect.width(), tileNameMinimumPointSize);
        // Cut means wider than the name rect even after fitting; location names are never counted
        // as cut.
        const bool cut = !location && QFontMetrics(fitted).horizontalAdvance(name) > nameRect.width();
        (cut ? elided : whole)++;
        if (location) {
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.rect = QRect(QPoint(0, 0), rect.size());
            PaintRecorder painted(rect.width(), rect.height());
            {
                QPainter painter(&painted);
                view->itemDelegate()->paint(&painter, option, index);
            }
            // The painted texts joined with spaces must give the whole name, so a wrapped location
            // name keeps every word.
            QVERIFY2(painted.texts.join(QLatin1Char(' ')) == name, qPrintable(painted.texts.join('|')));
        }
        // Any tooltip left from the last row is hidden first, so the visibility checks below see
        // only this row's event.
        QToolTip::hideText();
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), kHangGuardMs);
        // The help event is aimed at the centre of the name rect, where the view decides whether
        // to show the tooltip.
        QHelpEvent help(QEvent::ToolTip, nameRect.center(), view->viewport()->mapToGlobal(nameRect.center()));
        QApplication::sendEvent(view->viewport(), &help);
        // Unmounted volumes look alike: their tile always names label, disk and device.
        const QString unmounted =
            HardDiskAndFolderSelectDelegate::unmountedToolTip(index.data(RecordRole).value<QDiskAndVolumeInfo>());
        // An unmounted volume's tooltip shows whether or not the name is cut, so the outside check
        // is skipped for it.
        if (!unmounted.isEmpty()) {
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), unmounted);
            continue;
        }
        QCOMPARE(QToolTip::isVisible(), cut);
        if (cut)
            QCOMPARE(QToolTip::text(), name);
        // Outside the name, never.
        const QPoint outside = rect.bottomRight() - QPoint(30, 10);
        QHelpEvent away(QEvent::ToolTip, outside, view->viewport()->mapToGlobal(outside));
        QApplication::sendEvent(view->viewport(), &away);
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), kHangGuardMs);
    }
    // Both counts must be positive, so the cut and the whole branches were each run at least once.
    QVERIFY(elided > 0);
    QVERIFY(whole > 0);
}

// A volume label is the disk's own text: one that reads as markup shows literally.
void DeviceFakeMachineTest::labelMarkupShowsAsText()
{
    // mkntfs is often only in an sbin folder that is missing from PATH, so those folders are
    // searched too.
    if (QStandardPaths::findExecutable("mkntfs").isEmpty()
        && QStandardPaths::findExecutable("mkntfs", {"/usr/sbin", "/sbin"}).isEmpty())
        SKIP_OR_FAIL(false, QStringLiteral("mkntfs (ntfs-3g) is not installed: the label is written with it"));
    const QString label = QStringLiteral("<b>Holiday photos</b> 2026");
    TestSupport::FakeSystem other;
    // A second, separate fake system: one disk of 65536 sectors with a single partition of 61440
    // sectors starting at sector 2048.
    other.AddDisk("sda", "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", 65536,
                  {{"device/vendor", "ATA"}, {"device/model", "Velmora HDD"}});
    other.AddPartition("sda", "sda1", 1, 2048, 61440);
    // Backing files sized in 512-byte sectors: 65536 × 512 is 32 MiB for the disk and 61440 × 512
    // is 30 MiB for the partition.
    TestSupport::MakeSparseFile(other.DeviceNode("sda"), 65536ull * 512);
    const std::string node = other.DeviceNode("sda1");
    TestSupport::MakeSparseFile(node, 61440ull * 512);
    std::string output;
    // The partition table written by sfdisk uses the same start and size as AddPartition, so the
    // two descriptions agree. The label goes on the partition node itself.
    QVERIFY2(TestSupport::RunCommand("printf 'label: dos\\nstart=2048,size=61440,type=7\\n' | sfdisk -q "
                                         + TestSupport::Quote(other.DeviceNode("sda")) + " 2>&1", &output) == 0
                 && TestSupport::RunCommand("mkntfs -q -F -Q -L " + TestSupport::Quote(label.toStdString()) + " "
                                                + TestSupport::Quote(node) + " 2>&1", &output) == 0,
             output.c_str());
    other.AddMount("sda1", "/media/user/photos", "ntfs3");
    // The system root and the disk-image variables decide what the device manager lists. Pointing
    // the root at this system and dropping the images leaves only the NTFS disk.
    qputenv("VELMORA_SYSTEM_ROOT", QFileInfo(QString::fromStdString(other.Roots().sysRoot)).path().toUtf8());
    qunsetenv("VELMORA_DISK_IMAGES");
    // Restores the fake machine and reloads the list however the slot ends, so later slots see the
    // machine again.
    const auto back = qScopeGuard([this] {
        machine_->activate();
        StorageDeviceManager::instance().refreshDiskList();
    });
    StorageDeviceManager::instance().refreshDiskList();

    HardDiskAndFolderSelectPage page;
    page.resize(1000, 700);
    page.show();
    page.refreshDeviceList();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QModelIndex tile;
    for (int row = 0; row < page.model()->rowCount() && !tile.isValid(); ++row) {
        const QModelIndex index = page.model()->index(row, 0);
        if (index.data(RecordRole).value<QDiskAndVolumeInfo>().label == label)
            tile = index;
    }
    QVERIFY2(tile.isValid(), "the label was not listed");
    const QString name = HardDiskAndFolderSelectDelegate::tileName(tile);
    QVERIFY(name.startsWith(label));
    const QRect nameRect =
        HardDiskAndFolderSelectDelegate::tileNameRect(page.listView()->visualRect(tile), tile.data(SectionRole).toInt());
    QToolTip::hideText();
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), kHangGuardMs);
    QHelpEvent help(QEvent::ToolTip, nameRect.center(), page.listView()->viewport()->mapToGlobal(nameRect.center()));
    QApplication::sendEvent(page.listView()->viewport(), &help);
    QVERIFY(QToolTip::isVisible());
    // convertFromPlainText escapes < and > as entities, so the tooltip shows the label's literal
    // text rather than bold text.
    QCOMPARE(QToolTip::text(), Qt::convertFromPlainText(name, Qt::WhiteSpacePre));
    // Spaces come as no-break spaces: the name stays on one line.
    const QString shown = QToolTip::text();
    QVERIFY2(shown.contains(QLatin1String("&lt;b&gt;Holiday")) && shown.contains(QLatin1String("&lt;/b&gt;"))
                 && !shown.contains(QLatin1String("<b>")),
             qPrintable(shown));
    QToolTip::hideText();
}

// Returns false if no initCfgFinished arrives within kHangGuardMs. A true result means started_
// holds at least one answer.
bool DeviceFakeMachineTest::startAndWait(HardDiskAndFolderSelectPage& page, const QModelIndex& tile)
{
    page.listView()->setCurrentIndex(tile);
    page.startScan();
    const bool answered = QTest::qWaitFor([this] { return !started_.isEmpty(); }, kHangGuardMs);
    // Delivers anything still queued behind the answer, so the checks that follow see a settled
    // page and bridge.
    QCoreApplication::processEvents();
    return answered;
}

// Stops the scan, waits for the starter threads and only then releases the scan data.
void DeviceFakeMachineTest::stopScan()
{
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    bridge->stopScan();
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    bridge->releaseScanData();
}

// Three volumes: the FAT32 partition on the machine's image, the locked volume on /dev/sda and the
// stick's FAT32 partition. Each gives a disk suffix, a file system and the section its tile must
// be in.
void DeviceFakeMachineTest::volumeTilesStartTheirVolume_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<int>("section");
    QTest::newRow("image's FAT32") << machine_->image() << "FAT32" << int(LocalDrives);
    QTest::newRow("locked BitLocker") << "/dev/sda" << "Bitlocker" << int(LocalDrives);
    QTest::newRow("stick") << "/dev/sdb" << "FAT32" << int(ExternalDrives);
}

void DeviceFakeMachineTest::volumeTilesStartTheirVolume()
{
    QFETCH(QString, disk);
    QFETCH(QString, fileSystem);
    QFETCH(int, section);
    // Takes the first row whose disk name ends with the suffix and whose file system matches.
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const QJsonObject& r) {
        return r["diskName"].toString().endsWith(disk) && r["fileSystem"].toString() == fileSystem;
    });
    QVERIFY(row != rows_.end());
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    const QModelIndex tile = tileForRow(page, *row);
    QCOMPARE(tile.data(SectionRole).toInt(), section);
    // Only requests after this count belong to this row's scan, because the server keeps every
    // request from the whole run.
    const int heardBefore = analytics_.requests.size();
    QVERIFY(startAndWait(page, tile));
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    QCOMPARE(started_, QList<bool>({true}));
    QCOMPARE(int(bridge->currentDeviceType()), 0);
    // The bridge must hold exactly the one key built from this row's indexes.
    QCOMPARE(bridge->diskVolumeHash().keys(), QList<quint64>({rowKey(*row)}));
    const ScanTargetInfo target = bridge->currentScanTarget();
    QCOMPARE(target.diskIndex, number(*row, "diskIndex"));
    QCOMPARE(target.volIndex, number(*row, "volIndex"));
    // The stored frame records what was chosen, so the page can select it again later.
    const UIFrameInfo frame = UIFrame::stored();
    QCOMPARE(frame.pageType, 0u);
    QCOMPARE(frame.itemKind, section);
    QCOMPARE(frame.itemId, int(DriveId));
    QCOMPARE(frame.diskIndex, target.diskIndex);
    QCOMPARE(frame.volIndex, target.volIndex);
    QCOMPARE(recorder_.flags, QList<int>({AppEvent::ShowBusy}));
    stopScan();
    // Events are sent asynchronously, so the test waits for Scanning before checking the order of
    // StartScan and Scanning.
    QTRY_VERIFY_WITH_TIMEOUT(heard(analytics_).mid(heardBefore).contains("DiskRecovery/Scanning"), kHangGuardMs);
    const QStringList events = heard(analytics_).mid(heardBefore);
    QVERIFY(events.indexOf("DiskRecovery/StartScan") >= 0);
    QVERIFY(events.indexOf("DiskRecovery/StartScan") < events.indexOf("DiskRecovery/Scanning"));
    QVERIFY(events.contains(section == LocalDrives ? "DiskInformation/DiskNum" : "DiskInformation/ExternalNum"));
}

// The Recycle Bin scan is aimed at every volume whose file system keeps a Recycle Bin, matched
// without regard to case.
void DeviceFakeMachineTest::recycleBinStartsOnItsVolumes()
{
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    QVERIFY(startAndWait(page, locationTile(page.model(), RecycleBinId)));
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    QCOMPARE(started_, QList<bool>({true}));
    QCOMPARE(int(bridge->currentDeviceType()), 12);
    // The volumes whose file system keeps a Recycle Bin.
    QList<quint64> expected;
    for (const QJsonObject& row : rows_)
        if (QStringList({"NTFS", "FAT32", "EXFAT"}).contains(row["fileSystem"].toString().toUpper()))
            expected << rowKey(row);
    // QHash keys come in no fixed order, so both lists are sorted before the comparison.
    QList<quint64> keys = bridge->diskVolumeHash().keys();
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(keys, expected);
    QCOMPARE(bridge->currentScanTarget().name, QStringLiteral("Recycle Bin"));
    const UIFrameInfo frame = UIFrame::stored();
    QCOMPARE(frame.itemKind, int(Locations));
    QCOMPARE(frame.itemId, int(RecycleBinId));
    QCOMPARE(recorder_.flags, QList<int>({AppEvent::ShowBusy}));
    stopScan();
}

// HOME was set to a folder on the stick in initTestCase, so the Desktop location resolves to the
// stick's volume.
void DeviceFakeMachineTest::desktopStartsOnTheStick()
{
    const auto stick = stickRow();
    QVERIFY(stick != rows_.end());
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    QVERIFY(startAndWait(page, locationTile(page.model(), DesktopId)));
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    QCOMPARE(started_, QList<bool>({true}));
    QCOMPARE(int(bridge->currentDeviceType()), 11);
    QCOMPARE(bridge->diskVolumeHash().keys(), QList<quint64>({rowKey(*stick)}));
    QCOMPARE(bridge->currentScanTarget().name, QStringLiteral("Desktop"));
    QCOMPARE(bridge->currentScanTarget().volumeLetter, QStringLiteral("sdb1"));
    QCOMPARE(UIFrame::stored().itemId, int(DesktopId));
    QCOMPARE(recorder_.flags, QList<int>({AppEvent::ShowBusy}));
    stopScan();
}

void DeviceFakeMachineTest::desktopInAMemoryHomeIsRefused()
{
    if (!QFileInfo(QStringLiteral("/dev/shm")).isDir())
        SKIP_OR_FAIL(false, QStringLiteral("no /dev/shm on this machine"));
    // A folder under /dev/shm, given a Desktop inside it, then made HOME for the duration of this
    // scan.
    QTemporaryDir shm(QStringLiteral("/dev/shm/devices-test-XXXXXX"));
    QVERIFY(shm.isValid() && QDir(shm.path()).mkpath("Desktop"));
    qputenv("HOME", shm.path().toUtf8());
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    QString message;
    // Armed before startScan: the message is read in the same call, so its text is ready when
    // startScan returns.
    answerMessageBox(&message);
    page.listView()->setCurrentIndex(locationTile(page.model(), DesktopId));
    page.startScan();
    // HOME is restored before the checks, so a failed check does not leave it pointing into
    // /dev/shm for later slots.
    qputenv("HOME", machine_->home().toUtf8());
    QVERIFY2(message.contains("Unable to scan this path."), qPrintable(message));
    // A starter launched despite the refusal would have to finish here. Nothing must have started,
    // no flags must be set and no frame must be stored.
    QVERIFY(StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs));
    QCoreApplication::processEvents();
    QCOMPARE(started_, QList<bool>());
    QCOMPARE(recorder_.flags, QList<int>());
    QVERIFY(!UIFrame::isStored());
}

// Reads the next message box's text into message and closes it.
void DeviceFakeMachineTest::answerMessageBox(QString* message)
{
    // Polls every 100 ms and re-arms itself until the active modal widget is a message box. All of
    // its label texts are then added to message.
    QTimer::singleShot(100, this, [this, message] {
        auto* box = qobject_cast<XMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return answerMessageBox(message);
        for (auto* label : box->findChildren<QLabel*>())
            *message += label->text();
        box->close();
    });
}

// Drives Qt's folder dialog as a user would: go to the folder, choose it.
void DeviceFakeMachineTest::answerFolderDialog(const QString& folder)
{
    // Polls the same way for a file dialog, sets its directory to the folder, then calls the
    // dialog's accept slot through the meta-object system.
    QTimer::singleShot(100, this, [this, folder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return answerFolderDialog(folder);
        dialog->setDirectory(folder);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

void DeviceFakeMachineTest::folderChosenInTheDialog()
{
    const auto stick = stickRow();
    QVERIFY(stick != rows_.end());
    HardDiskAndFolderSelectPage page;
    page.show();
    page.refreshDeviceList();
    // Armed before startScan, which opens the dialog.
    answerFolderDialog(machine_->photos());
    QVERIFY(startAndWait(page, locationTile(page.model(), FolderId)));
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    QCOMPARE(started_, QList<bool>({true}));
    QCOMPARE(int(bridge->currentDeviceType()), 10);
    QCOMPARE(bridge->diskVolumeHash().keys(), QList<quint64>({rowKey(*stick)}));
    QCOMPARE(bridge->currentScanTarget().name, QStringLiteral("Photos"));
    QCOMPARE(UIFrame::stored().itemId, int(FolderId));
    // Busy, then shade and busy while the dialog is open, both hidden after it, then busy again
    // for the scan itself.
    QCOMPARE(recorder_.flags, QList<int>({AppEvent::ShowBusy, AppEvent::ShowShade | AppEvent::ShowBusy,
                                          AppEvent::HideBusy, AppEvent::HideShade, AppEvent::ShowBusy}));
    stopScan();
}

void DeviceFakeMachineTest::memoryFolderIsRefused()
{
    if (!QFileInfo(QStringLiteral("/dev/shm")).isDir())
        SKIP_OR_FAIL(false, QStringLiteral("no /dev/shm on this machine"));
    QTemporaryDir shm(QStringLiteral("/dev/shm/devices-test-XXXXXX"));
    QVERIFY(shm.isValid());
    pickRefusedFolder(shm.path());
    // A failed check inside pickRefusedFolder returns only from that helper, so the slot stops
    // here on its own.
    if (QTest::currentTestFailed())
        return;
    // The same flags as a chosen folder, without the final ShowBusy: nothing started.
    QCOMPARE(recorder_.flags, QList<int>({AppEvent::ShowBusy, AppEvent::ShowShade | AppEvent::ShowBusy,
                                          AppEvent::HideBusy, AppEvent::HideShade}));
    QVERIFY(!UIFrame::isStored());
}

// Picks the folder in Qt's dialog: the page shows the message and starts nothing.
void DeviceFakeMachineTest::pickRefusedFolder(const QString& folder)
{
    HardDiskAndFolderSelectPage page;
    page.show();
    page.refreshDeviceList();
    // Both responders are armed before startScan: the dialog is answered first, then the message
    // box that refuses the folder.
    answerFolderDialog(folder);
    QString message;
    answerMessageBox(&message);
    page.listView()->setCurrentIndex(locationTile(page.model(), FolderId));
    page.startScan();
    QVERIFY2(message.contains("Unable to scan this path."), qPrintable(message));
    QVERIFY(StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs));
    QCoreApplication::processEvents();
    QCOMPARE(started_, QList<bool>());
}

// A bind mount is not a volume of the list: by its path alone the folder would
// be looked for on the volume mounted at "/".
void DeviceFakeMachineTest::folderOnAnUnlistedMountIsRefused()
{
    // The folder and the bound path are made before the root check, inside a temporary folder that
    // is removed either way.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("source/Photos") && QDir(dir.path()).mkpath("bound"));
    const QString bound = dir.filePath("bound");
    if (!TestMounts::isRoot())
        SKIP_OR_FAIL(false, QStringLiteral("a bind mount needs root"));
    REQUIRE_TOOLS(QStringLiteral("mount"));
    QString output;
    QVERIFY2(TestMounts::run("mount", {"--bind", dir.filePath("source"), bound}, &output) == 0, qPrintable(output));
    // Declared after dir, so the guard is destroyed first and the bind mount is gone before the
    // folder is removed.
    auto unmount = qScopeGuard([&] { QProcess::execute("umount", {bound}); });
    pickRefusedFolder(bound + "/Photos");
    if (QTest::currentTestFailed())
        return;
    // The same folder through its own path is fine.
    QVERIFY(isScannableFolder(dir.filePath("source/Photos"), StorageDeviceManager::instance().diskList()));
}

// A link elsewhere to the stick's folder: the stick is scanned, not the volume
// that holds the link.
void DeviceFakeMachineTest::linkedFolderScansWhereItLeads()
{
    const auto stick = stickRow();
    QVERIFY(stick != rows_.end());
    QTemporaryDir dir;
    // A symbolic link in a temporary folder that leads to the stick's Photos folder.
    const QString link = dir.filePath("Holiday");
    QVERIFY(QFile::link(machine_->photos(), link));
    // The picker is replaced: it reports state 2 and returns the link path without opening a
    // dialog.
    HardDiskAndFolderSelectPage::setFolderPicker([&](const QString&, std::function<void(int)> onState) {
        onState(2);
        return link;
    });
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    const bool answered = startAndWait(page, locationTile(page.model(), FolderId));
    // The picker is reset before the checks, so a failed check does not leave it in place for
    // later slots.
    HardDiskAndFolderSelectPage::setFolderPicker({});
    QVERIFY(answered);
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    QCOMPARE(started_, QList<bool>({true}));
    QCOMPARE(int(bridge->currentDeviceType()), 10);
    QCOMPARE(bridge->diskVolumeHash().keys(), QList<quint64>({rowKey(*stick)}));
    // Named after where the link leads, "Photos", not after the link's own name.
    QCOMPARE(bridge->currentScanTarget().name, QStringLiteral("Photos"));
    stopScan();
}

void DeviceFakeMachineTest::unpluggedChoiceFallsBack()
{
    StorageDevicePage page;
    auto* hardDisk = qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage());
    QVERIFY(hardDisk);
    const auto stick = stickRow();
    QVERIFY(stick != rows_.end());
    // Stores the stick as the chosen drive. After the unplug, that stored choice no longer matches
    // any tile.
    UIFrame::store({0, ExternalDrives, DriveId, number(*stick, "diskIndex"),
                    number(*stick, "volIndex")});
    machine_->unplugStick();
    // A fresh probe, because rows_ still lists the stick.
    const QList<QJsonObject> after = machine_->probeRows();
    QCOMPARE(after.size(), rows_.size() - 1);
    // The first external tile of the new list: the SD card.
    const QJsonObject* firstExternal = nullptr;
    for (const QJsonObject& row : after)
        if (row["isExternal"].toBool() && !firstExternal)
            firstExternal = &row;
    QVERIFY(firstExternal);
    // The probe writes mount paths with a trailing slash; the record compared below has none.
    QCOMPARE(firstExternal->value("volumeLetter").toString(), QStringLiteral("/media/user/CARD/"));
    // Passing the removal event to the notifier makes the page reload the list and choose again.
    DeviceNotifier::instance().noteDeviceEvent(DeviceNotifier::DeviceRemoveComplete);
    auto current = [&page]() -> QString {
        auto* shown = qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage());
        return shown ? shown->listView()->currentIndex().data(RecordRole).value<QDiskAndVolumeInfo>().volumeLetter
                     : QString();
    };
    // The choice falls back to the first external tile, the card.
    QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("/media/user/CARD"), kHangGuardMs);
    auto* shown = qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage());
    QCOMPARE(shown->model()->rowCount(), after.size() + 6);
}

// A stick plugged in after start must appear once the notifier reacts to the arrival event.
void DeviceFakeMachineTest::pluggedStickAppears()
{
    StorageDevicePage page;
    auto names = [&page] {
        QStringList out;
        if (auto* shown = qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage()))
            for (int row = 0; row < shown->model()->rowCount(); ++row)
                out << shown->model()->index(row, 0).data(RecordRole).value<QDiskAndVolumeInfo>().displayName;
        return out;
    };
    QVERIFY(!names().contains("USB Drive (sdc1)"));
    machine_->plugSpareStick();
    QElapsedTimer clock;
    clock.start();
    DeviceNotifier::instance().noteDeviceEvent(DeviceNotifier::DeviceArrival);
    QTRY_VERIFY_WITH_TIMEOUT(names().contains("USB Drive (sdc1)"), kHangGuardMs);  // a loaded machine lists slowly: a bound against hangs only
    // The notifier waits for the burst to settle.
    QVERIFY(clock.elapsed() >= 1400);
    // A fresh probe plus the six rows that are not drives, which also covers the rows left by the
    // earlier unplug.
    QCOMPARE(names().size(), machine_->probeRows().size() + 6);
}

void DeviceFakeMachineTest::dialogsSendTheirEvents()
{
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    const int before = analytics_.requests.size();
    page.showRefreshDialog();
    page.refreshDialog()->close();
    page.showNoLocalDiskDialog();
    page.noLocalDiskDialog()->close();
    // The filter keeps only DiskRecovery events, in the order they were sent: the refresh dialog
    // first, then the no-local-disk dialog.
    QTRY_COMPARE_WITH_TIMEOUT(heard(analytics_).mid(before).filter("DiskRecovery/"),
                              QStringList({"DiskRecovery/Refresh", "DiskRecovery/RefreshInvalid"}), kHangGuardMs);
}

void DeviceFakeMachineTest::noDrivesSelectTheRecycleBin()
{
    // A machine without disks and without images.
    TestSupport::FakeSystem empty;
    // An empty fake system and no images: the device manager lists no drives at all.
    qputenv("VELMORA_SYSTEM_ROOT", QFileInfo(QString::fromStdString(empty.Roots().sysRoot)).path().toUtf8());
    qunsetenv("VELMORA_DISK_IMAGES");
    StorageDeviceManager::instance().refreshDiskList();
    // The stored choice names disk 0, volume 1, which this empty list does not contain.
    UIFrame::store({0, LocalDrives, DriveId, 0, 1});
    HardDiskAndFolderSelectPage page;
    page.refreshDeviceList();
    QList<int> rows;
    // Each row encoded as section × 10 + item id: section 3, item 3 gives 33. Headers carry item
    // id 0.
    for (int row = 0; row < page.model()->rowCount(); ++row)
        rows << page.model()->index(row, 0).data(SectionRole).toInt() * 10
                    + page.model()->index(row, 0).data(ItemIdRole).toInt();
    QCOMPARE(rows, QList<int>({10, 20, 30, 33, 32, 34}));
    QCOMPARE(page.model()->index(0, 0).data(CountRole).toInt(), 0);
    QCOMPARE(page.model()->index(1, 0).data(CountRole).toInt(), 0);
    // With the stored drive missing, the choice lands on row 3, the first location tile (encoded
    // 33).
    QTRY_COMPARE_WITH_TIMEOUT(page.listView()->currentIndex().row(), 3, kHangGuardMs);
    // Puts the fake machine back for any slot that follows.
    machine_->activate();
    StorageDeviceManager::instance().refreshDiskList();
}

// Runs once after every slot: it waits for scan starters, then for events still being sent, then
// for the thread pool, before the bridge's data is released.
void DeviceFakeMachineTest::cleanupTestCase()
{
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    // The collection server answers on this thread: drain the events before blocking it.
    waitForGaEvents(kHangGuardMs);
    QThreadPool::globalInstance()->waitForDone();
    bridge->releaseDataRecovery();
}

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(DeviceFakeMachineTest)
#include "DeviceFakeMachineTest.moc"
