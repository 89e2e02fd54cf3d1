#pragma once
// A file record of the $MFT whose "FILE" signature is damaged.
#include <cstdint>

namespace NTFS {

enum class SignatureRead {
    Intact,        // the slot begins with "FILE"
    Restored,      // put back: layout, update sequence and number all vouch for the slot
    NumberDiffers, // put back on layout and update sequence; the number it carries is not its place
    MarkedTorn,    // "BAAD" (NTFS read it torn), put back on layout and update sequence: its contents are doubtful
    Refused,       // not a file record: nothing changed
};

// Restores "FILE" over a record slot of size bytes at place `place` of the
// $MFT when the rest of its header vouches for it: its update sequence array
// lies where NTFS 3.1 puts it and every 512-byte stretch ends in its number,
// and its first attribute follows the array. A slot NTFS marked "BAAD" is
// put back on the same checks, the caller told its contents are doubtful.
// The number it carries need not be its place (the slot is the record the
// $MFT's runs place there), but the caller is told.
SignatureRead RestoreRecordSignature(uint8_t* slot, uint32_t size, uint64_t place);

// Whether a slot of size bytes not beginning with "FILE" passes the checks
// RestoreRecordSignature puts it back on; nothing is changed.
bool HitSignatureHolds(const uint8_t* slot, uint32_t size);

}
