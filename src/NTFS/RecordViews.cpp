/*
 * Parses an NTFS file record held either as borrowed bytes or as a shared buffer, checks its
 * "FILE" signature and first-attribute offset, and keeps the attribute headers that WalkAttributes
 * decodes. Attribute spans are raw pointers into the record bytes, so they stay usable only while
 * those bytes live; Rebase points the view at a copy of the same length. AttributeView splits one
 * attribute at the content offset its resident flag selects, and its typed accessors check the
 * type code and a minimum size before handing content out. SelectFileName chooses among $FILE_NAME
 * attributes by the namespace byte of each value.
 */
#include "NTFS/RecordViews.h"

#include "DataRecovery/Exceptions.h"
#include "NTFS/AttributeHeader.h"
#include "NTFS/NtfsBytes.h"

#include <algorithm>
#include <cstring>

namespace NTFS {

namespace {
ByteSpan HeldSpan(const ByteHolder& holder)
{
    // An empty shared_ptr yields an empty span instead of being dereferenced.
    if (auto owned = std::get_if<std::shared_ptr<Utils::Buffer<uint8_t>>>(&holder))
        return *owned ? ByteSpan((*owned)->data, (*owned)->length) : ByteSpan();
    return std::get<ByteSpan>(holder);
}

uint32_t ContentOffset(ByteSpan span)
{
    // Byte 8 is the non-resident flag; a non-resident attribute's content starts at its run list
    // offset (0x20), a resident one's at its value offset (0x14).
    const bool nonResident = U8(span.data(), span.size(), 8) != 0;
    const uint32_t offset = nonResident ? U16(span.data(), span.size(), 0x20) : U16(span.data(), span.size(), 0x14);
    // An empty resident value (an empty file's $DATA) ends where its attribute does.
    if (offset > span.size())
        throw Exceptions::NTFSException("Invalid attribute data length.");
    // An offset equal to the span's size is accepted and gives an empty content subspan, e.g.
    // offset 0x18 in a 0x18-byte span.
    return offset;
}
}

FileRecordView FileRecordView::Parse(const uint8_t* bytes, uint64_t size)
{
    FileRecordView view;
    view.recordBytes = ByteSpan(bytes, size);
    view.Walk();
    return view;
}

FileRecordView FileRecordView::Parse(std::shared_ptr<Utils::Buffer<uint8_t>> owned)
{
    FileRecordView view;
    view.recordBytes = std::move(owned);
    view.Walk();
    return view;
}

void FileRecordView::Walk()
{
    const ByteSpan bytes = Bytes();
    // 0x30 bytes cover every fixed field read later, including the record number at 0x2C; 0x14
    // holds the first attribute's offset, which must lie inside the bytes.
    if (bytes.size() < 0x30 || std::memcmp(bytes.data(), "FILE", 4) != 0 ||
        U16(bytes.data(), bytes.size(), 0x14) >= bytes.size())
        throw Exceptions::NTFSException("Invalid file record signature.");
    try {
        headers = WalkAttributes(bytes.data(), bytes.size());
    } catch (const Exceptions::NTFSException&) {
        // Any walk failure is reported with the signature message, so callers see a single error
        // text for every malformed record.
        throw Exceptions::NTFSException("Invalid file record signature.");
    }
}

std::vector<AttributeSpan> FileRecordView::AttributesOfType(uint32_t type) const
{
    std::vector<AttributeSpan> spans;
    // A linear scan in record order; the returned spans point into Bytes() and last only as long
    // as the held bytes.
    for (const auto& a : headers)
        if (a.type == type)
            spans.push_back(SpanOf(a));
    return spans;
}

AttributeSpan FileRecordView::SpanOf(const AttributeHeader& attribute) const
{
    // No bounds check is made here; the header is expected to be one of Headers(), whose offsets
    // and lengths the walk accepted.
    return {Bytes().data() + attribute.offset, attribute.length};
}

uint32_t FileRecordView::RecordNumber() const
{
    const ByteSpan bytes = Bytes();
    return U32(bytes.data(), bytes.size(), 0x2C);
}

void FileRecordView::Rebase(const uint8_t* bytes)
{
    // The holder becomes a borrowed span of the old size, so the caller must keep the new bytes
    // alive and at least that long; headers stay valid because they hold offsets, not pointers.
    recordBytes = ByteSpan(bytes, Bytes().size());
}

ByteSpan FileRecordView::Bytes() const
{
    return HeldSpan(recordBytes);
}

AttributeView AttributeView::FromSpan(AttributeSpan span)
{
    const ByteSpan bytes(span.data, span.length);
    const uint32_t offset = ContentOffset(bytes);
    AttributeView view;
    view.header = bytes;
    // header borrows the span and content is a subspan of it, so neither owns anything.
    view.content = bytes.subspan(offset);
    return view;
}

AttributeView AttributeView::FromBuffer(std::shared_ptr<Utils::Buffer<uint8_t>> owned)
{
    const ByteSpan bytes(owned->data, owned->length);
    const uint32_t offset = ContentOffset(bytes);
    AttributeView view;
    // The content subspan is taken before owned is moved into header: after the move owned is
    // empty, while header keeps the buffer that content points into alive.
    view.content = bytes.subspan(offset);
    view.header = std::move(owned);
    return view;
}

ByteSpan AttributeView::ContentOf(AttributeSpan span)
{
    const ByteSpan bytes(span.data, span.length);
    return bytes.subspan(ContentOffset(bytes));
}

ByteSpan AttributeView::HeaderBytes() const
{
    return HeldSpan(header);
}

uint32_t AttributeView::Type() const
{
    const ByteSpan h = HeaderBytes();
    return U32(h.data(), h.size(), 0);
}

bool AttributeView::NonResident() const
{
    const ByteSpan h = HeaderBytes();
    return U8(h.data(), h.size(), 8) != 0;
}

ByteSpan AttributeView::ResidentContent() const
{
    if (NonResident())
        throw Exceptions::NTFSException("No Resident Form.");
    // Views made by FromSpan or FromBuffer always hold a span in content; a content holding a
    // buffer here throws std::bad_variant_access.
    return std::get<ByteSpan>(content);
}

ByteSpan AttributeView::NonResidentContent() const
{
    if (!NonResident())
        throw Exceptions::NTFSException("Resident Form.");
    return std::get<ByteSpan>(content);
}

ByteSpan AttributeView::ResidentValue() const
{
    const ByteSpan content = ResidentContent();
    const ByteSpan h = HeaderBytes();
    // The resident value length sits at 0x10 of the header; with 40 bytes of content, a length of
    // 34 returns the first 34 bytes and a length of 48 throws.
    const uint32_t length = U32(h.data(), h.size(), 0x10);
    if (length > content.size())
        throw Exceptions::NTFSException("An Incomplete Attribute.");
    return content.first(length);
}

std::u16string AttributeView::FileName() const
{
    if (Type() != AttrFileName)
        throw Exceptions::NTFSException("No File Name Attribute.");
    // This check is on the content, padding included; FileNameValue then checks the value itself
    // against its 0x42-byte fixed part.
    if (ResidentContent().size() < 69)
        throw Exceptions::NTFSException("An Incomplete Attribute.");
    return FileNameValue().name;
}

FileNameInfo AttributeView::FileNameValue() const
{
    if (Type() != AttrFileName)
        throw Exceptions::NTFSException("No File Name Attribute.");
    // Bounded by the value, not the attribute: the bytes after a value are
    // padding. A damaged length that runs past the value is cut to it.
    const ByteSpan v = ResidentValue();
    if (v.size() < 0x42)
        throw Exceptions::NTFSException("An Incomplete Attribute.");
    FileNameInfo info;
    // The parent reference at 0 packs the record number in its low 48 bits and the sequence number
    // in its high 16.
    info.parentRecord = U64(v.data(), v.size(), 0) & RecordNumberMask;
    info.parentSequence = static_cast<uint16_t>(U64(v.data(), v.size(), 0) >> 48);
    info.modifiedTime = U64(v.data(), v.size(), 0x10);
    info.changeTime = U64(v.data(), v.size(), 0x18);
    info.nameSpace = v[0x41];
    // The length byte at 0x40 counts UTF-16 units and is clamped to what the value holds: an
    // 80-byte value with length 10 has room for (80 - 66) / 2 = 7 units, so 7 are read.
    info.name = ReadUtf16(v.data(), v.size(), 0x42, std::min<size_t>(v[0x40], (v.size() - 0x42) / 2));
    // That same value is marked damaged because 80 differs from 66 + 2 * 10 = 86; a 74-byte value
    // with length 4 matches exactly and is damaged only for a namespace above 3.
    info.damaged = v.size() != 0x42 + 2u * v[0x40] || info.nameSpace > NameSpaceWin32AndDos;
    return info;
}

ByteSpan AttributeView::IndexRootContent() const
{
    if (Type() != AttrIndexRoot)
        throw Exceptions::NTFSException("No Index Root Attribute.");
    const ByteSpan c = ResidentContent();
    if (c.size() <= 32)
        throw Exceptions::NTFSException("An Incomplete Attribute.");
    return c;
}

ByteSpan AttributeView::StandardInformationContent() const
{
    if (Type() != AttrStandardInformation)
        throw Exceptions::NTFSException("At Least One Standard Info Attribute.");
    const ByteSpan c = ResidentContent();
    if (c.size() < 72)
        throw Exceptions::NTFSException("An Incomplete Attribute.");
    return c;
}

ByteSpan AttributeView::DataContent() const
{
    if (Type() != AttrData)
        throw Exceptions::NTFSException("No File Data Attribute.");
    if (!NonResident())
        return ResidentContent();
    // A non-resident $DATA needs content replaced by an owned buffer; a view made only by FromSpan
    // or FromBuffer still holds a span there, and std::get throws.
    return HeldSpan(std::get<std::shared_ptr<Utils::Buffer<uint8_t>>>(content));
}

AttributeSpan SelectFileName(const std::vector<AttributeSpan>& names, uint8_t wanted)
{
    if (names.empty())
        throw Exceptions::NTFSException("No name attribute.");
    auto nameSpace = [](const AttributeSpan& span) -> int {
        const ByteSpan bytes(span.data, span.length);
        const uint32_t valueOffset = U16(bytes.data(), bytes.size(), 0x14);
        // The value offset is read at 0x14 as for a resident attribute; when the fixed part does
        // not fit, -1 is returned, which no uint8_t wanted value can equal.
        return valueOffset + 0x42u <= bytes.size() ? bytes[valueOffset + 0x41] : -1;
    };
    // Example: for names [DOS, POSIX] and wanted Win32, this loop finds nothing and the next one
    // returns the POSIX name.
    for (const auto& span : names)
        if (nameSpace(span) == wanted)
            return span;
    // A short name stands in for a long one only where there is no long one.
    for (const auto& span : names)
        if (nameSpace(span) >= 0 && nameSpace(span) != NameSpaceDos)
            return span;
    // The first name is returned even when its namespace is unreadable or DOS, so a non-empty list
    // always yields a span.
    return names.front();
}

}
