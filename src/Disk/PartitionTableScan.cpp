// Partitions no mounted volume covers, and large unallocated stretches, become
// entries of the disk record so that they can be offered for scanning.
#include "Disk/BootSectorName.h"
#include "Disk/DiskInfoItem.h"
#include "Disk/EntryHitSigns.h"
#include "Disk/GuidText.h"
#include "Disk/PartitionLayout.h"
#include "Disk/SectorReader.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <strings.h>

namespace {

// The boot sector of a mounted volume lies at the start of its extent on this
// disk, not at the disk's sector 0.
void ProbeFileSystems(SectorReader& reader, uint64_t diskNumber, std::vector<VolumeInfoItem>& volumes)
{
    uint8_t sector[512] = {};
    for (auto& volume : volumes) {
        // Only volumes whose file system is still "N/A" are probed, through their first extent on
        // this disk. The break stops after that extent whether or not the read succeeded.
        if (volume.fileSystem != "N/A")
            continue;
        for (const auto& extent : volume.extents) {
            if (extent.diskNumber != diskNumber)
                continue;
            if (reader.ReadAt(extent.start, sector, sizeof sector))
                volume.fileSystem = GetFileSystemNameFromBootSector(sector);
            break;
        }
    }
    // The last sector read is cleared before returning.
    explicit_bzero(sector, sizeof sector);
}

VolumeInfoItem MakeEntry(const DiskInfoWithVolumes& disk, int32_t kind, uint64_t offset, uint64_t length,
                         uint64_t number)
{
    VolumeInfoItem item;
    item.entryKind = kind;
    item.devicePath = disk.devicePath;
    item.volumeName = disk.devicePath;
    // Unallocated entries keep an empty label and mount path. The placeholder mount path given to
    // partitions is not empty, so MakeDiskAndVolumeInfo counts them as unmounted partitions rather
    // than lost regions.
    if (kind != VolumeInfoItem::Unallocated) {
        item.label = "UnknowPartition";
        item.mountPath = "Unkonw";
    }
    item.extents.push_back({offset, length, disk.diskNumber, number});
    item.offset = offset;
    item.length = length;
    return item;
}

}

std::vector<uint64_t> DiskInfoWithVolumes::ScanPartitionTable()
{
    std::vector<uint64_t> hit;
    SectorReader reader(devicePath);
    if (!reader.Open())
        return hit;
    ProbeFileSystems(reader, diskNumber, volumes);
    // New entries are numbered after the volumes already known; for example, three volumes give 4,
    // 5 and so on.
    uint64_t number = volumes.size() + 1;

    const PartitionLayout layout = ReadPartitionLayout(reader);
    const uint64_t sectorSize = layout.sectorSize;
    const uint64_t diskSectors = layout.diskSize / sectorSize;
    if (layout.IsGpt()) {
        for (const auto& entry : layout.gptEntries) {
            uint64_t offset = 0, length = 0;
            // An entry that GptEntryExtent rejects is reported and skipped; the remaining entries
            // are still processed.
            if (!GptEntryExtent(layout.gptEntries, entry, sectorSize, layout.diskSize, offset, length)) {
                std::cerr << "Skipping GPT entry " << entry.partitionNumber << " with an impossible extent" << std::endl;
                continue;
            }
            // Entries that start where a mounted volume starts, and system entries, are not
            // offered.
            if (HasVolumeExtentAt(volumes, offset) || IsSystemGptEntry(entry))
                continue;
            // An entry whose fields look hit has its offset returned to the caller, but it is
            // still offered as an entry.
            if (EntryFieldsShowAHit(entry.firstLba, entry.lastLba, diskSectors, IsFileSystemGptType(entry)))
                hit.push_back(offset);
            VolumeInfoItem item = MakeEntry(*this, VolumeInfoItem::GptPartition, offset, length, number++);
            item.deviceId = FormatGuidBytes(entry.uniqueGuid.data());
            volumes.push_back(std::move(item));
        }
        // A table without partitions offers its whole free space, however small.
        const bool noPartitions = layout.gptEntries.empty();
        // Unlike the MBR branch below, GPT free regions are not checked against mounted volume
        // starts.
        for (const auto& region : layout.freeRegions)
            if (noPartitions || IsListedFreeRegion(layout, region))
                volumes.push_back(MakeEntry(*this, VolumeInfoItem::Unallocated, region.start, region.length, number++));
    } else if (layout.IsMbr()) {
        for (const auto& record : layout.mbrEntries) {
            const uint64_t offset = record.firstSector * sectorSize;
            if (record.sectorCount == 0 || HasVolumeExtentAt(volumes, offset))
                continue;
            // The count is widened to 64 bits before the multiply.
            uint64_t length = uint64_t{record.sectorCount} * sectorSize;
            if (!FitToDisk(layout.diskSize, offset, length))
                continue;
            // sectorCount is non-zero here, so the last sector is never below the first.
            if (EntryFieldsShowAHit(record.firstSector, record.firstSector + record.sectorCount - 1, diskSectors,
                                    IsFileSystemMbrType(record.type)))
                hit.push_back(offset);
            volumes.push_back(MakeEntry(*this, VolumeInfoItem::MbrPartition, offset, length, number++));
        }
        // Records with zero sectors count as empty, so a table made only of such slots offers
        // every gap, whatever its size.
        const bool noPartitions = std::none_of(layout.mbrEntries.begin(), layout.mbrEntries.end(),
                                               [](const auto& record) { return record.sectorCount != 0; });
        for (const auto& region : layout.freeRegions) {
            // A gap that starts where a mounted volume starts, such as a volume outside the table,
            // is not offered a second time.
            if (HasVolumeExtentAt(volumes, region.start) || !(noPartitions || IsListedFreeRegion(layout, region)))
                continue;
            volumes.push_back(MakeEntry(*this, VolumeInfoItem::Unallocated, region.start, region.length, number++));
        }
    } else if (layout.style == "Unknown" && volumes.empty()) {
        // Neither a table nor a file system at the start (a wiped first sector,
        // a raw dump): the whole disk is one free region to search.
        const uint64_t size = reader.GetDiskSize();
        // This fallback runs only when no volume is known and the size is not 0. A read-failure
        // style adds nothing.
        if (size)
            volumes.push_back(MakeEntry(*this, VolumeInfoItem::Unallocated, 0, size, number++));
    }
    return hit;
}
