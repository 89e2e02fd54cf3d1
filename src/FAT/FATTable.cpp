/*
 * Reads FAT32 and exFAT allocation tables through one cached window of table bytes guarded by
 * windowMutex. FAT32Table masks entries to 28 bits, while ExFATTable uses them whole.
 * GetClusterRuns walks a chain entry by entry into merged byte runs, stopping at loops, bad links
 * or the volume's end. GetFreeRanges scans every data cluster for free entries.
 */
#include "FAT/FATTable.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "FAT/EntryBytes.h"
#include "Drive/PartReader.h"

#include <algorithm>
#include <map>
#include <stdexcept>

static constexpr const char* LogSource = "src/FAT/FATTable";

namespace FAT {

FATTable::FATTable(std::shared_ptr<Utils::PartReader> partReader, const VolumeGeometry& volumeGeometry)
    : reader(std::move(partReader)), geometry(volumeGeometry)
{
    if (!reader)
        throw Exceptions::FATException("FATTable: Reader is null");
    // Rounded down to a multiple of 4 so that aligned windows never split an entry; for example, a
    // table of 10 bytes gives a window of 8, and one of 3 bytes gives 0.
    windowSize = static_cast<uint32_t>(std::min<uint64_t>(geometry.tableLength, maxWindowSize) & ~uint64_t{3});
    if (geometry.hasTable && windowSize == 0)
        throw Exceptions::FATException("FATTable: empty allocation table");
}

FATTable::~FATTable()
{
    // Overwrites the cached table bytes with zeros before the vector is freed.
    std::fill(window.begin(), window.end(), 0);
}

void FATTable::CheckCluster(uint64_t cluster) const
{
    if (!IsDataCluster(cluster))
        throw std::out_of_range("Cluster number exceeds the maximum limit.");
}

uint32_t FATTable::RawEntry(uint64_t n)
{
    // Entry n lies at byte n * 4 of the table; for example, cluster 5 is at byte 20.
    const uint64_t at = n * 4;
    if (at + 4 > geometry.tableLength)
        throw std::out_of_range("Cluster number exceeds the maximum limit.");
    // Entries inside the lost bytes read as free without touching the disk.
    if (at < geometry.tableLostBytes)
        return 0;
    std::lock_guard lock(windowMutex);
    if (!windowLoaded || at < windowOffset || at + 4 > windowOffset + windowSize) {
        // Windows start at multiples of windowSize: with 16 MiB windows, an entry at 20 MiB loads
        // the window from 16 MiB. A window cut short by the table's end keeps zeros past it.
        const uint64_t offset = at / windowSize * windowSize;
        const uint64_t length = std::min<uint64_t>(windowSize, geometry.tableLength - offset);
        window.assign(windowSize, 0);
        // Cleared before the read, so if Read throws, the next call reloads instead of trusting a
        // half-filled window.
        windowLoaded = false;
        reader->Read(geometry.tableStart + offset, window.data(), static_cast<uint32_t>(length));
        windowOffset = offset;
        windowLoaded = true;
    }
    return EntryU32(window.data() + (at - windowOffset));
}

uint32_t FAT32Table::NextCluster(uint64_t cluster)
{
    CheckCluster(cluster);
    // Only the low 28 bits count; for example, 0xF0000005 links to cluster 5.
    return RawEntry(cluster) & 0x0FFFFFFF;
}

bool FAT32Table::IsEndOfChain(uint32_t entry) const
{
    entry &= 0x0FFFFFFF;
    // This treats both the end marks 0x0FFFFFF8 to 0x0FFFFFFF and the bad-cluster mark 0x0FFFFFF7
    // as ending a chain.
    return entry >= 0x0FFFFFF8 || entry == 0x0FFFFFF7;
}

uint32_t ExFATTable::NextCluster(uint64_t cluster)
{
    CheckCluster(cluster);
    return RawEntry(cluster);
}

bool ExFATTable::IsEndOfChain(uint32_t entry) const
{
    return entry == 0xFFFFFFFF || entry == 0xFFFFFFF7;
}

uint64_t FATTable::ClusterOfPosition(uint64_t position) const
{
    if (position < geometry.dataStart)
        throw Exceptions::FATException("Position is before the data area start.");
    // Example: with dataStart at 1 MiB and 4096-byte clusters, a position of 1 MiB + 8192 is in
    // cluster 4.
    return (position - geometry.dataStart) / geometry.clusterSize + 2;
}

bool FATTable::IsFree(uint64_t cluster)
{
    // The short circuit avoids any read without a table, and for clusters outside the data area,
    // where NextCluster would throw.
    return geometry.hasTable && IsDataCluster(cluster) && NextCluster(cluster) == 0;
}

std::vector<DataRun> FATTable::GetClusterRuns(uint64_t first, ChainEnd* ending)
{
    std::vector<DataRun> runs;
    ChainEnd ignored;
    ChainEnd& how = ending ? *ending : ignored;
    // The ending stays Broken unless the walk reaches an end mark or a cluster past the readable
    // end.
    how = ChainEnd::Broken;
    if (!IsDataCluster(first))
        return runs;
    const uint64_t cs = geometry.clusterSize;
    const uint64_t end = geometry.volumeLength;
    // Appends one cluster; false once the volume ends.
    auto add = [&](uint64_t cluster) {
        const uint64_t offset = ClusterOffset(cluster);
        if (offset >= end)
            return false;
        // A cluster cut by the volume's end adds only its readable bytes; for example, 1000 of
        // 4096, and add then returns false, which ends the walk.
        const uint64_t length = std::min(cs, end - offset);
        if (!runs.empty() && runs.back().offset + runs.back().length == offset)
            runs.back().length += length;
        else
            runs.push_back({offset, length});
        return length == cs;
    };
    if (!geometry.hasTable) {
        add(first);
        how = ChainEnd::Mark;
        return runs;
    }
    uint64_t k = first;
    uint32_t e = NextCluster(k);
    // Only FAT32 returns here. For exFAT, IsUsedEntry is always true, so a 0 entry gives a
    // one-cluster run that ends Broken at the invalid-link test.
    if (e == 0 && !IsUsedEntry(e))
        return runs; // a free first cluster: no chain
    // The clusters met so far: the stretches before the current one (first ->
    // one past the last), and the current stretch from stretchFirst to k.
    std::map<uint64_t, uint64_t> before;
    uint64_t stretchFirst = k;
    // Each stretch runs from its start to one past its end. For the chain 10, 11, 12, 40, the map
    // holds 10 to 13, and for 11, upper_bound finds nothing past it, so prev gives 10 and 11 < 13
    // counts as met.
    auto met = [&](uint64_t c) {
        if (c >= stretchFirst && c <= k)
            return true;
        auto it = before.upper_bound(c);
        return it != before.begin() && c < std::prev(it)->second;
    };
    // A chain can be no longer than the data area, which bounds the walk.
    for (uint64_t steps = 0; steps < geometry.clusterCount; ++steps) {
        if (!add(k))
            break;
        if (IsEndOfChain(e)) {
            if ((e & 0x0FFFFFFF) != 0x0FFFFFF7) // the bad-cluster mark ends no file
                how = ChainEnd::Mark;
            break;
        }
        // Example: with clusterCount 1000, the limit is 1002, and with clustersPastEnd 5, links
        // 1002 to 1006 land here; add keeps whatever part of that cluster precedes the volume's
        // end.
        if (e >= ClusterLimit(geometry) && e < ClusterLimit(geometry) + geometry.clustersPastEnd) {
            add(e);
            how = ChainEnd::PastReadableEnd;
            break;
        }
        if (!IsDataCluster(e)) {
            if (e != 0)
                VLOG_INFO("FAT chain from cluster %llu ends at an invalid link %u after cluster %llu",
                          static_cast<unsigned long long>(first), e, static_cast<unsigned long long>(k));
            break;
        }
        if (met(e)) {
            LogLoop(first, k, e);
            break;
        }
        // Looking one entry ahead ends the chain before a free cluster rather than adding it.
        const uint32_t after = NextCluster(e);
        if (after == 0) {
            VLOG_INFO("FAT chain from cluster %llu links to the free cluster %u after cluster %llu",
                      static_cast<unsigned long long>(first), e, static_cast<unsigned long long>(k));
            break;
        }
        // A jump closes the current stretch into the map and opens a new one, while consecutive
        // links only grow the current stretch.
        if (e != k + 1) {
            before[stretchFirst] = k + 1;
            stretchFirst = e;
        }
        k = e;
        e = after;
    }
    return runs;
}

void FATTable::LogLoop(uint64_t first, uint64_t last, uint64_t back)
{
    std::lock_guard lock(loopMutex);
    // Only the first loop per first cluster is logged.
    if (!loopsLogged.insert(first).second)
        return;
    VLOG_INFO("FAT chain from cluster %llu loops back to cluster %llu after cluster %llu; it ends there",
              static_cast<unsigned long long>(first), static_cast<unsigned long long>(back),
              static_cast<unsigned long long>(last));
}

std::vector<FreeRange> FATTable::GetFreeRanges()
{
    std::vector<FreeRange> ranges;
    if (!geometry.hasTable)
        return ranges;
    const uint64_t cs = geometry.clusterSize;
    bool open = false;
    for (uint64_t n = 2; n < ClusterLimit(geometry); ++n) {
        uint32_t e = 1;
        try {
            e = NextCluster(n);
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const std::exception& ex) {
            VLOG_INFO("FAT entry %llu unreadable: %s", static_cast<unsigned long long>(n), ex.what());
            continue;
        }
        if (e == 0) {
            // Example: if clusters 5 to 7 are free and 8 is used, with 4096-byte clusters, this
            // gives {5, 12288}.
            if (!open)
                ranges.push_back({n, 0});
            open = true;
            ranges.back().second += cs;
        } else {
            open = false;
        }
    }
    return ranges;
}

}
