// ostrel-results-shots --out DIR: one PNG per results-browser view and state,
// over a small found-file tree fed through the model's intake.
#include "XApplication.h"
#include "DocumentManager.h"
#include "CheckableHeaderView.h"
#include "FileBrowserDelegate.h"
#include "FileBrowserModel.h"
#include "FileBrowserProxyModel.h"
#include "FileBrowserView.h"
#include "FileSystemPathNavigato.h"
#include "FileSystemPathTreeView.h"
#include "ImageResources.h"
#include "LostTipWidget.h"
#include "QDiskAndVolumeInfo.h"
#include "RecoverFileInfoPanel.h"
#include "RecoveryStateIndicator.h"
#include "BreadcrumbView.h"
#include "SearchConfig.h"
#include "SearchDataPanel.h"
#include "SearchDataPanelMgr.h"
#include "SearchGuideDialog.h"
#include "DataRecoveryDialog.h"
#include "DataReleaseWaitDialog.h"
#include "MemoryWarningDialog.h"
#include "RecoveryCompleteDialog.h"
#include "ScanCompleteDialog.h"
#include "XTreeView.h"

#include "NameTable.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include "MadeUpFinds.h"
#include "ShotRun.h"
#include "ShotWriter.h"

#include <QVBoxLayout>

namespace {

// Shows the widget before grabbing it, then calls settleFor(100) so events queued by the show can
// run before the picture is taken. It returns the writer's result, which every caller folds into
// ok with &=, so one failed write makes the run fail without stopping the later shots.
bool save(ShotWriter& shots, QWidget& widget, const QString& name)
{
    widget.show();
    settleFor(100);
    return shots.save(widget.grab(), name);
}

} // namespace

int main(int argc, char** argv)
{
    XApplication app(argc, argv);
    initImageResources();
    fillNameTable();
    // If shotsFolder gives an empty folder, the run ends with status 1 before any widget or
    // manager is built.
    const QString folder = shotsFolder(app, "Screenshots of the results-browser views",
                                       "Write one PNG per view and state into <folder>.");
    if (folder.isEmpty())
        return 1;
    ShotWriter shots(folder);

    DocumentManager manager;
    // The records must be in the manager before the first block, because every view below reads
    // them from it. sendMadeUpFinds returns only once they are in.
    sendMadeUpFinds(manager);

    bool ok = true;
    {
        FileSystemPathNavigato navigator(&manager);
        navigator.resize(300, 520);
        navigator.tree()->treeView()->expandAll();
        navigator.selectPath(QStringLiteral("sdb1/Users/ann/Documents"), false);
        ok &= save(shots, navigator, QStringLiteral("tree-folders"));
        navigator.setViewMode(2);
        // expandAll is repeated after the mode change, so the second shot is also taken with the
        // rows of the new mode opened.
        navigator.tree()->treeView()->expandAll();
        ok &= save(shots, navigator, QStringLiteral("tree-types"));
    }
    {
        MadeUpFileList files(QSize(760, 420));
        QListView& list = files.list;
        FileBrowserModel& model = files.model;
        QVector<DocumentInfo*> docs = manager.allFileRecords();
        model.setDocuments(docs);
        ok &= save(shots, list, QStringLiteral("list-plain"));
        CheckableHeaderView header(Qt::Horizontal);
        header.setModel(&model);
        header.resize(760, 40);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
        // Section 0 stretches over what is left of the 760 pixels. The nested ternary maps section
        // 1 to 143, section 2 to 113 and sections 3 and 4 to 91.
        for (int section = 1; section < 5; ++section)
            header.resizeSection(section, section == 1 ? 143 : section == 2 ? 113 : 91);
        header.setCheckState(1);
        ok &= save(shots, header, QStringLiteral("header"));
        model.setSearchKeyword(QStringLiteral("holiday"));
        model.setViewDisplayMode(4);
        // The viewport is asked to repaint, so rows already drawn are painted again with the new
        // keyword and mode before the grab.
        list.viewport()->update();
        ok &= save(shots, list, QStringLiteral("list-search"));
        // Mode 1 and an empty keyword are restored before the card records go in, so the
        // data-state shot carries no search state.
        model.setViewDisplayMode(1);
        model.setSearchKeyword(QString());
        model.setDocuments(cardFinds(manager));
        ok &= save(shots, list, QStringLiteral("list-data-states"));
        model.setDocuments(docs);
        list.setViewMode(QListView::IconMode);
        list.setSpacing(10);
        ok &= save(shots, list, QStringLiteral("list-icons"));
    }
    {
        FileBrowserView view(&manager);
        view.resize(1100, 560);
        // Taken before any documents are given to the view, so it shows the view's state with none
        // set.
        ok &= save(shots, view, QStringLiteral("browser-scanning"));
        QVector<DocumentInfo*> docs = manager.allFileRecords();
        view.setCurrentPath(QStringLiteral("sdb1/Users/ann/Documents"));
        // QVector::value returns a null pointer when there are fewer than three records, instead
        // of reading past the end. Otherwise the third record is passed along with the list.
        view.setDocuments(docs, QVariant::fromValue(docs.value(2)));
        view.updateHeaderCheckState();
        ok &= save(shots, view, QStringLiteral("browser-list"));
        view.setIconMode(true);
        ok &= save(shots, view, QStringLiteral("browser-icons"));
        view.setIconMode(false);
        view.setViewDisplayMode(4);
        // Mode and keyword are set before the documents, so setDocuments runs with the search
        // already in place.
        view.setSearchKeyword(QStringLiteral("o"));
        view.setDocuments(docs);
        ok &= save(shots, view, QStringLiteral("browser-search"));
        // An empty list with the keyword still set is what the no-result shot captures.
        view.setDocuments({});
        ok &= save(shots, view, QStringLiteral("browser-no-search-result"));
    }
    // A new indicator is built for each state from 0 to 5, so every shot starts from a fresh
    // widget rather than from the previous state. The files are indicator-0 to indicator-5.
    for (int state = 0; state <= 5; ++state) {
        RecoveryStateIndicator indicator;
        indicator.resize(640, 360);
        indicator.setState(state);
        ok &= save(shots, indicator, QStringLiteral("indicator-%1").arg(state));
    }
    // Each pair gives the value passed to setKind and the word used in the PNG name. For example,
    // the pair (6, "lost") is saved as tip-lost.
    for (const auto& kind : {qMakePair(17, QStringLiteral("names")), qMakePair(6, QStringLiteral("lost")),
                             qMakePair(9, QStringLiteral("unmounted")), qMakePair(11, QStringLiteral("unallocated"))}) {
        QWidget holder;
        holder.resize(640, 120);
        // The tip is a child of holder and is deleted with it at the end of each pass.
        auto* tip = new LostTipWidget(&holder);
        tip->setKind(quint8(kind.first));
        // The tip takes the height it asks for at 640 wide, while the holder stays 640 by 120, so
        // every tip shot has that size.
        tip->setGeometry(0, 0, 640, tip->heightForWidth(640));
        ok &= save(shots, holder, QStringLiteral("tip-%1").arg(kind.second));
    }
    {
        QWidget holder;
        holder.resize(320, 160);
        auto* tip = new LostTipWidget(&holder);
        tip->setKind(17);
        tip->setGeometry(0, 0, 320, tip->heightForWidth(320));
        // Here the holder follows the tip's height instead, so the 320-wide shot is exactly as
        // tall as the tip.
        holder.resize(320, tip->height());
        ok &= save(shots, holder, QStringLiteral("tip-narrow"));
    }
    {
        RecoverFileInfoPanel panel;
        panel.resize(230, 520);
        // Every record whose name begins with "<b>" is set in turn and the last one stays. With
        // the records from sendMadeUpFinds that is the "<b>x<b> & y.pdf" file. If none matches,
        // setDocument is never called.
        for (DocumentInfo* doc : manager.allFileRecords()) {
            if (DocumentInfo::fileName(doc).startsWith(QLatin1String("<b>")))
                panel.setDocument(QVariant::fromValue(doc));
        }
        ok &= save(shots, panel, QStringLiteral("info-panel"));
        for (DocumentInfo* doc : manager.allFileRecords()) {
            // One shot per record that is not DataWhole, named by its numeric data state. With the
            // made-up finds these are the DCIM photos sent as guessed, cut and without data.
            if (doc->dataState() != DataWhole) {
                panel.setDocument(QVariant::fromValue(doc));
                ok &= save(shots, panel, QStringLiteral("info-panel-state-%1").arg(doc->dataState()));
            }
        }
        // An empty QVariant clears the panel for the empty-state shot.
        panel.setDocument(QVariant());
        ok &= save(shots, panel, QStringLiteral("info-panel-empty"));
    }
    {
        QWidget holder;
        auto* holderLayout = new QVBoxLayout(&holder);
        // Zero margins let the panel fill the whole 1200 by 66 holder.
        holderLayout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new SearchDataPanel(&holder);
        holderLayout->addWidget(panel);
        holder.resize(1200, 66);
        SearchConfig location;
        location.icon = QPixmap(QStringLiteral(":/images/local_disk@2x.png"));
        location.pathParts = QStringList{QStringLiteral("Data (sdb1)"), QStringLiteral("Users"), QStringLiteral("ann"),
                                         QStringLiteral("Documents")};
        location.text = QStringLiteral("sdb1/Users/ann/Documents");
        // The path reaches the panel through the manager's singleton, not through the panel
        // itself. This first config carries an icon, the path parts and their joined text.
        SearchDataPanelMgr::instance()->setBreadcrumbPath(QVariant::fromValue(location));
        ok &= save(shots, holder, QStringLiteral("search-panel"));
        SearchConfig search;
        search.kind = 4;
        search.matchCount = 12345;
        search.totalBytes = 987654321;
        // This second config sets only kind, match count and byte total, and leaves the icon and
        // parts at their defaults.
        SearchDataPanelMgr::instance()->setBreadcrumbPath(QVariant::fromValue(search));
        ok &= save(shots, holder, QStringLiteral("search-panel-search"));
        BreadcrumbView crumbs;
        crumbs.resize(300, 32);
        // crumbs is shown at 300 wide before setPath, so the five parts are laid out at that width
        // for the elided shot.
        crumbs.show();
        crumbs.setPath({QStringLiteral("Data (sdb1)"), QStringLiteral("Users"), QStringLiteral("ann"),
                        QStringLiteral("Pictures"), QStringLiteral("Holidays 2023")});
        ok &= save(shots, crumbs, QStringLiteral("breadcrumb-elided"));
    }
    {
        SearchGuideDialog guide;
        ok &= save(shots, guide, QStringLiteral("search-guide"));
    }
    {
        // The export's and the scan's dialogs; names and labels from disks hold markup.
        DataRecoveryDialog progress;
        progress.show();
        // The file name holds markup and an ampersand, as names read from disks can.
        progress.setCurrentFile(QStringLiteral("sdb1/DCIM/Trip/<b>x</b> & y.jpg"), 3, 12);
        progress.setProgress(37);
        ok &= save(shots, progress, QStringLiteral("export-progress"));
        DataReleaseWaitDialog release;
        ok &= save(shots, release, QStringLiteral("release-wait"));
        MemoryWarningDialog memory;
        // The two byte counts give 7730941133 / 8589934592 = 0.90, which matches the 90.0 passed
        // last.
        memory.updateUsage(0, 7730941133LL, 8589934592LL, 90.0);
        ok &= save(shots, memory, QStringLiteral("memory-warning"));
        const QList<QPair<RecoveryCompleteDialog::Outcome, QString>> outcomes{
            {RecoveryCompleteDialog::Succeeded, QString()},
            {RecoveryCompleteDialog::Stopped, QString()},
            {RecoveryCompleteDialog::Incomplete, QStringLiteral("<i>L</i> (sdb1), Data (sdc1)")}};
        // One dialog per outcome, built and destroyed within the pass. The PNG name carries the
        // outcome's int value, and only the Incomplete entry passes a disk list.
        for (const auto& [outcome, disks] : outcomes) {
            RecoveryCompleteDialog complete(disks, nullptr, outcome);
            ok &= save(shots, complete, QStringLiteral("recovery-complete-%1").arg(int(outcome)));
        }
        NotWholeFiles notWhole = madeUpNotWholeFiles();
        // The same outcome with no disk text, but with the five made-up files that are not whole.
        RecoveryCompleteDialog incompleteFiles(QString(), nullptr, RecoveryCompleteDialog::Incomplete, notWhole);
        ok &= save(shots, incompleteFiles, QStringLiteral("recovery-complete-incomplete-files"));
        // Forty more entries, IMG_2000 to IMG_2039, are added with states cycling 1, 2, 3 (i = 0
        // gives 1, i = 3 gives 1 again). That makes 45 entries for the long-list shot.
        for (int i = 0; i < 40; ++i)
            notWhole.append({QStringLiteral("CARD - 1/DCIM/100CANON/IMG_%1.JPG").arg(2000 + i), quint8(1 + i % 3)});
        RecoveryCompleteDialog manyFiles(QStringLiteral("Data (sdc1)"), nullptr, RecoveryCompleteDialog::Incomplete,
                                         notWhole);
        ok &= save(shots, manyFiles, QStringLiteral("recovery-complete-many-incomplete-files"));
        // 3221225472 is 3 × 1024³. The two scan dialogs differ only in an empty versus a given
        // disk list.
        ScanCompleteDialog scanned(3221225472ULL, 12345, QString());
        ok &= save(shots, scanned, QStringLiteral("scan-complete"));
        ScanCompleteDialog scannedLost(3221225472ULL, 12345, QStringLiteral("<i>L</i> (sdb1), Data (sdc1)"));
        ok &= save(shots, scannedLost, QStringLiteral("scan-complete-disks"));
    }
    // The manager is shut down after every widget that reads its records has gone out of scope.
    manager.shutdown();
    // Status 0 only if every save succeeded and at least one PNG was written.
    return ok && shots.written() > 0 ? 0 : 1;
}
