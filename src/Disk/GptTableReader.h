#pragma once
#include "Disk/PartitionEntries.h"
#include "Disk/SectorReader.h"

#include <optional>
#include <string>
#include <vector>

// The used entries of a disk's GPT: the primary header at LBA 1 and its entry
// array where both pass their checks, else the backup at the disk's last LBA
// where it does, else the entry array of either header (primary first) that
// passes the CRC32 its header gives, whatever the header's signature or own
// CRC, else the primary read unchecked.
class GptTableReader {
public:
    explicit GptTableReader(SectorReader& reader) : reader(reader) {}

    // Entries whose type GUID is not all zeros, in array order.
    std::vector<GptPartitionEntry> Read();
    // Reads the primary header unchecked; false when sector 1 cannot be read or has no signature.
    bool ReadHeader();
    // Whether the backup passes its checks, or either copy's entry array passes its CRC32.
    bool HasSoundCopy();

    uint64_t EntryArrayLba() const { return entryArrayLba; }
    uint32_t EntryCount() const { return entryCount; }
    uint32_t EntrySize() const { return entrySize; }
    // Why the last read stopped early; empty when the table was read whole.
    const std::string& Error() const { return error; }

private:
    void Fail(const std::string& message);
    uint64_t BackupLba();
    // What a copy must pass: its header's checks and its array's CRC32, or the array's CRC32 alone.
    enum class Trust { WholeHeader, EntryArrayCrc };
    // The entries of the header at lba when it and its array pass their checks; why not in fault.
    std::optional<std::vector<GptPartitionEntry>> ReadChecked(uint64_t lba, Trust trust, std::string& fault);
    // The entries of the first copy that passes, strongest checks first; which one, or why none, in how.
    std::optional<std::vector<GptPartitionEntry>> ReadSoundCopy(bool primaryToo, std::string& how);
    std::vector<GptPartitionEntry> ReadUnchecked();
    std::vector<GptPartitionEntry> Decode(const std::vector<uint8_t>& array, uint64_t count) const;

    SectorReader& reader;
    uint64_t entryArrayLba = 0;
    uint32_t entryCount = 0;
    uint32_t entrySize = 0;
    std::string error;
};
