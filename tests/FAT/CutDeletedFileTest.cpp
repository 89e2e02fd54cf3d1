// A deleted file whose data the volume no longer holds in full, made the way
// it happens: mtools wrote it over the volume's last free clusters and on over
// the first ones, and a new file has taken those since. Its first run is its
// own, what follows is not: it is listed cut, with exactly its own prefix.
#include "FAT/EngineChecks.h"
#include "FAT/FAT32DataRecovery.h"
#include "FAT/FatImages.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <random>

using namespace FatTest;
using namespace TestSupport;

namespace {

std::vector<uint8_t> WriteRandomFile(const std::string& path, uint64_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random() & 0xFF);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// mdir's "bytes free" of the image.
uint64_t FreeBytes(const std::string& image)
{
    const std::string listing = RunOrFail("mdir -i " + Quote(image) + " ::/");
    const auto at = listing.find("bytes free");
    EXPECT_NE(at, std::string::npos) << listing;
    std::string digits;
    for (size_t i = listing.rfind('\n', at) + 1; i < at; ++i)
        if (listing[i] >= '0' && listing[i] <= '9')
            digits += listing[i];
    return digits.empty() ? 0 : std::stoull(digits);
}

TEST(CutDeletedFile, ItsOwnRunComesBackCutAndTheRestIsLeftToTheNewFile)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "mshowfat", "fls", "icat"})
        REQUIRE_TOOL(tool);
    TempDir dir;
    const std::string image = dir / "card.img";
    MakeFat32Image(image, 40, "-s 1");
    const std::string i = "-i " + Quote(image) + " ";
    const uint64_t cs = 512;
    RunOrFail("mmd " + i + "::/SUB");
    WriteRandomFile(dir / "low", 4 * cs, 1);
    RunOrFail("mcopy " + i + Quote(dir / "low") + " ::/LOW.BIN");
    // FILL.BIN leaves the last three clusters free; LOW.BIN's four go free.
    const uint64_t free = FreeBytes(image);
    ASSERT_GT(free, 3 * cs);
    ASSERT_LT(free, uint64_t{64} << 20) << "the fill file must fit the image";
    WriteRandomFile(dir / "fill", free - 3 * cs, 2);
    RunOrFail("mcopy " + i + Quote(dir / "fill") + " ::/FILL.BIN");
    std::filesystem::remove(dir / "fill");
    RunOrFail("mdel " + i + "::/LOW.BIN");
    // OLD.BIN goes on from the last three clusters to LOW.BIN's first ones.
    const auto old = WriteRandomFile(dir / "old", 7 * cs, 3);
    RunOrFail("mcopy " + i + Quote(dir / "old") + " ::/OLD.BIN");
    const auto oldRuns = ShowFat(image, "::/OLD.BIN");
    ASSERT_EQ(oldRuns.size(), 2u);
    ASSERT_EQ(oldRuns[0].second - oldRuns[0].first, 2u) << "its first run is the last three clusters";
    ASSERT_LT(oldRuns[1].first, oldRuns[0].first);
    RunOrFail("mdel " + i + "::/OLD.BIN");
    // A new file, first fit, takes OLD.BIN's second run.
    ClearNextFreeHint(image);
    WriteRandomFile(dir / "new", 4 * cs, 4);
    RunOrFail("mcopy " + i + Quote(dir / "new") + " ::/SUB/NEW.BIN");
    ASSERT_EQ(ShowFat(image, "::/SUB/NEW.BIN").at(0).first, oldRuns[1].first);

    // The Sleuth Kit lists it deleted with its size; what icat makes of its
    // run leaving the volume is printed, not pinned: the truth is what was written.
    const FlsEntry* peer = nullptr;
    const auto listing = Fls(image);
    for (const auto& e : listing)
        if (e.deleted && e.path == "_LD.BIN")
            peer = &e;
    ASSERT_NE(peer, nullptr) << "fls lists the deleted OLD.BIN";
    EXPECT_EQ(peer->size, old.size());
    std::string icat;
    const int icatStatus =
        RunCommand("icat -r " + Quote(image) + " " + std::to_string(peer->inode) + " 2>/dev/null", &icat);

    Recorder recorder;
    FAT::FAT32DataRecovery engine(ImageVolume(image), DiskAndVolumeInfo{}, recorder.Callback());
    engine.ScanStructure(engine.GetRootInode());
    const auto files = recorder.Files();
    const Reported* ours = nullptr;
    for (const auto& f : files)
        if (f.deletedState == 1 && FlsForm(f.path) == "_LD.BIN")
            ours = &f;
    ASSERT_NE(ours, nullptr) << "the deleted OLD.BIN is listed";
    EXPECT_EQ(ours->dataState, DataCut);
    EXPECT_EQ(ours->size, old.size()) << "a file keeps the size its entry states";
    const auto got = RunBytes(image, ours->runs, ours->size);
    EXPECT_EQ(got, std::vector<uint8_t>(old.begin(), old.begin() + 3 * cs)) << "exactly its own first run";
    ExpectOneOwner(files);
    std::cout << "[ owners   ] Fat32DeletedFileOverTheVolumeEnd: ours " << (ours->dataState == DataCut ? "cut" : "not cut")
              << " with " << got.size() << " own bytes of " << old.size() << ", fls/icat "
              << (icat.empty() ? "no data" : std::to_string(icat.size()) + " bytes") << " (exit status " << icatStatus
              << ")\n";
}

}
