#pragma once
#include "DocumentManager.h"
#include "EngineEventItem.h"
#include "ExportProgress.h"
#include "PathIndex.h"
#include "ProgressPace.h"
#include "VolumeFailure.h"
#include "VolumeComponentCache.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

class RecoveryFailureTable;
struct DataRecoveryRequest;
struct ExportItem;
struct ExportOutcome;

struct DocumentTask {
    std::function<void()> body;
    DocumentManager::TaskType type = DocumentManager::Unknown;
    QString description;
};

class alignas(64) DocumentManagerPrivate {
public:
    explicit DocumentManagerPrivate(DocumentManager* owner) : owner(owner) {}

    DocumentManager* owner;

    // Queue side: both queues, the failed-volume table and the idle hand-shake.
    mutable std::mutex queueMutex;
    std::condition_variable workCondition;
    std::condition_variable idleCondition;
    std::deque<DocumentTask> tasks;
    std::deque<EngineEventItem> events;
    std::map<quint64, int> failedVolumes;
    std::map<quint64, QString> failedVolumeNames;
    std::map<quint64, VolumeFailure> failedVolumeCauses;
    quint64 queuedBytes = 0;
    std::atomic<quint64> peakQueuedBytes{0};
    bool busy = false;       // the thread holds a batch or a task
    bool releasing = false;  // a release waits for the thread; it takes no new work
    bool threadLeft = false;
    // The worker ran, and its last per-thread data is gone (markThreadGone).
    bool threadStarted = false;
    bool threadGone = false;
    // Set under the queue mutex by every post; cleared there once the task queue is seen empty.
    std::atomic<bool> taskPosted{false};
    std::atomic<bool> interruption{false};
    // Engine threads' side: the first path component of the volume sending files.
    VolumeComponentCache volumeComponents;

    // Tree side, under treeLock.
    mutable std::shared_mutex treeLock;
    FileTreeNode* folderRoot = nullptr;
    FileTreeNode* typeRoot = nullptr;
    // One index per tree: a folder path equal to a type path must not join the two.
    PathIndex folderIndex;
    PathIndex typeIndex;
    QVector<DocumentInfo*> searchResults;
    quint8 scanTargetCode = 0;
    quint32 lostPartitionCounter = 0xFFFFFFFF;

    std::atomic<quint64> generation{0};
    std::atomic<int> state{DocumentManager::Released};
    std::atomic<bool> stopRecovery{false};
    std::atomic<qint64> scanStartNs{0};
    std::atomic<quint64> scanPercent{0};
    // The model's thread only: the found count and size shown a few times a second.
    ProgressPace foundPace;
    ExportProgress exportProgress;

    // Checked totals (count, bytes): normal view, search view, search result.
    std::atomic<quint64> selectedCount{0}, selectedBytes{0};
    std::atomic<quint64> searchSelectedCount{0}, searchSelectedBytes{0};
    std::atomic<quint64> searchResultCount{0}, searchResultBytes{0};

    std::mutex hooksMutex;
    DocumentManager::FilterFunction filter;
    std::atomic<bool> filterSet{false};
    DocumentManager::VolumeNameResolver volumeNameResolver;
    DocumentManager::SourceGoneCheck sourceGoneCheck;
    DocumentManager::OwnerHandOver ownerHandOver;
    DocumentManager::RecoverFunction recoverFunction;
    int exportWriters = 0; // 0: ExportWriters::defaultCount
    DocumentManager::ScanStatisticsSender statisticsSender;

    QString lastRemainingText;

    // Thread side.
    void processEvent(const EngineEventItem& item);
    void processProgress(const EngineEventItem& item);
    void processFinished();
    void processFailure(const EngineEventItem& item);
    void addFoundFile(const EngineEventItem& item);
    void finishScan(bool completed);
    QString failedVolumeDescription(int* count, int* errorType);

    // Trees (callers hold treeLock exclusively).
    void addDocumentToNode(FileTreeNode* node, DocumentInfo* record, bool pass);
    void updatePassingCount(FileTreeNode* node, bool pass, bool filterActive);
    FileTreeNode* createFolder(FileTreeNode* parent, PathIndex& index, DocumentInfo* record, bool pass,
                               bool filterActive);
    void buildTrees(const ScanTargetInfo& target);
    void releaseTrees();
    static void releaseTree(FileTreeNode* root, const PathIndex& index, bool keepFileRecords);

    // Export (DocumentManagerExport.cpp).
    void exportAll(const QString& folder, bool onlySearchResults);
    void exportOne(const QString& folder, const DocumentInfo* record, quint64 postedGeneration);
    // display: the record's display path (DocumentInfo::filePath), made once per file.
    QString exportPathOf(const DocumentInfo* record, const QString& display) const;
    QString exportDisplayPathOf(const DocumentInfo* record, const QString& display) const;
    bool holdsFileRecord(const DocumentInfo* record) const;
    int recoverOne(const QString& folder, const DataRecoveryRequest& request);
    void beginExport(quint64 totalBytes);
    void finishExport(const QString& folder, const ExportOutcome& outcome);
    // One file to the engine; its outcome into the table. False when the engine was stopped.
    bool exportItem(const QString& folder, const ExportItem& item, ExportOutcome& outcome);
    int exportWriterCount();
    QString failedVolumeNamesOf(const RecoveryFailureTable& table, const QString& folder);
    bool sourceGone(quint64 volumeKey);
    // Of the volume's device; none where the volume is not known.
    std::optional<SourcePresence> sourcePresence(quint64 volumeKey);
    // The entries under an export folder that are not the program user's (pkexec).
    int notUsersEntries(const QString& folder);
    // The calling thread takes the program user's ids for its writes (pkexec),
    // held by *identity; false when it cannot, and then it must write nothing.
    bool writeAsUser(std::shared_ptr<void>* identity);
    // A file a writer without the user's ids does not write: a permission failure.
    bool refuseItem(const ExportItem& item, ExportOutcome& outcome);

    // Check states (DocumentManagerCheckStates.cpp); helpers taking no lock need treeLock held.
    FileTreeNode* nodeOfPath(const QString& path) const;
    const PathIndex& indexOf(const FileTreeNode* node) const;
    quint32 directAggregate(const FileTreeNode* node, bool searchView, bool onlyPassing) const;
    void refreshTopDown(FileTreeNode* node, bool searchView, bool onlyPassing);
    void setAncestorAggregates(FileTreeNode* node, bool searchView, bool onlyPassing);
    void crossTreeRefresh(bool fromFolderView, bool onlyPassing);
    void emitSelectedTotals(bool searchView);
    void updateNormalView(const QString& path, const QVector<DocumentInfo*>& docs, int state, int stateType,
                          int viewMode);
    void updateSearchView(const QString& path, const QVector<DocumentInfo*>& docs, int state);
    void routeNodeStateUpdate(const QString& path, QVector<DocumentInfo*> docs, int state, int stateType,
                              int viewMode);

    // Filter task (DocumentManagerFilter.cpp); callers of the helpers hold treeLock.
    std::vector<FileTreeNode*> nodesPreorder(FileTreeNode* root,
                                             const std::function<bool(const DocumentInfo*)>& descend) const;
    static bool countsAsChecked(const DocumentInfo* record, bool searchView, bool filterActive);
    void storeRecount(bool searchView);
    void countPassing(FileTreeNode* root, const DocumentManager::FilterFunction& filter);
    void runFilterTask(int viewMode);

    // Search and find (DocumentManagerSearch.cpp).
    void runSearch(const QString& text, const QSharedPointer<QAtomicInteger<bool>>& state);
    QVector<DocumentInfo*> findRecords(const QString& targetPath, int viewMode, bool filterActive,
                                       const QString& searchText) const;

    // Release helpers.
    void takeQueuesAndWaitIdle();
    void endRelease();
    void resetTotals();
    // Frees the trees and zeroes every total; callers hold treeLock exclusively.
    void releaseAll();

    FileTreeNode* lookup(const PathIndex& index, const char* data, int size) const
    {
        return index.value(PathKey{data, size}, nullptr);
    }
    DocumentManager::FilterFunction currentFilter();
    qint64 elapsedMs() const;
};
