// One engine object scanned again (after a stop, or a path scan after a
// whole-volume scan) lists every file the first scan listed, with the same
// runs: nothing one scan learnt about the volume may hide files from the next.
// The first scan, and a path scan from the root, list every file written.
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

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>

using namespace RecoveryFixture;
using namespace TestSupport;

namespace {

// What one scan reported: each found file as text (kind, path, size, states
// and runs), and the paths found, "/"-separated from the volume's root.
struct Scan {
    std::multiset<std::string> files;
    std::set<std::string> paths;
};

class Listing {
public:
    DataRecoveryCallback Callback()
    {
        return [this](const DataRecoveryInfo& r) {
            if (r.kind < NtfsFile)
                return;
            const std::string path(r.path, r.pathLength);
            std::ostringstream line;
            line << r.kind << ' ' << path << ' ' << r.fileSize << ' ' << int(r.deletedState) << int(r.dataState)
                 << int(r.lostPartitionFlag) << ' ' << int(r.lostPartitionNumber);
            for (uint8_t i = 0; i < r.runCount; ++i)
                line << ' ' << r.runs[i].offset << '+' << r.runs[i].length;
            std::lock_guard lock(mutex);
            scan.files.insert(line.str());
            scan.paths.insert(FromRoot(path));
        };
    }
    Scan Take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(scan, {});
    }

private:
    // ".\\DCIM\\a.jpg" -> "DCIM/a.jpg"
    static std::string FromRoot(std::string path)
    {
        if (path.rfind(".\\", 0) == 0)
            path.erase(0, 1);
        path.erase(0, path.find_first_not_of('\\'));
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    std::mutex mutex;
    Scan scan;
};

void ExpectListsEvery(const Scan& scan, const std::vector<std::string>& written)
{
    for (const auto& path : written)
        EXPECT_TRUE(scan.paths.count(path)) << path << " was written and is not listed";
}

// Whole-volume and path scans one after another on one object: the first
// lists every file written, and each lists what the first of its kind did,
// whatever ran before it.
void ExpectRepeatedScansAlike(const DiskAndVolumeInfo& volume, const std::vector<std::string>& written,
                              bool pathScans = true)
{
    ASSERT_FALSE(written.empty());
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
    ExpectListsEvery(first, written);
    const auto wholeAfterWhole = whole();
    EXPECT_EQ(wholeAfterWhole.files, first.files);
    if (!pathScans) {
        ReleaseDataRecovery(engine);
        return;
    }
    const auto pathAfterWhole = path();
    const auto pathAfterPath = path();
    const auto wholeAfterPath = whole();
    ReleaseDataRecovery(engine);

    ExpectListsEvery(pathAfterWhole, written);
    EXPECT_EQ(pathAfterPath.files, pathAfterWhole.files);
    EXPECT_EQ(wholeAfterPath.files, first.files);
    // A path scan from the root is the whole scan's structure part.
    for (const auto& file : pathAfterWhole.files)
        EXPECT_TRUE(first.files.count(file)) << file;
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
        std::vector<std::string> written;
        for (const auto& file : card.files)
            written.push_back(file.path);
        ExpectRepeatedScansAlike(RegisterVolume(card.disk, card.volumeStart, card.volumeLength, exfat ? "EXFAT" : "FAT32"),
                                 written);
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
    std::vector<std::string> written;
    for (int i = 1; i <= 40; ++i)
        written.push_back("Photos/2026/IMG_" + std::to_string(i) + ".JPG");
    ExpectRepeatedScansAlike(RegisterImage(image, "NTFS"), written);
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
    ExpectRepeatedScansAlike(RegisterImage(disk, ""), {"one.bin", "Docs/one.txt", "two.bin", "Docs/two.txt"}, false);
}
