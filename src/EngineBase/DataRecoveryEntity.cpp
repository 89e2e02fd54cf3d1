/*
 * Carries the steps every file-system engine shares: finishing a scan by flushing gathered nodes
 * to the callback, copying a run of volume bytes to a writer with progress reports, and sizing the
 * reader's read-ahead by how full the volume is. Before a node is reported, the runs of a file
 * that is not live are cut against the owners map, and against the enclosing volume's map for a
 * lost volume. A whole live file whose bytes another entry in use claims is marked guessed. Runs
 * past the record's 8-bit count are kept in longRunLists under a mutex, keyed by node id and path,
 * for recovery to fetch later.
 */
#include "EngineBase/DataRecoveryEntity.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "Utils/DataWriter.h"
#include "Drive/PartReader.h"

#include <algorithm>
#include <vector>

static constexpr const char* LogSource = "src/DataRecovery/DataRecoveryEntity";

namespace {
// Runs compare by offset and length alone.
bool SameRun(const DataRun& a, const DataRun& b)
{
    return a.offset == b.offset && a.length == b.length;
}
bool SameRuns(const std::vector<DataRun>& a, const std::vector<DataRun>& b)
{
    // The four-iterator form also requires both lists to have the same size.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameRun);
}
}

DataRecoveryEntity::DataRecoveryEntity(DiskAndVolumeInfo info, DataRecoveryCallback callback)
    : Velmora(std::move(info), std::move(callback))
{
}

DataRecoveryEntity::~DataRecoveryEntity() = default;

int DataRecoveryEntity::RecoverData(const std::string&, const DataRecoveryInfo&)
{
    throw Exceptions::ExceptionCommon("Not implemented");
}

int DataRecoveryEntity::RecoverData(const std::string&, const std::vector<DataRecoveryInfo>&)
{
    throw Exceptions::ExceptionCommon("Not implemented");
}

int DataRecoveryEntity::RecoverToMemory(char*, size_t*, const DataRecoveryInfo&)
{
    throw Exceptions::ExceptionCommon("Not implemented");
}

int DataRecoveryEntity::Scan(int64_t inode)
{
    // Nodes are flushed even when ScanStructure fails, so what it found before the error still
    // reaches the callback; FinishScan runs only on success.
    const int code = ScanStructure(inode);
    FlushNodes();
    if (code != 0) {
        VLOG_INFO("ScanStructure returned error code: %d", code);
        return code;
    }
    FinishScan();
    return 0;
}

// Copies the run in chunks of the reader's buffer size, at least 512 bytes, and returns the
// updated count of file bytes written. Bytes past fileSize are never read or written.
uint64_t DataRecoveryEntity::RecoverRun(Utils::DataWriter* writer, DataRun run, uint64_t written, uint64_t fileSize)
{
    auto reader = GetReader();
    if (!reader)
        throw Exceptions::ExceptionCommon("Engine has no reader.");
    std::vector<char> staging;
    uint64_t pos = 0;
    while (pos < run.length) {
        PollRunState(*recoverState);
        const uint64_t chunk = std::max<uint64_t>(reader->GetBufferSize(), 512);
        const uint64_t n = std::min(run.length - pos, chunk);
        // With fileSize 1000, written 900 and a 4096-byte chunk, only 100 bytes are copied. The
        // min keeps a written count already past fileSize at 0 instead of wrapping.
        const uint64_t toWrite = written + n > fileSize ? fileSize - std::min(written, fileSize) : n;
        if (toWrite > 0) {
            staging.assign(toWrite, 0);
            reader->Read(run.offset + pos, staging.data(), static_cast<uint32_t>(toWrite));
            writer->Write(staging.data(), toWrite);
            writer->Flush();
            written += toWrite;
        }
        auto info = MakeDataRecoveryInfo(RecoverProgress);
        info.diskIndex = this->info.diskIndex;
        info.volIndex = this->info.volIndex;
        // A zero-size file reports complete, which avoids dividing by zero.
        info.progress = fileSize == 0 ? 1.0 : static_cast<double>(written) / static_cast<double>(fileSize);
        info.value = written;
        reportCallback(info);
        // pos grows by the whole chunk, not n, so a short last chunk overshoots run.length and
        // ends the loop. Chunks past fileSize are still visited and reported, though nothing is
        // copied.
        pos += chunk;
    }
    return written;
}

uint32_t DataRecoveryEntity::GetRawBlockSize()
{
    return 4096;
}

uint64_t DataRecoveryEntity::GetDataAreaOffset()
{
    return 0;
}

// Shrinks the default buffer in proportion to the used fraction of the volume. For example, 750
// used bytes of 1000 leave 0.25 of the default, rounded up to a multiple of 1024 and never below
// 524288. A zero volume length keeps the default.
uint64_t ReadAheadSizeFor(uint64_t usedBytes, uint64_t volumeLength)
{
    const uint64_t defaultSize = Utils::GetDefaultBufferSize();
    if (volumeLength == 0)
        return defaultSize;
    // More used bytes than the volume holds would make the fraction negative.
    const double unused = std::clamp(1.0 - static_cast<double>(usedBytes) / static_cast<double>(volumeLength), 0.0, 1.0);
    uint64_t size = static_cast<uint64_t>(static_cast<double>(defaultSize) * unused);
    size = (size + 1023) & ~uint64_t{1023};
    return std::max<uint64_t>(size, 524288);
}

void DataRecoveryEntity::AdjustReadAhead()
{
    const uint64_t size = ReadAheadSizeFor(GetUsedBytes(), scanSize);
    auto reader = GetReader();
    if (reader)
        reader->SetBufferSize(size);
}

bool DataRecoveryEntity::IsDirectoryBlock(uint64_t position, const uint8_t* block, uint64_t length)
{
    // Without a recogniser no block counts as a directory block.
    return recogniser && recogniser->IsDirectoryBlock(position, block, length);
}

bool DataRecoveryEntity::IsStructureBlock(const uint8_t*)
{
    return false;
}

bool DataRecoveryEntity::MarksInUse(uint64_t)
{
    return false;
}

uint32_t DataRecoveryEntity::GetVolumeSerial()
{
    return 0;
}

uint64_t DataRecoveryEntity::GetDataStartOffset()
{
    return 0;
}

uint64_t DataRecoveryEntity::GetVolumeOffset()
{
    return 0;
}

uint32_t DataRecoveryEntity::GetFileInfoKind()
{
    return NtfsFile;
}

uint64_t DataRecoveryEntity::GetUsedBytes()
{
    return 0;
}

void DataRecoveryEntity::FlushNodes()
{
    // Nodes are taken out of the store, so a second flush reports none of them again.
    const auto nodes = nodeStore.TakeAllNodes();
    const int kind = static_cast<int>(GetFileInfoKind());
    for (const auto& [path, node] : nodes) {
        PollRunState(*scanState);
        // Only nodes with runs are reported; this test comes before any cutting, so a node cut to
        // no runs in ReportFileNode is still reported.
        if (node.RunCount() != 0)
            ReportFileNode(node, path, kind);
    }
    nodeStore.ClearPending();
}

bool DataRecoveryEntity::RecoverFromRecord(Utils::DataWriter&, const DataRecoveryInfo&,
                                           const std::function<void(uint64_t)>&)
{
    return false;
}

// Joins runs that continue one another, for example {100,50} and {150,30} into {100,80}. Holes
// join only holes, and a run of length 0 neither joins nor absorbs a neighbour. The sum test
// refuses a merge whose length would wrap.
std::vector<DataRun> MergeAdjacentRuns(const std::vector<DataRun>& runs)
{
    std::vector<DataRun> merged;
    merged.reserve(runs.size());
    for (const auto& run : runs) {
        const auto& last = merged.empty() ? run : merged.back();
        const bool holes = last.offset == DataRecoveryEntity::sparseRunOffset && run.offset == DataRecoveryEntity::sparseRunOffset;
        // A hole joins only a hole; a record reference (length 0) joins nothing.
        const bool adjacent = holes || (last.offset != DataRecoveryEntity::sparseRunOffset &&
                                        run.offset != DataRecoveryEntity::sparseRunOffset &&
                                        last.length != 0 && last.offset + last.length == run.offset);
        if (!merged.empty() && run.length != 0 && adjacent && last.length + run.length >= last.length)
            merged.back().length += run.length;
        else
            merged.push_back(run);
    }
    return merged;
}

// Returns a byte length of at most limit that does not split a multi-byte character. text[length]
// is the first byte dropped; if it continues a character, the prefix backs up to where that
// character starts, so limit 5 with a two-byte character at bytes 4 and 5 gives 4.
size_t Utf8PrefixLength(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t length = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of a character.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

void DataRecoveryEntity::CutWhereOwned(FileManagerSP::FileNode& node, bool live)
{
    if (node.runs.empty())
        return;
    const uint64_t before = node.runs.size();
    // This volume's own map cuts only files that are not live, with runs shifted by RunShift; the
    // enclosing volume's map cuts every node, with no shift.
    bool cut = !live && owners.Cut(node, RunShift(), true);
    if (enclosingOwners)
        cut = enclosingOwners->Cut(node, 0, false) || cut;
    if (cut)
        VLOG_DEBUG("File %s (record %u): its data enters bytes a live file or the volume's structures hold; "
                   "%zu of %llu runs kept.",
                   node.name.c_str(), node.id, node.runs.size(), static_cast<unsigned long long>(before));
}

bool DataRecoveryEntity::SharedWithAnotherEntry(const FileManagerSP::FileNode& node)
{
    // An entryOffset of 0 means no entry is known, so there is nothing to compare against.
    if (node.entryOffset == 0)
        return false;
    const uint64_t shift = RunShift();
    for (const auto& run : node.runs)
        if (run.offset != sparseRunOffset && run.offset >= shift &&
            owners.ClaimedByAnotherEntry(run.offset - shift, run.length, node.entryOffset)) {
            VLOG_INFO("File %s: another entry in use claims its data as well; guessed", node.name.c_str());
            return true;
        }
    return false;
}

void DataRecoveryEntity::ReportFileNode(const FileManagerSP::FileNode& source, const std::string& path, int kind)
{
    // Deleted, or a Recycle Bin item whose data's own entry is not in use (an emptied bin).
    const bool live = source.deletedState == 0 || (source.deletedState == 2 && source.entryInUse);
    std::optional<FileManagerSP::FileNode> claimed;
    // The node is copied only when it may change, leaving the caller's source untouched.
    if (!live || enclosingOwners) {
        claimed = source;
        CutWhereOwned(*claimed, live);
    }
    // Only whole live files of state 0 are checked; a live Recycle Bin item keeps its data state.
    if (live && source.deletedState == 0 && source.dataState == DataWhole && SharedWithAnotherEntry(source)) {
        if (!claimed)
            claimed = source;
        claimed->dataState = DataGuessed;
    }
    const FileManagerSP::FileNode& node = claimed ? *claimed : source;
    // Runs are merged only when the list is too long for the record, which can bring it back under
    // the limit.
    std::vector<DataRun> runs = node.runs.size() > maxRecordRuns ? MergeAdjacentRuns(node.runs) : node.runs;
    const size_t pathLength = Utf8PrefixLength(path, maxRecordPath);
    if (runs.size() > maxRecordRuns) {
        // The record's count is 8-bit: it carries the first runs, and the
        // recovery asks this engine for the rest by node id and path.
        VLOG_DEBUG("File with %zu runs, record carries %zu; full list kept for recovery.", runs.size(),
                  maxRecordRuns);
        std::lock_guard lock(longRunsMutex);
        // The key uses the truncated path, the same prefix the record carries, so a lookup by the
        // record's path finds it.
        auto& lists = longRunLists[{node.id, path.substr(0, pathLength)}];
        // The same list found twice is stored once.
        if (std::none_of(lists.begin(), lists.end(), [&](const auto& list) { return SameRuns(list, runs); }))
            lists.push_back(runs);
    }

    auto info = MakeDataRecoveryInfo(static_cast<DataRecoveryInfoKind>(kind));
    info.diskIndex = this->info.diskIndex;
    info.volIndex = this->info.volIndex;
    info.fileSize = node.size;
    info.modifyTime = node.time;
    // runs and path are locals, so these pointers hold only for the duration of the callback.
    info.runs = runs.empty() ? nullptr : runs.data();
    info.path = path.c_str();
    info.nodeId = node.id;
    info.pathLength = static_cast<uint16_t>(pathLength);
    info.runCount = static_cast<uint8_t>(std::min(runs.size(), maxRecordRuns));
    info.lostPartitionNumber = lostPartitionNumber;
    info.deletedState = node.deletedState;
    info.pathState = node.pathState;
    info.lostPartitionFlag = lostPartitionFlag;
    info.dataState = node.dataState;
    reportCallback(info);
    // System files are reported but not counted.
    if (!IsSystemFile(node))
        reportedFiles.fetch_add(1, std::memory_order_relaxed);
}

std::vector<DataRun> DataRecoveryEntity::FullRunList(const DataRecoveryInfo&)
{
    return {};
}

// Lists are searched newest first. With recordRuns given, a list's first maxRecordRuns runs must
// match; each stored list is longer than that, so the comparison stays in bounds. Without
// recordRuns, the newest list for the key is returned.
std::optional<std::vector<DataRun>> DataRecoveryEntity::FindFullRunList(uint32_t nodeId, const std::string& path,
                                                                         const DataRun* recordRuns)
{
    std::lock_guard lock(longRunsMutex);
    auto it = longRunLists.find({nodeId, path});
    if (it == longRunLists.end())
        return std::nullopt;
    for (auto list = it->second.rbegin(); list != it->second.rend(); ++list) {
        if (!recordRuns || std::equal(recordRuns, recordRuns + maxRecordRuns, list->begin(), SameRun))
            return *list;
    }
    return std::nullopt;
}

// Searches every key in map order, returning the first list whose leading runs match.
std::optional<std::vector<DataRun>> DataRecoveryEntity::FindFullRunList(const DataRun* recordRuns)
{
    std::lock_guard lock(longRunsMutex);
    for (const auto& [key, lists] : longRunLists)
        for (auto list = lists.rbegin(); list != lists.rend(); ++list)
            if (std::equal(recordRuns, recordRuns + maxRecordRuns, list->begin(), SameRun))
                return *list;
    return std::nullopt;
}

// Nonzero only for a lost volume: a volume found at 1048576 in a record starting at 65536 gives
// 983040. A start before the record's gives 0.
uint64_t DataRecoveryEntity::LostVolumeShift(uint64_t volumeStart) const
{
    if (lostPartitionFlag == 0)
        return 0;
    return volumeStart >= info.startOffset ? volumeStart - info.startOffset : 0;
}

// Throttles reports: steps accumulate in sinceReport until it reaches 0.1% of the volume (1000
// bytes of 1000000). The call that finds it reached then reports and resets the count without
// adding its own step.
void DataRecoveryEntity::ReportRawProgress(uint64_t position, uint64_t volumeLength, uint64_t step,
                                           uint64_t& sinceReport)
{
    if (volumeLength == 0)
        return;
    if (static_cast<double>(sinceReport) / static_cast<double>(volumeLength) < 0.001) {
        sinceReport += step;
        return;
    }
    sinceReport = 0;
    if (!reportCallback)
        return;
    auto record = MakeDataRecoveryInfo(RawScanProgress);
    record.diskIndex = info.diskIndex;
    record.volIndex = info.volIndex;
    record.progress = static_cast<double>(position) / static_cast<double>(volumeLength);
    reportCallback(record);
}
