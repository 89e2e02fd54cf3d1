/*
 * Creates and releases the recovery engine object, and gives the rest of the program the manager's
 * view of it: the volume snapshot, the scan target and the registered callbacks. The engine
 * pointer is guarded by engineLock, taken exclusive to create or destroy it and shared to call it,
 * while engineAlive lets callers give up without waiting on that lock. The volume hash is swapped
 * whole as an immutable shared snapshot, so the engine's callback and the model's name resolver
 * read it without a lock. Most setters keep their values under stateMutex.
 */
#include "StorageDataRecoverMgrPrivate.h"

#include "DocumentManager.h"
#include "ScanTarget.h"
#include "StorageDeviceManager.h"
#include "ThreadHandOver.h"

#include "spdlog_qt.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>

#include <utility>

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::destroyDataRecovery()
{
    logInfo("========== Destroy Data Recovery Multi Start ==========");
    QElapsedTimer timer;
    timer.start();
    // Stop scanning and recovering first, so callers inside the engine come out.
    stopScanningAndRecovering();
    // Cleared before the exclusive lock is taken, so recoverData and recoverToMemory calls
    // arriving now return 17 instead of queuing behind the destroy.
    engineAlive.store(false, std::memory_order_release);
    // A run held paused before it began holds the shared lock; once woken it sees the engine is no
    // longer alive and lets go, or the exclusive lock below would wait for it forever.
    wakeHeldRun();
    {
        std::unique_lock exclusive(engineLock);
        if (engine) {
            ReleaseDataRecovery(engine);
            engine = nullptr;
        }
        records.clear();
        // A new empty snapshot rather than clearing in place: a reader still holding the old
        // pointer keeps a whole hash, and later events find this one empty and are dropped.
        diskMap.store(std::make_shared<const DiskVolumeHash>(), std::memory_order_release);
    }
    logInfo(QStringLiteral("Destroy operation completed in %1 ms").arg(timer.elapsed()));
    logInfo("========== Destroy Data Recovery Multi End ==========");
}

bool StorageDataRecoverMgr::StorageDataRecoverMgrImpl::createDataRecovery(const std::vector<DiskAndVolumeInfo>& list,
                                                                          const DiskVolumeHash& map)
{
    std::unique_lock exclusive(engineLock);
    if (const auto& hook = testHooks.load()->whileCreating)
        hook();
    for (const DiskAndVolumeInfo& record : list)
        logInfo(QString::fromStdString(diskAndVolumeInfoToString(record)));
    records = list;
    // Published before the engine is created, so events sent while it starts up already find their
    // volumes.
    diskMap.store(std::make_shared<const DiskVolumeHash>(map), std::memory_order_release);
    engine = CreateDataRecovery(records, [this](const DataRecoveryInfo& info) { onDataRecoveryInfo(info); });
    // A failed creation leaves engineAlive false and engine null, so control and recovery calls do
    // nothing.
    engineAlive.store(engine != nullptr, std::memory_order_release);
    return engine != nullptr;
}

StorageDataRecoverMgr* StorageDataRecoverMgr::instance()
{
    static StorageDataRecoverMgr manager;
    return &manager;
}

StorageDataRecoverMgr::StorageDataRecoverMgr(QObject* parent)
    : QObject(parent), d(std::make_unique<StorageDataRecoverMgrImpl>(this))
{
    DocumentManager* model = DocumentManager::instance();
    StorageDataRecoverMgrImpl* impl = d.get();
    // The lambdas hold the raw Impl pointer; the destructor unhooks them so the model cannot call
    // into a freed Impl.
    model->setScanStatisticsSender([impl](bool completed, double minutes, quint64 percent, quint64 bytes,
                                          quint64 count) { impl->sendScanStatistics(completed, minutes, percent, bytes, count); });
    model->setVolumeNameResolver([impl](quint64 key, const QString&) {
        const std::shared_ptr<const DiskVolumeHash> map = impl->diskMap.load();
        const auto found = map->constFind(key);
        // A volume the bridge no longer knows is left out of the description.
        return found == map->constEnd() ? QString() : translateDisplayName(found->displayName);
    });
}

StorageDataRecoverMgr::~StorageDataRecoverMgr()
{
    // A launched start still uses d, so every one must end before the Impl goes.
    waitForStarters(-1);
    DocumentManager* model = DocumentManager::instance();
    model->setScanStatisticsSender({});
    model->setVolumeNameResolver({});
}

int StorageDataRecoverMgr::recoverData(const QString& folder, const DataRecoveryInfo& item)
{
    if (!d->engineAlive.load(std::memory_order_acquire))
        return 17;
    // Shared, so several recoveries can run at once; a destroy waits until each returns.
    std::shared_lock shared(d->engineLock);
    return d->engine ? d->engine->RecoverData(folder.toStdString(), item) : 17;
}

int StorageDataRecoverMgr::recoverToMemory(char* buffer, size_t* inOutLength, const DataRecoveryInfo& item)
{
    if (!d->engineAlive.load(std::memory_order_acquire))
        return 17;
    std::shared_lock shared(d->engineLock);
    return d->engine ? d->engine->RecoverToMemory(buffer, inOutLength, item) : 17;
}

void StorageDataRecoverMgr::releaseDataRecovery()
{
    DocumentManager::instance()->setState(DocumentManager::Released);
    d->destroyDataRecovery();
}

void StorageDataRecoverMgr::releaseScanData()
{
    DocumentManager::instance()->setState(DocumentManager::Released);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    StorageDataRecoverMgrImpl* impl = d.get();
    // The clearing runs on another thread while a local event loop keeps this thread's events
    // going; the isFinished check covers a task that ends before exec, whose finished signal would
    // otherwise already have been spent.
    watcher.setFuture(ThreadHandOver::Run([impl] {
        std::function<void()> clearer;
        {
            std::lock_guard lock(impl->stateMutex);
            // Copied under stateMutex and called outside it, so the clearer may itself use the
            // manager's setters.
            clearer = impl->thumbnailClearer;
        }
        if (clearer)
            clearer();
        impl->destroyDataRecovery();
        DocumentManager::instance()->clearDocumentCache();
    }));
    if (!watcher.isFinished())
        loop.exec();
    watcher.waitForFinished();
    StorageDeviceManager::instance().refreshDiskList();
}

DiskVolumeHash StorageDataRecoverMgr::diskVolumeHash() const
{
    // A copy of the current snapshot; later swaps do not change it.
    return *d->diskMap.load();
}

ScanTargetInfo StorageDataRecoverMgr::currentScanTarget() const
{
    std::lock_guard lock(d->stateMutex);
    return d->target;
}

quint8 StorageDataRecoverMgr::currentDeviceType() const
{
    std::lock_guard lock(d->stateMutex);
    return quint8(d->target.deviceType);
}

std::optional<QDiskAndVolumeInfo> StorageDataRecoverMgr::diskInfo(quint64 key) const
{
    const std::shared_ptr<const DiskVolumeHash> map = d->diskMap.load();
    const auto found = map->constFind(key);
    if (found == map->constEnd())
        return std::nullopt;
    return found.value();
}

std::optional<QDiskAndVolumeInfo> StorageDataRecoverMgr::currentDiskInfo() const
{
    const ScanTargetInfo target = currentScanTarget();
    return diskInfo(volumeKey(target.diskIndex, target.volIndex));
}

bool StorageDataRecoverMgr::hasEngine() const
{
    return d->engineAlive.load();
}

void StorageDataRecoverMgr::setModuleSwitcher(std::function<void(int)> switcher)
{
    std::lock_guard lock(d->stateMutex);
    d->moduleSwitcher = std::move(switcher);
}

void StorageDataRecoverMgr::setThumbnailClearer(std::function<void()> clearer)
{
    std::lock_guard lock(d->stateMutex);
    d->thumbnailClearer = std::move(clearer);
}

void StorageDataRecoverMgr::setAnalyticsSender(AnalyticsSender sender)
{
    std::lock_guard lock(d->stateMutex);
    d->analytics = std::move(sender);
}

void StorageDataRecoverMgr::setStartDelayMs(int ms)
{
    std::lock_guard lock(d->stateMutex);
    d->startDelayMs = ms;
}

void StorageDataRecoverMgr::setTestHooks(TestHooks hooks)
{
    // Replaced whole; each callback loads the hooks afresh at its use.
    d->testHooks.store(std::make_shared<const TestHooks>(std::move(hooks)));
}
