// Check states over a small synthetic tree: requests from the views, select all,
// folder aggregates in both trees, filters and search mode; after every step the
// stored totals equal a recount of the checked files.
#include "DocumentManager.h"
#include "HangGuard.h"
#include "ModelTestSupport.h"

#include "NameTable.h"

#include <QTest>

#include <memory>
#include <shared_mutex>

using namespace ModelTest;

namespace {

// Codes for the view a request comes from, passed as the last argument of the manager's select-all
// and update calls.
constexpr int folderView = 1, typeView = 2, searchView = 4;

class CheckStateFixture {
public:
    // Each fixture owns its own manager, so no check state carries over between tests. The four
    // files give folder A with two jpg files and subfolder B with one txt file, plus c.txt at the
    // top: 4 files and 4000 bytes.
    CheckStateFixture()
    {
        manager->resetForScan(volumeTarget());
        for (const char* p : {"\\A\\a1.jpg", "\\A\\a2.jpg", "\\A\\B\\b1.txt", "\\c.txt"})
            add(p);
    }
    // Waits after each event so the next add or check sees the file in both trees; sizes keeps the
    // byte sum to compare with the selected total.
    void add(const char* path, quint64 size = 1000)
    {
        FoundFile f;
        f.path = path;
        f.size = size;
        manager->onEngineEvent(mountedVolume(), f.info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        sizes += size;
    }
    // A linear search by the model's path form, for example "sdb1/A/a1.jpg", not the backslash
    // form given to add; returns null when nothing matches.
    DocumentInfo* file(const QString& path) const
    {
        for (DocumentInfo* record : manager->allFileRecords()) {
            if (DocumentInfo::filePath(record) == path)
                return record;
        }
        return nullptr;
    }
    // Reads under the tree lock held shared. Two names pick the roots, and any other string is
    // looked up as a folder; -1 for an unknown folder never equals a Qt check state, so the
    // comparison fails.
    int state(const QString& folder, bool search = false) const
    {
        std::shared_lock lock(manager->treeLock());
        if (folder == "folder root")
            return int(manager->pathTreeRoot()->record->checkState(search));
        if (folder == "type root")
            return int(manager->typeTreeRoot()->record->checkState(search));
        FileTreeNode* node = manager->findFolderNode(folder);
        return node ? int(node->record->checkState(search)) : -1;
    }
    bool wait() { return manager->waitForIdle(kHangGuardMs); }
    // The stored totals of a view against a fresh count.
    bool totalsAgree(bool search = false) const
    {
        // The stored pair is (bytes, count) and the recount is (count, bytes); the bindings follow
        // each order.
        const auto [bytes, count] = search ? manager->searchSelectedSizeAndCount() : manager->selectedSizeAndCount();
        const auto [recount, rebytes] = manager->recountCheckedFiles(search);
        if (count != recount || bytes != rebytes)
            qWarning("stored %llu files %llu bytes, recount %llu files %llu bytes", count, bytes, recount, rebytes);
        return count == recount && bytes == rebytes;
    }
    quint64 checkedCount(bool search = false) const
    {
        return search ? manager->searchSelectedSizeAndCount().second : manager->selectedSizeAndCount().second;
    }

    // Built per fixture and destroyed with it, taking its worker and trees along.
    std::unique_ptr<DocumentManager> manager = std::make_unique<DocumentManager>();
    quint64 sizes = 0;
};

} // namespace

class BridgeCheckStateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fillNameTable(); }

    void selectAllTwiceAndBothTreesAgree()
    {
        CheckStateFixture f;
        for (int round = 0; round < 2; ++round) {
            // The second round checks what is already checked, so the count must stay at 4 and not
            // double.
            f.manager->selectionDocumentNodeState(Qt::Checked, folderView);
            QVERIFY(f.wait());
            QCOMPARE(f.checkedCount(), 4ull);
            QVERIFY(f.totalsAgree());
        }
        QCOMPARE(f.manager->selectedSizeAndCount().first, f.sizes);
        // Folder-tree and type-tree nodes alike, which shows that select all reaches both trees.
        for (const char* folder : {"folder root", "type root", "sdb1/A", "sdb1/A/B", "All Files/Photo",
                                   "All Files/Photo/jpg", "All Files/Document"})
            QCOMPARE(f.state(folder), int(Qt::Checked));
        // The request comes from the type view, yet the folder-tree checks below must follow it.
        f.manager->selectionDocumentNodeState(Qt::Unchecked, typeView);
        QVERIFY(f.wait());
        QCOMPARE(f.checkedCount(), 0ull);
        QVERIFY(f.totalsAgree());
        QCOMPARE(f.state("folder root"), int(Qt::Unchecked));
        QCOMPARE(f.state("sdb1/A/B"), int(Qt::Unchecked));
    }

    // The edge cases as one sequence over one tree; each step names its expectation.
    void updateSequence()
    {
        CheckStateFixture f;
        f.manager->selectionDocumentNodeState(Qt::Checked, folderView);
        QVERIFY(f.wait());

        // Unchecking one file: its folders and both roots turn partial, the type tree follows.
        f.manager->updateDocumentNodeState("sdb1/A", {f.file("sdb1/A/a1.jpg")}, Qt::Unchecked, 0, folderView);
        QVERIFY(f.wait());
        // Select all gave 4; unchecking a1.jpg leaves 3.
        QCOMPARE(f.checkedCount(), 3ull);
        QVERIFY(f.totalsAgree());
        QCOMPARE(f.state("sdb1/A"), int(Qt::PartiallyChecked));
        QCOMPARE(f.state("folder root"), int(Qt::PartiallyChecked));
        QCOMPARE(f.state("All Files/Photo/jpg"), int(Qt::PartiallyChecked));
        QCOMPARE(f.state("All Files/Document"), int(Qt::Checked));

        // Checking a folder whose files are checked already leaves the totals alone.
        f.manager->updateDocumentNodeState("sdb1/A", {f.file("sdb1/A/a2.jpg")}, Qt::Checked, 0, folderView);
        QVERIFY(f.wait());
        // a2.jpg was still checked, so the count stays at 3.
        QCOMPARE(f.checkedCount(), 3ull);
        QVERIFY(f.totalsAgree());

        // Unchecking a folder subtracts each of its files once.
        f.manager->updateDocumentNodeState("Data (sdb1)", {}, Qt::Unchecked, 0, folderView);
        QVERIFY(f.wait());
        // The volume folder holds all 4 files but only 3 were checked, so the total falls to 0 and
        // not below.
        QCOMPARE(f.checkedCount(), 0ull);
        QVERIFY(f.totalsAgree());
        QCOMPARE(f.state("sdb1/A/B"), int(Qt::Unchecked));
        QCOMPARE(f.state("type root"), int(Qt::Unchecked));

        // A file in state 1 changes state without changing the totals.
        DocumentInfo* odd = f.file("sdb1/c.txt");
        // Sets the normal-view state on the record itself, around the manager, so the totals do
        // not count it.
        odd->exchangeCheckState(false, Qt::PartiallyChecked);
        f.manager->updateDocumentNodeState("Data (sdb1)", {odd}, Qt::Checked, 0, folderView);
        QVERIFY(f.wait());
        QCOMPARE(f.checkedCount(), 0ull);
        QCOMPARE(int(odd->checkState(false)), int(Qt::Checked));
        // Puts it back to unchecked before the recount, which would otherwise count one file that
        // the stored total left out.
        odd->exchangeCheckState(false, Qt::Unchecked);
        QVERIFY(f.totalsAgree());

        // From the type view: checking the photo folder checks both photos in the folder tree.
        f.manager->updateDocumentNodeState("All Files", {}, Qt::Checked, 0, typeView);
        QVERIFY(f.wait());
        f.manager->updateDocumentNodeState("All Files/Document", {}, Qt::Unchecked, 0, typeView);
        QVERIFY(f.wait());
        // "All Files" checks all 4; unchecking Document removes b1.txt and c.txt, leaving the two
        // photos.
        QCOMPARE(f.checkedCount(), 2ull);
        QVERIFY(f.totalsAgree());
        QCOMPARE(f.state("sdb1/A"), int(Qt::PartiallyChecked));
        QCOMPARE(f.state("sdb1/A/B"), int(Qt::Unchecked));

        // A new file under a checked folder turns it partial and arrives unchecked.
        f.manager->selectionDocumentNodeState(Qt::Checked, folderView);
        QVERIFY(f.wait());
        // Select all just made the count 4; the late file arrives unchecked, so the count stays at
        // 4.
        f.add("\\A\\B\\late.txt");
        QCOMPARE(f.state("sdb1/A/B"), int(Qt::PartiallyChecked));
        QCOMPARE(int(f.file("sdb1/A/B/late.txt")->checkState(false)), int(Qt::Unchecked));
        QCOMPARE(f.checkedCount(), 4ull);
        QVERIFY(f.totalsAgree());
    }

    void filterLimitsWhatAFolderChecks()
    {
        CheckStateFixture f;
        // Only jpg records pass; reevaluateFilter applies the filter to records that already
        // exist.
        f.manager->setFilter([](const DocumentInfo* record) { return DocumentInfo::suffix(record) == "jpg"; });
        f.manager->reevaluateFilter();
        f.manager->updateDocumentNodeState("Data (sdb1)", {}, Qt::Checked, 0, folderView);
        QVERIFY(f.wait());
        // Of the volume's 4 files only the two jpg files pass the filter, so checking the folder
        // checks 2.
        QCOMPARE(f.checkedCount(), 2ull);
        QVERIFY(f.totalsAgree());
        QCOMPARE(int(f.file("sdb1/A/B/b1.txt")->checkState(false)), int(Qt::Unchecked));
        // Every considered file is checked, so the folder shows checked.
        QCOMPARE(f.state("sdb1/A"), int(Qt::Checked));
        // Clears the filter on this fixture's manager.
        f.manager->setFilter({});
    }

    void searchAndNormalViewsStayApart()
    {
        CheckStateFixture f;
        DocumentInfo* hit = f.file("sdb1/A/a1.jpg");
        // Marks a1.jpg as a search-mode record before select all.
        hit->setFlagBits(DocumentInfo::SearchModeBit);
        f.manager->selectionDocumentNodeState(Qt::Checked, folderView);
        QVERIFY(f.wait());
        QCOMPARE(int(hit->checkState(false)), int(Qt::Unchecked));
        // The normal-view select all passes over the search-mode record: 4 - 1 = 3.
        QCOMPARE(f.checkedCount(), 3ull);
        QVERIFY(f.totalsAgree());
        // An empty folder name with an explicit list; only the record with the search-mode bit
        // takes the search-view check.
        f.manager->updateDocumentNodeState(QString(), {hit, f.file("sdb1/c.txt")}, Qt::Checked, 0, searchView);
        QVERIFY(f.wait());
        QCOMPARE(int(hit->checkState(true)), int(Qt::Checked));
        QCOMPARE(int(f.file("sdb1/c.txt")->checkState(true)), int(Qt::Unchecked));
        QCOMPARE(f.checkedCount(true), 1ull);
        QVERIFY(f.totalsAgree(true));
        // The search-view request leaves the normal view's count at 3.
        QCOMPARE(f.checkedCount(), 3ull);
    }

    // Rapid requests: pending ones are dropped, the totals still agree.
    void manyRequestsKeepTheTotalsTrue()
    {
        CheckStateFixture f;
        // 200 files with sizes 0 to 199, added after the fixture's 4; each add waits, so all are
        // in place before the requests.
        for (int i = 0; i < 200; ++i)
            f.add(QStringLiteral("\\bulk\\f%1.txt").arg(i).toUtf8().constData(), quint64(i));
        // The list also holds the fixture's 4 files, so each window of 120 records reaches beyond
        // the bulk folder.
        const QVector<DocumentInfo*> all = f.manager->allFileRecords();
        for (int i = 0; i < 50; ++i) {
            // Posted back to back with no wait: even steps check and odd steps uncheck, and steps
            // divisible by 3 come from the type view.
            f.manager->updateDocumentNodeState("sdb1/bulk", all.mid(i, 120), i % 2 ? Qt::Unchecked : Qt::Checked, 0,
                                               i % 3 ? folderView : typeView);
        }
        // One wait after all 50 requests, which gives the manager its chance to drop the ones
        // still pending.
        QVERIFY(f.wait());
        QVERIFY(f.totalsAgree());
    }
};

// No widgets are made, so the test runs without a display.
QTEST_GUILESS_MAIN(BridgeCheckStateTest)
#include "BridgeCheckStateTest.moc"
