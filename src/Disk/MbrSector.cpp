/*
 * Tells a disk's first sector apart as either a volume boot sector (FAT, NTFS, exFAT or BitLocker)
 * or a master boot record. IsPlausibleMbr needs both tests to agree: the sector must match no
 * boot-sector test and must carry a sound partition table. MayBeProtectiveMbr is a looser test of
 * the record type bytes and the first record's start.
 */
#include "Disk/MbrSector.h"

#include "Disk/PartitionEntries.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t sectorBytes = 512;
constexpr uint8_t protectiveType = 0xEE;

bool IsPowerOfTwo(uint32_t v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

uint16_t U16(const uint8_t* s, size_t at)
{
    // Little-endian: bytes 00 02 read as 512.
    return static_cast<uint16_t>(s[at] | s[at + 1] << 8);
}

bool ValidSectorSize(const uint8_t* s)
{
    const uint32_t size = U16(s, 11);
    // Only 512, 1024, 2048 and 4096 pass.
    return size >= 512 && size <= 4096 && IsPowerOfTwo(size);
}

bool HasJump(const uint8_t* s)
{
    return (s[0] == 0xEB && s[2] == 0x90) || s[0] == 0xE9;
}

bool IsFatBootSector(const uint8_t* s)
{
    const uint32_t perCluster = s[13];
    // In the FAT BPB these bytes are sectors per cluster (a power of two up to 128), reserved
    // sectors (nonzero) and the number of FATs (1 or 2).
    return HasJump(s) && ValidSectorSize(s) && IsPowerOfTwo(perCluster) && perCluster <= 128 && U16(s, 14) != 0 &&
           s[16] >= 1 && s[16] <= 2;
}

bool IsNtfsBootSector(const uint8_t* s)
{
    return std::memcmp(s + 3, "NTFS    ", 8) == 0 && ValidSectorSize(s);
}

// exFAT keeps no BPB: the bytes where FAT has one are zero.
bool IsExFatBootSector(const uint8_t* s)
{
    return std::memcmp(s + 3, "EXFAT   ", 8) == 0 && std::all_of(s + 11, s + 64, [](uint8_t b) { return b == 0; });
}

bool IsBitLockerBootSector(const uint8_t* s)
{
    return std::memcmp(s + 3, "-FVE-FS-", 8) == 0 && ValidSectorSize(s);
}

}

bool IsVolumeBootSector(const uint8_t* sector)
{
    return IsFatBootSector(sector) || IsNtfsBootSector(sector) || IsExFatBootSector(sector) ||
           IsBitLockerBootSector(sector);
}

bool IsPlausibleMbr(const uint8_t* sector, uint64_t diskSectors)
{
    return !IsVolumeBootSector(sector) && HasPlausibleRecords(sector, diskSectors);
}

bool HasPlausibleRecords(const uint8_t* sector, uint64_t diskSectors)
{
    if (sector[510] != 0x55 || sector[511] != 0xAA)
        return false;
    for (size_t slot = 0; slot < 4; ++slot) {
        const auto r = MbrPartitionEntry::Decode(sector, 0x1BE + 16 * slot);
        // A status byte other than 0x00 or 0x80 in any slot rejects the whole sector.
        if (r.status != 0x00 && r.status != 0x80)
            return false;
        if (r.sectorCount == 0)
            continue;
        if (r.type == 0 || r.firstSector == 0)
            return false;
        // A protective record may claim more than the disk holds (0xFFFFFFFF sectors).
        if (r.type != protectiveType && diskSectors != 0 &&
            (r.firstSector >= diskSectors || r.sectorCount > diskSectors - r.firstSector))
            return false;
    }
    return true;
}

bool MayBeProtectiveMbr(const uint8_t* sector)
{
    if (sector[0x1BE + 4] == protectiveType)
        return true;
    size_t used = 0;
    for (size_t slot = 0; slot < 4; ++slot)
        used += sector[0x1BE + 16 * slot + 4] != 0;
    // Otherwise it is enough for exactly one type byte to be set and for the first record to start
    // at sector 1, so a protective record whose type byte was hit still counts.
    return used == 1 && MbrPartitionEntry::Decode(sector, 0x1BE).firstSector == 1;
}
