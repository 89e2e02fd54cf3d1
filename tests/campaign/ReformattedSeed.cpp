// The reformatted card: a FAT32 volume without a partition table, its
// pictures written with mtools, then formatted again by mkfs.fat over a
// larger size, so the new FATs and root move the data area and the old
// folders lie in the new format's free space. The files whose bytes still
// lie where they were written are what the cases are held to; one was deleted
// before the new format.
#include "campaign/FatVolumeSeed.h"
#include "campaign/RealFiles.h"
#include "campaign/SeedMakers.h"

#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"
#include "support/Tools.h"

#include <algorithm>

namespace Campaign {

Seed MakeReformattedSeed(const TestSupport::TempDir& dir)
{
    using TestSupport::Quote;
    for (const char* tool : {"mkfs.fat", "mcopy", "mdel"})
        if (!TestSupport::HaveTool(tool))
            return Unavailable("reformatted", std::string("needs ") + tool);
    const std::string volume = dir / "reformatted.img";
    TestSupport::RunOrFail("truncate -s 64M " + Quote(volume) + " && mkfs.fat -F 32 -s 1 -n OLD " + Quote(volume) +
                           " " + std::to_string(63 * 1024) + " >/dev/null");
    FatTest::Card card;
    card.disk = volume;
    uint32_t id = 900;
    // A lead file first, so the new format's structures fall on it, not on the folders.
    CopyPictures(card, volume, dir.Path().string(), "", {{"LEAD.BMP", 400 * 512}}, id);
    TestSupport::RunOrFail("mmd -i " + Quote(volume) + " ::/DCIM ::/DCIM/100CAM ::/Music ::/Docs");
    for (const std::string folder : {"DCIM/100CAM", "Music", "Docs"}) {
        std::vector<std::pair<std::string, uint64_t>> names;
        for (uint32_t n = 1; n <= 8; ++n)
            names.push_back({(n % 2 ? "holiday picture " : "P") + std::to_string(id + n) + ".bmp", 2000 + 1300 * n});
        CopyPictures(card, volume, dir.Path().string(), folder, names, id);
    }
    // Real files of other types, whose openings the carver keys on.
    const auto papers = RealFiles({"jpg.jpg", "png.png", "pdf.pdf"});
    FatTest::CopyFiles(volume, dir.Path().string(), "::/Docs", papers);
    for (const auto& [leaf, bytes] : papers)
        card.files.push_back({"Docs/" + leaf, 0, bytes});
    // One deleted before the new format: its clusters free, still holding its bytes.
    const auto gone = std::find_if(card.files.begin(), card.files.end(),
                                   [](const auto& f) { return f.path.starts_with("Music/P"); });
    TestSupport::RunOrFail("mdel -i " + Quote(volume) + " " + Quote("::/" + gone->path));
    card.deleted.push_back(*gone);
    card.files.erase(gone);
    Seed seed;
    seed.name = "reformatted";
    seed.image = volume;
    seed.pristine = false;
    AddFatVolume(seed, card);
    TestSupport::RunOrFail("mkfs.fat -F 32 -s 1 -n NEW " + Quote(volume) + " >/dev/null");
    // The new format's boot sectors and FATs in place of the old ones'.
    std::erase_if(seed.targets, [](const Target& t) {
        return t.name == "boot" || t.name == "boot-backup" || t.name == "fat1" || t.name == "fat2";
    });
    const auto l = FatTest::ReadCardLayout(volume, 0, false);
    seed.namingAll.push_back({0, l.dataStart + l.clusterSize});
    seed.targets.push_back({"boot", {{{0, 512}, {{11, 2}, {13, 1}, {14, 2}, {16, 1}, {32, 4}, {36, 4}, {44, 4}}}}});
    seed.targets.push_back({"fat1", {{{l.fatStart, l.fatStart + 512}, {}}}});
    return AsStated(std::move(seed), {card.deleted.front().path}, {});
}

}
