/*
 * Builds a small FAT32 disk image with live and deleted files, then scans it, so the results-page
 * tests can work on real scan data. makeFatImage creates the image with mkfs.fat and stages files
 * in a "written" folder, using ImageMagick's convert for two pictures and pattern() for the rest.
 * It then uses the mtools commands mmd, mcopy and mdel to build the folders, copy the files in and
 * delete two of them. run wraps each external command and applies the hang-guard timeout.
 * scanImage points the storage manager at the image through environment variables, starts a scan
 * of the first listed volume, and waits until the scan and all follow-up work are idle.
 * prepareScannedImage fills the name table and image resources, then chains these steps and
 * returns an empty string on success.
 */
#include "PageFixture.h"

#include "DocumentManager.h"
#include "HangGuard.h"
#include "ImageResources.h"
#include "NameTable.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace PageFixture {

// Succeeds only when the process ends within kHangGuardMs, exits normally and returns code 0.
// Standard output is read whether or not it succeeded, so a caller can still look at it after a
// failure.
bool run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each child gets the full system environment plus MTOOLS_SKIP_CHECK=1, so the mtools commands
    // run on the bare image file skip their checks of it.
    environment.insert("MTOOLS_SKIP_CHECK", "1");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(kHangGuardMs) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    return ok;
}

namespace {
// Fills size bytes from a 32-bit xorshift state (shifts 13, 17, 5) offset by seed. The content is
// the same on every run but differs between seeds, so no two fixture files share bytes.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u + quint32(seed);
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low byte of the state after each step is stored.
        bytes[i] = char(x);
    }
    return bytes;
}
}  // namespace

FatImage makeFatImage(const QString& dir)
{
    FatImage image;
    image.path = dir + "/card.img";
    const QString written = dir + "/written";
    QDir().mkpath(written + "/DCIM/2024");
    QDir().mkpath(written + "/docs");
    // A tool that is not installed returns with why set and failed still false, so the caller can
    // tell an environment gap from a fixture error.
    for (const char* tool : {"mkfs.fat", "convert", "mmd", "mcopy", "mdel"})
        if (!TestMounts::haveTool(tool)) {
            image.why = QString::fromLatin1(tool) + " is not installed";
            return image;
        }
    // From here on a failure is the fixture's.
    image.failed = true;
    // mkfs.fat counts blocks of 1 KiB, so 40960 blocks make a 40 MiB image.
    if (!run("mkfs.fat", {"-F", "32", "-n", "CARD", "-C", image.path, "40960"})) {
        image.why = "mkfs.fat failed";
        return image;
    }
    if (!run("convert", {"-size", "320x200", "plasma:fractal", "-seed", "7", written + "/DCIM/sunset.jpg"}) ||
        !run("convert", {"-size", "64x48", "gradient:red-blue", written + "/DCIM/2024/badge.png"})) {
        image.why = "ImageMagick's convert failed";
        return image;
    }
    // Sizes run from one byte to 3 MiB. Each file gets the next seed, 1 to 5, so every blob's
    // content is distinct.
    const QList<QPair<QString, int>> blobs = {
        {"docs/one.txt", 1}, {"docs/report.txt", 5000}, {"docs/old notes.txt", 70000},
        {"docs/big.bin", 3 * 1024 * 1024}, {"DCIM/2024/clip.bin", 123457}};
    int seed = 0;
    for (const auto& blob : blobs) {
        QFile file(written + "/" + blob.first);
        if (!file.open(QIODevice::WriteOnly) || file.write(pattern(blob.second, ++seed)) != blob.second) {
            image.why = "cannot write the fixture files";
            return image;
        }
    }
    const QString target = image.path;
    if (!run("mmd", {"-i", target, "::DCIM", "::DCIM/2024", "::docs"})) {
        image.why = "mmd failed";
        return image;
    }
    // These seven paths are what the image holds before the deletions. The two convert outputs are
    // copied along with the five blobs.
    image.files = QStringList{"DCIM/sunset.jpg", "DCIM/2024/badge.png", "DCIM/2024/clip.bin", "docs/one.txt",
                   "docs/report.txt", "docs/old notes.txt", "docs/big.bin"};
    for (const QString& file : image.files) {
        if (!run("mcopy", {"-i", target, written + "/" + file, "::" + file})) {
            image.why = "mcopy failed for " + file;
            return image;
        }
    }
    // These two are deleted only after they were copied, so the image keeps them as deleted
    // entries that a scan can still find. They also stay listed in files.
    image.deleted = QStringList{"docs/old notes.txt", "DCIM/2024/clip.bin"};
    for (const QString& file : image.deleted) {
        if (!run("mdel", {"-i", target, "::" + file})) {
            image.why = "mdel failed for " + file;
            return image;
        }
    }
    // Reached only when every step above succeeded.
    image.failed = false;
    return image;
}

bool scanImage(const QString& image)
{
    // Both variables are set before the disk list is refreshed. An empty list fails at once;
    // otherwise only list[0] is scanned.
    qputenv("VELMORA_IMAGES_ONLY", "1");
    qputenv("VELMORA_DISK_IMAGES", image.toUtf8());
    const QVector<QDiskAndVolumeInfo> list = StorageDeviceManager::instance().refreshDiskList();
    if (list.isEmpty())
        return false;
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    bridge->setStartDelayMs(0);
    bridge->setModuleSwitcher([](int) {});
    // The spy is attached before startVolumeScan, so a scanFinished emitted during that call is
    // still counted.
    QSignalSpy finished(DocumentManager::instance(), &DocumentManager::scanFinished);
    bridge->startVolumeScan(list[0], 0);
    if (!QTest::qWaitFor([&] { return finished.count() > 0; }, kHangGuardMs))
        return false;
    // scanFinished alone does not mean the data is settled. The bridge's starters and the document
    // manager are also awaited, each with its own kHangGuardMs budget.
    return bridge->waitForStarters(kHangGuardMs) && DocumentManager::instance()->waitForIdle(kHangGuardMs);
}

QString prepareScannedImage(const QString& dir, FatImage& image)
{
    fillNameTable();
    initImageResources();
    image = makeFatImage(dir);
    // why is set both when a tool is not installed and when a step failed. The caller reads
    // image.failed to tell the two apart.
    if (!image.why.isEmpty())
        return image.why;
    return scanImage(image.path) ? QString() : QStringLiteral("the scan of the image did not finish");
}

}  // namespace PageFixture
