#include "FAT/FATDataRecovery.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "DataRecovery/RecoveryPath.h"
#include "DeepScan/Carving/SignatureTable.h"
#include "EngineBase/FileOpening.h"
#include "EngineBase/StartPath.h"
#include "FAT/EntryBytes.h"
#include "Drive/PartReader.h"

#include <algorithm>
#include <cstring>
#include <span>

static constexpr const char* LogSource = "src/FAT/FATDataRecovery";

namespace FAT {

namespace {

constexpr int progressDivisor = 200;

bool IsStopOrDiskError(const std::exception& e)
{
    return dynamic_cast<const Exceptions::DiskException*>(&e) ||
           dynamic_cast<const Exceptions::ProcessControllerException*>(&e);
}

// Zero-filled scratch memory, wiped when it goes.
struct WipedBuffer {
    explicit WipedBuffer(size_t size) : bytes(size, 0) {}
    ~WipedBuffer() { std::fill(bytes.begin(), bytes.end(), 0); }
    std::vector<uint8_t> bytes;
};

}

FATDataRecovery::FATDataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info, DataRecoveryCallback callback)
    : DataRecoveryEntity(std::move(info), std::move(callback)), volumeSize(volume.length)
{
    scanSize = volume.length;
    owners.IdsAreFirstClusters();
}

FATDataRecovery::~FATDataRecovery() = default;

void FATDataRecovery::CheckRunState()
{
    PollRunState(*scanState, &pausedPolls);
}

int FATDataRecovery::Start()
{
    return Scan(GetRootInode());
}

uint64_t FATDataRecovery::GetDataAreaOffset()
{
    // A volume none of whose layouts holds has no known structures: the
    // guess's data start would keep the carving off every byte before it.
    auto* table = GetTablePtr();
    return table && table->Geometry().failure.empty() ? table->DataStart() : 0;
}

uint64_t FATDataRecovery::GetDataAreaEnd()
{
    auto* table = GetTablePtr();
    if (!table || !table->Geometry().failure.empty())
        return 0;
    const auto& geometry = table->Geometry();
    return geometry.dataStart + geometry.clusterCount * geometry.clusterSize;
}

uint64_t FATDataRecovery::GetDataStartOffset()
{
    return GetDataAreaOffset();
}

uint64_t FATDataRecovery::GetVolumeOffset()
{
    return GetRawReader()->Start();
}

uint64_t FATDataRecovery::RunShift()
{
    return LostVolumeShift(GetVolumeOffset());
}

void FATDataRecovery::ReportFileNode(const FileManagerSP::FileNode& node, const std::string& path, int kind)
{
    const uint64_t shift = RunShift();
    if (shift == 0) {
        DataRecoveryEntity::ReportFileNode(node, path, kind);
        return;
    }
    FileManagerSP::FileNode shifted = node;
    for (auto& run : shifted.runs)
        run.offset += shift;
    DataRecoveryEntity::ReportFileNode(shifted, path, kind);
}

void FATDataRecovery::CheckFilesFound()
{
    // Files of "System Volume Information", which is not walked, hold
    // clusters on a volume without any other file.
    if (ReportedFiles() != 0 || systemFolderSeen || !KnowsAllocation())
        return;
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    for (uint64_t c = 2; table->IsDataCluster(c) && table->ClusterOffset(c) < volumeSize; ++c) {
        if (!IsClusterInUse(c) || IsClaimed(table->ClusterOffset(c), cs))
            continue;
        // A cluster marked bad holds no file.
        const uint32_t entry = table->NextCluster(c);
        if (entry == 0x0FFFFFF7 || entry == 0xFFFFFFF7)
            continue;
        VLOG_ERROR("No file found, yet the allocation marks cluster %llu in use and no folder or structure holds it",
                   static_cast<unsigned long long>(c));
        FailStructures("The volume's folders are damaged: no file found where its allocation holds data.");
    }
}

void FATDataRecovery::FailStructures(const std::string& why)
{
    throw Exceptions::FATException(why);
}

std::vector<DataRun> FATDataRecovery::FullRunList(const DataRecoveryInfo& file)
{
    auto* table = GetTablePtr();
    const uint64_t shift = RunShift();
    if (!table || file.runCount == 0 || !file.runs || file.runs[0].offset < shift)
        return {};
    const uint64_t first = file.runs[0].offset - shift;
    if (first < table->DataStart())
        return {};
    const uint64_t cluster = table->ClusterOfPosition(first);
    if (table->ClusterOffset(cluster) != first)
        return {};
    // A deleted file's list is built again the way it was first built.
    const bool deleted = file.deletedState == 1 && KnowsAllocation() && !IsClusterInUse(cluster);
    auto runs = deleted ? FreeClusterRuns(cluster, file.fileSize) : table->GetClusterRuns(cluster);
    for (auto& run : runs)
        run.offset += shift;
    return runs;
}

void FATDataRecovery::RegisterRoot(uint64_t rootId)
{
    FileManagerSP::FileNode root;
    root.name = ".\\";
    root.id = static_cast<uint32_t>(rootId);
    root.parentId = static_cast<uint32_t>(rootId);
    root.folderFlag = 1;
    nodeStore.AddNode(root);
}

bool FATDataRecovery::IsDotName(const std::string& name)
{
    return name == "." || name == "..";
}

bool FATDataRecovery::NamesMatch(const std::string& a, const std::string& b)
{
    return StartPath::SameNameIgnoringCase(a, b);
}

uint64_t FATDataRecovery::RunBytes(const std::vector<DataRun>& runs)
{
    uint64_t sum = 0;
    for (const auto& run : runs)
        sum += run.length;
    return sum;
}

namespace {

// Sorts stretches (first, end) by first and raises each end to the furthest
// so far: whether a point lies inside a stretch beginning before it is then
// one binary search (InsideEarlierStretch).
void SortWithFurthestEnds(std::vector<std::pair<uint64_t, uint64_t>>& stretches)
{
    std::sort(stretches.begin(), stretches.end());
    for (size_t k = 1; k < stretches.size(); ++k)
        stretches[k].second = std::max(stretches[k].second, stretches[k - 1].second);
}

bool InsideEarlierStretch(const std::vector<std::pair<uint64_t, uint64_t>>& stretches, uint64_t at)
{
    const auto after = std::lower_bound(stretches.begin(), stretches.end(), at,
                                        [](const auto& s, uint64_t point) { return s.first < point; });
    return after != stretches.begin() && std::prev(after)->second > at;
}

// Adds [offset, offset + length) to a map of disjoint intervals, merging what touches it.
void AddInterval(std::map<uint64_t, uint64_t>& intervals, uint64_t offset, uint64_t length)
{
    if (length == 0)
        return;
    uint64_t end = offset + length;
    auto it = intervals.upper_bound(offset);
    // The interval it joins grows in place: files met in cluster order cost no node each.
    auto joined = intervals.end();
    if (it != intervals.begin() && std::prev(it)->first + std::prev(it)->second >= offset) {
        joined = std::prev(it);
        end = std::max(end, joined->first + joined->second);
    }
    while (it != intervals.end() && it->first <= end) {
        end = std::max(end, it->first + it->second);
        it = intervals.erase(it);
    }
    if (joined != intervals.end())
        joined->second = end - joined->first;
    else
        intervals.emplace_hint(it, offset, end - offset);
}

// Whether any of [offset, offset + length) lies in a map of disjoint intervals.
bool InIntervals(const std::map<uint64_t, uint64_t>& intervals, uint64_t offset, uint64_t length)
{
    auto it = intervals.lower_bound(offset + length);
    return it != intervals.begin() && std::prev(it)->first + std::prev(it)->second > offset;
}

}

void FATDataRecovery::AddExtent(uint64_t offset, uint64_t length)
{
    AddInterval(extents, offset, length);
    owners.AddHeld(offset, length);
}

void FATDataRecovery::KeepFromCarving(const std::vector<DataRun>& runs, uint64_t bytes)
{
    for (const auto& run : runs) {
        if (bytes == 0)
            return;
        const uint64_t length = std::min(bytes, run.length);
        AddInterval(extents, run.offset, length);
        bytes -= length;
    }
}

void FATDataRecovery::AddVolumeExtent(uint64_t offset, uint64_t length)
{
    AddInterval(volumeExtents, offset, length);
    AddExtent(offset, length);
}

bool FATDataRecovery::IsClaimed(uint64_t offset, uint64_t length) const
{
    return owners.Holds(offset, length);
}

void FATDataRecovery::AddUnwalkedClaim(uint64_t offset, uint64_t length)
{
    AddInterval(unwalkedClaims, offset, length);
}

bool FATDataRecovery::ClaimedUnwalked(uint64_t offset, uint64_t length) const
{
    return InIntervals(unwalkedClaims, offset, length);
}

bool FATDataRecovery::IsHeld(const FileManagerSP::FileNode& file)
{
    auto* table = GetTablePtr();
    return file.dataState == DataGuessed && table;
}

void FATDataRecovery::ClaimRuns(const FileManagerSP::FileNode& file)
{
    if (file.deletedState != 0 || IsHeld(file))
        return;
    for (const auto& run : file.runs) {
        owners.AddHeld(run.offset, run.length);
        if (file.dataState == DataWhole)
            owners.AddOwned(run.offset, run.length, file.id);
        // A cut file's clusters are left to the carving, which may find it whole.
        if (file.dataState != DataCut)
            AddExtent(run.offset, run.length);
    }
}

bool FATDataRecovery::GetClusterState(uint64_t position, uint64_t* length)
{
    auto it = extents.upper_bound(position);
    if (it != extents.begin()) {
        --it;
        if (it->first + it->second > position) {
            *length = it->first + it->second - position;
            return true;
        }
    }
    *length = GetRawBlockSize();
    return false;
}

bool FATDataRecovery::MarksInUse(uint64_t position)
{
    auto* table = GetTablePtr();
    if (!table || !KnowsAllocation() || position < table->DataStart())
        return false;
    const uint64_t cluster = table->ClusterOfPosition(position);
    return table->IsDataCluster(cluster) && IsClusterInUse(cluster);
}

uint64_t FATDataRecovery::GetUsedBytes()
{
    auto* table = GetTablePtr();
    const uint64_t cs = table ? table->ClusterSize() : 1;
    uint64_t sum = 0;
    for (const auto& [offset, length] : extents)
        sum += (length + cs - 1) / cs * cs;
    return sum;
}

void FATDataRecovery::UpdateFileNodeDataInfo(FileManagerSP::FileNode& node)
{
    auto table = GetTable();
    node.runs.clear();
    node.dataState = DataWhole;
    if (node.size == 0 || StartsNowhere(node))
        return;
    auto opening = OpeningOf(node);
    if ((node.deletedState != 0 || lostPartitionFlag != 0) && OpensAtAnotherStatedSize(node, opening)) {
        // No live entry vouches for it, and the header there names another length: another file's opening.
        VLOG_INFO("File %s at cluster %u, deleted or on a lost volume: its first cluster opens as its type with a "
                  "header stating another length; it has no data",
                  node.name.c_str(), node.id);
        node.dataState = DataNone;
        return;
    }
    if (node.deletedState != 0 && !node.entryInUse && KnowsAllocation() && table->IsDataCluster(node.id)) {
        const uint64_t end = node.id + (node.size + table->ClusterSize() - 1) / table->ClusterSize();
        auto [at, added] = deletedStretches.try_emplace(node.id, end);
        if (!added)
            at->second = std::max(at->second, end);
    }
    if (node.deletedState != 0 && KnowsAllocation() && IsClusterInUse(node.id)) {
        if (auto own = OlderOwnChain(node); !own.empty()) {
            node.runs = CutRuns(std::move(own), node.size);
            return;
        }
    }
    if (node.deletedState != 0 && KnowsAllocation() && !IsClusterInUse(node.id)) {
        node.runs = FreeClusterRuns(node.id, node.size);
        // A bin's index record ($I) carries its original's name, not its kind.
        if (!IsInRecycleBin(node.parentId) && !OpensAsNamed(node, opening)) {
            // Free, yet something else was written there since: a fragment of another file.
            VLOG_INFO("Deleted file %s at cluster %u: its first cluster does not open as its name says; it has no data",
                      node.name.c_str(), node.id);
            node.runs.clear();
            node.dataState = DataNone;
            return;
        }
        if (GuessLandsOnAnotherOpening(node)) {
            // Not written around those clusters: they were its own, and taken since.
            VLOG_INFO("Deleted file %s at cluster %u: its guess steps over clusters in use onto where another "
                      "file opens or nothing was written; cut before them",
                      node.name.c_str(), node.id);
            node.runs.resize(1);
            node.dataState = DataCut;
            return;
        }
        // The volume ended before its size did: what it had past the end was
        // somewhere else, which nothing tells any more.
        if (RunBytes(node.runs) < node.size)
            node.dataState = DataCut;
        return;
    }
    if (node.deletedState == 0 && table->HasTable()) {
        if (StartsInsideChain(node, opening)) {
            VLOG_INFO("Live file %s starts on cluster %u, inside a chain the cluster before it links into; that "
                      "chain keeps it, the file has no data",
                      node.name.c_str(), node.id);
            node.dataState = DataNone;
            return;
        }
        ChainEnd end = ChainEnd::Broken;
        bool vouched = true;
        uint64_t linked = 0;
        auto runs = LiveChain(node, &end, &vouched, &linked);
        const uint64_t sum = RunBytes(runs);
        node.runs = std::move(runs);
        const bool fits = end == ChainEnd::Mark && sum >= node.size && sum - node.size < table->ClusterSize();
        if (!vouched) {
            unvouchedChains.insert(KeyOf(node));
            linkedChains[KeyOf(node)] = linked;
            if (fits)
                borneOutChains.insert(KeyOf(node));
        } else if (fits)
            return;
        // A mark short of the size ends the file there, unless the chain got
        // to it through a link into another file's chain: held until every
        // chain is known. So does the readable end of a volume cut short: the
        // rest of the chain is on the part the medium lost.
        if (vouched && (end == ChainEnd::Mark || end == ChainEnd::PastReadableEnd) && sum < node.size) {
            shortChains.insert(KeyOf(node));
            // A size past the volume's end is no size: the chain's stands.
            if (end == ChainEnd::Mark && node.size > volumeSize)
                node.size = sum;
        }
        if (node.runs.empty() && !opening.LooksOwn()) {
            // The table marks its first cluster free and nothing there is its own
            // (a damaged first-cluster field, even in a folder no walk reached):
            // no chain leads to its data.
            VLOG_INFO("Live file %s starts on cluster %u, which the FAT marks free and which does not look like "
                      "its own; it has no data",
                      node.name.c_str(), node.id);
            node.dataState = DataNone;
            return;
        }
        // Held: what it has so far is checked against every other chain.
        node.dataState = DataGuessed;
        if (node.runs.empty()) {
            // An entry of a folder no walk reached, on a free cluster (a reformatted
            // volume), or one whose chain a damaged table lost while its first
            // cluster still opens as its name says: read on from it as a guess,
            // never whole.
            unvouchedChains.insert(KeyOf(node));
            linkedChains.erase(KeyOf(node));
            borneOutChains.erase(KeyOf(node));
            node.runs = ContiguousRuns(node.id, node.size);
        } else {
            node.runs = CutRuns(std::move(node.runs), node.size);
        }
        return;
    }
    auto runs = table->GetClusterRuns(node.id);
    if (node.deletedState != 0 && !node.entryInUse && KnowsAllocation() && TakenByAnother(node, opening, &runs))
        return;
    const uint64_t sum = RunBytes(runs);
    // Taken as contiguous from the first cluster: a free or damaged chain.
    if (runs.empty() || sum < node.size || sum - node.size > table->ClusterSize())
        runs = ContiguousRuns(node.id, node.size);
    node.runs = std::move(runs);
    // Without a FAT nothing but its first cluster locates a file: one that
    // does not open as its type always does is not its start (a damaged
    // field's pick, or written over since the file was deleted).
    if (!table->HasTable() && !OpensAsNamed(node, opening)) {
        VLOG_INFO("%s file %s at cluster %u: no FAT, and its first cluster does not open as its name says; it has "
                  "no data",
                  node.deletedState == 0 ? "Live" : "Deleted", node.name.c_str(), node.id);
        node.runs.clear();
        node.dataState = DataNone;
        return;
    }
    // Nothing tells where a live file goes on past its first cluster: read on
    // from there, a fragmented one would hold another's bytes.
    if (!table->HasTable() && node.deletedState == 0) {
        NoteLiveStart(node.id, node.size);
        if (node.size > table->ClusterSize()) {
            VLOG_INFO("File %s at cluster %u: no FAT gives its chain; read on from its first cluster, guessed",
                      node.name.c_str(), node.id);
            node.dataState = DataGuessed; // held until every live file's first cluster is known
        }
    }
    // Nor does anything say a deleted file's clusters are still free: the
    // rest is a guess, held until every live file's first cluster is known.
    if (!table->HasTable() && node.deletedState != 0)
        node.dataState = DataGuessed;
}

bool FATDataRecovery::TakenByAnother(FileManagerSP::FileNode& node, FileOpening& opening,
                                     const std::vector<DataRun>* chain)
{
    // The allocation marks its first cluster: only where no chain runs into
    // it and it opens as its name says may it still be its own.
    auto* table = GetTablePtr();
    if (!table->IsDataCluster(node.id) || !IsClusterInUse(node.id))
        return false;
    const uint64_t first = table->ClusterOffset(node.id);
    if (first < volumeSize && !ChainRunsInto(node.id) && !StartsAnotherSizedChain(node, chain) &&
        (IsInRecycleBin(node.parentId) || opening.MatchesName().value_or(true)))
        return false;
    VLOG_INFO("Deleted file %s at cluster %u: another chain runs into its first cluster or starts there at another "
              "size, or it opens as another type; it has no data",
              node.name.c_str(), node.id);
    node.runs.clear();
    node.dataState = DataNone;
    return true;
}

bool FATDataRecovery::StartsAnotherSizedChain(const FileManagerSP::FileNode& node, const std::vector<DataRun>* chain)
{
    // A delete the table never reached leaves the file's own chain, which fits
    // its size; a linked chain of another length is a later file's.
    auto* table = GetTablePtr();
    if (!table->HasTable())
        return false;
    const uint64_t sum = RunBytes(chain ? *chain : table->GetClusterRuns(node.id));
    return sum > table->ClusterSize() && (sum < node.size || sum - node.size >= table->ClusterSize());
}

bool FATDataRecovery::GuessLandsOnAnotherOpening(const FileManagerSP::FileNode& node)
{
    if (node.runs.size() < 2)
        return false;
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    // Where it would end, written in one piece: a guess that goes on past
    // there only because it stepped over clusters in use.
    const uint64_t end = table->ClusterOffset(node.id) + (node.size + cs - 1) / cs * cs;
    std::vector<uint8_t> block;
    // Its own later bytes go on there; a known type's opening or a block of
    // zeros is another file's start, or space nothing was written to.
    auto opensAnother = [&](uint64_t offset) {
        block.resize(static_cast<size_t>(std::min<uint64_t>(FileOpening::Length, volumeSize - offset)));
        GetReader()->Read(offset, block.data(), static_cast<uint32_t>(block.size()));
        return RestIsZero(block.data(), 0, block.size()) ||
               SignatureTable::Instance().Match(block).has_value();
    };
    for (size_t r = 1; r < node.runs.size(); ++r) {
        const auto& run = node.runs[r];
        if (opensAnother(run.offset) || (run.offset < end && end < run.offset + run.length && opensAnother(end)))
            return true;
    }
    return false;
}

void FATDataRecovery::CutGuessesLandingOnOtherClaims(
    std::vector<std::pair<std::string, FileManagerSP::FileNode>>& files)
{
    auto* table = GetTablePtr();
    if (!table || !KnowsAllocation() || deletedStretches.empty())
        return;
    const uint64_t cs = table->ClusterSize();
    std::sort(entryStarts.begin(), entryStarts.end());
    // A hole a deleted file left is filled from its first cluster on: a
    // guess may land there, never partway into a stretch still read as that
    // file's, nor run on from its own last cluster into that file's first.
    // By first cluster, the farthest end so far and the farthest of another
    // first cluster: one search answers each landing.
    struct Reach {
        uint64_t first = 0, end = 0, otherEnd = 0;
    };
    std::vector<uint64_t> firsts;
    std::vector<Reach> reach;
    reach.reserve(deletedStretches.size());
    for (const auto& [first, end] : deletedStretches) {
        firsts.push_back(first);
        Reach r = reach.empty() ? Reach{} : reach.back();
        if (end > r.end)
            r = {first, end, r.end};
        else
            r.otherEnd = std::max(r.otherEnd, end);
        reach.push_back(r);
    }
    auto insideDeleted = [&](uint64_t cluster, uint64_t own, bool orAtStart) {
        const auto after = orAtStart ? std::upper_bound(firsts.begin(), firsts.end(), cluster)
                                     : std::lower_bound(firsts.begin(), firsts.end(), cluster);
        const auto n = static_cast<size_t>(after - firsts.begin());
        if (n == 0)
            return false;
        const Reach& r = reach[n - 1];
        return (r.first != own ? r.end : r.otherEnd) > cluster;
    };
    for (auto& [path, node] : files) {
        if (node.deletedState != 0 && !node.entryInUse && node.dataState == DataWhole && node.runs.size() == 1 &&
            table->IsDataCluster(node.id) && node.runs[0].offset == table->ClusterOffset(node.id) &&
            !IsClusterInUse(node.id)) {
            // Read on in one piece past another deleted file's own first
            // cluster, that file written no earlier: its size reaches past its
            // allocation (a hit length field), and what follows is that file's.
            const uint64_t end = node.id + (node.runs[0].length + cs - 1) / cs;
            if (const uint64_t other = DeletedOpeningInside(node.id, end, node.time); other != 0) {
                VLOG_INFO("Deleted file %s at cluster %u: its stretch reaches cluster %llu, where another deleted "
                          "file written no earlier opens; cut before it",
                          node.name.c_str(), node.id, static_cast<unsigned long long>(other));
                node.runs[0].length = (other - node.id) * cs;
                node.dataState = DataCut;
                continue;
            }
        }
        if (node.deletedState == 0 || node.entryInUse || node.dataState != DataWhole || node.runs.size() < 2 ||
            deletedStretches.count(node.id) == 0 || !table->IsDataCluster(node.id) ||
            node.runs[0].offset != table->ClusterOffset(node.id) || IsClusterInUse(node.id))
            continue;
        const uint64_t end = node.id + (node.size + cs - 1) / cs;
        bool lands = false;
        for (size_t r = 1; r < node.runs.size() && !lands; ++r) {
            const uint64_t first = table->ClusterOfPosition(node.runs[r].offset);
            const uint64_t last = table->ClusterOfPosition(node.runs[r].offset + node.runs[r].length - 1);
            const auto live = std::lower_bound(entryStarts.begin(), entryStarts.end(), static_cast<uint32_t>(first));
            lands = (live != entryStarts.end() && *live <= last) || insideDeleted(first, node.id, false) ||
                    (first <= end && end <= last && insideDeleted(end, node.id, first < end));
        }
        if (!lands)
            continue;
        VLOG_INFO("Deleted file %s at cluster %u: its guess steps over clusters in use onto another entry's first "
                  "cluster or into another deleted file's stretch; cut before them",
                  node.name.c_str(), node.id);
        node.runs.resize(1);
        node.dataState = DataCut;
    }
}

void FATDataRecovery::NoteDeletedStart(const FileManagerSP::FileNode& node)
{
    deletedStarts.emplace(node.id, DeletedStart{node.time, node.name, std::nullopt});
}

uint64_t FATDataRecovery::DeletedOpeningInside(uint64_t first, uint64_t end, int64_t time)
{
    auto* table = GetTablePtr();
    for (auto it = deletedStarts.upper_bound(first); it != deletedStarts.end() && it->first < end; ++it) {
        auto& start = it->second;
        if (start.time < time)
            continue;
        if (!start.opens) {
            FileManagerSP::FileNode named;
            named.name = start.name;
            named.id = static_cast<uint32_t>(it->first);
            start.opens = KnowsAllocation() && table->IsDataCluster(it->first) && !IsClusterInUse(it->first) &&
                          OpeningOf(named).LooksOwn();
        }
        if (*start.opens)
            return it->first;
    }
    return 0;
}

std::vector<FileManagerSP::FileNode*> FATDataRecovery::DecideSharedStarts(std::vector<FileManagerSP::FileNode*> files)
{
    // Grouped by first cluster, each group in the order met.
    std::vector<FileManagerSP::FileNode*> live;
    for (auto* node : files)
        if ((node->deletedState == 0 || node->entryInUse) && node->folderFlag == 0 && !node->runs.empty())
            live.push_back(node);
    std::stable_sort(live.begin(), live.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    std::vector<FileManagerSP::FileNode*> contested;
    for (size_t from = 0, to = 0; from < live.size(); from = to) {
        for (to = from + 1; to < live.size() && live[to]->id == live[from]->id;)
            ++to;
        const std::span<FileManagerSP::FileNode*> nodes(live.data() + from, to - from);
        const auto sameEntry = [&](const auto* n) { return n->entryOffset == nodes[0]->entryOffset; };
        if (std::all_of(nodes.begin(), nodes.end(), sameEntry))
            continue; // one entry, met twice
        std::vector<std::string> names;
        for (const auto* n : nodes)
            names.push_back(n->name);
        auto opening = OpeningOf(*nodes[0]);
        const auto outweighed = OutweighedClaims(opening, names);
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (std::find(outweighed.begin(), outweighed.end(), i) == outweighed.end()) {
                contested.push_back(nodes[i]);
                continue;
            }
            VLOG_INFO("File %s at cluster %u: another entry in use starts there too, whose type the cluster opens "
                      "as rather than its own; it has no data",
                      nodes[i]->name.c_str(), nodes[i]->id);
            nodes[i]->runs.clear();
            nodes[i]->dataState = DataNone;
        }
    }
    return contested;
}

FileOpening FATDataRecovery::OpeningOf(const FileManagerSP::FileNode& node)
{
    return FileOpening(node.name, [this, id = node.id] {
        auto* table = GetTablePtr();
        if (!table->IsDataCluster(id) || table->ClusterOffset(id) >= volumeSize)
            return std::vector<uint8_t>{};
        const uint64_t first = table->ClusterOffset(id);
        std::vector<uint8_t> start(static_cast<size_t>(
            std::min<uint64_t>({table->ClusterSize(), volumeSize - first, FileOpening::Length})));
        GetReader()->ReadRun(first, start.data(), start.size());
        return start;
    });
}

bool FATDataRecovery::OpensAsNamed(const FileManagerSP::FileNode& node, FileOpening& opening)
{
    // The first run starts at the first cluster; a file shorter than its type's opening does not open so.
    return node.runs.empty() || opening.MatchesName(static_cast<size_t>(node.runs[0].length)).value_or(true);
}

bool FATDataRecovery::OpensAtAnotherStatedSize(const FileManagerSP::FileNode& node, FileOpening& opening)
{
    // A header stating 0 states no length: it tells one file of the type from no other.
    if (node.deletedState == 0 || opening.MatchesName().has_value())
        return opening.StatesSize(node.name, node.size) == false && opening.StatesSize(node.name, 0) == false;
    // A deleted entry whose name's type tells nothing (an unknown or cut
    // extension) is weighed by the type that opens there, where its header
    // states a length twice over.
    const auto& block = opening.Bytes();
    const auto type = SignatureTable::Instance().Match(block);
    const auto extension = type ? TypeExtension(*type) : std::nullopt;
    const auto stated = extension ? StatedLength(*extension, block) : std::nullopt;
    return stated && *stated != 0 && *stated != node.size;
}

bool FATDataRecovery::StartsInsideChain(const FileManagerSP::FileNode& node, FileOpening& opening)
{
    const bool runsOn = ChainRunsInto(node.id);
    if (!runsOn && !LinkLeadsInto(node.id))
        return false;
    auto* table = GetTablePtr();
    ChainEnd ending = ChainEnd::Broken;
    const auto own = table->GetClusterRuns(node.id, &ending);
    for (const auto& run : own) {
        const uint64_t last = table->ClusterOfPosition(run.offset + run.length - 1);
        if (table->IsDataCluster(last) && table->NextCluster(last) == node.id)
            return false; // its own chain loops back to it
    }
    if (runsOn)
        return table->ClusterOffset(node.id) >= volumeSize || !opening.MatchesName().value_or(false);
    // A link that jumps here is the table's damage (a cross-link) as likely as
    // the entry's (a revived deleted entry): the entry keeps its cluster where
    // the chain from there fits its size or the cluster opens as its type.
    if (table->IsFree(node.id))
        return false;
    const uint64_t sum = RunBytes(own);
    const bool fits = (ending == ChainEnd::Mark && sum >= node.size && sum - node.size < table->ClusterSize()) ||
                      (ending == ChainEnd::PastReadableEnd && sum <= node.size);
    return !fits && !opening.MatchesName().value_or(false);
}

bool FATDataRecovery::StartsNowhere(FileManagerSP::FileNode& node)
{
    auto* table = GetTablePtr();
    if (table->IsDataCluster(node.id) && table->ClusterOffset(node.id) < volumeSize)
        return false;
    VLOG_INFO("File %s names cluster %u, which lies outside the data area; it has no data", node.name.c_str(),
              node.id);
    node.runs.clear();
    node.dataState = DataNone;
    return true;
}

std::vector<DataRun> FATDataRecovery::ContiguousRuns(uint64_t first, uint64_t size)
{
    const uint64_t offset = GetTablePtr()->ClusterOffset(first);
    if (offset >= volumeSize)
        return {};
    return {{offset, std::min(size, volumeSize - offset)}};
}

std::vector<DataRun> FATDataRecovery::CutRuns(std::vector<DataRun> runs, uint64_t size)
{
    uint64_t left = size;
    for (auto& run : runs) {
        run.length = std::min(run.length, left);
        left -= run.length;
    }
    std::erase_if(runs, [](const DataRun& r) { return r.length == 0; });
    return runs;
}

bool FATDataRecovery::ChainBearsOut(const std::vector<DataRun>& runs, ChainEnd ending, uint64_t size)
{
    uint64_t sum = 0;
    for (const auto& run : runs) {
        if (IsClaimed(run.offset, run.length))
            return false;
        sum += run.length;
    }
    const uint64_t cs = GetTablePtr()->ClusterSize();
    return ending == ChainEnd::Mark && sum >= size && sum - size < cs;
}

void FATDataRecovery::ResolveContiguous(FileManagerSP::FileNode& node)
{
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    node.dataState = DataWhole;
    uint64_t have = 0;
    bool foreign = false;
    bool unmarked = false; // clusters the allocation marks free, which no other claim holds
    // An entry in use outranks the allocation's word, where its first cluster looks like its own.
    auto opening = OpeningOf(node);
    const bool opensAsNamed = opening.LooksOwn();
    // An allocation that calls the entry's own first cluster free is wrong
    // there (a wiped sector of it), where the stretch fits the volume and
    // that cluster opens as no other type.
    const uint64_t lastCluster = node.id + (node.size + cs - 1) / cs - 1;
    const bool fits = node.size != 0 && table->IsDataCluster(lastCluster) &&
                      table->ClusterOffset(lastCluster) + cs <= volumeSize;
    const bool allocationWrong =
        KnowsAllocation() && fits && !IsClusterInUse(node.id) && opening.MatchesName().value_or(true);
    const bool unvouched = unvouchedChains.count(KeyOf(node)) != 0;
    // A start inside another stretch whose length two fields bear out, which
    // does not open as its own type, is the damage's.
    if (!opensAsNamed && lengthVouched.count(KeyOf(node)) == 0 &&
        InsideEarlierStretch(vouchedStretches, table->ClusterOffset(node.id))) {
        VLOG_INFO("File %s at cluster %u: its first cluster lies inside another file's borne-out stretch; no data",
                  node.name.c_str(), node.id);
        node.runs.clear();
        node.dataState = DataNone;
        return;
    }
    for (uint64_t c = node.id; have < node.size && table->IsDataCluster(c); ++c) {
        const uint64_t offset = table->ClusterOffset(c);
        if (offset >= volumeSize)
            break;
        const bool free = KnowsAllocation() && !IsClusterInUse(c);
        // Another entry's own first cluster outranks this stretch's overrun,
        // but not a length two fields agree on: that entry starts inside a file.
        const bool startsAnother = c != node.id && lengthVouched.count(KeyOf(node)) == 0 &&
                                   std::binary_search(entryStarts.begin(), entryStarts.end(), static_cast<uint32_t>(c));
        foreign = IsClaimed(offset, cs) || startsAnother || (free && !opensAsNamed && !allocationWrong) ||
                  (unvouched && ClaimedUnwalked(offset, cs));
        if (foreign)
            break;
        unmarked = unmarked || free;
        have += std::min({cs, node.size - have, volumeSize - offset});
    }
    if (!foreign && have < node.size) {
        // The stretch passes the volume's readable end: what lies past it is no file's bytes here.
        VLOG_INFO("File %s at cluster %u: its stretch passes the volume's end after %llu bytes; %s", node.name.c_str(),
                  node.id, static_cast<unsigned long long>(have), have == 0 ? "no data" : "cut");
        node.runs.clear();
        if (have != 0)
            node.runs.push_back({table->ClusterOffset(node.id), have});
        node.dataState = have == 0 ? DataNone : DataCut;
        return;
    }
    if (!foreign) {
        if (unmarked) {
            VLOG_INFO("File %s at cluster %u: the allocation marks part of its stretch free, no other file holds it; "
                      "guessed",
                      node.name.c_str(), node.id);
            node.dataState = DataGuessed;
        }
        return;
    }
    ChainEnd ending = ChainEnd::Broken;
    auto chain = table->HasTable() ? table->GetClusterRuns(node.id, &ending) : std::vector<DataRun>{};
    bool inUse = !chain.empty();
    for (const auto& run : chain)
        for (uint64_t at = run.offset; inUse && at < run.offset + run.length; at += cs)
            inUse = !KnowsAllocation() || IsClusterInUse(table->ClusterOfPosition(at));
    if (inUse && ChainBearsOut(chain, ending, node.size)) {
        VLOG_INFO("File %s at cluster %u: its contiguous stretch holds clusters not its own; its FAT chain bears it "
                  "out",
                  node.name.c_str(), node.id);
        node.runs = CutRuns(std::move(chain), node.size);
        return;
    }
    if (have == 0) {
        VLOG_INFO("File %s at cluster %u: its first cluster is not its own; it has no data", node.name.c_str(),
                  node.id);
        node.runs.clear();
        node.dataState = DataNone;
        return;
    }
    VLOG_INFO("File %s at cluster %u: its contiguous stretch holds clusters not its own after %llu bytes; cut",
              node.name.c_str(), node.id, static_cast<unsigned long long>(have));
    node.runs = {{table->ClusterOffset(node.id), have}};
    node.dataState = DataCut;
}

uint64_t FATDataRecovery::ResolveHeld(FileManagerSP::FileNode& node, bool claimsComplete, const HeldLinks& links)
{
    const auto& heldLinks = links.all;
    if ((node.deletedState == 0 || node.entryInUse) && contiguousFiles.count(KeyOf(node)) != 0) {
        ResolveContiguous(node);
        // An entry nothing vouches for, or one another entry's start contests, gives a guess, however whole its
        // stretch reads.
        if (node.dataState == DataWhole &&
            (unvouchedChains.count(KeyOf(node)) != 0 || contestedStarts.count(KeyOf(node)) != 0))
            node.dataState = DataGuessed;
        return 0;
    }
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    // Without a FAT the file is read on from its first cluster: it ends where another live file or a folder
    // begins. A deleted file's own first cluster may be a live one's now.
    const bool deleted = node.deletedState != 0 && !node.entryInUse; // a raw search marks live entries too
    const bool chainless = !table->HasTable() || deleted;
    const bool unvouchedLive = !deleted && unvouchedChains.count(KeyOf(node)) != 0;
    auto startsAnother = [&](uint64_t offset) {
        const uint64_t cluster = table->ClusterOfPosition(offset);
        // A chain nothing vouches for does not run into another entry's own first cluster.
        if (unvouchedLive && cluster != node.id &&
            (std::binary_search(entryStarts.begin(), entryStarts.end(), static_cast<uint32_t>(cluster)) ||
             DeletedOpeningInside(cluster - 1, cluster + 1, node.time) == cluster))
            return true;
        return chainless && (cluster != node.id || deleted) && liveStarts.count(cluster) != 0;
    };
    // A chain that does not fit its size gives way to one that does, whichever was placed first.
    const bool outweighable = unvouchedLive && borneOutChains.count(KeyOf(node)) == 0;
    auto borneOutElsewhere = [&](uint64_t offset) { return outweighable && InIntervals(links.borneOut, offset, cs); };
    std::vector<DataRun> kept;
    uint64_t have = 0;
    uint64_t next = node.id; // where the file goes on when its chain gives out
    bool crossed = false;
    bool entered = false; // crossed at another entry's first cluster, whose extent nothing tells
    auto take = [&](uint64_t offset) { have += TakeCluster(kept, offset, node.size - have); };
    for (const auto& run : node.runs) {
        for (uint64_t at = run.offset; at < run.offset + run.length && have < node.size && !crossed; at += cs) {
            // A link into another file's chain: those clusters stay that file's.
            const bool known = IsClaimed(at, cs) || borneOutElsewhere(at);
            crossed = known || startsAnother(at) || (unvouchedLive && ClaimedUnwalked(at, cs));
            entered = crossed && !known;
            if (crossed) {
                if (!deleted && chainless && startsAnother(at) && !kept.empty() &&
                    GoesOnPastLiveFiles(node, kept, have, table->ClusterOfPosition(at)))
                    crossed = false;
                break;
            }
            take(at);
            next = table->ClusterOfPosition(at) + 1;
        }
        if (crossed || have >= node.size)
            break;
    }
    if (crossed)
        VLOG_INFO("File %s at cluster %u: its chain runs into clusters another file holds after %llu bytes",
                  node.name.c_str(), node.id, static_cast<unsigned long long>(have));
    const uint64_t chained = have;
    const bool unvouched = unvouchedChains.count(KeyOf(node)) != 0;
    // What links of the table hold of it: a guess past them, or from a free first cluster, has none.
    uint64_t linked = deleted || chainless ? 0 : chained;
    if (unvouched) {
        const auto link = linkedChains.find(KeyOf(node));
        linked = link == linkedChains.end() ? 0 : std::min(linked, link->second);
    }
    if (!crossed && shortChains.count(KeyOf(node)) != 0) {
        // The chain says where the file's data ends: past it lie other files'
        // clusters. The entry's size stands; the file is cut.
        VLOG_INFO("File %s at cluster %u claims %llu bytes, its chain holds %llu; cut to the chain", node.name.c_str(),
                  node.id, static_cast<unsigned long long>(node.size), static_cast<unsigned long long>(have));
        node.runs = std::move(kept);
        node.dataState = DataCut;
        return linked;
    }
    // Past the last good cluster, over those no chain claims (as deleted files go on).
    const bool startClaimed = (crossed && kept.empty()) || entered;
    for (uint64_t c = next, steps = 0; claimsComplete && !chainless && !startClaimed && have < node.size &&
                                       table->IsDataCluster(c) &&
                                       steps < table->ClusterCount();
         ++c, ++steps) {
        const uint64_t offset = table->ClusterOffset(c);
        if (offset >= volumeSize)
            break;
        if (IsClaimed(offset, cs) || InIntervals(heldLinks, offset, cs))
            continue;
        // Another file opens here (a deleted one's start, or a known type's
        // opening): what follows is that file's. The guess ends; the carving
        // may place the rest.
        if (DeletedOpeningInside(c - 1, c + 1, node.time) == c ||
            SignatureTable::Instance().Match(OpeningBlock(offset)).has_value()) {
            VLOG_INFO("File %s at cluster %u: its guess meets another file's opening at cluster %llu; cut there",
                      node.name.c_str(), node.id, static_cast<unsigned long long>(c));
            break;
        }
        take(offset);
    }
    node.runs = std::move(kept);
    if (have >= node.size && have == chained && !chainless && !unvouched) {
        // A chain longer than its size, nothing of it claimed: whole, unless another entry starts there too.
        const bool contested = contestedStarts.count(KeyOf(node)) != 0;
        if (contested)
            VLOG_INFO("File %s at cluster %u: another entry in use starts there too; guessed", node.name.c_str(),
                      node.id);
        node.dataState = contested ? DataGuessed : DataWhole;
        return linked;
    }
    if (have >= node.size && chainless) {
        node.dataState = DataGuessed; // whole only where it is not fragmented
        return linked;
    }
    if (have >= node.size && have == chained) {
        VLOG_INFO("File %s at cluster %u: nothing vouches for its chain; guessed", node.name.c_str(),
                  node.id);
        node.dataState = DataGuessed;
        return linked;
    }
    if (have >= node.size) {
        VLOG_INFO("File %s at cluster %u: its chain gives %llu of %llu bytes; the rest guessed over the clusters "
                  "after it that no file holds",
                  node.name.c_str(), node.id, static_cast<unsigned long long>(chained),
                  static_cast<unsigned long long>(node.size));
        node.dataState = DataGuessed;
        return linked;
    }
    if (have == 0) {
        // Its first cluster is another file's: nothing locates its data.
        VLOG_INFO("File %s at cluster %u: its first cluster is another file's; it has no data", node.name.c_str(),
                  node.id);
        node.dataState = DataNone;
        return linked;
    }
    VLOG_INFO("File %s at cluster %u: %llu of %llu bytes found; cut", node.name.c_str(), node.id,
              static_cast<unsigned long long>(have), static_cast<unsigned long long>(node.size));
    node.dataState = node.runs.empty() ? DataNone : DataCut;
    return linked;
}

uint64_t FATDataRecovery::TakeCluster(std::vector<DataRun>& runs, uint64_t offset, uint64_t left)
{
    const uint64_t length = std::min({GetTablePtr()->ClusterSize(), left, volumeSize - offset});
    if (!runs.empty() && runs.back().offset + runs.back().length == offset)
        runs.back().length += length;
    else
        runs.push_back({offset, length});
    return length;
}

bool FATDataRecovery::GoesOnPastLiveFiles(const FileManagerSP::FileNode& node, std::vector<DataRun>& kept,
                                          uint64_t& have, uint64_t met)
{
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    std::vector<uint8_t> block;
    auto opening = [&](uint64_t offset) {
        block = OpeningBlock(offset);
        return std::span<const uint8_t>(block);
    };
    // Only a file whose header states its length twice over, as its entry does, is followed.
    if (!StatesOwnSize(node))
        return false;
    std::vector<DataRun> runs = kept;
    uint64_t got = have;
    uint64_t c = met;
    while (got < node.size) {
        // Past the live files starting here, each as long as its size.
        for (auto live = liveStarts.find(c); live != liveStarts.end(); live = liveStarts.find(c)) {
            const uint64_t clusters = (live->second + cs - 1) / cs;
            const auto inside = std::next(live);
            if (clusters == 0 || (inside != liveStarts.end() && inside->first < c + clusters))
                return false; // a folder, or a file whose own extent is not known
            c += clusters;
        }
        if (!table->IsDataCluster(c) || table->ClusterOffset(c) >= volumeSize)
            return false;
        // Where another known file opens, this one does not go on.
        const uint64_t landing = table->ClusterOffset(c);
        if (IsClaimed(landing, cs) || SignatureTable::Instance().Match(opening(landing)))
            return false;
        for (; got < node.size && liveStarts.count(c) == 0; ++c) {
            const uint64_t offset = table->ClusterOffset(c);
            if (!table->IsDataCluster(c) || offset >= volumeSize || IsClaimed(offset, cs))
                return false;
            got += TakeCluster(runs, offset, node.size - got);
        }
    }
    VLOG_INFO("File %s at cluster %u: no FAT; its header states %llu bytes, found past the live files after its "
              "first %llu; guessed",
              node.name.c_str(), node.id, static_cast<unsigned long long>(node.size),
              static_cast<unsigned long long>(have));
    kept = std::move(runs);
    have = got;
    return true;
}

std::vector<uint8_t> FATDataRecovery::OpeningBlock(uint64_t offset)
{
    std::vector<uint8_t> block(offset < volumeSize ? static_cast<size_t>(std::min<uint64_t>(512, volumeSize - offset))
                                                   : 0);
    if (!block.empty())
        GetReader()->Read(offset, block.data(), static_cast<uint32_t>(block.size()));
    return block;
}

bool FATDataRecovery::StatesOwnSize(const FileManagerSP::FileNode& node)
{
    const auto extension = RecoveryPath::SplitExtension(node.name).second;
    const uint64_t first = GetTablePtr()->ClusterOffset(node.id);
    if (extension.empty() || first >= volumeSize)
        return false;
    const auto block = OpeningBlock(first);
    return StatedLength(std::string_view(extension).substr(1), block) == node.size;
}

void FATDataRecovery::DropStartsInsideStatedStretches(std::vector<FileManagerSP::FileNode>& held,
                                                      std::set<HeldKey>& outweighed)
{
    auto* table = GetTablePtr();
    if (table->HasTable())
        return;
    const uint64_t cs = table->ClusterSize();
    const auto live = [](const FileManagerSP::FileNode& node) { return node.deletedState == 0 || node.entryInUse; };
    std::vector<std::pair<uint64_t, uint64_t>> stated; // first cluster, end
    for (const auto& node : held)
        if (live(node) && node.size > cs && node.dataState != DataNone && StatesOwnSize(node))
            stated.emplace_back(node.id, node.id + (node.size + cs - 1) / cs);
    SortWithFurthestEnds(stated);
    for (auto& node : held) {
        if (!live(node) || node.dataState == DataNone || !InsideEarlierStretch(stated, node.id))
            continue;
        const auto opens = [&](uint64_t cluster) {
            const uint64_t at = table->ClusterOffset(cluster);
            return at < volumeSize && SignatureTable::Instance().Match(OpeningBlock(at)).has_value();
        };
        if (opens(node.id))
            continue;
        // A file it starts inside may be written around it: only another file opening inside its own
        // stretch says its start is not where its data is. Bounded: a huge stretch is not read through.
        const uint64_t own = std::min<uint64_t>((node.size + cs - 1) / cs, 4096);
        bool otherOpening = false;
        for (uint64_t c = node.id + 1; c < node.id + own && !otherOpening; ++c)
            otherOpening = opens(c);
        if (!otherOpening)
            continue;
        VLOG_INFO("File %s at cluster %u: no FAT, and it starts inside a file whose header states its size, where "
                  "nothing opens, while another file opens inside its own stretch; it has no data",
                  node.name.c_str(), node.id);
        node.runs.clear();
        node.dataState = DataNone;
        outweighed.insert(KeyOf(node));
        if (const auto start = liveStarts.find(node.id); start != liveStarts.end() && start->second == node.size)
            liveStarts.erase(start);
    }
}

void FATDataRecovery::ResolveHeldFiles(bool claimsComplete)
{
    ReleaseJumpingChains();
    std::sort(entryStarts.begin(), entryStarts.end());
    auto held = std::move(heldFiles);
    heldFiles.clear();
    std::erase_if(held, [this](const auto& node) { return NameOutweighed(node); });
    // Each file claims what it was given before the next is placed, so the
    // stronger evidence goes first, and cluster order only within its kind:
    // contiguous files as their entries state them, chains that end at their
    // mark (they take nothing past it), chains the table vouches for, chains
    // that fit their size, other live chains, then deleted entries.
    const auto strength = [this](const FileManagerSP::FileNode& node) {
        const bool live = node.deletedState == 0 || node.entryInUse;
        if (!live)
            return 5;
        if (contiguousFiles.count(KeyOf(node)) != 0)
            return 0;
        if (shortChains.count(KeyOf(node)) != 0)
            return 1;
        if (unvouchedChains.count(KeyOf(node)) == 0)
            return 2;
        return borneOutChains.count(KeyOf(node)) != 0 ? 3 : 4;
    };
    std::stable_sort(held.begin(), held.end(), [this, &strength](const auto& a, const auto& b) {
        if (const int strengthA = strength(a), strengthB = strength(b); strengthA != strengthB)
            return strengthA < strengthB;
        // Of two entries naming one first cluster, one its set vouches for claims it first.
        return a.id != b.id ? a.id < b.id : unvouchedChains.count(KeyOf(a)) < unvouchedChains.count(KeyOf(b));
    });
    // Entries naming one first cluster are weighed before either is granted
    // it: the opening first, then what vouches for each. What the opening
    // kept, or two entries vouched alike, is guessed at most; one entry
    // vouched for among ones not still claims it first.
    std::vector<FileManagerSP::FileNode*> nodes;
    std::set<HeldKey> noDataBefore;
    for (auto& node : held) {
        nodes.push_back(&node);
        if (node.dataState == DataNone)
            noDataBefore.insert(KeyOf(node));
    }
    std::map<uint32_t, std::vector<HeldKey>> vouchedAt;
    for (const auto* node : DecideSharedStarts(std::move(nodes)))
        if (unvouchedChains.count(KeyOf(*node)) == 0)
            vouchedAt[node->id].push_back(KeyOf(*node));
    // The entries the opening outweighed: they alone skip their resolution.
    std::set<HeldKey> outweighed;
    std::set<uint32_t> decidedAt;
    for (const auto& node : held)
        if (node.dataState == DataNone && noDataBefore.count(KeyOf(node)) == 0) {
            outweighed.insert(KeyOf(node));
            decidedAt.insert(node.id);
        }
    for (const auto& [start, keys] : vouchedAt)
        if (keys.size() > 1 || decidedAt.count(start) != 0)
            contestedStarts.insert(keys.begin(), keys.end());
    DropStartsInsideStatedStretches(held, outweighed);
    vouchedStretches.clear();
    for (const auto& node : held)
        if (lengthVouched.count(KeyOf(node)) != 0 && node.dataState != DataNone && !node.runs.empty())
            vouchedStretches.emplace_back(node.runs.front().offset, node.runs.front().offset + node.runs.front().length);
    SortWithFurthestEnds(vouchedStretches);
    // Every held chain's links are claims before any file is placed: a guess
    // past a broken chain takes none of them, and a chain that does not fit
    // its size none of one that does, whichever entry was met first.
    HeldLinks heldLinks;
    for (const auto& node : held) {
        const bool live = node.deletedState == 0 || node.entryInUse;
        if (!live || !GetTablePtr()->HasTable() || contiguousFiles.count(KeyOf(node)) != 0)
            continue;
        uint64_t linked = RunBytes(node.runs);
        if (unvouchedChains.count(KeyOf(node)) != 0) {
            const auto link = linkedChains.find(KeyOf(node));
            linked = link == linkedChains.end() ? 0 : std::min(linked, link->second);
        }
        for (auto run = node.runs.begin(); run != node.runs.end() && linked != 0; ++run) {
            AddInterval(heldLinks.all, run->offset, std::min(linked, run->length));
            linked -= std::min(linked, run->length);
        }
        // Past a join too: the chain's fit to its size vouches for the whole of it.
        if (borneOutChains.count(KeyOf(node)) != 0)
            for (const auto& run : node.runs)
                AddInterval(heldLinks.borneOut, run.offset, run.length);
    }
    for (auto& node : held) {
        CheckRunState();
        if (outweighed.count(KeyOf(node)) != 0) {
            PassOn(node);
            continue;
        }
        const uint64_t linked = ResolveHeld(node, claimsComplete, heldLinks);
        ClaimRuns(node);
        // Its entry is in use: its guess outranks any deleted file's claim.
        if (node.deletedState == 0 && node.dataState == DataGuessed)
            for (const auto& run : node.runs)
                owners.AddGuessed(run.offset, run.length);
        // An entry in use met raw (a found volume's) is listed as deleted, yet its links are its own.
        if ((node.deletedState == 0 || node.entryInUse) && node.dataState == DataGuessed)
            KeepFromCarving(node.runs, linked);
        PassOn(node);
    }
}

std::vector<DataRun> FATDataRecovery::LiveChain(const FileManagerSP::FileNode& node, ChainEnd* ending, bool* vouched,
                                                uint64_t* linked)
{
    *vouched = true;
    auto runs = GetTablePtr()->GetClusterRuns(node.id, ending);
    *linked = RunBytes(runs);
    return runs;
}

bool FATDataRecovery::KnowsAllocation()
{
    auto* table = GetTablePtr();
    return table && table->HasTable();
}

bool FATDataRecovery::IsClusterInUse(uint64_t cluster)
{
    return !GetTablePtr()->IsFree(cluster);
}

std::vector<DataRun> FATDataRecovery::FreeClusterRuns(uint64_t first, uint64_t size)
{
    // A deleted file's chain is gone: it is taken from its first cluster over
    // the clusters still free, stepping over those other files hold (as The
    // Sleuth Kit recovers), so one written between files' fragments comes back.
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    std::vector<DataRun> runs;
    uint64_t remaining = size;
    for (uint64_t c = first, steps = 0; remaining > 0 && table->IsDataCluster(c) && steps < table->ClusterCount();
         ++c, ++steps) {
        if (c != first && IsClusterInUse(c))
            continue;
        const uint64_t offset = table->ClusterOffset(c);
        if (offset >= volumeSize)
            break;
        const uint64_t length = std::min({cs, remaining, volumeSize - offset});
        if (!runs.empty() && runs.back().offset + runs.back().length == offset)
            runs.back().length += length;
        else
            runs.push_back({offset, length});
        remaining -= length;
        if (length < cs && remaining > 0)
            break; // the volume ended
    }
    return runs;
}

void FATDataRecovery::AddPendingFile(FileManagerSP::FileNode file)
{
    if (file.name.empty() || file.size > FileManagerSP::FileNodeStore::maxPendingSize)
        return;
    std::lock_guard lock(nodeStore.pendingMutex);
    auto& group = nodeStore.pendingMap[file.id];
    for (const auto& held : group) {
        const bool sameFirstRun = held.runs.empty() == file.runs.empty() &&
                                  (held.runs.empty() || (held.runs[0].offset == file.runs[0].offset &&
                                                         held.runs[0].length == file.runs[0].length));
        if (held.name == file.name && held.parentId == file.parentId && sameFirstRun &&
            held.entryOffset == file.entryOffset)
            return;
    }
    group.push_back(std::move(file));
}

bool FATDataRecovery::IsInRecycleBin(uint32_t parentId)
{
    return recycleBinFolders.count(parentId) != 0;
}

bool FATDataRecovery::IsInSystemFolder(uint32_t parentId) const
{
    return systemFolders.count(parentId) != 0;
}

void FATDataRecovery::HandleDirectory(const FileManagerSP::FileNode& directory, DirectoryQueue* queue,
                                      VisitedSet* visited)
{
    if (IsDotName(directory.name))
        return;
    if (directory.deletedState == 0)
        entryStarts.push_back(directory.id);
    const bool system = directory.name == "System Volume Information" || IsInSystemFolder(directory.parentId);
    if (system && directory.deletedState != 0)
        return;
    auto* table = GetTablePtr();
    if (table && !table->HasTable() && directory.deletedState == 0)
        NoteLiveStart(directory.id, 0);
    if (queue && visited && table && table->IsDataCluster(directory.id) && visited->insert(directory.id).second)
        queue->push(directory.id);
    if (system) {
        // Windows' own folder is not listed, yet walked: its live files own
        // their clusters (claimed as they are read) and its blocks are no
        // orphans for the raw pass.
        systemFolders.insert(directory.id);
        systemFolderSeen = true;
        for (const auto& run : GetDirectoryRuns(directory.id))
            AddExtent(run.offset, run.length);
        return;
    }
    if (directory.name == "$RECYCLE.BIN") {
        recycleBinFolders.insert(directory.id);
        return;
    }
    if (IsInRecycleBin(directory.parentId) && directory.id >= 2)
        recycleBinFolders.insert(directory.id);
    nodeStore.AddNode(directory);
}

void FATDataRecovery::NoteLiveStart(uint64_t cluster, uint64_t size)
{
    // Two entries of different sizes on one cluster: neither's extent is known.
    if (auto [at, added] = liveStarts.try_emplace(cluster, size); !added && at->second != size)
        at->second = 0;
}

void FATDataRecovery::HandleFile(const FileManagerSP::FileNode& file)
{
    // An entry without data (one pointing into another's chain) cuts no chain.
    if (file.deletedState == 0 && file.dataState != DataNone)
        entryStarts.push_back(file.id);
    if (IsHeld(file)) {
        heldFiles.push_back(file);
        return;
    }
    // A chain that jumps may jump into a cluster another live entry starts
    // at, which only that entry tells: it waits until every entry is known.
    if (file.deletedState == 0 && file.dataState == DataWhole && file.runs.size() > 1 && KnowsAllocation()) {
        jumpingChains.push_back(file);
        return;
    }
    PassOn(file);
}

void FATDataRecovery::ReleaseJumpingChains()
{
    auto files = std::move(jumpingChains);
    jumpingChains.clear();
    if (files.empty())
        return;
    std::sort(entryStarts.begin(), entryStarts.end());
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    for (auto& file : files) {
        CheckRunState();
        uint64_t kept = 0;
        for (size_t r = 0; r < file.runs.size() && file.dataState == DataWhole; ++r) {
            const DataRun run = file.runs[r];
            for (uint64_t at = run.offset; r != 0 && at < run.offset + run.length; at += cs) {
                const uint64_t cluster = table->ClusterOfPosition(at);
                if (cluster == file.id || !std::binary_search(entryStarts.begin(), entryStarts.end(), cluster))
                    continue;
                VLOG_INFO("File %s at cluster %u: its chain runs into cluster %llu, where another entry in use "
                          "starts; cut after %llu bytes",
                          file.name.c_str(), file.id, static_cast<unsigned long long>(cluster),
                          static_cast<unsigned long long>(kept + (at - run.offset)));
                file.runs.resize(r);
                if (at != run.offset)
                    file.runs.push_back({run.offset, at - run.offset});
                file.dataState = DataCut;
                break;
            }
            kept += run.length;
        }
        PassOn(file);
    }
}

void FATDataRecovery::PassOn(const FileManagerSP::FileNode& file)
{
    // Its runs are final here: what its entry claims.
    if (file.deletedState == 0)
        for (const auto& run : file.runs)
            owners.AddEntryClaim(run.offset, run.length, file.entryOffset);
    if (IsInSystemFolder(file.parentId))
        return;
    for (auto& node : recyclePairs.Pair(file, *GetRawReader(), IsInRecycleBin(file.parentId)))
        AddPendingFile(std::move(node));
}

void FATDataRecovery::ReleaseHeldBackFiles()
{
    for (auto& node : recyclePairs.TakeHeldBack())
        AddPendingFile(std::move(node));
}

void FATDataRecovery::ClearPassState()
{
    recyclePairs.TakeHeldBack();
    heldFiles.clear();
    heldReports.clear();
    blockChains.clear();
    chainRuns.clear();
    extents = volumeExtents;
    owners.ClearHeld();
    for (const auto& [offset, length] : volumeExtents)
        owners.AddHeld(offset, length);
    liveStarts.clear();
    systemFolders.clear();
    entryStarts.clear();
    deletedStretches.clear();
    deletedStarts.clear();
    jumpingChains.clear();
    shortChains.clear();
    unvouchedChains.clear();
    linkedChains.clear();
    borneOutChains.clear();
    contiguousFiles.clear();
    lengthVouched.clear();
    vouchedStretches.clear();
    contestedStarts.clear();
    unwalkedClaims.clear();
    systemFolderSeen = false;
}

void FATDataRecovery::ReportResolvedNodes()
{
    for (auto& [path, node] : nodeStore.TakeResolvedNodes(0))
        heldReports.emplace_back(std::move(path), std::move(node));
}

void FATDataRecovery::ReportHeldBack(bool claimsComplete)
{
    const int kind = static_cast<int>(GetFileInfoKind());
    auto files = std::move(heldReports);
    heldReports.clear();
    // Held files and jumping chains were resolved into the store after the walk: two entries
    // on one first cluster are weighed together, whichever way each came.
    auto resolved = nodeStore.TakeAllNodes();
    nodeStore.ClearPending();
    files.insert(files.end(), std::make_move_iterator(resolved.begin()), std::make_move_iterator(resolved.end()));
    std::vector<FileManagerSP::FileNode*> nodes;
    for (auto& [path, node] : files)
        nodes.push_back(&node);
    DecideSharedStarts(std::move(nodes));
    CutGuessesLandingOnOtherClaims(files);
    owners.SetClaimsComplete(claimsComplete);
    for (const auto& [path, node] : files) {
        CheckRunState();
        ReportFileNode(node, path, kind);
    }
}

void FATDataRecovery::ReportPendingNodes()
{
    auto nodes = nodeStore.TakeAllNodes();
    // A found volume's entries in use are weighed as a walked volume's are (ReportHeldBack).
    std::vector<FileManagerSP::FileNode*> live;
    for (auto& [path, node] : nodes)
        live.push_back(&node);
    DecideSharedStarts(std::move(live));
    CutGuessesLandingOnOtherClaims(nodes);
    const int kind = static_cast<int>(GetFileInfoKind());
    for (const auto& [path, node] : nodes) {
        CheckRunState();
        ReportFileNode(node, path, kind);
    }
    nodeStore.ClearPending();
}

uint64_t FATDataRecovery::DirectoryEntriesIn(uint64_t id, uint64_t offset, const uint8_t* piece, uint64_t length,
                                             bool* ended)
{
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    // Its first cluster was checked before: the root by the geometry, a folder where its entry was met.
    const uint64_t first = table->IsDataCluster(id) ? table->ClusterOffset(id) : UINT64_MAX;
    *ended = false;
    for (uint64_t at = 0; at < length; at += cs) {
        const uint64_t n = std::min(cs, length - at);
        const bool holds = HoldsEntries(piece + at, n, ended) || HoldsDamagedEntries(id, offset + at, piece + at, n);
        // A cluster of another file's chain, or one that holds no entries: the chain ran out of the directory.
        if (offset + at != first && (!holds || IsClaimed(offset + at, n)))
            return at;
    }
    return length;
}

bool FATDataRecovery::HoldsEntries(const uint8_t*, uint64_t, bool* ended)
{
    *ended = false;
    return true;
}

bool FATDataRecovery::ReadDirectoryPiece(uint64_t id, uint64_t at, uint64_t n, std::vector<uint8_t>& piece,
                                         DirectoryItems& items, DirectoryQueue* queue, VisitedSet* visited,
                                         bool* ended)
{
    auto* table = GetTablePtr();
    const uint64_t dataStart = table->DataStart();
    const uint64_t cs = table->ClusterSize();
    std::fill_n(piece.begin(), n, 0);
    GetReader()->Read(at, piece.data(), static_cast<uint32_t>(n));
    const uint64_t held = DirectoryEntriesIn(id, at, piece.data(), n, ended);
    for (uint64_t c = (at - dataStart) / cs; c * cs < at - dataStart + held; ++c)
        MarkDirectoryCluster(c + 2);
    AddExtent(at, held);
    ProcessFATDataItem(items, at, piece.data(), held, id);
    WalkDirectoryItems(items, queue, visited);
    items.clear();
    if (held < n && held + cs <= n && StepsOverCluster(id, at + held)) {
        VLOG_INFO("Directory %llu: its cluster at %llu holds no entries; read on after it",
                  static_cast<unsigned long long>(id), static_cast<unsigned long long>(at + held));
        MarkDirectoryCluster((at + held - dataStart) / cs + 2);
        AddExtent(at + held, cs);
        const uint64_t past = held + cs;
        return past == n || ReadDirectoryPiece(id, at + past, n - past, piece, items, queue, visited, ended);
    }
    if (held < n)
        VLOG_INFO("Directory %llu: its chain leaves its entries at %llu; the rest is not read",
                  static_cast<unsigned long long>(id), static_cast<unsigned long long>(at + held));
    return held == n;
}

void FATDataRecovery::ReadDirectory(uint64_t id, DirectoryItems& items, DirectoryQueue* queue, VisitedSet* visited)
{
    auto table = GetTable();
    const uint64_t dataStart = table->DataStart();
    uint64_t budget = MaxDirectoryBytes();
    auto runs = GetDirectoryRuns(id);
    const uint64_t cs = table->ClusterSize();
    if (const uint64_t skip = UnreadableStart(id); skip != 0 && skip <= cs && !runs.empty() && runs[0].length >= cs) {
        // The folder keeps its damaged start, whose bytes are never read as
        // entries; the rest of its first cluster is read as a run of its own.
        AddExtent(runs[0].offset, skip);
        MarkDirectoryCluster(id);
        const DataRun rest{runs[0].offset + skip, cs - skip};
        runs[0].offset += cs;
        runs[0].length -= cs;
        if (runs[0].length == 0)
            runs.erase(runs.begin());
        if (rest.length != 0)
            runs.insert(runs.begin(), rest);
        budget -= std::min(budget, skip);
    }
    const uint64_t total = RunBytes(runs);
    WipedBuffer piece(static_cast<size_t>(std::min({directoryPiece, budget, std::max(total, table->ClusterSize())})));
    bool ended = false;
    uint64_t end = 0;
    for (const auto& run : runs) {
        OnDirectoryRun(run.offset);
        if (run.offset < dataStart)
            throw Exceptions::FATException("Position is before the data area start.");
        for (uint64_t done = 0; done < run.length && budget > 0;) {
            const uint64_t n = std::min({run.length - done, uint64_t{piece.bytes.size()}, budget});
            if (!ReadDirectoryPiece(id, run.offset + done, n, piece.bytes, items, queue, visited, &ended))
                return;
            done += n;
            budget -= n;
            end = run.offset + done;
        }
        if (budget == 0) {
            VLOG_INFO("Directory %llu is longer than %llu bytes; the rest is not read.",
                      static_cast<unsigned long long>(id), static_cast<unsigned long long>(MaxDirectoryBytes()));
            return;
        }
    }
    // Its runs gave out before its end marker: it may go on in the clusters after them.
    while (!ended && end != 0 && budget >= table->ClusterSize()) {
        const uint64_t at = NextDirectoryCluster(id, end);
        if (at == 0 || !ReadDirectoryPiece(id, at, table->ClusterSize(), piece.bytes, items, queue, visited, &ended))
            return;
        end = at + table->ClusterSize();
        budget -= table->ClusterSize();
    }
}

void FATDataRecovery::UseAllocation(FATTable& table)
{
    // The table (FAT32) or bitmap (exFAT) says which clusters live files and
    // folders hold; what lies before the data area is the volume's own. Asked
    // as the volume is read: a FAT found later counts from then on.
    owners.SetAllocation(table.DataStart(), table.ClusterSize(), volumeSize,
                         [this](uint64_t position) { return MarksInUse(position); });
    allocationUsed = true;
}

int FATDataRecovery::ScanStructure(int64_t inode)
{
    auto reader = GetReader();
    auto table = GetTable();
    if (!table)
        throw Exceptions::FATException("FAT table is not initialized.");
    CheckGeometry();
    // What an earlier scan of this object claimed would cut this scan's chains and hide its files.
    FinishScan();
    owners.Clear();
    ClearPassState();
    UseAllocation(*table);
    reader->SetBufferSize(table->ClusterSize());
    DirectoryQueue queue;
    VisitedSet visited;
    queue.push(static_cast<uint64_t>(inode));
    visited.insert(static_cast<uint64_t>(inode));
    nodeStore.startId = static_cast<uint64_t>(inode);
    RegisterRoot(static_cast<uint64_t>(inode));
    int n = 1;
    int every = 0;
    DirectoryItems items;
    while (!queue.empty()) {
        CheckRunState();
        const uint64_t id = queue.top();
        queue.pop();
        try {
            ReadDirectory(id, items, &queue, &visited);
        } catch (const std::exception& e) {
            if (IsStopOrDiskError(e))
                throw;
            VLOG_INFO("FAT Scan Exception: %s\n", e.what());
        }
        items.clear();
        // Files whose folders are all known leave the store, which then holds folders only.
        ReportResolvedNodes();
        bool report = false;
        if (n <= progressDivisor) {
            report = true;
        } else if (++every > 10) {
            every = 0;
            report = true;
        }
        if (report) {
            auto record = MakeDataRecoveryInfo(StructureScanProgress);
            record.diskIndex = info.diskIndex;
            record.volIndex = info.volIndex;
            record.progress = static_cast<double>(n) / progressDivisor;
            reportCallback(record);
        }
        if (n <= progressDivisor)
            ++n;
    }
    // Every chain the walk met is known now, those of the whole volume when it started at the root.
    const bool wholeVolume = static_cast<uint64_t>(inode) == static_cast<uint64_t>(GetRootInode());
    if (wholeVolume)
        GatherUnwalkedClaims();
    ResolveHeldFiles(wholeVolume);
    OnScanPassEnd();
    // The deleted files placed at the pass's end may be held too.
    ResolveHeldFiles(wholeVolume);
    ReleaseHeldBackFiles();
    ReportHeldBack(wholeVolume);
    // The raw search's entries in use claim nothing yet: the allocation speaks for them.
    owners.SetClaimsComplete(false);
    return 0;
}

std::optional<uint64_t> FATDataRecovery::FindFolder(uint64_t cluster, const std::string& name)
{
    CheckRunState();
    auto reader = GetReader();
    DirectoryItems items;
    WipedBuffer piece(directoryPiece);
    std::optional<uint64_t> live;
    std::optional<uint64_t> deleted;
    uint64_t budget = MaxDirectoryBytes();
    for (const auto& run : GetDirectoryRuns(cluster)) {
        for (uint64_t done = 0; done < run.length && budget > 0;) {
            const uint64_t n = std::min({run.length - done, uint64_t{piece.bytes.size()}, budget});
            std::fill_n(piece.bytes.begin(), n, 0);
            reader->Read(run.offset + done, piece.bytes.data(), static_cast<uint32_t>(n));
            ProcessFATDataItem(items, run.offset + done, piece.bytes.data(), n, cluster);
            for (const auto& item : items) {
                if (item.folderFlag != 1 || IsDotName(item.name) || !NamesMatch(item.name, name))
                    continue;
                auto& slot = item.deletedState == 0 ? live : deleted;
                if (!slot)
                    slot = item.id;
            }
            items.clear();
            done += n;
            budget -= n;
        }
    }
    const auto found = live ? live : deleted;
    if (found && (StartPath::IsRecycleBinName(name) || IsInRecycleBin(static_cast<uint32_t>(cluster))))
        recycleBinFolders.insert(*found);
    return found;
}

int FATDataRecovery::Start(const std::string& path)
{
    if (!GetTablePtr())
        throw Exceptions::FATException("FAT table is not initialized.");
    CheckGeometry();
    const auto components = StartPath::Split(path, info.volumeLetter);
    if (!components)
        throw Exceptions::FATException("Only absolute paths are supported.");
    const auto start = StartPath::Resolve(*components, static_cast<uint64_t>(GetRootInode()),
                                          [this](uint64_t cluster, const std::string& name) {
                                              return FindFolder(cluster, name);
                                          });
    // What resolving parsed belongs to no scan.
    FinishScan();
    ClearPassState();
    if (!start.missing.empty()) {
        VLOG_INFO("FATDataRecovery::Start - Path component not found: %s\n", start.missing.c_str());
        throw Exceptions::FATException("Path component not found: " + start.missing);
    }
    if (start.noRecycleBin) {
        VLOG_INFO("FATDataRecovery::Start - the volume has no Recycle Bin folder; nothing to scan.");
        return 0;
    }
    nodeStore.startId = start.folder;
    const int result = ScanStructure(static_cast<int64_t>(start.folder));
    FinishScan();
    return result;
}

void FATDataRecovery::ProcessBlock(uint64_t offset, const uint8_t* block, uint64_t length, uint64_t inode, bool raw)
{
    auto* table = GetTablePtr();
    MarkDirectoryCluster(table->ClusterOfPosition(offset));
    AddExtent(offset, length);
    DirectoryItems items;
    readingOrphans = true;
    try {
        ProcessFATDataItem(items, offset, block, length, inode);
    } catch (...) {
        readingOrphans = false;
        throw;
    }
    readingOrphans = false;
    if (raw) {
        TieFolderRuns(items);
        // Found by the raw volume search: no live directory leads here. A
        // damaged name (a long name's letter or end mark hit) still names a live entry.
        for (auto& item : items)
            if (!IsDotName(item.name)) {
                item.entryInUse = item.deletedState == 0;
                item.deletedState = 1;
            }
    }
    WalkDirectoryItems(items, nullptr, nullptr);
}

// A live folder's entry says where all its clusters lie (an exFAT folder
// without a FAT chain is one stretch, and no later cluster of it opens with
// "." to say whose it is): the blocks met there are that folder's. Not where
// the allocation marks a cluster of it free (an earlier format's entry) or
// another chain holds its place already.
void FATDataRecovery::TieFolderRuns(const DirectoryItems& items)
{
    const uint64_t cs = GetTablePtr()->ClusterSize();
    const bool knowsAllocation = KnowsAllocation();
    const auto ownRun = [&](const DataRun& r) {
        auto next = chainRuns.lower_bound(r.offset + r.length);
        if (next != chainRuns.begin() && std::prev(next)->second.first > r.offset)
            return false;
        for (uint64_t at = r.offset; knowsAllocation && at < r.offset + r.length; at += cs)
            if (!MarksInUse(at))
                return false;
        return true;
    };
    for (const auto& item : items) {
        // A live folder whose first block holds no "." (or no whole "." and
        // "..") to tie its later blocks to it is tied by its chain, which its
        // entry names.
        const auto runs = item.runs.empty() && item.folderFlag != 0 && item.deletedState == 0 &&
                                  !StartTellsItsBlocks(item.id)
                              ? GetDirectoryRuns(item.id)
                              : item.runs;
        // A folder larger than any the walk reads is a damaged entry, and its runs are not walked.
        if (item.folderFlag == 0 || item.deletedState != 0 || runs.empty() || blockChains.count(item.id) ||
            RunBytes(runs) > MaxDirectoryBytes() || !std::all_of(runs.begin(), runs.end(), ownRun))
            continue;
        NoteChain(item.id, runs);
    }
}

void FATDataRecovery::NoteChain(uint64_t firstCluster, std::vector<DataRun> runs)
{
    for (const auto& r : runs)
        chainRuns[r.offset] = {r.offset + r.length, firstCluster};
    blockChains[firstCluster] = std::move(runs);
}

int FATDataRecovery::ScanRaw()
{
    auto reader = GetReader();
    reader->SetBufferSize(ReadAheadSizeFor(GetUsedBytes(), volumeSize));
    auto table = GetTable();
    if (!table)
        throw Exceptions::FATException("FAT table is not initialized.");
    CheckGeometry();
    const uint64_t step = GetRawBlockSize();
    const uint64_t dataStart = table->DataStart();
    WipedBuffer block(step);
    uint64_t t = dataStart;
    uint64_t acc = 0;
    while (t < volumeSize && volumeSize - t >= step) {
        CheckRunState();
        try {
            ReportRawProgress(t, volumeSize, step, acc);
            uint64_t skip = 0;
            if (GetClusterState(t, &skip)) {
                t += std::max<uint64_t>((skip + step - 1) / step * step, step);
                continue;
            }
            std::fill(block.bytes.begin(), block.bytes.end(), 0);
            reader->Read(t, block.bytes.data(), static_cast<uint32_t>(step));
            if (IsDirectoryBlock(t, block.bytes.data(), step))
                ProcessBlock(t, block.bytes.data(), step, table->ClusterOfPosition(t), false);
        } catch (const std::exception& e) {
            if (IsStopOrDiskError(e))
                throw;
            VLOG_INFO("FAT Scan Exception: %s\n", e.what());
        }
        t += step;
    }
    ResolveHeldFiles(true);
    OnScanPassEnd();
    ResolveHeldFiles(true);
    return 0;
}

int FATDataRecovery::ScanBlock(uint64_t offset, const uint8_t* block, size_t length)
{
    auto* table = GetTablePtr();
    // A volume none of whose layouts holds gives no file data from its blocks.
    if (!table || !table->Geometry().failure.empty())
        return 0;
    // A volume the raw search found is known by its blocks alone.
    if (!allocationUsed)
        UseAllocation(*table);
    uint64_t inode = 0;
    int code = 0;
    try {
        // A block anywhere inside a chain already met belongs to that directory.
        bool known = false;
        auto run = chainRuns.upper_bound(offset);
        if (run != chainRuns.begin()) {
            --run;
            if (offset < run->second.first) {
                inode = run->second.second;
                known = true;
            }
        }
        if (!known) {
            const uint64_t cluster = table->ClusterOfPosition(offset);
            inode = cluster;
            if (blockChains.count(cluster)) {
                code = 2;
            } else {
                auto runs = table->GetClusterRuns(cluster);
                if (runs.empty()) {
                    code = 2;
                } else {
                    NoteChain(cluster, std::move(runs));
                }
            }
        }
    } catch (const std::exception& e) {
        if (IsStopOrDiskError(e))
            throw;
        VLOG_INFO("FAT Scan Exception: %s\n", e.what());
        return 0;
    }
    try {
        ProcessBlock(offset, block, length, inode, true);
    } catch (const std::exception& e) {
        if (IsStopOrDiskError(e))
            throw;
        VLOG_INFO("FAT Scan Exception: %s\n", e.what());
    }
    return code;
}

int FATDataRecovery::AfterScanRaw()
{
    ResolveHeldFiles(true);
    ReportPendingNodes();
    OnScanPassEnd();
    ResolveHeldFiles(true);
    ReleaseHeldBackFiles();
    ReportPendingNodes();
    return 0;
}

}
