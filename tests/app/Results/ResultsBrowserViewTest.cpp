// The composite file list: state pages, selection, check and sort requests
// reaching the found-file model, the records it hands out, the icon grid and
// the thumbnails it asks for, over records of a real found-file model.
#include "AnalyticsLog.h"
#include "CheckableHeaderView.h"
#include "DocumentManager.h"
#include "FakeDisk.h"
#include "FileBrowserDelegate.h"
#include "FileBrowserModel.h"
#include "FileBrowserProxyModel.h"
#include "FileBrowserView.h"
#include "FileFilterManager.h"
#include "FileTypeIconProvider.h"
#include "GaService.h"
#include "ImageResources.h"
#include "LanguageSettings.h"
#include "LostTipWidget.h"
#include "PaintedTexts.h"
#include "ModelTestSupport.h"
#include "RecoverFileInfoPanel.h"
#include "RecoveryStateIndicator.h"
#include "SearchGuideDialog.h"
#include "ThumbnailCacheEngine.h"
#include "XLabel.h"
#include "XListView.h"
#include "XPushButton.h"

#include "FileTreeNodeObserverRegistry.h"
#include "NameTable.h"
#include "HangGuard.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>

using namespace ModelTest;

namespace {

// The two display-mode codes the tests hand to findDocuments and setViewDisplayMode. The
// empty-list table expects them to bring up different state pages for the same empty list, and
// pathColumnOnlyForSearchLists uses 2 as a third mode that hides the path column again.
constexpr int folderView = 1, searchView = 4;

// The lists the found-file model answers find requests with. Taken on the
// model's thread (a queued copy would cross Qt's uninstrumented event queue).
class FindListener {
public:
    // Built before the caller issues its find request, so a reply emitted right away is not
    // missed. The direct connection runs the lambda on whatever thread emits
    // findDocumentsCompleted, which is why every access to lists_ goes through the mutex.
    explicit FindListener(DocumentManager* manager)
    {
        connection_ = QObject::connect(
            manager, &DocumentManager::findDocumentsCompleted, manager,
            [this](const QString&, int, const QVector<DocumentInfo*>& documents, const QVariant&) {
                // The emitting thread may differ from the test thread, which reads and takes from
                // lists_ in wait().
                std::lock_guard lock(mutex_);
                lists_.append(documents);
            },
            Qt::DirectConnection);
    }
    // The lambda captures this, so it must be disconnected before the listener dies; otherwise a
    // later completion would append into freed memory.
    ~FindListener() { QObject::disconnect(connection_); }
    // Hands out the oldest reply not yet taken, so two requests in a row come back in order. It
    // polls every 5 ms while spinning the event loop, and after kHangGuardMs it gives up with an
    // empty vector, which the callers' size and name comparisons then report as a failure.
    QVector<DocumentInfo*> wait()
    {
        QDeadlineTimer deadline(kHangGuardMs);
        while (!deadline.hasExpired()) {
            {
                // The inner block drops the lock before qWait; holding it while waiting would
                // block the emitting thread for the whole poll.
                std::lock_guard lock(mutex_);
                if (!lists_.isEmpty())
                    return lists_.takeFirst();
            }
            QTest::qWait(5);
        }
        return {};
    }

private:
    // Guards lists_ against the thread that emits the find replies.
    std::mutex mutex_;
    // Kept only so the destructor can cut exactly this connection.
    QMetaObject::Connection connection_;
    // One entry per completed find, in arrival order; wait() takes from the front.
    QList<QVector<DocumentInfo*>> lists_;
};

// Starts a scan in manager with count photos in one folder: what the folder
// view lists there (empty when the model did not settle).
QVector<DocumentInfo*> addPictures(DocumentManager* manager, int count)
{
    // Drops whatever an earlier scan left in this manager, so the folder holds exactly count
    // photos.
    manager->resetForScan(volumeTarget());
    for (int i = 0; i < count; ++i) {
        FoundFile f;
        // The engine side uses backslash paths, while the model is queried as sdb1/pics. 1000 + i
        // gives p1000.jpg up to p1199.jpg for 200 photos, all with names of the same length.
        f.path = "\\pics\\p" + std::to_string(1000 + i) + ".jpg";
        manager->onEngineEvent(mountedVolume(), f.info());
    }
    // An unsettled model yields an empty list, so the caller's size check fails instead of listing
    // a half-built folder.
    if (!manager->waitForIdle(kHangGuardMs))
        return {};
    // The listener exists before the request, per FindListener's rule.
    FindListener finds(manager);
    manager->findDocuments("sdb1/pics", folderView);
    return finds.wait();
}

// A small found tree per test. Under sdb1 the folder A holds a1.jpg, a2.txt, the folder B (with
// b1.txt) and a3.jpg, and c.txt sits beside A. Each test builds its own Fixture, so no manager
// state carries over between tests.
struct Fixture {
    Fixture()
    {
        // Starts the scan that the five engine events below belong to.
        manager->resetForScan(volumeTarget());
        // Distinct sizes so the size sort has one answer.
        add("\\A\\a1.jpg", 3000);
        add("\\A\\a2.txt", 1000);
        // The first file under A\B creates folder B. It arrives between a2.txt and a3.jpg, so B is
        // the third row of A's arrival-order listing.
        add("\\A\\B\\b1.txt", 500);
        add("\\A\\a3.jpg", 2000);
        // Lies outside sdb1/A, which gives the tests a record that is in no listing of A.
        add("\\c.txt", 700);
        // Waits until the model has taken in all five events before any test reads it.
        QVERIFY(manager->waitForIdle(kHangGuardMs));
    }
    void add(const char* path, quint64 size)
    {
        // Path and size are the only fields set; info() turns the found file into the event the
        // model consumes.
        FoundFile f;
        f.path = path;
        f.size = size;
        manager->onEngineEvent(mountedVolume(), f.info());
    }
    // What the folder view lists at path, in the model's own order.
    QVector<DocumentInfo*> listing(const QString& path)
    {
        // The same listen-then-request order as addPictures. The reply is the folder's entries in
        // the model's own order, folders included.
        FindListener finds(manager.get());
        manager->findDocuments(path, folderView);
        return finds.wait();
    }
    // Matches bare file names over all file records and returns the first match, so it relies on
    // the fixture's names being distinct. Only when no file matches does it fall back to
    // findFolderNode, which other tests call with a full path such as sdb1/A/B. It returns nullptr
    // when neither finds anything.
    DocumentInfo* record(const QString& name) const
    {
        for (DocumentInfo* r : manager->allFileRecords()) {
            if (DocumentInfo::fileName(r) == name)
                return r;
        }
        FileTreeNode* node = manager->findFolderNode(name);  // takes the tree lock itself
        return node ? node->record : nullptr;
    }
    // True once the model has processed every pending request. Tests call it after each
    // asynchronous state change before reading states back.
    bool wait() { return manager->waitForIdle(kHangGuardMs); }

    // Owned here and passed to views as a raw pointer. Tests declare their view after the fixture,
    // so the view is destroyed before the manager it points into.
    std::unique_ptr<DocumentManager> manager = std::make_unique<DocumentManager>();
};

// Names of a raw record vector, with no proxy filtering applied.
QStringList names(const QVector<DocumentInfo*>& docs)
{
    QStringList list;
    for (DocumentInfo* doc : docs)
        list << DocumentInfo::fileName(doc);
    return list;
}

// Reads column 0 through the proxy, so the result shows only the rows that pass the proxy's
// filter, in the proxy's order.
QStringList shownNames(FileBrowserView& view)
{
    QStringList list;
    for (int row = 0; row < view.proxy()->rowCount(); ++row)
        list << view.proxy()->index(row, 0).data().toString();
    return list;
}

// The record the information panel holds: its "Open" re-emits it as a double click.
DocumentInfo* panelRecord(FileBrowserView& view)
{
    // The panel's button re-emits its record as itemDoubleClicked; the spy catches that emission.
    QSignalSpy opened(&view, &FileBrowserView::itemDoubleClicked);
    view.infoPanel()->button()->click();
    // The signal's argument is a QVariant wrapping a DocumentInfo pointer, so it is unwrapped
    // twice. An empty spy, for example when the panel is disabled, gives nullptr.
    return opened.isEmpty() ? nullptr : opened.first().first().value<QVariant>().value<DocumentInfo*>();
}

bool listShown(FileBrowserView& view)
{
    // isHidden checks each widget's own hidden flag, so the answer does not depend on whether the
    // top-level window is on screen yet.
    return !view.listView()->isHidden() && !view.header()->isHidden() && view.stateIndicator()->isHidden();
}

// Asks the delegate where the check box lies inside the row's visual rectangle, in list or icon
// mode, and clicks its centre on the viewport. The row must already be laid out, so callers show
// the view first.
void pressRowCheckBox(FileBrowserView& view, int row)
{
    XListView* list = view.listView();
    QStyleOptionViewItem option;
    option.rect = list->visualRect(view.proxy()->index(row, 0));
    const QPoint point = view.delegate()->checkBoxArea(option, view.isIconMode()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
}

} // namespace

class ResultsBrowserViewTest : public QObject {
    Q_OBJECT

    AnalyticsLog analytics_;

private slots:
    // Runs once before all tests. checkRequestsReachTheModel reads sent events from analytics_, so
    // the whole run fails if the log cannot start.
    void initTestCase()
    {
        QVERIFY(analytics_.start());
        fillNameTable();
        initImageResources();
    }
    // Runs after every test. Filters set on the singleton filter manager and registered observers
    // would otherwise leak into the next test or data row.
    void cleanup()
    {
        FileFilterManager::instance()->resetFilters(false);
        FileTreeNodeObserverRegistry::instance().reset();
    }

    // Each row gives an empty list's expected state page and a line of its text. Scanning (state
    // 0) and paused (state 1) share page 0, a finished scan gives page 1, and a search list gives
    // page 3. An active filter wins over both: the last row expects page 5 even in search mode
    // while scanning.
    void emptyListStatePages_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("scanState");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("scanning") << folderView << 0 << false << 0 << "Scanning data, please wait...";
        QTest::newRow("paused") << folderView << 1 << false << 0 << "Scanning data, please wait...";
        QTest::newRow("scan done") << folderView << 3 << false << 1 << "No files found, please try again.";
        QTest::newRow("filtered") << folderView << 3 << true << 5 << "2. You can try to reduce filters.";
        QTest::newRow("searched") << searchView << 3 << false << 3
                                  << "2. Please make sure that you've entered correct words.";
        QTest::newRow("searched and filtered") << searchView << 0 << true << 5 << "2. You can try to reduce filters.";
    }

    void emptyListStatePages()
    {
        QFETCH(int, mode);
        QFETCH(int, scanState);
        QFETCH(bool, filter);
        QFETCH(int, page);
        QFETCH(QString, text);
        Fixture f;
        // The scan state is set before the view exists, so the view reads it when choosing its
        // page.
        f.manager->setState(scanState);
        if (filter)
            FileFilterManager::instance()->setFileStateFilter(true);
        FileBrowserView view(f.manager.get());
        view.resize(1000, 600);
        view.show();
        QCOMPARE(view.stateIndicator()->state(), 0);  // shown from construction
        QVERIFY(view.listView()->isHidden());
        // A non-empty listing first, so the test sees the switch from the list back to a state
        // page.
        view.setDocuments(f.listing("sdb1/A"));
        QVERIFY(listShown(view));
        // The mode is set before the empty list, because the page is chosen when the documents
        // arrive.
        view.setViewDisplayMode(mode);
        view.setDocuments({});
        QVERIFY(view.listView()->isHidden());
        QVERIFY(view.header()->isHidden());
        QVERIFY(view.stateIndicator()->isVisible());
        QCOMPARE(view.stateIndicator()->state(), page);
        QVERIFY(view.stateIndicator()->visibleTexts().contains(text));
        QVERIFY(!view.infoPanel()->isEnabled());
        // The proxy filters only when the file-state filter is on, and that setting follows the
        // singleton.
        QCOMPARE(view.proxy()->filterEnabled(), filter);
    }

    // Under the list the view gives the tip the height its text needs at its
    // width, in every language: its body's second line is never cut at the bottom.
    void lostTipGetsItsHeight_data()
    {
        // Two tip kinds across four languages, including German and Portuguese; each row is
        // checked for vertical fit at the test's width of 906 pixels.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        QTest::newRow("English, lost names") << int(LanguageSettings::LanguageEnglish) << 17;
        QTest::newRow("German, unmounted") << int(LanguageSettings::LanguageGerman) << 9;
        QTest::newRow("Portuguese, unmounted") << int(LanguageSettings::LanguagePortuguese) << 9;
        QTest::newRow("Chinese, lost names") << int(LanguageSettings::LanguageChineseSimplified) << 17;
    }
    void lostTipGetsItsHeight()
    {
        QFETCH(int, language);
        QFETCH(int, kind);
        // The language is process-wide, so the scope guard puts English back even when a check
        // below fails.
        QVERIFY(LanguageSettings::instance().setLanguage(language));
        const auto restore = qScopeGuard([] { LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish); });
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.resize(906, 605);
        view.show();
        view.setDocuments(f.listing("sdb1/A"));
        LostTipWidget* tip = view.lostTip();
        tip->setKind(quint8(kind));
        // QTRY because the tip's layout settles after the event loop runs; its height must reach
        // what heightForWidth asks for at its current width.
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible() && tip->height() >= tip->heightForWidth(tip->width()), kHangGuardMs);
        // Every text the tip paints must need no more room than it was given.
        for (const PaintedText& text : tip->paintedTexts())
            QVERIFY2(text.needed <= text.available, qPrintable(QStringLiteral("%1: %2 of %3").arg(text.text).arg(text.needed).arg(text.available)));
        // The close button keeps its corner.
        QVERIFY(tip->closeButton()->geometry().right() < tip->width() && tip->closeButton()->x() > tip->width() / 2);
    }

    // Searching and filtering pages: the panel stays out of reach, the lost tip goes.
    void searchAndFilterPages()
    {
        // Search state is page 2, with the panel visible but disabled; filter state is page 4,
        // with the panel hidden. Both hide the lost tip.
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.resize(1000, 600);
        view.show();
        view.setDocuments(f.listing("sdb1/A"));
        view.lostTip()->setKind(17);
        QVERIFY(view.lostTip()->isVisible());
        view.showSearchState(false);
        QCOMPARE(view.stateIndicator()->state(), 2);
        QVERIFY(view.listView()->isHidden() && view.header()->isHidden());
        QVERIFY(view.infoPanel()->isVisible() && !view.infoPanel()->isEnabled());
        QVERIFY(view.lostTip()->isHidden());
        QVERIFY(view.stateIndicator()->visibleTexts().contains("Searching files, please wait..."));

        // The search state hid the list and the tip, so both are set up again before the filter
        // phase.
        view.setDocuments(f.listing("sdb1/A"));
        view.lostTip()->setKind(17);
        view.showFilterState(false);
        QCOMPARE(view.stateIndicator()->state(), 4);
        QVERIFY(view.infoPanel()->isHidden());
        QVERIFY(view.lostTip()->isHidden());
        // A finished search is page 3, the same page the empty search list gets in the state
        // table.
        view.showSearchState(true);
        QCOMPARE(view.stateIndicator()->state(), 3);
    }

    void listSelectsTheGivenRecordOrTheFirst()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.resize(1000, 600);
        view.show();
        const QVector<DocumentInfo*> docs = f.listing("sdb1/A");
        QCOMPARE(names(docs), (QStringList{"a1.jpg", "a2.txt", "B", "a3.jpg"}));  // arrival order
        // Asks for row 2, the folder B, to be current. QTRY allows the view to apply the selection
        // after setDocuments returns.
        view.setDocuments(docs, QVariant::fromValue(docs.at(2)));
        QTRY_COMPARE_WITH_TIMEOUT(view.listView()->currentIndex().row(), 2, kHangGuardMs);
        QCOMPARE(panelRecord(view), docs.at(2));
        QVERIFY(view.infoPanel()->isVisible() && view.infoPanel()->isEnabled());

        // The fallback is row 0, with exactly one row selected and the panel holding that record.
        view.setDocuments(docs, QVariant::fromValue(f.record("c.txt")));  // not in the list
        QTRY_COMPARE_WITH_TIMEOUT(view.listView()->currentIndex().row(), 0, kHangGuardMs);
        QCOMPARE(view.listView()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(panelRecord(view), docs.at(0));
    }

    void appendedFirstRecordRevealsTheList()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.resize(1000, 600);
        view.show();
        // The header is disabled while nothing is listed, so the test can see the first append
        // enable it again.
        view.setHeaderEnabled(false);
        QVERIFY(view.stateIndicator()->isVisible());
        // The first appended record switches from the state page to the list, re-enables the
        // header and its sort button, and makes row 0 current.
        view.appendDocument(f.record("a1.jpg"));
        QVERIFY(listShown(view));
        QVERIFY(view.header()->isEnabled() && view.header()->sortButton()->isEnabled());
        QCOMPARE(view.listView()->currentIndex().row(), 0);
        QVERIFY(view.infoPanel()->isVisible() && view.infoPanel()->isEnabled());
        // Later appends add rows but leave the current row where it was.
        view.appendDocuments({f.record("a2.txt"), f.record("a3.jpg")});
        QCOMPARE(view.model()->rowCount(), 3);
        QCOMPARE(view.listView()->currentIndex().row(), 0);
    }

    // From the rows: checkFilter 0 keeps checked, 1 unchecked, 2 both; kindFilter 0 keeps files, 1
    // folders, 2 both. onlyFiltered also drops what the type filter hides. For example, "passing
    // checked files" is files {a1, a2, a3} ∩ checked {a1} ∩ photos {a1, a3}, which is a1.jpg.
    void documentsFilters_data()
    {
        QTest::addColumn<bool>("onlyFiltered");
        QTest::addColumn<int>("checkFilter");
        QTest::addColumn<int>("kindFilter");
        QTest::addColumn<QStringList>("expected");
        // a1.jpg checked, B checked through its one file b1.txt, a2.txt and a3.jpg unchecked; the filter keeps photos.
        QTest::newRow("all") << false << 2 << 2 << QStringList{"a1.jpg", "a2.txt", "B", "a3.jpg"};
        QTest::newRow("checked") << false << 0 << 2 << QStringList{"a1.jpg", "B"};
        QTest::newRow("unchecked") << false << 1 << 2 << QStringList{"a2.txt", "a3.jpg"};
        QTest::newRow("files") << false << 2 << 0 << QStringList{"a1.jpg", "a2.txt", "a3.jpg"};
        QTest::newRow("folders") << false << 2 << 1 << QStringList{"B"};
        QTest::newRow("passing files") << true << 2 << 0 << QStringList{"a1.jpg", "a3.jpg"};
        QTest::newRow("passing checked files") << true << 0 << 0 << QStringList{"a1.jpg"};
    }

    void documentsFilters()
    {
        QFETCH(bool, onlyFiltered);
        QFETCH(int, checkFilter);
        QFETCH(int, kindFilter);
        QFETCH(QStringList, expected);
        Fixture f;
        const QVector<DocumentInfo*> docs = f.listing("sdb1/A");
        // Checks a1.jpg through its parent A, then b1.txt through B. Each update is asynchronous,
        // so the model is waited for before the next step.
        f.manager->updateDocumentNodeState("sdb1/A", {f.record("a1.jpg")}, Qt::Checked, 1, folderView);
        QVERIFY(f.wait());
        f.manager->updateDocumentNodeState("sdb1/A/B", {f.record("b1.txt")}, Qt::Checked, 1, folderView);
        QVERIFY(f.wait());
        // Enables the type filter. The model is told the criteria changed and is waited for, so
        // the records carry their filter results before the view reads them.
        FileFilterManager::instance()->setFileTypeFilter(1, {});
        f.manager->setFilterCriteriaUpdated(folderView);
        QVERIFY(f.wait());
        FileBrowserView view(f.manager.get());
        view.setDocuments(docs);
        QCOMPARE(names(view.documents(onlyFiltered, checkFilter, kindFilter)), expected);
    }

    // A list still loading (more rows than exposed) is read from the whole vector.
    void documentsOfAListStillLoading()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        // Cycles over the fixture's file records with i % size, so the same records repeat; the
        // 300 expected entries count those repeats.
        const QVector<DocumentInfo*> files = f.manager->allFileRecords();
        for (int i = 0; i < 300; ++i)
            view.appendDocument(files.at(i % files.size()));
        // The model exposes only 257 of the 300 appended rows at this point, yet documents() reads
        // all 300 from the whole vector.
        QCOMPARE(view.model()->rowCount(), 257);
        QCOMPARE(view.documents(false, 2, 2).size(), 300);
    }

    void headerTriStateIgnoresFilteredRecords()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.show();
        const QVector<DocumentInfo*> docs = f.listing("sdb1/A");
        view.setDocuments(docs);
        // Header states as this test uses them: 0 for none checked, 1 for some, 2 for all.
        QCOMPARE(view.header()->checkState(), 0);
        f.manager->updateDocumentNodeState("sdb1/A", {f.record("a1.jpg"), f.record("a3.jpg")}, Qt::Checked, 0,
                                           folderView);
        QVERIFY(f.wait());
        // The header is recomputed explicitly after the model change; the test does not rely on it
        // updating by itself.
        view.updateHeaderCheckState();
        QCOMPARE(view.header()->checkState(), 1);
        FileFilterManager::instance()->setFileTypeFilter(1, {});  // photos only: a2.txt and B hidden
        f.manager->setFilterCriteriaUpdated(folderView);
        QVERIFY(f.wait());
        // The filter state turns on the proxy's filter, so the new listing shows only the two
        // photos, both checked, which gives state 2.
        view.showFilterState(false);
        view.setDocuments(f.listing("sdb1/A"));
        QCOMPARE(shownNames(view), (QStringList{"a1.jpg", "a3.jpg"}));
        QCOMPARE(view.header()->checkState(), 2);
        view.setDocuments({});
        // With the filter still on, the empty list lands on the filter page 5 and the header
        // returns to 0.
        QCOMPARE(view.stateIndicator()->state(), 5);
        QCOMPARE(view.header()->checkState(), 0);
    }

    // Presses on the row boxes and on the header box change the records' states
    // in the found-file model, which the view then reads back.
    void checkRequestsReachTheModel()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.resize(1000, 600);
        view.show();
        // The window must be exposed so visualRect returns real geometry for the clicks below.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Set before the clicks: the folder check's analytics label carries the folder's full
        // path, sdb1/A/B.
        view.setCurrentPath("sdb1/A");
        view.setDocuments(f.listing("sdb1/A"));
        // In arrival order, row 0 is a1.jpg and row 2 is the folder B.
        DocumentInfo* a1 = view.model()->documentAt(0);
        DocumentInfo* folder = view.model()->documentAt(2);
        QCOMPARE(DocumentInfo::fileName(folder), QStringLiteral("B"));

        pressRowCheckBox(view, 0);
        QVERIFY(f.wait());
        // checkState(false) reads 2 for checked and 0 for unchecked, as compared throughout this
        // test.
        QCOMPARE(a1->checkState(false), 2u);
        QTRY_COMPARE_WITH_TIMEOUT(analytics_.events("ScanInformation"), QStringList{"CheckFile/Photo"}, kHangGuardMs);
        pressRowCheckBox(view, 2);  // a folder: everything below it
        QVERIFY(f.wait());
        QCOMPARE(folder->checkState(false), 2u);
        QTRY_COMPARE_WITH_TIMEOUT(analytics_.events("ScanInformation"), (QStringList{"CheckFile/Photo", "CheckFolder/sdb1/A/B"}), kHangGuardMs);
        QCOMPARE(f.record("b1.txt")->checkState(false), 2u);
        // With a1.jpg and B checked but a2.txt and a3.jpg not, the header goes to the partial
        // state 1.
        view.refreshCheckStates(true);
        QCOMPARE(view.header()->checkState(), 1);
        pressRowCheckBox(view, 0);  // checked: unchecks, and sends nothing
        QVERIFY(f.wait());
        QCOMPARE(a1->checkState(false), 0u);
        // Whatever the uncheck posted to this thread has run, and all it sent has arrived.
        QCoreApplication::sendPostedEvents();
        waitForGaEvents(kHangGuardMs);
        QCOMPARE(analytics_.events("ScanInformation").size(), 2);

        // 12 + 7 = 19 pixels in from the first section's left edge, at half the header's height,
        // where the test expects the header's check box.
        const QPoint box(view.header()->sectionPosition(0) + 12 + 7, view.header()->height() / 2);
        QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, {}, box);
        QVERIFY(f.wait());
        for (DocumentInfo* doc : view.model()->documents())
            QCOMPARE(doc->checkState(false), 2u);
        QCOMPARE(f.record("b1.txt")->checkState(false), 2u);
        // The header click reaches only the listed records and what lies below them; c.txt, beside
        // A, keeps its state.
        QCOMPARE(f.record("c.txt")->checkState(false), 0u);  // outside the list
        view.updateHeaderCheckState();
        QCOMPARE(view.header()->checkState(), 2);
        // A second click on the fully checked header clears every listed record.
        QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, {}, box);
        QVERIFY(f.wait());
        for (DocumentInfo* doc : view.model()->documents())
            QCOMPARE(doc->checkState(false), 0u);
    }

    // A new column asks the model to collect and sort; the same column again hands it the list.
    void sortRequestsReturnSortedLists()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.resize(1000, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setCurrentPath("sdb1/A");
        view.setDocuments(f.listing("sdb1/A"));
        CheckableHeaderView* header = view.header();
        // 20 pixels into section 3, the size column, as the signal arguments below confirm.
        const QPoint sizeTitle(header->sectionPosition(3) + 20, header->height() / 2);

        // Listening starts before the click, because the click makes the model answer with a find
        // completion.
        FindListener finds(f.manager.get());
        QSignalSpy requests(header, &CheckableHeaderView::sortButtonClicked);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeTitle);
        QCOMPARE(requests.size(), 1);
        // Arguments are the column, the order, and true because the column is new, which asks the
        // model to collect and sort.
        QCOMPARE(requests.first(), (QVariantList{3, QVariant::fromValue(Qt::AscendingOrder), true}));
        QVector<DocumentInfo*> sorted = finds.wait();
        const QStringList ascending = names(sorted);
        // The model's size order lists the largest file first, folders before files.
        QCOMPARE(ascending, (QStringList{"B", "a1.jpg", "a3.jpg", "a2.txt"}));
        // The sorted list is fed back, so the second click on the same column toggles to
        // descending and passes false.
        view.setDocuments(sorted);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeTitle);
        QCOMPARE(requests.last(), (QVariantList{3, QVariant::fromValue(Qt::DescendingOrder), false}));
        sorted = finds.wait();
        QStringList descending = names(sorted);
        std::reverse(descending.begin(), descending.end());
        // Descending must be the exact reverse of ascending, folders included.
        QCOMPARE(descending, ascending);
    }

    void iconModeHidesPanelAndSortButton()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.resize(1000, 600);
        view.show();
        const QVector<DocumentInfo*> docs = f.listing("sdb1/A");
        // Makes row 3, a3.jpg, current, so the test can see it restored after leaving icon mode.
        view.setDocuments(docs, QVariant::fromValue(docs.at(3)));
        QTRY_COMPARE_WITH_TIMEOUT(view.listView()->currentIndex().row(), 3, kHangGuardMs);
        view.setIconMode(true);
        QVERIFY(view.isIconMode());
        QVERIFY(view.infoPanel()->isHidden());
        QVERIFY(view.header()->sortButton()->isHidden());
        QCOMPARE(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Select All"));
        // Icon mode sets spacing 10; thumbnailsForVisibleCellsOnly counts the same 10 into each
        // cell's width.
        QCOMPARE(view.listView()->spacing(), 10);
        view.setIconMode(false);
        QVERIFY(view.infoPanel()->isVisible());
        QVERIFY(view.header()->sortButton()->isVisible());
        QCOMPARE(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QTRY_COMPARE_WITH_TIMEOUT(view.listView()->currentIndex().row(), 3, kHangGuardMs);  // the remembered record
        // With nothing listed, leaving icon mode again must not bring the panel back.
        view.setDocuments({});
        view.setIconMode(false);
        QVERIFY(view.infoPanel()->isHidden());
    }

    // The Japanese and Chinese UIs' font has wider digits: the date column grows
    // with the font, header and rows alike, so a date never runs into the type.
    void dateColumnFollowsTheFont()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        // The width before the font change; the new width must never fall below it.
        const int designWidth = view.header()->sectionSize(1);
        QFont wide(QStringLiteral("Noto Sans CJK SC"));
        wide.setPointSizeF(10.5);
        const QString date = DocumentInfo::timeText(f.record(QStringLiteral("c.txt")));
        QVERIFY(!date.isEmpty());
        view.setFont(wide);
        const int width = view.header()->sectionSize(1);
        // The header's section and the delegate's column width come from the same font, so the
        // header and the rows agree.
        QCOMPARE(width, FileBrowserDelegate::dateColumnWidth(view.listView()->font()));
        // The sample date plus a 5-pixel margin must fit inside the column.
        QVERIFY2(QFontMetrics(wide).horizontalAdvance(date) + 5 < width,
                 qPrintable(QStringLiteral("%1 in %2").arg(date).arg(width)));
        QVERIFY(width >= designWidth);
    }

    // The column is as wide as its header's title in every language: the
    // header paints it 12 pixels in from either side, and clips the rest.
    void dateColumnHoldsItsTitle()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        // Language codes 0 through 12 inclusive. Sending LanguageChange directly makes the view
        // retranslate its header before it is measured.
        for (int code = 0; code <= 12; ++code) {
            QVERIFY(LanguageSettings::instance().setLanguage(code));
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(&view, &change);
            QFont font = view.listView()->font();
            font.setPointSizeF(10.5);
            const QString title = view.header()->model()->headerData(1, Qt::Horizontal).toString();
            // 24 is the 12-pixel inset on each side from the comment above.
            QVERIFY2(QFontMetrics(font).horizontalAdvance(title) + 24 <= view.header()->sectionSize(1),
                     qPrintable(QStringLiteral("%1: %2 in %3").arg(code).arg(title).arg(view.header()->sectionSize(1))));
        }
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish));
    }

    void pathColumnOnlyForSearchLists()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        // Section 4 is the path column: hidden by default, shown in search mode, and hidden again
        // by mode 2.
        QVERIFY(view.header()->isSectionHidden(4));
        view.setViewDisplayMode(searchView);
        QVERIFY(!view.header()->isSectionHidden(4));
        QCOMPARE(view.viewDisplayMode(), searchView);
        view.setViewDisplayMode(2);
        QVERIFY(view.header()->isSectionHidden(4));
    }

    void searchGuideFromTheEmptySearchPage()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.show();
        view.setViewDisplayMode(searchView);
        view.setDocuments({});
        QCOMPARE(view.stateIndicator()->state(), 3);
        QVERIFY(!view.stateIndicator()->linkLabel()->isHidden());
        // Activating the link on the empty search page opens the guide as a modal dialog.
        emit view.stateIndicator()->linkLabel()->linkActivated(QStringLiteral("123"));
        QPointer<SearchGuideDialog> guide = view.searchGuide();
        QVERIFY(guide && guide->isVisible() && guide->isModal());
        // A second activation reuses the open dialog instead of creating another, so only one
        // child exists.
        emit view.stateIndicator()->linkLabel()->linkActivated(QStringLiteral("123"));
        QCOMPARE(view.searchGuide(), guide.data());
        QCOMPARE(view.findChildren<SearchGuideDialog*>().size(), 1);
        guide->close();
        // The QPointer becomes null once the dialog deletes itself after closing.
        QTRY_VERIFY_WITH_TIMEOUT(!guide, kHangGuardMs);  // deleted on close
    }

    void lostTipFollowsTheFolder()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.resize(1000, 600);
        view.show();
        FoundFile lost;
        lost.path = "\\x.jpg";
        lost.volume = 1;
        lost.lostFlag = 1;
        lost.lostNumber = 1;
        // A lost-partition file on volume 1, reported through a mounted volume built with 0 and 1.
        f.manager->onEngineEvent(mountedVolume(0, 1), lost.info());
        QVERIFY(f.wait());
        QString lostFolder;
        quint8 lostCode = 0;
        {
            // The Locked helpers expect the caller to hold the tree lock, and reading needs only a
            // shared lock. The block ends before listing, because the find request goes through
            // the model on its own.
            std::shared_lock lock(f.manager->treeLock());
            for (FileTreeNode* node : f.manager->childFolderNodesLocked(f.manager->pathTreeRootLocked())) {
                const quint16 code = node->record ? node->record->typeCode : 0;
                // Looks for a root folder whose record has a type code from 5 to 12; if several
                // match, the last one seen wins.
                if (code >= 5 && code <= 12) {
                    lostFolder = FileTreeNode::documentPath(node);
                    lostCode = quint8(code);
                }
            }
        }
        QVERIFY2(!lostFolder.isEmpty(), "the found-file model put the lost-partition file under no partition folder");
        view.setCurrentPath(lostFolder);
        view.setDocuments(f.listing(lostFolder));
        // The tip shows for the lost folder; the message names the code found, to help diagnose a
        // failure.
        QVERIFY2(view.lostTip()->isVisible(), qPrintable(QStringLiteral("code %1").arg(lostCode)));
        // The search state hides the tip, and an ordinary folder never brings it back.
        view.showSearchState(false);
        QVERIFY(view.lostTip()->isHidden());
        view.setCurrentPath("sdb1/A");
        view.setDocuments(f.listing("sdb1/A"));
        QVERIFY(view.lostTip()->isHidden());
    }

    void refreshedRowBringsTheListBack()
    {
        Fixture f;
        FileBrowserView view(f.manager.get());
        view.show();
        const QVector<DocumentInfo*> docs = f.listing("sdb1/A");
        view.setDocuments(docs);
        // The filter state hides the list, so the refresh below is what has to bring it back.
        view.showFilterState(false);
        QVERIFY(view.listView()->isHidden());
        FileTreeNode* node = f.manager->findFolderNode(QStringLiteral("sdb1/A/B"));
        QVERIFY(node);
        // Refreshing B's row shows the list again, makes B's row current and puts B's record in
        // the panel.
        view.refreshNodeRow(node);
        QVERIFY(listShown(view));
        QCOMPARE(view.listView()->currentIndex().row(), docs.indexOf(node->record));
        QCOMPARE(panelRecord(view), node->record);
    }

    // Every device and folder code of the found trees has its own picture, not the fallback.
    void treeCodesHaveTheirIcons_data()
    {
        QTest::addColumn<int>("code");
        // The device and folder codes checked; 15 is left out because it serves as the fallback
        // below.
        for (int code : {0, 2, 3, 4, 5, 6, 13, 14, 16, 17, 18, 40})
            QTest::newRow(qPrintable(QString::number(code))) << code;
    }

    void treeCodesHaveTheirIcons()
    {
        QFETCH(int, code);
        const FileTypeIconProvider icons;
        // Each code must give a non-null 30 by 30 image, backed by an existing file.
        const QImage icon = icons.scaledIcon(quint8(code), QSize(30, 30)).toImage();
        QVERIFY(!icon.isNull());
        QVERIFY(QFile::exists(FileTypeIconProvider::iconPath(quint8(code))));
        QVERIFY(icon != icons.scaledIcon(15, QSize(30, 30)).toImage());  // 15 has no row: the fallback
    }

    // Only the cells on screen and one row of look-ahead are queued, 200 ms after a scroll.
    void thumbnailsForVisibleCellsOnly()
    {
        auto* engine = NomoThumbCache::ThumbnailCacheEngine::instance();
        // The reader returns 17 and does nothing else, so every thumbnail task ends without
        // touching a disk.
        engine->setReader([](char*, size_t*, const DataRecoveryInfo&) { return 17; });
        engine->clearCache();  // earlier tests' records may have lived at these addresses
        auto manager = std::make_unique<DocumentManager>();
        // 200 photos, so the grid holds far more cells than the 1000 by 600 view shows.
        const QVector<DocumentInfo*> docs = addPictures(manager.get(), 200);
        QCOMPARE(docs.size(), 200);

        FileBrowserView view(manager.get());
        view.resize(1000, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setIconMode(true);
        view.setDocuments(docs);
        // The first cell leaving NotLoaded shows that the queue has started.
        QTRY_VERIFY_WITH_TIMEOUT(engine->getThumbnail(docs.at(0)).state != NomoThumbCache::NotLoaded, kHangGuardMs);
        // A cell is taken as 136 pixels plus the spacing of 10, and rows are rounded up with (h +
        // 142) / 143. For a 980 by 560 viewport that gives 6 columns, 4 rows and last = 4 × 6 + 4
        // = 28.
        const int columns = view.listView()->viewport()->width() / (136 + 10);
        const int rows = (view.listView()->viewport()->height() + 142) / 143;
        const int last = rows * columns + rows;  // visible cells, then one row of look-ahead
        QTRY_VERIFY_WITH_TIMEOUT(engine->getThumbnail(docs.at(last)).state != NomoThumbCache::NotLoaded, kHangGuardMs);
        // Nothing past index last may have been queued yet.
        for (int i = last + 1; i < docs.size(); ++i)
            QCOMPARE(engine->getThumbnail(docs.at(i)).state, int(NomoThumbCache::NotLoaded));

        // The grid is laid out in batches: scroll once the last cell has its place,
        // or the bottom of the first batch is taken for the bottom of the list.
        const QModelIndex lastCell = view.proxy()->index(docs.size() - 1, 0);
        QTRY_VERIFY_WITH_TIMEOUT(view.listView()->visualRect(lastCell).isValid(), kHangGuardMs);
        // The scroll only starts the thumbnail timer; the bottom cells are queued once it fires.
        view.listView()->scrollToBottom();
        QVERIFY(view.thumbnailTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(engine->getThumbnail(docs.last()).state != NomoThumbCache::NotLoaded, kHangGuardMs);
        // Leaves the singleton cache empty for the tests that follow.
        engine->clearCache();
    }

    // A new scan or the model's end frees the records while the grid's thumbnails
    // are queued and one is in flight: the worker goes on without them.
    void thumbnailsQueuedWhenTheRecordsGo()
    {
        // Each round frees the records while one read is held on the fake disk and more cells wait
        // in the queue.
        auto* engine = NomoThumbCache::ThumbnailCacheEngine::instance();
        ThumbTest::FakeDisk disk;  // holds the worker in a read; finds no file
        engine->setReader(disk.reader());
        // Runs even when a check fails: the worker must not stay blocked on the gate, and the next
        // test needs the plain reader and an empty cache.
        const auto restore = qScopeGuard([&] {
            engine->setReader([](char*, size_t*, const DataRecoveryInfo&) { return 17; });
            disk.openGate();
            engine->clearCache();
        });
        engine->clearCache();
        // Atomic because the direct connection sets it on the thread that emits thumbnailLoaded.
        std::atomic<bool> lastAnnounced{false};
        // Context object for the connection. It is declared after lastAnnounced, so it is
        // destroyed first and the connection goes before the flag it writes.
        QObject announcements;
        QObject::connect(
            engine, &NomoThumbCache::ThumbnailCacheEngine::thumbnailLoaded, &announcements,
            [&](qulonglong, const QPixmap&, bool isLast) {
                if (isLast)
                    lastAnnounced = true;
            },
            Qt::DirectConnection);
        // Odd rounds destroy the manager, even rounds reset it for a new scan, so both ways of
        // freeing the records are covered twice.
        for (int round = 0; round < 4; ++round) {
            auto manager = std::make_unique<DocumentManager>();
            const QVector<DocumentInfo*> docs = addPictures(manager.get(), 40);
            QCOMPARE(docs.size(), 40);

            // Closed before the view exists, so the worker's first read blocks inside the fake
            // disk.
            disk.closeGate();
            lastAnnounced = false;
            auto view = std::make_unique<FileBrowserView>(manager.get());
            view->resize(1000, 600);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
            view->setIconMode(true);
            view->setDocuments(docs);
            QTRY_VERIFY_WITH_TIMEOUT(engine->taskCount() > 0, kHangGuardMs);
            // The worker now holds one task inside a read.
            QVERIFY(disk.waitUntilHeld());
            // The worker took a task; the grid's next cells may still be on their way to the queue.
            QTRY_VERIFY_WITH_TIMEOUT(engine->taskCount() > 0, kHangGuardMs);
            // The view goes first, then the records, while the worker is still blocked.
            view.reset();
            if (round % 2)
                manager.reset();
            else
                manager->resetForScan(volumeTarget());
            // Opening the gate must let the worker drain the queue and announce its last
            // thumbnail.
            disk.openGate();
            QTRY_VERIFY_WITH_TIMEOUT(lastAnnounced.load() && engine->taskCount() == 0, kHangGuardMs);
            // As the release does: the next records may take these addresses.
            engine->clearCache();
        }
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets shown in these tests need.
QTEST_MAIN(ResultsBrowserViewTest)
#include "ResultsBrowserViewTest.moc"
