// ostrel-i18n-shots --out DIR [--list-only] [--languages de-de,ja-jp] [--dialogs memory-warning]: the main
// screens in every language (device page and its tour, results page with its
// header, filter bar, drop-downs, information and progress panels and its tour,
// the title-bar menu, the found files of every data state in the list, the
// information panel, the completion dialog and its stopped form with the counts,
// the preview of a file without data, the scan and recovery dialogs,
// the about and update dialogs, the folder picker, the ends of a scan or an export whose volumes failed
// for a cause of their own (with a disk gone too), files the export folder refused, files without
// data, a full export disk), one PNG each as
// "<language>-<screen>@<scale>x.png". Every text cut
// short is listed on stderr and ends the run with code 3 (unless --list-only).
// --dialogs takes only the dialogs named (the text-fit check of one dialog at
// more screen scales).
// The scale follows the screen (QT_FONT_DPI=192 for scale 2). With --listed
// the device page shows the machine's own listing (with VELMORA_DISK_IMAGES
// and VELMORA_IMAGES_ONLY) instead of a made-up one; where that holds devices
// the user may not read, the refusal of a scan of one is taken too.

#include "Dialogs/AboutDialog.h"
#include "AppManager.h"
#include "XApplication.h"
#include "DataRecoveryDialog.h"
#include "DataReleaseWaitDialog.h"
#include "DeviceAccessNotice.h"
#include "DeviceNotifier.h"
#include "DocumentManager.h"
#include "DriveListView.h"
#include "DriveTileRoles.h"
#include "HardDiskAndFolderSelectDelegate.h"
#include "HardDiskAndFolderSelectPage.h"
#include "Dialogs/UpgradeDialog.h"
#include "FilterComboBox.h"
#include "FileBrowserView.h"
#include "GuideManagement.h"
#include "LanguageSettings.h"
#include "LostTipWidget.h"
#include "CuteSettings.h"
#include "PreviewPages.h"
#include "RecoveryCompletionHandler.h"
#include "VolumeFailure.h"
#include "XMessageBox.h"
#include "MainWindow/MainWindow.h"
#include "MediaPreviewDialog.h"
#include "MultiMediaViewer.h"
#include "MemoryWarningDialog.h"
#include "Modules/ModuleManager.h"
#include "NoLocalDiskDialog.h"
#include "NoSDCardDialog.h"
#include "RecoverFileInfoPanel.h"
#include "RecoveryCompleteDialog.h"
#include "RefreshDiskDialog.h"
#include "RefusedFilesText.h"
#include "ScanCompleteDialog.h"
#include "ScanProgressPanel.h"
#include "SearchDataPanel.h"
#include "SearchGuideDialog.h"
#include "StorageDeviceManager.h"
#include "XPushButton.h"
#include "TitleBar/MainTitleBar.h"
#include "WinFolderSelector.h"

#include "MadeUpFinds.h"
#include "MadeUpMachine.h"
#include "MadeUpVolume.h"
#include "ShotRun.h"
#include "ShotWriter.h"
#include "TextFit.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QAction>
#include <QCommandLineParser>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QAbstractItemView>
#include <QStackedWidget>
#include <QTimer>
#include <QToolTip>

#include <cstdio>

namespace {

struct Language {
    int code;
    const char* stem;
};

constexpr Language languages[] = {{0, "en-us"},  {1, "zh-cn"},  {2, "zh-tw"}, {3, "it-it"}, {4, "de-de"},
                                  {5, "fr-fr"},  {6, "es-es"},  {7, "pt-pt"}, {8, "ja-jp"}, {9, "ru-ru"},
                                  {10, "id-id"}, {11, "ko-kr"}, {12, "vi-vn"}};

class Run {
public:
    Run(ShotWriter& shots) : shots_(shots) {}

    void setLanguage(const Language& language)
    {
        prefix_ = QString::fromLatin1(language.stem) + QLatin1Char('-');
        suffix_ = QStringLiteral("@%1x").arg(XApplication::scaledX(100) / 100.0);
    }

    // Only these screens are taken; empty, all of them.
    void setOnly(const QStringList& screens) { only_ = screens; }

    // Saves the widget's picture and lists the texts it cuts short.
    void take(QWidget& widget, const QString& screen)
    {
        if (!only_.isEmpty() && !only_.contains(screen))
            return;
        const QString name = prefix_ + screen + suffix_;
        shots_.take(widget, name, 3);
        for (const Misfit& misfit : findMisfits(&widget)) {
            std::fprintf(stderr, "cut short: %s: %s: \"%s\" needs %d px, has %d\n", qPrintable(name),
                         qPrintable(misfit.widget), qPrintable(misfit.text), misfit.needed, misfit.available);
            ++misfits_;
        }
    }

    int misfits() const { return misfits_; }

private:
    ShotWriter& shots_;
    QString prefix_;
    QString suffix_;
    QStringList only_;
    int misfits_ = 0;
};

void walk(Run& run, MainWindow& window, GuideManagement* tour, const QString& prefix)
{
    tour->stack()->setCurrentIndex(0);
    tour->setGuideVisible(true);
    for (int step = 0; step < tour->stack()->count(); ++step) {
        tour->stack()->setCurrentIndex(step);
        run.take(window, QStringLiteral("%1-%2").arg(prefix).arg(step + 1));
    }
    tour->setGuideVisible(false);
}

void takeMenus(Run& run, MainWindow& window)
{
    QMenu* menu = window.titleBar()->buildMainMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    run.take(*menu, QStringLiteral("menu"));
    if (QMenu* languagesMenu = menu->actions().value(0) ? menu->actions().value(0)->menu() : nullptr)
        run.take(*languagesMenu, QStringLiteral("menu-languages"));
    delete menu;
}

void takeResultsPage(Run& run, MainWindow& window)
{
    ModuleManager::instance()->setCurrentModule(ModuleManager::RecoveryStorage);
    walk(run, window, RecoveryToolkitGuideManagement::instance(), QStringLiteral("results-tour"));
    // The page of the previous visit may still wait for its deletion: gone
    // first, so the lookups below find the page on show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto* progress = window.findChild<ScanProgressPanel*>()) {
        progress->onScanStart();
        progress->onProgressUpdated(2, 40, QStringLiteral("00:12:34"));
        progress->onFileProgressUpdated(QStringLiteral("12,345"), QStringLiteral("3.00 GB"));
        progress->onSelectedDocumentChanged(QStringLiteral("1,024"), QStringLiteral("512.00 MB"));
    }
    run.take(window, QStringLiteral("results-page"));
    // The page may be rebuilt while the event loop runs: look the row up each time.
    if (auto* row = window.findChild<SearchDataPanel*>())
        row->filterButton()->click();
    run.take(window, QStringLiteral("results-filter-bar"));
    int index = 0;
    QList<QPointer<FilterComboBox>> combos;
    for (FilterComboBox* combo : window.findChildren<FilterComboBox*>())
        combos.append(combo);
    for (const QPointer<FilterComboBox>& combo : combos) {
        if (!combo || !combo->isVisible())
            continue;
        combo->showPopup();
        if (QWidget* popup = combo->popup())
            run.take(*popup, QStringLiteral("results-filter-%1").arg(++index));
        if (QWidget* popup = combo ? combo->popup() : nullptr)
            popup->hide();
    }
    if (auto* row = window.findChild<SearchDataPanel*>())
        row->filterButton()->click();
}

// The information panel beside the file list and the tips over lost-volume
// folders, as the results page shows them once files are found.
void takeResultsParts(Run& run)
{
    {
        RecoverFileInfoPanel panel;
        panel.resize(XApplication::scaledX(230), XApplication::scaledY(520));
        panel.setDocument(QVariant());
        run.take(panel, QStringLiteral("results-info-panel"));
    }
    for (const auto& kind : {qMakePair(17, QStringLiteral("names")), qMakePair(6, QStringLiteral("lost")),
                             qMakePair(9, QStringLiteral("unmounted")), qMakePair(11, QStringLiteral("unallocated"))}) {
        QWidget holder;
        const int width = XApplication::scaledX(640);
        auto* tip = new LostTipWidget(&holder);
        tip->setKind(quint8(kind.first));
        tip->setGeometry(0, 0, width, tip->heightForWidth(width));
        holder.resize(width, tip->height());
        run.take(holder, QStringLiteral("results-tip-%1").arg(kind.second));
    }
}

// The ends of scans and exports that are no disconnection: volumes that failed
// for a cause of their own, files without data (nothing written, no export
// folder), a full export disk named with what it took; and the preview of a
// file without data.
void takeFailureWords(Run& run, MainWindow& window, const QString& folder)
{
    const QString lines = VolumeFailureText::of(VolumeFailure::Damaged, QStringLiteral("CARD (sdb1)"), 4)
                          + QLatin1Char('\n')
                          + VolumeFailureText::of(VolumeFailure::Refused, QStringLiteral("System Disk (vda)"), 12);
    {
        ScanCompleteDialog dialog(3221225472ULL, 12345, QString(), &window);
        dialog.setFailures(lines);
        run.take(dialog, QStringLiteral("scan-complete-volume-failures"));
    }
    {
        RecoveryCompleteDialog dialog(QString(), &window, RecoveryCompleteDialog::Incomplete);
        dialog.setFailures(VolumeFailureText::of(VolumeFailure::Damaged, QStringLiteral("Data (sdc1)"), 3));
        run.take(dialog, QStringLiteral("recovery-complete-volume-failures"));
    }
    {
        // A disk gone and a volume failed for its own cause: each under its own.
        RecoveryCompleteDialog dialog(QStringLiteral("Samsung T7 (sdd1)"), &window, RecoveryCompleteDialog::Incomplete);
        dialog.setFailures(VolumeFailureText::of(VolumeFailure::Damaged, QStringLiteral("CARD (sdb1)"), 4));
        run.take(dialog, QStringLiteral("recovery-complete-mixed-failures"));
    }
    {
        // Files the export folder refused (swapped for a link while files were written).
        RecoveryCompleteDialog dialog(QString(), &window, RecoveryCompleteDialog::Incomplete);
        dialog.setFailures(RefusedFilesText::of(RecoveryFailureTable::Refusal::FolderChanged,
                                                QStringLiteral("/home/ann/Pictures/Ostrel_261214_221314"), 53));
        dialog.setWrittenCounts(16, 69);
        run.take(dialog, QStringLiteral("recovery-complete-refused-files"));
    }
    const QString unwritten = folder + QStringLiteral("/Ostrel_never_made");
    CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), unwritten, CuteSettings::Memory);
    {
        NotWholeFiles notWhole;
        for (int i = 0; i < 6; ++i)
            notWhole.append({QStringLiteral("CARD - 1/DCIM/DSC019%1.JPG").arg(30 + i), quint8(DataNone)});
        RecoveryCompleteDialog dialog(QString(), &window, RecoveryCompleteDialog::Incomplete, notWhole);
        run.take(dialog, QStringLiteral("recovery-complete-no-data"));
    }
    CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), folder, CuteSettings::Memory);
    QTimer::singleShot(300, [&run] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            run.take(*box, QStringLiteral("export-disk-full"));
            box->close();
        }
    });
    XMessageBox::information(&window, QString(), targetDiskFullText(folder, 1234), {QObject::tr("OK")}, 1);
    {
        NotSupportPreview preview;
        preview.resize(XApplication::scaledX(600), XApplication::scaledY(420));
        preview.setNoData(true);
        run.take(preview, QStringLiteral("preview-no-data"));
    }
}

// The found files in every data state, at the size of the results page's
// file view: the list with the state of each, the information panel beside it
// with each file that is not whole, and the completion dialog naming them.
void takeResultsFinds(Run& run, MainWindow& window, DocumentManager& manager)
{
    const QVector<DocumentInfo*> card = cardFinds(manager);
    const FileBrowserView* onPage = window.findChild<FileBrowserView*>();
    const QSize size = onPage ? onPage->size() : QSize(XApplication::scaledX(906), XApplication::scaledY(605));
    {
        FileBrowserView view(&manager);
        view.resize(size);
        view.setCurrentPath(QStringLiteral("sdb1/DCIM"));
        for (DocumentInfo* doc : card) {
            if (doc->dataState() == DataWhole)
                continue;
            view.setDocuments(card, QVariant::fromValue(doc));
            view.infoPanel()->setDocument(QVariant::fromValue(doc));
            run.take(view, QStringLiteral("results-browser-state-%1").arg(doc->dataState()));
        }
    }
    {
        // The tip under the list, laid out by the view as the page does.
        FileBrowserView view(&manager);
        view.resize(size);
        view.setCurrentPath(QStringLiteral("sdb1/DCIM"));
        view.setDocuments(card, QVariant());
        view.show();
        for (const auto& kind : {qMakePair(9, QStringLiteral("unmounted")), qMakePair(17, QStringLiteral("names"))}) {
            view.lostTip()->setKind(quint8(kind.first));
            processEventRounds(5);
            run.take(view, QStringLiteral("results-browser-tip-%1").arg(kind.second));
        }
    }
    {
        // The list alone, as wide as the page's beside the panel.
        MadeUpFileList files(QSize(size.width() - XApplication::scaledX(230 + 14 + 10 + 2 * 14), size.height()));
        files.model.setDocuments(card);
        run.take(files.list, QStringLiteral("results-list-data-states"));
    }
    {
        RecoveryCompleteDialog dialog(QString(), &window, RecoveryCompleteDialog::Incomplete, madeUpNotWholeFiles());
        run.take(dialog, QStringLiteral("recovery-complete-not-whole-files"));
    }
    {
        // Stopped: the files not whole by state and path, and what was written of those chosen.
        RecoveryCompleteDialog dialog(QString(), &window, RecoveryCompleteDialog::Stopped, madeUpNotWholeFiles());
        dialog.setWrittenCounts(1210, 4344);
        run.take(dialog, QStringLiteral("recovery-stopped-counts"));
    }
    for (DocumentInfo* doc : card) {
        if (doc->dataState() != DataNone)
            continue;
        // The preview of a file without data: no Recover to press.
        MediaPreviewDialog preview(&window);
        preview.setDocuments(card, doc);
        preview.show();
        for (int round = 0; round < 100 && preview.viewer()->currentPage() != preview.viewer()->notSupportedPage(); ++round)
            processEventRounds(5);
        run.take(preview, QStringLiteral("preview-no-data-dialog"));
        break;
    }
}

// The tooltip of a tile the user may not read and the refusal of its scan.
void takeNoAccess(Run& run, MainWindow& window)
{
    if (!DeviceAccessNotice::anyUnreadable(StorageDeviceManager::instance().diskList()))
        return;
    auto* page = window.findChild<HardDiskAndFolderSelectPage*>();
    if (!page)
        return;
    QAbstractItemView* list = page->listView();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (!index.data(DriveTileRoles::RecordRole).value<QDiskAndVolumeInfo>().isUnreadable)
            continue;
        list->setCurrentIndex(index);
        const QString tip = HardDiskAndFolderSelectDelegate::driveToolTip(
            index.data(DriveTileRoles::RecordRole).value<QDiskAndVolumeInfo>());
        QToolTip::showText(list->viewport()->mapToGlobal(list->visualRect(index).center()), tip, list);
        processEventRounds(5);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                run.take(*top, QStringLiteral("device-no-access-tooltip"));
        QToolTip::hideText();
        QTimer::singleShot(300, [&run] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                run.take(*box, QStringLiteral("device-no-access-message"));
                box->close();
            }
        });
        page->startScan();
        return;
    }
}

// The folder picker, Qt's own dialog, in the language chosen.
void takeFolderPicker(Run& run, MainWindow& window, const QString& folder)
{
    // A few folders, so its dates and types show in the language's words and numbers.
    const QString shown = folder + QStringLiteral("/picker");
    for (const char* name : {"DCIM", "Pictures", "Ostrel_261214_221314"})
        QDir().mkpath(shown + QLatin1Char('/') + QLatin1String(name));
    QTimer::singleShot(500, [&run] {
        if (auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            run.take(*picker, QStringLiteral("folder-picker"));
            picker->reject();
        }
    });
    QString chosen;
    WinFolderSelector().selectFolder(chosen, 1, shown, &window);
    QDir(shown).removeRecursively();
}

void takeDialogs(Run& run, MainWindow& window)
{
    {
        RefreshDiskDialog::setStartDelayMs(3600000);
        RefreshDiskDialog dialog(&window);
        run.take(dialog, QStringLiteral("refresh-disk"));
    }
    {
        NoLocalDiskDialog dialog(&window);
        run.take(dialog, QStringLiteral("no-local-disk"));
    }
    {
        NoSDCardDialog dialog(&window);
        run.take(dialog, QStringLiteral("no-sd-card-1"));
        dialog.stack()->setCurrentIndex(1);
        run.take(dialog, QStringLiteral("no-sd-card-2"));
    }
    {
        ScanCompleteDialog dialog(3221225472ULL, 12345, QStringLiteral("Data (sdc1)"), &window);
        run.take(dialog, QStringLiteral("scan-complete"));
    }
    {
        DataRecoveryDialog dialog(&window);
        dialog.setCurrentFile(QStringLiteral("sdb1/DCIM/Trip/IMG_0001.jpg"), 3, 12);
        dialog.setProgress(37);
        run.take(dialog, QStringLiteral("recovering"));
    }
    {
        DataReleaseWaitDialog dialog(&window);
        run.take(dialog, QStringLiteral("releasing"));
    }
    {
        MemoryWarningDialog dialog(&window);
        dialog.updateUsage(0, 7730941133LL, 8589934592LL, 90.0);
        run.take(dialog, QStringLiteral("memory-warning"));
    }
    for (const auto outcome : {RecoveryCompleteDialog::Succeeded, RecoveryCompleteDialog::Stopped,
                               RecoveryCompleteDialog::Incomplete}) {
        RecoveryCompleteDialog dialog(outcome == RecoveryCompleteDialog::Incomplete ? QStringLiteral("Data (sdc1)")
                                                                                    : QString(),
                                      &window, outcome);
        run.take(dialog, QStringLiteral("recovery-complete-%1").arg(int(outcome)));
    }
    {
        // Every data state's words in the list, and a count the language groups.
        NotWholeFiles notWhole;
        for (int i = 0; i < 1234; ++i)
            notWhole.append({QStringLiteral("CARD - 1/DCIM/IMG_%1.JPG").arg(i), quint8(1 + i % 3)});
        RecoveryCompleteDialog dialog(QString(), &window, RecoveryCompleteDialog::Incomplete, notWhole);
        run.take(dialog, QStringLiteral("recovery-complete-incomplete-files"));
    }
    {
        // Written files that stayed root's, counted in the language's numbers.
        RecoveryCompleteDialog dialog(QString(), &window, RecoveryCompleteDialog::Incomplete, {}, 1234);
        run.take(dialog, QStringLiteral("recovery-complete-not-handed-over"));
    }
    {
        SearchGuideDialog dialog(&window);
        run.take(dialog, QStringLiteral("search-guide"));
    }
    {
        AboutDialog dialog(&window);
        run.take(dialog, QStringLiteral("about"));
    }
    const QVariantMap newVersion{{"CheckResult", 1},
                                 {"Version", "1.4.0"},
                                 {"Size", "31.5 MB"},
                                 {"Release Date", "2026-11-20"},
                                 {"What's New", "Faster deep scans."},
                                 {"Download URL", "https://example.org/ostrel-1.4.0.tar.gz"}};
    const QList<QPair<QString, QVariantMap>> updates{{QStringLiteral("update-waiting"), {}},
                                                     {QStringLiteral("update-up-to-date"), {{"CheckResult", 0}}},
                                                     {QStringLiteral("update-failed"), {{"CheckResult", -1}}},
                                                     {QStringLiteral("update-new-version"), newVersion}};
    for (const auto& [name, result] : updates) {
        UpgradeDialog dialog(&window);
        dialog.setResult(result);
        run.take(dialog, name);
    }
}

} // namespace

int main(int argc, char** argv)
{
    ScratchHome scratch;
    XApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The main screens in every language"));
    parser.addHelpOption();
    const QCommandLineOption outOption("out", QStringLiteral("Write the PNGs into <folder>."), "folder");
    const QCommandLineOption listOption("list-only", QStringLiteral("List the texts cut short, end with code 0."));
    const QCommandLineOption languagesOption("languages", QStringLiteral("Only these, such as de-de,ja-jp."), "list");
    const QCommandLineOption listedOption("listed", QStringLiteral("The machine's own device listing."));
    const QCommandLineOption dialogsOption("dialogs", QStringLiteral("Only these dialogs, such as memory-warning."),
                                           "list");
    parser.addOptions({outOption, listOption, languagesOption, listedOption, dialogsOption});
    parser.process(app);
    if (!parser.isSet(outOption))
        parser.showHelp(2);
    const QString folder = parser.value(outOption);
    if (!QDir().mkpath(folder))
        return 1;
    const bool check = !parser.isSet(listOption);
    // OSTREL_I18N_LANGUAGES stands in for --languages (the sanitizer builds' tests take a few).
    const QString chosen = parser.isSet(languagesOption) ? parser.value(languagesOption)
                                                         : qEnvironmentVariable("OSTREL_I18N_LANGUAGES");
    const QStringList only = chosen.split(QLatin1Char(','), Qt::SkipEmptyParts);
    ShotWriter shots(folder);
    AppManager::instance()->initApplication();

    useMadeUpMachine("FAT32");
    {
        // An unmounted partition too: its tile is named by its label, and its
        // numbered name, the longest text of a tile, takes the line below.
        QVector<QDiskAndVolumeInfo> listed = StorageDeviceManager::instance().diskList();
        QDiskAndVolumeInfo unmounted = madeUpVolume("Unmounted Partition - 3", "3", "FAT32", 16.0, 0.0, 0, 3);
        unmounted.category = UnmountedPartitionCategory;
        unmounted.label = QStringLiteral("DATA");
        unmounted.freeBytesUnknown = true;
        unmounted.volumePath = QStringLiteral("/dev/nvme0n1p4");
        listed.append(unmounted);
        StorageDeviceManager::instance().setCachedList(listed);
    }
    if (parser.isSet(listedOption))
        StorageDeviceManager::instance().refreshDiskList();
    else
        // The made-up machine stays on screen: mounts and loop devices coming
        // and going on this machine meanwhile would reload the real one.
        DeviceNotifier::instance().blockSignals(true);

    // The completion dialogs offer the export folder only once it was made.
    CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), folder, CuteSettings::Memory);
    Run run(shots);
    const QStringList dialogs = parser.value(dialogsOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    run.setOnly(dialogs);
    DocumentManager finds;
    sendMadeUpFinds(finds);
    {
        MainWindow window;
        app.setMainWidget(&window);
        window.resize(XApplication::scaledX(1240), XApplication::scaledY(780));
        window.onLaunchFinished();
        for (const Language& language : languages) {
            if (!only.isEmpty() && !only.contains(QLatin1String(language.stem)))
                continue;
            if (!LanguageSettings::instance().setLanguage(language.code)) {
                std::fprintf(stderr, "cannot load %s\n", language.stem);
                return 1;
            }
            processEventRounds(5);
            run.setLanguage(language);
            if (!dialogs.isEmpty()) {
                takeDialogs(run, window);
                takeFailureWords(run, window, folder);
                continue;
            }
            ModuleManager::instance()->setCurrentModule(ModuleManager::StorageDevice);
            walk(run, window, StorageGuideManagement::instance(), QStringLiteral("device-tour"));
            run.take(window, QStringLiteral("device-page"));
            takeNoAccess(run, window);
            takeMenus(run, window);
            takeDialogs(run, window);
            takeFolderPicker(run, window, folder);
            takeResultsPage(run, window);
            takeResultsParts(run);
            takeResultsFinds(run, window, finds);
            takeFailureWords(run, window, folder);
        }
        app.setMainWidget(nullptr);
    }
    finds.shutdown();
    std::fprintf(stderr, "%d texts cut short\n", run.misfits());
    if (shots.failures())
        return 1;
    return check && run.misfits() ? 3 : 0;
}
