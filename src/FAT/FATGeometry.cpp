/*
 * Works out the layout of a FAT32 or exFAT volume: where its tables and data area lie, its sector
 * and cluster sizes, its cluster count and root cluster. The primary boot sector is parsed first,
 * then a backup copy at each sector size it could be written with; each parsed candidate must also
 * pass the caller-supplied holds check before it is taken. Every candidate that fails adds its
 * reason to one rejection string. For FAT32 a second try varies only the cluster size. When
 * nothing holds, or the caller gives hints, the geometry is guessed from the volume length. If
 * that guess is also checked and fails, the reasons are kept in failure.
 */
#include "FAT/FATGeometry.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "Disk/DiskBytes.h"
#include "FAT/GeometryCheck.h"
#include "Drive/PartReader.h"

#include <cstring>
#include <vector>

static constexpr const char* LogSource = "src/FAT/FATGeometry";

namespace FAT {

namespace {

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;
constexpr uint64_t GiB = 1024 * MiB;

bool IsPowerOfTwo(uint64_t v)
{
    // Clearing the lowest set bit leaves zero only for powers of two, e.g. 4096 & 4095 == 0. Zero
    // is excluded on its own because 0 & (0 - 1) is also 0.
    return v != 0 && (v & (v - 1)) == 0;
}

bool HasSignature(const uint8_t* s)
{
    return DiskBytes::U16(s, 512, 510) == 0xAA55;
}

// FAT and data area must lie inside the volume when its length is known.
bool AreasFit(const VolumeGeometry& g, uint64_t volumeLength)
{
    // The table copies must all end at or before the data area, e.g. tables at 16384, 1 MiB each,
    // two copies: data may start no earlier than 16384 + 2 MiB. A volume length of 0 means
    // unknown, and then only the table test applies.
    const uint64_t tablesEnd = g.tableStart + g.tableLength * g.tableCount;
    if (g.tableLength == 0 || tablesEnd > g.dataStart)
        return false;
    return volumeLength == 0 || g.dataStart + g.clusterSize <= volumeLength;
}

uint64_t DataClusters(const VolumeGeometry& g, uint64_t declaredBytes, uint64_t volumeLength)
{
    // A declared size of 0, or one past the known volume length, is replaced by the volume length.
    // If both are 0 the result is 0 clusters.
    uint64_t end = declaredBytes;
    if (volumeLength != 0 && (end == 0 || end > volumeLength))
        end = volumeLength;
    // e.g. end 1 GiB, data at 4 MiB, 4096-byte clusters: (1073741824 - 4194304) / 4096 = 261120
    // clusters.
    const uint64_t byArea = end > g.dataStart ? (end - g.dataStart) / g.clusterSize : 0;
    return byArea;
}

// The fields only a FAT32 boot sector has so: no root-entry count, no 16-bit
// sizes, the extended boot signature. Its type text is a label for old
// readers and may be damaged alone.
bool HasFAT32Fields(const uint8_t* s)
{
    return DiskBytes::U16(s, 512, 17) == 0 && DiskBytes::U16(s, 512, 19) == 0 && DiskBytes::U16(s, 512, 22) == 0 &&
           s[66] == 0x29;
}

// "EXFAT   " with at most one byte damaged, and the 53 bytes that must be zero so.
bool HasExFATName(const uint8_t* s)
{
    // Counts the bytes of the name that differ from the expected text. An exact name is enough on
    // its own.
    int differ = 0;
    for (int i = 0; i < 8; ++i)
        differ += s[3 + i] != static_cast<uint8_t>("EXFAT   "[i]);
    if (differ == 0)
        return true;
    // A name off by one byte is accepted only if bytes 11 to 63 are all zero. Two or more
    // differing bytes are always rejected.
    for (int i = 11; i < 64; ++i)
        if (s[i] != 0)
            return false;
    return differ == 1;
}

}

bool ParseFAT32BootSector(const uint8_t* s, uint64_t volumeLength, VolumeGeometry& g)
{
    // Either the type text or the FAT32-only fields will do, but the 0xAA55 signature is always
    // required.
    if ((std::memcmp(s + 82, "FAT32   ", 8) != 0 && !HasFAT32Fields(s)) || !HasSignature(s))
        return false;
    // BitLocker keeps "FAT32   " at 82 for old readers; its OEM name tells.
    if (std::memcmp(s + 3, "-FVE-FS-", 8) == 0)
        return false;
    const uint32_t sector = DiskBytes::U16(s, 512, 11);
    const uint32_t perCluster = s[13];
    const uint32_t reserved = DiskBytes::U16(s, 512, 14);
    const uint32_t fats = s[16];
    const uint64_t totalSectors = DiskBytes::U32(s, 512, 32);
    const uint64_t fatSectors = DiskBytes::U32(s, 512, 36);
    // The FAT32 sector size must be a power of two from 512 to 4096. A cluster must be a power of
    // two from 1 to 128 sectors, so 0 fails.
    if (sector < 512 || sector > 4096 || !IsPowerOfTwo(sector))
        return false;
    if (!IsPowerOfTwo(perCluster) || perCluster > 128)
        return false;
    if (reserved == 0 || fats == 0 || fats > 4 || fatSectors == 0)
        return false;
    VolumeGeometry out;
    out.fromBootSector = true;
    out.hasTable = true;
    out.sectorSize = sector;
    out.clusterSize = sector * perCluster;
    // e.g. 32 reserved sectors of 512 bytes put the first FAT at byte 16384.
    out.tableStart = uint64_t{reserved} * sector;
    out.tableLength = fatSectors * sector;
    out.tableCount = fats;
    out.dataStart = out.tableStart + out.tableLength * fats;
    out.rootCluster = DiskBytes::U32(s, 512, 44);
    out.serial = DiskBytes::U32(s, 512, 67);
    out.volumeLength = volumeLength;
    if (!AreasFit(out, volumeLength))
        return false;
    // The declared total is cut to the volume length when that length is known.
    out.clusterCount = DataClusters(out, totalSectors * sector, volumeLength);
    // The FAT cannot describe more clusters than it has entries for.
    const uint64_t entries = out.tableLength / 4 > 2 ? out.tableLength / 4 - 2 : 0;
    out.clusterCount = std::min<uint64_t>(out.clusterCount, entries);
    // This is the same count without the volume-length cut. What the boot sector declares beyond
    // the readable volume becomes clustersPastEnd, e.g. 300000 declared against 261120 readable
    // gives 38880.
    const uint64_t declared = std::min<uint64_t>(DataClusters(out, totalSectors * sector, 0), entries);
    out.clustersPastEnd = declared > out.clusterCount ? declared - out.clusterCount : 0;
    if (out.clusterCount == 0 || out.rootCluster < 2 || out.rootCluster >= ClusterLimit(out))
        return false;
    g = out;
    return true;
}

bool ParseExFATBootSector(const uint8_t* s, uint64_t volumeLength, VolumeGeometry& g)
{
    if (!HasExFATName(s) || !HasSignature(s))
        return false;
    const uint32_t sectorShift = s[108];
    const uint32_t clusterShift = s[109];
    // Sectors of 512-4096 bytes, clusters of at most 32 MiB.
    if (sectorShift < 9 || sectorShift > 12 || sectorShift + clusterShift > 25)
        return false;
    const uint64_t sector = uint64_t{1} << sectorShift;
    const uint32_t fats = s[110];
    VolumeGeometry out;
    out.fromBootSector = true;
    out.hasTable = true;
    out.sectorSize = static_cast<uint32_t>(sector);
    out.clusterSize = static_cast<uint32_t>(sector << clusterShift);
    // exFAT gives these offsets and lengths in sectors, so each is multiplied by the sector size.
    out.tableStart = uint64_t{DiskBytes::U32(s, 512, 80)} * sector;
    out.tableLength = uint64_t{DiskBytes::U32(s, 512, 84)} * sector;
    // Only the first FAT is read. A count other than 1 or 2, or a second FAT
    // that cannot fit before the heap, is a damaged field: the heap's place
    // comes from its own field, checked harder against the root.
    out.tableCount = fats == 2 ? 2 : 1;
    out.dataStart = uint64_t{DiskBytes::U32(s, 512, 88)} * sector;
    out.rootCluster = DiskBytes::U32(s, 512, 96);
    out.serial = DiskBytes::U32(s, 512, 100);
    out.volumeLength = volumeLength;
    out.fieldsDamaged = fats != 1 && fats != 2;
    if (out.tableStart == 0)
        return false;
    // If two FATs do not fit before the heap, the count drops to one and the fields are marked
    // damaged. The fit is then checked again with one table.
    if (fats == 2 && !AreasFit(out, volumeLength)) {
        out.tableCount = 1;
        out.fieldsDamaged = true;
    }
    if (!AreasFit(out, volumeLength))
        return false;
    const uint64_t declared = DiskBytes::U32(s, 512, 92);
    // The count comes from the volume length. The declared count is used instead when the volume
    // length is unknown or the declared count is smaller. Either way it is capped by the FAT's
    // entries.
    uint64_t clusters = DataClusters(out, 0, volumeLength);
    if (volumeLength == 0 || declared < clusters)
        clusters = declared;
    clusters = std::min<uint64_t>(clusters, out.tableLength / 4 > 2 ? out.tableLength / 4 - 2 : 0);
    out.clusterCount = clusters;
    if (out.clusterCount == 0 || out.rootCluster < 2 || out.rootCluster >= ClusterLimit(out))
        return false;
    g = out;
    return true;
}

uint64_t GuessFAT32DataStart(uint64_t L)
{
    // The result steps up and down with the length, e.g. 6 GiB gives 16 MiB, 10 GiB gives 12 MiB
    // and anything over 31 GiB gives 12 MiB.
    if (L <= 1 * GiB)
        return 4 * MiB;
    if (L <= 3 * GiB)
        return 8 * MiB;
    if (L <= 5 * GiB)
        return 12 * MiB;
    if (L <= 7 * GiB)
        return 16 * MiB;
    if (L <= 11 * GiB)
        return 12 * MiB;
    if (L <= 15 * GiB)
        return 16 * MiB;
    if (L <= 23 * GiB)
        return 12 * MiB;
    if (L <= 31 * GiB)
        return 16 * MiB;
    return 12 * MiB;
}

bool ExFATBootRegionHolds(Utils::PartReader& reader, uint64_t first)
{
    uint8_t boot[512];
    const uint64_t length = reader.Size();
    try {
        // Each sector size is tried in turn. The region is 12 sectors starting at sector first,
        // and the first size whose shift byte matches decides the answer.
        for (uint64_t size = 512; size <= 4096; size *= 2) {
            const uint64_t at = first * size;
            // A region past the end returns false at once, since every larger size would reach
            // even further.
            if (at + 12 * size > length)
                return false;
            reader.Read(at, boot, sizeof boot);
            // A damaged shift field is any byte: only 9-12 name a sector size.
            if (boot[108] < 9 || boot[108] > 12 || (uint64_t{1} << boot[108]) != size)
                continue;
            std::vector<uint8_t> region(static_cast<size_t>(12 * size), 0);
            reader.Read(at, region.data(), static_cast<uint32_t>(region.size()));
            uint32_t sum = 0;
            // This is exFAT's rotating boot checksum over the first 11 sectors. Bytes 106, 107 and
            // 112 are left out, and the sum is compared with the first 32-bit value of sector 11.
            for (uint64_t i = 0; i < 11 * size; ++i)
                if (i != 106 && i != 107 && i != 112)
                    sum = ((sum & 1) ? 0x80000000u : 0) + (sum >> 1) + region[i];
            return DiskBytes::U32(region.data(), region.size(), 11 * size) == sum;
        }
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException&) {
    }
    return false;
}

namespace {

using Parser = bool (*)(const uint8_t*, uint64_t, VolumeGeometry&);

// The primary sector the reader copied, then the backup at backupSector for
// each sector size the backup's own geometry may claim (backupFirst: the
// other way round); the first whose geometry holds. What did not hold goes to
// rejected.
template <typename Check>
bool FindBootSector(Utils::PartReader& reader, Parser parse, Check holds, uint32_t backupSector, VolumeGeometry& g,
                    std::string& rejected, bool backupFirst = false)
{
    const uint64_t length = reader.Size();
    // A candidate that passes holds is stored in g with its source. One that fails is logged and
    // its reason added to rejected, separated by "; ".
    auto accept = [&](VolumeGeometry& candidate, const std::string& source) {
        std::string why;
        if (holds(reader, candidate, why)) {
            candidate.source = source;
            g = candidate;
            return true;
        }
        VLOG_ERROR("geometry of the %s does not hold: %s", source.c_str(), why.c_str());
        rejected += (rejected.empty() ? "" : "; ") + source + ": " + why;
        return false;
    };
    VolumeGeometry candidate;
    const auto primary = [&] { return parse(reader.bootSector, length, candidate) && accept(candidate, "primary boot sector"); };
    if (!backupFirst && primary())
        return true;
    uint8_t sector[512];
    // The backup sits at backupSector times an assumed sector size, e.g. FAT32 sector 6 at 512
    // bytes is offset 3072. It is taken only if its own parsed sector size equals the size
    // assumed, so the offset agrees with it.
    for (uint32_t size = 512; size <= 4096; size *= 2) {
        const uint64_t at = uint64_t{backupSector} * size;
        // Larger sizes only move the backup further out, so the loop stops at the volume's end.
        if (at + 512 > length)
            break;
        try {
            reader.Read(at, sector, 512);
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const Exceptions::DiskException& e) {
            VLOG_ERROR("backup boot sector at %llu unreadable: %s", static_cast<unsigned long long>(at), e.what());
            continue;
        }
        if (parse(sector, length, candidate) && candidate.sectorSize == size &&
            accept(candidate, "backup boot sector at sector " + std::to_string(backupSector)))
            return true;
    }
    // With backupFirst, the primary is tried only after every backup; otherwise reaching here
    // means failure.
    return backupFirst && primary();
}

void ApplyHints(VolumeGeometry& g, uint32_t clusterSizeHint, uint64_t dataStartHint)
{
    // A cluster-size hint overrides the boot values and sets 512-byte sectors. A data-start hint
    // marks the geometry as having no known table.
    if (clusterSizeHint != 0) {
        g.clusterSize = clusterSizeHint;
        g.sectorSize = 512;
    }
    if (dataStartHint != 0) {
        // A volume found without a boot sector: its table's place is unknown.
        g.dataStart = dataStartHint;
        g.hasTable = false;
        g.fromBootSector = false;
        g.source = "layout";
    }
    // The cluster count is always recomputed from the whole volume past the data start, ignoring
    // any declared count.
    g.clusterCount = g.volumeLength > g.dataStart && g.clusterSize ? (g.volumeLength - g.dataStart) / g.clusterSize : 0;
}

// A volume with a boot sector none of whose geometries held: the guess is
// taken when it holds, else the volume's structures cannot be read.
template <typename Check>
void CheckGuess(Utils::PartReader& reader, Check holds, const std::string& rejected, VolumeGeometry& g)
{
    // An empty rejection string means no candidate ever reached the holds check, and then the
    // guess is kept unchecked.
    if (rejected.empty())
        return;
    std::string why;
    if (holds(reader, g, why))
        return;
    g.failure = rejected + "; guess: " + why;
    VLOG_ERROR("no geometry holds: %s", g.failure.c_str());
}

// Both boot sectors may carry one wrong cluster size (their other fields
// holding): the size the volume's own folders and files bear out.
bool FindFAT32ClusterSize(Utils::PartReader& reader, VolumeGeometry& g)
{
    uint8_t sectors[2][512];
    std::memcpy(sectors[0], reader.bootSector, 512);
    const uint64_t sector = DiskBytes::U16(reader.bootSector, 512, 11);
    // The backup is read at sector 6, using the stated sector size only if that size is valid and
    // 512 otherwise. If the read fails, the primary is tried twice.
    const uint64_t backup = 6 * (sector >= 512 && sector <= 4096 && IsPowerOfTwo(sector) ? sector : 512);
    try {
        if (backup + 512 > reader.Size())
            return false;
        reader.Read(backup, sectors[1], 512);
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException&) {
        std::memcpy(sectors[1], sectors[0], 512);
    }
    for (const auto& sector : sectors) {
        uint8_t copy[512];
        std::memcpy(copy, sector, 512);
        for (uint32_t perCluster = 1; perCluster <= 128; perCluster *= 2) {
            copy[13] = static_cast<uint8_t>(perCluster);
            VolumeGeometry candidate;
            std::string why;
            // The stated per-cluster value is skipped because that geometry already failed. The
            // first other power of two that parses and is confirmed by the volume wins, taking the
            // primary before the backup.
            if (perCluster == sector[13] || !ParseFAT32BootSector(copy, reader.Size(), candidate) ||
                !FAT32ClusterSizeConfirmed(reader, candidate, why))
                continue;
            VLOG_ERROR("the boot sector says %u sectors a cluster; the volume's folders and files say %u",
                       static_cast<unsigned>(sector[13]), perCluster);
            candidate.source = "boot sector with the cluster size the volume bears out";
            g = candidate;
            return true;
        }
    }
    return false;
}

void LogGeometry(const VolumeGeometry& g, const char* fileSystem)
{
    VLOG_INFO("%s geometry from %s: sector %u, cluster %u, FAT at %llu (%llu bytes x %u), data at %llu, %llu clusters",
              fileSystem, g.source.c_str(), g.sectorSize, g.clusterSize, static_cast<unsigned long long>(g.tableStart),
              static_cast<unsigned long long>(g.tableLength), g.tableCount,
              static_cast<unsigned long long>(g.dataStart), static_cast<unsigned long long>(g.clusterCount));
}

}

VolumeGeometry ReadFAT32Geometry(Utils::PartReader& reader, uint32_t clusterSizeHint, uint64_t dataStartHint)
{
    VolumeGeometry g;
    const uint64_t L = reader.Size();
    std::string rejected;
    if (clusterSizeHint == 0 && dataStartHint == 0 &&
        (FindBootSector(reader, ParseFAT32BootSector, FAT32GeometryHolds, 6, g, rejected) ||
         (!rejected.empty() && FindFAT32ClusterSize(reader, g)))) {
        // When WithSoundFat gives a table at a different place, that result replaces g.
        if (const VolumeGeometry sound = WithSoundFat(reader, g); sound.tableStart != g.tableStart) {
            g = sound;
            g.source += ", its first FAT's first sector lost: FAT from the second copy";
        }
        LogGeometry(g, "FAT32");
        return g;
    }
    g = VolumeGeometry{};
    g.volumeLength = L;
    g.source = "guess";
    // e.g. a 10 GiB volume is guessed at 8192-byte clusters with data at 12 MiB.
    g.clusterSize = L < 8 * GiB ? 4096 : L < 16 * GiB ? 8192 : L < 32 * GiB ? 16384 : 32768;
    g.dataStart = GuessFAT32DataStart(L);
    g.rootCluster = 2;
    g.tableCount = 2;
    // With any hint the boot-sector path is skipped and rejected stays empty, so CheckGuess leaves
    // the hinted layout unchecked.
    ApplyHints(g, clusterSizeHint, dataStartHint);
    CheckGuess(reader, FAT32GeometryHolds, rejected, g);
    LogGeometry(g, "FAT32");
    return g;
}

VolumeGeometry ReadExFATGeometry(Utils::PartReader& reader, uint32_t clusterSizeHint, uint64_t dataStartHint)
{
    VolumeGeometry g;
    const uint64_t L = reader.Size();
    std::string rejected;
    // A main region that fails its checksum where the backup's holds is tried after it.
    const bool backupFirst = clusterSizeHint == 0 && dataStartHint == 0 && !ExFATBootRegionHolds(reader, 0) &&
                             ExFATBootRegionHolds(reader, 12);
    if (clusterSizeHint == 0 && dataStartHint == 0 &&
        FindBootSector(reader, ParseExFATBootSector, ExFATGeometryHolds, 12, g, rejected, backupFirst)) {
        if (FirstFatSectorNoise(reader, g)) {
            // When FirstFatSectorNoise finds the first FAT sector is noise, its 512 bytes are
            // recorded as lost.
            g.tableLostBytes = 512;
            VLOG_INFO("exFAT FAT's first sector is noise; its entries read as free");
        }
        LogGeometry(g, "exFAT");
        return g;
    }
    g = VolumeGeometry{};
    g.volumeLength = L;
    g.source = "guess";
    g.clusterSize = L < 512 * GiB ? 131072 : 262144;
    // L >> 35 counts whole 32 GiB units, e.g. a 100 GiB volume gives (3 + 2) MiB = 5 MiB.
    g.dataStart = ((L >> 35) + 2) * MiB;
    g.rootCluster = 2;
    g.tableCount = 1;
    ApplyHints(g, clusterSizeHint, dataStartHint);
    if (clusterSizeHint != 0 && dataStartHint == 0) {
        // A layout whose heap begins where the scanned range does (a partition entry at the heap).
        ApplyHints(g, clusterSizeHint, 1);
        g.dataStart = 0;
        g.clusterCount = g.clusterSize ? g.volumeLength / g.clusterSize : 0;
    }
    CheckGuess(reader, ExFATGeometryHolds, rejected, g);
    LogGeometry(g, "exFAT");
    return g;
}

}
