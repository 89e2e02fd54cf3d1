/*
 * Finds the FAT of a FAT32 volume whose boot sectors are lost, from its data-area start and
 * cluster size alone. Gather collects witnesses: folders reached breadth-first from one directory
 * block and from the root, plus live files with their sizes. Search then scans sectors backwards
 * from the data area for one that opens like a FAT. Judge builds a FAT32Table over each such
 * candidate and counts the witnesses whose chains agree. TrueStart tries earlier starts within 64
 * KiB, and Find ties the steps together, turning disk errors other than a disconnection into no
 * result.
 */
#include "FAT/LostFatSearch.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "FAT/EntryBytes.h"
#include "FAT/FAT32DirectoryBlock.h"
#include "FAT/FATTable.h"
#include "Drive/PartReader.h"

#include <algorithm>
#include <deque>
#include <set>

static constexpr const char* LogSource = "src/FAT/LostFatSearch";

namespace FAT {

namespace {

constexpr uint64_t sector = 512;
// Search reads the area before the data in 1 MiB windows and scans each one from its end
// backwards.
constexpr uint64_t windowChunk = 1024 * 1024;
// Enough witnesses to tell a FAT, few enough reads to stay cheap.
constexpr size_t maxFolders = 16;
constexpr size_t maxFiles = 64;
// At most 8 FAT-like places are judged per Search, and again per TrueStart, which caps the chain
// reads.
constexpr size_t maxCandidates = 8;
// FAT32 numbers its clusters in 28 bits.
constexpr uint64_t maxClusters = 0x0FFFFFF5;
// The clusters of one folder's chain looked at.
constexpr uint64_t maxFolderClusters = 64;
constexpr uint64_t folderProbe = 4096;
// How far before the nearest place that holds its true start may lie: a
// run of sectors that each open with two end marks reads like a FAT's start.
constexpr uint64_t lookBack = 64 * 1024;

// A FAT32 table's first sector: the media entry, then the end mark of entry 1
// (its two top flags may be cleared).
bool BeginsLikeFat32Table(const uint8_t* s)
{
    const uint32_t media = EntryU32(s) & 0x0FFFFFFF;
    const uint32_t end = EntryU32(s + 4) & 0x0FFFFFFF;
    // Both values are masked to 28 bits first. The media entry needs all upper bits set and a low
    // byte of at least 0xF0. For entry 1, OR-ing in 0x0C000000 restores the two top flags, so for
    // example 0x03FFFFFF passes as 0x0FFFFFFF.
    return (media & 0x0FFFFF00) == 0x0FFFFF00 && (media & 0xFF) >= 0xF0 && (end | 0x0C000000) == 0x0FFFFFFF;
}

uint64_t EntryCluster(const uint8_t* e)
{
    // The high word at offset 20 and the low word at offset 26 form the first cluster: high 0x0001
    // and low 0x0002 give 65538.
    return uint64_t{EntryU16(e + 20)} << 16 | EntryU16(e + 26);
}

bool IsDotDot(const uint8_t* e)
{
    return e[0] == '.' && e[1] == '.' && e[2] == ' ';
}

// What one directory block names: its live subfolders, its parent (when it
// opens a folder; 0 for the root), its live files.
struct Named {
    std::vector<uint64_t> folders;
    std::vector<std::pair<uint64_t, uint64_t>> files;
    std::optional<uint64_t> parent;
};

// Walks the block in 32-byte entries and stops only at a zero entry after which the whole rest is
// zero. A zero first byte followed by data is skipped, and the walk goes on. Deleted entries, dot
// entries, long-name parts, volume labels and entries failing LooksLikeDirectoryEntry are not
// named.
Named ReadEntries(const uint8_t* block, uint64_t length)
{
    Named named;
    for (uint64_t at = 0; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        if (e[0] == 0 && RestIsZero(block, at, length))
            break;
        const uint8_t attribute = e[11];
        const uint64_t cluster = EntryCluster(e);
        // This runs ahead of the filter below, which skips every name opening with '.', so ".." is
        // caught here.
        if ((attribute & 0x10) && IsDotDot(e))
            named.parent = cluster;
        if (e[0] == 0 || e[0] == 0xE5 || e[0] == '.' || attribute == 0x0F || (attribute & 0x08) ||
            !LooksLikeDirectoryEntry(e))
            continue;
        if (attribute & 0x10) {
            if (cluster >= 2)
                named.folders.push_back(cluster);
        } else if (const uint64_t size = EntryU32(e + 28); size != 0 && cluster >= 2) {
            named.files.push_back({cluster, size});
        }
    }
    return named;
}

}

LostFatSearch::LostFatSearch(std::shared_ptr<Utils::PartReader> reader, const VolumeGeometry& layout)
    : reader(std::move(reader)), layout(layout)
{
}

std::vector<uint8_t> LostFatSearch::ClusterStart(uint64_t cluster, uint64_t bytes)
{
    if (cluster < 2 || cluster >= ClusterLimit(layout))
        return {};
    // For example, with the data area at 1048576 and 4096-byte clusters, cluster 5 lies at 1048576
    // + 3 * 4096 = 1060864.
    const uint64_t offset = layout.dataStart + (cluster - 2) * layout.clusterSize;
    const uint64_t length = std::min<uint64_t>({bytes, layout.clusterSize, folderProbe});
    if (offset + length > reader->Size())
        return {};
    std::vector<uint8_t> start(static_cast<size_t>(length), 0);
    reader->ReadRun(offset, start.data(), length);
    return start;
}

VolumeGeometry LostFatSearch::Placed(uint64_t start, uint64_t length, uint32_t copies) const
{
    VolumeGeometry g = layout;
    g.hasTable = true;
    g.source = "FAT found before the data area";
    g.tableStart = start;
    g.tableLength = length;
    g.tableCount = copies;
    // Entries 0 and 1 are reserved, so a table of 8192 bytes (2048 entries) covers at most 2046
    // clusters. Callers pass lengths whose quarter exceeds 2.
    g.clusterCount = std::min<uint64_t>(layout.clusterCount, length / 4 - 2);
    return g;
}

bool LostFatSearch::BeginsLikeTableAt(uint64_t offset)
{
    uint8_t first[sector];
    reader->ReadRun(offset, first, sector);
    return BeginsLikeFat32Table(first);
}

std::optional<VolumeGeometry> LostFatSearch::Search(const Witnesses& witnesses)
{
    // Rounding down keeps every candidate sector-aligned.
    const uint64_t dataStart = layout.dataStart / sector * sector;
    // The FAT holds an entry for every cluster the layout can have (FAT32
    // numbers 28 bits), with room for the formatters' rounding; two copies at most.
    const uint64_t entries = (std::min<uint64_t>(layout.clusterCount, maxClusters) + 2) * 4;
    const uint64_t largest = (entries + sector - 1) / sector * sector;
    // The window is twice one largest copy, plus 1/64 slack, one cluster and 64 KiB, capped at the
    // data start. For example, 1000000 clusters give 4000008 entry bytes, rounded to 4000256; with
    // 4096-byte clusters that yields (4000256 + 62504 + 4096 + 65536) * 2 = 8264784.
    const uint64_t span = std::min(dataStart, 2 * (largest + largest / 64 + layout.clusterSize + 64 * 1024));
    const uint64_t from = (dataStart - span) / sector * sector;
    size_t judged = 0;
    // Each call counts against maxCandidates, whether or not the candidate holds.
    auto holds = [&](const VolumeGeometry& candidate) {
        ++judged;
        const Verdict verdict = Judge(candidate, witnesses);
        VLOG_INFO("FAT32 layout with its data area at %llu: a FAT at %llu (%llu bytes x %u) agrees with %u of %u "
                  "folders and files",
                  static_cast<unsigned long long>(layout.dataStart), static_cast<unsigned long long>(candidate.tableStart),
                  static_cast<unsigned long long>(candidate.tableLength), candidate.tableCount, verdict.agree,
                  verdict.agree + verdict.disagree);
        return verdict.Holds();
    };
    // Backwards from the data area, nearest first: the last copy ends there,
    // and the search ends at the first place that holds.
    std::optional<VolumeGeometry> found;
    std::vector<uint8_t> chunk;
    for (uint64_t end = dataStart; end > from && judged < maxCandidates && !found;) {
        const uint64_t begin = end - std::min(windowChunk, end - from);
        chunk.assign(static_cast<size_t>(end - begin), 0);
        reader->ReadRun(begin, chunk.data(), chunk.size());
        // The test at >= begin + sector keeps the step back inside the current window.
        for (uint64_t at = end; at >= begin + sector && judged < maxCandidates && !found;) {
            at -= sector;
            if (!BeginsLikeFat32Table(chunk.data() + (at - begin)))
                continue;
            // One copy is assumed to fill the gap up to the data area; a second copy before it is
            // looked for only once this one holds.
            const uint64_t length = dataStart - at;
            if (length / 4 <= 2 || !holds(Placed(at, length, 1)))
                continue;
            // The earlier-start search goes back no further than one copy length, where a first
            // copy would begin, and not before from.
            const uint64_t start = TrueStart(at, std::max(from, at - std::min(at, length)), witnesses);
            const uint64_t copyLength = dataStart - start;
            // The copy nearest the data area holds; an equal one before it is the first.
            const bool first = start >= copyLength && BeginsLikeTableAt(start - copyLength);
            found = first ? Placed(start - copyLength, copyLength, 2) : Placed(start, copyLength, 1);
        }
        end = begin;
    }
    std::fill(chunk.begin(), chunk.end(), 0);
    return found;
}

uint64_t LostFatSearch::TrueStart(uint64_t nearest, uint64_t limit, const Witnesses& witnesses)
{
    const uint64_t dataStart = layout.dataStart / sector * sector;
    // Candidates lie at most 64 KiB before nearest and never before limit.
    const uint64_t from = std::max(limit, nearest - std::min(nearest, lookBack));
    if (from >= nearest)
        return nearest;
    // The extra sector takes in nearest itself, so opensWithMedia can be asked of it.
    std::vector<uint8_t> before(static_cast<size_t>(nearest - from + sector), 0);
    reader->ReadRun(from, before.data(), before.size());
    const auto score = [](const Verdict& v) { return int64_t{v.agree} - int64_t{v.disagree}; };
    // A chain's end mark opens a sector as the media entry does; the media entry of a disk is 0x0FFFFFF8.
    const auto opensWithMedia = [&](uint64_t at) {
        return (EntryU32(before.data() + (at - from)) & 0x0FFFFFFF) != 0x0FFFFFFF;
    };
    uint64_t best = nearest;
    // Nearest already held in Search; its score is the mark an earlier start must beat.
    int64_t bestScore = score(Judge(Placed(nearest, dataStart - nearest, 1), witnesses));
    size_t judged = 0;
    for (uint64_t at = nearest; at >= from + sector && judged < maxCandidates;) {
        at -= sector;
        if (!BeginsLikeFat32Table(before.data() + (at - from)))
            continue;
        ++judged;
        const Verdict verdict = Judge(Placed(at, dataStart - at, 1), witnesses);
        const int64_t s = score(verdict);
        // An earlier start wins on a strictly higher score. On a tie it wins only where it opens
        // with a media entry and the current best opens with 0x0FFFFFFF. For example, best at
        // nearest opening 0x0FFFFFFF and an earlier sector opening 0x0FFFFFF8 at equal score moves
        // best back.
        if (verdict.Holds() && (s > bestScore || (s == bestScore && opensWithMedia(at) && !opensWithMedia(best)))) {
            best = at;
            bestScore = s;
        }
    }
    if (best != nearest)
        VLOG_INFO("FAT32 layout with its data area at %llu: the FAT starts at %llu, not at %llu, where its chains "
                  "agree with more folders and files",
                  static_cast<unsigned long long>(layout.dataStart), static_cast<unsigned long long>(best),
                  static_cast<unsigned long long>(nearest));
    return best;
}

// Files are capped at 64, and folders at 16 by the loop below. The seen set stops revisits and
// loops through "..", and the queue makes the walk breadth-first.
LostFatSearch::Witnesses LostFatSearch::Gather(uint64_t position, const uint8_t* block, uint64_t length)
{
    Witnesses w;
    std::deque<uint64_t> queue;
    std::set<uint64_t> seen;
    auto take = [&](const Named& named) {
        for (const auto& file : named.files)
            if (w.files.size() < maxFiles)
                w.files.push_back(file);
        queue.insert(queue.end(), named.folders.begin(), named.folders.end());
        if (named.parent && *named.parent >= 2)
            queue.push_back(*named.parent);
    };
    // The block itself: a folder where it opens one at the place the layout gives its "." cluster.
    if (IsFAT32DirectoryStart(block, length)) {
        const uint64_t self = EntryCluster(block);
        if (self >= 2 && self < ClusterLimit(layout) &&
            layout.dataStart + (self - 2) * layout.clusterSize == position) {
            w.folders.push_back(self);
            seen.insert(self);
        }
    }
    take(ReadEntries(block, length));
    // The root has no "." to name it: its usual cluster, where it reads as a root.
    const uint64_t root = layout.rootCluster;
    // The root is skipped if the block already was it. It must read as entries with at least one
    // good one, yet not as a folder start, since the root has no ".".
    if (seen.insert(root).second) {
        const auto start = ClusterStart(root, folderProbe);
        const auto count = CountFAT32Entries(start.data(), start.size());
        if (!start.empty() && !IsFAT32DirectoryStart(start.data(), start.size()) && count.good > 0 && count.Holds()) {
            w.folders.push_back(root);
            take(ReadEntries(start.data(), start.size()));
        }
    }
    while (!queue.empty() && w.folders.size() < maxFolders) {
        const uint64_t cluster = queue.front();
        queue.pop_front();
        if (!seen.insert(cluster).second)
            continue;
        const auto start = ClusterStart(cluster, folderProbe);
        // A queued cluster counts only where it opens a folder whose "." names that same cluster.
        if (!IsFAT32DirectoryStartOf(start.data(), start.size(), cluster))
            continue;
        w.folders.push_back(cluster);
        take(ReadEntries(start.data(), start.size()));
    }
    return w;
}

LostFatSearch::Verdict LostFatSearch::Judge(const VolumeGeometry& candidate, const Witnesses& w)
{
    FAT32Table table(reader, candidate);
    const uint64_t cs = candidate.clusterSize;
    Verdict verdict;
    // A disconnection propagates. Any other read or chain error counts as a broken chain, so that
    // candidate disagrees instead of aborting the search.
    auto chain = [&](uint64_t first, ChainEnd& end) {
        try {
            return table.GetClusterRuns(first, &end);
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const std::exception&) {
            end = ChainEnd::Broken;
            return std::vector<DataRun>{};
        }
    };
    for (const uint64_t folder : w.folders) {
        ChainEnd end = ChainEnd::Broken;
        const auto runs = chain(folder, end);
        bool holds = end == ChainEnd::Mark && !runs.empty();
        // Its first cluster was read as the folder's start; the others must hold entries.
        uint64_t looked = 0;
        for (const auto& run : runs)
            for (uint64_t at = run.offset; holds && at < run.offset + run.length && looked < maxFolderClusters;
                 at += cs, ++looked) {
                // Only the first sector of each later cluster is checked, for at most 64 clusters
                // per folder.
                if (looked == 0)
                    continue;
                uint8_t entries[sector];
                reader->ReadRun(at, entries, sector);
                holds = CountFAT32Entries(entries, sector).Holds();
            }
        ++(holds ? verdict.agree : verdict.disagree);
    }
    for (const auto& [first, size] : w.files) {
        ChainEnd end = ChainEnd::Broken;
        uint64_t bytes = 0;
        for (const auto& run : chain(first, end))
            bytes += run.length;
        const uint64_t needed = (size + cs - 1) / cs;
        // For example, a 5000-byte file with 4096-byte clusters needs 2 clusters. A chain of 8192
        // bytes agrees; one of 12288 bytes, or one ending without the end mark, disagrees.
        ++(end == ChainEnd::Mark && (bytes + cs - 1) / cs == needed ? verdict.agree : verdict.disagree);
    }
    return verdict;
}

std::optional<VolumeGeometry> LostFatSearch::Find(uint64_t position, const uint8_t* block, uint64_t length,
                                                  bool* judged)
{
    if (judged)
        *judged = true;
    // A layout that already has a table, no cluster size, or a data area within the first two
    // sectors leaves nothing to search.
    if (!block || layout.hasTable || layout.clusterSize == 0 || layout.dataStart < 2 * sector)
        return std::nullopt;
    try {
        const Witnesses witnesses = Gather(position, block, length);
        // Fewer than two witnesses can never give the two agreements Verdict::Holds needs.
        if (witnesses.folders.size() + witnesses.files.size() < 2) {
            VLOG_INFO("FAT32 layout with its data area at %llu: too few folders and files to check a FAT by",
                      static_cast<unsigned long long>(layout.dataStart));
            if (judged)
                *judged = false;
            return std::nullopt;
        }
        if (auto found = Search(witnesses))
            return found;
        VLOG_INFO("FAT32 layout with its data area at %llu: no FAT before it agrees with its folders and files",
                  static_cast<unsigned long long>(layout.dataStart));
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException& e) {
        VLOG_ERROR("FAT32 layout with its data area at %llu: its FAT not looked for: %s",
                   static_cast<unsigned long long>(layout.dataStart), e.what());
    }
    return std::nullopt;
}

}
