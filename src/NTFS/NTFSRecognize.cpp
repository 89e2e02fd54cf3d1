/*
 * Recognises NTFS in raw data for the shared recogniser framework: a block passes when it opens a
 * file record or holds a boot sector whose geometry decodes. IsDirectoryBlock takes a record head
 * and then accepts each following 512-byte block it awaits, and Expects tells the caller which
 * position is awaited. CheckBootSector accepts each volume serial only once.
 */
#include "NTFS/NTFSRecognize.h"

#include "EngineBase/DataRecoveryEntity.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsBytes.h"

#include <cstring>

namespace NTFS {

namespace {
// The first block of a file record: 1024-byte records carry three array entries, 4096-byte ones nine.
bool IsRecordHead(const uint8_t* block, uint64_t length)
{
    if (length < 8 || std::memcmp(block, "FILE", 4) != 0 || U16(block, length, 4) != 0x30)
        return false;
    const uint16_t count = U16(block, length, 6);
    return count == 3 || count == 9;
}
}

bool NTFSRecognize::MayRecognize(const uint8_t* block, uint64_t length) const
{
    if (IsRecordHead(block, length))
        return true;
    BootGeometry geometry;
    return length >= 512 && ReadBootGeometry(block, 0, geometry);
}

bool NTFSRecognize::IsDirectoryBlock(uint64_t position, const uint8_t* block, uint64_t length)
{
    if (pendingSecondHalf != 0 && pendingSecondHalf == position) {
        pendingSecondHalf = --pendingBlocks ? position + 512 : 0;
        return true;
    }
    if (!IsRecordHead(block, length))
        return false;
    const uint16_t count = U16(block, length, 6);
    // With count 3 one more 512-byte block is awaited; with 9 it is seven, each 512 bytes past the
    // last, the final one at position + 3584.
    pendingBlocks = count - 2;
    pendingSecondHalf = position + 512;
    return true;
}

bool NTFSRecognize::IsDirectoryStart(uint64_t, const uint8_t*, uint64_t)
{
    return false;
}

bool NTFSRecognize::CheckBootSector(const uint8_t* block512)
{
    BootGeometry geometry;
    if (!ReadBootGeometry(block512, 0, geometry))
        return false;
    // insert(...).second is false for a serial already seen, so a second boot sector with the same
    // serial is turned down.
    return seenSerials.insert(geometry.serial).second;
}

std::unique_ptr<DataRecoveryEntity> NTFSRecognize::CreateRecoveryWithLayout(const VolumeInfoItem&, DiskAndVolumeInfo,
                                                                            DataRecoveryCallback, uint64_t, uint64_t)
{
    return nullptr;
}

}
