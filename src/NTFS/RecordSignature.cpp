#include "NTFS/RecordSignature.h"

#include "NTFS/NtfsBytes.h"
#include "NTFS/UpdateSequence.h"

#include <cstring>

namespace NTFS {

bool HitSignatureHolds(const uint8_t* slot, uint32_t size)
{
    if (size < UpdateSequenceStride || size % UpdateSequenceStride != 0)
        return false;
    const uint16_t arrayOffset = U16(slot, size, 4);
    const uint16_t count = U16(slot, size, 6);
    const uint16_t firstAttribute = U16(slot, size, 0x14);
    // 0x30: after the record number at 0x2C, which an older layout lacks.
    if (arrayOffset != 0x30 || count != size / UpdateSequenceStride + 1 ||
        firstAttribute < arrayOffset + 2u * count || firstAttribute >= size)
        return false;
    const uint16_t number = U16(slot, size, arrayOffset);
    return number != 0 && EveryStretchEndsIn(slot, size, number);
}

SignatureRead RestoreRecordSignature(uint8_t* slot, uint32_t size, uint64_t place)
{
    if (std::memcmp(slot, "FILE", 4) == 0)
        return SignatureRead::Intact;
    // NTFS's mark of a record it read torn: the update sequence it was written
    // back with cannot tell a torn sector, so what it holds is doubtful.
    const bool markedTorn = std::memcmp(slot, "BAAD", 4) == 0;
    if (!HitSignatureHolds(slot, size))
        return SignatureRead::Refused;
    std::memcpy(slot, "FILE", 4);
    if (markedTorn)
        return SignatureRead::MarkedTorn;
    return U32(slot, size, 0x2C) == place ? SignatureRead::Restored : SignatureRead::NumberDiffers;
}

}
