// Carving and a live FAT32 file listed guessed (mkfs.fat, mtools, a real JPEG
// and PNG): where the first FAT ends the picture's chain early and frees the
// cluster after while the second links it on, the second copy's links are
// the picture's own claim, and no carve gives its bytes again; where both
// copies lost its chain and its entry's size was grown, the guess from its
// first cluster on is no claim, and a picture with no entry written right
// after it is still carved whole. Each on the volume scanned itself and on
// one the search finds on a disk whose GPT is gone.
#include "DataRecovery/DataRecoveryInfo.h"
#include "FAT/FatImages.h"
#include "support/CarvingFixtures.h"
#include "support/ProbeOutput.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using TestSupport::Quote;
using TestSupport::RunOrFail;

namespace {

constexpr uint64_t MiB = 1024 * 1024;
constexpr uint64_t volumeStart = 1 * MiB;
constexpr uint64_t volumeMiB = 40;
constexpr uint64_t diskMiB = 48;

const std::string liveFile = "jpg.jpg"; // written as A.JPG, the one file the damage touches
const std::string lostFile = "png.png"; // written into the free clusters right after it, with no entry

enum class Damage {
    OneCopyLink,         // FAT1 ends the chain after its second cluster and frees the third; FAT2 holds
    GrownChainlessGuess, // both FATs free the chain; the entry's size runs over the lost picture
};

struct Case {
    std::string name;
    Damage damage;
    bool foundVolume; // on a disk whose GPT is zapped, else the volume image itself
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

struct Geometry {
    uint64_t fat1 = 0, fat2 = 0, dataStart = 0, clusterSize = 0;
    uint64_t Offset(uint64_t cluster) const { return dataStart + (cluster - 2) * clusterSize; }
};

Geometry ReadGeometry(const std::vector<uint8_t>& boot)
{
    const uint64_t sector = boot[11] | boot[12] << 8;
    const uint64_t reserved = boot[14] | boot[15] << 8;
    const uint64_t fatSectors = U32(boot, 36);
    Geometry g;
    g.fat1 = reserved * sector;
    g.fat2 = g.fat1 + fatSectors * sector;
    g.dataStart = g.fat1 + boot[16] * fatSectors * sector;
    g.clusterSize = boot[13] * sector;
    return g;
}

// Where bytes lie in an image: the one place they start, none where they lie nowhere or twice.
std::optional<uint64_t> PlaceOf(const std::vector<uint8_t>& image, const std::vector<uint8_t>& bytes)
{
    const auto first = std::search(image.begin(), image.end(), bytes.begin(), bytes.end());
    if (first == image.end() || std::search(first + 1, image.end(), bytes.begin(), bytes.end()) != image.end())
        return std::nullopt;
    return static_cast<uint64_t>(first - image.begin());
}

class CarvesOffGuessedChains : public ::testing::TestWithParam<Case> {};

TEST_P(CarvesOffGuessedChains, OneCopysLinksAreKeptAndAContiguityGuessIsNot)
{
    const Case& c = GetParam();
    for (const char* tool : {"mkfs.fat", "mcopy", "sgdisk"})
        REQUIRE_TOOL(tool);
    const std::string fixtures = TestSupport::CarvingFixtureDir();
    ASSERT_FALSE(fixtures.empty());
    TestSupport::TempDir dir;
    const std::string volume = dir / "volume.img", disk = dir / "disk.img";
    const auto live = TestSupport::ReadFileBytes(fixtures + "/" + liveFile);
    const auto lost = TestSupport::ReadFileBytes(fixtures + "/" + lostFile);

    FatTest::MakeFat32Image(volume, volumeMiB, "-s 1");
    RunOrFail("mcopy -i " + Quote(volume) + " " + Quote(fixtures + "/" + liveFile) + " ::/A.JPG");
    const auto g = ReadGeometry(FatTest::ReadBytes(volume, 0, 512));
    const auto at = PlaceOf(TestSupport::ReadFileBytes(volume), live);
    ASSERT_TRUE(at) << liveFile << " does not lie once, whole, in the volume";
    const uint64_t first = (*at - g.dataStart) / g.clusterSize + 2;
    const uint64_t clusters = (live.size() + g.clusterSize - 1) / g.clusterSize;
    ASSERT_GE(clusters, 3u);
    FatTest::Patch(volume, g.Offset(first + clusters), lost);

    if (c.damage == Damage::OneCopyLink) {
        FatTest::PatchU32(volume, g.fat1 + 4 * (first + 1), 0x0FFFFFFF);
        FatTest::PatchU32(volume, g.fat1 + 4 * (first + 2), 0);
    } else {
        for (uint64_t k = 0; k < clusters; ++k)
            for (const uint64_t fat : {g.fat1, g.fat2})
                FatTest::PatchU32(volume, fat + 4 * (first + k), 0);
        const std::vector<uint8_t> shortName = {'A', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'J', 'P', 'G'};
        const auto entry = PlaceOf(FatTest::ReadBytes(volume, 0, g.Offset(first)), shortName);
        ASSERT_TRUE(entry) << "A.JPG's entry is not found once";
        FatTest::PatchU32(volume, *entry + 28, static_cast<uint32_t>(live.size() + g.clusterSize + lost.size()));
    }

    std::string image = volume;
    uint64_t shift = 0; // where the volume lies in the image scanned
    if (c.foundVolume) {
        RunOrFail("truncate -s " + std::to_string(diskMiB) + "M " + Quote(disk));
        RunOrFail("sgdisk -q -n 1:" + std::to_string(volumeStart / 512) + ":+" + std::to_string(volumeMiB) +
                  "M -t 1:0700 " + Quote(disk));
        RunOrFail("dd if=" + Quote(volume) + " of=" + Quote(disk) + " bs=1M seek=" +
                  std::to_string(volumeStart / MiB) + " conv=notrunc status=none");
        RunOrFail("sgdisk -q --zap-all " + Quote(disk) + " >/dev/null");
        image = disk;
        shift = volumeStart;
    }
    const uint64_t liveAt = shift + *at, lostAt = shift + g.Offset(first + clusters);

    std::string out;
    const std::string probe = TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath();
    ASSERT_EQ(TestSupport::RunCommand(probe + " list 2>/dev/null", &out), 0) << out;
    std::optional<uint64_t> scannedAt;
    for (const auto& line : TestSupport::ParseJsonLines(out))
        if (line.value("diskIndex", -1) == 0 && line.value("volIndex", -1) == 0)
            scannedAt = line.value("startOffset", uint64_t{0});
    ASSERT_TRUE(scannedAt) << out;
    ASSERT_EQ(TestSupport::RunCommand(probe + " scan --disk 0 --volume 0 2>/dev/null", &out), 0) << out;
    const auto lines = TestSupport::ParseJsonLines(out);

    const bool listed = std::any_of(lines.begin(), lines.end(), [&](const nlohmann::json& line) {
        const std::string path = line.value("path", "");
        return line.value("kind", "") == "Fat32File" && path.substr(path.find_last_of("\\/") + 1) == "A.JPG" &&
               line.value("lostPartitionFlag", 0) == (c.foundVolume ? 1 : 0) &&
               line.value("dataState", -1) == DataGuessed;
    });
    EXPECT_TRUE(listed) << "A.JPG is not listed guessed";
    bool lostCarved = false;
    const auto onDisk = TestSupport::ReadFileBytes(image);
    for (const auto& line : lines) {
        if (line.value("kind", "") != "CarvedFile" || !line.contains("runs"))
            continue;
        std::vector<uint8_t> bytes;
        for (const auto& run : line["runs"]) {
            const uint64_t from = *scannedAt + run[0].get<uint64_t>(), length = run[1].get<uint64_t>();
            // The links a copy makes are the live file's claim; what a guess ran on over is not.
            if (c.damage == Damage::OneCopyLink) {
                EXPECT_FALSE(from < liveAt + live.size() && liveAt < from + length)
                    << line.value("path", "") << " holds bytes of the live A.JPG";
            }
            if (from + length <= onDisk.size())
                bytes.insert(bytes.end(), onDisk.begin() + from, onDisk.begin() + from + length);
        }
        bytes.resize(std::min<uint64_t>(bytes.size(), line.value("fileSize", uint64_t{0})));
        lostCarved = lostCarved || (line.value("dataState", -1) == DataWhole && bytes == lost &&
                                    *scannedAt + line["runs"][0][0].get<uint64_t>() == lostAt);
    }
    EXPECT_TRUE(lostCarved) << "the picture with no entry after A.JPG is not carved whole";
}

INSTANTIATE_TEST_SUITE_P(Cases, CarvesOffGuessedChains,
                         ::testing::Values(Case{"OneCopyLinkOnTheScannedVolume", Damage::OneCopyLink, false},
                                           Case{"OneCopyLinkOnAFoundVolume", Damage::OneCopyLink, true},
                                           Case{"ChainlessGuessOnTheScannedVolume", Damage::GrownChainlessGuess, false},
                                           Case{"ChainlessGuessOnAFoundVolume", Damage::GrownChainlessGuess, true}),
                         [](const auto& info) { return info.param.name; });

}
