/*
 * Pause, resume and stop for scan and recovery, and the hand-over of stops and pauses asked around
 * the moment a scan's run begins. Control calls reach the engine only if the shared engine lock is
 * free at once; the wanted flags carry the request to runScan, which checks them before letting
 * the run start. runStartMutex orders noteScanStop against beginRunOrStop, endRun and
 * handOverStopAtFirstEvent, so a stop lands either before the run's check or in stopWhileStarting,
 * to be given again.
 */
#include "StorageDataRecoverMgrPrivate.h"

#include "DocumentManager.h"

#include "spdlog_qt.h"

#include <thread>
#include <utility>

template<typename Call>
void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::control(Call call)
{
    // try_to_lock keeps the GUI thread from blocking behind a create or destroy; the call is then
    // dropped, while the wanted flags set beforehand still stand.
    std::shared_lock shared(engineLock, std::try_to_lock);
    if (shared.owns_lock() && engine)
        call(engine);
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::noteScanStop()
{
    std::lock_guard lock(runStartMutex);
    scanStopWanted.store(true);
    if (runStarting.load())
        stopWhileStarting = true;
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::beginRunOrStop(DataRecoveryMulti* running, bool* stopped)
{
    std::lock_guard lock(runStartMutex);
    *stopped = scanStopWanted.load();
    stopWhileStarting = false;
    startingEngine = running;
    // runStarting is set only when the run goes ahead, opening the window noteScanStop watches.
    runStarting.store(!*stopped);
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::endRun()
{
    std::lock_guard lock(runStartMutex);
    runStarting.store(false);
    stopWhileStarting = false;
    startingEngine = nullptr;
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::handOverStopAtFirstEvent()
{
    // Checked without the lock first, so each event after the first costs one atomic load.
    if (!runStarting.load())
        return;
    DataRecoveryMulti* running = nullptr;
    {
        std::lock_guard lock(runStartMutex);
        if (!runStarting.load())
            return;
        runStarting.store(false);
        if (std::exchange(stopWhileStarting, false))
            running = startingEngine;
    }
    if (!running)
        return;
    logInfo("The scan was stopped as its run began: the stop is handed to the engine again");
    // Joined, so the stop reaches the engine before this event is delivered.
    std::thread([running] { running->SetStop(0); }).join();
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::stopScanningAndRecovering()
{
    std::shared_lock shared(engineLock);
    if (engine) {
        // Argument 0 is the one stopScan uses and 1 the one stopRecovery uses, so both kinds of
        // work are stopped.
        engine->SetStop(0);
        engine->SetStop(1);
    }
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::setPauseWanted(bool wanted)
{
    {
        std::lock_guard lock(pauseMutex);
        scanPauseWanted = wanted;
    }
    pauseChanged.notify_all();
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::wakeHeldRun()
{
    { std::lock_guard lock(pauseMutex); }
    pauseChanged.notify_all();
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::waitWhilePausedBeforeRun()
{
    std::unique_lock lock(pauseMutex);
    if (!scanPauseWanted)
        return;
    logInfo("The scan was paused before its run: the run waits for the resume");
    pauseChanged.wait(lock, [this] {
        return !scanPauseWanted || scanStopWanted.load() || !engineAlive.load(std::memory_order_acquire);
    });
}

void StorageDataRecoverMgr::pauseScan()
{
    // The flag is set before the engine is told, so a run not yet begun is held too.
    d->setPauseWanted(true);
    d->control([](DataRecoveryMulti* engine) { engine->Pause(0); });
    DocumentManager::instance()->setPaused();
}

void StorageDataRecoverMgr::resumeScan()
{
    DocumentManager::instance()->setResumed();
    d->setPauseWanted(false);
    d->control([](DataRecoveryMulti* engine) { engine->SetRun(0); });
}

void StorageDataRecoverMgr::stopScan()
{
    DocumentManager::instance()->stopScanSession();
    d->noteScanStop();
    d->wakeHeldRun();
    d->control([](DataRecoveryMulti* engine) { engine->SetStop(0); });
}

void StorageDataRecoverMgr::stopRecovery()
{
    DocumentManager::instance()->setStopRecovery(true);
    d->control([](DataRecoveryMulti* engine) { engine->SetStop(1); });
}

void StorageDataRecoverMgr::resumeRecovery()
{
    d->control([](DataRecoveryMulti* engine) { engine->SetRun(1); });
}

void StorageDataRecoverMgr::stopEngineWork()
{
    DocumentManager::instance()->setStopRecovery(true);
    d->noteScanStop();
    d->wakeHeldRun();
    d->stopScanningAndRecovering();
}

bool StorageDataRecoverMgr::isScanStopWanted() const
{
    return d->scanStopWanted.load();
}
