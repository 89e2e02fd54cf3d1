// End to end: a FAT32 image made by mkfs.fat and mtools is scanned and exported
// by the probe tool; The Sleuth Kit's tsk_recover is the oracle for the bytes.
#include "HangGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "HangGuard.h"
#include "DamagedCard.h"
#include "FileHash.h"
#include "MountSupport.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool run(const QString& program, const QStringList& args, QByteArray* output = nullptr,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(kHangGuardMs))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Relative path -> sha256 of every regular file below root; symlinks are reported.
QMap<QString, QByteArray> filesBelow(const QString& root, QStringList* links = nullptr)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink() && links)
            links->append(path);
        else if (info.isFile())
            files.insert(QDir(root).relativeFilePath(path), sha256(path));
    }
    return files;
}

using DamagedCard::pattern;

// Runs the probe tool's scan and export; returns its recoveryCompleted line. handled is
// the count of files the export went through, as its last progress line shows it.
QJsonObject exportImage(const QString& image, const QString& out, int* handled, QByteArray* output,
                        const QStringList& extra = {}, const QStringList& extraEnvironment = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : extraEnvironment)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    env.insert("VELMORA_IMAGES_ONLY", "1");
    env.insert("VELMORA_DISK_IMAGES", image);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(OSTREL_BRIDGE_TOOL, QStringList{"scan", "--disk", "0", "--volume", "0", "--export", out} + extra);
    process.waitForFinished(kHangGuardMs);
    *output = process.readAllStandardOutput();
    QJsonObject completed;
    *handled = 0;
    for (const QByteArray& line : output->split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value("signal") == "recoveryCompleted")
            completed = object;
        if (object.value("signal") == "fileRecoveryProgress")
            *handled = object.value("recoveredCount").toInt();
    }
    return completed;
}

// Exports the disk image into out: a file whose name ends in name holds expected's bytes.
void exportHoldsTheFile(const QString& disk, const QString& out, const QString& name, const QByteArray& expected)
{
    QByteArray output;
    int handled = 0;
    const QJsonObject completed = exportImage(disk, out, &handled, &output);
    QVERIFY2(!completed.isEmpty(), output.right(2000).constData());
    const QByteArray want = QCryptographicHash::hash(expected, QCryptographicHash::Sha256).toHex();
    int named = 0;
    const QMap<QString, QByteArray> exported = filesBelow(out);
    for (auto it = exported.cbegin(); it != exported.cend(); ++it) {
        if (!it.key().endsWith(name))
            continue;
        ++named;
        QCOMPARE(it.value(), want);
    }
    QVERIFY2(named >= 1, output.right(4000).constData());
}

// A 32 MiB FAT32 image made by mkfs.fat, for mtools to fill.
bool makeFat32(const QString& image)
{
    return run("mkfs.fat", {"-F", "32", "-C", image, "65536"});
}

QProcessEnvironment mtoolsEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MTOOLS_SKIP_CHECK", "1");
    return env;
}

} // namespace

class BridgeExportImageTest : public QObject {
    Q_OBJECT

private slots:
    void fat32ExportMatchesTskRecover()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath("fat.img");
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"));
        QVERIFY(makeFat32(image));
        const QProcessEnvironment env = mtoolsEnvironment();
        const QString source = dir.filePath("src");
        QDir().mkpath(source);
        struct Item {
            const char* target;
            int size;
        };
        const QList<Item> items{{"::/photo1.jpg", 70000},         {"::/photo2.jpg", 4096},
                                {"::/Docs/report.pdf", 5000},      {"::/Docs/deep/er/notes.txt", 3},
                                {"::/Docs/deep/er/empty.txt", 0}, {"::/gone.doc", 12000},
                                {"::/Docs/gone2.txt", 800},        {"::/Trip (E)/beach.jpg", 9000}};
        for (const char* folder : {"::/Docs", "::/Docs/deep", "::/Docs/deep/er", "::/Trip (E)"})
            QVERIFY(run("mmd", {"-i", image, folder}, nullptr, env));
        int seed = 0;
        for (const Item& item : items) {
            const QString local = QDir(source).filePath(QString::number(++seed));
            QFile file(local);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pattern(item.size, seed));
            file.close();
            QVERIFY(run("mcopy", {"-i", image, local, item.target}, nullptr, env));
        }
        QVERIFY(run("mdel", {"-i", image, "::/gone.doc", "::/Docs/gone2.txt"}, nullptr, env));

        const QString tskAll = dir.filePath("tsk-all"), tskDeleted = dir.filePath("tsk-deleted");
        REQUIRE_TOOLS(QStringLiteral("tsk_recover"), QStringLiteral("fls"));
        QVERIFY(run("tsk_recover", {"-e", image, tskAll}));
        QVERIFY(run("tsk_recover", {image, tskDeleted}));
        QByteArray live;
        QVERIFY(run("fls", {"-r", "-p", "-u", "-F", image}, &live));

        const QString out = dir.filePath("out");
        QByteArray output;
        int handled = 0;
        const QJsonObject completed = exportImage(image, out, &handled, &output);
        QVERIFY2(!completed.isEmpty(), output.right(2000).constData());
        QCOMPARE(completed.value("errorType").toInt(-1), 0);
        QCOMPARE(completed.value("totalErrorCount").toInt(-1), 0);

        QStringList links;
        const QMap<QString, QByteArray> exported = filesBelow(out, &links);
        QVERIFY(links.isEmpty());
        QCOMPARE(exported.size(), handled);
        const QStringList volumes = QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(volumes.size(), 1);

        // Live files: the same relative path below the volume folder, the same bytes.
        const QMap<QString, QByteArray> all = filesBelow(tskAll);
        QStringList livePaths;
        for (const QByteArray& line : live.split('\n')) {
            const int tab = line.indexOf('\t');
            if (tab > 0 && line.startsWith("r/r"))
                livePaths.append(QString::fromUtf8(line.mid(tab + 1)));
        }
        QCOMPARE(livePaths.size(), 6);
        QMultiMap<QByteArray, QString> rest;
        for (auto it = exported.cbegin(); it != exported.cend(); ++it)
            rest.insert(it.value(), it.key());
        for (const QString& path : livePaths) {
            const QString ours = volumes.first() + "/" + path;
            QVERIFY2(exported.contains(ours), qPrintable(ours));
            // tsk_recover writes no empty files.
            QCOMPARE(exported.value(ours), all.value(path, QCryptographicHash::hash({}, QCryptographicHash::Sha256).toHex()));
            rest.remove(exported.value(ours), ours);
        }
        // Deleted files: names differ, the bytes are the same as tsk_recover's.
        QList<QByteArray> theirs = filesBelow(tskDeleted).values();
        QList<QByteArray> mine = rest.keys();
        std::sort(theirs.begin(), theirs.end());
        std::sort(mine.begin(), mine.end());
        QCOMPARE(theirs.size(), 2);
        QCOMPARE(mine, theirs);

        // A nearly full target: the run ends as a target-disk failure naming the volume.
        if (getuid() != 0)
            SKIP_OR_FAIL(false, QStringLiteral("needs root to mount a small tmpfs"));
        const QString small = dir.filePath("small");
        QDir().mkpath(small);
        QVERIFY2(run("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", small}), "tmpfs could not be mounted");
        struct Unmount {
            QString path;
            ~Unmount() { run("umount", {path}); }
        } unmount{small};
        {
            QFile filler(QDir(small).filePath("filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            filler.write(QByteArray(1024 * 1024 - 64 * 1024, 'x'));
        }
        const QJsonObject full = exportImage(image, QDir(small).filePath("out"), &handled, &output);
        QVERIFY2(!full.isEmpty(), output.right(2000).constData());
        QCOMPARE(full.value("errorType").toInt(), 3); // TargetDiskFull
        QCOMPARE(full.value("totalErrorCount").toInt(), 1);
        QVERIFY(!full.value("description").toString().isEmpty());

        // A target with room but no inodes left is full too, not a disk that went away.
        const QString fewInodes = dir.filePath("inodes");
        QDir().mkpath(fewInodes);
        QVERIFY2(run("mount", {"-t", "tmpfs", "-o", "size=64m,nr_inodes=6", "tmpfs", fewInodes}),
                 "tmpfs could not be mounted");
        struct UnmountInodes {
            QString path;
            ~UnmountInodes() { run("umount", {path}); }
        } unmountInodes{fewInodes};
        const QJsonObject noInodes = exportImage(image, QDir(fewInodes).filePath("out"), &handled, &output);
        QVERIFY2(!noInodes.isEmpty(), output.right(2000).constData());
        QCOMPARE(noInodes.value("errorType").toInt(), 3); // TargetDiskFull
        QCOMPARE(noInodes.value("totalErrorCount").toInt(), 1);
        QVERIFY(filesBelow(QDir(fewInodes).filePath("out")).size() < handled);
    }

    // A deleted 8.3 name shows its lost first letter as "\u00E5"; a search for the
    // name as the camera wrote it finds it, and the export writes its bytes as
    // tsk_recover reads them. Any letter stands for the lost one; another name does not match.
    void searchFindsALostFirstLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("the camera's name") << "DSC0187" << 1;
        QTest::newRow("lower case, with its extension") << "dsc0187.jpg" << 1;
        QTest::newRow("another first letter") << "XSC0187" << 1;
        QTest::newRow("the rest alone") << "SC0187" << 1;
        QTest::newRow("another number") << "DSC0188" << 0;
    }
    void searchFindsALostFirstLetter()
    {
        QFETCH(QString, text);
        QFETCH(int, found);
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"), QStringLiteral("mdel"),
                      QStringLiteral("tsk_recover"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath("card.img");
        // A camera's photo opens as a JPEG: a deleted .JPG whose free first
        // cluster does not is taken for another file's fragment.
        const QByteArray photo = QByteArray("\xFF\xD8\xFF\xE1", 4) + pattern(8996, 187);
        QVERIFY(DamagedCard::makeFatImage(image, dir.filePath("src"),
                                          {{"DSC0187.JPG", photo}, {"DSC0190.JPG", pattern(5000, 190)}}));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MTOOLS_SKIP_CHECK", "1");
        QVERIFY(run("mdel", {"-i", image, "::/DSC0187.JPG"}, nullptr, env));
        const QString tskDeleted = dir.filePath("tsk-deleted");
        QVERIFY(run("tsk_recover", {image, tskDeleted}));
        const QList<QByteArray> theirs = filesBelow(tskDeleted).values();
        QCOMPARE(theirs, QList<QByteArray>{QCryptographicHash::hash(photo, QCryptographicHash::Sha256).toHex()});

        const QString out = dir.filePath("out");
        QByteArray output;
        int handled = 0;
        const QJsonObject completed = exportImage(image, out, &handled, &output, {"--search", text});
        QVERIFY2(!completed.isEmpty(), output.right(2000).constData());
        QCOMPARE(completed.value("errorType").toInt(-1), 0);
        const QMap<QString, QByteArray> exported = filesBelow(out);
        QCOMPARE(handled, found);
        QCOMPARE(exported.size(), found);
        if (found) {
            // The name stays as the disk shows it.
            QVERIFY2(exported.firstKey().endsWith(QString::fromUtf8("/\xC3\xA5SC0187.JPG")), qPrintable(exported.firstKey()));
            QCOMPARE(exported.first(), theirs.first());
        }
    }

    // A card whose table was damaged (DamagedCard): one file cut to its chain,
    // one guessed past its broken chain. The export writes all three, and names
    // the two that are not whole with their state; no volume fails.
    void cardFilesThatAreNotWholeAreNamed()
    {
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"), QStringLiteral("fls"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const DamagedCard::Card card = DamagedCard::make(dir.path());
        QVERIFY2(card.why.isEmpty(), qPrintable(card.why));
        const QString image = card.path;
        const QByteArray &whole = card.whole, &cut = card.cut, &guessed = card.guessed;
        // The peer still lists the three as live files.
        QByteArray live;
        QVERIFY(run("fls", {"-r", "-p", "-u", "-F", image}, &live));
        for (const char* name : {"WHOLE.JPG", "CUT.JPG", "GUESSED.JPG"})
            QVERIFY2(live.contains(name), live.constData());

        const QString out = dir.filePath("out");
        QByteArray output;
        int handled = 0;
        const QJsonObject completed = exportImage(image, out, &handled, &output);
        QVERIFY2(!completed.isEmpty(), output.right(2000).constData());
        QCOMPARE(completed.value("errorType").toInt(-1), 0);
        QCOMPARE(completed.value("totalErrorCount").toInt(-1), 0);
        QMap<QString, int> named;
        for (const QJsonValue& file : completed.value("notWhole").toArray())
            named.insert(file["path"].toString().section(QLatin1Char('/'), -1), file["dataState"].toInt());
        QCOMPARE(named, (QMap<QString, int>{{"CUT.JPG", 2}, {"GUESSED.JPG", 1}}));
        QCOMPARE(completed.value("incompleteCount").toInt(), 2);
        // What was written: the whole file and the guessed one's bytes (its clusters
        // lay in a row), the cut one as far as its chain goes.
        QMap<QString, QByteArray> byName;
        const QMap<QString, QByteArray> exported = filesBelow(out);
        for (auto it = exported.cbegin(); it != exported.cend(); ++it)
            byName.insert(it.key().section(QLatin1Char('/'), -1), it.value());
        auto hash = [](const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); };
        QCOMPARE(byName.value("WHOLE.JPG"), hash(whole));
        QCOMPARE(byName.value("CUT.JPG"), hash(cut));
        QCOMPARE(byName.value("GUESSED.JPG"), hash(guessed));
    }

    // Two deleted photos of one name in one folder, their clusters taken since by
    // a live file: both have no data, and each has its line, under the one path
    // both would have been written at. fls lists both deleted entries.
    void notWholeFilesSharingAPathHaveALineEach()
    {
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"), QStringLiteral("mdel"), QStringLiteral("fls"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath("card.img");
        QVERIFY(makeFat32(image));
        const auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath("put.bin"));
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
                   (file.close(), true) &&
                   run("mcopy", {"-o", "-i", image, file.fileName(), "::/DCIM/" + name}, nullptr, mtoolsEnvironment());
        };
        const auto del = [&](const QString& name) {
            return run("mdel", {"-i", image, "::/DCIM/" + name}, nullptr, mtoolsEnvironment());
        };
        // A.JPG's entry deleted twice in two slots: P1.TXT's freed slot takes the second copy.
        QVERIFY(run("mmd", {"-i", image, "::/DCIM"}, nullptr, mtoolsEnvironment()));
        QVERIFY(put("P1.TXT", "p1\n") && put("A.JPG", pattern(3000, 1)) && put("P2.TXT", "p2\n"));
        QVERIFY(del("A.JPG") && del("P1.TXT"));
        QVERIFY(put("A.JPG", pattern(3000, 2)) && del("A.JPG"));
        // A long name takes fresh slots and the freed clusters.
        QVERIFY(put("big data file.bin", pattern(64 * 1024, 3)));
        QByteArray listed;
        QVERIFY(run("fls", {"-r", "-p", image}, &listed));
        QCOMPARE(listed.count("r/r * "), 2);
        QCOMPARE(listed.count(".JPG"), 2);

        QByteArray output;
        int handled = 0;
        const QJsonObject completed = exportImage(image, dir.filePath("out"), &handled, &output);
        QVERIFY2(!completed.isEmpty(), output.right(2000).constData());
        const QJsonArray notWhole = completed.value("notWhole").toArray();
        QCOMPARE(completed.value("incompleteCount").toInt(), 2);
        QCOMPARE(notWhole.size(), 2);
        for (const QJsonValue& file : notWhole) {
            QVERIFY2(file["path"].toString().endsWith(".JPG"), output.right(2000).constData());
            QCOMPARE(file["path"].toString(), notWhole.first()["path"].toString());
            QCOMPARE(file["dataState"].toInt(), 3);
        }
    }

    // Started through pkexec for a user (as root, PKEXEC_UID naming them), the
    // export folder and everything recovered into it belong to that user, with
    // the bytes mtools wrote; without the variable they stay root's.
    void exportBelongsToTheInvokingUser()
    {
        if (getuid() != 0)
            SKIP_OR_FAIL(false, QStringLiteral("needs root to act for another user"));
        const struct passwd* nobody = getpwnam("nobody");
        QVERIFY2(nobody, "no account nobody");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath("fat.img");
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"));
        QVERIFY(makeFat32(image));
        const QProcessEnvironment env = mtoolsEnvironment();
        for (const char* folder : {"::/DCIM", "::/DCIM/100", "::/Docs"})
            QVERIFY(run("mmd", {"-i", image, folder}, nullptr, env));
        QMap<QString, QByteArray> expected;
        int seed = 0;
        for (const char* target : {"DCIM/100/a.jpg", "DCIM/b.jpg", "Docs/c.txt", "top.bin"}) {
            const QString local = dir.filePath(QString::number(++seed));
            QFile file(local);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray bytes = pattern(3000 * seed, seed);
            file.write(bytes);
            file.close();
            QVERIFY(run("mcopy", {"-i", image, local, QStringLiteral("::/") + target}, nullptr, env));
            expected.insert(target, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        }
        struct Case {
            QStringList environment;
            uid_t owner;
        };
        const QList<Case> cases{{{QStringLiteral("PKEXEC_UID=%1").arg(nobody->pw_uid)}, nobody->pw_uid},
                                {{}, 0}};
        // The user's export goes to a folder of theirs, as the program's folder check demands.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                      | QFile::ExeGroup));
        for (const Case& c : cases) {
            const QString parent = dir.filePath(QStringLiteral("for%1").arg(c.owner));
            QVERIFY(QDir().mkpath(parent));
            QCOMPARE(chown(QFile::encodeName(parent).constData(), c.owner, c.owner ? nobody->pw_gid : 0), 0);
            const QString out = parent + QStringLiteral("/out");
            QByteArray output;
            int handled = 0;
            const QJsonObject completed = exportImage(image, out, &handled, &output, {}, c.environment);
            QVERIFY2(!completed.isEmpty(), output.right(2000).constData());
            QCOMPARE(completed.value("errorType").toInt(-1), 0);
            int entries = 0;
            QDirIterator it(out, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            QStringList paths{out};
            while (it.hasNext())
                paths << it.next();
            for (const QString& path : paths) {
                struct stat status {};
                QCOMPARE(lstat(QFile::encodeName(path).constData(), &status), 0);
                QVERIFY2(status.st_uid == c.owner, qPrintable(path));
                ++entries;
            }
            QVERIFY(entries > int(expected.size()));
            const QMap<QString, QByteArray> exported = filesBelow(out);
            for (auto want = expected.cbegin(); want != expected.cend(); ++want) {
                int named = 0;
                for (auto got = exported.cbegin(); got != exported.cend(); ++got) {
                    if (got.key().endsWith(QLatin1Char('/') + want.key())) {
                        ++named;
                        QCOMPARE(got.value(), want.value());
                    }
                }
                QVERIFY2(named == 1, qPrintable(want.key()));
            }
        }
    }

    // Directory entries patched so their long names read ".." and "a/b": both
    // files land inside the export folder, each once, with their bytes.
    void fatHostileLongNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath("fat.img");
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"));
        QVERIFY(makeFat32(image));
        const QProcessEnvironment env = mtoolsEnvironment();
        const QMap<QString, QByteArray> contents{{"zqlongname.tx", pattern(3000, 1)}, {"yqlongname.tx", pattern(10, 2)}};
        for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
            const QString local = dir.filePath(it.key());
            QFile file(local);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(it.value());
            file.close();
            QVERIFY(run("mcopy", {"-i", image, local, "::/" + it.key()}, nullptr, env));
        }
        // One long-name entry each (13 characters): rewrite its name fields in place;
        // the short-name checksum does not cover them.
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        auto patch = [&](const QString& old, const QString& name) {
            const QByteArray key(reinterpret_cast<const char*>(old.left(5).utf16()), 10);
            const int field = bytes.indexOf(key);
            QVERIFY(field > 0);
            const int entry = field - 1;
            QVector<ushort> units;
            for (QChar c : name)
                units.append(c.unicode());
            units.append(0);
            while (units.size() < 13)
                units.append(0xFFFF);
            static const int offsets[] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
            for (int k = 0; k < 13; ++k) {
                bytes[entry + offsets[k]] = char(units[k] & 0xFF);
                bytes[entry + offsets[k] + 1] = char(units[k] >> 8);
            }
        };
        patch("zqlongname.tx", "..");
        patch("yqlongname.tx", "a/b");
        file.seek(0);
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        const QString parent = dir.filePath("target");
        const QString out = QDir(parent).filePath("out");
        QByteArray output;
        int handled = 0;
        const QJsonObject completed = exportImage(image, out, &handled, &output);
        QVERIFY2(!completed.isEmpty(), output.right(2000).constData());
        QCOMPARE(completed.value("errorType").toInt(-1), 0);
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{"out"});
        QStringList links;
        const QMap<QString, QByteArray> exported = filesBelow(out, &links);
        QVERIFY(links.isEmpty());
        QCOMPARE(handled, 2);
        QList<QByteArray> ours = exported.values();
        QList<QByteArray> theirs;
        for (const QByteArray& data : contents)
            theirs.append(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        QCOMPARE(ours, theirs);
    }

    // NTFS written through ntfs-3g: hostile names and a deep tree stay inside the
    // export folder, every file once, with tsk_recover's bytes.
    // A FAT32 volume on a disk without a partition table, holding a file of
    // more than 255 fragments (interleaved files written, every other one
    // deleted, then the big file): the export's requests name neither the lost
    // volume nor the node, and still the whole file is written, as icat reads it.
    void lostVolumeFileOfMoreThan255Runs()
    {
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"), QStringLiteral("mdel"),
                      QStringLiteral("mshowfat"), QStringLiteral("fls"), QStringLiteral("icat"),
                      QStringLiteral("python3"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MTOOLS_SKIP_CHECK", "1");
        const QString part = dir.filePath("part.img"), disk = dir.filePath("disk.img");
        const QString script = QStringLiteral(R"(set -e
part=$1; work=$2; mkdir -p "$work"
truncate -s 40M "$part"; mkfs.fat -F 32 -s 1 -S 512 "$part" >/dev/null
python3 - "$work" <<'PY'
import os, sys
w = sys.argv[1]
for i in range(1, 601):
    open(f"{w}/G{i}.BIN", "wb").write(os.urandom(512))
open(f"{w}/LONG.BIN", "wb").write(os.urandom(300 * 512 + 100))
PY
mcopy -i "$part" "$work"/G*.BIN ::/
mdel -i "$part" $(for i in $(seq 2 2 600); do printf ' ::/G%d.BIN' $i; done)
# No next-free hint: mtools then fills the holes from the start.
printf '\377\377\377\377' | dd of="$part" bs=1 seek=1004 conv=notrunc status=none
mcopy -i "$part" "$work/LONG.BIN" ::/LONG.BIN
truncate -s 1M "$3"; cat "$part" >> "$3"; truncate -s +1M "$3"
)");
        QVERIFY(run("bash", {"-c", script, "fragmented", part, dir.filePath("work"), disk}, nullptr, env));
        QByteArray chain;
        QVERIFY(run("mshowfat", {"-i", part, "::/LONG.BIN"}, &chain, env));
        QVERIFY2(chain.count('<') > 255, chain.constData());

        QByteArray listing;
        QVERIFY(run("fls", {"-o", "2048", disk}, &listing));
        QByteArray inode;
        for (const QByteArray& line : listing.split('\n'))
            if (line.startsWith("r/r ") && line.endsWith("\tLONG.BIN"))
                inode = line.mid(4, line.indexOf(':') - 4);
        QVERIFY2(!inode.isEmpty(), listing.constData());
        QByteArray expected;
        QVERIFY(run("icat", {"-o", "2048", disk, QString::fromLatin1(inode)}, &expected));
        QCOMPARE(expected.size(), 300 * 512 + 100);

        exportHoldsTheFile(disk, dir.filePath("out"), QStringLiteral("LONG.BIN"), expected);
    }

    // The same for NTFS: a partition made with sfdisk and mkntfs, a file of
    // more than 255 runs (each cluster written between two filler files, the
    // fillers deleted) written by ntfs-3g, then the partition table wiped. The
    // file's record names more runs than a found file carries: the export has
    // it decoded from that record on the lost volume, and the bytes are icat's.
    void lostNtfsVolumeFileOfMoreThan255Runs()
    {
        REQUIRE_TOOLS(QStringLiteral("sfdisk"), QStringLiteral("mkntfs"), QStringLiteral("ntfs-3g"),
                      QStringLiteral("ntfsinfo"), QStringLiteral("fls"), QStringLiteral("icat"),
                      QStringLiteral("python3"));
        if (!TestMounts::isRoot() || !QFile::exists(QStringLiteral("/dev/fuse")))
            SKIP_OR_FAIL(false, QStringLiteral("needs root and /dev/fuse for an ntfs-3g mount"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString part = dir.filePath("part.img"), disk = dir.filePath("disk.img");
        const QString script = QStringLiteral(R"(set -e
part=$1; mnt=$2; disk=$3
truncate -s 66M "$disk"
printf 'label: dos\nstart=2048, size=131072, type=7\n' | sfdisk -q "$disk"
truncate -s 64M "$part"; mkntfs -q -F -c 4096 -p 2048 "$part" >/dev/null 2>&1
mkdir -p "$mnt"; ntfs-3g "$part" "$mnt"
daemon=$(pgrep -n -f "ntfs-3g $part")
# ntfs-3g writes its last bytes after the umount: the image is read once it ends.
# The mount may stay busy a moment after its last writer closed: try again.
unmount() {
  for i in $(seq 240); do umount "$mnt" 2>/dev/null && break; sleep 0.25; done
  mountpoint -q "$mnt" && return 1
  while kill -0 "$daemon" 2>/dev/null; do sleep 0.05; done
}
python3 - "$mnt" <<'PY' || { unmount; exit 1; }
import os, sys
m = sys.argv[1]
n = 1000
data = os.urandom(n * 4096 + 100)
with open(m + "/long.bin", "wb", buffering=0) as big:
    for i in range(n + 1):
        big.write(data[i * 4096:(i + 1) * 4096])
        os.fsync(big.fileno())
        with open(f"{m}/filler{i}", "wb") as f:
            f.write(b"x" * 4096)
for i in range(n + 1):
    os.remove(f"{m}/filler{i}")
PY
unmount
dd if="$part" of="$disk" bs=512 seek=2048 conv=notrunc status=none
# The partition table is gone: the volume is found only by its boot sector.
dd if=/dev/zero of="$disk" bs=512 count=1 conv=notrunc status=none
)");
        QVERIFY(run("bash", {"-c", script, "fragmented", part, dir.filePath("mnt"), disk}));

        QByteArray listing;
        QVERIFY(run("fls", {"-o", "2048", disk}, &listing));
        QByteArray inode;
        for (const QByteArray& line : listing.split('\n'))
            if (line.startsWith("r/r ") && line.endsWith("\tlong.bin"))
                inode = line.mid(4, line.indexOf('-') - 4);
        QVERIFY2(!inode.isEmpty(), listing.constData());
        QByteArray info;
        QVERIFY(run("ntfsinfo", {"-v", "-i", QString::fromLatin1(inode), part}, &info));
        int runs = 0;
        bool inRunlist = false;
        for (const QByteArray& line : info.split('\n')) {
            if (line.contains("Runlist:"))
                inRunlist = true;
            else if (inRunlist && line.trimmed().startsWith("0x"))
                ++runs;
            else
                inRunlist = false;
        }
        QVERIFY2(runs > 255, qPrintable(QStringLiteral("%1 runs").arg(runs)));
        QByteArray expected;
        QVERIFY(run("icat", {"-o", "2048", disk, QString::fromLatin1(inode)}, &expected));
        QCOMPARE(expected.size(), 1000 * 4096 + 100);

        exportHoldsTheFile(disk, dir.filePath("out"), QStringLiteral("long.bin"), expected);
    }

    void ntfsHostileNamesStayInside()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath("ntfs.img");
        int written = 0;
        {
            TestMounts::MountedNtfsImage ntfs(image, dir.filePath("mnt"), 24 * 1024 * 1024);
            SKIP_UNLESS_MOUNTED(ntfs);
            QDir root(ntfs.point());
            auto write = [&](const QString& name, int size) {
                QFile out(root.filePath(name));
                QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(name));
                out.write(pattern(size, ++written));
            };
            write("a\\..\\..\\evil", 300);
            write("..\\x", 200);
            write(QString(255, QLatin1Char('n')), 100);
            write(QString::fromUtf8("\xC3\xA4") + QString(120, QLatin1Char('u')), 150);  // 122 characters, 242 bytes
            QString deep;
            for (int level = 0; level < 40; ++level)
                deep += QStringLiteral("d%1/").arg(level);
            QVERIFY(root.mkpath(deep));
            write(deep + "bottom.bin", 5000);
            write("dup.txt", 10);
            QVERIFY(root.mkpath("sub"));
            write("sub/dup.txt", 20);
            write("gone.bin", 7000);
            run("sync", {});
            QVERIFY(root.remove("gone.bin"));
        }
        const QString tskAll = dir.filePath("tsk-all");
        REQUIRE_TOOLS(QStringLiteral("tsk_recover"));
        QVERIFY(run("tsk_recover", {"-e", image, tskAll}));

        const QString parent = dir.filePath("target");
        const QString out = QDir(parent).filePath("out");
        QByteArray output;
        int handled = 0;
        const QJsonObject completed = exportImage(image, out, &handled, &output);
        QVERIFY2(!completed.isEmpty(), output.right(2000).constData());
        QCOMPARE(completed.value("errorType").toInt(-1), 0);
        // Nothing beside the export folder, no link, every exported file once.
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{"out"});
        QStringList links;
        const QMap<QString, QByteArray> exported = filesBelow(out, &links);
        QVERIFY(links.isEmpty());
        QCOMPARE(exported.size(), handled);
        // Every file tsk_recover writes (system files aside) has its bytes in the export.
        QList<QByteArray> ours = exported.values();
        const QMap<QString, QByteArray> theirs = filesBelow(tskAll);
        int compared = 0;
        for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
            if (it.key().startsWith('$'))
                continue;
            QVERIFY2(ours.removeOne(it.value()), qPrintable(it.key()));
            ++compared;
        }
        QCOMPARE(compared, written);
    }
};

QTEST_GUILESS_MAIN(BridgeExportImageTest)
#include "BridgeExportImageTest.moc"
