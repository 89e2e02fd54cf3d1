// The results page over a real scan of a FAT32 image: the scan's side
// (pause, stop, low memory, return to Home, the summary) and browsing and
// search (navigator picks, crumbs, search and its analytics, previews, "View").
#include "CuteSettings.h"
#include "DocumentManager.h"
#include "ExportTestSupport.h"
#include "FileBrowserModel.h"
#include "FileBrowserView.h"
#include "FileFilterManager.h"
#include "FileSystemPathDisplayData.h"
#include "FileSystemPathNavigato.h"
#include "XListView.h"
#include "MediaPreviewDialog.h"
#include "MemoryMonitor.h"
#include "MemoryWarningDialog.h"
#include "Modules/ModuleManager.h"
#include "PageFixture.h"
#include "ShellTestSupport.h"
#include "ScanCompleteDialog.h"
#include "FolderCrumbs.h"
#include "FoundPath.h"
#include "SearchConfig.h"
#include "SearchDataPanelMgr.h"
#include "StorageDataRecoverMgr.h"
#include "HangGuard.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

using namespace ExportTest;

namespace {

// Reads the current breadcrumb as a SearchConfig. QVariant::value gives a default-constructed one
// if it holds some other type.
SearchConfig currentConfig() { return SearchDataPanelMgr::instance()->currentPath().value<SearchConfig>(); }

// Fake /proc files: a machine with totalKiB of which availableKiB are free.
void writeMemInfo(const QString& path, qint64 totalKiB, qint64 availableKiB)
{
    // QVERIFY returns from this void helper when the open fails, which also fails the calling
    // slot. MemFree and MemAvailable are both written as availableKiB.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QString("MemTotal:       %1 kB\nMemFree:        %2 kB\nMemAvailable:   %2 kB\n")
                   .arg(totalKiB)
                   .arg(availableKiB)
                   .toLatin1());
}

QString percentText(qint64 totalKiB, qint64 availableKiB)
{
    // Used share with two decimals. For example, 8388608 KiB total with 102400 KiB free gives 100
    // * 8286208 / 8388608 = "98.78%".
    return QString::number(100.0 * double(totalKiB - availableKiB) / double(totalKiB), 'f', 2) + "%";
}

int visibleCount(const char* className)
{
    // Counts visible top-level widgets of a class, matched by name through inherits().
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->inherits(className) && widget->isVisible();
    return count;
}

void closeVisible(const char* className)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The cast relies on every matched window being a QDialog. done(0) closes it, and
        // processEvents then lets its close be handled.
        if (widget->inherits(className) && widget->isVisible())
            static_cast<QDialog*>(widget)->done(0);
    }
    QCoreApplication::processEvents();
}

// The listing the browser shows once the queued find arrives.
bool waitForListing(FileBrowserView* browser, const QString& path)
{
    // Both conditions must hold at the same poll. waitForIdle(0) checks the manager without
    // waiting, so the listing has both arrived and settled.
    return QTest::qWaitFor(
        [&] { return browser->currentPath() == path && DocumentManager::instance()->waitForIdle(0); }, kHangGuardMs);
}

// Returns the first record whose file name matches, or nullptr when none does.
DocumentInfo* recordNamed(const QVector<DocumentInfo*>& records, const QString& name)
{
    for (DocumentInfo* record : records) {
        if (DocumentInfo::fileName(record) == name)
            return record;
    }
    return nullptr;
}
}  // namespace

// Slots share one scan and one lazily built page, and several rely on state left by earlier ones.
// returnHomeAfterTheEnd releases the scan and must stay the last slot that uses it.
// navigatorWidthOutlivesThePage builds its own pages.
class ResultsPageTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    PageFixture::FatImage image_;
    QString root_;  // the root's path: the display name
    QString base_;  // the folders' paths start with the volume's folder (label or image, and number)
    // Built by page() on first use and reset in cleanupTestCase before the manager is shut down.
    std::unique_ptr<FileSystemPathDisplayData> page_;
    QWidget mainWindow_;

    // Sets the document manager's state directly, so the pause, stop and home handlers can be
    // tried from any state.
    void resetState(int state) { DocumentManager::instance()->setState(state); }

    // The first call creates the page under mainWindow_ and shows the window at 1100x700. Later
    // calls return the same page.
    FileSystemPathDisplayData* page()
    {
        if (!page_) {
            page_ = std::make_unique<FileSystemPathDisplayData>(&mainWindow_);
            mainWindow_.resize(1100, 700);
            mainWindow_.show();
        }
        return page_.get();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString why = PageFixture::prepareScannedImage(dir_.path(), image_);
        if (!image_.why.isEmpty())
            SKIP_OR_FAIL(image_.failed, why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        root_ = StorageDataRecoverMgr::instance()->currentScanTarget().name;
        // Takes the first entry of the volume hash. Its disk and volume indices feed
        // volumeComponent to form the folder prefix.
        const QDiskAndVolumeInfo volume = StorageDataRecoverMgr::instance()->diskVolumeHash().constBegin().value();
        base_ = volumeComponent(volume, volume.diskIndex, volume.volIndex);
        QVERIFY(!root_.isEmpty());
        // Checks the scanned tree holds DCIM/2024 under base_, which the folder tests below rely
        // on.
        QVERIFY(DocumentManager::instance()->findFolderNode(base_ + "/DCIM/2024"));
    }

    void startsOnTheScannedVolume()
    {
        FileSystemPathDisplayData* p = page();
        QCOMPARE(p->browser()->currentPath(), root_);
        QCOMPARE(p->browser()->viewDisplayMode(), 1);
        QCOMPARE(p->navigator()->viewMode(), 1);
        const SearchConfig config = currentConfig();
        QCOMPARE(int(config.kind), 1);
        QCOMPARE(config.text, root_);
        QCOMPARE(config.pathParts, QStringList{root_});
        QVERIFY(!config.icon.isNull());
        // The card's partition has one name: the root and its crumb say the
        // folder its files are shown under and exported into ("CARD - 1").
        QVERIFY(base_.startsWith("CARD - "));
        QCOMPARE(root_, base_);
    }

    void folderCrumbs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts");
        // A path that starts with the name and then '/' yields the name followed by the remaining
        // parts. An "All Types/" path shows the name plus its tail after the first part.
        QTest::newRow("volume root") << "CARD (sdb1)" << "CARD (sdb1)" << QStringList{"CARD (sdb1)"};
        QTest::newRow("volume folder") << "CARD (sdb1)/DCIM/2024" << "CARD (sdb1)"
                                       << QStringList{"CARD (sdb1)", "DCIM", "2024"};
        QTest::newRow("folder scan keeps its name whole")
            << "/home/u/Pictures/Trip/day 1" << "/home/u/Pictures" << QStringList{"/home/u/Pictures", "Trip", "day 1"};
        QTest::newRow("folder scan root") << "/home/u/Pictures" << "/home/u/Pictures" << QStringList{"/home/u/Pictures"};
        QTest::newRow("type tree path") << "All Types/Photo/jpg" << "CARD (sdb1)"
                                        << QStringList{"CARD (sdb1)", "Photo", "jpg"};
        // "/home/u/PicturesOld" only shares a prefix with the name, so the name comes first and
        // then every part of the path.
        QTest::newRow("name that only starts alike") << "/home/u/PicturesOld/x" << "/home/u/Pictures"
                                                     << QStringList{"/home/u/Pictures", "u", "PicturesOld", "x"};
        // An empty path gives no crumbs, whatever the name.
        QTest::newRow("empty") << "" << "CARD" << QStringList{};
    }

    void folderCrumbs()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QTEST(::folderCrumbs(path, name), "parts");
    }

    void navigatorPickListsTheFolder()
    {
        FileSystemPathDisplayData* p = page();
        const QString folder = base_ + "/DCIM";
        // The listing for a navigator pick is queued. waitForListing waits for the browser's path
        // and for the manager to go idle.
        p->onTreeViewItemSelectedChanged(1, folder);
        QVERIFY(waitForListing(p->browser(), folder));
        // The records can come after the path has changed, so their arrival is polled separately.
        QTRY_VERIFY_WITH_TIMEOUT(recordNamed(p->browser()->documents(false, 2, 0), "sunset.jpg"), kHangGuardMs);
        QCOMPARE(currentConfig().pathParts, (QStringList{root_, "DCIM"}));
        QCOMPARE(currentConfig().text, folder);
    }

    void crumbSelectsItsFolder()
    {
        FileSystemPathDisplayData* p = page();
        SearchConfig crumb;
        crumb.kind = 1;
        crumb.pathParts = QStringList{root_};
        crumb.text = base_ + "/docs";
        // One part: the part is the path (the first crumb).
        SearchDataPanelMgr::instance()->setFileSystemTreePath(QVariant::fromValue(crumb));
        QTRY_COMPARE_WITH_TIMEOUT(p->browser()->currentPath(), root_, kHangGuardMs);
        // With two parts the crumb's text, base_ + "/docs", is the folder that gets listed.
        crumb.pathParts = QStringList{root_, "docs"};
        SearchDataPanelMgr::instance()->setFileSystemTreePath(QVariant::fromValue(crumb));
        QTRY_COMPARE_WITH_TIMEOUT(p->browser()->currentPath(), base_ + "/docs", kHangGuardMs);
    }

    void searchAnalytics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("matches");
        QTest::newRow("matches") << "report" << QStringList{"SearchFilter/SearchNum"} << 1;
        // A search with no match records SearchFilter/SearchResults in addition to SearchNum.
        QTest::newRow("no match") << "zzqqx" << QStringList{"SearchFilter/SearchNum", "SearchFilter/SearchResults"} << 0;
    }

    void searchAnalytics()
    {
        QFETCH(QString, text);
        FileSystemPathDisplayData* p = page();
        RecordedEvents recorded;
        QSignalSpy done(DocumentManager::instance(), &DocumentManager::searchDocumentsCompleted);
        SearchDataPanelMgr::instance()->setSearchData(text);
        // Checked right after setSearchData: the navigator is hidden and the browser is in mode 4
        // before any result arrives.
        QVERIFY(p->navigator()->isHidden());
        QCOMPARE(p->browser()->viewDisplayMode(), 4);
        QCOMPARE(int(currentConfig().kind), 4);
        QTRY_VERIFY_WITH_TIMEOUT(done.count() > 0, kHangGuardMs);
        // The analytics events can follow the completion signal, so their arrival is awaited on
        // its own.
        QTRY_VERIFY_WITH_TIMEOUT(!recorded.events.isEmpty(), kHangGuardMs);
        QTEST(recorded.take(), "events");
        QTEST(int(currentConfig().matchCount), "matches");
        // Picking a navigator item under the results changes nothing.
        p->onTreeViewItemSelectedChanged(1, base_ + "/DCIM");
        QCOMPARE(p->browser()->viewDisplayMode(), 4);
        // Under search results the browser shows no folder path, and a navigator pick does not
        // give it one.
        QCOMPARE(p->browser()->currentPath(), QString());
        // An empty search text leaves search mode, so the next slot starts from a folder view.
        SearchDataPanelMgr::instance()->setSearchData(QString());
    }

    // "View Deleted Files" over search results: the count above the list follows
    // the rows the list shows, and comes back when the switch is turned off.
    void searchCountFollowsTheDeletedSwitch()
    {
        FileSystemPathDisplayData* p = page();
        SearchDataPanelMgr::instance()->setSearchData("txt");
        QTRY_VERIFY_WITH_TIMEOUT(currentConfig().matchCount > 0 && DocumentManager::instance()->waitForIdle(0), kHangGuardMs);
        auto rows = [&] { return p->browser()->model()->rowCount(); };
        QTRY_COMPARE_WITH_TIMEOUT(rows(), int(currentConfig().matchCount), kHangGuardMs);
        const int all = rows();
        QCOMPARE(all, 3);  // one.txt, report.txt and the deleted "old notes.txt"
        auto countFollows = [&](int expected) {
            return QTest::qWaitFor([&] {
                return DocumentManager::instance()->waitForIdle(0) && rows() == expected
                       && int(currentConfig().matchCount) == expected;
            }, kHangGuardMs);
        };
        // Every filter's end reaches the page before the search is left.
        QSignalSpy filtered(DocumentManager::instance(), &DocumentManager::filterCompleted);
        // The guard runs even when a check below fails and returns early. It turns the filter off,
        // waits for that filter's completion, and only then clears the search, as the comment
        // above requires.
        auto restore = qScopeGuard([&] {
            const int before = filtered.count();
            FileFilterManager::instance()->setFileStateFilter(false);
            QTest::qWaitFor([&] { return filtered.count() > before; }, kHangGuardMs);
            QCoreApplication::processEvents();
            SearchDataPanelMgr::instance()->setSearchData(QString());
        });
        // Turning the switch on leaves only the deleted match, so the rows and the count must both
        // drop to 1.
        FileFilterManager::instance()->setFileStateFilter(true);
        QVERIFY2(countFollows(1), qPrintable(QString("%1 rows, count %2").arg(rows()).arg(currentConfig().matchCount)));
        QCOMPARE(DocumentInfo::fileName(p->browser()->model()->documentAt(0)), QStringLiteral("old notes.txt"));
        FileFilterManager::instance()->setFileStateFilter(false);
        QVERIFY2(countFollows(all), qPrintable(QString("%1 rows, count %2").arg(rows()).arg(currentConfig().matchCount)));
    }

    void clearingTheSearchRestoresTheFolder()
    {
        FileSystemPathDisplayData* p = page();
        p->onTreeViewItemSelectedChanged(1, base_ + "/docs");
        QVERIFY(waitForListing(p->browser(), base_ + "/docs"));
        SearchDataPanelMgr::instance()->setSearchData("txt");
        QTRY_VERIFY_WITH_TIMEOUT(currentConfig().matchCount > 0, kHangGuardMs);
        QSignalSpy summary(DocumentManager::instance(), &DocumentManager::selectedDocumentChanged);
        SearchDataPanelMgr::instance()->setSearchData(QString());
        QVERIFY(!p->navigator()->isHidden());
        // After leaving search, the browser's mode follows the navigator's mode again.
        QCOMPARE(p->browser()->viewDisplayMode(), p->navigator()->viewMode());
        // Leaving the search emits exactly one selectedDocumentChanged, and it carries the first
        // part of the manager's summary text.
        QCOMPARE(summary.count(), 1);
        const QPair<QString, QString> expected = DocumentManager::instance()->selectedSummaryText();
        QCOMPARE(summary.at(0).at(0).toString(), expected.first);
        QTRY_COMPARE_WITH_TIMEOUT(p->browser()->currentPath(), base_ + "/docs", kHangGuardMs);
        QVERIFY(!p->splitter()->isCollapsible(0));
    }

    // A filter turned on and off during the search clears the hidden tree's
    // selection; leaving the search still goes back to the folder picked there.
    void clearingTheSearchAfterAFilterRestoresTheFolder()
    {
        FileSystemPathDisplayData* p = page();
        const QString folder = base_ + "/docs";
        // The folder is picked through the navigator itself, so the hidden tree holds a selection
        // that the filter toggles below then clear.
        p->navigator()->selectPath(folder, true);
        QVERIFY(waitForListing(p->browser(), folder));
        SearchDataPanelMgr::instance()->setSearchData("txt");
        QTRY_VERIFY_WITH_TIMEOUT(currentConfig().matchCount > 0 && DocumentManager::instance()->waitForIdle(0), kHangGuardMs);
        QSignalSpy filtered(DocumentManager::instance(), &DocumentManager::filterCompleted);
        // The filter goes on, then off. Each pass waits for its own filterCompleted by comparing
        // with the count taken just before.
        for (const bool on : {true, false}) {
            const int before = filtered.count();
            FileFilterManager::instance()->setFileStateFilter(on);
            QVERIFY(QTest::qWaitFor([&] { return filtered.count() > before; }, kHangGuardMs));
        }
        QCoreApplication::processEvents();
        SearchDataPanelMgr::instance()->setSearchData(QString());
        QVERIFY(!p->navigator()->isHidden());
        // The navigator still names the folder picked before the search, even though the filters
        // cleared its selection.
        QCOMPARE(p->navigator()->currentPath(), folder);
        QTRY_COMPARE_WITH_TIMEOUT(p->browser()->currentPath(), folder, kHangGuardMs);
        QVERIFY(waitForListing(p->browser(), folder));
    }

    void viewJumpsToTheFolder()
    {
        FileSystemPathDisplayData* p = page();
        SearchDataPanelMgr::instance()->setSearchData("badge");
        // "badge" matches only badge.png, so the count settles at exactly 1.
        QTRY_VERIFY_WITH_TIMEOUT(currentConfig().matchCount == 1, kHangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(recordNamed(p->browser()->documents(false, 2, 0), "badge.png"), kHangGuardMs);
        DocumentInfo* badge = recordNamed(p->browser()->documents(false, 2, 0), "badge.png");
        QSignalSpy cleared(p, &FileSystemPathDisplayData::clearSearchTextSignal);
        // The page reacts within the emit: it asks once for the box to be cleared with true and
        // moves to the file's folder in mode 1, checked right after.
        emit p->browser()->viewActionTriggered(QVariant::fromValue(badge));
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(cleared.at(0).at(0).toBool(), true);
        const QString folder = base_ + "/DCIM/2024";
        QCOMPARE(p->browser()->currentPath(), folder);
        QCOMPARE(p->browser()->viewDisplayMode(), 1);
        QVERIFY(!p->navigator()->isHidden());
        QCOMPARE(currentConfig().text, folder);
        QCOMPARE(currentConfig().pathParts, (QStringList{root_, "DCIM", "2024"}));
        // The listing that arrives selects the file.
        QTRY_VERIFY_WITH_TIMEOUT(recordNamed(p->browser()->documents(false, 2, 0), "badge.png"), kHangGuardMs);
        // The current index is set only once the folder's listing arrives, so it is polled before
        // being read.
        QTRY_VERIFY_WITH_TIMEOUT(p->browser()->listView()->currentIndex().isValid(), kHangGuardMs);
        QCOMPARE(DocumentInfo::fileName(p->browser()->listView()->currentIndex().data(263).value<DocumentInfo*>()),
                 QString("badge.png"));
    }

    // A folder among the search results opens inside the results; its crumbs
    // lead back to the whole result list.
    void folderInsideTheResults()
    {
        FileSystemPathDisplayData* p = page();
        SearchDataPanelMgr::instance()->setSearchData("2024");
        QTRY_VERIFY_WITH_TIMEOUT(currentConfig().matchCount > 0, kHangGuardMs);
        DocumentInfo* folder = nullptr;
        // The assignment inside the macro keeps the record that was found for the double-click
        // below.
        QTRY_VERIFY_WITH_TIMEOUT((folder = recordNamed(p->browser()->documents(false, 2, 2), "2024")), kHangGuardMs);
        p->onItemDoubleClicked(QVariant::fromValue(folder));
        // A folder opened from the results stays in search mode 4. Its crumb is the folder's name
        // alone, and its text is the folder's path.
        QCOMPARE(p->browser()->viewDisplayMode(), 4);
        QCOMPARE(currentConfig().text, DocumentInfo::filePath(folder));
        QCOMPARE(currentConfig().pathParts, QStringList{"2024"});
        QTRY_VERIFY_WITH_TIMEOUT(recordNamed(p->browser()->documents(false, 2, 0), "badge.png"), kHangGuardMs);
        QVERIFY(p->navigator()->isHidden());

        // A crumb with no parts and no text stands for the whole result list.
        SearchConfig all = currentConfig();
        all.pathParts.clear();
        all.text.clear();
        SearchDataPanelMgr::instance()->setFileSystemTreePath(QVariant::fromValue(all));
        QTRY_VERIFY_WITH_TIMEOUT(recordNamed(p->browser()->documents(false, 2, 2), "2024"), kHangGuardMs);
        QVERIFY(currentConfig().pathParts.isEmpty());
        SearchDataPanelMgr::instance()->setSearchData(QString());
    }

    // Results queued before the user moved on are dropped: a listing of
    // another folder or view, and the end of a search already left.
    void overtakenResultsAreDropped()
    {
        FileSystemPathDisplayData* p = page();
        SearchDataPanelMgr::instance()->setSearchData(QString());
        p->onTreeViewItemSelectedChanged(1, base_ + "/docs");
        QVERIFY(waitForListing(p->browser(), base_ + "/docs"));
        QTRY_VERIFY_WITH_TIMEOUT(recordNamed(p->browser()->documents(false, 2, 0), "report.txt"), kHangGuardMs);
        // Snapshot of the docs listing, compared after the stale results are delivered.
        const QVector<DocumentInfo*> before = p->browser()->documents(false, 2, 3);
        const QVector<DocumentInfo*> other{DocumentManager::instance()->pathTreeRoot()->record};
        RecordedEvents recorded;
        const SearchConfig config = currentConfig();
        // Three stale results: a listing for another folder, a mode-4 listing while in mode 1, and
        // a search end with no search active. None may change the listing or the crumb, or record
        // an event.
        emit DocumentManager::instance()->findDocumentsCompleted(base_ + "/DCIM", 1, other, QVariant());
        emit DocumentManager::instance()->findDocumentsCompleted(QString(), 4, other, QVariant());
        emit DocumentManager::instance()->searchDocumentsCompleted();
        // The receivers are on this thread: whatever they posted or started runs here.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(p->browser()->documents(false, 2, 3), before);
        QCOMPARE(currentConfig().text, config.text);
        QCOMPARE(int(currentConfig().kind), 1);
        QVERIFY(recorded.events.isEmpty());
    }

    void viewWithoutARecordOnlyClearsTheBox()
    {
        FileSystemPathDisplayData* p = page();
        const QString before = p->browser()->currentPath();
        QSignalSpy cleared(p, &FileSystemPathDisplayData::clearSearchTextSignal);
        // An empty variant carries no record, so only the box is cleared and the listed path stays
        // the same.
        p->onViewActionTriggered(QVariant());
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(p->browser()->currentPath(), before);
    }

    void doubleClickPreviews()
    {
        FileSystemPathDisplayData* p = page();
        p->onTreeViewItemSelectedChanged(1, base_ + "/DCIM");
        QVERIFY(waitForListing(p->browser(), base_ + "/DCIM"));
        QTRY_VERIFY_WITH_TIMEOUT(recordNamed(p->browser()->documents(true, 2, 0), "sunset.jpg"), kHangGuardMs);
        DocumentInfo* photo = recordNamed(p->browser()->documents(true, 2, 0), "sunset.jpg");
        p->onItemDoubleClicked(QVariant::fromValue(photo));
        QVERIFY(p->previewDialog());
        QVERIFY(p->previewDialog()->isVisible());
        // The dialog pointer is cleared at once, but the window may still be visible until it is
        // deleted, so the count is polled.
        p->onMediaPreviewTryClosed();
        QVERIFY(!p->previewDialog());
        QTRY_COMPARE_WITH_TIMEOUT(visibleCount("MediaPreviewDialog"), 0, kHangGuardMs);

        // A folder opens in the navigator; a null record does nothing.
        p->onItemDoubleClicked(QVariant());
        QVERIFY(!p->previewDialog());
        // An empty filtered list opens no preview.
        p->browser()->setDocuments({});
        p->onItemDoubleClicked(QVariant::fromValue(photo));
        QVERIFY(!p->previewDialog());
    }

    void pauseToggles_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("after");
        QTest::newRow("scanning pauses") << int(DocumentManager::Scanning) << int(DocumentManager::ScanPaused);
        QTest::newRow("resumed pauses") << int(DocumentManager::ScanResumed) << int(DocumentManager::ScanPaused);
        QTest::newRow("paused resumes") << int(DocumentManager::ScanPaused) << int(DocumentManager::ScanResumed);
    }

    void pauseToggles()
    {
        QFETCH(int, state);
        // The row's state is set directly, then a single click toggles it: Scanning or ScanResumed
        // become ScanPaused, and ScanPaused becomes ScanResumed. ScanDone is restored afterwards.
        resetState(state);
        page()->onPauseButtonClicked();
        QTEST(DocumentManager::instance()->state(), "after");
        resetState(DocumentManager::ScanDone);
    }

    void stopAsksFirst()
    {
        FileSystemPathDisplayData* p = page();
        resetState(DocumentManager::Scanning);
        {
            // Answer 2 declines. The braces destroy this answerer before the accepting one is
            // installed.
            auto answer = answerMessage(2);
            p->onStopButtonClicked();
            QVERIFY(answer->done());
            QVERIFY(answer->answer()->text.contains("Stop Scanning?"));
        }
        QCOMPARE(DocumentManager::instance()->state(), int(DocumentManager::Scanning));
        auto answer = answerMessage(1);
        p->onStopButtonClicked();
        // Accepting sets ScanStopped within the click. The summary follows later, through
        // scanFinished.
        QCOMPARE(DocumentManager::instance()->state(), int(DocumentManager::ScanStopped));
        // The stop ends in scanFinished, and so in the summary.
        QTRY_COMPARE_WITH_TIMEOUT(visibleCount("ScanCompleteDialog"), 1, kHangGuardMs);
        closeVisible("ScanCompleteDialog");
        resetState(DocumentManager::ScanDone);
    }

    // The low-memory guard: one dialog and one pause, the figures refreshed;
    // after a resume the guard runs again and the next low sample warns again.
    void lowMemoryWarnsOncePerPause()
    {
        FileSystemPathDisplayData* p = page();
        const QString memInfo = dir_.filePath("meminfo");
        const QString status = dir_.filePath("status");
        // 8 GiB total with 100 MiB free reads as 98.78% used. The status file reports an RSS of
        // 204800 KiB.
        writeMemInfo(memInfo, 8 * 1024 * 1024, 100 * 1024);
        QFile statusFile(status);
        QVERIFY(statusFile.open(QIODevice::WriteOnly));
        statusFile.write("Name:\ttest\nVmRSS:\t  204800 kB\n");
        statusFile.close();
        // The monitor reads the two fake files instead of the real ones. It has no parent and is
        // handed to the page.
        auto* monitor = new MemoryMonitor(nullptr, memInfo, status);
        p->setMemoryMonitor(monitor);
        resetState(DocumentManager::Scanning);
        QSignalSpy paused(DocumentManager::instance(), &DocumentManager::scanPaused);
        // The guard is started by onScanStarted. sampleNow takes a sample at once instead of
        // waiting for the monitor's timer.
        p->onScanStarted();
        monitor->sampleNow();
        QVERIFY(p->memoryWarningDialog());
        QCOMPARE(paused.count(), 1);
        QCOMPARE(DocumentManager::instance()->state(), int(DocumentManager::ScanPaused));
        QWidget* first = p->memoryWarningDialog();
        QVERIFY2(dialogText(first).contains(percentText(8 * 1024 * 1024, 100 * 1024)), qPrintable(dialogText(first)));
        // With 200 MiB free the use is 97.56%. The second low sample must refresh the same
        // dialog's figures without a second dialog or pause.
        writeMemInfo(memInfo, 8 * 1024 * 1024, 200 * 1024);
        monitor->sampleNow();
        QCOMPARE(p->memoryWarningDialog(), first);
        QCOMPARE(paused.count(), 1);
        QVERIFY2(dialogText(first).contains(percentText(8 * 1024 * 1024, 200 * 1024)), qPrintable(dialogText(first)));
        QCOMPARE(visibleCount("MemoryWarningDialog"), 1);
        first->close();
        QTRY_VERIFY_WITH_TIMEOUT(!p->memoryWarningDialog(), kHangGuardMs);

        // The user resumes: the monitor's own timer brings the next low sample.
        QSignalSpy samples(monitor, &MemoryMonitor::memoryStatsUpdated);
        // Resuming re-arms the guard. The next timed sample still reads the low figures, so it
        // warns and pauses again, which makes a second pause.
        p->onPauseButtonClicked();
        QCOMPARE(DocumentManager::instance()->state(), int(DocumentManager::ScanResumed));
        QVERIFY(samples.wait(kHangGuardMs));
        QVERIFY(p->memoryWarningDialog());
        QCOMPARE(paused.count(), 2);
        p->memoryWarningDialog()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!p->memoryWarningDialog(), kHangGuardMs);
        p->onScanPaused();
        resetState(DocumentManager::ScanDone);
    }

    void scanEndShowsTheSummary_data()
    {
        QTest::addColumn<int>("errorType");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("events");
        // errorType 1 ends in the summary when two disks are lost but in a message box when one
        // is. Type 2 also uses the message box, and type 7 shows nothing and records nothing.
        QTest::newRow("done") << 0 << 0 << "ScanCompleteDialog" << QStringList{"DiskRecovery/Scanned"};
        QTest::newRow("disks lost") << 1 << 2 << "ScanCompleteDialog" << QStringList{"DiskRecovery/ScanStop"};
        QTest::newRow("disk lost") << 1 << 1 << "XMessageBox" << QStringList{"DiskRecovery/ScanStop"};
        // A volume that failed for a cause of its own ends in the summary, never the lost-disk message.
        QTest::newRow("volume failed") << 4 << 1 << "ScanCompleteDialog" << QStringList{"DiskRecovery/ScanStop"};
        QTest::newRow("export disk") << 2 << 1 << "XMessageBox" << QStringList{"DiskRecovery/ScanStop"};
        QTest::newRow("unknown") << 7 << 0 << "" << QStringList{};
    }

    void scanEndShowsTheSummary()
    {
        QFETCH(int, errorType);
        QFETCH(int, count);
        QFETCH(QString, dialog);
        page();
        RecordedEvents recorded;
        std::unique_ptr<ModalAnswerer<XMessageBox>> answer;
        // An answerer is installed only for rows that expect the message box, and it presses
        // button 1.
        if (dialog == "XMessageBox")
            answer = answerMessage(1);
        // The page answers within the emit: the summary is shown, the message box answered.
        emit DocumentManager::instance()->scanFinished(errorType, "CARD", count);
        if (dialog == "ScanCompleteDialog") {
            QTRY_COMPARE_WITH_TIMEOUT(visibleCount("ScanCompleteDialog"), 1, kHangGuardMs);
            closeVisible("ScanCompleteDialog");
        } else if (dialog == "XMessageBox") {
            QVERIFY(answer->done());
        }
        // Every row ends with no summary left open.
        QCOMPARE(visibleCount("ScanCompleteDialog"), 0);
        QTEST(recorded.take(), "events");
    }

    void scanEndUnderSearchLeavesTheNavigator()
    {
        FileSystemPathDisplayData* p = page();
        SearchDataPanelMgr::instance()->setSearchData("report");
        QTRY_VERIFY_WITH_TIMEOUT(currentConfig().matchCount == 1, kHangGuardMs);
        // The spy shows that a scan ending under a search never picks anything in the navigator.
        QSignalSpy picked(p->navigator(), &FileSystemPathNavigato::itemSelectedChanged);
        emit DocumentManager::instance()->scanFinished(0, QString(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(visibleCount("ScanCompleteDialog"), 1, kHangGuardMs);
        closeVisible("ScanCompleteDialog");
        QCOMPARE(picked.count(), 0);
        QCOMPARE(p->browser()->viewDisplayMode(), 4);
        SearchDataPanelMgr::instance()->setSearchData(QString());
    }

    // Last: it releases the scan.
    void returnHomeAfterTheEnd()
    {
        FileSystemPathDisplayData* p = page();
        resetState(DocumentManager::ScanDone);
        {
            // The first return is declined with 2, so the scan target must still be the same
            // volume afterwards.
            auto answer = answerMessage(2);
            p->onBackHomeButtonClicked();
            QVERIFY(answer->answer()->text.contains("recommended to recover the found files"));
        }
        QVERIFY(StorageDataRecoverMgr::instance()->currentScanTarget().name == root_);
        // The current module is set, so the accepted return has a module to switch away from.
        ModuleManager::instance()->setCurrentModule(ModuleManager::RecoveryStorage);
        RecordedEvents recorded;
        // A listing that arrives just before the answer: the browser's delayed
        // selection would read its records while the release frees them.
        p->onTreeViewItemSelectedChanged(1, base_ + "/DCIM");
        QVERIFY(waitForListing(p->browser(), base_ + "/DCIM"));
        QTRY_VERIFY_WITH_TIMEOUT(!p->browser()->documents(false, 2, 0).isEmpty(), kHangGuardMs);
        const QVector<DocumentInfo*> listed = p->browser()->documents(false, 2, 0);
        // The callback runs inside the modal question. It sets a delayed selection from the listed
        // records and emits a listing before pressing 1, so both are pending when the release
        // frees those records.
        auto answer = std::make_unique<ModalAnswerer<XMessageBox>>([p, listed](XMessageBox* box) {
            p->browser()->setDocuments(listed, QVariant::fromValue(listed.first()));
            emit DocumentManager::instance()->findDocumentsCompleted(QString(), 1, listed, QVariant());
            clickButton(box, 1);
        });
        QElapsedTimer clock;
        p->onBackHomeButtonClicked();
        // Browser and navigator are gone as soon as the accepted return comes back from the click.
        QVERIFY(!p->browser());
        QVERIFY(!p->navigator());
        // The clock starts after the handler returns. The switch to StorageDevice must come at
        // least 150 ms later, and not immediately.
        clock.start();
        QVERIFY(answer->answer()->text.contains("Return to Home?"));
        QCOMPARE(recorded.events.filter("ScanBackHome"), QStringList{"ScanInformation/ScanBackHome"});
        QCOMPARE(DocumentManager::instance()->state(), int(DocumentManager::Released));
        QCOMPARE(ModuleManager::instance()->currentModule(), ModuleManager::RecoveryStorage);
        QTRY_COMPARE_WITH_TIMEOUT(ModuleManager::instance()->currentModule(), ModuleManager::StorageDevice, kHangGuardMs);
        QVERIFY(clock.elapsed() >= 150);
        QTRY_COMPARE_WITH_TIMEOUT(visibleCount("DataReleaseWaitDialog"), 0, kHangGuardMs);
        // The abandoned scan's end shows no summary.
        emit DocumentManager::instance()->scanFinished(0, QString(), 0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(visibleCount("ScanCompleteDialog"), 0);
    }

    // A new scan builds a new page: the folder tree keeps the width the user
    // dragged it to, and keeps it when the window is resized.
    void navigatorWidthOutlivesThePage()
    {
        // The navigator width is kept in memory settings. The guard clears it, so later tests
        // start from the default width.
        const auto forget = qScopeGuard(
            [] { CuteSettings::instance().setValue(QStringLiteral("navigatorWidth"), QVariant(), CuteSettings::Memory); });
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* first = new FileSystemPathDisplayData(&host);
        layout->addWidget(first);
        host.resize(1300, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A fresh page starts the navigator at the default width once the host is exposed.
        QTRY_COMPARE_WITH_TIMEOUT(first->splitter()->sizes().value(0), FileSystemPathDisplayData::defaultNavigatorWidth(), kHangGuardMs);
        const int widened = FileSystemPathDisplayData::defaultNavigatorWidth() + 120;
        // The two sizes add up to the splitter width minus its handle, so the right pane takes the
        // rest.
        first->splitter()->setSizes(
            {widened, first->splitter()->width() - first->splitter()->handleWidth() - widened});
        // QSplitter::setSizes does not emit splitterMoved, so the signal is emitted by hand for
        // the page to store the dragged width.
        emit first->splitter()->splitterMoved(widened, 1);
        delete first;
        auto* second = new FileSystemPathDisplayData(&host);
        layout->addWidget(second);
        QTRY_COMPARE_WITH_TIMEOUT(second->splitter()->sizes().value(0), widened, kHangGuardMs);
        // The 200 extra pixels must go to the right pane, leaving the navigator at the stored
        // width.
        host.resize(1500, 700);
        QTRY_COMPARE_WITH_TIMEOUT(second->width(), 1500, kHangGuardMs);
        QCOMPARE(second->splitter()->sizes().value(0), widened);
    }

    void cleanupTestCase()
    {
        // The page is destroyed before the document manager shuts down.
        page_.reset();
        DocumentManager::instance()->shutdown();
    }
};

OSTREL_SHELL_TEST_MAIN(ResultsPageTest)
#include "ResultsPageTest.moc"
