#pragma once
// One GPT header (primary or backup) as a sector holds it, and the checks that
// tell a sound copy from a hit one.
#include <cstdint>
#include <span>
#include <string>

struct GptHeader {
    uint32_t headerSize = 0;
    uint32_t headerCrc = 0;
    uint64_t myLba = 0;
    uint64_t alternateLba = 0;
    uint64_t entryArrayLba = 0;
    uint32_t entryCount = 0;
    uint32_t entrySize = 0;
    uint32_t entryArrayCrc = 0;

    // Decodes the fields of a sector; false when it has no "EFI PART" signature.
    static bool Decode(std::span<const uint8_t> sector, GptHeader& header);
    // Decodes the fields whatever the signature says; false when the sector is too short.
    static bool DecodeFields(std::span<const uint8_t> sector, GptHeader& header);
    // Why the header read from sector lba cannot be trusted (size, CRC32, MyLBA);
    // empty when it can, header then holding its fields.
    static std::string Check(std::span<const uint8_t> sector, uint64_t lba, GptHeader& header);
    // Why the entry array's size and count cannot be read; empty when they can.
    std::string CheckEntryLayout() const;
    // Why an entry array fails the header's CRC32; empty when it matches.
    std::string CheckEntries(std::span<const uint8_t> array) const;
    uint64_t EntryArrayBytes() const { return uint64_t{entryCount} * entrySize; }
};
