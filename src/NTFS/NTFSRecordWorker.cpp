// The per-record worker of the structure scan and the Recycle Bin pairing.
#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "EngineBase/FileOpening.h"
#include "NTFS/DataTypeHit.h"
#include "NTFS/ExtensionRecord.h"
#include "NTFS/MFT.h"
#include "NTFS/NTFSDataRecovery.h"
#include "NTFS/NTFSExplorer.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsBytes.h"
#include "Utils/FileTime.h"
#include "Utils/TextConversion.h"

#include <set>

static constexpr const char* LogSource = "src/DataRecovery/NTFSDataRecovery";

namespace {

// Cuts the name at its first zero unit before conversion, so a name with trailing zero units lists
// without them.
std::string NameToUtf8(const std::u16string& name)
{
    const auto zero = name.find(u'\0');
    return Utils::Utf16ToUtf8(zero == std::u16string::npos ? name : name.substr(0, zero));
}

// Any name opening with "$I" or "$R" counts, whatever its length; the pairing key is what follows
// those two characters.
bool IsRecycleHalf(const std::u16string& name)
{
    return name.size() >= 2 && name[0] == u'$' && (name[1] == u'I' || name[1] == u'R');
}

// $STANDARD_INFORMATION's modification time, else the chosen name's.
int64_t ModifiedTime(const NTFS::MFTRecord& record, const NTFS::FileNameInfo* name)
{
    if (const auto modified = record.StandardModifiedTime())
        return Utils::FileTimeToUnixTime(*modified);
    return name ? Utils::FileTimeToUnixTime(name->modifiedTime) : 0;
}

}

// Maps the bytes of a resident value to volume runs. The record's place in the $MFT stream plus
// the offset gives a stream position. That position is walked one cluster at a time through the
// $MFT runs, and pieces that land next to each other are merged.
std::vector<DataRun> NTFSDataRecovery::LocateInMft(const NTFS::MFTRecord& record, uint64_t offset, uint64_t length)
{
    // A record that straddles two $MFT runs gives one run per piece. Located
    // by where it was read: the number its header claims may be another's.
    const auto place = record.PlaceInMft();
    if (!place)
        throw Exceptions::NTFSException("Not In DataRun.");
    auto mft = explorer->GetMFT();
    const uint64_t recordSize = explorer->GetReader()->recordSize;
    std::vector<DataRun> runs;
    uint64_t stream = *place * recordSize + offset;
    // Example: with 4096-byte clusters and a stream position 3712 bytes into its cluster, a
    // 600-byte value gives a piece of 384 bytes, then 216 from wherever the next stream cluster
    // lies.
    while (length) {
        const uint64_t at = NTFS::StreamToVolumeOffset(mft->runs, clusterSize, stream);
        // A zero offset is taken as a stream position outside the runs.
        if (at == 0)
            throw Exceptions::NTFSException("Not In DataRun.");
        const uint64_t toClusterEnd = clusterSize - at % clusterSize;
        const uint64_t piece = std::min(length, toClusterEnd);
        if (!runs.empty() && runs.back().offset + runs.back().length == at)
            runs.back().length += piece;
        else
            runs.push_back({at, piece});
        stream += piece;
        length -= piece;
    }
    return runs;
}

// Gives the data's size and its byte runs on the volume. A resident value is placed by the
// caller's locate function. A non-resident one is cut to its allocated (or larger real) size and
// turned into bytes by ClusterRunsToBytes. Both are shifted by RunShift, and an empty resident
// value gives size 0 and no runs.
std::pair<uint64_t, std::vector<DataRun>> NTFSDataRecovery::GetAttributeRuns(
    const std::vector<NTFS::AttributePiece>& pieces, const ResidentLocator& locate)
{
    std::vector<DataRun> runs;
    if (pieces.empty())
        return {0, runs};
    const auto& first = pieces.front();
    if (!first.header.nonResident) {
        if (first.header.valueLength)
            runs = locate(*first.record, first.header.offset + first.header.valueOffset, first.header.valueLength);
        AddVolumeOffset(runs);
        return {first.header.valueLength, runs};
    }
    const auto& header = first.header;
    auto result = ClusterRunsToBytes(
        NTFS::CutRunsTo(first.record->JoinRuns(pieces), std::max(header.allocatedSize, header.realSize), clusterSize),
        header.realSize, header.initializedSize, clusterSize);
    AddVolumeOffset(result.second);
    return result;
}

// True when the joined runs add up to exactly the allocated size and the sizes are ordered valid
// length ≤ real size ≤ allocated size; a resident or absent value counts as covered.
bool NTFSDataRecovery::RunsCoverAllocation(const std::vector<NTFS::AttributePiece>& pieces) const
{
    if (pieces.empty() || !pieces.front().header.nonResident)
        return true;
    const auto& header = pieces.front().header;
    uint64_t clusters = 0;
    for (const auto& run : pieces.front().record->JoinRuns(pieces))
        clusters += run.length;
    return clusters * clusterSize == header.allocatedSize && header.realSize <= header.allocatedSize &&
           header.initializedSize <= header.realSize;
}

namespace {
// The attribute flags under which a hole is no damage: compression, sparseness.
constexpr uint16_t compressedOrSparse = 0x00FF | 0x8000;
}

// Keeps runs until the bytes are used up, shortening the last one kept: runs of 4096 and 4096 cut
// to 5000 become 4096 and 904. A zero-length run met before the cut, such as a record reference,
// stays.
void NTFSDataRecovery::CutRunsTo(std::vector<DataRun>& runs, uint64_t bytes)
{
    std::vector<DataRun> kept;
    for (const auto& run : runs) {
        if (bytes == 0)
            break;
        kept.push_back({run.offset, std::min(run.length, bytes)});
        bytes -= kept.back().length;
    }
    runs.swap(kept);
}

// For data flagged neither compressed nor sparse, a sparse run can only be damage. Returns the
// bytes of the clusters before the first such run, or nothing when there is none.
std::optional<uint64_t> NTFSDataRecovery::BytesBeforeDamagedHole(const std::vector<NTFS::AttributePiece>& pieces) const
{
    if (pieces.empty() || !pieces.front().header.nonResident || (pieces.front().header.flags & compressedOrSparse))
        return std::nullopt;
    uint64_t clusters = 0;
    for (const auto& run : pieces.front().record->JoinRuns(pieces)) {
        if (run.sparse)
            return clusters * clusterSize;
        clusters += run.length;
    }
    return std::nullopt;
}

// Example: size 1000, valid length 5000 and 8192 bytes of runs give true, so 5000 bounds the data;
// with 4096 bytes of runs the valid length is not held and the result is false.
bool NTFSDataRecovery::SizeBelowValidLength(uint64_t realSize, uint64_t initializedSize, uint64_t runBytes)
{
    return realSize < initializedSize && initializedSize <= runBytes;
}

// Asks OpeningAt for the size stated at the first run with bytes, with the shift taken off. Gives
// nothing when there is no such run or the data starts with a hole.
std::optional<uint64_t> NTFSDataRecovery::StatedSizeOf(const std::string& name, const std::vector<DataRun>& runs)
{
    const auto data = std::find_if(runs.begin(), runs.end(), [](const DataRun& run) { return run.length != 0; });
    if (data == runs.end() || data->offset == sparseRunOffset)
        return std::nullopt;
    return OpeningAt(name, data->offset - RunShift()).StatedSize(name);
}

// Applies when the size drawn from the valid length exceeds the recorded real size and the file's
// opening states exactly that real size. Then the real size wins and the runs are cut to it; the
// result is true only in that case.
bool NTFSDataRecovery::OpeningStatesSize(const std::string& name, const std::vector<NTFS::AttributePiece>& pieces,
                                         uint64_t& size, std::vector<DataRun>& runs)
{
    const auto& header = pieces.front().header;
    if (!header.nonResident || (header.flags & compressedOrSparse) || size <= header.realSize ||
        StatedSizeOf(name, runs) != header.realSize)
        return false;
    size = header.realSize;
    CutRunsTo(runs, size);
    return true;
}

// True whenever a plain non-resident size exceeds the allocated size. Size and runs change only
// when the opening states a size within the allocation and not below the smaller of the valid
// length and the current size.
bool NTFSDataRecovery::SizePastAllocation(const std::string& name, const std::vector<NTFS::AttributePiece>& pieces,
                                          uint64_t& size, std::vector<DataRun>& runs)
{
    const auto& header = pieces.front().header;
    if (!header.nonResident || (header.flags & compressedOrSparse) || header.realSize <= header.allocatedSize)
        return false;
    // The size the file's own opening states, where its clusters hold it.
    if (const auto stated = StatedSizeOf(name, runs);
        stated && *stated <= header.allocatedSize && *stated >= std::min(header.initializedSize, size)) {
        size = *stated;
        CutRunsTo(runs, size);
    }
    return true;
}

// Tests a valid length below the size. The runs are rebuilt as if the whole size were valid. If
// the opening states that size and any byte in the first MiB past the valid length is nonzero,
// those runs replace the caller's.
bool NTFSDataRecovery::ValidLengthDoubtful(const std::string& name, const std::vector<NTFS::AttributePiece>& pieces,
                                           uint64_t size, std::vector<DataRun>& runs)
{
    const auto& header = pieces.front().header;
    if (!header.nonResident || (header.flags & compressedOrSparse) || header.initializedSize >= size)
        return false;
    auto whole = ClusterRunsToBytes(
        NTFS::CutRunsTo(pieces.front().record->JoinRuns(pieces), std::max(header.allocatedSize, header.realSize),
                        clusterSize),
        size, size, clusterSize);
    AddVolumeOffset(whole.second);
    // Unwritten clusters past a true valid length hold stale bytes too: only
    // the file's own opening, stating this very size, says the field is damaged.
    const auto data = std::find_if(whole.second.begin(), whole.second.end(),
                                   [](const DataRun& run) { return run.length != 0; });
    if (data == whole.second.end() || data->offset == sparseRunOffset)
        return false;
    auto opening = OpeningAt(name, data->offset - RunShift());
    if (opening.Matches(name) != true || opening.StatesSize(name, size) != true)
        return false;
    // Clusters past the valid length that NTFS never wrote read as zeros; a
    // bounded look keeps a huge preallocated file cheap.
    constexpr uint64_t lookLimit = 1 << 20;
    const uint64_t end = std::min(size, header.initializedSize + lookLimit);
    std::vector<uint8_t> block;
    bool written = false;
    // at counts the file bytes before each run; from and to clip the run to the window between the
    // valid length and end.
    for (uint64_t at = 0; const auto& run : whole.second) {
        const uint64_t from = std::max(at, header.initializedSize);
        const uint64_t to = std::min(at + run.length, end);
        at += run.length;
        if (from >= to || run.offset == sparseRunOffset)
            continue;
        block.assign(to - from, 0);
        try {
            // run.offset carries the shift, so the shift is taken off and the window's start
            // within the run is added.
            GetReader()->ReadRun(run.offset - RunShift() + (from - (at - run.length)), block.data(), block.size());
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const Exceptions::DiskException&) {
            // An unreadable span proves nothing and is passed over; a disconnected disk still ends
            // the scan.
            continue;
        }
        written = std::any_of(block.begin(), block.end(), [](uint8_t b) { return b != 0; });
        if (written)
            break;
    }
    if (written)
        runs = std::move(whole.second);
    return written;
}

// Cluster runs become byte runs, with sparse ones marked by sparseRunOffset. The size is bounded
// by the runs' total, and the bytes past the valid length become one sparse run.
std::pair<uint64_t, std::vector<DataRun>> NTFSDataRecovery::ClusterRunsToBytes(
    const std::vector<NTFS::DataRun>& clusters, uint64_t realSize, uint64_t initializedSize, uint64_t clusterSize)
{
    std::vector<DataRun> runs;
    uint64_t total = 0;
    for (const auto& run : clusters) {
        const uint64_t bytes = run.length * clusterSize;
        runs.push_back({run.sparse ? sparseRunOffset : static_cast<uint64_t>(run.lcn) * clusterSize, bytes});
        total += bytes;
    }
    // NTFS keeps valid data length <= size: a size below it is the damaged
    // field, and the valid length, where the clusters hold it, bounds the data.
    const bool damagedSize = SizeBelowValidLength(realSize, initializedSize, total);
    // Example: one run of 3 clusters of 4096 (12288 bytes), size 10000 and valid length 6000 give
    // size 10000. The runs become 6000 bytes of clusters plus a sparse run of 4000.
    const uint64_t size = std::min(damagedSize ? initializedSize : realSize, total);
    // Past the initialized size the clusters hold stale bytes; NTFS reads zeros there.
    const uint64_t initialized = std::min(initializedSize, size);
    if (initialized < size) {
        std::vector<DataRun> cut;
        for (uint64_t at = 0; const auto& run : runs) {
            if (at >= initialized)
                break;
            cut.push_back({run.offset, std::min(run.length, initialized - at)});
            at += cut.back().length;
        }
        cut.push_back({sparseRunOffset, size - initialized});
        runs.swap(cut);
    }
    return {size, runs};
}

// Whatever LostVolumeShift gives for the reader's start; every run offset handed out carries it,
// and the readers here take it off again.
uint64_t NTFSDataRecovery::RunShift()
{
    return LostVolumeShift(explorer->GetReader()->Start());
}

// Sparse runs keep their marker offset, so they stay recognisable after the shift.
void NTFSDataRecovery::AddVolumeOffset(std::vector<DataRun>& runs)
{
    const uint64_t offset = RunShift();
    if (offset == 0)
        return;
    for (auto& run : runs)
        if (run.offset != sparseRunOffset)
            run.offset += offset;
}

// Reads the original path from a "$I" record's data. Version 1 holds a 260-unit path at byte 24;
// version 2 holds a unit count at 24 and the path at 28. Only a path whose second and third
// characters are a colon and a backslash is returned, less its first three characters; anything
// else gives the fixed unknown name.
std::u16string NTFSDataRecovery::GetRecycledItemPath(const NTFS::MFTRecord& information)
{
    const std::u16string unknown = u"UnkonwFileName";
    auto pieces = information.GetAttributes(NTFS::AttrData, "");
    if (pieces.empty())
        return unknown;
    std::shared_ptr<Utils::Buffer<uint8_t>> value;
    try {
        value = information.ReadAttributeValue(pieces, true);
    } catch (const Exceptions::NTFSException&) {
        return unknown;
    }
    const uint8_t* v = value->data;
    const size_t n = value->length;
    if (n < 24)
        return unknown;
    const uint64_t version = NTFS::U64(v, n, 0);
    std::u16string path;
    if (version == 1 && n >= 24 + 520) {
        path = NTFS::ReadUtf16(v, n, 24, 260);
    } else if (version == 2 && n >= 28) {
        const uint32_t units = NTFS::U32(v, n, 24);
        if (units > 3 && 28 + 2ull * units <= n)
            path = NTFS::ReadUtf16(v, n, 28, units);
    }
    const auto zero = path.find(u'\0');
    if (zero != std::u16string::npos)
        path.resize(zero);
    // "C:\" names a drive of the machine the file was deleted on.
    if (path.size() > 3 && path[1] == u':' && path[2] == u'\\')
        return path.substr(3);
    return unknown;
}

// Decides how a record is listed. A nameless record goes on by its data, the bin folder has its
// number kept, and a "$I" or "$R" name seen first in its folder is held until its partner arrives.
// When both halves meet, the result carries the "$R" record with the path read from the "$I" one.
// An empty result means the record is held or failed.
NTFSDataRecovery::ConstructedFile NTFSDataRecovery::ConstructFile(const std::shared_ptr<NTFS::MFTRecord>& record)
{
    try {
        auto chosen = record->ChooseFileName();
        if (!chosen)
            return {{}, record, false, chosen}; // listed by its data, if it has any
        const std::u16string& name = chosen->name;
        std::lock_guard lock(recycleMutex);
        if (name == u"$RECYCLE.BIN" || name == u"$Recycle.Bin") {
            recycleBinRecord = static_cast<uint32_t>(record->Number());
            return {name, record, false, chosen};
        }
        // Halves pair within one folder; any "$I"/"$R" name waits, and the
        // scan's end shows those left unpaired under their own names.
        const std::pair<uint64_t, std::u16string> key{chosen->parentRecord, name};
        // recycleNames keeps each folder-and-name pair, so a second record with the same name in
        // the same folder is listed as an ordinary file.
        if (!IsRecycleHalf(name) || !recycleNames.insert(key).second)
            return {name, record, false, chosen};
        // The partner's key is the same folder and the name without its first two characters:
        // "$IABC.txt" and "$RABC.txt" share "ABC.txt".
        const std::pair<uint64_t, std::u16string> rest{chosen->parentRecord, name.substr(2)};
        auto partner = recycleHalves.find(rest);
        if (partner == recycleHalves.end()) {
            // The record is stored beyond this call, so MakeOwnCopy is called on it first.
            record->MakeOwnCopy();
            recycleHalves[rest] = {record, record->Number()};
            return {};
        }
        auto other = partner->second.record;
        recycleHalves.erase(partner);
        const bool isInformation = name[1] == u'I';
        const auto& information = isInformation ? *record : *other;
        return {GetRecycledItemPath(information), isInformation ? other : record, true, {}};
    } catch (const std::exception& e) {
        VLOG_INFO("NTFS ConstructFile %s.", e.what());
        return {};
    }
}

// Lists each half that never met its partner under its own name. The map is emptied under the lock
// and processed outside it, and passing the name to ProcessNamedRecord skips the pairing.
void NTFSDataRecovery::FlushUnpairedRecycleHalves()
{
    std::vector<RecycleHalf> unpaired;
    {
        std::lock_guard lock(recycleMutex);
        for (auto& [key, half] : recycleHalves)
            unpaired.push_back(half);
        recycleHalves.clear();
    }
    for (const auto& half : unpaired) {
        try {
            const auto name = half.record->GetFileName();
            ProcessNamedRecord(half.record, half.recordNumber, &name);
        } catch (const std::exception& e) {
            VLOG_INFO("ProcessMFTRecord fail %s.", e.what());
        }
    }
}

// Reports the bin items held by ListRecycleItem: all of them when the scan starts at the root,
// otherwise only those whose folder's path ends at the start. The path is built for a probe node
// named "-" placed in that folder.
void NTFSDataRecovery::ReportRecycleItemsUnderStart()
{
    std::vector<std::pair<FileManagerSP::FileNode, uint64_t>> items;
    {
        std::lock_guard lock(recycleMutex);
        items.swap(recycleItems);
    }
    const bool wholeVolume = nodeStore.startId == nodeStore.rootId;
    for (const auto& [node, folder] : items) {
        PollRunState(*scanState);
        if (wholeVolume) {
            ReportFileNode(node, node.name, NtfsFile);
            continue;
        }
        FileManagerSP::FileNode probe;
        probe.name = "-";
        probe.parentId = static_cast<uint32_t>(folder);
        if (std::get<1>(nodeStore.BuildPath(probe)) == nodeStore.startId)
            ReportFileNode(node, node.name, NtfsFile);
    }
}

// Held nodes are reported with their paths by ReportOversized.
void NTFSDataRecovery::AddFileNode(const FileManagerSP::FileNode& node)
{
    // The store never keeps a file this large pending; it must not be lost for that.
    if (node.size > FileManagerSP::FileNodeStore::maxPendingSize) {
        std::lock_guard lock(oversizedMutex);
        oversized.push_back(node);
        return;
    }
    nodeStore.AddPending(node);
}

// Builds each held node's path. A node whose path ends outside the start is dropped only when it
// has no runs; otherwise it is reported with the lost path state.
void NTFSDataRecovery::ReportOversized()
{
    std::vector<FileManagerSP::FileNode> nodes;
    {
        std::lock_guard lock(oversizedMutex);
        nodes.swap(oversized);
    }
    for (auto& node : nodes) {
        auto [state, lastId, path] = nodeStore.BuildPath(node);
        const bool underStart = lastId == nodeStore.startId;
        if (!underStart && node.runs.empty())
            continue;
        node.deletedState = state;
        node.pathState = underStart ? nodeStore.underRootState : nodeStore.lostState;
        ReportFileNode(node, path, NtfsFile);
    }
}

void NTFSDataRecovery::ProcessMFTRecord(const std::shared_ptr<NTFS::MFTRecord>& record, uint64_t recordNumber)
{
    // Extension records carry pieces of their base record's file.
    if (NTFS::IsExtensionRecord(*record))
        return;
    ProcessNamedRecord(record, recordNumber, nullptr);
}

// Lists one base record. Files get their size and runs from their unnamed data, checked against
// the size fields and their opening, then go to the bin items, the nameless list or KeepFile.
// Folders and data-less named records go to the node store. With ownName, ConstructFile's pairing
// is skipped and that name is used.
void NTFSDataRecovery::ProcessNamedRecord(const std::shared_ptr<NTFS::MFTRecord>& base, uint64_t recordNumber,
                                          const std::u16string* ownName)
{
    ConstructedFile constructed;
    if (ownName)
        constructed = {*ownName, base, false, {}};
    else
        constructed = ConstructFile(base);
    if (!constructed.record)
        return;
    const auto& record = constructed.record;
    // Bit 0 of the record flags is the in-use bit; only records in use claim their index clusters.
    const uint16_t flags = record->Flags();
    const bool inUse = flags & 1;
    const bool directory = record->IsDirectory();
    if (inUse)
        ClaimIndexClusters(*record);
    const auto chosen = constructed.chosen ? std::move(*constructed.chosen) : record->ChooseFileName();
    // A paired bin item may bring its partner record, and then that record's own number is used.
    const uint64_t number = constructed.record == base ? recordNumber : record->Number();
    auto locate = [this](const NTFS::MFTRecord& holder, uint64_t offset, uint64_t length) {
        return LocateInMft(holder, offset, length);
    };

    FileManagerSP::FileNode node;
    node.time = ModifiedTime(*record, chosen ? &*chosen : nullptr);
    node.sequence = record->ReferenceSequence();
    node.deletedState = inUse ? 0 : 1;
    bool typeHit = false;
    auto data = NTFS::UnnamedDataOf(*record, typeHit);
    if (!data.empty() && !directory) {
        auto [size, runs] = GetAttributeRuns(data, locate);
        node.size = size;
        node.runs = std::move(runs);
        // Its data read from an attribute whose type field was hit, or its
        // record read by layout alone (signature and number hit, or "BAAD").
        if (typeHit || record->HeaderDoubtful())
            node.dataState = DataGuessed;
        // This is the name the opening is checked against; for a bin item it is the path read from
        // its "$I" half.
        const std::string ownName =
            NameToUtf8(chosen && !constructed.fromRecycleBin ? chosen->name : constructed.name);
        if (data.front().header.nonResident && size > data.front().header.realSize) {
            // Sized by its valid data length, one of the two fields is damaged: its opening may tell which.
            node.dataState = DataGuessed;
            if (OpeningStatesSize(ownName, data, node.size, node.runs))
                VLOG_INFO("NTFS record %llu: its valid data length is past its size, which its opening states; "
                          "sized by the size",
                          static_cast<unsigned long long>(number));
        }
        if (SizePastAllocation(ownName, data, node.size, node.runs)) {
            VLOG_INFO("NTFS record %llu: its size is past its allocated size, a damaged field; sized by its opening "
                      "where that states a size, guessed",
                      static_cast<unsigned long long>(number));
            node.dataState = DataGuessed;
        }
        // A damaged hole outranks the valid-length test: the data is cut there and the other
        // branch is not tried.
        if (const auto kept = BytesBeforeDamagedHole(data); kept && *kept < node.size) {
            VLOG_ERROR("NTFS record %llu: a hole in data neither sparse nor compressed, a damaged run; listed "
                       "without the data from there.",
                       static_cast<unsigned long long>(number));
            // A record reference would decode the damaged runs again.
            if (!node.runs.empty() && node.runs.front().length == 0)
                node.runs.clear();
            CutRunsTo(node.runs, *kept);
            node.dataState = node.runs.empty() ? DataNone : DataCut;
        } else if (ValidLengthDoubtful(ownName, data, node.size, node.runs)) {
            node.dataState = DataGuessed; // its valid data length is damaged: its clusters' bytes are read
        }
        // GetRecordOffset gives where the record lies, so a decoded file can find it again.
        if (!AddRecordReference(*record, data, explorer->GetMFT()->GetRecordOffset(number), node.runs))
            node.dataState = DataNone;
        // Only the non-resident data of a record in use is live, since only that data holds
        // clusters.
        const bool live = inUse && data.front().header.nonResident;
        if (!inUse && data.front().header.nonResident)
            ClaimDeletedClusters(node, ownName);
        if (constructed.fromRecycleBin) {
            node.name = NameToUtf8(constructed.name);
            // State 2 marks a bin item, and entryInUse keeps the record's own state.
            node.deletedState = 2;
            node.entryInUse = inUse;
            const uint64_t folder = chosen ? chosen->parentRecord : 0;
            if (live) {
                std::lock_guard lock(liveMutex);
                liveFiles.push_back({node, number, Listing::RecycleItem, folder});
            } else {
                ListRecycleItem(node, folder);
            }
            return;
        }
        node.id = static_cast<uint32_t>(number);
        if (!chosen || constructed.name.empty()) {
            if (node.size == 0)
                return; // nothing to recover (the reserved records 12-15 are such)
            // Its folder's index may still name it (NameNamelessFiles).
            std::lock_guard lock(liveMutex);
            namelessFiles.push_back({node, number, live});
            return;
        }
        node.name = NameToUtf8(chosen->name);
        node.parentId = static_cast<uint32_t>(chosen->parentRecord);
        node.parentSequence = chosen->parentSequence;
        const uint64_t records = explorer->GetMFT()->RecordCount();
        // A parent number past the $MFT's record count is treated as doubtful, as a damaged name
        // is.
        if (chosen->damaged || (records != 0 && chosen->parentRecord >= records)) {
            // Its folder's index entry, a whole copy of the name, outranks it (NameNamelessFiles).
            std::lock_guard lock(liveMutex);
            namelessFiles.push_back({node, number, live, live && RunsCoverAllocation(data)});
            return;
        }
        // sizeAgrees is only true for live files whose runs fill exactly their allocation.
        KeepFile(std::move(node), number, live, live && RunsCoverAllocation(data));
        return;
    }
    // Folders, and files without data, need a name to be listed at all.
    if (!chosen || constructed.name.empty())
        return;
    std::u16string name = chosen->name;
    uint32_t recycleBin;
    {
        std::lock_guard lock(recycleMutex);
        recycleBin = recycleBinRecord;
    }
    // A folder in the bin whose name starts with "S-" is listed under just those two characters.
    if (recycleBin != 0 && chosen->parentRecord == recycleBin && name.size() > 2 && name.rfind(u"S-", 0) == 0)
        name.resize(2);
    node.name = NameToUtf8(name);
    // Folders carry no time.
    node.time = directory ? 0 : node.time;
    node.id = static_cast<uint32_t>(number);
    node.parentId = static_cast<uint32_t>(chosen->parentRecord);
    node.parentSequence = chosen->parentSequence;
    node.folderFlag = directory ? 1 : 0;
    nodeStore.AddNode(node);
}

void NTFSDataRecovery::ListRecycleItem(const FileManagerSP::FileNode& node, uint64_t folder)
{
    // Held to the pass's end: an emptied bin's item is cut against every live
    // file's runs, which a volume without a readable $Bitmap knows only then;
    // and a path scan lists only those whose folder lies under its start.
    std::lock_guard lock(recycleMutex);
    recycleItems.emplace_back(node, folder);
}

// Records a deleted file's clusters, unshifted and cut to its size, so they can be weighed against
// live files later. Its start and name also go to deletedStarts, but only when the first span
// comes from the first run, not from behind a record reference or a hole.
void NTFSDataRecovery::ClaimDeletedClusters(const FileManagerSP::FileNode& node, const std::string& name)
{
    const uint64_t shift = RunShift();
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    uint64_t left = node.size;
    for (const auto& run : node.runs) {
        if (run.length == 0)
            continue; // a record reference
        const uint64_t length = std::min(run.length, left);
        left -= length;
        if (length != 0 && run.offset != sparseRunOffset && run.offset >= shift)
            spans.emplace_back(run.offset - shift, length);
    }
    std::lock_guard lock(liveMutex);
    if (!spans.empty() && spans.front().first + shift == node.runs.front().offset)
        deletedStarts.push_back({spans.front().first, name, node.size});
    deletedClaims.insert(deletedClaims.end(), spans.begin(), spans.end());
}

// Gathers the byte runs of a record's index allocations, $I30 and each named one, into indexRuns.
// An unreadable index is logged and passed over.
void NTFSDataRecovery::ClaimIndexClusters(const NTFS::MFTRecord& record)
{
    if (!record.HasAttribute(NTFS::AttrIndexAllocation))
        return;
    std::set<std::string> names{"$I30"};
    // An unnamed one is no index: a hit $DATA type, read as the file's data.
    for (const auto& attribute : record.Attributes())
        if (attribute.type == NTFS::AttrIndexAllocation && !attribute.name.empty())
            names.insert(attribute.name);
    std::vector<DataRun> runs;
    for (const auto& name : names) {
        try {
            const auto pieces = record.GetAttributes(NTFS::AttrIndexAllocation, name);
            if (pieces.empty() || !pieces.front().header.nonResident)
                continue;
            auto byteRuns = GetAttributeRuns(pieces, {}).second;
            runs.insert(runs.end(), byteRuns.begin(), byteRuns.end());
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const std::exception& e) {
            VLOG_INFO("NTFS record %llu: index runs unreadable (%s).", static_cast<unsigned long long>(record.Number()),
                      e.what());
        }
    }
    std::erase_if(runs, [](const DataRun& run) { return run.length == 0 || run.offset == sparseRunOffset; });
    std::lock_guard lock(liveMutex);
    indexRuns.insert(indexRuns.end(), runs.begin(), runs.end());
}

// Live files wait in liveFiles. A deleted file goes straight to the store, unless
// LiesInFreeClusters finds a run of it that the owners do not mark; then it waits in freeDeleted.
void NTFSDataRecovery::KeepFile(FileManagerSP::FileNode node, uint64_t record, bool live, bool sizeAgrees)
{
    if (!live) {
        if (!LiesInFreeClusters(node)) {
            AddFileNode(node);
            return;
        }
        // A live run over these free clusters may outweigh it: it waits for every live file.
        std::lock_guard lock(liveMutex);
        freeDeleted.push_back(std::move(node));
        return;
    }
    std::lock_guard lock(liveMutex);
    liveFiles.push_back({std::move(node), record, Listing::Store, 0, sizeAgrees});
}

// False when the allocation is unknown. Otherwise true as soon as one real run, cut to the file
// size, lies where owners.Marks returns false.
bool NTFSDataRecovery::LiesInFreeClusters(const FileManagerSP::FileNode& node)
{
    if (!owners.KnowsAllocation())
        return false;
    const uint64_t shift = RunShift();
    uint64_t left = node.size;
    for (const auto& run : node.runs) {
        const uint64_t length = std::min(run.length, left);
        left -= length;
        if (length != 0 && run.offset != sparseRunOffset && run.offset >= shift &&
            !owners.Marks(run.offset - shift, length))
            return true;
    }
    return false;
}
