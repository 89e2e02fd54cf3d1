#pragma once
#include "StorageDataRecoverMgr.h"

#include "Velmora/VelmoraExports.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

// A volume's key in the bridge's maps: the disk's index above, the volume's below.
inline quint64 volumeKey(quint64 disk, quint64 volume)
{
    return (disk << 32) | volume;
}

class StorageDataRecoverMgr::StorageDataRecoverMgrImpl {
public:
    explicit StorageDataRecoverMgrImpl(StorageDataRecoverMgr* owner) : owner(owner) {}

    StorageDataRecoverMgr* owner;

    // Shared while the engine object is called, exclusive to create or destroy it.
    mutable std::shared_mutex engineLock;
    DataRecoveryMulti* engine = nullptr;
    // Readable without the lock; cleared before a destroy takes the lock, so
    // callers looping on recoveries cannot hold the destroy off.
    std::atomic<bool> engineAlive{false};
    // A scan stop asked while no engine object could take it (one was being
    // built under the exclusive lock): handed over before the scan starts.
    std::atomic<bool> scanStopWanted{false};
    // The engine's run begins by clearing every stop, so a stop asked after
    // the run was let through but before that reset would be lost: it is handed
    // to the engine again at the run's first event, which comes after the reset.
    // runStartMutex orders the stop-wanted check against the stops.
    std::mutex runStartMutex;
    std::atomic<bool> runStarting{false};
    bool stopWhileStarting = false;
    DataRecoveryMulti* startingEngine = nullptr;
    std::atomic<std::shared_ptr<const StorageDataRecoverMgr::TestHooks>> testHooks{
        std::make_shared<const StorageDataRecoverMgr::TestHooks>()};
    // A scan pause asked before the run began: the engine's own start would
    // clear a pause handed to it, so the run is held back until the resume.
    std::mutex pauseMutex;
    std::condition_variable pauseChanged;
    bool scanPauseWanted = false;
    std::vector<DiskAndVolumeInfo> records;
    // The engine's callback reads this immutable snapshot without a lock: the
    // engine calls back even from inside ReleaseDataRecovery.
    std::atomic<std::shared_ptr<const DiskVolumeHash>> diskMap{std::make_shared<const DiskVolumeHash>()};

    // The scan target's own key, for the events that name no volume.
    std::atomic<quint64> scanKey{0};

    mutable std::mutex stateMutex;
    ScanTargetInfo target;
    std::function<void(int)> moduleSwitcher;
    std::function<void()> thumbnailClearer;
    AnalyticsSender analytics;
    int startDelayMs = 500;

    // One start sets up at a time; its scan then runs without this lock.
    std::mutex setupMutex;
    std::mutex startersMutex;
    std::condition_variable startersIdle;
    int runningStarters = 0;

    struct Resolution {
        std::vector<DiskAndVolumeInfo> records;
        DiskVolumeHash map;
        std::vector<ScanPathInfo> rows;
        QVector<QDiskAndVolumeInfo> kept;
    };

    // The engine object's creation and release (StorageDataRecoverMgr.cpp).
    // Stops and releases the engine object, if any. Callers hold no engine lock.
    void destroyDataRecovery();
    bool createDataRecovery(const std::vector<DiskAndVolumeInfo>& list, const DiskVolumeHash& map);

    // Starting and running a scan (StorageDataRecoverMgrScan.cpp).
    void add(Resolution& r, const QDiskAndVolumeInfo& record);
    // Up to three passes over the cached list, reloading it between passes.
    template<typename Resolve>
    bool resolveWithRetries(Resolve resolve, Resolution& result, const std::function<QString(int)>& retryLine,
                            const std::function<QString(int, int)>& failureLine);
    void runScan(const ScanTargetInfo& scanTarget, const Resolution& resolution, int slot);
    int delay();
    void switchModule();
    void launch(std::function<void()> task);

    // Pause, resume and stop, and their hand-over around the run's start
    // (StorageDataRecoverMgrControl.cpp).
    // A control call from the GUI thread: skipped while a destroy or create holds the lock.
    template<typename Call>
    void control(Call call);
    // A scan stop from any thread: marked for the run's check, and for a run
    // let through but not yet begun, kept to be handed over at its first event.
    void noteScanStop();
    void beginRunOrStop(DataRecoveryMulti* running, bool* stopped);
    void endRun();
    // The run's first event: the engine has cleared its stops, so a stop asked
    // since the check is given again before the engine goes on. The engine is
    // alive: its run holds the engine lock shared. Another thread calls it, as
    // this one may be inside the engine's own lock.
    void handOverStopAtFirstEvent();
    void stopScanningAndRecovering();
    void setPauseWanted(bool wanted);
    // A stop, a resume or a release ends the hold of a run paused before it began.
    void wakeHeldRun();
    void waitWhilePausedBeforeRun();

    // The engine's events (StorageDataRecoverMgrEvents.cpp), on the engine's threads.
    void onDataRecoveryInfo(const DataRecoveryInfo& info);
    void deliver(const DataRecoveryInfo& info);

    // Analytics (StorageDataRecoverMgrStatistics.cpp).
    void send(const QString& category, const QString& action, const QString& label, const QString& value);
    void sendScanStatistics(bool completed, double minutes, quint64 percent, quint64 bytes, quint64 count);
    void sendDeviceStatistics(bool external, const QString& all, const QString& count);
};
