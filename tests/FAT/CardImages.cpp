/*
 * Builds memory-card images for the FAT tests. Each maker formats a volume image, with mkfs.fat
 * and mtools or through an exFAT mount, and writes Batches of tagged BMP pictures into folders.
 * Each Batch records every file in Card::files before it is written, and Delete moves a removed
 * file to Card::deleted. This keeps the Card in step with the volume. PlaceOnCard then wraps the
 * volume in an MBR disk at 1 MiB and removes the volume file. Where a needed tool or mount is
 * missing, the card comes back with why set and no disk.
 */
#include "FAT/CardImages.h"

#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"
#include "support/TaggedFiles.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace TestSupport;

namespace FatTest {

namespace {

// The partition's start in bytes, recorded as card.volumeStart.
constexpr uint64_t volumeStart = 1024 * 1024;

// Little-endian, as BMP header fields are stored.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Files written to one folder, recorded in the card as they go.
struct Batch {
    Card& card;
    std::string folder; // "DCIM/100CAM", "" for the root
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;

    // The path recorded in the card joins folder and name with a slash, or is the bare name in the
    // root.
    void Add(const std::string& name, uint32_t id, uint64_t size)
    {
        auto bytes = TaggedPicture(id, size);
        card.files.push_back({folder.empty() ? name : folder + "/" + name, id, bytes});
        files.push_back({name, std::move(bytes)});
    }
};

void WriteThroughMount(const std::string& mountPoint, const Batch& batch)
{
    for (const auto& [name, bytes] : batch.files) {
        std::ofstream out(mountPoint + "/" + (batch.folder.empty() ? "" : batch.folder + "/") + name,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed ASSERT returns only from this helper, so the calling maker goes on.
        ASSERT_TRUE(out.good()) << name;
    }
}

// Two files written a cluster at a time in turn, each write flushed to the
// daemon, so each takes every other cluster.
void WriteInterleaved(const std::string& mountPoint, const Batch& batch, uint64_t clusterSize)
{
    // The interleaving below handles exactly two files.
    ASSERT_EQ(batch.files.size(), 2u);
    const std::string folder = mountPoint + "/" + (batch.folder.empty() ? "" : batch.folder + "/");
    std::ofstream one(folder + batch.files[0].first, std::ios::binary | std::ios::trunc);
    std::ofstream two(folder + batch.files[1].first, std::ios::binary | std::ios::trunc);
    const auto& a = batch.files[0].second;
    const auto& b = batch.files[1].second;
    // Each step writes up to one cluster to each file that still has bytes. With 512-byte clusters
    // and files of 4998 and 3894 bytes, that takes 10 steps, and the second file stops after its
    // 8th.
    for (uint64_t at = 0; at < std::max(a.size(), b.size()); at += clusterSize)
        for (auto [out, bytes] : {std::pair{&one, &a}, std::pair{&two, &b}})
            if (at < bytes->size()) {
                // The last chunk is the remainder: 4998 - 9*512 = 390 bytes.
                out->write(reinterpret_cast<const char*>(bytes->data() + at),
                           static_cast<std::streamsize>(std::min<uint64_t>(clusterSize, bytes->size() - at)));
                // Flushing each chunk hands it to the daemon before the other file's chunk, which
                // is what makes the clusters alternate.
                out->flush();
                ASSERT_TRUE(out->good());
            }
}

void Delete(Card& card, const std::string& path)
{
    // Only the first card file with that path moves to deleted; a missing path fails the test.
    const auto gone = std::find_if(card.files.begin(), card.files.end(), [&](const CardFile& f) { return f.path == path; });
    ASSERT_NE(gone, card.files.end()) << path;
    card.deleted.push_back(*gone);
    card.files.erase(gone);
}

// The volume image becomes the card's one partition.
void PlaceOnCard(Card& card, const std::string& volume, const std::string& disk, const std::string& type)
{
    card.disk = disk;
    card.volumeStart = volumeStart;
    // The length is taken before the volume file is removed below.
    card.volumeLength = std::filesystem::file_size(volume);
    PlaceInMbrDisk(volume, card.disk, volumeStart, type);
    // The bare volume is gone after this, so any layout reading or patching must happen before
    // PlaceOnCard.
    std::filesystem::remove(volume);
}

}

// Returns the first live file with that path, or nullptr. The pointer refers into files and holds
// only while files is unchanged.
const CardFile* Card::File(const std::string& path) const
{
    for (const auto& f : files)
        if (f.path == path)
            return &f;
    return nullptr;
}

std::vector<uint8_t> TaggedPicture(uint32_t id, uint64_t size)
{
    // 64 pixels of 24 bits a row: rows of 192 bytes, no padding.
    const uint32_t rows = static_cast<uint32_t>(size > 54 + 192 ? (size - 54) / 192 : 1);
    const uint32_t fileSize = 54 + 192 * rows;
    auto bytes = TaggedFileBytes(id, fileSize);
    std::vector<uint8_t> header(54, 0);
    header[0] = 'B';
    header[1] = 'M';
    Put32(header, 2, fileSize);
    Put32(header, 10, 54);
    // The fields in order: info-header size 40, width 64, height of rows, 1 plane, 24 bits per
    // pixel, pixel-data size, and then the two resolution fields.
    Put32(header, 14, 40);
    Put32(header, 18, 64);
    Put32(header, 22, rows);
    Put16(header, 26, 1);
    Put16(header, 28, 24);
    Put32(header, 34, fileSize - 54);
    Put32(header, 38, 2835);
    Put32(header, 42, 2835);
    // The 54-byte header overwrites the start of the tagged bytes, so only the blocks after it
    // carry the tag.
    std::copy(header.begin(), header.end(), bytes.begin());
    return bytes;
}

namespace {

// A 40 MiB FAT32 volume of 512-byte clusters at volume; none (empty, card.why
// saying why) where a tool is missing.
std::string MakeFat32CardVolume(Card& card, const std::string& volume, const std::string& label)
{
    // Each tool is checked before anything is made, so a missing one leaves no files behind in the
    // card.
    for (const char* tool : {"mkfs.fat", "mcopy", "sfdisk"})
        if (!HaveTool(tool)) {
            card.why = std::string("FAT32 cards need ") + tool;
            return "";
        }
    // -s 1 gives one sector per cluster, the 512-byte clusters the layout relies on.
    MakeFat32Image(volume, 40, "-s 1 -n " + label);
    return volume;
}

}

Card MakeFat32Card(const TempDir& dir)
{
    Card card;
    const std::string volume = MakeFat32CardVolume(card, dir / "fat32-volume.img", "CARD");
    if (volume.empty())
        return card;
    // The folders must exist before mcopy writes into them.
    RunOrFail("mmd -i " + Quote(volume) + " ::/DCIM ::/DCIM/100CAM ::/Docs");
    const std::string scratch = dir.Path().string();
    Batch root{card, "", {}};
    root.Add("README.TXT", 1, 3000);
    for (uint32_t n = 1; n <= 8; ++n)
        root.Add("Holiday picture " + std::to_string(n) + ".bmp", 1 + n, 2000 + 700 * n);
    CopyFiles(volume, scratch, "::", root.files);
    Batch camera{card, "DCIM/100CAM", {}};
    for (uint32_t n = 1; n <= 24; ++n) {
        const std::string number = std::to_string(n);
        // The number is zero-padded to four digits, so n = 3 gives IMG_0003.BMP with id 22.
        camera.Add("IMG_" + std::string(4 - number.size(), '0') + number + ".BMP", 19 + n, 4000 + 1500 * n);
    }
    CopyFiles(volume, scratch, "::/DCIM/100CAM", camera.files);
    Batch docs{card, "Docs", {}};
    docs.Add("notes.bmp", 50, 5000);
    for (uint32_t n = 1; n <= 5; ++n)
        docs.Add("GAP" + std::to_string(n) + ".BMP", 60 + n, 1500);
    CopyFiles(volume, scratch, "::/Docs", docs.files);
    // GAP2 and GAP4 go; FRAG.BMP fills their holes and goes on after GAP5.
    RunOrFail("mdel -i " + Quote(volume) + " ::/Docs/GAP2.BMP ::/Docs/GAP4.BMP");
    // The card's record is changed only after mdel has removed the files from the volume.
    Delete(card, "Docs/GAP2.BMP");
    Delete(card, "Docs/GAP4.BMP");
    ClearNextFreeHint(volume);
    Batch frag{card, "Docs", {}};
    // 4500 bytes rounds to 4470, which is 9 clusters. The two holes hold 3 each, so 3 clusters lie
    // past GAP5.
    frag.Add("FRAG.BMP", 70, 4500);
    CopyFiles(volume, scratch, "::/Docs", frag.files);
    // MBR partition type c.
    PlaceOnCard(card, volume, dir / "fat32-card.img", "c");
    return card;
}

Card MakeFat32FoldersCard(const TempDir& dir)
{
    Card card;
    const std::string volume = MakeFat32CardVolume(card, dir / "fat32-folders-volume.img", "FOLDERS");
    if (volume.empty())
        return card;
    const std::string scratch = dir.Path().string();
    // The root's files take clusters 3 to about 390: the last one runs from
    // the FAT's third sector into its fourth (clusters 384 to 511).
    Batch root{card, "", {}};
    for (uint32_t n = 1; n <= 6; ++n)
        root.Add("Root file " + std::to_string(n) + ".bmp", 200 + n, 32000 + 300 * n);
    CopyFiles(volume, scratch, "::", root.files);
    RunOrFail("mmd -i " + Quote(volume) + " ::/Photos ::/Papers ::/Papers/Old");
    Batch photos{card, "Photos", {}};
    for (uint32_t n = 1; n <= 12; ++n)
        photos.Add("Photo number " + std::to_string(n) + ".bmp", 210 + n, 1500 + 300 * n);
    CopyFiles(volume, scratch, "::/Photos", photos.files);
    Batch papers{card, "Papers", {}};
    for (uint32_t n = 1; n <= 6; ++n)
        papers.Add("Paper " + std::to_string(n) + ".bmp", 230 + n, 1800 + 400 * n);
    CopyFiles(volume, scratch, "::/Papers", papers.files);
    Batch old{card, "Papers/Old", {}};
    for (uint32_t n = 1; n <= 4; ++n)
        old.Add("Old paper " + std::to_string(n) + ".bmp", 240 + n, 1500 + 300 * n);
    CopyFiles(volume, scratch, "::/Papers/Old", old.files);
    // Two photos go; Spliced.bmp fills their holes and ends past Old's files.
    RunOrFail("mdel -i " + Quote(volume) + " " + Quote("::/Photos/Photo number 3.bmp") + " " + Quote("::/Photos/Photo number 5.bmp"));
    Delete(card, "Photos/Photo number 3.bmp");
    Delete(card, "Photos/Photo number 5.bmp");
    ClearNextFreeHint(volume);
    Batch spliced{card, "Photos", {}};
    // 6000 bytes rounds to 5814, which is 12 clusters. The two holes hold 11, so one cluster lands
    // after them.
    spliced.Add("Spliced.bmp", 250, 6000);
    CopyFiles(volume, scratch, "::/Photos", spliced.files);
    PlaceOnCard(card, volume, dir / "fat32-folders-card.img", "c");
    return card;
}

Card MakeExFatCard(const TempDir& dir, bool withMixed)
{
    Card card;
    card.exfat = true;
    // Only sfdisk is checked here; ExFatMount reports its own missing needs through ok and why.
    if (!HaveTool("sfdisk")) {
        card.why = "exFAT cards need sfdisk";
        return card;
    }
    const std::string volume = dir / "exfat-volume.img";
    {
        // A 16 MiB volume with -c 512, which gives 512-byte clusters.
        ExFatMount mount(volume, 16, dir / "exfat-mnt", "-c 512 -L CARD");
        if (!mount.ok) {
            card.why = mount.why;
            return card;
        }
        const std::string& m = mount.mountPoint;
        Batch root{card, "", {}};
        root.Add("README.TXT", 101, 3000);
        for (uint32_t n = 1; n <= 12; ++n)
            root.Add("root picture " + std::to_string(n) + ".bmp", 101 + n, 1500 + 300 * n);
        WriteThroughMount(m, root);
        // Sub grows between its files' clusters: a FAT chain of scattered clusters.
        std::filesystem::create_directories(m + "/Sub");
        Batch sub{card, "Sub", {}};
        for (uint32_t n = 1; n <= 20; ++n)
            sub.Add("photo number " + std::to_string(n) + ".bmp", 119 + n, 1200 + 200 * n);
        WriteThroughMount(m, sub);
        // Album and Chained take all their entries before any data: contiguous folders.
        for (const std::string folder : {"Album", "Chained"}) {
            std::filesystem::create_directories(m + "/" + folder);
            Batch batch{card, folder, {}};
            // Album's ids run from 140 to 159, and Chained's from 160 to 179.
            const uint32_t base = folder == "Album" ? 139 : 159;
            for (uint32_t n = 1; n <= 20; ++n)
                batch.Add(folder + " picture " + std::to_string(n) + ".bmp", base + n, 1000 + 250 * n);
            for (const auto& [name, bytes] : batch.files)
                std::ofstream(m + "/" + folder + "/" + name).close();
            WriteThroughMount(m, batch);
        }
        Batch gaps{card, "", {}};
        for (uint32_t n = 1; n <= 3; ++n)
            gaps.Add("GAP" + std::to_string(n) + ".BMP", 189 + n, 1500);
        WriteThroughMount(m, gaps);
        // The syncs before and after rm make the delete reach the image before the card's record
        // changes.
        RunOrFail("sync; rm " + Quote(m + "/GAP2.BMP") + "; sync");
        Delete(card, "GAP2.BMP");
        Batch frag{card, "", {}};
        frag.Add("FRAG.BMP", 195, 4500);
        WriteThroughMount(m, frag);
        if (withMixed) {
            // Mixed: two files whose clusters alternate.
            std::filesystem::create_directories(m + "/Mixed");
            Batch mixed{card, "Mixed", {}};
            mixed.Add("mixed one.bmp", 197, 5000);
            mixed.Add("mixed two.bmp", 198, 4000);
            // 512 matches the cluster size the volume was made with.
            WriteInterleaved(m, mixed, 512);
            // And one deleted last, its set and clusters left as they were.
            Batch gone{card, "Mixed", {}};
            gone.Add("mixed gone.bmp", 199, 2500);
            WriteThroughMount(m, gone);
            RunOrFail("sync; rm " + Quote(m + "/Mixed/mixed gone.bmp") + "; sync");
            Delete(card, "Mixed/mixed gone.bmp");
        }
        // The daemon writes its last metadata after umount returns: wait for it to end.
        RunOrFail("sync");
        UnmountFuse(m);
        mount.Finish();
    }
    // Chained: the same contiguous clusters, now linked in the FAT, as other writers leave them.
    const auto layout = ReadCardLayout(volume, 0, true);
    const auto chained = FindEntry(volume, layout, "Chained");
    // If Chained is missing, FindEntry has already failed the test; the card returns unplaced with
    // its disk empty.
    if (chained.offset == 0)
        return card;
    // Rounds the folder's size up to whole clusters: 1536 bytes in 512-byte clusters is 3, and
    // 1537 is 4.
    const uint64_t clusters = (chained.size + layout.clusterSize - 1) / layout.clusterSize;
    for (uint64_t c = 0; c < clusters; ++c)
        SetFatEntry(volume, layout, chained.firstCluster + c,
                    c + 1 == clusters ? layout.EndOfChain() : static_cast<uint32_t>(chained.firstCluster + c + 1));
    // Writes 0x01 to the stream entry's flags byte. This clears bit 1, which FindExFat reads as
    // noFatChain, so the folder is then walked through its FAT chain.
    Patch(volume, chained.streamOffset + 1, {0x01});
    // The flags byte is part of the entry set, so the set checksum must be rewritten or the set no
    // longer matches.
    FixExFatSetChecksum(volume, chained.offset);
    // MBR partition type 7.
    PlaceOnCard(card, volume, dir / "exfat-card.img", "7");
    return card;
}

}
