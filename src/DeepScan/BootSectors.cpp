#include "DeepScan/BootSectors.h"

#include "DeepScan/Carving/ByteOrder.h"
#include "DeepScan/ExFatHeapCheck.h"
#include "Drive/PartReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// How far into its volume a stray copy of a boot sector is traced back, in sectors.
constexpr uint64_t maxSectorsInto = 15;
// count units of unit bytes; a product past 64 bits (a damaged field) is
// "everything", so the volume runs to the scanned range's end rather than wrapping short.
uint64_t SaturatingBytes(uint64_t count, uint64_t unit)
{
    return unit != 0 && count > UINT64_MAX / unit ? UINT64_MAX : count * unit;
}
}

namespace {
bool SameBytes(Utils::PartReader& reader, uint64_t volumeLength, uint64_t first, uint64_t second, uint64_t length)
{
    if (first > volumeLength || second > volumeLength || length > volumeLength - std::max(first, second))
        return false;
    std::vector<uint8_t> a(length), b(length);
    return reader.Read(first, a.data(), static_cast<uint32_t>(length)) &&
           reader.Read(second, b.data(), static_cast<uint32_t>(length)) && a == b;
}
}

namespace {
// A boot region (twelve sectors) whose last sector repeats the checksum of the eleven before it.
bool ExFatRegionHolds(std::span<const uint8_t> region, uint64_t sectorSize)
{
    const uint32_t checksum = ExFatBootChecksum(region.first(11 * sectorSize));
    for (uint64_t at = 11 * sectorSize; at < 12 * sectorSize; at += 4)
        if (Carving::LE32(region, at) != checksum)
            return false;
    return true;
}

// Whether the exFAT boot sector, read as the volume's from start, puts its
// root where a root lies whose up-case table and bitmap give that very heap
// and cluster size.
bool ExFatRootHoldsFrom(Utils::PartReader& reader, uint64_t volumeLength, uint64_t start, std::span<const uint8_t> boot)
{
    const uint64_t sectorShift = boot[0x6C], clusterShift = boot[0x6D];
    if (sectorShift < 9 || sectorShift > 12 || sectorShift + clusterShift > 25)
        return false;
    const uint64_t clusterSize = uint64_t{1} << (sectorShift + clusterShift);
    const uint64_t heap = SaturatingBytes(Carving::LE32(boot, 0x58), uint64_t{1} << sectorShift);
    const uint64_t rootCluster = Carving::LE32(boot, 0x60);
    if (rootCluster < 2 || heap >= volumeLength || start >= volumeLength - heap ||
        rootCluster - 2 >= (volumeLength - start - heap) / clusterSize)
        return false;
    const uint64_t root = start + heap + (rootCluster - 2) * clusterSize;
    std::vector<uint8_t> block(512);
    if (root + block.size() > volumeLength || !reader.Read(root, block.data(), static_cast<uint32_t>(block.size())))
        return false;
    const auto layout = DeepScan::ExFatHeapOfRoot(reader, volumeLength, root, block);
    return layout && *layout == DeepScan::ClusterLayout{start + heap, clusterSize};
}
}

uint64_t BootSectorVolumeLength(int type, std::span<const uint8_t> block)
{
    if (block.size() < 512)
        return 0;
    switch (type) {
    case 0: { // NTFS: total sectors, plus the backup boot sector past them
        const uint64_t sectors = Carving::LE64(block, 0x28);
        return sectors == UINT64_MAX ? UINT64_MAX : SaturatingBytes(sectors + 1, Carving::LE16(block, 0x0B));
    }
    case 1: {
        const uint64_t sectors = Carving::LE16(block, 0x13) ? Carving::LE16(block, 0x13) : Carving::LE32(block, 0x20);
        return sectors * Carving::LE16(block, 0x0B);
    }
    case 2: {
        const uint64_t shift = block[0x6C];
        return shift >= 9 && shift <= 12 ? SaturatingBytes(Carving::LE64(block, 0x48), uint64_t{1} << shift) : 0;
    }
    default:
        return 0;
    }
}

uint64_t BootSectorBackupOffset(int type, std::span<const uint8_t> block)
{
    if (block.size() < 512)
        return 0;
    switch (type) {
    case 0:
        return SaturatingBytes(Carving::LE64(block, 0x28), Carving::LE16(block, 0x0B));
    case 1: {
        const uint64_t sector = Carving::LE16(block, 0x32);
        return (sector != 0 && sector != 0xFFFF ? sector : 6) * Carving::LE16(block, 0x0B);
    }
    case 2: {
        const uint64_t shift = block[0x6C];
        return shift >= 9 && shift <= 12 ? 12 << shift : 0;
    }
    default:
        return 0;
    }
}

uint32_t ExFatBootChecksum(std::span<const uint8_t> sectors)
{
    uint32_t checksum = 0;
    for (size_t at = 0; at < sectors.size(); ++at)
        if (at != 106 && at != 107 && at != 112) // the volume flags and the percent in use change freely
            checksum = (checksum << 31 | checksum >> 1) + sectors[at];
    return checksum;
}

namespace {
// Whether the backup boot sector at position leads back to start.
bool BackupLeadsBack(Utils::PartReader& reader, uint64_t volumeLength, int type, uint64_t position, uint64_t start,
                     std::span<const uint8_t> block)
{
    const uint64_t offset = position - start;
    switch (type) {
    case 0:
        return BootStructuresHold(reader, volumeLength, 0, start, block);
    case 1: {
        // The FSInfo sector lies at the same place after both boot sectors;
        // where it is damaged, the FATs tell.
        const uint64_t sectorSize = Carving::LE16(block, 0x0B);
        const uint64_t info = Carving::LE16(block, 0x30) * sectorSize;
        uint8_t before[4] = {}, after[4] = {};
        if (info != 0 && info < offset && reader.Read(start + info, before, 4) &&
            reader.Read(position + info, after, 4) && std::memcmp(before, "RRaA", 4) == 0 &&
            std::memcmp(after, "RRaA", 4) == 0)
            return true;
        return BootStructuresHold(reader, volumeLength, 1, start, block) &&
               !BootStructuresHold(reader, volumeLength, 1, position, block);
    }
    case 2: {
        // The backup region holds its checksum, and the main region's other
        // sectors (its checksum sector among them) equal the backup's.
        const uint64_t sectorSize = offset / 12;
        std::vector<uint8_t> region(12 * sectorSize);
        if (position + region.size() > volumeLength ||
            !reader.Read(position, region.data(), static_cast<uint32_t>(region.size())))
            return false;
        if (ExFatRegionHolds(region, sectorSize) &&
            SameBytes(reader, volumeLength, start + sectorSize, position + sectorSize, 11 * sectorSize))
            return true;
        // A main region damaged (zeroed, or changed where the backup's
        // checksum no longer vouches for either): the volume's own root
        // decides, read where the boot sector puts it from either place.
        return ExFatRootHoldsFrom(reader, volumeLength, start, block) &&
               !ExFatRootHoldsFrom(reader, volumeLength, position, block);
    }
    default:
        return false;
    }
}
}

uint64_t VolumeStartOfBoot(Utils::PartReader& reader, uint64_t volumeLength, int type, uint64_t position,
                           std::span<const uint8_t> block)
{
    const uint64_t offset = BootSectorBackupOffset(type, block);
    if (offset != 0 && offset <= position && BackupLeadsBack(reader, volumeLength, type, position, position - offset, block))
        return position - offset;
    if (BootStructuresHold(reader, volumeLength, type, position, block))
        return position;
    // A copy a few sectors into its volume (a clone's boot sector over the
    // FSInfo sector, say): the volume lies where its structures hold.
    const uint64_t sectorSize = Carving::LE16(block, 0x0B) >= 512 ? Carving::LE16(block, 0x0B) : 512;
    const uint64_t most = std::min<uint64_t>(maxSectorsInto, offset / sectorSize > 1 ? offset / sectorSize - 1 : 0);
    for (uint64_t k = 1; k <= most && k * sectorSize <= position; ++k)
        if (BootStructuresHold(reader, volumeLength, type, position - k * sectorSize, block))
            return position - k * sectorSize;
    return position;
}

uint32_t BootSectorSerial(int type, std::span<const uint8_t> block)
{
    if (block.size() < 512)
        return 0;
    return Carving::LE32(block, type == 0 ? 0x48 : type == 1 ? 0x43 : 0x64);
}

bool BootStructuresHold(Utils::PartReader& reader, uint64_t volumeLength, int type, uint64_t start,
                        std::span<const uint8_t> block)
{
    if (block.size() < 512 || start >= volumeLength)
        return false;
    switch (type) {
    case 0: {
        // The $MFT begins where the boot sector puts it.
        const uint64_t sectorsPerCluster = block[0x0D] <= 128 ? block[0x0D] : uint64_t{1} << ((256 - block[0x0D]) % 32);
        const uint64_t mft = SaturatingBytes(Carving::LE64(block, 0x30),
                                             SaturatingBytes(sectorsPerCluster, Carving::LE16(block, 0x0B)));
        uint8_t head[4] = {};
        return mft < volumeLength - start && reader.Read(start + mft, head, sizeof head) &&
               std::memcmp(head, "FILE", 4) == 0;
    }
    case 1: {
        // A FAT copy opens with the boot sector's media entry and an end mark.
        const uint64_t sectorSize = Carving::LE16(block, 0x0B);
        const uint64_t first = SaturatingBytes(Carving::LE16(block, 0x0E), sectorSize);
        const uint64_t length = SaturatingBytes(Carving::LE32(block, 0x24), sectorSize);
        const uint32_t media = 0x0FFFFF00u | block[0x15];
        for (uint64_t copy = 0; copy < std::min<uint64_t>(block[0x10], 2); ++copy) {
            const uint64_t at = first + copy * length;
            std::vector<uint8_t> head(8);
            if (at < volumeLength - start && volumeLength - start - at >= head.size() &&
                reader.Read(start + at, head.data(), static_cast<uint32_t>(head.size())) &&
                (Carving::LE32(head, 0) & 0x0FFFFFFF) == media && (Carving::LE32(head, 4) | 0x0C000000) == 0x0FFFFFFF)
                return true;
        }
        return false;
    }
    case 2:
        return ExFatRootHoldsFrom(reader, volumeLength, start, block);
    default:
        return false;
    }
}
