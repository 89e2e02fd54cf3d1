// The document manager driven by synthetic engine events: trees, the thread's
// queue, progress, failures, release and the parallel walks.
#include "DocumentManager.h"
#include "EngineEventItem.h"
#include "EngineTime.h"
#include "FileTreeNodeObserverRegistry.h"
#include "FileTypeClassifier.h"
#include "FolderCategory.h"
#include "FoundPath.h"
#include "HangGuard.h"
#include "NodeTypeCode.h"
#include "ModelTestSupport.h"
#include "VolumeFailure.h"

#include "NameTable.h"
#include "SizeText.h"

#include <QCoreApplication>
#include <QSet>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <thread>

using namespace ModelTest;

namespace {

// Builds a manager and resets it for the target before it sees any event, so every case starts
// from empty trees. The target's node type code decides which top folders files get, as topFolders
// shows; the default is volumeTarget().
std::unique_ptr<DocumentManager> newManager(const ScanTargetInfo& target = volumeTarget())
{
    auto manager = std::make_unique<DocumentManager>();
    manager->resetForScan(target);
    return manager;
}

// Feeds one found file through onEngineEvent, the same entry point the engine uses. The file
// becomes an engine record via info(). With the default mountedVolume() its path lands under the
// "sdb1" volume component.
void send(DocumentManager* manager, const FoundFile& file, const QDiskAndVolumeInfo& volume = mountedVolume())
{
    manager->onEngineEvent(volume, file.info());
}

// Sets only the path and keeps every other FoundFile default. The expected totals rely on those
// defaults: each such file counts 512 bytes, so five files give 5 * 512.
FoundFile file(const std::string& path)
{
    FoundFile f;
    f.path = path;
    return f;
}

// Returns the paths of the node's folder entries and skips file records, in stored order, so a
// caller can check order as well as content. The tree lock is held shared for the walk because the
// manager's thread may still be inserting.
QStringList childFolders(DocumentManager* manager, FileTreeNode* node)
{
    QStringList names;
    std::shared_lock lock(manager->treeLock());
    for (DocumentInfo* entry : node->entries) {
        if (!entry->isFile())
            names.append(DocumentInfo::filePath(entry));
    }
    return names;
}

// Registers an observer for the life of the object.
struct Observer {
    // Handle returned by addObserver. It is kept because removeObserver needs it.
    int id;
    Observer(FileTreeNodeObserverRegistry::Callback callback, const FileTreeNode* watched, bool enabled)
        : id(FileTreeNodeObserverRegistry::instance().addObserver(std::move(callback), watched, enabled))
    {
    }
    // Removing the observer here ends the callbacks before the test's locals they capture go out
    // of scope. Each Observer is declared after those locals, so it is destroyed first.
    ~Observer() { FileTreeNodeObserverRegistry::instance().removeObserver(id); }
};

} // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix, which reads them with QFETCH.
class BridgeModelTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot, so each case works with the filled name table.
    void initTestCase() { fillNameTable(); }

    void filesLandInBothTrees()
    {
        auto manager = newManager();
        // Engine paths use backslash separators inside the volume. The expected texts show them
        // joined with "/" after the volume component, for example "\Users\ann\a.jpg" becomes
        // "sdb1/Users/ann/a.jpg".
        const QStringList paths{"\\Users\\ann\\a.jpg", "\\Users\\ann\\b.docx", "\\Users\\bo\\song.mp3",
                                "\\README", "\\x\\notes."};
        for (const QString& path : paths)
            send(manager.get(), file(path.toStdString()));
        // Events are handled on the manager's own thread. Without this wait the tree would still
        // be filling when it is read. The kHangGuardMs bound turns a stuck thread into a failure
        // instead of a hang.
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const QStringList expected{"sdb1/README", "sdb1/Users/ann/a.jpg", "sdb1/Users/ann/b.docx",
                                   "sdb1/Users/bo/song.mp3", "sdb1/x/notes."};
        QCOMPARE(folderTreeFiles(manager.get()), expected);
        // The type tree yields the same file paths as the folder tree: its records keep the file's
        // folder path, not the type-folder path.
        QCOMPARE(typeTreeFiles(manager.get()), expected);
        // Five default files of 512 bytes each: 5 * 512 = 2560 bytes, count 5.
        QCOMPARE(manager->totalFoundSizeAndCount(), qMakePair(quint64(5 * 512), quint64(5)));
        // Extensionless files sit in their type folder directly; "notes." in the folder with the empty name.
        QVERIFY(manager->findFolderNode(QStringLiteral("All Files/Others/")));
        // "\README" has no dot, so it sits straight in the Extensionless File folder, which holds
        // one entry. "notes." ends in a dot, so it goes under Others in the folder with the empty
        // name checked just above.
        QCOMPARE(manager->findFolderNode(QStringLiteral("All Files/Extensionless File"))->entries.size(), 1);
        FileTreeNode* ann = manager->findFolderNode(QStringLiteral("sdb1/Users/ann"));
        QVERIFY(ann);
        // Two files sit directly in ann, and the folder record's size is their sum, 512 + 512 =
        // 1024.
        QCOMPARE(ann->fileCount, 2u);
        QCOMPARE(ann->record->size, qint64(1024));
        QCOMPARE(ann->record->level(), quint32(DocumentInfo::FolderTreeLevel));
        // Users holds no file of its own but reports 3: ann's two plus bo's one. So fileCount
        // covers the whole subtree.
        QCOMPARE(manager->findFolderNode(QStringLiteral("sdb1/Users"))->fileCount, 3u);
        // The default file time yields this text. The jpg extension folder under Photo holds only
        // a.jpg, so entries[0] is that file.
        QCOMPARE(DocumentInfo::timeText(manager->findFolderNode(QStringLiteral("All Files/Photo/jpg"))->entries[0]),
                 QStringLiteral("2020-09-13 12:26:40"));
        // Looking up a path that was never filled returns null; the lookup creates no folder.
        QVERIFY(!manager->findFolderNode(QStringLiteral("sdb1/nothing")));
    }

    // A found file's size and time texts are not made at intake; the record gives
    // the same texts when asked. Folder records keep no time text.
    void foundFileTextsMadeWhenAsked()
    {
        auto manager = newManager();
        // Rows are (size, time). They cover a zero size and time, a size of 5 << 40 bytes, and a
        // time far above the others, so formatting is checked at both ends.
        const QList<QPair<quint64, qint64>> cases{{1234, 1600000000}, {0, 0}, {5ull << 40, 1}, {999, 4102444800}};
        for (int i = 0; i < cases.size(); ++i) {
            // Names are f0.bin to f3.bin, all in folder t, so each record is later found by name
            // rather than by position.
            FoundFile f = file("\\t\\f" + std::to_string(i) + ".bin");
            f.size = cases[i].first;
            f.time = cases[i].second;
            send(manager.get(), f);
        }
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        for (int i = 0; i < cases.size(); ++i) {
            const FileTreeNode* folder = manager->findFolderNode(QStringLiteral("sdb1/t"));
            QVERIFY(folder);
            const DocumentInfo* record = nullptr;
            for (const DocumentInfo* entry : folder->entries) {
                if (DocumentInfo::fileName(entry) == QStringLiteral("f%1.bin").arg(i))
                    record = entry;
            }
            QVERIFY2(record, qPrintable(QString::number(i)));
            // The record's size text must equal what formatFileSize gives for the raw size with
            // these arguments, which shows the text is derived from the stored size on request.
            QCOMPARE(DocumentInfo::sizeText(record), formatFileSize(cases[i].first, 2, false));
            // The time text is the engine time converted with engineTimeToMs and then formatted,
            // the same two steps applied to the raw value.
            QCOMPARE(DocumentInfo::timeText(record), engineTimeText(engineTimeToMs(cases[i].second)));
        }
        // A folder record gives an empty time text even though its folder holds four dated files.
        QCOMPARE(DocumentInfo::timeText(manager->findFolderNode(QStringLiteral("sdb1/t"))->record), QString());
    }

    // The volume component is kept per volume: files of volumes sent in turn, and
    // a volume named anew under the same indexes, each land under their own name.
    void volumeComponentPerVolume()
    {
        auto manager = newManager();
        // Same volume indexes as the default volume but a different device path. The expected
        // "sdc1" folder shows the name comes from the path's last part, not from the indexes.
        QDiskAndVolumeInfo renamed = mountedVolume(0, 0);
        renamed.volumePath = QStringLiteral("/dev/sdc1");
        // No device path here. Letter "3" and label "CAM" give the folder "CAM - 3".
        QDiskAndVolumeInfo card;
        card.volumeLetter = QStringLiteral("3");
        card.label = QStringLiteral("CAM");
        card.category = UnmountedPartitionCategory;
        // Copy of the card with only the label changed. It gets its own "CARD - 3" folder, so the
        // name is not cached by letter.
        QDiskAndVolumeInfo relabelled = card;
        relabelled.label = QStringLiteral("CARD");
        FoundFile first = file("\\a.txt");
        FoundFile second = file("\\b.txt");
        // Volume 1 sent with mountedVolume(0, 1) lands under "sdb2".
        second.volume = 1;
        FoundFile third = file("\\c.txt");
        third.volume = 3;
        send(manager.get(), first);
        send(manager.get(), second, mountedVolume(0, 1));
        // Sent with the default volume right after the sdb2 file, d.txt still goes to "sdb1". The
        // component is chosen per event, not carried over from the previous one.
        send(manager.get(), file("\\d.txt"));
        send(manager.get(), third, card);
        send(manager.get(), third, relabelled);
        // The same file sent again under the renamed volume gives a second record under "sdc1";
        // a.txt appears under both names.
        send(manager.get(), first, renamed);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(folderTreeFiles(manager.get()),
                 (QStringList{"CAM - 3/c.txt", "CARD - 3/c.txt", "sdb1/a.txt", "sdb1/d.txt", "sdb2/b.txt",
                              "sdc1/a.txt"}));
    }

    // A type folder's extension folder is the name's text after its last ".", lower case,
    // non-ASCII letters included.
    void extensionFoldersAreLowerCase()
    {
        auto manager = newManager();
        // Rows pair a name with its expected extension folder: upper case, a double extension
        // where only the part after the last dot counts, mixed case, and non-ASCII letters in
        // upper case that must come out in lower case.
        const QList<QPair<QString, QString>> cases{
            {"A.JPG", "jpg"},
            {"b.tar.GZ", "gz"},
            {"d.JpEg", "jpeg"},
            {QString::fromUtf8("c.\xC3\x84\xC3\x96"), QString::fromUtf8("\xC3\xA4\xC3\xB6")},
            {QString::fromUtf8("\xC3\x89t\xC3\xA9.TxT"), "txt"},
            {QString::fromUtf8("f.X\xC3\x89Z"), QString::fromUtf8("x\xC3\xA9z")}};
        for (const auto& [name, extension] : cases)
            send(manager.get(), file(("\\e\\" + name).toStdString()));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        for (const auto& [name, extension] : cases) {
            // The type is worked out with the same classifier on the drive-anchored path "e/name".
            // So the case checks only the extension folder and the entry, not the classification.
            const QString type = englishTypeName(classifyFileType(driveAnchoredPath("e/" + name)));
            const FileTreeNode* node = manager->findFolderNode("All Files/" + type + "/" + extension);
            QVERIFY2(node, qPrintable(name));
            QCOMPARE(node->entries.size(), 1);
            // The file name keeps its original case. Only the extension folder is lowered.
            QCOMPARE(DocumentInfo::fileName(node->entries[0]), name);
        }
    }

    // Classification sees the path inside the volume, anchored like a drive path.
    void unsavedDocumentsByTheirFolder()
    {
        auto manager = newManager();
        // This path sits directly under the volume root and ends up under Unsaved File.
        send(manager.get(), file("\\Users\\ann\\AppData\\Roaming\\Microsoft\\Word\\report.asd"));
        // The same folders one level deeper, under "\Old", end up under Document. The anchoring at
        // the root decides, as the comment above the case says.
        send(manager.get(), file("\\Old\\Users\\ann\\AppData\\Roaming\\Microsoft\\Word\\r.asd"));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(manager->findFolderNode(QStringLiteral("All Files/Unsaved File/asd"))->fileCount, 1u);
        QCOMPARE(manager->findFolderNode(QStringLiteral("All Files/Document/asd"))->fileCount, 1u);
    }

    void typeFoldersInFixedOrder()
    {
        auto manager = newManager();
        // Archive is sent before Email, yet Email comes first in the expected list, so send order
        // does not decide folder order.
        send(manager.get(), file("\\z.zip"));
        send(manager.get(), file("\\a.eml"));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // All nine type folders are listed although only Email and Archive received files. The
        // type root holds every type folder, in this order, whatever arrived.
        const QStringList expected{"All Files/Photo",  "All Files/Video",   "All Files/Audio",
                                   "All Files/Document", "All Files/Email", "All Files/Archive",
                                   "All Files/Others", "All Files/Extensionless File", "All Files/Unsaved File"};
        QCOMPARE(childFolders(manager.get(), manager->typeTreeRoot()), expected);
    }

    void topFolders_data()
    {
        QTest::addColumn<QVariantList>("events");  // path, deleted, pathState, lostFlag, lostNumber, kind
        QTest::addColumn<int>("targetCode");
        QTest::addColumn<QStringList>("files");
        // lostFlag 1 files are filed by lost number in order of first appearance: number 3 becomes
        // partition 1 (a and b share it), number 5 becomes partition 2.
        QTest::newRow("lost partitions 3, 3, 5")
            << QVariantList{QVariantList{"\\a.txt", 0, 0, 1, 3, 8}, QVariantList{"\\b.txt", 0, 0, 1, 3, 8},
                            QVariantList{"\\c.txt", 0, 0, 1, 5, 8}}
            << 3
            << QStringList{"sdb1/Lost Partition - 1 (NTFS)/a.txt", "sdb1/Lost Partition - 1 (NTFS)/b.txt",
                           "sdb1/Lost Partition - 2 (NTFS)/c.txt"};
        // Deleted state 2 during a volume scan (target code 3) puts the file under a
        // "$RECYCLE.BIN" folder ahead of its own path.
        QTest::newRow("recycle bin name during a volume scan")
            << QVariantList{QVariantList{"\\old\\r.doc", 2, 0, 0, 0, 9}} << 3
            << QStringList{"sdb1/$RECYCLE.BIN/old/r.doc"};
        // The same event with a RecycleBinFolder target keeps the plain path. No extra folder is
        // inserted when the scan is already of the recycle bin.
        QTest::newRow("recycle bin scan inserts nothing")
            << QVariantList{QVariantList{"\\old\\r.doc", 2, 0, 0, 0, 9}} << int(RecycleBinFolder)
            << QStringList{"sdb1/old/r.doc"};
        // pathState 2 files the file under File Name Lost, then by type and lower-case extension,
        // keeping the original name "f123.JPG".
        QTest::newRow("lost name") << QVariantList{QVariantList{"\\f123.JPG", 1, 2, 0, 0, 11}} << 3
                                   << QStringList{"sdb1/File Name Lost/Photo/jpg/f123.JPG"};
        // pathState 1 puts the file directly in File Path Lost, with no folders of its own path.
        QTest::newRow("lost path") << QVariantList{QVariantList{"\\orphan.txt", 1, 1, 0, 0, 8}} << 3
                                   << QStringList{"sdb1/File Path Lost/orphan.txt"};
        // A LocalDisk target inserts a "Data (sdb1)" folder between the volume component and the
        // file's path.
        QTest::newRow("whole disk") << QVariantList{QVariantList{"\\d\\a.txt", 0, 0, 0, 0, 8}} << int(LocalDisk)
                                    << QStringList{"sdb1/Data (sdb1)/d/a.txt"};
    }
    void topFolders()
    {
        QFETCH(QVariantList, events);
        QFETCH(int, targetCode);
        QFETCH(QStringList, files);
        ScanTargetInfo target = volumeTarget();
        // Only the node type code is changed from the default target; each row's code selects the
        // top-folder rules traced in the rows above.
        target.nodeTypeCode = quint8(targetCode);
        auto manager = newManager(target);
        for (const QVariant& row : events) {
            // Each row is one event whose values follow the column comment: path, deleted,
            // pathState, lostFlag, lostNumber, kind.
            const QVariantList v = row.toList();
            FoundFile f = file(v[0].toString().toStdString());
            f.deletedState = quint8(v[1].toInt());
            f.pathState = quint8(v[2].toInt());
            f.lostFlag = quint8(v[3].toInt());
            f.lostNumber = quint8(v[4].toInt());
            f.kind = quint32(v[5].toInt());
            send(manager.get(), f);
        }
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(folderTreeFiles(manager.get()), files);
        // Only counts are compared for the type tree: every file must also appear there once.
        QCOMPARE(typeTreeFiles(manager.get()).size(), files.size());
    }

    void topFolderCodes()
    {
        auto manager = newManager();
        FoundFile lost = file("\\a.txt");
        lost.lostFlag = 1;
        // Lost number 4 is the first lost number seen, so it becomes "Lost Partition - 1" whatever
        // its value.
        lost.lostNumber = 4;
        send(manager.get(), lost);
        FoundFile nameLost = file("\\x.png");
        nameLost.pathState = 2;
        send(manager.get(), nameLost);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // Top folders created for lost files carry their own type codes: lost partition, file name
        // lost.
        QCOMPARE(manager->findFolderNode(QStringLiteral("sdb1/Lost Partition - 1 (NTFS)"))->record->typeCode,
                 quint16(LostPartitionFolder));
        QCOMPARE(manager->findFolderNode(QStringLiteral("sdb1/File Name Lost"))->record->typeCode,
                 quint16(FileNameLostFolder));
        // The type folder made under File Name Lost carries PhotoFolder, the code of a type-tree
        // type folder.
        QCOMPARE(manager->findFolderNode(QStringLiteral("sdb1/File Name Lost/Photo"))->record->typeCode,
                 quint16(PhotoFolder));
    }

    // A folder path equal to a type-tree path: each tree keeps its own folder,
    // each file sits once in each tree, and the release frees each record once.
    void collidingPathsStayInTheirTrees()
    {
        // A volume named "All Files", so the folder tree's top folder has the same text as the
        // type tree's root.
        QDiskAndVolumeInfo allFiles;
        allFiles.volumeLetter = QStringLiteral("All Files");
        allFiles.displayName = QStringLiteral("All Files");
        ScanTargetInfo target = volumeTarget(QStringLiteral("All Files"));
        auto manager = newManager(target);
        // "\Photo\x.jpg" gives the folder path "All Files/Photo", equal to the type tree's Photo
        // folder.
        send(manager.get(), file("\\Photo\\x.jpg"), allFiles);
        // "\Photo\jpg\y.jpg" also matches the type tree's extension folder "All Files/Photo/jpg".
        send(manager.get(), file("\\Photo\\jpg\\y.jpg"), allFiles);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const QStringList expected{"All Files/Photo/jpg/y.jpg", "All Files/Photo/x.jpg"};
        QCOMPARE(folderTreeFiles(manager.get()), expected);
        QCOMPARE(typeTreeFiles(manager.get()), expected);
        // Lookup by path returns the folder-tree node (see the level check below). The type-tree
        // node is therefore found by scanning the type root's entries and looking it up by record.
        FileTreeNode* typePhoto = nullptr;
        {
            std::shared_lock lock(manager->treeLock());
            for (DocumentInfo* entry : manager->typeTreeRoot()->entries) {
                if (DocumentInfo::filePath(entry) == QLatin1String("All Files/Photo"))
                    typePhoto = manager->findFolderNode(static_cast<const DocumentInfo*>(entry));
            }
        }
        QVERIFY(typePhoto);
        // The type tree's Photo holds both jpg files, 2, while each tree keeps its own node for
        // the shared path.
        QCOMPARE(typePhoto->fileCount, 2u);
        QCOMPARE(typePhoto->record->level(), quint32(DocumentInfo::TypeTreeLevel));
        QCOMPARE(manager->findFolderNode(QStringLiteral("All Files/Photo"))->record->level(),
                 quint32(DocumentInfo::FolderTreeLevel));
        // Two files give two records, although each appears in both trees, so the release below
        // must free each once.
        QCOMPARE(manager->allFileRecords().size(), 2);
        manager->clearDocumentCache();
        // After the release no path tree remains.
        QVERIFY(!manager->pathTreeRoot());
    }

    void dotNamesNeverClimb()
    {
        auto manager = newManager();
        // No leading separator and ".." parts that would climb above the volume.
        send(manager.get(), file("a\\..\\..\\x.txt"));
        send(manager.get(), file("\\x\\.\\y.txt"));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // Dot names stay as ordinary folder names ("a/../../x.txt", "x/./y.txt"), so nothing
        // resolves out of the volume component.
        QCOMPARE(folderTreeFiles(manager.get()), (QStringList{"sdb1/a/../../x.txt", "sdb1/x/./y.txt"}));
    }

    void overlongPathFiledUnderPathLost()
    {
        auto manager = newManager();
        // The item is built and queued directly through enqueueEvent, so the path can be longer
        // than any FoundFile path would give.
        EngineEventItem item;
        item.setPacked(8, 0, 0);
        item.valueA = 10;
        // A folder name of 70000 characters makes the whole path too long for a record. Only the
        // name is kept, filed under File Path Lost.
        item.path = QStringLiteral("sdb1/") + QString(70000, QLatin1Char('d')) + QStringLiteral("/name.txt");
        item.volumeName = QStringLiteral("Data (sdb1)");
        manager->enqueueEvent(item);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(folderTreeFiles(manager.get()), QStringList{"sdb1/File Path Lost/name.txt"});
        QCOMPARE(manager->findFolderNode(QStringLiteral("sdb1/File Path Lost"))->record->typeCode,
                 quint16(FilePathLostFolder));
        // A name that alone exceeds the field is cut on a character boundary.
        EngineEventItem huge = item;
        // Here the name alone, 33000 non-ASCII characters plus ".txt", exceeds the limit. Cutting
        // at a fixed byte count could split a character.
        huge.path = QStringLiteral("sdb1/") + QString(33000, QChar(0x00E9)) + QStringLiteral(".txt");
        manager->enqueueEvent(huge);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const QVector<DocumentInfo*> records = manager->allFileRecords();
        QCOMPARE(records.size(), 2);
        for (const DocumentInfo* record : records) {
            // Both records stay within maxPathBytes, and neither path holds a replacement
            // character, which is what a split character would decode to.
            QVERIFY(record->pathBytes() <= DocumentInfo::maxPathBytes);
            QVERIFY(!DocumentInfo::filePath(record).contains(QChar::ReplacementCharacter));
        }
    }

    void filterAnnouncesVisibleFolderOnce()
    {
        auto manager = newManager();
        // Only records with suffix "jpg" pass.
        manager->setFilter([](const DocumentInfo* r) { return DocumentInfo::suffix(r) == QLatin1String("jpg"); });
        std::atomic<int> visible{0};
        // With no watched node the callback sees events for any node. It counts NodeVisible only
        // for "sdb1/d".
        Observer observer(
            [&](FileTreeNode* node, DocumentInfo*, FileTreeNodeEventType type) {
                if (type == FileTreeNodeEventType::NodeVisible && FileTreeNode::documentPath(node) == "sdb1/d")
                    ++visible;
            },
            nullptr, true);
        // a.txt fails the filter, so d is not visible yet. b.jpg makes it visible, and c.jpg must
        // not announce it again: one event in all.
        send(manager.get(), file("\\d\\a.txt"));
        send(manager.get(), file("\\d\\b.jpg"));
        send(manager.get(), file("\\d\\c.jpg"));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(visible.load(), 1);
        FileTreeNode* d = manager->findFolderNode(QStringLiteral("sdb1/d"));
        // passingCount counts the two jpg files; a.txt does not count.
        QCOMPARE(d->passingCount, 2u);
        QVERIFY(d->record->passesFilter());
        // The filter is cleared, so the manager is left without a filter.
        manager->setFilter({});
    }

    void checkedFolderBecomesPartial()
    {
        auto manager = newManager();
        send(manager.get(), file("\\d\\a.txt"));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        FileTreeNode* d = manager->findFolderNode(QStringLiteral("sdb1/d"));
        {
            // Changing a check state needs the exclusive lock, unlike the shared lock used for
            // reading.
            std::unique_lock lock(manager->treeLock());
            d->record->exchangeCheckState(false, Qt::Checked);
        }
        std::atomic<int> changed{0};
        Observer observer(
            [&](FileTreeNode* node, DocumentInfo*, FileTreeNodeEventType type) {
                if (node == d && type == FileTreeNodeEventType::StateChanged)
                    ++changed;
            },
            d, false);
        // A new unchecked file arriving in a checked folder makes the folder partially checked and
        // gives exactly one StateChanged for d.
        send(manager.get(), file("\\d\\b.txt"));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(changed.load(), 1);
        QCOMPARE(d->record->checkState(false), quint32(Qt::PartiallyChecked));
    }

    // A task posted while a batch runs, with the finish already queued behind the
    // batch: the rest of the batch goes back ahead of the finish and is kept.
    void taskMidBatchKeepsEveryFile()
    {
        auto manager = newManager();
        std::atomic<bool> posted{false};
        std::atomic<int> taskRuns{0};
        // On the first NodeCreated, which is raised while a batch is being applied, a task is
        // posted once. exchange(true) stops a second post.
        Observer observer(
            [&](FileTreeNode*, DocumentInfo*, FileTreeNodeEventType type) {
                if (type == FileTreeNodeEventType::NodeCreated && !posted.exchange(true))
                    manager->postTask(DocumentManager::DataAnalysis, [&] { ++taskRuns; });
            },
            nullptr, true);
        // Paused, the 25 files and the finish below pile up in the queue, so on resume they run as
        // a batch with the finish behind it.
        manager->setPaused();
        for (int i = 0; i < 25; ++i)
            send(manager.get(), file("\\f\\" + std::to_string(i) + ".txt"));
        manager->onEngineEvent(mountedVolume(), finishEvent());
        manager->setResumed();
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // The task ran once, all 25 files became records and the scan ended done. So the rest of
        // the interrupted batch was put back ahead of the finish.
        QCOMPARE(taskRuns.load(), 1);
        QCOMPARE(folderTreeFiles(manager.get()).size(), 25);
        QCOMPARE(manager->state(), int(DocumentManager::ScanDone));
    }

    // Only a disk that is gone is named as disconnected (errorType 1); a volume
    // that failed for another cause has a line of its own (errorType 4).
    void failuresEndInAFailedScan_data()
    {
        QTest::addColumn<QList<int>>("codes");  // pairs: volume, code
        QTest::addColumn<int>("present");       // -1: the device cannot be checked, else whether it is there
        QTest::addColumn<int>("errorType");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("description");
        const QString sdb1 = QStringLiteral("Data (sdb1)");
        // Expected texts are built with the same VolumeFailureText::of, so the rows check which
        // failure and volume are chosen, not the wording.
        const QString unsupported = VolumeFailureText::of(VolumeFailure::Unsupported, sdb1, 16);
        const QString damaged = VolumeFailureText::of(VolumeFailure::Damaged, sdb1, 3);
        // Without failures the finish reports error type 0, an empty description and a count of 0.
        QTest::newRow("no failure") << QList<int>{} << -1 << 0 << 0 << "";
        QTest::newRow("engine not built") << QList<int>{0, 16} << -1 << 4 << 1 << unsupported;
        QTest::newRow("no engine") << QList<int>{0, 17} << -1 << 4 << 1
                                   << VolumeFailureText::of(VolumeFailure::Unsupported, sdb1, 17);
        QTest::newRow("compressed or found nothing") << QList<int>{0, 3} << -1 << 4 << 1 << damaged;
        QTest::newRow("FAT structures") << QList<int>{0, 4} << -1 << 4 << 1
                                        << VolumeFailureText::of(VolumeFailure::Damaged, sdb1, 4);
        QTest::newRow("permission error") << QList<int>{0, 12} << 1 << 4 << 1
                                          << VolumeFailureText::of(VolumeFailure::Other, sdb1, 12);
        // The same failure twice on one volume counts one volume, and its description is just the
        // volume name.
        QTest::newRow("disk error twice, one volume") << QList<int>{0, 8, 0, 8} << -1 << 1 << 1 << sdb1;
        // The source check says the device is still there, so "said gone" becomes a read-error
        // line with type 4 instead of a disconnection.
        QTest::newRow("said gone, still there") << QList<int>{0, 8} << 1 << 4 << 1
                                                << VolumeFailureText::of(VolumeFailure::ReadError, sdb1, 8);
        QTest::newRow("read error, gone") << QList<int>{0, 7} << 0 << 1 << 1 << sdb1;
        QTest::newRow("read error, there") << QList<int>{0, 7} << 1 << 4 << 1
                                           << VolumeFailureText::of(VolumeFailure::ReadError, sdb1, 7);
        // One volume gone and one unsupported: error type 1, count 2, and the description has the
        // gone volume's name and the other's line, joined by a newline.
        QTest::newRow("two volumes") << QList<int>{1, 8, 0, 16} << -1 << 1 << 2
                                     << QStringLiteral("Data (sdb2)\n") + unsupported;
        // Neither volume is gone, so the type is 4. sdb1's line comes first although sdb2's
        // failure arrived first, so lines are not in arrival order.
        QTest::newRow("two volumes, none gone") << QList<int>{1, 3, 0, 16} << -1 << 4 << 2
                                                << unsupported + QStringLiteral("\n")
                                                       + VolumeFailureText::of(VolumeFailure::Damaged,
                                                                               QStringLiteral("Data (sdb2)"), 3);
    }
    void failureCauses_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("presence");  // -1 unknown, else a SourcePresence
        QTest::addColumn<int>("cause");
        const int present = int(SourcePresence::Present), gone = int(SourcePresence::Gone),
                  refused = int(SourcePresence::Refused);
        // A refused open gives Refused for each of codes 8, 12 and 7, whatever the code alone
        // would mean.
        QTest::newRow("open refused (EPERM, EACCES)") << 8 << refused << int(VolumeFailure::Refused);
        QTest::newRow("file system error, refused") << 12 << refused << int(VolumeFailure::Refused);
        QTest::newRow("read error, refused") << 7 << refused << int(VolumeFailure::Refused);
        QTest::newRow("said gone, gone") << 8 << gone << int(VolumeFailure::Gone);
        // Code 8 with presence unknown still counts as Gone: the engine's word is taken when
        // nothing can be checked.
        QTest::newRow("said gone, unknown") << 8 << -1 << int(VolumeFailure::Gone);
        QTest::newRow("said gone, there") << 8 << present << int(VolumeFailure::ReadError);
        QTest::newRow("read error, gone") << 7 << gone << int(VolumeFailure::Gone);
        // Code 7 with presence unknown stays a read error. Unlike code 8 it needs a confirmed Gone
        // to become a disconnection.
        QTest::newRow("read error, unknown") << 7 << -1 << int(VolumeFailure::ReadError);
        // A volume's own structures never make a disconnection, whatever its device.
        QTest::newRow("NTFS, device gone") << 3 << gone << int(VolumeFailure::Damaged);
        QTest::newRow("exFAT") << 6 << -1 << int(VolumeFailure::Damaged);
        QTest::newRow("unsupported") << 16 << gone << int(VolumeFailure::Unsupported);
        QTest::newRow("thread") << 15 << -1 << int(VolumeFailure::Other);
    }
    void failureCauses()
    {
        QFETCH(int, code);
        QFETCH(int, presence);
        QFETCH(int, cause);
        // -1 in the row becomes an empty optional: presence unknown.
        const auto known = presence < 0 ? std::nullopt : std::optional<SourcePresence>(SourcePresence(presence));
        QCOMPARE(int(volumeFailureOf(code, known)), cause);
    }

    void failuresEndInAFailedScan()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, present);
        QFETCH(int, errorType);
        QFETCH(int, count);
        QFETCH(QString, description);
        auto manager = newManager();
        // The check is installed only when the row knows presence. It reports the source gone when
        // the row's value is 0 and ignores its argument.
        if (present >= 0)
            manager->setSourceGoneCheck([present](quint64) { return present == 0; });
        SignalLog log(manager.get());
        // The codes list holds pairs (volume, code), so it steps by two. The i + 1 bound skips a
        // trailing lone value.
        for (int i = 0; i + 1 < codes.size(); i += 2)
            manager->onEngineEvent(mountedVolume(0, quint64(codes[i])), failureEvent(0, quint8(codes[i]), codes[i + 1]));
        // The failures alone do not end the scan; the finish event makes the single scanFinished.
        manager->onEngineEvent(mountedVolume(), finishEvent());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const auto finished = log.take(QStringLiteral("scanFinished"));
        QCOMPARE(finished.size(), 1);
        // scanFinished carries error type, description and failing-volume count in that order.
        QCOMPARE(finished[0][0].toInt(), errorType);
        QCOMPARE(finished[0][1].toString(), description);
        QCOMPARE(finished[0][2].toInt(), count);
    }

    // Thousands of found files show their count a few times a second, not once per
    // batch; the last figure, shown before scanFinished, is the whole count.
    void foundCountIsPacedAndEndsWhole()
    {
        auto manager = newManager();
        SignalLog log(manager.get());
        // 3000 files spread over seven folders, d0 to d6.
        const int count = 3000;
        for (int i = 0; i < count; ++i)
            send(manager.get(), file("\\d" + std::to_string(i % 7) + "\\f" + std::to_string(i) + ".bin"));
        manager->onEngineEvent(mountedVolume(), finishEvent());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const auto shown = log.take(QStringLiteral("fileProgressUpdated"));
        // At least one update and fewer than 3000 / 100 = 30, so the figure is paced and not
        // emitted per batch.
        QVERIFY2(shown.size() >= 1 && shown.size() < count / 100, qPrintable(QString::number(shown.size())));
        // The last figure shown is the full count in the default locale's number format.
        QCOMPARE(shown.last()[0].toString(), QLocale().toString(count));
        QCOMPARE(log.count(QStringLiteral("scanFinished")), 1);
    }

    void eventsAfterFinishAreDropped()
    {
        auto manager = newManager();
        SignalLog log(manager.get());
        // a.txt arrives before the first finish and is kept.
        send(manager.get(), file("\\a.txt"));
        manager->onEngineEvent(mountedVolume(), finishEvent());
        // Everything after the first finish is dropped: this file, a second finish and a progress
        // event.
        send(manager.get(), file("\\b.txt"));
        manager->onEngineEvent(mountedVolume(), finishEvent());
        manager->onEngineEvent(mountedVolume(), progressEvent(0, 0.5));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(folderTreeFiles(manager.get()), QStringList{"sdb1/a.txt"});
        QCOMPARE(log.count(QStringLiteral("scanFinished")), 1);
        QCOMPARE(log.count(QStringLiteral("progressUpdated")), 0);
    }

    void kindsAboveElevenAreIgnored()
    {
        auto manager = newManager();
        // Each kind above eleven is ignored, and none of them stops the queue: a.txt sent
        // afterwards is still filed.
        for (quint32 kind : {12u, 31u, 32u, 200u}) {
            DataRecoveryInfo odd = file("\\odd.txt").info();
            odd.kind = kind;
            manager->onEngineEvent(mountedVolume(), odd);
        }
        send(manager.get(), file("\\a.txt"));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(folderTreeFiles(manager.get()), QStringList{"sdb1/a.txt"});
        // Kind names: 12 has none and gives "Unknown", 10 gives "ExFAT".
        QCOMPARE(DocumentManager::eventKindName(12), QStringLiteral("Unknown"));
        QCOMPARE(DocumentManager::eventKindName(10), QStringLiteral("ExFAT"));
    }

    void progressTexts()
    {
        auto manager = newManager();
        SignalLog log(manager.get());
        // Progress events take a phase and a fraction. Each update carries phase, percent and
        // time-left text.
        manager->onEngineEvent(mountedVolume(), progressEvent(0, 0.0));
        manager->onEngineEvent(mountedVolume(), progressEvent(1, 0.4949));
        manager->onEngineEvent(mountedVolume(), progressEvent(2, 1.5));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const auto progress = log.take(QStringLiteral("progressUpdated"));
        QCOMPARE(progress.size(), 3);
        // With nothing done yet the time left reads the fixed "300:00:00".
        QCOMPARE(progress[0], (QVariantList{0, 0, "300:00:00"}));
        QCOMPARE(progress[1][0].toInt(), 1);
        // 0.4949 shows as 49 percent.
        QCOMPARE(progress[1][1].toInt(), 49);
        // A fraction above 1 is held at 99 percent, with one second left, so progress never
        // reaches 100 before the finish.
        QCOMPARE(progress[2][1].toInt(), 99);
        QCOMPARE(progress[2][2].toString(), QStringLiteral("00:00:01"));
        QVERIFY(log.count(QStringLiteral("fileProgressUpdated")) >= 1);
    }

    // A raw phase that runs through in a fraction of a second, as on a small
    // NTFS volume: every step before the end still shows time left.
    void fastRawPhaseNeverShowsZero()
    {
        auto manager = newManager();
        SignalLog log(manager.get());
        // Phase 0 at 10 percent, then 89 steps of phase 1 from 0.10 up to 0.10 + 0.01 * 88 = 0.98.
        manager->onEngineEvent(mountedVolume(), progressEvent(0, 0.1));
        for (int step = 0; step <= 88; ++step)
            manager->onEngineEvent(mountedVolume(), progressEvent(1, 0.1 + 0.01 * step));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        const auto progress = log.take(QStringLiteral("progressUpdated"));
        // One update per event, 1 + 89 = 90, none merged away.
        QCOMPARE(progress.size(), 90);
        for (const QVariantList& update : progress) {
            QVERIFY2(update[2].toString() != QLatin1String("00:00:00"),
                     qPrintable(QStringLiteral("%1 %").arg(update[1].toInt())));
            // Every time left keeps at least two hour digits, then minutes and seconds.
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{2,}:\\d{2}:\\d{2}$")).match(update[2].toString()).hasMatch());
        }
        QCOMPARE(progress.last()[1].toInt(), 98);
    }

    void recoveryProgressNeedsATotal()
    {
        auto manager = newManager();
        SignalLog log(manager.get());
        // A recovery progress value with no total set emits no overallRecoveryProgress.
        DataRecoveryInfo progress = MakeDataRecoveryInfo(RecoverProgress);
        progress.value = 100;
        manager->onEngineEvent(mountedVolume(), progress);
        QCOMPARE(log.count(QStringLiteral("overallRecoveryProgress")), 0);
    }

    // While paused, queued events wait and nothing is emitted; after the resume
    // the counts equal those of an uninterrupted run.
    void pauseHoldsEvents()
    {
        auto manager = newManager();
        SignalLog log(manager.get());
        manager->setPaused();
        for (int i = 0; i < 30; ++i)
            send(manager.get(), file("\\p\\" + std::to_string(i) + ".txt"));
        // 30 files plus this progress event make the 31 queued events checked below.
        manager->onEngineEvent(mountedVolume(), progressEvent(0, 0.5));
        // The thread runs tasks while paused: once a task posted after the events
        // has run and the thread is idle, it has passed the events by.
        std::atomic<bool> ran{false};
        // A task posted behind the events. Its run shows the thread has moved past them while
        // still paused.
        manager->postTask(DocumentManager::Unknown, [&] { ran = true; });
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QVERIFY(ran);
        QCOMPARE(log.count(QStringLiteral("fileProgressUpdated")), 0);
        QCOMPARE(log.count(QStringLiteral("progressUpdated")), 0);
        // The 31 events are still queued, and nothing was emitted for them.
        QCOMPARE(manager->queuedEventCount(), 31);
        manager->setResumed();
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // After the resume all 30 files count, at 512 bytes each.
        QCOMPARE(manager->totalFoundSizeAndCount(), qMakePair(quint64(30 * 512), quint64(30)));
        // scanResume comes from the resuming thread, the batches' signals from the model's: no order between them.
        QCOMPARE(log.names().value(0), QStringLiteral("scanPaused"));
        QCOMPARE(log.count(QStringLiteral("scanResume")), 1);
    }

    // Pause and resume racing the thread's wait: every event is processed in the end.
    void resumeWakeIsNeverLost()
    {
        auto manager = newManager();
        // 200 rounds of pause, one file, resume. A wake lost to a resume landing before the thread
        // waits would leave files unprocessed.
        for (int round = 0; round < 200; ++round) {
            manager->setPaused();
            send(manager.get(), file("\\r\\" + std::to_string(round) + ".txt"));
            manager->setResumed();
        }
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(folderTreeFiles(manager.get()).size(), 200);
    }

    // Releases and resets while batches run: no record is used after it is freed.
    void releaseWaitsForTheBatch()
    {
        auto manager = newManager();
        std::atomic<bool> done{false};
        // A separate engine thread sends files without pause, cycling over 500 names in one
        // folder, while the main thread resets and releases.
        std::thread engine([&] {
            int i = 0;
            while (!done.load())
                send(manager.get(), file("\\a\\b\\c\\" + std::to_string(i++ % 500) + ".jpg"));
        });
        for (int round = 0; round < 30; ++round) {
            // The reset lands while batches may be running; the model must wait for them before
            // reusing its records.
            manager->resetForScan(volumeTarget());
            QTest::qWait(2);  // varies where the batches are when the reset lands; decides nothing
            (void)manager->totalFoundSummaryText();
            if (round % 3 == 0)
                manager->clearDocumentCache();
        }
        done = true;
        engine.join();
        // Once the engine thread has stopped, a final release must leave the totals at zero.
        manager->clearDocumentCache();
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(manager->totalFoundSizeAndCount(), qMakePair(quint64(0), quint64(0)));
    }

    void generationMovesOnRelease()
    {
        auto manager = newManager();
        // The generation taken before the release must be lower after it, so a value held from
        // before shows that records were freed.
        const quint64 before = manager->dataGeneration();
        manager->clearDocumentCache();
        QVERIFY(manager->dataGeneration() > before);
    }

    // Destroying the manager (no event loop on its thread) returns with its thread ended.
    void destructionEndsTheThread()
    {
        std::atomic<int> finished{0};
        for (int round = 0; round < 20; ++round) {
            auto manager = newManager();
            // Direct: emitted on the manager's own thread as it ends.
            QObject::connect(
                manager.get(), &QThread::finished, manager.get(), [&finished] { ++finished; }, Qt::DirectConnection);
            QVERIFY(manager->isRunning());
            for (int i = 0; i < 50; ++i)
                send(manager.get(), file("\\d\\" + std::to_string(i) + ".txt"));
            // Odd rounds pause with 50 events queued, so destruction must end the thread even
            // while it is paused with work left.
            if (round % 2)
                manager->setPaused();
            manager.reset();
            // The count already includes this round once reset returns, so the destructor returned
            // only after the thread finished.
            QCOMPARE(finished.load(), round + 1);
        }
    }

    void walksVisitEachRecordOnce_data()
    {
        QTest::addColumn<int>("files");
        // The rows differ only in the number of files, which alternate .txt and .jpg.
        QTest::newRow("98 entries") << 98;
        QTest::newRow("99 entries") << 99;
        QTest::newRow("2000 entries") << 2000;
    }
    void walksVisitEachRecordOnce()
    {
        QFETCH(int, files);
        auto manager = newManager();
        for (int i = 0; i < files; ++i)
            send(manager.get(), file("\\d\\" + std::to_string(i) + (i % 2 ? ".jpg" : ".txt")));
        QVERIFY(manager->waitForIdle(kHangGuardMs));

        std::atomic<int> calls{0};
        manager->setFilter([&](const DocumentInfo* r) {
            ++calls;
            return DocumentInfo::suffix(r) == QLatin1String("jpg");
        });
        // The re-run returns how many records pass, and the filter is called once per file record,
        // not for folders.
        QCOMPARE(manager->reevaluateFilter(), quint64(files / 2));
        QCOMPARE(calls.load(), files);
        manager->setFilter({});

        // Select everything twice: each file is counted once.
        const QVector<DocumentInfo*> records = manager->allFileRecords();
        QCOMPARE(records.size(), files);
        qint64 serialBytes = 0;
        for (const DocumentInfo* r : records)
            serialBytes += r->size;
        // The first Checked pass returns (records changed, byte change): every file and the sum of
        // their sizes.
        QCOMPARE(manager->setAllCheckStates(records, Qt::Checked, false, false),
                 qMakePair(qint64(files), serialBytes));
        // A second pass with the same state changes nothing and returns zeros, so no file is
        // counted twice.
        QCOMPARE(manager->setAllCheckStates(records, Qt::Checked, false, false), qMakePair(qint64(0), qint64(0)));
        // With only passing records wanted, files hidden by the filter keep their state.
        QCOMPARE(manager->setAllCheckStates(records, Qt::Unchecked, false, true),
                 qMakePair(-qint64(files / 2), -qint64(files / 2 * 512)));

        // Every file record is marked; clearing then removes the mark from every file and from the
        // root folder's record.
        manager->markSearchResult();
        for (const DocumentInfo* r : manager->allFileRecords())
            QVERIFY(r->inSearchMode());
        manager->clearSearchResults();
        for (const DocumentInfo* r : manager->allFileRecords())
            QVERIFY(!r->inSearchMode());
        QVERIFY(!manager->pathTreeRoot()->record->inSearchMode());
    }

    void subtreeCheckState()
    {
        auto manager = newManager();
        for (int i = 0; i < 3; ++i)
            send(manager.get(), file("\\d\\e\\" + std::to_string(i) + ".txt"));
        send(manager.get(), file("\\d\\top.txt"));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // An unknown path changes nothing and returns (0, 0).
        QCOMPARE(manager->setSubtreeCheckState(QStringLiteral("sdb1/none"), Qt::Checked, false, false),
                 qMakePair(qint64(0), qint64(0)));
        // sdb1/d holds four files, three in e and top.txt: 4 records, 4 * 512 bytes.
        QCOMPARE(manager->setSubtreeCheckState(QStringLiteral("sdb1/d"), Qt::Checked, false, false),
                 qMakePair(qint64(4), qint64(4 * 512)));
        // The named folder's own record lies in its parent's entries and keeps its state.
        QCOMPARE(manager->findFolderNode(QStringLiteral("sdb1/d"))->record->checkState(false), 0u);
        QCOMPARE(manager->findFolderNode(QStringLiteral("sdb1/d/e"))->record->checkState(false), 2u);
        // Asking for partially checked changes no file and returns zeros.
        QCOMPARE(manager->setSubtreeCheckState(QStringLiteral("sdb1/d/e"), Qt::PartiallyChecked, false, false),
                 qMakePair(qint64(0), qint64(0)));
    }

    // The user's stop: progress, failures and the finish still queued are dropped,
    // found files the engine already reported become records, scanFinished(1) comes once.
    void stopKeepsReportedFiles()
    {
        auto manager = newManager();
        SignalLog log(manager.get());
        // Paused, so the files, progress, failure and finish are all still queued when the stop
        // comes.
        manager->setPaused();
        for (int i = 0; i < 40; ++i) {
            send(manager.get(), file("\\s\\" + std::to_string(i) + ".txt"));
            // Progress at i = 0, 10, 20 and 30: four events, all to be dropped.
            if (i % 10 == 0)
                manager->onEngineEvent(mountedVolume(), progressEvent(0, 0.1 * i / 10));
        }
        manager->onEngineEvent(mountedVolume(), failureEvent(0, 0, 8));
        manager->onEngineEvent(mountedVolume(), finishEvent());
        manager->stopScanSession();
        // A second stop adds nothing: scanFinished is still emitted once.
        manager->stopScanSession();
        // Files still arriving until the engine's Start returns.
        send(manager.get(), file("\\s\\late.txt"));
        manager->onEngineEvent(mountedVolume(), finishEvent());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(folderTreeFiles(manager.get()).size(), 41);
        const auto finished = log.take(QStringLiteral("scanFinished"));
        QCOMPARE(finished.size(), 1);
        // scanFinished(1, "", 0): the queued failure was dropped, so there is no description and
        // no failing volume.
        QCOMPARE(finished[0], (QVariantList{1, "", 0}));
        QCOMPARE(log.count(QStringLiteral("progressUpdated")), 0);
        QCOMPARE(manager->state(), int(DocumentManager::ScanStopped));
    }

    void stopAfterFinishDoesNothing()
    {
        auto manager = newManager();
        SignalLog log(manager.get());
        manager->onEngineEvent(mountedVolume(), finishEvent());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // A stop after the scan is done emits nothing more and leaves the state ScanDone.
        manager->stopScanSession();
        QCOMPARE(log.count(QStringLiteral("scanFinished")), 1);
        QCOMPARE(manager->state(), int(DocumentManager::ScanDone));
    }

    void squeezeAfterFinish()
    {
        auto manager = newManager();
        // The file is queued just ahead of the finish and must still become a record.
        send(manager.get(), file("\\a.txt"));
        manager->onEngineEvent(mountedVolume(), finishEvent());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QCOMPARE(folderTreeFiles(manager.get()), QStringList{"sdb1/a.txt"});
    }
};

// Runs the QtTest cases with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(BridgeModelTest)
#include "BridgeModelTest.moc"
