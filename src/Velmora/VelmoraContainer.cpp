/*
 * Builds one volume's scanner from its record: a reader over the volume's byte range, a
 * file-system engine that the factory picks from the volume's file-system name, and a raw search
 * that is handed that engine. Start() runs the structure scan and then the raw search, while
 * Start(path) and Scan ask the engine alone. All engine and search progress goes through
 * ReportInfo, which rescales it during whole-volume scans. Pause, SetRun and SetStop pass the
 * request to both workers and set the shared run states. RunsOf gives a found file's complete run
 * list, asking the raw search and the engine only when the record's runs were cut off.
 */
#include "Velmora/VelmoraContainer.h"

#include "EngineBase/DataRecoveryEntity.h"
#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "DeepScan/UnknownDataRecovery.h"
#include "Utils/Base64.h"
#include "Drive/PartReader.h"

#include <algorithm>
#include <exception>
#include <utility>

static constexpr const char* LogSource = "src/DataRecovery/Velmora";

VelmoraContainer::VelmoraContainer(DiskAndVolumeInfo volumeInfo, DataRecoveryCallback callback,
                                   const EngineFactory& factory)
    : DataRecoveryCommon(std::move(volumeInfo), std::move(callback))
{
    VLOG_INFO("VelmoraContainer::VelmoraContainer() called. DiskIndex: %d, VolIndex: %d", info.diskIndex,
              info.volIndex);
    // The reader spans endOffset - startOffset bytes starting at startOffset, so every offset read
    // through it is relative to the volume.
    reader = std::make_shared<Utils::PartReader>(volumeRecord.devicePath, info.startOffset,
                                                 info.endOffset - info.startOffset);
    VLOG_INFO("filesystem: %s", volumeRecord.fileSystem.c_str());

    auto report = [this](const DataRecoveryInfo& record) { ReportInfo(record); };
    // A name that picks a kind the factory cannot build sets missingEngine, and both Start
    // overloads throw on it. A name that picks no kind leaves engine null with missingEngine
    // empty, so Start() runs the raw search alone.
    if (auto kind = ChooseFileSystemEngine(volumeRecord.fileSystem)) {
        engine = factory.createFileSystemEngine(*kind, volumeRecord, info, report);
        if (!engine) {
            missingEngine = FileSystemEngineName(*kind);
            VLOG_INFO("VelmoraContainer: the %s is not built; disk %d volume %d cannot be scanned.",
                       missingEngine.c_str(), info.diskIndex, info.volIndex);
        }
    }
    // Without an engine, the scan size is the whole volume length.
    scanSize = engine ? engine->GetScanSize() : volumeRecord.length;
    rawSearch = factory.createRawSearch(engine, volumeRecord, info, report);
}

VelmoraContainer::~VelmoraContainer()
{
    reader.reset();
    rawSearch.reset();
    engine.reset();
}

void VelmoraContainer::ReportInfo(const DataRecoveryInfo& record)
{
    const bool full = fullScan.load(std::memory_order_relaxed);
    if (full && (record.kind == StructureScanProgress || record.kind == RawScanProgress)) {
        auto scaled = MakeDataRecoveryInfo(static_cast<DataRecoveryInfoKind>(record.kind));
        scaled.diskIndex = info.diskIndex;
        scaled.volIndex = info.volIndex;
        // Structure progress fills 0 to 0.1 and raw progress fills 0.1 to 1. For example, a
        // structure 0.5 is reported as 0.05 and a raw 0.5 as 0.55. Other kinds, and every record
        // while fullScan is false, pass through unchanged.
        scaled.progress = record.kind == StructureScanProgress ? record.progress * 0.1 : record.progress * 0.9 + 0.1;
        reportCallback(scaled);
        return;
    }
    reportCallback(record);
}

void VelmoraContainer::ReportStart()
{
    // Tells the caller this volume's turn has come, also when it then fails.
    auto record = MakeDataRecoveryInfo(StructureScanProgress);
    record.diskIndex = info.diskIndex;
    record.volIndex = info.volIndex;
    record.progress = 0.0;
    ReportInfo(record);
}

int VelmoraContainer::Start()
{
    VLOG_INFO("VelmoraContainer::Start() called.");
    // Set before the first report, so the start record and all later engine and search progress
    // are rescaled.
    fullScan = true;
    ReportStart();
    if (!missingEngine.empty()) {
        VLOG_ERROR("VelmoraContainer::Start() cannot scan: the %s is not built.", missingEngine.c_str());
        throw Exceptions::ExceptionCommon("The " + missingEngine + " is not built.");
    }
    // A damaged structure must not cost the files the raw search can still
    // find: its failure is reported after the raw search. A stop or a lost
    // device ends the scan at once.
    std::exception_ptr structureFailure;
    if (engine) {
        VLOG_INFO("entity_Start()...");
        try {
            engine->ScanStructure(engine->GetRootInode());
        } catch (const Exceptions::ProcessControllerException&) {
            throw;
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const std::exception& e) {
            VLOG_ERROR("VelmoraContainer::Start() structure scan failed: %s; the raw search still runs.", e.what());
            structureFailure = std::current_exception();
        }
        VLOG_INFO("entity_Start() End.");
    }
    // This check comes after the structure scan has already run. A missing raw search throws here
    // even when the structure scan succeeded.
    if (!rawSearch) {
        VLOG_ERROR("VelmoraContainer::Start() cannot scan: the raw volume search (UnknownDataRecovery) is not built.");
        throw Exceptions::ExceptionCommon("The raw volume search (UnknownDataRecovery) is not built.");
    }
    rawSearch->ScanRaw();
    if (structureFailure)
        std::rethrow_exception(structureFailure);
    // Neither the structures nor the search found a file where the volume holds data.
    if (engine)
        engine->CheckFilesFound();
    VLOG_INFO("VelmoraContainer::Start() completed successfully.");
    return 0;
}

int VelmoraContainer::Start(const std::string& path)
{
    VLOG_INFO("VelmoraContainer::Start(path: %s) called.", path.c_str());
    // A path-limited scan reports progress unscaled.
    fullScan = false;
    VLOG_INFO("base64Path: %s", Utils::Base64EncodeString(path).c_str());
    ReportStart();
    if (!missingEngine.empty()) {
        VLOG_ERROR("VelmoraContainer::Start(path) cannot scan: the %s is not built.", missingEngine.c_str());
        throw Exceptions::ExceptionCommon("The " + missingEngine + " is not built.");
    }
    // Unlike Start(), a path scan has no raw-search fallback: without an engine there is nothing
    // to walk.
    if (!engine)
        throw Exceptions::ExceptionCommon("No supported filesystem found for data recovery.");
    VLOG_INFO("entity_Start(%s)...", path.c_str());
    engine->Start(path);
    VLOG_INFO("entity_Start() End.");
    VLOG_INFO("VelmoraContainer::Start(path: %s) completed successfully.", path.c_str());
    return 0;
}

int VelmoraContainer::Scan(int64_t inode)
{
    VLOG_INFO("VelmoraContainer::Scan(inode: %lld) called.", static_cast<long long>(inode));
    // Progress is rescaled here too, so this structure scan reports within 0 to 0.1. Without an
    // engine the call does nothing and still returns 0.
    fullScan = true;
    if (engine) {
        VLOG_INFO("entity_ScanStructure()...");
        engine->ScanStructure(inode);
        VLOG_INFO("entity_ScanStructure() End.");
    }
    VLOG_INFO("VelmoraContainer::Scan(inode: %lld) completed successfully.", static_cast<long long>(inode));
    return 0;
}

int VelmoraContainer::Pause(int which)
{
    if (engine)
        engine->Pause(which);
    if (rawSearch)
        rawSearch->Pause(which);
    scanState->store(static_cast<int>(RunState::Pause), std::memory_order_relaxed);
    // Recovery copies poll recoverState between chunks, so a pause or stop here also holds or ends
    // a recovery that is running. Each of these three calls always returns 0.
    recoverState->store(static_cast<int>(RunState::Pause), std::memory_order_relaxed);
    VLOG_DEBUG("VelmoraContainer::Pause() completed successfully.");
    return 0;
}

int VelmoraContainer::SetRun(int which)
{
    if (engine)
        engine->SetRun(which);
    if (rawSearch)
        rawSearch->SetRun(which);
    scanState->store(static_cast<int>(RunState::Run), std::memory_order_relaxed);
    recoverState->store(static_cast<int>(RunState::Run), std::memory_order_relaxed);
    VLOG_DEBUG("VelmoraContainer::Resume() completed successfully.");
    return 0;
}

int VelmoraContainer::SetStop(int which)
{
    if (engine)
        engine->SetStop(which);
    if (rawSearch)
        rawSearch->SetStop(which);
    scanState->store(static_cast<int>(RunState::Stop), std::memory_order_relaxed);
    recoverState->store(static_cast<int>(RunState::Stop), std::memory_order_relaxed);
    VLOG_DEBUG("VelmoraContainer::Stop() completed successfully.");
    return 0;
}

std::vector<DataRun> VelmoraContainer::RunsOf(const DataRecoveryInfo& file)
{
    // Only a record whose runs did not all fit asks the engines, which keep state of their own.
    std::unique_lock lock(readMutex, std::defer_lock);
    // Only a record whose run count equals maxRecordRuns may have been cut short. Such records
    // take readMutex, the same lock that guards span reads, before asking the engines. A record
    // with fewer runs never takes the lock and is answered from its own array.
    if (file.runCount == DataRecoveryEntity::maxRecordRuns)
        lock.lock();
    // A lost volume's files: their engine lives in the raw search.
    if (file.runCount == DataRecoveryEntity::maxRecordRuns && file.lostPartitionFlag && rawSearch && file.runs &&
        file.path) {
        // Tried only for a lost-volume file that has runs and a path; a miss falls through to the
        // broader searches below.
        if (auto full = rawSearch->FindLostRunList(file.lostPartitionNumber, file.nodeId,
                                                   std::string(file.path, file.pathLength), file.runs))
            return *full;
    }
    // The program's requests name no lost volume and no node: any lost
    // volume's list that begins with the record's runs.
    if (file.runCount == DataRecoveryEntity::maxRecordRuns && rawSearch && file.runs)
        if (auto full = rawSearch->FindLostRunList(file.runs))
            return *full;
    // The engine's kept list is looked up by node id and path first.
    if (file.runCount == DataRecoveryEntity::maxRecordRuns && engine && file.runs) {
        if (file.path) {
            if (auto full = engine->FindFullRunList(file.nodeId, std::string(file.path, file.pathLength), file.runs))
                return *full;
        }
        // A request built elsewhere (node id 0, another engine): the engine
        // rebuilds the list; only one that begins with the record's runs is used.
        auto rebuilt = engine->FullRunList(file);
        // A rebuilt list is used only if it is longer than maxRecordRuns and its first runCount
        // runs match the record's in both offset and length. Anything else falls back to the
        // record's own runs.
        if (rebuilt.size() > DataRecoveryEntity::maxRecordRuns &&
            std::equal(file.runs, file.runs + file.runCount, rebuilt.begin(),
                       [](const DataRun& a, const DataRun& b) { return a.offset == b.offset && a.length == b.length; }))
            return rebuilt;
    }
    // A record with no runs, or a null run array, yields an empty list; otherwise its runs are
    // copied as they stand.
    if (file.runCount == 0 || !file.runs)
        return {};
    return std::vector<DataRun>(file.runs, file.runs + file.runCount);
}
