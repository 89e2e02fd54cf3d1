// exFAT volumes (mkfs.exfat, files tagged block by block and two pictures
// written through exfat-fuse) in a disk whose table is wiped (or kept, its
// partition scanned), damaged where the raw search must place them: the main
// boot sector's name; both boot regions; both with the root's up-case
// checksum; the main boot region alone, or its first sector with a byte of
// the backup region, also with another volume's backup boot sector copied
// into its sector 6; the FAT's first sector. Asserted: no recovered file
// holds another file's bytes, none listed whole is not one file's bytes whole,
// and every written file is listed under its name; where the damage leaves the volume placeable (all but the up-case
// checksum case), every file comes back byte-exact under its own path.
// photorec and tsk_recover run on the same disk (tsk_recover must read the
// volume where a boot region holds): every file either gets back, we get back
// at least as well.
#include "FAT/FatImages.h"
#include "support/RecoveryTally.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using TestSupport::Quote;
using TestSupport::RunOrFail;
namespace fs = std::filesystem;

namespace {

constexpr uint64_t MiB = 1024 * 1024;
constexpr uint64_t volumeStart = 1 * MiB;

enum class Damage {
    MainBootSectorName,
    MainRegion,                // sectors 0-11 zeroed, the backup region whole
    MainSectorAndBackupByte13, // sector 0 zeroed, a byte of backup sector 13 changed
    MainSectorAndBackupByte23, // sector 0 zeroed, a byte of the backup's checksum sector changed
    FatFirstSector,            // the FAT's first sector zeroed
    MainSectorAndStrayBackup,  // sector 0 zeroed, a FAT32 volume's backup boot sector copied into sector 6
    BootRegions,
    BootRegionsAndUpcaseChecksum
};

struct Case {
    std::string name;
    Damage damage;
    bool placed; // the raw search can place the folders: every file comes back by name
    bool tableKept = false; // the partition's entry stays: its volume is scanned, not the whole disk
    // tsk_recover reads the volume (it takes the backup boot region when the
    // main one is gone, but no backup whose checksum fails, and no heap
    // without both)
    bool tskReads = true;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<TestSupport::WrittenFile> WriteVolume(const TestSupport::TempDir& dir, const std::string& part,
                                                  std::string* why)
{
    FatTest::ExFatMount mount(part, 64, dir / "mnt");
    if (!mount.ok) {
        *why = mount.why;
        return {};
    }
    std::vector<TestSupport::WrittenFile> files;
    const auto add = [&](const std::string& path, const std::string& bytes) {
        std::ofstream(mount.mountPoint + "/" + path, std::ios::binary) << bytes;
        files.push_back({path, bytes});
    };
    fs::create_directories(mount.mountPoint + "/DCIM/100CAM");
    fs::create_directories(mount.mountPoint + "/Docs");
    for (uint32_t i = 1; i <= 20; ++i)
        files.push_back(TestSupport::WriteTaggedFileUnder(
            mount.mountPoint, (i % 2 ? "DCIM/100CAM/shot " : "Docs/note ") + std::to_string(i) + ".bin", i,
            (3 + 7 * i) * 512 + i * 13));
    for (const auto& [name, width] : {std::pair{"rose.jpg", 320}, std::pair{"rose.png", 180}}) {
        const std::string local = dir / name;
        RunOrFail("convert rose: -resize " + std::to_string(width) + "x " + Quote(local));
        std::ifstream in(local, std::ios::binary);
        add(std::string("DCIM/100CAM/") + name, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    mount.Finish();
    return files;
}

// The root directory's first block: the one beginning with the volume label entry and holding the up-case entry.
uint64_t RootOffset(const std::string& part)
{
    std::ifstream in(part, std::ios::binary);
    std::vector<uint8_t> block(512);
    for (uint64_t at = 0; in.read(reinterpret_cast<char*>(block.data()), 512); at += 512)
        if ((block[0] == 0x83 || block[0] == 0x03) && block[32] == 0x81 && block[64] == 0x82)
            return at;
    return 0;
}

class LostExFat : public ::testing::TestWithParam<Case> {};

TEST_P(LostExFat, FilesComeBackWholeWhereTheVolumeIsPlacedAndNoneHoldsAnothersBytes)
{
    const Case& c = GetParam();
    for (const char* tool : {"mkfs.exfat", "mkfs.fat", "convert", "sfdisk", "photorec", "tsk_recover"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    const std::string part = dir / "part.img", disk = dir / "disk.img";
    std::string why;
    const auto files = WriteVolume(dir, part, &why);
    if (files.empty())
        SKIP_FOR_MISSING(why);

    switch (c.damage) {
    case Damage::MainBootSectorName:
        FatTest::Patch(part, 3, {'Y'});
        break;
    case Damage::MainRegion:
        FatTest::Patch(part, 0, std::vector<uint8_t>(12 * 512, 0));
        break;
    case Damage::MainSectorAndBackupByte13:
    case Damage::MainSectorAndBackupByte23: {
        const uint64_t at = (c.damage == Damage::MainSectorAndBackupByte13 ? 13 : 23) * 512 + 200;
        FatTest::Patch(part, at, {static_cast<uint8_t>(FatTest::ReadBytes(part, at, 1)[0] ^ 0x5A)});
        FatTest::Patch(part, 0, std::vector<uint8_t>(512, 0));
        break;
    }
    case Damage::MainSectorAndStrayBackup: {
        const std::string fat = dir / "fat.img";
        FatTest::MakeFat32Image(fat, 40, "-s 1");
        FatTest::Patch(part, 6 * 512, FatTest::ReadBytes(fat, 6 * 512, 512));
        FatTest::Patch(part, 0, std::vector<uint8_t>(512, 0));
        break;
    }
    case Damage::FatFirstSector: {
        const auto boot = FatTest::ReadBytes(part, 0, 512);
        const uint64_t fat = (boot[80] | boot[81] << 8 | boot[82] << 16 | uint64_t{boot[83]} << 24) << boot[108];
        FatTest::Patch(part, fat, std::vector<uint8_t>(512, 0));
        break;
    }
    case Damage::BootRegionsAndUpcaseChecksum: {
        const uint64_t root = RootOffset(part);
        ASSERT_NE(root, 0u);
        FatTest::PatchU32(part, root + 64 + 4, 0x12345678);
        [[fallthrough]];
    }
    case Damage::BootRegions:
        FatTest::Patch(part, 0, std::vector<uint8_t>(24 * 512, 0));
        break;
    }
    RunOrFail("truncate -s 96M " + Quote(disk));
    RunOrFail("echo 'start=" + std::to_string(volumeStart / 512) + ", size=" + std::to_string(64 * MiB / 512) +
              ", type=7' | sfdisk -q " + Quote(disk));
    RunOrFail("dd if=" + Quote(part) + " of=" + Quote(disk) + " bs=1M seek=1 conv=notrunc status=none");
    if (!c.tableKept)
        RunOrFail("sfdisk -q --delete " + Quote(disk));

    fs::create_directories(dir / "ours");
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(files, disk, {0}, dir / "ours", &found);
    const auto photorec = TestSupport::PhotorecTally(files, disk, dir.Path().string());
    const auto tsk = TestSupport::TskTally(files, disk, volumeStart, dir.Path().string(), c.tskReads);
    TestSupport::PrintTallies(c.name, {{"velmora", ours}, {"photorec", photorec}, {"tsk_recover", tsk}});

    const std::string listing = TestSupport::Listing(found);
    EXPECT_EQ(ours.foreign, 0u) << ::testing::PrintToString(ours.foreignPaths) << "\nlisted:\n" << listing;
    EXPECT_EQ(ours.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                     << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;
    for (const auto& file : files)
        EXPECT_LE(ours.ListingOf(file.path), TestSupport::Outcome::PathLost)
            << file.path << ": every file is listed under its name, with data or without\nlisted:\n" << listing;
    TestSupport::ExpectAsGoodAs(ours, photorec, "photorec", listing);
    TestSupport::ExpectAsGoodAs(ours, tsk, "tsk_recover", listing);
    if (c.tskReads) {
        EXPECT_EQ(tsk.exactByName, files.size()) << "tsk_recover reads the volume";
    }
    if (!c.placed)
        return;
    for (const auto& file : files)
        EXPECT_EQ(ours.OutcomeOf(file.path), TestSupport::Outcome::AtPath)
            << file.path << " not recovered whole at its path\nlisted:\n" << listing;
}

INSTANTIATE_TEST_SUITE_P(Damaged, LostExFat,
                         ::testing::Values(Case{"MainBootSectorName", Damage::MainBootSectorName, true},
                                           Case{"MainRegionZeroed", Damage::MainRegion, true},
                                           Case{"MainSectorZeroedBackupSector13Changed",
                                                Damage::MainSectorAndBackupByte13, true, false, false},
                                           Case{"MainSectorZeroedBackupChecksumChanged",
                                                Damage::MainSectorAndBackupByte23, true, false, false},
                                           Case{"FatFirstSectorZeroed", Damage::FatFirstSector, true},
                                           Case{"FatFirstSectorZeroedTableKept", Damage::FatFirstSector, true, true},
                                           Case{"MainRegionZeroedTableKept", Damage::MainRegion, true, true},
                                           Case{"MainSectorZeroedFat32BackupInSector6",
                                                Damage::MainSectorAndStrayBackup, true, false, false},
                                           Case{"BootRegionsGone", Damage::BootRegions, true, false, false},
                                           Case{"UpcaseChecksumToo", Damage::BootRegionsAndUpcaseChecksum, false, false, false}),
                         [](const auto& info) { return info.param.name; });

}
