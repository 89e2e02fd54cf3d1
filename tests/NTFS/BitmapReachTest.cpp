// How far a volume reaches when its boot sector's sector count was hit lower
// and its backup is gone: as far as its $Bitmap's length states (istat's
// size of $Bitmap), where its structures reach past the count. A sound volume
// in a range longer than it (a partition larger than its volume) keeps its count.
#include "NTFS/NTFSExplorer.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsDamage.h"
#include "NTFS/NtfsImage.h"
#include "NTFS/NtfsVolumeBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// $Bitmap's $DATA size in bytes, as istat gives it.
uint64_t BitmapBytes(const std::string& image)
{
    const std::string text = NtfsImage::Istat(image, 6);
    const auto data = text.find("Type: $DATA (128-");
    EXPECT_NE(data, std::string::npos) << text;
    if (data == std::string::npos)
        return 0;
    return std::stoull(text.substr(text.find("size: ", data) + 6));
}

uint64_t Count(const NtfsImage::VolumeBytes& v)
{
    return v.Get(0x28, 8);
}

class BitmapReach : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_NTFS_TOOLS();
        NtfsImage::Make(image, 16, "-Q",
                        "mkdir \"$M/big\"\nfor i in 0 1 2 3 4 5 6 7 8 9; do head -c 1000000 /dev/urandom > "
                        "\"$M/big/$i.bin\"; done\n");
    }

    TestSupport::TempDir dir;
    const std::string image = dir / "volume.img";
};

TEST_F(BitmapReach, ACountHitLowerWithItsBackupGoneReachesAsFarAsTheBitmapStates)
{
    NtfsImage::VolumeBytes v(image);
    const uint64_t clusters = Count(v) * 512 / v.clusterSize;
    const uint64_t bits = BitmapBytes(image) * 8;
    ASSERT_GE(bits, clusters);
    v.Put(0x28, Count(v) / 4, 8);
    NtfsImage::BackupBootSectorZeroed(v);
    v.Save();
    NTFS::NTFSExplorer explorer(NtfsImage::Volume(image));
    ASSERT_TRUE(explorer.mft);
    EXPECT_EQ(explorer.reader->totalClusters, std::min(bits, v.bytes.size() / v.clusterSize));
}

TEST_F(BitmapReach, ASoundVolumeInALongerRangeKeepsItsCount)
{
    const NtfsImage::VolumeBytes v(image);
    const uint64_t clusters = Count(v) * 512 / v.clusterSize;
    // Slack past the volume, as a partition larger than it leaves, holding
    // what looks like more of the volume: a copy of its first megabytes.
    NtfsImage::Bytes longer = v.bytes;
    longer.insert(longer.end(), v.bytes.begin(), v.bytes.begin() + 4 * 1024 * 1024);
    NtfsImage::WriteAll(image, longer);
    NTFS::NTFSExplorer explorer(NtfsImage::Volume(image));
    ASSERT_TRUE(explorer.mft);
    EXPECT_EQ(explorer.reader->totalClusters, clusters);
}

}
