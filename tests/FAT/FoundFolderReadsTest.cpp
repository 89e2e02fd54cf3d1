// A folder of a FAT32 volume the raw search found costs reads in proportion to
// its blocks: the search hands each over in turn, and the catch-up along its
// chain does not read again the blocks it or the search already gave. Known
// by its layout alone, its chain is read from a FAT placed where it lies.
#include "Drive/PartReader.h"
#include "Drive/ReaderBuffer.h"
#include "FAT/EngineChecks.h"
#include "FAT/FAT32DataRecovery.h"
#include "FAT/FatImages.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

using namespace FatTest;
using namespace TestSupport;

namespace {

// A folder BIG of over a hundred blocks in two runs: long names, three entries
// each, for 600 one-block files.
class FoundFolderReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"mkfs.fat", "mcopy", "mmd", "mshowfat", "fls"})
            REQUIRE_TOOL(tool);
        MakeFat32Image(image, 40, "-s 1");
        RunOrFail("mmd -i " + Quote(image) + " ::/BIG");
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        for (int i = 0; i < 600; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "entry-number-%04d.txt", i);
            files.emplace_back(name, PatternBytes(8 + i % 32, static_cast<uint32_t>(i)));
        }
        CopyFiles(image, dir.Path(), "::/BIG", files);
        folder = ShowFat(image, "::/BIG");
        for (const auto& [first, last] : folder)
            folderBlocks += last - first + 1;
        ASSERT_GE(folderBlocks, 100u);

        for (const auto& [name, bytes] : files)
            written["BIG/" + name] = bytes;
        std::map<std::string, bool> flsLists;
        for (const auto& e : Fls(image))
            if (!e.folder && !e.deleted && written.count(e.path))
                flsLists[e.path] = true;
        ASSERT_EQ(flsLists.size(), written.size()) << "fls does not list every file written";

        const auto boot = ReadBytes(image, 0, 64);
        const uint64_t sector = boot[11] | boot[12] << 8;
        const uint64_t fatStart = (boot[14] | boot[15] << 8) * sector;
        const uint64_t fatBytes = (boot[36] | boot[37] << 8 | boot[38] << 16) * sector * boot[16];
        dataStart = fatStart + fatBytes;
        clusterSize = sector * boot[13];
        ASSERT_EQ(clusterSize, 512u);
    }

    // As the search hands blocks over: in the volume's order, those that read
    // as folder entries; *before is what had been read when BIG's first came.
    void HandOver(FAT::FAT32DataRecovery& engine, uint64_t* before = nullptr)
    {
        const auto asked = [&] { return engine.GetRawReader()->LockReaderBuffer()->GetStatistics().bytesAsked; };
        const uint64_t folderStart = dataStart + (folder.front().first - 2) * clusterSize;
        std::ifstream in(image, std::ios::binary);
        std::vector<uint8_t> block(512);
        for (uint64_t at = dataStart;; at += block.size()) {
            in.seekg(static_cast<std::streamoff>(at));
            if (!in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size())))
                break;
            if (at == folderStart && before)
                *before = asked();
            if (engine.IsDirectoryBlock(at, block.data(), block.size()))
                engine.ScanBlock(at, block.data(), block.size());
        }
        engine.AfterScanRaw();
    }

    // Every file the folder names, once, at its path, with its bytes.
    void ExpectEveryFileOnce(Recorder& recorder)
    {
        std::map<std::string, bool> listed;
        for (const auto& f : recorder.Files()) {
            const std::string path = FlsForm(f.path);
            const auto w = written.find(path);
            // Entries the search found are listed as found, not as live.
            if (w == written.end())
                continue;
            EXPECT_FALSE(listed[path]) << path << " listed twice";
            listed[path] = true;
            EXPECT_EQ(f.dataState, DataWhole) << path;
            EXPECT_EQ(RunBytes(image, f.runs, f.size), w->second) << path;
        }
        EXPECT_EQ(listed.size(), written.size());
    }

    TempDir dir;
    const std::string image = dir / "card.img";
    std::vector<std::pair<uint64_t, uint64_t>> folder;
    uint64_t folderBlocks = 0;
    std::map<std::string, std::vector<uint8_t>> written;
    uint64_t dataStart = 0;
    uint64_t clusterSize = 0;
};

// A volume the raw search found by its boot sector.
TEST_F(FoundFolderReads, AFolderOfManyBlocksIsReadOnceAlongItsChain)
{
    Recorder recorder;
    FAT::FAT32DataRecovery engine(ImageVolume(image), DiskAndVolumeInfo{}, recorder.Callback());
    engine.lostPartitionFlag = 1;
    uint64_t before = 0;
    HandOver(engine, &before);
    const uint64_t folderReads = (engine.GetRawReader()->LockReaderBuffer()->GetStatistics().bytesAsked - before) / 512;
    // Each block of the folder at most twice; a quadratic catch-up reads it about half as often as it has blocks.
    EXPECT_LE(folderReads, 2 * folderBlocks) << folderBlocks << " blocks";
    ExpectEveryFileOnce(recorder);
}

// Both boot sectors gone: the volume known by its layout alone. mkfs.fat gave
// the FAT more sectors than its clusters need, and the one-block files end
// their chains at a FAT placed a few sectors late as well: BIG's chain places it.
TEST_F(FoundFolderReads, AFolderIsReadAlongItsChainWhereTheFatWasFoundByTheLayout)
{
    Patch(image, 0, std::vector<uint8_t>(512, 0));
    Patch(image, 6 * 512, std::vector<uint8_t>(512, 0));
    Recorder recorder;
    FAT::FAT32DataRecovery engine(ImageVolume(image), DiskAndVolumeInfo{}, recorder.Callback(), dataStart,
                                  clusterSize);
    HandOver(engine);
    ExpectEveryFileOnce(recorder);
}

}
