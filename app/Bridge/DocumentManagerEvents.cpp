/*
 * Turns engine events into manager state and signals: progress events give a percent and a
 * remaining-time text, failures are stored per volume under queueMutex, and a finish event moves
 * the scan state once, then runs finishScan. finishScan drains the stored failures into one
 * description, posts a tree compaction, passes statistics to an optional sender and emits the
 * final found totals and scanFinished. Hooks are copied under hooksMutex and called after the lock
 * is released.
 */
#include "DocumentManagerPrivate.h"

#include "RecoveryFailureTable.h"
#include "RemainingTime.h"
#include "VolumeFailure.h"

#include "spdlog_qt.h"

#include <QStringList>

#include <cmath>

// Kinds 0 to 2 go to progress, 3 to finish, 4 to failure and 8 to 11 to found files; any other
// kind is ignored. A found file is added before its size is checked, so an oversized one is
// logged, not refused; 214748364800 bytes logs as 200.00.
void DocumentManagerPrivate::processEvent(const EngineEventItem& item)
{
    switch (item.kind()) {
    case 0:
    case 1:
    case 2:
        processProgress(item);
        break;
    case 3:
        processFinished();
        break;
    case 4:
        processFailure(item);
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        addFoundFile(item);
        if (double(item.fileSize()) > 107374182400.0) {
            logError(QStringLiteral("Abnormal file size detected (Path: %1, Size: %2 GB)")
                         .arg(item.path)
                         .arg(double(item.fileSize()) / 1073741824.0, 0, 'f', 2));
        }
        break;
    default:
        break;
    }
}

// The queue length and found count are read under separate locks, each released before the
// estimate is made.
void DocumentManagerPrivate::processProgress(const EngineEventItem& item)
{
    const double percent = item.progress() * 100.0;
    qint64 queued;
    {
        std::lock_guard lock(queueMutex);
        queued = qint64(events.size());
    }
    quint64 found = 0;
    {
        std::shared_lock lock(treeLock);
        if (folderRoot)
            found = folderRoot->fileCount;
    }
    QString text = estimateRemainingTime(percent, elapsedMs(), queued, found);
    // At 99 % with events queued and no file yet there is no estimate: repeat the last text.
    if (text.isEmpty())
        text = lastRemainingText.isEmpty() ? QStringLiteral("00:00:01") : lastRemainingText;
    lastRemainingText = text;
    // Truncated, with non-finite or non-positive values stored as 0 and the cap keeping the
    // conversion in range; 42.7 stores 42.
    scanPercent.store(std::isfinite(percent) && percent > 0 ? quint64(qMin(percent, 1e18)) : 0);
    // Rounded and capped at 99, so 99.6 shows 99; a progress event never shows 100.
    const int shown = std::isfinite(percent) ? int(qBound(-1e9, std::round(percent), 99.0)) : 0;
    emit owner->progressUpdated(int(item.kind()), shown, text);
}

// Disks gone are named together, as disconnected (errorType SourceDiskError);
// every other failed volume has a line of its own with its cause and what to do
// (SourceVolumeError when no disk is gone).
QString DocumentManagerPrivate::failedVolumeDescription(int* count, int* errorType)
{
    DocumentManager::VolumeNameResolver resolver;
    {
        std::lock_guard lock(hooksMutex);
        resolver = volumeNameResolver;
    }
    std::map<quint64, QString> names;
    std::map<quint64, int> codes;
    std::map<quint64, VolumeFailure> causes;
    {
        // Copying and clearing in one locked step reports each failure once; a second call sees a
        // count of 0.
        std::lock_guard lock(queueMutex);
        *count = int(failedVolumes.size());
        names = failedVolumeNames;
        codes = failedVolumes;
        causes = failedVolumeCauses;
        failedVolumes.clear();
        failedVolumeNames.clear();
        failedVolumeCauses.clear();
    }
    // Any gone volume, or failures that give no separate line, makes the type SourceDiskError;
    // otherwise SourceVolumeError, and NoError with no failures.
    bool anyGone = false;
    QStringList gone;
    QStringList lines;
    // The name map drives the walk, in key order; a missing cause counts as Other, and a gone
    // volume whose name resolves empty is counted but not named.
    for (const auto& [key, fallback] : names) {
        const QString name = resolver ? resolver(key, fallback) : fallback;
        const VolumeFailure cause = causes.count(key) ? causes[key] : VolumeFailure::Other;
        if (cause == VolumeFailure::Gone) {
            anyGone = true;
            if (!name.isEmpty())
                gone.append(name);
        } else {
            lines.append(VolumeFailureText::of(cause, name.isEmpty() ? fallback : name, codes[key]));
        }
    }
    *errorType = *count == 0 ? DocumentManager::NoError
                 : anyGone || lines.isEmpty() ? DocumentManager::SourceDiskError
                                              : DocumentManager::SourceVolumeError;
    return failedVolumesText(anyGone, gone, lines);
}

void DocumentManagerPrivate::finishScan(bool completed)
{
    int count = 0;
    int errorType = DocumentManager::NoError;
    const QString description = failedVolumeDescription(&count, &errorType);
    // Only a completed scan drops the queued events and their byte count.
    if (completed) {
        std::lock_guard lock(queueMutex);
        queuedBytes = 0;
        events.clear();
    }
    // Posted as a task, so compaction runs later on the task queue.
    owner->postTask(DocumentManager::SqueezeAlltree, [this] { owner->compactTrees(); });
    DocumentManager::ScanStatisticsSender sender;
    {
        std::lock_guard lock(hooksMutex);
        sender = statisticsSender;
    }
    if (sender) {
        quint64 bytes = 0, files = 0;
        {
            std::shared_lock lock(treeLock);
            if (folderRoot) {
                bytes = quint64(folderRoot->record->size);
                files = folderRoot->fileCount;
            }
        }
        // Success only for a completed scan with no failed volume; elapsed minutes are ms / 60000,
        // so 90000 ms gives 1.5.
        sender(completed && count == 0, double(elapsedMs()) / 60000.0, scanPercent.load(), bytes, files);
    }
    // The found count is shown a few times a second while the scan runs: its last figure shows here.
    const auto [shownCount, shownSize] = owner->totalFoundSummaryText();
    emit owner->fileProgressUpdated(shownCount, shownSize);
    // A stop ends as a lost disk did, unless a volume failed for a cause of its own.
    if (!completed && errorType == DocumentManager::NoError)
        errorType = DocumentManager::SourceDiskError;
    emit owner->scanFinished(errorType, description, count);
}

// The loop retries when compare_exchange_weak fails and reloads expected; a state at or past
// ScanStopped ends it, so a finish after a stop, or a second finish, does nothing.
void DocumentManagerPrivate::processFinished()
{
    int expected = state.load();
    do {
        if (expected >= DocumentManager::ScanStopped)
            return;
    } while (!state.compare_exchange_weak(expected, DocumentManager::ScanDone));
    finishScan(true);
}

void DocumentManagerPrivate::processFailure(const EngineEventItem& item)
{
    const quint32 code = item.resultCode();
    // Source presence is asked only for codes where presenceDecides says it matters.
    const VolumeFailure cause =
        volumeFailureOf(int(code), presenceDecides(int(code)) ? sourcePresence(item.volumeKey()) : std::nullopt);
    {
        // Every failure counts, not only disk errors: a volume the engine could not scan
        // must not end in a scan reported as a success.
        std::lock_guard lock(queueMutex);
        // Keyed by volume, so a later failure on the same volume replaces its code, name and
        // cause.
        failedVolumes[item.volumeKey()] = int(code);
        failedVolumeNames[item.volumeKey()] = item.volumeName;
        failedVolumeCauses[item.volumeKey()] = cause;
    }
    // The flags are only logged here: code 8 adds DISK_ERROR, and a target disk error adds
    // STOP_RECOVERY as well.
    int flags = 0;
    if (code == 8)
        flags = DocumentManager::DISK_ERROR;
    else if (RecoveryFailureTable::isTargetDiskError(int(code)))
        flags = DocumentManager::DISK_ERROR | DocumentManager::STOP_RECOVERY;
    logError(QStringLiteral("[EVENT=SCAN_FAILED] [DISK=%1] [VOL=%2] [CODE=%3] [FLAGS=%4] [CAUSE=%5]")
                 .arg(item.diskIndex())
                 .arg(item.volumeIndex())
                 .arg(code)
                 .arg(flags)
                 .arg(int(cause)));
}
