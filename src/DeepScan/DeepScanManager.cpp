/*
 * Drives signature carving of one volume and turns each carved file into a report record. Three
 * paths feed it: Start carves the whole volume on this thread through a local CarveRunner,
 * ScanBlock feeds caller-supplied consecutive blocks to the member runner, and ScanRaw reads the
 * volume in chunks and hands them to a ParallelCarver through BeginCarving, CarveChunk and
 * EndCarving. Each path passes its finished files to Report. Report cuts each file where FirstHeld
 * finds bytes a live or listed file holds, or parks the files in heldFiles until ReportHeld while
 * holding is set.
 */
#include "DeepScan/DeepScanManager.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "DeepScan/Carving/SignatureTable.h"
#include "Drive/PartReader.h"
#include "Utils/ThreadPool.h"

#include <algorithm>
#include <cmath>

// Tag passed to the logging macros.
static constexpr const char* LogSource = "src/DeepScan/DeepScanManager";

namespace {
// Chunks read ahead of the sequential carving.
constexpr size_t readAhead = 4;
}

DeepScanManager::DeepScanManager(const VolumeInfoItem& volume, DiskAndVolumeInfo info, DataRecoveryCallback callback)
    : DataRecoveryEntity(std::move(info), std::move(callback)),
      volumeRecord(volume),
      volumeLength(volume.length),
      reader(std::make_shared<Utils::PartReader>(volume.devicePath, volume.offset, volume.length)),
      runner(volume.length)
{
    // The whole volume is scanned, so the scan size is its full length.
    scanSize = volumeLength;
}

DeepScanManager::~DeepScanManager() = default;

// Returns an empty name when the type has no extension, and Report skips such files; for an
// extension "jpg" and start 1048576 it gives "jpg_1048576.jpg".
std::string DeepScanManager::CarvedName(int32_t typeId, uint64_t start)
{
    const auto extension = TypeExtension(typeId);
    if (!extension)
        return {};
    const std::string ext(*extension);
    return ext + "_" + std::to_string(start) + "." + ext;
}

// The result is at least start and at most start + length.
uint64_t DeepScanManager::FirstHeld(uint64_t start, uint64_t length) const
{
    // listedAt first shortens the range to end at the first listed byte, so the block walk below
    // never looks past it.
    if (listedAt)
        if (const auto listed = listedAt(start, length))
            length = *listed - start;
    if (!heldAt)
        return start + length;
    // Block by block: a carve may start inside a cluster, so a step of the
    // engine's unit from there would pass over the start of the next one.
    uint64_t span = 0;
    // Probes every 512 bytes from start. For example, start 1000 and length 2000 probe 1000, 1512,
    // 2012 and 2512, and the first probe heldAt accepts is returned.
    for (uint64_t at = start; at < start + length; at += 512)
        if (heldAt(at, &span))
            return at;
    return start + length;
}

// Without a callback nothing is reported or held.
void DeepScanManager::Report(const std::vector<DeepScan::CarvedFile>& files, bool inTypeFolder)
{
    if (!reportCallback)
        return;
    // While holding, files are kept unfiltered with their folder flag, so the cut by held bytes is
    // made only in ReportHeld, once every listing is known.
    if (holding) {
        for (const auto& file : files)
            heldFiles.emplace_back(file, inTypeFolder);
        return;
    }
    for (const auto& file : files) {
        const std::string name = CarvedName(file.typeId, file.start);
        if (name.empty())
            continue;
        // TypeExtension is dereferenced only after CarvedName found an extension, so it is present
        // here.
        const std::string path = inTypeFolder ? std::string(*TypeExtension(file.typeId)) + "/" + name : name;
        // A carve reads on through whatever follows its start: where that is
        // a live file's or the volume's own, the carved file ends.
        const uint64_t held = FirstHeld(file.start, file.size);
        // A file whose first block is already held has no free bytes and is dropped.
        if (held == file.start) {
            VLOG_DEBUG("Carved %s starts in bytes a live file holds; not listed.", name.c_str());
            continue;
        }
        // The single data run covers only the bytes up to the first held byte. It lives on the
        // stack, so the record's pointer is valid only during the callback below.
        const DataRun run{file.start, held - file.start};
        auto record = MakeDataRecoveryInfo(CarvedFile);
        record.diskIndex = info.diskIndex;
        record.volIndex = info.volIndex;
        record.fileSize = file.size;
        record.runs = &run;
        record.runCount = 1;
        record.path = path.c_str();
        record.pathLength = static_cast<uint16_t>(path.size());
        record.deletedState = 1;
        record.pathState = 2;
        // The file is marked cut when the carver says so or when held bytes shortened it below its
        // stated size.
        record.dataState = file.cut || run.length < file.size ? DataCut : DataWhole;
        reportCallback(record);
    }
}

void DeepScanManager::ReportHeld()
{
    // Holding is cleared first so each Report call below emits at once instead of parking the file
    // again.
    holding = false;
    auto files = std::move(heldFiles);
    heldFiles.clear();
    for (const auto& [file, inTypeFolder] : files)
        Report({file}, inTypeFolder);
}

void DeepScanManager::Progress(uint64_t position)
{
    if (!reportCallback || volumeLength == 0)
        return;
    // Whole percentages only, capped at 100. For example, position 524288 on a 1048576-byte volume
    // gives 50, sent as progress 0.5.
    const double percentage = std::min(100.0, std::floor(static_cast<double>(position) * 100.0 / volumeLength));
    // Repeats of the last percentage are suppressed; since lastPercentage starts at 0, no record
    // is sent for 0%.
    if (percentage == lastPercentage)
        return;
    lastPercentage = percentage;
    auto record = MakeDataRecoveryInfo(DeepScanProgress);
    record.diskIndex = info.diskIndex;
    record.volIndex = info.volIndex;
    record.progress = percentage * 0.01;
    reportCallback(record);
}

void DeepScanManager::BeginCarving(std::shared_ptr<Thread::ThreadPool> workers, SharedRunState runState)
{
    // Any previous carver is destroyed before the new one is built.
    parallel.reset();
    if (!workers)
        workers = std::make_shared<Thread::ThreadPool>(CarveWorkers());
    parallel = std::make_unique<DeepScan::ParallelCarver>(*reader, volumeLength, chunkSize, std::move(workers),
                                                          runState ? runState : scanState);
    VLOG_INFO("Carving with %zu workers.", parallel->Workers());
}

void DeepScanManager::CarveChunk(DeepScan::SharedChunk chunk, std::vector<bool> startAllowed)
{
    // A chunk arriving before BeginCarving starts carving with the default workers and run state.
    if (!parallel)
        BeginCarving();
    parallel->Add(std::move(chunk), std::move(startAllowed));
    Report(parallel->TakeReady(), false);
}

void DeepScanManager::EndCarving()
{
    if (!parallel)
        return;
    // Finish yields the files still in flight; the carver is then dropped, so a later CarveChunk
    // starts afresh.
    Report(parallel->Finish(), false);
    parallel.reset();
}

void DeepScanManager::AbandonCarving()
{
    parallel.reset();
    heldFiles.clear();
}

void DeepScanManager::CarveWholeVolume(DeepScan::CarveRunner& carver, bool inTypeFolder)
{
    DeepScan::ChunkReader chunks(*reader, volumeLength, chunkSize, readAhead);
    // Progress is reported at each chunk's start offset, before the chunk is carved.
    while (const auto chunk = chunks.Next().chunk) {
        PollRunState(*scanState);
        Progress(chunk->offset);
        carver.Feed(chunk->offset, chunk->bytes);
        Report(carver.TakeReady(), inTypeFolder);
    }
    Report(carver.Finish(), inTypeFolder);
}

int DeepScanManager::Start()
{
    VLOG_INFO("DeepScanManager::Start()...");
    // The sequential path files carved output under a folder named by its extension.
    DeepScan::CarveRunner carver(volumeLength, true);
    CarveWholeVolume(carver, true);
    VLOG_INFO("DeepScanManager::Start() scan end.");
    return 0;
}

int DeepScanManager::Start(const std::string&)
{
    return Start();
}

int DeepScanManager::ScanStructure(int64_t)
{
    return 0;
}

int DeepScanManager::ScanBlock(uint64_t offset, const uint8_t* block, size_t length)
{
    // Blocks must follow one another; a gap restarts nothing but is logged.
    if (offset != blockFeedOffset)
        VLOG_ERROR("DeepScanManager::ScanBlock: block at %llu follows %llu.", static_cast<unsigned long long>(offset),
                   static_cast<unsigned long long>(blockFeedOffset));
    // The expected offset advances even for a null or empty block, so the next block is checked
    // against this one's end.
    blockFeedOffset = offset + length;
    if (!block || length == 0)
        return 0;
    runner.Feed(offset, std::span<const uint8_t>(block, length));
    Report(runner.TakeReady(), false);
    return 0;
}

int DeepScanManager::ScanRaw()
{
    VLOG_INFO("ScanRaw...");
    try {
        auto workers = std::make_shared<Thread::ThreadPool>(CarveWorkers());
        BeginCarving(workers);
        // Reads ahead by the worker count plus two chunks and shares the carving pool.
        DeepScan::ChunkReader chunks(*reader, volumeLength, chunkSize, workers->WorkerCount() + 2, workers);
        while (auto chunk = chunks.Next().chunk) {
            PollRunState(*scanState);
            Progress(chunk->offset);
            CarveChunk(std::move(chunk), {});
        }
        EndCarving();
    } catch (...) {
        // On any exception the carver and held files are dropped before the exception propagates,
        // so no partial results are reported.
        AbandonCarving();
        throw;
    }
    VLOG_INFO("ScanRaw End.");
    return 0;
}

int DeepScanManager::AfterScanRaw()
{
    return 0;
}

int64_t DeepScanManager::GetRootInode()
{
    return 0;
}

// No cluster is ever reported in use, and the length is zeroed when asked.
bool DeepScanManager::GetClusterState(uint64_t, uint64_t* length)
{
    if (length)
        *length = 0;
    return false;
}

int DeepScanManager::GetFileSystemType()
{
    return 3;
}

std::shared_ptr<Utils::PartReader> DeepScanManager::GetReader()
{
    return reader;
}

Utils::PartReader* DeepScanManager::GetRawReader()
{
    return reader.get();
}

void DeepScanManager::FinishScan()
{
    // Drops any unfinished parallel carve and any held files without reporting them.
    AbandonCarving();
}
