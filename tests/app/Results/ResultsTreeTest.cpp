// The navigator and its folder tree: nodes made before it exists, the switch,
// check toggles, tool tips, withdrawal on destruction, and a real FAT32 scan
// compared with The Sleuth Kit's folder list.
#include "DocumentManager.h"
#include "ImageResources.h"
#include "FileSystemPathNavigato.h"
#include "FileSystemPathTreeDelegate.h"
#include "FileSystemPathTreeModel.h"
#include "FileSystemPathTreeProxyModel.h"
#include "FileSystemPathTreeView.h"
#include "FileTreeNodeObserverRegistry.h"
#include "ModelTestSupport.h"
#include "ResultsTestSupport.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"
#include "XTreeView.h"

#include "NameTable.h"
#include "MountSupport.h"
#include "HangGuard.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

#include <atomic>
#include <memory>

using namespace ModelTest;
using namespace ResultsTest;

namespace {

// Runs a tool and waits up to the hang guard; it succeeds only on a normal exit with code 0, and a
// missing program fails because it never finishes. Standard output is captured whenever out is
// given, even when the run fails.
bool run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(kHangGuardMs) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    if (out)
        *out = process.readAllStandardOutput();
    return ok;
}

// Walks depth-first with an explicit stack and collects the PathRole of every row below top, top
// itself excluded; the result is sorted so traversal order does not matter in comparisons.
QStringList folderPaths(const FileSystemPathTreeModel& model, const QModelIndex& top)
{
    QStringList paths;
    QVector<QModelIndex> stack;
    for (int r = 0; r < model.rowCount(top); ++r)
        stack << model.index(r, 0, top);
    while (!stack.isEmpty()) {
        const QModelIndex index = stack.takeLast();
        paths << index.data(FileSystemPathTreeModel::PathRole).toString();
        for (int r = 0; r < model.rowCount(index); ++r)
            stack << model.index(r, 0, index);
    }
    paths.sort();
    return paths;
}

// A minimal style option (row rect and application font), enough for calling the delegate directly
// without a view painting it.
QStyleOptionViewItem rowOption(const QRect& rect)
{
    QStyleOptionViewItem option;
    option.rect = rect;
    option.font = QApplication::font();
    return option;
}

} // namespace

class ResultsTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fillNameTable();
        initImageResources();
    }
    // The registry is a process-wide singleton, so it is emptied after each test; otherwise the
    // size count of one in destroyingTheNavigatorWithdrawsItsObserver would include observers left
    // by earlier tests.
    void cleanup() { FileTreeNodeObserverRegistry::instance().reset(); }

    // Nodes made before the navigator, and while it catches up, all appear;
    // later ones arrive through the batched events.
    void earlyAndLateNodesAllAppear()
    {
        auto manager = newManager();
        send(manager.get(), "\\early\\deep\\a.jpg");
        manager->waitForIdle(kHangGuardMs);
        // The navigator is built only after the first node exists, so it must read the existing
        // tree when it is constructed; no event will ever announce that node.
        FileSystemPathNavigato navigator(manager.get());
        const FileSystemPathTreeModel& model = *navigator.tree()->model();
        QVERIFY(model.indexForPath(QStringLiteral("sdb1/early/deep")).isValid());
        send(manager.get(), "\\late\\b.jpg");
        send(manager.get(), "\\early\\deep\\deeper\\c.jpg");
        manager->waitForIdle(kHangGuardMs);
        // Later nodes reach the model through a queued flush, so the check polls until the deepest
        // new folder appears.
        QTRY_VERIFY_WITH_TIMEOUT(model.indexForPath(QStringLiteral("sdb1/early/deep/deeper")).isValid(), kHangGuardMs);
        // Row 0 is the volume; "sdb1/early" is listed even though no file sits directly in it,
        // because the folders on the way to a file are made too.
        QCOMPARE(folderPaths(model, model.index(0, 0)),
                 (QStringList{"sdb1/early", "sdb1/early/deep", "sdb1/early/deep/deeper", "sdb1/late"}));
    }

    void destroyingTheNavigatorWithdrawsItsObserver()
    {
        auto manager = newManager();
        auto navigator = std::make_unique<FileSystemPathNavigato>(manager.get());
        // Each navigator registers exactly one observer.
        QCOMPARE(FileTreeNodeObserverRegistry::instance().size(), 1);
        send(manager.get(), "\\x\\a.jpg");
        manager->waitForIdle(kHangGuardMs);
        navigator.reset();  // a flush is still queued for it
        QCOMPARE(FileTreeNodeObserverRegistry::instance().size(), 0);
        send(manager.get(), "\\y\\a.jpg");
        manager->waitForIdle(kHangGuardMs);
        // Running the flush that was queued before destruction, and the event from the later send,
        // must reach nothing.
        QCoreApplication::processEvents();
    }

    void switchAnnouncesTheCurrentRow()
    {
        auto manager = newManager();
        send(manager.get(), "\\d\\a.jpg");
        manager->waitForIdle(kHangGuardMs);
        FileSystemPathNavigato navigator(manager.get());
        QSignalSpy selected(&navigator, &FileSystemPathNavigato::itemSelectedChanged);
        navigator.pathButton()->click();
        QVERIFY(navigator.pathButton()->isChecked());
        QCOMPARE(selected.count(), 1);
        // The path button announces mode 1 with the volume row's name; the type button below
        // announces 2 with "All Files".
        QCOMPARE(selected[0][0].toInt(), 1);
        QCOMPARE(selected[0][1].toString(), QStringLiteral("Data (sdb1)"));
        navigator.typeButton()->click();
        QVERIFY(navigator.typeButton()->isChecked());
        QVERIFY(!navigator.pathButton()->isChecked());
        QCOMPARE(selected.count(), 2);
        QCOMPARE(selected[1][0].toInt(), 2);
        QCOMPARE(selected[1][1].toString(), QStringLiteral("All Files"));
        navigator.setViewMode(4);  // neither bit: buttons stay, the tree shows nothing
        QVERIFY(navigator.typeButton()->isChecked());
        QCOMPARE(navigator.viewMode(), 4);
        QCOMPARE(navigator.tree()->proxy()->rowCount(), 0);
    }

    void languageChangeRelabels()
    {
        auto manager = newManager();
        FileSystemPathNavigato navigator(manager.get());
        // The text is cleared so that only the LanguageChange handler can restore it.
        navigator.pathButton()->setText(QString());
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&navigator, &change);
        QCOMPARE(navigator.pathButton()->text(), QStringLiteral("File Path"));
        QCOMPARE(navigator.typeButton()->text(), QStringLiteral("File Type"));
    }

    // Press table over the check box: count 0 is inert; checked goes to 0; partly checked and unchecked go to 2.
    void checkToggles()
    {
        auto manager = newManager();
        send(manager.get(), "\\d\\a.jpg");
        send(manager.get(), "\\e\\b.jpg");
        manager->waitForIdle(kHangGuardMs);
        FileSystemPathNavigato navigator(manager.get());
        FileSystemPathTreeView* view = navigator.tree();
        QSignalSpy requested(view, &FileSystemPathTreeView::nodeCheckStateRequested);
        QSignalSpy clicked(view->delegate(), &FileSystemPathTreeDelegate::itemClicked);
        FileTreeNode* d = manager->findFolderNode(QStringLiteral("sdb1/d"));
        FileTreeNode* e = manager->findFolderNode(QStringLiteral("sdb1/e"));
        // In this test a stored state of 2 makes the press request 0, and a stored state of 1
        // makes it request 2, as the table above describes.
        d->record->exchangeCheckState(false, 2);
        e->record->exchangeCheckState(false, 1);
        // Maps the folder's source index through the proxy and feeds a press straight to the
        // delegate with a 240×36 row, the way a view would call editorEvent.
        auto press = [&](const QString& path, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
            const QModelIndex index = view->proxy()->mapFromSource(view->model()->indexForPath(path));
            const QStyleOptionViewItem option = rowOption(QRect(0, 0, 240, 36));
            QMouseEvent event(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
            return view->delegate()->editorEvent(&event, view->proxy(), option, index);
        };
        // (6, 18) lies over the check box, vertically centred in the 36 px row.
        const QPoint box(6, 18);
        QVERIFY(press("sdb1/d", box));
        QVERIFY(press("sdb1/e", box));
        QCOMPARE(requested.count(), 2);
        QCOMPARE(requested[0][1].toInt(), 0);
        QCOMPARE(requested[1][1].toInt(), 2);
        QCOMPARE(requested[1][0].toString(), QStringLiteral("sdb1/e"));
        // A right press is consumed but requests no change.
        QVERIFY(press("sdb1/d", box, Qt::RightButton));
        QCOMPARE(requested.count(), 2);
        // A left press at x = 120 misses the check box: it becomes an item click and requests no
        // change.
        QVERIFY(press("sdb1/d", QPoint(120, 18)));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(requested.count(), 2);

        // A row counting no files cannot be checked (the document manager is done with the requests first).
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // Once the manager is idle, the earlier requests cannot bring the count back, so a count
        // of zero is what makes the next press inert.
        e->storeFileCount(0);
        QVERIFY(press("sdb1/e", box));
        QCOMPARE(requested.count(), 2);
    }

    void toolTipsShowNamesAsText()
    {
        const QString tip = FileSystemPathTreeDelegate::plainToolTip(QStringLiteral("<b>x</b> & y"));
        // The tool tip is rich text, yet after it is parsed as HTML the name reads back literally,
        // with its markup and ampersand intact.
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument document;
        document.setHtml(tip);
        QCOMPARE(document.toPlainText(), QStringLiteral("<b>x</b> & y"));
    }

    // A FAT32 image made by mkfs.fat and mtools, scanned through the bridge while
    // the navigator watches: its folders are exactly those fls lists.
    void fatScanMatchesFls()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString image = dir.filePath(QStringLiteral("fat32.img"));
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mmd"), QStringLiteral("mcopy"), QStringLiteral("fls"));
        // mkfs.fat -C creates a new image file; 65536 blocks of 1 KiB give a 64 MiB FAT32 volume.
        QVERIFY(run(QStringLiteral("mkfs.fat"), {"-F", "32", "-C", image, "65536"}));
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        {
            QFile out(notes);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(3000, 'n'));
        }
        // mmd creates each folder on its own, so parents are listed before their children; "::/"
        // is the image root in mtools syntax.
        for (const char* folder : {"::/Photos", "::/Photos/2023", "::/Photos/2023/Trip", "::/Docs", "::/Docs/Old",
                                   "::/Empty"}) {
            QVERIFY(run(QStringLiteral("mmd"), {"-i", image, folder}));
        }
        for (const char* target : {"::/Photos/2023/Trip/a.txt", "::/Photos/2023/b.txt", "::/Docs/Old/c.txt",
                                   "::/Docs/d.txt", "::/top.txt"})
            QVERIFY(run(QStringLiteral("mcopy"), {"-i", image, notes, target}));
        // Deleting these two files leaves Docs/Old holding only a deleted file, and leaves
        // Photos/2023 with no live file of its own, only the Trip folder.
        QVERIFY(run(QStringLiteral("mdel"), {"-i", image, "::/Docs/Old/c.txt"}));
        QVERIFY(run(QStringLiteral("mdel"), {"-i", image, "::/Photos/2023/b.txt"}));

        QByteArray listing;
        // fls -r -D -p lists every folder recursively with its full path after a tab; names
        // starting with '$' are file system metadata entries and are skipped.
        QVERIFY(run(QStringLiteral("fls"), {"-r", "-D", "-p", image}, &listing));
        QStringList expected;
        for (const QString& line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
            const int tab = line.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                continue;
            const QString path = line.mid(tab + 1);
            if (!path.startsWith(QLatin1Char('$')))
                expected << path;
        }
        QVERIFY(expected.contains(QStringLiteral("Photos/2023/Trip")));
        // The model builds folders from the files found in them: an empty folder has no row.
        QByteArray files;
        // The file listing (-F) includes deleted files; a folder is kept only if some file path in
        // it starts with that folder followed by '/', so folders with files anywhere below them
        // count.
        QVERIFY(run(QStringLiteral("fls"), {"-r", "-F", "-p", image}, &files));
        const QString fileList = QString::fromUtf8(files);
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const QString& folder) {
                                          return !fileList.contains(QLatin1Char('\t') + folder + QLatin1Char('/'));
                                      }),
                       expected.end());
        QVERIFY(!expected.contains(QStringLiteral("Empty")));
        QVERIFY(expected.contains(QStringLiteral("Docs/Old")));  // holds only a deleted file

        // These variables make the device manager list only the image file, so exactly one entry
        // is expected.
        qputenv("VELMORA_IMAGES_ONLY", "1");
        qputenv("VELMORA_DISK_IMAGES", image.toUtf8());
        const QVector<QDiskAndVolumeInfo> list = StorageDeviceManager::instance().refreshDiskList();
        QCOMPARE(list.size(), 1);
        // A zero start delay lets the scan begin at once, within the hang guard.
        StorageDataRecoverMgr::instance()->setStartDelayMs(0);
        DocumentManager* manager = DocumentManager::instance();
        // Both signals come from worker threads: counted directly, not through a spy.
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
        // Direct connections run the counters on the worker threads, which is why plain atomics
        // are used.
        const auto onStart = connect(manager, &DocumentManager::scanStarted, manager, [&] { ++started; },
                                     Qt::DirectConnection);
        const auto onFinish = connect(manager, &DocumentManager::scanFinished, manager, [&] { ++finished; },
                                      Qt::DirectConnection);
        StorageDataRecoverMgr::instance()->startVolumeScan(list[0], Volume);
        QVERIFY(QTest::qWaitFor([&] { return started.load() > 0; }, kHangGuardMs));
        // The navigator is created while the scan is already running, so it has to catch up on
        // nodes made before it and take later ones from events.
        FileSystemPathNavigato navigator(manager);
        QVERIFY(QTest::qWaitFor([&] { return finished.load() > 0; }, kHangGuardMs));
        disconnect(onStart);
        disconnect(onFinish);
        // The scan starters, then the manager, must be idle before the tree is read, so no node
        // arrives after the flush.
        QVERIFY(StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs));
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // The idle thread's signals to this one are posted: delivered here, then flushed.
        QCoreApplication::sendPostedEvents();
        // Delivering the batched events now puts every folder into the model before it is
        // compared.
        navigator.flushTreeEvents();

        const FileSystemPathTreeModel& model = *navigator.tree()->model();
        QStringList found;
        for (const QString& path : folderPaths(model, model.index(0, 0)))
            found << path.mid(path.indexOf(QLatin1Char('/')) + 1);
        found.removeAll(QString());
        expected.sort();
        QCOMPARE(found, expected);
        // The scan data belong to the singletons, so they are released for the rest of the run.
        StorageDataRecoverMgr::instance()->releaseScanData();
    }
};

// QTEST_MAIN builds the application object the widgets need and runs the slots in order.
QTEST_MAIN(ResultsTreeTest)
#include "ResultsTreeTest.moc"
