#pragma once
// A file record of the $MFT whose "FILE" signature alone is damaged.
#include <cstdint>

namespace NTFS {

// Restores "FILE" over a record slot of size bytes at place `place` of the
// $MFT when everything else vouches for it: its update sequence array lies
// where NTFS 3.1 puts it and every 512-byte stretch ends in its number, its
// first attribute follows the array, and the number it carries is its place.
// Returns whether the slot now begins with "FILE"; otherwise nothing changes.
bool RestoreRecordSignature(uint8_t* slot, uint32_t size, uint64_t place);

}
