// An NTFS volume (mkntfs at sector 2048, files tagged block by block written
// through ntfs-3g), or a FAT32 (mkfs.fat, mtools) or exFAT one (mkfs.exfat,
// exfat-fuse), behind MBR entries
// patched off: a second entry overlapping it one sector on or one sector
// before, a lone entry up to a megabyte on or from before the volume, a
// duplicated entry, an entry half the volume's length, an entry whose start
// and size were hit (megabytes into the volume, shorter than it), an exFAT entry
// beginning at the volume's cluster heap (its range scanned, the heap's
// layout found from its root), an entry running past the disk's end. Every volume the listing offers is scanned: every file comes
// back whole under its name and none holds another file's bytes (read from
// the entry's start, the volume was read 512 bytes off). tsk_recover reads
// each entry's start on the same disk, as a reader of the table would.
#include "FAT/FatImages.h"
#include "NTFS/NtfsImage.h"
#include "support/ProbeOutput.h"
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

constexpr uint64_t volumeSector = 2048;
constexpr uint32_t volumeSectors = 40 * 2048;
constexpr uint32_t pastTheDisk = 100 * 2048; // the disk holds 64 MiB

// NTFS: mkntfs and ntfs-3g; FAT32: mkfs.fat and mtools; exFAT: mkfs.exfat and exfat-fuse.
enum class Fs { Ntfs, Fat32, ExFat };

struct Case {
    std::string name;
    std::vector<uint64_t> entrySectors; // where the table's entries begin, each volumeSectors long
    std::vector<uint64_t> listedSectors; // the partitions the listing offers
    Fs fs = Fs::Ntfs;                    // the tools that make the volume
    uint32_t entryLength = volumeSectors; // sectors each entry claims
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

void PatchEntry(const std::string& disk, int slot, uint64_t first, uint32_t sectors)
{
    std::fstream out(disk, std::ios::binary | std::ios::in | std::ios::out);
    uint8_t entry[16] = {0x00, 0xFE, 0xFF, 0xFF, 0x07, 0xFE, 0xFF, 0xFF};
    for (int i = 0; i < 4; ++i) {
        entry[8 + i] = static_cast<uint8_t>(first >> (8 * i));
        entry[12 + i] = static_cast<uint8_t>(sectors >> (8 * i));
    }
    out.seekp(0x1BE + 16 * slot);
    out.write(reinterpret_cast<const char*>(entry), sizeof entry);
}

class MisplacedEntries : public ::testing::TestWithParam<Case> {};

TEST_P(MisplacedEntries, TheVolumeIsReadFromItsBootSectorOrNotThroughTheEntry)
{
    const Case& c = GetParam();
    if (c.fs == Fs::Fat32) {
        REQUIRE_TOOL("mkfs.fat");
        REQUIRE_TOOL("mcopy");
    } else if (c.fs == Fs::Ntfs) {
        REQUIRE_NTFS_TOOLS();
    }
    REQUIRE_TOOL("sfdisk");
    REQUIRE_TOOL("tsk_recover");
    TestSupport::TempDir dir;
    const std::string source = dir / "src", part = dir / "part.img", disk = dir / "disk.img";
    std::vector<TestSupport::WrittenFile> files;
    for (uint32_t i = 1; i <= 14; ++i)
        files.push_back(TestSupport::WriteTaggedFileUnder(
            source, (i % 2 ? "Docs/page " : "Media/clip") + std::to_string(i) + ".bin", i, (2 + 6 * i) * 512 + 31 * i));
    if (c.fs == Fs::Fat32) {
        FatTest::MakeFat32Image(part, volumeSectors / 2048, "-s 1");
        RunOrFail("mcopy -s -i " + Quote(part) + " " + Quote(source) + "/* ::/");
    } else if (c.fs == Fs::ExFat) {
        FatTest::ExFatMount mount(part, volumeSectors / 2048, dir / "mnt");
        if (!mount.ok)
            SKIP_FOR_MISSING(mount.why);
        RunOrFail("cp -r " + Quote(source) + "/. " + Quote(mount.mountPoint));
        mount.Finish();
    } else {
        NtfsImage::Make(part, volumeSectors / 2048, "-Q -p " + std::to_string(volumeSector),
                        "cp -r " + Quote(source) + "/. \"$M/\"\n");
    }
    RunOrFail("truncate -s 64M " + Quote(disk) + " && echo 'start=" + std::to_string(volumeSector) +
              ", size=" + std::to_string(volumeSectors) + ", type=7' | sfdisk -q " + Quote(disk));
    RunOrFail("dd if=" + Quote(part) + " of=" + Quote(disk) + " bs=512 seek=" + std::to_string(volumeSector) +
              " conv=notrunc status=none");
    // sfdisk refuses entries that overlap: they are written into the table by hand.
    for (size_t slot = 0; slot < c.entrySectors.size(); ++slot)
        PatchEntry(disk, static_cast<int>(slot), c.entrySectors[slot], c.entryLength);

    std::string list;
    TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(disk) + TestSupport::ProbePath() + " list", &list);
    std::vector<uint64_t> listed;
    for (const auto& line : TestSupport::ParseJsonLines(list))
        listed.push_back(line["startOffset"].get<uint64_t>() / 512);
    EXPECT_EQ(listed, c.listedSectors) << list;

    fs::create_directories(dir / "ours");
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(files, disk, {}, dir / "ours", &found);
    // An entry at the volume's start must be read; one elsewhere leads tsk_recover to no volume.
    std::vector<std::string> roots;
    bool entryAtVolume = false;
    for (size_t i = 0; i < c.entrySectors.size(); ++i) {
        const std::string work = dir / ("tsk/" + std::to_string(i));
        fs::create_directories(work);
        entryAtVolume = entryAtVolume || c.entrySectors[i] == volumeSector;
        TestSupport::TskTally(files, disk, c.entrySectors[i] * 512, work, c.entrySectors[i] == volumeSector);
        roots.push_back(work + "/tsk");
    }
    const auto tsk = TestSupport::TallyOutputs(files, roots, std::vector<std::string>{});
    TestSupport::PrintTallies(c.name, {{"velmora", ours}, {"tsk_recover", tsk}});

    const std::string listing = TestSupport::Listing(found);
    EXPECT_EQ(ours.foreign, 0u) << ::testing::PrintToString(ours.foreignPaths) << "\nlisted:\n" << listing;
    EXPECT_EQ(ours.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                     << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;
    for (const auto& file : files)
        EXPECT_EQ(ours.OutcomeOf(file.path), TestSupport::Outcome::AtPath)
            << file.path << " not recovered whole at its path\nlisted:\n" << listing;
    if (entryAtVolume) {
        EXPECT_EQ(tsk.exactByName, files.size()) << "tsk_recover reads the volume at its entry";
    }
    TestSupport::ExpectAsGoodAs(ours, tsk, "tsk_recover", listing);
}

INSTANTIATE_TEST_SUITE_P(Ntfs, MisplacedEntries,
                         ::testing::Values(Case{"OverlapOneSectorOn", {2048, 2049}, {2048}},
                                           Case{"OverlapOneSectorBefore", {2048, 2047}, {2048, 2047}},
                                           Case{"OneEntryOneSectorOn", {2049}, {2048}},
                                           Case{"OneEntrySixteenSectorsOn", {2064}, {2048}},
                                           Case{"OneEntryAMegabyteOn", {4096}, {2048}},
                                           Case{"OneEntryAHundredSectorsBefore", {1948}, {2048}},
                                           Case{"OneEntryFromSector63", {63}, {2048}},
                                           Case{"DuplicatedEntry", {2048, 2048}, {2048}},
                                           Case{"EntryHalfTheVolume", {2048}, {2048, 83968}, Fs::Ntfs,
                                                volumeSectors / 2},
                                           // Bits of the entry's start and size hit: it begins three
                                           // megabytes into the volume and claims less than it.
                                           Case{"EntryStartAndSizeHit", {6146}, {2048, 83968}, Fs::Ntfs, 32768}),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Fat32, MisplacedEntries,
                         ::testing::Values(Case{"OneEntrySixteenSectorsOn", {2064}, {2048}, Fs::Fat32},
                                           Case{"OneEntryFromSector63", {63}, {2048}, Fs::Fat32},
                                           Case{"EntryHalfTheVolume", {2048}, {2048, 83968}, Fs::Fat32,
                                                volumeSectors / 2},
                                           Case{"EntryPastTheDiskEnd", {2048}, {2048}, Fs::Fat32, pastTheDisk}),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(ExFat, MisplacedEntries,
                         ::testing::Values(Case{"OneEntryAMegabyteOn", {4096}, {2048}, Fs::ExFat},
                                           // mkfs.exfat puts the heap 4096 sectors in: the entry begins
                                           // at it, and the boot sector on the megabyte before places it.
                                           Case{"OneEntryAtTheHeap", {6144}, {2048}, Fs::ExFat},
                                           Case{"OneEntryFromSector63", {63}, {2048}, Fs::ExFat},
                                           Case{"EntryHalfTheVolume", {2048}, {2048, 83968}, Fs::ExFat,
                                                volumeSectors / 2},
                                           // An image cut short, or a table copied from a larger disk.
                                           Case{"EntryPastTheDiskEnd", {2048}, {2048}, Fs::ExFat, pastTheDisk}),
                         [](const auto& info) { return info.param.name; });

}
