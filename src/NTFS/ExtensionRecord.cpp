#include "NTFS/ExtensionRecord.h"

#include "NTFS/MFT.h"
#include "NTFS/NtfsBytes.h"

namespace NTFS {

namespace {

constexpr uint32_t AttrSecurityDescriptor = 0x50;

// A value the type its header gives cannot hold: a $FILE_NAME is 0x42 bytes
// and its name's units, a security descriptor opens with revision 1 and is
// self-relative, an index root is named for its index.
bool ValueCannotBeItsType(const MFTRecord& record, const AttributeHeader& attribute)
{
    const ByteSpan value = record.ViewOf(attribute).ResidentValue();
    switch (attribute.type) {
    case AttrFileName:
        return value.size() < 0x42 || value.size() != 0x42 + 2u * value[0x40];
    case AttrSecurityDescriptor:
        return value.size() < 20 || value[0] != 1 || !(U16(value.data(), value.size(), 2) & 0x8000);
    case AttrIndexRoot:
        return attribute.name.empty();
    default:
        return false;
    }
}

// $STANDARD_INFORMATION under a damaged type field: the first attribute (every
// type NTFS defines sorts after it), of no defined type or one whose value it
// cannot be, resident and unnamed, its value one of the two sizes NTFS writes.
bool HoldsMistypedStandardInformation(const MFTRecord& record)
{
    const auto& attributes = record.Attributes();
    if (attributes.empty())
        return false;
    const AttributeHeader& first = attributes.front();
    if (first.nonResident || !first.name.empty() || (first.valueLength != 0x30 && first.valueLength != 0x48))
        return false;
    return !IsDefinedAttributeType(first.type) || ValueCannotBeItsType(record, first);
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
