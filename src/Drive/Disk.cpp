/*
 * Builds a Drive::Disk from its device by reading sector 0, deciding between a GPT, an MBR with an
 * EBR chain, or no table, and turning that result into Volume objects. The constructor calls
 * ReadTables while the device is open, releases the device, and then calls BuildVolumes, which
 * works from the saved sector0, gptEntries and extendedBootRecords. partitionStyle links the two
 * steps: 0 for MBR, 1 for GPT and 2 for a whole-device volume; ReadTables leaves it unchanged when
 * it finds no table. VirtualDisk sets 2 and, once its device opens, makes one volume over the
 * whole device.
 */
#include "Drive/Disk.h"

#include "BitLocker/FveMetadata.h"
#include "DataRecovery/Log.h"
#include "Disk/BootSectorName.h"
#include "Disk/DiskBytes.h"
#include "Disk/GptTableReader.h"
#include "Disk/MbrTableReader.h"
#include "Disk/PartitionLayout.h"
#include "Disk/SectorReader.h"
#include "Drive/EbrChain.h"

#include <cstring>

static constexpr const char* LogSource = "src/Drive/Disk";

namespace Drive {

namespace {

// Offset of the first record's type byte; records are 16 bytes apart.
constexpr size_t FirstEntryType = 0x1C2;

uint8_t EntryType(const Sector& sector, int slot)
{
    return sector[FirstEntryType + 16 * slot];
}

}

bool StartsWithFileSystem(const Sector& sector)
{
    // A sector counts as the start of a file system when the boot-sector namer gives anything but
    // "RAW", or when the BitLocker detector finds a layout. The copy is cleared afterwards.
    uint8_t bytes[512];
    std::memcpy(bytes, sector.data(), sizeof bytes);
    const bool fileSystem = GetFileSystemNameFromBootSector(bytes) != "RAW" ||
                            Bitlocker::DetectFveLayout(bytes) != Bitlocker::FveLayout::None;
    explicit_bzero(bytes, sizeof bytes);
    return fileSystem;
}

std::string VirtualDiskKindName(int32_t kind)
{
    switch (kind) {
    case VirtualDisk::TrueCrypt:
        return "TrueCrypt";
    case VirtualDisk::VeraCrypt:
        return "VeraCrypt";
    case VirtualDisk::ImageFile:
        return "ImageFile";
    default:
        return "Unknown";
    }
}

Disk::Disk(int32_t number, const std::string& path, const Platform::SystemRoots& roots)
    : diskNumber(number), devicePath(path)
{
    auto device = Open();
    if (!device) {
        VLOG_ERROR("Disk %s cannot be opened.", path.c_str());
        return;
    }
    diskSize = device->Size();
    // A reported logical sector size of 0 falls back to 512, so the byte offsets computed later
    // never multiply by zero.
    sectorSize = device->LogicalSectorSize() ? device->LogicalSectorSize() : 512;
    ReadTables(*device);
    // The device is released before BuildVolumes, which uses only the fields ReadTables filled.
    device.reset();
    BuildVolumes(roots);
}

std::unique_ptr<Platform::DeviceFile> Disk::Open() const
{
    // An empty path gives no device, so the constructor logs the failure and leaves the disk
    // without tables.
    return devicePath.empty() ? nullptr : Platform::OpenDeviceFile(devicePath, false);
}

std::shared_ptr<Volume> Disk::GetVolume(uint32_t partitionNumber) const
{
    // Returns the first volume with that number, or null when there is none.
    for (const auto& volume : volumes)
        if (volume->partitionNumber == partitionNumber)
            return volume;
    return nullptr;
}

void Disk::ReadTables(Platform::DeviceFile& device)
{
    // On a short read partitionStyle is left unchanged.
    if (device.ReadAt(0, sector0.data(), sector0.size()) != static_cast<int64_t>(sector0.size())) {
        VLOG_ERROR("Sector 0 of %s cannot be read.", devicePath.c_str());
        return;
    }
    // A disk without a table (a card formatted whole, a volume image) starts
    // with a boot sector, which read as an MBR gives nonsense partitions.
    if (StartsWithFileSystem(sector0) || sector0[510] != 0x55 || sector0[511] != 0xAA)
        return;
    // Counts records with a non-zero type; four empty records are treated as no table at all.
    int used = 0;
    for (int slot = 0; slot < 4; ++slot)
        used += EntryType(sector0, slot) != 0;
    if (used == 0)
        return;
    // From here the disk has an MBR; the GPT test below raises the style to 1.
    partitionStyle = 0;
    SectorReader reader(devicePath);
    const bool opened = reader.Open();
    // A protective record whose type was hit still leads to a GPT that passes its checks.
    if ((used == 1 && EntryType(sector0, 0) == 0xEE) || (opened && GetDiskPartitionStyle(reader) == "GPT")) {
        partitionStyle = 1;
        gpt = 1;
        // The header's LBA is taken from the first record's start field at 0x1C6, whatever that
        // record's type.
        const uint64_t headerLba = DiskBytes::U32(sector0.data(), sector0.size(), 0x1C6);
        device.ReadAt(headerLba * sectorSize, gptHeader.data(), gptHeader.size());
        // Without an open reader, gpt is set but gptEntries stays empty, so BuildVolumes adds no
        // GPT volumes.
        if (opened) {
            GptTableReader table(reader);
            gptEntries = table.Read();
            if (!table.Error().empty())
                VLOG_ERROR("GPT of %s: %s", devicePath.c_str(), table.Error().c_str());
        }
        return;
    }
    // Only the first extended record's chain is read, starting at that record's start sector and
    // bounded by the disk size.
    for (int slot = 0; slot < 4; ++slot) {
        if (!IsExtendedPartitionType(EntryType(sector0, slot)))
            continue;
        const uint64_t start = DiskBytes::U32(sector0.data(), sector0.size(), 0x1C6 + 16 * slot);
        extendedBootRecords = ReadEbrChain(device, start, sectorSize, diskSize);
        break;
    }
}

void Disk::BuildVolumes(const Platform::SystemRoots& roots)
{
    const auto add = [&](PartitionExtent extent) {
        if (!FitToDisk(diskSize, extent.start, extent.length)) {
            VLOG_ERROR("Partition %u of %s begins past the disk's end.", extent.number, devicePath.c_str());
            return;
        }
        volumes.push_back(std::make_shared<Volume>(extent, this, "", roots));
    };
    if (partitionStyle == 2) {
        if (StartsWithFileSystem(sector0))
            add({2, 0, diskSize, 0});
        return;
    }
    if (partitionStyle == 1) {
        // Numbers count only accepted entries, so a rejected entry leaves no gap in the numbering.
        uint32_t number = 0;
        for (const auto& entry : gptEntries) {
            uint64_t offset = 0, length = 0;
            if (!GptEntryExtent(gptEntries, entry, sectorSize, diskSize, offset, length)) {
                VLOG_ERROR("GPT entry %u of %s has an impossible extent.", entry.partitionNumber, devicePath.c_str());
                continue;
            }
            PartitionExtent extent{1, offset, length, number++};
            extent.gptType = entry.typeGuid;
            add(extent);
        }
        return;
    }
    bool extendedSeen = false;
    for (int slot = 0; slot < 4; ++slot) {
        const uint8_t type = EntryType(sector0, slot);
        const size_t at = 0x1BE + 16 * slot;
        if (type == 0)
            continue;
        if (IsExtendedPartitionType(type)) {
            // The first extended partition gives way to its logical partitions.
            uint32_t number = 5;
            // A second extended record in sector 0 adds nothing, since only one chain was read.
            if (!extendedSeen)
                for (const auto& record : extendedBootRecords)
                    if (record.type != 0 && !IsExtendedPartitionType(record.type))
                        add({0, record.partitionStart * sectorSize, uint64_t{record.sectorCount} * sectorSize,
                             number++, static_cast<uint8_t>(record.status == 0x80)});
            extendedSeen = true;
            continue;
        }
        // Primary records are numbered by slot, 1 to 4, and are active when their status is 0x80.
        // For example, a start of 2048 with 512-byte sectors gives offset 1048576.
        add({0, DiskBytes::U32(sector0.data(), sector0.size(), at + 8) * uint64_t{sectorSize},
             DiskBytes::U32(sector0.data(), sector0.size(), at + 12) * uint64_t{sectorSize},
             static_cast<uint32_t>(slot + 1), static_cast<uint8_t>(sector0[at] == 0x80)});
    }
}

VirtualDisk::VirtualDisk(Kind kind, const std::string& path, int32_t number, const Platform::SystemRoots& roots)
    : kind(kind)
{
    diskNumber = number;
    devicePath = path;
    product = VirtualDiskKindName(kind);
    partitionStyle = 2;
    if (auto device = Open()) {
        diskSize = device->Size();
        sectorSize = device->LogicalSectorSize() ? device->LogicalSectorSize() : 512;
        device->ReadAt(0, sector0.data(), sector0.size());
    } else {
        VLOG_ERROR("%s %s cannot be opened.", product.c_str(), path.c_str());
        return;
    }
    // The one volume spans the whole device and is given the path, where Disk volumes pass an
    // empty string.
    volumes.push_back(std::make_shared<Volume>(PartitionExtent{2, 0, diskSize, 0}, this, path, roots));
}

}
