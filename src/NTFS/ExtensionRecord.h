#pragma once
// Whether a record is an extension record, a piece of its base record's file.
#include "NTFS/MFTRecord.h"

namespace NTFS {

// A record naming a base record is an extension, unless it holds
// $STANDARD_INFORMATION, which only a base record holds: then the base field
// is damaged and the record is a file of its own. So too where that
// attribute's type field is damaged as well, but only where the $MFT the
// record was read from shows the base named cannot be its base.
bool IsExtensionRecord(const MFTRecord& record);

}
