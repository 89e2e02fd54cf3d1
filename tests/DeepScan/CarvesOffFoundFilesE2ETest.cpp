// Carving keeps off the files a found volume lists whole: a FAT32 (mkfs.fat,
// mtools), an exFAT (mkfs.exfat, exfat-fuse) and an NTFS volume (mkntfs,
// ntfs-3g) holding real pictures and a PDF (ImageMagick, Ghostscript), on a
// disk whose table is gone (sgdisk --zap-all, sfdisk --delete), the NTFS one
// also without its boot sector. Every live file is listed whole on the volume
// the search finds, and no carve holds a byte of one; what only the carving
// gives back still comes out whole: a picture deleted in the volume and one
// left in the disk's unpartitioned tail.
#include "FAT/FatImages.h"
#include "NTFS/NtfsImage.h"
#include "support/CarvingFixtures.h"
#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

using TestSupport::Quote;
using TestSupport::RunOrFail;

namespace {

constexpr uint64_t MiB = 1024 * 1024;
constexpr uint64_t volumeStart = 1 * MiB;
constexpr uint64_t volumeMiB = 40;
constexpr uint64_t diskMiB = 48;
constexpr uint64_t tailAt = 44 * MiB; // in no partition, clear of the backup GPT

// The fixtures each volume holds live, the one it deletes, the one the tail holds.
const std::vector<std::string> liveFiles = {"jpg.jpg", "png.png", "pdf.pdf", "gif89.gif"};
const std::string deletedFile = "progressive.jpg";
const std::string tailFile = "bmp3.bmp";

struct Case {
    std::string name;
    std::string fileSystem; // "fat32", "exfat", "ntfs"
    bool gpt;               // else an MBR
    bool bootZeroed = false; // the volume's boot sector zeroed: found by its backup or its records
};

// Writes the volume image with the live files in two folders and the deleted one removed; why not, where it cannot.
std::string MakeVolume(const Case& c, const TestSupport::TempDir& dir, const std::string& fixtures,
                       const std::string& volume)
{
    const auto from = [&](const std::string& name) { return Quote(fixtures + "/" + name); };
    if (c.fileSystem == "fat32") {
        FatTest::MakeFat32Image(volume, volumeMiB, "-s 1");
        RunOrFail("mmd -i " + Quote(volume) + " ::/Pictures ::/Docs");
        for (size_t i = 0; i < liveFiles.size(); ++i)
            RunOrFail("mcopy -i " + Quote(volume) + " " + from(liveFiles[i]) + " ::/" +
                      (i % 2 ? "Docs/" : "Pictures/") + liveFiles[i]);
        RunOrFail("mcopy -i " + Quote(volume) + " " + from(deletedFile) + " ::/gone.jpg && mdel -i " + Quote(volume) +
                  " ::/gone.jpg");
        return {};
    }
    std::string script = "mkdir \"$M/Pictures\" \"$M/Docs\"\n";
    for (size_t i = 0; i < liveFiles.size(); ++i)
        script += "cp " + from(liveFiles[i]) + " \"$M/" + (i % 2 ? "Docs/" : "Pictures/") + liveFiles[i] + "\"\n";
    script += "cp " + from(deletedFile) + " \"$M/gone.jpg\" && sync && rm \"$M/gone.jpg\"\n";
    if (c.fileSystem == "ntfs") {
        if (const auto missing = NtfsImage::MissingTools(); !missing.empty())
            return missing;
        NtfsImage::Make(volume, volumeMiB, "-Q -p " + std::to_string(volumeStart / 512), script);
        return {};
    }
    FatTest::ExFatMount mount(volume, volumeMiB, dir / "exfat-mnt");
    if (!mount.ok)
        return mount.why;
    RunOrFail("M=" + Quote(mount.mountPoint) + "; " + script);
    mount.Finish();
    return {};
}

// The disk: the volume at volumeStart under a GPT or an MBR entry, the table then wiped, the tail picture past it.
void MakeDisk(const Case& c, const std::string& volume, const std::string& fixtures, const std::string& disk)
{
    RunOrFail("truncate -s " + std::to_string(diskMiB) + "M " + Quote(disk));
    const std::string sectors = std::to_string(volumeMiB * MiB / 512);
    if (c.gpt)
        RunOrFail("sgdisk -q -n 1:" + std::to_string(volumeStart / 512) + ":+" + std::to_string(volumeMiB) +
                  "M -t 1:0700 " + Quote(disk));
    else
        RunOrFail("echo " + Quote("start=" + std::to_string(volumeStart / 512) + ", size=" + sectors + ", type=7") +
                  " | sfdisk -q " + Quote(disk));
    RunOrFail("dd if=" + Quote(volume) + " of=" + Quote(disk) + " bs=1M seek=" + std::to_string(volumeStart / MiB) +
              " conv=notrunc status=none");
    RunOrFail("dd if=" + Quote(fixtures + "/" + tailFile) + " of=" + Quote(disk) +
              " bs=1M oflag=seek_bytes seek=" + std::to_string(tailAt) + " conv=notrunc status=none");
    RunOrFail(c.gpt ? "sgdisk -q --zap-all " + Quote(disk) + " >/dev/null" : "sfdisk -q --delete " + Quote(disk));
    if (c.bootZeroed)
        RunOrFail("dd if=/dev/zero of=" + Quote(disk) + " bs=512 count=1 seek=" + std::to_string(volumeStart / 512) +
                  " conv=notrunc status=none");
}

// Where a written file's bytes lie on the disk: the one place they start, none where they lie nowhere or twice.
std::optional<uint64_t> PlaceOf(const std::vector<uint8_t>& disk, const std::vector<uint8_t>& file)
{
    const auto first = std::search(disk.begin(), disk.end(), file.begin(), file.end());
    if (first == disk.end() || std::search(first + 1, disk.end(), file.begin(), file.end()) != disk.end())
        return std::nullopt;
    return static_cast<uint64_t>(first - disk.begin());
}

std::string FileName(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

class CarvesOffFoundFiles : public ::testing::TestWithParam<Case> {};

TEST_P(CarvesOffFoundFiles, NoCarveHoldsALiveFileAndFreeSpaceIsStillCarved)
{
    const Case& c = GetParam();
    for (const char* tool : {"mkfs.fat", "mcopy", "sfdisk", "sgdisk"})
        REQUIRE_TOOL(tool);
    const std::string fixtures = TestSupport::CarvingFixtureDir();
    ASSERT_FALSE(fixtures.empty());
    TestSupport::TempDir dir;
    const std::string volume = dir / "volume.img", disk = dir / "disk.img";
    if (const auto why = MakeVolume(c, dir, fixtures, volume); !why.empty())
        SKIP_FOR_MISSING(why);
    MakeDisk(c, volume, fixtures, disk);

    const auto image = TestSupport::ReadFileBytes(disk);
    struct Written {
        std::string name;
        std::vector<uint8_t> bytes;
        uint64_t at = 0;
    };
    const auto written = [&](const std::string& name) {
        Written w{name, TestSupport::ReadFileBytes(fixtures + "/" + name)};
        const auto at = PlaceOf(image, w.bytes);
        EXPECT_TRUE(at) << name << " does not lie once, whole, on the disk";
        w.at = at.value_or(0);
        return w;
    };
    std::vector<Written> live;
    for (const auto& name : liveFiles)
        live.push_back(written(name));
    const Written gone = written(deletedFile), tail = written(tailFile);
    ASSERT_FALSE(HasFailure());

    // The scanned volume is the disk less what a table would hold; runs count from its start.
    std::string out;
    const std::string probe = TestSupport::ImagesOnlyEnvironment(disk) + TestSupport::ProbePath();
    ASSERT_EQ(TestSupport::RunCommand(probe + " list 2>/dev/null", &out), 0) << out;
    std::optional<uint64_t> scannedAt;
    for (const auto& line : TestSupport::ParseJsonLines(out))
        if (line.value("diskIndex", -1) == 0 && line.value("volIndex", -1) == 0)
            scannedAt = line.value("startOffset", uint64_t{0});
    ASSERT_TRUE(scannedAt) << out;
    const int status = TestSupport::RunCommand(probe + " scan --disk 0 --volume 0 2>/dev/null", &out);
    ASSERT_EQ(status, 0) << out;
    const auto lines = TestSupport::ParseJsonLines(out);
    TestSupport::ExpectOneOwnerPerByte(lines);

    // Each live file listed whole under its name, on the volume the search found (a FAT volume's files found
    // raw are listed as deleted whatever their entries say).
    for (const auto& file : live) {
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const nlohmann::json& line) {
            return line.value("kind", "") != "CarvedFile" && line.value("lostPartitionFlag", 0) == 1 &&
                   line.value("dataState", -1) == DataWhole &&
                   FileName(line.value("path", "")) == file.name;
        });
        EXPECT_TRUE(listed) << file.name << " is not listed whole on the found volume";
    }
    // No carve holds a byte of a live file; the deleted and the tail pictures are carved whole.
    std::vector<std::string> carvedWhole;
    for (const auto& line : lines) {
        if (line.value("kind", "") != "CarvedFile" || !line.contains("runs"))
            continue;
        std::vector<uint8_t> bytes;
        for (const auto& run : line["runs"]) {
            const uint64_t at = *scannedAt + run[0].get<uint64_t>(), length = run[1].get<uint64_t>();
            for (const auto& file : live)
                EXPECT_FALSE(at < file.at + file.bytes.size() && file.at < at + length)
                    << line.value("path", "") << " holds bytes of the live " << file.name;
            if (at + length <= image.size())
                bytes.insert(bytes.end(), image.begin() + at, image.begin() + at + length);
        }
        bytes.resize(std::min<uint64_t>(bytes.size(), line.value("fileSize", uint64_t{0})));
        if (line.value("dataState", -1) == DataWhole)
            for (const auto* file : {&gone, &tail})
                if (bytes == file->bytes)
                    carvedWhole.push_back(file->name);
    }
    std::sort(carvedWhole.begin(), carvedWhole.end());
    EXPECT_EQ(carvedWhole, (std::vector<std::string>{tailFile, deletedFile})) << "carved whole from free space";
}

INSTANTIATE_TEST_SUITE_P(Cases, CarvesOffFoundFiles,
                         ::testing::Values(Case{"Fat32GptZapped", "fat32", true},
                                           Case{"Fat32MbrEmptied", "fat32", false},
                                           Case{"ExFatMbrEmptied", "exfat", false}, Case{"NtfsGptZapped", "ntfs", true},
                                           Case{"NtfsBootSectorZeroed", "ntfs", true, true}),
                         [](const auto& info) { return info.param.name; });

}
