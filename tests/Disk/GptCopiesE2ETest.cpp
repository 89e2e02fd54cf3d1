// A GPT disk (sgdisk) of two FAT32 partitions (mkfs.fat, mtools) whose primary
// header or entry array is hit while the backup at the disk's end is whole:
// both partitions are listed where the table put them, as sfdisk reads the
// same disk from the backup, and every file of both comes back exact. A disk
// image cut inside its first partition lists that partition up to the cut and
// gives back its files, as tsk_recover reads them. Hits sfdisk reads no GPT
// through (both signatures, a signature on a cut image, a protective record's
// type with the primary's signature, an entry's end past any disk on a cut
// image) still list the partitions as written, up to the cut, with every file
// back as tsk_recover reads it at the written starts.
#include "FAT/FatImages.h"
#include "support/DiskImages.h"
#include "support/ProbeOutput.h"
#include "support/RecoveryTally.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <ostream>

using TestSupport::MiB;
using TestSupport::Quote;
using TestSupport::RunOrFail;
namespace fs = std::filesystem;

namespace {

constexpr uint64_t partMiB = 34, diskMiB = 72;
const uint64_t starts[2] = {1 * MiB, 36 * MiB};

struct Case {
    std::string name;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> patches; // (disk offset, bytes)
    uint64_t cut = 0;                                                // the image's size after the hit; 0 whole
    uint64_t firstEnd = 0; // where the first partition is listed to end, where its end was lost; 0 as written
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The pristine disk, made once; each case damages a copy.
class GptCopies : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        for (const char* tool : {"sgdisk", "sfdisk", "mkfs.fat", "mcopy", "tsk_recover"})
            if (!TestSupport::HaveTool(tool))
                return;
        dir = new TestSupport::TempDir;
        disk = *dir / "gpt.img";
        TestSupport::MakeSparseFile(disk, diskMiB * MiB);
        RunOrFail("sgdisk -n 1:" + std::to_string(starts[0] / 512) + ":+" + std::to_string(partMiB) +
                  "M -t 1:0700 -n 2:" + std::to_string(starts[1] / 512) + ":+" + std::to_string(partMiB) +
                  "M -t 2:0700 " + Quote(disk) + " >/dev/null");
        for (uint32_t part = 0; part < 2; ++part) {
            const std::string root = *dir / ("src" + std::to_string(part)), volume = *dir / "volume.img";
            const std::string folder = part == 0 ? "ONE/" : "TWO/";
            for (uint32_t i = 1; i <= 6; ++i)
                files.push_back(TestSupport::WriteTaggedFileUnder(root, folder + "IMG_" + std::to_string(i) + ".BIN",
                                                                   10 * part + i, (4 + 3 * i) * 512 + 41 * i));
            FatTest::MakeFat32Image(volume, partMiB, "-s 1 -n PART" + std::to_string(part + 1));
            RunOrFail("mcopy -s -i " + Quote(volume) + " " + Quote(root) + "/* ::/");
            RunOrFail("dd if=" + Quote(volume) + " of=" + Quote(disk) + " bs=1M seek=" +
                      std::to_string(starts[part] / MiB) + " conv=notrunc status=none");
        }
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
        files.clear();
    }
    void SetUp() override
    {
        for (const char* tool : {"sgdisk", "sfdisk", "mkfs.fat", "mcopy", "tsk_recover"})
            REQUIRE_TOOL(tool);
        ASSERT_TRUE(dir) << "the pristine disk was not made";
    }

    static inline TestSupport::TempDir* dir = nullptr;
    static inline std::string disk;
    static inline std::vector<TestSupport::WrittenFile> files;
};

std::vector<std::pair<uint64_t, uint64_t>> Listed(const std::string& image)
{
    std::string list;
    TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() + " list 2>/dev/null",
                            &list);
    std::vector<std::pair<uint64_t, uint64_t>> extents;
    for (const auto& row : TestSupport::ParseJsonLines(list))
        extents.push_back({row["startOffset"].get<uint64_t>(), row["endOffset"].get<uint64_t>()});
    return extents;
}

void ExpectAllBackAtPath(const TestSupport::Tally& ours, const std::vector<TestSupport::WrittenFile>& files,
                         const std::string& listing)
{
    EXPECT_EQ(ours.foreign, 0u) << ::testing::PrintToString(ours.foreignPaths) << "\nlisted:\n" << listing;
    EXPECT_EQ(ours.unsoundWhole, 0u) << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;
    for (const auto& file : files)
        EXPECT_EQ(ours.OutcomeOf(file.path), TestSupport::Outcome::AtPath)
            << file.path << " not recovered whole at its path\nlisted:\n" << listing;
}

TEST_P(GptCopies, BackupGivesBothPartitionsAndTheirFiles)
{
    const std::string image = *dir / (GetParam().name + ".img");
    RunOrFail("cp --sparse=always " + Quote(disk) + " " + Quote(image));
    for (const auto& [offset, bytes] : GetParam().patches)
        FatTest::Patch(image, offset, bytes);

    // sfdisk reads the damaged disk from its backup, as written.
    std::string peer;
    ASSERT_EQ(TestSupport::RunCommand("sfdisk -J " + Quote(image) + " 2>/dev/null", &peer), 0) << peer;
    std::vector<std::pair<uint64_t, uint64_t>> table;
    const auto json = nlohmann::json::parse(peer);
    for (const auto& p : json["partitiontable"]["partitions"])
        table.push_back({p["start"].get<uint64_t>() * 512,
                         (p["start"].get<uint64_t>() + p["size"].get<uint64_t>()) * 512});
    const std::vector<std::pair<uint64_t, uint64_t>> written = {{starts[0], starts[0] + partMiB * MiB},
                                                                {starts[1], starts[1] + partMiB * MiB}};
    ASSERT_EQ(table, written) << peer;
    EXPECT_EQ(Listed(image), written);

    const std::string work = *dir / (GetParam().name + "-out");
    fs::create_directories(work);
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(files, image, {}, work, &found);
    ExpectAllBackAtPath(ours, files, TestSupport::Listing(found));
}

// Offsets in the primary copy: its header at 512, its entry array from 1024.
INSTANTIATE_TEST_SUITE_P(
    PrimaryHit, GptCopies,
    ::testing::Values(Case{"HeaderCrcField", {{512 + 16, {0x5A, 0xA5}}}},
                      Case{"HeaderSignature", {{512, {'X'}}}},
                      Case{"HeaderEntryCount", {{512 + 80, {0, 0, 0, 0}}}},
                      Case{"HeaderZeroed", {{512, std::vector<uint8_t>(512, 0)}}},
                      Case{"FirstEntryType", {{1024, std::vector<uint8_t>(16, 0)}}},
                      Case{"SecondEntryStart", {{1024 + 128 + 32, {0x00, 0x10}}}}),
    [](const auto& info) { return info.param.name; });

class GptHits : public GptCopies {};

TEST_P(GptHits, PartitionsAreListedAsWrittenUpToTheCut)
{
    const Case& c = GetParam();
    const std::string image = *dir / (c.name + ".img");
    RunOrFail("cp --sparse=always " + Quote(disk) + " " + Quote(image));
    for (const auto& [offset, bytes] : c.patches)
        FatTest::Patch(image, offset, bytes);
    if (c.cut != 0)
        RunOrFail("truncate -s " + std::to_string(c.cut) + " " + Quote(image));
    const uint64_t end = c.cut != 0 ? c.cut : diskMiB * MiB;

    std::vector<std::pair<uint64_t, uint64_t>> written;
    std::vector<TestSupport::WrittenFile> kept;
    for (size_t part = 0; part < 2; ++part)
        if (starts[part] < end) {
            written.push_back({starts[part], std::min(starts[part] + partMiB * MiB, end)});
            kept.insert(kept.end(), files.begin() + 6 * part, files.begin() + 6 * (part + 1));
        }
    auto listed = written;
    if (c.firstEnd != 0)
        listed.front().second = c.firstEnd;
    EXPECT_EQ(Listed(image), listed);

    std::string peer;
    const int sfdisk = TestSupport::RunCommand("sfdisk -d " + Quote(image) + " 2>&1", &peer);
    std::cout << c.name << ": sfdisk exits " << sfdisk << "\n" << peer;

    const std::string work = *dir / (c.name + "-out");
    std::vector<std::string> roots;
    for (const auto& [start, stop] : written) {
        const std::string tskWork = work + "/tsk" + std::to_string(start);
        fs::create_directories(tskWork);
        TestSupport::TskTally(kept, image, start, tskWork);
        roots.push_back(tskWork + "/tsk");
    }
    const auto tsk = TestSupport::TallyOutputs(kept, roots, std::vector<std::string>{});
    EXPECT_EQ(tsk.exactByName, kept.size()) << "tsk_recover reads the written partitions";
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(kept, image, {}, work, &found);
    TestSupport::PrintTallies(c.name, {{"velmora", ours}, {"tsk_recover", tsk}});
    ExpectAllBackAtPath(ours, kept, TestSupport::Listing(found));
    TestSupport::ExpectAsGoodAs(ours, tsk, "tsk_recover", TestSupport::Listing(found));
}

// The second entry's last LBA at 1024 + 128 + 40; the backup header in the disk's last sector.
INSTANTIATE_TEST_SUITE_P(
    SignatureOrEndHit, GptHits,
    ::testing::Values(Case{"CutLastEntryEndTopByte", {{1024 + 128 + 47, {0x80}}}, starts[1] + 8 * MiB},
                      // Its end lost, the first entry runs up to the second, not over it.
                      Case{"CutFirstEntryEndTopByte", {{1024 + 47, {0x80}}}, starts[1] + 8 * MiB, starts[1]},
                      Case{"CutPrimarySignature", {{512, {'X'}}}, starts[1] + 8 * MiB},
                      Case{"BothSignatures", {{512, {'X'}}, {diskMiB * MiB - 512, {'X'}}}},
                      Case{"ProtectiveTypeAndPrimarySignature", {{0x1C2, {0x0C}}, {512 + 3, {'X'}}}}),
    [](const auto& info) { return info.param.name; });

// Cut 8 MiB into partition 1, past all it holds: partition 2 and the backup are gone.
TEST_F(GptCopies, ImageCutInsideTheFirstPartitionListsItUpToTheCut)
{
    const std::string image = *dir / "cut.img";
    const uint64_t cut = starts[0] + 8 * MiB;
    RunOrFail("cp --sparse=always " + Quote(disk) + " " + Quote(image) + " && truncate -s " + std::to_string(cut) +
              " " + Quote(image));
    EXPECT_EQ(Listed(image), (std::vector<std::pair<uint64_t, uint64_t>>{{starts[0], cut}}));

    const std::vector<TestSupport::WrittenFile> first(files.begin(), files.begin() + 6);
    const std::string work = *dir / "cut-out";
    fs::create_directories(work + "/tsk");
    const auto tsk = TestSupport::TskTally(first, image, starts[0], work + "/tsk");
    EXPECT_EQ(tsk.exactByName, first.size()) << "tsk_recover reads partition 1 of the cut image";
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(first, image, {}, work, &found);
    ExpectAllBackAtPath(ours, first, TestSupport::Listing(found));
}

}
