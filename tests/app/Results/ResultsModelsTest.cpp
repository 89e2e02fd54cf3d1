// The file list model and its filter proxy, the folder tree model and its
// proxy, and the natural order they share, over records of the found-file model.
#include "DocumentManager.h"
#include "FileBrowserModel.h"
#include "FileBrowserProxyModel.h"
#include "FileSystemPathTreeModel.h"
#include "FileSystemPathTreeProxyModel.h"
#include "ModelTestSupport.h"
#include "ResultsTestSupport.h"
#include "NaturalOrder.h"
#include "NodeTypeCode.h"
#include "TreeEventBatcher.h"
#include "HangGuard.h"

#include "FileTreeNodeObserverRegistry.h"
#include "NameTable.h"

#include <QApplication>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ModelTest;
using namespace ResultsTest;

namespace {

// count files "\dir\fileN.jpg", returned in name order.
QVector<DocumentInfo*> records(DocumentManager* manager, int count, const std::string& dir = "dir")
{
    // Each name uses a plain decimal index, so natural order puts file2 before file10 and the
    // sorted result lines up with the index: docs[i] is "fileI.jpg".
    for (int i = 0; i < count; ++i)
        send(manager, "\\" + dir + "\\file" + std::to_string(i) + ".jpg");
    // Reading the record list only after the manager goes idle means every sent path has already
    // become a record.
    manager->waitForIdle(kHangGuardMs);
    QVector<DocumentInfo*> all = manager->allFileRecords();
    // A plain string sort would place file10 (and file100) before file2, so docs[2] would not be
    // file2.jpg; naturalLessThan keeps the numeric order that every caller relies on.
    std::sort(all.begin(), all.end(), [](DocumentInfo* a, DocumentInfo* b) {
        return naturalLessThan(DocumentInfo::fileName(a), DocumentInfo::fileName(b));
    });
    return all;
}

// Reads each direct child's name from column 0 through NameRole, in the model's row order, so a
// proxy's sorting and filtering show up in the result.
QStringList childNames(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList names;
    for (int r = 0; r < model.rowCount(parent); ++r)
        names << model.index(r, 0, parent).data(FileSystemPathTreeModel::NameRole).toString();
    return names;
}

// Every folder path the tree model holds under the folder-view root.
QStringList treePaths(const FileSystemPathTreeModel& model)
{
    QStringList paths;
    // Starts from top-level row 0 only, so other top-level rows and their subtrees are never
    // collected; that is why type folders are missing from the expected paths.
    QVector<QModelIndex> stack{model.index(0, 0)};
    while (!stack.isEmpty()) {
        const QModelIndex index = stack.takeLast();
        paths << index.data(FileSystemPathTreeModel::PathRole).toString();
        for (int r = 0; r < model.rowCount(index); ++r)
            stack << model.index(r, 0, index);
    }
    // Popping from the end walks depth-first in reverse child order, so the list is sorted before
    // it is compared.
    paths.sort();
    return paths;
}

} // namespace

class ResultsModelsTest : public QObject {
    Q_OBJECT

private slots:
    // Filled once before the first test, because the names it holds are needed by every model test
    // below.
    void initTestCase() { fillNameTable(); }
    // Resets the observer registry after each test so observers left by one test's manager or
    // batcher do not receive events in the next.
    void cleanup() { FileTreeNodeObserverRegistry::instance().reset(); }

    // Each row gives a pair and the expected naturalLessThan result in both directions; false both
    // ways means the order treats the two as equal.
    void naturalOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");
        QTest::addColumn<bool>("greater");
        QTest::newRow("2 before 10") << "file2" << "file10" << true << false;
        // 5 and 05 have the same numeric value, so the shorter digit run decides the order.
        QTest::newRow("short run first") << "file5" << "file05" << true << false;
        QTest::newRow("digit before letter") << "a1" << "ab" << true << false;
        QTest::newRow("case equal") << "ABC" << "abc" << false << false;
        QTest::newRow("prefix first") << "abc" << "abcd" << true << false;
        QTest::newRow("empty first") << "" << "a" << true << false;
        QTest::newRow("both empty") << "" << "" << false << false;
        QTest::newRow("runs then letters") << "x9y" << "x10a" << true << false;
        // U+0662 (2) before U+0661 U+0660 (10): Arabic-Indic digits count as digits.
        QTest::newRow("arabic-indic") << QString::fromUtf8("f\u0662") << QString::fromUtf8("f\u0661\u0660") << true << false;
        QTest::newRow("arabic-indic before letter") << QString::fromUtf8("\u0663") << "a" << true << false;
    }

    // Checking both directions shows the relation is strict: a comparator that returned true both
    // ways would fail here.
    void naturalOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        QFETCH(bool, greater);
        QCOMPARE(naturalLessThan(a, b), less);
        QCOMPARE(naturalLessThan(b, a), greater);
    }

    // Only the relative order of some kinds and a few exact rank values are pinned: 15 and 16
    // share rank 11, and 0 and 1 share a rank.
    void kindRanks()
    {
        QVERIFY(nodeKindRank(14) < nodeKindRank(13));
        QVERIFY(nodeKindRank(13) < nodeKindRank(9));
        QCOMPARE(nodeKindRank(15), 11);
        QCOMPARE(nodeKindRank(16), 11);
        QCOMPARE(nodeKindRank(0), nodeKindRank(1));
        QCOMPARE(nodeKindRank(7), 6);
    }

    // Appending one record at a time stops at 257 exposed rows; fetchMore exposes the other 43.
    // documents() always holds all 300, and setDocuments({}) empties both.
    void appendsExpose257ThenFetch()
    {
        auto manager = newManager();
        const QVector<DocumentInfo*> docs = records(manager.get(), 300);
        FileBrowserModel model;
        for (DocumentInfo* doc : docs)
            model.appendDocument(doc);
        QCOMPARE(model.rowCount(), 257);
        QVERIFY(model.canFetchMore({}));
        model.fetchMore({});
        QCOMPARE(model.rowCount(), 300);
        QVERIFY(!model.canFetchMore({}));
        QCOMPARE(model.documents().size(), 300);
        model.setDocuments({});
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.canFetchMore({}));
    }

    // Each row lists the batch sizes appended in order, the rows exposed before any fetch and the
    // expected count of rowsInserted signals. For 256, 1, 1 the first two batches insert 256 and
    // then 1 row to reach 257, and the third is only stored.
    void batchesInsertOnceKeepingTheRule_data()
    {
        QTest::addColumn<QVector<int>>("batches");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("inserts");
        QTest::newRow("1") << QVector<int>{1} << 1 << 1;
        QTest::newRow("256") << QVector<int>{256} << 256 << 1;
        QTest::newRow("257") << QVector<int>{257} << 257 << 1;
        QTest::newRow("256 then 1 then 1") << QVector<int>{256, 1, 1} << 257 << 2;
        QTest::newRow("10000") << QVector<int>{10000} << 257 << 1;
    }

    void batchesInsertOnceKeepingTheRule()
    {
        QFETCH(QVector<int>, batches);
        QFETCH(int, shown);
        QFETCH(int, inserts);
        // Static so the 10000 records are built once and shared by every data row instead of being
        // rebuilt per row.
        static std::unique_ptr<DocumentManager> manager;
        static QVector<DocumentInfo*> docs;
        if (!manager) {
            manager = newManager();
            docs = records(manager.get(), 10000);
        }
        FileBrowserModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        int at = 0;
        for (int n : batches) {
            // Consecutive slices, so after the loop `at` equals the total number of records
            // appended.
            model.appendDocuments(docs.mid(at, n));
            at += n;
        }
        QCOMPARE(model.rowCount(), shown);
        QCOMPARE(inserted.count(), inserts);
        QCOMPARE(model.documents().size(), at);
        // Drains fetchMore until everything is exposed; the last record must then sit at its own
        // index.
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), at);
        QCOMPARE(model.rowOfDocument(docs[at - 1]), at - 1);
    }

    void rowsTextsAndRoles()
    {
        auto manager = newManager();
        // The name holds markup and an ampersand to test escaping, and contains "report" twice to
        // test highlighting.
        send(manager.get(), "\\docs\\<b>x<b> & y report report.txt");
        send(manager.get(), "\\docs\\README");
        manager->waitForIdle(kHangGuardMs);
        QVector<DocumentInfo*> docs = manager->allFileRecords();
        // A plain comparison is enough for two names: '<' sorts before 'R' in ASCII, so docs[0] is
        // the marked-up name.
        std::sort(docs.begin(), docs.end(), [](auto* a, auto* b) { return DocumentInfo::fileName(a) < DocumentInfo::fileName(b); });
        // The folder's record becomes a third row, so the folder branch of the type roles is
        // checked beside the file rows.
        FileTreeNode* folder = manager->findFolderNode(QStringLiteral("sdb1/docs"));
        QVERIFY(folder);
        FileBrowserModel model;
        model.setDocuments({docs[0], docs[1], folder->record});
        QCOMPARE(model.rowCount(), 3);
        const QModelIndex marked = model.index(0, 3);
        QCOMPARE(marked.data().toString(), QStringLiteral("<b>x<b> & y report report.txt"));
        // The marked name's type comes from its extension; README has no extension, so its
        // expected text comes from fileTypeName with its type code.
        QCOMPARE(marked.data(FileBrowserModel::TypeNameRole).toString(), QStringLiteral("txt"));
        QCOMPARE(marked.data(FileBrowserModel::DocumentRole).value<DocumentInfo*>(), docs[0]);
        QCOMPARE(model.index(1, 0).data(FileBrowserModel::TypeNameRole).toString(),
                 fileTypeNameForTest(docs[1]->typeCode));
        QCOMPARE(model.index(2, 0).data(FileBrowserModel::TypeCodeRole).toInt(), int(PlainFolder));
        QCOMPARE(model.index(2, 0).data(FileBrowserModel::TypeNameRole).toString(), QStringLiteral("Folder"));
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
        // A null record gets row 0, the same answer as any record not in the list.
        QCOMPARE(model.rowOfDocument(nullptr), 0);
        QCOMPARE(model.rowOfDocument(docs[1]), 1);

        // Two occurrences, two spans; the name's own markup arrives escaped.
        model.setSearchKeyword(QStringLiteral("report"));
        // With a keyword set, the display text is HTML: each match is wrapped in a span coloured
        // #FF8C00, and the name's own <, > and & are escaped.
        const QString shown = model.index(0, 0).data().toString();
        QCOMPARE(shown.count(QStringLiteral("#FF8C00")), 2);
        QVERIFY(shown.contains(QStringLiteral("&lt;b&gt;x&lt;b&gt; &amp; y")));
    }

    void absentRecordSelectsFirstRow()
    {
        auto manager = newManager();
        const QVector<DocumentInfo*> docs = records(manager.get(), 3);
        FileBrowserModel model;
        model.setDocuments(docs.mid(0, 2));
        // An absent record also gets row 0, which cannot be told apart from the record that really
        // sits in row 0.
        QCOMPARE(model.rowOfDocument(docs[2]), 0);
        QCOMPARE(model.rowOfDocument(docs[1]), 1);
    }

    void filterProxyHidesFailingRecords()
    {
        auto manager = newManager();
        const QVector<DocumentInfo*> docs = records(manager.get(), 4);
        // Records 1 and 3 fail the filter; the proxy still shows all four until filtering is both
        // enabled and rerun.
        docs[1]->clearFlagBits(DocumentInfo::PassesFilterBit);
        docs[3]->clearFlagBits(DocumentInfo::PassesFilterBit);
        FileBrowserModel model;
        FileBrowserProxyModel proxy;
        proxy.setSourceModel(&model);
        model.setDocuments(docs);
        QCOMPARE(proxy.rowCount(), 4);
        proxy.setFilterEnabled(true);
        QCOMPARE(proxy.rowCount(), 4);  // the write alone re-filters nothing
        // invalidate reruns the row filter with the flag now set, which drops the two failing
        // records.
        proxy.invalidate();
        QCOMPARE(proxy.rowCount(), 2);
        // The cleared bits stay cleared, but once the flag is off and the filter reruns, all four
        // rows come back.
        proxy.setFilterEnabled(false);
        proxy.invalidate();
        QCOMPARE(proxy.rowCount(), 4);
    }

    void thumbnailUpdateFindsTheRow()
    {
        auto manager = newManager();
        const QVector<DocumentInfo*> docs = records(manager.get(), 300);
        FileBrowserModel model;
        model.appendDocuments(docs);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Row 5 is among the first 257 exposed rows, so it emits one dataChanged whose top-left is
        // row 5 and whose role list holds only ThumbnailRole (argument 2).
        model.updateDocumentThumbnail(docs[5]);
        model.updateDocumentThumbnail(docs[299]);  // not exposed yet: nothing to repaint
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 5);
        QCOMPARE(changed[0][2].value<QVector<int>>(), QVector<int>{FileBrowserModel::ThumbnailRole});
    }

    // Row lookups far from the last row found go through the row index: it must
    // follow appends past its short unindexed tail and its growth, answer absent
    // records, give a record listed twice its first row and start over on a new list.
    void rowLookupsFollowAppendsAndNewLists()
    {
        auto manager = newManager();
        // 13001 records, of which the last is kept out of the list so lookups can be tested on a
        // record that is absent.
        const QVector<DocumentInfo*> docs = records(manager.get(), 13001);
        const QVector<DocumentInfo*> listed = docs.mid(0, 13000);
        DocumentInfo* absent = docs.last();
        FileBrowserModel model;
        for (int at = 0; at < listed.size(); at += 3250) {
            model.appendDocuments(listed.mid(at, 3250));
            // After each batch of 3250, lookups step down from the newest row by 997; on the first
            // batch these are rows 3249, 2252, 1255 and 258.
            for (int row = at + 3249; row >= 0; row -= 997)
                QCOMPARE(model.rowOfDocument(listed[row]), row);
            QCOMPARE(model.rowOfDocument(absent), 0);
        }
        QVector<DocumentInfo*> twice = listed;
        // listed[5] appears again at row 13000, so its lookup must still return 5.
        twice << listed[5];
        model.setDocuments(twice);
        QCOMPARE(model.rowOfDocument(listed[12000]), 12000);
        QCOMPARE(model.rowOfDocument(listed[5]), 5);
        QCOMPARE(model.rowOfDocument(listed[12999]), 12999);

        // Reversing moves every record to a new row, so any row index kept from the earlier list
        // would give wrong answers.
        QVector<DocumentInfo*> reversed(listed.rbegin(), listed.rend());
        model.setDocuments(reversed);
        for (int row = 0; row < reversed.size(); row += 1231)
            QCOMPARE(model.rowOfDocument(reversed[row]), row);
        QCOMPARE(model.rowOfDocument(absent), 0);
    }

    // Nodes made before the tree model exists all appear, and later ones join
    // through the batcher in one insert per parent.
    void treeCatchesUpThenFollowsBatches()
    {
        auto manager = newManager();
        // Both files are sent before the model exists, so their nodes can only reach it through
        // addExistingNodes.
        send(manager.get(), "\\a\\b\\c\\early.jpg");
        send(manager.get(), "\\a\\x.doc");
        manager->waitForIdle(kHangGuardMs);
        FileSystemPathTreeModel model(manager.get());
        // The callback keeps only NodeCreated events and hands them to the model as one vector per
        // flush.
        TreeEventBatcher batcher(manager.get(), [&](const QVector<TreeEvent>& events) {
            QVector<FileTreeNode*> created;
            for (const TreeEvent& e : events) {
                if (e.type == FileTreeNodeEventType::NodeCreated)
                    created << e.node;
            }
            model.onNodesCreated(created);
        });
        // Watching starts before the catch-up call, so nodes created from here on reach the model
        // through the batcher.
        batcher.watchAll();
        model.addExistingNodes();
        // Only the row-0 subtree is walked: the volume root plus a, a/b and a/b/c. x.doc adds no
        // folder of its own.
        QCOMPARE(treePaths(model), (QStringList{"Data (sdb1)", "sdb1/a", "sdb1/a/b", "sdb1/a/b/c"}));
        QCOMPARE(model.rowCount(model.index(1, 0)), 9);
        QVERIFY(model.indexForPath(QStringLiteral("All Files/Photo/jpg")).isValid());
        QVERIFY(model.indexForPath(QStringLiteral("All Files/Document/doc")).isValid());

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        for (int i = 0; i < 40; ++i)
            send(manager.get(), "\\a\\many\\d" + std::to_string(i) + "\\f.jpg");
        manager->waitForIdle(kHangGuardMs);
        // Waits until no flush is still posted, so every creation event has reached the model
        // before rows and signals are counted.
        QTRY_COMPARE_WITH_TIMEOUT(batcher.postedFlushes(), 0, kHangGuardMs);
        QCOMPARE(model.rowCount(model.indexForPath(QStringLiteral("sdb1/a/many"))), 40);
        // "many" under "a", then its 40 folders: two inserts.
        QCOMPARE(inserted.count(), 2);
        const QModelIndex d7 = model.indexForPath(QStringLiteral("sdb1/a/many/d7"));
        QVERIFY(d7.isValid());
        // A plain string order of d0..d39 would put d7 at row 37; row 7 matches natural order.
        QCOMPARE(d7.row(), 7);
        // The folder holds one file, f.jpg.
        QCOMPARE(d7.data(FileSystemPathTreeModel::CountRole).toInt(), 1);
    }

    void treeProxyOrdersAndFilters()
    {
        auto manager = newManager();
        // Mixed case and multi-digit names test that the proxy orders naturally and ignores case.
        for (const char* name : {"dir10", "dir2", "Dir1", "b"})
            send(manager.get(), std::string("\\") + name + "\\f.jpg");
        send(manager.get(), "\\x\\f.mp3");
        manager->waitForIdle(kHangGuardMs);
        FileSystemPathTreeModel model(manager.get());
        FileSystemPathTreeProxyModel proxy;
        proxy.setSourceModel(&model);
        // Dynamic sorting and filtering keep the proxy ordered as the source changes.
        proxy.setDynamicSortFilter(true);
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(proxy.rowCount(), 1);  // the folder view's root only
        const QModelIndex volume = proxy.index(0, 0);
        // Case is ignored and digit runs compare by value, so Dir1 comes before dir2, and dir2
        // before dir10.
        QCOMPARE(childNames(proxy, volume), (QStringList{"b", "Dir1", "dir2", "dir10", "x"}));
        // After switching to mode 2, the single visible root carries the AllFilesRoot type code.
        proxy.setViewMode(2);
        proxy.invalidate();
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.index(0, 0).data(FileSystemPathTreeModel::TypeCodeRole).toInt(), int(AllFilesRoot));
        // Type folders by code: Photo (19) before Audio (22).
        QStringList types = childNames(proxy, proxy.index(0, 0));
        QVERIFY(types.indexOf("Photo") < types.indexOf("Audio"));

        // A folder failing the filter hides with its subtree; roots never hide.
        proxy.setViewMode(1);
        manager->findFolderNode(QStringLiteral("sdb1/dir2"))->record->clearFlagBits(DocumentInfo::PassesFilterBit);
        // The root's record also fails the filter, but the root stays visible; only dir2 and its
        // subtree drop out.
        manager->pathTreeRoot()->record->clearFlagBits(DocumentInfo::PassesFilterBit);
        proxy.invalidate();
        QCOMPARE(childNames(proxy, proxy.index(0, 0)), (QStringList{"b", "Dir1", "dir10", "x"}));
    }

    void emptyTreesLeaveTheModelEmptyUntilRootsAppear()
    {
        // A manager built directly, with no scan target set, has no tree, so the model starts
        // empty.
        DocumentManager manager;
        FileSystemPathTreeModel model(&manager);
        QVERIFY(model.isEmpty());
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.indexForPath(QStringLiteral("sdb1")).isValid());
        // A scan target is set before the send so the path has a tree to join; the catch-up call
        // then adds the two top-level roots.
        manager.resetForScan(volumeTarget());
        send(&manager, "\\late\\f.jpg");
        manager.waitForIdle(kHangGuardMs);
        model.addExistingNodes();
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.indexForPath(QStringLiteral("sdb1/late")).isValid());
    }

private:
    // Static helper that calls fileTypeName with true, giving the expected type name for a record
    // whose name has no extension.
    static QString fileTypeNameForTest(quint16 code);
};

#include "FileTypeName.h"
QString ResultsModelsTest::fileTypeNameForTest(quint16 code)
{
    return fileTypeName(code, true);
}

// QTEST_MAIN supplies main, creating the application object and running the private slots in
// declaration order.
QTEST_MAIN(ResultsModelsTest)
#include "ResultsModelsTest.moc"
