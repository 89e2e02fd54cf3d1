#pragma once
// What a disk's partition table says, read once for the scan and the probe tool.
#include "Disk/PartitionEntries.h"
#include "Disk/SectorReader.h"
#include "Disk/VolumeInfoItem.h"

#include <string>
#include <vector>

struct PartitionLayout {
    // "GPT", "GPT with Protective MBR", "MBR", "Unknown", or the text of the
    // read that failed ("Error reading disk", "Error reading sector 1").
    std::string style;
    std::vector<MbrPartitionEntry> mbrEntries; // MBR styles
    std::vector<GptPartitionEntry> gptEntries; // "GPT"
    std::vector<FreeRegion> freeRegions;       // every gap, listed or not
    uint64_t diskSize = 0;
    uint32_t sectorSize = 512;
    std::string error; // why reading stopped early; empty when the table was read whole

    bool IsGpt() const { return style == "GPT"; }
    bool IsMbr() const { return style == "MBR" || style == "GPT with Protective MBR"; }
};

std::string GetDiskPartitionStyle(SectorReader& reader);
PartitionLayout ReadPartitionLayout(SectorReader& reader);
// Sector 0 holds a volume's boot sector (a card once formatted without a
// table) and a table written over its end whose records are plausible and
// lead to a volume's boot sector: the table is the disk's, the header stale.
bool IsTableOverOldBootSector(SectorReader& reader);
// Sector 0 is a table whose records would be plausible but for ends past the
// disk's (an image cut short, a table copied from a larger disk), and one of
// them leads to a volume's boot sector: the table is the disk's.
bool IsTableOfALargerDisk(SectorReader& reader);

// A partition past the disk's end (an image cut short) is read up to that
// end; one wholly past it is none (false). A disk of unknown size keeps it.
bool FitToDisk(uint64_t diskSize, uint64_t offset, uint64_t& length);
// The bytes an entry of table claims, fitted to the disk as FitToDisk fits
// them, an end past any disk (its top byte hit) too; an end past the disk's
// also stops at the next entry's start, which a hit end would overrun. False
// where it claims none (it ends before it begins, begins past the disk's end,
// or past any disk on a disk of unknown size).
bool GptEntryExtent(const std::vector<GptPartitionEntry>& table, const GptPartitionEntry& entry,
                    uint64_t sectorSize, uint64_t diskSize, uint64_t& offset, uint64_t& length);

// Free regions worth offering for a scan: at least 100 MiB on GPT disks, more
// than 32 MiB on MBR disks.
bool IsListedFreeRegion(const PartitionLayout& layout, const FreeRegion& region);
// EFI system, Microsoft reserved, LDM metadata and recovery partitions hold no
// user files and are not offered.
bool IsSystemGptEntry(const GptPartitionEntry& entry);

bool HasVolumeExtentAt(const std::vector<VolumeInfoItem>& volumes, uint64_t offset);
const char* GetMbrPartitionTypeShortName(uint8_t type);
