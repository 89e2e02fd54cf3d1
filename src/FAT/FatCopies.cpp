/*
 * Reads the first FAT copy in pieces, and also the copy after it when the geometry gives two or
 * more. For each cluster it records whether a link of each copy leads there, which clusters more
 * than one first-copy link reaches, and the stretches of entries where the two copies differ. The
 * query methods then judge a chain's data runs against these records, mapping each run to clusters
 * as (offset - dataStart) / clusterSize + 2. NoteOlderChain and InOlderChain share one map under a
 * mutex; every other record is written only in the constructor.
 */
#include "FAT/FatCopies.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "Drive/PartReader.h"
#include "FAT/EntryBytes.h"

#include <algorithm>
#include <cstring>

static constexpr const char* LogSource = "src/FAT/FatCopies";

namespace FAT {

namespace {

// The bytes of each copy compared at a time.
constexpr uint64_t comparePiece = 1024 * 1024;

}

FatCopies::FatCopies(std::shared_ptr<Utils::PartReader> reader, const VolumeGeometry& g, uint32_t linkBits)
    : geometry(g)
{
    // A volume with no table keeps every record empty: Differ and DifferAt answer false, and
    // BothLinkInto answers false for every cluster.
    if (!g.hasTable || g.tableLength == 0)
        return;
    VolumeGeometry copy = g;
    // The second copy begins one table length after the first; for example, tableStart 16384 with
    // tableLength 8192 places it at 24576.
    copy.tableStart = g.tableStart + g.tableLength;
    if (g.tableCount >= 2)
        second = std::make_shared<FAT32Table>(reader, copy);
    // Only entries of clusters below ClusterLimit are compared, at 4 bytes each, capped at the
    // table's own length.
    const uint64_t used = std::min<uint64_t>(g.tableLength, 4 * ClusterLimit(g));
    std::vector<uint8_t> one(static_cast<size_t>(std::min(comparePiece, used)));
    std::vector<uint8_t> two(second ? one.size() : 0);
    linkedInFirst.assign(static_cast<size_t>(ClusterLimit(g)), false);
    if (second)
        linkedInSecond.assign(static_cast<size_t>(ClusterLimit(g)), false);
    // A stretch stays open across same-free pieces only when it is closed by an equal entry; an
    // unreadable piece leaves it open.
    uint64_t open = 0; // first cluster of the stretch being met, 0 for none
    for (uint64_t at = 0; at < used; at += one.size()) {
        const uint64_t n = std::min<uint64_t>(one.size(), used - at);
        try {
            reader->Read(g.tableStart + at, one.data(), static_cast<uint32_t>(n));
            if (second)
                reader->Read(copy.tableStart + at, two.data(), static_cast<uint32_t>(n));
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const Exceptions::DiskException& e) {
            VLOG_INFO("FAT at %llu unreadable: %s", static_cast<unsigned long long>(at), e.what());
            continue;
        }
        for (uint64_t k = 0; k + 4 <= n; k += 4) {
            // The entry's byte offset divided by 4 gives its cluster; byte 4096 is cluster 1024.
            const uint64_t cluster = (at + k) / 4;
            const uint64_t next = EntryU32(&one[k]) & linkBits;
            // Entries 0 and 1, self-links and values outside [2, ClusterLimit) are not counted as
            // links.
            if (cluster >= 2 && next >= 2 && next < ClusterLimit(g) && next != cluster) {
                // A cluster that is already marked is being reached a second time, which makes it
                // a join.
                if (linkedInFirst[next])
                    joins.insert(next);
                linkedInFirst[next] = true;
            }
            if (!second)
                continue;
            const uint64_t secondNext = EntryU32(&two[k]) & linkBits;
            if (cluster >= 2 && secondNext >= 2 && secondNext < ClusterLimit(g) && secondNext != cluster)
                linkedInSecond[secondNext] = true;
            // The reserved top bits of an entry mean nothing.
            const bool same = ((one[k + 3] ^ two[k + 3]) & 0x0F) == 0 && std::memcmp(&one[k], &two[k], 3) == 0;
            // A differing entry opens a stretch at its cluster unless one is already open; entries
            // 0 and 1 never open one.
            if (!same && cluster >= 2 && open == 0)
                open = cluster;
            if (same && open != 0) {
                // Stretches are half-open: entries 10 to 12 differing and entry 13 equal give
                // differing[10] = 13.
                differing[open] = cluster;
                open = 0;
            }
        }
    }
    // A stretch still open at the end runs to the last compared entry, and used / 4 is one past
    // it.
    if (open != 0)
        differing[open] = used / 4;
    if (!differing.empty())
        VLOG_ERROR("the two FAT copies differ in %zu stretches of entries; a chain they differ on is taken from the "
                   "copy that bears its file out",
                   differing.size());
    if (!joins.empty())
        VLOG_ERROR("%zu clusters of the FAT are linked to from more than one cluster", joins.size());
}

size_t FatCopies::RunJumpingIntoJoin(const std::vector<DataRun>& runs) const
{
    // Runs merge clusters that follow one another: each run after the first begins where a link jumped.
    for (size_t k = 1; k < runs.size(); ++k)
        if (runs[k].offset >= geometry.dataStart &&
            joins.count((runs[k].offset - geometry.dataStart) / geometry.clusterSize + 2) != 0)
            return k;
    // 0 can mean none because run 0 is never tested.
    return 0;
}

bool FatCopies::StartsAnotherChain(FATTable& own, uint64_t cluster) const
{
    // The table's identity picks the map: the second-copy object uses linkedInSecond, and any
    // other table uses the first copy's.
    const auto& linked = &own == second.get() ? linkedInSecond : linkedInFirst;
    return own.IsDataCluster(cluster) && cluster < linked.size() && !linked[cluster] && !own.IsFree(cluster);
}

bool FatCopies::LinksIntoFreeOfOther(const std::vector<DataRun>& runs, FATTable& own, FATTable& other) const
{
    const uint64_t cs = geometry.clusterSize;
    uint64_t before = 0; // the cluster met last, 0 for none
    for (const auto& run : runs) {
        // A run outside the data area, or an empty one, breaks adjacency, so no link is judged
        // across it.
        if (run.offset < geometry.dataStart || run.length == 0) {
            before = 0;
            continue;
        }
        const uint64_t first = (run.offset - geometry.dataStart) / cs + 2;
        // The run's length is rounded up to whole clusters; 5000 bytes in 4096-byte clusters
        // covers two.
        const uint64_t end = first + (run.length + cs - 1) / cs;
        for (uint64_t c = first; c < end; ++c) {
            // A free entry at the link is that copy's damage, not a word against it.
            if (before != 0 && DifferAt(before) && !other.IsFree(before) && other.NextCluster(before) != c &&
                other.IsFree(c) && !LinkIsDamage(own, other, before))
                return true;
            before = c;
        }
    }
    return false;
}

uint64_t FatCopies::UncontradictedBytes(const std::vector<DataRun>& runs, FATTable& own, FATTable& other) const
{
    const uint64_t cs = geometry.clusterSize;
    uint64_t bytes = 0;
    uint64_t before = 0; // the cluster met last, 0 for none
    for (size_t k = 0; k < runs.size(); ++k) {
        const DataRun& run = runs[k];
        // Unlike LinksIntoFreeOfOther, a run outside the data area ends the count rather than
        // resetting adjacency.
        if (run.offset < geometry.dataStart || run.length == 0)
            return bytes;
        const uint64_t first = (run.offset - geometry.dataStart) / cs + 2;
        // A later run starting on a join is a jump into a shared cluster and ends the count there.
        if (k != 0 && joins.count(first) != 0)
            return bytes;
        for (uint64_t at = run.offset; at < run.offset + run.length; at += cs) {
            const uint64_t c = first + (at - run.offset) / cs;
            if (before != 0) {
                const uint32_t said = other.NextCluster(before);
                // Only a link of other into a data cluster other than c stops the count, and only
                // when LinkIsDamage does not dismiss that link.
                if (said != c && other.IsDataCluster(said) && !LinkIsDamage(own, other, before))
                    return bytes;
            }
            before = c;
            // The last cluster of a run adds only its remaining bytes; a 5000-byte run with
            // 4096-byte clusters adds 4096, then 904.
            bytes += std::min(cs, run.offset + run.length - at);
        }
    }
    return bytes;
}

bool FatCopies::LinkIsDamage(FATTable& own, FATTable& other, uint64_t cluster) const
{
    // Neither an end mark nor a cluster of the data area; or a jump onto where
    // another chain of the sound copy begins: no file's chain ever read so.
    const uint32_t said = other.NextCluster(cluster);
    // An end mark in other is a real claim, so it is not damage.
    if (other.IsEndOfChain(said))
        return false;
    return !other.IsDataCluster(said) || StartsAnotherChain(own, said);
}

void FatCopies::NoteOlderChain(const std::vector<DataRun>& runs)
{
    const uint64_t cs = geometry.clusterSize;
    std::lock_guard lock(olderMutex);
    // Each run is keyed by its first cluster, and the value is one past the cluster of its last
    // byte. For example, with dataStart 0 and clusterSize 4096, offset 0 and length 8192 store 2
    // -> 4. A later run with the same start overwrites the earlier one.
    for (const auto& run : runs)
        if (run.offset >= geometry.dataStart && run.length != 0)
            olderChains[(run.offset - geometry.dataStart) / cs + 2] =
                (run.offset + run.length - 1 - geometry.dataStart) / cs + 3;
}

bool FatCopies::InOlderChain(uint64_t cluster) const
{
    std::lock_guard lock(olderMutex);
    // upper_bound skips runs starting after the cluster; only the nearest run starting at or
    // before it is checked.
    auto it = olderChains.upper_bound(cluster);
    return it != olderChains.begin() && cluster < std::prev(it)->second;
}

bool FatCopies::SecondLinksInto(uint64_t cluster) const
{
    // A cluster past the vector answers false, and so does every cluster when there is no second
    // copy, since that vector stays empty.
    return cluster < linkedInSecond.size() && linkedInSecond[cluster];
}

bool FatCopies::BothLinkInto(uint64_t cluster) const
{
    // Without a second copy, only the first copy's mark is required.
    return cluster < linkedInFirst.size() && linkedInFirst[cluster] && (!second || SecondLinksInto(cluster));
}

bool FatCopies::DifferAt(uint64_t cluster) const
{
    auto it = differing.upper_bound(cluster);
    return it != differing.begin() && cluster < std::prev(it)->second;
}

bool FatCopies::DifferOn(const std::vector<DataRun>& runs) const
{
    if (differing.empty())
        return false;
    const uint64_t cs = geometry.clusterSize;
    for (const auto& run : runs) {
        if (run.offset < geometry.dataStart)
            continue;
        const uint64_t first = (run.offset - geometry.dataStart) / cs + 2;
        const uint64_t last = (run.offset + run.length - 1 - geometry.dataStart) / cs + 2;
        // A stretch that begins at or before the run's last cluster and ends after its first.
        auto it = differing.upper_bound(last);
        // Only the stretch starting nearest at or before the run's last cluster is checked against
        // the run's first.
        if (it != differing.begin() && std::prev(it)->second > first)
            return true;
    }
    return false;
}

}
