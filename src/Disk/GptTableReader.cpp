/*
 * Reads a disk's GPT entries through a SectorReader and tries copies from most to least checked.
 * Read asks ReadSoundCopy for the primary and then the backup with every header check, then for
 * either header's array with only its CRC32, and falls back to ReadUnchecked on the primary.
 * Whichever read succeeds leaves the array's LBA, count and entry size in the members. The
 * accessors report these members, and Decode uses entrySize as its stride. Fail writes every
 * problem to standard error but keeps only the first in error, which Read and ReadHeader clear.
 */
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
    // Here the header is taken on its signature alone, with no CRC or size check, and these fields
    // drive ReadUnchecked.
    entryArrayLba = DiskBytes::U64(header, sizeof header, 72);
    entryCount = DiskBytes::U32(header, sizeof header, 80);
    entrySize = DiskBytes::U32(header, sizeof header, 84);
    return true;
}

uint64_t GptTableReader::BackupLba()
{
    const uint64_t sectorSize = reader.SectorSize();
    const uint64_t sectors = sectorSize ? reader.GetDiskSize() / sectorSize : 0;
    // The last LBA: a 1 MiB disk of 512-byte sectors has 2048 sectors, so its backup is at 2047.
    // Zero means no backup (unknown size or a disk too small), and ReadChecked refuses LBA 0
    // before reading.
    return sectors > 2 ? sectors - 1 : 0;
}

std::vector<GptPartitionEntry> GptTableReader::Decode(const std::vector<uint8_t>& array, uint64_t count) const
{
    std::vector<GptPartitionEntry> entries;
    // The loop stops at count or at the first slot that would run past the array's end, so a short
    // array from ReadUnchecked yields only whole entries.
    for (uint64_t i = 0; i < count && (i + 1) * entrySize <= array.size(); ++i) {
        const uint8_t* slot = array.data() + i * entrySize;
        if (std::all_of(slot, slot + 16, [](uint8_t b) { return b == 0; }))
            continue;
        GptPartitionEntry entry = GptPartitionEntry::Decode(slot, entrySize);
        // Numbers are 1-based slot indexes, so unused slots leave gaps: used slots 0 and 2 become
        // partitions 1 and 3.
        entry.partitionNumber = static_cast<uint32_t>(i + 1);
        entries.push_back(entry);
    }
    return entries;
}

std::optional<std::vector<GptPartitionEntry>> GptTableReader::ReadChecked(uint64_t lba, Trust trust,
                                                                          std::string& fault)
{
    const uint32_t sectorSize = reader.SectorSize();
    std::vector<uint8_t> sector(sectorSize);
    if (lba == 0 || !reader.ReadSector(lba, sector.data(), sectorSize)) {
        fault = "header unreadable";
        return std::nullopt;
    }
    GptHeader header;
    if (trust == Trust::WholeHeader) {
        fault = GptHeader::Check(sector, lba, header);
    } else {
        // A hit signature or header CRC leaves the array's place, size and CRC
        // as written: an array read there that matches its CRC bears them out.
        GptHeader::DecodeFields(sector, header);
        fault = header.CheckEntryLayout();
        // With no entries there is no array whose CRC could bear out the header's fields, so such
        // a header is refused.
        if (fault.empty() && header.entryCount == 0)
            fault = "no entries";
    }
    if (!fault.empty())
        return std::nullopt;
    // The array is read in whole sectors: 16384 bytes are 32 sectors of 512 or 4 of 4096.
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
    // The members are set only after both checks pass, and before Decode, which strides by
    // entrySize.
    entryArrayLba = header.entryArrayLba;
    entryCount = header.entryCount;
    entrySize = header.entrySize;
    return Decode(array, entryCount);
}

std::optional<std::vector<GptPartitionEntry>> GptTableReader::ReadSoundCopy(bool primaryToo, std::string& how)
{
    const uint64_t backup = BackupLba();
    // primaryFault starts as "not read" so that the messages still name the primary when its full
    // check is skipped.
    std::string primaryFault = "not read", backupFault, fault;
    if (primaryToo)
        if (auto entries = ReadChecked(1, Trust::WholeHeader, primaryFault))
            return entries;
    if (auto entries = ReadChecked(backup, Trust::WholeHeader, backupFault)) {
        how = "the primary fails its checks (" + primaryFault + "); the backup at LBA " + std::to_string(backup) +
              " is read";
        return entries;
    }
    // Last, each header is trusted for its array alone, primary first; each try overwrites fault,
    // and its text is not reported.
    for (const uint64_t lba : {uint64_t{1}, backup})
        if (auto entries = ReadChecked(lba, Trust::EntryArrayCrc, fault)) {
            how = "the primary (" + primaryFault + ") and the backup (" + backupFault + ") fail their checks; the entry array of the header at LBA " +
                  std::to_string(lba) + " passes its CRC32 and is read";
            return entries;
        }
    how = "the primary (" + primaryFault + ") and the backup (" + backupFault + ") fail their checks";
    return std::nullopt;
}

bool GptTableReader::HasSoundCopy()
{
    std::string how;
    return ReadSoundCopy(false, how).has_value();
}

std::vector<GptPartitionEntry> GptTableReader::Read()
{
    error.clear();
    std::string how;
    auto entries = ReadSoundCopy(true, how);
    // how stays empty when the primary passes, so a sound primary logs nothing.
    if (!how.empty())
        VLOG_INFO("GPT of %s: %s.", reader.Path().c_str(), how.c_str());
    if (entries)
        return *entries;
    VLOG_INFO("GPT of %s: the primary is read unchecked.", reader.Path().c_str());
    return ReadUnchecked();
}

std::vector<GptPartitionEntry> GptTableReader::ReadUnchecked()
{
    if (!ReadHeader())
        return {};
    // This is the same entry-size rule as GptHeader::CheckEntryLayout, but here a failure ends the
    // read with nothing decoded.
    if (entrySize < 128 || entrySize > 4096 || entrySize % 8 != 0) {
        Fail("Unsupported GPT entry size " + std::to_string(entrySize));
        return {};
    }
    // The count comes from the disk: bound it before it sizes any read.
    uint32_t count = entryCount;
    if (count > MaxPartitionEntries) {
        Fail("GPT entry count " + std::to_string(count) + " exceeds the limit of " +
             std::to_string(MaxPartitionEntries));
        // Unlike the checked path, an excess count is clamped and reading goes on, though the
        // error is still recorded.
        count = MaxPartitionEntries;
    }
    const uint64_t sectorSize = reader.SectorSize();
    const uint64_t arrayBytes = uint64_t{count} * entrySize;
    const uint64_t sectors = (arrayBytes + sectorSize - 1) / sectorSize;
    std::vector<uint8_t> array(sectors * sectorSize);
    uint64_t readBytes = 0;
    // Reading stops at the first sector that fails. With 128-byte entries and 512-byte sectors, a
    // failure at sector 3 keeps 1536 bytes, and Decode then takes 12 entries.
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
