// The NTFS seed: mkntfs, pictures copied in through ntfs-3g, each file's
// clusters, record and folders' index records read with istat.
#include "campaign/SeedMakers.h"
#include "campaign/AimedWrites.h"
#include "campaign/RealFiles.h"

#include "FAT/CardImages.h"
#include "FAT/FatImages.h"
#include "NTFS/NtfsImage.h"
#include "support/Tools.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Campaign {
namespace {

// The volume's offset in the final disk image: 2048 sectors of 512 bytes, passed to mkntfs as -p
// and to PlaceInMbrDisk. Every range below is a disk offset and includes it.
constexpr uint64_t volumeStart = 1024 * 1024;
constexpr uint64_t recordSize = 1024;

// The clusters istat lists for an inode's attribute ("$DATA", "$INDEX_ALLOCATION").
std::vector<uint64_t> Clusters(const std::string& image, uint64_t inode, const std::string& attribute)
{
    // The command's result is not checked: the ranges come only from its output. A "Type: " line
    // opens an attribute section, which counts only when it names the attribute followed by a
    // space and says Non-Resident. Lines that start with a digit are then read as cluster numbers,
    // and the first other line closes the section. A resident, missing or unparsed attribute
    // yields no clusters.
    std::string output;
    TestSupport::RunCommand("istat " + TestSupport::Quote(image) + " " + std::to_string(inode), &output);
    std::istringstream lines(output);
    std::vector<uint64_t> clusters;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Type: ", 0) == 0) {
            inside = line.rfind("Type: " + attribute + " ", 0) == 0 && line.find("Non-Resident") != std::string::npos;
            continue;
        }
        if (!inside)
            continue;
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) {
            inside = false;
            continue;
        }
        std::istringstream numbers(line);
        for (uint64_t c; numbers >> c;)
            clusters.push_back(c);
    }
    return clusters;
}

// clusterSize must match mkntfs's -c 4096. mft holds the $MFT's clusters in file order, one per
// element, so Record can follow a fragmented MFT.
struct Volume {
    std::string image;
    uint64_t clusterSize = 4096;
    std::vector<uint64_t> mft;

    // Cluster 3 spans volumeStart+12288 to volumeStart+16384.
    Range ClusterRange(uint64_t c) const { return {volumeStart + c * clusterSize, volumeStart + (c + 1) * clusterSize}; }
    Range Record(uint64_t inode) const
    {
        const uint64_t at = inode * recordSize;
        // Four 1024-byte records share a cluster. For inode 5, at is 5120, which picks the MFT's
        // second cluster at offset 1024. mft.at throws for an inode past the listed clusters.
        const uint64_t begin = volumeStart + mft.at(at / clusterSize) * clusterSize + at % clusterSize;
        return {begin, begin + recordSize};
    }
    // One range per cluster, never merged, which lets the carvable check compare neighbours.
    Ranges Of(uint64_t inode, const std::string& attribute) const
    {
        Ranges ranges;
        for (const uint64_t c : Clusters(image, inode, attribute))
            ranges.push_back(ClusterRange(c));
        return ranges;
    }
};

// A record's header fields, and the fields of its $FILE_NAME and non-resident $DATA attributes.
std::vector<Field> RecordFields(const std::vector<uint8_t>& r)
{
    std::vector<Field> fields = {{0, 4}, {4, 2}, {6, 2}, {16, 2}, {20, 2}, {22, 2}, {24, 4}, {28, 4}, {32, 8}, {44, 4}};
    const auto u16 = [&](size_t at) { return uint64_t{r[at]} | uint64_t{r[at + 1]} << 8; };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The walk starts at the offset held at 20 and steps by each attribute's length. It stops at
    // the 0xFFFFFFFF end marker, at a header that would overrun the record, or at a length under
    // 24, which would otherwise loop or read out of bounds.
    for (uint64_t at = u16(20); at + 24 <= r.size() && u32(at) != 0xFFFFFFFF;) {
        const uint64_t type = u32(at), length = u32(at + 4);
        if (length < 24 || at + length > r.size())
            break;
        fields.push_back({at, 8});
        // Byte 8 is the non-resident flag: $FILE_NAME is taken only when resident, $DATA only when
        // non-resident.
        if (type == 0x30 && r[at + 8] == 0) {
            const uint64_t value = at + u16(at + 20);
            fields.push_back({value, 8});      // parent reference
            fields.push_back({value + 48, 8}); // real size
            fields.push_back({value + 64, 2}); // name length, name space
        }
        if (type == 0x80 && r[at + 8] == 1) {
            const uint64_t runs = at + u16(at + 32);
            fields.push_back({at + 16, 8});             // last VCN
            fields.push_back({at + 40, 8});             // allocated size
            fields.push_back({at + 48, 8});             // size
            fields.push_back({at + 56, 8});             // initialised size
            // The length is clamped to the attribute's end: with a length of 72 and runs at offset
            // 68, only 4 bytes are taken.
            fields.push_back({runs, std::min<uint64_t>(8, length - (runs - at))}); // the first runs
            fields.push_back({runs, 1});                // a run's header byte
        }
        at += length;
    }
    return fields;
}

}

// Tools missing or the real-file fixtures not made gives Unavailable instead of a seed.
Seed MakeNtfsSeed(const TestSupport::TempDir& dir)
{
    if (const std::string missing = NtfsImage::MissingTools(); !missing.empty())
        return Unavailable("ntfs", missing);
    Seed seed;
    seed.name = "ntfs";
    const std::string source = dir / "ntfs-src";
    std::vector<std::pair<std::string, std::vector<uint8_t>>> written;
    // Each added picture takes the next id, so no two written pictures are tagged alike.
    uint32_t id = 500;
    const auto add = [&](const std::string& path, uint64_t size) {
        written.push_back({path, FatTest::TaggedPicture(id++, size)});
        std::filesystem::create_directories(std::filesystem::path(source + "/" + path).parent_path());
        std::ofstream(source + "/" + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(written.back().second.data()),
                   static_cast<std::streamsize>(written.back().second.size()));
    };
    for (uint32_t n = 1; n <= 4; ++n)
        add("root picture " + std::to_string(n) + ".bmp", 5000 + 2500 * n);
    // Enough long names that the folder's index leaves its record for index records.
    for (uint32_t n = 1; n <= 40; ++n)
        add("Photos/Trip/a picture taken on the trip number " + std::to_string(n) + ".bmp", 3000 + 700 * n);
    for (uint32_t n = 1; n <= 6; ++n)
        add("Docs/SCAN" + std::to_string(n) + ".BMP", 20000 + 5000 * n);
    // Real files of other types (ImageMagick, Ghostscript), whose openings the carver and the rules key on.
    const auto papers = RealFiles({"jpg.jpg", "png.png", "pdf.pdf"});
    if (papers.size() < 3)
        return Unavailable("ntfs", "the carving fixtures could not be made");
    for (const auto& [leaf, bytes] : papers) {
        written.push_back({"Docs/" + leaf, bytes});
        // No folders are created here: Docs already exists because the SCAN files were added
        // before.
        std::ofstream(source + "/Docs/" + leaf, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string volume = dir / "ntfs-volume.img";
    NtfsImage::Make(volume, 24, "-Q -c 4096 -p " + std::to_string(volumeStart / 512),
                    "cp -r " + TestSupport::Quote(source) + "/. \"$M/\" && sync");
    // The MFT's clusters are read now for the deleted files' records, and read again after the
    // second mounted run.
    Volume v{volume, 4096, {}};
    v.mft = Clusters(volume, 0, "$DATA");
    // Two files deleted and one written after: where the deleted ones' data
    // was, read before they go (ntfs-3g may give it to the new file).
    std::vector<SeedFile> gone;
    {
        const auto before = NtfsImage::ListFiles(volume);
        // Both files must be in written and in the listing. Their naming is only their record, and
        // they leave written so the live-file loop skips them.
        for (const std::string path : {"Docs/SCAN2.BMP", "Photos/Trip/a picture taken on the trip number 7.bmp"}) {
            const auto it = std::find_if(written.begin(), written.end(), [&](const auto& w) { return w.first == path; });
            SeedFile f{path, it->second, v.Of(before.at(path), "$DATA"), {v.Record(before.at(path))}, true, true, volumeStart};
            gone.push_back(std::move(f));
            written.erase(it);
        }
    }
    const std::string late = source + "-late";
    std::filesystem::create_directories(late);
    // The late file is staged outside the source tree so the first copy leaves it out, but it is
    // recorded under Docs, where the second run copies it.
    written.push_back({"Docs/LATE.BMP", FatTest::TaggedPicture(id++, 60000)});
    std::ofstream(late + "/LATE.BMP", std::ios::binary)
        .write(reinterpret_cast<const char*>(written.back().second.data()),
               static_cast<std::streamsize>(written.back().second.size()));
    // Two renamed after, one into another folder.
    const std::pair<std::string, std::string> renamed[] = {
        {"root picture 2.bmp", "root picture two, renamed.bmp"}, {"Docs/SCAN3.BMP", "Photos/SCAN3 moved here.BMP"}};
    std::string moves;
    for (const auto& [from, to] : renamed) {
        moves += " && mv \"$M/" + from + "\" \"$M/" + to + "\"";
        // written follows each rename so its paths match the later listing.
        std::find_if(written.begin(), written.end(), [&](const auto& w) { return w.first == from; })->first = to;
    }
    // The deletions come first and are synced before the copy, so the new file may land on their
    // freed clusters.
    NtfsImage::RunMounted(volume, "rm \"$M/Docs/SCAN2.BMP\" \"$M/Photos/Trip/a picture taken on the trip number 7.bmp\" && sync && cp " +
                                      TestSupport::Quote(late + "/LATE.BMP") + " \"$M/Docs/\"" + moves + " && sync");
    v.mft = Clusters(volume, 0, "$DATA");
    const auto inodes = NtfsImage::ListFiles(volume);
    // The root folder is record 5. A folder's naming is its record, plus its index clusters where
    // the index is non-resident.
    const auto folderNaming = [&](const std::string& path) {
        Ranges naming;
        const uint64_t inode = path.empty() ? 5 : inodes.at(path);
        naming.push_back(v.Record(inode));
        const auto index = v.Of(inode, "$INDEX_ALLOCATION");
        naming.insert(naming.end(), index.begin(), index.end());
        return naming;
    };
    Ranges records, indexes, data;
    std::vector<Place> recordPlaces;
    for (const auto& [path, bytes] : written) {
        SeedFile f{path, bytes, {}, {}, false, false, volumeStart};
        const uint64_t inode = inodes.at(path);
        f.data = v.Of(inode, "$DATA");
        // A file is carvable only when each cluster directly follows the one before: clusters 100,
        // 101, 103 are not.
        f.carvable = !f.data.empty();
        for (size_t i = 1; i < f.data.size(); ++i)
            f.carvable = f.carvable && f.data[i].begin == f.data[i - 1].end;
        f.naming.push_back(v.Record(inode));
        // The bare volume has no MBR prefix yet, so the read subtracts volumeStart from the disk
        // offset.
        recordPlaces.push_back({v.Record(inode), RecordFields(FatTest::ReadBytes(volume, v.Record(inode).begin - volumeStart, recordSize))});
        for (const auto& folder : Folders(path)) {
            const auto naming = folderNaming(folder);
            f.naming.insert(f.naming.end(), naming.begin(), naming.end());
        }
        data.insert(data.end(), f.data.begin(), f.data.end());
        seed.files.push_back(std::move(f));
    }
    for (auto& f : gone)
        seed.files.push_back(std::move(f));
    // Only folders whose index left its record contribute clusters, and the others add none.
    for (const std::string folder : {"", "Photos", "Photos/Trip", "Docs"}) {
        const auto index = v.Of(folder.empty() ? 5 : inodes.at(folder), "$INDEX_ALLOCATION");
        indexes.insert(indexes.end(), index.begin(), index.end());
    }
    // The system files' records, the boot sector, $Bitmap, $UpCase and $LogFile name every file.
    for (uint64_t inode = 0; inode < 16; ++inode)
        seed.namingAll.push_back(v.Record(inode));
    seed.namingAll.push_back({volumeStart, volumeStart + 512});
    // Sector 0 is the MBR, which exists once the volume is placed in the disk image.
    seed.namingAll.push_back({0, 512});
    const auto bitmap = v.Of(6, "$DATA");
    for (const uint64_t system : {2, 6, 10}) {
        const auto ranges = v.Of(system, "$DATA");
        seed.namingAll.insert(seed.namingAll.end(), ranges.begin(), ranges.end());
    }
    const auto mirror = v.Of(1, "$DATA");
    // The length is taken before the bare volume is removed, and it places the backup boot sector
    // in the volume's last 512 bytes.
    const uint64_t volumeLength = std::filesystem::file_size(volume);
    FatTest::PlaceInMbrDisk(volume, dir / "ntfs-disk.img", volumeStart, "7");
    std::filesystem::remove(volume);
    seed.image = dir / "ntfs-disk.img";

    std::vector<Field> mbrFields = {{510, 2}, {446, 16}, {450, 1}, {454, 4}, {458, 4}};
    const std::vector<Field> bootFields = {{3, 8}, {11, 2}, {13, 1}, {40, 8}, {48, 8}, {56, 8}, {64, 1}, {68, 1}, {510, 2}};
    // Each range gets the same field list. An empty list leaves a target with ranges but no
    // fields.
    const auto places = [](const Ranges& ranges, const std::vector<Field>& fields) {
        std::vector<Place> list;
        for (const auto& r : ranges)
            list.push_back({r, fields});
        return list;
    };
    // An index record's signature, update sequence, VCN and its node header's offsets and sizes.
    const std::vector<Field> indexFields = {{0, 4}, {4, 2}, {6, 2}, {16, 8}, {24, 4}, {28, 4}, {32, 4}};
    seed.targets.push_back({"mbr", {{{0, 512}, mbrFields}}});
    seed.targets.push_back({"boot", {{{volumeStart, volumeStart + 512}, bootFields}}});
    seed.targets.push_back({"boot-backup", {{{volumeStart + volumeLength - 512, volumeStart + volumeLength}, bootFields}}});
    seed.targets.push_back({"mft", recordPlaces});
    seed.targets.push_back({"index", places(indexes, indexFields)});
    seed.targets.push_back({"bitmap", places(bitmap, {})});
    seed.targets.push_back({"mftmirr", places(mirror, {})});
    seed.targets.push_back({"data", places(data, {})});
    // These are built from the finished seed, so every file and naming range must already be in
    // it.
    seed.targets.push_back({"run-onto-free", RunOntoFreePlaces(seed)});
    seed.targets.push_back({"run-onto-live", RunOntoLivePlaces(seed)});
    // ntfs-3g gives the later file fresh clusters: both deleted files intact.
    return AsStated(std::move(seed), {"Docs/SCAN2.BMP", "Photos/Trip/a picture taken on the trip number 7.bmp"}, {});
}

}
