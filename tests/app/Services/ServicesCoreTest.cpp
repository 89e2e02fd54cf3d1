// The no-widget services: settings scopes, size and time texts, version
// order, volume path stripping, the name table, the log channel and the
// call handed to another thread's event loop.
#include "CallAndWait.h"
#include "CuteSettings.h"
#include "DisplayLocale.h"
#include "HangGuard.h"
#include "NameTable.h"
#include "ProgramUser.h"
#include "SizeText.h"
#include "TimeText.h"
#include "VersionCompare.h"
#include "VolumePath.h"
#include "spdlog_qt.h"

#include "TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>
#include <ctime>
#include <cstdio>
#include <cstring>

namespace {

// Child mode: "--read KEY SCOPE" prints the value a fresh process sees.
int readInChild(int argc, char** argv)
{
    // The child builds its own application and sets the same application names as the parent, so
    // CuteSettings in this fresh process looks values up the way the parent's does and sees only
    // what the parent actually stored.
    QCoreApplication app(argc, argv);
    setApplicationNames();
    // argv[2] is the key and argv[3] the scope number; a non-numeric scope becomes 0 through
    // toInt. "<default>" comes back when that scope holds no such key, which is how the parent
    // tells a value kept only in its memory from one written out.
    const QVariant value = CuteSettings::instance().value(QString::fromUtf8(argv[2]), QStringLiteral("<default>"),
                                                          QByteArray(argv[3]).toInt());
    // Printed with no newline, so the parent can compare the child's whole standard output
    // exactly.
    std::fputs(value.toString().toUtf8().constData(), stdout);
    return 0;
}

}

// Qt Test case for the settings, size, time, version, volume-path, name-table, log and
// cross-thread-call helpers; for the settings checks it also starts this same binary again in
// child mode (see main).
class ServicesCoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    // Starts this binary with "--read", so main hands over to readInChild and returns what the
    // child printed. A child that does not finish within kHangGuardMs gives "<no answer>", which
    // never equals an expected value, so the compare fails instead of hanging.
    QString readInNewProcess(const QString& key, int scope)
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), key, QString::number(scope)});
        if (!child.waitForFinished(kHangGuardMs))
            return QStringLiteral("<no answer>");
        return QString::fromUtf8(child.readAllStandardOutput());
    }

private slots:
    // The Desktop of the user the program works for under pkexec, from their
    // user-dirs.dirs as xdg-user-dirs writes it.
    void desktopFolderOfUserDirs_data()
    {
        QTest::addColumn<QByteArray>("userDirs");
        QTest::addColumn<QString>("desktop");
        QTest::newRow("home relative") << QByteArray("# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n")
                                       << "/home/anna/Schreibtisch";
        QTest::newRow("absolute") << QByteArray("XDG_DESKTOP_DIR=\"/data/anna/desk\"") << "/data/anna/desk";
        // A value that is the home folder itself yields an empty result, not the home path.
        QTest::newRow("home itself: none") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/\"") << QString();
        // Only quoted values that are absolute or start with $HOME are taken; bare relative values
        // and unquoted ones give an empty result.
        QTest::newRow("relative: ignored") << QByteArray("XDG_DESKTOP_DIR=\"desk\"") << QString();
        QTest::newRow("unquoted: ignored") << QByteArray("XDG_DESKTOP_DIR=$HOME/Desktop") << QString();
        QTest::newRow("absent") << QByteArray("XDG_MUSIC_DIR=\"$HOME/Music\"") << QString();
        // The result is a cleaned path: "$HOME/a/../Desk/" folds the ".." and drops the trailing
        // slash, giving the home plus "/Desk".
        QTest::newRow("cleaned") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/a/../Desk/\"") << "/home/anna/Desk";
    }

    void desktopFolderOfUserDirs()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, desktop);
        // The home is passed in rather than read from the environment, so the expected paths stay
        // the same whoever runs the test.
        QCOMPARE(desktopFolderOf(userDirs, QStringLiteral("/home/anna")), desktop);
    }

    void initTestCase()
    {
        // useTestHome moves the per-user files below this temporary folder, as the later checks on
        // the log and settings paths show; isValid is checked first so that it never gets an empty
        // path.
        QVERIFY(home_.isValid());
        useTestHome(home_.path());
        // TZ is set and then tzset runs so the C library rereads the zone; the expected texts in
        // timestamps_data are UTC wall times and would be shifted by the local offset otherwise.
        qputenv("TZ", "UTC");
        tzset();
        // The names set here are part of the settings file path checked in settingsScopes.
        setApplicationNames();
    }

    void settingsScopes()
    {
        CuteSettings& settings = CuteSettings::instance();
        // Scope 0 keeps values only inside this process: 42 reads back here, scope 1 does not see
        // it, and a fresh process gets the default.
        settings.setValue("UIFrameInfo", 42, 0);
        QCOMPARE(settings.value("UIFrameInfo", -1, 0).toInt(), 42);
        QCOMPARE(settings.value("UIFrameInfo", -1, 1).toInt(), -1);
        QCOMPARE(readInNewProcess("UIFrameInfo", 0), QStringLiteral("<default>"));

        // Storing an invalid QVariant removes the key, so the default -1 comes back.
        settings.setValue("UIFrameInfo", QVariant(), 0);
        QCOMPARE(settings.value("UIFrameInfo", -1, 0).toInt(), -1);

        // Scope 1 is stored in a per-user .conf file below the test home, so a new process reads
        // back "0".
        QCOMPARE(settings.value("storageTourGuide", 1, 1).toInt(), 1);
        settings.setValue("storageTourGuide", 0, 1);
        QCOMPARE(readInNewProcess("storageTourGuide", 1), QStringLiteral("0"));
        QVERIFY(QFile::exists(home_.path() + "/config/pelvane/Ostrel Windows Data Recovery.conf"));

        // Scope 2 goes to appconfig.ini in the config folder; the file exists right after
        // setValue, and a child reads the value back.
        settings.setValue("analytics", "http://127.0.0.1:1/", 2);
        QVERIFY(settings.appConfigPath().endsWith("/config/appconfig.ini"));
        QVERIFY(QFile::exists(settings.appConfigPath()));
        QCOMPARE(readInNewProcess("analytics", 2), QStringLiteral("http://127.0.0.1:1/"));

        // An unknown scope such as 3 is neither written nor read: the read gives its default, and
        // a child reading scope 1 does not see the key either.
        settings.setValue("unknownScope", 5, 3);
        QCOMPARE(settings.value("unknownScope", "untouched", 3).toString(), QStringLiteral("untouched"));
        QCOMPARE(readInNewProcess("unknownScope", 1), QStringLiteral("<default>"));
    }

    void logDirectoryIsCreated()
    {
        // logDirectory creates the folder on request, inside the test home.
        const QString folder = CuteSettings::logDirectory();
        QVERIFY(folder.startsWith(home_.path()));
        QVERIFY(folder.endsWith("/log"));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void logLinesKeepPercentSigns()
    {
        // ShutdownSpdLog comes before the file is opened so every line has been written out before
        // it is read.
        QVERIFY(startAppLog(CuteSettings::logDirectory()));
        // The messages hold printf-style and QString::arg-style markers. They must reach the file
        // unchanged, so the log calls must treat a message as plain text and never as a format.
        logInfo("50% done %s %n");
        logError(QStringLiteral("Fehler: Größe %1"));
        ShutdownSpdLog();
        QFile log(CuteSettings::logDirectory() + "/AppLog.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains("[info]") && text.contains("50% done %s %n"), qPrintable(text));
        QVERIFY2(text.contains("[error]") && text.contains(QStringLiteral("Fehler: Größe %1")), qPrintable(text));
    }

    // Each line names the calling file by its name alone (never the build's path), and
    // the per-item lines are left out unless debug lines are asked for.
    void logLinesNameTheirFileAndKeepDebugForTheAsking()
    {
        // The old file is removed first, so lines left by logLinesKeepPercentSigns can neither
        // satisfy nor spoil the checks below.
        QFile::remove(CuteSettings::logDirectory() + "/AppLog.log");
        QVERIFY(startAppLog(CuteSettings::logDirectory()));
        // __LINE__ + 1 is the line of the logInfo call, whose number must appear next to the bare
        // file name; the two lines must stay next to each other.
        const int line = __LINE__ + 1;
        logInfo("summary line");
        logDebug(QStringLiteral("per-file line"));
        ShutdownSpdLog();
        QFile log(CuteSettings::logDirectory() + "/AppLog.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QStringLiteral("[ServicesCoreTest.cpp:%1] summary line").arg(line)), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("/ServicesCoreTest.cpp")), qPrintable(text));
        QVERIFY2(!text.contains("per-file line"), qPrintable(text));

        // The level is read when the log starts, so the variable is set only around startAppLog
        // and cleared right after, which keeps later tests at the default level.
        qputenv("VELMORA_LOG_LEVEL", "debug");
        QVERIFY(startAppLog(CuteSettings::logDirectory()));
        qunsetenv("VELMORA_LOG_LEVEL");
        logDebug(QStringLiteral("per-file line"));
        ShutdownSpdLog();
        // Closing and reopening makes the read start again at the beginning of the longer file.
        log.close();
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains("[debug]"));
    }

    void sizeTexts_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << quint64(0) << 2 << false << "0 B";
        // Units change at 1024: 1023 stays in bytes, and byte sizes get no decimals.
        QTest::newRow("1023") << quint64(1023) << 2 << false << "1023 B";
        QTest::newRow("1024") << quint64(1024) << 2 << false << "1.00 KB";
        // The unit comes from the byte count, not from the rounded value: 1048575 is one byte
        // short of 1 MB, so it stays in KB, and 1048575 / 1024 = 1023.999 rounds to "1024.00".
        QTest::newRow("unit by bytes") << quint64(1048575) << 2 << false << "1024.00 KB";
        QTest::newRow("grouped") << quint64(1048575) << 2 << true << "1,024.00 KB";
        // Grouping only shows once the whole-number part reaches four digits.
        QTest::newRow("small not grouped") << quint64(1536) << 1 << true << "1.5 KB";
        // 5 × 1048576 + 524288 bytes is 5.5 MB, hence "5.50 MB".
        QTest::newRow("MB") << quint64(5 * 1048576ull + 524288) << 2 << false << "5.50 MB";
        // GB is the largest unit: 5 × 2^40 bytes is 5 × 1024 GB, printed as "5120 GB".
        QTest::newRow("TB stays GB") << quint64(5ull << 40) << 0 << false << "5120 GB";
        // Decimals above 6 are cut to 6, and negative decimals act as 0, so 1.5 KB becomes "2 KB".
        QTest::newRow("decimals 9 uses 6") << quint64(1536) << 9 << false << "1.500000 KB";
        QTest::newRow("negative decimals") << quint64(1536) << -3 << false << "2 KB";
    }

    void sizeTexts()
    {
        QFETCH(quint64, bytes);
        QFETCH(int, decimals);
        QFETCH(bool, group);
        QFETCH(QString, text);
        QCOMPARE(formatFileSize(bytes, decimals, group), text);
    }

    void cachedSizeTextsKeyOnDecimalsAndGrouping()
    {
        // Emptying the cache first means each answer below comes from this test's own keys and not
        // from entries left by earlier tests.
        clearFileSizeTextCache();
        QCOMPARE(formatFileSizeCached(0, 2, false), QStringLiteral("0 B"));
        QCOMPARE(formatFileSizeCached(1536, 1, false), QStringLiteral("1.5 KB"));
        // The same size with 2 decimals gives a different text than with 1, and asking for 1 again
        // still gives "1.5 KB", so the decimals are part of the cache key.
        QCOMPARE(formatFileSizeCached(1536, 2, false), QStringLiteral("1.50 KB"));
        QCOMPARE(formatFileSizeCached(1536, 1, false), QStringLiteral("1.5 KB"));
        // The same holds for grouping: grouped and ungrouped texts of one size are cached apart.
        QCOMPARE(formatFileSizeCached(1023ull * 1048576 + 524288, 2, true), QStringLiteral("1,023.50 MB"));
        QCOMPARE(formatFileSizeCached(1023ull * 1048576 + 524288, 2, false), QStringLiteral("1023.50 MB"));
        // 1000 is below 1024, so it stays in bytes without decimals although two were asked for.
        QCOMPARE(formatFileSizeCached(1000, 2, false), QStringLiteral("1000 B"));
    }

    // Counts and sizes as the chosen language writes them, on any thread, the
    // cached texts of the language before never given again.
    void numbersFollowTheChosenLanguage()
    {
        // The guard sets language 0 back even when a failed check leaves early, so later tests do
        // not format in German.
        const auto english = qScopeGuard([] { setDisplayLanguage(0); });
        const quint64 size = 5 * 1048576ull + 524288;
        // This English text is cached before the switch, so the check after it shows the cache
        // does not hand out the old language's text.
        QCOMPARE(formatFileSizeCached(size, 2, false), QStringLiteral("5.50 MB"));
        QCOMPARE(formatCount(3191), QStringLiteral("3,191"));
        setDisplayLanguage(4);  // German
        QCOMPARE(formatCount(3191), QStringLiteral("3.191"));
        QCOMPARE(formatFileSize(1048575, 2, true), QStringLiteral("1.024,00 KB"));
        QCOMPARE(formatFileSizeCached(size, 2, false), QStringLiteral("5,50 MB"));
        QString onWorker;
        // A plain std::thread, with no Qt event loop, must see the language chosen on the main
        // thread.
        std::thread worker([&onWorker, size] { onWorker = formatFileSizeCached(size, 2, false) + formatCount(3191); });
        worker.join();
        QCOMPARE(onWorker, QStringLiteral("5,50 MB3.191"));
        // Switching back gives the English text again and not the German one cached in between.
        setDisplayLanguage(0);
        QCOMPARE(formatFileSizeCached(size, 2, false), QStringLiteral("5.50 MB"));
    }

    void cacheShardThinsToEightyOne()
    {
        clearFileSizeTextCache();
        // Collects the first 101 byte counts that land in the same shard as 1, so all of them
        // compete for one shard's room.
        const int shard = fileSizeTextShardOf(1);
        QList<quint64> counts;
        for (quint64 bytes = 1; counts.size() < 101; ++bytes)
            if (fileSizeTextShardOf(bytes) == shard)
                counts.append(bytes);
        for (quint64 bytes : counts)
            formatFileSizeCached(bytes, 2, false);
        // 101 texts went into the shard, yet it holds 81.
        QCOMPARE(fileSizeTextShardSize(shard), 81);
        // The newest is kept: asking again is a hit and does not grow the shard.
        QCOMPARE(formatFileSizeCached(counts.last(), 2, false), formatFileSize(counts.last(), 2, false));
        QCOMPARE(fileSizeTextShardSize(shard), 81);
        clearFileSizeTextCache();
        QCOMPARE(fileSizeTextShardSize(shard), 0);
    }

    void cachedSizeTextsFromManyThreads()
    {
        // Threads with an odd t ask for grouped texts, which differ from the ungrouped compare
        // once sizes need a thousands separator, so only even threads count mismatches; the odd
        // ones add concurrent writes to the same cache.
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;  // joined where ThreadSanitizer can see it
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&wrong, t] {
                for (quint64 i = 1; i < 3000; ++i) {
                    // Since 977 is larger than any difference between two values of t, no two
                    // threads ever ask for the same byte count, so a wrong text can only come from
                    // entries mixed up inside shared shards.
                    const quint64 bytes = i * 977 + quint64(t);
                    if (formatFileSizeCached(bytes, 2, t % 2) != formatFileSize(bytes, 2, false)
                        && (t % 2) == 0)
                        ++wrong;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
    }

    void timestamps_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // Zero and negative values are no time: 0 ms and an empty text. Five digits fit no
        // reading, so the number itself is printed.
        QTest::newRow("zero") << qint64(0) << qint64(0) << "";
        QTest::newRow("negative") << qint64(-5) << qint64(0) << "";
        QTest::newRow("five digits") << qint64(12345) << qint64(0) << "12345";
        // Nine digits are read as seconds since 2001-01-01, which Cocoa counts from: adding
        // 978307200 s, the Unix time of that date, gives 1678307200 s, times 1000 ms.
        QTest::newRow("cocoa seconds") << qint64(700000000) << qint64(1678307200000) << "2023-03-08 20:26:40";
        QTest::newRow("unix seconds") << qint64(1700000000) << qint64(1700000000000) << "2023-11-14 22:13:20";
        // Thirteen digits are milliseconds as they stand; sixteen digits are microseconds cut to
        // milliseconds, so …123456 becomes …123.
        QTest::newRow("unix ms") << qint64(1700000000123) << qint64(1700000000123) << "2023-11-14 22:13:20";
        QTest::newRow("unix us") << qint64(1700000000123456) << qint64(1700000000123) << "2023-11-14 22:13:20";
        // Eighteen digits are Cocoa nanoseconds: 700000000123456789 ns is 700000000123 ms, plus
        // 978307200000 gives 1678307200123.
        QTest::newRow("cocoa ns") << qint64(700000000123456789) << qint64(1678307200123) << "2023-03-08 20:26:40";
        // Eleven digits fit no reading, so there are 0 ms and the number is printed as it stands.
        QTest::newRow("eleven digits") << qint64(17000000001) << qint64(0) << "17000000001";
        // The largest 18-digit value is still read as nanoseconds: 999999999999 ms + 978307200000
        // = 1978307199999.
        QTest::newRow("all nines of 18 digits") << qint64(999999999999999999) << qint64(1978307199999)
                                                 << "2032-09-09 01:46:39";
        QTest::newRow("19 digits") << qint64(1000000000000000000) << qint64(0) << "1000000000000000000";
    }

    void timestamps()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(normalizeTimestampMs(value), ms);
        // formatFileTime drops the milliseconds and prints the seconds in UTC under the TZ set in
        // initTestCase.
        QCOMPARE(formatFileTime(value), text);
    }

    void versions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "1.3.0" << "1.3.0" << 0;
        QTest::newRow("patch newer") << "1.3.1" << "1.3.0" << 1;
        // Missing parts count as 0, so "1.3" equals "1.3.0".
        QTest::newRow("padded") << "1.3" << "1.3.0" << 0;
        // Parts are compared as numbers: 10 > 3, although "1" sorts before "3" as text.
        QTest::newRow("numeric not text") << "1.10.0" << "1.3.0" << 1;
        QTest::newRow("older") << "1.2.9" << "1.3.0" << -1;
        // An empty string reads as all zeros, so it is older than 1.3.0.
        QTest::newRow("empty") << "" << "1.3.0" << -1;
        // A non-numeric part counts as 0, so "x" equals "0".
        QTest::newRow("letters count 0") << "1.x.5" << "1.0.5" << 0;
        // An extra non-zero part makes the longer version newer.
        QTest::newRow("longer newer") << "1.3.0.1" << "1.3" << 1;
    }

    void versions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(compareVersions(a, b), order);
        // Checking both orders requires the result to be antisymmetric: swapping the arguments
        // must exactly negate it.
        QCOMPARE(compareVersions(b, a), -order);
    }

    void volumeDisplayNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stripped");
        // The first component is dropped together with its separator when it ends in a
        // parenthesised drive letter.
        QTest::newRow("drive letter") << R"(Local Disk (C:)\Photos)" << "Photos";
        // No blank is needed before the parenthesis.
        QTest::newRow("no blank") << R"(Data(D:)\a\b.jpg)" << R"(a\b.jpg)";
        QTest::newRow("slash separator") << "Local Disk (C:)/File Path Lost/report.docx"
                                         << "File Path Lost/report.docx";
        // Linux device names in the parentheses count too, including nvme partition names.
        QTest::newRow("linux device") << R"(USB Stick (sdb1)\DCIM\x.jpg)" << R"(DCIM\x.jpg)";
        QTest::newRow("nvme") << R"(Home (nvme0n1p2)\notes.txt)" << "notes.txt";
        // Only the first component is stripped; a found folder named like a volume further in is
        // kept.
        QTest::newRow("found folder kept") << R"(Local Disk (C:)\Trip (E:)\a.jpg)" << R"(Trip (E:)\a.jpg)";
        // Only one separator after the volume is consumed, so a doubled one leaves a leading
        // backslash…
        QTest::newRow("one separator only") << R"(Local Disk (C:)\\x)" << R"(\x)";
        // …while doubled separators further in are folded to one.
        QTest::newRow("doubled inside") << R"(Local Disk (C:)\a\\b)" << R"(a\b)";
        QTest::newRow("no display part") << R"(a\Trip (E:)\b)" << R"(a\Trip (E:)\b)";
        // A path that is only the volume becomes empty.
        QTest::newRow("volume alone") << "Local Disk (C:)" << "";
        // A plain number in parentheses also marks a volume name.
        QTest::newRow("generated number") << R"(Data (5)\a.jpg)" << "a.jpg";
        // The parentheses must end the component; "(C:)x" is not a volume name, so the path stays
        // as it is.
        QTest::newRow("not a whole component") << R"(Data (C:)x\a.jpg)" << R"(Data (C:)x\a.jpg)";
        // A name without parentheses is kept.
        QTest::newRow("lost partition kept") << R"(Lost Partition - 3\a.jpg)" << R"(Lost Partition - 3\a.jpg)";
        QTest::newRow("empty") << "" << "";
    }

    void volumeDisplayNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, stripped);
        QCOMPARE(stripVolumeDisplayName(path), stripped);
    }

    void nameTableBeforeAndAfterFill()
    {
        // This only holds while nothing in this process has filled the table yet; until then
        // lookups by code give empty strings.
        QVERIFY(!nameTableSnapshot()->filled);
        QCOMPARE(translatedNameForCode(14), QString());
        fillNameTable();
        QCOMPARE(translatedNameForCode(14), QStringLiteral("Recycle Bin"));
        QCOMPARE(englishNameForCode(40), QStringLiteral("All Files"));
        QCOMPARE(translatedNameForCode(7), QStringLiteral("Lost Partition"));
        // Looking up by text maps the recycle-bin folder name to its translated name.
        QCOMPARE(translatedNameForText("$RECYCLE.BIN"), QStringLiteral("Recycle Bin"));
        // Text with no entry comes back unchanged.
        QCOMPARE(translatedNameForText("USB Drive"), QStringLiteral("USB Drive"));
        // A code with no entry gives an empty string even after the fill.
        QCOMPARE(translatedNameForCode(15), QString());
        // The by-name map holds exactly 23 entries, so adding or removing table entries changes
        // this count.
        QCOMPARE(nameTableSnapshot()->translatedByName.size(), 23);
    }

    void nameTableRefillWhileRead()
    {
        std::atomic<bool> stop{false};
        std::atomic<int> wrong{0};
        // While the main thread refills 200 times, the reader keeps taking snapshots; each one
        // must be either unfilled or complete, never caught halfway through a rebuild.
        std::thread reader([&] {
            while (!stop) {
                // The check relies on a snapshot staying whole for as long as it is held.
                auto table = nameTableSnapshot();
                if (table->filled && table->translatedByCode.value(19) != QStringLiteral("Photo"))
                    ++wrong;
            }
        });
        for (int i = 0; i < 200; ++i)
            fillNameTable();
        // stop is set only after the refills, so the reader overlaps all of them.
        stop = true;
        reader.join();
        QCOMPARE(wrong.load(), 0);
    }

    void recycleBinPaths()
    {
        // The name may stand alone or inside a path and matches in any case, but both the dollar
        // sign and the dot are needed.
        QVERIFY(containsRecycleBin("$RECYCLE.BIN"));
        QVERIFY(containsRecycleBin(R"(C:\$Recycle.Bin\S-1-5\$RAB12.jpg)"));
        QVERIFY(!containsRecycleBin("RECYCLE.BIN"));
        QVERIFY(!containsRecycleBin("$RECYCLEXBIN"));
    }

    // A waiter on a busy event loop waits as long as the loop is busy (a scan
    // must not start before its page exists), and goes on only once the call
    // has run there; a give-up ends the wait, and the call still runs later.
    void callAndWaitOutlastsABusyLoop()
    {
        // One round releases the waiter only through the call, the other makes it give up first.
        for (const bool giveUp : {false, true}) {
            std::atomic<bool> called{false}, calledOnLoop{false}, waiterDone{false}, ranBeforeReturn{false};
            std::atomic<bool> stop{false}, returned{false};
            std::atomic<int> polls{0};
            // The first lambda is sent to the main thread's event loop; the second is polled while
            // waiting, and true means give up. The return value records whether the call ran
            // before CallAndWait returned.
            std::thread waiter([&] {
                returned = CallAndWait(
                    QCoreApplication::instance(),
                    [&] {
                        // Records whether the call really ran on the loop's thread.
                        calledOnLoop = QThread::currentThread() == QCoreApplication::instance()->thread();
                        called = true;
                    },
                    [&] {
                        ++polls;
                        return stop.load();
                    });
                ranBeforeReturn = called.load();
                waiterDone = true;
            });
            // The guard releases and joins the waiter on every exit, including an early return
            // from a failed check, because destroying a joinable std::thread ends the program.
            auto joinAtEnd = qScopeGuard([&] {
                stop = true;
                if (waiter.joinable())
                    waiter.join();
            });
            // The loop stays busy while the waiter asks whether to give up, time
            // after time: a wait with a time bound would end meanwhile.
            while (polls < 16 && !waiterDone)
                std::this_thread::yield();
            // The main thread has not run its event loop, so after 16 polls the waiter must still
            // be waiting.
            QVERIFY(!waiterDone);
            if (giveUp) {
                // Joined without running the loop: the call must not run first.
                stop = true;
                waiter.join();
                // Giving up returns false, and the call has not run yet.
                QVERIFY(!returned);
                QVERIFY(!ranBeforeReturn);
            }
            // QTRY_VERIFY_WITH_TIMEOUT runs the event loop, which is when the posted call runs; in
            // the give-up round this shows it still runs after the waiter has left.
            QTRY_VERIFY_WITH_TIMEOUT(called, kHangGuardMs);
            QVERIFY(calledOnLoop);
            if (!giveUp) {
                // stop is still false in this round, so only the call having run can end the wait.
                QTRY_VERIFY_WITH_TIMEOUT(waiterDone, kHangGuardMs);
                QVERIFY(returned);
                QVERIFY(ranBeforeReturn);
            }
        }
        // On the loop's own thread the call runs at once.
        bool inline_ = false;
        // An empty give-up function is enough here because the call runs inline and nothing is
        // polled.
        QVERIFY(CallAndWait(QCoreApplication::instance(), [&] { inline_ = true; }, {}));
        QVERIFY(inline_);
    }
};

// Exactly four arguments starting with "--read" select child mode before QTest sees the arguments.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--read") == 0)
        return readInChild(argc, argv);
    QCoreApplication app(argc, argv);
    ServicesCoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ServicesCoreTest.moc"
