// The found-file record, its run encoding, classification, found paths and the
// texts a record carries.
#include "DocumentInfo.h"
#include "EngineTime.h"
#include "FileTypeClassifier.h"
#include "FileTypeName.h"
#include "FolderCategory.h"
#include "FoundPath.h"
#include "NodeTypeCode.h"
#include "QDiskAndVolumeInfo.h"
#include "RemainingTime.h"
#include "VarUInt.h"

#include "NameTable.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

#include <ctime>

#include <cstring>
#include <memory>

namespace {

// Records come from createFileRecord and are released through freeRecord rather than delete, so
// every RecordPtr below, including the hand-built one in damagedRunBytes, is freed through this
// deleter.
struct RecordDeleter {
    void operator()(DocumentInfo* info) const { freeRecord(info); }
};
using RecordPtr = std::unique_ptr<DocumentInfo, RecordDeleter>;

// Builds a file record whose fixed fields can each be checked when read back. For example, size
// 1234 is 1234 / 1024 ≈ 1.205 KB and shows as "1.21 KB". The runs are passed by pointer, so the
// list must live until createFileRecord returns; the reference parameter ensures that.
RecordPtr fileRecord(const QByteArray& path, const DataRunList& runs = {})
{
    FileRecordFields fields;
    fields.typeCode = PhotoFile;
    fields.eventKind = 9;
    fields.pathState = 2;
    fields.deletedState = 1;
    fields.size = 1234;
    fields.timeMs = 1000;
    fields.runs = &runs;
    fields.path = path;
    return RecordPtr(createFileRecord(fields));
}

// Each int is narrowed to a char, so values such as 0x80 or 0xFF go into the array as those raw
// bytes and can hold continuation bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

class BridgeRecordTest : public QObject {
    Q_OBJECT

private slots:
    // Each byte holds 7 value bits. So 127 fits in one byte, 128 needs a second, and 2^64-1 needs
    // ceil(64 / 7) = 10 bytes, the most any value can take.
    void varUIntLengths_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<int>("length");
        QTest::newRow("0") << quint64(0) << 1;
        QTest::newRow("127") << quint64(127) << 1;
        QTest::newRow("128") << quint64(128) << 2;
        QTest::newRow("2^64-1") << ~quint64(0) << 10;
    }
    void varUIntLengths()
    {
        QFETCH(quint64, value);
        QFETCH(int, length);
        QCOMPARE(varUIntLength(value), length);
        uint8_t buffer[16] = {};
        QCOMPARE(encodeVarUInt(value, buffer, 16), length);
        // The decoded value starts at 1, not 0, so the zero row proves the decoder really writes 0
        // and does not just leave the value alone.
        quint64 decoded = 1;
        QCOMPARE(decodeVarUInt(buffer, 16, &decoded), length);
        QCOMPARE(decoded, value);
        // Room runs out: the encoder stops there.
        QCOMPARE(encodeVarUInt(value, buffer, length - 1), length - 1);
    }

    // The decoder returns 0 on empty input. On bytes that end while the continuation bit is still
    // set, it returns the bytes it read (2 here). It returns -1 for an eleventh byte. Nine 0xFF
    // bytes already hold 63 bits, so the tenth byte may only add bit 63: 0x01 decodes in 10 bytes,
    // while 0x02 would need bit 64 and fails.
    void varUIntDecodeEdges_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("used");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("ends inside a value") << bytes({0x80, 0x81}) << 2;
        QTest::newRow("eleven bytes") << bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x81, 0x01}) << -1;
        QTest::newRow("tenth byte past bit 63") << bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02})
                                                << -1;
        QTest::newRow("tenth byte bit 63") << bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})
                                           << 10;
    }
    void varUIntDecodeEdges()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, used);
        quint64 value = 0;
        // The empty row passes a size of 0, so the decoder must not read through the pointer at
        // all.
        QCOMPARE(decodeVarUInt(reinterpret_cast<const uint8_t*>(data.constData()), data.size(), &value), used);
    }

    void recordLayout()
    {
        // Each offset and length sits on an encoding boundary: 0 and 127 take one byte each, 128
        // takes two, and 2^64-1 takes ten. A mistake in any length shows up in the run-byte count.
        const DataRunList runs{{0, 127}, {128, ~quint64(0)}};
        RecordPtr record = fileRecord("C:/a/B.JPG", runs);
        QVERIFY(record);
        // 1 + 1 + 2 + 10 bytes of runs, then the path; the texts are made from size and time.
        QCOMPARE(record->runBytes(), 14u);
        // "C:/a/B.JPG" is ten bytes and is stored with no terminator counted.
        QCOMPARE(record->pathBytes(), 10);
        QCOMPARE(record->eventKind(), 9u);
        QCOMPARE(record->level(), quint32(DocumentInfo::FileLevel));
        QCOMPARE(record->pathState(), 2u);
        QCOMPARE(record->deletedState(), 1u);
        QCOMPARE(DocumentInfo::dataRuns(record.get()), runs);
        QCOMPARE(DocumentInfo::filePath(record.get()), QStringLiteral("C:/a/B.JPG"));
        QCOMPARE(DocumentInfo::sizeText(record.get()), QStringLiteral("1.21 KB"));
        QCOMPARE(DocumentInfo::timeText(record.get()), QStringLiteral("1970-01-01 00:00:01"));
    }

    void recordWithoutRuns()
    {
        RecordPtr record = fileRecord("C:/x");
        QCOMPARE(record->runBytes(), 0u);
        // With no runs, the path begins directly after the fixed header, at headerSize bytes from
        // the record's start.
        QCOMPARE(static_cast<const void*>(record->pathData()),
                 static_cast<const void*>(reinterpret_cast<const char*>(record.get()) + DocumentInfo::headerSize));
        QVERIFY(DocumentInfo::dataRuns(record.get()).isEmpty());
    }

    void recordWith255Runs()
    {
        DataRunList runs;
        // The offsets are spaced 4096000 apart, so each of the 255 pairs is distinct and any
        // mix-up in order shows up in the comparison.
        for (int i = 0; i < 255; ++i)
            runs.append({quint64(i) * 4096 * 1000, 4096});
        RecordPtr record = fileRecord("C:/many", runs);
        QCOMPARE(DocumentInfo::dataRuns(record.get()), runs);
        // More runs than an event can carry: only 255 are stored.
        runs.append({1, 1});
        RecordPtr capped = fileRecord("C:/more", runs);
        // The 256th pair, {1, 1}, is dropped, and the first 255 are kept.
        QCOMPARE(DocumentInfo::dataRuns(capped.get()).size(), 255);
        // The longest run bytes there can be: 255 pairs of 10-byte values, and the path after them.
        const DataRunList widest(255, {~quint64(0), ~quint64(0)});
        // 65535 is the longest path a record accepts (see lengthsThatDoNotFit), so this record has
        // both the widest run block and the longest path.
        RecordPtr wide = fileRecord(QByteArray(65535, 'w'), widest);
        QVERIFY(wide);
        // 255 pairs × 2 values × 10 bytes = 5100 run bytes.
        QCOMPARE(wide->runBytes(), 5100u);
        QCOMPARE(wide->pathBytes(), 65535);
        QCOMPARE(DocumentInfo::dataRuns(wide.get()), widest);
        QCOMPARE(DocumentInfo::filePath(wide.get()), QString(65535, QLatin1Char('w')));
    }

    // A run offset with no length after it stops decoding without a partial pair, leaving the one
    // complete pair {5, 6}. The same holds for a length whose last byte still has its continuation
    // bit set. It also holds for an offset of nine 0xFF bytes followed by 0x7F: its tenth byte
    // goes past bit 63, so the decoder returns -1.
    void damagedRunBytes_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<int>("pairs");
        QTest::newRow("length cut after an offset") << bytes({0x05, 0x06, 0x07}) << 1;
        QTest::newRow("length ends inside a value") << bytes({0x05, 0x06, 0x07, 0x88}) << 1;
        QTest::newRow("malformed offset") << bytes({0x05, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0x7F, 0x01})
                                          << 1;
    }
    void damagedRunBytes()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(int, pairs);
        // A record whose run bytes are written by hand, as damage would leave them.
        auto* info = static_cast<DocumentInfo*>(std::calloc(1, DocumentInfo::headerSize + encoded.size()));
        RecordPtr record(info);
        // The shift puts the run-byte count in the upper 16 bits of lengths and leaves the lower
        // 16 bits zero.
        info->lengths = quint32(encoded.size()) << 16;
        std::memcpy(reinterpret_cast<char*>(info) + DocumentInfo::headerSize, encoded.constData(), encoded.size());
        QCOMPARE(DocumentInfo::dataRuns(info).size(), pairs);
    }

    void lengthsThatDoNotFit()
    {
        // A 70000-byte path does not fit in 16 bits, so no record is made. 65535 is the largest
        // path that still fits.
        QVERIFY(!fileRecord(QByteArray(70000, 'a')));
        QVERIFY(fileRecord(QByteArray(65535, 'a')));
        FileRecordFields none;
        // For folder records the limit is the same: 65536 bytes is one past the largest length and
        // yields no record.
        QVERIFY(!createFolderRecord(QByteArray(65536, 'a'), PlainFolder, 1, none, 0));
    }

    void accessors_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        // The name is the text after the last separator, and the suffix is the text after the
        // name's last dot, in lower case. A trailing dot or no dot gives an empty suffix, and a
        // name with several dots keeps only the last part ("gz").
        QTest::newRow("plain") << QByteArray("C:/a/b.txt") << "b.txt" << "txt";
        QTest::newRow("upper case") << QByteArray("C:/a/B.TXT") << "B.TXT" << "txt";
        QTest::newRow("trailing dot") << QByteArray("C:/a/name.") << "name." << "";
        QTest::newRow("no dot") << QByteArray("C:/a/name") << "name" << "";
        QTest::newRow("no separator") << QByteArray("name.tar.gz") << "name.tar.gz" << "gz";
        QTest::newRow("empty") << QByteArray() << "" << "";
    }
    void accessors()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        RecordPtr record = fileRecord(path);
        QCOMPARE(DocumentInfo::fileName(record.get()), name);
        QCOMPARE(DocumentInfo::suffix(record.get()), suffix);
    }

    void checkStateExchange()
    {
        RecordPtr record = fileRecord("C:/a");
        // exchangeCheckState returns the previous value, so the first call gives 0 and the repeat
        // gives the 2 just stored.
        QCOMPARE(record->exchangeCheckState(false, 2), 0u);
        QCOMPARE(record->exchangeCheckState(false, 2), 2u);
        QCOMPARE(record->checkState(false), 2u);
        // The true and false flags select separate check states: setting the false one leaves the
        // true one at 0 and leaves eventKind at 9.
        QCOMPARE(record->checkState(true), 0u);
        QCOMPARE(record->eventKind(), 9u);
    }

    void typeNames()
    {
        // Before the tables are filled every code is "Unknown".
        if (!nameTableSnapshot() || !nameTableSnapshot()->filled)
            QCOMPARE(fileTypeName(PhotoFile, false), QStringLiteral("Unknown"));
        fillNameTable();
        QCOMPARE(fileTypeName(PhotoFile, false), QStringLiteral("Photo"));
        QCOMPARE(fileTypeName(AllFilesRoot, false), QStringLiteral("All Files"));
        // Code 200 has no entry, so it gives "Unknown" whichever flag is passed.
        QCOMPARE(fileTypeName(200, false), QStringLiteral("Unknown"));
        QCOMPARE(fileTypeName(200, true), QStringLiteral("Unknown"));
    }

    void classification_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        // Paths for unsaved Office, Word and kingsoft files are matched without regard to case,
        // but only at the start of the path after the drive. The same Word path under "C:/old"
        // falls back to its extension, ".asd", and becomes a document.
        QTest::newRow("unsaved Word") << "C:/Users/ann/AppData/Roaming/Microsoft/Word/report.asd" << int(UnsavedFile);
        QTest::newRow("unsaved Office") << "c:/users/bo/appdata/local/Microsoft/Office/UnsavedFiles/x.xlsx"
                                        << int(UnsavedFile);
        QTest::newRow("unsaved kingsoft") << "D:/Users/x/AppData/Local/kingsoft/office6/backup/a.doc"
                                          << int(UnsavedFile);
        QTest::newRow("unsaved not at start") << "C:/old/Users/ann/AppData/Roaming/Microsoft/Word/r.asd"
                                              << int(DocumentFile);
        // A name with no dot is extensionless. A name starting with a dot, an empty name and a
        // trailing dot all count as other.
        QTest::newRow("README") << "C:/README" << int(ExtensionlessFile);
        QTest::newRow(".profile") << "C:/home/.profile" << int(OtherFile);
        QTest::newRow("empty name") << "C:/dir/" << int(OtherFile);
        QTest::newRow("trailing dot") << "C:/notes." << int(OtherFile);
        QTest::newRow("PHOTO.JPG") << "C:/PHOTO.JPG" << int(PhotoFile);
        // A backslash separates names just as a slash does, so only "clip.mkv" is looked at.
        QTest::newRow("backslash name") << "dir\\clip.mkv" << int(VideoFile);
        QTest::newRow("photo") << "C:/a.heic" << int(PhotoFile);
        QTest::newRow("video") << "C:/a.m2ts" << int(VideoFile);
        QTest::newRow("audio") << "C:/a.flac" << int(AudioFile);
        QTest::newRow("audio mp+") << "C:/a.MP+" << int(AudioFile);
        QTest::newRow("document") << "C:/a.docx" << int(DocumentFile);
        QTest::newRow("email") << "C:/a.pst" << int(EmailFile);
        QTest::newRow("archive") << "C:/backup.tar.gz" << int(ArchiveFile);
        QTest::newRow("unknown extension") << "C:/a.qqq" << int(OtherFile);
        // Some extensions appear in more than one category. The earlier category wins: photo
        // before video, video before audio, and video or photo before document.
        QTest::newRow("cr3 photo before video") << "C:/a.cr3" << int(PhotoFile);
        QTest::newRow("wmp video before audio") << "C:/a.wmp" << int(VideoFile);
        QTest::newRow("stx video before document") << "C:/a.stx" << int(VideoFile);
        QTest::newRow("idml photo before document") << "C:/a.idml" << int(PhotoFile);
        QTest::newRow("dvr-ms") << "C:/rec.dvr-ms" << int(VideoFile);
    }
    void classification()
    {
        QFETCH(QString, path);
        QFETCH(int, code);
        QCOMPARE(int(classifyFileType(path)), code);
    }

    void foundPathSplitting_data()
    {
        QTest::addColumn<QString>("enginePath");
        QTest::addColumn<QString>("display");
        // Backslashes and slashes are both separators, and runs of them collapse into one. The
        // volume component is put in front.
        QTest::newRow("backslashes") << "\\Users\\x\\a.txt" << "sdb1/Users/x/a.txt";
        QTest::newRow("doubled separators") << "\\\\a//b\\\\c" << "sdb1/a/b/c";
        QTest::newRow("dot-dot stays a name") << "a\\..\\..\\x" << "sdb1/a/../../x";
        // One leading "." folder, the engine's start folder, is dropped even after separators. A
        // second one, later dots and ".." are kept as names.
        QTest::newRow("engine's start folder") << ".\\dir1\\report.pdf" << "sdb1/dir1/report.pdf";
        QTest::newRow("later dots stay names") << "./a/./b/.." << "sdb1/a/./b/..";
        QTest::newRow("start marker after separators") << "\\\\.\\a" << "sdb1/a";
        QTest::newRow("only the first marker goes") << ".\\.\\a" << "sdb1/./a";
        QTest::newRow("two dots are no marker") << "..\\a" << "sdb1/../a";
        // A path made only of separators leaves just the volume component.
        QTest::newRow("nothing but separators") << "\\/\\" << "sdb1";
        // The recycle bin folder's name is rewritten as "$RECYCLE.BIN"; the names inside it are
        // kept as they are.
        QTest::newRow("recycle bin spelling") << "\\$Recycle.Bin\\S-1\\$RAB.jpg" << "sdb1/$RECYCLE.BIN/S-1/$RAB.jpg";
    }
    void foundPathSplitting()
    {
        QFETCH(QString, enginePath);
        QFETCH(QString, display);
        QCOMPARE(foundDisplayPath(QStringLiteral("sdb1"), enginePath), display);
    }

    void volumeComponents()
    {
        QDiskAndVolumeInfo mounted;
        mounted.volumeLetter = QStringLiteral("/media/usb");
        mounted.volumePath = QStringLiteral("/dev/sdb1");
        // When a device path is known, its last component names the volume, whether it is mounted
        // at "/media/usb" or at "/".
        QCOMPARE(volumeComponent(mounted, 1, 0), QStringLiteral("sdb1"));
        QDiskAndVolumeInfo root;
        root.volumeLetter = QStringLiteral("/");
        root.volumePath = QStringLiteral("/dev/nvme0n1p2");
        QCOMPARE(volumeComponent(root, 0, 2), QStringLiteral("nvme0n1p2"));
        QDiskAndVolumeInfo unmounted;
        unmounted.volumeLetter = QStringLiteral("3");
        // With no device path, the volume letter is used as it stands. With neither, the text is
        // built from the disk and volume numbers.
        QCOMPARE(volumeComponent(unmounted, 0, 3), QStringLiteral("3"));
        QCOMPARE(volumeComponent(QDiskAndVolumeInfo(), 2, 5), QStringLiteral("Disk 2 Volume 5"));
    }

    void inVolumePaths()
    {
        QCOMPARE(inVolumePath(QStringLiteral("sdb1/Users/a.txt"), false), QStringLiteral("Users/a.txt"));
        // The first component, the volume, is dropped. With the flag set, the following "Data
        // (sdb1)" component is dropped as well.
        QCOMPARE(inVolumePath(QStringLiteral("sdb1/Data (sdb1)/Users/a.txt"), true), QStringLiteral("Users/a.txt"));
        // A path inside a volume is anchored under "C:/".
        QCOMPARE(driveAnchoredPath(QStringLiteral("Windows/x.dll")), QStringLiteral("C:/Windows/x.dll"));
    }

    void engineTimes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // The rows cover the FAT epoch, the turn of the century, the largest signed 32-bit second
        // count and one second after 1970.
        QTest::newRow("FAT epoch 1980-01-01") << qint64(315532800) << "1980-01-01 00:00:00";
        QTest::newRow("1999-12-31") << qint64(946684799) << "1999-12-31 23:59:59";
        QTest::newRow("2038-01-19") << qint64(2147483647) << "2038-01-19 03:14:07";
        QTest::newRow("1970-01-01 plus 1 s") << qint64(1) << "1970-01-01 00:00:01";
        // Zero or negative seconds become 0 ms, and 0 ms gives empty text rather than a 1970 date.
        QTest::newRow("zero") << qint64(0) << "";
        QTest::newRow("negative") << qint64(-5) << "";
    }
    void engineTimes()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        const qint64 ms = engineTimeToMs(seconds);
        // Only positive seconds are scaled by 1000; the expected value mirrors that rule.
        QCOMPARE(ms, seconds > 0 ? seconds * 1000 : 0);
        QCOMPARE(engineTimeText(ms), text);
    }

    // The zone table agrees with the C library's local time, across DST changes.
    void engineTimesInZones_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Lord Howe half hours") << QByteArray("Australia/Lord_Howe");
        QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu");
    }
    void engineTimesInZones()
    {
        QFETCH(QByteArray, zone);
        const QByteArray saved = qgetenv("TZ");
        qputenv("TZ", zone);
        // tzset makes the C library read the new TZ, and refreshEngineTimeZone then rebuilds the
        // engine's zone data from it. The same pair is repeated after TZ is restored, so later
        // tests see the original zone.
        tzset();
        refreshEngineTimeZone();
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // Up to 2037: Qt's own local time, the oracle here, maps later years onto earlier ones.
        for (qint64 seconds = 1; seconds < 2145916800LL; seconds += 86400 * 3 + 3607) {
            const qint64 ms = seconds * 1000;
            QCOMPARE(engineTimeText(ms),
                     english.toString(QDateTime::fromMSecsSinceEpoch(ms), QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        }
        qputenv("TZ", saved);
        tzset();
        refreshEngineTimeZone();
    }

    void remainingTimes_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("queued");
        QTest::addColumn<quint64>("files");
        QTest::addColumn<QString>("text");
        // A zero or negative percent has no rate to scale, so the text is the cap "300:00:00".
        QTest::newRow("0 %") << 0.0 << qint64(5000) << qint64(0) << quint64(0) << "300:00:00";
        QTest::newRow("negative") << -3.0 << qint64(5000) << qint64(0) << quint64(0) << "300:00:00";
        // Otherwise, remaining = elapsed × (100 − percent) / percent. For example, 10 % after 1 h
        // gives 9 h. Hours do not wrap at 24: 1 % after 2 days gives 99 × 48 = 4752 h.
        QTest::newRow("50 % after 10 s") << 50.0 << qint64(10000) << qint64(0) << quint64(0) << "00:00:10";
        QTest::newRow("10 % after 1 h") << 10.0 << qint64(3600000) << qint64(0) << quint64(0) << "09:00:00";
        QTest::newRow("1 % after 2 days") << 1.0 << qint64(172800000) << qint64(0) << quint64(0) << "4752:00:00";
        QTest::newRow("99 % nothing queued") << 99.0 << qint64(1000) << qint64(0) << quint64(5) << "00:00:01";
        // With files queued near the end, the time per found file sets the estimate: 2000 ms /
        // 1000 files = 2 ms, and 2 ms × 5000 queued = 10 s. With no files found there is no rate,
        // and the text is empty.
        QTest::newRow("99 % queued, 2 ms a file") << 99.5 << qint64(2000) << qint64(5000) << quint64(1000)
                                                   << "00:00:10";
        QTest::newRow("99 % queued, no file") << 100.0 << qint64(2000) << qint64(5000) << quint64(0) << "";
        // A fast raw phase: well under a second left is still work left.
        QTest::newRow("36 % after 100 ms") << 36.0 << qint64(100) << qint64(0) << quint64(0) << "00:00:01";
        QTest::newRow("62 % after 400 ms") << 62.0 << qint64(400) << qint64(0) << quint64(0) << "00:00:01";
        QTest::newRow("98.9 % at once") << 98.9 << qint64(0) << qint64(0) << quint64(0) << "00:00:01";
        QTest::newRow("50 % after 2.5 s") << 50.0 << qint64(2500) << qint64(0) << quint64(0) << "00:00:02";
        // 0.5 ms per file × 3 queued = 1.5 ms, which is raised to one second.
        QTest::newRow("99 % few queued, many files") << 99.0 << qint64(500) << qint64(3) << quint64(1000)
                                                     << "00:00:01";
        // A vanishing percent would make elapsed × (100 − percent) / percent overflow. The
        // estimate is held at 9e12 ms, and its text is built the same way.
        QTest::newRow("a sliver of progress") << 1e-300 << qint64(1000) << qint64(0) << quint64(0)
                                              << remainingTimeText(qint64(9e12));
    }
    void remainingTimes()
    {
        QFETCH(double, percent);
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, queued);
        QFETCH(quint64, files);
        QFETCH(QString, text);
        QCOMPARE(estimateRemainingTime(percent, elapsedMs, queued, files), text);
    }

    void folderCategories_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("pathState");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("external");
        QTest::addColumn<int>("code");
        // Past the allowed depth, even "$RECYCLE.BIN" stays a plain folder.
        QTest::newRow("too deep") << "$RECYCLE.BIN" << 6 << false << 0 << 3 << 0 << false << int(PlainFolder);
        // A top-level folder in a lost-partition event is matched without regard to case, and the
        // external flag selects the external variant.
        QTest::newRow("lost top") << "lost partition - 1 (NTFS)" << 1 << true << 0 << 3 << 0 << false
                                  << int(LostPartitionFolder);
        QTest::newRow("lost top external") << "Lost Partition - 1 (NTFS)" << 1 << true << 0 << 3 << 0 << true
                                           << int(ExternalLostPartitionFolder);
        // When the whole disk is the target, the volume category decides: category 5 with target 0
        // is an unmounted partition, and target 1 on an external disk is an external volume.
        QTest::newRow("whole disk unmounted") << "Data" << 1 << false << 0 << 0 << 5 << false
                                              << int(UnmountedPartition);
        QTest::newRow("whole disk external") << "Data" << 1 << false << 0 << 1 << 1 << true << int(ExternalVolume);
        QTest::newRow("recycle bin") << "$recycle.bin" << 2 << false << 0 << 3 << 0 << false
                                     << int(RecycleBinFolder);
        // "File Path Lost" needs path state 1 and the exact case. "File Name Lost" needs path
        // state 2.
        QTest::newRow("path lost") << "File Path Lost" << 1 << false << 1 << 3 << 0 << false
                                   << int(FilePathLostFolder);
        QTest::newRow("path lost wrong case") << "file path lost" << 1 << false << 1 << 3 << 0 << false
                                              << int(PlainFolder);
        QTest::newRow("name lost") << "File Name Lost" << 1 << false << 2 << 3 << 0 << false
                                   << int(FileNameLostFolder);
        // "Photo" at depth 2 is a photo folder only under path state 2. When files keep their
        // paths, it is an ordinary folder.
        QTest::newRow("name lost photo") << "Photo" << 2 << false << 2 << 3 << 0 << false << int(PhotoFolder);
        QTest::newRow("photo with a path") << "Photo" << 2 << false << 0 << 3 << 0 << false << int(PlainFolder);
    }
    void folderCategories()
    {
        QFETCH(QString, name);
        QFETCH(int, depth);
        QFETCH(bool, lost);
        QFETCH(int, pathState);
        QFETCH(int, target);
        QFETCH(int, category);
        QFETCH(bool, external);
        QFETCH(int, code);
        FolderCategoryContext context;
        context.lostPartitionEvent = lost;
        context.pathState = quint32(pathState);
        context.scanTargetCode = quint8(target);
        context.volumeCategory = quint32(category);
        context.isExternal = external;
        QCOMPARE(int(folderCategoryCode(name, depth, context)), code);
    }
};

// The tests run under a core application with no GUI.
QTEST_GUILESS_MAIN(BridgeRecordTest)
#include "BridgeRecordTest.moc"
