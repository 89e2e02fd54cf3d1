#pragma once
#include "Disk/PartitionEntries.h"
#include "Disk/SectorReader.h"

#include <optional>
#include <string>
#include <vector>

// The used entries of a disk's GPT: the primary header at LBA 1 and its entry
// array where both pass their checks, else the backup at the disk's last LBA
// where it does, else the primary read unchecked.
class GptTableReader {
public:
    explicit GptTableReader(SectorReader& reader) : reader(reader) {}

    // Entries whose type GUID is not all zeros, in array order.
    std::vector<GptPartitionEntry> Read();
    // Reads the primary header unchecked; false when sector 1 cannot be read or has no signature.
    bool ReadHeader();
    // Whether the backup header at the disk's last LBA and its entries pass their checks.
    bool HasSoundBackup();

    uint64_t EntryArrayLba() const { return entryArrayLba; }
    uint32_t EntryCount() const { return entryCount; }
    uint32_t EntrySize() const { return entrySize; }
    // Why the last read stopped early; empty when the table was read whole.
    const std::string& Error() const { return error; }

private:
    void Fail(const std::string& message);
    uint64_t BackupLba();
    // The entries of the header at lba when it and its array pass their checks; why not in fault.
    std::optional<std::vector<GptPartitionEntry>> ReadChecked(uint64_t lba, std::string& fault);
    std::vector<GptPartitionEntry> ReadUnchecked();
    std::vector<GptPartitionEntry> Decode(const std::vector<uint8_t>& array, uint64_t count) const;

    SectorReader& reader;
    uint64_t entryArrayLba = 0;
    uint32_t entryCount = 0;
    uint32_t entrySize = 0;
    std::string error;
};
