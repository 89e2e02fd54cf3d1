#include "NTFS/ExtensionRecord.h"

#include "NTFS/MFT.h"
#include "NTFS/NtfsBytes.h"

namespace NTFS {

namespace {

// $STANDARD_INFORMATION under a damaged type field: the first attribute (every
// type NTFS defines sorts after it), of no defined type, resident and
// unnamed, its value one of the two sizes NTFS writes.
bool HoldsMistypedStandardInformation(const MFTRecord& record)
{
    const auto& attributes = record.Attributes();
    if (attributes.empty())
        return false;
    const AttributeHeader& first = attributes.front();
    return !IsDefinedAttributeType(first.type) && !first.nonResident && first.name.empty() &&
           (first.valueLength == 0x30 || first.valueLength == 0x48);
}

// The base named lies past the $MFT's end, is itself an extension, or is free
// while the record is in use. An unreadable one vouches for nothing.
bool BaseCannotHoldIt(const MFTRecord& record)
{
    MFT* mft = record.Mft();
    if (!mft)
        return false;
    const uint64_t base = record.BaseRecord();
    if (base >= mft->RecordCount())
        return true;
    const auto named = mft->GetRecord(base);
    return named && (named->BaseRecord() != 0 || (record.InUse() && !named->InUse()));
}

}

bool IsExtensionRecord(const MFTRecord& record)
{
    if (record.BaseRecord() == 0 || record.FindAttribute(AttrStandardInformation, "", 0))
        return false;
    return !HoldsMistypedStandardInformation(record) || !BaseCannotHoldIt(record);
}

}
