// The decoder chain against ImageMagick and dcraw: each format reaches the
// step meant for it with the oracle's size and colours; non-pictures and
// damaged files give a null image, never a crash or a hang.
#include "FakeDisk.h"
#include "HangGuard.h"
#include "ImageDecoder.h"
#include "MountSupport.h"
#include "PictureFixtures.h"
#include "RawDecoder.h"
#include "spdlog_qt.h"

#include "ThumbnailCacheEngine.h"

#include <QTemporaryDir>
#include <QtTest>

#include <libraw/libraw.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

using namespace NomoThumbCache;
using namespace PictureFixtures;

namespace {

// Aborts the process, naming what ran, when a round takes longer than it may:
// a hang in a decoder must fail the test rather than stall the run.
class Watchdog {
public:
    // The thread starts in the constructor and waits up to the given seconds for finished. The
    // predicate absorbs spurious wakeups, and only a timeout with finished still false aborts. The
    // limit runs from construction, not from each setCurrent.
    explicit Watchdog(int seconds)
        : thread([this, seconds] {
              std::unique_lock lock(mutex);
              if (!done.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished; })) {
                  // current is read under the same mutex setCurrent takes, so the message names
                  // the last thing set.
                  fprintf(stderr, "watchdog: no progress for %d s while decoding %s\n", seconds, current.c_str());
                  std::abort();
              }
          })
    {
    }
    // The flag is set under the lock before notifying, so the waiting thread cannot miss the wake.
    // The join means the thread never outlives the members it reads.
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        done.notify_all();
        thread.join();
    }
    void setCurrent(const std::string& what)
    {
        std::lock_guard lock(mutex);
        current = what;
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::string current;
    // Declared last, so it is constructed after the mutex, condition variable, flag and string its
    // lambda uses.
    std::thread thread;
};

}

class DecoderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formatsDecodeLikeTheOracle_data();
    void formatsDecodeLikeTheOracle();
    void rawPreviewAndDevelopmentAgreeWithDcraw();
    void failureLogsTheHead_data();
    void failureLogsTheHead();
    void bitmapConversion_data();
    void bitmapConversion();
    void damagedInputGivesImageOrNothing();
    void pngWithBadChecksumReachesGlimmet();
    void damagedInputThroughTheEngine();

private:
    // Fixtures are written here once in initTestCase and read by every test; the directory removes
    // itself with the test object.
    QTemporaryDir dir;
    QVector<Fixture> fixtures;
};

void DecoderTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // A non-empty name from missingTool means an external tool the oracles need is absent, so the
    // whole case stops before building fixtures.
    if (const QString tool = missingTool(); !tool.isEmpty())
        SKIP_OR_FAIL(false, QStringLiteral("needs the tool %1, which is not installed").arg(tool));
    QString why;
    // makeAll fills why when it returns no fixtures, and that text becomes the failure message.
    fixtures = makeAll(dir.path(), &why);
    QVERIFY2(!fixtures.isEmpty(), qPrintable(why));
}

void DecoderTest::formatsDecodeLikeTheOracle_data()
{
    QTest::addColumn<int>("index");
    // QtTest runs initTestCase before any _data function, so the fixtures already exist here. Each
    // becomes one row named after its file and carries only its index.
    for (int i = 0; i < fixtures.size(); ++i)
        QTest::newRow(qPrintable(fixtures[i].name)) << i;
}

void DecoderTest::formatsDecodeLikeTheOracle()
{
    QFETCH(int, index);
    const Fixture& fixture = fixtures[index];
    const QByteArray bytes = readFile(fixture.path);
    // The text after the last dot, for example png from rgba.png.
    const QString suffix = fixture.name.section(QLatin1Char('.'), -1);
    const DecodedImage decoded = decodeImageWithStep(bytes, suffix, fixture.path);
    // The chain must stop at the step the fixture names; a fixture whose step is none must give no
    // image at all.
    QCOMPARE(QString::fromLatin1(decodeStepName(decoded.step)), fixture.step);
    if (fixture.step == QLatin1String("none")) {
        QVERIFY(decoded.image.isNull());
        return;
    }
    const QImage oracle = oracleImage(fixture);
    QVERIFY(!oracle.isNull());
    QCOMPARE(decoded.image.size(), oracle.size());
    const QVector<QColor> got = quadrantCentres(decoded.image);
    const QVector<QColor> want = quadrantCentres(oracle);
    for (int q = 0; q < 4; ++q) {
        // The largest of the four channel differences at one quadrant centre is compared against
        // the fixture's tolerance. For example, got red 200 against 196 with the other channels
        // equal gives diff 4.
        const int diff = std::max({std::abs(got[q].red() - want[q].red()), std::abs(got[q].green() - want[q].green()),
                                   std::abs(got[q].blue() - want[q].blue()),
                                   std::abs(got[q].alpha() - want[q].alpha())});
        QVERIFY2(diff <= fixture.tolerance, qPrintable(QStringLiteral("quadrant %1: %2 against %3")
                                                           .arg(q)
                                                           .arg(got[q].name(QColor::HexArgb), want[q].name(QColor::HexArgb))));
    }
    // The quadrants are what was drawn: the oracle itself is not off.
    if (!fixture.name.endsWith(QLatin1String(".dng")) && !fixture.name.startsWith(QLatin1String("grey")))
        for (int q = 0; q < 4; ++q)
            QVERIFY(std::abs(want[q].red() - quadrantColours()[q].red()) <= 8);
}

void DecoderTest::rawPreviewAndDevelopmentAgreeWithDcraw()
{
    for (const Fixture& fixture : qAsConst(fixtures)) {
        if (!fixture.name.endsWith(QLatin1String(".dng")))
            continue;
        // dcraw must report the mosaic size and filter pattern the size checks below depend on.
        const QByteArray identify = run("dcraw -i -v " + quote(fixture.path));
        QVERIFY2(identify.contains("Full size:    256 x 192"), identify.constData());
        QVERIFY2(identify.contains("Filter pattern: RG/GB"), identify.constData());
        // Starts true, so the development branch proves decodeRawImage cleared it.
        bool fromThumbnail = true;
        const QImage image = decodeRawImage(readFile(fixture.path), &fromThumbnail);
        if (fixture.step == QLatin1String("raw-thumb")) {
            QVERIFY2(identify.contains("Thumb size:   160 x 120"), identify.constData());
            QVERIFY(fromThumbnail);
            QCOMPARE(image.size(), QSize(160, 120));
        } else {
            QVERIFY(!fromThumbnail);
            // Half size: one pixel a 2 x 2 block of the mosaic.
            QCOMPARE(image.size(), QSize(128, 96));
            QCOMPARE(image.format(), QImage::Format_ARGB32);
            // A pixel inside the image must be fully opaque in the ARGB32 result.
            QCOMPARE(qAlpha(image.pixel(5, 5)), 255);
        }
    }
}

void DecoderTest::failureLogsTheHead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("line");
    // Each expected line is matched as a substring of the log. The head is at most 16 bytes in
    // lowercase hex: the no-suffix row's 26-byte input is cut after "random bytes, ma". An empty
    // input leaves nothing between "head: " and the newline.
    QTest::newRow("abc") << QByteArray("abc") << "jpg" << "format: jpg, path: /x/abc, head: 61 62 63";
    QTest::newRow("empty") << QByteArray() << "png" << "format: png, path: /x/empty, head: \n";
    QTest::newRow("no suffix") << QByteArray("random bytes, many of them") << QString()
                               << "format: , path: /x/no suffix, head: 72 61 6e 64 6f 6d 20 62 79 74 65 73 2c 20 6d 61\n";
    QTest::newRow("png signature only") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "png"
                                        << "head: 89 50 4e 47 0d 0a 1a 0a\n";
}

void DecoderTest::failureLogsTheHead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QString, line);
    // Each row logs into its own temporary directory, so lines from earlier rows cannot match.
    QTemporaryDir logDir;
    QVERIFY(startAppLog(logDir.path()));
    const DecodedImage decoded =
        decodeImageWithStep(bytes, suffix, QStringLiteral("/x/") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(decoded.image.isNull());
    QCOMPARE(decoded.step, DecodeStep::None);
    ShutdownSpdLog();
    const QByteArray log = readFile(logDir.filePath(QString::fromLatin1(AppLogFileName)));
    QVERIFY2(log.contains("[MediaThumb] Failed to read image format: "), log.constData());
    QVERIFY2(log.contains(line.toUtf8()), log.constData());
}

void DecoderTest::bitmapConversion_data()
{
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<QRgb>("expected");
    // Each row gives one pixel's samples, which the test repeats over a 3 x 2 bitmap.
    QTest::newRow("rgb 8") << 3 << 8 << QByteArray("\x10\x80\xF0", 3) << qRgba(0x10, 0x80, 0xF0, 255);
    QTest::newRow("grey 8") << 1 << 8 << QByteArray("\x42", 1) << qRgba(0x42, 0x42, 0x42, 255);
    // 16-bit samples in host order: the high byte carries the value.
    QTest::newRow("rgb 16") << 3 << 16 << QByteArray("\x34\x12\x78\x56\xBC\x9A", 6) << qRgba(0x12, 0x56, 0x9A, 255);
    // In host order FF 07 is 0x07FF, so keeping the high byte gives grey 07.
    QTest::newRow("grey 16") << 1 << 16 << QByteArray("\xFF\x07", 2) << qRgba(0x07, 0x07, 0x07, 255);
}

void DecoderTest::bitmapConversion()
{
    QFETCH(int, colors);
    QFETCH(int, bits);
    QFETCH(QByteArray, samples);
    QFETCH(QRgb, expected);
    const int pixels = 6;
    // The size of the header plus six pixels' samples, so copying samples from data onward stays
    // inside the block. Zero-filled, so fields left unset read 0.
    QByteArray block(int(sizeof(libraw_processed_image_t)) + samples.size() * pixels, 0);
    auto* processed = reinterpret_cast<libraw_processed_image_t*>(block.data());
    processed->type = LIBRAW_IMAGE_BITMAP;
    processed->width = 3;
    processed->height = 2;
    processed->colors = ushort(colors);
    processed->bits = ushort(bits);
    // For example rgb 16 has 6 bytes per pixel, times 6 pixels gives 36.
    processed->data_size = unsigned(samples.size() * pixels);
    for (int i = 0; i < pixels; ++i)
        memcpy(processed->data + i * samples.size(), samples.constData(), size_t(samples.size()));
    const QImage image = convertProcessedImage(processed);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(3, 2));
    // The last pixel, at (2, 1), shows the conversion followed every row and column offset to the
    // end.
    QCOMPARE(image.pixel(2, 1), expected);

    // Data shorter than the header declares: no read past it.
    processed->data_size -= 1;
    QVERIFY(convertProcessedImage(processed).isNull());
    processed->data_size += 1;
    // Each bad header is tried alone: height 0, then type 3 with the height restored, then a null
    // pointer. Each must give a null image.
    processed->height = 0;
    QVERIFY(convertProcessedImage(processed).isNull());
    processed->type = LibRaw_image_formats(3);
    processed->height = 2;
    QVERIFY(convertProcessedImage(processed).isNull());
    QVERIFY(convertProcessedImage(nullptr).isNull());
}

void DecoderTest::damagedInputGivesImageOrNothing()
{
    // The seed is printed so a failure can be replayed.
    const unsigned seed = qEnvironmentVariableIsSet("OSTREL_DAMAGE_SEED")
                              ? unsigned(qEnvironmentVariableIntValue("OSTREL_DAMAGE_SEED"))
                              : 20261210u;
    qInfo("damage seed %u", seed);
    // OSTREL_DAMAGE_SEED overrides the built-in seed. The same seed gives the same truncations and
    // flips, since mt19937 is deterministic.
    std::mt19937 random(seed);
    // A hang detector, not a speed check: generous enough for a loaded machine.
    Watchdog watchdog(300);
    int inputs = 0;
    for (const Fixture& fixture : qAsConst(fixtures)) {
        if (!fixture.small)
            continue;
        const QByteArray original = readFile(fixture.path);
        const QString suffix = fixture.name.section(QLatin1Char('.'), -1);
        QVector<QByteArray> variants;
        for (int i = 1; i <= 16; ++i)
            variants.append(original.left(int(qint64(original.size()) * i / 17)));
        for (int round = 0; round < 8; ++round) {
            QByteArray damaged = original;
            // Each round flips between 1 and 8 bits, every choice drawn from the one seeded
            // generator.
            const int flips = 1 + int(random() % 8);
            for (int f = 0; f < flips; ++f) {
                // Headers decide sizes and layouts: most flips land in the first 256 bytes.
                const int span = (random() % 4 != 0) ? std::min<int>(256, damaged.size()) : damaged.size();
                const int at = int(random() % unsigned(span));
                // XOR with a single set bit changes exactly one bit of that byte.
                damaged[at] = char(damaged[at] ^ (1 << (random() % 8)));
            }
            variants.append(damaged);
        }
        for (int v = 0; v < variants.size(); ++v) {
            // Names the fixture, variant and seed before a decode that might hang, so the abort
            // message points at it.
            watchdog.setCurrent(QStringLiteral("%1 variant %2 seed %3").arg(fixture.name).arg(v).arg(seed).toStdString());
            const QImage image = decodeImage(variants[v], suffix, fixture.path);
            // A damaged file may still decode; the only demand is a size isAcceptableSize allows.
            if (!image.isNull())
                QVERIFY(isAcceptableSize(image.width(), image.height()));
            ++inputs;
        }
    }
    // 16 truncations plus 8 rounds make 24 variants per fixture, so at least 13 small fixtures are
    // needed to reach 300.
    QVERIFY(inputs >= 300);
}

void DecoderTest::pngWithBadChecksumReachesGlimmet()
{
    const Fixture* rgba = nullptr;
    for (const Fixture& fixture : qAsConst(fixtures))
        if (fixture.name == QLatin1String("rgba.png"))
            rgba = &fixture;
    QVERIFY(rgba);
    QByteArray png = readFile(rgba->path);
    // The four bytes before the chunk type hold the big-endian data length. idat > 8 places the
    // chunk after the 8-byte signature.
    const int idat = png.indexOf("IDAT") - 4;
    QVERIFY(idat > 8);
    const quint32 length = (quint8(png[idat]) << 24) | (quint8(png[idat + 1]) << 16) | (quint8(png[idat + 2]) << 8)
                           | quint8(png[idat + 3]);
    // idat + 8 + length is the first byte of the CRC that follows the data. The XOR changes only
    // the checksum, never the compressed data.
    png[idat + 8 + int(length)] = char(png[idat + 8 + int(length)] ^ 0x5A);
    // Qt's reader refuses a critical chunk with a wrong checksum; the data itself is whole.
    const DecodedImage decoded = decodeImageWithStep(png, QStringLiteral("png"), rgba->path);
    QCOMPARE(decoded.step, DecodeStep::Glimmet);
    // QImage equality compares every pixel, so the recovered picture must match the oracle
    // exactly, not just at quadrant centres.
    QCOMPARE(decoded.image.convertToFormat(QImage::Format_RGBA8888), oracleImage(*rgba));
}

void DecoderTest::damagedInputThroughTheEngine()
{
    ThumbTest::FakeDisk disk;
    ThumbTest::RecordOwner records;
    std::mt19937 random(7);
    for (const Fixture& fixture : qAsConst(fixtures)) {
        if (!fixture.small)
            continue;
        const QByteArray original = readFile(fixture.path);
        for (int variant = 0; variant < 6; ++variant) {
            // Variants 0 to 2 keep a quarter, a half and three quarters of the file. Variants 3 to
            // 5 keep it whole and flip 3, 4 and 5 bits within the first 256 bytes.
            QByteArray damaged = variant < 3 ? original.left(int(original.size() * (variant + 1) / 4)) : original;
            for (int f = 0; variant >= 3 && f < variant; ++f) {
                const int at = int(random() % unsigned(std::min<int>(256, damaged.size())));
                damaged[at] = char(damaged[at] ^ (1 << (random() % 8)));
            }
            // Each variant gets its own path under damaged/<variant>/, so the six copies of one
            // fixture never collide on the fake disk.
            const QByteArray path = QStringLiteral("damaged/%1/%2").arg(variant).arg(fixture.name).toUtf8();
            disk.put(path, damaged);
            records.add(ThumbTest::photo(path, damaged.size()));
        }
    }
    // Started after the fixtures are stored, so the 600 seconds cover the engine's work alone.
    Watchdog watchdog(600);
    watchdog.setCurrent("the engine's queue of damaged files");
    ThumbnailCacheEngine engine(nullptr, disk.reader());
    std::atomic<int> announced{0};
    // DirectConnection runs the count in the emitting thread, which need not be the test's, so the
    // counter is atomic.
    connect(&engine, &ThumbnailCacheEngine::thumbnailLoaded, &engine, [&] { announced.fetch_add(1); },
            Qt::DirectConnection);
    for (DocumentInfo* doc : qAsConst(records.records))
        engine.addTask(doc);
    // Every record must be announced, damaged or not, before any state is read.
    QTRY_COMPARE_WITH_TIMEOUT(announced.load(), records.records.size(), kHangGuardMs);
    for (DocumentInfo* doc : qAsConst(records.records))
        QCOMPARE(engine.getThumbnail(doc).state, int(Ready));
    // Six variants per small fixture, so 90 records means at least 15 small fixtures.
    QVERIFY(records.records.size() >= 90);
}

QTEST_MAIN(DecoderTest)
#include "DecoderTest.moc"
