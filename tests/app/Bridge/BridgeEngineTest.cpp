// The engine bridge against the real engine on images made at test time, and
// its tables: display names, ordering, conversions, scan targets, folder rows,
// statistics and the release and quit races.
#include "DocumentManager.h"
#include "ScanTarget.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"

#include "FileTypeName.h"
#include "FoundPath.h"
#include "LanguageSettings.h"
#include "NameTable.h"
#include "NodeTypeCode.h"

#include "Velmora/VelmoraExports.h"
#include "spdlog_qt.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "MountSupport.h"
#include "support/Handshake.h"
#include "HangGuard.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first component of every found path of the volume.
QString foundRoot(const QDiskAndVolumeInfo& volume)
{
    // Uses the volume's own disk and volume indices, so the tests can match tree roots and file
    // prefixes against it.
    return volumeComponent(volume, volume.diskIndex, volume.volIndex);
}

// The display name is computed from the fields set at this point. A caller that changes category
// or isSystem afterwards has to compute it again, as scanTargets_data does.
QDiskAndVolumeInfo record(const QString& letter, const QString& node, bool external = false, quint64 disk = 0,
                          quint64 volume = 0)
{
    QDiskAndVolumeInfo r;
    r.volumeLetter = letter;
    r.volumePath = node;
    r.isExternal = external;
    r.diskIndex = disk;
    r.volIndex = volume;
    r.fileSystem = QStringLiteral("NTFS");
    r.displayName = volumeDisplayName(r);
    return r;
}

// True only when the program ends within the hang guard, exits normally and returns 0. A program
// that never starts makes waitForFinished return false.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(kHangGuardMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Holds the bridge's starter while it builds the engine object, until released.
class CreationHold {
public:
    // Both hooks go on the bridge singleton: whileCreating parks the starter in the handshake
    // while the engine object is being built, and beforeRun counts each run that reaches the
    // engine.
    CreationHold()
    {
        StorageDataRecoverMgr::TestHooks hooks;
        hooks.whileCreating = [this] { creation_.Arrive(); };
        hooks.beforeRun = [this] { ++runsLetThrough_; };
        StorageDataRecoverMgr::instance()->setTestHooks(hooks);
    }
    // Runs let through to the engine since the hold was set up.
    int runsLetThrough() const { return runsLetThrough_.load(); }
    // Releases first, so a starter still parked in the hook is not left blocked, then removes the
    // hooks so later tests run unhooked.
    ~CreationHold()
    {
        release();
        StorageDataRecoverMgr::instance()->setTestHooks({});
    }
    // True once the starter has reached the creation hook; it does not release it.
    bool held() { return creation_.Arrived(); }
    void release() { creation_.Release(); }

private:
    TestSupport::Handshake creation_;
    std::atomic<int> runsLetThrough_{0};
};

// The program's log in a folder of the test's own: a line logged where the
// bridge takes a state is the point after which it has taken it.
class AppLogLines {
public:
    // The log goes to AppLog.log inside the given folder; started_ records whether logging could
    // begin there.
    explicit AppLogLines(const QString& folder) : file_(folder + QStringLiteral("/AppLog.log"))
    {
        started_ = startAppLog(folder);
    }
    bool started() const { return started_; }
    // Bounded only against a hang.
    bool waitFor(const QString& line, int timeoutMs = kHangGuardMs)
    {
        // Reads the whole file again on each poll and looks for the line anywhere in it. Gives
        // false on timeout, and keeps polling while the file cannot be opened.
        return QTest::qWaitFor(
            [&] {
                QFile log(file_);
                return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(line);
            },
            timeoutMs);
    }

private:
    QString file_;
    bool started_ = false;
};

// Logged by the starter as it takes the hold of a run paused before it began.
const QString heldBeforeRun = QStringLiteral("The scan was paused before its run: the run waits for the resume");

// Collects each analytics send as its four arguments joined by '|' in order, which is the form the
// statistics tests compare.
struct Captured {
    std::mutex mutex;
    QStringList events;
    void add(const QString& c, const QString& a, const QString& l, const QString& v)
    {
        std::lock_guard lock(mutex);
        events.append(QStringList{c, a, l, v}.join(QLatin1Char('|')));
    }
    QStringList take()
    {
        std::lock_guard lock(mutex);
        // Swaps an empty list in under the lock, so each send goes to exactly one take.
        return std::exchange(events, {});
    }
};

// Records what the bridge and the model emit, with the arguments, thread-safely.
struct ScanLog {
    std::mutex mutex;
    QList<bool> initResults;
    QList<QVariantList> finished;
    QList<QMetaObject::Connection> connections;
    // The lambdas run on whatever thread emits the signal, which is why each one locks the mutex.
    ScanLog()
    {
        connections << QObject::connect(StorageDataRecoverMgr::instance(), &StorageDataRecoverMgr::initCfgFinished,
                                        [this](bool ok) {
                                            std::lock_guard lock(mutex);
                                            initResults.append(ok);
                                        });
        connections << QObject::connect(DocumentManager::instance(), &DocumentManager::scanFinished,
                                        [this](int e, const QString& d, int c) {
                                            std::lock_guard lock(mutex);
                                            finished.append(QVariantList{e, d, c});
                                        });
    }
    // Disconnects so a log that has gone out of scope gets no signal from a later scan through a
    // dangling this.
    ~ScanLog()
    {
        for (const auto& c : connections)
            QObject::disconnect(c);
    }
    // Under the lock, since a scan thread may be appending at the same time.
    int finishedCount()
    {
        std::lock_guard lock(mutex);
        return finished.size();
    }
    // Copies taken under the lock: a scan thread may still be appending.
    QList<bool> inits()
    {
        std::lock_guard lock(mutex);
        return initResults;
    }
    QList<QVariantList> finishes()
    {
        std::lock_guard lock(mutex);
        return finished;
    }
};

} // namespace

class BridgeEngineTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // A blank FAT32 image made once in initTestCase and shared by several tests.
    QString fatImage_;
    // A blank ext4 image made once in initTestCase.
    QString extImage_;
    // Receives every analytics send; tests call take() first to discard sends left from earlier
    // tests.
    Captured analytics_;

    // Lists the given images alone through the real engine.
    QVector<QDiskAndVolumeInfo> listImages(const QStringList& images)
    {
        // Both variables are set before the refresh, so the listing holds the named images alone,
        // joined with ':'.
        qputenv("VELMORA_IMAGES_ONLY", "1");
        qputenv("VELMORA_DISK_IMAGES", images.join(QLatin1Char(':')).toUtf8());
        return StorageDeviceManager::instance().refreshDiskList();
    }

    // A FAT32 image holding one file, "kept.txt"; false when the tools are missing.
    bool makeKeptFileImage(const QString& image)
    {
        // 100000 bytes of 'k', so the found file can be told apart by size.
        const QString file = dir_.filePath(QStringLiteral("kept.txt"));
        QFile text(file);
        if (!text.open(QIODevice::WriteOnly))
            return false;
        text.write(QByteArray(100000, 'k'));
        text.close();
        // The && runs mcopy only on a freshly made image; "::/kept.txt" is the mtools form for a
        // path inside the image.
        return run(QStringLiteral("mkfs.fat"), {"-F", "32", "-C", image, "40000"})
               && run(QStringLiteral("mcopy"), {"-i", image, file, "::/kept.txt"});
    }

    // Starts a whole disk scan of the image's volume and of a second volume
    // whose device went away after the listing; true once the model scans and
    // the starter is held in the engine object's creation.
    bool startBehindAVanishedVolume(const QString& image, CreationHold& hold)
    {
        // Needs exactly one listed volume. The copy takes volume index 9 and a path in the test
        // folder that was never created, so the start meets one readable volume and one that
        // cannot be opened.
        const QVector<QDiskAndVolumeInfo> list = listImages({image});
        if (list.size() != 1)
            return false;
        QDiskAndVolumeInfo gone = list[0];
        gone.volIndex = 9;
        gone.diskName = gone.volumePath = dir_.filePath(QStringLiteral("unplugged.img"));
        // Both records go into one whole disk scan.
        StorageDataRecoverMgr::instance()->startWholeDiskScan({list[0], gone}, WholeDisk);
        // The bounds only keep a lost start from hanging the test.
        return QTest::qWaitFor([&] { return hold.held(); }, kHangGuardMs)
               && DocumentManager::instance()->state() == DocumentManager::Scanning
               && !StorageDataRecoverMgr::instance()->hasEngine();
    }

    // Waits for the given number of scanFinished signals, then for the starter threads and the
    // model's worker, so the test reads a settled model. False when any wait reaches the hang
    // guard.
    bool waitForScan(ScanLog& log, int finishes = 1)
    {
        if (!QTest::qWaitFor([&] { return log.finishedCount() >= finishes; }, kHangGuardMs))
            return false;
        return StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs)
               && DocumentManager::instance()->waitForIdle(kHangGuardMs);
    }

    // An NTFS image with files written on an ntfs-3g mount and two deleted;
    // an empty answer, or why it could not be made (failed: not for want of a
    // tool or right).
    QString makeNtfsImage(const QString& image, bool* failed)
    {
        // A 32 MiB image attached and mounted at the image path plus ".mnt".
        TestMounts::MountedNtfsImage ntfs(image, image + QStringLiteral(".mnt"), 32 * 1024 * 1024);
        *failed = true;
        if (!ntfs.mounted()) {
            *failed = ntfs.failed();
            return ntfs.whyNot();
        }
        QDir root(ntfs.point());
        root.mkpath(QStringLiteral("dir1/sub"));
        root.mkpath(QString::fromUtf8("Ünïcode folder"));
        // Each byte depends on its position and on the file size, so files of different sizes hold
        // different contents.
        auto write = [&](const QString& name, int size) {
            QFile out(root.filePath(name));
            QByteArray bytes(size, '\0');
            for (int i = 0; i < size; ++i)
                bytes[i] = char(i * 31 + size);
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == size;
        };
        const bool written = write(QStringLiteral("dir1/report.pdf"), 5000) && write(QStringLiteral("dir1/sub/a.txt"), 3)
                             && write(QStringLiteral("photo.jpg"), 70000)
                             && write(QString::fromUtf8("Ünïcode folder/naïve café.docx"), 1234)
                             && write(QStringLiteral("gone.txt"), 4) && write(QStringLiteral("dir1/old.mp3"), 9000);
        // Flushes the writes to the image before the deletes; its result is not checked.
        run(QStringLiteral("sync"), {});
        // Removes two files after writing them, so they stay as deleted entries that fls marks
        // with '*'.
        if (!written || !root.remove(QStringLiteral("gone.txt")) || !root.remove(QStringLiteral("dir1/old.mp3")))
            return QStringLiteral("writing the files on the mount failed");
        return QString();
    }

    // What fls lists: regular files with their deleted marks and sizes, system
    // files and streams left out; offset in sectors for a partitioned image.
    static QMap<QString, QPair<bool, qint64>> flsFiles(const QString& image, qint64 sectorOffset, bool* ok)
    {
        QMap<QString, QPair<bool, qint64>> files;
        QProcess fls;
        // fls options: -r recurses, -p prints full paths, -l prints the long format with sizes; -o
        // gives the partition start in sectors.
        QStringList arguments{"-r", "-p", "-l"};
        if (sectorOffset)
            arguments << "-o" << QString::number(sectorOffset);
        fls.start(QStringLiteral("fls"), arguments << image);
        *ok = fls.waitForFinished(kHangGuardMs) && fls.exitStatus() == QProcess::NormalExit && fls.exitCode() == 0;
        for (const QString& line : QString::fromUtf8(fls.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // Keeps lines with at least 7 tab fields whose type field names a regular file ("/r");
            // field 1 is the path and field 6 the size.
            if (fields.size() < 7 || !fields[0].contains(QLatin1String("/r")))
                continue;
            const QString name = fields[1];
            // Leaves out NTFS metadata files (names starting with '$') and named data streams
            // (':'), which the model also does not list.
            if (name.startsWith(QLatin1Char('$')) || name.contains(QLatin1String("/$")) || name.contains(QLatin1Char(':')))
                continue;
            // A '*' in the type field marks a deleted entry, which gives the first member of the
            // pair.
            files.insert(name, {fields[0].contains(QLatin1Char('*')), fields[6].toLongLong()});
        }
        return files;
    }

    // The model's files below a path prefix, keyed like fls's names.
    static QMap<QString, QPair<bool, qint64>> modelFiles(const QString& prefix, int* total)
    {
        QMap<QString, QPair<bool, qint64>> files;
        const QVector<DocumentInfo*> records = DocumentManager::instance()->allFileRecords();
        *total = records.size();
        for (const DocumentInfo* record : records) {
            const QString path = DocumentInfo::filePath(record);
            if (!path.startsWith(prefix))
                continue;
            const QString inVolume = path.mid(prefix.size());
            // The same '$' exclusion as flsFiles, so the two maps compare key by key.
            if (inVolume.startsWith(QLatin1Char('$')) || inVolume.contains(QLatin1String("/$")))
                continue;
            // Any nonzero deleted state maps to fls's '*', since only deleted or not is compared.
            files.insert(inVolume, {record->deletedState() != 0, record->size});
        }
        return files;
    }

private slots:
    // Also routes analytics into analytics_ and sets the bridge's start delay to zero before any
    // scan.
    void initTestCase()
    {
        fillNameTable();
        QVERIFY(dir_.isValid());
        fatImage_ = dir_.filePath(QStringLiteral("fat.img"));
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mkfs.ext4"));
        // mkfs.fat -C creates the file; 65536 is its size in 1 KiB blocks, which is 64 MiB.
        QVERIFY(run(QStringLiteral("mkfs.fat"), {"-F", "32", "-C", fatImage_, "65536"}));
        extImage_ = dir_.filePath(QStringLiteral("ext4.img"));
        QFile ext(extImage_);
        QVERIFY(ext.open(QIODevice::WriteOnly));
        // The ext4 image is a 16 MiB file sized first; -F lets mkfs.ext4 write to a plain file and
        // -q keeps it quiet.
        QVERIFY(ext.resize(16 * 1024 * 1024));
        ext.close();
        QVERIFY(run(QStringLiteral("mkfs.ext4"), {"-q", "-F", extImage_}));
        StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
        // No start delay, so each start goes on straight away.
        bridge->setStartDelayMs(0);
        // Every send lands in analytics_ rather than going anywhere else.
        bridge->setAnalyticsSender(
            [this](const QString& c, const QString& a, const QString& l, const QString& v) { analytics_.add(c, a, l, v); });
    }

    void displayNames_data()
    {
        QTest::addColumn<QDiskAndVolumeInfo>("volume");
        QTest::addColumn<QString>("name");
        QDiskAndVolumeInfo data = record("/media/data", "/dev/sdb1");
        data.label = QStringLiteral("Data");
        // A label takes the place of the base name; the bracket holds the device node's last
        // component.
        QTest::newRow("label") << data << "Data (sdb1)";
        QTest::newRow("no label") << record("/media/x", "/dev/sdc1") << "Local Drives (sdc1)";
        QTest::newRow("external") << record("/media/x", "/dev/sdc1", true) << "USB Drive (sdc1)";
        QDiskAndVolumeInfo system = record("/", "/dev/nvme0n1p2");
        system.isSystem = true;
        QTest::newRow("system") << system << "System Disk (nvme0n1p2)";
        // Numbered volumes take the volume letter as their number and drop the bracket.
        QDiskAndVolumeInfo lost = record("2", "/dev/sdb");
        lost.category = LostPartitionCategory;
        QTest::newRow("lost") << lost << "Lost Partition - 2";
        QDiskAndVolumeInfo unmounted = record("1", "/dev/sdb");
        unmounted.category = UnmountedPartitionCategory;
        QTest::newRow("unmounted") << unmounted << "Unmounted Partition - 1";
    }
    void displayNames()
    {
        QFETCH(QDiskAndVolumeInfo, volume);
        QFETCH(QString, name);
        QCOMPARE(volumeDisplayName(volume), name);
        // A display name becomes a folder name in the tree, so it may never hold '/'.
        QVERIFY(!name.contains(QLatin1Char('/')));
    }

    void translatedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("translated");
        QTest::newRow("base and bracket") << "Local Drives (sdb1)" << "Local Drives (sdb1)";
        QTest::newRow("number") << "Lost Partition - 2" << "Lost Partition - 2";
        // Runs of spaces collapse, space inside the brackets is dropped, and the outer spaces are
        // trimmed.
        QTest::newRow("spaces tidied") << "  Unmounted Partition  -  3  ( sdc )  " << "Unmounted Partition - 3 (sdc)";
        // A text after " - " that is not a number is kept as it stands.
        QTest::newRow("not a number") << "Backup - x" << "Backup - x";
        QTest::newRow("unknown name") << "Data (sdb1)" << "Data (sdb1)";
    }
    void translatedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, translated);
        QCOMPARE(translateDisplayName(name), translated);
    }

    // In German: the base name is translated, the number and the bracketed part kept.
    void translatedNamesInGerman()
    {
        // The name table has to be filled again after each language change, or translations would
        // still follow the old language.
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageGerman));
        fillNameTable();
        QCOMPARE(translateDisplayName(QStringLiteral("Lost Partition - 2")), QStringLiteral("Verlorene Partition - 2"));
        QCOMPARE(translateDisplayName(QStringLiteral("Local Drives (sdb1)")), QStringLiteral("Lokale Laufwerke (sdb1)"));
        QCOMPARE(translateDisplayName(QStringLiteral("Backup - x")), QStringLiteral("Backup - x"));
        // The second argument picks the translated name (true) or the English one (false).
        QCOMPARE(fileTypeName(PhotoFile, true), QStringLiteral("Foto"));
        QCOMPARE(fileTypeName(PhotoFile, false), QStringLiteral("Photo"));
        // A code outside the table gets the translated "unknown".
        QCOMPARE(fileTypeName(200, true), QStringLiteral("Unbekannt"));
        // Restores English and the table, since later tests expect English names.
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish));
        fillNameTable();
    }

    void sortedList()
    {
        QVector<QDiskAndVolumeInfo> list{record("/media/d", "/dev/sdd1"), record("/", "/dev/sda1"),
                                         record("/media/e", "/dev/sde1", true), record("/media/a", "/dev/sdf1", true),
                                         record("2", "/dev/sdb")};
        StorageDeviceManager::sortDiskList(list);
        QStringList letters;
        for (const auto& r : list)
            letters.append(r.volumeLetter);
        // The order runs from root, to the other internal mount, to the numbered volume, to the
        // external ones by path, where "/media/a" comes before "/media/e" although its device
        // sorts later.
        QCOMPARE(letters, (QStringList{"/", "/media/d", "2", "/media/a", "/media/e"}));
    }

    void volumeLetterRoundTrip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("program");
        // Engine letters end in '/', which the conversion strips and the reverse conversion puts
        // back. "/" and numbers stay as they are.
        QTest::newRow("mount path") << "/media/usb/" << "/media/usb";
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("generated number") << "3" << "3";
        QTest::newRow("spaces in the mount") << "/media/my disk/" << "/media/my disk";
    }
    void volumeLetterRoundTrip()
    {
        QFETCH(QString, engine);
        QFETCH(QString, program);
        DiskAndVolumeInfo info;
        info.volumeLetter = engine.toStdString();
        // Padded with spaces, which the conversion trims.
        info.diskName = " /dev/sdb ";
        info.startOffset = 1048576;
        info.endOffset = 2097152;
        info.diskIndex = 3;
        info.volIndex = 4;
        info.isRemovable = true;
        const QDiskAndVolumeInfo converted = toQDiskAndVolumeInfo(info);
        QCOMPARE(converted.volumeLetter, program);
        QCOMPARE(converted.diskName, QStringLiteral("/dev/sdb"));
        const DiskAndVolumeInfo back = toDiskAndVolumeInfo(converted);
        QCOMPARE(QString::fromStdString(back.volumeLetter), engine);
        // Offsets, indices and the removable flag come back unchanged.
        QCOMPARE(back.startOffset, info.startOffset);
        QCOMPARE(back.endOffset, info.endOffset);
        QCOMPARE(int(back.diskIndex), 3);
        QCOMPARE(int(back.volIndex), 4);
        QVERIFY(back.isRemovable);
    }

    void logText()
    {
        DiskAndVolumeInfo info;
        info.diskName = "/dev/sdb";
        info.volumeLetter = "/media/usb/";
        info.label = "Data";
        info.deviceSize = 1000;
        info.diskIndex = 1;
        info.volIndex = 2;
        info.isExternal = true;
        info.fileSystem = "NTFS";
        // The whole engine record as one line, fields in a fixed order, with the booleans as true
        // or false.
        QCOMPARE(QString::fromStdString(diskAndVolumeInfoToString(info)),
                 QStringLiteral("DiskAndVolumeInfo{diskName=/dev/sdb, volumeLetter=/media/usb/, label=Data, "
                                "deviceSize=1000, diskIndex=1, volIndex=2, isExternal=true, isSystem=false, "
                                "isRemovable=false, fileSystem=NTFS}"));
    }

    void scanTargets_data()
    {
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QDiskAndVolumeInfo>("volume");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("kind");
        QDiskAndVolumeInfo usb = record("/media/usb", "/dev/sdb1", true);
        usb.category = UsbDiskCategory;
        usb.diskModel = QStringLiteral("SanDisk Ultra");
        // A folder that is itself a mount point is named after the path's last component; the
        // letter is the mount.
        QTest::newRow("folder at a mount point") << 10 << usb << QStringList{"/media/usb"} << 16 << "usb"
                                                 << "/media/usb" << "USB";
        QDiskAndVolumeInfo rootVolume = record("/", "/dev/sda2");
        // For "/" no component is left, so the device node names it.
        QTest::newRow("the root folder") << 10 << rootVolume << QStringList{"/"} << 16 << "sda2" << "/" << "Unknown";
        QTest::newRow("folder") << 10 << usb << QStringList{"/media/usb/Pictures/"} << 16 << "Pictures"
                                << "/media/usb" << "USB";
        // The desktop row takes the device node, not the mount, as its letter.
        QTest::newRow("desktop") << 11 << usb << QStringList{"/media/usb/home/x/Desktop"} << 13 << "Desktop"
                                 << "sdb1" << "USB";
        QTest::newRow("recycle bin") << 12 << usb << QStringList{} << 14 << "Recycle Bin" << "/media/usb" << "USB";
        // Whole-disk targets take the disk model as their name, and the external and internal rows
        // get different codes.
        QTest::newRow("whole external disk") << 20 << usb << QStringList{} << 1 << "SanDisk Ultra" << "/media/usb"
                                             << "USB";
        QDiskAndVolumeInfo internal = record("/", "/dev/sda1");
        internal.diskModel = QStringLiteral("Disk A");
        internal.category = SolidStateCategory;
        QTest::newRow("whole internal disk") << 20 << internal << QStringList{} << 0 << "Disk A" << "/" << "SSD";
        QDiskAndVolumeInfo lost = record("4", "/dev/sdb", true);
        lost.category = LostPartitionCategory;
        lost.displayName = volumeDisplayName(lost);
        // A numbered volume is named as its files' folder is: device (or label) and number.
        QTest::newRow("lost external") << 0 << lost << QStringList{} << 6 << "sdb - 4" << "4" << "Lost";
        QDiskAndVolumeInfo free = record("5", "/dev/sda");
        free.category = UnallocatedCategory;
        free.displayName = volumeDisplayName(free);
        QTest::newRow("unallocated internal") << 0 << free << QStringList{} << 11 << "sda - 5"
                                              << "5" << "Unknown";
        QDiskAndVolumeInfo system = record("/", "/dev/sda2");
        system.isSystem = true;
        system.displayName = volumeDisplayName(system);
        QTest::newRow("system volume") << 0 << system << QStringList{} << 2 << "System Disk (sda2)" << "/"
                                       << "Unknown";
        // An unlisted device type falls back to "Local Drives" with code 3.
        QTest::newRow("other type") << 7 << system << QStringList{} << 3 << "Local Drives" << "/" << "Unknown";
    }
    void scanTargets()
    {
        QFETCH(int, deviceType);
        QFETCH(QDiskAndVolumeInfo, volume);
        QFETCH(QStringList, paths);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QFETCH(QString, kind);
        // The device type given is kept as it stands in the target.
        const ScanTargetInfo target = fillScanTarget(quint32(deviceType), volume, paths);
        QCOMPARE(int(target.nodeTypeCode), code);
        QCOMPARE(target.name, name);
        QCOMPARE(target.volumeLetter, letter);
        QCOMPARE(target.diskKind, kind);
        QCOMPARE(int(target.deviceType), deviceType);
    }

    void folderRows_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("rows");  // "disk:volume:path"
        QTest::newRow("nested mounts: longest wins") << QStringList{"/media/usb/Pictures"}
                                                     << QStringList{"1:0:/media/usb/Pictures"};
        // "/media/usb2/a" goes to disk 2 although "/media/usb" is a prefix of it, because matching
        // stops at component boundaries; "/media/usbx" falls to root. Root's row comes first even
        // though its path was given second.
        QTest::newRow("component boundary") << QStringList{"/media/usb2/a", "/media/usbx"}
                                             << QStringList{"0:0:/media/usbx", "2:0:/media/usb2/a"};
        QTest::newRow("root") << QStringList{"/home/ann"} << QStringList{"0:0:/home/ann"};
        QTest::newRow("two paths, one volume") << QStringList{"/media/usb/a", "/media/usb/b/"}
                                               << QStringList{"1:0:/media/usb/a", "1:0:/media/usb/b/"};
        // "/Media/USB/a" does not match "/media/usb", so only root holds it.
        QTest::newRow("case-sensitive") << QStringList{"/Media/USB/a"} << QStringList{"0:0:/Media/USB/a"};
        QTest::newRow("mount itself") << QStringList{"/media/usb"} << QStringList{"1:0:/media/usb"};
    }
    void folderRows()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, rows);
        const QVector<QDiskAndVolumeInfo> listed{record("/", "/dev/sda1", false, 0, 0),
                                                 record("/media/usb", "/dev/sdb1", true, 1, 0),
                                                 record("/media/usb2", "/dev/sdc1", true, 2, 0),
                                                 record("3", "/dev/sdd", false, 3, 0)};
        QVector<QDiskAndVolumeInfo> kept;
        std::vector<ScanPathInfo> result;
        // kept receives the volumes the rows went to and result the rows themselves; only the rows
        // are compared.
        resolvePathRows(paths, listed, &kept, &result);
        QStringList got;
        for (const ScanPathInfo& row : result)
            got.append(QStringLiteral("%1:%2:%3").arg(row.diskIndex).arg(row.volIndex).arg(QString::fromStdString(row.path)));
        QCOMPARE(got, rows);
    }

    void driveNames()
    {
        QDiskAndVolumeInfo root = record("/", "/dev/sda2");
        QDiskAndVolumeInfo usb = record("/media/usb", "/dev/sdb1", true);
        // The name lookups below match against this cached list.
        StorageDeviceManager::instance().setCachedList({root, usb});
        QCOMPARE(StorageDeviceManager::instance().driveDisplayName(QStringLiteral("/media/usb/a/b")), usb.displayName);
        QCOMPARE(StorageDeviceManager::instance().driveDisplayName(QStringLiteral("/media/usb")), usb.displayName);
        QCOMPARE(StorageDeviceManager::instance().driveDisplayName(QStringLiteral("/media/usbx/a")), root.displayName);
        // ".." is resolved before matching, so the path leaves the mount and root names it.
        QCOMPARE(StorageDeviceManager::instance().driveDisplayName(QStringLiteral("/media/usb/../x")), root.displayName);
        // Not listed: the platform names it, with its device's kernel name.
        StorageDeviceManager::instance().setCachedList({});
        // The test folder is on no cached volume, so the platform's name for it is used.
        const QString name = StorageDeviceManager::instance().driveDisplayName(dir_.path());
        QVERIFY2(name.endsWith(QLatin1Char(')')) && !name.contains(QLatin1Char('/')), qPrintable(name));
    }

    // Stopping twice sends one set of figures; without the target's volume record
    // only the scan's own figures go.
    void stopStatistics()
    {
        // Releases any engine left from earlier tests, so the stops meet none.
        StorageDataRecoverMgr::instance()->releaseDataRecovery();
        analytics_.take();
        ScanLog log;
        ScanTargetInfo target;
        target.nodeTypeCode = 3;
        target.name = QStringLiteral("Gone (sdz1)");
        DocumentManager::instance()->resetForScan(target);
        // Two stops, one finish and one set of four sends.
        StorageDataRecoverMgr::instance()->stopScan();
        StorageDataRecoverMgr::instance()->stopScan();
        QVERIFY(QTest::qWaitFor([&] { return log.finishedCount() == 1; }, kHangGuardMs));
        const QStringList sent = analytics_.take();
        // Label1's value changes from run to run, so only its prefix is checked; with no volume
        // record for "sdz1" the volume labels are missing and the set has 4 entries.
        QCOMPARE(sent.size(), 4);
        QVERIFY(sent[0].startsWith(QLatin1String("ScanInformation|ScanStopInfo|Label1|")));
        QCOMPARE(sent.mid(1), (QStringList{"ScanInformation|ScanStopInfo|Label2|0",
                                           "ScanInformation|ScanStopInfo|Label6|0 B",
                                           "ScanInformation|ScanStopInfo|Label7|0"}));
        // A stopped finish carries 1, an empty name and a count of 0.
        QCOMPARE(log.finishes().value(0), (QVariantList{1, "", 0}));
    }

    // A finish without failures sends the completion set; without the target's
    // volume record, only the scan time.
    void completionStatistics()
    {
        StorageDataRecoverMgr::instance()->releaseDataRecovery();
        analytics_.take();
        ScanLog log;
        ScanTargetInfo target;
        target.nodeTypeCode = 3;
        target.name = QStringLiteral("Gone (sdz1)");
        DocumentManager::instance()->resetForScan(target);
        // A finish event with full progress and an empty volume record, sent straight to the
        // model.
        DataRecoveryInfo finish = MakeDataRecoveryInfo(ScanFinished);
        finish.progress = 1.0;
        DocumentManager::instance()->onEngineEvent(QDiskAndVolumeInfo(), finish);
        QVERIFY(QTest::qWaitFor([&] { return log.finishedCount() == 1; }, kHangGuardMs));
        QCOMPARE(log.finishes().value(0), (QVariantList{0, "", 0}));
        const QStringList sent = analytics_.take();
        // One send only, since the volume figures need a record that is not listed.
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].startsWith(QLatin1String("ScanInformation|ScanComplete|Label1|")));
    }

    void deviceStatistics()
    {
        analytics_.take();
        QDiskAndVolumeInfo a = record("/", "/dev/sda1");
        a.category = SolidStateCategory;
        a.fileSystem = QStringLiteral("EXT4");
        a.totalBytes = 1000;
        StorageDeviceManager::instance().setCachedList({a});
        StorageDataRecoverMgr::instance()->sendDiskStatistics();
        StorageDataRecoverMgr::instance()->sendExternalDiskStatistics();
        StorageDataRecoverMgr::instance()->sendSDCardStatistics();
        // Three figures for the one cached disk, then the three counts, one from each call, in
        // call order.
        QCOMPARE(analytics_.take(),
                 (QStringList{"DiskInformation|DiskAll|Label1|EXT4", "DiskInformation|DiskAll|Label2|SSD",
                              "DiskInformation|DiskAll|Label3|1000", "DiskInformation|DiskNum|1|",
                              "DiskInformation|ExternalNum|0|", "DiskInformation|SDNum|0|"}));
    }

    // A volume whose image is emptied between the listing and the scan cannot be
    // read: the scan must end as failed, naming it, never as a success.
    void failedScanIsReportedAsFailed_data()
    {
        QTest::addColumn<bool>("ext4");
        QTest::newRow("FAT32 image") << false;
        QTest::newRow("ext4 image") << true;
    }
    void failedScanIsReportedAsFailed()
    {
        QFETCH(bool, ext4);
        // Removed first, because QFile::copy does not overwrite an existing file.
        const QString copy = dir_.filePath(ext4 ? QStringLiteral("gone-ext4.img") : QStringLiteral("gone-fat.img"));
        QFile::remove(copy);
        QVERIFY(QFile::copy(ext4 ? extImage_ : fatImage_, copy));
        // Listed while the image still holds a filesystem; the truncation that follows leaves the
        // scan reading an empty file.
        const QVector<QDiskAndVolumeInfo> list = listImages({copy});
        QVERIFY(QFile::resize(copy, 0));
        QCOMPARE(list.size(), 1);
        analytics_.take();
        ScanLog log;
        StorageDataRecoverMgr::instance()->startVolumeScan(list[0], Volume);
        QVERIFY(waitForScan(log));
        // The engine object is still made; the failure shows in the finish, which carries 1, the
        // volume's name and 1.
        QCOMPARE(log.inits(), QList<bool>{true});
        QCOMPARE(log.finishes().size(), 1);
        QCOMPARE(log.finishes().value(0), (QVariantList{1, list[0].displayName, 1}));
        const ScanTargetInfo target = StorageDataRecoverMgr::instance()->currentScanTarget();
        // The root bears the name of the folder the volume's files go under.
        QCOMPARE(target.name, foundRoot(list[0]));
        QCOMPARE(int(target.deviceType), int(Volume));
        // The node type code expected for a volume scan target.
        QCOMPARE(int(target.nodeTypeCode), 9);
        QCOMPARE(DocumentInfo::filePath(DocumentManager::instance()->pathTreeRoot()->record), foundRoot(list[0]));
        // A finished scan with a failed volume reports the stop set of figures.
        const QStringList sent = analytics_.take();
        QVERIFY2(sent.value(0).startsWith(QLatin1String("ScanInformation|ScanStopInfo|Label1|")), qPrintable(sent.join(';')));
        // mid(2) skips Label1 and Label2; the rest repeat the volume's own file system and size.
        QCOMPARE(sent.mid(2), (QStringList{"ScanInformation|ScanStopInfo|Label3|" + list[0].fileSystem,
                                           "ScanInformation|ScanStopInfo|Label4|Unknown",
                                           "ScanInformation|ScanStopInfo|Label5|" + QString::number(list[0].totalBytes),
                                           "ScanInformation|ScanStopInfo|Label6|0 B",
                                           "ScanInformation|ScanStopInfo|Label7|0"}));
        StorageDataRecoverMgr::instance()->releaseScanData();
        // The release drops the engine object.
        QVERIFY(!StorageDataRecoverMgr::instance()->hasEngine());
    }

    void wholeDiskAndRecycleBinStart()
    {
        const QVector<QDiskAndVolumeInfo> list = listImages({fatImage_});
        {
            ScanLog log;
            StorageDataRecoverMgr::instance()->startWholeDiskScan(list, WholeDisk);
            QVERIFY(waitForScan(log));
            QCOMPARE(log.inits(), QList<bool>{true});
            // The image counts as an internal disk, so the whole-disk code is 0.
            QCOMPARE(int(StorageDataRecoverMgr::instance()->currentScanTarget().nodeTypeCode), 0);
        }
        {
            ScanLog log;
            StorageDataRecoverMgr::instance()->startRecycleBinScan();
            QVERIFY(waitForScan(log));
            QCOMPARE(log.inits(), QList<bool>{true});
            // The recycle bin start needs no volume list.
            QCOMPARE(StorageDataRecoverMgr::instance()->currentScanTarget().name, QStringLiteral("Recycle Bin"));
        }
        StorageDataRecoverMgr::instance()->releaseScanData();
    }

    // A volume gone between the listing and the start: two reloads, then the failure.
    // The engine ends every scan with an event naming disk 0, volume 0. A scan of
    // the second listed disk must neither take that for an unknown volume nor
    // let it stand in for the scanned one: the log stays free of the empty-record
    // line and the figures and the tree name the disk that was scanned.
    void scanOfTheSecondDiskNamesThatDisk()
    {
        const QString second = dir_.filePath(QStringLiteral("second-disk.img"));
        QFile::remove(second);
        QVERIFY(makeKeptFileImage(second));
        const QVector<QDiskAndVolumeInfo> list = listImages({fatImage_, second});
        QCOMPARE(list.size(), 2);
        const auto scanned = std::find_if(list.begin(), list.end(), [&](const QDiskAndVolumeInfo& r) {
            return r.diskName == second || r.volumePath == second;
        });
        QVERIFY(scanned != list.end());
        // The scan must target a disk other than 0, or the event naming disk 0 could not be told
        // apart from it.
        QVERIFY2(scanned->diskIndex != 0, "the second image must be listed as another disk than 0");

        const QString logFolder = dir_.filePath(QStringLiteral("second-disk-log"));
        // A fresh folder, so the file holds only this test's lines.
        QVERIFY(startAppLog(logFolder));
        analytics_.take();
        ScanLog log;
        StorageDataRecoverMgr::instance()->startVolumeScan(*scanned, Volume);
        QVERIFY(waitForScan(log));
        QCOMPARE(log.finished.value(0), (QVariantList{0, QString(), 0}));
        // Everything logged before this line is in the file once it is.
        const QString marker = QStringLiteral("second disk scan over %1").arg(quintptr(this));
        logInfo(marker);
        QString text;
        QVERIFY(QTest::qWaitFor([&] {
            QFile file(logFolder + QStringLiteral("/AppLog.log"));
            text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return text.contains(marker);
        }, kHangGuardMs));
        QVERIFY2(!text.contains(QLatin1String("Using empty disk info")), qPrintable(text));

        QCOMPARE(StorageDataRecoverMgr::instance()->currentScanTarget().diskIndex, scanned->diskIndex);
        QCOMPARE(DocumentInfo::filePath(DocumentManager::instance()->pathTreeRoot()->record), foundRoot(*scanned));
        const QVector<DocumentInfo*> records = DocumentManager::instance()->allFileRecords();
        QVERIFY(!records.isEmpty());
        // Each file must sit below the scanned volume's root, followed by '/'.
        for (const DocumentInfo* found : records)
            QVERIFY2(DocumentInfo::filePath(found).startsWith(foundRoot(*scanned) + QLatin1Char('/')),
                     qPrintable(DocumentInfo::filePath(found)));
        const QStringList sent = analytics_.take();
        QVERIFY2(sent.value(0).startsWith(QLatin1String("ScanInformation|ScanComplete|Label1|")), qPrintable(sent.join(';')));
        // The completion set for a known volume: file system, disk kind text and total size after
        // the time.
        QCOMPARE(sent.mid(1), (QStringList{"ScanInformation|ScanComplete|Label2|" + scanned->fileSystem,
                                           "ScanInformation|ScanComplete|Label3|" + diskKindText(scanned->category),
                                           "ScanInformation|ScanComplete|Label4|" + QString::number(scanned->totalBytes)}));
        StorageDataRecoverMgr::instance()->releaseScanData();
    }

    void vanishedVolumeRetriesTwice()
    {
        // The list comes from the real engine; then the cache is emptied and the lister made to
        // return nothing, so every reload the bridge makes finds no volume.
        const QVector<QDiskAndVolumeInfo> list = listImages({fatImage_});
        StorageDeviceManager::instance().setCachedList({});
        std::atomic<int> listings{0};
        StorageDeviceManager::instance().setLister([&] {
            ++listings;
            return std::vector<DiskAndVolumeInfo>{};
        });
        ScanLog log;
        StorageDataRecoverMgr::instance()->startVolumeScan(list[0], Volume);
        QVERIFY(StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs));
        // The lister is restored before the checks, so a failing QCOMPARE cannot leave it for
        // later tests.
        StorageDeviceManager::instance().setLister({});
        // Two reloads, then a failed init and no finish signal.
        QCOMPARE(listings.load(), 2);
        QCOMPARE(log.inits(), QList<bool>{false});
        QCOMPARE(log.finishedCount(), 0);
    }

    // A volume the engine cannot open holds the engine object's creation for
    // its three attempts, five seconds apart. A stop asked meanwhile used to
    // be dropped (the bridge's lock was taken): the other volumes were then
    // scanned to the end behind a page that showed the scan stopped.
    void stopDuringEngineCreationReachesTheEngine()
    {
        const QString image = dir_.filePath(QStringLiteral("stop.img"));
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"));
        QVERIFY(makeKeptFileImage(image));
        StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
        ScanLog log;
        CreationHold hold;
        QVERIFY(startBehindAVanishedVolume(image, hold));
        // The stop is asked while the starter is parked in the creation hook; the release lets it
        // go on and find the stop.
        bridge->stopScan();
        hold.release();
        QVERIFY(bridge->waitForStarters(kHangGuardMs));
        QVERIFY(DocumentManager::instance()->waitForIdle(kHangGuardMs));
        QCOMPARE(log.inits(), QList<bool>{true});
        int total = 0;
        modelFiles(QString(), &total);
        // No file reached the model, so the volumes were never scanned.
        QCOMPARE(total, 0);
        bridge->releaseScanData();
    }

    // A pause asked while the engine object is being built used to be skipped
    // the same way, and the engine's own start clears a pause handed to it
    // before its run: the volumes were scanned behind a page that showed the
    // scan paused. The run now waits for the resume.
    void pauseDuringEngineCreationHoldsTheRun()
    {
        const QString image = dir_.filePath(QStringLiteral("pause.img"));
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"));
        QVERIFY(makeKeptFileImage(image));
        StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
        AppLogLines appLog(dir_.filePath(QStringLiteral("pause-during-creation-log")));
        QVERIFY(appLog.started());
        ScanLog log;
        CreationHold hold;
        QVERIFY(startBehindAVanishedVolume(image, hold));
        // Asked while the starter is still parked in creation, before the engine object exists.
        bridge->pauseScan();
        hold.release();
        // Built and not scanning: the starter has taken its hold, and nothing lets the run through until the resume.
        QVERIFY(appLog.waitFor(heldBeforeRun));
        // The engine object is built but held before its run.
        QVERIFY(bridge->hasEngine());
        QCOMPARE(hold.runsLetThrough(), 0);
        // The resume lets exactly one run through, and the scan then finishes normally.
        bridge->resumeScan();
        QVERIFY(waitForScan(log));
        QCOMPARE(hold.runsLetThrough(), 1);
        QCOMPARE(log.inits(), QList<bool>{true});
        int total = 0;
        // kept.txt is matched case-insensitively, anywhere in the path.
        QVERIFY(!modelFiles(QString(), &total).keys().filter(QStringLiteral("kept.txt"), Qt::CaseInsensitive).isEmpty());
        bridge->releaseScanData();
    }

    // A pause in the start's settling delay (the engine object exists, its run
    // has not begun) holds the run too, and a stop ends the hold at once.
    void pauseBeforeTheRunThenStop()
    {
        const QString image = dir_.filePath(QStringLiteral("held.img"));
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"));
        QVERIFY(makeKeptFileImage(image));
        const QVector<QDiskAndVolumeInfo> list = listImages({image});
        StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
        AppLogLines appLog(dir_.filePath(QStringLiteral("pause-before-run-log")));
        QVERIFY(appLog.started());
        std::atomic<int> runsLetThrough{0};
        StorageDataRecoverMgr::TestHooks hooks;
        hooks.beforeRun = [&] { ++runsLetThrough; };
        // Only beforeRun is hooked, so creation runs freely and only the count of runs is watched.
        bridge->setTestHooks(hooks);
        // The starter announces the engine object after the settling delay and
        // before the run: held there until the pause is asked, the pause lands
        // in that stretch however slow the machine.
        TestSupport::Handshake announcement;
        // initCfgFinished is emitted by the starter after the engine object exists; Arrive parks
        // it here until the pause has been asked.
        const auto connection = QObject::connect(bridge, &StorageDataRecoverMgr::initCfgFinished,
                                                 [&](bool) { announcement.Arrive(); });
        // On every exit: disconnect, release a starter that may still be parked, and clear the
        // hooks.
        const auto unhook = qScopeGuard([&] {
            QObject::disconnect(connection);
            announcement.Release();
            bridge->setTestHooks({});
        });
        ScanLog log;
        bridge->startVolumeScan(list[0], Volume);
        QVERIFY(QTest::qWaitFor([&] { return announcement.Arrived(); }, kHangGuardMs));
        QVERIFY(bridge->hasEngine());
        // Lands while the starter is parked between the announcement and the run.
        bridge->pauseScan();
        announcement.Release();
        QVERIFY(appLog.waitFor(heldBeforeRun));
        QCOMPARE(runsLetThrough.load(), 0);
        QCOMPARE(log.inits(), QList<bool>{true});
        // The stop, asked during the hold, ends it.
        bridge->stopScan();
        QVERIFY(bridge->waitForStarters(kHangGuardMs));
        // The stop ended the hold without letting the run through.
        QCOMPARE(runsLetThrough.load(), 0);
        QVERIFY(DocumentManager::instance()->waitForIdle(kHangGuardMs));
        int total = 0;
        modelFiles(QString(), &total);
        QCOMPARE(total, 0);
        bridge->releaseScanData();
    }

    // A stop that lands after the run was let through but before the engine's
    // run has begun used to be cleared by the engine's own start, and the
    // volume was scanned to its end. The starter is held at that very point
    // while the stop is asked: the engine's run now ends stopped (its volume
    // fails with 14), whichever engine event comes first. A stop asked before
    // the check keeps the run from beginning at all.
    void stopAsTheRunBeginsEndsTheScan_data()
    {
        QTest::addColumn<bool>("betweenCheckAndRun");
        QTest::newRow("between the check and the engine's start") << true;
        QTest::newRow("with no hold (the scan runs to its end)") << false;
    }
    void stopAsTheRunBeginsEndsTheScan()
    {
        QFETCH(bool, betweenCheckAndRun);
        const QString image = dir_.filePath(QStringLiteral("race.img"));
        QFile::remove(image);
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"));
        QVERIFY(makeKeptFileImage(image));
        const QVector<QDiskAndVolumeInfo> list = listImages({image});
        QCOMPARE(list.size(), 1);
        StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
        // A two-way handshake: the hook sets held and waits for released, while the test waits for
        // held, stops, then sets released.
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false, released = false;
        QList<int> stopCodes;
        int finishedEvents = 0;
        StorageDataRecoverMgr::TestHooks hooks;
        // Only the hold row blocks the starter; the other row lets it run straight on.
        if (betweenCheckAndRun)
            hooks.beforeRun = [&] {
                std::unique_lock lock(mutex);
                held = true;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
            };
        // Engine events arrive on another thread, hence the lock; failure codes and finish events
        // are counted apart.
        hooks.onEngineEvent = [&](const DataRecoveryInfo& info) {
            std::lock_guard lock(mutex);
            if (info.kind == ScanFailed)
                stopCodes.append(int(info.errorCode));
            finishedEvents += info.kind == ScanFinished;
        };
        bridge->setTestHooks(hooks);
        const auto unhook = qScopeGuard([bridge] { bridge->setTestHooks({}); });
        ScanLog log;
        bridge->startVolumeScan(list[0], Volume);
        if (betweenCheckAndRun) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return held; });
            }
            // The stop lands while the starter sits between its check and the engine's start.
            bridge->stopScan();
            {
                std::lock_guard lock(mutex);
                released = true;
            }
            changed.notify_all();
        }
        QVERIFY(bridge->waitForStarters(kHangGuardMs));
        QVERIFY(DocumentManager::instance()->waitForIdle(kHangGuardMs));
        // Cleared before the checks; the guard also covers early exits.
        bridge->setTestHooks({});
        // One finish in both rows; only the held row also has a volume failure, code 14.
        QCOMPARE(finishedEvents, 1);
        QCOMPARE(stopCodes, betweenCheckAndRun ? QList<int>{14} : QList<int>{});
        bridge->releaseScanData();
    }

    void emptyPathListFailsAtOnce()
    {
        ScanLog log;
        // An empty path list ends with a failed init as soon as the starter runs.
        StorageDataRecoverMgr::instance()->startPathScan({}, Folder);
        QVERIFY(StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs));
        QCOMPARE(log.inits(), QList<bool>{false});
    }

    void recoveryWithoutEngineAnswers17()
    {
        // With no engine, both recovery calls answer 17.
        StorageDataRecoverMgr::instance()->releaseDataRecovery();
        DataRecoveryInfo item = MakeDataRecoveryInfo(NtfsFile);
        char buffer[16];
        size_t size = sizeof buffer;
        QCOMPARE(StorageDataRecoverMgr::instance()->recoverToMemory(buffer, &size, item), 17);
        QCOMPARE(StorageDataRecoverMgr::instance()->recoverData(dir_.path(), item), 17);
    }

    // A second start without a release stops and releases the first engine object;
    // a release while another thread loops on memory reads frees nothing under it.
    void secondStartAndReleaseUnderReads()
    {
        const QVector<QDiskAndVolumeInfo> list = listImages({fatImage_});
        {
            ScanLog log;
            StorageDataRecoverMgr::instance()->startVolumeScan(list[0], Volume);
            // Two starts back to back without a release in between.
            StorageDataRecoverMgr::instance()->startVolumeScan(list[0], Volume);
            // The second start releases the first engine object (its finish may
            // be dropped with its data); the second scan finishes.
            QVERIFY(StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs));
            QVERIFY(waitForScan(log));
            // Both starts report a successful init, and an engine object remains afterwards.
            QCOMPARE(log.inits(), (QList<bool>{true, true}));
            QVERIFY(StorageDataRecoverMgr::instance()->hasEngine());
        }
        std::atomic<bool> done{false};
        std::atomic<int> reads{0};
        // Keeps reading into memory through the bridge while the main thread releases the engine;
        // the item describes a single 512-byte run in a file named x.txt.
        std::thread thumbnails([&] {
            DataRecoveryInfo item = MakeDataRecoveryInfo(Fat32File);
            const DataRun run{0, 512};
            // Points at a local that lives for the whole thread body, so every read sees it.
            item.runs = &run;
            item.runCount = 1;
            item.fileSize = 512;
            item.path = "x.txt";
            item.pathLength = 5;
            std::vector<char> buffer(512);
            while (!done.load()) {
                size_t size = buffer.size();
                StorageDataRecoverMgr::instance()->recoverToMemory(buffer.data(), &size, item);
                ++reads;
            }
        });
        // More than 20 reads means the thread is inside its loop when the release comes.
        QVERIFY(QTest::qWaitFor([&] { return reads.load() > 20; }, kHangGuardMs));
        StorageDataRecoverMgr::instance()->releaseScanData();
        QVERIFY(!StorageDataRecoverMgr::instance()->hasEngine());
        // The thread is stopped only after the release, so reads keep coming throughout it.
        done = true;
        thumbnails.join();
    }

    // A folder on an NTFS image attached with losetup and mounted with ntfs-3g,
    // listed with the machine's own disks: the row goes to that volume alone.
    void folderScanOnAMountedImage()
    {
        TestMounts::MountedNtfsImage ntfs(dir_.filePath(QStringLiteral("ntfs.img")), dir_.filePath(QStringLiteral("mnt")),
                                          32 * 1024 * 1024);
        // Skips when the image cannot be attached and mounted.
        SKIP_UNLESS_MOUNTED(ntfs);
        const QString mount = ntfs.point(), loop = ntfs.loop();
        QDir(mount).mkpath(QStringLiteral("photos"));

        // Clearing both variables lets the listing show the machine's own disks next to the mount.
        qunsetenv("VELMORA_IMAGES_ONLY");
        qunsetenv("VELMORA_DISK_IMAGES");
        const QVector<QDiskAndVolumeInfo> list = StorageDeviceManager::instance().refreshDiskList();
        // The listing may show either the mount path or its canonical form, so both are matched.
        const QString canonical = QFileInfo(mount).canonicalFilePath();
        const auto found = std::find_if(list.begin(), list.end(), [&](const QDiskAndVolumeInfo& r) {
            return r.volumeLetter == mount || r.volumeLetter == canonical;
        });
        QVERIFY2(found != list.end(), "the listing does not show the ntfs-3g mount");
        // The mount has no label, so the loop device's name goes in the bracket.
        QCOMPARE(found->displayName, QStringLiteral("Local Drives (%1)").arg(QFileInfo(loop).fileName()));
        const QString folder = found->volumeLetter + QStringLiteral("/photos");
        ScanLog log;
        StorageDataRecoverMgr::instance()->startPathScan({folder}, Folder);
        QVERIFY(waitForScan(log));
        QCOMPARE(log.inits(), QList<bool>{true});
        const DiskVolumeHash map = StorageDataRecoverMgr::instance()->diskVolumeHash();
        // One volume in the hash: the folder's row went to that volume alone.
        QCOMPARE(map.size(), 1);
        QCOMPARE(map.begin()->volumeLetter, found->volumeLetter);
        const ScanTargetInfo target = StorageDataRecoverMgr::instance()->currentScanTarget();
        QCOMPARE(target.name, QStringLiteral("photos"));
        // The folder's name with the folder code.
        QCOMPARE(int(target.nodeTypeCode), 16);
        StorageDataRecoverMgr::instance()->releaseScanData();
    }

    // Files written on an ntfs-3g mount and some deleted: the model holds what
    // The Sleuth Kit's fls lists (names, deleted flags, sizes), once in each tree.
    void ntfsScanAgreesWithFls()
    {
        const QString image = dir_.filePath(QStringLiteral("files.ntfs"));
        REQUIRE_TOOLS(QStringLiteral("fls"));
        bool failed = false;
        const QString why = makeNtfsImage(image, &failed);
        if (!why.isEmpty())
            SKIP_OR_FAIL(failed, why);
        bool flsRan = false;
        // Offset 0: the image is a bare volume with no partition table.
        const QMap<QString, QPair<bool, qint64>> expected = flsFiles(image, 0, &flsRan);
        QVERIFY(flsRan);
        // Sanity check that fls itself sees gone.txt as deleted.
        QVERIFY(expected.contains(QStringLiteral("gone.txt")));
        QVERIFY(expected.value(QStringLiteral("gone.txt")).first);

        const QVector<QDiskAndVolumeInfo> list = listImages({image});
        QCOMPARE(list.size(), 1);
        QString lastCount;
        std::mutex countMutex;
        // Emitted from the model's thread, hence the lock around lastCount.
        const auto connection = QObject::connect(DocumentManager::instance(), &DocumentManager::fileProgressUpdated,
                                                 [&](const QString& count, const QString&) {
                                                     std::lock_guard lock(countMutex);
                                                     lastCount = count;
                                                 });
        ScanLog log;
        StorageDataRecoverMgr::instance()->startVolumeScan(list[0], Volume);
        QVERIFY(waitForScan(log));
        QObject::disconnect(connection);

        int total = 0;
        // Names, deleted marks and sizes must match fls exactly.
        QCOMPARE(modelFiles(foundRoot(list[0]) + QLatin1Char('/'), &total), expected);
        QCOMPARE(int(DocumentManager::instance()->pathTreeRoot()->fileCount), total);
        // Both roots count every record once.
        QCOMPARE(int(DocumentManager::instance()->typeTreeRoot()->fileCount), total);
        {
            std::lock_guard lock(countMutex);
            // The last progress text equals the total in the locale's number format.
            QCOMPARE(lastCount, QLocale().toString(total));
        }
        // The folder with non-ASCII characters exists in the folder tree.
        QVERIFY(DocumentManager::instance()->findFolderNode(
            QString::fromUtf8("%1/Ünïcode folder").arg(foundRoot(list[0]))));
        StorageDataRecoverMgr::instance()->releaseScanData();
    }

    // An MBR disk holding the NTFS volume and a FAT32 one, scanned whole: the
    // NTFS files sit under their volume's display-name folder, as fls lists them.
    void wholeDiskScanOfAPartitionedImage()
    {
        const QString ntfs = dir_.filePath(QStringLiteral("part.ntfs"));
        REQUIRE_TOOLS(QStringLiteral("fls"), QStringLiteral("sfdisk"));
        bool failed = false;
        const QString why = makeNtfsImage(ntfs, &failed);
        if (!why.isEmpty())
            SKIP_OR_FAIL(failed, why);
        const QString fat = dir_.filePath(QStringLiteral("part.fat"));
        // 40960 KiB, which is 81920 sectors, the size of the second partition.
        QVERIFY(run(QStringLiteral("mkfs.fat"), {"-F", "32", "-C", fat, "40960"}));
        const QString disk = dir_.filePath(QStringLiteral("disk.img"));
        QFile file(disk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 80 MiB holds both partitions, which end at sector 67584 + 81920 = 149504, or 73 MiB.
        QVERIFY(file.resize(80 * 1024 * 1024));
        file.close();
        QProcess sfdisk;
        sfdisk.start(QStringLiteral("sfdisk"), {"-q", disk});
        QVERIFY(sfdisk.waitForStarted());
        // Partition 1 starts at sector 2048 with 65536 sectors, the 32 MiB NTFS image; partition 2
        // starts right after it at 2048 + 65536 = 67584. Types 7 and c are the MBR ids for NTFS
        // and FAT32 (LBA).
        sfdisk.write("label: dos\nstart=2048, size=65536, type=7\nstart=67584, size=81920, type=c\n");
        sfdisk.closeWriteChannel();
        QVERIFY(sfdisk.waitForFinished(kHangGuardMs) && sfdisk.exitStatus() == QProcess::NormalExit && sfdisk.exitCode() == 0);
        // seek counts 512-byte blocks, so each image lands at its partition's first sector;
        // notrunc keeps the rest of the disk.
        QVERIFY(run(QStringLiteral("dd"), {"if=" + ntfs, "of=" + disk, "bs=512", "seek=2048", "conv=notrunc", "status=none"}));
        QVERIFY(run(QStringLiteral("dd"), {"if=" + fat, "of=" + disk, "bs=512", "seek=67584", "conv=notrunc", "status=none"}));
        bool flsRan = false;
        // The offset points fls at the NTFS partition only.
        const QMap<QString, QPair<bool, qint64>> expected = flsFiles(disk, 2048, &flsRan);
        QVERIFY(flsRan);

        const QVector<QDiskAndVolumeInfo> list = listImages({disk});
        // One listed volume per partition.
        QCOMPARE(list.size(), 2);
        const auto ntfsVolume = std::find_if(list.begin(), list.end(), [](const QDiskAndVolumeInfo& r) {
            return r.fileSystem == QLatin1String("NTFS");
        });
        QVERIFY(ntfsVolume != list.end());
        ScanLog log;
        StorageDataRecoverMgr::instance()->startWholeDiskScan(list, WholeDisk);
        QVERIFY(waitForScan(log));
        QCOMPARE(log.inits(), QList<bool>{true});
        int total = 0;
        // A whole disk scan adds the volume's display-name folder under the disk root.
        const QString prefix = foundRoot(*ntfsVolume) + QLatin1Char('/') + ntfsVolume->displayName + QLatin1Char('/');
        QCOMPARE(modelFiles(prefix, &total), expected);
        FileTreeNode* folder = DocumentManager::instance()->findFolderNode(prefix.chopped(1));
        QVERIFY(folder);
        // The node type code for the volume folder.
        QCOMPARE(int(folder->record->typeCode), 9);
        StorageDataRecoverMgr::instance()->releaseScanData();
    }

    // Started through pkexec, the export runs as root for the user who asked. That
    // user swaps the folder their first file went into for a link to a folder
    // only root may write, between that file and the next: nothing is created
    // there, the next file lands inside the export folder whole, and everything
    // the export made is theirs.
    void linkSwappedInDuringAnExportLeadsNowhere()
    {
        if (getuid() != 0)
            SKIP_OR_FAIL(false, QStringLiteral("needs root to act for another user"));
        const struct passwd* nobody = getpwnam("nobody");
        QVERIFY2(nobody, "no account nobody");
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"), QStringLiteral("mmd"));
        // A folder every user may enter: the user's own below it, root's beside it.
        QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/link-swap-XXXXXX"));
        QVERIFY(shared.isValid());
        // Owner rwx, group and others r-x: every user may enter the folder, but only root may
        // create entries in it.
        QVERIFY(QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                         | QFile::ExeGroup));
        const QString users = shared.filePath(QStringLiteral("users"));
        const QString outside = shared.filePath(QStringLiteral("root-only"));
        QVERIFY(QDir().mkpath(users) && QDir().mkpath(outside));
        // The user's folder belongs to nobody; root-only stays root's.
        QCOMPARE(chown(QFile::encodeName(users).constData(), nobody->pw_uid, nobody->pw_gid), 0);

        const QString image = dir_.filePath(QStringLiteral("swap.img"));
        QVERIFY(run(QStringLiteral("mkfs.fat"), {"-F", "32", "-C", image, "40000"}));
        QVERIFY(run(QStringLiteral("mmd"), {"-i", image, "::/DIR"}));
        QMap<QString, QByteArray> written;
        for (const QString& name : {QStringLiteral("one.txt"), QStringLiteral("two.txt"), QStringLiteral("three.txt")}) {
            // Each file is its name and a space repeated 3000 times, for example "one.txt " × 3000
            // = 24000 bytes, so a file in the wrong place shows.
            const QByteArray bytes = (name.toUtf8() + QByteArrayLiteral(" ")).repeated(3000);
            QFile local(dir_.filePath(name));
            QVERIFY(local.open(QIODevice::WriteOnly) && local.write(bytes) == bytes.size());
            local.close();
            QVERIFY(run(QStringLiteral("mcopy"), {"-i", image, local.fileName(), QStringLiteral("::/DIR/") + name}));
            written.insert(name, bytes);
        }
        const QVector<QDiskAndVolumeInfo> list = listImages({image});
        QCOMPARE(list.size(), 1);
        ScanLog log;
        StorageDataRecoverMgr::instance()->startVolumeScan(list[0], Volume);
        QVERIFY(waitForScan(log));
        DocumentManager* model = DocumentManager::instance();
        QVector<DocumentInfo*> files;
        for (DocumentInfo* record : model->allFileRecords()) {
            if (written.contains(QFileInfo(DocumentInfo::filePath(record)).fileName()))
                files.append(record);
        }
        QCOMPARE(files.size(), 3);
        // Only the three written files stay checked.
        model->setAllCheckStates(model->allFileRecords(), Qt::Unchecked, false, false);
        model->setAllCheckStates(files, Qt::Checked, false, false);

        const QString exportFolder = users + QStringLiteral("/Ostrel_260101_101010");
        std::atomic<int> calls{0};
        QString swapped;
        // One writer makes the calls sequential, so the second call comes only after the first
        // file is written.
        model->setExportWriterCount(1);
        model->setRecoverFunction([&](const QString& folder, const DataRecoveryInfo& info) {
            const QString path = folder + QLatin1Char('/') + QString::fromUtf8(info.path, int(info.pathLength));
            // On the writer's thread, which acts for the user: as they would, between two files.
            if (++calls == 2) {
                const QString parent = QFileInfo(path).path();
                swapped = parent;
                if (::rename(QFile::encodeName(parent).constData(), QFile::encodeName(parent + ".moved").constData()) != 0
                    || ::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(parent).constData()) != 0)
                    swapped.clear();
            }
            // Each file is still written by the bridge, with the folder the model passed.
            return StorageDataRecoverMgr::instance()->recoverData(folder, info);
        });
        // pkexec passes the caller's uid this way, and the export acts for that user.
        qputenv("PKEXEC_UID", QByteArray::number(nobody->pw_uid));
        QList<QVariantList> outcomes;
        const auto connection = QObject::connect(
            model, &DocumentManager::recoveryCompleted, model,
            [&](int type, const QString&, int count, const NotWholeFiles& notWhole, int notHandedOver) {
                outcomes.append({type, count, int(notWhole.size()), notHandedOver});
            },
            Qt::DirectConnection);
        // Runs on every exit, including early returns from failed checks.
        const auto restore = qScopeGuard([&] {
            qunsetenv("PKEXEC_UID");
            QObject::disconnect(connection);
            model->setRecoverFunction({});
            model->setExportWriterCount(0);
        });
        model->exportAllDocumentsToDisk(exportFolder, false);
        QVERIFY(model->waitForIdle(kHangGuardMs));
        QCOMPARE(calls.load(), 3);
        QVERIFY2(!swapped.isEmpty(), "the user could not swap the folder");

        // Nothing was created through the link.
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList());
        // Every file once, whole, inside the export folder; every entry the user's.
        QMap<QString, int> found;
        QDirIterator it(exportFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat status {};
            // lstat checks a link itself, not its target, so a link made by root would show.
            QCOMPARE(lstat(QFile::encodeName(path).constData(), &status), 0);
            QVERIFY2(status.st_uid == nobody->pw_uid, qPrintable(path));
            if (!S_ISREG(status.st_mode))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), written.value(it.fileName()));
            ++found[it.fileName()];
        }
        QCOMPARE(found, (QMap<QString, int>{{"one.txt", 1}, {"two.txt", 1}, {"three.txt", 1}}));
        // One completion, with zeros in all four fields.
        QCOMPARE(outcomes, (QList<QVariantList>{{0, 0, 0, 0}}));
        StorageDataRecoverMgr::instance()->releaseScanData();
    }

    // Quit while an export keeps asking for files: the stop ends it, the model's
    // thread leaves, and only then is the engine released. Runs last: it ends the model.
    void quitDuringExport()
    {
        const QVector<QDiskAndVolumeInfo> list = listImages({fatImage_});
        ScanLog log;
        StorageDataRecoverMgr::instance()->startVolumeScan(list[0], Volume);
        QVERIFY(waitForScan(log));
        std::atomic<int> calls{0};
        // Runs on the model's thread as an export task and loops until the model reports that a
        // stop was asked.
        DocumentManager::instance()->postTask(DocumentManager::DataExport, [&] {
            DataRecoveryInfo item = MakeDataRecoveryInfo(Fat32File);
            // One run of 1 << 20 = 1 MiB.
            const DataRun run{0, 1 << 20};
            item.runs = &run;
            item.runCount = 1;
            item.fileSize = 1 << 20;
            item.path = "big.bin";
            item.pathLength = 7;
            while (!DocumentManager::instance()->stopRecoveryRequested()) {
                StorageDataRecoverMgr::instance()->recoverData(dir_.filePath(QStringLiteral("out")), item);
                ++calls;
            }
        });
        // More than 3 calls means the loop is running when the quit begins.
        QVERIFY(QTest::qWaitFor([&] { return calls.load() > 3; }, kHangGuardMs));
        // The order matters: stop the engine's work, let shutdown end the model's thread, and only
        // then release the engine, so no recoverData runs on a released engine.
        StorageDataRecoverMgr::instance()->stopEngineWork();
        DocumentManager::instance()->shutdown();
        QVERIFY(DocumentManager::instance()->isFinished());
        StorageDataRecoverMgr::instance()->releaseDataRecovery();
        QVERIFY(!StorageDataRecoverMgr::instance()->hasEngine());
    }
};

// No widgets are made, so the test runs without a display.
QTEST_GUILESS_MAIN(BridgeEngineTest)
#include "BridgeEngineTest.moc"
