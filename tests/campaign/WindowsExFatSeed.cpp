// The exFAT card as Windows leaves one: files and a folder whose streams are
// flagged NoFatChain while their clusters' FAT entries still hold links from
// an earlier use, into the chains of fragmented files (the FAT entries of
// such streams are undefined, and Windows does not clear them); File entries
// stating their UTC offsets; real JPEG, PNG and PDF files beside tagged
// pictures; deleted files, two written over by the fragmented ones and four
// intact, two of them just before the stretches the fragmented files jump over. Written through exfat-fuse on a volume of 4 KiB clusters, then the
// stale links and the offsets written in, each set's checksum made good.
#include "campaign/FatVolumeSeed.h"
#include "campaign/RealFiles.h"
#include "campaign/SeedMakers.h"

#include "FAT/FatImages.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Campaign {
namespace {

using TestSupport::Quote;

struct Writer {
    FatTest::Card& card;
    std::string mount;
    uint32_t id = 1000;

    void Put(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(mount + "/" + path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        ASSERT_TRUE(out.good()) << path;
        card.files.push_back({path, 0, bytes});
        TestSupport::RunOrFail("sync");
    }
    void Picture(const std::string& path, uint64_t size) { Put(path, FatTest::TaggedPicture(id++, size)); }
    void Folder(const std::string& path)
    {
        std::filesystem::create_directory(mount + "/" + path);
        TestSupport::RunOrFail("sync");
    }
    void Remove(const std::string& path)
    {
        TestSupport::RunOrFail("rm " + Quote(mount + "/" + path) + " && sync");
        const auto gone = std::find_if(card.files.begin(), card.files.end(), [&](const auto& f) { return f.path == path; });
        ASSERT_NE(gone, card.files.end()) << path;
        card.deleted.push_back(*gone);
        card.files.erase(gone);
    }
};

// A set's UTC offsets (created, modified, accessed): valid, in quarters of an hour.
void SetUtcOffsets(const std::string& volume, const FatTest::CardLayout& l, const std::string& path, int quarters)
{
    const auto entry = FatTest::FindEntry(volume, l, path);
    const uint8_t offset = static_cast<uint8_t>(0x80 | (quarters & 0x7F));
    FatTest::Patch(volume, entry.offset + 22, {offset, offset, offset});
    const size_t slash = path.rfind('/');
    FatTest::FixExFatSetChecksum(volume, l, slash == std::string::npos ? "" : path.substr(0, slash), entry.offset);
}

}

Seed MakeWindowsExFatSeed(const TestSupport::TempDir& dir)
{
    FatTest::Card card;
    card.exfat = true;
    if (!TestSupport::HaveTool("sfdisk"))
        return Unavailable("exfat-win", "needs sfdisk");
    const auto papers = RealFiles({"jpg.jpg", "png.png", "pdf.pdf"});
    if (papers.size() < 3)
        return Unavailable("exfat-win", "the carving fixtures could not be made");
    const std::string volume = dir / "exfat-win-volume.img";
    {
        FatTest::ExFatMount mount(volume, 32, dir / "exfat-win-mnt", "-c 4096 -L WINCARD");
        if (!mount.ok)
            return Unavailable("exfat-win", mount.why);
        Writer w{card, mount.mountPoint};
        w.Folder("DCIM");
        for (uint32_t n = 1; n <= 6; ++n)
            w.Picture("DCIM/IMG_000" + std::to_string(n) + ".BMP", 9000 + 2500 * n);
        // exfat-fuse takes a new file's first cluster from the volume's first
        // free one and grows it from there: a file written after a deletion
        // fills the hole and goes on after the last cluster in use.
        for (uint32_t n = 1; n <= 3; ++n)
            w.Picture("GAP" + std::to_string(n) + ".BMP", 12000);
        w.Folder("Notes");
        w.Picture("Notes/inside note.bmp", 6000);
        w.Remove("GAP2.BMP");
        w.Picture("FRAG1.BMP", 20000);
        for (uint32_t n = 4; n <= 5; ++n)
            w.Picture("GAP" + std::to_string(n) + ".BMP", 12000);
        w.Folder("Empty folder");
        w.Remove("GAP4.BMP");
        w.Picture("FRAG2.BMP", 20000);
        w.Folder("Papers");
        for (const auto& [leaf, bytes] : papers)
            w.Put("Papers/" + leaf, bytes);
        w.Picture("Papers/scan.bmp", 15000);
        // Deleted last: their clusters free, still holding their bytes; GAP3
        // and GAP5 lay just before the stretches the fragmented files jump over.
        for (const std::string path : {"Papers/png.png", "DCIM/IMG_0003.BMP", "GAP3.BMP", "GAP5.BMP"})
            w.Remove(path);
        if (::testing::Test::HasFailure())
            return Unavailable("exfat-win", "writing through exfat-fuse failed");
        TestSupport::RunOrFail("sync");
        TestSupport::UnmountFuse(mount.mountPoint);
        mount.Finish();
    }
    const auto l = FatTest::ReadCardLayout(volume, 0, true);
    const auto inside = FatTest::FindEntry(volume, l, "Notes/inside note.bmp");
    const auto empty = FatTest::FindEntry(volume, l, "Empty folder");
    const auto frag1 = FatTest::ChainOf(volume, l, FatTest::FindEntry(volume, l, "FRAG1.BMP").firstCluster);
    const auto frag2 = FatTest::ChainOf(volume, l, FatTest::FindEntry(volume, l, "FRAG2.BMP").firstCluster);
    const uint64_t insideLast = inside.firstCluster + (inside.size + l.clusterSize - 1) / l.clusterSize - 1;
    // What the shape needs of the writer: else the seed would not be the shape.
    const bool shaped = inside.noFatChain && empty.noFatChain && frag1.size() == 5 && frag2.size() == 5 &&
                        frag1[3] == insideLast + 1 && frag1[2] + 1 != frag1[3] && frag2[3] == empty.firstCluster + 1 &&
                        frag2[2] + 1 != frag2[3];
    if (!shaped) {
        ADD_FAILURE() << "exfat-fuse laid the Windows-shaped card out otherwise: inside note NoFatChain "
                      << inside.noFatChain << " ending at " << insideLast << ", Empty folder NoFatChain "
                      << empty.noFatChain << " at " << empty.firstCluster << ", FRAG1 of " << frag1.size()
                      << " clusters, FRAG2 of " << frag2.size();
        return Unavailable("exfat-win", "its layout is not the one its maker states");
    }
    // Stale links, as an earlier chain over these clusters left them: from the
    // NoFatChain file's last cluster and the folder's one cluster into the
    // cluster each fragmented file jumps to.
    FatTest::SetFatEntry(volume, l, insideLast, static_cast<uint32_t>(frag1[3]));
    FatTest::SetFatEntry(volume, l, empty.firstCluster, static_cast<uint32_t>(frag2[3]));
    // Times local to UTC+1 for most, UTC-5 for the papers.
    for (const auto& f : card.files)
        SetUtcOffsets(volume, l, f.path, f.path.starts_with("Papers/") ? -20 : 4);
    for (const std::string folder : {"DCIM", "Notes", "Empty folder", "Papers"})
        SetUtcOffsets(volume, l, folder, 4);
    FatTest::PlaceInMbrDisk(volume, dir / "exfat-win-card.img", 1024 * 1024, "7");
    card.disk = dir / "exfat-win-card.img";
    card.volumeStart = 1024 * 1024;
    card.volumeLength = std::filesystem::file_size(volume);
    std::filesystem::remove(volume);
    // The two gaps written over by the fragmented files, the four deleted last intact.
    return AsStated(SeedOfCard(card, "exfat-win"), {"Papers/png.png", "DCIM/IMG_0003.BMP", "GAP3.BMP", "GAP5.BMP"},
                    {"FRAG1.BMP", "FRAG2.BMP"});
}

}
