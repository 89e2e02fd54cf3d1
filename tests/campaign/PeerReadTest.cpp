// The two readers of a hit FAT32 volume, on a real one: mtools gives its
// reading only of the files asked of it, and where it names a file other than
// tsk_recover does, that name.
#include "campaign/PeerRead.h"

#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Campaign {
namespace {

// Builds a FAT32 image whose Docs folder holds two long-named files, then alters the first file's
// 8.3 name so mtools stops pairing it with its long name. It then checks what each reader reports
// for three choices of asked files.
TEST(CampaignPeers, ShortNameHitUnderAStandingLongName)
{
    for (const char* tool : {"mkfs.fat", "mmd", "mcopy", "tsk_recover"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    const std::string image = dir / "volume.img";
    FatTest::MakeFat32Image(image, 40, "-s 1");
    TestSupport::RunOrFail("mmd -i " + TestSupport::Quote(image) + " ::/Docs");
    Seed seed;
    seed.name = "fat32";
    seed.image = image;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> written;
    for (const uint32_t n : {0u, 1u}) {
        // The sizes are 3000 and 3700 bytes, with different pattern seeds, so the two files' bytes
        // differ and mtools's match by content cannot confuse them.
        written.push_back({"report 80" + std::to_string(n) + ".bmp", FatTest::PatternBytes(3000 + 700 * n, n + 1)});
        seed.files.push_back({"Docs/" + written.back().first, written.back().second, {}, {}, false, false, 0});
    }
    FatTest::CopyFiles(image, dir.Path().string(), "::/Docs", written);
    // "REPORT~1BMP" -> "REPORT^1BMP": still a valid 8.3 name, its long name's checksum now fails.
    const auto entry = FatTest::FindEntry(image, FatTest::ReadCardLayout(image, 0, false), seed.files[0].path);
    // The short name must read REPORT~1BMP before the patch, so writing '^' at byte 6 replaces
    // exactly the '~'.
    ASSERT_EQ(FatTest::ReadBytes(image, entry.offset, 11), std::vector<uint8_t>({'R', 'E', 'P', 'O', 'R', 'T', '~', '1', 'B', 'M', 'P'}));
    FatTest::Patch(image, entry.offset + 6, {'^'});

    const struct {
        const char* what;
        std::vector<bool> asked;
        std::vector<PeerReading> readings;
    } rows[] = {
        {"the hit file asked", {true, false}, {{true, "Docs/REPORT^1.BMP"}, {true, ""}}},
        {"its spared sibling asked: both read its path", {false, true}, {{true, ""}, {true, ""}}},
        {"none asked: mtools not run", {false, false}, {{true, ""}, {true, ""}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempDir work;
        const auto readings = PeerReadings(seed, image, work.Path().string(), row.asked);
        ASSERT_EQ(readings.size(), row.readings.size());
        for (size_t f = 0; f < readings.size(); ++f) {
            EXPECT_EQ(readings[f].exact, row.readings[f].exact) << seed.files[f].path;
            EXPECT_EQ(readings[f].otherName, row.readings[f].otherName) << seed.files[f].path;
        }
        bool mtoolsRan = false;
        for (const auto& entry : std::filesystem::directory_iterator(work.Path()))
            mtoolsRan = mtoolsRan || entry.path().filename().string().starts_with("mtools-");
        // An mtools- folder appears in work exactly when some file is asked, since both files read
        // exact here and mtools is run only for asked, exact files.
        EXPECT_EQ(mtoolsRan, std::count(row.asked.begin(), row.asked.end(), true) > 0);
    }
}

}
}
