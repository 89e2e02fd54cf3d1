/*
 * Recognisers for FAT32 and exFAT test raw blocks of a scan: directory blocks and directory starts
 * go to the directory-block checkers, and boot sectors go to the boot-sector parsers, run with
 * volume length 0 so that nothing is checked against a volume's end. CheckBootSector accepts a
 * sector only the first time its serial is met, recording the serial in seenSerials across calls.
 * MayRecognize runs the same block and boot-sector checks without touching seenSerials. FAT32
 * entry checks use the one DOS stamp taken at construction.
 */
#include "FAT/FATRecognize.h"

#include "EngineBase/DataRecoveryEntity.h"
#include "FAT/DosTime.h"
#include "FAT/ExFATDirectoryBlock.h"
#include "FAT/FAT32DirectoryBlock.h"
#include "FAT/FATGeometry.h"

namespace FAT {

namespace {
// True only when the sector parses and its serial is new; the insert records it, so any later
// sector with the same serial, such as a volume's backup boot sector, is refused.
template <typename Parse>
bool FirstMeeting(std::set<uint32_t>& seen, const uint8_t* sector, Parse parse)
{
    VolumeGeometry g;
    if (!parse(sector, 0, g))
        return false;
    return seen.insert(g.serial).second;
}

// The length test comes first, so the parser never reads a block shorter than 512 bytes.
bool IsBootSector(const uint8_t* block, uint64_t length, bool (*parse)(const uint8_t*, uint64_t, VolumeGeometry&))
{
    VolumeGeometry g;
    return length >= 512 && parse(block, 0, g);
}

}

FAT32Recognize::FAT32Recognize() : now(DosNowStamp())
{
}

FAT32Recognize::FAT32Recognize(const std::vector<uint32_t>& knownSerials)
    : DataRecognize(knownSerials), now(DosNowStamp())
{
}

bool FAT32Recognize::IsDirectoryBlock(uint64_t, const uint8_t* block, uint64_t length)
{
    // The stamp is copied into the lambda, so the entry check and the block check judge against
    // the same instant that MayRecognize uses.
    const uint32_t stamp = now;
    return IsFAT32DirectoryBlock(
        block, length, [stamp](const uint8_t* e) { return IsPlausibleShortEntry(e, stamp); }, stamp);
}

// The checks without the serial's memory: those are pure.
bool FAT32Recognize::MayRecognize(const uint8_t* block, uint64_t length) const
{
    const uint32_t stamp = now;
    return IsFAT32DirectoryBlock(
               block, length, [stamp](const uint8_t* e) { return IsPlausibleShortEntry(e, stamp); }, stamp) ||
           IsBootSector(block, length, ParseFAT32BootSector);
}

bool ExFATRecognize::MayRecognize(const uint8_t* block, uint64_t length) const
{
    return IsExFATDirectoryBlock(block, length) || IsBootSector(block, length, ParseExFATBootSector);
}

bool FAT32Recognize::IsDirectoryStart(uint64_t, const uint8_t* block, uint64_t length)
{
    return IsFAT32DirectoryStart(block, length);
}

bool FAT32Recognize::CheckBootSector(const uint8_t* block512)
{
    // Unlike MayRecognize, this changes seenSerials, so calling it twice on one sector gives true
    // and then false.
    return FirstMeeting(seenSerials, block512, ParseFAT32BootSector);
}

bool ExFATRecognize::IsDirectoryBlock(uint64_t, const uint8_t* block, uint64_t length)
{
    return IsExFATDirectoryBlock(block, length);
}

bool ExFATRecognize::IsDirectoryStart(uint64_t, const uint8_t* block, uint64_t length)
{
    return IsExFATDirectoryStart(block, length);
}

bool ExFATRecognize::CheckBootSector(const uint8_t* block512)
{
    return FirstMeeting(seenSerials, block512, ParseExFATBootSector);
}

}
