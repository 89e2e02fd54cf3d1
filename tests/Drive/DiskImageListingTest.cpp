// Disk image files listed as disks: partitions come from the engine's own
// table reader and must agree with sfdisk and blkid.
#include "Disk/DiskTable.h"
#include "Drive/LocalDiskListing.h"
#include "support/DiskImages.h"
#include "support/FakeSystem.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <sstream>

using namespace TestSupport;
using nlohmann::json;

namespace {

// Two images: MBR with NTFS and FAT32 partitions and free space; GPT with an
// exFAT partition and free space.
class ImagePair : public ::testing::Test {
protected:
    // SetUp first requires every external tool through REQUIRE_TOOL, then builds both images in
    // the temporary directory, so each test starts from freshly written files.
    void SetUp() override
    {
        for (const char* tool : {"sfdisk", "sgdisk", "mkntfs", "mkfs.fat", "mkfs.exfat", "blkid"})
            REQUIRE_TOOL(tool);
        // The space in "mbr disk.img" means every shell command below must pass paths through
        // Quote.
        mbr = dir / "mbr disk.img";
        gpt = dir / "gpt.img";

        // 200 MiB is 409600 sectors. Partition 1 runs from sector 2048 for 100 MiB (204800
        // sectors) and ends at 206848, where partition 2 starts for 60 MiB (122880 sectors). That
        // ends at sector 329728 (161 MiB) and leaves 39 MiB free at the tail.
        MakeSparseFile(mbr, 200 * MiB);
        RunOrFail("printf 'label: dos\\nstart=2048, size=100MiB, type=7\\nstart=206848, size=60MiB, type=c\\n' | "
                  "sfdisk -q " + Quote(mbr));
        // Each file system is built in its own file and then copied to its partition's offset.
        // mkntfs -p 2048 records the partition start that the volume will really have.
        MakeSparseFile(dir / "ntfs.fs", 100 * MiB);
        RunOrFail("mkntfs -q -F -Q -L WinData -p 2048 -H 255 -S 63 " + Quote(dir / "ntfs.fs"));
        MakeFat32File(dir / "fat.fs", 60 * MiB, "CAMERA");
        // bs=1M seek=1 writes at byte 1 MiB, which is sector 2048, partition 1's first sector;
        // conv=notrunc keeps the image's size and its table.
        RunOrFail("dd status=none conv=notrunc,sparse bs=1M seek=1 if=" + Quote(dir / "ntfs.fs") + " of=" + Quote(mbr));
        // bs=512 seek=206848 places the FAT32 file at partition 2's first sector.
        RunOrFail("dd status=none conv=notrunc,sparse bs=512 seek=206848 if=" + Quote(dir / "fat.fs") +
                  " of=" + Quote(mbr));

        // GPT partition 1 starts at sector 2048 and spans 64 MiB with type 0700; the rest of the
        // 300 MiB image is left unallocated.
        MakeSparseFile(gpt, 300 * MiB);
        RunOrFail("sgdisk -o -n 1:2048:+64M -t 1:0700 -c 1:photos " + Quote(gpt));
        MakeSparseFile(dir / "exfat.fs", 64 * MiB);
        RunOrFail("mkfs.exfat -L Holiday " + Quote(dir / "exfat.fs"));
        // The exFAT file lands at 1 MiB, sector 2048, the first sector of the GPT partition.
        RunOrFail("dd status=none conv=notrunc,sparse bs=1M seek=1 if=" + Quote(dir / "exfat.fs") + " of=" + Quote(gpt));
    }

    // What blkid says about the file system at a byte offset of an image.
    std::map<std::string, std::string> Blkid(const std::string& image, uint64_t offset)
    {
        // blkid -p probes at the given byte offset and -o export prints KEY=VALUE lines. Each line
        // is split at its first '=', lines without one are skipped, and a repeated key keeps its
        // last value.
        std::map<std::string, std::string> values;
        std::istringstream lines(RunOrFail("blkid -p -o export -O " + std::to_string(offset) + " " + Quote(image)));
        std::string line;
        while (std::getline(lines, line))
            if (auto eq = line.find('='); eq != std::string::npos)
                values[line.substr(0, eq)] = line.substr(eq + 1);
        return values;
    }

    // Maps blkid's TYPE to the names the engine reports. For vfat, blkid's VERSION string is
    // returned unchanged. An unknown type becomes "?" plus the type, and a missing TYPE becomes
    // "?", so a mismatch shows what blkid saw.
    static std::string EngineName(const std::map<std::string, std::string>& blkid)
    {
        const std::string type = blkid.count("TYPE") ? blkid.at("TYPE") : "";
        if (type == "ntfs")
            return "NTFS";
        if (type == "vfat")
            return blkid.at("VERSION");
        if (type == "exfat")
            return "EXFAT";
        return "?" + type;
    }

    // mbr and gpt are full paths inside this directory, set by SetUp.
    TempDir dir;
    std::string mbr;
    std::string gpt;
};

// Runs the built probe's list command with the images passed in an environment variable. Each
// output line must be one JSON object, because json::parse throws on anything else. A non-zero
// exit is recorded as a failure, but the output is still parsed.
std::vector<json> ProbeList(const std::string& images)
{
    std::string output;
    const std::string probe = BinaryDir() + "/tools/velmora-probe";
    EXPECT_EQ(RunCommand("VELMORA_DISK_IMAGES=" + Quote(images) + " " + Quote(probe) + " list", &output), 0);
    std::vector<json> rows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        rows.push_back(json::parse(line));
    return rows;
}

}

TEST_F(ImagePair, ProbeListAgreesWithSfdiskAndBlkid)
{
    // Both images are listed in one run, joined with ':'; rows are then picked out per image by
    // diskName.
    const auto all = ProbeList(mbr + ":" + gpt);
    for (const std::string& image : {mbr, gpt}) {
        std::vector<json> rows;
        for (const auto& row : all)
            if (row["diskName"] == image)
                rows.push_back(row);
        const json table = json::parse(RunOrFail("sfdisk -J " + Quote(image)))["partitiontable"];
        const auto& partitions = table["partitions"];
        // This expects 3 rows for the MBR image (two partitions plus free space) and 2 for the GPT
        // image.
        ASSERT_EQ(rows.size(), partitions.size() + 1) << image; // the partitions, then the free space
        uint64_t partitionsEnd = 0;
        for (size_t i = 0; i < partitions.size(); ++i) {
            const json& row = rows[i];
            // sfdisk reports sectors, converted here to bytes. For example, MBR partition 2 starts
            // at 206848×512 = 105906176 and is 122880×512 = 62914560 bytes long.
            const uint64_t start = partitions[i]["start"].get<uint64_t>() * 512;
            const uint64_t size = partitions[i]["size"].get<uint64_t>() * 512;
            // partitionsEnd is the furthest end of any partition, the lower bound checked for the
            // free region's start.
            partitionsEnd = std::max(partitionsEnd, start + size);
            EXPECT_EQ(row["startOffset"], start);
            EXPECT_EQ(row["endOffset"], start + size);
            EXPECT_EQ(row["volumeKind"], 5);
            EXPECT_EQ(row["volumePath"], image);
            EXPECT_EQ(row["volIndex"], i);
            // blkid probes at the same byte offset, so the engine's file system and label are
            // compared against an independent reader.
            auto blkid = Blkid(image, start);
            EXPECT_EQ(row["fileSystem"], EngineName(blkid)) << image << " #" << i;
            // blkid["LABEL"] inserts an empty value when blkid reports no label, so an unlabeled
            // partition must list an empty label.
            EXPECT_EQ(row["label"], blkid["LABEL"]) << image << " #" << i;
        }
        const json& free = rows.back();
        EXPECT_EQ(free["volumeKind"], 4);
        EXPECT_GE(free["startOffset"].get<uint64_t>(), partitionsEnd);
        // The free region must reach the device's very end, not stop at the last partition.
        EXPECT_EQ(free["endOffset"], free["deviceSize"]);
        for (const auto& row : rows) {
            // Every row, partitions included, carries the whole image size as deviceSize.
            EXPECT_EQ(row["deviceSize"], image == mbr ? 200 * MiB : 300 * MiB);
            EXPECT_FALSE(row["isSystem"].get<bool>());
            EXPECT_EQ(row["bitLockerStatus"], 0);
        }
    }
}

TEST_F(ImagePair, ImagesComeAfterTheRealDisksInTheirOrder)
{
    FakeSystem sys;
    sys.AddDisk("sda", "pci0000:00/ata1/host0/target0:0:0/0:0:0:0", 2097152);
    sys.AddPartition("sda", "sda1", 1, 2048, 1048576);
    sys.AddMount("sda1", "/", "ext4");
    auto roots = sys.Roots();
    // missing.img sits between the two images and must produce no row and take no disk index.
    roots.diskImages = {gpt, dir / "missing.img", mbr};
    const auto rows = ListLocalDisksAndVolumes(roots);
    // One row comes from sda's mounted root partition, two from the GPT image (a partition and
    // free space) and three from the MBR image (two partitions and free space).
    ASSERT_EQ(rows.size(), 1u + 2u + 3u);
    EXPECT_EQ(rows[0].diskIndex, 0);
    EXPECT_TRUE(rows[0].isSystem);
    EXPECT_EQ(rows[1].diskName, gpt);
    EXPECT_EQ(rows[1].diskIndex, 1);
    EXPECT_EQ(rows[1].diskModel, "gpt.img");
    EXPECT_EQ(rows[3].diskName, mbr);
    // The MBR image gets index 2, not 3, because the missing file took none.
    EXPECT_EQ(rows[3].diskIndex, 2);
    // Generated names: partitions and free regions count separately, across disks.
    std::vector<std::string> letters;
    for (size_t i = 1; i < rows.size(); ++i)
        letters.push_back(rows[i].volumeLetter);
    // Traced: GPT partition "1", GPT free "1", MBR partitions "2" and "3", MBR free "2".
    EXPECT_EQ(letters, (std::vector<std::string>{"1", "1", "2", "3", "2"}));

    // Each row, the real disk's mounted partition included, must resolve through DiskTable back to
    // the same device path, byte extent and file system.
    for (const auto& row : rows) {
        auto volume = DiskTable::FindVolume(row);
        ASSERT_TRUE(volume.has_value()) << row.volumeLetter;
        EXPECT_EQ(volume->devicePath, row.volumePath);
        EXPECT_EQ(volume->offset, row.startOffset);
        EXPECT_EQ(volume->length, row.endOffset - row.startOffset);
        EXPECT_EQ(volume->fileSystem, row.fileSystem);
    }
}

TEST_F(ImagePair, UnmountedPartitionOfADeviceIsReadThroughTheDisk)
{
    // A USB disk holding the MBR image: its first partition is mounted, the
    // second is not and the free space after them is offered too.
    FakeSystem sys;
    // The fake disk is 409600 sectors (200 MiB), with partitions at the MBR image's own extents:
    // 2048+204800 and 206848+122880.
    sys.AddDisk("sdd", "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host7/target7:0:0/7:0:0:0", 409600,
                {{"removable", "1"}});
    sys.AddPartition("sdd", "sdd1", 1, 2048, 204800);
    sys.AddPartition("sdd", "sdd2", 2, 206848, 122880);
    sys.AddMount("sdd1", "/media/win", "ntfs3");
    // Copying the image into the disk node makes reads of sdd at those offsets find the real file
    // systems; --sparse=always keeps the copy sparse.
    RunOrFail("cp --sparse=always " + Quote(mbr) + " " + Quote(sys.DeviceNode("sdd")));

    const auto rows = ListLocalDisksAndVolumes(sys.Roots());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].volumeLetter, "/media/win/");
    // The mounted partition is named by its mount path and read through its own partition node.
    EXPECT_EQ(rows[0].volumePath, sys.DeviceNode("sdd1"));
    EXPECT_EQ(rows[0].fileSystem, "NTFS");
    EXPECT_EQ(rows[0].volumeKind, 0u);

    EXPECT_EQ(rows[1].volumeKind, 5u);
    EXPECT_EQ(rows[1].volumeLetter, "1");
    // The unmounted partition is read through the whole-disk node at absolute offsets: 206848×512
    // = 105906176 to 329728×512 = 168820736.
    EXPECT_EQ(rows[1].volumePath, sys.DeviceNode("sdd"));
    EXPECT_EQ(rows[1].startOffset, 206848ull * 512);
    EXPECT_EQ(rows[1].endOffset, (206848ull + 122880) * 512);
    EXPECT_EQ(rows[1].fileSystem, "FAT32");
    EXPECT_EQ(rows[1].label, "CAMERA");
    // The disk was added with removable set to "1", and the row is expected to be marked external.
    EXPECT_TRUE(rows[1].isExternal);

    EXPECT_EQ(rows[2].volumeKind, 4u);
    EXPECT_EQ(rows[2].volumeLetter, "1");
    EXPECT_EQ(rows[2].endOffset, 200 * MiB);

    for (const auto& row : rows) {
        auto volume = DiskTable::FindVolume(row);
        ASSERT_TRUE(volume.has_value());
        EXPECT_EQ(volume->offset, row.startOffset);
    }
}

// A file holding a bare FAT32 file system, with no partition table, is listed as one volume
// spanning the whole file from offset 0.
TEST(DiskImageListing, BareFileSystemImageIsOneVolume)
{
    REQUIRE_TOOL("mkfs.fat");
    TempDir dir;
    FakeSystem none;
    MakeFat32File(dir / "card.img", 48 * MiB, "SDCARD");
    auto roots = none.Roots();
    roots.diskImages = {dir / "card.img"};
    const auto rows = ListLocalDisksAndVolumes(roots);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].volumeKind, 5u);
    EXPECT_EQ(rows[0].startOffset, 0u);
    EXPECT_EQ(rows[0].endOffset, 48 * MiB);
    EXPECT_EQ(rows[0].fileSystem, "FAT32");
    EXPECT_EQ(rows[0].label, "SDCARD");
    EXPECT_EQ(rows[0].volumePath, dir / "card.img");
    ASSERT_TRUE(DiskTable::FindVolume(rows[0]).has_value());
    // FindVolume is called a second time, and the serial it reads must be 0x1234ABCD.
    EXPECT_EQ(DiskTable::FindVolume(rows[0])->serialNumber, 0x1234ABCDu);
}

TEST(DiskImageListing, UnusableImagesAreLeftOut)
{
    TempDir dir;
    FakeSystem none;
    MakeSparseFile(dir / "empty.img", 0);
    MakeSparseFile(dir / "blank.img", 8 * MiB);
    auto roots = none.Roots();
    // The inputs are a zero-byte file, a nonexistent path, a directory and an 8 MiB all-zero
    // sparse file; only the last may be listed.
    roots.diskImages = {dir / "empty.img", dir / "absent.img", dir.Path().string(), dir / "blank.img"};
    // The blank disk is offered whole, as one free region to search.
    const auto listed = ListLocalDisksAndVolumes(roots);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].startOffset, 0u);
    EXPECT_EQ(listed[0].endOffset, 8 * MiB);
    // After the listing, the snapshot must hold only the blank image, numbered 0, because the
    // rejected inputs took no disk numbers.
    const auto table = DiskTable::Snapshot();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].devicePath, dir / "blank.img");
    EXPECT_EQ(table[0].diskNumber, 0u);
}
