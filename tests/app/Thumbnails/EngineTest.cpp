// The thumbnail cache engine against a fake read seam: what it asks the
// engine for, what it caches and announces, and how it behaves when the
// records go away while it works.
#include "DocumentInfo.h"
#include "EngineDrain.h"
#include "FakeDisk.h"
#include "MountSupport.h"
#include "NodeTypeCode.h"
#include "PictureFixtures.h"
#include "PixmapCache.h"
#include "RecoveryRequest.h"
#include "ThumbnailCacheEngine.h"
#include "ThumbnailFit.h"
#include "spdlog_qt.h"
#include "HangGuard.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

using namespace NomoThumbCache;
using namespace PictureFixtures;
using namespace ThumbTest;

namespace {

// Every announcement, taken on the worker thread.
class Announcements {
public:
    // Because of the direct connection, the lambda runs on the thread that emits the signal, which
    // is the worker's. The test thread reads the same list, so every access to entries takes the
    // mutex.
    explicit Announcements(ThumbnailCacheEngine* engine)
    {
        QObject::connect(engine, &ThumbnailCacheEngine::thumbnailLoaded, engine,
                         [this](qulonglong address, const QPixmap& pixmap, bool isLast) {
                             std::lock_guard lock(mutex);
                             entries.append({address, pixmap.size(), isLast});
                         },
                         Qt::DirectConnection);
    }
    // Only the pixmap's size is kept, since that is all the tests compare. A null pixmap gives an
    // empty size.
    struct Entry {
        qulonglong address;
        QSize size;
        bool isLast;
    };
    // Returns a copy made under the lock, so the caller can index it while the worker keeps
    // appending.
    QVector<Entry> all()
    {
        std::lock_guard lock(mutex);
        return entries;
    }
    int count()
    {
        std::lock_guard lock(mutex);
        return entries.size();
    }
    // Polls every 2 ms without running an event loop, which the direct connection does not need.
    // The count is checked once more after the loop, so an announcement arriving at the deadline
    // still counts. Returns false only when fewer than n arrived within ms.
    bool waitFor(int n, int ms = kHangGuardMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (count() < n && timer.elapsed() < ms)
            QThread::msleep(2);
        return count() >= n;
    }
    void clear()
    {
        std::lock_guard lock(mutex);
        entries.clear();
    }

private:
    std::mutex mutex;
    QVector<Entry> entries;
};

// The cache tests price a pixmap at four bytes per pixel, so solid(10, 10) costs 400.
QPixmap solid(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::red);
    return pixmap;
}

// Uses the same address-to-number conversion as EngineDrain's key. A record's address is its
// identity in announcements, in the cache order and in log lines.
quint64 keyOf(const DocumentInfo* doc)
{
    return quint64(reinterpret_cast<quintptr>(doc));
}

}

class EngineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fitKeepsSmallAndShrinksLarge_data();
    void fitKeepsSmallAndShrinksLarge();
    void cacheEvictsOldestFirstAndRefreshesEveryTenthHit();
    void cacheRefusesWhatExceedsItsCap();
    void statesOfRecords();
    void photosAreReadDecodedScaledAndAnnounced();
    void sameRecordTwiceIsProcessedTwice();
    void unusableSizesAreNeverRead_data();
    void unusableSizesAreNeverRead();
    void requestCarriesTheRecord();
    void runListsAreReadOnlyWhenWhole_data();
    void runListsAreReadOnlyWhenWhole();
    void shortAndFailedReads();
    void clearCacheLeavesNoRecordPending();
    void queuedRecordIsReadAsItWasQueued_data();
    void queuedRecordIsReadAsItWasQueued();
    void oversizedPixmapIsAnnouncedNotCached();
    void idleWorkerGivesBackItsBuffer();
    void releaseWaitsForTheTaskInFlight();
    void clearTasksRacesTheWorker();
    void shutdownAndDestructorEndTheWorker();

private:
    QTemporaryDir dir;
    // These are made once by convert in initTestCase and shared by every test. run gives an empty
    // array when convert fails, which the check after them catches.
    QByteArray largeJpeg, smallJpeg, png;
};

void EngineTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Logs go under the temporary folder, where sameRecordTwiceIsProcessedTwice reads them back.
    QVERIFY(startAppLog(dir.filePath("log")));
    REQUIRE_TOOLS(QStringLiteral("convert"));
    // Draws a canvas in one colour with a second colour over its top-left quadrant; for 4000x3000
    // the rectangle runs from 0,0 to 1999,1499. photosAreReadDecodedScaledAndAnnounced checks the
    // rectangle's green value and the background's red value.
    const QString draw = QStringLiteral("-size %1 xc:'#dc281e' -fill '#28c83c' -draw 'rectangle 0,0 %2'");
    largeJpeg = run("convert " + draw.arg("4000x3000", "1999,1499") + " -quality 90 jpg:-");
    smallJpeg = run("convert " + draw.arg("640x480", "319,239") + " -quality 90 jpg:-");
    png = run("convert " + draw.arg("90x60", "44,29") + " png:-");
    QVERIFY2(!largeJpeg.isEmpty() && !smallJpeg.isEmpty() && !png.isEmpty(), "convert could not make the pictures");
}

// At scale 1 the rows fit pictures into 800x600, and at scale 2 into 1600x1200, keeping the aspect
// ratio and never enlarging. Portrait is limited by its 4000 height, so it is 3000 * 600 / 4000 =
// 450 wide. The tall strip is 50 * 600 / 5000 = 6 wide. VGA already fits both boxes and keeps its
// size.
void EngineTest::fitKeepsSmallAndShrinksLarge_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("12 MP at 1") << QSize(4000, 3000) << 1.0 << QSize(800, 600);
    QTest::newRow("12 MP at 2") << QSize(4000, 3000) << 2.0 << QSize(1600, 1200);
    QTest::newRow("VGA at 1") << QSize(640, 480) << 1.0 << QSize(640, 480);
    QTest::newRow("VGA at 2") << QSize(640, 480) << 2.0 << QSize(640, 480);
    QTest::newRow("portrait") << QSize(3000, 4000) << 1.0 << QSize(450, 600);
    QTest::newRow("panorama") << QSize(8000, 1000) << 1.0 << QSize(800, 100);
    QTest::newRow("tiny") << QSize(10, 10) << 1.0 << QSize(10, 10);
    QTest::newRow("tall strip") << QSize(50, 5000) << 1.0 << QSize(6, 600);
}

void EngineTest::fitKeepsSmallAndShrinksLarge()
{
    QFETCH(QSize, image);
    QFETCH(double, scale);
    QFETCH(QSize, expected);
    QImage source(image, QImage::Format_RGB32);
    source.fill(Qt::blue);
    QCOMPARE(thumbnailImage(source, scale, scale).size(), expected);
}

void EngineTest::cacheEvictsOldestFirstAndRefreshesEveryTenthHit()
{
    // Cost is four bytes per pixel, so 1200 holds exactly three 10x10 pixmaps at 400 each.
    PixmapCache cache(10 * 10 * 4 * 3);  // room for three 10x10 pixmaps
    cache.setTrackAccess(true);
    for (quint64 key : {1, 2, 3})
        cache.insert(key, solid(10, 10));
    QCOMPARE(cache.orderedKeys(), (QList<quint64>{1, 2, 3}));
    // Nine hits leave the order; the tenth moves the entry it hits to the newest end.
    for (int i = 0; i < 9; ++i)
        QVERIFY(cache.find(1, nullptr));
    QCOMPARE(cache.orderedKeys(), (QList<quint64>{1, 2, 3}));
    QPixmap out;
    QVERIFY(cache.find(1, &out));
    QCOMPARE(out.size(), QSize(10, 10));
    QCOMPARE(cache.orderedKeys(), (QList<quint64>{2, 3, 1}));
    // The order was 2, 3, 1 after the refresh, so the full cache drops 2, the oldest, and 4 goes
    // to the newest end.
    cache.insert(4, solid(10, 10));
    QCOMPARE(cache.orderedKeys(), (QList<quint64>{3, 1, 4}));
    QVERIFY(!cache.find(2, nullptr));
    // A larger pixmap evicts as many of the oldest as it needs.
    cache.insert(5, solid(10, 20));
    // The 10x20 pixmap costs 800 against a full 1200. Dropping 3 leaves 800 + 800 = 1600, still
    // over the cap, so 1 goes too, leaving 400 + 800 = 1200.
    QCOMPARE(cache.orderedKeys(), (QList<quint64>{4, 5}));
    QCOMPARE(cache.totalCost(), qint64(10 * 10 * 4 + 10 * 20 * 4));
    // A null pixmap costs nothing, and never replaces a picture.
    cache.insert(4, QPixmap());
    QVERIFY(cache.find(4, &out));
    QVERIFY(!out.isNull());
    // A new key with a null pixmap is stored at zero cost, making three entries: 4, 5 and 6.
    cache.insert(6, QPixmap());
    QCOMPARE(cache.count(), 3);
    // Key 0 is expected never to be found, even right after an insert.
    cache.insert(0, solid(1, 1));
    QVERIFY(!cache.find(0, nullptr));
    // Lowering the cap to 800 drops the oldest entry, 4 (400), leaving 5 at 800 and 6 at zero
    // cost.
    cache.setMaxCost(10 * 20 * 4);
    QCOMPARE(cache.orderedKeys(), (QList<quint64>{5, 6}));
    cache.clear();
    QCOMPARE(cache.totalCost(), qint64(0));
    QCOMPARE(cache.count(), 0);
}

void EngineTest::cacheRefusesWhatExceedsItsCap()
{
    // A 5x5 pixmap costs exactly 100 and fits. A 10x10 costs 400, more than the whole cap, so it
    // is refused with a warning and 1 stays.
    PixmapCache cache(100);
    cache.insert(1, solid(5, 5));
    // ignoreMessage also makes the test fail if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "Pixmap too large for cache, size: 400 bytes");
    cache.insert(2, solid(10, 10));
    QCOMPARE(cache.orderedKeys(), (QList<quint64>{1}));
}

void EngineTest::statesOfRecords()
{
    FakeDisk disk;
    // The Pending checks below need both tasks to be unfinished right after addTask, and the slow
    // reads give them that time.
    disk.delayMs = 300;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    RecordOwner records;
    DocumentInfo* video = records.add(photo("v/clip.mp4", 100, {}, VideoFile));
    DocumentInfo* first = records.add(photo("p/first.jpg", smallJpeg.size()));
    DocumentInfo* second = records.add(photo("p/second.jpg", smallJpeg.size()));
    disk.put("p/first.jpg", smallJpeg);
    disk.put("p/second.jpg", smallJpeg);

    // A null record and a video are both NotImage. addTask leaves them out of the queue, so
    // taskCount stays 0.
    QCOMPARE(engine.getThumbnail(nullptr).state, int(NotImage));
    QCOMPARE(engine.getThumbnail(video).state, int(NotImage));
    engine.addTask(video);
    engine.addTask(nullptr);
    QCOMPARE(engine.taskCount(), 0);
    // A photo that was never queued is NotLoaded.
    QCOMPARE(engine.getThumbnail(first).state, int(NotLoaded));

    // Made only now, so the two announcements counted are those of the photos.
    Announcements announced(&engine);
    engine.addTask(first);
    engine.addTask(second);
    QCOMPARE(engine.getThumbnail(first).state, int(Pending));
    QCOMPARE(engine.getThumbnail(second).state, int(Pending));
    QVERIFY(announced.waitFor(2));
    const ThumbnailResult ready = engine.getThumbnail(first);
    QCOMPARE(ready.state, int(Ready));
    // At the default scale, 640x480 fits the 800x600 box and keeps its size.
    QCOMPARE(ready.thumbnail.size(), QSize(640, 480));
    QCOMPARE(engine.getThumbnail(video).thumbnail.isNull(), true);
    // The last of the batch says so; the first did not, the second was queued.
    const auto entries = announced.all();
    QCOMPARE(entries[0].isLast, false);
    QCOMPARE(entries[1].isLast, true);
}

void EngineTest::photosAreReadDecodedScaledAndAnnounced()
{
    FakeDisk disk;
    RecordOwner records;
    // Each pass starts a new engine on the same disk and record owner, so the records of both
    // passes live until the end.
    for (double scale : {1.0, 2.0}) {
        ThumbnailCacheEngine engine(nullptr, disk.reader());
        engine.setScale(scale, scale);
        Announcements announced(&engine);
        DocumentInfo* large = records.add(photo("DCIM/large.JPG", largeJpeg.size()));
        DocumentInfo* small = records.add(photo("DCIM/small.jpg", smallJpeg.size()));
        DocumentInfo* picture = records.add(photo("shots/picture.png", png.size()));
        disk.put("DCIM/large.JPG", largeJpeg);
        disk.put("DCIM/small.jpg", smallJpeg);
        disk.put("shots/picture.png", png);
        engine.addTask(large);
        engine.addTask(small);
        engine.addTask(picture);
        QVERIFY(announced.waitFor(3));
        const auto entries = announced.all();
        QCOMPARE(entries[0].address, keyOf(large));
        // 4000x3000 fits to 800x600 at scale 1 and to 1600x1200 at scale 2.
        QCOMPARE(entries[0].size, QSize(int(800 * scale), int(600 * scale)));
        QCOMPARE(entries[1].size, QSize(640, 480));
        QCOMPARE(entries[2].size, QSize(90, 60));
        const QPixmap thumb = engine.getThumbnail(large).thumbnail;
        const QImage image = thumb.toImage();
        // JPEG is lossy, so each channel may be up to 8 off. The top-left pixel must keep the
        // rectangle's green of 0xc8, and the bottom-right pixel the background's red of 0xdc.
        QVERIFY(std::abs(qGreen(image.pixel(10, 10)) - 0xc8) <= 8);
        QVERIFY(std::abs(qRed(image.pixel(thumb.width() - 10, thumb.height() - 10)) - 0xdc) <= 8);
        // Four bytes per pixel over the three thumbnails; at scale 1 this is 1,920,000 + 1,228,800
        // + 21,600 = 3,170,400 bytes.
        QCOMPARE(engine.cacheCost(), qint64(800 * scale * 600 * scale * 4 + 640 * 480 * 4 + 90 * 60 * 4));
    }
}

void EngineTest::sameRecordTwiceIsProcessedTwice()
{
    FakeDisk disk;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    DocumentInfo* doc = records.add(photo("a/b.png", png.size()));
    disk.put("a/b.png", png);
    engine.addTask(doc);
    engine.addTask(doc);
    QVERIFY(announced.waitFor(2));
    // Queuing the same record twice does not merge the tasks: each one reads the disk once.
    QCOMPARE(disk.calls.load(), 2);
    // Both results go under one key, the record's address, so the cache keeps a single entry.
    QCOMPARE(engine.cacheOrder(), (QList<quint64>{keyOf(doc)}));
    // The logger is shut down so the file can be read whole, then started again for the tests that
    // follow.
    ShutdownSpdLog();
    const QByteArray log = readFile(dir.filePath("log/AppLog.log"));
    QVERIFY(startAppLog(dir.filePath("log")));
    // The log line carries the key in decimal, as arg formats a quint64.
    QVERIFY(log.contains(QStringLiteral("cache inserted pixmap path exists: %1").arg(keyOf(doc)).toUtf8()));
}

void EngineTest::unusableSizesAreNeverRead_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("minus one") << qint64(-1);
    QTest::newRow("2^63") << qint64(quint64(1) << 63);  // the signed field wraps to the lowest value
    // 500 MiB is 524288000 bytes, so this row is one byte over.
    QTest::newRow("above 500 MiB") << qint64(524288001);
    QTest::newRow("2^63 - 1") << std::numeric_limits<qint64>::max();
}

void EngineTest::unusableSizesAreNeverRead()
{
    QFETCH(qint64, size);
    FakeDisk disk;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    DocumentInfo* doc = records.add(photo("a/size.jpg", size));
    engine.addTask(doc);
    QVERIFY(announced.waitFor(1));
    // No read is made for any of these sizes. The record is still announced with a null pixmap and
    // ends Ready with no picture.
    QCOMPARE(disk.calls.load(), 0);
    QVERIFY(announced.all()[0].size.isEmpty());
    const ThumbnailResult result = engine.getThumbnail(doc);
    QCOMPARE(result.state, int(Ready));
    QVERIFY(result.thumbnail.isNull());
}

void EngineTest::requestCarriesTheRecord()
{
    FakeDisk disk;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    // Non-ASCII path: the engine counts bytes, not UTF-16 units.
    const QByteArray path = QStringLiteral("sdb1/Fotos/Größe 日本.png").toUtf8();
    // Two runs, {offset 4096, length 8192} and {1 MiB, 512}, which the request must carry back
    // decoded.
    DocumentInfo* doc = records.add(photo(path, png.size(), {{4096, 8192}, {1 << 20, 512}}));
    disk.put(path, png);
    engine.addTask(doc);
    QVERIFY(announced.waitFor(1));
    const auto requests = disk.takeRequests();
    QCOMPARE(requests.size(), 1);
    const DataRecoveryInfo& info = requests[0].info;
    QCOMPARE(requests[0].path, path);
    // pathLength counts UTF-8 bytes. ß, ö and each of the two CJK characters take more than one
    // byte, so it exceeds the character count.
    QCOMPARE(int(info.pathLength), path.size());
    QCOMPARE(info.kind, quint32(Fat32File));
    QCOMPARE(int(info.diskIndex), 2);
    QCOMPARE(int(info.volIndex), 3);
    QCOMPARE(info.fileSize, quint64(png.size()));
    QCOMPARE(info.value, quint64(1600000000123));
    QCOMPARE(int(info.deletedState), 5);
    QCOMPARE(int(info.pathState), 4);
    QCOMPARE(int(info.runCount), 2);
    QCOMPARE(requests[0].runs[0].offset, quint64(4096));
    QCOMPARE(requests[0].runs[0].length, quint64(8192));
    QCOMPARE(requests[0].runs[1].offset, quint64(1 << 20));
    QCOMPARE(requests[0].runs[1].length, quint64(512));
    QVERIFY(!engine.getThumbnail(doc).thumbnail.isNull());
}

void EngineTest::runListsAreReadOnlyWhenWhole_data()
{
    // One run {300, 5} encodes as ac 02 05; each row damages it in place.
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("readable");
    // A row with at -1 leaves the encoding untouched. Each byte holds seven bits, with the top bit
    // meaning another byte follows: 300 = 0x2c + 2 * 128 gives ac 02, then 05 for the length.
    QTest::newRow("whole") << -1 << 0 << true;
    // 0x85 sets the follow-on bit on the last byte, so the length runs past the end of the list.
    QTest::newRow("length cut by the end") << 2 << 0x85 << false;
    // 0x82 makes the offset continue into the next byte, so 05 becomes part of the offset and no
    // length is left.
    QTest::newRow("offset swallows the length") << 1 << 0x82 << false;
    // A length of zero still makes a complete list, and the record is read.
    QTest::newRow("zero length decodes") << 2 << 0x00 << true;
}

void EngineTest::runListsAreReadOnlyWhenWhole()
{
    QFETCH(int, at);
    QFETCH(int, value);
    QFETCH(bool, readable);
    FakeDisk disk;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    DocumentInfo* doc = records.add(photo("r/runs.png", png.size(), {{300, 5}}));
    // Three bytes, the encoding that the rows damage.
    QCOMPARE(doc->runBytes(), 3u);
    // After photo() has encoded the record, its tail is written in place through const_cast.
    if (at >= 0)
        const_cast<uint8_t*>(doc->tail())[at] = uint8_t(value);
    disk.put("r/runs.png", png);
    engine.addTask(doc);
    QVERIFY(announced.waitFor(1));
    // A damaged list means no read at all and a null thumbnail; a whole list means one read and a
    // picture.
    QCOMPARE(disk.calls.load(), readable ? 1 : 0);
    QCOMPARE(engine.getThumbnail(doc).thumbnail.isNull(), !readable);
}

void EngineTest::shortAndFailedReads()
{
    FakeDisk disk;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    // The record claims more bytes than the engine returns: the decode uses what was read.
    DocumentInfo* longer = records.add(photo("s/longer.png", png.size() + 1000));
    // No file is put for this path, so its read fails; it still ends Ready with a null thumbnail.
    DocumentInfo* missing = records.add(photo("s/missing.png", 100));
    DocumentInfo* cut = records.add(photo("s/cut.jpg", smallJpeg.size()));
    disk.put("s/longer.png", png);
    // Only the first third of the JPEG is on the disk.
    disk.put("s/cut.jpg", smallJpeg.left(smallJpeg.size() / 3));
    engine.addTask(longer);
    engine.addTask(missing);
    engine.addTask(cut);
    QVERIFY(announced.waitFor(3));
    QVERIFY(!engine.getThumbnail(longer).thumbnail.isNull());
    QVERIFY(engine.getThumbnail(missing).thumbnail.isNull());
    QCOMPARE(engine.getThumbnail(missing).state, int(Ready));
    // A JPEG cut to a third still shows its top part; never a stale picture.
    QCOMPARE(engine.getThumbnail(cut).state, int(Ready));
}

void EngineTest::clearCacheLeavesNoRecordPending()
{
    FakeDisk disk;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    DocumentInfo* doc = records.add(photo("c/last.png", png.size()));
    disk.put("c/last.png", png);
    engine.addTask(doc);
    QVERIFY(announced.waitFor(1));
    engine.clearCache();
    // Once its task ended the record is no longer current: the view queues it again.
    QCOMPARE(engine.getThumbnail(doc).state, int(NotLoaded));
    // Queued again after the clear, the record is read and cached once more.
    engine.addTask(doc);
    QVERIFY(announced.waitFor(2));
    QCOMPARE(engine.getThumbnail(doc).state, int(Ready));
}

void EngineTest::queuedRecordIsReadAsItWasQueued_data()
{
    QTest::addColumn<bool>("reused");
    QTest::newRow("freed") << false;
    QTest::newRow("freed, block taken by another record") << true;
}

void EngineTest::queuedRecordIsReadAsItWasQueued()
{
    // The results model frees its records on a new scan or when it goes, while
    // their thumbnails may still be queued; the next records may take the blocks.
    QFETCH(bool, reused);
    FakeDisk disk;
    disk.put("q/first.png", png);
    disk.put("q/queued.png", png);
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    // The gate holds the first read, so the worker stays busy with it while the second record
    // waits in the queue.
    disk.closeGate();
    engine.addTask(records.add(photo("q/first.png", png.size())));
    // Only once the first read is held is the second task certain to queue behind it rather than
    // be taken at once.
    QVERIFY(disk.waitUntilHeld());
    // This record is not given to the owner; each row decides below whether its block is freed or
    // reused.
    DocumentInfo* queued = photo("q/queued.png", png.size());
    // Taken while the record is alive; in both rows the announcement must carry this address.
    const quint64 key = keyOf(queued);
    engine.addTask(queued);
    if (reused) {
        DocumentInfo* other = records.add(photo("q/reused.png", 17, {}, VideoFile));
        // Copies another record's header and path over the queued block, so the block now
        // describes a 17-byte video at another path.
        std::memcpy(static_cast<void*>(queued), other, DocumentInfo::headerSize + other->pathBytes());
        // The owner now frees the block at the end of the test.
        records.add(queued);
    } else {
        freeRecord(queued);
    }
    disk.openGate();
    QVERIFY(announced.waitFor(2));
    const auto requests = disk.takeRequests();
    QCOMPARE(requests.size(), 2);
    // The second read still asks for the path and size the record had when it was queued. Its PNG
    // decodes to 90x60 under the old address.
    QCOMPARE(requests[1].path, QByteArray("q/queued.png"));
    QCOMPARE(requests[1].info.fileSize, quint64(png.size()));
    QCOMPARE(announced.all()[1].address, key);
    QCOMPARE(announced.all()[1].size, QSize(90, 60));
}

void EngineTest::oversizedPixmapIsAnnouncedNotCached()
{
    FakeDisk disk;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    // The 90x60 PNG costs 90 * 60 * 4 = 21,600 bytes, far over a 1000-byte cap.
    engine.setCacheMaxCost(1000);
    Announcements announced(&engine);
    RecordOwner records;
    DocumentInfo* doc = records.add(photo("o/big.png", png.size()));
    disk.put("o/big.png", png);
    engine.addTask(doc);
    QVERIFY(announced.waitFor(1));
    QCOMPARE(announced.all()[0].size, QSize(90, 60));
    // The thumbnail was announced but neither cached nor still pending, so it reads as NotLoaded
    // and costs nothing.
    QCOMPARE(engine.getThumbnail(doc).state, int(NotLoaded));
    QCOMPARE(engine.cacheCost(), qint64(0));
}

void EngineTest::idleWorkerGivesBackItsBuffer()
{
    FakeDisk disk;
    // With a 50 ms read delay, the second task is still running after the first announcement.
    disk.delayMs = 50;
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    disk.put("i/a.png", png);
    engine.addTask(records.add(photo("i/a.png", png.size())));
    engine.addTask(records.add(photo("i/a.png", png.size())));
    QVERIFY(announced.waitFor(1));
    // Once both tasks are announced, the worker is expected to hold no spare buffer. QTRY polls
    // with the event loop running until then, or until the hang bound.
    QTRY_VERIFY_WITH_TIMEOUT(engine.hasSpareBuffer() == false && announced.count() == 2, kHangGuardMs);
}

void EngineTest::releaseWaitsForTheTaskInFlight()
{
    // The release: clearTasks then clearCache on a pool thread, then the records
    // are freed and the next scan's records may take their addresses.
    FakeDisk disk;
    // At 3 ms per read, some of the eight reads are still unfinished when the release comes.
    disk.delayMs = 3;
    disk.put("x/same.png", png);
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    // One drain serves all 25 rounds, and its marker outlives the records of every round.
    EngineDrain drain(&engine);
    for (int round = 0; round < 25; ++round) {
        RecordOwner records;
        for (int i = 0; i < 8; ++i)
            engine.addTask(records.add(photo("x/same.png", png.size())));
        QThread::msleep(quint64(round % 5) * 2);  // varies where the reads are at the release; decides nothing
        // Plays the pool thread that releases the records while the test thread keeps asking.
        std::thread release([&] {
            engine.clearTasks();
            engine.clearCache();
            // Set only after both calls return, so readsAfterRelease, checked below, covers reads
            // that began after the release.
            disk.released = true;
        });
        // Meanwhile the views still ask.
        for (int i = 0; i < 50; ++i)
            engine.getThumbnail(records.records[i % 8]);
        release.join();
        // Taken after the join: any task in flight at the release has been announced by now, since
        // the release is expected to wait for it.
        const int announcedAtRelease = announced.count();
        records.freeAll();
        // A read or an announcement of the released records would come before the marker's.
        QVERIFY(drain.drain());
        QCOMPARE(disk.readsAfterRelease.load(), 0);
        // Exactly one more announcement, the marker's, so nothing of the released batch was
        // announced after the release.
        QCOMPARE(announced.count(), announcedAtRelease + 1);
        // The cache stays empty because the marker's empty record gives a null pixmap, which costs
        // nothing.
        QCOMPARE(engine.cacheCost(), qint64(0));
        // New records, likely at the freed addresses, show nothing stale.
        RecordOwner next;
        for (int i = 0; i < 8; ++i)
            QCOMPARE(engine.getThumbnail(next.add(photo("y/other.png", 10))).state, int(NotLoaded));
        disk.released = false;
    }
}

void EngineTest::clearTasksRacesTheWorker()
{
    FakeDisk disk;
    disk.put("t/a.png", png);
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    Announcements announced(&engine);
    RecordOwner records;
    for (int i = 0; i < 16; ++i)
        records.add(photo("t/a.png", png.size()));
    std::atomic<bool> stop{false};
    // Calls clearTasks without pause while the test thread adds tasks and asks for thumbnails.
    // There are no result checks: the test passes if nothing crashes or hangs.
    std::thread clearer([&] {
        while (!stop.load())
            engine.clearTasks();
    });
    for (int round = 0; round < 400; ++round) {
        engine.addTask(records.records[round % 16]);
        engine.getThumbnail(records.records[(round + 3) % 16]);
        if (round % 50 == 0)
            QThread::msleep(1);  // lets the clearer catch up now and then; decides nothing
    }
    stop = true;
    clearer.join();
    // Empties the queue and the cache before the records, and then the engine, go out of scope.
    engine.clearTasks();
    engine.clearCache();
}

void EngineTest::shutdownAndDestructorEndTheWorker()
{
    // A shutdown or destructor that hangs is caught by the test's own time limit.
    FakeDisk disk;
    disk.put("d/a.png", png);
    {
        // Idle: the worker, back from a task, sleeps on its condition and must be woken.
        ThumbnailCacheEngine engine(nullptr, disk.reader());
        // Draining first means the worker has finished a task and is idle when shutdown comes.
        EngineDrain drain(&engine);
        QVERIFY(drain.drain());
        engine.shutdown();
        QVERIFY(engine.isFinished());
    }
    // Busy, ended by shutdown or by the destructor alone: the first read is
    // held at the gate until the engine has asked its worker to stop; the task
    // in flight then ends, and the queue behind it is dropped, not worked through.
    for (const bool byShutdown : {true, false}) {
        disk.closeGate();
        RecordOwner records;
        // The disk is shared by both passes, so reads are counted from here.
        const int callsBefore = disk.calls.load();
        // Declared outside the engine's block, so the guard below joins it only after the engine
        // is gone, however the block is left.
        std::thread opener;
        const auto joinOpener = qScopeGuard([&] {
            if (opener.joinable())
                opener.join();
        });
        {
            ThumbnailCacheEngine engine(nullptr, disk.reader());
            for (int i = 0; i < 50; ++i)
                engine.addTask(records.add(photo("d/a.png", png.size())));
            // A failed check below must not leave the engine waiting at the gate.
            const auto openIfFailed = qScopeGuard([&] {
                // Acts only when the opener never started, that is, when waitUntilHeld failed;
                // otherwise the opener opens the gate.
                if (!opener.joinable())
                    disk.openGate();
            });
            QVERIFY(disk.waitUntilHeld());
            // Opens the gate only after the engine has requested interruption, so the read held at
            // the gate ends after the stop request.
            opener = std::thread([&] {
                while (!engine.isInterruptionRequested())
                    std::this_thread::yield();
                disk.openGate();
            });
            // In the other pass nothing is called: leaving the block runs the destructor, which
            // must stop the worker on its own.
            if (byShutdown) {
                engine.shutdown();
                QVERIFY(engine.isFinished());
            }
        }
        // Only one read happened, the one held at the gate; the other 49 tasks were dropped.
        QCOMPARE(disk.calls.load(), callsBefore + 1);
    }
}

// Builds the application object and runs the slots in declaration order, initTestCase first.
QTEST_MAIN(EngineTest)
#include "EngineTest.moc"
