// The close of the $MFT pass: records whose name is gone get the name their
// folder's index gives them, and files in use whose runs claim the same
// clusters are told apart before any of them is listed.
#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "Drive/PartReader.h"
#include "EngineBase/FileOpening.h"
#include "NTFS/IndexEntry.h"
#include "NTFS/MFT.h"
#include "NTFS/NTFSDataRecovery.h"
#include "NTFS/NTFSExplorer.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsBytes.h"
#include "NTFS/OverlappingRuns.h"
#include "Utils/TextConversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

static constexpr const char* LogSource = "src/DataRecovery/NTFSDataRecovery";

namespace {

// Where a file is listed whose name no record or index gives.
const std::string unnamedFolder = "Unknown\\";

std::string EntryName(const NTFS::IndexEntry& entry)
{
    const auto zero = entry.name.find(u'\0');
    return Utils::Utf16ToUtf8(zero == std::u16string::npos ? entry.name : entry.name.substr(0, zero));
}

// The entries of a folder's index; none (logged) where the record is no
// folder or its index cannot be read.
std::vector<std::shared_ptr<NTFS::IndexEntry>> FolderIndex(NTFS::MFT& mft, uint64_t folder)
{
    try {
        auto record = mft.GetRecord(folder);
        if (record && record->IsDirectory())
            return record->GetIndexEntries();
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const std::exception& e) {
        VLOG_INFO("NTFS folder %llu: index unreadable (%s).", static_cast<unsigned long long>(folder), e.what());
    }
    return {};
}

}

void NTFSDataRecovery::NameNamelessFiles(bool listUnknown)
{
    std::vector<NamelessFile> files;
    {
        std::lock_guard lock(liveMutex);
        files.swap(namelessFiles);
    }
    // Without a readable $MFT no folder's index can be read.
    auto mft = explorer->mft;
    if (mft)
        DoubtDamagedParents(files);
    if (files.empty())
        return;
    std::unordered_map<uint64_t, size_t> byRecord;
    for (size_t i = 0; i < files.size(); ++i)
        byRecord[files[i].record] = i;
    std::vector<uint64_t> folders;
    if (mft) {
        std::lock_guard lock(nodeStore.idMutex);
        // The start folder's node is the listing's top, not flagged a folder.
        for (const auto& [id, node] : nodeStore.idMap)
            if ((node.folderFlag || id == nodeStore.startId) && node.deletedState == 0)
                folders.push_back(id);
    }
    std::sort(folders.begin(), folders.end());
    // Each folder's index is read once, and only until every record has a long name.
    std::vector<bool> longName(files.size(), false);
    size_t longNamed = 0;
    for (const uint64_t folder : folders) {
        if (longNamed == files.size())
            break;
        PollRunState(*scanState);
        const auto entries = FolderIndex(*mft, folder);
        for (const auto& entry : entries) {
            const auto found = byRecord.find(entry->fileReference & NTFS::RecordNumberMask);
            if (found == byRecord.end() || entry->parentRecord != folder)
                continue;
            const size_t i = found->second;
            auto& node = files[i].node;
            // An entry left from the record's earlier file names another file.
            const auto sequence = static_cast<uint16_t>(entry->fileReference >> 48);
            if (sequence != 0 && node.sequence != 0 && sequence != node.sequence)
                continue;
            const bool shortName = entry->nameSpace == NTFS::NameSpaceDos;
            const std::string name = EntryName(*entry);
            if (longName[i] || (!node.name.empty() && shortName) || name.empty())
                continue;
            node.name = name;
            node.parentId = static_cast<uint32_t>(folder);
            node.parentSequence = entry->parentSequence;
            if (!shortName) {
                longName[i] = true;
                ++longNamed;
            }
        }
    }
    size_t unnamed = 0;
    for (auto& file : files) {
        if (!file.node.name.empty()) {
            KeepFile(std::move(file.node), file.record, file.live, file.sizeAgrees);
            continue;
        }
        ++unnamed;
        // Only a scan of the whole volume lists a file whose folder is unknown.
        if (!listUnknown)
            continue;
        file.node.name = "MFT record " + std::to_string(file.record);
        file.node.pathState = nodeStore.lostState;
        // Listed with the live files (ReleaseLiveFiles): a deleted one is cut
        // against all of their runs.
        std::lock_guard lock(liveMutex);
        if (!file.live)
            unnamedDeleted.push_back(std::move(file.node));
        else
            liveFiles.push_back({std::move(file.node), file.record, Listing::Unnamed, 0});
    }
    VLOG_INFO("NTFS: %zu records without a readable name, %zu named by their folder's index.", files.size(),
              files.size() - unnamed);
}

void NTFSDataRecovery::DoubtDamagedParents(std::vector<NamelessFile>& files)
{
    std::deque<LiveFile> live;
    {
        std::lock_guard lock(liveMutex);
        live.swap(liveFiles);
    }
    std::deque<LiveFile> kept;
    {
        std::lock_guard lock(nodeStore.idMutex);
        const auto inDoubt = [&](const FileManagerSP::FileNode& node) {
            const auto parent = nodeStore.idMap.find(node.parentId);
            if (parent == nodeStore.idMap.end())
                return true;
            const auto& folder = parent->second;
            // The start folder's node is the listing's top, not flagged a folder.
            const bool isFolder = folder.folderFlag || node.parentId == nodeStore.startId;
            return !isFolder || folder.deletedState != 0 ||
                   (node.parentSequence != 0 && folder.sequence != 0 && node.parentSequence != folder.sequence);
        };
        for (auto& file : live) {
            if (file.listing == Listing::Store && inDoubt(file.node))
                files.push_back({std::move(file.node), file.record, true, file.sizeAgrees});
            else
                kept.push_back(std::move(file));
        }
    }
    std::lock_guard lock(liveMutex);
    liveFiles.insert(liveFiles.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
}

void NTFSDataRecovery::ConfirmParentsByIndex()
{
    auto mft = explorer->mft;
    if (!mft)
        return;
    // A folder record whose sequence number changed still indexes its children:
    // a child its index names, pointing back at the child's record, stays under it.
    for (const auto& [folder, children] : nodeStore.StaleParents()) {
        PollRunState(*scanState);
        const auto entries = FolderIndex(*mft, folder);
        size_t confirmed = 0;
        for (const auto& child : children) {
            const bool indexed = std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
                const auto sequence = static_cast<uint16_t>(entry->fileReference >> 48);
                return (entry->fileReference & NTFS::RecordNumberMask) == child.child &&
                       entry->parentRecord == folder && (sequence == 0 || sequence == child.sequence) &&
                       EntryName(*entry) == child.name;
            });
            if (!indexed)
                continue;
            nodeStore.ConfirmParent(folder, child);
            ++confirmed;
        }
        if (confirmed != 0)
            VLOG_INFO("NTFS folder %llu: its sequence number is not the one %zu of its children name; its index "
                      "holds them, so they stay under it.",
                      static_cast<unsigned long long>(folder), confirmed);
    }
}

void NTFSDataRecovery::CutOverlappingRuns(std::deque<LiveFile>& files)
{
    const uint64_t shift = RunShift();
    // Without a bitmap no run disagrees with it.
    const bool bitmapKnown = owners.KnowsAllocation();
    std::vector<NTFS::ClusterClaim> claims;
    // Per file, the bytes of each run the bitmap marks in use (one test per cluster, here only).
    std::vector<std::vector<uint64_t>> marked(files.size());
    // Per file and run, the volume spans of its clusters the bitmap marks free.
    std::vector<std::vector<std::vector<std::pair<uint64_t, uint64_t>>>> unmarked(files.size());
    std::map<uint64_t, std::set<size_t>> freeBySector;
    for (size_t f = 0; f < files.size(); ++f) {
        const auto& runs = files[f].node.runs;
        marked[f].assign(runs.size(), 0);
        unmarked[f].resize(runs.size());
        // Clusters past the file's size hold none of its bytes: they claim nothing.
        uint64_t left = (files[f].node.size + clusterSize - 1) / clusterSize * clusterSize;
        for (size_t r = 0; r < runs.size(); ++r) {
            const uint64_t length = std::min(runs[r].length, left);
            left -= length;
            if (runs[r].offset == sparseRunOffset || length == 0)
                continue;
            const uint64_t start = runs[r].offset - std::min(runs[r].offset, shift);
            const bool inUse = bitmapKnown && owners.Marks(start, length);
            marked[f][r] = inUse ? length : 0;
            claims.push_back({runs[r].offset, length, f, r, files[f].sizeAgrees, inUse || !bitmapKnown});
            if (!bitmapKnown || inUse)
                continue;
            auto& spans = unmarked[f][r];
            for (uint64_t at = start - start % clusterSize; at < start + length; at += clusterSize) {
                if (at / clusterSize >= VolumeClusters() || BitmapMarks(at))
                    continue;
                freeBySector[at / clusterSize / bitmapSectorClusters].insert(f);
                if (!spans.empty() && spans.back().first + spans.back().second == at)
                    spans.back().second += clusterSize;
                else
                    spans.emplace_back(at, clusterSize);
            }
        }
    }
    std::optional<UnheldClusters> unheld;
    auto first = NTFS::FindOverlappingRuns(
        std::move(claims), files.size(),
        [&](const NTFS::ClusterClaim& a, const NTFS::ClusterClaim& b) { return WeighSharedStart(files, a, b, unheld); });
    // An index block is the index's: a file's run over one is damaged.
    std::vector<std::pair<uint64_t, uint64_t>> fileSpans;
    for (const auto& file : files)
        for (const auto& run : file.node.runs)
            if (run.length != 0 && run.offset != sparseRunOffset)
                fileSpans.emplace_back(run.offset, run.offset + run.length);
    std::sort(fileSpans.begin(), fileSpans.end());
    const auto indexSpans = IndexBlockSpans(fileSpans);
    for (size_t f = 0; f < files.size() && !indexSpans.empty(); ++f) {
        const auto& runs = files[f].node.runs;
        uint64_t left = (files[f].node.size + clusterSize - 1) / clusterSize * clusterSize;
        for (size_t r = 0; r < runs.size() && r < first[f]; ++r) {
            const uint64_t length = std::min(runs[r].length, left);
            left -= length;
            if (runs[r].offset == sparseRunOffset || length == 0)
                continue;
            const auto after = std::lower_bound(indexSpans.begin(), indexSpans.end(),
                                                std::make_pair(runs[r].offset + length, uint64_t{0}));
            if (after != indexSpans.begin() && std::prev(after)->second > runs[r].offset) {
                first[f] = r;
                break;
            }
        }
    }
    std::vector<std::pair<uint64_t, uint64_t>> claimed;
    std::vector<DeletedStart> starts;
    {
        std::lock_guard lock(liveMutex);
        claimed = deletedClaims;
        starts = deletedStarts;
    }
    std::sort(claimed.begin(), claimed.end());
    // Each span's end becomes the furthest end of the spans from there back.
    for (size_t i = 1; i < claimed.size(); ++i)
        claimed[i].second = std::max(claimed[i].first + claimed[i].second, claimed[i - 1].second) - claimed[i].first;
    for (size_t f = 0; f < files.size(); ++f) {
        auto& node = files[f].node;
        const bool decodedFromRecord = !node.runs.empty() && node.runs.front().length == 0;
        if (first[f] != NTFS::noOverlap) {
            VLOG_ERROR("NTFS record %llu: its run %zu lies in clusters another file in use holds; listed without "
                       "the data from there.",
                       static_cast<unsigned long long>(files[f].record), first[f]);
            std::vector<std::pair<uint64_t, uint64_t>> damaged;
            for (size_t r = first[f]; r < node.runs.size(); ++r)
                if (node.runs[r].length != 0 && node.runs[r].offset != sparseRunOffset && node.runs[r].offset >= shift)
                    damaged.emplace_back(node.runs[r].offset - shift, node.runs[r].length);
            ReleaseDamagedClaims(files[f].record, std::move(damaged));
            // Runs after a damaged one are placed from it, and a record reference
            // would decode the damaged runs: only the runs before it are kept.
            node.runs.resize(decodedFromRecord ? 0 : first[f]);
            node.dataState = node.runs.empty() ? DataNone : DataCut;
        }
        const auto verdict = WeighUnmarkedRuns(unmarked[f], f, node, freeBySector, claimed, starts);
        if (verdict.lostAt < node.runs.size()) {
            if (verdict.disowned)
                VLOG_ERROR("NTFS record %llu: its run %zu lies in clusters $Bitmap marks free that hold nothing of "
                           "it (zeros, or another type's opening); listed without the data from there.",
                           static_cast<unsigned long long>(files[f].record), verdict.lostAt);
            else
                VLOG_ERROR("NTFS record %llu: its run %zu lies in clusters $Bitmap marks free and a deleted record "
                           "claims; this one is listed without the data from there.",
                           static_cast<unsigned long long>(files[f].record), verdict.lostAt);
            for (const auto& [offset, length] : verdict.contested)
                owners.AddOwned(offset, length);
            node.runs.resize(decodedFromRecord ? 0 : verdict.lostAt);
            node.dataState = node.runs.empty() ? DataNone : DataCut;
        } else if (verdict.guessed && node.dataState == DataWhole) {
            VLOG_INFO("NTFS record %llu: runs over clusters $Bitmap marks free; listed as guessed.",
                      static_cast<unsigned long long>(files[f].record));
            node.dataState = DataGuessed;
        }
        // What the bitmap does not mark (a damaged one) is theirs all the same.
        for (size_t r = 0; r < node.runs.size(); ++r) {
            const DataRun run = node.runs[r];
            if (run.length == 0 || run.offset == sparseRunOffset || marked[f][r] >= run.length)
                continue;
            const uint64_t from = run.offset + marked[f][r];
            owners.AddOwned(from - std::min(from, shift), run.offset + run.length - from, node.id);
        }
    }
}

void NTFSDataRecovery::ReleaseDamagedClaims(uint64_t record, std::vector<std::pair<uint64_t, uint64_t>> spans)
{
    std::vector<std::pair<uint64_t, uint64_t>> others; // begin, end
    {
        std::lock_guard lock(liveMutex);
        // Where the records' claims are not known one by one, nothing is given back.
        if (recordClaims.empty())
            return;
        for (const auto& claim : recordClaims)
            if (claim.record != record &&
                std::any_of(spans.begin(), spans.end(), [&](const auto& span) {
                    return claim.begin < span.first + span.second && span.first < claim.end;
                }))
                others.emplace_back(claim.begin, claim.end);
    }
    std::sort(others.begin(), others.end());
    for (const auto& [offset, length] : spans) {
        uint64_t at = offset;
        const uint64_t stop = offset + length;
        for (const auto& [begin, end] : others) {
            if (end <= at || begin >= stop)
                continue;
            if (begin > at)
                owners.ReleaseHeld(at, begin - at);
            at = std::max(at, end);
            if (at >= stop)
                break;
        }
        if (at < stop)
            owners.ReleaseHeld(at, stop - at);
    }
}

std::vector<std::pair<uint64_t, uint64_t>> NTFSDataRecovery::IndexBlockSpans(
    const std::vector<std::pair<uint64_t, uint64_t>>& fileSpans)
{
    // Only an index run some file's run overlaps can cut one: no other is read.
    std::vector<uint64_t> furthestEnd; // of the file spans up to each
    for (const auto& span : fileSpans)
        furthestEnd.push_back(std::max(span.second, furthestEnd.empty() ? 0 : furthestEnd.back()));
    const auto overlapsAFile = [&](uint64_t begin, uint64_t end) {
        const auto before = std::lower_bound(fileSpans.begin(), fileSpans.end(), std::make_pair(end, uint64_t{0}));
        return before != fileSpans.begin() && furthestEnd[static_cast<size_t>(before - fileSpans.begin()) - 1] > begin;
    };
    std::vector<DataRun> runs;
    {
        std::lock_guard lock(liveMutex);
        runs = indexRuns;
    }
    const uint64_t shift = RunShift();
    const uint64_t step = std::max<uint64_t>(clusterSize, explorer->reader ? explorer->reader->indexBlockSize : 0);
    std::vector<std::pair<uint64_t, uint64_t>> spans; // start, the furthest end of the spans from there back
    for (const auto& run : runs) {
        if (run.offset < shift || !overlapsAFile(run.offset, run.offset + run.length))
            continue;
        uint64_t held = 0;
        for (; held < run.length; held += step) {
            PollRunState(*scanState);
            char magic[4] = {};
            try {
                GetReader()->ReadRun(run.offset - shift + held, magic, sizeof magic);
            } catch (const Exceptions::DiskDisconnectedException&) {
                throw;
            } catch (const Exceptions::DiskException&) {
                break; // unreadable: no evidence it is the index's
            }
            if (std::memcmp(magic, "INDX", sizeof magic) != 0)
                break;
        }
        if (held != 0)
            spans.emplace_back(run.offset, run.offset + std::min(held, run.length));
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        spans[i].second = std::max(spans[i].second, spans[i - 1].second);
    return spans;
}

NTFSDataRecovery::UnmarkedVerdict NTFSDataRecovery::WeighUnmarkedRuns(
    const std::vector<std::vector<std::pair<uint64_t, uint64_t>>>& byRun, size_t file,
    const FileManagerSP::FileNode& node, const std::map<uint64_t, std::set<size_t>>& freeBySector,
    const std::vector<std::pair<uint64_t, uint64_t>>& claimed,
    const std::vector<DeletedStart>& starts)
{
    // A bitmap sector that marks nothing, or leaves free another live file's
    // clusters too, is damaged: its word weighs nothing.
    const auto borneOut = [&](uint64_t sector) {
        const auto files = freeBySector.find(sector);
        if (files == freeBySector.end() || files->second.size() != 1 || *files->second.begin() != file)
            return false;
        const size_t from = static_cast<size_t>(sector * bitmapSectorClusters / 8);
        const size_t to = std::min(bitmap.size(), from + bitmapSectorClusters / 8);
        return from < to && std::any_of(bitmap.begin() + static_cast<std::ptrdiff_t>(from),
                                        bitmap.begin() + static_cast<std::ptrdiff_t>(to),
                                        [](uint8_t byte) { return byte != 0; });
    };
    const auto isClaimed = [&](uint64_t offset, uint64_t length) {
        const auto after = std::lower_bound(claimed.begin(), claimed.end(), std::make_pair(offset + length, uint64_t{0}));
        return after != claimed.begin() && std::prev(after)->first + std::prev(after)->second > offset;
    };
    UnmarkedVerdict verdict;
    for (size_t r = 0; r < byRun.size(); ++r) {
        bool borne = !byRun[r].empty();
        bool contested = false;
        for (const auto& [offset, length] : byRun[r]) {
            for (uint64_t sector = offset / clusterSize / bitmapSectorClusters;
                 borne && sector <= (offset + length - 1) / clusterSize / bitmapSectorClusters; ++sector)
                borne = borneOut(sector);
            contested = contested || isClaimed(offset, length);
        }
        if (!borne)
            continue;
        if (contested) {
            const auto opening = OpeningWeighs(node, r, byRun[r].front().first, starts);
            if (opening == Opening::Live) {
                verdict.guessed = true;
                continue;
            }
            verdict.lostAt = r;
            if (opening != Opening::Deleted)
                for (const auto& span : byRun[r])
                    if (isClaimed(span.first, span.second))
                        verdict.contested.push_back(span);
            return verdict;
        }
        if (FreeRunDisowned(node, r, byRun[r])) {
            verdict.lostAt = r;
            verdict.disowned = true;
            return verdict;
        }
        verdict.guessed = true;
    }
    return verdict;
}

bool NTFSDataRecovery::StartsFile(const FileManagerSP::FileNode& node, size_t run, uint64_t own)
{
    const auto& runs = node.runs;
    return std::none_of(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(run),
                        [](const DataRun& r) { return r.length != 0; }) &&
           runs[run].offset - std::min(runs[run].offset, RunShift()) == own;
}

bool NTFSDataRecovery::FreeRunDisowned(const FileManagerSP::FileNode& node, size_t run,
                                       const std::vector<std::pair<uint64_t, uint64_t>>& spans)
{
    const auto read = [this](uint64_t at, size_t length) {
        std::vector<uint8_t> block(length);
        try {
            GetReader()->Read(at, block.data(), static_cast<uint32_t>(block.size()));
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const Exceptions::DiskException&) {
            block.clear(); // unreadable: it shows nothing either way
        }
        return block;
    };
    const auto& runs = node.runs;
    if (StartsFile(node, run, spans.front().first)) {
        const auto start = read(spans.front().first, FileOpening::Length);
        FileOpening opening(node.name, [&] { return start; });
        // An unreadable cluster is no evidence against it.
        if (!start.empty() && opening.MatchesName() == false)
            return true;
    }
    // The run's clusters that hold the file's bytes (up to its size), each of them free and zero.
    uint64_t left = (node.size + clusterSize - 1) / clusterSize * clusterSize;
    for (size_t r = 0; r < run; ++r)
        left -= std::min(runs[r].length, left);
    uint64_t freeBytes = 0;
    for (const auto& span : spans)
        freeBytes += span.second;
    if (freeBytes < std::min(runs[run].length, left))
        return false;
    constexpr uint64_t chunk = 1 << 20;
    for (const auto& [offset, length] : spans)
        for (uint64_t at = offset; at < offset + length; at += chunk) {
            PollRunState(*scanState);
            const auto block = read(at, static_cast<size_t>(std::min(chunk, offset + length - at)));
            if (block.empty() || std::any_of(block.begin(), block.end(), [](uint8_t b) { return b != 0; }))
                return false;
        }
    return true;
}

FileOpening NTFSDataRecovery::OpeningAt(const std::string& name, uint64_t own)
{
    return FileOpening(name, [this, own] {
        std::vector<uint8_t> block(FileOpening::Length);
        try {
            GetReader()->ReadRun(own, block.data(), block.size());
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const Exceptions::DiskException&) {
            block.clear(); // unreadable: it opens as nothing
        }
        return block;
    });
}

NTFSDataRecovery::Opening NTFSDataRecovery::OpeningWeighs(const FileManagerSP::FileNode& node, size_t run,
                                                            uint64_t at,
                                                            const std::vector<DeletedStart>& starts)
{
    // Only a file's first cluster opens as its type.
    if (!StartsFile(node, run, at))
        return Opening::Undecided;
    auto opening = OpeningAt(node.name, at);
    int deleted = 0;
    for (const auto& start : starts)
        if (start.offset == at)
            deleted = std::max(deleted, OpeningWeight(opening, start.name, start.size));
    const int live = OpeningWeight(opening, node.name, node.size);
    if (live == deleted)
        return Opening::Undecided;
    return live > deleted ? Opening::Live : Opening::Deleted;
}

int NTFSDataRecovery::OpeningWeight(FileOpening& opening, const std::string& name, uint64_t size)
{
    // An opening stating another length is another file's.
    if (opening.Matches(name) != true)
        return 0;
    const auto sized = opening.StatesSize(name, size);
    return sized ? (*sized ? 2 : 0) : 1;
}

NTFSDataRecovery::UnheldClusters NTFSDataRecovery::UnheldMarkedStretches()
{
    std::vector<std::pair<uint64_t, uint64_t>> held;
    {
        std::lock_guard lock(liveMutex);
        // Where the records' claims are not known one by one, no cluster is known unheld.
        if (recordClaims.empty())
            return {};
        for (const auto& claim : recordClaims)
            held.emplace_back(claim.begin / clusterSize, (claim.end + clusterSize - 1) / clusterSize);
    }
    std::sort(held.begin(), held.end());
    UnheldClusters unheld;
    auto& stretches = unheld.stretches;
    const uint64_t clusters = std::min<uint64_t>(bitmap.size() * 8, VolumeClusters());
    size_t h = 0;
    for (uint64_t cluster = 0; cluster < clusters;) {
        if (cluster % 8 == 0 && bitmap[cluster / 8] == 0) {
            cluster += 8;
            continue;
        }
        if (!(bitmap[cluster / 8] >> (cluster % 8) & 1)) {
            ++cluster;
            continue;
        }
        while (h < held.size() && held[h].second <= cluster)
            ++h;
        if (h < held.size() && held[h].first <= cluster) {
            cluster = held[h].second;
            continue;
        }
        if (!stretches.empty() && stretches.back().second == cluster)
            ++stretches.back().second;
        else
            stretches.emplace_back(cluster, cluster + 1);
        unheld.longest = std::max(unheld.longest, stretches.back().second - stretches.back().first);
        ++cluster;
    }
    return unheld;
}

NTFS::SharedStart NTFSDataRecovery::WeighSharedStart(const std::deque<LiveFile>& files, const NTFS::ClusterClaim& a,
                                                     const NTFS::ClusterClaim& b,
                                                     std::optional<UnheldClusters>& unheld)
{
    const auto& nodeA = files[a.file].node;
    const auto& nodeB = files[b.file].node;
    const uint64_t own = a.start - std::min(a.start, RunShift());
    if (StartsFile(nodeA, a.run, own) && StartsFile(nodeB, b.run, own)) {
        auto opening = OpeningAt(nodeA.name, own);
        const int weightA = OpeningWeight(opening, nodeA.name, nodeA.size);
        const int weightB = OpeningWeight(opening, nodeB.name, nodeB.size);
        if (weightA != weightB)
            return weightA < weightB ? NTFS::SharedStart::First : NTFS::SharedStart::Second;
    }
    // A moved run leaves its file's own clusters marked in use and held by
    // no record: it came from such a stretch as long as it, or from one its
    // own run reaches on into past the other file's.
    if (!unheld)
        unheld = UnheldMarkedStretches();
    const auto& stretches = unheld->stretches;
    const uint64_t start = own / clusterSize;
    const auto couldHaveMoved = [&](const NTFS::ClusterClaim& run, const NTFS::ClusterClaim& other) {
        const uint64_t clusters = (run.length + clusterSize - 1) / clusterSize;
        const uint64_t otherClusters = (other.length + clusterSize - 1) / clusterSize;
        if (unheld->longest >= clusters)
            return true;
        if (clusters <= otherClusters)
            return false;
        const auto after = std::lower_bound(stretches.begin(), stretches.end(), std::make_pair(start + clusters, uint64_t{0}));
        const uint64_t beyond = after != stretches.end() && after->first == start + clusters ? after->second - after->first : 0;
        return clusters - otherClusters + beyond >= clusters;
    };
    const bool aMoved = couldHaveMoved(a, b);
    const bool bMoved = couldHaveMoved(b, a);
    if (aMoved == bMoved)
        return NTFS::SharedStart::Both;
    VLOG_INFO("NTFS records %llu and %llu: runs begin at one cluster; only record %llu's could have been moved "
              "there from clusters $Bitmap marks in use and no record holds.",
              static_cast<unsigned long long>(files[a.file].record), static_cast<unsigned long long>(files[b.file].record),
              static_cast<unsigned long long>(files[aMoved ? a.file : b.file].record));
    return aMoved ? NTFS::SharedStart::First : NTFS::SharedStart::Second;
}

void NTFSDataRecovery::DropRecordCopies(std::deque<LiveFile>& files)
{
    std::set<std::tuple<uint64_t, std::string, uint32_t, uint64_t>> seen;
    std::erase_if(files, [&](const LiveFile& file) {
        const auto& node = file.node;
        // A record reference (length 0) names where its copy lies, not its clusters.
        const auto run = std::find_if(node.runs.begin(), node.runs.end(), [](const DataRun& r) { return r.length != 0; });
        if (run == node.runs.end())
            return false;
        return !seen.emplace(file.record, node.name, node.parentId, run->offset).second;
    });
}

void NTFSDataRecovery::ReleaseLiveFiles(bool flushResolved)
{
    std::deque<LiveFile> files;
    std::vector<FileManagerSP::FileNode> deleted, weighed;
    {
        std::lock_guard lock(liveMutex);
        files.swap(liveFiles);
        deleted.swap(unnamedDeleted);
        weighed.swap(freeDeleted);
    }
    // The raw pass over a lost volume meets a record and its copies (the
    // mirror's, an old $MFT's): one file, whose clusters it does not share.
    DropRecordCopies(files);
    CutOverlappingRuns(files);
    // Listed a batch at a time, each file let go once its node is in the
    // store, so that the held files and the pending ones are never both whole.
    constexpr size_t batch = 4096;
    for (size_t listed = 1; !files.empty(); ++listed) {
        auto& file = files.front();
        switch (file.listing) {
        case Listing::Store:
            AddFileNode(file.node);
            break;
        case Listing::RecycleItem:
            ListRecycleItem(file.node, file.folder);
            break;
        case Listing::Unnamed:
            ReportFileNode(file.node, unnamedFolder + file.node.name, NtfsFile);
            break;
        }
        files.pop_front();
        if (flushResolved && listed % batch == 0)
            ReportResolved();
    }
    // The deleted files over free clusters, now that every live run is weighed.
    for (size_t listed = 1; listed <= weighed.size(); ++listed) {
        AddFileNode(weighed[listed - 1]);
        if (flushResolved && listed % batch == 0)
            ReportResolved();
    }
    for (const auto& node : deleted) {
        PollRunState(*scanState);
        ReportFileNode(node, unnamedFolder + node.name, NtfsFile);
    }
}
