/*
 * Wraps one $MFT file record. The constructors check the "FILE" signature, apply the fix-ups and
 * hand the bytes to FileRecordView, and every later lookup goes through that view. Attribute
 * lookups start in this record and then follow the $ATTRIBUTE_LIST, through the owning MFT's
 * GetRecord, to extension records whose base reference points back here. A non-resident value is
 * read by decoding each piece's run list, joining the pieces by starting VCN and reading the
 * joined runs through the NTFSReader. A record built without copy works on the caller's bytes
 * until MakeOwnCopy moves it into a buffer of its own.
 */
#include "NTFS/MFTRecord.h"

#include "DataRecovery/Exceptions.h"
#include "NTFS/MFT.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsBytes.h"
#include "NTFS/UpdateSequence.h"
#include "Utils/TextConversion.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace NTFS {

std::vector<AttributeListEntry> ParseAttributeList(const uint8_t* bytes, size_t size)
{
    std::vector<AttributeListEntry> entries;
    size_t pos = 0;
    // Each entry is at least 0x1A bytes, the fixed fields up to the id at 0x18, so a shorter tail
    // ends the walk. Because length never exceeds left, pos never passes size and the unsigned
    // subtraction cannot wrap.
    while (size - pos >= 0x1A) {
        const uint8_t* p = bytes + pos;
        const size_t left = size - pos;
        const uint16_t length = U16(p, left, 4);
        // A length below the fixed part would stall the walk, and one past the remaining bytes
        // would overrun it; either way the entries parsed so far are returned.
        if (length < 0x1A || length > left)
            break;
        AttributeListEntry e;
        e.type = U32(p, length, 0);
        const uint8_t nameLength = p[6];
        const uint8_t nameOffset = p[7];
        if (nameLength) {
            // The name must start after the fixed fields, and its UTF-16 units (2 bytes each) must
            // end inside the entry: a 4-character name at offset 0x1A needs a length of at least
            // 0x22.
            if (nameOffset < 0x1A || nameOffset + 2u * nameLength > length)
                break;
            e.name = Utils::Utf16ToUtf8(ReadUtf16(p, length, nameOffset, nameLength));
        }
        e.startVcn = U64(p, length, 8);
        // Only the low 48 bits name the record; the top 16 bits of a file reference hold its
        // sequence number.
        e.recordNumber = U64(p, length, 0x10) & RecordNumberMask;
        e.id = U16(p, length, 0x18);
        entries.push_back(e);
        pos += length;
    }
    return entries;
}

MFTRecord::MFTRecord(uint8_t* record, MFT* mft, NTFSReader* reader, bool copy, uint32_t recordSize)
    : reader(reader), mft(mft)
{
    // A null pointer leaves header null, so Empty() is true and nothing is parsed.
    if (!record)
        return;
    // The explicit size wins, then the reader's record size, then 1024 when there is no reader.
    size = recordSize ? recordSize : (reader ? reader->recordSize : 1024);
    if (copy) {
        owned = Utils::MakeBuffer(size);
        if (!owned->data)
            throw Exceptions::NTFSException("Out of memory for a file record.");
        std::memcpy(owned->data, record, size);
        header = owned->data;
    } else {
        // Without copy, Parse writes the fix-ups into the caller's bytes.
        header = record;
    }
    Parse();
}

MFTRecord::MFTRecord(std::shared_ptr<Utils::Buffer<uint8_t>> bytes, MFT* mft, NTFSReader* reader)
    : owned(std::move(bytes)), reader(reader), mft(mft)
{
    // A null or dataless buffer gives an empty record, as a null pointer does in the other
    // constructor.
    if (!owned || !owned->data)
        return;
    header = owned->data;
    size = owned->length;
    Parse();
}

MFTRecord::~MFTRecord() = default;

void MFTRecord::Parse()
{
    // A record is refused before the fix-ups modify any of its bytes.
    if (size < 512 || std::memcmp(header, "FILE", 4) != 0)
        throw Exceptions::NTFSException("Invalid MFT record magic");
    // The fix-ups go first because until they are restored, the last two bytes of each sector hold
    // the update sequence number and not the record's data.
    FixupBlock(header, size);
    view = FileRecordView::Parse(header, size);
}

void MFTRecord::MakeOwnCopy()
{
    // There is nothing to do for an empty record, or when header already points into the record's
    // own buffer.
    if (!header || (owned && owned->data == header))
        return;
    auto copy = Utils::MakeBuffer(size);
    if (!copy->data)
        throw Exceptions::NTFSException("Out of memory for a file record.");
    std::memcpy(copy->data, header, size);
    owned = std::move(copy);
    header = owned->data;
    // The view is rebased so that its attribute spans follow the record onto the new bytes.
    view.Rebase(header);
}

AttributeView MFTRecord::ViewOf(const AttributeHeader& attribute) const
{
    return AttributeView::FromSpan(view.SpanOf(attribute));
}

uint16_t MFTRecord::Flags() const
{
    return header ? U16(header, size, 0x16) : 0;
}

bool MFTRecord::IsDirectory() const
{
    // Bit 2 is the directory flag. It counts only with an $INDEX_ROOT, found here or through the
    // attribute list, or with no unnamed $DATA. For example, flags 0x3 with an unnamed $DATA and
    // no index root give false.
    return (Flags() & 2) && (HasAttribute(AttrIndexRoot) || GetAttributes(AttrData, "").empty());
}

uint32_t MFTRecord::RecordNumber() const
{
    return header ? U32(header, size, 0x2C) : 0;
}

uint16_t MFTRecord::ReferenceSequence() const
{
    const uint16_t sequence = header ? U16(header, size, 0x10) : 0;
    // A sequence of 0 means none is known and is returned as it is; in a record still in use, the
    // header already matches its references.
    if (sequence == 0 || InUse())
        return sequence;
    // Freeing steps the number past 0xFFFF to 1, never to 0.
    return sequence == 1 ? 0xFFFF : sequence - 1;
}

uint64_t MFTRecord::BaseRecord() const
{
    return header ? (U64(header, size, 0x20) & RecordNumberMask) : 0;
}

const AttributeHeader* MFTRecord::FindAttribute(uint32_t type, const std::string& name, int occurrence) const
{
    // occurrence counts down over the matching attributes in view order, so 0 returns the first
    // match and 1 the second.
    for (const auto& a : view.Headers()) {
        if (a.type != type || (!name.empty() && a.name != name))
            continue;
        if (occurrence-- == 0)
            return &a;
    }
    return nullptr;
}

uint64_t MFTRecord::TotalClusters() const
{
    // Without a reader no volume bound is known, and UINT64_MAX lets every run pass. Otherwise the
    // reader's stated cluster count is used, else its size in whole clusters, which is 0 when the
    // cluster size is unknown.
    if (!reader)
        return UINT64_MAX;
    if (reader->totalClusters)
        return reader->totalClusters;
    return reader->clusterSize ? reader->Size() / reader->clusterSize : 0;
}

std::vector<DataRun> MFTRecord::DecodeRuns(const AttributeHeader& a) const
{
    // A resident attribute has no run list to decode.
    if (!a.nonResident)
        throw Exceptions::NTFSException("Resident Form.");
    const ByteSpan list = ViewOf(a).NonResidentContent();
    // The piece spans lastVcn − startVcn + 1 clusters, so VCNs 0 to 7 give 8. An inverted range,
    // or a count that wraps to 0, leaves the decoder unbounded.
    const uint64_t vcns = a.lastVcn >= a.startVcn ? a.lastVcn - a.startVcn + 1 : UINT64_MAX;
    auto runs = DecodeRunList(list.data(), list.size(), vcns == 0 ? UINT64_MAX : vcns);
    CheckRunsInsideVolume(runs, TotalClusters());
    return runs;
}

std::vector<AttributeListEntry> MFTRecord::ReadAttributeList() const
{
    const AttributeHeader* list = FindAttribute(AttrAttributeList, "", 0);
    if (!list)
        return {};
    // The size is checked before any byte of the list is read.
    if (list->realSize > maxAttributeListBytes)
        throw Exceptions::NTFSException("Attribute list too long.");
    // Read for one record at a time, often far from the window: only its own bytes.
    auto value = ReadAttributeValue({{nullptr, this, *list}}, true, true);
    return ParseAttributeList(value->data, value->length);
}

bool MFTRecord::HasAttribute(uint32_t type) const
{
    if (FindAttribute(type, "", 0))
        return true;
    // Extension records are not fetched here: a list entry of the type is enough.
    for (const auto& e : ReadAttributeList())
        if (e.type == type)
            return true;
    return false;
}

std::vector<AttributePiece> MFTRecord::GetAttributes(uint32_t type, const std::string& name) const
{
    std::vector<AttributePiece> pieces;
    // Unlike FindAttribute, the name must match exactly, so an empty name selects only the unnamed
    // attribute.
    for (const auto& a : view.Headers())
        if (a.type == type && a.name == name)
            pieces.push_back({nullptr, this, a});
    // The list itself is never gathered from extension records, and without an MFT no extension
    // record can be fetched.
    if (mft && type != AttrAttributeList) {
        const uint64_t own = Number();
        std::map<uint64_t, std::shared_ptr<const MFTRecord>> fetched;
        for (const auto& e : ReadAttributeList()) {
            if (e.type != type || e.name != name || e.recordNumber == own)
                continue;
            // Each extension record is fetched once, however many list entries name it.
            auto& other = fetched[e.recordNumber];
            if (!other)
                other = mft->GetRecord(e.recordNumber);
            // An extension record that was reused for another file is not ours.
            if (!other || other->BaseRecord() != own)
                continue;
            for (const auto& a : other->Attributes())
                if (a.type == type && a.name == name && a.id == e.id && a.startVcn == e.startVcn) {
                    pieces.push_back({other, other.get(), a});
                    break;
                }
        }
    }
    // stable_sort keeps record order among pieces with the same starting VCN.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const AttributePiece& a, const AttributePiece& b) { return a.header.startVcn < b.header.startVcn; });
    return pieces;
}

std::vector<DataRun> MFTRecord::JoinRuns(const std::vector<AttributePiece>& pieces) const
{
    std::vector<DataRun> runs;
    uint64_t clusters = 0;
    for (const auto& piece : pieces) {
        // Each piece must start where the runs so far end. Pieces over VCNs 0–9 and 10–19 join; a
        // piece starting at 12 after 0–9 throws.
        if (piece.header.startVcn != clusters)
            throw Exceptions::NTFSException("Attribute pieces do not join.");
        auto more = piece.record->DecodeRuns(piece.header);
        clusters += RunClusters(more);
        runs.insert(runs.end(), more.begin(), more.end());
    }
    return runs;
}

std::shared_ptr<Utils::Buffer<uint8_t>> MFTRecord::ReadAttributeData(const AttributeHeader& attribute,
                                                                     bool trim) const
{
    return ReadAttributeValue({{nullptr, this, attribute}}, trim);
}

std::shared_ptr<Utils::Buffer<uint8_t>> MFTRecord::ReadAttributeValue(const std::vector<AttributePiece>& pieces,
                                                                      bool trim, bool direct) const
{
    if (pieces.empty())
        throw Exceptions::NTFSException("No attribute to read.");
    const AttributePiece& first = pieces.front();
    // A resident value is copied from the first piece alone.
    if (!first.header.nonResident) {
        const ByteSpan value = first.record->ViewOf(first.header).ResidentValue();
        auto buffer = Utils::MakeBuffer(static_cast<uint32_t>(value.size()));
        if (!value.empty())
            std::memcpy(buffer->data, value.data(), value.size());
        return buffer;
    }
    if (!reader)
        throw Exceptions::NTFSException("NTFS Reader not init.");
    // The pieces must begin at VCN 0, because the sizes are taken from that piece's header.
    if (first.header.startVcn != 0)
        throw Exceptions::NTFSException("Attribute pieces do not join.");
    const auto runs = JoinRuns(pieces);
    const uint64_t cover = RunClusters(runs) * reader->clusterSize;
    const uint64_t real = first.header.realSize;
    if (real > cover)
        throw Exceptions::NTFSException("attribute data Invalid read file size.");
    // trim reads realSize bytes; otherwise allocatedSize, capped at what the runs cover. With real
    // 5000, allocated 8192 and two 4096-byte clusters, trim gives 5000 and no trim gives 8192.
    const uint64_t length = trim ? real : std::min(first.header.allocatedSize, cover);
    // Untrimmed, length can fall below real only when the allocated size is smaller than the real
    // size. That case, and any value over 1 GiB, is refused.
    if (length > maxValueBytes || length < real)
        throw Exceptions::NTFSException("Attribute value too large.");
    auto buffer = Utils::MakeBuffer(static_cast<uint32_t>(length));
    if (length && !buffer->data)
        throw Exceptions::NTFSException("Out of memory for an attribute value.");
    if (direct)
        ReadRunBytesDirect(*reader, runs, 0, buffer->data, length);
    else
        ReadRunBytes(*reader, runs, 0, buffer->data, length);
    // Past the initialized size the disk holds whatever was there before.
    const uint64_t initialized = std::min(first.header.initializedSize, length);
    // Bytes from the initialized size up to the real size (capped at length) are zeroed, and slack
    // past the real size is left as read. With initialized 3000, real 5000 and length 8192, bytes
    // 3000–4999 become zeros; max keeps the range empty when initialized is already past it.
    std::fill(buffer->data + initialized, buffer->data + std::max(initialized, std::min(real, length)), 0);
    return buffer;
}

std::shared_ptr<Utils::Buffer<uint8_t>> MFTRecord::ReadData(const std::string& stream, bool trim) const
{
    auto pieces = GetAttributes(AttrData, stream);
    if (pieces.empty())
        throw Exceptions::NTFSException("Unable to find $DATA attribute");
    return ReadAttributeValue(pieces, trim);
}

std::optional<FileNameInfo> MFTRecord::ChooseFileName() const
{
    // The pieces keep their extension records, and so the spans, alive.
    const auto pieces = GetAttributes(AttrFileName, "");
    std::vector<AttributeSpan> spans;
    std::vector<FileNameInfo> infos;
    for (const auto& piece : pieces) {
        try {
            infos.push_back(piece.record->ViewOf(piece.header).FileNameValue());
            // spans is pushed only after the name has parsed, so spans[i] and infos[i] stay
            // paired.
            spans.push_back(piece.record->View().SpanOf(piece.header));
        } catch (const Exceptions::NTFSException&) {
            // a damaged name; another may do
        }
    }
    if (spans.empty())
        return std::nullopt;
    const AttributeSpan chosen = SelectFileName(spans, NameSpaceWin32);
    // The chosen span is matched back to its parsed name by its data pointer; the first name is
    // the fallback.
    for (size_t i = 0; i < spans.size(); ++i)
        if (spans[i].data == chosen.data)
            return infos[i];
    return infos.front();
}

std::vector<FileNameInfo> MFTRecord::FileNames() const
{
    std::vector<FileNameInfo> names;
    for (const auto& piece : GetAttributes(AttrFileName, "")) {
        try {
            // A damaged name is left out of the list.
            names.push_back(piece.record->ViewOf(piece.header).FileNameValue());
        } catch (const Exceptions::NTFSException&) {
        }
    }
    return names;
}

std::optional<uint64_t> MFTRecord::StandardModifiedTime() const
{
    const AttributeHeader* si = FindAttribute(AttrStandardInformation, "", 0);
    if (!si || si->nonResident)
        return std::nullopt;
    const ByteSpan value = ViewOf(*si).ResidentValue();
    // 0x10 bytes cover the creation time at 0 and the modification time at 8.
    if (value.size() < 0x10)
        return std::nullopt;
    return U64(value.data(), value.size(), 0x08);
}

std::u16string MFTRecord::GetFileName() const
{
    auto chosen = ChooseFileName();
    return chosen ? chosen->name : std::u16string();
}

bool IsValidRecordStart(const uint8_t* record, size_t size)
{
    if (size < 0x40 || std::memcmp(record, "FILE", 4) != 0)
        return false;
    const uint16_t first = U16(record, size, 0x14);
    // first + 4 must fit so that the four-byte type at that offset can be read.
    if (first <= 48 || first >= 1024 || first + 4u > size)
        return false;
    const uint32_t type = U32(record, size, first);
    return type >= 0x10 && type <= 0x100;
}

uint64_t ContiguousRecordPosition(uint64_t volumeStart, uint64_t mftCluster, uint32_t clusterSize, uint32_t recordSize,
                                  uint64_t recordNumber)
{
    // With 4096-byte clusters, the $MFT at cluster 786432 and 1024-byte records, record 5 lies at
    // volumeStart + 3221225472 + 5120.
    return volumeStart + mftCluster * clusterSize + recordNumber * recordSize;
}

}
