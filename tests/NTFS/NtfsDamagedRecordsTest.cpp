// Whole scans of small NTFS volumes (mkntfs, files written through ntfs-3g),
// each damaged in one field, recovered through the probe and compared block by
// block with the tagged files written before: every file is recovered under
// its own name or not at all, and never holds another file's bytes or a live
// file's clusters (as listed, or as fls and istat read the undamaged volume).
// The Sleuth Kit's tsk_recover reads the same image in the same run for
// comparison, and must where the boot sector and the $MFT's first records are
// intact; the probe's exit statuses are checked.
//
// With VELMORA_FIGURES_PROBE set to another build's velmora-probe, the cases
// run through that probe instead and print its figures (a before/after
// table); the checks still hold it to the same bar.
#include "FAT/CardImages.h"
#include "FAT/FatImages.h"
#include "NTFS/NtfsDamage.h"
#include "NTFS/NtfsImage.h"
#include "NTFS/NtfsVolumeBytes.h"
#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/ProbeRecover.h"
#include "support/SleuthKitLive.h"
#include "support/RecoveryTally.h"
#include "support/TaggedFiles.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;
using TestSupport::Quote;
using TestSupport::RunCommand;
using TestSupport::RunOrFail;

namespace {

using NtfsImage::Bytes;
using NtfsImage::ReadAll;
using Volume = NtfsImage::VolumeBytes;

struct TaggedFile {
    uint32_t id;
    std::string path; // in the volume, with "/"
    uint64_t size;
    bool deleted = false;
    // Where a sound recovery puts it, besides its own path (a lost folder
    // path, "Unknown/..."); "#" stands for the file's record number.
    std::vector<std::string> otherPaths = {};
    // Written once the deleted files are removed: over the clusters they freed.
    bool later = false;
};

// A ".bmp" file is a picture the carving knows; any other holds tagged blocks only.
Bytes Content(const TaggedFile& file)
{
    if (file.path.ends_with(".bmp"))
        return FatTest::TaggedPicture(file.id, file.size);
    return TestSupport::TaggedFileBytes(file.id, file.size);
}

std::string BaseName(const std::string& path)
{
    return fs::path(path).filename().string();
}

// Each file counts once among exact, wrongFolder, carvedOnly and lost;
// foreign counts the outputs holding another file's bytes (or a file's own
// out of place, or a whole file under another file's name).
struct Figures {
    bool ran = true; // the reader exited 0
    size_t exact = 0, wrongFolder = 0, carvedOnly = 0, lost = 0, foreign = 0;
    std::set<uint32_t> exactIds, carvedIds;
    std::vector<std::string> foreignPaths;
    std::string Text() const
    {
        if (!ran)
            return "-";
        return std::to_string(exact) + " / " + std::to_string(wrongFolder) + " / " + std::to_string(carvedOnly) +
               " / " + std::to_string(lost) + " / " + std::to_string(foreign);
    }
};
constexpr const char* figureColumns = "exact by name / in a wrong folder / carved only / lost / with foreign bytes";

// Every regular file below folder, by its path relative to it (with "/").
std::map<std::string, Bytes> Tree(const std::string& folder)
{
    std::map<std::string, Bytes> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = ReadAll(entry.path());
    return files;
}

// Where a sound recovery puts a file: its own path and its other paths ("#"
// its record number); a peer's also in its folder of files whose folder is gone.
std::set<std::string> Paths(const TaggedFile& file, const std::map<uint32_t, uint64_t>& inodes, bool peer)
{
    std::set<std::string> paths{file.path};
    for (auto other : file.otherPaths) {
        const auto hash = other.find('#');
        if (hash != std::string::npos)
            other.replace(hash, 1, std::to_string(inodes.at(file.id)));
        paths.insert(other);
    }
    if (peer) {
        for (const auto& other : file.otherPaths)
            paths.insert("$OrphanFiles/" + other);
        paths.insert("$OrphanFiles/" + BaseName(file.path));
        paths.insert("$OrphanFiles/OrphanFile-" + std::to_string(inodes.at(file.id)));
    }
    return paths;
}

// The outputs under folder tallied against the files written. Exact by name:
// its bytes at one of its paths. In a wrong folder: its bytes under one of its
// names in a folder not its own. Carved only: its bytes under another name.
Figures Classify(const std::vector<TaggedFile>& files, const std::map<uint32_t, uint64_t>& inodes,
                 const std::string& folder, bool peer)
{
    std::vector<TestSupport::WrittenFile> written;
    for (const auto& file : files) {
        const auto bytes = Content(file);
        written.push_back({file.path, std::string(bytes.begin(), bytes.end())});
    }
    const auto tally = TestSupport::TallyOutputs(written, folder, "");
    Figures figures;
    figures.foreign = tally.foreign;
    figures.foreignPaths = tally.foreignPaths;
    std::map<std::string, uint32_t> nameOf; // a written name -> its file
    for (const auto& file : files)
        for (const auto& path : Paths(file, inodes, peer))
            nameOf[BaseName(path)] = file.id;
    for (const auto& file : files) {
        const auto paths = Paths(file, inodes, peer);
        std::set<std::string> names;
        for (const auto& path : paths)
            names.insert(BaseName(path));
        bool exact = false, wrongFolder = false, carved = false;
        const auto named = tally.namedAs.find(file.path);
        for (const auto& path : named == tally.namedAs.end() ? std::vector<std::string>{} : named->second) {
            const bool ownName = names.count(BaseName(path)) != 0;
            (paths.count(path) ? exact : ownName ? wrongFolder : carved) = true;
            // Whole under another written file's name: the names swapped.
            const auto other = nameOf.find(BaseName(path));
            if (!ownName && other != nameOf.end() && other->second != file.id) {
                ++figures.foreign;
                figures.foreignPaths.push_back(path);
            }
        }
        if (exact)
            figures.exactIds.insert(file.id);
        if (carved)
            figures.carvedIds.insert(file.id);
        figures.exact += exact;
        figures.wrongFolder += !exact && wrongFolder;
        figures.carvedOnly += !exact && !wrongFolder && carved;
        figures.lost += !exact && !wrongFolder && !carved;
    }
    return figures;
}

struct ScanOutput {
    std::vector<nlohmann::json> lines;           // the scan's lines, as printed
    std::map<std::string, nlohmann::json> files; // found files by path, with "/"
    std::map<std::string, Bytes> recovered;
    std::string folder; // where they were recovered
    size_t carved = 0;  // carved files listed
};

ScanOutput ScanAndRecover(const std::string& probe, const std::string& image, const std::string& work)
{
    ScanOutput result;
    const std::string lines = work + "/scan.jsonl";
    const std::string out = work + "/engine";
    fs::remove_all(out);
    const std::string environment = TestSupport::ImagesOnlyEnvironment(image);
    const int scanStatus =
        RunCommand(environment + Quote(probe) + " scan --disk 0 --volume 0 > " + Quote(lines) + " 2>/dev/null");
    int firstFailure = 0;
    std::ifstream in(lines);
    for (std::string text; std::getline(in, text);) {
        auto line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_discarded() && line.contains("path") && line["kind"] == "NtfsFile")
            result.files[NtfsImage::FoundPath(line["path"])] = line;
        result.carved += !line.is_discarded() && line.value("kind", "") == "CarvedFile";
        if (!line.is_discarded() && line.value("kind", "") == "ScanFailed" && firstFailure == 0)
            firstFailure = line.value("errorCode", -1);
        result.lines.push_back(std::move(line));
    }
    // The probe exits with the first failure's code.
    EXPECT_EQ(scanStatus, firstFailure) << "the scan's exit status";
    std::string answers;
    const int recoverStatus =
        RunCommand(environment + Quote(probe) + " recover --out " + Quote(out) + " < " + Quote(lines) + " 2>/dev/null",
                   &answers);
    TestSupport::ExpectRecoverAnswers(result.lines, recoverStatus, answers);
    result.recovered = Tree(out);
    result.folder = out;
    return result;
}

// tsk_recover -e into work/peer; whether it exited 0 (it does not where it
// cannot read the volume). Where what it opens the volume by is intact it must.
bool PeerRecover(const std::string& image, const std::string& out, bool canRead)
{
    fs::remove_all(out);
    std::string said;
    const bool read = RunCommand("tsk_recover -e " + Quote(image) + " " + Quote(out) + " 2>&1", &said) == 0;
    EXPECT_TRUE(read || !canRead) << "tsk_recover does not read the volume, its boot sector and first records intact:\n"
                                  << said;
    return read;
}

// A volume's files, written through ntfs-3g from tagged copies made here;
// then the deleted ones removed, and after (with $M the mount folder).
void MakeVolume(const std::string& image, const std::string& staging, const std::vector<TaggedFile>& files,
                const std::string& after)
{
    fs::create_directories(staging);
    std::string script, later;
    for (const auto& file : files) {
        const std::string copy = staging + "/" + std::to_string(file.id);
        NtfsImage::WriteAll(copy, Content(file));
        const std::string target = "\"$M/" + file.path + "\"";
        (file.later ? later : script) +=
            "mkdir -p \"$(dirname " + target + ")\"\ncp " + Quote(copy) + " " + target + "\n";
    }
    script += "sync\n";
    for (const auto& file : files)
        if (file.deleted)
            script += "rm \"$M/" + file.path + "\"\n";
    script += later + after;
    NtfsImage::Make(image, 16, "-Q", script);
}

// The record number fls gives each file (deleted ones from fls -d).
std::map<uint32_t, uint64_t> Inodes(const std::string& image, const std::vector<TaggedFile>& files)
{
    const auto live = NtfsImage::ListFiles(image);
    const auto deleted = NtfsImage::ListFiles(image, true);
    std::map<uint32_t, uint64_t> inodes;
    for (const auto& file : files) {
        const auto& listing = file.deleted ? deleted : live;
        inodes[file.id] = 0; // its record was reused: only its clusters are left
        for (const auto& path : file.otherPaths) {
            const auto orphan = listing.find("$OrphanFiles/" + path);
            if (orphan != listing.end())
                inodes[file.id] = orphan->second;
        }
        const auto found = listing.find(file.path);
        if (found != listing.end())
            inodes[file.id] = found->second;
    }
    return inodes;
}

struct Case {
    const char* name;
    std::vector<TaggedFile> files;
    std::string after;     // shell run once the files are written
    std::string remounted; // shell run after, in a second mount
    std::function<void(Volume&, const std::map<uint32_t, uint64_t>&)> damage;
    // The engine's own checks on what it listed.
    std::function<void(const ScanOutput&, const std::map<uint32_t, uint64_t>&)> check;
    // At most this many files whose record survives come back short or
    // without data: no check vouches for their bytes.
    size_t withoutData = 0;
    // Files whose record the damage leaves unreadable: their bytes, spared,
    // come back carved.
    std::set<uint32_t> carved = {};
    // Files tsk_recover gives back exact that the engine rightly does not:
    // the volume alone cannot show whose bytes they are.
    std::set<uint32_t> peerBlind = {};
    // Scanned as the one partition of an MBR disk (a volume whose boot sector
    // is gone is still where its entry puts it), not as the whole image.
    bool inPartition = false;
};

// Files over most of a 16 MiB volume: clusters numbered at a wrong cluster
// size land in other files.
std::vector<TaggedFile> SpreadFiles(uint32_t firstId)
{
    std::vector<TaggedFile> files = {{firstId, "d/a.bin", 20000}, {firstId + 1, "d/b.bin", 40000},
                                     {firstId + 2, "c.txt", 600}, {firstId + 3, "d/gone.bin", 30000, true}};
    for (uint32_t i = 0; i < 8; ++i)
        files.push_back({firstId + 4 + i, "big/" + std::to_string(i) + ".bin", 1u << 20});
    return files;
}

// Many small files: the $MFT grows well past the records mkntfs lays out.
std::vector<TaggedFile> ManyFiles(uint32_t firstId)
{
    std::vector<TaggedFile> files = {{firstId, "docs/big.bin", 40000}, {firstId + 1, "docs/gone.bin", 9000, true}};
    for (uint32_t i = 0; i < 120; ++i)
        files.push_back({firstId + 2 + i, "many/f" + std::to_string(i) + ".txt", 300});
    return files;
}

// A picture among enough long names that its folder's index needs a block of its own.
std::vector<TaggedFile> PictureInIndexedFolder(uint32_t firstId)
{
    std::vector<TaggedFile> files;
    for (uint32_t i = 0; i < 24; ++i)
        files.push_back({firstId + i, "trip/a rather long name for note number " + std::to_string(i) + ".txt", 300});
    files.push_back({firstId + 24, "trip/the picture.bmp", 5046});
    return files;
}

// Pictures amid many small files: their records, zeroed, leave a cluster of
// the $MFT that no record checks out in; their bytes are carved back.
std::vector<TaggedFile> PicturesAmidMany(uint32_t firstId)
{
    std::vector<TaggedFile> files;
    for (uint32_t i = 0; i < 60; ++i)
        files.push_back({firstId + i, "many/f" + std::to_string(i) + ".txt", 300});
    for (uint32_t i = 0; i < 7; ++i)
        files.push_back({firstId + 60 + i, "pics/p" + std::to_string(i) + ".bmp", 12000});
    for (uint32_t i = 0; i < 60; ++i)
        files.push_back({firstId + 67 + i, "more/g" + std::to_string(i) + ".txt", 300});
    return files;
}

// Record 0's run cut at the first cluster of the $MFT that holds pictures'
// records alone, and those records zeroed.
void MftCutAtZeroedPictures(Volume& v, const std::map<uint32_t, uint64_t>& inodes, uint32_t firstPicture)
{
    const uint64_t first = inodes.at(firstPicture);
    for (uint32_t i = 0; i < 7; ++i)
        ASSERT_EQ(inodes.at(firstPicture + i), first + i) << "the pictures' records follow one another";
    const uint64_t perCluster = v.clusterSize / Volume::recordSize;
    const uint64_t group = (first + perCluster - 1) / perCluster * perCluster;
    ASSERT_LE(group + perCluster, first + 7);
    NtfsImage::MftRunCut(v, group / perCluster, false);
    for (uint64_t record = group; record < group + perCluster; ++record)
        NtfsImage::RecordZeroed(v, record);
}

// Files listed with these data states (0 whole, 3 no data), by path.
std::function<void(const ScanOutput&, const std::map<uint32_t, uint64_t>&)> States(
    std::map<std::string, int> states)
{
    return [states](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
        for (const auto& [path, state] : states) {
            ASSERT_EQ(scan.files.count(path), 1u) << path;
            EXPECT_EQ(scan.files.at(path)["dataState"], state) << path;
        }
    };
}

// Clusters past every file, before the volume's end, that $Bitmap marks free
// (as blkstat reads the undamaged image) and nothing ever wrote.
uint64_t UnwrittenFreeClusters(const Volume& v, uint64_t count = 8)
{
    constexpr uint64_t first = 3500;
    for (uint64_t cluster = first; cluster < first + count; ++cluster) {
        std::string status;
        RunCommand("blkstat " + Quote(v.image) + " " + std::to_string(cluster), &status);
        EXPECT_NE(status.find("Not Allocated"), std::string::npos) << status;
    }
    const auto from = v.bytes.begin() + static_cast<std::ptrdiff_t>(first * v.clusterSize);
    EXPECT_TRUE(std::all_of(from, from + static_cast<std::ptrdiff_t>(count * v.clusterSize),
                            [](uint8_t b) { return b == 0; }))
        << "the free clusters hold zeros";
    return first;
}

// The check of two files whose runs overlap, the damaged one's first run in
// the other's clusters: it is listed without data (nothing comes before that
// run; "cut" would promise bytes its recovery cannot write), the other whole.
std::function<void(const ScanOutput&, const std::map<uint32_t, uint64_t>&)> NoDataBeside(std::string cut,
                                                                                         std::string whole)
{
    return [cut, whole](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
        ASSERT_EQ(scan.files.count(cut), 1u) << "listed, as damaged";
        EXPECT_EQ(scan.files.at(cut)["dataState"], 3);
        ASSERT_EQ(scan.files.count(whole), 1u);
        EXPECT_EQ(scan.files.at(whole)["dataState"], 0);
    };
}

// The first run of small.bin, whose clusters third.bin's first run follows,
// with a one-byte length field (checked: a fatal failure where not).
struct SmallBeforeThird {
    size_t runs = 0;
    uint64_t length = 0;
    uint64_t thirdLcn = 0;
    int offsetBytes = 0;
};

void ReadSmallBeforeThird(const Volume& v, uint64_t small, uint64_t third, SmallBeforeThird& run)
{
    uint64_t lcn = 0;
    std::tie(run.runs, lcn) = NtfsImage::FirstRun(v, small);
    run.thirdLcn = NtfsImage::FirstRun(v, third).second;
    const uint64_t header = v.Field(small, run.runs, 1);
    run.offsetBytes = static_cast<int>(header >> 4);
    run.length = v.Field(small, run.runs + 1, header & 0x0F);
    ASSERT_EQ(header & 0x0F, 1u) << "a one-byte length field";
    ASSERT_EQ(lcn + run.length, run.thirdLcn) << "third.bin follows small.bin";
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"$FILE_NAME gone (type byte damaged)",
         {{1, "docs/named.bin", 20000}, {2, "docs/other.bin", 9000}, {3, "docs/gone.bin", 12000, true,
          {"Unknown/MFT record #"}}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::FileNameGone(v, {inodes.at(1), inodes.at(3)});
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>& inodes) {
             ASSERT_EQ(scan.files.count("docs/named.bin"), 1u) << "named by its folder's index entry";
             EXPECT_EQ(scan.files.at("docs/named.bin")["deletedState"], 0);
             EXPECT_EQ(scan.files.at("docs/named.bin")["pathState"], 0);
             const std::string unknown = "Unknown/MFT record " + std::to_string(inodes.at(3));
             ASSERT_EQ(scan.files.count(unknown), 1u) << "deleted, so no index names it";
             EXPECT_EQ(scan.files.at(unknown)["deletedState"], 1);
         }},
        {"$FILE_NAME length past its value",
         {{4, "docs/a-long-file-name.bin", 20000}, {5, "docs/short.txt", 600}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             for (uint32_t id : {4u, 5u}) {
                 const size_t name = v.Attribute(inodes.at(id), 0x30);
                 v.PutInRecord(inodes.at(id), name + v.Field(inodes.at(id), name + 0x14, 2) + 0x40, 0xFF, 1);
             }
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             EXPECT_EQ(scan.files.count("docs/a-long-file-name.bin"), 1u);
             EXPECT_EQ(scan.files.count("docs/short.txt"), 1u);
         }},
        // Temp's record goes to Pictures after a remount (ntfs-3g then takes
        // the lowest free record): Temp's deleted files lost their folder.
        {"deleted folder's record reused by a new folder",
         {{10, "Temp/f1.bin", 9000, true}, {11, "Temp/f2.bin", 9000, true, {"f2.bin"}},
          {12, "Temp/f3.bin", 9000, true, {"f3.bin"}}, {13, "Temp/sub/x.bin", 5000, true, {"sub/x.bin"}}},
         "rm -rf \"$M/Temp\"\n",
         "mkdir \"$M/Pictures\" && head -c 3000 /dev/zero > \"$M/Pictures/own.bin\"\n",
         nullptr,
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             for (const auto& [path, line] : scan.files) {
                 if (path.rfind("Pictures/", 0) == 0) {
                     EXPECT_EQ(path, "Pictures/own.bin") << "no file of Temp under the folder that took its record";
                 }
             }
             for (const char* lost : {"f2.bin", "f3.bin", "sub/x.bin"}) {
                 ASSERT_EQ(scan.files.count(lost), 1u) << lost;
                 EXPECT_EQ(scan.files.at(lost)["pathState"], 1) << lost;
                 EXPECT_EQ(scan.files.at(lost)["deletedState"], 1) << lost;
             }
         }},
        {"record number field claims another record",
         {{20, "many/r1.txt", 600}, {21, "many/r2.txt", 600}, {22, "many/big.bin", 20000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             v.PutInRecord(inodes.at(20), 0x2C, inodes.at(21), 4);
             v.PutInRecord(inodes.at(22), 0x2C, inodes.at(21), 4);
         },
         nullptr},
        {"sectors per cluster 0xFF, backup boot sector intact",
         SpreadFiles(30),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) { v.Put(0x0D, 0xFF, 1); },
         nullptr},
        // The boot sector's sector count hit to a quarter: the volume would
        // end before most files' clusters. The backup at the volume's end,
        // alike but for the count and lying where its count puts it, gives it.
        {"boot sector's sector count hit lower, backup boot sector intact",
         SpreadFiles(40),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) {
             uint64_t count = 0;
             for (int i = 7; i >= 0; --i)
                 count = count << 8 | v.bytes.at(0x28 + i);
             ASSERT_EQ(count * 512, v.bytes.size() - 512) << "the backup lies past the counted sectors";
             v.Put(0x28, count / 4, 8);
         },
         nullptr},
        // The same with the backup gone: $Bitmap's length, the $MFT's and the
        // files' runs all reach past the count; the volume reaches as far as
        // its bitmap says, and the files there are listed with their data.
        {"boot sector's sector count hit lower, backup boot sector gone",
         SpreadFiles(730),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) {
             uint64_t count = 0;
             for (int i = 7; i >= 0; --i)
                 count = count << 8 | v.bytes.at(0x28 + i);
             v.Put(0x28, count / 4, 8);
             NtfsImage::BackupBootSectorZeroed(v);
         },
         nullptr},
        {"sectors per cluster 0xFF in both boot sectors",
         SpreadFiles(50),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) {
             v.Put(0x0D, 0xFF, 1);
             v.Put(v.bytes.size() - 512 + 0x0D, 0xFF, 1);
         },
         // No boot sector's geometry held its check: the copies of record 0
         // found raw place the volume, its $AttrDef, $UpCase, $Bitmap and
         // mirror bearing the cluster size out, and the records give their clusters.
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             for (const char* path : {"d/a.bin", "d/b.bin", "d/gone.bin", "big/7.bin"}) {
                 ASSERT_EQ(scan.files.count(path), 1u) << path;
                 EXPECT_EQ(scan.files.at(path)["dataState"], 0) << path;
             }
         }},
        {"sectors per cluster 0xFF in both boot sectors, record 0 and its mirror copy damaged",
         SpreadFiles(60),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) {
             NtfsImage::Record0Gone(v);
             v.Put(0x0D, 0xFF, 1);
             v.Put(v.bytes.size() - 512 + 0x0D, 0xFF, 1);
         },
         // No geometry held its check and no copy of record 0 places the
         // volume: the records found raw give their names; their clusters
         // only where the cluster size is worked out and checked; a value
         // resident in its record is where the record was found (c.txt).
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             for (const char* path : {"d/a.bin", "d/b.bin", "d/gone.bin", "big/7.bin"})
                 EXPECT_EQ(scan.files.count(path), 1u) << path;
         },
         11},
        {"run offset inside another live file's run",
         {{40, "big.bin", 65536}, {41, "small.bin", 20000}, {42, "third.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunInsideAnother(v, inodes.at(40), inodes.at(41));
         },
         NoDataBeside("small.bin", "big.bin"),
         1},
        // small.bin's run made longer than its allocated size, over the start
        // of third.bin written after it: the clusters past its size hold none
        // of its bytes, so both stay whole.
        {"run longer than its file's allocated size over the next live file",
         {{43, "big.bin", 65536}, {44, "small.bin", 20000}, {45, "third.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             SmallBeforeThird run;
             ReadSmallBeforeThird(v, inodes.at(44), inodes.at(45), run);
             if (!::testing::Test::HasFatalFailure())
                 v.PutInRecord(inodes.at(44), run.runs + 1, run.length + 3, 1);
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             for (const char* path : {"small.bin", "third.bin"}) {
                 ASSERT_EQ(scan.files.count(path), 1u) << path;
                 EXPECT_EQ(scan.files.at(path)["dataState"], 0) << path;
             }
         }},
        // small.bin's run moved to begin two clusters before third.bin and made
        // a cluster longer than its allocated size: the damaged record begins
        // first, but third.bin's agrees with its size and the bitmap and keeps
        // its clusters.
        {"run before the next live file, longer than its allocated size",
         {{50, "big.bin", 65536}, {51, "small.bin", 20000}, {52, "third.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             SmallBeforeThird run;
             ReadSmallBeforeThird(v, inodes.at(51), inodes.at(52), run);
             if (::testing::Test::HasFatalFailure())
                 return;
             v.PutInRecord(inodes.at(51), run.runs + 1, run.length + 1, 1);
             v.PutInRecord(inodes.at(51), run.runs + 2, run.thirdLcn - 2, run.offsetBytes);
         },
         NoDataBeside("small.bin", "third.bin"),
         1},
        // docs' record header gets another sequence number: its children's
        // references to it no longer agree, but its index still names them.
        // $Bitmap still marks the picture's clusters in use, yet no record in use holds them.
        {"picture's record zeroed, its clusters marked in use",
         {{1, "docs/keep.bin", 20000}, {2, "docs/lost picture.bmp", 30000}, {3, "docs/after.bin", 9000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) { NtfsImage::RecordZeroed(v, inodes.at(2)); },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             EXPECT_EQ(scan.files.count("docs/lost picture.bmp"), 0u);
         },
         0, {2}},
        // The picture's $DATA type byte flipped to zero: the file has no data
        // stream, so its record's lone typeless attribute is its data, guessed.
        {"picture's $DATA type zeroed",
         {{1, "docs/keep.bin", 20000}, {2, "docs/typeless picture.bmp", 30000}, {3, "docs/after.bin", 9000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) { NtfsImage::DataTypeZeroed(v, inodes.at(2)); },
         States({{"docs/keep.bin", 0}, {"docs/typeless picture.bmp", 1}}), 0, {2}},
        // The picture's $DATA type hit into $REPARSE_POINT's (0x80 to 0xC0),
        // and a high byte of its allocated size: the file has no data stream
        // and marks no reparse point, so that attribute is its data, guessed.
        // Its runs claim its clusters, so it is never left unlisted and uncarved.
        {"picture's $DATA type hit into $REPARSE_POINT's, its allocated size too",
         {{640, "docs/keep.bin", 20000}, {641, "trip/a picture taken on the trip number 30.bmp", 23862},
          {642, "trip/after.bin", 9000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t inode = inodes.at(641);
             const size_t data = v.Attribute(inode, 0x80);
             v.PutInRecord(inode, data, 0xC0, 1);
             v.PutInRecord(inode, data + 0x2E, 2, 1);
         },
         States({{"docs/keep.bin", 0}, {"trip/a picture taken on the trip number 30.bmp", 1},
                 {"trip/after.bin", 0}})},
        // $DATA's type hit into an index's (0x80 to 0xA0, or 0x90 for a
        // resident value): an index is always named, so an unnamed one in a
        // file's record is its data, guessed, and its clusters no folder's.
        {"picture's $DATA type hit into $INDEX_ALLOCATION's",
         {{650, "docs/keep.bin", 20000}, {651, "trip/indexed picture.bmp", 30000}, {652, "trip/after.bin", 9000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             v.PutInRecord(inodes.at(651), v.Attribute(inodes.at(651), 0x80), 0xA0, 1);
         },
         States({{"docs/keep.bin", 0}, {"trip/indexed picture.bmp", 1}, {"trip/after.bin", 0}})},
        {"small file's resident $DATA type hit into $INDEX_ROOT's",
         {{653, "docs/keep.bin", 20000}, {654, "docs/small.bin", 300}, {655, "docs/after.bin", 9000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const size_t data = v.Attribute(inodes.at(654), 0x80);
             ASSERT_EQ(v.Field(inodes.at(654), data + 8, 1), 0u) << "resident";
             v.PutInRecord(inodes.at(654), data, 0x90, 1);
         },
         States({{"docs/keep.bin", 0}, {"docs/small.bin", 1}, {"docs/after.bin", 0}})},
        // The picture's $STANDARD_INFORMATION type zeroed (one bit from $DATA's)
        // and a high byte of its $DATA's starting VCN hit: the attribute walk
        // stops at that $DATA, so the typeless attribute is not its data. Its
        // spared clusters, held by no file, come back carved.
        {"picture's $STANDARD_INFORMATION type zeroed, its $DATA's starting VCN hit",
         {{640, "docs/keep.bin", 20000}, {641, "trip/a picture taken on the trip number 30.bmp", 23862},
          {642, "trip/after.bin", 9000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t inode = inodes.at(641);
             const size_t si = v.Attribute(inode, 0x10);
             const size_t data = v.Attribute(inode, 0x80);
             v.PutInRecord(inode, si, 0x00, 1);
             v.PutInRecord(inode, data + 0x14, 0x40, 1);
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>& inodes) {
             States({{"docs/keep.bin", 0}, {"trip/after.bin", 0}})(scan, inodes);
             const auto picture = scan.files.find("trip/a picture taken on the trip number 30.bmp");
             EXPECT_TRUE(picture == scan.files.end() || picture->second.at("dataState") == 3)
                 << "its $STANDARD_INFORMATION's bytes are not its data";
         },
         0, {641}},
        // The same hit on a compressed file's $DATA: its bytes are decoded
        // through its record, which names no $DATA, so it is listed without data.
        {"compressed file's $DATA type hit into $REPARSE_POINT's",
         {{643, "docs/keep.bin", 20000}, {644, "docs/after.bin", 9000}},
         "python3 -c 'import os, sys; z = sys.argv[1] + \"/z\"; os.mkdir(z); "
         "a = int.from_bytes(os.getxattr(z, \"system.ntfs_attrib_be\"), \"big\"); "
         "os.setxattr(z, \"system.ntfs_attrib_be\", (a | 0x800).to_bytes(4, \"big\"))' \"$M\"\n"
         "cp \"$M/docs/keep.bin\" \"$M/z/packed.bin\"\n",
         "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) {
             const uint64_t inode = NtfsImage::ListFiles(v.image).at("z/packed.bin");
             const size_t data = v.Attribute(inode, 0x80);
             ASSERT_EQ(v.Field(inode, data + 0x0C, 2) & 1, 1u) << "compressed";
             v.PutInRecord(inode, data, 0xC0, 1);
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>& inodes) {
             States({{"docs/keep.bin", 0}, {"z/packed.bin", 3}})(scan, inodes);
             EXPECT_EQ(scan.recovered.count("z/packed.bin"), 0u);
         }},
        {"$Bitmap's record zeroed, live pictures",
         {{1, "docs/keep.bin", 20000}, {2, "pics/live picture.bmp", 30000}, {3, "pics/second.bmp", 12000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) { NtfsImage::RecordZeroed(v, 6); },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             EXPECT_EQ(scan.carved, 0u) << "carved from live files' clusters";
         }},
        // moved.bin's run moved onto gone.bin's clusters, which $Bitmap marks
        // free: a damaged run field, or a move whose bitmap update was lost
        // over gone.bin's bytes. Neither type opens one way, so nothing tells
        // whose bytes lie there: they are whole for neither.
        {"live file's run moved onto a deleted file's free clusters",
         {{80, "keep.bin", 20000}, {81, "gone.bin", 30000, true}, {82, "moved.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedOnto(v, inodes.at(82), inodes.at(81));
         },
         States({{"keep.bin", 0}, {"gone.bin", 3}, {"moved.bin", 3}}),
         2, {}, {81}},
        // The same, the live picture's bytes copied there: they open as a
        // picture of its size, not of the deleted one's, so they are its.
        {"live picture moved onto a deleted picture's free clusters",
         {{95, "keep.bin", 20000}, {96, "gone.bmp", 40000, true}, {97, "moved.bmp", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedOntoWithItsBytes(v, inodes.at(97), inodes.at(96));
         },
         States({{"keep.bin", 0}, {"gone.bmp", 3}, {"moved.bmp", 1}}),
         1},
        // Without its boot sectors the volume is placed by its records, and
        // its $Bitmap still tells a live run over a deleted file's free
        // clusters: whole for neither, as with them.
        {"boot sectors zeroed, live file's run moved onto a deleted file's free clusters",
         {{720, "keep.bin", 20000}, {721, "gone.bin", 30000, true}, {722, "moved.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedOnto(v, inodes.at(722), inodes.at(721));
             NtfsImage::BootSectorsZeroed(v);
         },
         States({{"keep.bin", 0}, {"gone.bin", 3}, {"moved.bin", 3}}),
         2, {}, {721}, true},
        // The volume's own boot sectors both hit: its records place it there too.
        {"sectors per cluster 0xFF in both boot sectors, live file's run moved onto a deleted file's free clusters",
         {{726, "keep.bin", 20000}, {727, "gone.bin", 30000, true}, {728, "moved.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedOnto(v, inodes.at(728), inodes.at(727));
             v.Put(0x0D, 0xFF, 1);
             v.Put(v.bytes.size() - 512 + 0x0D, 0xFF, 1);
         },
         States({{"keep.bin", 0}, {"gone.bin", 3}, {"moved.bin", 3}}),
         2, {}, {727}},
        // The same with one cluster of a small live file moved into the
        // middle of gone.bin's: gone.bin is never whole over the cluster the
        // live record claims, nor the live file over gone.bin's bytes.
        {"boot sectors zeroed, live file's run moved into a deleted file's free clusters",
         {{723, "keep.bin", 20000}, {724, "gone.bin", 30000, true}, {725, "small.bin", 3000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedTo(v, inodes.at(725), NtfsImage::FirstRun(v, inodes.at(724)).second + 3);
             NtfsImage::BootSectorsZeroed(v);
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>& inodes) {
             States({{"keep.bin", 0}})(scan, inodes);
             for (const char* path : {"gone.bin", "small.bin"}) {
                 ASSERT_EQ(scan.files.count(path), 1u) << path;
                 EXPECT_NE(scan.files.at(path)["dataState"], 0) << path;
             }
         },
         2, {}, {724}, true},
        // A live file's run moved onto another live file's first cluster, both
        // marked in use: the untouched record keeps its data, whole; only the
        // moved run is in doubt. Longer than the file it lands on, it reaches
        // over the next file too: one moved run explains both overlaps.
        {"live file's run moved onto another live file's first cluster, over the next file",
         {{700, "keep.bin", 20000}, {701, "mid.bin", 12000}, {702, "moved.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t keep = NtfsImage::FirstRun(v, inodes.at(700)).second;
             ASSERT_EQ(NtfsImage::FirstRun(v, inodes.at(701)).second, keep + 5) << "mid.bin follows keep.bin";
             NtfsImage::RunMovedOnto(v, inodes.at(702), inodes.at(700));
         },
         States({{"keep.bin", 0}, {"mid.bin", 0}, {"moved.bin", 3}}),
         1},
        // Shorter than the file it lands on: the clusters it left, marked in
        // use and held by no record, are as long as it; none is as long as
        // the file it landed on.
        {"live file's short run moved onto a longer live file's first cluster",
         {{703, "big.bin", 40000}, {704, "mid.bin", 9000}, {705, "small.bin", 9000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedOnto(v, inodes.at(705), inodes.at(703));
         },
         States({{"big.bin", 0}, {"mid.bin", 0}, {"small.bin", 3}}),
         1},
        // Pictures side by side: where the clusters cannot tell, what opens
        // there can: a picture stating the untouched one's size.
        {"live picture's run moved onto the live picture before it",
         {{706, "keep.bmp", 20000}, {707, "moved.bmp", 30000}, {708, "after.bin", 9000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedOnto(v, inodes.at(707), inodes.at(706));
         },
         States({{"keep.bmp", 0}, {"moved.bmp", 3}, {"after.bin", 0}}),
         1},
        // A flipped bit in a live file's run offset moves its run into clusters
        // $Bitmap marks free and nothing ever wrote: zeros are no file's bytes,
        // and a picture's never open so. It is listed without data, never
        // guessed over them.
        {"live picture's run moved into free, never written clusters",
         {{610, "keep.bin", 20000}, {611, "pics/moved.bmp", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedTo(v, inodes.at(611), UnwrittenFreeClusters(v));
         },
         States({{"keep.bin", 0}, {"pics/moved.bmp", 3}}),
         1},
        {"live file's run moved into free, never written clusters",
         {{612, "keep.bin", 20000}, {613, "moved.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             NtfsImage::RunMovedTo(v, inodes.at(613), UnwrittenFreeClusters(v));
         },
         States({{"keep.bin", 0}, {"moved.bin", 3}}),
         1},
        // A bitmap that marks nothing is no word against any live file.
        {"$Bitmap's clusters zeroed",
         {{83, "keep.bin", 20000}, {84, "gone.bin", 30000, true}, {85, "after.bin", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) { NtfsImage::BitmapZeroed(v); },
         States({{"keep.bin", 0}, {"gone.bin", 0}, {"after.bin", 0}})},
        // The records in use hold their clusters where $Bitmap calls them free:
        // the live pictures come back whole and none is carved again.
        {"$Bitmap's clusters zeroed, live pictures",
         {{86, "keep.bin", 20000}, {87, "pics/live picture.bmp", 30000}, {88, "pics/second.bmp", 12000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) { NtfsImage::BitmapZeroed(v); },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>& inodes) {
             States({{"pics/live picture.bmp", 0}, {"pics/second.bmp", 0}})(scan, inodes);
             EXPECT_EQ(scan.carved, 0u) << "carved from live files' clusters";
         }},
        // Record 0's runs stop halfway through the $MFT, its sizes do not: the
        // copy in $MFTMirr, or the records read on past the run, reach on.
        {"$MFT's run halved, $MFTMirr intact",
         ManyFiles(100),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) { NtfsImage::MftRunHalved(v, false); },
         nullptr},
        // Past the cut a cluster of zeroed records: reading on stops there, the mirror's runs reach on.
        {"$MFT's run cut before zeroed records, $MFTMirr intact",
         PicturesAmidMany(400),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) { MftCutAtZeroedPictures(v, inodes, 460); },
         nullptr,
         0, {460, 461, 462, 463, 464, 465, 466}},
        {"$MFT's run halved, in $MFTMirr too",
         ManyFiles(300),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) { NtfsImage::MftRunHalved(v, true); },
         nullptr},
        // One record's header damaged where nothing else depends on it: its
        // file is still whole under its path, as tsk_recover gives it.
        {"record's signature zeroed",
         {{70, "docs/a.bin", 9000}, {71, "docs/b.bin", 12000}, {72, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) { v.PutInRecord(inodes.at(71), 0, 0, 4); },
         States({{"docs/b.bin", 0}})},
        {"record's signature's first byte changed",
         {{73, "docs/a.bin", 9000}, {74, "docs/b.bin", 12000}, {75, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) { v.PutInRecord(inodes.at(74), 0, 0x06, 1); },
         States({{"docs/b.bin", 0}})},
        // "FIL\0" on a small file whose value lies in its record across the
        // first sector's end: the record is put back by its layout, and the
        // two bytes its update sequence saved from that end are its file's.
        {"resident file's record signature hit, its value across a sector end",
         {{676, "docs/a.bin", 9000}, {677, "docs/resident.txt", 600}, {678, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t inode = inodes.at(677);
             const size_t data = v.Attribute(inode, 0x80);
             ASSERT_EQ(v.Field(inode, data + 8, 1), 0u) << "resident";
             const size_t value = data + v.Field(inode, data + 0x14, 2);
             ASSERT_TRUE(value < 510 && value + 600 > 512) << "its value across the first sector's end";
             v.PutInRecord(inode, 3, 0, 1);
         },
         States({{"docs/resident.txt", 0}})},
        // The flags word hit into a folder's and reserved bits (0x0001 reads
        // 0x54bf): the record holds a file's data and no index, so it is still its file's.
        {"record's flags word hit into a folder's",
         {{900, "docs/a.bin", 9000}, {901, "docs/b.bin", 12000}, {902, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) { v.PutInRecord(inodes.at(901), 0x16, 0x54bf, 2); },
         States({{"docs/b.bin", 0}})},
        // Its signature and its number both hit ("NILE", a byte of the number
        // changed): the $MFT's runs still place it, its update sequence holds
        // and its name's folder is one the volume holds, so its file is
        // listed; two header fields hit leave its data guessed.
        {"record's signature and number hit",
         {{650, "trip/keep.bin", 9000}, {651, "trip/a picture taken on the trip number 10.bmp", 23862},
          {652, "after.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t inode = inodes.at(651);
             v.PutInRecord(inode, 0, 'N', 1);
             v.PutInRecord(inode, 0x2C, (inode & 0xFF) ^ 0xC0, 1);
         },
         States({{"trip/keep.bin", 0}, {"trip/a picture taken on the trip number 10.bmp", 1}, {"after.bin", 0}})},
        // The same two hits, and its name's folder reference turned to a
        // file's record: nothing left vouches for the slot, so it is not read
        // as a file; its bytes come back carved.
        {"record's signature and number hit, its folder reference a file's",
         {{656, "trip/keep.bin", 9000}, {657, "trip/folded.bmp", 23862}, {658, "after.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t inode = inodes.at(657);
             const size_t name = v.Attribute(inode, 0x30);
             v.PutInRecord(inode, name + v.Field(inode, name + 0x14, 2), inodes.at(656), 6);
             v.PutInRecord(inode, 0, 'N', 1);
             v.PutInRecord(inode, 0x2C, (inode & 0xFF) ^ 0xC0, 1);
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>& inodes) {
             States({{"trip/keep.bin", 0}, {"after.bin", 0}})(scan, inodes);
             for (const auto& [path, line] : scan.files)
                 EXPECT_EQ(path.find("folded"), std::string::npos) << path;
         },
         0, {657}},
        // The update sequence's count hit (3 reads 1): every sector still ends
        // in the sequence number, so the record's size gives the count.
        {"record's update sequence count hit",
         {{670, "trip/keep.bin", 9000}, {671, "trip/counted.bmp", 23862}, {672, "after.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) { v.PutInRecord(inodes.at(671), 6, 1, 2); },
         States({{"trip/keep.bin", 0}, {"trip/counted.bmp", 0}, {"after.bin", 0}})},
        // NTFS's own mark of a record it found torn, the rest of its header
        // passing: its file is listed, as tsk_recover reads it, but what a torn
        // record holds is doubtful, so its data is guessed, never whole.
        {"record marked BAAD",
         {{653, "trip/keep.bin", 9000}, {654, "trip/marked.bmp", 23862}, {655, "after.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             v.PutInRecord(inodes.at(654), 0, 0x44414142, 4);
         },
         States({{"trip/keep.bin", 0}, {"trip/marked.bmp", 1}, {"after.bin", 0}})},
        // An extension record never holds $STANDARD_INFORMATION: the record is its own file's.
        {"record's base reference set",
         {{76, "docs/a.bin", 9000}, {77, "docs/b.bin", 12000}, {78, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             v.PutInRecord(inodes.at(77), 0x20, 0x62d7796d11ull, 8);
         },
         States({{"docs/b.bin", 0}})},
        // The base reference sent past the $MFT, to a free record, or to the
        // record itself, and $STANDARD_INFORMATION's type hit as well: no
        // record of this $MFT can be its base, so the record is its own file's.
        {"record's base reference and $STANDARD_INFORMATION's type damaged",
         {{630, "docs/a.bin", 9000}, {631, "root picture.bmp", 7350}, {632, "docs/free base.bin", 12000},
          {633, "docs/own base.bmp", 7158}, {634, "docs/gone.bin", 5000, true}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             ASSERT_NE(inodes.at(634), 0u) << "the deleted file's record is left free";
             const auto hit = [&](uint32_t id, uint64_t base) {
                 const uint64_t inode = inodes.at(id);
                 v.PutInRecord(inode, 0x20, base, 8);
                 v.PutInRecord(inode, v.Attribute(inode, 0x10), 0x00400010, 4);
             };
             hit(631, 0x08040000);
             hit(632, inodes.at(634));
             hit(633, inodes.at(633));
         },
         States({{"docs/a.bin", 0}, {"root picture.bmp", 0}, {"docs/free base.bin", 0}, {"docs/own base.bmp", 0}})},
        // The same with $STANDARD_INFORMATION's type hit into a defined type
        // ($FILE_NAME, a security descriptor, an index root) whose value it
        // cannot be.
        {"record's base reference and $STANDARD_INFORMATION's type hit into a defined one",
         {{660, "docs/a.bin", 9000}, {661, "docs/named.bmp", 7350}, {662, "docs/secured.bin", 12000},
          {663, "docs/indexed.bmp", 7158}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const auto hit = [&](uint32_t id, uint32_t type) {
                 const uint64_t inode = inodes.at(id);
                 v.PutInRecord(inode, 0x20, 0x08040000, 8);
                 v.PutInRecord(inode, v.Attribute(inode, 0x10), type, 4);
             };
             hit(661, 0x30);
             hit(662, 0x50);
             hit(663, 0x90);
         },
         States({{"docs/a.bin", 0}, {"docs/named.bmp", 0}, {"docs/secured.bin", 0}, {"docs/indexed.bmp", 0}})},
        // A zeroed size below the valid data length: the valid length sizes the
        // data, guessed; the size alone would list nothing of it, whole.
        {"$DATA's size zeroed, its valid data length left",
         {{50, "docs/a.bin", 9000}, {51, "docs/sized.bmp", 11382}, {52, "docs/gone.bin", 7000, true},
          {53, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             for (uint32_t id : {51u, 52u})
                 v.PutInRecord(inodes.at(id), v.Attribute(inodes.at(id), 0x80) + 0x30, 0, 8);
         },
         States({{"docs/a.bin", 0}, {"docs/sized.bmp", 1}, {"docs/gone.bin", 1}})},
        // The picture's valid data length hit past its size, its allocated
        // size too: the picture's header states the size, so the valid length
        // is the damaged field, and the cluster tail past the size no byte of it.
        {"picture's valid data length hit past its size",
         {{664, "docs/a.bin", 9000}, {665, "docs/overvalid.bmp", 18294}, {666, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const size_t data = v.Attribute(inodes.at(665), 0x80);
             ASSERT_EQ(v.Field(inodes.at(665), data + 0x38, 8), 18294u) << "written whole";
             ASSERT_EQ(v.Field(inodes.at(665), data + 0x28, 8), 20480u);
             v.PutInRecord(inodes.at(665), data + 0x38, 20342, 8);
             v.PutInRecord(inodes.at(665), data + 0x28, 0x45000, 8);
         },
         States({{"docs/a.bin", 0}, {"docs/overvalid.bmp", 1}, {"c.bin", 0}})},
        // The picture's size hit past its allocated size, its valid data
        // length lower: neither field holds, so the picture is sized by its
        // header, guessed, its clusters' bytes read past the valid length.
        {"picture's size hit past its allocation, its valid data length lower",
         {{667, "docs/a.bin", 9000}, {668, "docs/oversize.bmp", 39990}, {669, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const size_t data = v.Attribute(inodes.at(668), 0x80);
             ASSERT_EQ(v.Field(inodes.at(668), data + 0x30, 8), 39990u);
             ASSERT_EQ(v.Field(inodes.at(668), data + 0x28, 8), 40960u);
             v.PutInRecord(inodes.at(668), data + 0x30, 39990 + 0x08000000, 8);
             v.PutInRecord(inodes.at(668), data + 0x38, 39990 - 2048, 8);
         },
         States({{"docs/a.bin", 0}, {"docs/oversize.bmp", 1}, {"c.bin", 0}})},
        // A zeroed valid data length while the clusters past it hold the
        // picture: the field is damaged, the clusters' bytes come back, guessed.
        {"$DATA's valid data length zeroed, its clusters written",
         {{90, "docs/a.bin", 9000}, {91, "docs/valid.bmp", 19638}, {92, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const size_t valid = v.Attribute(inodes.at(91), 0x80) + 0x38;
             ASSERT_EQ(v.Field(inodes.at(91), valid, 8), 19638u) << "written whole";
             v.PutInRecord(inodes.at(91), valid, 0, 8);
         },
         States({{"docs/a.bin", 0}, {"docs/valid.bmp", 1}, {"c.bin", 0}})},
        // The end marker after the last run becomes a header of no length
        // bytes: the runs before already hold the attribute's VCNs.
        {"$DATA's run list end marker damaged",
         {{54, "docs/a.bin", 9000}, {55, "docs/one run.bmp", 7350}, {56, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t inode = inodes.at(55);
             const size_t run = NtfsImage::FirstRun(v, inode).first;
             const uint64_t header = v.Field(inode, run, 1);
             const size_t end = run + 1 + (header & 0x0F) + (header >> 4);
             ASSERT_EQ(v.Field(inode, end, 1), 0u) << "one run, then the end marker";
             v.PutInRecord(inode, end, 0x10, 1);
         },
         States({{"docs/one run.bmp", 0}})},
        // A file in the root with no name of its own: the root's index names it.
        {"$FILE_NAME gone in the root folder",
         {{57, "docs/a.bin", 9000}, {58, "root picture.bmp", 7350}, {59, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) { NtfsImage::FileNameGone(v, {inodes.at(58)}); },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             ASSERT_EQ(scan.files.count("root picture.bmp"), 1u) << "named by the root's index entry";
             EXPECT_EQ(scan.files.at("root picture.bmp")["pathState"], 0);
             EXPECT_EQ(scan.files.at("root picture.bmp")["dataState"], 0);
         }},
        // The name's length byte and name space damaged: the name it gives is
        // cut short; the folder's index entry holds it whole.
        {"$FILE_NAME's length and name space damaged",
         {{60, "docs/a.bin", 9000}, {61, "docs/a picture taken on the trip.bmp", 7158}, {62, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t inode = inodes.at(61);
             const size_t name = v.Attribute(inode, 0x30);
             v.PutInRecord(inode, name + v.Field(inode, name + 0x14, 2) + 0x40, 0xE512, 2);
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             ASSERT_EQ(scan.files.count("docs/a picture taken on the trip.bmp"), 1u) << "named by its index entry";
             EXPECT_EQ(scan.files.at("docs/a picture taken on the trip.bmp")["pathState"], 0);
             EXPECT_EQ(scan.files.count("docs/a picture tak"), 0u) << "not under the cut name";
         }},
        // A name's parent reference zeroed, sent past the $MFT, or pointed at a
        // file's record: the folder's index, which still names the file, places it.
        {"$FILE_NAME's parent reference damaged",
         {{100, "docs/a.bin", 9000}, {101, "docs/zeroed parent.bin", 12000},
          {102, "docs/parent past the end.bin", 7000}, {103, "docs/parent a file.bmp", 7350}, {104, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const auto parent = [&](uint32_t id, uint64_t reference) {
                 const uint64_t inode = inodes.at(id);
                 const size_t name = v.Attribute(inode, 0x30);
                 v.PutInRecord(inode, name + v.Field(inode, name + 0x14, 2), reference, 8);
             };
             const uint64_t file = inodes.at(104);
             parent(101, 0);
             parent(102, 0x0001000000FFFFF0ull);
             parent(103, v.Field(file, 0x10, 2) << 48 | file);
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             for (const char* path :
                  {"docs/zeroed parent.bin", "docs/parent past the end.bin", "docs/parent a file.bmp"}) {
                 ASSERT_EQ(scan.files.count(path), 1u) << path << ": placed by its folder's index entry";
                 EXPECT_EQ(scan.files.at(path)["pathState"], 0) << path;
                 EXPECT_EQ(scan.files.at(path)["dataState"], 0) << path;
             }
         }},
        // The first run's header loses its offset field (0x21 to 0x01): the run
        // reads as a hole, in data flagged neither sparse nor compressed.
        {"$DATA's first run header without its offset field",
         {{105, "docs/a.bin", 9000}, {106, "docs/holed.bin", 12000}, {107, "c.bin", 5000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t inode = inodes.at(106);
             const size_t data = v.Attribute(inode, 0x80);
             ASSERT_EQ(v.Field(inode, data + 0x0C, 2), 0u) << "neither sparse nor compressed";
             const size_t run = NtfsImage::FirstRun(v, inode).first;
             ASSERT_NE(v.Field(inode, run, 1) >> 4, 0u);
             v.PutInRecord(inode, run, v.Field(inode, run, 1) & 0x0F, 1);
         },
         States({{"docs/a.bin", 0}, {"docs/holed.bin", 3}}), 1},
        {"folder record's sequence number changed",
         {{46, "docs/one.bin", 9000}, {47, "docs/two.txt", 700}, {48, "docs/sub/three.bin", 12000},
          {49, "docs/gone.bin", 5000, true, {"gone.bin"}}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>&) {
             const uint64_t docs = NtfsImage::ListFiles(v.image).at("docs");
             v.PutInRecord(docs, 0x10, v.Field(docs, 0x10, 2) + 1, 2);
         },
         [](const ScanOutput& scan, const std::map<uint32_t, uint64_t>&) {
             for (const char* path : {"docs/one.bin", "docs/two.txt", "docs/sub/three.bin"}) {
                 ASSERT_EQ(scan.files.count(path), 1u) << path;
                 EXPECT_EQ(scan.files.at(path)["pathState"], 0) << path;
                 EXPECT_EQ(scan.files.at(path)["deletedState"], 0) << path;
             }
         }},
        // The picture's first run offset hit: it now points at its folder's
        // index block, which no file's data may share. The picture is listed
        // without data, never whole with the index's bytes.
        {"picture's run offset moved onto its folder's index block",
         PictureInIndexedFolder(910),
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             const uint64_t trip = NtfsImage::ListFiles(v.image).at("trip");
             const size_t index = v.Attribute(trip, 0xA0);
             const size_t indexRuns = index + v.Field(trip, index + 0x20, 2);
             const uint64_t indexHeader = v.Field(trip, indexRuns, 1);
             const uint64_t indexLcn = v.Field(trip, indexRuns + 1 + (indexHeader & 0x0F), static_cast<int>(indexHeader >> 4));
             const uint64_t picture = inodes.at(934);
             const size_t runs = NtfsImage::FirstRun(v, picture).first;
             const uint64_t header = v.Field(picture, runs, 1);
             const int offsetBytes = static_cast<int>(header >> 4);
             ASSERT_LT(indexLcn, uint64_t{1} << (8 * offsetBytes - 1)) << "the index's cluster fits the field";
             v.PutInRecord(picture, runs + 1 + (header & 0x0F), indexLcn, offsetBytes);
         },
         States({{"trip/the picture.bmp", 3}}), 1},
        // The picture's first run moved a cluster back, into the file written
        // before it: the run is damaged and claims nothing, so the picture's own
        // clusters, which no other record holds, come back carved.
        {"picture's run offset moved a cluster back into the file before it",
         {{920, "docs/before.bin", 20000}, {921, "docs/after picture.bmp", 30000}},
         "", "",
         [](Volume& v, const std::map<uint32_t, uint64_t>& inodes) {
             SmallBeforeThird run;
             ReadSmallBeforeThird(v, inodes.at(920), inodes.at(921), run);
             if (::testing::Test::HasFatalFailure())
                 return;
             const uint64_t picture = inodes.at(921);
             const size_t runs = NtfsImage::FirstRun(v, picture).first;
             const uint64_t header = v.Field(picture, runs, 1);
             v.PutInRecord(picture, runs + 1 + (header & 0x0F), run.thirdLcn - 1, static_cast<int>(header >> 4));
         },
         NoDataBeside("docs/after picture.bmp", "docs/before.bin"),
         0, {921}},
    };
    return cases;
}

// A file not given back whole: listed at one of its paths, cut or without
// data, and what was written of it (if anything) its own beginning.
void ExpectListedShort(const ScanOutput& scan, const std::set<std::string>& paths, const Bytes& own)
{
    const auto listed = std::find_if(paths.begin(), paths.end(), [&](const std::string& p) { return scan.files.count(p); });
    ASSERT_NE(listed, paths.end()) << "not listed at any of its paths";
    const int state = scan.files.at(*listed)["dataState"];
    EXPECT_TRUE(state == 2 || state == 3) << *listed << " is listed with data state " << state;
    const auto written = scan.recovered.find(*listed);
    if (written != scan.recovered.end()) {
        const Bytes& bytes = written->second;
        EXPECT_TRUE(bytes.size() < own.size() && std::equal(bytes.begin(), bytes.end(), own.begin()))
            << *listed << ": " << bytes.size() << " bytes written, not its own beginning";
    }
}

class NtfsDamagedRecords : public ::testing::TestWithParam<size_t> {};

TEST_P(NtfsDamagedRecords, EveryFileUnderItsOwnNameOrNotAtAll)
{
    const std::string missing = NtfsImage::MissingTools();
    if (!missing.empty())
        SKIP_FOR_MISSING(missing);
    REQUIRE_TOOL("tsk_recover");
    const Case& c = Cases().at(GetParam());
    SCOPED_TRACE(c.name);
    const char* figuresProbe = std::getenv("VELMORA_FIGURES_PROBE");
    const std::string probe = figuresProbe ? figuresProbe : TestSupport::ProbePath();

    TestSupport::TempDir dir;
    const std::string image = dir / "volume.img";
    MakeVolume(image, dir / "staging", c.files, c.after);
    if (!c.remounted.empty())
        NtfsImage::RunMounted(image, c.remounted);
    if (HasFatalFailure())
        return;
    const auto inodes = Inodes(image, c.files);
    Volume volume(image);
    const Bytes undamaged = volume.bytes;
    if (c.damage)
        c.damage(volume, inodes);
    if (HasFatalFailure())
        return;
    volume.Save();
    // The live files as fls and istat place them before the damage (which moves no file's bytes).
    const std::string twin = dir / "undamaged.img";
    NtfsImage::WriteAll(twin, undamaged);
    const auto knownLive = TestSupport::LiveFilesBySleuthKit(twin);
    // The Sleuth Kit opens a volume by its boot sector and the $MFT's first records.
    const auto same = [&](uint64_t at, uint64_t length) {
        return std::equal(undamaged.begin() + at, undamaged.begin() + at + length, volume.bytes.begin() + at);
    };
    const uint64_t cluster = static_cast<uint64_t>(undamaged[11] | undamaged[12] << 8) * undamaged[13];
    uint64_t mftLcn = 0;
    for (int i = 7; i >= 0; --i)
        mftLcn = mftLcn << 8 | undamaged[0x30 + i];
    const bool peerCanRead = same(0, 512) && same(mftLcn * cluster, 16 * 1024);

    std::string scanned = image;
    if (c.inPartition) {
        scanned = dir / "disk.img";
        FatTest::PlaceInMbrDisk(image, scanned, 1024 * 1024, "7");
    }
    const auto scan = ScanAndRecover(probe, scanned, dir.Path().string());
    const Figures engine = Classify(c.files, inodes, scan.folder, false);
    const std::string peerFolder = dir / "peer";
    const bool peerRead = PeerRecover(image, peerFolder, peerCanRead);
    Figures peer = Classify(c.files, inodes, peerFolder, true);
    peer.ran = peerRead;
    std::printf("FIGURES (%s) | %s | %zu files | engine %s | tsk_recover %s |\n", figureColumns, c.name,
                c.files.size(), engine.Text().c_str(), peer.Text().c_str());

    EXPECT_EQ(engine.foreign, 0u) << "holding another file's bytes: " << ::testing::PrintToString(engine.foreignPaths);
    EXPECT_EQ(engine.wrongFolder, 0u);
    // No listed file holds a live file's bytes, as listed or as fls and istat read the volume.
    std::string faults;
    for (const auto& fault : TestSupport::OwnershipFaults(scan.lines, knownLive))
        faults += fault + "\n";
    EXPECT_TRUE(faults.empty()) << "files over live bytes:\n" << faults;
    if (c.check)
        c.check(scan, inodes);
    // Each file comes back exact at its path; else, where its record
    // survives, it is listed cut or without data and gives its own beginning
    // at most; and what tsk_recover gives back exact by name, the engine does too.
    size_t recoverable = 0;
    for (const auto& file : c.files) {
        SCOPED_TRACE(file.path);
        if (c.carved.count(file.id)) {
            EXPECT_TRUE(engine.exactIds.count(file.id) || engine.carvedIds.count(file.id)) << "its bytes are not carved";
            continue;
        }
        recoverable += inodes.at(file.id) != 0;
        if (engine.exactIds.count(file.id))
            continue;
        EXPECT_FALSE(peer.ran && peer.exactIds.count(file.id) && !c.peerBlind.count(file.id))
            << "tsk_recover gives it back exact, the engine not";
        if (inodes.at(file.id) != 0)
            ExpectListedShort(scan, Paths(file, inodes, false), Content(file));
    }
    EXPECT_GE(engine.exact, recoverable - c.withoutData);
}

INSTANTIATE_TEST_SUITE_P(Cases, NtfsDamagedRecords, ::testing::Range<size_t>(0, Cases().size()));

// A disk image that ends inside a volume's $MFT, past its files' records (an
// image cut short): the files are found by their records, their data lies past
// the end. Each is listed without data, none listed cut with nothing to write
// (its recovery would fail), none whole.
TEST(NtfsDamagedRecordsTruncated, FilesPastTheImagesEndAreListedWithoutData)
{
    REQUIRE_NTFS_TOOLS();
    TestSupport::TempDir dir;
    const std::string image = dir / "volume.img";
    const std::vector<TaggedFile> files = {{80, "one.bin", 20000}, {81, "two.bin", 60000}, {82, "three.bin", 9000}};
    MakeVolume(image, dir / "staging", files, "");
    ASSERT_FALSE(HasFatalFailure());
    const auto inodes = Inodes(image, files);
    const Volume volume(image);
    uint64_t recordsEnd = 0, dataStart = UINT64_MAX;
    for (const auto& file : files) {
        const uint64_t inode = inodes.at(file.id);
        recordsEnd = std::max(recordsEnd, volume.Record(inode) + Volume::recordSize);
        dataStart = std::min(dataStart, NtfsImage::FirstRun(volume, inode).second * volume.clusterSize);
    }
    ASSERT_LT(recordsEnd, dataStart) << "the files' records lie before their data";
    constexpr uint64_t volumeStart = 1024 * 1024;
    const std::string disk = dir / "disk.img";
    FatTest::PlaceInMbrDisk(image, disk, volumeStart, "7");
    fs::resize_file(disk, volumeStart + recordsEnd);

    const auto scan = ScanAndRecover(TestSupport::ProbePath(), disk, dir.Path().string());
    for (const auto& [path, line] : scan.files) {
        const int state = line["dataState"];
        const auto written = scan.recovered.find(path);
        if (state == 2) {
            EXPECT_TRUE(written != scan.recovered.end() && !written->second.empty())
                << path << " is listed cut, yet nothing of it is written";
        }
    }
    for (const auto& file : files) {
        ASSERT_EQ(scan.files.count(file.path), 1u) << file.path << ": its record is in the image";
        EXPECT_EQ(scan.files.at(file.path)["dataState"], 3) << file.path;
        EXPECT_EQ(scan.recovered.count(file.path), 0u) << file.path;
    }
}

// A live file moved with its bytes onto free clusters no record claims (its
// $Bitmap update lost): nothing contradicts it but the bitmap, so it keeps
// them, guessed, never whole. (Free clusters that hold only zeros hold none
// of its bytes: the table's rows over never written clusters.)
TEST(NtfsDamagedRecordsFree, RunOnUnclaimedFreeClustersIsGuessed)
{
    REQUIRE_NTFS_TOOLS();
    REQUIRE_TOOL("blkstat");
    TestSupport::TempDir dir;
    const std::string image = dir / "volume.img";
    const std::vector<TaggedFile> files = {{90, "keep.bin", 20000}, {91, "moved.bin", 30000}};
    MakeVolume(image, dir / "staging", files, "");
    ASSERT_FALSE(HasFatalFailure());
    const auto inodes = Inodes(image, files);
    Volume volume(image);
    const uint64_t freeCluster = UnwrittenFreeClusters(volume);
    ASSERT_FALSE(HasFailure());
    const uint64_t lcn = NtfsImage::FirstRun(volume, inodes.at(91)).second;
    const uint64_t length = (files[1].size + volume.clusterSize - 1) / volume.clusterSize * volume.clusterSize;
    std::copy_n(volume.bytes.begin() + static_cast<std::ptrdiff_t>(lcn * volume.clusterSize), length,
                volume.bytes.begin() + static_cast<std::ptrdiff_t>(freeCluster * volume.clusterSize));
    NtfsImage::RunMovedTo(volume, inodes.at(91), freeCluster);
    ASSERT_FALSE(HasFatalFailure());
    volume.Save();

    const auto scan = ScanAndRecover(TestSupport::ProbePath(), image, dir.Path().string());
    ASSERT_EQ(scan.files.count("moved.bin"), 1u);
    EXPECT_EQ(scan.files.at("moved.bin")["dataState"], 1);
    EXPECT_EQ(scan.recovered.count("moved.bin"), 1u);
    if (scan.recovered.count("moved.bin")) {
        EXPECT_TRUE(scan.recovered.at("moved.bin") == Content(files[1])) << "its bytes, where they were moved";
    }
    ASSERT_EQ(scan.files.count("keep.bin"), 1u);
    EXPECT_EQ(scan.files.at("keep.bin")["dataState"], 0);
    EXPECT_EQ(Classify(files, inodes, scan.folder, false).foreign, 0u);
}

}
