// The disk-object family over fake sysfs trees and over disk and volume
// images made by sfdisk, sgdisk, mkfs.fat, mkfs.exfat and mkntfs.
#include "Drive/DiskEnumeration.h"
#include "Drive/EbrChain.h"
#include "support/BitLockerVolume.h"
#include "support/DiskImages.h"
#include "support/FakeSystem.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace TestSupport;

namespace {

// Sysfs device paths for a USB, a SATA and an NVMe disk. DisksVolumesAndContainers expects media
// kinds 3, 1 and 2 for disks placed on them.
constexpr const char* UsbBus = "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0";
constexpr const char* SataBus = "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0";
constexpr const char* NvmeBus = "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0";

// The sysfs root and mountinfo path point nowhere and machine disks are excluded, so nothing from
// the host machine can appear. The tests pass an empty list and open each image directly.
Platform::SystemRoots ImagesOnly(std::vector<std::string> images)
{
    Platform::SystemRoots roots;
    roots.sysRoot = "/nonexistent-sys";
    roots.mountInfoPath = "/nonexistent-mountinfo";
    roots.diskImages = std::move(images);
    roots.includeMachineDisks = false;
    return roots;
}

// Both fields are in 512-byte sectors, as sfdisk -J reports them.
struct TablePartition {
    uint64_t start = 0; // sectors
    uint64_t size = 0;
};

// What sfdisk itself reads from the image's table.
std::vector<TablePartition> SfdiskPartitions(const std::string& image)
{
    const auto json = nlohmann::json::parse(RunOrFail("sfdisk -J " + Quote(image)));
    std::vector<TablePartition> partitions;
    for (const auto& p : json["partitiontable"]["partitions"]) {
        const std::string type = p.value("type", "");
        // Types 5, f and 85 are the DOS extended partition types, which sfdisk lists alongside the
        // data partitions.
        if (type == "5" || type == "f" || type == "85")
            continue; // the extended container itself holds no volume
        partitions.push_back({p["start"].get<uint64_t>(), p["size"].get<uint64_t>()});
    }
    return partitions;
}

// Order matters: volume i must match sfdisk's partition i. The count assertion returns before any
// out-of-range index is read.
void ExpectVolumesMatch(const Drive::Disk& disk, const std::vector<TablePartition>& table)
{
    ASSERT_EQ(disk.volumes.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(disk.volumes[i]->startOffset, table[i].start * 512) << i;
        EXPECT_EQ(disk.volumes[i]->length, table[i].size * 512) << i;
    }
}

// Opening with in|out changes only count bytes at offset and does not truncate the file; a failed
// open or write leaves the stream bad, and the assertion names the path.
void PokeBytes(const std::string& path, uint64_t offset, const void* bytes, size_t count)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    ASSERT_TRUE(file.good()) << path;
}

}

TEST(DriveImages, MbrWithLogicalPartitionsAgreesWithSfdisk)
{
    REQUIRE_TOOL("sfdisk");
    REQUIRE_TOOL("mkfs.fat");
    TempDir dir;
    const std::string image = dir / "mbr.img";
    MakeSparseFile(image, 64 * MiB);
    // The layout is: primary 1, type c and bootable, at 2048 for 20480 sectors; an extended
    // partition from 22528 to the disk's end; and logical partitions at 24576 and 34816, 8192
    // sectors each. sfdisk lists four entries, which leaves three without the extended one.
    RunOrFail("printf 'label: dos\\nstart=2048, size=20480, type=c, bootable\\nstart=22528, type=5\\n"
              "start=24576, size=8192, type=7\\nstart=34816, size=8192, type=83\\n' | sfdisk -q " + Quote(image));
    const auto table = SfdiskPartitions(image);
    ASSERT_EQ(table.size(), 3u);

    const auto disk = Drive::OpenImageFile(image, ImagesOnly({}));
    ASSERT_TRUE(disk);
    EXPECT_FALSE(disk->IsVirtual());
    EXPECT_EQ(disk->partitionStyle, 0u);
    EXPECT_EQ(disk->diskSize, 64 * MiB);
    // There is one extended boot record per logical partition, so two.
    ASSERT_EQ(disk->extendedBootRecords.size(), 2u);
    // Stored records name their partitions by absolute address.
    const auto& second = disk->extendedBootRecords[1].sector;
    // Bytes 0x1C6–0x1C8 are the low three bytes of the first entry's little-endian start LBA
    // (entry at 0x1BE, field 8 bytes in); 34816 fits in three bytes.
    EXPECT_EQ(second[0x1C6] | second[0x1C7] << 8 | second[0x1C8] << 16, 34816);
    ExpectVolumesMatch(*disk, table);
    EXPECT_EQ(disk->volumes[0]->bootFlag, 1);
    // The primary is numbered 1 and the logical partitions from 5, in chain order.
    EXPECT_EQ(disk->volumes[0]->partitionNumber, 1u);
    EXPECT_EQ(disk->volumes[1]->partitionNumber, 5u);
    EXPECT_EQ(disk->volumes[2]->partitionNumber, 6u);
    // GetVolume looks up by partition number and returns the same shared pointer held in volumes;
    // an unused number gives nothing.
    EXPECT_EQ(disk->GetVolume(6), disk->volumes[2]);
    EXPECT_FALSE(disk->GetVolume(7));
    for (const auto& volume : disk->volumes) {
        // Nothing here is formatted, so each volume reads as RAW, and each points back to the disk
        // that holds it.
        EXPECT_EQ(volume->fileSystem, "RAW");
        EXPECT_EQ(volume->partitionStyle, 0u);
        EXPECT_EQ(volume->disk, disk.get());
    }
}

// A GPT slot left empty between partitions does not hide the ones after it.
TEST(DriveImages, GptAgreesWithSfdiskAcrossAnEmptySlot)
{
    REQUIRE_TOOL("sgdisk");
    REQUIRE_TOOL("sfdisk");
    TempDir dir;
    const std::string image = dir / "gpt.img";
    MakeSparseFile(image, 32 * MiB);
    // Only slots 1, 3 and 4 are created (sectors 2048–4095, 8192–16383 and 16384–20479); slot 2
    // stays empty.
    RunOrFail("sgdisk -o -n 1:2048:4095 -t 1:0700 -n 3:8192:16383 -t 3:8300 -n 4:16384:20479 -t 4:ef00 " +
              Quote(image) + " >/dev/null");
    MakeFat32File(dir / "part.img", 4 * MiB, "INSIDE");
    // The FAT32 file goes to slot 3's first sector, so volumes[1] carries a file system while the
    // others stay unformatted.
    RunOrFail("dd if=" + Quote(dir / "part.img") + " of=" + Quote(image) +
              " bs=512 seek=8192 conv=notrunc status=none");
    const auto table = SfdiskPartitions(image);
    ASSERT_EQ(table.size(), 3u);

    const auto disk = Drive::OpenImageFile(image, ImagesOnly({}));
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->partitionStyle, 1u);
    EXPECT_EQ(disk->gpt, 1);
    ExpectVolumesMatch(*disk, table);
    EXPECT_EQ(disk->volumes[0]->length, MiB); // LBA 2048 to 4095
    EXPECT_EQ(disk->volumes[0]->partitionTypeName, "Basic Data");
    EXPECT_EQ(disk->volumes[2]->partitionTypeName, "EFI System");
    EXPECT_EQ(disk->volumes[1]->fileSystem, "FAT32");
    EXPECT_EQ(disk->volumes[1]->label, "INSIDE");
    EXPECT_EQ(disk->volumes[1]->serialNumber, 0x1234ABCDu);
    // volumes[2] is sgdisk's slot 4, yet its expected partitionNumber is 2: the number follows
    // position among present entries, counted from zero.
    EXPECT_EQ(disk->volumes[0]->partitionNumber, 0u);
    EXPECT_EQ(disk->volumes[2]->partitionNumber, 2u);
}

// An image cut short inside its first partition (a failing card's dump): the
// first volume ends at the image's end, the second, wholly past it, is none.
TEST(DriveImages, ImageCutInsideItsFirstPartitionListsItUpToTheCut)
{
    REQUIRE_TOOL("sfdisk");
    REQUIRE_TOOL("sgdisk");
    // Both table styles use the same extents: partition 1 at 2048–30719 (14 MiB) and partition 2
    // at 30720–61439, starting at 15 MiB.
    for (const bool gpt : {false, true}) {
        SCOPED_TRACE(gpt ? "GPT" : "MBR");
        TempDir dir;
        const std::string image = dir / "cut.img";
        MakeSparseFile(image, 32 * MiB);
        if (gpt)
            RunOrFail("sgdisk -o -n 1:2048:30719 -n 2:30720:61439 " + Quote(image) + " >/dev/null");
        else
            RunOrFail("printf 'label: dos\\nstart=2048, size=28672, type=c\\nstart=30720, size=28672, type=83\\n' "
                      "| sfdisk -q " + Quote(image));
        // The table is checked before the cut, while sfdisk can still read both partitions.
        ASSERT_EQ(SfdiskPartitions(image).size(), 2u);
        // Cutting at 12 MiB (24576 sectors) falls inside partition 1 and before partition 2's
        // start; for GPT it also drops the backup table at the end.
        std::filesystem::resize_file(image, 12 * MiB);

        const auto disk = Drive::OpenImageFile(image, ImagesOnly({}));
        ASSERT_TRUE(disk);
        EXPECT_EQ(disk->partitionStyle, gpt ? 1u : 0u);
        ASSERT_EQ(disk->volumes.size(), 1u);
        EXPECT_EQ(disk->volumes[0]->startOffset, 2048 * 512u);
        // The expected length is 12 MiB − 1 MiB = 11 MiB, not the table's 14 MiB.
        EXPECT_EQ(disk->volumes[0]->length, 12 * MiB - 2048 * 512);
    }
}

// A GPT image cut inside its second partition whose table was hit where sfdisk
// reads no GPT: the primary's signature (its entry array still passes its
// CRC32), or the second entry's end (its top byte 0x80, the backup cut off).
// Both partitions are volumes as sgdisk wrote them, the second up to the cut.
TEST(DriveImages, CutGptWithAHitTableListsItsPartitionsUpToTheCut)
{
    REQUIRE_TOOL("sgdisk");
    // 512 is LBA 1, where the primary header and its signature begin. 1024 is LBA 2, where the
    // entry array starts; at 128 bytes per entry, the second entry begins at 1152, and +47 is the
    // top byte of its 8-byte ending LBA at entry offset 40.
    const std::pair<const char*, uint64_t> hits[] = {{"primary signature", 512}, {"second entry's end", 1024 + 128 + 47}};
    for (const auto& [what, at] : hits) {
        SCOPED_TRACE(what);
        TempDir dir;
        const std::string image = dir / "cut.img";
        MakeSparseFile(image, 32 * MiB);
        RunOrFail("sgdisk -o -n 1:2048:30719 -n 2:30720:61439 " + Quote(image) + " >/dev/null");
        // The temporary stream writes one byte and closes at the end of the statement. Without
        // std::ios::in, the open would truncate the image.
        std::fstream(image, std::ios::in | std::ios::out | std::ios::binary).seekp(at).put(at == 512 ? 'X' : '\x80');
        // 20 MiB is 40960 sectors, which cuts partition 2 5 MiB in and removes the backup table.
        std::filesystem::resize_file(image, 20 * MiB);

        const auto disk = Drive::OpenImageFile(image, ImagesOnly({}));
        ASSERT_TRUE(disk);
        EXPECT_EQ(disk->partitionStyle, 1u);
        ASSERT_EQ(disk->volumes.size(), 2u);
        EXPECT_EQ(disk->volumes[0]->startOffset, 2048 * 512u);
        EXPECT_EQ(disk->volumes[0]->length, 28672 * 512u);
        EXPECT_EQ(disk->volumes[1]->startOffset, 30720 * 512u);
        // Partition 1 keeps its written 28672 sectors (14 MiB); partition 2 gets 20 MiB − 15 MiB =
        // 5 MiB.
        EXPECT_EQ(disk->volumes[1]->length, 20 * MiB - 30720 * 512);
    }
}

// Images holding one volume open as a virtual disk whatever their OEM name;
// the file system is named by the boot sector's content.
TEST(DriveImages, VolumeImagesOpenAsOneVolume)
{
    REQUIRE_TOOL("mkfs.fat");
    REQUIRE_TOOL("mkntfs");
    REQUIRE_TOOL("mkfs.exfat");
    TempDir dir;
    MakeFat32File(dir / "fat32.img", 40 * MiB, "CAMERA");
    // -C creates the file, and 16384 is its size in 1 KiB blocks, so 16 MiB.
    RunOrFail("mkfs.fat -F 16 -C -n SMALL " + Quote(dir / "fat16.img") + " 16384");
    RunOrFail("truncate -s 4M " + Quote(dir / "ntfs.img") + " && mkntfs -F -q -Q -L WINDATA " + Quote(dir / "ntfs.img"));
    RunOrFail("truncate -s 8M " + Quote(dir / "exfat.img") + " && mkfs.exfat -L STICK " + Quote(dir / "exfat.img"));
    RunOrFail("cp " + Quote(dir / "fat32.img") + " " + Quote(dir / "windows.img"));
    // Bytes 3–10 of a FAT boot sector hold the OEM name. Both rewritten copies must still be named
    // FAT32 and keep the label CAMERA.
    PokeBytes(dir / "windows.img", 3, "MSDOS5.0", 8);
    RunOrFail("cp " + Quote(dir / "fat32.img") + " " + Quote(dir / "other.img"));
    PokeBytes(dir / "other.img", 3, "CAMERA01", 8);
    // The BitLocker boot sector is written first, then the file is grown to 1 MiB.
    WriteBitLockerBootSector(dir / "bitlocker.img", 0);
    RunOrFail("truncate -s 1M " + Quote(dir / "bitlocker.img"));

    struct Case {
        const char* file;
        const char* fileSystem;
        const char* label;
    };
    // Only the bitlocker case expects an empty label, and only it expects the bitLocker flag, tied
    // by the comparison on the file system name.
    const Case cases[] = {{"fat32.img", "FAT32", "CAMERA"},   {"fat16.img", "FAT16", "SMALL"},
                          {"ntfs.img", "NTFS", "WINDATA"},    {"exfat.img", "EXFAT", "STICK"},
                          {"windows.img", "FAT32", "CAMERA"}, {"other.img", "FAT32", "CAMERA"},
                          {"bitlocker.img", "Bitlocker", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir / c.file;
        const auto disk = Drive::OpenImageFile(path, ImagesOnly({}));
        ASSERT_TRUE(disk);
        ASSERT_TRUE(disk->IsVirtual());
        EXPECT_EQ(disk->product, "ImageFile");
        EXPECT_EQ(disk->partitionStyle, 2u);
        ASSERT_EQ(disk->volumes.size(), 1u);
        const auto& volume = *disk->volumes[0];
        EXPECT_EQ(volume.startOffset, 0u);
        // The single volume spans the whole file.
        EXPECT_EQ(volume.length, std::filesystem::file_size(path));
        EXPECT_EQ(volume.volumePath, path);
        EXPECT_EQ(volume.partitionStyle, 2u);
        EXPECT_EQ(volume.fileSystem, c.fileSystem);
        EXPECT_EQ(volume.label, c.label);
        EXPECT_EQ(volume.bitLocker, std::string(c.fileSystem) == "Bitlocker");
    }
    EXPECT_FALSE(Drive::OpenImageFile(dir / "missing.img", ImagesOnly({})));
}

// Extended boot records that link back, to themselves or past the disk end
// the walk instead of looping.
TEST(DriveImages, HostileEbrChainsEnd)
{
    REQUIRE_TOOL("sfdisk");
    TempDir dir;
    const std::string image = dir / "loop.img";
    MakeSparseFile(image, 16 * MiB);
    // The extended partition runs from sector 2048 to the end of the 16 MiB image, holding logical
    // partitions at 4096 and 8192 (2048 sectors each), so the chain has two EBRs.
    RunOrFail("printf 'label: dos\\nstart=2048, type=5\\nstart=4096, size=2048, type=83\\n"
              "start=8192, size=2048, type=83\\n' | sfdisk -q " + Quote(image));
    const auto original = ReadWholeFile(image);
    // The first EBR sits at the extended partition's start; its link names the second.
    const size_t first = 2048 * 512;
    // 0x55 at byte 510 is the first boot-signature byte, confirming an EBR at the extended
    // partition's start.
    ASSERT_EQ(original[first + 510], 0x55);
    // 0x1D6 is the start LBA of the EBR's second entry (0x1CE + 8), the link to the next EBR,
    // relative to the extended partition's start. Two low bytes suffice for this small image.
    const uint32_t secondEbr = original[first + 0x1D6] | original[first + 0x1D7] << 8;
    ASSERT_NE(secondEbr, 0u);
    struct Case {
        const char* what;
        uint32_t link;
        size_t records;
    };
    // Each case rewrites the second EBR's link. Link 0 resolves to the extended start, the first
    // EBR; secondEbr points at itself; 0x7FFFFFF0 sectors lies far past 16 MiB. Every case expects
    // only the two genuine records.
    const Case cases[] = {{"back to the first", 0, 2}, {"to itself", secondEbr, 2}, {"past the disk", 0x7FFFFFF0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a fresh copy, so no earlier edit carries over.
        auto bytes = original;
        const size_t second = (2048 + size_t{secondEbr}) * 512;
        ASSERT_EQ(bytes[second + 510], 0x55);
        // 0x1D2 is the second entry's type byte (0x1CE + 4); 0x05 marks it as a link to another
        // EBR.
        bytes[second + 0x1D2] = 0x05;
        for (int i = 0; i < 4; ++i)
            bytes[second + 0x1D6 + i] = static_cast<uint8_t>(c.link >> (8 * i));
        const uint32_t one = 1;
        // The entry's size field at 0x1DA is set to 1 sector, little-endian like the link.
        for (int i = 0; i < 4; ++i)
            bytes[second + 0x1DA + i] = static_cast<uint8_t>(one >> (8 * i));
        WriteWholeFile(image, bytes);
        auto device = Platform::OpenDeviceFile(image, false);
        ASSERT_TRUE(device);
        // The chain is read straight from the device, given the extended partition's start sector,
        // 512 and the image's 16 MiB size.
        const auto chain = Drive::ReadEbrChain(*device, 2048, 512, 16 * MiB);
        EXPECT_EQ(chain.size(), c.records);
        const auto disk = Drive::OpenImageFile(image, ImagesOnly({}));
        ASSERT_TRUE(disk);
        // Opening the whole image must end as well; only an upper bound on the volume count is
        // checked.
        EXPECT_LE(disk->volumes.size(), 2u);
    }
}

// A fake machine: disks of each media kind with partitions, mounts and an
// opened VeraCrypt and TrueCrypt container, and a LUKS mapping that is not one.
TEST(DriveFakeMachine, DisksVolumesAndContainers)
{
    REQUIRE_TOOL("sfdisk");
    REQUIRE_TOOL("mkfs.fat");
    FakeSystem sys;
    TempDir dir;
    // The raw vendor "ATA," and the serial padded with spaces and a trailing dot must come back
    // trimmed below.
    sys.AddDisk("sda", SataBus, 32768,
                {{"device/vendor", "ATA,"}, {"device/model", "WDC WD10EZEX"}, {"device/rev", "1A01"},
                 {"device/serial", "  WD-WCC3F.  "}, {"queue/rotational", "1"}});
    sys.AddPartition("sda", "sda1", 1, 2048, 16384);
    sys.AddDisk("nvme0n1", NvmeBus, 32768, {{"device/model", "Samsung SSD 980"}, {"queue/rotational", "0"}});
    sys.AddDisk("sdb", UsbBus, 32768, {{"removable", "1"}, {"device/model", "Cruzer Blade"}});
    // The four mappings are: dm-0 with a veracrypt name and a TCRYPT uuid; dm-1 with a truecrypt
    // name and no uuid; dm-2 with a plain name and a TCRYPT uuid; and dm-3 with a LUKS2 uuid.
    sys.AddDisk("dm-0", "virtual", 8192, {{"dm/name", "veracrypt1"}, {"dm/uuid", "CRYPT-TCRYPT-abc"}});
    sys.AddDisk("dm-1", "virtual", 8192, {{"dm/name", "truecrypt3"}});
    sys.AddDisk("dm-2", "virtual", 8192, {{"dm/name", "vault"}, {"dm/uuid", "CRYPT-TCRYPT-def"}});
    sys.AddDisk("dm-3", "virtual", 8192, {{"dm/name", "home"}, {"dm/uuid", "CRYPT-LUKS2-123"}});
    const std::string mountPoint = dir.Path().string();
    sys.AddMount("sda1", mountPoint);

    // The sda node gets a real MBR with FAT32 at sector 2048, and the same FAT32 file is copied to
    // the sda1 node, so the disk and partition nodes read the same bytes.
    MakeSparseFile(sys.DeviceNode("sda"), 16 * MiB);
    RunOrFail("printf 'label: dos\\nstart=2048, size=16384, type=c\\n' | sfdisk -q " + Quote(sys.DeviceNode("sda")));
    MakeFat32File(dir / "part.img", 8 * MiB, "DATA");
    RunOrFail("dd if=" + Quote(dir / "part.img") + " of=" + Quote(sys.DeviceNode("sda")) +
              " bs=512 seek=2048 conv=notrunc status=none");
    RunOrFail("cp " + Quote(dir / "part.img") + " " + Quote(sys.DeviceNode("sda1")));
    MakeSparseFile(sys.DeviceNode("nvme0n1"), 16 * MiB);
    MakeSparseFile(sys.DeviceNode("sdb"), 16 * MiB);
    for (const char* dm : {"dm-0", "dm-1", "dm-2", "dm-3"})
        MakeFat32File(sys.DeviceNode(dm), 4 * MiB, "SECRET");

    const auto disks = Drive::EnumerateDisks(sys.Roots());
    ASSERT_EQ(disks.size(), 7u); // sda, sdb, nvme0n1 and dm-3 as disks; three containers after them
    std::map<std::string, std::shared_ptr<Drive::Disk>> byPath;
    for (size_t i = 0; i < disks.size(); ++i) {
        // Disk numbers are positions in the enumeration.
        EXPECT_EQ(disks[i]->diskNumber, static_cast<int32_t>(i));
        byPath[disks[i]->devicePath] = disks[i];
    }
    const auto& sda = *byPath.at(sys.DeviceNode("sda"));
    EXPECT_EQ(sda.mediaKind, 1u);
    EXPECT_EQ(sda.vendor, "ATA");
    EXPECT_EQ(sda.serial, "WD-WCC3F");
    EXPECT_EQ(sda.revision, "1A01");
    ASSERT_EQ(sda.volumes.size(), 1u);
    const auto& volume = *sda.volumes[0];
    EXPECT_EQ(volume.volumePath, sys.DeviceNode("sda1"));
    // Only an exact extent matches: 2048×512 with 16384×512 bytes is sda1, while one sector
    // shorter gives an empty path.
    EXPECT_EQ(Drive::FindVolumePathByExtent(sys.Roots(), sys.DeviceNode("sda"), 2048 * 512, 16384 * 512),
              sys.DeviceNode("sda1"));
    EXPECT_EQ(Drive::FindVolumePathByExtent(sys.Roots(), sys.DeviceNode("sda"), 2048 * 512, 16383 * 512), "");
    EXPECT_EQ(volume.mountPaths, std::vector<std::string>{mountPoint});
    // The mount point is the test's existing temporary directory, and its free space is expected
    // to be non-zero.
    EXPECT_GT(volume.freeBytes, 0u);
    EXPECT_EQ(volume.label, "DATA");
    EXPECT_EQ(volume.fileSystem, "FAT32");
    EXPECT_EQ(volume.driveType, 3u);
    EXPECT_EQ(byPath.at(sys.DeviceNode("nvme0n1"))->mediaKind, 2u);
    const auto& stick = *byPath.at(sys.DeviceNode("sdb"));
    EXPECT_EQ(stick.mediaKind, 3u);
    EXPECT_EQ(stick.usb, 1);
    // The LUKS mapping is listed as an ordinary, non-virtual disk, not as a container.
    EXPECT_FALSE(byPath.at(sys.DeviceNode("dm-3"))->IsVirtual());

    // Of the three containers, dm-0 is expected to be VeraCrypt, dm-1 TrueCrypt by its name alone,
    // and dm-2 TrueCrypt by its TCRYPT uuid alone.
    const auto containers = Drive::FindEncryptedContainers(sys.Roots());
    ASSERT_EQ(containers.size(), 3u);
    std::map<std::string, std::string> kinds;
    for (const auto& container : containers) {
        ASSERT_TRUE(container->IsVirtual());
        kinds[container->devicePath] = container->product;
        ASSERT_EQ(container->volumes.size(), 1u);
        EXPECT_EQ(container->volumes[0]->length, 4 * MiB);
        EXPECT_EQ(container->volumes[0]->fileSystem, "FAT32");
        EXPECT_EQ(container->volumes[0]->label, "SECRET");
    }
    EXPECT_EQ(kinds.at(sys.DeviceNode("dm-0")), "VeraCrypt");
    EXPECT_EQ(kinds.at(sys.DeviceNode("dm-1")), "TrueCrypt");
    EXPECT_EQ(kinds.at(sys.DeviceNode("dm-2")), "TrueCrypt");
    EXPECT_EQ(Drive::VirtualDiskKindName(7), "Unknown");

    // Index 6 is the last disk, and index 7 lies past the end.
    EXPECT_EQ(Drive::GetDisk(6, sys.Roots())->product, disks[6]->product);
    EXPECT_FALSE(Drive::GetDisk(7, sys.Roots()));
    EXPECT_EQ(Drive::EnumerateVolumes(sys.Roots()).size(), 1u + 1u + 3u);
    // OpenDisk opens index 0. Index 4, the first container after the four disks, must not open.
    ASSERT_TRUE(Drive::OpenDisk(0, sys.Roots()));
    EXPECT_EQ(Drive::OpenDisk(0, sys.Roots())->devicePath, disks[0]->devicePath);
    EXPECT_FALSE(Drive::OpenDisk(4, sys.Roots()));
}

TEST(DriveVolume, DescribedVolumeParsesItsHexSerial)
{
    Drive::VolumeDescription description{"/dev/sdz1", "LABEL", "NTFS", 1000, 10, "1234ABCD"};
    // The 3 passed in becomes partitionNumber, and the hex serial string is parsed to a number.
    const Drive::Volume volume(description, 3, nullptr);
    EXPECT_EQ(volume.serialNumber, 0x1234ABCDu);
    EXPECT_EQ(volume.partitionNumber, 3u);
    // A described volume is given partition style 2.
    EXPECT_EQ(volume.partitionStyle, 2u);
    EXPECT_EQ(volume.length, 1000u);
    description.serialHex = "xyz";
    // Non-hex text throws std::invalid_argument, and 22 hex digits overflow and throw
    // std::out_of_range; the constructor lets both escape.
    EXPECT_THROW(Drive::Volume(description, 0, nullptr), std::invalid_argument);
    description.serialHex = "FFFFFFFFFFFFFFFFFFFFFF";
    EXPECT_THROW(Drive::Volume(description, 0, nullptr), std::out_of_range);
}
