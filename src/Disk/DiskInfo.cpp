#include "Disk/DiskInfo.h"

#include "DataRecovery/Log.h"
#include "Disk/BootSectorExtent.h"
#include "Disk/MbrSector.h"
#include "Disk/PartitionLayout.h"
#include "Disk/VolumeDescription.h"
#include "Platform/Linux/BlockDevices.h"
#include "Platform/Linux/FileSystemProbe.h"
#include "Platform/Linux/ReadAccess.h"
#include "Platform/Linux/SysfsAttributes.h"
#include "Platform/Linux/UdevProperties.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

static constexpr const char* LogSource = "src/Disk/DiskInfo";

namespace {

// Disk numbers travel as 8-bit indexes: more disks could not be told apart.
constexpr size_t MaxDisks = 256;

std::string Attribute(const std::string& path)
{
    return Platform::ReadSysfsAttribute(path).value_or("");
}

std::string Property(const std::map<std::string, std::string>& properties, const std::string& name)
{
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void DescribeDisk(const Platform::SystemRoots& roots, const Platform::BlockDevice& device, DiskInfoItem& disk)
{
    const std::string& sys = device.sysPath;
    const auto udev = roots.UsesRealSysfs() ? Platform::ReadUdevProperties(sys)
                                            : std::map<std::string, std::string>{};
    disk.product = Attribute(sys + "/device/model");
    // Without a model the vendor file is a bus id (virtio's "0x1af4"), not a name.
    if (!disk.product.empty())
        disk.vendor = Attribute(sys + "/device/vendor");
    if (disk.product.empty())
        disk.product = Attribute(sys + "/device/name"); // MMC cards
    disk.revision = Attribute(sys + "/device/rev");
    if (disk.revision.empty())
        disk.revision = Attribute(sys + "/device/firmware_rev"); // NVMe
    disk.serialNumber = Attribute(sys + "/device/serial");
    if (disk.serialNumber.empty())
        disk.serialNumber = Property(udev, "ID_SERIAL_SHORT");

    if (device.transport == "loop") {
        disk.product = BaseName(Attribute(sys + "/loop/backing_file"));
        disk.serialNumber = Attribute(sys + "/loop/backing_file");
    } else if (device.transport == "dm") {
        disk.product = Attribute(sys + "/dm/name");
    }
    if (disk.vendor.empty() && disk.product.empty()) {
        disk.vendor = Property(udev, "ID_VENDOR");
        disk.product = Property(udev, "ID_MODEL");
    }

    disk.isUsb = device.transport == "usb" || device.transport == "mmc";
    disk.isRemovable = device.removable;
    const bool virtualDevice = device.transport == "loop" || device.transport == "dm" || device.transport == "md";
    disk.isLocalBus = !virtualDevice;
}

uint64_t ImageSize(const Platform::SystemRoots& roots, const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    if (S_ISREG(info.st_mode))
        return static_cast<uint64_t>(info.st_size);
    if (!S_ISBLK(info.st_mode))
        return 0;
    uint64_t size = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A device this user may not open still tells its size through sysfs.
        const std::string sys = roots.sysRoot + "/dev/block/" + std::to_string(major(info.st_rdev)) + ":" +
                                std::to_string(minor(info.st_rdev)) + "/size";
        return Platform::ReadSysfsNumber(sys).value_or(0) * 512;
    }
    if (::ioctl(fd, BLKGETSIZE64, &size) != 0)
        size = 0;
    ::close(fd);
    return size;
}

// What stands for a disk this user may not read: its partitions as the kernel
// lists them, else the whole disk; named by udev's record where there is one.
VolumeInfoItem RefusedEntry(const Platform::SystemRoots& roots, const std::string& sysPath, const DiskInfoItem& disk,
                            const std::string& node, uint64_t start, uint64_t length, uint64_t partitionNumber)
{
    const auto udev = roots.UsesRealSysfs() && !sysPath.empty() ? Platform::ReadUdevProperties(sysPath)
                                                                : std::map<std::string, std::string>{};
    VolumeInfoItem entry;
    entry.entryKind = Property(udev, "ID_PART_ENTRY_SCHEME") == "gpt" ? VolumeInfoItem::GptPartition
                                                                       : VolumeInfoItem::MbrPartition;
    // A partition is named and opened by its own node, as a mounted one is.
    entry.devicePath = node;
    entry.volumeName = node;
    entry.mountPath = "Unkonw";
    entry.fileSystem = Platform::FileSystemDisplayName(Property(udev, "ID_FS_TYPE"), Property(udev, "ID_FS_VERSION"));
    entry.label = Property(udev, "ID_FS_LABEL");
    entry.partitionStyle = partitionNumber ? PartitionStyleName(Property(udev, "ID_PART_ENTRY_SCHEME")) : "RAW";
    entry.offset = 0;
    entry.length = length;
    entry.extents.push_back({start, length, disk.diskNumber, partitionNumber});
    entry.readRefused = true;
    return entry;
}

void DescribeRefusedDisk(const Platform::SystemRoots& roots, const Platform::BlockDevice* device, DiskInfoItem& disk)
{
    disk.readRefused = true;
    if (device) {
        for (const auto& partition : Platform::ListPartitions(roots))
            if (partition.parent == device->name)
                disk.refusedEntries.push_back(RefusedEntry(roots, partition.sysPath, disk, partition.devicePath,
                                                           partition.start, partition.size,
                                                           partition.partitionNumber));
    }
    if (disk.refusedEntries.empty())
        disk.refusedEntries.push_back(
            RefusedEntry(roots, device ? device->sysPath : std::string(), disk, disk.devicePath, 0, disk.diskSize, 0));
    VLOG_INFO("Disk %s cannot be read by this user: listed with %zu entries and no partition table.",
              disk.devicePath.c_str(), disk.refusedEntries.size());
}

}

DiskInfo::DiskInfo(Platform::SystemRoots roots) : roots(std::move(roots)) {}

void DiskInfo::EnumerateDisks()
{
    AddBlockDevices();
    AddDiskImages();
}

void DiskInfo::AddBlockDevices()
{
    for (const auto& device : Platform::ListWholeDisks(roots)) {
        if (disks.size() >= MaxDisks) {
            VLOG_INFO("Disk %s left out: only %zu disks can be listed.", device.devicePath.c_str(), MaxDisks);
            continue;
        }
        DiskInfoItem disk;
        disk.devicePath = device.devicePath;
        disk.diskNumber = disks.size();
        disk.diskSize = device.size;
        DescribeDisk(roots, device, disk);
        if (Platform::ReadRefused(disk.devicePath))
            DescribeRefusedDisk(roots, &device, disk);
        disks.push_back(std::move(disk));
    }
}

void DiskInfo::AddDiskImages()
{
    for (const auto& path : roots.diskImages) {
        const uint64_t size = ImageSize(roots, path);
        if (size == 0) {
            VLOG_INFO("Disk image %s left out: not a readable file of non-zero size.", path.c_str());
            continue;
        }
        if (disks.size() >= MaxDisks) {
            VLOG_INFO("Disk image %s left out: only %zu disks can be listed.", path.c_str(), MaxDisks);
            continue;
        }
        DiskInfoItem disk;
        disk.devicePath = path;
        disk.product = BaseName(path);
        disk.diskNumber = disks.size();
        disk.diskSize = size;
        if (Platform::ReadRefused(path))
            DescribeRefusedDisk(roots, nullptr, disk);
        disks.push_back(std::move(disk));
    }
}

namespace {

bool OnDisk(const VolumeInfoItem& volume, uint64_t diskNumber)
{
    return std::any_of(volume.extents.begin(), volume.extents.end(),
                       [&](const VolumeExtent& extent) { return extent.diskNumber == diskNumber; });
}

// The extent of a volume on this disk; none when it has no known file system there.
std::optional<VolumeExtent> KnownVolumeOn(const VolumeInfoItem& volume, uint64_t diskNumber)
{
    if (volume.fileSystem.empty() || volume.fileSystem == "RAW" || volume.entryKind == VolumeInfoItem::Unallocated)
        return std::nullopt;
    for (const auto& extent : volume.extents)
        if (extent.diskNumber == diskNumber)
            return extent;
    return std::nullopt;
}

// A partition entry that begins inside another volume of the disk whose file
// system is known, and holds none at its own start (two entries that overlap,
// one sector apart): its bytes are that volume's, read through that volume's
// entry. Read from its own start, the volume would be read a few sectors off.
void DropEntriesInsideVolumes(std::vector<VolumeInfoItem>& volumes, size_t from, uint64_t diskNumber)
{
    std::vector<VolumeExtent> known;
    for (const auto& volume : volumes)
        if (const auto extent = KnownVolumeOn(volume, diskNumber))
            known.push_back(*extent);
    const auto inside = [&](const VolumeInfoItem& entry) {
        if ((entry.entryKind != VolumeInfoItem::GptPartition && entry.entryKind != VolumeInfoItem::MbrPartition) ||
            !entry.fileSystem.empty())
            return false;
        return std::any_of(known.begin(), known.end(), [&](const VolumeExtent& extent) {
            if (entry.offset <= extent.start || entry.offset - extent.start >= extent.length)
                return false;
            VLOG_INFO("Partition entry at %llu begins inside the volume at %llu: read through that volume's entry.",
                      static_cast<unsigned long long>(entry.offset), static_cast<unsigned long long>(extent.start));
            return true;
        });
    };
    volumes.erase(std::remove_if(volumes.begin() + static_cast<std::ptrdiff_t>(from), volumes.end(), inside),
                  volumes.end());
}

// The free regions that begin inside the volume from start to end begin at its end; one left empty goes.
void BeginRegionsAfter(std::vector<VolumeInfoItem>& volumes, size_t from, uint64_t start, uint64_t end)
{
    for (auto& region : volumes) {
        if (region.entryKind != VolumeInfoItem::Unallocated || region.extents.empty() || region.offset < start ||
            region.offset >= end)
            continue;
        const uint64_t regionEnd = region.offset + region.length;
        region.length = regionEnd > end ? regionEnd - end : 0;
        region.offset = end;
        region.extents.front().start = end;
        region.extents.front().length = region.length;
    }
    volumes.erase(std::remove_if(volumes.begin() + static_cast<std::ptrdiff_t>(from), volumes.end(),
                                 [](const VolumeInfoItem& v) {
                                     return v.entryKind == VolumeInfoItem::Unallocated && v.length == 0;
                                 }),
                  volumes.end());
}

bool IsTableEntry(const VolumeInfoItem& entry)
{
    return (entry.entryKind == VolumeInfoItem::GptPartition || entry.entryKind == VolumeInfoItem::MbrPartition) &&
           !entry.extents.empty();
}

// Whether a volume of the disk other than entry holds the byte at.
bool InsideAnother(const std::vector<VolumeInfoItem>& volumes, const VolumeInfoItem& entry, uint64_t at,
                   uint64_t diskNumber)
{
    return std::any_of(volumes.begin(), volumes.end(), [&](const VolumeInfoItem& volume) {
        return &volume != &entry &&
               std::any_of(volume.extents.begin(), volume.extents.end(), [&](const VolumeExtent& extent) {
                   return extent.diskNumber == diskNumber && at >= extent.start && at - extent.start < extent.length;
               });
    });
}

// The entry read from the volume whose boot sector lies at (reach bytes
// before the entry's start, or inside it with reach 0), over the length that
// boot sector gives; false where no volume starts there (no boot sector, the
// copy a volume keeps after its boot sector, a volume that ends before the
// entry, nothing libblkid or the boot sector's name takes).
bool PlaceEntryAt(const std::string& devicePath, SectorReader& reader, VolumeInfoItem& entry, uint64_t at,
                  uint64_t reach, uint64_t diskSize)
{
    uint8_t sector[512] = {};
    uint8_t before[512] = {};
    if (!reader.ReadAt(at, sector, sizeof sector) || !IsVolumeBootSector(sector))
        return false;
    const uint64_t bytes = BootSectorVolumeBytes(sector);
    if (reach != 0 && bytes != 0 && bytes <= reach)
        return false;
    const uint64_t copy = BootSectorCopyDistance(sector);
    if (copy != 0 && copy <= at && reader.ReadAt(at - copy, before, sizeof before) && SameBootSector(before, sector))
        return false;
    if (!FatOpensWhereItSays(sector, [&](uint64_t offset, uint8_t* entry) { return reader.ReadAt(at + offset, entry, 4); }))
        return false;
    VolumeInfoItem moved = entry;
    moved.offset = at;
    const uint64_t end = entry.offset + entry.length;
    moved.length = bytes != 0 ? std::min(bytes, diskSize > at ? diskSize - at : 0) : (end > at ? end - at : 0);
    // libblkid reads past the boot sector (NTFS: its $MFT), so a backup boot sector is no start.
    if (moved.length == 0 || !Platform::ProbeFileSystem(devicePath, moved.offset, moved.length) ||
        !DescribeUnmountedEntry(devicePath, moved))
        return false;
    VLOG_INFO("Partition entry at %llu: its volume's boot sector lies at %llu, where it is read from, %llu bytes.",
              static_cast<unsigned long long>(entry.offset), static_cast<unsigned long long>(at),
              static_cast<unsigned long long>(moved.length));
    moved.extents.front().start = moved.offset;
    moved.extents.front().length = moved.length;
    entry = std::move(moved);
    return true;
}

// Where partitioners begin volumes: on megabyte and cylinder (63-sector
// track) boundaries, farther than the near search reaches from the entry's
// start, nearest first; back, the stretch up to the volume before the entry,
// ahead, the entry's own extent; a bounded count each way.
std::vector<uint64_t> AlignedVolumeStarts(const std::vector<VolumeInfoItem>& volumes, const VolumeInfoItem& entry,
                                          uint64_t diskNumber, bool back)
{
    constexpr uint64_t sector = 512, nearBytes = 2048 * sector, maxSteps = 4096;
    std::vector<uint64_t> starts;
    for (const uint64_t grid : {uint64_t{2048} * sector, uint64_t{16065} * sector}) {
        for (uint64_t step = 1; step <= maxSteps; ++step) {
            uint64_t at = 0;
            if (back) {
                if (entry.offset <= nearBytes)
                    break;
                const uint64_t below = (entry.offset - nearBytes - 1) / grid;
                if (step - 1 > below)
                    break;
                at = (below - (step - 1)) * grid;
                if (at == 0)
                    at = 63 * sector; // the first cylinder begins a track in
            } else {
                at = (entry.offset + nearBytes) / grid * grid + step * grid;
                if (at - entry.offset >= entry.length)
                    break;
            }
            if (InsideAnother(volumes, entry, at, diskNumber))
                break;
            starts.push_back(at);
        }
    }
    std::sort(starts.begin(), starts.end(), [&](uint64_t a, uint64_t b) {
        return back ? a > b : a < b;
    });
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

// A partition entry whose start or size was damaged past the near search
// (bits of its first sector hit): the volume whose boot sector lies on a
// partitioner's boundary before the entry, and whose own length reaches into
// it, or on one inside the entry, is the entry's, checked as a near one is.
// Without this the entry's bogus extent hid that volume from every scan.
bool PlaceEntryAtAlignedBootSector(const std::string& devicePath, SectorReader& reader,
                                   const std::vector<VolumeInfoItem>& volumes, VolumeInfoItem& entry,
                                   uint64_t diskNumber, uint64_t diskSize)
{
    for (const uint64_t at : AlignedVolumeStarts(volumes, entry, diskNumber, true))
        if (PlaceEntryAt(devicePath, reader, entry, at, entry.offset - at, diskSize))
            return true;
    for (const uint64_t at : AlignedVolumeStarts(volumes, entry, diskNumber, false))
        if (PlaceEntryAt(devicePath, reader, entry, at, 0, diskSize))
            return true;
    return false;
}

// A partition entry with no file system at its start whose volume's boot
// sector lies near it (a table written off by some sectors, up to a
// megabyte, either way): the volume is read from its boot sector, not from
// the entry's start, unless that sector belongs to another volume of the
// disk. The nearest boot sector wins. Only an entry whose own fields show a
// hit (its start in hitStarts) is searched farther.
void MoveEntriesToTheirBootSectors(const std::string& devicePath, std::vector<VolumeInfoItem>& volumes, size_t from,
                                   uint64_t diskNumber, uint64_t diskSize, const std::vector<uint64_t>& hitStarts)
{
    constexpr uint64_t sector = 512;
    constexpr uint64_t maxSectorsOff = 2048;
    SectorReader reader(devicePath);
    if (!reader.Open())
        return;
    for (size_t i = from; i < volumes.size(); ++i) {
        VolumeInfoItem& entry = volumes[i];
        if (!IsTableEntry(entry) || !entry.fileSystem.empty())
            continue;
        bool back = true, ahead = true, placed = false;
        for (uint64_t off = 1; off <= maxSectorsOff && (back || ahead) && !placed; ++off) {
            const uint64_t distance = off * sector;
            back = back && distance <= entry.offset && !InsideAnother(volumes, entry, entry.offset - distance, diskNumber);
            placed = back && PlaceEntryAt(devicePath, reader, entry, entry.offset - distance, distance, diskSize);
            ahead = ahead && !placed && distance < entry.length &&
                    !InsideAnother(volumes, entry, entry.offset + distance, diskNumber);
            placed = placed || (ahead && PlaceEntryAt(devicePath, reader, entry, entry.offset + distance, 0, diskSize));
        }
        const bool hit = std::find(hitStarts.begin(), hitStarts.end(), entry.offset) != hitStarts.end();
        placed = placed ||
                 (hit && PlaceEntryAtAlignedBootSector(devicePath, reader, volumes, entry, diskNumber, diskSize));
        if (placed)
            BeginRegionsAfter(volumes, from, entry.offset, entry.offset + entry.length);
    }
}

// A partition entry shorter than the volume at its start (a table that cut
// it, an entry whose end is damaged): the volume is read over the length its
// boot sector gives, up to the next volume of the disk and the disk's end. A
// free region that began inside it now begins after it.
void StretchEntriesToTheirVolumes(const std::string& devicePath, std::vector<VolumeInfoItem>& volumes, size_t from,
                                  uint64_t diskNumber, uint64_t diskSize)
{
    SectorReader reader(devicePath);
    if (!reader.Open())
        return;
    for (size_t i = from; i < volumes.size(); ++i) {
        VolumeInfoItem& entry = volumes[i];
        uint8_t sector[512] = {};
        if (!IsTableEntry(entry) || entry.fileSystem.empty() || !reader.ReadAt(entry.offset, sector, sizeof sector) ||
            !IsVolumeBootSector(sector))
            continue;
        uint64_t end = std::min(entry.offset + BootSectorVolumeBytes(sector), diskSize);
        for (const auto& volume : volumes)
            for (const auto& extent : volume.extents)
                if (&volume != &entry && volume.entryKind != VolumeInfoItem::Unallocated &&
                    extent.diskNumber == diskNumber && extent.start > entry.offset)
                    end = std::min(end, extent.start);
        if (end <= entry.offset + entry.length)
            continue;
        VLOG_INFO("Partition entry at %llu holds %llu bytes of a volume of %llu: read whole.",
                  static_cast<unsigned long long>(entry.offset), static_cast<unsigned long long>(entry.length),
                  static_cast<unsigned long long>(end - entry.offset));
        entry.length = end - entry.offset;
        entry.extents.front().length = entry.length;
        BeginRegionsAfter(volumes, from, entry.offset, end);
    }
}

bool CoversWholeDisk(const std::vector<VolumeInfoItem>& volumes, uint64_t diskNumber)
{
    for (const auto& volume : volumes)
        for (const auto& extent : volume.extents)
            if (extent.diskNumber == diskNumber && extent.start == 0 && extent.partitionNumber == 0)
                return true;
    return false;
}

}

DiskInfoWithVolumes::DiskInfoWithVolumes(const DiskInfoItem& disk, const std::vector<VolumeInfoItem>& allVolumes)
    : DiskInfoItem(disk)
{
    for (const auto& volume : allVolumes) {
        if (!OnDisk(volume, diskNumber))
            continue;
        VolumeInfoItem kept = volume;
        // A mounted volume is read through its own device node, from 0.
        kept.devicePath = kept.volumeName;
        kept.offset = 0;
        volumes.push_back(std::move(kept));
    }

    if (readRefused) {
        for (const auto& entry : refusedEntries)
            if (!HasVolumeExtentAt(volumes, entry.extents.front().start))
                volumes.push_back(entry);
        return;
    }

    // A disk formatted without a partition table (a "superfloppy" card or
    // stick, an image of one volume) has no table to scan: its boot sector
    // would be misread as an MBR. It is one volume from byte 0.
    if (CoversWholeDisk(volumes, diskNumber))
        return;
    SectorReader sectors(devicePath);
    const bool tableOverOldHeader = sectors.Open() && IsTableOverOldBootSector(sectors);
    if (!tableOverOldHeader &&
        (FileSystemNameAt(devicePath, 0) != "RAW" || Platform::PartitionTableType(devicePath).empty())) {
        VolumeInfoItem whole;
        whole.offset = 0;
        whole.length = diskSize;
        if (DescribeUnmountedEntry(devicePath, whole)) {
            whole.entryKind = VolumeInfoItem::MbrPartition;
            whole.devicePath = devicePath;
            whole.volumeName = devicePath;
            whole.mountPath = "Unkonw";
            whole.partitionStyle = "RAW";
            whole.extents.push_back({0, diskSize, diskNumber, volumes.size() + 1});
            volumes.push_back(std::move(whole));
            return;
        }
    }

    const size_t scannedFrom = volumes.size();
    const std::vector<uint64_t> hitStarts = ScanPartitionTable();
    // Name the file systems of partitions no mounted volume covers.
    for (size_t i = scannedFrom; i < volumes.size(); ++i) {
        VolumeInfoItem& entry = volumes[i];
        if (entry.entryKind == VolumeInfoItem::GptPartition || entry.entryKind == VolumeInfoItem::MbrPartition)
            DescribeUnmountedEntry(devicePath, entry);
    }
    DropEntriesInsideVolumes(volumes, scannedFrom, diskNumber);
    MoveEntriesToTheirBootSectors(devicePath, volumes, scannedFrom, diskNumber, diskSize, hitStarts);
    StretchEntriesToTheirVolumes(devicePath, volumes, scannedFrom, diskNumber, diskSize);
}
