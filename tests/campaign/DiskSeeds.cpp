// Whole-disk seeds: a GPT disk (sgdisk) of a FAT32 volume and its clone (the
// same bytes, as a copied partition has them), and the same disk with both
// tables wiped (sgdisk --zap-all), whose volumes only a search finds.
#include "campaign/FatVolumeSeed.h"
#include "campaign/RealFiles.h"
#include "campaign/SeedMakers.h"

#include "FAT/FatImages.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Campaign {
namespace {

using TestSupport::Quote;
using TestSupport::RunOrFail;

constexpr uint64_t MiB = 1024 * 1024;
constexpr uint64_t volumeMiB = 40;
const uint64_t starts[2] = {1 * MiB, 42 * MiB};
constexpr uint64_t diskMiB = 84;

// The volume's pictures, written with mtools into folders; two deleted, one
// of them partly written over by a later file, the other intact.
FatTest::Card WriteVolume(const TestSupport::TempDir& dir, const std::string& volume)
{
    FatTest::MakeFat32Image(volume, volumeMiB, "-s 1 -i 5EED5EED -n TWIN");
    RunOrFail("mmd -i " + Quote(volume) + " ::/Docs ::/Pictures");
    FatTest::Card card;
    uint32_t id = 800;
    for (const std::string folder : {"Docs", "Pictures"}) {
        std::vector<std::pair<std::string, uint64_t>> names;
        for (uint32_t n = 1; n <= 10; ++n)
            names.push_back({(folder == "Docs" ? "report " : "IMG") + std::to_string(id + n - 1) + ".bmp", 2500 + 900 * n});
        CopyPictures(card, volume, dir.Path().string(), folder, names, id);
    }
    // Real files of other types (ImageMagick, Ghostscript), whose openings the carver and the rules key on.
    const auto papers = RealFiles({"jpg.jpg", "png.png", "pdf.pdf"});
    for (const auto& [leaf, bytes] : papers)
        card.files.push_back({"Docs/" + leaf, 0, bytes});
    FatTest::CopyFiles(volume, dir.Path().string(), "::/Docs", papers);
    RunOrFail("mdel -i " + Quote(volume) + " " + Quote("::/Docs/report 803.bmp") + " ::/Pictures/IMG815.bmp");
    for (const std::string gone : {"Docs/report 803.bmp", "Pictures/IMG815.bmp"}) {
        const auto it = std::find_if(card.files.begin(), card.files.end(), [&](const auto& f) { return f.path == gone; });
        card.deleted.push_back(*it);
        card.files.erase(it);
    }
    // mtools fills the first free clusters: report 803's.
    FatTest::ClearNextFreeHint(volume);
    CopyPictures(card, volume, dir.Path().string(), "Docs", {{"LATE.BMP", 1500}}, id);
    return card;
}

// The GPT's protective MBR, headers and entries (the first two of 128 bytes).
void AddGptTargets(Seed& seed, uint64_t diskBytes)
{
    const std::vector<Field> header = {{0, 8}, {16, 4}, {24, 8}, {32, 8}, {40, 8}, {48, 8}, {72, 8}, {80, 4}, {84, 4}, {88, 4}};
    const std::vector<Field> entries = {{0, 16}, {32, 8}, {40, 8}, {128, 16}, {160, 8}, {168, 8}};
    seed.targets.push_back({"pmbr", {{{0, 512}, {{446, 16}, {450, 1}, {454, 4}, {458, 4}, {510, 2}}}}});
    seed.targets.push_back({"gpt-header", {{{512, 1024}, header}}});
    seed.targets.push_back({"gpt-entries", {{{1024, 1024 + 512}, entries}}});
    seed.targets.push_back({"gpt-backup", {{{diskBytes - 512, diskBytes}, header},
                                           {{diskBytes - 33 * 512, diskBytes - 32 * 512}, entries}}});
    seed.namingAll.push_back({0, 1024 + 32 * 512});
}

Seed MakeDiskSeed(const TestSupport::TempDir& dir, const std::string& name, bool wipe)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "mdel", "sgdisk"})
        if (!TestSupport::HaveTool(tool))
            return Unavailable(name, std::string("needs ") + tool);
    const std::string volume = dir / "twin-volume.img", disk = dir / (name + "-disk.img");
    const auto written = WriteVolume(dir, volume);
    RunOrFail("truncate -s " + std::to_string(diskMiB) + "M " + Quote(disk) + " && sgdisk -n 1:" +
              std::to_string(starts[0] / 512) + ":+" + std::to_string(volumeMiB) + "M -t 1:0700 -n 2:" +
              std::to_string(starts[1] / 512) + ":+" + std::to_string(volumeMiB) + "M -t 2:0700 " + Quote(disk) + " >/dev/null");
    for (const uint64_t start : starts)
        RunOrFail("dd if=" + Quote(volume) + " of=" + Quote(disk) + " bs=1M seek=" + std::to_string(start / MiB) +
                  " conv=notrunc status=none");
    if (wipe)
        RunOrFail("sgdisk --zap-all " + Quote(disk) + " >/dev/null && dd if=/dev/zero of=" + Quote(disk) +
                  " bs=512 count=34 conv=notrunc status=none");
    // A partition tool that exits 0 having written nothing leaves a wiped disk under the gpt seed's name.
    const std::string signature = "EFI PART";
    const auto header = [&](uint64_t at) {
        const auto bytes = FatTest::ReadBytes(disk, at, signature.size());
        return std::string(bytes.begin(), bytes.end()) == signature;
    };
    const uint64_t diskBytes = std::filesystem::file_size(disk);
    if (header(512) == wipe || header(diskBytes - 512) == wipe) {
        ADD_FAILURE() << "the " << name << " disk's GPT headers are " << (wipe ? "left" : "not written");
        return Unavailable(name, "its partition table was not made as asked");
    }
    Seed seed;
    seed.name = name;
    seed.image = disk;
    if (!wipe)
        AddGptTargets(seed, diskBytes);
    for (const uint64_t start : starts) {
        FatTest::Card card;
        card.disk = disk;
        card.volumeStart = start;
        card.files = written.files;
        card.deleted = written.deleted;
        AddFatVolume(seed, card);
    }
    return AsStated(std::move(seed), {"Pictures/IMG815.bmp"}, {});
}

}

Seed MakeGptSeed(const TestSupport::TempDir& dir)
{
    return MakeDiskSeed(dir, "gpt", false);
}

Seed MakeWipedSeed(const TestSupport::TempDir& dir)
{
    return MakeDiskSeed(dir, "wiped", true);
}

}
