// One sector of noise inside a FAT32 root cluster of 4 KiB (a bad sector, a
// stray write), or stray bytes in the never-used slots past the end marker of
// a root of one sector: the boot sector's layout still stands, and the
// entries the damage spared keep their files.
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

struct NoiseCase {
    const char* name;
    const char* format;             // mkfs.fat's options
    uint32_t files;                 // long names of three entries each in the root
    uint64_t clusterSize;
    // The damage, given the image and the root's first cluster's offset in it.
    void (*damage)(const std::string& image, uint64_t root, uint64_t clusterSize);
};

void PrintTo(const NoiseCase& c, std::ostream* out)
{
    *out << c.name;
}

// The noise past the root's end: more of it than the entries before it.
void SecondSectorNoise(const std::string& image, uint64_t root, uint64_t)
{
    Patch(image, root + 512, Noise(512));
}

// One bit of the first-cluster field's high word in the end marker's slot and
// each slot after it, as stray writes leave them.
void BitsFromEndMarker(const std::string& image, uint64_t root, uint64_t clusterSize)
{
    const auto bytes = ReadBytes(image, root, clusterSize);
    size_t end = 0;
    while (end + 32 <= bytes.size() && bytes[end] != 0)
        end += 32;
    ASSERT_LT(end, bytes.size()) << "the root's first cluster has no end marker";
    for (size_t at = end; at + 32 <= bytes.size(); at += 32)
        Patch(image, root + at + 20, {0x40});
}

class RootSectorNoise : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(RootSectorNoise, TheBootSectorsLayoutStands)
{
    REQUIRE_TOOL("mkfs.fat");
    REQUIRE_TOOL("mcopy");
    const auto& c = GetParam();
    TempDir dir;
    const std::string image = dir / "fat32.img";
    MakeFat32Image(image, 272, c.format);
    for (uint32_t n = 0; n < c.files; ++n)
        CopyPatternFile(image, dir.Path(), "::/root file number " + std::to_string(n) + ".bin", 5000, n + 1);
    FAT::VolumeGeometry sound;
    {
        FAT::FAT32Explorer explorer(ImageVolume(image));
        sound = explorer.reader->geometry;
    }
    ASSERT_EQ(sound.clusterSize, c.clusterSize);
    ASSERT_EQ(sound.source.find("guess"), std::string::npos) << sound.source;
    const uint64_t root = sound.dataStart + (uint64_t{sound.rootCluster} - 2) * sound.clusterSize;
    const std::string damaged = dir / "noise.img";
    std::filesystem::copy_file(image, damaged);
    c.damage(damaged, root, sound.clusterSize);
    ASSERT_FALSE(HasFailure()) << "the damage could not be done";
    FAT::FAT32Explorer explorer(ImageVolume(damaged));
    const auto& g = explorer.reader->geometry;
    EXPECT_EQ(g.failure, "");
    EXPECT_EQ(g.source, sound.source);
    EXPECT_EQ(g.dataStart, sound.dataStart);
    EXPECT_EQ(g.clusterSize, sound.clusterSize);
    EXPECT_TRUE(g.hasTable);
}

INSTANTIATE_TEST_SUITE_P(Roots, RootSectorNoise,
                         ::testing::Values(
                             // Five long names, three entries each: the root's first sector.
                             NoiseCase{"FourKiBClusterSecondSector", "-s 8", 5, 4096, SecondSectorNoise},
                             // Two long names, three entries each, then ten never-used slots.
                             NoiseCase{"OneSectorClusterPastEndMarker", "-s 1", 2, 512, BitsFromEndMarker}),
                         [](const auto& info) { return std::string(info.param.name); });
}
