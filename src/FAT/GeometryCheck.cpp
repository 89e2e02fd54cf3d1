#include "FAT/GeometryCheck.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "FAT/EntryBytes.h"
#include "FAT/ExFATDirectoryBlock.h"
#include "FAT/FAT32DirectoryBlock.h"
#include "Drive/PartReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

static constexpr const char* LogSource = "src/FAT/GeometryCheck";

namespace FAT {

namespace {

// The first bytes of a cluster: enough for a directory's first entries.
constexpr uint64_t rootProbeBytes = 4096;
// The part of the first FAT the cluster-size check follows chains in.
constexpr uint64_t chainProbeBytes = 256 * 1024;
// The root entries whose folders and chains the cluster-size check looks at.
constexpr int maxWitnesses = 16;

bool ReadAt(Utils::PartReader& reader, uint64_t offset, uint8_t* buffer, uint64_t length, std::string& why)
{
    if (offset + length > reader.Size()) {
        why = "offset " + std::to_string(offset) + " lies past the volume";
        return false;
    }
    try {
        reader.Read(offset, buffer, static_cast<uint32_t>(length));
        return true;
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException& e) {
        why = std::string("unreadable: ") + e.what();
        return false;
    }
}

// A FAT's first sector: the media entry, or the end-of-chain mark of entry 1
// (FAT32 may clear its two top flags). One bad entry 0 is not a misplaced FAT.
bool LooksLikeFatStart(const uint8_t* f, bool exfat)
{
    const uint32_t mask = exfat ? 0xFFFFFFFF : 0x0FFFFFFF;
    const uint32_t first = EntryU32(f) & mask;
    const uint32_t second = EntryU32(f + 4) & mask;
    const bool media = (first & (mask & 0xFFFFFF00)) == (mask & 0xFFFFFF00) && (first & 0xFF) >= 0xF0;
    const bool endMark = exfat ? second == 0xFFFFFFFF : (second | 0x0C000000) == 0x0FFFFFFF;
    return media || endMark;
}

// The bytes of a FAT copy read to see past a wiped block at its start.
constexpr uint64_t wipeProbeBytes = 64 * 1024;

// The first bytes of FAT copies one and two; false when too short or unreadable.
bool ReadCopyStarts(Utils::PartReader& reader, const VolumeGeometry& g, uint32_t one, uint32_t two,
                    std::vector<uint8_t>& a, std::vector<uint8_t>& b)
{
    const uint64_t length = std::min<uint64_t>(wipeProbeBytes, g.tableLength) / 512 * 512;
    a.assign(static_cast<size_t>(length), 0);
    b.assign(a.size(), 0);
    std::string ignored;
    return length >= 512 && ReadAt(reader, g.tableStart + one * g.tableLength, a.data(), length, ignored) &&
           ReadAt(reader, g.tableStart + two * g.tableLength, b.data(), length, ignored);
}

// Whether copy wiped begins with a wiped block (as a failing card loses one)
// after which its first sector that is not zero is the same in copy other:
// it is that FAT, damaged, and not a place the boot sector got wrong.
bool WipedCopyOf(Utils::PartReader& reader, const VolumeGeometry& g, uint32_t wiped, uint32_t other)
{
    std::vector<uint8_t> a, b;
    if (!ReadCopyStarts(reader, g, wiped, other, a, b))
        return false;
    for (uint64_t at = 0; at < a.size(); at += 512)
        if (!RestIsZero(a.data() + at, 0, 512))
            return at != 0 && std::equal(a.begin() + at, a.begin() + at + 512, b.begin() + at);
    return false;
}

// Whether copy noisy begins with a sector that is no FAT start after which it
// repeats copy other, not only in zeros: one sector of noise over that copy.
bool NoiseOverStartOf(Utils::PartReader& reader, const VolumeGeometry& g, uint32_t noisy, uint32_t other, bool exfat)
{
    std::vector<uint8_t> a, b;
    return ReadCopyStarts(reader, g, noisy, other, a, b) && !LooksLikeFatStart(a.data(), exfat) &&
           !RestIsZero(b.data(), 512, b.size()) && std::equal(a.begin() + 512, a.end(), b.begin() + 512);
}

// Whether the first FAT copy's first sector is lost while the second begins
// like a FAT where the boot sector puts it: the sector reads as zeros, or as
// something that is no FAT start while the sectors after it repeat the
// second copy's. A wrong FAT size or count moves the later copies, never the
// first alone, so the first still stands where the boot sector puts it.
bool FirstFatSectorLost(Utils::PartReader& reader, const VolumeGeometry& g, bool exfat)
{
    std::vector<uint8_t> a, b;
    if (g.tableCount < 2 || !ReadCopyStarts(reader, g, 0, 1, a, b) || !LooksLikeFatStart(b.data(), exfat))
        return false;
    return RestIsZero(a.data(), 0, 512) ||
           (!LooksLikeFatStart(a.data(), exfat) && std::equal(a.begin() + 512, a.end(), b.begin() + 512));
}

// Every FAT copy lies where the boot sector puts it: it begins like a FAT, or
// it repeats (past its first two entries) a copy that does, or it is such a
// copy whose first block was wiped or lies under noise, or it is the first
// copy and its first sector is lost.
bool FatCopiesHold(Utils::PartReader& reader, const VolumeGeometry& g, bool exfat, std::string& why)
{
    const uint64_t length = std::min<uint64_t>(512, g.tableLength);
    if (length < 8) {
        why = "the FAT is shorter than its first two entries";
        return false;
    }
    const uint32_t copies = std::max<uint32_t>(g.tableCount, 1);
    std::vector<std::vector<uint8_t>> starts(copies, std::vector<uint8_t>(static_cast<size_t>(length), 0));
    std::vector<bool> like(copies, false);
    for (uint32_t copy = 0; copy < copies; ++copy) {
        if (!ReadAt(reader, g.tableStart + copy * g.tableLength, starts[copy].data(), length, why))
            return false;
        like[copy] = LooksLikeFatStart(starts[copy].data(), exfat);
    }
    for (uint32_t copy = 0; copy < copies; ++copy) {
        bool repeats = like[copy];
        for (uint32_t k = 0; k < copies && !repeats; ++k)
            repeats = like[k] && (std::equal(starts[k].begin() + 8, starts[k].end(), starts[copy].begin() + 8) ||
                                  (RestIsZero(starts[copy].data(), 0, length) && WipedCopyOf(reader, g, copy, k)) ||
                                  NoiseOverStartOf(reader, g, copy, k, exfat));
        repeats = repeats || (copy == 0 && copies > 1 && like[1] && FirstFatSectorLost(reader, g, exfat));
        if (!repeats) {
            why = "FAT " + std::to_string(copy + 1) + " does not begin where the boot sector puts it";
            return false;
        }
    }
    return true;
}

// Whether the sectors of a cluster but one read as entries: one sector of
// noise (a bad sector, a stray write) among a folder's entries.
bool HoldsBesideOneSector(const uint8_t* block, uint64_t length)
{
    EntryCount rest;
    int damaged = 0;
    for (uint64_t at = 0; at + 512 <= length; at += 512) {
        const auto count = CountFAT32Entries(block + at, 512);
        if (!count.Holds() && ++damaged > 1)
            return false;
        if (count.Holds()) {
            rest.good += count.good;
            rest.bad += count.bad;
        }
    }
    return damaged == 1 && length >= 1024 && rest.good > 0 && rest.Holds();
}

// Whether the entries before the first end marker read as a folder's, any
// bytes past it being stray: the slots past the marker were never the
// folder's, so damage there costs nothing.
bool HoldsBeforeEndMarker(const uint8_t* block, uint64_t length)
{
    uint64_t end = 0;
    while (end + 32 <= length && (block[end] != 0 || IsZeroedLongNameEntry(block + end)))
        end += 32;
    if (end + 32 > length || RestIsZero(block, end, length))
        return false;
    const auto before = CountFAT32Entries(block, end);
    return before.good > 0 && before.bad == 0;
}

bool ReadsAsFAT32Root(const uint8_t* block, uint64_t length, bool strict, std::string& why)
{
    if (IsFAT32DirectoryStart(block, length)) {
        why = "the root cluster holds a subfolder's \".\" and \"..\"";
        return false;
    }
    const auto count = CountFAT32Entries(block, length);
    // A guessed layout must show entries and nothing else; a boot sector's
    // layout stands with one damaged entry among many, or one damaged sector.
    const bool holds =
        strict ? count.good > 0 && count.bad == 0
               : count.Holds() || HoldsBesideOneSector(block, length) || HoldsBeforeEndMarker(block, length);
    if (!holds)
        why = "the root cluster holds " + std::to_string(count.bad) + " entries that are none, " +
              std::to_string(count.good) + " that are";
    return holds;
}

// The clusters of a chain from first, as the first FAT's start (chain) holds
// them: their number, or 0 when the chain breaks or leaves the part read.
uint64_t ChainLength(const std::vector<uint8_t>& fat, uint64_t first, uint64_t limit, uint64_t most)
{
    uint64_t count = 0;
    for (uint64_t c = first; count <= most;) {
        if (c < 2 || c >= limit || 4 * c + 4 > fat.size())
            return 0;
        ++count;
        const uint32_t next = EntryU32(fat.data() + 4 * c) & 0x0FFFFFFF;
        if (next >= 0x0FFFFFF8)
            return count;
        if (next == c)
            return 0;
        c = next;
    }
    return count;
}

struct Witnesses {
    int agree = 0;
    int disagree = 0;
};

// The cluster size against the volume: a folder in the root begins with a
// "." naming its own cluster, a file's chain counts the clusters its size
// needs.
bool CountWitnesses(Utils::PartReader& reader, const VolumeGeometry& g, const uint8_t* root, uint64_t length,
                    Witnesses& w, std::string& why)
{
    std::vector<uint8_t> fat(static_cast<size_t>(std::min(g.tableLength, chainProbeBytes)), 0);
    if (!ReadAt(reader, g.tableStart, fat.data(), fat.size(), why))
        return false;
    int& agree = w.agree;
    int& disagree = w.disagree;
    for (uint64_t at = 0; at + 32 <= length && agree + disagree < maxWitnesses; at += 32) {
        const uint8_t* e = root + at;
        if (e[0] == 0 && RestIsZero(root, at, length))
            break;
        const uint8_t attribute = e[11];
        if (e[0] == 0 || e[0] == 0xE5 || e[0] == '.' || attribute == 0x0F || (attribute & 0x08) ||
            !LooksLikeDirectoryEntry(e))
            continue;
        const uint64_t cluster = uint64_t{EntryU16(e + 20)} << 16 | EntryU16(e + 26);
        if (cluster < 2 || cluster >= ClusterLimit(g))
            continue;
        if (attribute & 0x10) {
            uint8_t start[64];
            const uint64_t offset = g.dataStart + (cluster - 2) * g.clusterSize;
            if (offset + sizeof start > reader.Size() || !ReadAt(reader, offset, start, sizeof start, why))
                ++disagree;
            else
                ++(IsFAT32DirectoryStartOf(start, sizeof start, cluster) ? agree : disagree);
            continue;
        }
        const uint64_t size = EntryU32(e + 28);
        if (size == 0)
            continue;
        const uint64_t needed = (size + g.clusterSize - 1) / g.clusterSize;
        const uint64_t chain = ChainLength(fat, cluster, ClusterLimit(g), needed);
        if (chain != 0)
            ++(chain == needed ? agree : disagree);
    }
    return true;
}

// Most witnesses must agree, and one alone never rejects: a damaged entry is one witness.
bool ClusterSizeHolds(Utils::PartReader& reader, const VolumeGeometry& g, const uint8_t* root, uint64_t length,
                      std::string& why)
{
    Witnesses w;
    if (!CountWitnesses(reader, g, root, length, w, why))
        return false;
    if (w.disagree > w.agree && w.disagree >= 2) {
        why = "the cluster size of " + std::to_string(g.clusterSize) + " bytes disagrees with " +
              std::to_string(w.disagree) + " of the root's folders and files";
        return false;
    }
    return true;
}

bool ReadClusterProbe(Utils::PartReader& reader, const VolumeGeometry& g, uint64_t cluster, std::vector<uint8_t>& block,
                      std::string& why)
{
    block.assign(static_cast<size_t>(std::min<uint64_t>(g.clusterSize, rootProbeBytes)), 0);
    return ReadAt(reader, g.dataStart + (cluster - 2) * g.clusterSize, block.data(), block.size(), why);
}

bool ReadRootProbe(Utils::PartReader& reader, const VolumeGeometry& g, std::vector<uint8_t>& block, std::string& why)
{
    return ReadClusterProbe(reader, g, g.rootCluster, block, why);
}

// The root clusters after its first looked at when the first does not read as one.
constexpr uint64_t laterRootClusters = 16;

// Whether a cluster of the root after its first, as the first FAT chains
// them (each entry read through mask), has a probe that holds: one damaged
// cluster of the root is what it held, not the volume. block: the last probe
// read. False when none of the first few does.
bool LaterRootClusterHolds(Utils::PartReader& reader, const VolumeGeometry& g, uint32_t mask,
                           bool (*holds)(const std::vector<uint8_t>& block), std::vector<uint8_t>& block)
{
    std::string ignored;
    uint64_t cluster = g.rootCluster;
    for (uint64_t step = 0; step < laterRootClusters; ++step) {
        uint8_t entry[4];
        if (!ReadAt(reader, g.tableStart + 4 * cluster, entry, 4, ignored))
            return false;
        const uint64_t next = EntryU32(entry) & mask;
        if (next < 2 || next >= ClusterLimit(g) || next == g.rootCluster || next == cluster)
            return false;
        cluster = next;
        if (!ReadClusterProbe(reader, g, cluster, block, ignored))
            return false;
        if (holds(block))
            return true;
    }
    return false;
}

// FAT32: a later cluster of the root that holds entries and nothing else (a
// sector of noise over the first costs its entries).
bool LaterRootBlock(Utils::PartReader& reader, const VolumeGeometry& g, std::vector<uint8_t>& block)
{
    return LaterRootClusterHolds(reader, g, 0x0FFFFFFF, [](const std::vector<uint8_t>& probe) {
        std::string ignored;
        return ReadsAsFAT32Root(probe.data(), probe.size(), true, ignored);
    }, block);
}

// Whether every FAT copy ends the root's chain at an end mark within a few
// links, each giving it the same clusters.
bool CopiesAgreeOnRootChain(Utils::PartReader& reader, const VolumeGeometry& g)
{
    std::string ignored;
    std::vector<uint64_t> agreed;
    for (uint32_t copy = 0; copy < std::max<uint32_t>(g.tableCount, 1); ++copy) {
        std::vector<uint64_t> chain{g.rootCluster};
        for (;;) {
            uint8_t entry[4];
            if (chain.size() > laterRootClusters ||
                !ReadAt(reader, g.tableStart + copy * g.tableLength + 4 * chain.back(), entry, 4, ignored))
                return false;
            const uint64_t next = EntryU32(entry) & 0x0FFFFFFF;
            if (next >= 0x0FFFFFF8)
                break;
            if (next < 2 || next >= ClusterLimit(g) || std::find(chain.begin(), chain.end(), next) != chain.end())
                return false;
            chain.push_back(next);
        }
        if (copy == 0)
            agreed = chain;
        else if (chain != agreed)
            return false;
    }
    return true;
}

// Whether both boot sectors give the same layout and root cluster: a wrong
// field in one of them is not what made the root unreadable.
bool BootSectorsAgree(Utils::PartReader& reader, const VolumeGeometry& g)
{
    uint8_t backup[512];
    std::string ignored;
    return ReadAt(reader, 6 * uint64_t{g.sectorSize}, backup, sizeof backup, ignored) &&
           std::equal(reader.bootSector + 11, reader.bootSector + 48, backup + 11);
}

// Whether the root's first cluster, which reads as no root, is damage over a
// layout the volume bears out: the FAT copies hold and agree on the root's
// chain and both boot sectors on where it lies. Zeros are what a misplaced
// data area mostly reads, and a folder's "." and ".." another folder: neither is taken.
bool RootStartIsNoise(Utils::PartReader& reader, const VolumeGeometry& g, const std::vector<uint8_t>& block)
{
    return g.hasTable && !RestIsZero(block.data(), 0, block.size()) &&
           !IsFAT32DirectoryStart(block.data(), block.size()) && BootSectorsAgree(reader, g) &&
           CopiesAgreeOnRootChain(reader, g);
}

// Whether a FAT copy's entry for the root cluster is a link inside the data
// area (of a volume cut short: as its boot sector declares it), an end mark
// or free (a wiped entry): anything else is damage to that copy. Each copy
// is a claim of its own: one whose entry holds is the root's, and the chain
// is taken from the copy that bears it out later.
bool SomeCopyHoldsRoot(Utils::PartReader& reader, const VolumeGeometry& g, std::string& why)
{
    const uint64_t limit = ClusterLimit(g) + g.clustersPastEnd;
    for (uint32_t copy = 0; copy < std::max<uint32_t>(g.tableCount, 1); ++copy) {
        uint8_t entry[4];
        if (!ReadAt(reader, g.tableStart + copy * g.tableLength + 4 * uint64_t{g.rootCluster}, entry, 4, why))
            return false;
        const uint32_t next = EntryU32(entry) & 0x0FFFFFFF;
        if (next != 0x0FFFFFF7 && (next == 0 || next >= 0x0FFFFFF8 || (next >= 2 && next < limit))) {
            if (copy != 0)
                VLOG_INFO("the first FAT's entry for the root cluster %u is damaged; FAT %u holds it", g.rootCluster,
                          copy + 1);
            return true;
        }
    }
    why = "the FAT does not hold the root cluster " + std::to_string(g.rootCluster);
    return false;
}

}

bool FirstFatSectorNoise(Utils::PartReader& reader, const VolumeGeometry& g)
{
    constexpr uint64_t sector = 512;
    constexpr uint64_t ahead = 16; // sectors: a FAT offset some sectors short finds the FAT there
    // A FAT offset some sectors on reads a later sector of the FAT: its start lies within a FAT's length before.
    const uint64_t back = std::min<uint64_t>(g.tableLength, 1024 * 1024) / sector;
    if (!g.hasTable || g.tableLength < 2 * sector)
        return false;
    std::vector<uint8_t> start(sector, 0);
    std::string why;
    if (!ReadAt(reader, g.tableStart, start.data(), sector, why) || RestIsZero(start.data(), 0, sector) ||
        LooksLikeFatStart(start.data(), true))
        return false;
    const uint64_t from = g.tableStart > back * sector ? g.tableStart - back * sector : 0;
    std::vector<uint8_t> near(static_cast<size_t>(g.tableStart + ahead * sector - from), 0);
    if (!ReadAt(reader, from, near.data(), near.size(), why))
        return false;
    for (uint64_t at = 0; at + 8 <= near.size(); at += sector)
        if (EntryU32(near.data() + at) == 0xFFFFFFF8 && EntryU32(near.data() + at + 4) == 0xFFFFFFFF)
            return false;
    return true;
}

bool FirstFatSectorWiped(Utils::PartReader& reader, const VolumeGeometry& g)
{
    std::vector<uint8_t> start(static_cast<size_t>(std::min<uint64_t>(512, g.tableLength)), 0);
    std::string why;
    return g.hasTable && !start.empty() && ReadAt(reader, g.tableStart, start.data(), start.size(), why) &&
           RestIsZero(start.data(), 0, start.size());
}

VolumeGeometry WithSoundFat(Utils::PartReader& reader, const VolumeGeometry& g)
{
    VolumeGeometry sound = g;
    if (!g.hasTable || !FirstFatSectorLost(reader, g, false))
        return sound;
    sound.tableStart += g.tableLength;
    sound.tableCount = g.tableCount - 1;
    return sound;
}

bool FAT32GeometryHolds(Utils::PartReader& reader, VolumeGeometry& geometry, std::string& why)
{
    geometry.rootStartLost.reset();
    if (geometry.hasTable && !FatCopiesHold(reader, geometry, false, why))
        return false;
    const VolumeGeometry g = WithSoundFat(reader, geometry);
    if (g.hasTable && !SomeCopyHoldsRoot(reader, g, why))
        return false;
    std::vector<uint8_t> block;
    if (!ReadRootProbe(reader, g, block, why))
        return false;
    bool startLost = false;
    if (!ReadsAsFAT32Root(block.data(), block.size(), !g.hasTable, why)) {
        // The walk reads into a buffer of its own: where no later cluster holds, the first is what is judged.
        if (std::vector<uint8_t> later; g.hasTable && LaterRootBlock(reader, g, later)) {
            block = std::move(later);
            VLOG_INFO("the root cluster %u does not read as a folder (%s); a later cluster of the root does",
                      g.rootCluster, why.c_str());
        } else if (RootStartIsNoise(reader, g, block)) {
            VLOG_INFO("the root cluster %u does not read as a folder (%s); the FATs and boot sectors agree on it: "
                      "its entries are lost",
                      g.rootCluster, why.c_str());
            startLost = true;
        } else {
            return false;
        }
    }
    if (!g.hasTable)
        return true;
    if (!ClusterSizeHolds(reader, g, block.data(), block.size(), why))
        return false;
    geometry.rootStartLost = startLost;
    return true;
}

bool FAT32RootStartLost(Utils::PartReader& reader, const VolumeGeometry& g)
{
    if (g.rootStartLost)
        return *g.rootStartLost;
    std::vector<uint8_t> block, later;
    std::string why;
    return g.hasTable && ReadRootProbe(reader, g, block, why) &&
           !ReadsAsFAT32Root(block.data(), block.size(), false, why) && !LaterRootBlock(reader, g, later);
}

bool FAT32ClusterSizeConfirmed(Utils::PartReader& reader, VolumeGeometry& g, std::string& why)
{
    if (!g.hasTable || !FAT32GeometryHolds(reader, g, why))
        return false;
    std::vector<uint8_t> block;
    Witnesses w;
    if (!ReadRootProbe(reader, g, block, why) || !CountWitnesses(reader, g, block.data(), block.size(), w, why))
        return false;
    if (w.agree < 2 || w.disagree != 0) {
        why = "the root's folders and files do not bear out a cluster size of " + std::to_string(g.clusterSize);
        return false;
    }
    return true;
}

namespace {

// The root's up-case table lies where the heap puts it, holding the checksum
// its entry gives; else the allocation bitmap there marks the root in use.
bool HeapBorneOut(Utils::PartReader& reader, const VolumeGeometry& g, const std::vector<uint8_t>& root,
                  std::string& why)
{
    auto place = [&](uint64_t cluster) { return g.dataStart + (cluster - 2) * g.clusterSize; };
    for (size_t at = 0; at + 32 <= root.size(); at += 32) {
        const uint8_t* e = root.data() + at;
        const uint64_t first = EntryU32(e + 20);
        const uint64_t length = EntryU64(e + 24);
        if (first < 2 || first >= ClusterLimit(g))
            continue;
        if (e[0] == 0x82 && length != 0 && length <= 2 * 65536) {
            std::vector<uint8_t> table(static_cast<size_t>(length), 0);
            if (!ReadAt(reader, place(first), table.data(), length, why))
                return false;
            uint32_t sum = 0;
            for (const uint8_t byte : table)
                sum = (sum << 31 | sum >> 1) + byte;
            if (sum != EntryU32(e + 4))
                why = "the up-case table is not where the heap offset puts it";
            return sum == EntryU32(e + 4);
        }
    }
    for (size_t at = 0; at + 32 <= root.size(); at += 32) {
        const uint8_t* e = root.data() + at;
        const uint64_t first = EntryU32(e + 20);
        const uint64_t bit = uint64_t{g.rootCluster} - 2;
        if (e[0] != 0x81 || first < 2 || first >= ClusterLimit(g) || bit / 8 >= EntryU64(e + 24))
            continue;
        uint8_t byte = 0;
        if (!ReadAt(reader, place(first) + bit / 8, &byte, 1, why))
            return false;
        if (!(byte >> (bit % 8) & 1))
            why = "the allocation bitmap the heap offset gives does not mark the root in use";
        return (byte >> (bit % 8) & 1) != 0;
    }
    why = "the root holds neither an up-case table nor a bitmap entry to check the heap offset by";
    return false;
}

// A boot region whose checksum holds and whose boot sector gives this layout.
bool BootRegionVouches(Utils::PartReader& reader, const VolumeGeometry& g)
{
    for (const uint64_t first : {0, 12}) {
        uint8_t sector[512];
        VolumeGeometry parsed;
        std::string ignored;
        if (ExFATBootRegionHolds(reader, first) &&
            ReadAt(reader, first * g.sectorSize, sector, sizeof sector, ignored) &&
            ParseExFATBootSector(sector, reader.Size(), parsed) && parsed.tableStart == g.tableStart &&
            parsed.dataStart == g.dataStart && parsed.clusterSize == g.clusterSize &&
            parsed.rootCluster == g.rootCluster && parsed.clusterCount == g.clusterCount)
            return true;
    }
    return false;
}

// A cluster of the root after its first that holds entries and nothing
// else, one set's checksum among them: the root's first cluster lost (moved,
// overwritten) costs the entries it held, not the volume.
bool ExFATLaterRootHolds(Utils::PartReader& reader, const VolumeGeometry& g)
{
    std::vector<uint8_t> block;
    return LaterRootClusterHolds(reader, g, 0xFFFFFFFF, [](const std::vector<uint8_t>& probe) {
        const auto count = CountExFATEntries(probe.data(), probe.size());
        return count.good > 0 && count.bad == 0 && count.sets > 0;
    }, block);
}

}

bool ExFATGeometryHolds(Utils::PartReader& reader, const VolumeGeometry& g, std::string& why)
{
    // Only the first FAT is read; a second that is not there makes the count a
    // damaged field. Its first sector wiped: the root must show its bitmap and
    // up-case table, as a guess must.
    bool suspect = g.fieldsDamaged;
    bool tableWiped = false;
    bool noise = false; // its first sector is lost under other bytes: the heap must bear the boot sector out
    if (g.hasTable) {
        VolumeGeometry first = g;
        first.tableCount = 1;
        tableWiped = !FatCopiesHold(reader, first, true, why);
        noise = tableWiped && !FirstFatSectorWiped(reader, first);
        if (noise && !FirstFatSectorNoise(reader, first))
            return false;
        std::string second;
        suspect = suspect || (g.tableCount > 1 && !FatCopiesHold(reader, g, true, second));
    }
    std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(g.clusterSize, rootProbeBytes)), 0);
    const uint64_t root = g.dataStart + (uint64_t{g.rootCluster} - 2) * g.clusterSize;
    if (!ReadAt(reader, root, block.data(), block.size(), why))
        return false;
    bool bitmap = false;
    bool upcase = false;
    bool own = false; // any entry only a root holds: label, bitmap, up-case table
    for (size_t at = 0; at + 32 <= block.size(); at += 32) {
        const uint8_t* e = block.data() + at;
        const uint64_t first = EntryU32(e + 20);
        const uint64_t length = EntryU64(e + 24);
        const bool inHeap = first >= 2 && first < ClusterLimit(g);
        own = own || e[0] == 0x81 || e[0] == 0x82 || e[0] == 0x83 || (e[0] == 0x03 && RestIsZero(e, 1, 32));
        if (e[0] == 0x81 && inHeap && length >= (g.clusterCount + 7) / 8)
            bitmap = true;
        else if (e[0] == 0x82 && inHeap && length != 0 && length <= 2 * 65536)
            upcase = true;
    }
    const auto count = CountExFATEntries(block.data(), block.size());
    if (!g.hasTable || tableWiped) {
        // A guessed layout must show both, in a cluster of entries.
        if (!bitmap || !upcase || !count.Holds()) {
            why = !count.Holds() ? std::string("the root cluster holds no directory")
                                 : std::string("the root cluster holds no ") +
                                       (bitmap ? "up-case table" : "allocation bitmap") + " entry";
            return false;
        }
        return !(suspect || noise) || HeapBorneOut(reader, g, block, why);
    }
    // The bitmap and the up-case table are not needed to list files: a root
    // that holds its own entries (one of them may be damaged) stands.
    if (!own || !count.Holds()) {
        why = own ? "the root cluster holds " + std::to_string(count.bad) + " entries that are none"
                  : std::string("the root cluster holds no label, bitmap or up-case entry");
        if (suspect || !BootRegionVouches(reader, g) || !ExFATLaterRootHolds(reader, g))
            return false;
        VLOG_INFO("the exFAT root cluster %u does not read as a folder (%s); a later cluster of the root does",
                  g.rootCluster, why.c_str());
        return true;
    }
    return !suspect || HeapBorneOut(reader, g, block, why);
}

}
