// One engine object scanned again (after a stop, or a path scan after a
// whole-volume scan) lists every file the first scan listed, with the same
// runs: nothing one scan learnt about the volume may hide files from the next.
// Cards made by mkfs.fat and mtools or mkfs.exfat and exfat-fuse, an NTFS
// volume made by mkntfs and ntfs-3g.
#include "DataRecovery/DataRecoveryMulti.h"
#include "FAT/CardImages.h"
#include "NTFS/NtfsImage.h"
#include "Velmora/RecoveryFixture.h"
#include "Velmora/VelmoraExports.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>

using namespace RecoveryFixture;
using namespace TestSupport;

namespace {

// One found file, as text: kind, path, size, states and runs.
class Listing {
public:
    DataRecoveryCallback Callback()
    {
        return [this](const DataRecoveryInfo& r) {
            if (r.kind < NtfsFile)
                return;
            std::ostringstream line;
            line << r.kind << ' ' << std::string(r.path, r.pathLength) << ' ' << r.fileSize << ' '
                 << int(r.deletedState) << int(r.dataState) << int(r.lostPartitionFlag) << ' '
                 << int(r.lostPartitionNumber);
            for (uint8_t i = 0; i < r.runCount; ++i)
                line << ' ' << r.runs[i].offset << '+' << r.runs[i].length;
            std::lock_guard lock(mutex);
            files.insert(line.str());
        };
    }
    std::multiset<std::string> Take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(files, {});
    }

private:
    std::mutex mutex;
    std::multiset<std::string> files;
};

// Whole-volume and path scans one after another on one object: each lists
// what the first of its kind did, whatever ran before it.
void ExpectRepeatedScansAlike(const DiskAndVolumeInfo& volume, size_t atLeast, bool pathScans = true)
{
    Listing listing;
    DataRecoveryMulti* engine = CreateDataRecovery({volume}, listing.Callback());
    ASSERT_NE(engine, nullptr);
    const std::vector<ScanPathInfo> root{{0, 0, "X:\\"}};
    const auto whole = [&] {
        EXPECT_EQ(engine->Start(), 0);
        return listing.Take();
    };
    const auto path = [&] {
        EXPECT_EQ(engine->Start(root), 0);
        return listing.Take();
    };
    const auto first = whole();
    const auto wholeAfterWhole = whole();
    EXPECT_EQ(wholeAfterWhole, first);
    if (!pathScans) {
        ReleaseDataRecovery(engine);
        EXPECT_GE(first.size(), atLeast);
        return;
    }
    const auto pathAfterWhole = path();
    const auto pathAfterPath = path();
    const auto wholeAfterPath = whole();
    ReleaseDataRecovery(engine);

    EXPECT_GE(pathAfterWhole.size(), atLeast);
    EXPECT_EQ(pathAfterPath, pathAfterWhole);
    EXPECT_EQ(wholeAfterPath, first);
    // A path scan from the root is the whole scan's structure part.
    for (const auto& file : pathAfterWhole)
        EXPECT_TRUE(first.count(file)) << file;
}

}

TEST(RepeatedScan, CardsListTheSameFilesEveryTime)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "mkfs.exfat"})
        REQUIRE_TOOL(tool);
    TempDir dir;
    for (const bool exfat : {false, true}) {
        SCOPED_TRACE(exfat ? "exFAT" : "FAT32");
        const auto card = exfat ? FatTest::MakeExFatCard(dir) : FatTest::MakeFat32Card(dir);
        if (!card.why.empty())
            SKIP_FOR_MISSING(card.why);
        ExpectRepeatedScansAlike(RegisterVolume(card.disk, card.volumeStart, card.volumeLength, exfat ? "EXFAT" : "FAT32"),
                                 card.files.size());
    }
}

TEST(RepeatedScan, NtfsVolumeListsTheSameFilesEveryTime)
{
    REQUIRE_NTFS_TOOLS();
    TempDir dir;
    const std::string image = dir / "ntfs.img";
    NtfsImage::Make(image, 16, "-c 4096", R"(
        mkdir -p "$M/Photos/2026" "$M/Gone"
        for i in $(seq 1 40); do head -c $((i * 3000)) /dev/urandom > "$M/Photos/2026/IMG_$i.JPG"; done
        head -c 5000 /dev/urandom > "$M/Gone/a.bin"
        rm -r "$M/Gone"
    )");
    ExpectRepeatedScansAlike(RegisterImage(image, "NTFS"), 40);
}

// A disk whose table is gone: its raw search finds both volumes, numbered alike, every time.
TEST(RepeatedScan, LostVolumesAreFoundAgainAlike)
{
    for (const char* tool : {"mkfs.fat", "mcopy"})
        REQUIRE_TOOL(tool);
    TempDir dir;
    const std::string disk = dir / "disk.img";
    RunOrFail("truncate -s 80M " + Quote(disk));
    for (const auto& [start, tag] : {std::pair{1, "one"}, std::pair{41, "two"}}) {
        const std::string part = dir / (std::string(tag) + ".img");
        const std::string i = "-i " + Quote(part) + " ";
        RunOrFail("truncate -s 36M " + Quote(part) + " && mkfs.fat -F 32 -s 1 " + Quote(part) + " >/dev/null && " +
                  "cd " + Quote(dir.Path().string()) + " && head -c 70000 /dev/urandom > a.bin && seq 1 4000 > b.txt && " +
                  "mmd " + i + "::Docs && mcopy " + i + "a.bin ::" + tag + ".bin && mcopy " + i + "b.txt ::Docs/" + tag +
                  ".txt && dd if=" + Quote(part) + " of=" + Quote(disk) + " bs=1M seek=" + std::to_string(start) +
                  " conv=notrunc status=none");
    }
    ExpectRepeatedScansAlike(RegisterImage(disk, ""), 4, false);
}
