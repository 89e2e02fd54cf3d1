#include "Disk/GptTableReader.h"

#include "DataRecovery/Log.h"
#include "Disk/DiskBytes.h"
#include "Disk/GptHeader.h"

#include <algorithm>
#include <cstring>
#include <iostream>

static constexpr const char* LogSource = "src/Disk/GptTableReader";

void GptTableReader::Fail(const std::string& message)
{
    std::cerr << message << std::endl;
    if (error.empty())
        error = message;
}

bool GptTableReader::ReadHeader()
{
    error.clear();
    uint8_t header[512] = {};
    if (!reader.ReadSector(1, header, sizeof header)) {
        Fail("Error reading GPT header sector");
        return false;
    }
    if (std::memcmp(header, "EFI PART", 8) != 0) {
        Fail("No GPT header at LBA 1");
        return false;
    }
    entryArrayLba = DiskBytes::U64(header, sizeof header, 72);
    entryCount = DiskBytes::U32(header, sizeof header, 80);
    entrySize = DiskBytes::U32(header, sizeof header, 84);
    return true;
}

uint64_t GptTableReader::BackupLba()
{
    const uint64_t sectorSize = reader.SectorSize();
    const uint64_t sectors = sectorSize ? reader.GetDiskSize() / sectorSize : 0;
    return sectors > 2 ? sectors - 1 : 0;
}

std::vector<GptPartitionEntry> GptTableReader::Decode(const std::vector<uint8_t>& array, uint64_t count) const
{
    std::vector<GptPartitionEntry> entries;
    for (uint64_t i = 0; i < count && (i + 1) * entrySize <= array.size(); ++i) {
        const uint8_t* slot = array.data() + i * entrySize;
        if (std::all_of(slot, slot + 16, [](uint8_t b) { return b == 0; }))
            continue;
        GptPartitionEntry entry = GptPartitionEntry::Decode(slot, entrySize);
        entry.partitionNumber = static_cast<uint32_t>(i + 1);
        entries.push_back(entry);
    }
    return entries;
}

std::optional<std::vector<GptPartitionEntry>> GptTableReader::ReadChecked(uint64_t lba, std::string& fault)
{
    const uint32_t sectorSize = reader.SectorSize();
    std::vector<uint8_t> sector(sectorSize);
    if (lba == 0 || !reader.ReadSector(lba, sector.data(), sectorSize)) {
        fault = "header unreadable";
        return std::nullopt;
    }
    GptHeader header;
    fault = GptHeader::Check(sector, lba, header);
    if (!fault.empty())
        return std::nullopt;
    const uint64_t sectors = (header.EntryArrayBytes() + sectorSize - 1) / sectorSize;
    std::vector<uint8_t> array(sectors * sectorSize);
    for (uint64_t s = 0; s < sectors; ++s)
        if (header.entryArrayLba > UINT64_MAX - s ||
            !reader.ReadSector(header.entryArrayLba + s, array.data() + s * sectorSize, sectorSize)) {
            fault = "entry array unreadable";
            return std::nullopt;
        }
    fault = header.CheckEntries(array);
    if (!fault.empty())
        return std::nullopt;
    entryArrayLba = header.entryArrayLba;
    entryCount = header.entryCount;
    entrySize = header.entrySize;
    return Decode(array, entryCount);
}

bool GptTableReader::HasSoundBackup()
{
    std::string fault;
    return ReadChecked(BackupLba(), fault).has_value();
}

std::vector<GptPartitionEntry> GptTableReader::Read()
{
    error.clear();
    std::string primaryFault, backupFault;
    if (auto entries = ReadChecked(1, primaryFault))
        return *entries;
    const uint64_t backup = BackupLba();
    if (auto entries = ReadChecked(backup, backupFault)) {
        VLOG_INFO("GPT of %s: the primary fails its checks (%s); the backup at LBA %llu is read.",
                  reader.Path().c_str(), primaryFault.c_str(), static_cast<unsigned long long>(backup));
        return *entries;
    }
    VLOG_INFO("GPT of %s: the primary (%s) and the backup (%s) fail their checks; the primary is read unchecked.",
              reader.Path().c_str(), primaryFault.c_str(), backupFault.c_str());
    return ReadUnchecked();
}

std::vector<GptPartitionEntry> GptTableReader::ReadUnchecked()
{
    if (!ReadHeader())
        return {};
    if (entrySize < 128 || entrySize > 4096 || entrySize % 8 != 0) {
        Fail("Unsupported GPT entry size " + std::to_string(entrySize));
        return {};
    }
    // The count comes from the disk: bound it before it sizes any read.
    uint32_t count = entryCount;
    if (count > MaxPartitionEntries) {
        Fail("GPT entry count " + std::to_string(count) + " exceeds the limit of " +
             std::to_string(MaxPartitionEntries));
        count = MaxPartitionEntries;
    }
    const uint64_t sectorSize = reader.SectorSize();
    const uint64_t arrayBytes = uint64_t{count} * entrySize;
    const uint64_t sectors = (arrayBytes + sectorSize - 1) / sectorSize;
    std::vector<uint8_t> array(sectors * sectorSize);
    uint64_t readBytes = 0;
    for (uint64_t s = 0; s < sectors; ++s) {
        if (entryArrayLba > UINT64_MAX - s ||
            !reader.ReadSector(entryArrayLba + s, array.data() + s * sectorSize, static_cast<uint32_t>(sectorSize))) {
            Fail("Error reading GPT partition entries sector " + std::to_string(s));
            break;
        }
        readBytes += sectorSize;
    }
    // Entries are packed across sector boundaries; keep those read whole.
    array.resize(readBytes);
    return Decode(array, count);
}
