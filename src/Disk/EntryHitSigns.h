#pragma once
// Whether a partition entry's own fields show it was hit, which alone earns
// its volume a search beyond the near one: on a disk whose entries are sound
// that search costs thousands of reads at every listing and finds nothing.
#include "Disk/PartitionEntries.h"

#include <cstdint>

// The entry from firstSector to lastSector (inclusive) on a disk of
// diskSectors (0: unknown) shows a hit where its start, or both its size and
// its end, lie off the boundaries partitioners use (a mebibyte, a 63-sector
// track; an end in the disk's last mebibyte is a partition filled to the
// end), where it runs past the disk's end, or where its type names a file
// system the engine reads (nothing found at its start then is a sign too).
bool EntryFieldsShowAHit(uint64_t firstSector, uint64_t lastSector, uint64_t diskSectors, bool fileSystemType);

// MBR types of FAT, NTFS and exFAT volumes, hidden ones too.
bool IsFileSystemMbrType(uint8_t type);
// Microsoft's basic data type, which FAT, NTFS and exFAT volumes carry.
bool IsFileSystemGptType(const GptPartitionEntry& entry);
