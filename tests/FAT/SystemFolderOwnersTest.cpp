// Windows' "System Volume Information" folder is not listed, yet its live
// files own their clusters: a deleted file whose clusters one of them took is
// not listed with its bytes, even where no allocation marks them.
#include "FAT/EngineChecks.h"
#include "FAT/FAT32DataRecovery.h"
#include "FAT/FatImages.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

using namespace FatTest;
using namespace TestSupport;

namespace {

TEST(SystemFolderOwners, ItsFilesHoldTheirClustersWithoutAFat)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "mshowfat", "fls"})
        REQUIRE_TOOL(tool);
    TempDir dir;
    const std::string image = dir / "card.img";
    MakeFat32Image(image, 40, "-s 1");
    const std::string i = "-i " + Quote(image) + " ";
    RunOrFail("mmd " + i + "'::/System Volume Information'");
    // OLD.BIN over four clusters, deleted; WPSettings.dat (one cluster) then
    // takes its first, as the first free one.
    CopyPatternFile(image, dir.Path(), "::/OLD.BIN", 4 * 512, 1);
    const uint64_t oldFirst = ShowFat(image, "::/OLD.BIN").at(0).first;
    RunOrFail("mdel " + i + "::/OLD.BIN");
    ClearNextFreeHint(image);
    CopyPatternFile(image, dir.Path(), "::/System Volume Information/WPSettings.dat", 12, 2);
    ASSERT_EQ(ShowFat(image, "::/System Volume Information/WPSettings.dat").at(0).first, oldFirst);

    // fls reads the deleted file over the cluster WPSettings.dat now holds.
    bool flsHasOld = false;
    for (const auto& e : Fls(image))
        flsHasOld = flsHasOld || (e.deleted && e.path.find("LD.BIN") != std::string::npos);
    EXPECT_TRUE(flsHasOld) << "fls does not list the deleted OLD.BIN";

    // Both FATs wiped: no allocation tells what is in use, only the walk does.
    const auto boot = ReadBytes(image, 0, 64);
    const uint64_t sector = boot[11] | boot[12] << 8;
    const uint64_t fatStart = (boot[14] | boot[15] << 8) * sector;
    const uint64_t fatBytes = (boot[36] | boot[37] << 8 | boot[38] << 16) * sector * boot[16];
    const uint64_t dataStart = fatStart + fatBytes;
    const uint64_t clusterSize = sector * boot[13];
    // Both boot sectors and both FATs wiped: the volume is known by its layout
    // alone, as the raw search finds it, and no allocation tells what is in use.
    Patch(image, 0, std::vector<uint8_t>(512, 0));
    Patch(image, 6 * sector, std::vector<uint8_t>(512, 0));
    Patch(image, fatStart, std::vector<uint8_t>(fatBytes, 0));

    Recorder recorder;
    FAT::FAT32DataRecovery engine(ImageVolume(image), DiskAndVolumeInfo{}, recorder.Callback(), dataStart,
                                  clusterSize);
    ASSERT_FALSE(engine.GetTablePtr()->HasTable());
    engine.ScanStructure(engine.GetRootInode());
    const auto files = recorder.Files();
    const Reported* old = nullptr;
    for (const auto& f : files) {
        EXPECT_EQ(f.path.find("System Volume Information"), std::string::npos) << f.path << " listed";
        if (f.deletedState == 1 && f.path.find("LD.BIN") != std::string::npos)
            old = &f;
    }
    ASSERT_NE(old, nullptr) << "the deleted OLD.BIN is not listed";
    EXPECT_EQ(old->dataState, DataNone);
    EXPECT_TRUE(old->runs.empty());
    EXPECT_EQ(old->size, 4u * 512);
}

}
