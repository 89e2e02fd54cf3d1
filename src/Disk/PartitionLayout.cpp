/*
 * Decides a disk's partition style from sectors 0 and 1 and reads the matching table into a
 * PartitionLayout, together with the gaps FreeRegionFinder finds between its entries.
 * GetDiskPartitionStyle checks in a fixed order: a GPT header signature first, then a protective
 * or damaged MBR whose GPT copy is sound, and only then an MBR that IsPlausibleMbr accepts or that
 * one of the two rescue checks recovers. ReadPartitionLayout calls it once and picks the GPT or
 * MBR reader from the resulting text. The other helpers turn entries into byte extents fitted to
 * the disk and filter what the scan offers.
 */
#include "Disk/PartitionLayout.h"

#include "Disk/FreeRegionFinder.h"
#include "Disk/GptTableReader.h"
#include "Disk/GuidText.h"
#include "Disk/MbrSector.h"
#include "Disk/MbrTableReader.h"

#include <algorithm>
#include <cstring>

namespace {

// Sectors on the disk, or 0 when the sector size is 0; IsPlausibleMbr and
// ARecordStartsAtABootSector both read 0 as size unknown.
uint64_t DiskSectors(SectorReader& reader)
{
    const uint32_t sectorSize = reader.SectorSize();
    return sectorSize ? reader.GetDiskSize() / sectorSize : 0;
}

// Whether a record of the table in sector 0 starts, inside the disk, at a volume's boot sector.
bool ARecordStartsAtABootSector(SectorReader& reader, const uint8_t* first)
{
    const uint64_t diskSectors = DiskSectors(reader);
    uint8_t start[512] = {};
    for (size_t slot = 0; slot < 4; ++slot) {
        const auto record = MbrPartitionEntry::Decode(first, 0x1BE + 16 * slot);
        // Empty records are skipped, and so are extended ones, which lead to an EBR rather than a
        // boot sector. Starts past a known end are skipped before any read is made.
        if (record.sectorCount != 0 && !IsExtendedPartitionType(record.type) &&
            (diskSectors == 0 || record.firstSector < diskSectors) &&
            reader.ReadSector(record.firstSector, start, sizeof start) && IsVolumeBootSector(start))
            return true;
    }
    return false;
}

}

std::string GetDiskPartitionStyle(SectorReader& reader)
{
    uint8_t first[512] = {};
    uint8_t second[512] = {};
    if (!reader.ReadSector(0, first, sizeof first))
        return "Error reading disk";
    // Sector 1 must also be readable on an MBR disk; if it is not, classification ends with its
    // own text, which ReadPartitionLayout copies into error.
    if (!reader.ReadSector(1, second, sizeof second))
        return "Error reading sector 1";
    // The header signature is tested before the MBR signature, so a GPT whose sector 0 lacks 0x55
    // 0xAA still reads as GPT.
    if (std::memcmp(second, "EFI PART", 8) == 0)
        return "GPT";
    if (first[510] != 0x55 || first[511] != 0xAA)
        return "Unknown";
    // A primary header whose signature was hit, with or without the protective
    // record's type: a copy that passes its checks still describes the disk.
    if (MayBeProtectiveMbr(first) && GptTableReader(reader).HasSoundCopy())
        return "GPT";
    // A volume's boot sector (a card formatted without a table) ends the same way.
    if (!IsPlausibleMbr(first, DiskSectors(reader)) && !IsTableOverOldBootSector(reader) &&
        !IsTableOfALargerDisk(reader))
        return "Unknown";
    // A protective record that reaches here has no sound GPT copy, and IsMbr counts this style as
    // MBR, so its records are read with the MBR reader.
    return first[0x1C2] == 0xEE ? "GPT with Protective MBR" : "MBR";
}

bool IsTableOverOldBootSector(SectorReader& reader)
{
    uint8_t first[512] = {};
    // Unlike IsTableOfALargerDisk, sector 0 must also parse as a boot sector, and the records are
    // checked against the real disk size.
    if (!reader.ReadSector(0, first, sizeof first) || !IsVolumeBootSector(first) ||
        !HasPlausibleRecords(first, DiskSectors(reader)))
        return false;
    return ARecordStartsAtABootSector(reader, first);
}

bool IsTableOfALargerDisk(SectorReader& reader)
{
    uint8_t first[512] = {};
    // Records read without the disk's size: their ends may lie past it.
    if (DiskSectors(reader) == 0 || !reader.ReadSector(0, first, sizeof first) || IsVolumeBootSector(first) ||
        !HasPlausibleRecords(first, 0))
        return false;
    // The starts are still bounded by the known size inside ARecordStartsAtABootSector, so only
    // the records' ends were allowed past the disk.
    return ARecordStartsAtABootSector(reader, first);
}

PartitionLayout ReadPartitionLayout(SectorReader& reader)
{
    PartitionLayout layout;
    layout.sectorSize = reader.SectorSize();
    // The style alone chooses the reader. An "Unknown" style leaves the entries, regions and
    // diskSize at their defaults and sets no error.
    layout.style = GetDiskPartitionStyle(reader);
    if (layout.IsGpt()) {
        GptTableReader table(reader);
        layout.gptEntries = table.Read();
        layout.error = table.Error();
        layout.diskSize = reader.GetDiskSize();
        layout.freeRegions = FreeRegionFinder(layout.gptEntries, layout.diskSize, layout.sectorSize).Find();
    } else if (layout.IsMbr()) {
        MbrTableReader table(reader);
        layout.mbrEntries = table.Read();
        layout.error = table.Error();
        layout.diskSize = reader.GetDiskSize();
        layout.freeRegions = FreeRegionFinder(layout.mbrEntries, layout.diskSize, layout.sectorSize).Find();
    } else if (layout.style != "Unknown") {
        // Only the two read-failure texts reach here, and that text becomes the error.
        layout.error = layout.style;
    }
    return layout;
}

bool IsListedFreeRegion(const PartitionLayout& layout, const FreeRegion& region)
{
    // 0x6400000 bytes is 100 MiB, inclusive. MBR needs strictly more than 0x2000000 (32 MiB), so a
    // gap of exactly 32 MiB is not listed.
    if (layout.IsGpt())
        return region.length >= 0x6400000;
    return region.length > 0x2000000;
}

bool IsSystemGptEntry(const GptPartitionEntry& entry)
{
    static const char* const names[] = {"EFI system partition", "EFI System Partition", "LDM metadata partition",
                                        "Microsoft reserved partition"};
    // Names are compared exactly, which is why both capitalisations of the EFI name appear. The
    // type GUID catches an entry whatever its name.
    const std::string name = entry.Name();
    for (const char* hidden : names)
        if (name == hidden)
            return true;
    return FormatGuid(entry.typeGuid.data()) == "DE94BBA4-06D1-4D40-A16A-BFD50179D6AC";
}

bool HasVolumeExtentAt(const std::vector<VolumeInfoItem>& volumes, uint64_t offset)
{
    // Only an exact start offset matches; a volume that covers the offset without starting there
    // does not count.
    for (const auto& volume : volumes)
        for (const auto& extent : volume.extents)
            if (extent.start == offset)
                return true;
    return false;
}

const char* GetMbrPartitionTypeShortName(uint8_t type)
{
    switch (type) {
    case 0x00: return "Empty";
    case 0x01: return "FAT12";
    case 0x04: return "FAT16 <32MB";
    case 0x05: return "Extended";
    case 0x06: return "FAT16";
    case 0x07: return "NTFS";
    case 0x0B: return "FAT32";
    case 0x0C: return "FAT32 (LBA)";
    case 0x0E: return "FAT16 (LBA)";
    case 0x0F: return "Extended (LBA)";
    case 0x83: return "Linux";
    // Any type byte not listed above, including other extended types, gives "Unknown".
    default: return "Unknown";
    }
}

bool FitToDisk(uint64_t diskSize, uint64_t offset, uint64_t& length)
{
    // Zero means the size is unknown, so the claimed length is kept.
    if (diskSize == 0)
        return true;
    if (offset >= diskSize)
        return false;
    // For example, diskSize 1000, offset 900 and length 500 give a length of 100.
    length = std::min(length, diskSize - offset);
    return true;
}

bool GptEntryExtent(const std::vector<GptPartitionEntry>& table, const GptPartitionEntry& entry,
                    uint64_t sectorSize, uint64_t diskSize, uint64_t& offset, uint64_t& length)
{
    // firstLba must stay below UINT64_MAX / sectorSize so that offset cannot wrap. An entry that
    // ends before it begins claims nothing.
    if (sectorSize == 0 || entry.lastLba < entry.firstLba || entry.firstLba >= UINT64_MAX / sectorSize)
        return false;
    offset = entry.firstLba * sectorSize;
    const uint64_t room = (UINT64_MAX - offset) / sectorSize; // sectors from offset before the end wraps
    // A span too long for 64 bits is clamped to the top of the address space only when a known
    // disk size will cut it back; with an unknown size nothing could bound it.
    if (entry.lastLba - entry.firstLba >= room) {
        if (diskSize == 0)
            return false;
        length = UINT64_MAX - offset;
    } else {
        length = (entry.lastLba - entry.firstLba + 1) * sectorSize;
    }
    // When the end passes the disk, length is also capped at the nearest later entry's start. For
    // example, with 512-byte sectors, an entry at LBA 2048 with a hit lastLba and another entry at
    // 4096 gives 2048 * 512 = 1048576 bytes.
    if (diskSize != 0 && offset < diskSize && length > diskSize - offset)
        for (const auto& next : table)
            if (next.firstLba > entry.firstLba && next.firstLba < UINT64_MAX / sectorSize)
                length = std::min(length, next.firstLba * sectorSize - offset);
    return FitToDisk(diskSize, offset, length);
}
