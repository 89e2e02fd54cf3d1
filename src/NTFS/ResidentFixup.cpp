/*
 * Recognises a file record at the start of a buffer and applies its update-sequence fix-up, so
 * that resident data reads as it was written.
 */
#include "NTFS/ResidentFixup.h"

#include "NTFS/RecordSignature.h"
#include "NTFS/UpdateSequence.h"

#include <cstring>

namespace ResidentFixup {

namespace {
uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
}

bool StartsRecord(const uint8_t* record, size_t recordLength)
{
    // Fewer than 512 bytes cannot hold even one protected sector.
    if (recordLength < 512)
        return false;
    return std::memcmp(record, "FILE", 4) == 0 ||
           (recordLength <= UINT32_MAX && NTFS::HitSignatureHolds(record, static_cast<uint32_t>(recordLength)));
}

bool ApplyToRecord(uint8_t* record, size_t recordLength)
{
    if (!StartsRecord(record, recordLength))
        return false;
    // One entry for the sequence number plus one per sector; 4096-byte records have 9.
    if (Read16(record + 6) > 9)
        return false;
    // Lengths above 4 GiB are clamped; the fix-up only reaches as far as the array's entries
    // anyway.
    const uint32_t length = recordLength > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(recordLength);
    return NTFS::ApplyUpdateSequence(record, length);
}

}
