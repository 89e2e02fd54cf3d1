// FAT32 cards formatted again by mkfs.fat with other sizes or cluster sizes:
// the old data area moves, keeps its place, or changes its clusters. Files
// written before with mtools (tagged block by block, and real pictures)
// against what the scan lists and recovers. Asserted: no recovered file holds
// another file's bytes; where the old layout survives, every surviving file in
// a folder (the root's cluster is written over) comes back byte-exact by name;
// a file back by name keeps its name and a folder it was in. photorec and
// tsk_recover run on the same image: every file either gets back, we get back
// at least as well (at its path, path lost, or carved). exFAT written over
// camera cards: old photos come back by name where their entry survives,
// carved where only their bytes do, and the new files as fls/icat read them.
#include "FAT/EngineChecks.h"
#include "FAT/FatImages.h"
#include "support/ProbeOutput.h"
#include "support/RecoveryTally.h"
#include "support/TaggedFiles.h"
#include "support/TempDir.h"
#include "support/WholeFile.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

using TestSupport::Quote;
using TestSupport::RunOrFail;
namespace fs = std::filesystem;

namespace {

struct Case {
    std::string name;
    uint64_t imageMiB;
    uint64_t firstKiB; // the first format's size; the second covers the whole image
    int firstSectorsPerCluster;
    int secondSectorsPerCluster;
    uint64_t leadBlocks; // a root file written before the folders, so the new structures spare their starts
    bool layoutSurvives; // folder starts survive: every surviving file comes back by name
    std::string damagedDot = {}; // a folder whose "." is made to name the cluster before its own
    uint32_t smallPhotos = 0; // JPEGs of a cluster or so in DCIM/100CAM; DCIM made before the lead file
};

std::string Leaf(const std::string& path)
{
    return path.substr(path.find_last_of("/\\") + 1);
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The file's path under its 8.3 alias, as mtools wrote it ("Music/HOLIDA~1.BIN").
std::string ShortAliasPath(const std::string& image, const std::string& path)
{
    std::string alias = RunOrFail("mshortname -i " + Quote(image) + " " + Quote("::" + path));
    alias.erase(alias.find_last_not_of("\r\n") + 1);
    const std::string leaf = alias.substr(alias.find_last_of('/') + 1);
    return Folder(path).empty() ? leaf : Folder(path) + "/" + leaf;
}

// Whether a found path's leaf is the file's own name or its own alias.
bool OwnName(const std::string& found, const TestSupport::WrittenFile& file)
{
    if (TestSupport::LeafNames(Leaf(found), Leaf(file.path), file.deleted))
        return true;
    return std::any_of(file.alsoAt.begin(), file.alsoAt.end(), [&](const std::string& alias) {
        return TestSupport::LeafNames(Leaf(found), Leaf(alias), file.deleted);
    });
}

std::vector<uint8_t> Picture(const TestSupport::TempDir& dir, const std::string& name, int width)
{
    const std::string path = dir / name;
    RunOrFail("convert rose: -resize " + std::to_string(width) + "x " + Quote(path));
    return TestSupport::WholeFile<std::vector<uint8_t>>(path);
}

uint64_t LE(const std::string& bytes, size_t at, size_t width)
{
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Where the image's current format puts a folder's first cluster, from mshowfat's chain.
uint64_t FolderStart(const std::string& image, const std::string& folder)
{
    const std::string chain = RunOrFail("mshowfat -i " + Quote(image) + " " + Quote("::" + folder));
    const size_t open = chain.find('<');
    EXPECT_NE(open, std::string::npos) << chain;
    const uint64_t cluster = std::stoull(chain.substr(open + 1));
    std::string boot(512, '\0');
    std::ifstream(image, std::ios::binary).read(boot.data(), 512);
    const uint64_t sector = LE(boot, 11, 2);
    const uint64_t dataStart = (LE(boot, 14, 2) + LE(boot, 16, 1) * LE(boot, 36, 4)) * sector;
    return dataStart + (cluster - 2) * LE(boot, 13, 1) * sector;
}

// The folder's "." names the cluster before its own: one damaged field.
void LowerDotCluster(const std::string& image, uint64_t at)
{
    std::fstream io(image, std::ios::binary | std::ios::in | std::ios::out);
    std::string dot(32, '\0');
    io.seekg(static_cast<std::streamoff>(at));
    io.read(dot.data(), 32);
    ASSERT_EQ(dot.substr(0, 11), ".          ") << "no folder start at " << at;
    const uint64_t cluster = (LE(dot, 20, 2) << 16 | LE(dot, 26, 2)) - 1;
    for (size_t i = 0; i < 2; ++i) {
        dot[20 + i] = static_cast<char>(cluster >> (16 + 8 * i));
        dot[26 + i] = static_cast<char>(cluster >> (8 * i));
    }
    io.seekp(static_cast<std::streamoff>(at));
    io.write(dot.data(), 32);
}

struct Card {
    std::vector<TestSupport::WrittenFile> files;
};

// Four folders (one nested), tagged files with long and 8.3 names, two
// pictures; every fourth file deleted; then the second format.
Card WriteCard(const TestSupport::TempDir& dir, const std::string& image, const Case& c)
{
    RunOrFail("truncate -s " + std::to_string(c.imageMiB) + "M " + Quote(image) + " && mkfs.fat -F 32 -s " +
              std::to_string(c.firstSectorsPerCluster) + " " + Quote(image) + " " + std::to_string(c.firstKiB) +
              " >/dev/null 2>&1");
    Card card;
    const auto add = [&](const std::string& path, const std::vector<uint8_t>& bytes) {
        const std::string local = dir / ("src/" + path);
        fs::create_directories(fs::path(local).parent_path());
        std::ofstream(local, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        card.files.push_back({path, std::string(bytes.begin(), bytes.end())});
    };
    // A camera makes DCIM when the card is formatted, its photo folder later.
    if (c.smallPhotos)
        RunOrFail("mmd -i " + Quote(image) + " ::DCIM");
    if (c.leadBlocks)
        add("LEAD.BIN", TestSupport::TaggedFileBytes(100, c.leadBlocks * 512));
    const std::vector<std::string> folders = {"DCIM/100CAM", "Music", "Docs"};
    for (uint32_t i = 1; i <= 24; ++i) {
        const std::string name = i % 2 ? "holiday file " + std::to_string(i) + ".bin" : "F" + std::to_string(i) + ".BIN";
        add(folders[i % 3] + "/" + name, TestSupport::TaggedFileBytes(i, (3 + 5 * i) * 512 + (i % 4) * 100));
    }
    add("DCIM/100CAM/rose one.jpg", Picture(dir, "rose1.jpg", 300));
    add("DCIM/100CAM/ROSE2.PNG", Picture(dir, "rose2.png", 200));
    for (uint32_t i = 1; i <= c.smallPhotos; ++i) {
        const std::string name = "IMG_" + std::to_string(1000 + i) + ".JPG", local = dir / name;
        RunOrFail("convert -size " + std::to_string(40 + 4 * (i % 7)) + "x" + std::to_string(30 + 3 * (i % 7)) +
                  " xc: +noise Random -quality 90 " + Quote(local));
        add("DCIM/100CAM/" + name, TestSupport::WholeFile<std::vector<uint8_t>>(local));
    }
    for (size_t i = 0; i < card.files.size(); ++i) {
        if (i == (c.leadBlocks ? 1 : 0))
            RunOrFail("mmd -i " + Quote(image) + (c.smallPhotos ? "" : " ::DCIM") + " ::DCIM/100CAM ::Music ::Docs");
        const auto& file = card.files[i];
        RunOrFail("mcopy -i " + Quote(image) + " " + Quote(dir / ("src/" + file.path)) + " " +
                  Quote("::" + file.path));
    }
    for (auto& file : card.files)
        file.alsoAt.push_back(ShortAliasPath(image, file.path));
    for (size_t i = 0; i < card.files.size(); ++i) {
        card.files[i].deleted = i % 4 == 3;
        if (card.files[i].deleted)
            RunOrFail("mdel -i " + Quote(image) + " " + Quote("::" + card.files[i].path));
    }
    const auto dotAt = c.damagedDot.empty() ? std::optional<uint64_t>{} : FolderStart(image, c.damagedDot);
    RunOrFail("mkfs.fat -F 32 -s " + std::to_string(c.secondSectorsPerCluster) + " " + Quote(image) +
              " >/dev/null 2>&1");
    if (dotAt)
        LowerDotCluster(image, *dotAt);
    return card;
}

// Whether each file's bytes lie on the image whole, block after block.
std::vector<bool> Surviving(const std::string& image, const std::vector<TestSupport::WrittenFile>& files)
{
    std::unordered_map<std::string, size_t> firstBlocks;
    for (size_t f = 0; f < files.size(); ++f)
        firstBlocks.emplace(files[f].bytes.substr(0, 512), f);
    std::vector<size_t> small;
    for (size_t f = 0; f < files.size(); ++f)
        if (files[f].bytes.size() < 512)
            small.push_back(f);
    std::vector<bool> survives(files.size(), false);
    std::ifstream in(image, std::ios::binary);
    std::string block(512, '\0');
    for (uint64_t at = 0; in.read(block.data(), 512); at += 512) {
        // A file shorter than a block lies whole in its first block.
        for (const size_t f : small)
            if (block.compare(0, files[f].bytes.size(), files[f].bytes) == 0)
                survives[f] = true;
        const auto it = firstBlocks.find(block);
        if (it == firstBlocks.end() || survives[it->second])
            continue;
        const std::string& bytes = files[it->second].bytes;
        std::ifstream whole(image, std::ios::binary);
        whole.seekg(static_cast<std::streamoff>(at));
        std::string there(bytes.size(), '\0');
        survives[it->second] = whole.read(there.data(), static_cast<std::streamsize>(there.size())) && there == bytes;
    }
    return survives;
}

class ReformattedCard : public ::testing::TestWithParam<Case> {};

TEST_P(ReformattedCard, SurvivingFilesComeBackWholeAndNoneHoldsAnothersBytes)
{
    const Case& c = GetParam();
    for (const char* tool : {"mkfs.fat", "mcopy", "mshortname", "convert", "photorec", "tsk_recover"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    const std::string image = dir / "card.img";
    const Card card = WriteCard(dir, image, c);
    const auto survives = Surviving(image, card.files);
    std::vector<TestSupport::WrittenFile> surviving;
    for (size_t f = 0; f < card.files.size(); ++f)
        if (survives[f])
            surviving.push_back(card.files[f]);
    ASSERT_GE(surviving.size(), card.files.size() / 2) << "files surviving the format";

    fs::create_directories(dir / "ours");
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(surviving, image, {0}, dir / "ours", &found);
    const auto photorec = TestSupport::PhotorecTally(surviving, image, dir.Path().string());
    const auto tsk = TestSupport::TskTally(surviving, image, 0, dir.Path().string());
    TestSupport::PrintTallies(c.name, {{"velmora", ours}, {"photorec", photorec}, {"tsk_recover", tsk}});

    const std::string listing = TestSupport::Listing(found);
    EXPECT_EQ(ours.foreign, 0u) << "recovered with another file's bytes: " << ::testing::PrintToString(ours.foreignPaths)
                                << "\nlisted:\n" << listing;
    EXPECT_EQ(ours.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                     << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;
    TestSupport::ExpectAsGoodAs(ours, photorec, "photorec", listing);
    TestSupport::ExpectAsGoodAs(ours, tsk, "tsk_recover", listing);
    for (const auto& file : surviving) {
        SCOPED_TRACE(file.path);
        const auto named = ours.namedAs.find(file.path);
        // The root's cluster is written again by every format: only files in folders keep their entries.
        if (c.layoutSurvives && !Folder(file.path).empty()) {
            EXPECT_TRUE(named != ours.namedAs.end()) << "its bytes and its folder's entries survive\nlisted:\n" << listing;
        }
        if (named == ours.namedAs.end())
            continue;
        // Under its own name or its own 8.3 alias (deleted: the first letter gone), in no folder it was never in.
        for (const auto& path : named->second) {
            EXPECT_TRUE(OwnName(path, file)) << "recovered as " << path << ", its alias " << file.alsoAt.front();
            // Found with its folders, with the inner ones only, or with none.
            const std::string folder = Folder(path), home = Folder(file.path);
            EXPECT_TRUE(folder.empty() || home == folder ||
                        (home.size() > folder.size() && home.ends_with("/" + folder)))
                << "recovered as " << path << ", it was in " << home;
        }
    }
}

// 64 MiB with 512-byte clusters: formatted again over 1 MiB more, the FATs
// grow by 16 sectors and the data area moves 32 sectors. 272 MiB: 4 KiB
// clusters for mtools, and the move from and to them. 600 MiB of 8 KiB
// clusters formatted again over 10 MiB more: the new FATs cover the old DCIM,
// and its 100CAM's photos of a cluster each tell the cluster size alone
// (smaller sizes land some of them on other photos' starts).
INSTANTIATE_TEST_SUITE_P(
    Cards, ReformattedCard,
    ::testing::Values(Case{"MovedDataArea", 64, 63 * 1024, 1, 1, 400, true},
                      Case{"MovedDataAreaFoldersGone", 64, 63 * 1024, 1, 1, 0, false},
                      Case{"KeptPlace", 64, 64 * 1024, 1, 1, 400, true},
                      Case{"LargerClusters", 272, 272 * 1024, 1, 8, 0, true},
                      Case{"SmallerClusters", 272, 272 * 1024, 8, 1, 20000, true},
                      Case{"MovedDataAreaCameraFolderOfSmallPhotos", 600, 590 * 1024, 16, 16, 2000, true, "", 25}),
    [](const auto& info) { return info.param.name; });

// A card of 512-byte clusters whose folders are made in the order given and
// filled with pictures (tiny icons of one cluster each, or larger ones), then
// formatted again; one folder's "." is then made to name the cluster before
// its own. One damaged field does not move that folder: every picture comes
// back exact by name, none with another's bytes.
struct DamagedDotCase {
    std::string name;
    uint64_t firstKiB;                // the first format's size, of 64 MiB
    std::string secondOptions;        // mkfs.fat's for the second format, over the whole image
    uint64_t leadBlocks;              // a root file written first, so the new structures fall on it
    std::vector<std::string> folders; // made in this order
    std::vector<std::pair<std::string, int>> files; // path, and the picture's width (a tiny icon below 16)
    std::string damaged;              // the folder whose "." is lowered
    bool rootSurvives;                // the old root still lists the folders
};

void PrintTo(const DamagedDotCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<std::pair<std::string, int>> Pictures(const std::string& folder, const std::string& stem,
                                                  const std::string& extension, int count, int width, int step)
{
    std::vector<std::pair<std::string, int>> files;
    for (int i = 1; i <= count; ++i)
        files.push_back({folder + "/" + stem + std::to_string(i) + extension, width + step * i});
    return files;
}

template <typename... Lists>
std::vector<std::pair<std::string, int>> Joined(const Lists&... lists)
{
    std::vector<std::pair<std::string, int>> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

// A camera card of bitmaps: the camera folder, Music and Docs, eight each.
std::vector<std::pair<std::string, int>> CameraCardBitmaps()
{
    return Joined(Pictures("DCIM/100CAM", "holiday picture ", ".bmp", 8, 20, 3), Pictures("Music", "P", ".bmp", 8, 50, 3),
                  Pictures("Docs", "scan", ".bmp", 8, 80, 3));
}

class ReformattedCardDamagedDot : public ::testing::TestWithParam<DamagedDotCase> {};

TEST_P(ReformattedCardDamagedDot, OneDamagedDotMovesNoFolder)
{
    const DamagedDotCase& c = GetParam();
    for (const char* tool : {"mkfs.fat", "mcopy", "mshowfat", "mshortname", "convert"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    const std::string image = dir / "card.img";
    RunOrFail("truncate -s 64M " + Quote(image) + " && mkfs.fat -F 32 -s 1 " + Quote(image) + " " +
              std::to_string(c.firstKiB) + " >/dev/null 2>&1");
    std::vector<TestSupport::WrittenFile> files;
    if (c.leadBlocks) {
        const auto bytes = TestSupport::TaggedFileBytes(100, c.leadBlocks * 512);
        files.push_back({"LEAD.BIN", std::string(bytes.begin(), bytes.end())});
        std::ofstream(dir / "LEAD.BIN", std::ios::binary) << files.back().bytes;
        RunOrFail("mcopy -i " + Quote(image) + " " + Quote(dir / "LEAD.BIN") + " ::LEAD.BIN");
    }
    std::string folders;
    for (const auto& folder : c.folders)
        folders += " ::" + folder;
    RunOrFail("mmd -i " + Quote(image) + folders);
    for (size_t f = 0; f < c.files.size(); ++f) {
        const auto& [path, width] = c.files[f];
        const std::string local = dir / ("pic" + std::to_string(f) + path.substr(path.size() - 4));
        // An icon: one colour, a few bytes, one cluster.
        RunOrFail(width < 16 ? "convert -size " + std::to_string(width) + "x" + std::to_string(width) + " xc:'rgb(" +
                                   std::to_string(20 * f % 256) + "," + std::to_string(255 - 9 * f % 256) + ",90)' -strip " +
                                   Quote(local)
                             : "convert rose: -resize " + std::to_string(width) + "x " + Quote(local));
        files.push_back({path, TestSupport::WholeFile(local)});
        RunOrFail("mcopy -i " + Quote(image) + " " + Quote(local) + " " + Quote("::" + path));
    }
    for (auto& file : files)
        file.alsoAt.push_back(ShortAliasPath(image, file.path));
    const uint64_t dotAt = FolderStart(image, c.damaged);
    RunOrFail("mkfs.fat -F 32 " + c.secondOptions + " " + Quote(image) + " >/dev/null 2>&1");
    LowerDotCluster(image, dotAt);
    const auto survives = Surviving(image, files);
    for (size_t f = 0; f < files.size(); ++f)
        ASSERT_TRUE(survives[f] || Folder(files[f].path).empty()) << files[f].path << " written over by the format";

    fs::create_directories(dir / "ours");
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(files, image, {0}, dir / "ours", &found);
    const std::string listing = TestSupport::Listing(found);
    EXPECT_EQ(ours.foreign, 0u) << ::testing::PrintToString(ours.foreignPaths) << "\nlisted:\n" << listing;
    for (const auto& file : files) {
        // The root's cluster is written again by the format, and with it the entries of the files in it.
        if (Folder(file.path).empty())
            continue;
        const auto named = ours.namedAs.find(file.path);
        ASSERT_TRUE(named != ours.namedAs.end()) << file.path << " not back exact by name\nlisted:\n" << listing;
        EXPECT_TRUE(std::any_of(named->second.begin(), named->second.end(),
                                [&](const std::string& path) {
                                    // Under its own name or alias, with its folders or the inner
                                    // ones only (the root written over);
                                    // an entry past a folder's first cluster, or in a folder the root
                                    // no longer lists, may come back without its folder.
                                    const std::string folder = Folder(path), home = Folder(file.path);
                                    return OwnName(path, file) &&
                                           (home == folder || home.ends_with("/" + folder) ||
                                            (folder.empty() &&
                                             (!file.path.starts_with(c.damaged + "/") || !c.rootSurvives)));
                                }))
            << file.path << " back as " << ::testing::PrintToString(named->second);
    }
}

// Formatted again with 1 KiB clusters, the old root survives. The damaged
// folder first: its "." names the root's cluster. After another folder: its
// "." names that folder's, and a layout one cluster off puts each icon on the
// next one's header. A root-level folder on a card whose FATs grew over the
// old root: its "." names the folder before it, and no parent entry is left.
// The same card of bitmaps with DCIM's "." damaged: its camera folder's
// parent names it only in its listing, and a layout of 1 KiB clusters lands
// the bitmaps on other bitmaps' headers, which state other lengths. With the
// camera folder's "." damaged, those headers alone tell that layout wrong,
// and past the first MiB its "." (now its parent's cluster) fits no larger
// cluster size: looking its ".." up would find the block itself. With DCIM
// the only other folder, its listing alone places the camera folder.
INSTANTIATE_TEST_SUITE_P(
    Cards, ReformattedCardDamagedDot,
    ::testing::Values(DamagedDotCase{"FirstFolder", 64 * 1024, "-s 2", 0, {"icons", "docs"},
                                     Joined(Pictures("icons", "icon", ".png", 8, 60, 13),
                                            Pictures("docs", "photo", ".jpg", 15, 150, 17)),
                                     "icons", true},
                      DamagedDotCase{"OneClusterIconsAfterDocs", 64 * 1024, "-s 2", 0, {"docs", "icons"},
                                     Joined(Pictures("icons", "icon", ".png", 12, 3, 1),
                                            Pictures("docs", "photo", ".jpg", 15, 150, 17)),
                                     "icons", true},
                      DamagedDotCase{"RootLevelMusicRootWrittenOver", 63 * 1024, "-s 1", 400,
                                     {"DCIM", "DCIM/100CAM", "Music", "Docs"},
                                     Joined(Pictures("DCIM/100CAM", "IMG_", ".JPG", 8, 60, 9),
                                            Pictures("Music", "cover ", ".jpg", 8, 70, 9),
                                            Pictures("Docs", "scan", ".png", 8, 80, 9)),
                                     "Music", false},
                      DamagedDotCase{"ParentOfCameraFolderBitmaps", 63 * 1024, "-s 1", 400,
                                     {"DCIM", "DCIM/100CAM", "Music", "Docs"},
                                     CameraCardBitmaps(),
                                     "DCIM", false},
                      DamagedDotCase{"CameraFolderBitmaps", 63 * 1024, "-s 1", 400,
                                     {"DCIM", "DCIM/100CAM", "Music", "Docs"},
                                     CameraCardBitmaps(),
                                     "DCIM/100CAM", false},
                      DamagedDotCase{"CameraFolderBitmapsPastFirstMiB", 63 * 1024, "-s 1", 2100,
                                     {"DCIM", "DCIM/100CAM", "Music", "Docs"},
                                     CameraCardBitmaps(),
                                     "DCIM/100CAM", false},
                      DamagedDotCase{"ParentOfLoneCameraFolder", 63 * 1024, "-s 1", 400, {"DCIM", "DCIM/100CAM"},
                                     Pictures("DCIM/100CAM", "holiday picture ", ".bmp", 8, 20, 3), "DCIM", false}),
    [](const auto& info) { return info.param.name; });

// Camera cards: DCIM/100CAMERA and its photos, then DCIM/101CAMERA and its
// photos (real JPEGs), a text file in the root and one among the photos,
// written in that order with mtools; then formatted again. Per written file:
// back exact by name, carved only, listed without data, or lost. A file whose
// bytes and entry survive comes back by name, every listed entry keeps its
// size, no named file holds another's bytes; photorec runs on the same image
// and whatever it carves exact we recover too.
struct CameraCase {
    std::string name;
    std::string firstOptions;   // mkfs.fat's for the first format ...
    uint64_t firstKiB;          // ... over this size
    std::string secondFormat;   // the second format's command ...
    std::string secondOptions;  // ... and its options, the image path after them
    bool shootAfter;            // photos written to the new format afterwards, over old ones whose entries survive
    bool newBootZeroed = false; // the new format's boot sector zeroed: the volume is found by its backup
};

std::string PhotoScript(const std::string& name, int width)
{
    return "convert -size " + std::to_string(width) + "x" + std::to_string(width * 3 / 4) +
           " xc: +noise Random -quality 90 " + Quote(name) + "; ";
}

std::string ReadAll(const std::string& path)
{
    return TestSupport::WholeFile(path);
}

// Makes the files under src in the order a camera writes them, copies them
// to the image folder by folder, and returns them in that order.
std::vector<TestSupport::WrittenFile> ShootCard(const TestSupport::TempDir& dir, const std::string& image)
{
    const std::string src = dir / "src";
    fs::create_directories(src);
    std::vector<std::pair<std::string, std::vector<std::string>>> folders = {
        {"", {"INFO.TXT"}}, {"DCIM/100CAMERA", {}}, {"DCIM/101CAMERA", {}}};
    std::string script = "set -e; cd " + Quote(src) + "; ";
    std::string text = "card of the camera\n";
    for (int line = 0; line < 300; ++line)
        text += "line " + std::to_string(line) + " of the notes\n";
    script += "printf " + Quote(text) + " > INFO.TXT; printf " + Quote(text + text) + " > NOTES.TXT; ";
    for (int i = 1; i <= 40; ++i) {
        const std::string name = "IMG_" + std::to_string(1000 + i) + ".JPG";
        script += PhotoScript(name, 160 + 16 * (i % 13));
        folders[i <= 10 ? 1 : 2].second.push_back(name);
    }
    folders[2].second.push_back("NOTES.TXT");
    RunOrFail(script);
    std::vector<TestSupport::WrittenFile> files;
    std::set<std::string> made;
    for (const auto& [folder, names] : folders) {
        std::string copy;
        for (const auto& name : names) {
            copy += " " + Quote(src + "/" + name);
            files.push_back({folder.empty() ? name : folder + "/" + name, ReadAll(src + "/" + name)});
        }
        for (size_t slash = folder.find('/'); !folder.empty(); slash = folder.find('/', slash + 1)) {
            const std::string part = folder.substr(0, slash);
            if (made.insert(part).second)
                RunOrFail("mmd -i " + Quote(image) + " ::" + part);
            if (slash == std::string::npos)
                break;
        }
        RunOrFail("mcopy -i " + Quote(image) + copy + " ::" + folder + "/");
    }
    return files;
}

// Where each file's bytes lie whole on the image, at a block boundary.
bool LiesWhole(const std::string& imageBytes, const std::string& bytes)
{
    for (size_t at = 0; at + bytes.size() <= imageBytes.size(); at += 512)
        if (std::memcmp(imageBytes.data() + at, bytes.data(), std::min<size_t>(512, bytes.size())) == 0 &&
            std::memcmp(imageBytes.data() + at, bytes.data(), bytes.size()) == 0)
            return true;
    return false;
}

// Where the short entry of an 8.3 name ("IMG_1001.JPG") lies on the image.
std::optional<size_t> ShortEntryAt(const std::string& imageBytes, const std::string& name)
{
    const size_t dot = name.find('.');
    std::string entry = name.substr(0, dot);
    entry.resize(8, ' ');
    entry += name.substr(dot + 1);
    entry.resize(11, ' ');
    for (size_t at = imageBytes.find(entry); at != std::string::npos; at = imageBytes.find(entry, at + 1))
        if (at % 32 == 0)
            return at;
    return std::nullopt;
}

uint32_t Le(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Points the FAT32 volume's next-free hint (FSInfo) at the cluster holding
// the byte at position: mtools allocates the next files after it.
void AllocateAfter(const std::string& image, uint64_t position)
{
    std::string boot(512, '\0');
    std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
    file.read(boot.data(), 512);
    const uint64_t dataStart = (Le(boot, 14, 2) + uint64_t{static_cast<uint8_t>(boot[16])} * Le(boot, 36, 4)) * 512;
    const uint64_t clusterSize = uint64_t{static_cast<uint8_t>(boot[13])} * 512;
    ASSERT_GE(position, dataStart);
    const uint32_t cluster = static_cast<uint32_t>((position - dataStart) / clusterSize + 2);
    file.seekp(static_cast<std::streamoff>(Le(boot, 48, 2) * 512 + 492));
    file.write(reinterpret_cast<const char*>(&cluster), 4); // little-endian host
}

void PrintTo(const CameraCase& c, std::ostream* out)
{
    *out << c.name;
}

class CameraCard : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraCard, PlacedOldEntriesGetTheirOwnBytesAndNoOneElses)
{
    const CameraCase& c = GetParam();
    for (const char* tool : {"mkfs.fat", "mcopy", "convert", "photorec"})
        REQUIRE_TOOL(tool);
    if (c.secondFormat != "mkfs.fat")
        REQUIRE_TOOL(c.secondFormat);
    TestSupport::TempDir dir;
    const std::string image = dir / "card.img";
    RunOrFail("truncate -s 272M " + Quote(image) + " && mkfs.fat -F 32 " + c.firstOptions + " " + Quote(image) + " " +
              std::to_string(c.firstKiB) + " >/dev/null 2>&1");
    auto files = ShootCard(dir, image);
    const size_t oldFiles = files.size();
    RunOrFail(c.secondFormat + " " + c.secondOptions + " " + Quote(image) + " >/dev/null 2>&1");
    if (c.shootAfter) {
        // The new photos go right after the old DCIM/101CAMERA's block, over
        // the old photos its surviving entries name.
        const auto oldFolder = ShortEntryAt(ReadAll(image), "IMG_1011.JPG");
        ASSERT_TRUE(oldFolder);
        AllocateAfter(image, *oldFolder);
        std::string copy;
        RunOrFail("mmd -i " + Quote(image) + " ::DCIM ::DCIM/100NEW");
        for (int i = 1; i <= 6; ++i) {
            const std::string name = "NEW_" + std::to_string(i) + ".JPG", local = dir / name;
            RunOrFail(PhotoScript(local, 400 + 8 * i));
            copy += " " + Quote(local);
            files.push_back({"DCIM/100NEW/" + name, ReadAll(local)});
        }
        RunOrFail("mcopy -i " + Quote(image) + copy + " ::DCIM/100NEW/");
    }
    if (c.newBootZeroed)
        RunOrFail("dd if=/dev/zero of=" + Quote(image) + " bs=512 count=1 conv=notrunc status=none");
    const std::string imageBytes = ReadAll(image);

    std::string scan;
    ASSERT_EQ(TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() +
                                          " scan --disk 0 --volume 0 2>/dev/null",
                                      &scan),
              0);
    std::vector<nlohmann::json> lines;
    for (const auto& line : TestSupport::ParseJsonLines(scan))
        if (line.contains("runs"))
            lines.push_back(line);
    const auto ours = TestSupport::RecoverAndTally(files, image, lines, dir.Path().string());
    const auto photorec = TestSupport::PhotorecTally(files, image, dir.Path().string());
    TestSupport::PrintTallies(c.name, {{"velmora", ours}, {"photorec", photorec}});
    std::string listing;
    for (const auto& line : lines)
        listing += line["path"].get<std::string>() + " " + line["fileSize"].dump() + " runs " +
                   std::to_string(line["runs"].size()) + "\n";
    EXPECT_EQ(ours.foreign, 0u) << "recovered with another file's bytes: "
                                << ::testing::PrintToString(ours.foreignPaths) << "\nlisted:\n" << listing;
    EXPECT_EQ(ours.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                     << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;

    // Named lines by leaf name.
    std::map<std::string, std::vector<const nlohmann::json*>> byLeaf;
    for (const auto& line : lines)
        if (line["kind"] != "CarvedFile")
            byLeaf[Leaf(line["path"].get<std::string>())].push_back(&line);
    size_t withoutData = 0; // listed by name, not recovered by it
    for (size_t f = 0; f < files.size(); ++f) {
        const auto& file = files[f];
        SCOPED_TRACE(file.path);
        const auto named = ours.namedAs.find(file.path);
        const auto leaf = byLeaf.find(Leaf(file.path));
        withoutData += named == ours.namedAs.end() && leaf != byLeaf.end();
        // An entry's size is its size: an old entry listed is listed with it.
        if (leaf != byLeaf.end()) {
            for (const auto* line : leaf->second) {
                EXPECT_EQ((*line)["fileSize"].get<uint64_t>(), file.bytes.size()) << (*line)["path"];
            }
        }
        if (f >= oldFiles || !LiesWhole(imageBytes, file.bytes))
            continue;
        if (ShortEntryAt(imageBytes, Leaf(file.path))) {
            EXPECT_LE(ours.OutcomeOf(file.path), TestSupport::Outcome::PathLost)
                << "its bytes and its entry survive: whole under its name\nlisted:\n" << listing;
        }
    }
    // Whatever photorec carves exact we recover too, by name or carved.
    TestSupport::ExpectAsGoodAs(ours, photorec, "photorec", listing);
    std::cout << c.name << ": " << files.size() << " written, by name " << ours.exactByName << ", listed without data "
              << withoutData << ", carved only " << ours.carvedOnly
              << ", lost " << ours.lost << "; photorec " << photorec.carvedOnly << "\n";
}

// 272 MiB with 4 KiB clusters. More reserved sectors move the data area
// 16 KiB on and the new FAT covers the first folders' blocks; a format over
// a larger range grows the FAT; larger clusters shrink it, so the old root
// lies in the new free space; exFAT puts its own heap over the old clusters
// (the first format reserved 4 MiB, so the old folders lie past its tables).
INSTANTIATE_TEST_SUITE_P(
    Cards, CameraCard,
    ::testing::Values(CameraCase{"MoreReservedSectors", "-s 8", 272 * 1024, "mkfs.fat", "-F 32 -s 8 -R 64", false},
                      CameraCase{"MoreReservedSectorsNewBootSectorZeroed", "-s 8", 272 * 1024, "mkfs.fat",
                                 "-F 32 -s 8 -R 64", false, true},
                      CameraCase{"MoreReservedThenShot", "-s 8", 272 * 1024, "mkfs.fat", "-F 32 -s 8 -R 64", true},
                      CameraCase{"LargerRange", "-s 8", 260 * 1024, "mkfs.fat", "-F 32 -s 8", false},
                      CameraCase{"LargerClustersOldRootInFreeSpace", "-s 8", 272 * 1024, "mkfs.fat", "-F 32 -s 16", false},
                      CameraCase{"ExFatOverFat32", "-s 8 -R 8192", 272 * 1024, "mkfs.exfat", "", false}),
    [](const auto& info) { return info.param.name; });

// exFAT written over a FAT32 camera card: the card shot as above on a FAT32
// of 1-4 GiB, formatted by mkfs.exfat, three files written through
// exfat-fuse, the whole disk scanned. mkfs.exfat zeroes the clusters it
// gives its bitmap, up-case table and root at the start of its heap; where
// those cover the old root and first camera folder (the FAT32 data area
// begins just past the heap's start) their files' entries are gone and
// their photos come back carved; the files of the folders further on come
// back by name. Every new file is listed whole, as fls and icat read it, no
// named file holds another's bytes, and whatever photorec carves exact we
// recover too.
struct ExFatOverCase {
    std::string name;
    uint64_t imageMiB;
    std::string fatOptions;   // mkfs.fat -F 32's
    std::string exFatOptions; // mkfs.exfat's
    bool entriesSurvive;      // every old folder lies past what mkfs.exfat writes (else some do not)
};

void PrintTo(const ExFatOverCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExFatOverCameraCard : public ::testing::TestWithParam<ExFatOverCase> {};

TEST_P(ExFatOverCameraCard, OldPhotosComeBackByNameOrCarvedAndNewFilesWhole)
{
    const ExFatOverCase& c = GetParam();
    for (const char* tool : {"mkfs.fat", "mcopy", "convert", "photorec", "fls", "icat"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    const std::string image = dir / "card.img";
    RunOrFail("truncate -s " + std::to_string(c.imageMiB) + "M " + Quote(image) + " && mkfs.fat -F 32 " +
              c.fatOptions + " " + Quote(image) + " >/dev/null 2>&1");
    auto files = ShootCard(dir, image);
    const size_t oldFiles = files.size();
    {
        FatTest::ExFatMount mount(image, 0, dir / "mnt", c.exFatOptions);
        if (!mount.why.empty())
            SKIP_FOR_MISSING(mount.why);
        ASSERT_TRUE(mount.ok);
        for (uint32_t n = 1; n <= 3; ++n) {
            const auto bytes = TestSupport::TaggedFileBytes(200 + n, 100000 * n);
            files.push_back({"NEW" + std::to_string(n) + ".BIN", std::string(bytes.begin(), bytes.end())});
            std::ofstream(mount.mountPoint + "/" + files.back().path, std::ios::binary) << files.back().bytes;
        }
        mount.Finish();
    }
    // The old folders lie in the first MiBs of the card.
    std::string head(64 << 20, '\0');
    std::ifstream(image, std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
    std::vector<bool> entry(oldFiles);
    size_t entries = 0;
    for (size_t f = 0; f < oldFiles; ++f)
        entries += entry[f] = ShortEntryAt(head, Leaf(files[f].path)).has_value();
    if (c.entriesSurvive) {
        ASSERT_EQ(entries, oldFiles) << "the old folders do not survive mkfs.exfat";
    } else {
        ASSERT_LT(entries, oldFiles) << "mkfs.exfat left every old entry";
    }

    fs::create_directories(dir / "ours");
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(files, image, {0}, dir / "ours", &found);
    const auto photorec = TestSupport::PhotorecTally(files, image, dir.Path().string());
    TestSupport::PrintTallies(c.name, {{"velmora", ours}, {"photorec", photorec}});
    const std::string listing = TestSupport::Listing(found);
    EXPECT_EQ(ours.foreign, 0u) << "recovered with another file's bytes: "
                                << ::testing::PrintToString(ours.foreignPaths) << "\nlisted:\n" << listing;
    EXPECT_EQ(ours.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                     << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;

    // The exFAT's own files, as fls and icat read them: listed whole by name.
    size_t flsFiles = 0;
    for (const auto& entry : FatTest::Fls(image)) {
        if (entry.deleted || entry.folder)
            continue;
        SCOPED_TRACE(entry.path);
        ++flsFiles;
        const auto written = std::find_if(files.begin() + oldFiles, files.end(),
                                          [&](const auto& f) { return f.path == entry.path; });
        ASSERT_TRUE(written != files.end()) << "fls lists a file not written to the exFAT";
        const auto icat = FatTest::Icat(image, entry);
        EXPECT_TRUE(std::string(icat.begin(), icat.end()) == written->bytes) << "icat";
        EXPECT_EQ(ours.OutcomeOf(entry.path), TestSupport::Outcome::AtPath)
            << "not recovered whole at its path\nlisted:\n" << listing;
        EXPECT_EQ(ours.StateOf(entry.path), TestSupport::DataState::Whole) << "not listed whole";
    }
    EXPECT_EQ(flsFiles, files.size() - oldFiles);

    // Old files: whose bytes survive come back, by name where their entries do.
    const auto survives = Surviving(image, files);
    size_t surviving = 0;
    for (size_t f = 0; f < oldFiles; ++f) {
        if (!survives[f])
            continue;
        SCOPED_TRACE(files[f].path);
        ++surviving;
        if (entry[f]) {
            EXPECT_LE(ours.OutcomeOf(files[f].path), TestSupport::Outcome::PathLost)
                << "its bytes and its entry survive: whole under its name\nlisted:\n" << listing;
        } else if (files[f].path.ends_with(".JPG")) {
            EXPECT_NE(ours.OutcomeOf(files[f].path), TestSupport::Outcome::Lost) << "its bytes survive, not carved";
        }
    }
    // photorec guesses plain text by its characters; the engine carves by signatures only.
    for (const auto& file : files)
        if (photorec.OutcomeOf(file.path) != TestSupport::Outcome::Lost && !file.path.ends_with(".TXT")) {
            EXPECT_NE(ours.OutcomeOf(file.path), TestSupport::Outcome::Lost)
                << file.path << ": photorec carves it exact, we do not";
        }
    std::cout << c.name << ": " << oldFiles << " old files, " << surviving << " of them intact, " << entries
              << " entries left; by name " << ours.exactByName << ", carved only " << ours.carvedOnly << ", lost "
              << ours.lost << "; photorec " << photorec.carvedOnly << "\n";
}

// mkfs.exfat puts its heap at 2 MiB (32 KiB clusters up to 32 GiB): the old
// data area of 4 KiB clusters on 1 GiB, and of 32 KiB clusters on 4 GiB,
// begins inside its first clusters; that of 4 KiB clusters on 4 GiB lies
// past 8 MiB, and 4 KiB exFAT clusters on 2 GiB leave it too.
INSTANTIATE_TEST_SUITE_P(
    Cards, ExFatOverCameraCard,
    ::testing::Values(ExFatOverCase{"DefaultOver4KiBClusters1GiB", 1024, "-s 8", "", false},
                      ExFatOverCase{"DefaultOver32KiBClusters4GiB", 4096, "-s 64", "", false},
                      ExFatOverCase{"DefaultOver4KiBClusters4GiB", 4096, "-s 8", "", true},
                      ExFatOverCase{"SmallClustersOver4KiBClusters2GiB", 2048, "-s 8", "-c 4K", true}),
    [](const auto& info) { return info.param.name; });

}
