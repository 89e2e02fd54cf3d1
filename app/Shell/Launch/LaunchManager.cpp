/*
 * Drives the launch splash. A 20 ms timer counts from 0 to 99 as progress, while a pool thread
 * runs the device-list loader and then waits for the count to reach 99 before emitting finished.
 * The loader is a replaceable function guarded by loaderMutex. It defaults to
 * defaultDeviceListLoad, which sets up the disk library's log and lists the local disks and
 * volumes.
 */
#include "Launch/LaunchManager.h"

#include "CuteSettings.h"
#include "GaService.h"
#include "SystemHelpers.h"
#include "ThreadHandOver.h"
#include "spdlog_qt.h"

#include "Velmora/VelmoraExports.h"

#include <QThreadPool>
#include <QTimer>
#include <exception>
#include <mutex>

namespace {

std::mutex loaderMutex;
std::function<void()>& loader()
{
    // A function-local static, so the default is in place on first use; all reads and writes go
    // through loaderMutex.
    static std::function<void()> current = &LaunchManager::defaultDeviceListLoad;
    return current;
}

std::wstring toWide(const QString& text)
{
    return text.toStdWString();
}

} // namespace

LaunchManager* LaunchManager::instance()
{
    static LaunchManager manager;
    return &manager;
}

LaunchManager::LaunchManager()
    : timer_(new QTimer(this))
{
    connect(timer_, &QTimer::timeout, this, &LaunchManager::step);
    // The timer starts at construction, not at startTask: at 20 ms a tick, the count reaches 99
    // about two seconds after the first call to instance().
    timer_->start(20);
}

LaunchManager::~LaunchManager() = default;

void LaunchManager::setDeviceListLoader(std::function<void()> newLoader)
{
    const std::lock_guard lock(loaderMutex);
    loader() = std::move(newLoader);
}

void LaunchManager::defaultDeviceListLoad()
{
    try {
        InitVelmoraW(toWide(CuteSettings::logDirectory()).c_str(), L"ostrel_windows_data.log");
        const std::vector<DiskAndVolumeInfo> list = GetLocalDiskAndVolumeInfo();
        logInfo(QString("[Launcher] %1 disks and volumes listed").arg(list.size()));
    } catch (const std::exception& error) {
        logError(QString("[Launcher] listing the disks failed: %1").arg(error.what()));
    } catch (...) {
        logError("[Launcher] listing the disks failed");
    }
}

void LaunchManager::step()
{
    const int count = counter_.load();
    if (count >= 100) {
        timer_->stop();
        return;
    }
    emit stepValueChange(count);
    // The value is emitted before the increment, so listeners see 0 through 99, and the timer
    // stops on the following tick.
    counter_.fetch_add(1);
}

void LaunchManager::startTask()
{
    if (started_)
        return;
    started_ = true;
    // The task waits on the pool from a pool thread: with one or two cores an
    // analytics send in flight would leave no thread for the inner load.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::max(pool->maxThreadCount(), 4));
    ThreadHandOver::Run(pool, [this] { loadingTask(); });
}

void LaunchManager::loadingTask()
{
    std::function<void()> load;
    {
        const std::lock_guard lock(loaderMutex);
        // The loader is copied under the lock and run outside it, so a slow load never blocks
        // setDeviceListLoader.
        load = loader();
    }
    if (load)
        load();
    // Even a fast load waits here, so finished is never emitted before the count reaches 99.
    while (counter_.load() < 99)
        waitMilliseconds(50);
    sendGaEvent("Lunch", "LoadDisk");
    emit finished();
}
