/*
 * Decodes a GPT header's fields from one sector's bytes and checks them in stages. Check tests the
 * signature, the declared size, the header CRC32, the LBA the header names as its own and the
 * entry layout. CheckEntries then tests an entry array, read later by the caller, against the
 * header's array CRC. DecodeFields skips the signature, so a caller that trusts only the array CRC
 * can still use a copy whose signature was hit.
 */
#include "Disk/GptHeader.h"

#include "Disk/DiskBytes.h"
#include "Disk/PartitionEntries.h"
#include "Utils/Crc32.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t MinHeaderSize = 92;
constexpr size_t CrcOffset = 16;

}

bool GptHeader::Decode(std::span<const uint8_t> sector, GptHeader& header)
{
    return sector.size() >= MinHeaderSize && std::memcmp(sector.data(), "EFI PART", 8) == 0 &&
           DecodeFields(sector, header);
}

bool GptHeader::DecodeFields(std::span<const uint8_t> sector, GptHeader& header)
{
    if (sector.size() < MinHeaderSize)
        return false;
    const uint8_t* data = sector.data();
    const size_t size = sector.size();
    header.headerSize = DiskBytes::U32(data, size, 12);
    header.headerCrc = DiskBytes::U32(data, size, CrcOffset);
    header.myLba = DiskBytes::U64(data, size, 24);
    header.alternateLba = DiskBytes::U64(data, size, 32);
    header.entryArrayLba = DiskBytes::U64(data, size, 72);
    header.entryCount = DiskBytes::U32(data, size, 80);
    header.entrySize = DiskBytes::U32(data, size, 84);
    header.entryArrayCrc = DiskBytes::U32(data, size, 88);
    return true;
}

std::string GptHeader::Check(std::span<const uint8_t> sector, uint64_t lba, GptHeader& header)
{
    if (!Decode(sector, header))
        return "no GPT signature";
    // The size is bounded before the CRC because it sets how many bytes are copied and summed, and
    // the copy must stay within the sector.
    if (header.headerSize < MinHeaderSize || header.headerSize > sector.size())
        return "header size " + std::to_string(header.headerSize) + " impossible";
    // The CRC covers the header's own size with its CRC field read as zero.
    std::vector<uint8_t> bytes(sector.begin(), sector.begin() + header.headerSize);
    std::memset(bytes.data() + CrcOffset, 0, 4);
    if (Utils::Crc32(bytes) != header.headerCrc)
        return "header CRC32 mismatch";
    // A header read at any LBA other than the one it names fails here, for example one naming LBA
    // 1 that is read at the disk's last LBA.
    if (header.myLba != lba)
        return "header names LBA " + std::to_string(header.myLba) + " as its own, read at " + std::to_string(lba);
    return header.CheckEntryLayout();
}

std::string GptHeader::CheckEntryLayout() const
{
    if (entrySize < 128 || entrySize > 4096 || entrySize % 8 != 0)
        return "entry size " + std::to_string(entrySize) + " unsupported";
    if (entryCount > MaxPartitionEntries)
        return "entry count " + std::to_string(entryCount) + " over the limit";
    return {};
}

std::string GptHeader::CheckEntries(std::span<const uint8_t> array) const
{
    if (array.size() < EntryArrayBytes())
        return "entry array unreadable";
    // The CRC covers exactly entryCount × entrySize bytes, not the sector padding the caller read:
    // 128 entries of 128 bytes are 16384 bytes.
    if (Utils::Crc32(array.first(EntryArrayBytes())) != entryArrayCrc)
        return "entry array CRC32 mismatch";
    return {};
}
