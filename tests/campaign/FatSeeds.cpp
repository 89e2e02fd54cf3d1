// FAT32 and exFAT seeds: the card makers' images, with each file's clusters
// and naming structures read from the image, and the targets of mutation.
#include "campaign/SeedMakers.h"
#include "campaign/FatVolumeSeed.h"
#include "campaign/RealFiles.h"

#include "FAT/CardImages.h"
#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>

namespace Campaign {
namespace {

using FatTest::CardLayout;

Place Sectors(uint64_t begin, uint64_t end, std::vector<Field> fields = {})
{
    return {{begin, end}, std::move(fields)};
}

// The partition table's four entries and its signature.
Target MbrTarget()
{
    std::vector<Field> fields = {{510, 2}};
    for (uint64_t e = 0; e < 4; ++e)
        for (const Field f : {Field{446, 16}, Field{450, 1}, Field{454, 4}, Field{458, 4}})
            fields.push_back({f.offset + 16 * e, f.length});
    return {"mbr", {Sectors(0, 512, fields)}};
}

std::vector<Field> Fat32BootFields()
{
    return {{3, 8}, {11, 2}, {13, 1}, {14, 2}, {16, 1}, {32, 4}, {36, 4}, {40, 2}, {44, 4}, {48, 2}, {50, 2}, {82, 8}, {510, 2}};
}

std::vector<Field> ExFatBootFields()
{
    return {{3, 8}, {64, 8}, {72, 8}, {80, 4}, {84, 4}, {88, 4}, {92, 4}, {96, 4}, {106, 2}, {108, 1}, {109, 1}, {110, 1}, {510, 2}};
}

uint64_t ClustersOfSize(const CardLayout& l, uint64_t size)
{
    return std::max<uint64_t>(1, (size + l.clusterSize - 1) / l.clusterSize);
}

std::vector<uint64_t> FileClusters(const std::string& disk, const CardLayout& l, const FatTest::EntryPlace& e)
{
    std::vector<uint64_t> clusters;
    if (e.firstCluster < 2)
        return clusters;
    if (e.noFatChain) {
        for (uint64_t c = 0; c < ClustersOfSize(l, e.size); ++c)
            clusters.push_back(e.firstCluster + c);
        return clusters;
    }
    clusters = FatTest::ChainOf(disk, l, e.firstCluster);
    if (clusters.size() > ClustersOfSize(l, e.size))
        clusters.resize(ClustersOfSize(l, e.size));
    return clusters;
}

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// An entry's bytes: its first range, and (exFAT) the entries of its set that
// go on into its folder's next cluster, which need not follow on the disk.
Range EntryBytes(const std::string& disk, const CardLayout& l, const FatTest::EntryPlace& e, const std::string& path,
                 Ranges* tail = nullptr)
{
    if (!l.exfat)
        return {e.offset, e.offset + 32};
    const uint64_t secondary = FatTest::ReadBytes(disk, e.offset + 1, 1)[0];
    const auto clusters = FatTest::DirectoryClusters(disk, l, ParentFolder(path));
    auto in = std::find_if(clusters.begin(), clusters.end(),
                           [&](uint64_t c) { return c <= e.offset && e.offset < c + l.clusterSize; });
    if (in == clusters.end())
        return {e.offset, e.offset + 32 * (1 + secondary)};
    const Range first{e.offset, std::min(e.offset + 32 * (1 + secondary), *in + l.clusterSize)};
    for (uint64_t left = 1 + secondary - (first.end - first.begin) / 32; left != 0 && ++in != clusters.end();) {
        const uint64_t n = std::min(left, l.clusterSize / 32);
        if (tail)
            tail->push_back({*in, *in + 32 * n});
        left -= n;
    }
    return first;
}

void AddClusters(Ranges& ranges, const CardLayout& l, const std::vector<uint64_t>& clusters)
{
    for (const uint64_t c : clusters)
        ranges.push_back({l.ClusterOffset(c), l.ClusterOffset(c) + l.clusterSize});
}

void AddChainEntries(Ranges& ranges, const CardLayout& l, const std::vector<uint64_t>& clusters)
{
    for (uint64_t copy = 0; copy < l.fatCount; ++copy)
        for (const uint64_t c : clusters)
            ranges.push_back({l.EntryOffset(c, copy), l.EntryOffset(c, copy) + 4});
}

// A folder's clusters, and (not for the root) its entry and its chain entries.
Ranges FolderNaming(const std::string& disk, const CardLayout& l, const std::string& folder)
{
    Ranges naming;
    std::vector<uint64_t> clusters;
    for (const uint64_t offset : FatTest::DirectoryClusters(disk, l, folder))
        clusters.push_back((offset - l.dataStart) / l.clusterSize + 2);
    AddClusters(naming, l, clusters);
    AddChainEntries(naming, l, clusters);
    if (!folder.empty()) {
        const auto e = FatTest::FindEntry(disk, l, folder);
        Ranges tail;
        naming.push_back(EntryBytes(disk, l, e, folder, &tail));
        naming.insert(naming.end(), tail.begin(), tail.end());
        for (const uint64_t name : e.longNames)
            naming.push_back({name, name + 32});
    }
    return naming;
}

uint64_t LeBytes(const std::vector<uint8_t>& b, size_t at, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | b[at + i];
    return value;
}

// "GAP2.BMP" as its short entry spells it: "GAP2    BMP".
std::string ShortName(const std::string& leaf)
{
    const size_t dot = leaf.rfind('.');
    std::string base = leaf.substr(0, dot), ext = dot == std::string::npos ? "" : leaf.substr(dot + 1);
    base.resize(8, ' ');
    ext.resize(3, ' ');
    std::string name = base + ext;
    for (auto& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The deleted entry of leaf in folder, read raw from the folder's clusters
// (FAT32: its 8.3 name; exFAT: its whole name). Its first cluster and size
// are those written; the cluster chain is gone.
std::optional<FatTest::EntryPlace> DeletedEntry(const std::string& disk, const CardLayout& l, const std::string& folder,
                                                const std::string& leaf)
{
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> offsets; // disk offset of each 32-byte entry
    for (const uint64_t offset : FatTest::DirectoryClusters(disk, l, folder)) {
        const auto cluster = FatTest::ReadBytes(disk, offset, l.clusterSize);
        bytes.insert(bytes.end(), cluster.begin(), cluster.end());
        for (uint64_t at = 0; at < l.clusterSize; at += 32)
            offsets.push_back(offset + at);
    }
    for (size_t e = 0; e < offsets.size(); ++e) {
        const size_t at = e * 32;
        FatTest::EntryPlace place;
        place.offset = offsets[e];
        if (!l.exfat && bytes[at] == 0xE5 && bytes[at + 11] != 0x0F &&
            std::equal(bytes.begin() + at + 1, bytes.begin() + at + 11, ShortName(leaf).begin() + 1)) {
            place.firstCluster = LeBytes(bytes, at + 20, 2) << 16 | LeBytes(bytes, at + 26, 2);
            place.size = LeBytes(bytes, at + 28, 4);
            return place;
        }
        if (l.exfat && bytes[at] == 0x05 && e + 2 < offsets.size() && bytes[at + 32] == 0x40) {
            const size_t stream = at + 32, nameLength = bytes[stream + 3];
            std::string name;
            for (size_t n = 0; n < nameLength && at + 64 + 32 * (n / 15) < bytes.size(); ++n)
                name += static_cast<char>(bytes[at + 64 + 32 * (n / 15) + 2 + 2 * (n % 15)]);
            if (name != leaf)
                continue;
            place.streamOffset = offsets[e + 1];
            place.noFatChain = true; // its chain, if it had one, is freed: the clusters as written
            place.firstCluster = LeBytes(bytes, stream + 20, 4);
            place.size = LeBytes(bytes, stream + 24, 8);
            return place;
        }
    }
    return std::nullopt;
}

std::vector<Place> RangesAsPlaces(const Ranges& ranges, const std::vector<Field>& fields = {})
{
    std::vector<Place> places;
    for (const auto& r : ranges)
        places.push_back({r, fields});
    return places;
}

// Adds a place to the target of that name, made where missing.
void AddPlaces(Seed& seed, const std::string& name, const std::vector<Place>& places)
{
    for (auto& target : seed.targets)
        if (target.name == name) {
            target.places.insert(target.places.end(), places.begin(), places.end());
            return;
        }
    seed.targets.push_back({name, places});
}

}

Ranges ExFatTables(const std::string& disk, const CardLayout& l, uint8_t type)
{
    Ranges ranges;
    for (const uint64_t offset : FatTest::DirectoryClusters(disk, l, "")) {
        const auto bytes = FatTest::ReadBytes(disk, offset, l.clusterSize);
        for (size_t at = 0; at + 32 <= bytes.size(); at += 32) {
            if (bytes[at] != type)
                continue;
            uint64_t first = 0, length = 0;
            for (int i = 3; i >= 0; --i)
                first = first << 8 | bytes[at + 20 + i];
            for (int i = 7; i >= 0; --i)
                length = length << 8 | bytes[at + 24 + i];
            const uint64_t begin = l.ClusterOffset(first);
            ranges.push_back({begin, begin + ClustersOfSize(l, length) * l.clusterSize});
        }
    }
    return ranges;
}

void AddFatVolume(Seed& seed, const FatTest::Card& card)
{
    const CardLayout l = FatTest::ReadCardLayout(card.disk, card.volumeStart, card.exfat);
    const size_t firstFile = seed.files.size();
    std::set<std::string> folders;
    Ranges dataOfAll, entries;
    uint64_t lastCluster = 2;
    std::vector<Field> entryFields;
    for (const auto& file : card.files) {
        SeedFile f;
        f.path = file.path;
        f.bytes = file.bytes;
        f.volume = card.volumeStart;
        const auto e = FatTest::FindEntry(card.disk, l, file.path);
        const auto clusters = FileClusters(card.disk, l, e);
        AddClusters(f.data, l, clusters);
        f.carvable = !clusters.empty() && clusters.back() - clusters.front() + 1 == clusters.size();
        f.naming.push_back(EntryBytes(card.disk, l, e, file.path, &f.setTail));
        entries.push_back(f.naming.back());
        f.naming.insert(f.naming.end(), f.setTail.begin(), f.setTail.end());
        entries.insert(entries.end(), f.setTail.begin(), f.setTail.end());
        for (const uint64_t longName : e.longNames) {
            f.naming.push_back({longName, longName + 32});
            entries.push_back(f.naming.back());
        }
        AddChainEntries(f.naming, l, clusters);
        for (const auto& folder : Folders(file.path)) {
            const auto naming = FolderNaming(card.disk, l, folder);
            f.naming.insert(f.naming.end(), naming.begin(), naming.end());
            folders.insert(folder);
        }
        if (!clusters.empty())
            lastCluster = std::max(lastCluster, *std::max_element(clusters.begin(), clusters.end()));
        dataOfAll.insert(dataOfAll.end(), f.data.begin(), f.data.end());
        seed.files.push_back(std::move(f));
    }
    // Deleted files: where they were written, their clusters contiguous as
    // written onto free space; some now another file's.
    for (const auto& file : card.deleted) {
        const size_t slash = file.path.rfind('/');
        const auto e = DeletedEntry(card.disk, l, slash == std::string::npos ? "" : file.path.substr(0, slash),
                                    file.path.substr(slash + 1));
        SeedFile f;
        f.path = file.path;
        f.bytes = file.bytes;
        f.volume = card.volumeStart;
        f.deleted = true;
        // A later file's entry may have taken its slot: then nothing names it.
        if (e && e->firstCluster >= 2) {
            auto written = *e;
            written.noFatChain = true;
            const auto clusters = FileClusters(card.disk, l, written);
            AddClusters(f.data, l, clusters);
            const uint64_t entries = l.exfat ? 1 + FatTest::ReadBytes(card.disk, e->offset + 1, 1)[0] : 1;
            f.naming.push_back({e->offset, e->offset + 32 * entries});
            // Where the FAT says its clusters are free, and the folders that hold its entry.
            AddChainEntries(f.naming, l, clusters);
            for (const auto& folder : Folders(file.path)) {
                const auto naming = FolderNaming(card.disk, l, folder);
                f.naming.insert(f.naming.end(), naming.begin(), naming.end());
            }
        }
        seed.files.push_back(std::move(f));
    }
    const uint64_t vs = card.volumeStart;
    Ranges directories;
    for (const auto& folder : folders) {
        for (const uint64_t offset : FatTest::DirectoryClusters(card.disk, l, folder)) {
            directories.push_back({offset, offset + l.clusterSize});
            lastCluster = std::max(lastCluster, (offset - l.dataStart) / l.clusterSize + 2);
        }
    }
    // The used part of a FAT, sector by sector.
    const uint64_t fatUsed = std::min(l.fatLength, ((4 * (lastCluster + 1) + 511) / 512) * 512);
    if (card.exfat) {
        seed.namingAll.push_back({vs, vs + 12 * 512});
        const auto bitmap = ExFatTables(card.disk, l, 0x81), upcase = ExFatTables(card.disk, l, 0x82);
        seed.namingAll.insert(seed.namingAll.end(), bitmap.begin(), bitmap.end());
        seed.namingAll.insert(seed.namingAll.end(), upcase.begin(), upcase.end());
        AddPlaces(seed, "boot", {Sectors(vs, vs + 512, ExFatBootFields())});
        AddPlaces(seed, "boot-backup", {Sectors(vs + 12 * 512, vs + 24 * 512)});
        AddPlaces(seed, "fat", {Sectors(l.fatStart, l.fatStart + fatUsed)});
        AddPlaces(seed, "bitmap", RangesAsPlaces(bitmap));
        AddPlaces(seed, "upcase", RangesAsPlaces(upcase));
        // File entry: secondary count, set checksum, attributes; Stream
        // extension: flags (NoFatChain), name length, valid size, first cluster, size.
        entryFields = {{1, 1}, {2, 2}, {4, 2}, {33, 1}, {35, 1}, {40, 8}, {52, 4}, {56, 8}};
        AddPlaces(seed, "entry-set", RangesAsPlaces(entries, entryFields));
    } else {
        seed.namingAll.push_back({vs, vs + 512});
        AddPlaces(seed, "boot", {Sectors(vs, vs + 512, Fat32BootFields())});
        AddPlaces(seed, "boot-backup", {Sectors(vs + 6 * 512, vs + 9 * 512, Fat32BootFields())});
        AddPlaces(seed, "fat1", {Sectors(l.fatStart, l.fatStart + fatUsed)});
        AddPlaces(seed, "fat2", {Sectors(l.fatStart + l.fatLength, l.fatStart + l.fatLength + fatUsed)});
        // Name, attributes, first cluster (high, low), size; a long name's order, checksum and letters.
        entryFields = {{0, 11}, {11, 1}, {20, 2}, {26, 2}, {28, 4}, {0, 1}, {13, 1}, {1, 10}};
        AddPlaces(seed, "entry", RangesAsPlaces(entries, entryFields));
    }
    AddPlaces(seed, "dir", RangesAsPlaces(directories));
    AddPlaces(seed, "data", RangesAsPlaces(dataOfAll));
    for (const auto& aimed : AimedTargets(seed, firstFile, l))
        AddPlaces(seed, aimed.name, aimed.places);
}

void CopyPictures(FatTest::Card& card, const std::string& volume, const std::string& scratch, const std::string& folder,
                  const std::vector<std::pair<std::string, uint64_t>>& names, uint32_t& id)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& [leaf, size] : names) {
        auto bytes = FatTest::TaggedPicture(id, size);
        card.files.push_back({folder.empty() ? leaf : folder + "/" + leaf, id++, bytes});
        files.push_back({leaf, std::move(bytes)});
    }
    FatTest::CopyFiles(volume, scratch, "::/" + folder, files);
}

Seed SeedOfCard(const FatTest::Card& card, const std::string& name)
{
    Seed seed;
    seed.name = name;
    seed.image = card.disk;
    seed.namingAll.push_back({0, 512});
    seed.targets.push_back(MbrTarget());
    AddFatVolume(seed, card);
    return seed;
}

Seed MakeFat32Seed(const TestSupport::TempDir& dir)
{
    auto card = FatTest::MakeFat32Card(dir);
    if (!card.why.empty())
        return Unavailable("fat32", card.why);
    // Real files of other types after the pictures, in the root.
    const auto papers = RealFiles({"jpg.jpg", "png.png", "pdf.pdf"});
    if (papers.size() < 3)
        return Unavailable("fat32", "the carving fixtures could not be made");
    FatTest::CopyFiles(card.disk + "@@" + std::to_string(card.volumeStart), dir.Path().string(), "::", papers);
    for (const auto& [leaf, bytes] : papers)
        card.files.push_back({leaf, 0, bytes});
    // GAP2 and GAP4 went, and FRAG.BMP filled their holes.
    return AsStated(SeedOfCard(card, "fat32"), {}, {"Docs/FRAG.BMP"});
}

Seed MakeFat32LargeSeed(const TestSupport::TempDir& dir)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "mdel", "mren", "sfdisk"})
        if (!TestSupport::HaveTool(tool))
            return Unavailable("fat32-4k", std::string("needs ") + tool);
    const std::string volume = dir / "fat32-4k-volume.img";
    FatTest::MakeFat32Image(volume, 272, "-s 8 -n BIG");
    TestSupport::RunOrFail("mmd -i " + TestSupport::Quote(volume) + " ::/Photos ::/Photos/Summer ::/Music ::/Papers");
    FatTest::Card card;
    uint32_t id = 300;
    std::vector<std::pair<std::string, uint64_t>> root, summer, music;
    for (uint32_t n = 1; n <= 4; ++n)
        root.push_back({"a rather long picture name number " + std::to_string(n) + ".bmp", 6000 + 3000 * n});
    for (uint32_t n = 1; n <= 30; ++n)
        summer.push_back({"beach day " + std::to_string(n) + " with friends.bmp", 5000 + 1100 * n});
    for (uint32_t n = 1; n <= 6; ++n)
        music.push_back({"TRACK" + std::to_string(n) + ".BMP", 9000 + 4000 * n});
    const std::string scratch = dir.Path().string();
    CopyPictures(card, volume, scratch, "", root, id);
    CopyPictures(card, volume, scratch, "Photos/Summer", summer, id);
    CopyPictures(card, volume, scratch, "Music", music, id);
    // Real files of other types (ImageMagick, Ghostscript, zip), after the pictures.
    const auto papers = RealFiles({"jpg.jpg", "png.png", "pdf.pdf", "zip.zip"});
    for (const auto& [leaf, bytes] : papers)
        card.files.push_back({"Papers/" + leaf, 0, bytes});
    if (papers.size() < 4)
        return Unavailable("fat32-4k", "the carving fixtures could not be made");
    FatTest::CopyFiles(volume, scratch, "::/Papers", papers);
    // TRACK2, TRACK4 and png.png go; LATE1.BMP (in the root, so no deleted
    // entry is taken again), written from the first free cluster on, takes all
    // of TRACK2's clusters and the first of TRACK4's: TRACK4 is partly
    // overwritten, png.png intact, LATE1 fragmented.
    TestSupport::RunOrFail("mdel -i " + TestSupport::Quote(volume) + " ::/Music/TRACK2.BMP ::/Music/TRACK4.BMP ::/Papers/PNG.PNG");
    for (const std::string gone : {"Music/TRACK2.BMP", "Music/TRACK4.BMP", "Papers/png.png"}) {
        const auto it = std::find_if(card.files.begin(), card.files.end(), [&](const auto& f) { return f.path == gone; });
        card.deleted.push_back(*it);
        card.files.erase(it);
    }
    FatTest::ClearNextFreeHint(volume);
    CopyPictures(card, volume, scratch, "", {{"LATE1.BMP", 32000}}, id);
    // Two renamed to names of more long-name entries, as a user renames on
    // Windows: the new entries go elsewhere, the old ones stay deleted, naming
    // the renamed files' clusters.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"Photos/Summer/beach day 5 with friends.bmp",
                                                                       "Photos/Summer/beach day 5 with friends, renamed much later.bmp"},
                                   {"Music/TRACK1.BMP", "Music/the first song I ever recorded.bmp"}}) {
        TestSupport::RunOrFail("mren -i " + TestSupport::Quote(volume) + " " + TestSupport::Quote("::/" + from) + " " +
                               TestSupport::Quote("::/" + to));
        std::find_if(card.files.begin(), card.files.end(), [&](const auto& f) { return f.path == from; })->path = to;
    }
    // Two pictures side by side deleted last, intact: a deleted entry's hit
    // size reaches its free neighbour, no more its own than a live file's clusters.
    for (const std::string path : {"Music/TRACK5.BMP", "Music/TRACK6.BMP"}) {
        TestSupport::RunOrFail("mdel -i " + TestSupport::Quote(volume) + " ::/" + path);
        const auto it = std::find_if(card.files.begin(), card.files.end(), [&](const auto& f) { return f.path == path; });
        card.deleted.push_back(*it);
        card.files.erase(it);
    }
    FatTest::PlaceInMbrDisk(volume, dir / "fat32-4k-card.img", 1024 * 1024, "c");
    card.disk = dir / "fat32-4k-card.img";
    card.volumeStart = 1024 * 1024;
    std::filesystem::remove(volume);
    return AsStated(SeedOfCard(card, "fat32-4k"),
                    {"Papers/png.png", "Music/TRACK5.BMP", "Music/TRACK6.BMP"},
                    {"LATE1.BMP"});
}

Seed MakeExFatSeed(const TestSupport::TempDir& dir)
{
    const auto card = FatTest::MakeExFatCard(dir);
    if (!card.why.empty())
        return Unavailable("exfat", card.why);
    // GAP2 went, and FRAG.BMP filled its hole.
    return AsStated(SeedOfCard(card, "exfat"), {}, {"FRAG.BMP"});
}

}
