// A card formatted without a partition table (mkfs.fat on the whole device)
// whose FAT32 boot sector is damaged in its type text, its media byte or
// both: libblkid takes the sector's closing 0x55 0xAA for an MBR, whose
// records are then the boot code's bytes. The disk is offered whole, from
// byte 0, never as a table with a region from sector 1, and its scan gives
// every file back whole by name. tsk_recover reads the same disk from byte 0.
// The other way round, a card once formatted without a table and later
// partitioned (FAT32 by mkfs.fat + mtools, NTFS by mkntfs + ntfs-3g, the table
// by sfdisk) keeps the old boot sector's header before the table: the table,
// whose records lead to the volumes, is the disk's; each partition is offered
// and gives its files back, as tsk_recover reads them at the table's offsets.
#include "FAT/FatImages.h"
#include "NTFS/NtfsImage.h"
#include "support/ProbeOutput.h"
#include "support/RecoveryTally.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <filesystem>

using TestSupport::Quote;
using TestSupport::RunOrFail;
namespace fs = std::filesystem;

namespace {

constexpr uint64_t diskMiB = 48;

struct Case {
    std::string name;
    std::vector<std::pair<uint64_t, uint8_t>> bytes; // (offset, value) written into the boot sector
};

class TablelessCard : public ::testing::TestWithParam<Case> {};

TEST_P(TablelessCard, IsOfferedWholeAndItsFilesComeBack)
{
    const Case& c = GetParam();
    REQUIRE_TOOL("mkfs.fat");
    REQUIRE_TOOL("mcopy");
    REQUIRE_TOOL("tsk_recover");
    TestSupport::TempDir dir;
    const std::string source = dir / "src", disk = dir / "card.img";
    std::vector<TestSupport::WrittenFile> files;
    for (uint32_t i = 1; i <= 12; ++i)
        files.push_back(TestSupport::WriteTaggedFileUnder(
            source, (i % 3 ? "DCIM/IMG_" : "NOTE") + std::to_string(i) + ".BIN", i, (3 + 5 * i) * 512 + 17 * i));
    FatTest::MakeFat32Image(disk, diskMiB, "-I -s 1 -n CARD");
    RunOrFail("mcopy -s -i " + Quote(disk) + " " + Quote(source) + "/* ::/");
    for (const auto& [offset, value] : c.bytes)
        FatTest::Patch(disk, offset, {value});

    std::string partitions;
    TestSupport::RunCommand(TestSupport::ProbePath() + " partitions " + Quote(disk) + " 2>/dev/null", &partitions);
    EXPECT_TRUE(TestSupport::ParseJsonLines(partitions).empty()) << "the boot sector was read as a table:\n"
                                                                 << partitions;
    std::string list;
    TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(disk) + TestSupport::ProbePath() + " list", &list);
    const auto rows = TestSupport::ParseJsonLines(list);
    ASSERT_EQ(rows.size(), 1u) << list;
    EXPECT_EQ(rows[0]["startOffset"].get<uint64_t>(), 0u) << list;
    EXPECT_EQ(rows[0]["endOffset"].get<uint64_t>(), diskMiB << 20) << list;

    fs::create_directories(dir / "ours");
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(files, disk, {}, dir / "ours", &found);
    fs::create_directories(dir / "tsk");
    const auto tsk = TestSupport::TskTally(files, disk, 0, dir / "tsk");
    TestSupport::PrintTallies(c.name, {{"velmora", ours}, {"tsk_recover", tsk}});

    const std::string listing = TestSupport::Listing(found);
    EXPECT_EQ(ours.foreign, 0u) << ::testing::PrintToString(ours.foreignPaths) << "\nlisted:\n" << listing;
    EXPECT_EQ(ours.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                     << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;
    for (const auto& file : files)
        EXPECT_EQ(ours.OutcomeOf(file.path), TestSupport::Outcome::AtPath)
            << file.path << " not recovered whole at its path\nlisted:\n" << listing;
    EXPECT_EQ(tsk.exactByName, files.size()) << "tsk_recover reads the card from byte 0";
    TestSupport::ExpectAsGoodAs(ours, tsk, "tsk_recover", listing);
}

INSTANTIATE_TEST_SUITE_P(Fat32, TablelessCard,
                         ::testing::Values(Case{"TypeTextAndMediaByte", {{83, 'X'}, {21, 0x00}}},
                                           Case{"TypeText", {{82, 'X'}, {83, 'X'}}},
                                           Case{"MediaByte", {{21, 0x00}}}),
                         [](const auto& info) { return info.param.name; });

}

TEST(TablelessCard, PartitionedLaterKeepsTheOldHeaderAndIsReadByItsTable)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "sfdisk", "tsk_recover"})
        REQUIRE_TOOL(tool);
    REQUIRE_NTFS_TOOLS();
    TestSupport::TempDir dir;
    constexpr uint64_t MiB = 1 << 20, partMiB = 40;
    const uint64_t starts[2] = {1 * MiB, 42 * MiB};
    const std::string disk = dir / "card.img", old = dir / "old.img", fat = dir / "fat.img", ntfs = dir / "ntfs.img";
    // Each volume's files written under src/fat or src/ntfs, at their paths from its root.
    std::vector<TestSupport::WrittenFile> files;
    for (uint32_t i = 1; i <= 16; ++i)
        files.push_back(TestSupport::WriteTaggedFileUnder(dir / (i <= 8 ? "src/fat" : "src/ntfs"),
                                                          (i % 2 ? "DCIM/IMG_" : "DOC") + std::to_string(i) + ".BIN", i,
                                                          (2 + 7 * i) * 512 + 29 * i));
    FatTest::MakeFat32Image(fat, partMiB, "-s 1 -n NEWFAT");
    RunOrFail("mcopy -s -i " + Quote(fat) + " " + Quote(dir / "src/fat") + "/* ::/");
    NtfsImage::Make(ntfs, partMiB, "-Q -p " + std::to_string(starts[1] / 512),
                    "cp -r " + Quote(dir / "src/ntfs") + "/. \"$M/\"\n");
    // The card's first format, without a table, then the table written over the end of its boot sector.
    FatTest::MakeFat32Image(old, 96, "-I -s 1 -n OLDCARD");
    RunOrFail("cp " + Quote(old) + " " + Quote(disk));
    RunOrFail("printf 'start=" + std::to_string(starts[0] / 512) + ", size=" + std::to_string(partMiB * 2048) +
              ", type=c\\nstart=" + std::to_string(starts[1] / 512) + ", size=" + std::to_string(partMiB * 2048) +
              ", type=7\\n' | sfdisk -q --wipe never " + Quote(disk));
    for (const auto& [part, start] : {std::pair{fat, starts[0]}, std::pair{ntfs, starts[1]}})
        RunOrFail("dd if=" + Quote(part) + " of=" + Quote(disk) + " bs=1M seek=" + std::to_string(start / MiB) +
                  " conv=notrunc status=none");
    ASSERT_EQ(FatTest::ReadBytes(disk, 82, 8), FatTest::ReadBytes(old, 82, 8)) << "the old header is gone";

    std::string list;
    TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(disk) + TestSupport::ProbePath() + " list", &list);
    std::vector<uint64_t> listed;
    for (const auto& row : TestSupport::ParseJsonLines(list))
        listed.push_back(row["startOffset"].get<uint64_t>());
    EXPECT_EQ(listed, (std::vector<uint64_t>{starts[0], starts[1]})) << list;

    fs::create_directories(dir / "ours");
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(files, disk, {}, dir / "ours", &found);
    std::vector<std::string> roots;
    for (int i = 0; i < 2; ++i) {
        const std::string work = dir / ("tsk/" + std::to_string(i));
        fs::create_directories(work);
        TestSupport::TskTally(files, disk, starts[i], work);
        roots.push_back(work + "/tsk");
    }
    const auto tsk = TestSupport::TallyOutputs(files, roots, std::vector<std::string>{});
    TestSupport::PrintTallies("PartitionedLater", {{"velmora", ours}, {"tsk_recover", tsk}});

    const std::string listing = TestSupport::Listing(found);
    EXPECT_EQ(ours.foreign, 0u) << ::testing::PrintToString(ours.foreignPaths) << "\nlisted:\n" << listing;
    EXPECT_EQ(ours.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                     << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;
    for (const auto& file : files)
        for (const auto* tally : {&ours, &tsk}) {
            EXPECT_EQ(tally->OutcomeOf(file.path), TestSupport::Outcome::AtPath)
                << file.path << " not recovered whole at its path by "
                << (tally == &ours ? "velmora" : "tsk_recover") << "\nlisted:\n" << listing;
        }
    TestSupport::ExpectAsGoodAs(ours, tsk, "tsk_recover", listing);
}
