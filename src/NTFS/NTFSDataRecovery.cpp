/*
 * Recovers files from an NTFS volume by walking its $MFT. ScanStructure reads the records in
 * chunks, parses them in batches on a thread pool and hands each accepted record to
 * ProcessMFTRecord, while the clusters each record claims go to the owners map. Two chunk buffers
 * alternate, so that one chunk is parsed while the tasks of the previous one are awaited and the
 * files they resolved are reported. After the walk, the follow-up steps run in a fixed order, with
 * resolved nodes reported between them. Scan state is cleared at the start of every scan and again
 * in FinishScan.
 */
#include "NTFS/NTFSDataRecovery.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "NTFS/MFT.h"
#include "NTFS/NTFSExplorer.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NTFSRecognize.h"
#include "NTFS/NtfsBytes.h"
#include "NTFS/RecordSignature.h"
#include "NTFS/StartFolder.h"
#include "Utils/ThreadPool.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <list>

static constexpr const char* LogSource = "src/DataRecovery/NTFSDataRecovery";

namespace {

// Whether a name of the record places it in a folder the $MFT holds, as that
// folder's reference gives it: the evidence left for a record whose signature
// and number were both hit.
bool NamedUnderAFolder(const NTFS::MFTRecord& record, NTFS::MFT& mft)
{
    for (const auto& name : record.FileNames()) {
        // A name that is damaged, or that names the record itself as its parent, proves nothing.
        if (name.damaged || name.parentRecord == record.Number())
            continue;
        const auto folder = mft.GetRecord(name.parentRecord);
        // A parent sequence of 0 accepts any folder. Otherwise the folder's reference sequence
        // must match, so a folder record that has been reused does not count.
        if (folder && folder->IsDirectory() &&
            (name.parentSequence == 0 || folder->ReferenceSequence() == name.parentSequence))
            return true;
    }
    return false;
}

}

NTFSDataRecovery::NTFSDataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info,
                                   DataRecoveryCallback callback)
    : DataRecoveryEntity(std::move(info), std::move(callback))
{
    pool = std::make_shared<Thread::ThreadPool>(Thread::ThreadPool::DefaultWorkerCount());
    scanSize = volume.length;
    explorer = std::make_shared<NTFS::NTFSExplorer>(volume);
    if (!explorer->reader)
        throw Exceptions::NTFSException("NTFS Reader not init.");
    clusterSize = explorer->reader->clusterSize;
    // One zeroed buffer the size of a file record.
    recordBuffer.assign(explorer->reader->recordSize, 0);
    recogniser = std::make_unique<NTFS::NTFSRecognize>();
    // Record 5 is the NTFS root directory, which Start() scans from.
    nodeStore.rootId = 5;
    ConstructBitmap();
    BuildOwners();
}

NTFSDataRecovery::~NTFSDataRecovery()
{
    // The workers may still hold records of this engine's scan.
    pool.reset();
    std::fill(recordBuffer.begin(), recordBuffer.end(), 0);
}

int NTFSDataRecovery::Start()
{
    return Scan(5);
}

bool NTFSDataRecovery::IsStructureBlock(const uint8_t* block)
{
    return std::memcmp(block, "FILE", 4) == 0;
}

uint32_t NTFSDataRecovery::GetVolumeSerial()
{
    return explorer->GetReader()->volumeSerial;
}

uint64_t NTFSDataRecovery::GetVolumeOffset()
{
    return explorer->GetReader()->Start();
}

std::shared_ptr<Utils::PartReader> NTFSDataRecovery::GetReader()
{
    return explorer->GetReader();
}

Utils::PartReader* NTFSDataRecovery::GetRawReader()
{
    return explorer->GetReader().get();
}

void NTFSDataRecovery::ClearScanState()
{
    {
        // Each group is cleared under the mutex that guards it; the unplaced lists and the anchors
        // are cleared without a lock.
        std::lock_guard lock(recycleMutex);
        recycleHalves.clear();
        recycleNames.clear();
        recycleItems.clear();
    }
    {
        std::lock_guard lock(oversizedMutex);
        oversized.clear();
    }
    {
        std::lock_guard lock(liveMutex);
        liveFiles.clear();
        namelessFiles.clear();
        unnamedDeleted.clear();
        deletedClaims.clear();
        deletedStarts.clear();
        indexRuns.clear();
        recordClaims.clear();
        freeDeleted.clear();
        rawClaims.clear();
    }
    unplacedFiles.clear();
    unplacedFolders.clear();
    mftAnchors.clear();
    nodeStore.ClearPending();
    {
        std::lock_guard lock(nodeStore.idMutex);
        nodeStore.idMap.clear();
        // rehash(0) on the emptied map lets it give up its buckets.
        nodeStore.idMap.rehash(0);
    }
    pool->ClearQueue();
}

void NTFSDataRecovery::FinishScan()
{
    ClearScanState();
    // Besides the scan state, the owners and the bitmap are dropped, and the bitmap's memory is
    // freed; ScanStructure rebuilds the bitmap when it finds it empty.
    owners.Clear();
    bitmap.clear();
    bitmap.shrink_to_fit();
}

int NTFSDataRecovery::Start(const std::string& path)
{
    auto mft = explorer->GetMFT();
    try {
        const auto start = NTFS::FindStartFolder(*mft, path, info.volumeLetter);
        // With no start folder, the scan state is still released and the result is 0.
        if (!start) {
            VLOG_INFO("NTFS: the volume has no Recycle Bin folder; nothing to scan.");
            FinishScan();
            return 0;
        }
        const int result = ScanStructure(static_cast<int64_t>(*start));
        // Every node still held is taken at the end; only those with runs that are still in the
        // lost state are reported.
        for (const auto& [nodePath, node] : nodeStore.TakeAllNodes()) {
            PollRunState(*scanState);
            if (node.RunCount() != 0 && node.pathState == nodeStore.lostState)
                ReportFileNode(node, nodePath, static_cast<int>(GetFileInfoKind()));
        }
        FinishScan();
        return result;
    } catch (const std::exception& e) {
        VLOG_INFO("NTFS Scan Exception: %s\n", e.what());
        FinishScan();
        throw;
    }
}

void NTFSDataRecovery::ReportResolved()
{
    for (const auto& [path, node] : nodeStore.TakeResolvedNodes(0)) {
        PollRunState(*scanState);
        ReportFileNode(node, path, NtfsFile);
    }
}

void NTFSDataRecovery::ReadChunk(NTFS::MFT& mft, uint64_t first, uint64_t count, uint8_t* out)
{
    auto& reader = *explorer->GetReader();
    const uint64_t size = reader.recordSize;
    try {
        // The whole chunk is read in one call first. With first 2048, count 4096 and 1024-byte
        // records, the read starts at byte 2097152 of the $MFT stream.
        NTFS::ReadRunBytes(reader, mft.runs, first * size, out, count * size);
        return;
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException&) {
    }
    // A bad stretch costs only its own records: read the chunk again one record
    // at a time, through a read-ahead window of one record so that a bad sector
    // does not fail the window of its neighbours.
    const uint64_t previousWindow = reader.GetBufferSize();
    reader.SetBufferSize(size);
    // RestoreWindow puts the previous window size back however the loop ends, including when a
    // disconnect is rethrown.
    struct RestoreWindow {
        Utils::PartReader& reader;
        uint64_t size;
        ~RestoreWindow() { reader.SetBufferSize(size); }
    } restore{reader, previousWindow};
    uint64_t badFrom = 0, badCount = 0;
    // Consecutive bad records are logged as one range, and the range is closed by the next good
    // record or by the end of the chunk.
    auto closeStretch = [&] {
        if (badCount)
            VLOG_ERROR("$MFT records %llu to %llu unreadable, skipped", static_cast<unsigned long long>(badFrom),
                       static_cast<unsigned long long>(badFrom + badCount - 1));
        badCount = 0;
    };
    for (uint64_t i = 0; i < count; ++i) {
        try {
            NTFS::ReadRunBytes(reader, mft.runs, (first + i) * size, out + i * size, size);
            closeStretch();
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const Exceptions::DiskException&) {
            // The slot is zeroed so that bytes left in the reused buffer from an earlier chunk are
            // not parsed as this record.
            std::fill(out + i * size, out + (i + 1) * size, 0);
            if (!badCount)
                badFrom = first + i;
            ++badCount;
            ++unreadableRecords;
        }
    }
    closeStretch();
}

bool NTFSDataRecovery::IsSystemFile(const FileManagerSP::FileNode& node) const
{
    constexpr uint32_t firstUserRecord = 16;
    constexpr uint32_t extendRecord = 11;
    // Records 0 to 15 are the reserved metadata files, and the children of record 11 ($Extend) are
    // metadata as well.
    return node.id < firstUserRecord || node.parentId == extendRecord;
}

void NTFSDataRecovery::CheckFilesFound()
{
    // The check runs only when nothing was reported and the $MFT walk completed.
    if (ReportedFiles() != 0 || !mftScanned)
        return;
    auto mft = explorer->GetMFT();
    auto own = mft ? mft->GetRecord(0) : nullptr;
    if (!own)
        return;
    const auto pieces = own->GetAttributes(NTFS::AttrBitmap, "");
    if (pieces.empty())
        return;
    const auto inUse = own->ReadAttributeValue(pieces, true);
    // Records below 24 are reserved for the metadata files, some never written.
    for (uint64_t n = 24; n < recordsRead.size() && n / 8 < inUse->length; ++n) {
        // Record n's bit is bit n % 8 of byte n / 8, so record 30 is bit 6 of byte 3. The first
        // in-use record that no task accepted throws.
        if (!(inUse->data[n / 8] >> (n % 8) & 1) || recordsRead[n])
            continue;
        VLOG_ERROR("No file found but the metadata files, yet the $MFT's bitmap marks record %llu in use and it "
                   "does not read as a file record",
                   static_cast<unsigned long long>(n));
        throw Exceptions::NTFSException("The $MFT is damaged: no file found where it marks records in use.");
    }
}

int NTFSDataRecovery::ScanStructure(int64_t inode)
{
    auto mft = explorer->GetMFT();
    // Without runs no record can be located, so the scan cannot start.
    if (mft->runs.empty())
        throw Exceptions::NTFSException("MFT not found");
    // A scan starts from nothing an earlier scan of this object gathered; without
    // the bitmap its raw pass would list every live record again as a deleted one.
    ClearScanState();
    mftScanned = false;
    claimsKnown = false;
    // FinishScan freed the bitmap, so a repeat scan builds it again before the owners are rebuilt.
    if (bitmap.empty())
        ConstructBitmap();
    BuildOwners();
    nodeStore.startId = static_cast<uint64_t>(inode);
    FileManagerSP::FileNode start;
    start.name = ".\\";
    start.id = static_cast<uint32_t>(inode);
    start.parentId = static_cast<uint32_t>(inode);
    // The start node takes its sequence from the record when it reads; otherwise the sequence
    // keeps its default.
    if (auto record = mft->GetRecord(static_cast<uint64_t>(inode)))
        start.sequence = record->ReferenceSequence();
    nodeStore.AddNode(start);
    auto reader = explorer->GetReader();
    unreadableRecords = 0;
    // One flag per record, set by the tasks, each of which writes only its own records' entries.
    recordsRead.assign(mft->RecordCount(), 0);

    const uint64_t recordSize = reader->recordSize;
    // perChunk is chunkBytes in whole records, at least one.
    const uint64_t perChunk = std::max<uint64_t>(1, chunkBytes / recordSize);
    const uint64_t total = mft->RecordCount();
    const uint64_t recordsPerTask = 128;
    // Two chunks: the next one is read and parsed while the files the last one
    // completed are reported.
    const uint64_t chunkRecords = std::min(perChunk, std::max<uint64_t>(total, 1));
    std::vector<uint8_t> chunks[2] = {std::vector<uint8_t>(chunkRecords * recordSize),
                                      std::vector<uint8_t>(chunkRecords * recordSize)};
    std::list<std::future<void>> futures[2];
    // Tasks view a chunk: none may outlive it, whatever leaves this scope.
    struct WaitAll {
        std::list<std::future<void>>* lists;
        ~WaitAll()
        {
            for (int i = 0; i < 2; ++i)
                for (auto& future : lists[i])
                    if (future.valid())
                        future.wait();
        }
    } waitAll{futures};
    // get() rethrows any exception a task raised; the whole list is drained before reporting.
    auto finish = [&](std::list<std::future<void>>& list, uint64_t done) {
        if (list.empty())
            return;
        while (!list.empty()) {
            list.front().get();
            list.pop_front();
        }
        // Without the bitmap only the live files' runs tell who holds what:
        // the deleted files wait until every live one is known.
        if (!bitmap.empty())
            ReportResolved();
        auto progress = MakeDataRecoveryInfo(StructureScanProgress);
        progress.diskIndex = info.diskIndex;
        progress.volIndex = info.volIndex;
        progress.progress = static_cast<double>(done) / static_cast<double>(total);
        reportCallback(progress);
    };

    uint64_t previousDone = 0;
    int current = 0;
    // Chunk k is read into buffer k % 2 and its tasks are queued, then the previous chunk's tasks
    // are awaited. A buffer is refilled two chunks later, after finish has drained its tasks.
    for (uint64_t first = 0; first < total; first += perChunk, current ^= 1) {
        PollRunState(*scanState);
        const uint64_t count = std::min(perChunk, total - first);
        uint8_t* base = chunks[current].data();
        ReadChunk(*mft, first, count, base);
        // Records go to the pool in batches: one task per record would spend
        // more on waking workers than on parsing.
        for (uint64_t from = 0; from < count; from += recordsPerTask) {
            const uint64_t to = std::min(count, from + recordsPerTask);
            futures[current].push_back(pool->enqueue([this, base, from, to, first, mft, reader] {
                const uint32_t size = reader->recordSize;
                std::vector<std::pair<uint64_t, uint64_t>> claims;
                std::vector<RecordClaim> byRecord;
                for (uint64_t i = from; i < to; ++i) {
                    uint8_t* slot = base + i * size;
                    // A slot RestoreRecordSignature refuses is skipped, and its record stays
                    // unread in recordsRead.
                    const auto signature = NTFS::RestoreRecordSignature(slot, size, first + i);
                    if (signature == NTFS::SignatureRead::Refused)
                        continue;
                    try {
                        // With copy false, the record works on the chunk slot itself; the WaitAll
                        // guard keeps the chunk alive until every task is done.
                        auto record = std::make_shared<NTFS::MFTRecord>(slot, mft.get(), reader.get(), false, size);
                        record->SetPlaceInMft(first + i);
                        // A record whose number field differs from its place, or that bore the
                        // torn mark, is kept only when one of its names places it under a folder,
                        // and it is then flagged doubtful.
                        if (signature == NTFS::SignatureRead::NumberDiffers ||
                            signature == NTFS::SignatureRead::MarkedTorn) {
                            if (!NamedUnderAFolder(*record, *mft))
                                continue;
                            record->SetHeaderDoubtful();
                        }
                        // The record is marked read only once it is accepted, which is what
                        // CheckFilesFound relies on.
                        recordsRead[first + i] = 1;
                        const size_t before = claims.size();
                        ClaimClusters(*record, claims);
                        // Each claim is a (start, count) pair; byRecord turns it into [start,
                        // start + count) tied to this record's place.
                        for (size_t c = before; c < claims.size(); ++c)
                            byRecord.push_back({claims[c].first, claims[c].first + claims[c].second, first + i});
                        ProcessMFTRecord(record, first + i);
                    } catch (const std::exception& e) {
                        VLOG_INFO("ProcessMFTRecord fail %s.", e.what());
                    }
                }
                // The claims are handed over once per batch: to owners, and under liveMutex to
                // recordClaims.
                owners.AddHeld(std::move(claims));
                std::lock_guard lock(liveMutex);
                recordClaims.insert(recordClaims.end(), byRecord.begin(), byRecord.end());
            }));
        }
        // The previous chunk's tasks are awaited while this chunk's tasks run.
        finish(futures[current ^ 1], previousDone);
        previousDone = first + count;
    }
    // current flipped once more after the last chunk, so current ^ 1 selects the last chunk's
    // tasks.
    finish(futures[current ^ 1], previousDone);
    for (auto& chunk : chunks)
        std::fill(chunk.begin(), chunk.end(), 0);
    mftScanned = true;
    claimsKnown = true;
    FlushUnpairedRecycleHalves();
    NameNamelessFiles(nodeStore.startId == nodeStore.rootId);
    ReleaseLiveFiles(true);
    {
        std::lock_guard lock(liveMutex);
        // Swapping with an empty vector frees the claims' memory, not just their contents.
        std::vector<RecordClaim>().swap(recordClaims);
    }
    // The later steps run in this order, with resolved nodes reported after the index check and
    // again after the $LogFile pass.
    ConfirmParentsByIndex();
    ReportRecycleItemsUnderStart();
    ReportResolved();
    ParseLogFile();
    ReportResolved();
    ReportOversized();
    VLOG_INFO("NTFS structure scan done: %llu records, %llu unreadable", static_cast<unsigned long long>(total),
              static_cast<unsigned long long>(unreadableRecords));
    return 0;
}
