#pragma once
// A file's unnamed $DATA whose type field was hit: left unread, the file would
// be listed without its data, or not at all, and its clusters held by no listing.
#include "NTFS/MFTRecord.h"

#include <optional>

namespace NTFS {

// The record's attribute that stands in for its missing unnamed $DATA: the
// record is a file's (no folder bit, no attribute list that could hold the
// stream elsewhere), it has no unnamed $DATA, and exactly one of its unnamed
// attributes has a type one bit from $DATA's, which it does not vouch for
// otherwise (a $REPARSE_POINT of a file whose $STANDARD_INFORMATION marks no
// reparse point; an index's types, as an index is always named). None otherwise.
std::optional<AttributePiece> DataUnderHitType(const MFTRecord& record);

// The record's unnamed $DATA pieces, or the stand-in above (hit set then).
std::vector<AttributePiece> UnnamedDataOf(const MFTRecord& record, bool& hit);

}
