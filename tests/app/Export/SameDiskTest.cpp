// Whether an export folder lies on the disk being recovered, compared by
// device on real file systems (as root): an NTFS image made by mkntfs and
// mounted by ntfs-3g straight on the file and on a loop device, tmpfs
// mounts, folders beside the image; then the warning itself in the export
// flow, with a volume label holding markup shown as it is.
#include "ExportTestSupport.h"
#include "MountSupport.h"

#include "ExportFolderSuggestion.h"
#include "ImageResources.h"
#include "ResultsExportFlow.h"
#include "ScannedDiskCheck.h"
#include "StorageDeviceManager.h"
#include "HangGuard.h"

#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace ExportTest;
using namespace TestMounts;

// Registers ExportVolume with the meta-type system so that startFolderChoice_data can use
// QList<ExportVolume> as a QTest data column.
Q_DECLARE_METATYPE(ExportVolume)

namespace {

// Passed to mkntfs as the NTFS volume label and used as a mount-folder name, so that the prompts
// must show these markup characters as plain text rather than render them.
const QString hostileLabel = QStringLiteral("<i>L</i>");

// Builds one scan-list record for disk diskIndex, with volume index 0. The tests store it under
// the key quint64(diskIndex) << 32; for disk 3 that key is 12884901888, with all low 32 bits zero.
QDiskAndVolumeInfo listedVolume(const QString& disk, const QString& node, quint64 diskIndex)
{
    QDiskAndVolumeInfo record;
    record.diskName = disk;
    record.volumePath = node;
    record.diskIndex = diskIndex;
    record.volIndex = 0;
    record.volumeLetter = QStringLiteral("1");
    return record;
}

// Chooses nodeTypeCode from the device type: RecycleBin gives 14 (as in quietHooks), Folder gives
// 15, and every other type gives 3. For folder scans, path travels in volumeLetter; byDevice
// passes the mount point there.
ScanTargetInfo targetOf(quint32 deviceType, quint64 diskIndex, const QString& path = QString())
{
    ScanTargetInfo target;
    target.deviceType = deviceType;
    target.diskIndex = diskIndex;
    target.nodeTypeCode = deviceType == RecycleBin ? 14 : deviceType == Folder ? 15 : 3;
    target.volumeLetter = path;
    return target;
}

// Returns the text a reader would see once the HTML is rendered. For example, "<i>L</i>" becomes
// "L", while the escaped form "&lt;i&gt;L&lt;/i&gt;" becomes "<i>L</i>". A comparison against the
// literal label therefore passes only when the markup was escaped.
QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// Creates the parent folders first so that deep sysfs paths can be written in one call. A failed
// QVERIFY here records the failure but returns only from this helper.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Creates the parent folder of the link, then a symbolic link to target. Returns false if the link
// cannot be made, for example because the link path already exists.
bool makeLink(const QString& target, const QString& link)
{
    QDir().mkpath(QFileInfo(link).path());
    return QFile::link(target, link);
}

}

// The device-based test functions share one 16 MiB NTFS image in base_. window_ receives the
// AppEvents posted by each flow, and skipReason_ decides whether the root-only functions run.
class SameDiskTest : public QObject {
    Q_OBJECT

private slots:
    // Records why the mount-based tests cannot run. Functions that never check skipReason_ (the
    // renamed-image, sysfs and start-folder tests) still run without root.
    void initTestCase()
    {
        initImageResources();
        if (!isRoot())
            skipReason_ = "ntfs-3g, loop and tmpfs mounts need root";
        else if (!haveTool("mkntfs") || !haveTool("ntfs-3g") || !haveTool("losetup"))
            skipReason_ = "mkntfs, ntfs-3g or losetup is missing";
        else if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
            skipReason_ = "no /dev/fuse for ntfs-3g";
        // With a skip reason set, no image is made; each test that needs the image checks
        // skipReason_ before touching image_.
        if (!skipReason_.isEmpty())
            return;
        QVERIFY(base_.isValid());
        image_ = base_.filePath(QStringLiteral("volume.img"));
        QFile image(image_);
        QVERIFY(image.open(QIODevice::WriteOnly));
        // Sizes the image to 16 * 1048576 = 16777216 bytes.
        QVERIFY(image.resize(16 * 1048576));
        image.close();
        QString output;
        // Formats the image quickly with -f, forcing with -F since the target is a plain file, and
        // sets the markup label with -L. mkntfs's output is kept so that a failure shows why.
        QVERIFY2(run("mkntfs", {"-q", "-F", "-f", "-L", hostileLabel, image_}, &output) == 0, qPrintable(output));
        // The "beside" folder lies on the file system that holds the image, not inside the NTFS
        // volume.
        QVERIFY(QDir().mkpath(base_.filePath(QStringLiteral("beside"))));
    }

    // Produces 2 × 2 × 2 = 8 rows from the loops plus 8 named rows, 16 in all. In each row,
    // outside is the verdict expected from isOutsideScannedDisk.
    void byDevice_data()
    {
        QTest::addColumn<QString>("mountOn");   // "file" or "loop"
        QTest::addColumn<QString>("scanned");   // "file" or "loop"
        QTest::addColumn<quint32>("deviceType");
        QTest::addColumn<QString>("folder");    // "mount", "mount-other", "beside", "tmpfs", "sibling"
        QTest::addColumn<bool>("outside");

        // The volume may be mounted from the file or from the loop device, and the scan list may
        // name either one. All four pairings must resolve to the same device.
        for (const char* mountOn : {"file", "loop"}) {
            for (const char* scanned : {"file", "loop"}) {
                const QString row = QStringLiteral("mounted on %1, scanned %2").arg(mountOn, scanned);
                QTest::newRow(qPrintable(row + ", volume scan")) << mountOn << scanned << quint32(Volume) << "mount" << false;
                QTest::newRow(qPrintable(row + ", disk scan")) << mountOn << scanned << quint32(WholeDisk) << "mount" << false;
            }
        }
        QTest::newRow("beside the image") << "file" << "file" << quint32(Volume) << "beside" << true;
        QTest::newRow("beside the image, loop") << "loop" << "loop" << quint32(Volume) << "beside" << true;
        QTest::newRow("another tmpfs") << "loop" << "file" << quint32(Volume) << "tmpfs" << true;
        // The chosen folder is point + "b", for example ".../mb" next to ".../m". It starts with
        // the mount path as text but sits on another file system.
        QTest::newRow("mount path as a text prefix") << "file" << "file" << quint32(Volume) << "sibling" << true;
        QTest::newRow("folder scan, same file system") << "loop" << "loop" << quint32(Folder) << "mount-other" << false;
        QTest::newRow("folder scan, straight on the file") << "file" << "file" << quint32(Folder) << "mount-other" << false;
        QTest::newRow("folder scan, elsewhere") << "loop" << "loop" << quint32(Folder) << "beside" << true;
        // Even a folder inside the mounted volume counts as outside when the scan target is the
        // Recycle Bin.
        QTest::newRow("recycle bin") << "loop" << "loop" << quint32(RecycleBin) << "mount" << true;
    }

    // Mounts the image as the row says, picks a folder, builds the scanned disk from the scan
    // list, and checks both the raw storage keys and the final verdict.
    void byDevice()
    {
        QFETCH(QString, mountOn);
        QFETCH(QString, scanned);
        QFETCH(quint32, deviceType);
        QFETCH(QString, folder);
        QFETCH(bool, outside);
        if (!skipReason_.isEmpty())
            SKIP_OR_FAIL(false, skipReason_);

        // The loop device is attached in every row, even when ntfs-3g mounts the file directly, so
        // that a "loop" scan source always exists.
        LoopDevice loop;
        QVERIFY(loop.attach(image_));
        Mount ntfs;
        // Every row mounts at the same point, base_/m.
        const QString point = base_.filePath(QStringLiteral("m"));
        QVERIFY(ntfs.mountNtfs(mountOn == QLatin1String("file") ? image_ : loop.device(), point));
        QVERIFY(QDir().mkpath(point + QStringLiteral("/Exports")));
        QVERIFY(QDir().mkpath(point + QStringLiteral("/Pictures/2024")));
        Mount other;
        QString chosen;
        // "mount" and "mount-other" choose the same folder; the rows that use them differ only in
        // device type.
        if (folder == QLatin1String("mount")) {
            chosen = point + QStringLiteral("/Exports");
        } else if (folder == QLatin1String("mount-other")) {
            chosen = point + QStringLiteral("/Exports");
        } else if (folder == QLatin1String("beside")) {
            chosen = base_.filePath(QStringLiteral("beside"));
        } else if (folder == QLatin1String("sibling")) {
            chosen = point + QStringLiteral("b");
            QVERIFY(QDir().mkpath(chosen));
        } else {
            // A 1 MiB tmpfs at base_/t is a device unrelated to the image.
            QVERIFY(other.mountTmpfs(base_.filePath(QStringLiteral("t")), QStringLiteral("size=1m")));
            chosen = other.point();
        }

        // The scan list names the disk by this path, the image file or /dev/loopN, whatever the
        // volume was mounted from.
        const QString source = scanned == QLatin1String("file") ? image_ : loop.device();
        DiskVolumeHash volumes;
        volumes.insert(quint64(3) << 32, listedVolume(source, source, 3));
        // Another disk of the scan list never counts for a volume scan of disk 3.
        volumes.insert(quint64(4) << 32, listedVolume(QStringLiteral("/nonexistent"), QString(), 4));
        // Folder scans also pass the mount point as the scan target path.
        const ScannedDisk disk = scannedDiskOf(targetOf(deviceType, 3, deviceType == Folder ? point : QString()), volumes);
        // Both sides are known: a warning never comes from "cannot tell".
        if (deviceType != RecycleBin) {
            const QSet<QString> keys = storageKeysOfFolder(chosen);
            QVERIFY(!keys.isEmpty());
            QVERIFY(!disk.keys.isEmpty());
            // A folder lies on the scanned disk exactly when one of its storage keys also belongs
            // to the disk, so the overlap must equal !outside.
            QCOMPARE(keys.intersects(disk.keys), !outside);
        }
        QCOMPARE(isOutsideScannedDisk(chosen, disk), outside);
        // The sibling folder lives in base_, which outlives the row, so it is removed here. An
        // earlier failed check returns before this line.
        if (folder == QLatin1String("sibling"))
            QDir(chosen).removeRecursively();
    }

    // Answers are button ids; clickButton presses buttons().at(id - 1), so 2 presses the second
    // button and 1 the first.
    void warningInTheFlow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << 2;
        QTest::newRow("save anyway") << 1;
    }

    // Runs a volume export of disk 3 into a folder on the mounted NTFS volume. It checks the
    // same-disk prompt text, what each answer does, the analytics events, and that the busy
    // indicator and shade end hidden.
    void warningInTheFlow()
    {
        QFETCH(int, answer);
        if (!skipReason_.isEmpty())
            SKIP_OR_FAIL(false, skipReason_);
        LoopDevice loop;
        QVERIFY(loop.attach(image_));
        Mount ntfs;
        const QString point = base_.filePath(QStringLiteral("m"));
        QVERIFY(ntfs.mountNtfs(loop.device(), point));
        const QString chosen = point + QStringLiteral("/Exports");
        QVERIFY(QDir().mkpath(chosen));
        QString label;
        // Reads the label back from the device; the QCOMPARE proves that the markup survived
        // formatting unchanged.
        QCOMPARE(run("blkid", {"-o", "value", "-s", "LABEL", loop.device()}, &label), 0);
        QCOMPARE(label, hostileLabel);
        // The device list names the mounted volume by its label, as the listing does.
        QDiskAndVolumeInfo mounted = listedVolume(loop.device(), loop.device(), 3);
        mounted.volumeLetter = point;
        mounted.label = label;
        mounted.displayName = QStringLiteral("%1 (%2)").arg(label, QFileInfo(loop.device()).fileName());
        StorageDeviceManager::instance().setCachedList({mounted});

        QStringList exported;
        ResultsExportHooks hooks = quietHooks();
        // The scan target and the scan list both name disk 3, and the list's record carries the
        // mount point and label.
        hooks.scanTarget = [] { return targetOf(Volume, 3); };
        hooks.scannedVolumes = [&] {
            DiskVolumeHash volumes;
            volumes.insert(quint64(3) << 32, mounted);
            return volumes;
        };
        hooks.checkedTotals = [](bool) { return qMakePair(quint64(4096), quint64(1)); };
        // Records the destination only when the flow actually exports, so an empty list proves
        // that cancelling stopped it.
        hooks.exportChecked = [&](const QString& folder, bool) { exported << folder; };
        hooks.chooseFolder = [&](QWidget*, const QString& start) {
            // The picker never starts on the disk being recovered.
            if (!start.isEmpty())
                exported << (start.startsWith(point) ? QStringLiteral("started on the scanned disk") : QString());
            return chosen;
        };
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks);
        RecordedEvents events;
        QString shownText;
        // Answers the prompt from a timer while its exec() loop runs inside
        // exportCheckedDocuments. A rich-text label is converted first so the comparison sees
        // rendered text.
        ModalAnswerer<XMessageBox> prompt([&](XMessageBox* box) {
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().contains(QStringLiteral("will overwrite")))
                    shownText = label->textFormat() == Qt::RichText ? plainText(label->text()) : label->text();
            }
            clickButton(box, answer);
        });
        flow.exportCheckedDocuments();
        QVERIFY(prompt.done());
        // Because the expected text holds displayName with its markup as literal characters, a
        // label that rendered the markup would lose the "<i>" tags and fail.
        QCOMPARE(shownText, QStringLiteral("Saving data to %1 (where the data is lost) will overwrite the data and lead "
                                           "to data loss permanently.")
                                .arg(mounted.displayName));
        exported.removeAll(QString());
        if (answer == 2) {
            QVERIFY(exported.isEmpty());
            // After a cancel, nothing may have been written into the chosen folder, hidden entries
            // included.
            QVERIFY(QDir(chosen).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
            QVERIFY(!events.events.contains(QStringLiteral("DiskRecovery/SaveSameDisk")));
        } else {
            QCOMPARE(exported.size(), 1);
            // The export goes into a new folder whose name starts with "Ostrel_" inside the chosen
            // one, never into the chosen folder itself.
            QVERIFY(exported.first().startsWith(chosen + QStringLiteral("/Ostrel_")));
            QVERIFY(events.events.contains(QStringLiteral("DiskRecovery/SaveSameDisk")));
            // Reports the recovery as completed so that the flow can post its closing AppEvents,
            // which the wait at the end needs.
            flow.onRecoveryCompleted(99, QString(), 0);
        }
        // Both answers expect this event.
        QVERIFY(events.events.contains(QStringLiteral("DiskRecovery/ExportError/error2")));
        // Empties the cached device list so that later tests do not see this mounted volume.
        StorageDeviceManager::instance().setCachedList({});
        // The last shade and busy AppEvents received must both have been hide events; the wait
        // lasts up to the hang-guard limit.
        QTRY_VERIFY_WITH_TIMEOUT(!window_.busyShown && !window_.shadeShown, kHangGuardMs);
    }

    // An image renamed after its scan began is still the disk the scan reads: a
    // folder beside it is not on it, and no warning names the system disk instead.
    void renamedImageIsStillTheScannedDisk()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath(QStringLiteral("card.img"));
        {
            QFile file(image);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One MiB of zeros with no file system: the scan list names it only by path.
            QVERIFY(file.resize(1048576));
        }
        const QString chosen = dir.filePath(QStringLiteral("beside"));
        QVERIFY(QDir().mkpath(chosen));
        QStringList exported;
        ResultsExportHooks hooks = quietHooks();
        hooks.scanTarget = [] { return targetOf(Volume, 3); };
        hooks.scannedVolumes = [image] {
            DiskVolumeHash volumes;
            volumes.insert(quint64(3) << 32, listedVolume(image, image, 3));
            return volumes;
        };
        hooks.checkedTotals = [](bool) { return qMakePair(quint64(4096), quint64(1)); };
        hooks.exportChecked = [&](const QString& folder, bool) { exported << folder; };
        hooks.chooseFolder = [&](QWidget*, const QString&) { return chosen; };
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks);
        // The rename happens after the flow is built and before the export starts, so the scan
        // list still names the old path.
        QVERIFY(QFile::rename(image, dir.filePath(QStringLiteral("card (renamed).img"))));
        ModalAnswerer<XMessageBox> prompt([](XMessageBox* box) { clickButton(box, 2); });
        flow.exportCheckedDocuments();
        // shownByNow first runs pending events, so a false result means no prompt appeared at all.
        QVERIFY(!prompt.shownByNow());
        QCOMPARE(exported.size(), 1);
        QVERIFY(exported.first().startsWith(chosen + QStringLiteral("/Ostrel_")));
        flow.onRecoveryCompleted(99, QString(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!window_.busyShown && !window_.shadeShown, kHangGuardMs);
    }

    void readOnlyPromptNamesTheFolderLiterally()
    {
        if (!skipReason_.isEmpty())
            SKIP_OR_FAIL(false, skipReason_);
        LoopDevice loop;
        QVERIFY(loop.attach(image_));
        Mount ntfs;
        // The prompt names the folder chosen, markup in its name shown as typed.
        const QString point = base_.filePath(hostileLabel);
        QDir().mkpath(point);
        // Mounts the volume read-only, straight from the loop device, at a folder named by the
        // markup label.
        QVERIFY(run("ntfs-3g", {"-o", "ro", loop.device(), point}) == 0);
        // Lazily unmounts on every exit, including an early return from a failed check. Being
        // declared after loop, it is destroyed first, so the mount is released before the loop
        // device.
        struct Unmount {
            QString point;
            ~Unmount() { run("umount", {"-l", point}); }
        } unmount{point};
        QDiskAndVolumeInfo mounted = listedVolume(loop.device(), loop.device(), 3);
        mounted.volumeLetter = point;
        mounted.displayName = QStringLiteral("%1 (%2)").arg(hostileLabel, QFileInfo(loop.device()).fileName());
        StorageDeviceManager::instance().setCachedList({mounted});
        ResultsExportHooks hooks = quietHooks();
        // A QFAIL inside the hook returns only from the hook, but it still marks the test failed.
        hooks.exportChecked = [](const QString&, bool) { QFAIL("a read-only folder must not be exported to"); };
        hooks.chooseFolder = [&](QWidget*, const QString&) { return point; };
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks);
        QString shownText;
        ModalAnswerer<XMessageBox> prompt([&](XMessageBox* box) {
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().contains(QStringLiteral("read-only file system")))
                    shownText = plainText(label->text());
            }
            clickButton(box, 2);
        });
        flow.exportCheckedDocuments();
        QVERIFY(prompt.done());
        // The prompt must start with the full mount path, "<i>L</i>" included literally, so the
        // path must not be rendered as markup.
        QCOMPARE(shownText, point + QStringLiteral(" is on a read-only file system. Please select another location to save the "
                                                   "data."));
        StorageDeviceManager::instance().setCachedList({});
    }

    void layersThroughSysfs()
    {
        // A made-up machine: a folder on device-mapper 253:0 over the partition
        // sda2 (8:2) of sda (8:0), and one on md127 (9:127) over sdb1 (8:17).
        QTemporaryDir root;
        const QString sys = root.filePath(QStringLiteral("sys"));
        // Each dev file holds major:minor. A partition file marks sda2 and sdb1 as partitions of
        // their parent disks.
        writeText(sys + "/devices/pci/block/sda/dev", "8:0\n");
        writeText(sys + "/devices/pci/block/sda/sda2/dev", "8:2\n");
        writeText(sys + "/devices/pci/block/sda/sda2/partition", "2\n");
        writeText(sys + "/devices/pci/block/sdb/dev", "8:16\n");
        writeText(sys + "/devices/pci/block/sdb/sdb1/dev", "8:17\n");
        writeText(sys + "/devices/pci/block/sdb/sdb1/partition", "1\n");
        writeText(sys + "/devices/virtual/block/dm-0/dev", "253:0\n");
        QVERIFY(makeLink(sys + "/devices/pci/block/sda/sda2", sys + "/devices/virtual/block/dm-0/slaves/sda2"));
        writeText(sys + "/devices/virtual/block/md127/dev", "9:127\n");
        QVERIFY(makeLink(sys + "/devices/pci/block/sdb/sdb1", sys + "/devices/virtual/block/md127/slaves/sdb1"));
        // The /dev/block/MAJ:MIN links let a device number from mountinfo be turned into its sysfs
        // folder.
        for (const auto& [numbers, dir] : {std::pair{"8:0", "pci/block/sda"}, {"8:2", "pci/block/sda/sda2"},
                                           {"8:16", "pci/block/sdb"}, {"8:17", "pci/block/sdb/sdb1"},
                                           {"253:0", "virtual/block/dm-0"}, {"9:127", "virtual/block/md127"}})
            QVERIFY(makeLink(sys + "/devices/" + dir, sys + "/dev/block/" + numbers));
        const QString onDm = root.filePath(QStringLiteral("dm"));
        const QString onMd = root.filePath(QStringLiteral("md"));
        const QString onTmp = root.filePath(QStringLiteral("tmp"));
        QDir().mkpath(onDm + "/deep/er");
        QDir().mkpath(onMd);
        QDir().mkpath(onTmp);
        // Spaces in mount points appear as the octal escape \040 in mountinfo, so a temp path that
        // contains spaces still matches.
        auto escaped = [](QString path) { return path.replace(QLatin1Char(' '), QStringLiteral("\\040")); };
        // The third field of each line is the device number the key lookup starts from; the tmpfs
        // has the anonymous number 0:55.
        writeText(root.filePath("mountinfo"),
                  QStringLiteral("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                 "2 1 253:0 / %1 rw shared:1 - ext4 /dev/mapper/vg-home rw\n"
                                 "3 1 9:127 / %2 rw - xfs /dev/md127 rw\n"
                                 "4 1 0:55 / %3 rw - tmpfs tmpfs rw\n")
                      .arg(escaped(onDm), escaped(onMd), escaped(onTmp))
                      .toUtf8());
        StorageRoots roots;
        roots.mountInfoPath = root.filePath("mountinfo").toStdString();
        roots.sysRoot = sys.toStdString();
        // The folder does not exist yet, but the keys still come from its mount. They must cover
        // both the mapper device 253:0 and the whole disk 8:0 beneath its partition.
        const QSet<QString> dm = storageKeysOfFolder(onDm + "/deep/er/not yet made", roots);
        QVERIFY2(dm.contains("blk:8:0") && dm.contains("blk:253:0"), qPrintable(QStringList(dm.values()).join(' ')));
        const QSet<QString> md = storageKeysOfFolder(onMd, roots);
        // md127 reaches sdb (8:16) through sdb1, and nothing on it may point at sda.
        QVERIFY(md.contains("blk:8:16") && !md.contains("blk:8:0"));
        // A device with no sysfs entry yields only its anon key.
        QCOMPARE(storageKeysOfFolder(onTmp, roots), QSet<QString>{"anon:0:55"});
    }

    void startFolderChoice_data()
    {
        QTest::addColumn<QList<ExportVolume>>("volumes");
        QTest::addColumn<QString>("homeRoot");
        QTest::addColumn<QString>("expected");
        // Every volume made here is ext4, writable, and off the scanned disk unless the row
        // changes a field.
        auto volume = [](const QString& root, quint64 bytes) {
            ExportVolume v;
            v.rootPath = root;
            v.fileSystemType = QStringLiteral("ext4");
            v.availableBytes = bytes;
            return v;
        };
        ExportVolume scanned = volume("/mnt/scanned", 900);
        scanned.onScannedDisk = true;
        ExportVolume memory = volume("/run", 800);
        memory.fileSystemType = QStringLiteral("tmpfs");
        ExportVolume readOnly = volume("/media/cd", 700);
        readOnly.readOnly = true;
        ExportVolume rootOnly = volume("/", 600);
        rootOnly.rootWritable = false;
        // Picks the volume with the most free space: /b with 5 bytes beats 3 and 1.
        QTest::newRow("roomiest") << QList<ExportVolume>{volume("/a", 1), volume("/b", 5), volume("/c", 3)} << "/" << "/b";
        QTest::newRow("never the scanned disk, pseudo or read-only")
            << QList<ExportVolume>{scanned, memory, readOnly, volume("/data", 10)} << "/" << "/data";
        QTest::newRow("home on an unwritable root") << QList<ExportVolume>{rootOnly, volume("/small", 5)} << "/" << "/home/u";
        QTest::newRow("home elsewhere: the next volume") << QList<ExportVolume>{rootOnly, volume("/small", 5)} << "/home"
                                                         << "/small";
        QTest::newRow("nothing usable") << QList<ExportVolume>{scanned, memory} << "/" << "";
        // As root every root is writable: "/" and system mounts are still never offered.
        ExportVolume system = volume("/", 950);
        ExportVolume var = volume("/var", 940);
        ExportVolume boot = volume("/boot/efi", 930);
        // /, /var and /boot/efi have more free space than /data, yet /data is chosen.
        QTest::newRow("never / or a system mount")
            << QList<ExportVolume>{system, var, boot, volume("/data", 10)} << "/home" << "/data";
        QTest::newRow("home on a writable /") << QList<ExportVolume>{system, var} << "/" << "/home/u";
        QTest::newRow("only system mounts") << QList<ExportVolume>{system, var, boot} << "/home" << "";
        QTest::newRow("removable media under /run/media")
            << QList<ExportVolume>{system, volume("/run/media/u/STICK", 20)} << "/home" << "/run/media/u/STICK";
    }

    void startFolderChoice()
    {
        QFETCH(QList<ExportVolume>, volumes);
        QFETCH(QString, homeRoot);
        QFETCH(QString, expected);
        // The home folder is always /home/u; each row varies only the root of the volume that
        // holds it.
        QCOMPARE(pickExportStartFolder(volumes, QStringLiteral("/home/u"), homeRoot), expected);
    }

    void suggestionAvoidsTheScannedDisk()
    {
        // Scanning the disk of the temp folder: the survey must start elsewhere.
        ScannedDisk scanned;
        // The scanned disk is the one that holds the temp folder.
        scanned.keys = storageKeysOfFolder(QDir::tempPath());
        QVERIFY(!scanned.keys.isEmpty());
        const QString suggestion = suggestExportStartFolder(scanned);
        // An empty suggestion is allowed; any suggestion given must lie off that disk.
        if (!suggestion.isEmpty())
            QVERIFY2(isOutsideScannedDisk(suggestion, scanned), qPrintable(suggestion));
    }

    // Two real disks: the scanned one (a tmpfs) and the one of the temp folder.
    // The picker starts in the folder of the last export, then in the home
    // folder, each only while it is not on the scanned disk.
    void startFolderFollowsTheUser()
    {
        if (!isRoot())
            SKIP_OR_FAIL(false, QStringLiteral("mounting a tmpfs needs root"));
        QTemporaryDir other;
        QVERIFY(other.isValid());
        Mount disk;
        // A 1 MiB tmpfs at base_/scanned-disk plays the scanned disk, so any folder under
        // disk.point() lies on it.
        QVERIFY(disk.mountTmpfs(base_.filePath(QStringLiteral("scanned-disk")), QStringLiteral("size=1m")));
        ScannedDisk scanned;
        scanned.keys = storageKeysOfFolder(disk.point());
        QVERIFY(!scanned.keys.isEmpty());
        const QString homeThere = disk.point() + "/home";
        const QString chosenThere = disk.point() + "/chosen";
        const QString homeHere = other.filePath(QStringLiteral("home"));
        const QString chosenHere = other.filePath(QStringLiteral("chosen"));
        for (const QString& folder : {homeThere, chosenThere, homeHere, chosenHere})
            QVERIFY(QDir().mkpath(folder));

        // Home on another disk: the home folder.
        QCOMPARE(exportStartFolder(QString(), homeHere, scanned), homeHere);
        // Home on the scanned disk: the survey's pick, off the scanned disk.
        const QString survey = exportStartFolder(QString(), homeThere, scanned);
        // The home folder sits on the scanned disk, so the result falls back to the survey's pick,
        // which must differ from that home.
        QCOMPARE(survey, suggestExportStartFolder(scanned));
        QVERIFY(survey != homeThere);
        // After a first export: its folder, while it exists and is off the scanned disk.
        QCOMPARE(exportStartFolder(chosenHere, homeHere, scanned), chosenHere);
        // The last export folder is on the scanned disk, so the home folder is used instead.
        QCOMPARE(exportStartFolder(chosenThere, homeHere, scanned), homeHere);
        QVERIFY(QDir(chosenHere).removeRecursively());
        // Once the last export folder has been deleted, the home folder is used again.
        QCOMPARE(exportStartFolder(chosenHere, homeHere, scanned), homeHere);

        // Home on the scanned disk with its Documents on another: the Documents.
        const QString documentsHere = other.filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkpath(documentsHere));
        // Documents is a link in the home on the scanned disk that leads to the other disk. The
        // expected result is the link's path, not the path of its target.
        QVERIFY(makeLink(documentsHere, homeThere + QStringLiteral("/Documents")));
        QCOMPARE(exportStartFolder(QString(), homeThere, scanned), homeThere + QStringLiteral("/Documents"));
        QVERIFY(QFile::remove(homeThere + QStringLiteral("/Documents")));

        // "/" and system folders are never offered, also when they exist and lie
        // off the scanned disk; the survey's pick is never one either.
        for (const QString& system : {QStringLiteral("/"), QStringLiteral("/etc"), QStringLiteral("/usr/share"),
                                      QStringLiteral("/var/tmp"), QStringLiteral("/proc")}) {
            QVERIFY(isSystemFolder(system));
            QCOMPARE(exportStartFolder(system, homeHere, scanned), homeHere);
            const QString pick = exportStartFolder(system, system, scanned);
            QVERIFY2(pick.isEmpty() || !isSystemFolder(pick), qPrintable(pick));
        }
        QVERIFY(!isSystemFolder(homeHere));
        QVERIFY(!isSystemFolder(QStringLiteral("/run/media/u/STICK")));
        QVERIFY(isSystemFolder(QStringLiteral("/lib64")));
        // Resolving ".." makes this path /etc, a system folder.
        QVERIFY(isSystemFolder(QStringLiteral("/home/../etc")));

        // Nothing fits (every mounted volume counts as scanned): no start folder
        // at all, so the picker opens in the home folder by itself.
        ScannedDisk everything;
        // The keys of every mounted volume, plus those of the tmpfs, so that no candidate lies off
        // the scanned disk.
        for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
            everything.keys += storageKeysOfFolder(storage.rootPath());
        everything.keys += scanned.keys;
        QCOMPARE(suggestExportStartFolder(everything), QString());
        QCOMPARE(exportStartFolder(chosenThere, homeThere, everything), QString());
        QCOMPARE(exportStartFolder(QStringLiteral("/"), QStringLiteral("/"), everything), QString());
    }

private:
    // Built with the test object, so it registers as AppManager's widget 0 before any flow posts
    // AppEvents.
    AppEventWindow window_;
    // Holds the image, the mount points m, t and scanned-disk, and the folders beside the image,
    // for the whole run.
    QTemporaryDir base_;
    QString image_;
    QString skipReason_;
};

// Creates the application object before SameDiskTest itself, so window_ and the message boxes have
// one to exist in.
QTEST_MAIN(SameDiskTest)
#include "SameDiskTest.moc"
