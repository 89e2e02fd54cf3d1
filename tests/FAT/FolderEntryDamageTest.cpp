// A FAT32 volume of 4 KiB clusters (mkfs.fat + mtools) whose folder of
// long-named files fits one cluster, damaged in one place of that folder: its
// first 512 bytes zeroed, its second sector a zero byte then noise, an order
// byte of a long name, two or three bytes of an 8.3 name (or of the folder's
// own), up to all eleven under a long name in order before it (and, in a
// folder of two blocks, ten under a long name carried from the first), another
// 8.3 name of valid characters under a long name, one byte of
// an 8.3 name that makes it a sibling's, "." or ".." (its attribute and dates, a name byte, the
// whole entry), name bytes of both, a reserved bit of a long-name entry's
// attribute (alone, or with its order byte or cluster field), an 8.3 entry's
// attribute read as a long-name entry's, one of its sectors copied into free space. The structure walk and the
// raw pass together list every file the damage spares live, whole, with its
// own bytes under its path, as fls and icat read it on the damaged volume, and
// no other file (found again, deleted, orphaned) is given its bytes.
#include "FAT/CardLayout.h"
#include "FAT/EngineChecks.h"
#include "FAT/FAT32DataRecovery.h"
#include "FAT/FatImages.h"
#include "support/OneOwner.h"
#include "support/SleuthKitLive.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace FatTest;
using namespace TestSupport;

namespace {

constexpr int beachFiles = 20;
constexpr const char* twoEntryName = "a picture named in 260.bmp";

std::string Beach(int n)
{
    return "Summer/beach day " + std::to_string(n) + " with friends.bmp";
}

struct Fixture {
    std::string image;
    std::map<std::string, std::vector<uint8_t>> files; // by path as fls writes it
};

Fixture MakeFixture(const TempDir& dir)
{
    Fixture f;
    f.image = dir / "summer.img";
    // FAT32 needs 65,525 clusters or more: 272 MiB of 4 KiB clusters (a sparse file).
    MakeFat32Image(f.image, 272, "-s 8");
    RunOrFail("mmd -i " + Quote(f.image) + " ::/Summer");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> root;
    for (int n = 1; n <= 3; ++n)
        root.push_back({"root picture " + std::to_string(n) + ".bmp", PatternBytes(5000 + 700 * n, n)});
    // A name of 26 units fills its two long entries: it holds no end mark.
    root.push_back({std::string(twoEntryName), PatternBytes(4200, 4)});
    CopyFiles(f.image, dir.Path().string(), "::", root);
    for (auto& [name, bytes] : root)
        f.files[name] = std::move(bytes);
    // Three 8.3 names first: the folder's sectors then open with short entries (3 + 2 + 16k).
    std::vector<std::pair<std::string, std::vector<uint8_t>>> notes;
    for (int n = 1; n <= 3; ++n)
        notes.push_back({"NOTE" + std::to_string(n) + ".TXT", PatternBytes(1000 * n, 50 + n)});
    CopyFiles(f.image, dir.Path().string(), "::/Summer", notes);
    for (auto& [name, bytes] : notes)
        f.files["Summer/" + name] = std::move(bytes);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> beach;
    for (int n = 1; n <= beachFiles; ++n)
        beach.push_back({Beach(n).substr(7), PatternBytes(3000 + 400 * n, 100 + n)});
    CopyFiles(f.image, dir.Path().string(), "::/Summer", beach);
    for (auto& [name, bytes] : beach)
        f.files["Summer/" + name] = std::move(bytes);
    return f;
}

// Where the damage falls: paths of the files it costs (their entries were hit).
using Damage = std::function<std::set<std::string>(const Fixture&, const CardLayout&, const std::string& image)>;

struct DamageCase {
    std::string name;
    Damage damage;
    // A hit entry that now reads another path: its file, listed whole there as fls reads it.
    std::map<std::string, std::string> renamed = {};
    // Where fls reads such a file elsewhere: it takes a long name whatever checksum the 8.3 entry gives.
    std::map<std::string, std::string> peerReads = {};
    // Files whose entry was hit that their standing fields still bring back
    // whole under their path, where the peer reads them otherwise.
    std::set<std::string> backBeyondPeer = {};
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

uint64_t SummerCluster(const std::string& image, const CardLayout& l)
{
    const auto clusters = DirectoryClusters(image, l, "Summer");
    EXPECT_EQ(clusters.size(), 1u) << "Summer is not one cluster";
    return clusters.at(0);
}

// The files with an entry (short or long) in [from, from + length).
std::set<std::string> EntriesIn(const Fixture& f, const CardLayout& l, const std::string& image, uint64_t from,
                                uint64_t length)
{
    std::set<std::string> hit;
    for (const auto& [path, bytes] : f.files) {
        const auto place = FindEntry(image, l, path);
        auto offsets = place.longNames;
        offsets.push_back(place.offset);
        for (const uint64_t at : offsets)
            if (at + 32 > from && at < from + length)
                hit.insert(path);
    }
    return hit;
}

// Sets bit 0x40 of the attribute of one of Beach(12)'s three long-name entries
// (0 the first on disk), and writes the given bytes of that entry too.
Damage HighBitOnLongEntry(size_t index, uint8_t attribute = 0x4F, std::map<uint64_t, uint8_t> alsoHit = {})
{
    return [index, attribute, alsoHit](const Fixture&, const CardLayout& l, const std::string& img) {
        const auto place = FindEntry(img, l, Beach(12));
        EXPECT_EQ(place.longNames.size(), 3u);
        const uint64_t at = place.longNames.at(index);
        EXPECT_EQ(ReadBytes(img, at + 11, 1).at(0), 0x0F);
        Patch(img, at + 11, {attribute});
        for (const auto& [field, value] : alsoHit)
            Patch(img, at + field, {value});
        return std::set<std::string>{};
    };
}

// Beach(9)'s entry, its 8.3 name checked to be "BEACHD~9BMP" before it is hit.
EntryPlace Beach9Entry(const CardLayout& l, const std::string& img)
{
    const auto place = FindEntry(img, l, Beach(9));
    const auto name = ReadBytes(img, place.offset, 11);
    EXPECT_EQ(std::string(name.begin(), name.end()), "BEACHD~9BMP");
    return place;
}

// Beach(9)'s 8.3 name bytes hit: at each place in the entry, the bytes given.
Damage Beach9NameHit(std::map<uint64_t, std::vector<uint8_t>> hits)
{
    return [hits](const Fixture&, const CardLayout& l, const std::string& img) {
        const uint64_t at = Beach9Entry(l, img).offset;
        for (const auto& [field, bytes] : hits)
            Patch(img, at + field, bytes);
        return std::set<std::string>{};
    };
}

// Beach(9)'s 8.3 name as a system that writes no long names leaves it (a
// rename, or another file written into its slot): its long name stays before it.
Damage WrittenWithoutLongName(const std::string& name11)
{
    return [name11](const Fixture&, const CardLayout& l, const std::string& img) {
        Patch(img, Beach9Entry(l, img).offset, std::vector<uint8_t>(name11.begin(), name11.end()));
        return std::set<std::string>{Beach(9)};
    };
}

// Beach(9)'s 8.3 name ("BEACHD~9BMP") hit into name11, its long name standing
// in order directly before it in the folder's one cluster.
Damage ShortNameHit(const std::string& name11)
{
    return [name11](const Fixture&, const CardLayout& l, const std::string& img) {
        EXPECT_EQ(name11.size(), 11u);
        const auto place = Beach9Entry(l, img);
        EXPECT_EQ(place.longNames.size(), 3u);
        EXPECT_EQ(place.longNames.back() + 32, place.offset);
        Patch(img, place.offset, std::vector<uint8_t>(name11.begin(), name11.end()));
        return std::set<std::string>{};
    };
}

// Beach(8)'s 8.3 entry reads as a long-name entry (its attribute 0x0F), with
// the given bytes of it written too. Beach(9)'s long name, which follows it,
// still names Beach(9), as fls reads it.
Damage ShortEntryReadsLongEntry(std::map<uint64_t, std::vector<uint8_t>> alsoHit = {})
{
    return [alsoHit](const Fixture&, const CardLayout& l, const std::string& img) {
        const uint64_t at = FindEntry(img, l, Beach(8)).offset;
        EXPECT_EQ(FindEntry(img, l, Beach(9)).longNames.front(), at + 32);
        EXPECT_EQ(ReadBytes(img, at + 11, 1).at(0), 0x20);
        Patch(img, at + 11, {0x0F});
        for (const auto& [field, bytes] : alsoHit)
            Patch(img, at + field, bytes);
        return std::set<std::string>{Beach(8)};
    };
}

// An 8.3 entry's attribute gains the volume label's bit (0x20 reads 0x28).
Damage ShortEntryReadsLabel()
{
    return [](const Fixture&, const CardLayout& l, const std::string& img) {
        const uint64_t at = FindEntry(img, l, Beach(8)).offset;
        EXPECT_EQ(ReadBytes(img, at + 11, 1).at(0), 0x20);
        Patch(img, at + 11, {0x28});
        return std::set<std::string>{Beach(8)};
    };
}

// What the engine lists of the card image, scanned as a volume.
std::vector<Reported> ScanImage(const std::string& image)
{
    Recorder recorder;
    FAT::FAT32DataRecovery engine(ImageVolume(image), {}, recorder.Callback());
    EXPECT_EQ(engine.Start("X:\\"), 0);
    engine.ScanRaw();
    engine.AfterScanRaw();
    return recorder.Files();
}

// The live files listed, by their path as fls writes it.
std::map<std::string, std::vector<const Reported*>> LiveByFlsPath(const std::vector<Reported>& files)
{
    std::map<std::string, std::vector<const Reported*>> live;
    for (const auto& r : files)
        if (r.deletedState == 0)
            live[FlsForm(r.path)].push_back(&r);
    return live;
}

const std::vector<DamageCase>& Cases()
{
    static const std::vector<DamageCase> cases = {
        // The folder's one cluster loses "." and ".." and the entries after them.
        {"FirstSectorOfOneClusterFolderZeroed",
         [](const Fixture& f, const CardLayout& l, const std::string& img) {
             const uint64_t start = SummerCluster(img, l);
             const auto costs = EntriesIn(f, l, img, start, 512);
             Patch(img, start, std::vector<uint8_t>(512, 0));
             return costs;
         }},
        // The folder's second sector reads a zero first byte, then noise: not
        // the folder's end, so the entries of the sectors after it stand.
        {"SecondSectorZeroByteThenNoise",
         [](const Fixture& f, const CardLayout& l, const std::string& img) {
             const uint64_t sector = SummerCluster(img, l) + 512;
             const auto costs = EntriesIn(f, l, img, sector, 512);
             auto noise = PatternBytes(512, 25);
             noise[0] = 0;
             Patch(img, sector, noise);
             return costs;
         }},
        // The order byte of a long name's last entry (1) reads 3: its checksums still tie it to its short entry.
        {"LongNameOrderByte",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const auto place = FindEntry(img, l, Beach(12));
             EXPECT_EQ(place.longNames.size(), 3u);
             EXPECT_EQ(ReadBytes(img, place.longNames.back(), 1).at(0), 1);
             Patch(img, place.longNames.back(), {3});
             return std::set<std::string>{};
         }},
        // The order byte of the first entry of a name that fills its entries
        // (2 flagged last reads 1): no end mark, but the flag stands, so the
        // entries met are all of the name, as fls reads it.
        {"LongNameFrontOrderByteNoEndMark",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const auto place = FindEntry(img, l, twoEntryName);
             EXPECT_EQ(place.longNames.size(), 2u);
             EXPECT_EQ(ReadBytes(img, place.longNames.front(), 1).at(0), 0x42);
             Patch(img, place.longNames.front(), {0x41});
             return std::set<std::string>{};
         }},
        // Two bytes of an 8.3 name ("BEACHD~9.BMP" reads "CEACHD~9.BLP"): its long name still names it.
        {"ShortNameTwoBytes", Beach9NameHit({{0, {'C'}}, {9, {'L'}}})},
        // Three bytes of a folder's 8.3 name hit ("SUMMER" reads "SUMà╡╚"), and
        // of a file's (a byte outside ASCII, a lower-case letter, DEL): bytes no 8.3
        // name holds, so the long name before each still names it.
        {"FolderShortNameThreeBytes",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const uint64_t at = FindEntry(img, l, "Summer").offset;
             const auto name = ReadBytes(img, at, 11);
             EXPECT_EQ(std::string(name.begin(), name.end()), "SUMMER     ");
             Patch(img, at + 3, {0x85, 0xB5, 0xC8});
             return std::set<std::string>{};
         }},
        {"ShortNameThreeBytes", Beach9NameHit({{1, {0xE9}}, {4, {'h'}}, {9, {0x7F}}})},
        // Eight bytes hit, the "~" and tail digit among them: the checksum gives the tail back.
        {"ShortNameEightBytesTildeAmongThem", Beach9NameHit({{3, {0xE3, 0xD5, 0x5A, 0x6A, 0xD8, 0x97, 0x5A, 0x2D}}})},
        // The "~" itself hit into a byte no 8.3 name holds ("BEACHD~9.BMP"
        // reads "BEACHD<DEL>9.BMP"), or with the first letter ("bEACHD■9.BMP"):
        // the long name implies no "~", so the checksum gives the tail back.
        {"ShortNameTildeByte", Beach9NameHit({{6, {0x7F}}})},
        {"ShortNameTildeByteAndFirstLetter", Beach9NameHit({{6, {0xFE}}, {0, {'b'}}})},
        // Nine bytes or more hit, some into bytes no 8.3 name holds: the long
        // name whole in order directly before the entry in its own block is
        // its, and its checksum picks the tail, as fls reads it. Only the "B"
        // stands, or only the "D" (the first byte and the "~" hit, a "~"
        // where none was), or none.
        {"ShortNameNineBytes", ShortNameHit("BE\xe3\xd5Zj\xd8\x97Z-m")},
        {"ShortNameTenBytesFirstStands", ShortNameHit("B\xb7\xd8\xaa\xa9t'gc#C")},
        {"ShortNameTenBytesOneInTheMiddleStands", ShortNameHit("q~\xa4ZZD!\xf0x#Y")},
        {"ShortNameAllElevenBytes", ShortNameHit("\x8erk$%1\xfe`g`Z")},
        // Another name of valid characters where Beach(9)'s 8.3 name stood:
        // the long name left before it does not rename it.
        {"ShortNameWrittenWithoutLongName", WrittenWithoutLongName("HOLIDAY BMP"),
         {{Beach(9), "Summer/HOLIDAY.BMP"}}, {{"Summer/HOLIDAY.BMP", Beach(9)}}},
        {"ShortNameExtensionRenamedWithoutLongName", WrittenWithoutLongName("BEACHD~9TXT"),
         {{Beach(9), "Summer/BEACHD~9.TXT"}}, {{"Summer/BEACHD~9.TXT", Beach(9)}}},
        // The "~" alone renamed to a character 8.3 names hold: a rename, as fls's "BEACHD_9.BMP".
        {"ShortNameTildeRenamedWithoutLongName", WrittenWithoutLongName("BEACHD_9BMP"),
         {{Beach(9), "Summer/BEACHD_9.BMP"}}, {{"Summer/BEACHD_9.BMP", Beach(9)}}},
        // The tail digit of an 8.3 name ("BEACHD~9.BMP" reads "BEACHD~1.BMP", a
        // sibling's): the long name does not imply the tail, its checksum does.
        {"ShortNameTailDigit", Beach9NameHit({{7, {'1'}}})},
        // One byte of an 8.3 name without a long name ("NOTE1   TXT" reads
        // "NOTE2   TXT"): two entries of one name, each its own file; nothing
        // tells which name was damaged, so both are listed, neither given the other's bytes.
        {"ShortNameByteMakesASiblingsName",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const auto place = FindEntry(img, l, "Summer/NOTE1.TXT");
             EXPECT_TRUE(place.longNames.empty());
             EXPECT_EQ(ReadBytes(img, place.offset + 4, 1).at(0), '1');
             Patch(img, place.offset + 4, {'2'});
             return std::set<std::string>{"Summer/NOTE1.TXT"};
         },
         {{"Summer/NOTE1.TXT", "Summer/NOTE2.TXT"}}},
        // The attribute, creation time and dates of "." hit (it reads as a
        // volume label): its name and "..", whole, still open the folder.
        {"DotEntryAttributeAndDates",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const uint64_t start = SummerCluster(img, l);
             const auto dot = ReadBytes(img, start, 12);
             EXPECT_EQ(std::string(dot.begin(), dot.end()), std::string(".          \x10"));
             Patch(img, start + 11, {0x8a, 0x24, 0x09, 0xc6, 0xdd, 0x4b, 0x20});
             return std::set<std::string>{};
         }},
        // The first byte of "." reads "A": a folder "A" at the folder's own cluster.
        {"DotEntryNameByte",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const uint64_t start = SummerCluster(img, l);
             EXPECT_EQ(ReadBytes(img, start, 1).at(0), '.');
             Patch(img, start, {'A'});
             return std::set<std::string>{};
         }},
        // "." reads as a file entry with the first cluster and size of NOTE1.TXT.
        {"DotEntryReadsAsAFile",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const uint64_t start = SummerCluster(img, l);
             auto entry = ReadBytes(img, FindEntry(img, l, "Summer/NOTE1.TXT").offset, 32);
             const std::string name = "BOGUS   TXT";
             std::copy(name.begin(), name.end(), entry.begin());
             Patch(img, start, entry);
             return std::set<std::string>{};
         }},
        // The attribute of ".." loses its folder bit.
        {"DotDotEntryAttribute",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const uint64_t start = SummerCluster(img, l);
             EXPECT_EQ(ReadBytes(img, start + 32 + 11, 1).at(0), 0x10);
             Patch(img, start + 32 + 11, {0x00});
             return std::set<std::string>{};
         }},
        // A name byte of "." and two of ".." hit (".       `" and ".,  !"):
        // neither name holds, but "." still names the folder's own cluster.
        {"BothDotEntryNames",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const uint64_t start = SummerCluster(img, l);
             const auto dot = ReadBytes(img, start, 11);
             const auto dotDot = ReadBytes(img, start + 32, 11);
             EXPECT_EQ(std::string(dot.begin(), dot.end()), ".          ");
             EXPECT_EQ(std::string(dotDot.begin(), dotDot.end()), "..         ");
             Patch(img, start + 9, {0x60});
             Patch(img, start + 33, {','});
             Patch(img, start + 36, {'!'});
             return std::set<std::string>{};
         }},
        // A long-name entry's attribute gains a reserved bit (0x0F reads 0x4F):
        // its order byte and checksum still tie it into its name, as fls reads it.
        {"LongNameFirstEntryAttributeHighBit", HighBitOnLongEntry(0)},
        {"LongNameMiddleEntryAttributeHighBit", HighBitOnLongEntry(1)},
        {"LongNameFirstEntryArchiveBit", HighBitOnLongEntry(0, 0x2F)},
        // Two hits in the name's last entry: its attribute and its order byte
        // (1 reads 9), or its attribute and its cluster field (0 reads 1). The
        // entry flagged last counts three, so the position still gives the order.
        {"LongNameLastEntryAttributeAndOrderByte", HighBitOnLongEntry(2, 0x4F, {{0, 0x09}})},
        {"LongNameLastEntryAttributeAndClusterField", HighBitOnLongEntry(2, 0x1F, {{26, 0x01}})},
        // The same in the entry flagged last, which counts for itself.
        {"LongNameFirstEntryAttributeAndClusterField", HighBitOnLongEntry(0, 0x4F, {{26, 0x20}})},
        // An 8.3 entry's attribute reads 0x0F: its name, cluster and dates
        // still read as a file's, which comes back under its long name. With
        // its cluster field 0 too, it reads as no entry at all. Either way the
        // next file's first long entry, flagged last, begins a name of its own.
        {"ShortEntryAttributeReadsLongName", ShortEntryReadsLongEntry(), {}, {}, {Beach(8)}},
        {"ShortEntryAttributeAndClusterFieldReadLongName", ShortEntryReadsLongEntry({{26, {0, 0}}})},
        // The label's bit set on a file's 8.3 entry: a label has no long name
        // and no data, so the file comes back under its long name.
        {"ShortEntryAttributeGainsLabelBit", ShortEntryReadsLabel(), {}, {}, {Beach(8)}},
        // A copy of the folder's second sector in a free cluster: the raw pass
        // meets its entries again, the first without its long name.
        {"FolderSectorCopiedIntoFreeSpace",
         [](const Fixture&, const CardLayout& l, const std::string& img) {
             const uint64_t sector = SummerCluster(img, l) + 512;
             const uint64_t cluster = l.clusterCount - 98; // near the volume's end, never written
             EXPECT_EQ(FatEntry(img, l, cluster), 0u);
             const uint64_t free = l.ClusterOffset(cluster);
             EXPECT_NE(ReadBytes(img, sector + 11, 1).at(0), 0x0F) << "the copy opens with a long-name entry";
             Patch(img, free, ReadBytes(img, sector, 512));
             return std::set<std::string>{};
         }},
    };
    return cases;
}

class FolderEntryDamage : public ::testing::TestWithParam<DamageCase> {
protected:
    static void SetUpTestSuite()
    {
        if (!HaveTool("mkfs.fat") || !HaveTool("mcopy") || !HaveTool("fls") || !HaveTool("icat"))
            return;
        dir = new TempDir;
        fixture = new Fixture(MakeFixture(*dir));
    }
    static void TearDownTestSuite()
    {
        delete fixture;
        delete dir;
        fixture = nullptr;
        dir = nullptr;
    }
    static TempDir* dir;
    static Fixture* fixture;
};

TempDir* FolderEntryDamage::dir = nullptr;
Fixture* FolderEntryDamage::fixture = nullptr;

TEST_P(FolderEntryDamage, ListsEverySparedFileOnceUnderItsPath)
{
    if (!fixture)
        SKIP_FOR_MISSING("needs mkfs.fat, mtools and The Sleuth Kit");
    const auto& c = GetParam();
    const Fixture& f = *fixture;
    const std::string image = *dir / (c.name + ".img");
    RunOrFail("cp --sparse=always " + Quote(f.image) + " " + Quote(image));
    const auto layout = ReadCardLayout(image, 0, false);
    ASSERT_EQ(layout.clusterSize, 4096u);
    const std::set<std::string> costs = c.damage(f, layout, image);
    if (HasFailure())
        return;

    const auto files = ScanImage(image);
    ASSERT_FALSE(HasFatalFailure());
    auto live = LiveByFlsPath(files);
    std::map<std::string, std::vector<FlsEntry>> peer;
    for (const auto& e : Fls(image))
        if (!e.deleted && !e.folder)
            peer[e.path].push_back(e);
    // The peer's entry of a path that holds the file of that size (two entries may share one name).
    const auto peerOf = [&](const std::string& path, uint64_t size) -> std::optional<FlsEntry> {
        std::optional<FlsEntry> found;
        for (const auto& e : peer[path])
            if (e.size == size) {
                if (found)
                    return std::nullopt;
                found = e;
            }
        return found;
    };
    std::vector<std::pair<FlsEntry, const Reported*>> spared;
    for (const auto& [from, to] : c.renamed) {
        const auto& bytes = f.files.at(from);
        const std::string peerPath = c.peerReads.count(to) ? c.peerReads.at(to) : to;
        const auto entry = peerOf(peerPath, bytes.size());
        ASSERT_TRUE(entry) << c.name << ": fls does not list " << from << " as " << peerPath;
        auto& lines = live[to];
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const Reported* r) {
            return r->dataState == DataWhole && RunBytes(image, r->runs, r->size) == bytes;
        });
        ASSERT_TRUE(it != lines.end()) << c.name << ": " << from << " not listed whole as " << to;
        spared.push_back({*entry, *it});
        lines.erase(it);
    }
    for (const auto& [path, bytes] : f.files) {
        if (costs.count(path))
            continue;
        // The peer reads the spared file on the damaged volume too.
        const auto entry = peerOf(path, bytes.size());
        ASSERT_TRUE(entry) << c.name << ": fls does not list " << path << " once with its size";
        const auto it = live.find(path);
        ASSERT_TRUE(it != live.end()) << c.name << ": " << path << " not listed";
        ASSERT_EQ(it->second.size(), 1u) << c.name << ": " << path << " listed more than once";
        const Reported& r = *it->second.front();
        EXPECT_EQ(r.dataState, DataWhole) << c.name << ": " << path;
        EXPECT_EQ(r.size, bytes.size()) << c.name << ": " << path;
        EXPECT_TRUE(RunBytes(image, r.runs, r.size) == bytes) << c.name << ": " << path << " is not its own bytes";
        spared.push_back({*entry, &r});
    }
    std::vector<const Reported*> back;
    for (const auto& path : c.backBeyondPeer) {
        const auto it = live.find(path);
        ASSERT_TRUE(it != live.end() && it->second.size() == 1) << c.name << ": " << path << " not listed once";
        const Reported& r = *it->second.front();
        EXPECT_EQ(r.dataState, DataWhole) << c.name << ": " << path;
        EXPECT_TRUE(RunBytes(image, r.runs, r.size) == f.files.at(path)) << c.name << ": " << path;
        back.push_back(&r);
    }
    ExpectRunBytesMatchIcat(image, spared);
    // No other file, in any state, begins where a spared file does: the
    // same entry met twice is listed once.
    for (const auto& [entry, mine] : spared)
        for (const auto& r : files)
            if (&r != mine && !r.runs.empty() && r.runs.front().offset == mine->runs.front().offset)
                ADD_FAILURE() << c.name << ": " << r.path << " (deleted " << int(r.deletedState) << ", data state "
                              << int(r.dataState) << ") is given the bytes of " << entry.path;
    for (const Reported* mine : back)
        for (const auto& r : files)
            if (&r != mine && !r.runs.empty() && r.runs.front().offset == mine->runs.front().offset)
                ADD_FAILURE() << c.name << ": " << r.path << " is given the bytes of " << mine->path;
    ExpectOneOwnerPerByte(std::vector<ListedFile>(files.begin(), files.end()), LiveFilesBySleuthKit(f.image));
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderEntryDamage, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A folder of 512-byte clusters that grew past its first between its files'
// data: its second cluster is a block of its own, and the fourth name's long
// entries begin in the first (".", "..", three names of four entries), two
// there and its last with the 8.3 entry in the second.
struct TripFolder {
    std::string image;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files; // leaf names in Trip
    std::string splitPath;                                        // the fourth file's
    EntryPlace split;
};

TripFolder MakeTripFolder(const TempDir& dir)
{
    TripFolder t;
    t.image = dir / "trip.img";
    // FAT32 needs 65,525 clusters or more: 40 MiB of 512-byte clusters.
    MakeFat32Image(t.image, 40, "-s 1");
    RunOrFail("mmd -i " + Quote(t.image) + " ::/Trip");
    for (int n = 1; n <= 6; ++n)
        t.files.push_back(
            {"trip picture " + std::to_string(n) + " by the lake.bmp", PatternBytes(1500 + 300 * n, 20 + n)});
    CopyFiles(t.image, dir.Path().string(), "::/Trip", t.files);
    const auto layout = ReadCardLayout(t.image, 0, false);
    EXPECT_EQ(layout.clusterSize, 512u);
    const auto clusters = DirectoryClusters(t.image, layout, "Trip");
    EXPECT_GE(clusters.size(), 2u);
    if (clusters.size() < 2)
        return t;
    EXPECT_NE(clusters[1], clusters[0] + 512) << "Trip's clusters are one run: one block";
    t.splitPath = "Trip/" + t.files[3].first;
    t.split = FindEntry(t.image, layout, t.splitPath);
    EXPECT_EQ(t.split.longNames.size(), 3u);
    EXPECT_EQ(t.split.longNames.front(), clusters[0] + 512 - 64);
    EXPECT_EQ(t.split.offset, clusters[1] + 32);
    const auto name = ReadBytes(t.image, t.split.offset, 11);
    EXPECT_EQ(std::string(name.begin(), name.end()), "TRIPPI~4BMP");
    return t;
}

// Each Trip file listed once, whole with its own bytes, under its path or
// where the map says, as fls and icat read it; no other file is given its bytes.
void ExpectTripListed(const TripFolder& t, const std::map<std::string, std::string>& listedAs)
{
    const auto files = ScanImage(t.image);
    auto live = LiveByFlsPath(files);
    std::map<std::string, FlsEntry> peer;
    for (const auto& e : Fls(t.image))
        if (!e.deleted && !e.folder)
            peer[e.path] = e;
    std::vector<std::pair<FlsEntry, const Reported*>> listed;
    for (const auto& [leaf, bytes] : t.files) {
        const std::string path = "Trip/" + leaf;
        const std::string ours = listedAs.count(path) ? listedAs.at(path) : path;
        ASSERT_TRUE(peer.count(path)) << "fls does not list " << path;
        EXPECT_EQ(peer[path].size, bytes.size()) << path;
        const auto it = live.find(ours);
        ASSERT_TRUE(it != live.end()) << path << " not listed as " << ours;
        ASSERT_EQ(it->second.size(), 1u) << ours << " listed more than once";
        const Reported& r = *it->second.front();
        EXPECT_EQ(r.dataState, DataWhole) << ours;
        EXPECT_TRUE(RunBytes(t.image, r.runs, r.size) == bytes) << ours << " is not its own bytes";
        listed.push_back({peer[path], &r});
    }
    for (const auto& [path, ours] : listedAs)
        EXPECT_FALSE(live.count(path)) << path << " is listed under its path too";
    ExpectRunBytesMatchIcat(t.image, listed);
    ExpectOneOwnerPerByte(std::vector<ListedFile>(files.begin(), files.end()), LiveFilesBySleuthKit(t.image));
}

// Ten bytes of the split name's 8.3 entry hit, all into lower-case letters: a
// long name carried from the block before may be a stray one, so past the
// ceiling of hit bytes the entry keeps its 8.3 name, its bytes its own (fls
// takes the long name whatever the checksum).
TEST(FolderEntryDamageCarriedName, TenBytesHitKeepTheEntrysOwnName)
{
    if (!HaveTool("mkfs.fat") || !HaveTool("mcopy") || !HaveTool("fls") || !HaveTool("icat"))
        SKIP_FOR_MISSING("needs mkfs.fat, mtools and The Sleuth Kit");
    TempDir dir;
    const auto trip = MakeTripFolder(dir);
    ASSERT_FALSE(HasFailure());
    Patch(trip.image, trip.split.offset + 1, {'q', 'w', 'z', 'x', 'k', 'v', 'p', 'j', 'q', 'z'});
    ExpectTripListed(trip, {{trip.splitPath, "Trip/Tqwzxkvp.jqz"}});
}

// A reserved bit of the attribute of one of the split name's long entries in
// the first block (0x0F reads 0x2F or 0x4F): the name runs on past the block,
// so only the 8.3 entry opening the next one can judge its checksum; read so,
// the file keeps its long name, as fls reads it.
TEST(FolderEntryDamageCarriedName, LongEntryAttributeHitBeforeTheBlockEnds)
{
    if (!HaveTool("mkfs.fat") || !HaveTool("mcopy") || !HaveTool("fls") || !HaveTool("icat"))
        SKIP_FOR_MISSING("needs mkfs.fat, mtools and The Sleuth Kit");
    TempDir dir;
    const auto trip = MakeTripFolder(dir);
    ASSERT_FALSE(HasFailure());
    const std::string clean = dir / "clean.img";
    RunOrFail("cp --sparse=always " + Quote(trip.image) + " " + Quote(clean));
    const struct {
        size_t entry; // of the long entries on disk
        uint8_t attribute;
    } hits[] = {{0, 0x2F}, {1, 0x4F}};
    for (const auto& hit : hits) {
        SCOPED_TRACE("long entry " + std::to_string(hit.entry) + " reads attribute " + std::to_string(hit.attribute));
        RunOrFail("cp --sparse=always " + Quote(clean) + " " + Quote(trip.image));
        const uint64_t at = trip.split.longNames.at(hit.entry);
        ASSERT_EQ(ReadBytes(trip.image, at + 11, 1).at(0), 0x0F);
        Patch(trip.image, at + 11, {hit.attribute});
        ExpectTripListed(trip, {});
    }
}

}
