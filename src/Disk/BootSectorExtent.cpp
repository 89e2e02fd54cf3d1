/*
 * Reads a volume's boot sector to give the volume's length, how far after it its copy lies,
 * whether another sector repeats it, and whether its FAT opens where the sector puts it. Each
 * function tells NTFS, exFAT and FAT apart by the 8-byte name at offset 3 and reads that type's
 * fields. An unusable sector size makes the length and copy distance 0.
 */
#include "Disk/BootSectorExtent.h"

#include "Disk/DiskBytes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t sectorBytes = 512;

bool Named(const uint8_t* s, const char* name)
{
    return std::memcmp(s + 3, name, 8) == 0;
}

uint64_t SectorSize(const uint8_t* s)
{
    if (Named(s, "EXFAT   "))
        return s[0x6C] >= 9 && s[0x6C] <= 12 ? uint64_t{1} << s[0x6C] : 0;
    const uint64_t size = DiskBytes::U16(s, sectorBytes, 0x0B);
    return size >= 512 && size <= 4096 && (size & (size - 1)) == 0 ? size : 0;
}

bool Saturates(uint64_t count, uint64_t unit)
{
    // True when count times unit would overflow 64 bits.
    return unit != 0 && count > UINT64_MAX / unit;
}

}

uint64_t BootSectorVolumeBytes(const uint8_t* s)
{
    const uint64_t sector = SectorSize(s);
    uint64_t sectors = 0;
    if (Named(s, "-FVE-FS-"))
        return 0; // BitLocker's header tells nothing of the volume's length
    if (Named(s, "NTFS    "))
        sectors = DiskBytes::U64(s, sectorBytes, 0x28) + 1;
    else if (Named(s, "EXFAT   "))
        sectors = DiskBytes::U64(s, sectorBytes, 0x48);
    else
        sectors = DiskBytes::U16(s, sectorBytes, 0x13) ? DiskBytes::U16(s, sectorBytes, 0x13)
                                                       : DiskBytes::U32(s, sectorBytes, 0x20);
    // 0 also when the product would wrap, not a wrapped length.
    return sector == 0 || sectors == 0 || Saturates(sectors, sector) ? 0 : sectors * sector;
}

uint64_t BootSectorCopyDistance(const uint8_t* s)
{
    const uint64_t sector = SectorSize(s);
    if (Named(s, "NTFS    "))
        return 0;
    if (Named(s, "EXFAT   "))
        return 12 * sector;
    const uint64_t backup = DiskBytes::U16(s, sectorBytes, 0x32);
    // 0 or 0xFFFF at 0x32 names no backup sector, so sector 6 is taken: 6 × 512 = 3072 bytes.
    return (backup != 0 && backup != 0xFFFF ? backup : 6) * sector;
}

bool SameBootSector(const uint8_t* s, const uint8_t* copy)
{
    // For exFAT, bytes 106 and 107 (volume flags) and 112 (percent in use) may differ between the
    // two sectors.
    for (size_t i = 0; i < sectorBytes; ++i)
        if (s[i] != copy[i] && !(Named(s, "EXFAT   ") && (i == 106 || i == 107 || i == 112)))
            return false;
    return true;
}

bool FatOpensWhereItSays(const uint8_t* s, const std::function<bool(uint64_t, uint8_t*)>& read)
{
    const uint64_t sector = SectorSize(s);
    if (Named(s, "NTFS    ") || sector == 0)
        return true;
    uint8_t entry[4] = {};
    if (Named(s, "EXFAT   "))
        return read(DiskBytes::U32(s, sectorBytes, 0x50) * sector, entry) &&
               DiskBytes::U32(entry, sizeof entry, 0) == 0xFFFFFFF8;
    // FAT32: either copy (the first may have lost its first sector).
    const uint64_t first = DiskBytes::U16(s, sectorBytes, 0x0E) * sector;
    const uint64_t length = uint64_t{DiskBytes::U32(s, sectorBytes, 0x24)} * sector;
    // The first FAT32 entry is 0x0FFFFF00 joined with the media byte at 0x15, e.g. 0xF8 gives
    // 0x0FFFFFF8.
    const uint32_t media = 0x0FFFFF00u | s[0x15];
    // Tries at most two FATs, fewer if 0x10 counts fewer; each lies one FAT length (sectors at
    // 0x24) after the last.
    for (uint64_t copy = 0; copy < std::min<uint64_t>(s[0x10], 2); ++copy)
        if (read(first + copy * length, entry) && (DiskBytes::U32(entry, sizeof entry, 0) & 0x0FFFFFFF) == media)
            return true;
    return false;
}
