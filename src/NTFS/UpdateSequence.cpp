/*
 * Restores the last word of every 512-byte stretch of an NTFS multi-sector block from its
 * update-sequence array. ApplyUpdateSequence trusts the header's entry count and stops at the
 * bytes it is given, while FixupBlock derives the count from the block size and throws on layouts
 * that do not fit. Both end in Apply, which replaces a word only when it still holds the check
 * value.
 */
#include "NTFS/UpdateSequence.h"

#include "DataRecovery/Exceptions.h"

#include <cstring>

namespace NTFS {

namespace {
uint16_t Word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Apply(uint8_t* bytes, uint32_t count, uint64_t arrayOffset, uint64_t entries)
{
    const uint16_t check = Word(bytes + arrayOffset);
    // Entry 0 is the check value and entry i belongs to the stretch ending at i * 512: in a
    // 1024-byte record, i = 1 restores bytes 510-511 from the array at +2, and i = 2 restores
    // bytes 1022-1023 from +4.
    for (uint64_t i = 1; i < entries; ++i) {
        const uint64_t end = i * UpdateSequenceStride;
        // A count shorter than the array's reach stops at the last stretch that fits.
        if (end > count)
            break;
        if (Word(bytes + end - 2) == check)
            std::memcpy(bytes + end - 2, bytes + arrayOffset + 2 * i, 2);
    }
}
}

bool EveryStretchEndsIn(const uint8_t* block, uint32_t blockSize, uint16_t check)
{
    for (uint64_t end = UpdateSequenceStride; end <= blockSize; end += UpdateSequenceStride)
        if (Word(block + end - 2) != check)
            return false;
    return true;
}

bool ApplyUpdateSequence(uint8_t* bytes, uint32_t count)
{
    if (count < 8)
        return false;
    const uint64_t arrayOffset = Word(bytes + 4);
    const uint64_t entries = Word(bytes + 6);
    // The sum is computed in 64 bits, so it cannot wrap.
    if (entries < 2 || arrayOffset + 2 * entries > count)
        return false;
    Apply(bytes, count, arrayOffset, entries);
    return true;
}

void FixupBlock(uint8_t* block, uint32_t blockSize)
{
    if (blockSize < UpdateSequenceStride || blockSize % UpdateSequenceStride != 0)
        throw Exceptions::NTFSException("Invalid update sequence block size.");
    const uint64_t arrayOffset = Word(block + 4);
    // 4096 bytes give 4096 / 512 + 1 = 9 entries.
    const uint64_t entries = blockSize / UpdateSequenceStride + 1;
    // An offset below 8 would overlap the header's offset and count fields.
    if (arrayOffset < 8 || arrayOffset + 2 * entries > blockSize)
        throw Exceptions::NTFSException("Invalid update sequence array.");
    // A count field of another value is a hit one where every stretch still
    // ends in the array's number: the block's size gives the count.
    if (Word(block + 6) != entries && !EveryStretchEndsIn(block, blockSize, Word(block + arrayOffset)))
        throw Exceptions::NTFSException("Invalid update sequence array.");
    Apply(block, blockSize, arrayOffset, entries);
}

}
