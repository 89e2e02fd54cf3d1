/*
 * Starts the four kinds of scan: one volume, whole disks, folder paths and the Recycle Bin. Each
 * start launches a task through ThreadHandOver, counted so waitForStarters can wait for it; the
 * task resolves its volumes against the cached disk list, refreshing it between passes, and on
 * success hands the result to runScan. runScan publishes the target and its key, and under
 * setupMutex releases any leftover engine, resets the model and creates a new engine; it then
 * switches the module, waits the start delay and runs the scan with the engine lock held shared.
 * Stops and pauses asked before the run are honoured there.
 */
#include "StorageDataRecoverMgrPrivate.h"

#include "DocumentManager.h"
#include "ScanTarget.h"
#include "StorageDeviceManager.h"
#include "ThreadHandOver.h"

#include "KeepAwake.h"
#include "SystemHelpers.h"
#include "spdlog_qt.h"

#include <utility>

namespace {

// Two retries, so up to three passes: the list is refreshed after the first and second only.
constexpr int retryLimit = 2;

} // namespace

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::add(Resolution& r, const QDiskAndVolumeInfo& record)
{
    // The three collections grow together; a record whose key is already in the map replaces it
    // there but gets a second entry in records and kept.
    r.records.push_back(toDiskAndVolumeInfo(record));
    r.map.insert(volumeKey(record.diskIndex, record.volIndex), record);
    r.kept.append(record);
}

template<typename Resolve>
bool StorageDataRecoverMgr::StorageDataRecoverMgrImpl::resolveWithRetries(
    Resolve resolve, Resolution& result, const std::function<QString(int)>& retryLine,
    const std::function<QString(int, int)>& failureLine)
{
    {
        std::lock_guard lock(stateMutex);
        // Cleared before resolving, so a failed resolution leaves the default target behind.
        target = ScanTargetInfo();
    }
    for (int pass = 1;; ++pass) {
        // Reset each pass, so nothing of a failed pass reaches the next.
        result = Resolution();
        const QVector<QDiskAndVolumeInfo> cached = StorageDeviceManager::instance().diskList();
        if (resolve(cached, result))
            return true;
        // With retryLimit 2, pass 3 is the last: its failure is logged and reported as
        // initCfgFinished(false).
        if (pass == retryLimit + 1) {
            logError(failureLine(pass, cached.size()));
            emit owner->initCfgFinished(false);
            return false;
        }
        logInfo(retryLine(pass));
        StorageDeviceManager::instance().refreshDiskList();
    }
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::runScan(const ScanTargetInfo& scanTarget,
                                                               const Resolution& resolution, int slot)
{
    {
        std::lock_guard lock(stateMutex);
        target = scanTarget;
        // Set together with the target, so the ScanFinished event, which names no volume, maps to
        // this scan.
        scanKey.store(volumeKey(scanTarget.diskIndex, scanTarget.volIndex), std::memory_order_release);
    }
    DocumentManager* model = DocumentManager::instance();
    {
        // One setup at a time; the lock is released before the run, so a later start can reach
        // this point while this scan runs, find its engine and stop and release it.
        std::unique_lock setup(setupMutex);
        // A stop or pause asked before this point is cleared for the new scan.
        scanStopWanted.store(false);
        setPauseWanted(false);
        // An engine object of an earlier scan may still be scanning: its threads
        // would feed the new scan. It is stopped and released before the model is reset.
        bool leftOver;
        {
            std::shared_lock shared(engineLock);
            leftOver = engine != nullptr;
        }
        if (leftOver) {
            logInfo("An engine object of an earlier scan still exists: stopping and releasing it");
            destroyDataRecovery();
        }
        model->resetForScan(scanTarget);
        if (!createDataRecovery(resolution.records, resolution.map)) {
            // The module is switched and the delay kept even on failure, before the failure is
            // reported.
            switchModule();
            waitMilliseconds(delay(), true);
            logError("[EVENT=RECOVERY_ERROR] [REASON=dataRecoveryMulti_is_null]");
            emit owner->initCfgFinished(false);
            return;
        }
    }
    switchModule();
    // startDelayMs, 500 unless setStartDelayMs changed it.
    waitMilliseconds(delay(), true);
    emit owner->initCfgFinished(true);
    keepSystemAwake(true);
    // 17 stays if the engine is gone by the time the run would begin; 14 marks a run stopped
    // before it began.
    int result = 17;
    bool stoppedBeforeRun = false;
    {
        std::shared_lock shared(engineLock);
        if (engine) {
            // The pointer stays valid while the shared lock is held, since a destroy needs the
            // lock exclusive.
            DataRecoveryMulti* running = engine;
            // Held here with the shared lock taken; a resume, stop or release wakes it.
            waitWhilePausedBeforeRun();
            // The engine's run begins by clearing every stop, so a stop asked
            // before it must keep the run from beginning at all.
            beginRunOrStop(running, &stoppedBeforeRun);
            if (stoppedBeforeRun) {
                logInfo("The scan was stopped before its run began: not started");
                result = 14;
            } else {
                if (const auto& hook = testHooks.load()->beforeRun)
                    hook();
                // The scan holds the shared side for its whole run; a destroy
                // stops it first, then waits for it here.
                try {
                    // Slot 1 scans the path rows, slot 2 calls Start with no rows, slot 3 scans
                    // the Recycle Bin.
                    result = slot == 1 ? running->Start(resolution.rows)
                                       : slot == 2 ? running->Start() : running->ScanRecycleBin();
                } catch (...) {
                    // endRun on the throw path too, so runStarting and startingEngine do not
                    // outlive the run.
                    endRun();
                    throw;
                }
                endRun();
            }
        }
    }
    // The page waits for the end a stopped run would have sent.
    if (stoppedBeforeRun) {
        // Given straight to the model, not through deliver, with an empty record and full
        // progress.
        DataRecoveryInfo finished = MakeDataRecoveryInfo(ScanFinished);
        finished.progress = 1.0;
        DocumentManager::instance()->onEngineEvent(QDiskAndVolumeInfo(), finished);
    }
    logInfo(QStringLiteral("[EVENT=RECOVERY_RESULT] [RESULT=%1]").arg(result));
}

int StorageDataRecoverMgr::StorageDataRecoverMgrImpl::delay()
{
    std::lock_guard lock(stateMutex);
    return startDelayMs;
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::switchModule()
{
    std::function<void(int)> switcher;
    {
        std::lock_guard lock(stateMutex);
        switcher = moduleSwitcher;
    }
    // Copied under stateMutex and called outside it, like the thumbnail clearer.
    if (switcher)
        switcher(2);
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::launch(std::function<void()> task)
{
    {
        std::lock_guard lock(startersMutex);
        // Counted before the hand-over, so waitForStarters cannot see zero between this call and
        // the task's start.
        ++runningStarters;
    }
    ThreadHandOver::Run([this, task = std::move(task)] {
        task();
        std::lock_guard lock(startersMutex);
        --runningStarters;
        startersIdle.notify_all();
    });
}

void StorageDataRecoverMgr::startVolumeScan(const QDiskAndVolumeInfo& volume, quint8 deviceType)
{
    d->launch([this, volume, deviceType] {
        StorageDataRecoverMgrImpl::Resolution resolution;
        const QString type = deviceTypeLogWord(deviceType);
        // An empty volume letter is logged as "N/A".
        const QString label = volume.volumeLetter.isEmpty() ? QStringLiteral("N/A") : volume.volumeLetter;
        auto fields = [&](int count) {
            return QStringLiteral("DeviceType: %1, DiskIndex: %2, VolumeIndex: %3, VolumeLabel: %4, DisplayName: %5, "
                                  "Retries: %6/%7")
                .arg(type)
                .arg(volume.diskIndex)
                .arg(volume.volIndex)
                .arg(label, volume.displayName)
                .arg(count)
                .arg(retryLimit);
        };
        const bool found = d->resolveWithRetries(
            [&](const QVector<QDiskAndVolumeInfo>& cached, StorageDataRecoverMgrImpl::Resolution& r) {
                for (const QDiskAndVolumeInfo& record : cached) {
                    // The first cached record with both the same disk and volume index; the cached
                    // record, not the one passed in, is added.
                    if (record.diskIndex == volume.diskIndex && record.volIndex == volume.volIndex) {
                        d->add(r, record);
                        break;
                    }
                }
                return !r.records.empty();
            },
            resolution, [&](int retry) { return QStringLiteral("[SCAN_RETRY] ") + fields(retry) + QStringLiteral(", Refreshing storage cache"); },
            [&](int passes, int) { return QStringLiteral("[SCAN_FAILED] ") + fields(passes); });
        if (found)
            d->runScan(fillScanTarget(deviceType, volume, {}), resolution, 2);
    });
}

void StorageDataRecoverMgr::startWholeDiskScan(const QVector<QDiskAndVolumeInfo>& volumes, quint8 deviceType)
{
    d->launch([this, volumes, deviceType] {
        StorageDataRecoverMgrImpl::Resolution resolution;
        const QString type = deviceTypeLogWord(deviceType);
        QStringList indexes;
        for (const QDiskAndVolumeInfo& volume : volumes)
            indexes.append(QString::number(volume.diskIndex));
        const QString joined = indexes.join(QStringLiteral(", "));
        const bool found = d->resolveWithRetries(
            [&](const QVector<QDiskAndVolumeInfo>& cached, StorageDataRecoverMgrImpl::Resolution& r) {
                bool matched = false;
                for (const QDiskAndVolumeInfo& record : cached) {
                    // Any cached record on any requested disk is a match; the requested volumes
                    // themselves, not cached records, are then added. Example: volumes on disk 3
                    // with a cached disk 3 entry pass; an empty list never matches and fails after
                    // three passes.
                    for (const QDiskAndVolumeInfo& volume : volumes)
                        matched = matched || record.diskIndex == volume.diskIndex;
                }
                if (!matched)
                    return false;
                for (const QDiskAndVolumeInfo& volume : volumes)
                    d->add(r, volume);
                return true;
            },
            resolution,
            [&](int retry) {
                return QStringLiteral("[SCAN_RETRY] DeviceType: %1, DiskIndexes: [%2], No matches found in cache, "
                                      "Retries: %3/%4, Refreshing storage cache")
                    .arg(type, joined)
                    .arg(retry)
                    .arg(retryLimit);
            },
            [&](int passes, int) {
                return QStringLiteral("[SCAN_FAILED] DeviceType: %1, DiskIndexes: [%2], No matches found after "
                                      "retries: %3/%4")
                    .arg(type, joined)
                    .arg(passes)
                    .arg(retryLimit);
            });
        if (found)
            d->runScan(fillScanTarget(deviceType, volumes.value(0), {}), resolution, 2);
    });
}

void StorageDataRecoverMgr::startPathScan(const QStringList& paths, int deviceType)
{
    d->launch([this, paths, deviceType] {
        const QString type = deviceTypeLogWord(quint32(deviceType));
        // An empty list fails at once, without passes or refreshes.
        if (paths.isEmpty()) {
            logError(QStringLiteral("[SCAN_FAILED] Type: %1, Error: Empty path list").arg(type));
            emit initCfgFinished(false);
            return;
        }
        StorageDataRecoverMgrImpl::Resolution resolution;
        const bool found = d->resolveWithRetries(
            [&](const QVector<QDiskAndVolumeInfo>& cached, StorageDataRecoverMgrImpl::Resolution& r) {
                QVector<QDiskAndVolumeInfo> kept;
                // The rows go straight into the resolution; each kept volume is then added like
                // any other.
                resolvePathRows(paths, cached, &kept, &r.rows);
                for (const QDiskAndVolumeInfo& record : kept)
                    d->add(r, record);
                return !r.records.empty();
            },
            resolution,
            [&](int retry) {
                return QStringLiteral("[SCAN_RETRY] Type: %1, Paths: %2, Attempt: %3/%4, Refreshing storage cache")
                    .arg(type, paths.join(QLatin1Char(';')))
                    .arg(retry)
                    .arg(retryLimit);
            },
            [&](int passes, int diskCount) {
                return QStringLiteral("[SCAN_FAILED] Type: %1, Path: %2, Retries: %3/%4, DiskCount: %5")
                    .arg(type, paths.join(QLatin1Char(';')))
                    .arg(passes)
                    .arg(retryLimit)
                    .arg(diskCount);
            });
        if (!found)
            return;
        // Records not empty means a kept volume, and each kept volume has at least one row, so
        // rows has a front.
        const ScanPathInfo& first = resolution.rows.front();
        // The target is taken from the volume of the first row.
        const QDiskAndVolumeInfo record = resolution.map.value(volumeKey(first.diskIndex, first.volIndex));
        d->runScan(fillScanTarget(quint32(deviceType), record, paths), resolution, 1);
    });
}

void StorageDataRecoverMgr::startRecycleBinScan()
{
    d->launch([this] {
        StorageDataRecoverMgrImpl::Resolution resolution;
        const bool found = d->resolveWithRetries(
            [&](const QVector<QDiskAndVolumeInfo>& cached, StorageDataRecoverMgrImpl::Resolution& r) {
                // Only file systems that keep a Recycle Bin: on any other the
                // engine would end the volume in a failure.
                for (const QDiskAndVolumeInfo& record : cached) {
                    if (hasRecycleBin(record))
                        d->add(r, record);
                }
                return !r.records.empty();
            },
            resolution,
            [&](int retry) {
                return QStringLiteral("[SCAN_RETRY] DeviceType: RecycleBin, Retries: %1/%2, Refreshing storage cache")
                    .arg(retry)
                    .arg(retryLimit);
            },
            [&](int passes, int) {
                return QStringLiteral("[SCAN_FAILED] DeviceType: RecycleBin, Retries: %1/%2").arg(passes).arg(retryLimit);
            });
        if (found)
            d->runScan(fillScanTarget(RecycleBin, resolution.kept.value(0), {}), resolution, 3);
    });
}

bool StorageDataRecoverMgr::waitForStarters(int timeoutMs)
{
    std::unique_lock lock(d->startersMutex);
    auto idle = [this] { return d->runningStarters == 0; };
    // A negative timeout waits with no limit and returns true; otherwise the result says whether
    // every start ended within it.
    if (timeoutMs < 0) {
        d->startersIdle.wait(lock, idle);
        return true;
    }
    return d->startersIdle.wait_for(lock, std::chrono::milliseconds(timeoutMs), idle);
}
