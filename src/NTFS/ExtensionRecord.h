#pragma once
// Whether a record is an extension record, a piece of its base record's file.
#include "NTFS/MFTRecord.h"
#include "NTFS/NtfsBytes.h"

namespace NTFS {

// A record naming a base record is an extension, unless it holds
// $STANDARD_INFORMATION, which only a base record holds: then the base field
// is damaged and the record is a file of its own.
inline bool IsExtensionRecord(const MFTRecord& record)
{
    return record.BaseRecord() != 0 && !record.FindAttribute(AttrStandardInformation, "", 0);
}

}
