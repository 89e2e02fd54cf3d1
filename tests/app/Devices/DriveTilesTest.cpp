// The drive order, the device-list comparison and the painted drive tiles.
#include "DeviceAccessNotice.h"
#include "DeviceListDiff.h"
#include "DevicePageParts.h"
#include "DriveOrder.h"
#include "DriveTileRoles.h"
#include "DeviceScale.h"
#include "FoundPath.h"
#include "HardDiskAndFolderSelectDelegate.h"
#include "MountSupport.h"
#include "ScanTarget.h"
#include "StorageDeviceManager.h"
#include "WholeDiskView.h"
#include "XLabel.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>

namespace {

// Builds a record that differs only in letter and indices. volumePath comes from the disk index,
// so records of one disk share a node. partitionStart comes from the volume index, so volume 2
// starts at 2097152. The list-comparison rows lean on these two fields.
QDiskAndVolumeInfo drive(const QString& letter, quint64 disk = 0, quint64 volume = 0)
{
    QDiskAndVolumeInfo record;
    record.volumeLetter = letter;
    record.diskIndex = disk;
    record.volIndex = volume;
    record.volumePath = QStringLiteral("/dev/disk%1").arg(disk);
    record.partitionStart = volume * 1048576;
    return record;
}

// Writes each record as "letter#disk.volume", so drive("C:", 2, 0) reads "C:#2.0". Comparing these
// strings checks which record landed where, not only the order of the letters.
QStringList letters(const QVector<QDiskAndVolumeInfo>& records)
{
    QStringList out;
    for (const auto& record : records)
        out << QStringLiteral("%1#%2.%3").arg(record.volumeLetter).arg(record.diskIndex).arg(record.volIndex);
    return out;
}

// The record's tile as the hard disk page paints it, 300 x 126.
QImage paintedTile(const QDiskAndVolumeInfo& record)
{
    QStandardItemModel model;
    auto* item = new QStandardItem;
    // Section, item id and record sit under the delegate's own roles, which paint reads to choose
    // and draw a drive tile.
    item->setData(DriveTileRoles::LocalDrives, DriveTileRoles::SectionRole);
    item->setData(DriveTileRoles::DriveId, DriveTileRoles::ItemIdRole);
    item->setData(QVariant::fromValue(record), DriveTileRoles::RecordRole);
    model.appendRow(item);
    HardDiskAndFolderSelectDelegate delegate;
    QStyleOptionViewItem option;
    // The bar and icon coordinates that paintedBarFill probes are measured against this 300 x 126
    // rect.
    option.rect = QRect(0, 0, 300, 126);
    QImage image(300, 126, QImage::Format_ARGB32);
    // On a white background, any pixel of track, used or warning colour found later was painted by
    // the delegate.
    image.fill(Qt::white);
    {
        // The painter's scope ends before the return, so painting is finished before the image is
        // handed back.
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    return image;
}

// The pixel scans match these colours exactly, so a change to the delegate's bar colours must be
// made here too.
const QColor trackColour(230, 230, 230);
const QColor usedColour(0, 120, 215);

}  // namespace

class DriveTilesTest : public QObject
{
    Q_OBJECT
private slots:
    void driveOrderTable();
    void driveOrderIsAStrictWeakOrder();
    void shuffledListsSortToOneOrder();
    void listChangeKeysOnPathAndStart_data();
    void listChangeKeysOnPathAndStart();
    void usedShareStaysWithinTheTrack();
    void paintedBarFill_data();
    void paintedBarFill();
    void numberedVolumesAreToldApart_data();
    void numberedVolumesAreToldApart();
    void unknownFreeSpaceShowsTheSizeAlone();
    void deviceSizesStayBelowAThousand_data();
    void deviceSizesStayBelowAThousand();
    void imagesOfOneLabelAreToldApart();
    void unreadableTileIsMarked();
};

void DriveTilesTest::driveOrderTable()
{
    // All records share disk 0 volume 0, so only the letter decides. Expected order: drive
    // letters, then mount paths alphabetically, then numbers by value (2 before 10), and the empty
    // letter last.
    QVector<QDiskAndVolumeInfo> records{drive(""), drive("10"), drive("/media/x"), drive("2"), drive("/home"),
                                        drive("D:"), drive("/"), drive("C:")};
    sortDrives(records);
    QCOMPARE(letters(records), QStringList({"C:#0.0", "D:#0.0", "/#0.0", "/home#0.0", "/media/x#0.0", "2#0.0",
                                            "10#0.0", "#0.0"}));
}

void DriveTilesTest::driveOrderIsAStrictWeakOrder()
{
    // The old rule made every mount path "equal" to every number while the
    // numbers were ordered among themselves: equivalence was not transitive.
    const QVector<QDiskAndVolumeInfo> records{drive("/", 0, 1), drive("2", 1, 0), drive("10", 1, 1),
                                              drive("C:", 2, 0), drive("", 2, 1), drive("#x", 3, 0),
                                              drive("/home", 0, 2), drive("2", 0, 3)};
    // Checks every pair and triple for irreflexivity, asymmetry, transitivity and transitive
    // equivalence. The set mixes each kind of letter, including "2" twice on different disks and
    // the odd "#x".
    for (const auto& a : records) {
        QVERIFY(!compareDriveLetters(a, a));
        for (const auto& b : records) {
            QVERIFY(!(compareDriveLetters(a, b) && compareDriveLetters(b, a)));
            for (const auto& c : records) {
                if (compareDriveLetters(a, b) && compareDriveLetters(b, c))
                    QVERIFY(compareDriveLetters(a, c));
                // Two records are equivalent when neither sorts before the other. That equivalence
                // must also chain, or std::sort may misplace elements.
                const bool abEqual = !compareDriveLetters(a, b) && !compareDriveLetters(b, a);
                const bool bcEqual = !compareDriveLetters(b, c) && !compareDriveLetters(c, b);
                if (abEqual && bcEqual)
                    QVERIFY(!compareDriveLetters(a, c) && !compareDriveLetters(c, a));
            }
        }
    }
}

void DriveTilesTest::shuffledListsSortToOneOrder()
{
    QVector<QDiskAndVolumeInfo> records;
    const QStringList pool{"/", "/home", "/media/a", "/boot/efi", "1", "2", "10", "11", "", "C:", "D:", "?"};
    // Forty records cycle through the twelve letters with disk i/8 and volume i%8, so each letter
    // recurs three or four times on other disks. For example, i = 13 is "/home" on disk 1, volume
    // 5.
    for (int i = 0; i < 40; ++i)
        records << drive(pool[i % pool.size()], quint64(i / 8), quint64(i % 8));
    // The fixed seed makes both shuffles repeat from run to run.
    QRandomGenerator random(25);
    QStringList first;
    // Each round shuffles differently, yet both must give the same list. Records with one letter
    // therefore must not be left in an order that the input decides.
    for (int round = 0; round < 2; ++round) {
        QVector<QDiskAndVolumeInfo> copy = records;
        std::shuffle(copy.begin(), copy.end(), random);
        // Plain std::sort too: past 16 elements it relies on the order being sound.
        std::sort(copy.begin(), copy.end(), compareDriveLetters);
        if (round == 0)
            first = letters(copy);
        else
            QCOMPARE(letters(copy), first);
        // sortDrives must agree with a plain sort by compareDriveLetters.
        sortDrives(copy);
        QCOMPARE(letters(copy), first);
    }
    // In this pool "C:" sorts first and "?" sorts last.
    QVERIFY(first.first().startsWith(QLatin1String("C:#")));
    QVERIFY(first.last().startsWith(QLatin1String("?#")));
}

void DriveTilesTest::listChangeKeysOnPathAndStart_data()
{
    // Each row gives two lists and whether deviceListChanged should report a change between them.
    QTest::addColumn<QVector<QDiskAndVolumeInfo>>("previous");
    QTest::addColumn<QVector<QDiskAndVolumeInfo>>("current");
    QTest::addColumn<bool>("changed");

    // An image with two unmounted partitions: same node, two start offsets.
    const QDiskAndVolumeInfo a = drive("3", 2, 0), b = drive("4", 2, 1);
    // root and home share one node on disk 0 and differ only in partition start.
    const QDiskAndVolumeInfo root = drive("/", 0, 0), home = drive("/home", 0, 1);
    // moved keeps home's node and start and changes only the mount path.
    QDiskAndVolumeInfo moved = home;
    moved.volumeLetter = QStringLiteral("/srv");
    // Only diskIndex differs from b; path and start stay as drive() set them. The "moved to
    // another disk" row therefore expects the disk index to count as a change.
    QDiskAndVolumeInfo otherDisk = b;
    otherDisk.diskIndex = 3;
    QTest::newRow("same list") << QVector<QDiskAndVolumeInfo>{root, home, a, b}
                               << QVector<QDiskAndVolumeInfo>{root, home, a, b} << false;
    // The same records in reverse order count as no change.
    QTest::newRow("reordered") << QVector<QDiskAndVolumeInfo>{root, home, a, b}
                               << QVector<QDiskAndVolumeInfo>{b, a, home, root} << false;
    // Two records on one node are told apart by their start offsets, not collapsed into one.
    QTest::newRow("two unmounted on one node") << QVector<QDiskAndVolumeInfo>{a, b} << QVector<QDiskAndVolumeInfo>{a, b}
                                               << false;
    QTest::newRow("mount path changed") << QVector<QDiskAndVolumeInfo>{root, home}
                                        << QVector<QDiskAndVolumeInfo>{root, moved} << true;
    QTest::newRow("moved to another disk") << QVector<QDiskAndVolumeInfo>{a, b}
                                           << QVector<QDiskAndVolumeInfo>{a, otherDisk} << true;
    QTest::newRow("added") << QVector<QDiskAndVolumeInfo>{root} << QVector<QDiskAndVolumeInfo>{root, home} << true;
    QTest::newRow("replaced") << QVector<QDiskAndVolumeInfo>{root, a} << QVector<QDiskAndVolumeInfo>{root, home}
                              << true;
    // Two empty lists compare as unchanged.
    QTest::newRow("both empty") << QVector<QDiskAndVolumeInfo>{} << QVector<QDiskAndVolumeInfo>{} << false;
}

void DriveTilesTest::listChangeKeysOnPathAndStart()
{
    QFETCH(QVector<QDiskAndVolumeInfo>, previous);
    QFETCH(QVector<QDiskAndVolumeInfo>, current);
    QFETCH(bool, changed);
    QCOMPARE(deviceListChanged(previous, current), changed);
}

void DriveTilesTest::usedShareStaysWithinTheTrack()
{
    // usedShare(free, total) gives 1 - free/total, so 40 free of 100 is 0.6. A zero total, or free
    // above total, gives 0 rather than a negative or undefined share.
    QCOMPARE(HardDiskAndFolderSelectDelegate::usedShare(40, 100), 0.6);
    QCOMPARE(HardDiskAndFolderSelectDelegate::usedShare(0, 100), 1.0);
    QCOMPARE(HardDiskAndFolderSelectDelegate::usedShare(100, 100), 0.0);
    QCOMPARE(HardDiskAndFolderSelectDelegate::usedShare(5, 0), 0.0);
    QCOMPARE(HardDiskAndFolderSelectDelegate::usedShare(300, 100), 0.0);
}

// share is the expected fraction of the 190-pixel bar in the used colour. Rows with freeUnknown
// expect no bar at all.
void DriveTilesTest::paintedBarFill_data()
{
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<quint64>("totalBytes");
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("freeUnknown");
    QTest::newRow("40 of 100 free") << quint64(40) << quint64(100) << 0.6 << false;
    QTest::newRow("size 0: track only") << quint64(0) << quint64(0) << 0.0 << false;
    QTest::newRow("free 0: full") << quint64(0) << quint64(100) << 1.0 << false;
    QTest::newRow("more free than total") << quint64(300) << quint64(100) << 0.0 << false;
    QTest::newRow("free space unknown: no bar") << quint64(0) << quint64(100) << 0.0 << true;
}

void DriveTilesTest::paintedBarFill()
{
    QFETCH(quint64, freeBytes);
    QFETCH(quint64, totalBytes);
    QFETCH(double, share);
    QFETCH(bool, freeUnknown);
    QDiskAndVolumeInfo record = drive("/data");
    record.displayName = QStringLiteral("Data (sdb1)");
    record.freeBytes = freeBytes;
    record.freeBytesUnknown = freeUnknown;
    record.totalBytes = totalBytes;
    const QImage image = paintedTile(record);
    // Tile at x 20, icon 34..79, column at 94, bar 190 wide; find the bar's row by its track.
    const int left = 94, width = 190;
    // Scans down the column at the bar's middle, x = 189, for the first track or used pixel. barY
    // lands 2 rows below that top edge, so the sampled row lies inside the bar.
    int barY = -1;
    for (int y = 0; y < image.height() && barY < 0; ++y) {
        const QColor c = image.pixelColor(left + width / 2, y);
        if (c == trackColour || c == usedColour)
            barY = y + 2;
    }
    // With free space unknown, no bar colour appears anywhere in that column.
    if (freeUnknown) {
        QCOMPARE(barY, -1);
        return;
    }
    QVERIFY(barY > 0);
    // Every used-colour pixel on the bar row must fall inside the bar's x range; they are counted.
    int used = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, barY) == usedColour) {
            QVERIFY2(x >= left && x < left + width, qPrintable(QString::number(x)));
            ++used;
        }
    }
    // Allows ±2 pixels for rounding at the fill's end. For example, 40 free of 100 gives 190 × 0.6
    // = 114 pixels.
    QVERIFY2(qAbs(used - int(width * share)) <= 2, qPrintable(QStringLiteral("%1 used pixels").arg(used)));
    // The icon's area holds no bar colour.
    for (int x = 34; x < 80; ++x)
        QVERIFY(image.pixelColor(x, barY) != usedColour);
}

void DriveTilesTest::numberedVolumesAreToldApart_data()
{
    // The width column is the room beyond the width of the display name "Volume"; shown is the
    // expected tile name.
    QTest::addColumn<quint32>("category");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("volumePath");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");
    // Only unmounted, numbered volumes get a distinguishing name. A mounted record (category 0)
    // keeps its display name at any width.
    const quint32 unmounted = UnmountedPartitionCategory;
    QTest::newRow("mounted: its own name") << quint32(0) << "Data" << "/dev/sdb1" << 40 << "Volume";
    // With 2000 pixels spare, the display name is followed by label and image file name in
    // parentheses. With 40, only "label, image" is left.
    QTest::newRow("room for both") << unmounted << "CAMERA" << "/images/a.img" << 2000 << "Volume (CAMERA, a.img)";
    QTest::newRow("no room: the label and image") << unmounted << "CAMERA" << "/images/a.img" << 40
                                                  << "CAMERA, a.img";
    // Without a label the volume path's file name stands alone. The placeholder label
    // "UnknowPartition" is treated the same way, leaving the device node "sdc".
    QTest::newRow("no label: the image") << unmounted << "" << "/images/card2.img" << 40 << "card2.img";
    QTest::newRow("placeholder label: the device") << unmounted << "UnknowPartition" << "/dev/sdc" << 40 << "sdc";
    QTest::newRow("lost partition's node") << quint32(LostPartitionCategory) << "" << "/dev/loop1p2" << 40
                                           << "loop1p2";
    // Slashes and backslashes in the label become underscores.
    QTest::newRow("a slash in the label") << unmounted << "A/B\\C" << "/dev/sdc" << 40 << "A_B_C, sdc";
}

void DriveTilesTest::numberedVolumesAreToldApart()
{
    QFETCH(quint32, category);
    QFETCH(QString, label);
    QFETCH(QString, volumePath);
    QFETCH(int, width);
    QFETCH(QString, shown);
    QDiskAndVolumeInfo record = drive("1");
    record.displayName = QStringLiteral("Volume");
    record.category = category;
    record.label = label;
    record.volumePath = volumePath;
    const QFontMetrics metrics(QApplication::font());
    // The width passed is the width of "Volume" plus the row's extra, so 2000 leaves room for the
    // full form and 40 forces the short one.
    QCOMPARE(driveTileName(record, metrics, metrics.horizontalAdvance(QStringLiteral("Volume")) + width), shown);
    // What names the volume on the tile also names its folder among the recovered files.
    if (category != 0)
        QCOMPARE(volumeComponent(record, 0, 0), QStringLiteral("%1 - 1").arg(volumeDistinctName(record)));
}

void DriveTilesTest::unknownFreeSpaceShowsTheSizeAlone()
{
    // freeBytes is left as drive() left it, and the text below shows the whole 511 MB as used.
    QDiskAndVolumeInfo record = drive("/data");
    record.totalBytes = 511ull << 20;
    // The text says what the bar shows: the used part.
    QCOMPARE(driveSizeText(record), QStringLiteral("511.00 MB / 511.00 MB"));
    // 511 − 111 = 400 MB used.
    record.freeBytes = 111ull << 20;
    QCOMPARE(driveSizeText(record), QStringLiteral("400.00 MB / 511.00 MB"));
    // With free space unknown, only the total is shown, matching the tile that paints no bar.
    record.freeBytesUnknown = true;
    QCOMPARE(driveSizeText(record), QStringLiteral("511.00 MB"));
}

void DriveTilesTest::deviceSizesStayBelowAThousand_data()
{
    // Sizes step by 1024 and move up a unit once the value reaches 1000. So 1000 B reads 1000/1024
    // = 0.98 KB, and 1023 MiB reads 0.999 GB, rounded to 1.00 GB.
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("999 B") << quint64(999) << "999 B";
    QTest::newRow("1000 B") << quint64(1000) << "0.98 KB";
    QTest::newRow("1023 MiB") << quint64(1023) * 1048576 << "1.00 GB";
    QTest::newRow("999 MiB") << quint64(999) * 1048576 << "999.00 MB";
    QTest::newRow("1 GiB") << (quint64(1) << 30) << "1.00 GB";
    // GB is the largest unit, so 2000 GiB stays in GB with a group separator.
    QTest::newRow("2000 GiB") << (quint64(2000) << 30) << "2,000.00 GB";
}

void DriveTilesTest::deviceSizesStayBelowAThousand()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, shown);
    QCOMPARE(deviceSizeText(bytes), shown);
}

// Images made by mkfs.fat (two of one label, one behind an sfdisk partition
// table) as the engine lists them: each tile names its image, the 1 GiB image's
// partition reads "1.00 GB", and the Scan Disk page names the disk by its image.
void DriveTilesTest::imagesOfOneLabelAreToldApart()
{
    REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("sfdisk"), QStringLiteral("truncate"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath("a.img"), b = dir.filePath("b.img"), disk = dir.filePath("disk.img");
    // Runs a script through sh -c and reports whether it exited with 0.
    auto sh = [](const QString& script) { return QProcess::execute(QStringLiteral("sh"), {"-c", script}) == 0; };
    // Two FAT32 images, each 40960 one-KiB blocks and both labelled CAMERA, so the label alone
    // cannot tell them apart.
    QVERIFY(sh(QStringLiteral("mkfs.fat -F 32 -n CAMERA -C '%1' 40960 >/dev/null").arg(a)));
    QVERIFY(sh(QStringLiteral("mkfs.fat -F 32 -n CAMERA -C '%1' 40960 >/dev/null").arg(b)));
    // A 1 GiB file gets one type-c partition at sector 2048 and a file system of 1047552 KiB. That
    // is 1023 MiB, the size checked below.
    QVERIFY(sh(QStringLiteral("truncate -s 1G '%1' && echo ',,c' | sfdisk -q '%1' >/dev/null && "
                              "mkfs.fat --offset=2048 -F 32 -n CAMERA '%1' 1047552 >/dev/null")
                   .arg(disk)));
    // Both variables are set only around refreshDiskList and unset right after, so they do not
    // reach later calls.
    qputenv("VELMORA_IMAGES_ONLY", "1");
    qputenv("VELMORA_DISK_IMAGES", QStringLiteral("%1:%2:%3").arg(a, b, disk).toUtf8());
    const QVector<QDiskAndVolumeInfo> list = StorageDeviceManager::instance().refreshDiskList();
    qunsetenv("VELMORA_DISK_IMAGES");
    qunsetenv("VELMORA_IMAGES_ONLY");
    // One record per image: the two plain images and the partition of disk.img.
    QCOMPARE(list.size(), 3);
    const QFontMetrics metrics(QApplication::font());
    QStringList names;
    for (const QDiskAndVolumeInfo& record : list) {
        QCOMPARE(record.label, QStringLiteral("CAMERA"));
        // The image's file name, taken from the record's diskName.
        const QString image = QFileInfo(record.diskName).fileName();
        // Cut short to what tells it apart, the tile still names its image.
        const QString shown = driveTileName(record, metrics, 40);
        QCOMPARE(shown, QStringLiteral("CAMERA, ") + image);
        // At full width each record's name must differ; the three are counted after removing
        // duplicates.
        names << driveTileName(record, metrics, 4000);
        if (image != QLatin1String("disk.img"))
            continue;
        // 1023 MiB reads "1.00 GB" under the same thousand rule as deviceSizeText.
        QCOMPARE(record.totalBytes, quint64(1023) << 20);
        QCOMPARE(driveSizeText(record), QStringLiteral("1.00 GB"));
        // The whole-disk view titles the disk by its image file name and size.
        WholeDiskView view;
        view.setPartitions({record});
        QCOMPARE(view.title()->text(), QStringLiteral("disk.img (1.00 GB)"));
    }
    names.removeDuplicates();
    QCOMPARE(names.size(), 3);
}

void DriveTilesTest::unreadableTileIsMarked()
{
    // The "/" record on disk 0 is marked unreadable to get the warning mark.
    QDiskAndVolumeInfo record = drive("/");
    record.displayName = QStringLiteral("System Disk (vda)");
    record.fileSystem = QStringLiteral("EXT4");
    record.isUnreadable = true;
    const QImage image = paintedTile(record);
    // The mark is painted in the warning colour where the file system stood.
    int warningPixels = 0;
    // Only pixels from x = 94 rightwards, the text column, are counted, so the icon cannot add to
    // the total.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 94; x < image.width(); ++x)
            warningPixels += image.pixelColor(x, y) == DeviceColors::warning;
    // More than 20 pixels is required, so a few stray pixels do not pass as a mark.
    QVERIFY2(warningPixels > 20, qPrintable(QString::number(warningPixels)));
    // The tooltip starts with the display name and ends with the access help text. A readable
    // drive gets an empty tooltip.
    const QString tip = HardDiskAndFolderSelectDelegate::driveToolTip(record);
    QVERIFY(tip.startsWith(record.displayName));
    QVERIFY(tip.endsWith(DeviceAccessNotice::howToGetAccessText()));
    record.isUnreadable = false;
    QCOMPARE(HardDiskAndFolderSelectDelegate::driveToolTip(record), QString());
}

QTEST_MAIN(DriveTilesTest)
#include "DriveTilesTest.moc"
