/*
 * Judges from a partition entry's own numbers and type whether the entry looks hit, and gives the
 * MBR and GPT type tests that supply its last argument.
 */
#include "Disk/EntryHitSigns.h"

#include "Disk/GuidText.h"

namespace {

constexpr uint64_t MebibyteSectors = 2048;
constexpr uint64_t TrackSectors = 63; // a cylinder (16065) is a whole number of tracks

// A value passes as a multiple of either unit, and 0 counts as on the grid.
bool OnGrid(uint64_t sectors)
{
    return sectors % MebibyteSectors == 0 || sectors % TrackSectors == 0;
}

}

bool EntryFieldsShowAHit(uint64_t firstSector, uint64_t lastSector, uint64_t diskSectors, bool fileSystemType)
{
    if (!OnGrid(firstSector) || lastSector < firstSector)
        return true;
    if (diskSectors != 0 && lastSector >= diskSectors)
        return true;
    // The check above keeps lastSector below diskSectors, so end is at most diskSectors and
    // diskSectors - end cannot underflow.
    const uint64_t end = lastSector + 1;
    const bool filledToTheEnd = diskSectors != 0 && diskSectors - end < MebibyteSectors;
    if (!OnGrid(end - firstSector) && !OnGrid(end) && !filledToTheEnd)
        return true;
    return fileSystemType;
}

bool IsFileSystemMbrType(uint8_t type)
{
    // Masking clears bit 0x10, so a hidden 0x17 tests as 0x07, while the default case compares the
    // unmasked byte.
    switch (type & 0xEF) { // 0x10 hides a type from DOS and Windows
    case 0x01: case 0x04: case 0x06: case 0x07: case 0x0B: case 0x0C: case 0x0E:
        return true;
    default:
        return type == 0x27; // hidden NTFS of a recovery partition
    }
}

bool IsFileSystemGptType(const GptPartitionEntry& entry)
{
    return FormatGuid(entry.typeGuid.data()) == "EBD0A0A2-B9E5-4433-87C0-68B6B72699C7";
}
