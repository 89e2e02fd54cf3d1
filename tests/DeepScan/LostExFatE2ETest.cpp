// exFAT volumes (mkfs.exfat, files tagged block by block and two pictures
// written through exfat-fuse) in a disk whose table is wiped (or kept, its
// partition scanned), damaged where the raw search must place them: the main
// boot sector's name; both boot regions; both with the root's up-case
// checksum; the main boot region alone, or its first sector with a byte of
// the backup region, also with another volume's backup boot sector copied
// into its sector 6; the FAT's first sector. Asserted: no recovered file
// holds another file's bytes, none listed whole is not one file's bytes whole,
// and every written file is listed under its name; where the damage leaves
// the volume placeable (all but the up-case checksum case), every file comes
// back byte-exact under its own path. Also one field or structure each: a
// root set's secondary count one short with both boot regions gone; a FAT32
// boot sector over the FAT's first sector; the bitmap entry naming the wrong
// cluster, or the bitmap zeroed; the main region zeroed and the backup, its
// checksum good, with its heap offset, root cluster or FAT offset off: every
// file comes back whole at its path.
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
    BootRegionsAndUpcaseChecksum,
    BootRegionsAndSecondaryCount, // both regions zeroed, a root set's secondary count 2 -> 1
    FatSectorHoldsFat32Boot,      // a FAT32 boot sector written over the FAT's first sector
    BitmapEntryFirstCluster,      // the root's bitmap entry names the cluster after the bitmap's
    BitmapZeroed,
    BackupHeapOn8,   // main region zeroed, the backup's heap offset 8 sectors on, its checksum made good
    BackupHeapBack8, // ... 8 sectors back
    BackupRootOn1,   // ... its root cluster one on
    BackupFatOn1     // ... its FAT offset one sector on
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

uint32_t U32At(const std::string& file, uint64_t offset)
{
    const auto b = FatTest::ReadBytes(file, offset, 4);
    return b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24;
}

// The boot region's checksum (sectors 0-10, flags and percent in use left out), as sector 11 repeats it.
uint32_t BootRegionChecksum(const std::vector<uint8_t>& sectors)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < sectors.size(); ++i)
        if (i != 106 && i != 107 && i != 112)
            sum = (sum << 31 | sum >> 1) + sectors[i];
    return sum;
}

// Adds delta to the backup boot sector's 32-bit field at, makes its region's
// checksum good again, and zeroes the main region.
void DamageBackupField(const std::string& part, uint64_t at, int32_t delta)
{
    FatTest::PatchU32(part, 12 * 512 + at, U32At(part, 12 * 512 + at) + static_cast<uint32_t>(delta));
    const uint32_t sum = BootRegionChecksum(FatTest::ReadBytes(part, 12 * 512, 11 * 512));
    for (uint64_t word = 0; word < 512; word += 4)
        FatTest::PatchU32(part, 23 * 512 + word, sum);
    FatTest::Patch(part, 0, std::vector<uint8_t>(12 * 512, 0));
}

// The volume offset of the root's first cluster, from the main boot sector.
uint64_t RootCluster(const std::string& part)
{
    const auto boot = FatTest::ReadBytes(part, 0, 512);
    const uint64_t sector = uint64_t{1} << boot[108];
    return U32At(part, 88) * sector + (U32At(part, 96) - 2) * (sector << boot[109]);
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
    case Damage::BootRegionsAndSecondaryCount: {
        const uint64_t root = RootCluster(part);
        const auto entries = FatTest::ReadBytes(part, root, 512);
        size_t at = 0;
        while (at + 32 <= entries.size() && !(entries[at] == 0x85 && entries[at + 1] == 2))
            at += 32;
        ASSERT_LT(at, entries.size()) << "no set of two secondaries in the root's first sector";
        FatTest::Patch(part, root + at + 1, {1});
        FatTest::Patch(part, 0, std::vector<uint8_t>(24 * 512, 0));
        break;
    }
    case Damage::FatSectorHoldsFat32Boot: {
        const std::string fat = dir / "fat.img";
        FatTest::MakeFat32Image(fat, 40, "-s 1");
        FatTest::Patch(part, U32At(part, 80) * 512, FatTest::ReadBytes(fat, 0, 512));
        break;
    }
    case Damage::BitmapEntryFirstCluster:
    case Damage::BitmapZeroed: {
        const uint64_t root = RootCluster(part);
        const auto entries = FatTest::ReadBytes(part, root, 512);
        size_t at = 0;
        while (at + 32 <= entries.size() && entries[at] != 0x81)
            at += 32;
        ASSERT_LT(at, entries.size()) << "no bitmap entry in the root's first sector";
        const uint32_t first = U32At(part, root + at + 20);
        if (c.damage == Damage::BitmapEntryFirstCluster) {
            FatTest::PatchU32(part, root + at + 20, first + 1);
        } else {
            const uint64_t heap = U32At(part, 88) * 512;
            const uint64_t cluster = 512ull << FatTest::ReadBytes(part, 109, 1)[0];
            FatTest::Patch(part, heap + (first - 2) * cluster, std::vector<uint8_t>(U32At(part, root + at + 24), 0));
        }
        break;
    }
    case Damage::BackupHeapOn8:
        DamageBackupField(part, 88, 8);
        break;
    case Damage::BackupHeapBack8:
        DamageBackupField(part, 88, -8);
        break;
    case Damage::BackupRootOn1:
        DamageBackupField(part, 96, 1);
        break;
    case Damage::BackupFatOn1:
        DamageBackupField(part, 80, 1);
        break;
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
                                           Case{"UpcaseChecksumToo", Damage::BootRegionsAndUpcaseChecksum, false, false, false},
                                           Case{"BootRegionsGoneRootSetCountOneShort",
                                                Damage::BootRegionsAndSecondaryCount, true, false, false},
                                           Case{"FatFirstSectorHoldsAFat32BootSector", Damage::FatSectorHoldsFat32Boot,
                                                true},
                                           Case{"FatFirstSectorHoldsAFat32BootSectorTableKept",
                                                Damage::FatSectorHoldsFat32Boot, true, true},
                                           // tsk_recover reads the up-case table as the bitmap.
                                           Case{"BitmapEntryNamesTheNextCluster", Damage::BitmapEntryFirstCluster,
                                                true, true, false},
                                           Case{"BitmapZeroed", Damage::BitmapZeroed, true, true},
                                           Case{"BackupHeapOffset8SectorsOn", Damage::BackupHeapOn8, true, false,
                                                false},
                                           Case{"BackupHeapOffset8SectorsBack", Damage::BackupHeapBack8, true, true,
                                                false},
                                           Case{"BackupRootClusterOneOn", Damage::BackupRootOn1, true, false, false},
                                           Case{"BackupFatOffsetOneSectorOn", Damage::BackupFatOn1, true, true}),
                         [](const auto& info) { return info.param.name; });

}
