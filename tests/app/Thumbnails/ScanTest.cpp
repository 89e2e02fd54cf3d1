// Thumbnails of files found by a real scan: pictures written onto an NTFS
// image with ntfs-3g (one deleted again), scanned through the engine bridge,
// read back through the bridge's RecoverToMemory and decoded; each thumbnail
// equals the one made from the original file. Then the release while reads
// are in flight.
#include "DocumentInfo.h"
#include "DocumentManager.h"
#include "EngineDrain.h"
#include "FileTreeNode.h"
#include "HangGuard.h"
#include "ImageDecoder.h"
#include "NodeTypeCode.h"
#include "PictureFixtures.h"
#include "ScanTarget.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"
#include "ThumbnailCacheEngine.h"
#include "ThumbnailFit.h"
#include "MountSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <atomic>
#include <vector>

using namespace NomoThumbCache;
using namespace PictureFixtures;

namespace {

// Walks the type tree depth first with an explicit stack and collects every entry typed PhotoFile.
// Entries that are not files are folders, so their nodes are pushed and photos at any depth are
// reached. The result follows stack order, not name order.
std::vector<DocumentInfo*> foundPhotos()
{
    DocumentManager* model = DocumentManager::instance();
    std::vector<DocumentInfo*> photos;
    std::vector<FileTreeNode*> stack{model->typeTreeRoot()};
    while (!stack.empty()) {
        FileTreeNode* node = stack.back();
        stack.pop_back();
        // A null node, whether the root or one returned by findFolderNode, is skipped rather than
        // dereferenced.
        if (!node)
            continue;
        for (DocumentInfo* entry : node->entries) {
            if (entry->typeCode == PhotoFile)
                photos.push_back(entry);
            else if (!entry->isFile())
                stack.push_back(model->findFolderNode(static_cast<const DocumentInfo*>(entry)));
        }
    }
    return photos;
}

// Sends the expected image through the same QPixmap round trip as the engine's pixmap thumbnail,
// so both sides of the comparison are converted alike.
QImage asShown(const QImage& image)
{
    return QPixmap::fromImage(image).toImage();
}

}

class ScanTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void foundPhotosMatchTheirOriginals();
    void releaseDuringReads();
    void cleanupTestCase();

private:
    // Holds the fixtures, the NTFS image and its mount point for the whole test case.
    QTemporaryDir dir;
    QString image;
    QMap<QString, QByteArray> originals;  // file name on the volume -> bytes
    // This file is written to the volume and then removed, so the scan has to find it as a deleted
    // record.
    QString deletedName = QStringLiteral("gone.png");
};

// Builds and fills an NTFS image, then scans it through the bridge until both the bridge and the
// model are idle. Every later case reads the records this scan leaves in DocumentManager.
void ScanTest::initTestCase()
{
    // Mounting with ntfs-3g needs root and /dev/fuse, so both are checked before any tool runs.
    if (getuid() != 0)
        SKIP_OR_FAIL(false, QStringLiteral("needs root to mount the NTFS image with ntfs-3g"));
    if (!QFile::exists(QStringLiteral("/dev/fuse")))
        SKIP_OR_FAIL(false, QStringLiteral("ntfs-3g needs /dev/fuse"));
    REQUIRE_TOOLS(QStringLiteral("mkntfs"), QStringLiteral("ntfs-3g"));
    QString missing;
    const QVector<Fixture> fixtures = makeAll(dir.filePath("fixtures"), &missing);
    // The message is whatever makeAll reported as missing, or a generic one when it reported
    // nothing.
    if (fixtures.isEmpty())
        SKIP_OR_FAIL(missing.isEmpty(), missing.isEmpty() ? QStringLiteral("the picture fixtures were not made") : missing);
    image = dir.filePath("photos.ntfs");
    const QString mount = dir.filePath("mnt");
    QDir().mkpath(mount);
    // truncate makes a 64 MiB file, and mkntfs -F formats it even though it is a plain file rather
    // than a device. A null result from run counts as failure.
    QVERIFY(!run("truncate -s 64M " + quote(image) + " && mkntfs -q -F -Q " + quote(image) + " 2>/dev/null").isNull());
    QVERIFY(!run("ntfs-3g " + quote(image) + " " + quote(mount)).isNull());
    bool mounted = true;
    // On any early return this unmounts the volume as long as mounted is still true. It becomes
    // false only once the unmount below has succeeded.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            run("umount " + quote(mount));
    });
    bool written = true;
    for (const Fixture& fixture : fixtures) {
        // Only the small fixtures and large.jpg are copied. Each one is recorded in originals
        // under its name on the volume, and later cases look it up by that name.
        if (!fixture.small && fixture.name != QLatin1String("large.jpg"))
            continue;
        written = written && QFile::copy(fixture.path, mount + QLatin1Char('/') + fixture.name);
        originals.insert(fixture.name, readFile(fixture.path));
    }
    // Written, then deleted: its clusters still hold the picture.
    const QString deletedSource = dir.filePath("fixtures/rgba.png");
    written = written && QFile::copy(deletedSource, mount + QLatin1Char('/') + deletedName);
    // sync pushes the picture's bytes to the image before the delete, so the deleted file's
    // clusters hold the picture.
    run("sync");
    written = written && QFile::remove(mount + QLatin1Char('/') + deletedName);
    originals.insert(deletedName, readFile(deletedSource));
    // On an image file ntfs-3g writes its last bytes after the umount: wait for it to end.
    const QString daemon = QString::fromUtf8(run("pgrep -n -f " + quote("^ntfs-3g " + image))).trimmed();
    // Each step short-circuits: a daemon pid is needed, then a successful unmount, then the
    // daemon's exit. The loop polls kill -0 up to 2400 times, 0.05 s apart, which is about 120 s.
    // It exits 0 as soon as the process is gone and 1 if it is still there.
    const bool unmounted =
        !daemon.isEmpty() && TestMounts::unmountWhenFree(mount) &&
        !run("for i in $(seq 2400); do kill -0 " + daemon + " 2>/dev/null || exit 0; sleep 0.05; done; exit 1").isNull();
    // mounted stays true only when the unmount failed, so the guard then tries umount once more.
    mounted = !unmounted;
    // Copy failures are checked only now, after the daemon has finished with the image.
    QVERIFY(written);
    QVERIFY(unmounted);

    qputenv("VELMORA_IMAGES_ONLY", "1");
    qputenv("VELMORA_DISK_IMAGES", image.toUtf8());
    // The image path is set in the environment before refreshDiskList, and that list must hold
    // exactly one disk.
    const QVector<QDiskAndVolumeInfo> list = StorageDeviceManager::instance().refreshDiskList();
    QCOMPARE(list.size(), 1);
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    bridge->setStartDelayMs(0);
    ThumbnailCacheEngine* engine = ThumbnailCacheEngine::instance();
    // releaseDuringReads expects an empty cache and an empty task queue right after
    // releaseScanData; this clearer empties both.
    bridge->setThumbnailClearer([engine] {
        engine->clearTasks();
        engine->clearCache();
    });
    // The flag is atomic because the DirectConnection runs the lambda on whichever thread emits
    // scanFinished.
    std::atomic<bool> finished{false};
    const auto connection = connect(DocumentManager::instance(), &DocumentManager::scanFinished, this,
                                    [&] { finished = true; }, Qt::DirectConnection);
    bridge->startVolumeScan(list[0], Volume);
    QVERIFY(QTest::qWaitFor([&] { return finished.load(); }, kHangGuardMs));
    disconnect(connection);
    // scanFinished alone is not waited on as the end of the scan: the starters and the model must
    // also go idle before the tree is read.
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    QVERIFY(DocumentManager::instance()->waitForIdle(kHangGuardMs));
}

void ScanTest::foundPhotosMatchTheirOriginals()
{
    ThumbnailCacheEngine* engine = ThumbnailCacheEngine::instance();
    const std::vector<DocumentInfo*> photos = foundPhotos();
    QMap<QString, DocumentInfo*> byName;
    for (DocumentInfo* doc : photos)
        byName.insert(DocumentInfo::fileName(doc), doc);
    // Every original must be found as a photo except mp4 and wav files, which must not be. For
    // example, gone.png must be present, and a ".wav" name must be absent.
    for (const QString& name : originals.keys()) {
        const bool picture = name.section(QLatin1Char('.'), -1) != QLatin1String("mp4")
                             && name.section(QLatin1Char('.'), -1) != QLatin1String("wav");
        QCOMPARE(byName.contains(name), picture);
    }
    QVERIFY(byName.value(deletedName)->deletedState() != 0);

    // The wait below expects exactly one announcement per queued photo.
    std::atomic<int> announced{0};
    const auto connection = connect(engine, &ThumbnailCacheEngine::thumbnailLoaded, this,
                                    [&] { announced.fetch_add(1); }, Qt::DirectConnection);
    for (DocumentInfo* doc : photos)
        engine->addTask(doc);
    QVERIFY(QTest::qWaitFor([&] { return announced.load() == int(photos.size()); }, kHangGuardMs));
    disconnect(connection);
    for (DocumentInfo* doc : photos) {
        const QString name = DocumentInfo::fileName(doc);
        const ThumbnailResult result = engine->getThumbnail(doc);
        QCOMPARE(result.state, int(Ready));
        // The original bytes are decoded with the same decoder. If they do not decode, the engine
        // must report Ready with a null thumbnail.
        const QImage original = decodeImage(originals.value(name), DocumentInfo::suffix(doc), name);
        if (original.isNull()) {
            QVERIFY2(result.thumbnail.isNull(), qPrintable(name));
            continue;
        }
        QVERIFY2(!result.thumbnail.isNull(), qPrintable(name));
        // The expected thumbnail is made from the original file's bytes. Pixel equality therefore
        // shows that the bytes read back through RecoverToMemory decode to the same picture.
        QVERIFY2(result.thumbnail.toImage() == asShown(thumbnailImage(original, 1.0, 1.0)), qPrintable(name));
    }
    QVERIFY(!engine->getThumbnail(byName.value(QStringLiteral("large.jpg"))).thumbnail.isNull());
    QCOMPARE(engine->getThumbnail(byName.value(QStringLiteral("large.jpg"))).thumbnail.size(), QSize(800, 600));
    QVERIFY(engine->getThumbnail(byName.value(QStringLiteral("notes.jpg"))).thumbnail.isNull());
}

// Queues three rounds of every photo and waits for the first announcement. It then releases the
// scan data while reads are still in flight.
void ScanTest::releaseDuringReads()
{
    ThumbnailCacheEngine* engine = ThumbnailCacheEngine::instance();
    // Clearing the cache first makes the rounds read through the bridge instead of being served
    // from the cache.
    engine->clearCache();
    const std::vector<DocumentInfo*> photos = foundPhotos();
    QVERIFY(!photos.empty());
    std::atomic<int> announced{0};
    const auto connection = connect(engine, &ThumbnailCacheEngine::thumbnailLoaded, this,
                                    [&] { announced.fetch_add(1); }, Qt::DirectConnection);
    for (int round = 0; round < 3; ++round)
        for (DocumentInfo* doc : photos)
            engine->addTask(doc);
    QVERIFY(QTest::qWaitFor([&] { return announced.load() > 0; }, kHangGuardMs));
    // The records go away here: the clearer waits for the read in flight first.
    StorageDataRecoverMgr::instance()->releaseScanData();
    // Taken at the moment of release. After the drain, only the marker's own announcement may be
    // added to it.
    const int atRelease = announced.load();
    QCOMPARE(engine->cacheCost(), qint64(0));
    QCOMPARE(engine->taskCount(), 0);
    // A late announcement of a released record would come before the marker's.
    ThumbTest::EngineDrain drain(engine);
    QVERIFY(drain.drain());
    // The +1 is the drain marker. Any late announcement for a released record would push the count
    // higher.
    QCOMPARE(announced.load(), atRelease + 1);
    QCOMPARE(engine->cacheCost(), qint64(0));
    disconnect(connection);
}

void ScanTest::cleanupTestCase()
{
    // The bridge's data is released before the engine stops, and the document model stops last.
    StorageDataRecoverMgr::instance()->releaseDataRecovery();
    ThumbnailCacheEngine::instance()->shutdown();
    DocumentManager::instance()->shutdown();
}

QTEST_MAIN(ScanTest)
#include "ScanTest.moc"
