// velmora-probe scan with VELMORA_PROBE_LOG counts the rules that read damage
// in the engine's log of the scan: none on a volume as mkfs.fat and mtools
// left it, the FAT rule where the first FAT ends a chain the second links on.
#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"
#include "support/ProbeOutput.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

using TestSupport::Quote;

namespace {

struct Count {
    int fired = -1; // -1: no DamageRules line
    std::vector<std::string> rules;
};

Count Scan(const std::string& image, const std::string& log)
{
    std::string listing;
    EXPECT_EQ(TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() + " list",
                                      &listing),
              0);
    std::string volume;
    for (const auto& record : TestSupport::ParseJsonLines(listing))
        if (record["diskName"] == image)
            volume = " --disk " + std::to_string(record["diskIndex"].get<int>()) + " --volume " +
                     std::to_string(record["volIndex"].get<int>());
    std::string out;
    EXPECT_EQ(TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + "VELMORA_PROBE_LOG=" + Quote(log) +
                                          " " + TestSupport::ProbePath() + " scan" + volume + " 2>/dev/null",
                                      &out),
              0)
        << out;
    Count count;
    for (const auto& line : TestSupport::ParseJsonLines(out)) {
        if (line["kind"] == "DamageRules")
            count.fired = line["fired"].get<int>();
        if (line["kind"] == "DamageRule")
            count.rules.push_back(line["source"].get<std::string>() + ": " + line["text"].get<std::string>());
    }
    return count;
}

TEST(ProbeScan, CountsTheDamageRulesThatFired)
{
    for (const char* tool : {"mkfs.fat", "mcopy"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    const std::string image = dir / "fat32.img";
    FatTest::MakeFat32Image(image, 40, "-s 1");
    FatTest::CopyPatternFile(image, dir.Path().string(), "::/photo.bin", 6000, 7);

    const Count sound = Scan(image, dir / "sound-log");
    EXPECT_EQ(sound.fired, 0);
    EXPECT_TRUE(sound.rules.empty()) << sound.rules.front();

    // The first FAT ends the file's chain at its first cluster; the second links on.
    const auto layout = FatTest::ReadCardLayout(image, 0, false);
    const auto entry = FatTest::FindEntry(image, layout, "photo.bin");
    FatTest::PatchU32(image, layout.EntryOffset(entry.firstCluster, 0), 0x0FFFFFFF);
    const Count hit = Scan(image, dir / "hit-log");
    EXPECT_EQ(hit.fired, static_cast<int>(hit.rules.size()));
    ASSERT_GE(hit.rules.size(), 1u);
    EXPECT_NE(hit.rules.front().find("src/FAT/"), std::string::npos) << hit.rules.front();
    EXPECT_NE(hit.rules.front().find("the FAT copies differ on its chain"), std::string::npos) << hit.rules.front();
}

}
