// thumbnail_bench [--count N] [--distinct D]: N photos of 12 MP (D distinct
// JPEGs from ImageMagick, copied), each turned into an 800x600 JPEG thumbnail
// (quality 85) written to a folder, by the engine with one worker against
// `mogrify -limit thread 1 -thumbnail 800x600` over the same files. Both are
// processes timed whole (the engine's side is this program run again with
// --engine-side), best of three alternating rounds, each after a sync, with both
// exit statuses checked and every written thumbnail's size read back by
// ImageMagick's identify. The engine reads each file from the page cache
// through its read seam (pread), as the bridge hands it bytes read from the
// device. The engine's side also prints its peak cache cost, its resident-memory
// growth, and its resident memory after clearCache and an idle queue.
#include "DocumentInfo.h"
#include "NodeTypeCode.h"
#include "ThumbnailCacheEngine.h"

#include "../../BenchSupport.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

using NomoThumbCache::ThumbnailCacheEngine;

namespace {

constexpr int kQuality = 85;

qint64 residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

double mib(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

std::string quoted(const QString& text)
{
    return "'" + text.toStdString() + "'";
}

int readWhole(char* buffer, size_t* length, const DataRecoveryInfo& item)
{
    const std::string path(item.path, item.pathLength);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 5;
    size_t done = 0;
    while (done < *length) {
        const ssize_t got = ::pread(fd, buffer + done, *length - done, off_t(done));
        if (got <= 0)
            break;
        done += size_t(got);
    }
    ::close(fd);
    *length = done;
    return 0;
}

// The engine's side, one process: every photo of photos thumbnailed by the
// engine and written to out as a JPEG; exit status 0 only if every one was.
int engineSide(const QString& photos, const QString& out)
{
    QVector<DocumentInfo*> records;
    QHash<qulonglong, QString> targets;
    for (const QFileInfo& photo : QDir(photos).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        FileRecordFields fields;
        fields.typeCode = PhotoFile;
        fields.eventKind = Fat32File;
        fields.size = photo.size();
        fields.path = photo.filePath().toUtf8();
        DocumentInfo* record = createFileRecord(fields);
        records.append(record);
        targets.insert(qulonglong(quintptr(record)), out + QLatin1Char('/') + photo.fileName());
    }
    ThumbnailCacheEngine engine(nullptr, readWhole);
    const int count = int(records.size());
    std::atomic<int> finished{0};
    std::atomic<int> failed{0};
    // On the engine's one worker, as it announces each: the encode and write are the
    // same one thread's work, as mogrify's are.
    QObject::connect(&engine, &ThumbnailCacheEngine::thumbnailLoaded, &engine,
                     [&](qulonglong address, const QPixmap& pixmap, bool) {
                         if (pixmap.isNull() || !pixmap.save(targets.value(address), "JPG", kQuality))
                             failed.fetch_add(1);
                         finished.fetch_add(1);
                     },
                     Qt::DirectConnection);

    malloc_trim(0);
    const qint64 startResident = residentBytes();
    qint64 peakCost = 0;
    qint64 peakResident = startResident;
    for (DocumentInfo* record : records)
        engine.addTask(record);
    while (finished.load() < count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        peakCost = qMax(peakCost, engine.cacheCost());
        peakResident = qMax(peakResident, residentBytes());
    }
    peakCost = qMax(peakCost, engine.cacheCost());
    peakResident = qMax(peakResident, residentBytes());

    // The idle worker frees its spare buffer once the queue is empty.
    engine.clearCache();
    for (int polls = 0; engine.hasSpareBuffer() && polls < 6000; ++polls)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    malloc_trim(0);
    const qint64 idleResident = residentBytes();
    std::printf("  engine side: peak cache cost %.1f MiB (cap 1024 MiB); resident growth %.1f MiB (allowed: cache "
                "cost + 128 = %.1f MiB); after clearCache and idle %.1f MiB against %.1f MiB at the start (allowed "
                "+64 MiB)%s\n",
                mib(peakCost), mib(peakResident - startResident), mib(peakCost) + 128, mib(idleResident),
                mib(startResident), engine.hasSpareBuffer() ? "; the spare buffer was never freed" : "");
    std::fflush(stdout);
    engine.shutdown();
    for (DocumentInfo* record : records)
        freeRecord(record);
    return failed.load() == 0 ? 0 : 1;
}

// The thumbnails written to folder, as ImageMagick's identify reads them: how many,
// and how many are 800x600 JPEGs. -1 when identify fails.
std::pair<int, int> writtenThumbnails(const QString& folder)
{
    const int files = int(QDir(folder).entryList(QDir::Files).size());
    QProcess identify;
    identify.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("identify -format '%m %w %h\\n' '%1'/*.jpg").arg(folder)});
    if (!identify.waitForFinished(-1) || identify.exitCode() != 0)
        return {files, -1};
    int right = 0;
    for (const QByteArray& line : identify.readAllStandardOutput().split('\n'))
        right += line == "JPEG 800 600";
    return {files, right};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"count", "photos to thumbnail (default 1000)", "N", "1000"},
                       {"distinct", "distinct pictures among them (default 20)", "D", "20"},
                       {"engine-side", "(internal) the engine's side: thumbnails of PHOTOS into OUT", "PHOTOS:OUT"}});
    parser.addHelpOption();
    parser.process(app);
    if (parser.isSet("engine-side")) {
        const QStringList folders = parser.value("engine-side").split(QLatin1Char(':'));
        return folders.size() == 2 ? engineSide(folders[0], folders[1]) : 2;
    }
    const int count = parser.value("count").toInt();
    const int distinct = qMax(1, parser.value("distinct").toInt());
    if (count < 1) {
        std::fprintf(stderr, "--count must be a positive number\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString photos = dir.filePath("photos");
    const QString engineOut = dir.filePath("engine");
    const QString mogrifyOut = dir.filePath("mogrify");
    QDir().mkpath(photos);
    std::printf("making %d distinct 4000x3000 JPEGs...\n", distinct);
    std::fflush(stdout);
    for (int i = 0; i < distinct; ++i) {
        const QString file = QStringLiteral("%1/src%2.jpg").arg(photos).arg(i);
        if (!BenchSupport::Run(QStringLiteral("convert -size 4000x3000 -seed %1 gradient:'hsb(%2,60%%,90%%)'-'hsb(%3,80%%,40%%)' "
                                              "-attenuate 0.6 +noise Gaussian -quality 90 '%4'")
                                   .arg(i + 1)
                                   .arg((i * 47) % 360)
                                   .arg((i * 91 + 120) % 360)
                                   .arg(file)
                                   .toStdString())) {
            std::fprintf(stderr, "convert failed\n");
            return 2;
        }
    }
    qint64 totalBytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString file = QStringLiteral("%1/IMG_%2.jpg").arg(photos).arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::copy(QStringLiteral("%1/src%2.jpg").arg(photos).arg(i % distinct), file)) {
            std::fprintf(stderr, "copy failed\n");
            return 2;
        }
        totalBytes += QFileInfo(file).size();
    }
    for (int i = 0; i < distinct; ++i)
        QFile::remove(QStringLiteral("%1/src%2.jpg").arg(photos).arg(i));
    // Both sides read from the page cache.
    BenchSupport::Run("cat " + quoted(photos) + "/*.jpg > /dev/null");
    std::printf("%d photos, %.1f MiB\n", count, mib(totalBytes));
    std::fflush(stdout);

    const std::string engineCommand = quoted(QCoreApplication::applicationFilePath()) + " --engine-side "
                                      + quoted(photos + QLatin1Char(':') + engineOut);
    const std::string mogrifyCommand = "mogrify -limit thread 1 -path " + quoted(mogrifyOut) + " -thumbnail 800x600 "
                                       + "-quality " + std::to_string(kQuality) + " " + quoted(photos) + "/*.jpg";
    constexpr int rounds = 3;
    BenchSupport::Best engine;
    BenchSupport::Best mogrify;
    for (int round = 0; round < rounds; ++round) {
        // Alternating: the side that went second goes first in the next round.
        for (int turn = 0; turn < 2; ++turn) {
            const bool engineTurn = (turn == 0) == (round % 2 == 0);
            const QString out = engineTurn ? engineOut : mogrifyOut;
            QDir(out).removeRecursively();
            QDir().mkpath(out);
            BenchSupport::Flush();
            (engineTurn ? engine : mogrify).Add(BenchSupport::TimeCommand(engineTurn ? engineCommand : mogrifyCommand));
        }
    }
    const auto [engineFiles, engineRight] = writtenThumbnails(engineOut);
    const auto [mogrifyFiles, mogrifyRight] = writtenThumbnails(mogrifyOut);
    std::printf("processes exec'd and timed whole, best of %d alternating rounds after a sync, load %s\n", rounds,
                BenchSupport::LoadAverage().c_str());
    std::printf("engine : %d photos in %.2f s, %.2f photos/s, peak %.1f MiB, wrote %d files, %d of them 800x600 "
                "JPEGs%s\n",
                count, engine.seconds, count / engine.seconds, engine.peakKiB / 1024.0, engineFiles, engineRight,
                engine.ok ? "" : "  FAILED (exit status)");
    std::printf("mogrify: %d photos in %.2f s, %.2f photos/s, peak %.1f MiB, wrote %d files, %d of them 800x600 "
                "JPEGs%s\n",
                count, mogrify.seconds, count / mogrify.seconds, mogrify.peakKiB / 1024.0, mogrifyFiles, mogrifyRight,
                mogrify.ok ? "" : "  FAILED (exit status)");
    std::printf("ratio engine/mogrify (time) %.2f\n", engine.seconds / mogrify.seconds);
    const bool ok = engine.ok && mogrify.ok && engineRight == count && mogrifyRight == count;
    return ok ? 0 : 1;
}
