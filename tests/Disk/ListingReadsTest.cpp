// Listing a disk whose table is sound costs few reads, whatever its
// partitions hold. A 64 GiB partition sgdisk or sfdisk made and nothing
// formatted (a type no engine reads: Linux) is searched up to a megabyte
// either way for a volume's boot sector, and no farther: its fields show no
// hit. Counted as this process's read calls (syscr of /proc/self/io) beside
// the same disk with mkfs.ext4's volume in the partition; the far search's
// own cases (an entry's start hit off the grid, a file system's type with
// nothing there) are MisplacedEntriesE2ETest's.
#include "Disk/EntryHitSigns.h"
#include "Drive/LocalDiskListing.h"
#include "support/DiskImages.h"
#include "support/FakeSystem.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace TestSupport;

namespace {

constexpr uint64_t GiB = 1024 * MiB;
constexpr uint64_t nearSearchReads = 2 * 2048; // a megabyte of sectors either way

struct Case {
    std::string name;
    std::string partition; // the shell command that writes the table into "$D"
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The read calls of one listing of the image alone, and what it lists.
uint64_t ReadCallsListing(const std::string& image, std::vector<DiskAndVolumeInfo>& rows)
{
    FakeSystem none;
    auto roots = none.Roots();
    roots.diskImages = {image};
    roots.includeMachineDisks = false;
    const uint64_t before = ProcessIoCounter("syscr");
    rows = ListLocalDisksAndVolumes(roots);
    return ProcessIoCounter("syscr") - before;
}

class ListingReads : public ::testing::TestWithParam<Case> {};

TEST_P(ListingReads, AnUnformattedPartitionCostsTheNearSearchAtMost)
{
    for (const char* tool : {"sgdisk", "sfdisk", "mkfs.ext4"})
        REQUIRE_TOOL(tool);
    TempDir dir;
    const std::string bare = dir / "bare.img", ext4 = dir / "ext4.img";
    MakeSparseFile(bare, 65 * GiB);
    RunOrFail("D=" + Quote(bare) + "; " + GetParam().partition + " >/dev/null");
    RunOrFail("cp --sparse=always " + Quote(bare) + " " + Quote(ext4));
    std::vector<DiskAndVolumeInfo> rows;
    const uint64_t listed = ReadCallsListing(bare, rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().startOffset, MiB);
    EXPECT_EQ(rows.front().fileSystem, "");

    RunOrFail("mkfs.ext4 -q -F -E offset=" + std::to_string(MiB) + " " + Quote(ext4) + " 64G");
    const uint64_t ext4Listed = ReadCallsListing(ext4, rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().fileSystem, "EXT4");
    std::cout << GetParam().name << ": " << listed << " read calls listing it, " << ext4Listed
              << " with ext4 in it\n";
    // libblkid probes an empty partition at a few more places than an ext4 one.
    EXPECT_LE(listed, ext4Listed + nearSearchReads + 128);
}

INSTANTIATE_TEST_SUITE_P(
    SoundTable, ListingReads,
    ::testing::Values(Case{"GptLinux", "sgdisk -o -n 1:2048:+64G -t 1:8300 \"$D\""},
                      Case{"GptFilledToTheEnd", "sgdisk -o -n 1:2048:0 -t 1:8300 \"$D\""},
                      Case{"MbrLinux", "echo 'start=2048, size=134217728, type=83' | sfdisk -q \"$D\""}),
    [](const auto& info) { return info.param.name; });

// What earns an entry the far search: the fields a hit leaves behind.
TEST(EntryHitSigns, OnlyFieldsAPartitionerWouldNotWriteShowAHit)
{
    constexpr uint64_t disk = 131072; // 64 MiB of sectors
    struct Row {
        const char* what;
        uint64_t first, last;
        bool fileSystemType, hit;
    } rows[] = {
        {"on the mebibyte grid", 2048, 83967, false, false},
        {"on cylinders (fdisk's DOS layout)", 63, 16064, false, false},
        {"filled to the disk's end", 2048, disk - 34, false, false},
        {"start off the grid", 6146, 6146 + 32767, false, true},
        {"size and end off the grid", 2048, 2048 + 1000, false, true},
        {"past the disk's end", 2048, disk + 2047, false, true},
        {"end's top byte hit", 2048, (uint64_t{0x80} << 56) + 83967, false, true},
        {"a file system's type", 6144, 6144 + 81919, true, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(EntryFieldsShowAHit(row.first, row.last, disk, row.fileSystemType), row.hit) << row.what;
    EXPECT_TRUE(IsFileSystemMbrType(0x07));
    EXPECT_TRUE(IsFileSystemMbrType(0x1C));
    EXPECT_FALSE(IsFileSystemMbrType(0x83));
    EXPECT_FALSE(IsFileSystemMbrType(0xEE));
}

}
