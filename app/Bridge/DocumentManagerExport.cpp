// Export: every checked file of a view, or one picked file, handed to the engine
// below the chosen folder (a view's files by a few writers at once), with one
// honest outcome at the end.
#include "DataRecoveryRequest.h"
#include "DocumentManagerPrivate.h"
#include "ExportWriters.h"
#include "NodeTypeCode.h"
#include "ProgramUser.h"
#include "RecoveryFailureTable.h"
#include "RefusedFilesText.h"
#include "SourceDevicePresence.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"
#include "ThreadHandOver.h"
#include "VolumeFailure.h"

#include "spdlog_qt.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <algorithm>
#include <vector>

namespace {

bool isVolumeFolderCode(quint16 code)
{
    return (code >= SystemVolume && code <= ExternalLostPartition)
           || (code >= UnmountedPartition && code <= ExternalUnallocatedPartition);
}

// The engine drops "." and ".." components; a found file or folder so named
// would lose its place (a file "..": written as its own parent). They keep a
// visible, harmless name instead.
QString keepDotNames(const QString& path)
{
    if (!path.contains(QLatin1String("/.")) && !path.startsWith(QLatin1Char('.')))
        return path;
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            part.prepend(QLatin1Char('_'));
    }
    return parts.join(QLatin1Char('/'));
}

} // namespace

// The path below the export folder: the record's display path without the
// volume display folder a whole-disk scan inserts at position 1. That folder is
// known by its node, never by a name pattern: a real folder "Trip (E:)" stays.
// Callers hold treeLock.
QString DocumentManagerPrivate::exportPathOf(const DocumentInfo* record, const QString& display) const
{
    return keepDotNames(exportDisplayPathOf(record, display));
}

QString DocumentManagerPrivate::exportDisplayPathOf(const DocumentInfo* record, const QString& display) const
{
    if (scanTargetCode != LocalDisk && scanTargetCode != ExternalDisk)
        return display;
    const QByteArray bytes(record->pathData(), record->pathBytes());
    const int first = bytes.indexOf('/');
    const int second = first < 0 ? -1 : bytes.indexOf('/', first + 1);
    if (second < 0)
        return display;
    const FileTreeNode* node = lookup(folderIndex, bytes.constData(), second);
    if (!node || !isVolumeFolderCode(node->record->typeCode))
        return display;
    return QString::fromUtf8(bytes.left(first + 1) + bytes.mid(second + 1));
}

// Pointer comparisons only: a freed record must not be read. Callers hold treeLock.
bool DocumentManagerPrivate::holdsFileRecord(const DocumentInfo* record) const
{
    if (!record)
        return false;
    for (const FileTreeNode* node : typeIndex) {
        if (std::find(node->entries.cbegin(), node->entries.cend(), record) != node->entries.cend())
            return true;
    }
    return false;
}

int DocumentManagerPrivate::recoverOne(const QString& folder, const DataRecoveryRequest& request)
{
    DocumentManager::RecoverFunction recover;
    {
        std::lock_guard lock(hooksMutex);
        recover = recoverFunction;
    }
    if (recover)
        return recover(folder, request.info);
    return StorageDataRecoverMgr::instance()->recoverData(folder, request.info);
}

int DocumentManagerPrivate::exportWriterCount()
{
    std::lock_guard lock(hooksMutex);
    return exportWriters > 0 ? exportWriters : ExportWriters::defaultCount();
}

// A lost target names the volumes it cut short. Otherwise each volume is told
// under its own cause, as a scan tells them: the lost disks by name on the first
// line, then a line for each other volume with its cause, then the files the
// export folder refused, with the folder.
QString DocumentManagerPrivate::failedVolumeNamesOf(const RecoveryFailureTable& table, const QString& folder)
{
    DocumentManager::VolumeNameResolver resolver;
    {
        std::lock_guard lock(hooksMutex);
        resolver = volumeNameResolver;
    }
    const int errorType = table.errorType();
    const bool targetLost = errorType == DocumentManager::TargetDiskError || errorType == DocumentManager::TargetDiskFull;
    QStringList gone;
    QStringList lines;
    for (const auto& [key, code] : table.codes()) {
        QString name;
        if (resolver) {
            name = resolver(key, QString());
        } else if (const auto volume = StorageDataRecoverMgr::instance()->diskInfo(key)) {
            name = translateDisplayName(volume->displayName);
        }
        const VolumeFailure cause = table.sourceGone(key) ? VolumeFailure::Gone : volumeFailureOf(code, std::nullopt);
        if (targetLost || cause == VolumeFailure::Gone) {
            if (!name.isEmpty())
                gone.append(name);
        } else {
            lines.append(VolumeFailureText::of(cause, name, code));
        }
    }
    if (targetLost)
        return failedVolumesText(true, gone, {});
    lines.append(RefusedFilesText::linesOf(table, folder));
    return failedVolumesText(errorType == DocumentManager::SourceDiskError, gone, lines);
}

// A read error (7) says the disk is gone only when it is: it no longer opens, or
// its size changed. A volume the bridge no longer knows cannot be checked.
bool DocumentManagerPrivate::sourceGone(quint64 volumeKey)
{
    return sourcePresence(volumeKey) == SourcePresence::Gone;
}

std::optional<SourcePresence> DocumentManagerPrivate::sourcePresence(quint64 volumeKey)
{
    DocumentManager::SourceGoneCheck check;
    {
        std::lock_guard lock(hooksMutex);
        check = sourceGoneCheck;
    }
    if (check)
        return check(volumeKey) ? SourcePresence::Gone : SourcePresence::Present;
    const auto volume = StorageDataRecoverMgr::instance()->diskInfo(volumeKey);
    if (!volume)
        return std::nullopt;
    // The device opens as the program, not as the user the writer writes for.
    const auto ownAccess = programOwnAccess();
    return sourceDevicePresence(volume->diskName, volume->deviceSize);
}

int DocumentManagerPrivate::notUsersEntries(const QString& folder)
{
    DocumentManager::OwnerHandOver count;
    {
        std::lock_guard lock(hooksMutex);
        count = ownerHandOver;
    }
    return count ? count(folder) : notProgramUsers(folder);
}

bool DocumentManagerPrivate::writeAsUser(std::shared_ptr<void>* identity)
{
    try {
        *identity = writeAsProgramUser();
        return true;
    } catch (const std::exception& e) {
        logError(QStringLiteral("export: the writer cannot take the user's ids (%1): it writes nothing")
                     .arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

bool DocumentManagerPrivate::refuseItem(const ExportItem& item, ExportOutcome& outcome)
{
    std::lock_guard lock(outcome.mutex);
    outcome.table.noteRefused(RecoveryFailureTable::Refusal::NoUserIds);
    return true;
}

void DocumentManagerPrivate::beginExport(quint64 totalBytes)
{
    stopRecovery.store(false);
    exportProgress.begin(totalBytes);
    // An export is a new recovery run: a stop asked after the last one's final
    // file must not end this one's first.
    bool engineHooked;
    {
        std::lock_guard lock(hooksMutex);
        engineHooked = static_cast<bool>(recoverFunction);
    }
    if (!engineHooked)
        StorageDataRecoverMgr::instance()->resumeRecovery();
}

void DocumentManagerPrivate::finishExport(const QString& folder, const ExportOutcome& outcome)
{
    const RecoveryFailureTable& table = outcome.table;
    // Started through pkexec, the writers wrote as the user who asked: whatever
    // is not theirs under the folder (made as root some other way) they could
    // not move or delete, and the run says so. Root changes no owner here: a
    // chown by path would follow a link the user swapped in.
    const int notHandedOver = notUsersEntries(folder);
    if (notHandedOver > 0)
        logError(QStringLiteral("export: %1 files or folders under %2 are not the user's")
                     .arg(notHandedOver)
                     .arg(folder));
    ThreadHandOver::Give(&DocumentManager::notWholeHandOver);
    emit owner->recoveryCompleted(table.errorType(), failedVolumeNamesOf(table, folder), table.volumeCount(),
                                  table.notWhole(), notHandedOver, outcome.written);
}

// A file without data is never handed to the engine: an empty file under its
// name would pass for a recovered one. Codes about the file (no data, cut) and
// a read error on a disk still present name the file; they fail no volume.
// Whether the disk is gone is asked only after a read error, and a disk found
// gone (or said gone by the engine) fails the rest of its volume's files
// without an engine call each. Runs on the export's writers: the table is
// shared under its lock, the engine is called without it.
bool DocumentManagerPrivate::exportItem(const QString& folder, const ExportItem& item, ExportOutcome& outcome)
{
    if (item.state == DataNone) {
        std::lock_guard lock(outcome.mutex);
        outcome.table.noteNotWhole(item.path, DataNone);
        return true;
    }
    {
        std::lock_guard lock(outcome.mutex);
        if (outcome.table.sourceGone(item.volumeKey))
            return outcome.table.note(item.volumeKey, RecoveryFailureTable::sourceGoneCode, item.order);
    }
    int code = recoverOne(folder, item.request);
    bool gone = code == RecoveryFailureTable::sourceGoneCode;
    if (code == RecoveryFailureTable::readErrorCode) {
        if (sourceGone(item.volumeKey))
            gone = true;
        else
            code = RecoverCut;
    }
    std::lock_guard lock(outcome.mutex);
    if (gone)
        outcome.table.noteSourceGone(item.volumeKey);
    if (code == RecoverNoData || code == RecoverCut) {
        outcome.table.noteNotWhole(item.path, code == RecoverNoData ? DataNone : DataCut);
        outcome.written += code == RecoverCut;
        return true;
    }
    if (code == 0) {
        ++outcome.written;
        if (item.state != DataWhole)
            outcome.table.noteNotWhole(item.path, item.state);
    }
    return outcome.table.note(item.volumeKey, code, item.order);
}

void DocumentManagerPrivate::exportAll(const QString& folder, bool onlySearchResults)
{
    logInfo(QStringLiteral("begin recovery select data to disk=%1").arg(folder));
    const quint64 total = onlySearchResults ? searchSelectedCount.load() : selectedCount.load();
    beginExport(onlySearchResults ? searchSelectedBytes.load() : selectedBytes.load());
    const bool filterActive = filterSet.load();
    ExportOutcome outcome;
    // The file named is one a writer starts, not the one the walk queues: the
    // queues run thousands of files ahead.
    StartedFiles started(total, [this](const QString& path, quint64 count, quint64 of) {
        emit owner->fileRecoveryProgress(path, count, of);
    });
    // A stop is seen by the writers before each file as by the walk: what is queued
    // then is dropped, unwritten and uncounted, as the files not yet handed out.
    ExportWriters writers(exportWriterCount(), [this, &folder, &outcome, &started]() -> ExportWriters::Write {
        std::shared_ptr<void> identity;
        const bool mayWrite = writeAsUser(&identity);
        return [this, &folder, &outcome, &started, identity, mayWrite](const ExportItem& item) {
            if (stopRecovery.load())
                return false;
            started.starting(item.shownPath);
            return mayWrite ? exportItem(folder, item, outcome) : refuseItem(item, outcome);
        };
    });
    quint64 count = 0;
    bool stopped = false;
    std::vector<FileTreeNode*> stack;
    {
        std::shared_lock lock(treeLock);
        if (typeRoot)
            stack.push_back(typeRoot);
    }
    // The read lock is held per folder: check clicks wait for one folder, not the
    // whole run. Nodes stay valid in between: only a release frees them, and it
    // waits for this task.
    while (!stack.empty() && !stopped) {
        std::shared_lock lock(treeLock);
        FileTreeNode* node = stack.back();
        stack.pop_back();
        for (DocumentInfo* entry : node->entries) {
            if (stopped || (stopped = stopRecovery.load() || writers.stopped()))
                break;
            if (!entry->isFile()) {
                if (FileTreeNode* child = lookup(typeIndex, entry->pathData(), entry->pathBytes()))
                    stack.push_back(child);
                continue;
            }
            // What the totals count is what is written: a file the filter hides is not.
            if (!countsAsChecked(entry, onlySearchResults, filterActive))
                continue;
            const QString shownPath = DocumentInfo::filePath(entry);
            writers.add(std::make_unique<ExportItem>(entry, shownPath, exportPathOf(entry, shownPath), ++count));
        }
    }
    writers.finish();
    stopped = stopped || writers.stopped();
    started.finish();
    logInfo(QStringLiteral("end recovery select data to disk=%1").arg(folder));
    logInfo(QStringLiteral("export: %1 of %2 files handled, %3 failed volumes, %4 incomplete, %5 refused by the "
                           "export folder, %6 not written for want of the user's ids%7")
                .arg(count)
                .arg(total)
                .arg(outcome.table.volumeCount())
                .arg(outcome.table.notWhole().size())
                .arg(outcome.table.refusedCount(RecoveryFailureTable::Refusal::FolderChanged))
                .arg(outcome.table.refusedCount(RecoveryFailureTable::Refusal::NoUserIds))
                .arg(stopped ? QStringLiteral(", stopped") : QString()));
    finishExport(folder, outcome);
}

void DocumentManagerPrivate::exportOne(const QString& folder, const DocumentInfo* record, quint64 postedGeneration)
{
    logInfo(QStringLiteral("begin recovery select data to disk=%1").arg(folder));
    ExportOutcome outcome;
    RecoveryFailureTable& table = outcome.table;
    std::shared_lock lock(treeLock);
    if (generation.load(std::memory_order_acquire) != postedGeneration || !holdsFileRecord(record)) {
        // The record was freed by a release before or after the request was posted:
        // it is never read, and nothing was written.
        lock.unlock();
        logError(QStringLiteral("export of one file dropped: its scan data was released"));
        beginExport(0);
        table.note(0, 17);
        emit owner->recoveryCompleted(table.errorType(), QString(), 0, {}, 0, 0);
        return;
    }
    beginExport(quint64(record->size));
    const QString shownPath = DocumentInfo::filePath(record);
    emit owner->fileRecoveryProgress(shownPath, 1, 1);
    const ExportItem item(record, shownPath, exportPathOf(record, shownPath), 1);
    lock.unlock();
    {
        std::shared_ptr<void> identity;
        if (writeAsUser(&identity))
            exportItem(folder, item, outcome);
        else
            refuseItem(item, outcome);
    }
    finishExport(folder, outcome);
}

void DocumentManager::exportAllDocumentsToDisk(const QString& destinationDirectoryPath, bool onlySearchResults)
{
    postTask(DataExport, [this, destinationDirectoryPath, onlySearchResults] {
        d->exportAll(destinationDirectoryPath, onlySearchResults);
    }, QStringLiteral("data export"));
}

void DocumentManager::exportSingleDocumentToDisk(const QString& destinationDirectoryPath, const DocumentInfo* doc)
{
    const quint64 posted = dataGeneration();
    postTask(DataExport, [this, destinationDirectoryPath, doc, posted] {
        d->exportOne(destinationDirectoryPath, doc, posted);
    }, QStringLiteral("data export"));
}

void DocumentManager::setExportWriterCount(int writers)
{
    std::lock_guard lock(d->hooksMutex);
    d->exportWriters = writers;
}

void DocumentManager::setRecoverFunction(RecoverFunction recover)
{
    std::lock_guard lock(d->hooksMutex);
    d->recoverFunction = std::move(recover);
}
