#pragma once
// What a volume's boot sector says of the volume's extent on the disk: its
// length, and how far after it the volume keeps a copy of it.
#include <cstdint>
#include <functional>

// The volume's length in bytes by its boot sector (NTFS with the backup past
// its sectors, FAT, exFAT); 0 when the sector names none (BitLocker).
uint64_t BootSectorVolumeBytes(const uint8_t* sector);
// How many bytes after the boot sector its copy lies (FAT32: the sector it
// names, exFAT: sector 12); 0 for NTFS, whose copy closes the volume.
uint64_t BootSectorCopyDistance(const uint8_t* sector);
// Whether the FAT a FAT32 or exFAT boot sector names opens where it puts it
// from the sector's own place (read(offset, 4 bytes) reads the disk from
// there): its first entry is the media entry. A copy of the boot sector, read
// as a volume's start, puts it inside the FAT. Always true for NTFS.
bool FatOpensWhereItSays(const uint8_t* sector, const std::function<bool(uint64_t, uint8_t*)>& read);
// Whether copy repeats the boot sector (exFAT's volume flags and percent in use may differ).
bool SameBootSector(const uint8_t* sector, const uint8_t* copy);
