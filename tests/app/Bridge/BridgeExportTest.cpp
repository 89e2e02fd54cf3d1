// The export through a fake engine call: the request records, the order and
// selection of files, the outcome of every result code, stops and stale records.
#include "DocumentManager.h"
#include "HangGuard.h"
#include "ModelTestSupport.h"
#include "NodeTypeCode.h"
#include "RecoveryFailureTable.h"
#include "RefusedFilesText.h"
#include "SourceDevicePresence.h"

#include "NameTable.h"
#include "support/Handshake.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <thread>

using namespace ModelTest;

namespace {

struct Call {
    QString folder;
    QString path;
    DataRecoveryInfo info;
    std::vector<DataRun> runs;
};

// Captures engine calls and the export's signals, answering each path with a code.
class FakeEngine {
public:
    explicit FakeEngine(DocumentManager* manager) : manager_(manager)
    {
        manager->setRecoverFunction([this](const QString& folder, const DataRecoveryInfo& info) {
            std::unique_lock lock(mutex_);
            Call call{folder, QString::fromUtf8(info.path), info, {}};
            threads_.insert(std::this_thread::get_id());
            for (int i = 0; i < info.runCount; ++i)
                call.runs.push_back(info.runs[i]);
            calls_.append(call);
            sequence_.push_back({true, std::this_thread::get_id(), call.path});
            if (onCall)
                onCall(calls_.size());
            const int code = codes.value(call.path, 0);
            lock.unlock();
            if (during)
                during(call.path);
            return code;
        });
        // Volume 5's disk is gone; every other one is still there.
        manager->setSourceGoneCheck([](quint64 key) { return (key & 0xFFFFFFFF) == 5; });
        QObject::connect(manager, &DocumentManager::recoveryCompleted, manager,
                         [this](int type, const QString& text, int count, const NotWholeFiles& files, int notHandedOver,
                                qulonglong written) {
                             std::lock_guard lock(mutex_);
                             completed_.append({type, text, count});
                             notHandedOver_.append(notHandedOver);
                             written_.append(written);
                             incomplete_.append(int(files.size()));
                             QMap<QString, int> named;
                             for (const NotWholeFile& file : files)
                                 named.insert(file.path, file.dataState);
                             notWhole_.append(named);
                         }, Qt::DirectConnection);
        QObject::connect(manager, &DocumentManager::fileRecoveryProgress, manager,
                         [this](const QString& path, qulonglong index, qulonglong total) {
                             std::lock_guard lock(mutex_);
                             progress_.append({path, index, total});
                             sequence_.push_back({false, std::this_thread::get_id(), path});
                         }, Qt::DirectConnection);
        QObject::connect(manager, &DocumentManager::overallRecoveryProgress, manager, [this](int percent) {
                             std::lock_guard lock(mutex_);
                             percents_.append(percent);
                         }, Qt::DirectConnection);
    }
    ~FakeEngine() { manager_->setRecoverFunction({}); }

    QHash<QString, int> codes;
    std::function<void(int)> onCall;
    // Runs on the writer's thread after the call was noted, with no lock held.
    std::function<void(const QString& path)> during;

    // Engine calls and file names shown, in the order they happened, with their threads.
    struct Step {
        bool call;
        std::thread::id thread;
        QString path;
    };
    std::vector<Step> sequence()
    {
        std::lock_guard lock(mutex_);
        return sequence_;
    }
    QList<int> percents()
    {
        std::lock_guard lock(mutex_);
        return percents_;
    }

    QList<Call> calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    QStringList calledPaths()
    {
        QStringList paths;
        for (const Call& call : calls())
            paths.append(call.path);
        return paths;
    }
    QList<QVariantList> completed()
    {
        std::lock_guard lock(mutex_);
        return completed_;
    }
    QList<QVariantList> progress()
    {
        std::lock_guard lock(mutex_);
        return progress_;
    }
    QList<int> notHandedOverCounts()
    {
        std::lock_guard lock(mutex_);
        return notHandedOver_;
    }
    QList<qulonglong> writtenCounts()
    {
        std::lock_guard lock(mutex_);
        return written_;
    }
    QList<int> incompleteCounts()
    {
        std::lock_guard lock(mutex_);
        return incomplete_;
    }
    // Per run: path below the export folder -> data state of each file that is not whole.
    QList<QMap<QString, int>> notWhole()
    {
        std::lock_guard lock(mutex_);
        return notWhole_;
    }

    size_t threadCount()
    {
        std::lock_guard lock(mutex_);
        return threads_.size();
    }

private:
    DocumentManager* manager_;
    std::mutex mutex_;
    std::set<std::thread::id> threads_;
    QList<Call> calls_;
    QList<QVariantList> completed_;
    QList<QVariantList> progress_;
    QList<int> incomplete_;
    QList<int> notHandedOver_;
    QList<qulonglong> written_;
    QList<QMap<QString, int>> notWhole_;
    std::vector<Step> sequence_;
    QList<int> percents_;
};

std::unique_ptr<DocumentManager> newManager(const ScanTargetInfo& target = volumeTarget())
{
    auto manager = std::make_unique<DocumentManager>();
    manager->resetForScan(target);
    manager->setVolumeNameResolver([](quint64 key, const QString&) {
        // Volume 9 is not in the cache any more.
        return (key & 0xFFFFFFFF) == 9 ? QString() : QStringLiteral("Vol%1").arg(key & 0xFFFFFFFF);
    });
    return manager;
}

FoundFile onVolume(const std::string& path, quint8 volume)
{
    FoundFile f;
    f.path = path;
    f.volume = volume;
    return f;
}

void checkAll(DocumentManager* manager)
{
    manager->setAllCheckStates(manager->allFileRecords(), Qt::Checked, false, false);
}

QVariantList outcome(int type, const QString& text, int count)
{
    return {type, text, count};
}

// The line of files the export folder "/out" refused.
QString folderChanged(int files)
{
    return QStringLiteral("Files not written: %1. The export folder /out changed while files were written into it "
                          "(it was moved, replaced, or its permissions changed). Check the folder, then export the "
                          "missing files again.")
        .arg(files);
}

QString damaged(const QString& volume)
{
    return volume + QStringLiteral(": the file system is damaged, or stores files in a form this program does not "
                                   "read (such as compression); those files cannot be recovered.");
}

// The paths grouped by folder, each folder's in the order given: the writers
// keep each folder's order, not the order between folders.
QStringList inFolderOrder(QStringList paths)
{
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return a.left(a.lastIndexOf(QLatin1Char('/'))) < b.left(b.lastIndexOf(QLatin1Char('/')));
    });
    return paths;
}

// folders x files found on volume 0, "\d<folder>\f<file>.bin", all checked.
void addFolders(DocumentManager* manager, int folders, int files)
{
    for (int i = 0; i < folders * files; ++i)
        manager->onEngineEvent(mountedVolume(),
                               onVolume(QStringLiteral("\\d%1\\f%2.bin").arg(i % folders).arg(i).toStdString(), 0)
                                   .info());
    QVERIFY(manager->waitForIdle(kHangGuardMs));
    checkAll(manager);
}

} // namespace

class BridgeExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fillNameTable(); }

    void nothingCheckedWritesNothingAndSucceeds()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        manager->onEngineEvent(mountedVolume(), onVolume("\\a.txt", 0).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QVERIFY(engine.calls().isEmpty());
        QCOMPARE(engine.completed(), QList<QVariantList>{outcome(0, "", 0)});
    }

    // Rows: (path, volume, engine code) in the order the files reach the engine.
    void resultCodes_data()
    {
        QTest::addColumn<QVariantList>("files");
        QTest::addColumn<QVariantList>("expected");
        QTest::addColumn<int>("calls");
        auto row = [](const char* p, int volume, int code) { return QVariantList{p, volume, code}; };
        QTest::newRow("all written") << QVariantList{row("\\a.txt", 1, 0), row("\\b.txt", 2, 0)}
                                     << outcome(0, "", 0) << 2;
        QTest::newRow("10 then 8 on one volume") << QVariantList{row("\\a.txt", 1, 10), row("\\b.txt", 1, 8)}
                                                 << outcome(1, "Vol1", 1) << 2;
        QTest::newRow("8 then 10 on two volumes, last decides: the target is full")
            << QVariantList{row("\\a.txt", 2, 8), row("\\b.txt", 1, 10)} << outcome(3, "Vol1, Vol2", 2) << 2;
        QTest::newRow("10 then 9: the target went away")
            << QVariantList{row("\\a.txt", 1, 10), row("\\b.txt", 2, 9)} << outcome(2, "Vol1, Vol2", 2) << 2;
        QTest::newRow("target codes") << QVariantList{row("\\a.txt", 1, 9), row("\\b.txt", 2, 11), row("\\c.txt", 3, 13)}
                                      << outcome(2, "Vol1, Vol2, Vol3", 3) << 3;
        // Codes without a disk meaning still mean the file was not written, and
        // say their own cause: no disconnection.
        QTest::newRow("no engine (17)")
            << QVariantList{row("\\a.txt", 1, 17)}
            << outcome(4, "Vol1: this file system cannot be read this way. Scan the whole disk instead.", 1) << 1;
        // A read error (7) on a disk still there is the file's, not the disk's.
        // A file system error (12) is the export folder refusing the file (it was
        // swapped for a link, moved or made read-only): said with the folder and
        // the files not written, never as a failure of the source volume.
        QTest::newRow("read error (7) on a present disk, and 12")
            << QVariantList{row("\\a.txt", 1, 7), row("\\b.txt", 2, 12)} << outcome(5, folderChanged(1), 0) << 2;
        QTest::newRow("12 on every file of two volumes")
            << QVariantList{row("\\a.txt", 1, 12), row("\\b.txt", 1, 12), row("\\c.txt", 2, 12)}
            << outcome(5, folderChanged(3), 0) << 3;
        // Each volume under its own cause: the lost disk named on the first line,
        // the other volume on a line of its own with its cause, as a scan says them.
        QTest::newRow("a disk gone and a damaged volume")
            << QVariantList{row("\\a.txt", 5, 7), row("\\b.txt", 1, 3)}
            << outcome(1, "Vol5\n" + damaged("Vol1"), 2) << 2;
        QTest::newRow("a disk gone, a damaged volume and a refused file")
            << QVariantList{row("\\a.txt", 5, 7), row("\\b.txt", 1, 3), row("\\c.txt", 2, 12)}
            << outcome(1, "Vol5\n" + damaged("Vol1") + "\n" + folderChanged(1), 2) << 3;
        QTest::newRow("read error (7) on a disk that is gone")
            << QVariantList{row("\\a.txt", 1, 0), row("\\b.txt", 5, 7)} << outcome(1, "Vol5", 1) << 2;
        QTest::newRow("no data (18) and cut (19) fail no volume")
            << QVariantList{row("\\a.txt", 1, 18), row("\\b.txt", 2, 19)} << outcome(0, "", 0) << 2;
        QTest::newRow("uncached volume counts, unnamed") << QVariantList{row("\\a.txt", 9, 10)}
                                                         << outcome(3, "", 1) << 1;
        QTest::newRow("stop (14) ends the run uncounted")
            << QVariantList{row("\\a.txt", 1, 0), row("\\b.txt", 1, 14), row("\\c.txt", 1, 0)} << outcome(0, "", 0)
            << 2;
    }
    void resultCodes()
    {
        QFETCH(QVariantList, files);
        QFETCH(QVariantList, expected);
        QFETCH(int, calls);
        auto manager = newManager();
        FakeEngine engine(manager.get());
        QStringList order;
        for (const QVariant& v : files) {
            const QVariantList row = v.toList();
            const quint8 volume = quint8(row[1].toInt());
            manager->onEngineEvent(mountedVolume(0, volume), onVolume(row[0].toString().toStdString(), volume).info());
            QVERIFY(manager->waitForIdle(kHangGuardMs));
        }
        const QVector<DocumentInfo*> records = manager->allFileRecords();
        QCOMPARE(records.size(), files.size());
        for (int i = 0; i < files.size(); ++i) {
            const QString path = DocumentInfo::filePath(records[i]);
            engine.codes[path] = files[i].toList()[2].toInt();
            order.append(path);
        }
        checkAll(manager.get());
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(inFolderOrder(engine.calledPaths()), inFolderOrder(order.mid(0, calls)));
        QCOMPARE(engine.completed(), QList<QVariantList>{expected});
    }

    void requestRecordCarriesTheRecord()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        FoundFile f = onVolume("\\Fotos\\Reise\\bild\xC3\xA4\xE2\x82\xAC.jpg", 3);
        f.disk = 2;
        f.kind = 9;
        f.size = 255 * 512;
        f.time = 1234567;
        f.deletedState = 1;
        f.runs.clear();
        for (int i = 0; i < 255; ++i)
            f.runs.push_back({quint64(i) * 8192, 512});
        manager->onEngineEvent(mountedVolume(2, 3), f.info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        checkAll(manager.get());
        manager->exportAllDocumentsToDisk("/out/here", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const QList<Call> calls = engine.calls();
        QCOMPARE(calls.size(), 1);
        const Call& call = calls.first();
        QCOMPARE(call.folder, QStringLiteral("/out/here"));
        QCOMPARE(call.path, QString::fromUtf8("sdb4/Fotos/Reise/bild\xC3\xA4\xE2\x82\xAC.jpg"));
        // The engine reads pathLength bytes: the whole UTF-8 name, not its UTF-16 length.
        QCOMPARE(int(call.info.pathLength), int(call.path.toUtf8().size()));
        QCOMPARE(call.info.kind, 9u);
        QCOMPARE(int(call.info.diskIndex), 2);
        QCOMPARE(int(call.info.volIndex), 3);
        QCOMPARE(call.info.fileSize, quint64(255 * 512));
        QCOMPARE(int(call.info.deletedState), 1);
        QCOMPARE(int(call.info.pathState), 0);
        QCOMPARE(call.info.nodeId, 0u);
        QCOMPARE(int(call.info.lostPartitionFlag), 0);
        QCOMPARE(int(call.info.runCount), 255);
        QCOMPARE(int(call.runs.size()), int(call.info.runCount));
        QCOMPARE(call.runs[1].offset, quint64(8192));
        QCOMPARE(engine.progress().size(), 1);
        QCOMPARE(engine.progress().first()[0].toString(), call.path);
    }

    // A run of many files shows its progress a few times a second, not once per file;
    // the first and the last file always show, and the counts only grow.
    void progressIsPacedFirstAndLastShown()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        const int count = 2000;
        for (int i = 0; i < count; ++i)
            manager->onEngineEvent(mountedVolume(), onVolume("\\f" + std::to_string(i) + ".bin", 0).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        checkAll(manager.get());
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(engine.calls().size(), count);
        const QList<QVariantList> progress = engine.progress();
        QVERIFY2(progress.size() >= 2 && progress.size() < count / 10, qPrintable(QString::number(progress.size())));
        QCOMPARE(progress.first()[1].toULongLong(), 1ull);
        QCOMPARE(progress.last()[1].toULongLong(), quint64(count));
        QCOMPARE(progress.last()[0].toString(), engine.calledPaths().last());
        for (int i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i][1].toULongLong() > progress[i - 1][1].toULongLong());
    }

    // The display folder a whole-disk scan inserts goes; a real folder that looks
    // like one ("Trip (E:)") stays, and so do lost-partition folders.
    void wholeDiskPathKeepsRealFolders()
    {
        ScanTargetInfo target = volumeTarget();
        target.nodeTypeCode = LocalDisk;
        auto manager = newManager(target);
        FakeEngine engine(manager.get());
        manager->onEngineEvent(mountedVolume(), onVolume("\\Trip (E:)\\a.jpg", 0).info());
        FoundFile lost = onVolume("\\b.txt", 0);
        lost.lostFlag = 1;
        lost.lostNumber = 1;
        manager->onEngineEvent(mountedVolume(), lost.info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        checkAll(manager.get());
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QStringList paths = engine.calledPaths();
        paths.sort();
        QCOMPARE(paths, (QStringList{"sdb1/Lost Partition - 1 (NTFS)/b.txt", "sdb1/Trip (E:)/a.jpg"}));
    }

    // A found name "." or ".." keeps its place under a visible name: the engine
    // drops such components, which would write the file as its own parent.
    void dotNamesKeepTheirPlace()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        for (const char* p : {"\\d\\..", "\\..\\x", "\\a\\..\\..\\evil", "\\d\\.x"})
            manager->onEngineEvent(mountedVolume(), onVolume(p, 0).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        checkAll(manager.get());
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QStringList paths = engine.calledPaths();
        paths.sort();
        QCOMPARE(paths, (QStringList{"sdb1/_../x", "sdb1/a/_../_../evil", "sdb1/d/.x", "sdb1/d/_.."}));
    }

    void onlySearchResultsExportsSearchChecked()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        for (const char* p : {"\\a.txt", "\\b.txt", "\\c.txt"})
            manager->onEngineEvent(mountedVolume(), onVolume(p, 0).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QVector<DocumentInfo*> records = manager->allFileRecords();
        checkAll(manager.get());
        records[0]->setFlagBits(DocumentInfo::SearchModeBit);
        records[1]->setFlagBits(DocumentInfo::SearchModeBit);
        manager->setAllCheckStates({records[0], records[2]}, Qt::Checked, true, false);
        manager->exportAllDocumentsToDisk("/out", true);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(engine.calledPaths(), QStringList{DocumentInfo::filePath(records[0])});
    }

    void stopEndsAfterTheCurrentFile()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        for (int i = 0; i < 20; ++i)
            manager->onEngineEvent(mountedVolume(), onVolume(QStringLiteral("\\f%1.txt").arg(i).toStdString(), 0).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        checkAll(manager.get());
        DocumentManager* raw = manager.get();
        engine.onCall = [raw](int n) {
            if (n == 3)
                raw->setStopRecovery(true);
        };
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(engine.calls().size(), 3);
        QCOMPARE(engine.completed().size(), 1);
        // The next run clears the flag.
        engine.onCall = {};
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(engine.calls().size(), 23);
    }

    void exportOne()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        manager->onEngineEvent(mountedVolume(), onVolume("\\one.txt", 0).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        DocumentInfo* record = manager->allFileRecords().first();
        engine.codes["sdb1/one.txt"] = 10;
        manager->exportSingleDocumentToDisk("/out", record);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(engine.calledPaths(), QStringList{"sdb1/one.txt"});
        QCOMPARE(engine.progress(), (QList<QVariantList>{{"sdb1/one.txt", 1ull, 1ull}}));
        QCOMPARE(engine.completed(), QList<QVariantList>{outcome(3, "Vol0", 1)});
    }

    // Files that are not whole are named with their state, on both exports: written
    // from guessed or cut data, cut or without data by the engine's answer, or a
    // record without data, which never reaches the engine. None fails a volume.
    void notWholeFilesAreNamed()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        const struct {
            const char* path;
            quint8 dataState;
            int code;
        } files[] = {{"\\whole.jpg", DataWhole, 0},       {"\\guessed.jpg", DataGuessed, 0},
                     {"\\cut.jpg", DataCut, 0},           {"\\unreadable.jpg", DataGuessed, 7},
                     {"\\none.jpg", DataNone, 0},         {"\\emptied.jpg", DataWhole, RecoverNoData},
                     {"\\short.jpg", DataWhole, RecoverCut}};
        for (const auto& file : files) {
            FoundFile found = onVolume(file.path, 0);
            found.dataState = file.dataState;
            manager->onEngineEvent(mountedVolume(), found.info());
            engine.codes[QStringLiteral("sdb1/") + QString::fromLatin1(file.path + 1)] = file.code;
        }
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        checkAll(manager.get());
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // The engine's request carries each record's state back; the file without data is not asked for.
        QMap<QString, int> states;
        for (const auto& call : engine.calls())
            states[call.path] = call.info.dataState;
        QCOMPARE(states, (QMap<QString, int>{{"sdb1/cut.jpg", DataCut},         {"sdb1/emptied.jpg", DataWhole},
                                             {"sdb1/guessed.jpg", DataGuessed}, {"sdb1/short.jpg", DataWhole},
                                             {"sdb1/unreadable.jpg", DataGuessed}, {"sdb1/whole.jpg", DataWhole}}));
        const QMap<QString, int> named{{"sdb1/cut.jpg", DataCut},           {"sdb1/emptied.jpg", DataNone},
                                       {"sdb1/guessed.jpg", DataGuessed},   {"sdb1/none.jpg", DataNone},
                                       {"sdb1/short.jpg", DataCut},         {"sdb1/unreadable.jpg", DataCut}};
        QCOMPARE(engine.notWhole(), (QList<QMap<QString, int>>{named}));
        QCOMPARE(engine.incompleteCounts(), QList<int>{6});
        QCOMPARE(engine.completed(), QList<QVariantList>{outcome(0, "", 0)});
        // Progress is paced: the last line counts every file the export went through.
        QVERIFY(!engine.progress().isEmpty());
        QCOMPARE(engine.progress().last()[1].toULongLong(), 7ull);

        for (DocumentInfo* record : manager->allFileRecords()) {
            const QString name = DocumentInfo::fileName(record);
            if (name == QLatin1String("cut.jpg"))
                QCOMPARE(record->dataState(), quint32(DataCut));
            if (name == QLatin1String("none.jpg"))
                QCOMPARE(record->dataState(), quint32(DataNone));
            if (name == QLatin1String("cut.jpg") || name == QLatin1String("none.jpg"))
                manager->exportSingleDocumentToDisk("/out", record);
        }
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(engine.incompleteCounts(), (QList<int>{6, 1, 1}));
        QCOMPARE(engine.calls().size(), 7);
        QCOMPARE(engine.completed().mid(1), (QList<QVariantList>{outcome(0, "", 0), outcome(0, "", 0)}));
    }

    // Files the program's user did not get (a chown refused, an entry gone) are
    // counted on both exports, and the run is told so; every run hands over its
    // own export folder once.
    void ownerHandOverFailureIsCounted()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        QStringList handedOver;
        std::mutex handedOverMutex;
        int kept = 0;
        manager->setOwnerHandOver([&](const QString& folder) {
            std::lock_guard lock(handedOverMutex);
            handedOver.append(folder);
            return kept;
        });
        manager->onEngineEvent(mountedVolume(), onVolume("\\a.txt", 0).info());
        manager->onEngineEvent(mountedVolume(), onVolume("\\b.txt", 0).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        checkAll(manager.get());
        manager->exportAllDocumentsToDisk("/out/all", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        kept = 3;
        manager->exportAllDocumentsToDisk("/out/kept", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        manager->exportSingleDocumentToDisk("/out/one", manager->allFileRecords().first());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(handedOver, (QStringList{"/out/all", "/out/kept", "/out/one"}));
        QCOMPARE(engine.notHandedOverCounts(), (QList<int>{0, 3, 3}));
        // The files were written: no volume failed.
        QCOMPARE(engine.completed(), (QList<QVariantList>{outcome(0, "", 0), outcome(0, "", 0), outcome(0, "", 0)}));
        manager->setOwnerHandOver({});
    }

    // The disk check runs after each read error only; a disk found gone (or said
    // gone by the engine) is not asked again in the run, nor are its other files.
    void goneDiskIsCheckedOncePerRun()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        std::mutex checksMutex;
        QList<quint64> checks;
        manager->setSourceGoneCheck([&](quint64 key) {
            std::lock_guard lock(checksMutex);
            checks.append(key & 0xFFFFFFFF);
            return (key & 0xFFFFFFFF) == 5;
        });
        // One volume per file name's first letter: p present, g gone, e said gone by the engine, w whole.
        const struct {
            const char* name;
            quint8 volume;
            int code;
            bool asked;
        } files[] = {{"p1.jpg", 1, 7, true},  {"p2.jpg", 1, 7, true},  {"g1.jpg", 5, 7, true},
                     {"g2.jpg", 5, 7, false}, {"g3.jpg", 5, 0, false}, {"e1.jpg", 2, 8, true},
                     {"e2.jpg", 2, 0, false}, {"w.jpg", 3, 0, true}};
        for (const auto& file : files)
            manager->onEngineEvent(mountedVolume(0, file.volume),
                                   onVolume(std::string("\\") + file.name, file.volume).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QStringList asked;
        for (DocumentInfo* record : manager->allFileRecords()) {
            const QString path = DocumentInfo::filePath(record);
            for (const auto& file : files) {
                if (DocumentInfo::fileName(record) != QLatin1String(file.name))
                    continue;
                engine.codes[path] = file.code;
                if (file.asked)
                    asked.append(path);
            }
        }
        asked.sort();
        QCOMPARE(asked.size(), 5);
        checkAll(manager.get());
        for (int run = 0; run < 2; ++run) {
            manager->exportAllDocumentsToDisk("/out", false);
            QVERIFY(manager->waitForIdle(kHangGuardMs));
        }
        // Each run on its own: the gone disk is checked again in the second.
        QStringList called = engine.calledPaths();
        QCOMPARE(called.size(), 2 * asked.size());
        QStringList firstRun = called.mid(0, asked.size());
        QStringList secondRun = called.mid(asked.size());
        firstRun.sort();
        secondRun.sort();
        QCOMPARE(firstRun, asked);
        QCOMPARE(secondRun, asked);
        std::sort(checks.begin(), checks.end());
        QCOMPARE(checks, (QList<quint64>{1, 1, 1, 1, 5, 5}));
        QCOMPARE(engine.completed(), (QList<QVariantList>{outcome(1, "Vol2, Vol5", 2), outcome(1, "Vol2, Vol5", 2)}));
        QCOMPARE(engine.notWhole().first().size(), 2);
    }

    // A record posted before a release is gone: it is not read, and the run is no success.
    void exportOneAfterReleaseIsDropped()
    {
        auto manager = newManager();
        FakeEngine engine(manager.get());
        manager->onEngineEvent(mountedVolume(), onVolume("\\one.txt", 0).info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        DocumentInfo* record = manager->allFileRecords().first();
        manager->clearDocumentCache();
        manager->exportSingleDocumentToDisk("/out", record);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QVERIFY(engine.calls().isEmpty());
        QCOMPARE(engine.completed().size(), 1);
        QVERIFY(engine.completed().first()[0].toInt() != 0);
    }

    // A disk is gone only when it no longer opens or its size changed.
    void sourceDeviceGoneRules_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("gone");
        QTest::newRow("unchanged") << "" << false;
        QTest::newRow("size unknown to the list") << "any size" << false;
        QTest::newRow("shrunk") << "shrink" << true;
        QTest::newRow("removed") << "remove" << true;
    }
    void sourceDeviceGoneRules()
    {
        QFETCH(QString, change);
        QFETCH(bool, gone);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile image(dir.filePath("card.img"));
        QVERIFY(image.open(QIODevice::WriteOnly));
        QVERIFY(image.resize(1 << 20));
        image.close();
        quint64 expected = 1 << 20;
        if (change == "any size")
            expected = 0;
        else if (change == "shrink")
            QVERIFY(image.resize(1 << 19));
        else if (change == "remove")
            QVERIFY(image.remove());
        QCOMPARE(sourceDeviceGone(image.fileName(), expected), gone);
    }

    // Several writers: every file once, each folder's files by one writer in the
    // walk's order, and the writers really are several.
    void writersKeepEachFolderInOrder()
    {
        auto manager = newManager();
        manager->setExportWriterCount(3);
        FakeEngine engine(manager.get());
        addFolders(manager.get(), 12, 40);
        QStringList order;
        for (DocumentInfo* record : manager->allFileRecords())
            order.append(DocumentInfo::filePath(record));
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const QStringList called = engine.calledPaths();
        QCOMPARE(called.size(), 480);
        QCOMPARE(QSet<QString>(called.begin(), called.end()).size(), 480);
        QCOMPARE(inFolderOrder(called), inFolderOrder(order));
        QVERIFY(engine.threadCount() > 1);
        QCOMPARE(engine.completed(), QList<QVariantList>{outcome(0, "", 0)});
        QCOMPARE(engine.progress().last()[1].toULongLong(), 480ull);
    }

    // The file named while writers run is one a writer starts: each name shown
    // comes from the writer that hands that very file to the engine next, never
    // from the walk that queues files far ahead of the writers.
    void namedFileIsOneBeingWritten()
    {
        auto manager = newManager();
        manager->setExportWriterCount(3);
        FakeEngine engine(manager.get());
        addFolders(manager.get(), 6, 50);
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(engine.calls().size(), 300);
        const auto sequence = engine.sequence();
        const auto lastCall = std::find_if(sequence.rbegin(), sequence.rend(), [](const FakeEngine::Step& s) {
            return s.call;
        });
        QVERIFY(lastCall != sequence.rend());
        const size_t afterCalls = size_t(sequence.rend() - lastCall);
        int shown = 0;
        for (size_t i = 0; i < afterCalls; ++i) {
            if (sequence[i].call)
                continue;
            ++shown;
            const auto next = std::find_if(sequence.begin() + long(i) + 1, sequence.end(), [&](const FakeEngine::Step& s) {
                return s.call && s.thread == sequence[i].thread;
            });
            QVERIFY2(next != sequence.end() && next->path == sequence[i].path, qPrintable(sequence[i].path));
        }
        QVERIFY(shown >= 1);
        // After the last file's call at most the closing line, naming a file written.
        QVERIFY(sequence.size() - afterCalls <= 1);
        if (sequence.size() > afterCalls)
            QVERIFY(engine.calledPaths().contains(sequence.back().path));
        const QList<QVariantList> progress = engine.progress();
        for (int i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i][1].toULongLong() > progress[i - 1][1].toULongLong());
        QCOMPARE(progress.last()[1].toULongLong(), 300ull);
    }

    // Two files in flight at once, each writer reporting its own file's bytes:
    // the percent counts both, so it never goes back, and a new run starts its
    // figure afresh.
    void percentCountsEveryFileInFlight()
    {
        auto manager = newManager();
        manager->setExportWriterCount(2);
        FakeEngine engine(manager.get());
        constexpr quint64 mib = 1 << 20;
        for (const char* path : {"\\dA\\a.bin", "\\dB\\b.bin"}) {
            FoundFile file = onVolume(path, 0);
            file.size = 10 * mib;
            manager->onEngineEvent(mountedVolume(), file.info());
        }
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // Selected as the page selects: the checked bytes are the run's total.
        manager->selectionDocumentNodeState(Qt::Checked, 1);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(manager->selectedSizeAndCount(), qMakePair(20 * mib, quint64(2)));
        DocumentManager* raw = manager.get();
        const auto report = [raw](DataRecoveryInfoKind kind, quint64 bytes) {
            DataRecoveryInfo info = MakeDataRecoveryInfo(kind);
            info.value = bytes;
            raw->onEngineEvent(QDiskAndVolumeInfo(), info);
        };
        for (int run = 0; run < 2; ++run) {
            // a.bin is held half written while b.bin starts and ends.
            TestSupport::Handshake aHalf, bStart, bEnded;
            bEnded.Release();
            engine.during = [&](const QString& path) {
                if (path.endsWith(QLatin1String("a.bin"))) {
                    report(RecoverProgress, 5 * mib);
                    aHalf.Arrive();
                    report(RecoverProgress, 10 * mib);
                    report(RecoverDone, 10 * mib);
                } else {
                    bStart.Arrive();
                    report(RecoverProgress, mib);
                    report(RecoverDone, 10 * mib);
                    bEnded.Arrive();
                }
            };
            const auto release = qScopeGuard([&] {
                aHalf.Release();
                bStart.Release();
            });
            manager->exportAllDocumentsToDisk("/out", false);
            QVERIFY(QTest::qWaitFor([&] { return aHalf.Arrived() && bStart.Arrived(); }, kHangGuardMs));
            bStart.Release();
            QVERIFY(QTest::qWaitFor([&] { return bEnded.Arrived(); }, kHangGuardMs));
            aHalf.Release();
            QVERIFY(manager->waitForIdle(kHangGuardMs));
            // 5 of 20 MiB; then 5 + 1; then both whole.
            QCOMPARE(engine.percents().mid(3 * run), (QList<int>{25, 30, 100}));
        }
        engine.during = {};
    }

    // A stop seen while writers run: each other writer ends its own current file
    // at most, nothing queued is written, and the next run writes everything.
    void stopWhileWritersRun()
    {
        auto manager = newManager();
        manager->setExportWriterCount(3);
        FakeEngine engine(manager.get());
        addFolders(manager.get(), 9, 30);
        DocumentManager* raw = manager.get();
        engine.onCall = [raw](int n) {
            if (n == 20)
                raw->setStopRecovery(true);
        };
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const int stoppedAt = int(engine.calls().size());
        QVERIFY2(stoppedAt >= 20 && stoppedAt <= 22, qPrintable(QString::number(stoppedAt)));
        QCOMPARE(engine.completed().size(), 1);
        engine.onCall = {};
        manager->exportAllDocumentsToDisk("/out", false);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(int(engine.calls().size()), stoppedAt + 270);
        QCOMPARE(engine.completed().size(), 2);
        QCOMPARE(engine.completed().last(), outcome(0, "", 0));
    }

    // Failures in different writers: each file's answer is noted once, the last
    // file handed out decides the kind, and a cut file is named once. The writers
    // count what they wrote, whole or cut short, and not the files the lost
    // target, the full disk and the engine's "no data" refused.
    void failuresFromSeveralWritersCountOnce()
    {
        auto manager = newManager();
        manager->setExportWriterCount(3);
        FakeEngine engine(manager.get());
        addFolders(manager.get(), 6, 20);
        const QVector<DocumentInfo*> records = manager->allFileRecords();
        // Walk order: the first failure (9, the target went away) comes before the last (10, full).
        engine.codes[DocumentInfo::filePath(records[3])] = 9;
        engine.codes[DocumentInfo::filePath(records[50])] = RecoverCut;
        engine.codes[DocumentInfo::filePath(records[60])] = RecoverNoData;
        engine.codes[DocumentInfo::filePath(records[110])] = 10;
        for (int run = 0; run < 3; ++run) {
            manager->exportAllDocumentsToDisk("/out", false);
            QVERIFY(manager->waitForIdle(kHangGuardMs));
        }
        QCOMPARE(engine.calls().size(), 360);
        for (const QVariantList& result : engine.completed())
            QCOMPARE(result, outcome(3, "Vol0", 1));
        for (const auto& named : engine.notWhole())
            QCOMPARE(named, (QMap<QString, int>{{DocumentInfo::filePath(records[50]), int(DataCut)},
                                                {DocumentInfo::filePath(records[60]), int(DataNone)}}));
        // One picked file: written, or refused by the full disk.
        manager->exportSingleDocumentToDisk("/out", records[5]);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        manager->exportSingleDocumentToDisk("/out", records[110]);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(engine.writtenCounts(), (QList<qulonglong>{117, 117, 117, 1, 0}));
    }

    void failureTableRules()
    {
        RecoveryFailureTable table;
        QVERIFY(table.note(1, 0));
        QCOMPARE(table.errorType(), 0);
        QVERIFY(!table.note(1, 14));
        QCOMPARE(table.volumeCount(), 0);
        QVERIFY(table.note(1, 10));
        QVERIFY(table.note(1, 8));
        QCOMPARE(table.volumeCount(), 1);
        QCOMPARE(table.codes().at(1), 8);
        QCOMPARE(table.errorType(), 1);
    }

    // A writer that could not take the user's ids writes nothing: its files are
    // counted with the folder, and no volume failed.
    void filesAWriterWithoutTheUsersIdsRefusedFailNoVolume()
    {
        RecoveryFailureTable table;
        table.noteRefused(RecoveryFailureTable::Refusal::NoUserIds);
        table.noteRefused(RecoveryFailureTable::Refusal::NoUserIds);
        QCOMPARE(table.errorType(), int(DocumentManager::TargetFolderRefused));
        QCOMPARE(table.volumeCount(), 0);
        QCOMPARE(RefusedFilesText::linesOf(table, "/out"),
                 QStringList{"Files not written: 2. They could not be written into /out as your user. Start the "
                             "program again, then export the missing files again."});
    }

    // A file the engine could not read for a cause of its own (compression 3,
    // a file system error 12, no engine 17) never ends as a lost disk.
    void failureTableTellsCausesApart_data()
    {
        QTest::addColumn<QList<int>>("codes");  // pairs: volume, code
        QTest::addColumn<int>("errorType");
        QTest::newRow("compressed") << QList<int>{1, 3} << 4;
        // The export folder refused the file: no source volume failed.
        QTest::newRow("file system error") << QList<int>{1, 12} << 5;
        QTest::newRow("no engine") << QList<int>{1, 17} << 4;
        QTest::newRow("gone and compressed") << QList<int>{1, 8, 2, 3} << 1;
        QTest::newRow("compressed, then target full") << QList<int>{1, 3, 2, 10} << 3;
        QTest::newRow("compressed, then target lost") << QList<int>{1, 3, 2, 13} << 2;
    }
    void failureTableTellsCausesApart()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, errorType);
        RecoveryFailureTable table;
        for (int i = 0; i + 1 < codes.size(); i += 2)
            QVERIFY(table.note(quint64(codes[i]), codes[i + 1], quint64(i)));
        QCOMPARE(table.errorType(), errorType);
    }
};

QTEST_GUILESS_MAIN(BridgeExportTest)
#include "BridgeExportTest.moc"
