/*
 * Takes the engine's events on the engine's threads and passes each to the model together with the
 * volume record it names, read from the lock-free snapshot; a stop waiting for the run's first
 * event is handed over before delivery.
 */
#include "StorageDataRecoverMgrPrivate.h"

#include "DocumentManager.h"

#include "spdlog_qt.h"

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::onDataRecoveryInfo(const DataRecoveryInfo& info)
{
    // Nothing may escape into the engine's thread.
    try {
        handOverStopAtFirstEvent();
        if (const auto& observe = testHooks.load()->onEngineEvent)
            observe(info);
        deliver(info);
    } catch (const std::exception& error) {
        logError(QStringLiteral("Engine event of kind %1 dropped: %2").arg(info.kind).arg(QString::fromUtf8(error.what())));
    }
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::deliver(const DataRecoveryInfo& info)
{
    if (!engineAlive.load(std::memory_order_acquire)) {
        logError("Data recovery multi is not initialized, cannot process data recovery info");
        return;
    }
    const std::shared_ptr<const DiskVolumeHash> map = diskMap.load(std::memory_order_acquire);
    if (map->isEmpty()) {
        logError("Disk volume info hash is empty, cannot process data recovery info");
        return;
    }
    // The end of a scan names no volume (the engine sends disk 0, volume 0):
    // it belongs to the scan's own target.
    const bool scanWide = info.kind == ScanFinished;
    // Example: disk 1, volume 2 gives key 0x100000002.
    const quint64 key = scanWide ? scanKey.load(std::memory_order_acquire) : volumeKey(info.diskIndex, info.volIndex);
    const auto found = map->constFind(key);
    if (found != map->constEnd()) {
        DocumentManager::instance()->onEngineEvent(found.value(), info);
        return;
    }
    // A scan end is still delivered with an empty record, so the page sees its scan end.
    if (scanWide) {
        DocumentManager::instance()->onEngineEvent(QDiskAndVolumeInfo(), info);
        return;
    }
    logInfo(QStringLiteral("Using empty disk info for disk %1, volume %2 (key: %3). Available hash entries: %4")
                .arg(info.diskIndex)
                .arg(info.volIndex)
                .arg(key, 0, 16)
                .arg(map->size()));
    // An unknown volume's event is delivered with an empty record rather than dropped.
    DocumentManager::instance()->onEngineEvent(QDiskAndVolumeInfo(), info);
}
