// The filter bar against the real engine: images made by mkntfs with an
// ntfs-3g mount and by mkfs.fat with mtools, scanned through the bridge; after
// each filter applied through the bar, the files the model lets pass must be
// the ones awk picks from The Sleuth Kit's body file (fls -r -p -m /).
#include "AdvanceFilterComboBox.h"
#include "AppManager.h"
#include "HangGuard.h"
#include "XApplication.h"
#include "DocumentManager.h"
#include "FileFilterManager.h"
#include "FileSizeComboBox.h"
#include "FileTypeComboBox.h"
#include "FilterDataPanel.h"
#include "FoundPath.h"
#include "ImageResources.h"
#include "ModifiedDateComboBox.h"
#include "ScanTarget.h"
#include "SpinComboBox.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"
#include "XDateEdit.h"
#include "XLabel.h"
#include "XPushButton.h"

#include "NameTable.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include "MountSupport.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include <unistd.h>

namespace {

// Runs program with arguments and waits at most kHangGuardMs to start and again at most
// kHangGuardMs to finish. It answers true only when the program finished, exited normally and
// returned 0, so a timeout, a crash and a non-zero exit all read as failure.
bool run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr,
         const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(kHangGuardMs))
        return false;
    if (!input.isEmpty())
        process.write(input);
    // Standard input is closed in every case, so a program that reads it sees end of input at once
    // instead of blocking until the timeout.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(kHangGuardMs);
    // Output is collected even when the run timed out or failed, so a caller still gets whatever
    // was printed.
    if (out)
        *out = process.readAllStandardOutput();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// One file of the fixture: where, how big, when, and whether it is deleted afterwards.
struct Fixture {
    // Relative to the root the files are written under, with "/" separators; missing parent
    // folders are created.
    const char* path;
    // Number of bytes written from content(size); 0 makes an empty file.
    int size;
    const char* time;  // local time, for touch -d
    // Deleted entries are still written first; the image tests remove them afterwards, so they
    // turn up as deleted entries in the scan.
    bool deleted;
};

// Sizes on the band edges, times around the 23-hour day 2021-03-28 (a second
// before midnight included), upper-case extensions, an extensionless file, and
// the system, temporary and browser-cache folders the advanced filter hides.
const Fixture fixtures[] = {
    {"a/empty.txt", 0, "2021-03-27 10:00:00", false},
    {"a/PHOTO.JPG", 512000, "2021-03-28 23:59:59.5", false},
    {"a/b/Report.DOCX", 512001, "2021-03-29 00:00:01", false},
    {"clip.mp4", 1048576, "2021-03-26 23:59:58", false},
    {"archive.zip", 3145728, "2021-03-28 00:00:00", false},
    {"noext", 100, "2020-01-01 08:00:00", false},
    {"Windows/System32/a.dll", 4096, "2021-03-28 12:00:00", false},
    {"Users/u/AppData/Local/Temp/t.tmp", 10, "2021-03-27 12:00:00", false},
    {"Users/u/AppData/Local/Google/Chrome/User Data/Default/Cache/f_000001", 2000, "2021-03-28 08:00:00", false},
    {"Users/u/Documents/notes.txt", 300, "2021-03-20 08:00:00", false},
    {"gone.jpg", 70000, "2021-03-28 18:00:00", true},
    {"a/old.docx", 512000, "2021-03-27 18:00:00", true},
    {"Users/u/AppData/Local/Temp/del.tmp", 20, "2021-03-28 06:00:00", true},
};

// Builds size bytes of a pattern that depends only on i and size, so every run writes the same
// data and files of equal size get equal content. For size 100, byte 0 is (0 + 100) >> 3 = 12 and
// byte 1 is (131 + 100) >> 3 = 28.
QByteArray content(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + size) >> 3);
    return bytes;
}

// Writes the fixture's files under root and sets their times; an empty answer or why not.
QString writeFiles(const QDir& root)
{
    // Files are handled in fixture order. The first failure ends the loop and leaves the files
    // already written in place.
    for (const Fixture& f : fixtures) {
        const QString path = root.filePath(QString::fromUtf8(f.path));
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        // A short write counts as a failure here, rather than showing up later as a wrong size in
        // the comparison.
        if (!out.open(QIODevice::WriteOnly) || out.write(content(f.size)) != f.size)
            return QStringLiteral("cannot write %1").arg(path);
        out.close();
        // The time is set after the file is closed, because writing would otherwise leave the
        // current time. Without -a or -m, touch sets both the access and the modification time.
        if (!run(QStringLiteral("touch"), {"-d", QString::fromLatin1(f.time), path}))
            return QStringLiteral("touch failed on %1").arg(path);
    }
    return QString();
}

// The awk program that reads a body file and prints "path|deleted" of every
// regular file, outside the file system's own "$" entries, for which cond holds.
// Variables for cond: name (in-volume path), lname, ext (lower case, "" for
// none), size, mtime (seconds), deleted (0 or 1).
QString awkProgram(const QString& cond)
{
    // Body-file fields are split on "|": $2 is the name, $4 the mode string, $7 the size and $9
    // the mtime. $4 must show a regular file in its metadata type, with a name type that is
    // regular or unknown. sub() returns how many replacements it made, so stripping " (deleted)"
    // or " (deleted-realloc)" also sets deleted to 1. For "/a/b/Report.DOCX" this gives name
    // "a/b/Report.DOCX" and ext "docx"; "noext" has no dot, so its ext is "".
    return QStringLiteral(
               "BEGIN { FS = \"|\" }\n"
               "$4 !~ /^(r|-)\\/r/ { next }\n"
               "{ name = $2; deleted = sub(/ \\(deleted(-realloc)?\\)$/, \"\", name) ? 1 : 0;\n"
               "  if (name ~ /(^|\\/)\\$/ || name ~ /:/ || name ~ /\\(\\$FILE_NAME\\)$/) next;\n"
               "  sub(/^\\//, \"\", name); lname = tolower(name);\n"
               "  base = name; sub(/^.*\\//, \"\", base);\n"
               "  ext = match(base, /\\.[^.]*$/) ? tolower(substr(base, RSTART + 1)) : \"\";\n"
               "  size = $7 + 0; mtime = $9 + 0;\n"
               "  if (%1) print name \"|\" deleted }\n")
        .arg(cond);
}

// A deleted FAT entry has lost the first character of its short name: The
// Sleuth Kit shows "_", the engine shows the 0xE5 marker itself, so compare
// deleted FAT names without it.
QStringList maskDeletedFirstCharacter(QStringList files)
{
    // Only deleted entries, the ones ending in "|1", are masked.
    for (QString& file : files) {
        if (!file.endsWith(QLatin1String("|1")))
            continue;
        // For a top-level file lastIndexOf gives -1, so base is 0 and "gone.jpg|1" becomes
        // "?one.jpg|1". A nested one such as "a/old.docx|1" becomes "a/?ld.docx|1".
        const int base = file.lastIndexOf(QLatin1Char('/')) + 1;
        file[base] = QLatin1Char('?');
    }
    // The list is sorted again because the masked character can change the order.
    files.sort();
    return files;
}

// Turns a local date and time into epoch seconds with date, in the same time zone touch used for
// the fixture; answers -1 when date fails.
qint64 localSeconds(const QString& when)
{
    QByteArray out;
    if (!run(QStringLiteral("date"), {"-d", when, "+%s"}, &out))
        return -1;
    // A non-numeric answer gives 0 from toLongLong, which the caller's from > 0 check rejects.
    return out.trimmed().toLongLong();
}

} // namespace

class FilterEndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Both environment variables are set before refreshDiskList, and the caller expects exactly
    // one entry back for this image.
    QVector<QDiskAndVolumeInfo> listImage(const QString& image)
    {
        qputenv("VELMORA_IMAGES_ONLY", "1");
        qputenv("VELMORA_DISK_IMAGES", image.toUtf8());
        return StorageDeviceManager::instance().refreshDiskList();
    }

    // Starts a volume scan, then waits up to kHangGuardMs each for scanFinished, for the bridge's
    // starters and for the document manager to go idle. Because of &&, the later waits are skipped
    // once one of them times out.
    bool scan(const QDiskAndVolumeInfo& volume)
    {
        // The counter is atomic because the slot below has no context object, so it runs directly
        // in whichever thread emits scanFinished.
        std::atomic<int> finished{0};
        // The slot is connected before the scan starts, so a finish that is signalled early is not
        // missed.
        const auto connection = QObject::connect(DocumentManager::instance(), &DocumentManager::scanFinished,
                                                 [&](int, const QString&, int) { ++finished; });
        StorageDataRecoverMgr::instance()->startVolumeScan(volume, Volume);
        const bool ok = QTest::qWaitFor([&] { return finished.load() > 0; }, kHangGuardMs)
                        && StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs)
                        && DocumentManager::instance()->waitForIdle(kHangGuardMs);
        // Disconnected on every path before returning, because the lambda refers to the local
        // counter.
        QObject::disconnect(connection);
        return ok;
    }

    // The model's passing files below prefix after the filter task, as "path|deleted".
    static QStringList passing(const QString& prefix)
    {
        // Raising the flag starts the filter task. Waiting for idle ensures passesFilter reflects
        // the criteria just set.
        DocumentManager::instance()->setFilterCriteriaUpdated(1);
        if (!DocumentManager::instance()->waitForIdle(kHangGuardMs))
            return {QStringLiteral("filter task did not finish")};
        QStringList files;
        for (const DocumentInfo* record : DocumentManager::instance()->allFileRecords()) {
            const QString path = DocumentInfo::filePath(record);
            if (!path.startsWith(prefix) || !record->passesFilter())
                continue;
            const QString inVolume = path.mid(prefix.size());
            // The file system's own "$" entries are skipped here just as awkProgram skips them, so
            // both lists cover the same files.
            if (inVolume.startsWith(QLatin1Char('$')) || inVolume.contains(QLatin1String("/$")))
                continue;
            // Any non-zero deletedState counts as deleted, matching awk's 0 or 1.
            files << QStringLiteral("%1|%2").arg(inVolume).arg(record->deletedState() != 0 ? 1 : 0);
        }
        files.sort();
        return files;
    }

    // Runs awkProgram(cond) over the body file and returns its lines sorted. On failure it returns
    // a single line naming cond, so the mismatch shows which condition broke.
    QStringList awkPicks(const QString& body, const QString& cond)
    {
        QByteArray out;
        if (!run(QStringLiteral("awk"), {awkProgram(cond), body}, &out))
            return {QStringLiteral("awk failed on: %1").arg(cond)};
        QStringList files = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        files.sort();
        return files;
    }

    // Opens the popup by pressing the face label only when the popup is not already open, so a
    // second row clicked in the same case does not close it. It then clicks the centre of the
    // row's rectangle in the list view.
    static void clickRow(FilterComboBox& box, int row)
    {
        if (!box.popup()->isVisible())
            QTest::mousePress(box.faceLabel(), Qt::LeftButton);
        QListView* list = box.listView();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(box.model()->index(row, 0)).center());
    }

    // Clears the number field, types text, picks the unit by index and presses Return. The unit is
    // set before Return, so both are in place when the field is confirmed.
    static void typeNumber(SpinComboBox* spin, const QString& text, int unit)
    {
        spin->numberField()->clear();
        QTest::keyClicks(spin->numberField(), text);
        spin->unitBox()->setCurrentIndex(unit);
        QTest::keyClick(spin->numberField(), Qt::Key_Return);
    }

    // Each filter through the bar, then the model against awk over the body file.
    void compareFilters(const QString& body, const QString& prefix, bool fat)
    {
        // Local midnight starting 2021-03-27 and the last second of 2021-03-28, worked out by date
        // in the local zone, bound the expected date range: PHOTO.JPG at 23:59:59.5 on the 28th
        // falls inside it, while Report.DOCX at 00:00:01 on the 29th does not.
        const qint64 from = localSeconds(QStringLiteral("2021-03-27 00:00:00"));
        const qint64 to = localSeconds(QStringLiteral("2021-03-29 00:00:00")) - 1;
        QVERIFY(from > 0 && to > from);

        FilterDataPanel panel;
        panel.resize(1100, 48);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Counts filterOptionsChanged, so each case can show that it changed the options.
        QSignalSpy changed(FileFilterManager::instance(), &FileFilterManager::filterOptionsChanged);

        struct Case {
            const char* name;
            std::function<void()> apply;
            QString cond;
        };
        // "no filter" must stay first, because it sets all and every later case is measured
        // against all. Size conditions are in bytes and inclusive at both ends: up to 500 kb keeps
        // PHOTO.JPG at 512000 and drops Report.DOCX at 512001.
        const QList<Case> cases{
            {"no filter", [] {}, "1"},
            {"custom extensions and extensionless",
             [&] {
                 // Rows 7 and 9 are clicked before typing. The expected condition shows that the
                 // typed list matches without regard to case or a leading dot, and that
                 // extensionless files are kept as well.
                 clickRow(*panel.fileTypeBox(), 7);
                 clickRow(*panel.fileTypeBox(), 9);
                 QTest::keyClicks(panel.fileTypeBox()->extensionField(), QStringLiteral("JPG; .docx"));
                 QTest::keyClick(panel.fileTypeBox()->extensionField(), Qt::Key_Return);
             },
             "ext == \"\" || ext == \"jpg\" || ext == \"docx\""},
            {"size up to 500 kb", [&] { clickRow(*panel.sizeBox(), 1); }, "size <= 512000"},
            {"size 500 kb to 1 mb", [&] { clickRow(*panel.sizeBox(), 2); }, "size >= 512000 && size <= 1048576"},
            {"size at least 1 mb",
             [&] {
                 // Row 6 opens the custom minimum; the expected condition reads 1 at unit index 2
                 // as 1048576 bytes, inclusive.
                 clickRow(*panel.sizeBox(), 6);
                 typeNumber(panel.sizeBox()->minimumBox(), QStringLiteral("1"), 2);
             },
             "size >= 1048576"},
            {"size at least 0",
             [&] {
                 clickRow(*panel.sizeBox(), 6);
                 // 0 at unit index 0 keeps every file, the empty one included, so besides "no
                 // filter" this is the only case that must not narrow the list.
                 typeNumber(panel.sizeBox()->minimumBox(), QStringLiteral("0"), 0);
             },
             "size >= 0"},
            {"dates picked the wrong way round",
             [&] {
                 // From is set later than To, the 28th against the 27th. The expected range is
                 // still the 27th through the 28th, so the panel must put them in order when row 5
                 // applies the dates.
                 panel.dateBox()->fromBox()->setDate(QDate(2021, 3, 28));
                 panel.dateBox()->toBox()->setDate(QDate(2021, 3, 27));
                 clickRow(*panel.dateBox(), 5);
             },
             QStringLiteral("mtime >= %1 && mtime <= %2").arg(from).arg(to)},
            {"deleted only", [&] { QTest::mouseClick(panel.deletedSwitch(), Qt::LeftButton); }, "deleted == 1"},
            {"deleted and small",
             [&] {
                 // The deleted switch and the size row combine as an AND in the expected
                 // condition.
                 QTest::mouseClick(panel.deletedSwitch(), Qt::LeftButton);
                 clickRow(*panel.sizeBox(), 1);
             },
             "deleted == 1 && size <= 512000"},
            {"hide empty, system, temporary and browser cache",
             [&] {
                 // Rows 0 to 3 are all ticked. Because the condition matches on lname, case does
                 // not matter: it drops empty files, Windows, a user's Local/Temp and the Edge,
                 // Chrome and Firefox profile folders.
                 for (int row = 0; row < 4; ++row)
                     clickRow(*panel.advancedBox(), row);
             },
             "size != 0 && lname !~ /^windows\\// && lname !~ /^users\\/[^\\/]+\\/appdata\\/local\\/temp\\// && "
             "lname !~ /^users\\/[^\\/]+\\/appdata\\/(local|roaming)\\/(microsoft\\/edge\\/user data\\/|"
             "google\\/chrome\\/user data\\/|mozilla\\/firefox\\/)/"},
        };
        // The four drop-downs whose debounce timers decide when a case has been applied.
        const std::initializer_list<FilterComboBox*> boxes{panel.fileTypeBox(), panel.dateBox(), panel.sizeBox(),
                                                           panel.advancedBox()};
        // A drop-down applies its rows after its pause: wait for every pause to end, not for a time.
        const auto applied = [&boxes] {
            return std::none_of(boxes.begin(), boxes.end(),
                                [](FilterComboBox* box) { return box->debounceTimer()->isActive(); });
        };
        QStringList all;
        for (const Case& c : cases) {
            // Each case starts from reset filters. The wait lets the reset's own pause end before
            // signals are counted, so those signals are not credited to the case.
            panel.resetAllFilters();
            QTRY_VERIFY_WITH_TIMEOUT(applied(), kHangGuardMs);
            const int before = changed.count();
            c.apply();
            // Popups left open by clickRow are hidden before the wait and the comparison.
            for (FilterComboBox* box : boxes)
                box->popup()->hide();
            QTRY_VERIFY_WITH_TIMEOUT(applied(), kHangGuardMs);
            // Every case except "no filter" must have emitted filterOptionsChanged at least once.
            QVERIFY2(c.cond == QLatin1String("1") || changed.count() > before, c.name);
            QStringList expected = awkPicks(body, c.cond);
            QStringList actual = passing(prefix);
            // On FAT, deleted names are masked on both sides before comparing.
            if (fat) {
                expected = maskDeletedFirstCharacter(expected);
                actual = maskDeletedFirstCharacter(actual);
            }
            // Both lists are logged before the check, so a failure shows the full difference.
            if (actual != expected)
                qWarning() << c.name << "\n model:" << actual << "\n fls:  " << expected;
            QVERIFY2(actual == expected, c.name);
            // Only the first case sets all.
            if (c.cond == QLatin1String("1"))
                all = expected;
            // Every filter but "at least 0 bytes" narrows this fixture.
            QVERIFY2(!expected.isEmpty(), c.name);
            // The list must be shorter than all exactly when the case is neither "1" nor "size >=
            // 0": those two must keep every file, and each other case must drop some.
            QVERIFY2((expected.size() < all.size()) != (c.cond == QLatin1String("1") || c.cond == QLatin1String("size >= 0")),
                     c.name);
        }
        // The filters are left reset for whatever runs next.
        panel.resetAllFilters();
    }

    // fls -r recurses, -p prints full paths, and -m / writes the body format with "/" before each
    // path. The listing is saved beside the image as its body file.
    void scanAndCompare(const QString& image, bool fat)
    {
        const QString body = image + QStringLiteral(".body");
        QByteArray listing;
        REQUIRE_TOOLS(QStringLiteral("fls"));
        QVERIFY(run(QStringLiteral("fls"), {"-r", "-p", "-m", "/", image}, &listing));
        QFile out(body);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(listing);
        out.close();
        const QVector<QDiskAndVolumeInfo> list = listImage(image);
        // The listing must hold exactly one volume.
        QCOMPARE(list.size(), 1);
        QVERIFY(scan(list[0]));
        // The prefix is the volume's path component plus "/", so stripping it from a record's path
        // gives the same in-volume path that awk prints.
        compareFilters(body, volumeComponent(list[0], list[0].diskIndex, list[0].volIndex) + QLatin1Char('/'),
                       fat);
        // Scan data and filters are dropped, so the next image starts from an empty model and no
        // filter.
        StorageDataRecoverMgr::instance()->releaseScanData();
        FileFilterManager::instance()->resetFilters(false);
    }

private slots:
    void initTestCase()
    {
        initImageResources();
        fillNameTable();
        QVERIFY(dir_.isValid());
        StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
        bridge->setStartDelayMs(0);
        bridge->setAnalyticsSender([](const QString&, const QString&, const QString&, const QString&) {});
    }

    void ntfsImage()
    {
        const QString image = dir_.filePath(QStringLiteral("filters.ntfs"));
        TestMounts::MountedNtfsImage ntfs(image, dir_.filePath(QStringLiteral("ntfs.mnt")), 32 * 1024 * 1024);
        SKIP_UNLESS_MOUNTED(ntfs);
        QDir root(ntfs.point());
        const QString why = writeFiles(root);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // Deleted fixtures are removed through the mount only after all files are written, so fls
        // and the scan find them as deleted entries.
        for (const Fixture& f : fixtures) {
            if (f.deleted)
                QVERIFY(root.remove(QString::fromUtf8(f.path)));
        }
        // The image is unmounted before fls and the scan read it, so the writes and removals have
        // reached it.
        QVERIFY(ntfs.unmountNow());
        scanAndCompare(image, false);
    }

    void fat32Image()
    {
        const QString image = dir_.filePath(QStringLiteral("filters.fat"));
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"), QStringLiteral("mdel"));
        // -C creates the image file itself, 40960 blocks of 1 KiB (40 MiB), formatted as FAT32.
        QVERIFY(run(QStringLiteral("mkfs.fat"), {"-F", "32", "-C", image, "40960"}));
        const QString source = dir_.filePath(QStringLiteral("fat-source"));
        QDir().mkpath(source);
        const QString why = writeFiles(QDir(source));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QStringList top = QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // For mcopy, -s copies folders recursively, -m keeps the modification times set by touch,
        // and -i names the image. Every top-level source entry goes to the root "::/".
        QStringList copy{"-s", "-m", "-i", image};
        for (const QString& name : top)
            copy << QDir(source).filePath(name);
        copy << QStringLiteral("::/");
        QVERIFY(run(QStringLiteral("mcopy"), copy));
        // Each deleted fixture is removed inside the image with mdel, leaving its directory entry
        // behind as deleted.
        for (const Fixture& f : fixtures) {
            if (f.deleted)
                QVERIFY(run(QStringLiteral("mdel"), {"-i", image, QStringLiteral("::/%1").arg(QString::fromUtf8(f.path))}));
        }
        scanAndCompare(image, true);
    }
};

int main(int argc, char** argv)
{
    // As the program runs: "@2x" pictures load at their pixel size.
    qputenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING", "1");
    XApplication app(argc, argv);
    // A fixed 96 dpi keeps the panel's sizes and click positions independent of the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    FilterEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FilterEndToEndTest.moc"
