/*
 * Turns the errorType of a finished scan or export into one handler, runs it once and returns its
 * isSuccess. Export completions end in the blocking RecoveryCompleteDialog or a plain message.
 * Scan completions end in a ScanCompleteDialog that is shown without blocking and deleted on
 * close, or a message. splitDescription divides a failure description into lost disk names and
 * other failure lines, which feed each dialog's disk and failure labels.
 */
#include "RecoveryCompletionHandler.h"

#include "RecoveryCompleteDialog.h"
#include "ScanCompleteDialog.h"
#include "XMessageBox.h"

#include "DisplayLocale.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void showMessage(QWidget* parent, const QString& text)
{
    XMessageBox::information(parent, QString(), text, {QCoreApplication::translate("RecoveryCompletionHandler", "OK")}, 1);
}

// A description of lost disks: their names on the first line, then a line for
// each volume that failed for another cause. Of other failures only: those lines.
struct FailedVolumes {
    QString goneNames;
    QString otherLines;
};

// Without lost disks, the whole description is failure lines. Otherwise the text before the first
// newline is the names. For example, "sdb, sdc\nvol1: read error" gives "sdb, sdc" and "vol1: read
// error"; with no newline it is all names.
FailedVolumes splitDescription(const QString& description, bool anyGone)
{
    if (!anyGone)
        return {QString(), description};
    const int end = description.indexOf(QLatin1Char('\n'));
    return end < 0 ? FailedVolumes{description, QString()}
                   : FailedVolumes{description.left(end), description.mid(end + 1)};
}

void runRecoveryCompleteDialog(QWidget* parent, const FailedVolumes& failed, RecoveryCompleteDialog::Outcome outcome,
                               const NotWholeFiles& notWhole = {}, int notHandedOver = 0, ExportCounts counts = {})
{
    // The dialog lives on the stack and exec blocks until it closes.
    RecoveryCompleteDialog dialog(failed.goneNames, parent, outcome, notWhole, notHandedOver);
    dialog.setFailures(failed.otherLines);
    dialog.setWrittenCounts(counts.written, counts.chosen);
    dialog.setModal(true);
    dialog.exec();
}

void showScanCompleteDialog(QWidget* parent, quint64 totalBytes, quint64 fileCount, const FailedVolumes& failed)
{
    // A heap dialog deleted on close, because show returns at once and the function ends before
    // the user answers.
    auto* dialog = new ScanCompleteDialog(totalBytes, fileCount, failed.goneNames, parent);
    dialog->setFailures(failed.otherLines);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->show();
}

}

QString sourceDiskDisconnectedText()
{
    return QCoreApplication::translate("RecoveryCompletionHandler", "The scanned disk has been disconnected. Please reconnect the disk and scan the data again.");
}

QString targetDiskDisconnectedText()
{
    return QCoreApplication::translate("RecoveryCompletionHandler", "The export disk has been disconnected. Please export the data again.");
}

QString targetDiskFullText()
{
    return QCoreApplication::translate("RecoveryCompletionHandler", "The export disk is full. Please free some space on it or choose another location, then export the data again.");
}

QString targetDiskFullText(const QString& folder, quint64 writtenFiles)
{
    return QCoreApplication::translate("RecoveryCompletionHandler",
                                       "The export disk filled up: %1 files were written to %2 before it was full. "
                                       "Please free some space on it or choose another location, then export the "
                                       "files that are missing again.")
        .arg(formatCount(writtenFiles), QDir::toNativeSeparators(folder));
}

void SuccessHandler<>::handle(bool isRecovery)
{
    // A scan never reaches this handler's dialog.
    if (!isRecovery)
        return;
    // Stopped wins over every other case. Files that are not whole or left with root make the
    // result Incomplete even without a failed file.
    const auto outcome = stopped_                                   ? RecoveryCompleteDialog::Stopped
                         : !notWhole_.isEmpty() || notHandedOver_ > 0 ? RecoveryCompleteDialog::Incomplete
                                                                      : RecoveryCompleteDialog::Succeeded;
    runRecoveryCompleteDialog(parent_, {}, outcome, notWhole_, notHandedOver_, counts_);
}

void SuccessHandler<const quint64&, const quint64&>::handle(bool isRecovery, const quint64& totalBytes,
                                                            const quint64& fileCount)
{
    if (isRecovery)
        runRecoveryCompleteDialog(parent_, {}, RecoveryCompleteDialog::Succeeded);
    else
        showScanCompleteDialog(parent_, totalBytes, fileCount, {});
}

void SourceDiskErrorHandler<const int&, const QString&>::handle(bool isRecovery, const int& totalErrorCount,
                                                                const QString& description)
{
    if (!isRecovery)
        return;
    const FailedVolumes failed = splitDescription(description, anyGone_);
    // A lone lost disk with nothing else to report gets a plain message. Any more errors, files
    // that are not whole or files left with root need the full dialog.
    if (anyGone_ && totalErrorCount == 1 && notWhole_.isEmpty() && notHandedOver_ == 0)
        showMessage(parent_, sourceDiskDisconnectedText());
    else
        runRecoveryCompleteDialog(parent_, failed, RecoveryCompleteDialog::Incomplete, notWhole_, notHandedOver_,
                                  counts_);
}

void SourceDiskErrorHandler<const int&, const QString&, const quint64&, const quint64&>::handle(
    bool isRecovery, const int& totalErrorCount, const QString& description, const quint64& totalBytes,
    const quint64& fileCount)
{
    // An export call does nothing here.
    if (isRecovery)
        return;
    if (anyGone_ && totalErrorCount == 1)
        showMessage(parent_, sourceDiskDisconnectedText());
    else
        showScanCompleteDialog(parent_, totalBytes, fileCount, splitDescription(description, anyGone_));
}

void TargetDiskErrorHandler<const QString&, const int&>::handle(bool isRecovery, const QString& description,
                                                                const int& totalErrorCount)
{
    // The arguments are ignored; the text depends only on full_, the export folder and the
    // handler's counts.
    Q_UNUSED(isRecovery)
    Q_UNUSED(description)
    Q_UNUSED(totalErrorCount)
    const QString folder = RecoveryCompleteDialog::exportFolder();
    // A disconnected disk gets its own text. A full disk names the folder and the count written
    // only when a folder is set.
    QString text = !full_ ? targetDiskDisconnectedText()
                   : folder.isEmpty() ? targetDiskFullText()
                                      : targetDiskFullText(folder, writtenFiles_);
    if (notHandedOver_ > 0)
        text += QStringLiteral("\n\n") + RecoveryCompleteDialog::notHandedOverText(notHandedOver_);
    showMessage(parent_, text);
}

std::optional<bool> handleRecoveryCompletion(QWidget* parent, int errorType, const QString& description,
                                             int totalErrorCount, bool stopped, const NotWholeFiles& notWhole,
                                             int notHandedOver, quint64 writtenFiles, quint64 chosenFiles)
{
    const ExportCounts counts{writtenFiles, chosenFiles};
    switch (errorType) {
    // Success or Stop both go through SuccessHandler, whose isSuccess is false after a stop.
    case 0: {
        SuccessHandler<> handler(parent, stopped, notWhole, notHandedOver, counts);
        handler.handle(true);
        return handler.isSuccess();
    }
    case 1:
    case 4:
    // Only errorType 1 means a disk was lost. For 4 and 5 the whole description is failure lines.
    case 5: {
        // 5: files the export folder refused; like 4, a line each and no lost disk.
        SourceDiskErrorHandler<const int&, const QString&> handler(parent, notWhole, notHandedOver, errorType == 1,
                                                                   counts);
        handler.handle(true, totalErrorCount, description);
        return handler.isSuccess();
    }
    case 2:
    case 3: {
        // Only errorType 3 marks the disk as full; 2 gives the disconnected text.
        TargetDiskErrorHandler<const QString&, const int&> handler(parent, errorType == 3, notHandedOver,
                                                                   writtenFiles);
        handler.handle(true, description, totalErrorCount);
        return handler.isSuccess();
    }
    default:
        // The caller shows no dialog for an unknown errorType.
        return std::nullopt;
    }
}

std::optional<bool> handleScanCompletion(QWidget* parent, int errorType, const QString& description,
                                         int totalErrorCount, quint64 totalBytes, quint64 fileCount)
{
    switch (errorType) {
    case 0: {
        SuccessHandler<const quint64&, const quint64&> handler(parent);
        handler.handle(false, totalBytes, fileCount);
        return handler.isSuccess();
    }
    case 1:
    case 4: {
        SourceDiskErrorHandler<const int&, const QString&, const quint64&, const quint64&> handler(parent,
                                                                                                    errorType == 1);
        handler.handle(false, totalErrorCount, description, totalBytes, fileCount);
        return handler.isSuccess();
    }
    case 2: {
        // With the defaults, full is false and nothing is counted, so a scan gets the export-disk
        // disconnected message.
        TargetDiskErrorHandler<const QString&, const int&> handler(parent);
        handler.handle(false, description, totalErrorCount);
        return handler.isSuccess();
    }
    default:
        return std::nullopt;
    }
}
