#include "NTFS/DataTypeHit.h"

#include "NTFS/NtfsBytes.h"

#include <bit>

namespace NTFS {

namespace {

constexpr uint32_t FileAttributeReparsePoint = 0x400;

bool MarksReparsePoint(const MFTRecord& record)
{
    const AttributeHeader* si = record.FindAttribute(AttrStandardInformation, "", 0);
    if (!si || si->nonResident)
        return true; // nothing says otherwise
    const ByteSpan value = record.ViewOf(*si).ResidentValue();
    return value.size() < 0x24 || (U32(value.data(), value.size(), 0x20) & FileAttributeReparsePoint);
}

// The walk read every attribute up to the end marker: one it stopped at could
// be the record's own $DATA, damaged elsewhere than its type.
bool WalkReachedEnd(const MFTRecord& record)
{
    const ByteSpan bytes = record.View().Bytes();
    const auto& headers = record.Attributes();
    const size_t next = headers.empty() ? U16(bytes.data(), bytes.size(), 0x14)
                                        : size_t{headers.back().offset} + headers.back().length;
    return next <= bytes.size() && bytes.size() - next >= 4 && U32(bytes.data(), bytes.size(), next) == AttrEnd;
}

}

std::optional<AttributePiece> DataUnderHitType(const MFTRecord& record)
{
    if ((record.Flags() & 2) || record.HasAttribute(AttrAttributeList) || !record.GetAttributes(AttrData, "").empty())
        return std::nullopt;
    const AttributeHeader* found = nullptr;
    bool named = false;
    for (const auto& a : record.Attributes()) {
        named = named || a.type == AttrFileName;
        // Attributes sort by type: one before the file's name holds $STANDARD_INFORMATION's place, not $DATA's.
        if (!named || !a.name.empty() || std::popcount(a.type ^ AttrData) != 1)
            continue;
        if (found)
            return std::nullopt; // two candidates: neither is believed
        found = &a;
    }
    if (!found || found->startVcn != 0 || !WalkReachedEnd(record))
        return std::nullopt;
    if (found->type == AttrReparsePoint && MarksReparsePoint(record))
        return std::nullopt;
    return AttributePiece{nullptr, &record, *found};
}

std::vector<AttributePiece> UnnamedDataOf(const MFTRecord& record, bool& hit)
{
    auto pieces = record.GetAttributes(AttrData, "");
    hit = false;
    if (pieces.empty())
        if (auto standIn = DataUnderHitType(record)) {
            pieces.push_back(*standIn);
            hit = true;
        }
    return pieces;
}

}
