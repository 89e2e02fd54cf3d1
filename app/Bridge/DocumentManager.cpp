/*
 * Runs DocumentManager as a singleton worker thread that owns the found-file trees. Engine threads
 * hand events to onEngineEvent; most are queued under queueMutex, while recovery progress is
 * handled on the caller's thread. run waits on workCondition and takes one posted task or a batch
 * of events per pass, working without the lock and yielding to tasks posted in the meantime. The
 * atomic state drives pause, stop and release. clearDocumentCache and resetForScan set Released,
 * empty the queues, wait for busy to clear, change the trees under the write lock, then call
 * endRelease so run may take work again.
 */
#include "DocumentManager.h"

#include "DocumentManagerPrivate.h"
#include "EngineEventItem.h"

#include "DisplayLocale.h"
#include "SizeText.h"
#include "spdlog_qt.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <pthread.h>
#include <exception>

namespace {

// Most events moved out of the queue in one hold of queueMutex; the lock is released while the
// batch is processed.
constexpr int batchSize = 10;

// Called from the constructor before the thread starts, so the types can travel through queued
// signal connections and QVariant.
void registerMetaTypes()
{
    qRegisterMetaType<Qt::CheckState>("Qt::CheckState");
    qRegisterMetaType<DocumentInfo*>("DocumentInfo*");
    qRegisterMetaType<const DocumentInfo*>("const DocumentInfo*");
    qRegisterMetaType<QVector<DocumentInfo*>>("QVector<DocumentInfo*>");
    qRegisterMetaType<FileTreeNode*>("FileTreeNode*");
    qRegisterMetaType<QDiskAndVolumeInfo>("QDiskAndVolumeInfo");
    qRegisterMetaType<NotWholeFiles>("NotWholeFiles");
}

// QThread::wait returns before the thread has ended: Qt frees the thread's own
// data in a key destructor as the thread exits. A key made after Qt's has its
// destructor run after Qt's, so shutdown waits for this one, and nothing of
// the thread outlives the manager (a process exiting right after a manager's
// end used to leak that data).
pthread_key_t threadGoneKey;
// pthread_once makes the key once per process, even if more than one manager starts.
pthread_once_t threadGoneKeyOnce = PTHREAD_ONCE_INIT;

// Key destructor, run by the exiting thread with the value set in run; setting threadGone under
// queueMutex and notifying lets shutdown's last wait see the thread's very end.
void markThreadGone(void* data)
{
    auto* d = static_cast<DocumentManagerPrivate*>(data);
    std::lock_guard lock(d->queueMutex);
    d->threadGone = true;
    d->idleCondition.notify_all();
}

} // namespace

// A function-local static, built on first call and destroyed at exit, where the destructor shuts
// the thread down.
DocumentManager* DocumentManager::instance()
{
    static DocumentManager manager;
    return &manager;
}

// The private data exists before start, so run never sees it unset; the thread starts from the
// constructor.
DocumentManager::DocumentManager(QObject* parent) : QThread(parent), d(std::make_unique<DocumentManagerPrivate>(this))
{
    registerMetaTypes();
    // Set before start, as QThread applies the stack size only when it creates the thread.
    setStackSize(20971520);
    start(QThread::InheritPriority);
}

// shutdown joins the thread first, so no worker pass still reads the trees; the exclusive treeLock
// keeps other readers out while they are freed.
DocumentManager::~DocumentManager()
{
    shutdown();
    std::unique_lock lock(d->treeLock);
    d->releaseTrees();
}

// Looks the kind up by index; any kind past the table, e.g. 12, gives "Unknown".
QString DocumentManager::eventKindName(quint32 kind)
{
    static const char* const names[] = {"FastProcess", "AdvanceProcess", "DeepScanProcess", "ScanFinished",
                                        "ScanFail",    "RecoverSuccess", "RecoverFail",     "Finished",
                                        "NTFS",        "FAT32",          "ExFAT",           "DeepScan"};
    return kind < std::size(names) ? QString::fromLatin1(names[kind]) : QStringLiteral("Unknown");
}

void DocumentManager::onEngineEvent(const QDiskAndVolumeInfo& volume, const DataRecoveryInfo& info)
{
    // A recovery's events come on the thread that recovers the file: each writer's own.
    if (info.kind == RecoverProgress) {
        // With no export total recorded, no percent can be formed, so the event is dropped.
        if (d->exportProgress.totalBytes() == 0) {
            logDebug("recoverDataBytes_ is zero, progress calculation skipped");
            return;
        }
        // info.value goes to exportProgress, which calls back with a percent to emit; a percent
        // above 100 is logged but still emitted.
        d->exportProgress.fileAt(info.value, [this](int percent) {
            if (percent > 100)
                logError("recover data to disk progress error >100.");
            emit overallRecoveryProgress(percent);
        });
        return;
    }
    // A finished or failed file only closes its share of the export progress; neither reaches the
    // queue.
    if (info.kind == RecoverFailed || info.kind == RecoverDone) {
        d->exportProgress.fileEnded(info.value);
        return;
    }
    // Kinds 8 to 11, named NTFS, FAT32, ExFAT and DeepScan in eventKindName, are found files when
    // they carry a path; only those get the volume name, resolved here on the engine's thread.
    const bool foundFile = info.kind >= 8 && info.kind <= 11 && info.path;
    const QString volumeName = foundFile ? d->volumeComponents.component(volume, info.diskIndex, info.volIndex)
                                         : QString();
    enqueueEvent(EngineEventItem::fromEvent(volume, info, volumeName));
}

// measure fills queuedBytes before the lock is taken; the running total and its peak are updated
// under queueMutex.
void DocumentManager::enqueueEvent(EngineEventItem item)
{
    item.measure();
    const quint64 bytes = item.queuedBytes;
    {
        std::lock_guard lock(d->queueMutex);
        d->events.push_back(std::move(item));
        d->queuedBytes += bytes;
        // The peak is written only under queueMutex, so relaxed ordering loses no rise, and
        // peakQueuedEventBytes can read it without the lock.
        if (d->queuedBytes > d->peakQueuedBytes.load(std::memory_order_relaxed))
            d->peakQueuedBytes.store(d->queuedBytes, std::memory_order_relaxed);
    }
    // Notified after unlocking, so the woken thread does not block on the mutex at once.
    d->workCondition.notify_one();
}

// With replaceSameType, e.g. three pending UpdateNodeState tasks and a new one, the three are
// erased and only the new one runs; other types keep their order. taskPosted is set with release
// ordering so run's lock-free check between events sees the task.
void DocumentManager::postTask(TaskType type, std::function<void()> body, const QString& description,
                               bool replaceSameType)
{
    {
        std::lock_guard lock(d->queueMutex);
        if (replaceSameType) {
            d->tasks.erase(std::remove_if(d->tasks.begin(), d->tasks.end(),
                                          [type](const DocumentTask& t) { return t.type == type; }),
                           d->tasks.end());
        }
        d->tasks.push_back({std::move(body), type, description});
        d->taskPosted.store(true, std::memory_order_release);
    }
    d->workCondition.notify_one();
}

// dropped is declared before the guard, so the lock is released first and the dropped closures are
// destroyed outside queueMutex; a task already running is unaffected.
void DocumentManager::clearPendingTasks()
{
    std::deque<DocumentTask> dropped;
    std::lock_guard lock(d->queueMutex);
    dropped.swap(d->tasks);
}

// The predicate is tested under queueMutex; events held by a pause count as idle because run will
// not take them.
bool DocumentManager::waitForIdle(int timeoutMs)
{
    std::unique_lock lock(d->queueMutex);
    return d->idleCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return !d->busy && d->tasks.empty() && (d->events.empty() || d->state.load() == ScanPaused);
    });
}

// Only Scanning or ScanResumed becomes ScanPaused; if another thread changes the state meanwhile,
// expected is refreshed and retested, so e.g. a concurrent stop wins and no scanPaused is emitted.
// A batch already taken still runs to its end.
void DocumentManager::setPaused()
{
    int expected = d->state.load();
    do {
        if (expected != Scanning && expected != ScanResumed)
            return;
    } while (!d->state.compare_exchange_weak(expected, ScanPaused));
    emit scanPaused();
}

void DocumentManager::setResumed()
{
    {
        // Under the lock: the thread tests the state and waits under it, so the wake cannot fall in between.
        std::lock_guard lock(d->queueMutex);
        // Only a paused scan resumes; any other state returns with no wake and no signal.
        int expected = ScanPaused;
        if (!d->state.compare_exchange_strong(expected, ScanResumed))
            return;
    }
    d->workCondition.notify_one();
    emit scanResume();
}

// Stored under queueMutex for the same reason as in setResumed: the change cannot fall between
// run's predicate test and its wait.
void DocumentManager::setState(int state)
{
    {
        std::lock_guard lock(d->queueMutex);
        d->state.store(state);
    }
    d->workCondition.notify_one();
}

int DocumentManager::state() const
{
    return d->state.load();
}

// Returns the mutex itself so a caller can hold it across several Locked calls.
std::shared_mutex& DocumentManager::treeLock() const
{
    return d->treeLock;
}

quint64 DocumentManager::dataGeneration() const
{
    return d->generation.load(std::memory_order_acquire);
}

// The shared lock is dropped on return; using the node afterwards needs treeLock() held by the
// caller.
FileTreeNode* DocumentManager::pathTreeRoot() const
{
    std::shared_lock lock(d->treeLock);
    return d->folderRoot;
}

FileTreeNode* DocumentManager::typeTreeRoot() const
{
    std::shared_lock lock(d->treeLock);
    return d->typeRoot;
}

// Both indexes are keyed by UTF-8 bytes; the folder index is searched first, so a path in both
// resolves to the folder node, and a miss in both is logged.
FileTreeNode* DocumentManager::findFolderNode(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const QByteArray bytes = path.toUtf8();
    std::shared_lock lock(d->treeLock);
    if (FileTreeNode* node = d->lookup(d->folderIndex, bytes.constData(), bytes.size()))
        return node;
    if (FileTreeNode* node = d->lookup(d->typeIndex, bytes.constData(), bytes.size()))
        return node;
    logError(QStringLiteral("Folder node not found - path: '%1'").arg(path));
    return nullptr;
}

// Files have no node; the record's level picks the index, so type-tree folders are never looked up
// in the folder index.
FileTreeNode* DocumentManager::findFolderNode(const DocumentInfo* folderRecord) const
{
    if (!folderRecord || folderRecord->isFile())
        return nullptr;
    std::shared_lock lock(d->treeLock);
    const PathIndex& index = folderRecord->level() == DocumentInfo::TypeTreeLevel ? d->typeIndex : d->folderIndex;
    return d->lookup(index, folderRecord->pathData(), folderRecord->pathBytes());
}

// Released and missing roots both give zeros; the folder root's record size and file count carry
// the totals.
QPair<quint64, quint64> DocumentManager::totalFoundSizeAndCount() const
{
    if (d->state.load() == Released)
        return {0, 0};
    std::shared_lock lock(d->treeLock);
    if (!d->folderRoot || !d->typeRoot)
        return {0, 0};
    return {quint64(d->folderRoot->record->size), d->folderRoot->fileCount};
}

// The shared lock is held only while reading the totals, not while formatting them.
QPair<QString, QString> DocumentManager::totalFoundSummaryText() const
{
    const auto [bytes, count] = totalFoundSizeAndCount();
    return {formatCount(count), formatFileSize(bytes, 2, false)};
}

QPair<quint64, quint64> DocumentManager::selectedSizeAndCount() const
{
    return {d->selectedBytes.load(), d->selectedCount.load()};
}

QPair<quint64, quint64> DocumentManager::searchResultSizeAndCount() const
{
    return {d->searchResultBytes.load(), d->searchResultCount.load()};
}

QPair<quint64, quint64> DocumentManager::searchSelectedSizeAndCount() const
{
    return {d->searchSelectedBytes.load(), d->searchSelectedCount.load()};
}

// Both texts are empty when nothing is selected or the data is released.
QPair<QString, QString> DocumentManager::selectedSummaryText() const
{
    const auto [bytes, count] = selectedSizeAndCount();
    if (count == 0 || d->state.load() == Released)
        return {QString(), QString()};
    return {formatCount(count), formatFileSize(bytes, 2, false)};
}

// filterSet mirrors whether a filter is set, stored together with the function under hooksMutex,
// so currentFilter can skip the mutex when none is set.
void DocumentManager::setFilter(FilterFunction filter)
{
    std::lock_guard lock(d->hooksMutex);
    d->filterSet.store(static_cast<bool>(filter));
    d->filter = std::move(filter);
}

void DocumentManager::setVolumeNameResolver(VolumeNameResolver resolver)
{
    std::lock_guard lock(d->hooksMutex);
    d->volumeNameResolver = std::move(resolver);
}

void DocumentManager::setSourceGoneCheck(SourceGoneCheck check)
{
    std::lock_guard lock(d->hooksMutex);
    d->sourceGoneCheck = std::move(check);
}

void DocumentManager::setOwnerHandOver(OwnerHandOver handOver)
{
    std::lock_guard lock(d->hooksMutex);
    d->ownerHandOver = std::move(handOver);
}

void DocumentManager::setScanStatisticsSender(ScanStatisticsSender sender)
{
    std::lock_guard lock(d->hooksMutex);
    d->statisticsSender = std::move(sender);
}

// Unlike the peak, the running total is a plain value guarded by queueMutex.
quint64 DocumentManager::queuedEventBytes() const
{
    std::lock_guard lock(d->queueMutex);
    return d->queuedBytes;
}

int DocumentManager::queuedEventCount() const
{
    std::lock_guard lock(d->queueMutex);
    return int(d->events.size());
}

quint64 DocumentManager::peakQueuedEventBytes() const
{
    return d->peakQueuedBytes.load();
}

void DocumentManager::setStopRecovery(bool stop)
{
    d->stopRecovery.store(stop);
}

bool DocumentManager::stopRecoveryRequested() const
{
    return d->stopRecovery.load();
}

void DocumentManager::run()
{
    ::pthread_once(&threadGoneKeyOnce, [] { ::pthread_key_create(&threadGoneKey, markThreadGone); });
    {
        std::lock_guard lock(d->queueMutex);
        // threadStarted tells shutdown whether the key destructor will run; if setting the value
        // failed, it never will and shutdown must not wait for threadGone.
        d->threadStarted = ::pthread_setspecific(threadGoneKey, d.get()) == 0;
    }
    for (;;) {
        std::unique_lock lock(d->queueMutex);
        // Interruption always wakes the thread; tasks and events wake it only while no release
        // runs, and events also wait out a pause.
        d->workCondition.wait(lock, [this] {
            return d->interruption.load() || (!d->releasing && !d->tasks.empty())
                   || (!d->releasing && !d->events.empty() && d->state.load() != ScanPaused);
        });
        // Interruption wins over any pending work.
        if (d->interruption.load())
            break;
        // One task per pass, always before events; busy is set under the lock so waitForIdle and
        // takeQueuesAndWaitIdle see the task as running.
        if (!d->tasks.empty()) {
            DocumentTask task = std::move(d->tasks.front());
            d->tasks.pop_front();
            d->busy = true;
            lock.unlock();
            try {
                task.body();
            } catch (const std::exception& error) {
                logError(QStringLiteral("Task failed (%1): %2").arg(task.description, QString::fromUtf8(error.what())));
            }
            // The closure is destroyed before busy is cleared, so what it captured is gone before
            // waiters hear the thread is idle.
            task = {};
        } else {
            std::vector<EngineEventItem> batch;
            // Each event's bytes leave the total as it is taken; qMin keeps the unsigned total
            // from wrapping below zero.
            while (!d->events.empty() && batch.size() < batchSize) {
                d->queuedBytes -= qMin<quint64>(d->queuedBytes, d->events.front().queuedBytes);
                batch.push_back(std::move(d->events.front()));
                d->events.pop_front();
            }
            d->busy = true;
            lock.unlock();
            for (size_t i = 0; i < batch.size(); ++i) {
                const int state = d->state.load();
                // After a finish or a release nothing more is processed; after the
                // user's stop, files the engine already reported still become records.
                if (state >= ScanDone)
                    break;
                if (state == ScanStopped && !batch[i].isFoundFile())
                    continue;
                // The lock is taken only after a post: not once per event against the engine's pushes.
                if (d->taskPosted.load(std::memory_order_acquire)) {
                    std::lock_guard relock(d->queueMutex);
                    // Reset only when no task is pending, under queueMutex, so a concurrent
                    // postTask's store is not lost.
                    d->taskPosted.store(!d->tasks.empty(), std::memory_order_relaxed);
                    if (!d->tasks.empty()) {
                        // Back to the head, in order: a finish queued meanwhile must not pass them.
                        for (size_t j = batch.size(); j-- > i;) {
                            d->queuedBytes += batch[j].queuedBytes;
                            d->events.push_front(std::move(batch[j]));
                        }
                        break;
                    }
                }
                try {
                    d->processEvent(batch[i]);
                } catch (const std::exception& error) {
                    // One event that cannot be placed is logged and skipped; the scan goes on.
                    logError(QStringLiteral("Engine event of kind %1 skipped: %2")
                                 .arg(batch[i].kind())
                                 .arg(QString::fromUtf8(error.what())));
                }
            }
            batch.clear();
            // The found-files summary is sent after the batch, and only when foundPace says it is
            // due.
            if (d->foundPace.due()) {
                const auto [count, size] = totalFoundSummaryText();
                emit fileProgressUpdated(count, size);
            }
        }
        // busy is cleared under the lock; waiters are woken after unlocking.
        lock.lock();
        d->busy = false;
        lock.unlock();
        d->idleCondition.notify_all();
    }
    // Reached only through interruption; threadLeft and a last wake come before the key destructor
    // later sets threadGone.
    std::lock_guard lock(d->queueMutex);
    d->busy = false;
    d->threadLeft = true;
    d->idleCondition.notify_all();
}

// Interruption is stored under queueMutex with the queues cleared, so run's predicate sees it at
// its next test. Called on the thread itself, e.g. from a task, it only signals, since waiting for
// itself would never end.
void DocumentManager::shutdown()
{
    d->stopRecovery.store(true);
    {
        std::lock_guard lock(d->queueMutex);
        d->interruption.store(true);
        d->tasks.clear();
        d->events.clear();
        d->queuedBytes = 0;
    }
    requestInterruption();
    d->workCondition.notify_all();
    if (QThread::currentThread() == this)
        return;
    wait();
    // QThread::wait is invisible to ThreadSanitizer; the thread's last step under
    // the queue mutex is the hand-off it can see.
    std::unique_lock lock(d->queueMutex);
    // threadGone comes from the key destructor; when the key was never set, threadStarted is false
    // and the wait ends at once.
    d->idleCondition.wait(lock, [this] { return !d->threadStarted || d->threadGone; });
}

// releasing, set under the lock, stops run from taking new work; the queues are swapped into
// locals declared before the lock, so their items are destroyed after it is released.
void DocumentManagerPrivate::takeQueuesAndWaitIdle()
{
    std::deque<DocumentTask> droppedTasks;
    std::deque<EngineEventItem> droppedEvents;
    std::unique_lock lock(queueMutex);
    releasing = true;
    droppedTasks.swap(tasks);
    droppedEvents.swap(events);
    queuedBytes = 0;
    failedVolumes.clear();
    failedVolumeNames.clear();
    failedVolumeCauses.clear();
    // The thread may hold a batch or a task that uses the trees: wait for it to put them down.
    const bool onGuiThread = QCoreApplication::instance()
                             && QThread::currentThread() == QCoreApplication::instance()->thread();
    // Polls busy in 1 ms waits, skipped on the worker itself, which cannot wait for its own pass.
    // On the GUI thread the lock is dropped to process events, so the GUI keeps handling them
    // while the pass ends.
    while (busy && QThread::currentThread() != owner) {
        idleCondition.wait_for(lock, std::chrono::milliseconds(1));
        if (onGuiThread && busy) {
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            lock.lock();
        }
    }
}

// Lets run take work again and wakes it for anything queued after the release.
void DocumentManagerPrivate::endRelease()
{
    {
        std::lock_guard lock(queueMutex);
        releasing = false;
    }
    workCondition.notify_one();
}

// Both callers hold treeLock exclusively here.
void DocumentManagerPrivate::releaseAll()
{
    lostPartitionCounter = 0xFFFFFFFF;
    releaseTrees();
    resetTotals();
    // A filter belongs to the scan it was set on: the next scan starts unfiltered,
    // as the filter bar does.
    {
        std::lock_guard lock(hooksMutex);
        filterSet.store(false);
        filter = {};
    }
    clearFileSizeTextCache();
}

void DocumentManagerPrivate::resetTotals()
{
    selectedCount = 0;
    selectedBytes = 0;
    searchSelectedCount = 0;
    searchSelectedBytes = 0;
    searchResultCount = 0;
    searchResultBytes = 0;
    scanPercent = 0;
    exportProgress.begin(0);
}

// Released first makes run drop the rest of its batch; takeQueuesAndWaitIdle then waits for the
// pass to end, the trees are freed under the write lock, and endRelease comes last so run cannot
// resume on freed data.
void DocumentManager::clearDocumentCache()
{
    logInfo("========== Document Cache Clear Start ==========");
    QElapsedTimer timer;
    timer.start();
    setState(Released);
    d->takeQueuesAndWaitIdle();
    {
        std::unique_lock lock(d->treeLock);
        d->releaseAll();
    }
    d->endRelease();
    logInfo(QStringLiteral("Clear operation completed in %1 ms").arg(timer.elapsed()));
    logInfo("========== Document Cache Clear End ==========");
    emit releaseData();
}

// Same order as clearDocumentCache; stopRecovery, Scanning and the new trees are set under the
// write lock, before endRelease lets run take events for them.
void DocumentManager::resetForScan(const ScanTargetInfo& target)
{
    setState(Released);
    d->takeQueuesAndWaitIdle();
    {
        std::unique_lock lock(d->treeLock);
        d->releaseAll();
        d->stopRecovery.store(false);
        d->state.store(Scanning);
        d->buildTrees(target);
        d->scanStartNs.store(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    d->endRelease();
    emit scanStarted();
}

// A zero start means no scan began and gives 0; otherwise the difference is divided by 1000000,
// e.g. 2500000000 gives 2500.
qint64 DocumentManagerPrivate::elapsedMs() const
{
    const qint64 start = scanStartNs.load();
    const qint64 now = std::chrono::steady_clock::now().time_since_epoch().count();
    return start ? (now - start) / 1000000 : 0;
}

// The filterSet test avoids hooksMutex when no filter is set; a copy is returned so the caller
// runs it without the lock.
DocumentManager::FilterFunction DocumentManagerPrivate::currentFilter()
{
    if (!filterSet.load())
        return {};
    std::lock_guard lock(hooksMutex);
    return filter;
}

// Only states below ScanStopped move to ScanStopped, so a second stop, or a stop after the end,
// returns at once and finishScan runs once.
void DocumentManager::stopScanSession()
{
    int expected = d->state.load();
    do {
        if (expected >= ScanStopped)
            return;
    } while (!d->state.compare_exchange_weak(expected, ScanStopped));
    {
        // Progress, finish and failure events are dropped; found files already
        // reported stay queued and still become records.
        std::lock_guard lock(d->queueMutex);
        auto kept = std::remove_if(d->events.begin(), d->events.end(),
                                   [](const EngineEventItem& item) { return !item.isFoundFile(); });
        d->events.erase(kept, d->events.end());
    }
    d->finishScan(false);
}

// Takes no lock; the caller must already hold treeLock() shared.
FileTreeNode* DocumentManager::pathTreeRootLocked() const
{
    return d->folderRoot;
}

FileTreeNode* DocumentManager::typeTreeRootLocked() const
{
    return d->typeRoot;
}

// Only folder entries are looked up; an entry with no node in its index is left out.
QVector<FileTreeNode*> DocumentManager::childFolderNodesLocked(const FileTreeNode* node) const
{
    QVector<FileTreeNode*> children;
    if (!node)
        return children;
    for (const DocumentInfo* entry : node->entries) {
        if (entry->isFile())
            continue;
        const PathIndex& index = entry->level() == DocumentInfo::TypeTreeLevel ? d->typeIndex : d->folderIndex;
        if (FileTreeNode* child = d->lookup(index, entry->pathData(), entry->pathBytes()))
            children.append(child);
    }
    return children;
}
