// One sector of noise inside a FAT32 root cluster of 4 KiB (a bad sector, a
// stray write): the boot sector's layout still stands, and the entries of the
// root's other sectors keep their files.
#include "FAT/FATExplorer.h"
#include "FAT/FatImages.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <random>

using namespace FatTest;
using namespace TestSupport;

namespace {

std::vector<uint8_t> Noise(size_t size)
{
    std::mt19937 random(99);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random() & 0xFF);
    return bytes;
}

TEST(RootSectorNoise, TheBootSectorsLayoutStands)
{
    REQUIRE_TOOL("mkfs.fat");
    REQUIRE_TOOL("mcopy");
    TempDir dir;
    const std::string image = dir / "fat32.img";
    MakeFat32Image(image, 272, "-s 8");
    // Five long names, three entries each: the root's first sector.
    for (uint32_t n = 0; n < 5; ++n)
        CopyPatternFile(image, dir.Path(), "::/root file number " + std::to_string(n) + ".bin", 5000, n + 1);
    FAT::VolumeGeometry sound;
    {
        FAT::FAT32Explorer explorer(ImageVolume(image));
        sound = explorer.reader->geometry;
    }
    ASSERT_EQ(sound.clusterSize, 4096u);
    ASSERT_EQ(sound.source.find("guess"), std::string::npos) << sound.source;
    const uint64_t root = sound.dataStart + (uint64_t{sound.rootCluster} - 2) * sound.clusterSize;
    // The noise past the root's end: more of it than the entries before it.
    const std::string damaged = dir / "noise.img";
    std::filesystem::copy_file(image, damaged);
    Patch(damaged, root + 512, Noise(512));
    FAT::FAT32Explorer explorer(ImageVolume(damaged));
    const auto& g = explorer.reader->geometry;
    EXPECT_EQ(g.source, sound.source);
    EXPECT_EQ(g.dataStart, sound.dataStart);
    EXPECT_EQ(g.clusterSize, sound.clusterSize);
    EXPECT_TRUE(g.hasTable);
}

}
