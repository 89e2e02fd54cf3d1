/*
 * Drives the export of recovered files from the results page. It picks and checks a destination
 * folder, pauses the scan, opens a progress dialog and hands the work to DocumentManager, then
 * reports the outcome. Each outside dependency goes through a ResultsExportHooks callback, and the
 * constructor fills any empty hook with a default singleton call. exportCheckedDocuments and
 * exportSingleDocument both go through prepareExport, which asks for a folder and checks that it
 * is writable, has room and is off the scanned disk. onFileRecoveryProgress,
 * onOverallRecoveryProgress and onRecoveryCompleted update the dialog held in dialog_ and clear it
 * at the end, while stopRequested_ carries a user stop from the close prompt to the completion
 * report.
 */
#include "ResultsExportFlow.h"

#include "AppEvent.h"
#include "AppManager.h"
#include "CuteSettings.h"
#include "DataRecoveryDialog.h"
#include "DocumentInfo.h"
#include "DocumentManager.h"
#include "ExportFolderProbe.h"
#include "ExportFolderSuggestion.h"
#include "GaService.h"
#include "ProgramUser.h"
#include "RecoveryCompletionHandler.h"
#include "SizeText.h"
#include "StorageDeviceManager.h"
#include "ThreadHandOver.h"
#include "WinFolderSelector.h"
#include "XMessageBox.h"
#include "spdlog_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLocale>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Wraps a name in blue font markup for message boxes, escaping it first so characters such as < or
// & in a path cannot break the HTML.
QString coloured(const QString& plainName)
{
    return QStringLiteral("<font color=\"#2563EB\">%1</font>").arg(plainName.toHtmlEscaped());
}

}

// Each missing hook gets a default. Most call the StorageDataRecoverMgr or DocumentManager
// singletons, the display mode defaults to 1, and search results default to not shown. The bridge
// pointer is captured by value, so the defaults keep using the instance fetched here.
ResultsExportFlow::ResultsExportFlow(QWidget* page, ResultsExportHooks hooks)
    : QObject(page), page_(page), hooks_(std::move(hooks))
{
    auto* bridge = StorageDataRecoverMgr::instance();
    if (!hooks_.viewDisplayMode)
        hooks_.viewDisplayMode = [] { return 1; };
    if (!hooks_.searchResultsShown)
        hooks_.searchResultsShown = [] { return false; };
    if (!hooks_.pickerOwner)
        hooks_.pickerOwner = [] { return static_cast<QWidget*>(nullptr); };
    if (!hooks_.scanTarget)
        hooks_.scanTarget = [bridge] { return bridge->currentScanTarget(); };
    if (!hooks_.scannedVolumes)
        hooks_.scannedVolumes = [bridge] { return bridge->diskVolumeHash(); };
    if (!hooks_.deviceType)
        hooks_.deviceType = [bridge] { return bridge->currentDeviceType(); };
    if (!hooks_.scanState)
        hooks_.scanState = [] { return DocumentManager::instance()->state(); };
    if (!hooks_.pauseScan)
        hooks_.pauseScan = [bridge] { bridge->pauseScan(); };
    if (!hooks_.stopRecovery)
        hooks_.stopRecovery = [bridge] { bridge->stopRecovery(); };
    if (!hooks_.checkedTotals) {
        hooks_.checkedTotals = [](bool search) {
            auto* documents = DocumentManager::instance();
            return search ? documents->searchSelectedSizeAndCount() : documents->selectedSizeAndCount();
        };
    }
    if (!hooks_.checkAll)
        hooks_.checkAll = [](int mode) { DocumentManager::instance()->selectionDocumentNodeState(Qt::Checked, mode); };
    if (!hooks_.exportChecked) {
        hooks_.exportChecked = [](const QString& folder, bool onlySearch) {
            DocumentManager::instance()->exportAllDocumentsToDisk(folder, onlySearch);
        };
    }
    if (!hooks_.exportOne) {
        hooks_.exportOne = [](const QString& folder, DocumentInfo* document) {
            DocumentManager::instance()->exportSingleDocumentToDisk(folder, document);
        };
    }
    if (!hooks_.chooseFolder) {
        hooks_.chooseFolder = [](QWidget* owner, const QString& start) {
            QString chosen;
            WinFolderSelector().selectFolder(chosen, 0, start, owner);
            return chosen;
        };
    }
    if (!hooks_.freeBytes)
        hooks_.freeBytes = [](const QString& folder) { return userFreeBytes(folder); };
    // The page comes with its scan: what the scan reads is known while its image is where it was.
    scannedDisk();
}

// dialog_ is null once completion has cleared it, and deleting null does nothing.
ResultsExportFlow::~ResultsExportFlow()
{
    delete dialog_.data();
}

DataRecoveryDialog* ResultsExportFlow::recoveryDialog() const
{
    return dialog_.data();
}

// Builds a timestamped subfolder path under the chosen folder, formatting yyMMdd_hhmmss in an
// English locale. cleanPath tidies the join, so a folder given as /out/ yields /out/ followed by
// the prefix and stamp, with no double slash.
QString ResultsExportFlow::exportFolderFor(const QString& folder, const QDateTime& when)
{
    // English digits whatever the user's language.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QDir::cleanPath(QStringLiteral("%1/Ostrel_%2").arg(folder, english.toString(when, QStringLiteral("yyMMdd_hhmmss"))));
}

// Prefers the widget registered with AppManager under 0 as the dialog parent, then the page's
// top-level window, or null when there is no page.
QWidget* ResultsExportFlow::mainWindow() const
{
    if (QWidget* registered = AppManager::instance()->registeredWidget(0))
        return registered;
    return page_ ? page_->window() : nullptr;
}

// Analytics category: any non-zero device type counts as SD recovery.
QString ResultsExportFlow::category() const
{
    return hooks_.deviceType() != 0 ? QStringLiteral("SDRecovery") : QStringLiteral("DiskRecovery");
}

// A null value is sent as an invalid QVariant, while an empty but non-null string is still sent as
// a value.
void ResultsExportFlow::sendEvent(const QString& category, const QString& action, const QString& label,
                                  const QString& value) const
{
    sendGaEvent(category, action, label, value.isNull() ? QVariant() : QVariant(value));
}

void ResultsExportFlow::sendEnoughSpaceEvents(const QString& sizeText) const
{
    sendEvent(QStringLiteral("ScanInformation"), QStringLiteral("EnoughSpace"), QStringLiteral("Label1"),
              QStringLiteral("Enough"));
    sendEvent(QStringLiteral("ScanInformation"), QStringLiteral("EnoughSpace"), QStringLiteral("Label2"), sizeText);
}

// Posted at high priority, so it is delivered later through the event queue; with no registered
// widget the event is dropped.
void ResultsExportFlow::postAppEvent(int flags) const
{
    const auto manager = AppManager::instance();
    if (QWidget* receiver = manager->registeredWidget(0))
        manager->postEvent(receiver, new AppEvent(flags), Qt::HighEventPriority);
}

// An image renamed or moved since the scan began no longer stats by the path
// the scan knows it by: the keys it had then still count, for the same scan.
ScannedDisk ResultsExportFlow::scannedDisk() const
{
    // The scan's identity is its volume letter plus each disk name and volume path, sorted and
    // joined with NUL characters so the hash's order does not matter. When the identity matches
    // the last one seen, the keys remembered then are added to those found now. Keys are
    // remembered only when some were found. For example, a first call finding keys {a, b} and a
    // later one finding none for the same identity still returns {a, b}.
    const ScanTargetInfo target = hooks_.scanTarget();
    const DiskVolumeHash volumes = hooks_.scannedVolumes();
    ScannedDisk scanned = scannedDiskOf(target, volumes);
    QStringList sources{target.volumeLetter};
    for (const QDiskAndVolumeInfo& record : volumes)
        sources << record.diskName << record.volumePath;
    std::sort(sources.begin(), sources.end());
    const QString identity = sources.join(QChar(0));
    if (identity == knownScan_)
        scanned.keys.unite(knownKeys_);
    if (!scanned.keys.isEmpty()) {
        knownScan_ = identity;
        knownKeys_ = scanned.keys;
    }
    return scanned;
}

// The 4 bit of the display mode selects the search selection's totals instead of the tree's. With
// nothing checked, the user is offered to check everything and the export stops there. Otherwise
// the dialog opens before the export is started and the analytics events are sent.
void ResultsExportFlow::exportCheckedDocuments()
{
    const QString cat = category();
    sendEvent(cat, QStringLiteral("Recover"));
    if (hooks_.searchResultsShown())
        sendEvent(QStringLiteral("SearchFilter"), QStringLiteral("SearchRecovery"));
    const int mode = hooks_.viewDisplayMode();
    const bool search = (mode & 4) != 0;
    const auto [bytes, count] = hooks_.checkedTotals(search);
    if (count == 0) {
        showNoSelectionPrompt(mode);
        return;
    }
    const QString target = prepareExport(bytes, false, nullptr);
    if (target.isEmpty())
        return;
    chosenFiles_ = count;
    openDataRecoveryDialog(QString(), 0, count);
    const QString sizeText = formatFileSize(bytes, 2, true);
    sendEvent(cat, QStringLiteral("ExportStart"));
    sendEnoughSpaceEvents(sizeText);
    hooks_.exportChecked(target, search);
}

// A negative size is clamped to zero before the space check. The dialog opens with mode 1 and a
// count of one for this file.
void ResultsExportFlow::exportSingleDocument(DocumentInfo* document)
{
    if (!document)
        return;
    const quint64 bytes = quint64(std::max<qint64>(document->size, 0));
    const QString name = DocumentInfo::filePath(document);
    const QString target = prepareExport(bytes, true, document);
    if (target.isEmpty())
        return;
    chosenFiles_ = 1;
    openDataRecoveryDialog(name, 1, 1);
    const QString sizeText = formatFileSizeCached(bytes, 2, true);
    sendEnoughSpaceEvents(sizeText);
    hooks_.exportOne(target, document);
}

// Returns the timestamped export folder, or an empty string when the user cancels or a check
// fails. The scan is paused only while scanState is below 3. The target is kept in memory-only
// settings, where surveyStartFolder reads it back to suggest its parent next time. stopRequested_
// is reset for the new export.
QString ResultsExportFlow::prepareExport(quint64 bytes, bool singleFile, DocumentInfo* document)
{
    const QString folder = selectExportDirectory();
    if (folder.isEmpty() || !checkExportDirectory(folder, bytes, singleFile, document))
        return QString();
    if (hooks_.scanState() < 3)
        hooks_.pauseScan();
    const QString target = exportFolderFor(folder, QDateTime::currentDateTime());
    CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), target, CuteSettings::Memory);
    stopRequested_ = false;
    return target;
}

// Answer 1, the first button, checks every node in the given display mode; the export is not
// restarted afterwards.
void ResultsExportFlow::showNoSelectionPrompt(int viewDisplayMode)
{
    const int answer = XMessageBox::information(mainWindow(), QString(), tr("Please select the files you want to recover."),
                                                {tr("Select All"), tr("Select Now")}, 2);
    if (answer == 1)
        hooks_.checkAll(viewDisplayMode);
}

// Inputs are gathered on the GUI thread, then exportStartFolder runs on a worker through
// ThreadHandOver while a local event loop keeps the GUI responsive. The shared_ptr lets the worker
// lambda keep the survey alive on its own. The loop runs only if the task has not finished yet,
// and waitForFinished ensures the worker has stored the result before it is read.
QString ResultsExportFlow::surveyStartFolder() const
{
    // The hand-over goes through a mutex of our own: Qt's result store locks
    // inside Qt, where ThreadSanitizer cannot see it.
    struct Survey {
        std::mutex mutex;
        ScannedDisk scanned;
        QString lastChosen;
        QString home;
        QString result;
    };
    auto survey = std::make_shared<Survey>();
    {
        std::lock_guard lock(survey->mutex);
        survey->scanned = scannedDisk();
        // The last export folder lies inside the folder the user chose then.
        const QString lastExport =
            CuteSettings::instance().value(QStringLiteral("exportExistingDirectory"), QString(), CuteSettings::Memory)
                .toString();
        if (!lastExport.isEmpty())
            survey->lastChosen = QFileInfo(lastExport).absolutePath();
        survey->home = programUserHome();
    }
    // The survey may wait on slow or hung mounts: the GUI keeps painting meanwhile.
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(ThreadHandOver::Run([survey] {
        ScannedDisk scanned;
        QString lastChosen, home;
        {
            std::lock_guard lock(survey->mutex);
            scanned = survey->scanned;
            lastChosen = survey->lastChosen;
            home = survey->home;
        }
        const QString result = exportStartFolder(lastChosen, home, scanned);
        std::lock_guard lock(survey->mutex);
        survey->result = result;
    }));
    if (!watcher.isFinished())
        loop.exec();
    watcher.waitForFinished();
    std::lock_guard lock(survey->mutex);
    return survey->result;
}

// Loops until the user picks a writable folder or gives up. In each round the shade and busy
// indicator show during the survey, the busy indicator hides before the picker, and the shade
// hides after it. A result of 0 from createErrorIn accepts the folder. Any other error is
// explained, and answer 1 (Select Another Location) reopens the picker, while any other answer
// returns empty.
QString ResultsExportFlow::selectExportDirectory()
{
    for (;;) {
        sendEvent(category(), QStringLiteral("SelectPath"));
        postAppEvent(AppEvent::ShowShade | AppEvent::ShowBusy);
        const QString suggestion = surveyStartFolder();
        postAppEvent(AppEvent::HideBusy);

        QWidget* owner = hooks_.pickerOwner();
        const QString chosen = hooks_.chooseFolder(owner ? owner : mainWindow(), suggestion);
        postAppEvent(AppEvent::HideShade);
        if (chosen.isEmpty())
            return QString();
        const int error = createErrorIn(chosen);
        if (error == 0)
            return chosen;

        sendEvent(category(), QStringLiteral("ExportError"), QStringLiteral("error3"));
        const QString text = unwritableFolderText(chosen, error);
        const int answer = XMessageBox::information(mainWindow(), QString(), text,
                                                    {tr("Select Another Location"), tr("Cancel")}, 2, true);
        if (answer != 1)
            return QString();
    }
}

// Maps the error number to a message: read-only, permission and no-space errors get their own
// text, and anything else shows the strerror text, escaped for HTML.
QString ResultsExportFlow::unwritableFolderText(const QString& folder, int error)
{
    const QString shown = coloured(QDir::toNativeSeparators(folder));
    switch (error) {
    case EROFS:
        return tr("%1 is on a read-only file system. Please select another location to save the data.").arg(shown);
    case EACCES:
    case EPERM:
        return tr("You have no permission to write to %1. Please select another location to save the data.").arg(shown);
    case ENOSPC:
    case EDQUOT:
        return noSpaceText(folder);
    default:
        return tr("Files cannot be created in %1 (%2). Please select another location to save the data.")
            .arg(shown, QString::fromLocal8Bit(std::strerror(error)).toHtmlEscaped());
    }
}

QString ResultsExportFlow::noSpaceText(const QString& folder)
{
    return tr("There is not enough free space in %1. Please free space there and try again, or select another "
              "location to save the data.")
        .arg(coloured(QDir::toNativeSeparators(folder)));
}

// With enough space, a folder outside the scanned disk passes at once, while one on the scanned
// disk needs Save Anyway. Without enough space, the user sees the available and selected sizes.
// Choosing another location restarts the whole export request, and this call still returns false,
// so only the restarted request goes on.
bool ResultsExportFlow::checkExportDirectory(const QString& folder, quint64 bytesNeeded, bool singleFile,
                                             DocumentInfo* document)
{
    const quint64 available = hooks_.freeBytes(folder);
    // Equal sizes pass: needing exactly the bytes available is enough.
    if (bytesNeeded <= available) {
        if (isOutsideScannedDisk(folder))
            return true;
        const QString name = StorageDeviceManager::instance().driveDisplayName(folder);
        sendEvent(category(), QStringLiteral("ExportError"), QStringLiteral("error2"));
        const QString text = tr("Saving data to %1 (where the data is lost) will overwrite the data and lead to data "
                                "loss permanently.")
                                 .arg(coloured(name));
        const int answer =
            XMessageBox::information(mainWindow(), QString(), text, {tr("Save Anyway"), tr("Cancel")}, 2, true);
        if (answer != 1)
            return false;
        sendEvent(category(), QStringLiteral("SaveSameDisk"));
        return true;
    }

    sendEvent(category(), QStringLiteral("ExportError"), QStringLiteral("error1"));
    // The folder's own file system: a small tmpfs or a quota says so, not the disk below.
    const QString firstLine = noSpaceText(folder);
    const QString secondLine =
        QStringLiteral("<font color=\"#64748B\">%1<br>%2</font>")
            .arg(tr("%1: %2 available")
                     .arg(QDir::toNativeSeparators(folder).toHtmlEscaped(), formatFileSize(available, 2, true)),
                 tr("Selected: %1").arg(formatFileSize(bytesNeeded, 2, true)));
    const int answer = XMessageBox::information(mainWindow(), QString(), QStringLiteral("%1<br>%2").arg(firstLine, secondLine),
                                                {tr("Select Another Location"), tr("Cancel")}, 2, true);
    sendEvent(QStringLiteral("ScanInformation"), QStringLiteral("EnoughSpace"), QStringLiteral("Label1"),
              QStringLiteral("NotEnough"));
    if (answer == 1) {
        // Another location for the same request: the one file again, or the checked files.
        if (singleFile)
            exportSingleDocument(document);
        else
            exportCheckedDocuments();
    }
    return false;
}

bool ResultsExportFlow::isOutsideScannedDisk(const QString& folder) const
{
    return ::isOutsideScannedDisk(folder, scannedDisk());
}

// Replaces dialog_ with a new modal dialog whose close requests are intercepted and routed to
// onDataRecoveryTryClosed. It is centred over the parent only if its frame geometry is not empty.
void ResultsExportFlow::openDataRecoveryDialog(const QString& name, int mode, qulonglong totalCount)
{
    QWidget* parent = mainWindow();
    auto* dialog = new DataRecoveryDialog(parent);
    dialog_ = dialog;
    connect(dialog, &XDialog::tryClosed, this, &ResultsExportFlow::onDataRecoveryTryClosed);
    dialog->setModal(true);
    dialog->setCloseIntercepted(true);
    dialog->setCurrentFile(name, mode, totalCount);
    dialog->setProgress(0);
    if (parent && !dialog->frameGeometry().isEmpty())
        dialog->move(parent->frameGeometry().center() - dialog->rect().center());
    dialog->show();
}

// Only answer 1, the Stop button, records the stop, so onRecoveryCompleted can report the export
// as stopped.
void ResultsExportFlow::onDataRecoveryTryClosed()
{
    const int answer = XMessageBox::information(mainWindow(), QString(), tr("Are you sure to stop recovery?"),
                                                {tr("Stop"), tr("Cancel")}, 2);
    // The export may have ended while the question was open: nothing left to stop.
    if (answer != 1 || !dialog_)
        return;
    stopRequested_ = true;
    hooks_.stopRecovery();
    sendEvent(category(), QStringLiteral("ExportStop"));
}

// Progress that arrives after the dialog has been cleared is ignored.
void ResultsExportFlow::onFileRecoveryProgress(const QString& filePath, qulonglong recoveredCount, qulonglong totalCount)
{
    if (dialog_)
        dialog_->setCurrentFile(filePath, int(recoveredCount), totalCount);
}

void ResultsExportFlow::onOverallRecoveryProgress(int progressPercent)
{
    if (dialog_)
        dialog_->setProgress(progressPercent);
}

// Takes the not-whole-file hand-over from DocumentManager, then closes the dialog, schedules its
// deletion and clears dialog_ so late progress is ignored. The stop flag is read and reset before
// the report, and the analytics event is sent only when handleRecoveryCompletion returns a value.
void ResultsExportFlow::onRecoveryCompleted(int errorType, const QString& description, int totalErrorCount,
                                            const NotWholeFiles& notWhole, int notHandedOver,
                                            qulonglong writtenFiles)
{
    ThreadHandOver::Take(&DocumentManager::notWholeHandOver);
    if (dialog_) {
        dialog_->setProgress(100);
        dialog_->closeLater(1);
        dialog_->deleteLater();
        dialog_.clear();
    }
    const bool stopped = stopRequested_;
    stopRequested_ = false;
    const std::optional<bool> success =
        handleRecoveryCompletion(mainWindow(), errorType, description, totalErrorCount, stopped, notWhole,
                                 notHandedOver, writtenFiles, chosenFiles_);
    if (!success)
        return;
    sendEvent(category(), *success ? QStringLiteral("ExportSucc") : QStringLiteral("ExportFail"));
}
