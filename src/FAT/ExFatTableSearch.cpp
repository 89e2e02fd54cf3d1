/*
 * Finds the FAT of an exFAT volume when only the heap start and cluster size are known, starting
 * from the root's first block. FindExFatTable takes the root's bitmap and up-case entries, then
 * reads backward from the heap in 1 MiB pieces. At each 512-byte sector that opens like a FAT, it
 * builds a candidate layout and keeps it only if ChainHolds confirms the chains of the bitmap, the
 * up-case table and the root. The first candidate that holds is returned.
 */
#include "FAT/ExFatTableSearch.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "Drive/PartReader.h"
#include "FAT/EntryBytes.h"
#include "FAT/FATTable.h"

#include <algorithm>
#include <memory>
#include <vector>

static constexpr const char* LogSource = "src/FAT/ExFatTableSearch";

namespace FAT {

namespace {

// How far before the heap the FAT may begin: the table of the largest heap
// and the alignment formatters leave after it.
constexpr uint64_t searchSpan = 128ull * 1024 * 1024;
constexpr uint64_t piece = 1024 * 1024;
constexpr uint64_t sector = 512;

struct Named {
    uint64_t cluster = 0;
    uint64_t length = 0;
};

// Whether the chain from first ends at its mark after exactly clusters clusters (0: any number).
bool ChainHolds(ExFATTable& table, uint64_t first, uint64_t clusters)
{
    ChainEnd ending = ChainEnd::Broken;
    const auto runs = table.GetClusterRuns(first, &ending);
    uint64_t bytes = 0;
    for (const auto& run : runs)
        bytes += run.length;
    const uint64_t cs = table.ClusterSize();
    // Runs are rounded up to whole clusters: with cs 4096 and clusters 3, the bytes must total
    // 8193 to 12288.
    return ending == ChainEnd::Mark && !runs.empty() && (clusters == 0 || (bytes + cs - 1) / cs == clusters);
}

bool BeginsLikeTable(const uint8_t* s)
{
    // A FAT opens with the media entry 0xFFFFFFF8, then entry 1 as the end mark.
    return EntryU32(s) == 0xFFFFFFF8 && EntryU32(s + 4) == 0xFFFFFFFF;
}

}

std::optional<VolumeGeometry> FindExFatTable(const std::shared_ptr<Utils::PartReader>& reader,
                                             const VolumeGeometry& layout, uint64_t position, const uint8_t* block,
                                             uint64_t length, bool* searched)
{
    *searched = false;
    const uint64_t cs = layout.clusterSize;
    // The heap must lie at least one sector in, leaving room for a table before it.
    if (cs == 0 || position < layout.dataStart || layout.dataStart < sector)
        return std::nullopt;
    std::optional<Named> bitmap, upcase;
    for (uint64_t at = 0; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        // The first cluster is at bytes 20-23 and the length at 24-31; only the first entry of
        // each type is kept.
        const Named named{EntryU32(e + 20), EntryU64(e + 24)};
        if (e[0] == 0x81 && !bitmap)
            bitmap = named;
        else if (e[0] == 0x82 && !upcase)
            upcase = named;
    }
    if (!bitmap || !upcase || bitmap->length == 0 || upcase->length == 0)
        return std::nullopt;
    *searched = true;
    // Cluster numbers start at 2. With the heap at 1 MiB, cs 32768 and position 1 MiB + 65536, the
    // root is cluster 4.
    const uint64_t root = (position - layout.dataStart) / cs + 2;
    // Guards against underflow when the heap lies less than searchSpan in.
    const uint64_t lowest = layout.dataStart > searchSpan ? layout.dataStart - searchSpan : 0;
    std::vector<uint8_t> bytes(piece, 0);
    // Nearest the heap first: the FAT, or its second copy, before any older one.
    for (uint64_t end = layout.dataStart; end > lowest;) {
        const uint64_t begin = std::max(lowest, end > piece ? end - piece : 0);
        try {
            reader->Read(begin, bytes.data(), static_cast<uint32_t>(end - begin));
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const Exceptions::DiskException& e) {
            VLOG_INFO("exFAT table search: %s", e.what());
            end = begin;
            continue;
        }
        // Scans sectors downward from the piece's end, so the candidate nearest the heap is tried
        // first.
        for (uint64_t at = (end - begin) / sector * sector; at >= sector;) {
            at -= sector;
            if (!BeginsLikeTable(bytes.data() + at))
                continue;
            VolumeGeometry candidate = layout;
            candidate.hasTable = true;
            candidate.tableStart = begin + at;
            // The table is taken to run right up to the heap.
            candidate.tableLength = layout.dataStart - candidate.tableStart;
            candidate.tableCount = 1;
            candidate.source = "layout with the FAT found before its heap";
            ExFATTable table(reader, candidate);
            try {
                if (ChainHolds(table, bitmap->cluster, (bitmap->length + cs - 1) / cs) &&
                    ChainHolds(table, upcase->cluster, (upcase->length + cs - 1) / cs) && ChainHolds(table, root, 0)) {
                    VLOG_INFO("exFAT volume with its heap at %llu reads its chains from the FAT at %llu",
                              static_cast<unsigned long long>(layout.dataStart),
                              static_cast<unsigned long long>(candidate.tableStart));
                    return candidate;
                }
            } catch (const Exceptions::DiskDisconnectedException&) {
                throw;
            } catch (const std::exception& e) {
                VLOG_INFO("exFAT table candidate at %llu: %s", static_cast<unsigned long long>(candidate.tableStart),
                          e.what());
            }
        }
        end = begin;
    }
    return std::nullopt;
}

}
