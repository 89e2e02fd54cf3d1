// Clusters two files want, decided by what the clusters open as: real
// pictures and documents (ImageMagick, Ghostscript) on a FAT32 volume made by
// mkfs.fat and mtools, then one entry or chain moved the way damage moves it.
// A deleted photo whose guess steps over a live file's clusters is whole
// where it was written around them (into the holes deleted files left), and
// cut where a live chain was put over it since (the guess would go on into
// the next file's opening, space never written, or the middle of another
// deleted file); two
// entries in use on one chain: the one whose type the chain opens as keeps
// it; a deleted picture whose first cluster opens with a header stating
// another length has no data there; a live photo whose chain both FATs break
// is guessed on only up to the next deleted photo's opening. Judged against what was written, and
// against The Sleuth Kit where it reads the file whole.
#include "FAT/CardLayout.h"
#include "FAT/EngineChecks.h"
#include "FAT/FAT32DataRecovery.h"
#include "FAT/FatImages.h"
#include "support/TempDir.h"
#include "support/Tools.h"
#include "support/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>

using namespace FatTest;
using namespace TestSupport;

namespace {

constexpr uint64_t clusterSize = 512;

std::vector<uint8_t> FileBytes(const std::filesystem::path& path)
{
    return TestSupport::WholeFile<std::vector<uint8_t>>(path.string());
}

uint64_t Clusters(const std::vector<uint8_t>& bytes)
{
    return (bytes.size() + clusterSize - 1) / clusterSize;
}

// A plasma picture by ImageMagick (size "WxH"); with clusters, a comment pads it to that many clusters.
std::vector<uint8_t> MakePicture(const TempDir& dir, const std::string& name, int seed, const std::string& size,
                                 uint64_t clusters = 0)
{
    const std::string out = dir / name;
    const std::string make = "convert -seed " + std::to_string(seed) + " -size " + size + " plasma: -quality 90 ";
    RunOrFail(make + Quote(out));
    auto bytes = FileBytes(out);
    if (clusters == 0)
        return bytes;
    // The comment segment costs its text and four bytes; aim at the middle of the last cluster.
    const uint64_t target = (clusters - 1) * clusterSize + clusterSize / 2;
    EXPECT_LT(bytes.size() + 4, target) << name << " is larger than " << clusters << " clusters unpadded";
    RunOrFail(make + "-set comment " + std::string(target - bytes.size() - 4, 'x') + " " + Quote(out));
    bytes = FileBytes(out);
    EXPECT_EQ(Clusters(bytes), clusters) << name;
    return bytes;
}

// A one-page PDF by Ghostscript.
std::vector<uint8_t> MakeDocument(const TempDir& dir, const std::string& name)
{
    const std::string out = dir / name;
    RunOrFail("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -o " + Quote(out) +
              " -c '/Helvetica findfont 18 scalefont setfont 72 700 moveto (Minutes of the meeting) show "
              "72 670 moveto (held on the ninth) show showpage'");
    return FileBytes(out);
}

// What a written file must come back as.
enum class Expect {
    Whole,        // listed live, whole, with its own bytes
    Guess,        // listed live, guessed, with its own bytes
    Contested,    // listed live, guessed: another entry in use claims its clusters too
    NoData,       // listed live at its size, without data
    DeletedWhole, // listed deleted with its own bytes, as icat reads it
    Cut,          // listed live, cut to exactly cutClusters of its own clusters
    DeletedCut,   // listed deleted, cut to exactly cutClusters of its own clusters
    DeletedNoData, // listed deleted at its size, without data
};

struct Scene {
    const TempDir& dir;
    std::string image;
    CardLayout layout;
    std::map<std::string, std::vector<uint8_t>> written; // by path as fls writes a live one
    std::map<std::string, Expect> expect;
    uint64_t cutClusters = 0;

    void Copy(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files)
    {
        CopyFiles(image, dir.Path().string(), "::", files);
        for (const auto& [name, bytes] : files)
            written[name] = bytes;
    }
    void Delete(const std::string& names) { RunOrFail("mdel -i " + Quote(image) + " " + names); }
    uint64_t First(const std::string& name) { return ShowFat(image, "::/" + name).at(0).first; }
    // The entry's first cluster (high and low halves) set to cluster.
    void PointEntryAt(const std::string& name, uint64_t cluster)
    {
        const auto entry = FindEntry(image, layout, name).offset;
        ASSERT_NE(entry, 0u) << name;
        PointFieldAt(entry, cluster);
    }
    void PointFieldAt(uint64_t entry, uint64_t cluster)
    {
        Patch(image, entry + 20, {uint8_t(cluster >> 16), uint8_t(cluster >> 24)});
        Patch(image, entry + 26, {uint8_t(cluster), uint8_t(cluster >> 8)});
    }
    // A live file's chain and bytes moved to start at cluster: its old clusters freed in both FATs.
    void MoveChain(const std::string& name, uint64_t cluster)
    {
        const auto old = ChainOf(image, layout, First(name));
        for (uint64_t c : old)
            SetFatEntry(image, layout, c, 0);
        const auto& bytes = written.at(name);
        for (uint64_t n = 0; n < old.size(); ++n)
            SetFatEntry(image, layout, cluster + n,
                        n + 1 == old.size() ? layout.EndOfChain() : static_cast<uint32_t>(cluster + n + 1));
        Patch(image, layout.ClusterOffset(cluster), bytes);
        PointEntryAt(name, cluster);
    }
};

struct OpeningCase {
    std::string name;
    std::function<void(Scene&)> make;
};

void PrintTo(const OpeningCase& c, std::ostream* out)
{
    *out << c.name;
}

// A text file in the root, as long as a fragmented picture in DOCS, whose
// entry names the picture's first cluster.
void TextEntryOnFragmentedPicture(Scene& s)
{
    RunOrFail("mmd -i " + Quote(s.image) + " ::/DOCS");
    s.Copy({{"GAP.BIN", std::vector<uint8_t>(3 * clusterSize, 0x5A)},
            {"KEEP.BIN", std::vector<uint8_t>(2 * clusterSize - 100, 0x3C)}});
    s.Delete("::/GAP.BIN");
    s.written.erase("GAP.BIN");
    ClearNextFreeHint(s.image);
    RunOrFail("convert -seed 5 -size 40x30 plasma: " + Quote(s.dir / "frag.bmp"));
    const auto picture = FileBytes(s.dir / "frag.bmp");
    CopyFiles(s.image, s.dir.Path().string(), "::/DOCS", {{"FRAG.BMP", picture}});
    s.written["DOCS/FRAG.BMP"] = picture;
    ASSERT_GE(ShowFat(s.image, "::/DOCS/FRAG.BMP").size(), 2u) << "the picture is not fragmented";
    const std::string line = "Minutes of the meeting held on the ninth.\r\n";
    std::vector<uint8_t> text;
    while (text.size() < picture.size())
        text.push_back(static_cast<uint8_t>(line[text.size() % line.size()]));
    s.Copy({{"README.TXT", text}});
    s.PointEntryAt("README.TXT", s.First("DOCS/FRAG.BMP"));
    s.expect = {{"DOCS/FRAG.BMP", Expect::Guess}, {"README.TXT", Expect::NoData}};
}

// Two deleted pictures of different lengths, the first's entry (its name
// made name, "ONE.BMP" or a hit one) naming where the second opens.
void DeletedEntryOnAnotherSizedPicture(Scene& s, const std::string& name)
{
    RunOrFail("convert -seed 5 -size 32x24 plasma: " + Quote(s.dir / "one.bmp"));
    RunOrFail("convert -seed 6 -size 40x30 plasma: " + Quote(s.dir / "two.bmp"));
    s.Copy({{"ONE.BMP", FileBytes(s.dir / "one.bmp")}, {"TWO.BMP", FileBytes(s.dir / "two.bmp")}});
    ASSERT_NE(s.written["ONE.BMP"].size(), s.written["TWO.BMP"].size());
    const uint64_t entry = FindEntry(s.image, s.layout, "ONE.BMP").offset;
    if (name != "ONE.BMP") {
        ASSERT_EQ(name.size(), 6u) << "an 8.3 name of ONE and a two-letter extension";
        Patch(s.image, entry + 8, {uint8_t(name[4]), uint8_t(name[5]), ' '});
        s.written[name] = s.written.at("ONE.BMP");
        s.written.erase("ONE.BMP");
    }
    const uint64_t two = s.First("TWO.BMP");
    s.Delete("::/" + name + " ::/TWO.BMP");
    s.PointFieldAt(entry, two);
    s.expect = {{name, Expect::DeletedNoData}, {"TWO.BMP", Expect::DeletedWhole}};
}

const std::vector<OpeningCase>& Cases()
{
    static const std::vector<OpeningCase> cases = {
        // Written around a live file (mtools filled a hole first): its
        // guess steps over the live clusters and ends where it ended.
        {"DeletedPhotoWrittenAroundALiveFile",
         [](Scene& s) {
             s.Copy({{"GAP.BIN", std::vector<uint8_t>(4 * clusterSize, 0x5A)},
                     {"KEEP.BIN", std::vector<uint8_t>(2 * clusterSize - 100, 0x3C)}});
             s.Delete("::/GAP.BIN");
             ClearNextFreeHint(s.image);
             RunOrFail("convert -seed 9 -size 40x30 plasma: " + Quote(s.dir / "next.png"));
             s.Copy({{"PHOTO.JPG", MakePicture(s.dir, "photo.jpg", 7, "160x120")},
                     {"NEXT.PNG", FileBytes(s.dir / "next.png")}});
             s.written.erase("GAP.BIN");
             ASSERT_EQ(ShowFat(s.image, "::/PHOTO.JPG").size(), 2u) << "the photo is not written around KEEP.BIN";
             s.Delete("::/PHOTO.JPG ::/NEXT.PNG");
             s.expect = {{"PHOTO.JPG", Expect::DeletedWhole}, {"NEXT.PNG", Expect::DeletedWhole}};
         }},
        // A live file's chain put over the middle of a deleted photo since:
        // the guess would step over it onto the photo's later clusters and on
        // into the next file, which opens as a PNG. Cut where the live file begins.
        {"LiveChainMovedOntoADeletedPhoto",
         [](Scene& s) {
             RunOrFail("convert -seed 9 -size 40x30 plasma: " + Quote(s.dir / "next.png"));
             s.Copy({{"PHOTO.JPG", MakePicture(s.dir, "photo.jpg", 7, "160x120")},
                     {"NEXT.PNG", FileBytes(s.dir / "next.png")},
                     {"LIVE.BIN", std::vector<uint8_t>(3 * clusterSize - 7, 0x77)}});
             const uint64_t photo = s.First("PHOTO.JPG");
             ASSERT_GT(Clusters(s.written["PHOTO.JPG"]), 12u);
             s.Delete("::/PHOTO.JPG ::/NEXT.PNG");
             s.MoveChain("LIVE.BIN", photo + 8);
             s.cutClusters = 8;
             s.expect = {{"PHOTO.JPG", Expect::DeletedCut}, {"NEXT.PNG", Expect::DeletedWhole}};
         }},
        // The same, with nothing written past the photo: the guess runs over
        // its later clusters, at the wrong place, and on past where it ended
        // into space never written (zeros). Cut where the live file begins.
        {"LiveChainMovedOntoADeletedPhotoBeforeUnwrittenSpace",
         [](Scene& s) {
             s.Copy({{"LIVE.BIN", std::vector<uint8_t>(3 * clusterSize - 7, 0x77)},
                     {"PHOTO.JPG", MakePicture(s.dir, "photo.jpg", 7, "160x120")}});
             const uint64_t photo = s.First("PHOTO.JPG");
             ASSERT_GT(Clusters(s.written["PHOTO.JPG"]), 12u);
             s.Delete("::/PHOTO.JPG");
             s.MoveChain("LIVE.BIN", photo + 1);
             s.cutClusters = 1;
             s.expect = {{"PHOTO.JPG", Expect::DeletedCut}};
         }},
        // Live files put over the photo's second cluster and over the first
        // clusters of the deleted picture after it: the guess steps over both
        // into the middle of that picture's stretch. Cut where the first live file begins.
        {"LiveChainsMovedOntoTwoDeletedPictures",
         [](Scene& s) {
             RunOrFail("convert -seed 5 -size 40x30 plasma: " + Quote(s.dir / "track.bmp"));
             s.Copy({{"LIVE.BIN", std::vector<uint8_t>(3 * clusterSize - 7, 0x77)},
                     {"OTHER.BIN", std::vector<uint8_t>(2 * clusterSize - 9, 0x66)},
                     {"PHOTO.JPG", MakePicture(s.dir, "photo.jpg", 7, "160x120")},
                     {"TRACK.BMP", FileBytes(s.dir / "track.bmp")}});
             const uint64_t photo = s.First("PHOTO.JPG");
             const uint64_t track = s.First("TRACK.BMP");
             ASSERT_EQ(track, photo + Clusters(s.written["PHOTO.JPG"])) << "the picture does not follow the photo";
             ASSERT_GT(Clusters(s.written["TRACK.BMP"]), 4u);
             s.Delete("::/PHOTO.JPG ::/TRACK.BMP");
             s.MoveChain("LIVE.BIN", photo + 1);
             s.MoveChain("OTHER.BIN", track);
             s.written.erase("TRACK.BMP"); // its first clusters are gone
             s.cutClusters = 1;
             s.expect = {{"PHOTO.JPG", Expect::DeletedCut}};
         }},
        // Written into the holes two deleted pictures left, around live
        // files: it lands on the second hole's first cluster, where that
        // picture began, and is whole.
        {"DeletedPhotoWrittenIntoTheHolesOfDeletedPictures",
         [](Scene& s) {
             s.Copy({{"GAP1.JPG", MakePicture(s.dir, "gap1.jpg", 11, "32x24", 4)},
                     {"KEEP1.BIN", std::vector<uint8_t>(2 * clusterSize - 100, 0x3C)},
                     {"GAP2.JPG", MakePicture(s.dir, "gap2.jpg", 12, "32x24", 6)},
                     {"KEEP2.BIN", std::vector<uint8_t>(2 * clusterSize - 50, 0x4D)}});
             s.Delete("::/GAP1.JPG ::/GAP2.JPG");
             ClearNextFreeHint(s.image);
             s.Copy({{"PHOTO.JPG", MakePicture(s.dir, "photo.jpg", 5, "32x24", 13)}});
             s.written.erase("GAP1.JPG");
             s.written.erase("GAP2.JPG");
             ASSERT_EQ(ShowFat(s.image, "::/PHOTO.JPG").size(), 3u) << "the photo is not written into both holes";
             s.Delete("::/PHOTO.JPG");
             s.expect = {{"PHOTO.JPG", Expect::DeletedWhole}};
         }},
        // Two entries in use on one chain, as long as both their sizes: the
        // chain opens as a JPEG, so the photo keeps it and the document gets nothing of it.
        {"DocumentEntryOnAPhotosChain",
         [](Scene& s) {
             const auto doc = MakeDocument(s.dir, "doc.pdf");
             s.Copy({{"PHOTO.JPG", MakePicture(s.dir, "photo.jpg", 3, "32x24", Clusters(doc))}, {"DOC.PDF", doc}});
             s.PointEntryAt("DOC.PDF", s.First("PHOTO.JPG"));
             s.expect = {{"PHOTO.JPG", Expect::Guess}, {"DOC.PDF", Expect::NoData}};
         }},
        // The other way round: the chain is not a JPEG's, so the photo's
        // name is wrong for it; the document keeps it.
        {"PhotoEntryOnADocumentsChain",
         [](Scene& s) {
             const auto doc = MakeDocument(s.dir, "doc.pdf");
             s.Copy({{"PHOTO.JPG", MakePicture(s.dir, "photo.jpg", 3, "32x24", Clusters(doc))}, {"DOC.PDF", doc}});
             s.PointEntryAt("PHOTO.JPG", s.First("DOC.PDF"));
             s.expect = {{"PHOTO.JPG", Expect::NoData}, {"DOC.PDF", Expect::Guess}};
         }},
        // The same across folders, on a chain that jumps: a text file in the
        // root, as long as a fragmented picture in a folder, names the
        // picture's first cluster. The chain opens as a BMP: the picture keeps
        // it, the text gets nothing of it.
        {"TextEntryOnAFragmentedPictureInAnotherFolder", [](Scene& s) { TextEntryOnFragmentedPicture(s); }},
        // The same, with the chain linked on one cluster past the picture's
        // end (both FATs): longer than either entry's size, it is weighed only
        // once every chain is known, and still goes by its opening.
        {"TextEntryOnAFragmentedPicturesOverlongChain",
         [](Scene& s) {
             TextEntryOnFragmentedPicture(s);
             const auto chain = ChainOf(s.image, s.layout, s.First("DOCS/FRAG.BMP"));
             const uint64_t spare = s.layout.clusterCount; // the last cluster: nothing was written near it
             ASSERT_EQ(ReadBytes(s.image, s.layout.ClusterOffset(spare), clusterSize),
                       std::vector<uint8_t>(clusterSize, 0));
             SetFatEntry(s.image, s.layout, chain.back(), static_cast<uint32_t>(spare));
             SetFatEntry(s.image, s.layout, spare, s.layout.EndOfChain());
         }},
        // Two deleted pictures, each over its own opening: whole, as The Sleuth Kit reads them.
        {"DeletedPicturesOverTheirOwnOpenings",
         [](Scene& s) {
             RunOrFail("convert -seed 5 -size 32x24 plasma: " + Quote(s.dir / "one.bmp"));
             RunOrFail("convert -seed 6 -size 40x30 plasma: " + Quote(s.dir / "two.bmp"));
             s.Copy({{"ONE.BMP", FileBytes(s.dir / "one.bmp")}, {"TWO.BMP", FileBytes(s.dir / "two.bmp")}});
             s.Delete("::/ONE.BMP ::/TWO.BMP");
             s.expect = {{"ONE.BMP", Expect::DeletedWhole}, {"TWO.BMP", Expect::DeletedWhole}};
         }},
        // A deleted picture's first-cluster field hit, now naming where another
        // deleted picture opens: that header states the other's length, so the
        // opening is not this file's, which has no data; the other stays whole.
        {"DeletedPictureEntryOnAnotherSizedPicturesOpening",
         [](Scene& s) { DeletedEntryOnAnotherSizedPicture(s, "ONE.BMP"); }},
        // The same with the hit entry's extension cut to one its name's type
        // is not known by ("ONE.BM"): the opening there, a picture's stating
        // the other's length, still says the cluster is not this file's.
        {"DeletedEntryOfACutExtensionOnAnotherSizedPicturesOpening",
         [](Scene& s) { DeletedEntryOnAnotherSizedPicture(s, "ONE.BM"); }},
        // A photo written into a deleted picture's hole and on after two live
        // files, a deleted photo between them; its chain broken in both FATs
        // where its first stretch ends. Its guess would go on over the deleted
        // photo's clusters, the first the table marks free: it ends at that
        // photo's opening, cut to its own first stretch, and the deleted photo
        // stays whole.
        {"BrokenChainsGuessStopsAtADeletedPhotosOpening",
         [](Scene& s) {
             s.Copy({{"HOLE.JPG", MakePicture(s.dir, "hole.jpg", 11, "32x24", 4)},
                     {"KEEP1.BIN", std::vector<uint8_t>(2 * clusterSize - 100, 0x3C)},
                     {"GONE.JPG", MakePicture(s.dir, "gone.jpg", 12, "48x40")},
                     {"KEEP2.BIN", std::vector<uint8_t>(2 * clusterSize - 50, 0x4D)}});
             s.Delete("::/HOLE.JPG");
             s.written.erase("HOLE.JPG");
             ClearNextFreeHint(s.image);
             s.Copy({{"PHOTO.JPG", MakePicture(s.dir, "photo.jpg", 5, "32x24", 10)}});
             const auto stretches = ShowFat(s.image, "::/PHOTO.JPG");
             ASSERT_EQ(stretches.size(), 2u) << "the photo is not written into the hole and after KEEP2.BIN";
             ASSERT_EQ(stretches[0].second - stretches[0].first + 1, 4u);
             ASSERT_GT(Clusters(s.written["GONE.JPG"]), 1u);
             ASSERT_LT(s.First("GONE.JPG"), stretches[1].first);
             s.Delete("::/GONE.JPG");
             SetFatEntry(s.image, s.layout, stretches[0].second, 0);
             s.cutClusters = 4;
             s.expect = {{"PHOTO.JPG", Expect::Cut}, {"GONE.JPG", Expect::DeletedWhole}};
         }},
        // Both names' type opens there, but the chain fits only the photo
        // whose chain it is: the other photo's entry, met first, gets none of it.
        {"ShorterPhotosEntryOnAnotherPhotosChain",
         [](Scene& s) {
             s.Copy({{"ONE.JPG", MakePicture(s.dir, "one.jpg", 3, "32x24", 3)},
                     {"TWO.JPG", MakePicture(s.dir, "two.jpg", 4, "32x24", 7)}});
             s.PointEntryAt("ONE.JPG", s.First("TWO.JPG"));
             s.expect = {{"ONE.JPG", Expect::NoData}};
         }},
        // Both names' type opens there: the opening decides nothing, whole for neither.
        {"TwoPhotosOnOneChain",
         [](Scene& s) {
             const auto one = MakePicture(s.dir, "one.jpg", 3, "32x24", 6);
             s.Copy({{"ONE.JPG", one}, {"TWO.JPG", MakePicture(s.dir, "two.jpg", 4, "32x24", 6)}});
             s.PointEntryAt("TWO.JPG", s.First("ONE.JPG"));
             s.expect = {{"ONE.JPG", Expect::Contested}, {"TWO.JPG", Expect::Contested}};
         }},
    };
    return cases;
}

class OpeningEvidence : public ::testing::TestWithParam<OpeningCase> {};

// The listed file a written one is, a deleted one by all but its first letter.
const Reported* Listed(const std::vector<Reported>& files, const std::string& path, bool deleted)
{
    for (const auto& f : files) {
        const std::string listed = FlsForm(f.path);
        if ((f.deletedState != 0) == deleted && f.size != 0 &&
            (listed == path || (deleted && listed.size() == path.size() && listed.substr(1) == path.substr(1))))
            return &f;
    }
    return nullptr;
}

TEST_P(OpeningEvidence, TheClustersGoToTheFileTheirOpeningBearsOut)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "mmd", "mshowfat", "convert", "gs", "fls", "icat"})
        REQUIRE_TOOL(tool);
    const auto& c = GetParam();
    TempDir dir;
    Scene scene{dir, dir / "card.img", {}, {}, {}};
    MakeFat32Image(scene.image, 40, "-s 1");
    scene.layout = ReadCardLayout(scene.image, 0, false);
    ASSERT_EQ(scene.layout.clusterSize, clusterSize);
    c.make(scene);
    if (HasFatalFailure())
        return;

    Recorder recorder;
    FAT::FAT32DataRecovery engine(ImageVolume(scene.image), DiskAndVolumeInfo{}, recorder.Callback());
    engine.ScanStructure(engine.GetRootInode());
    const auto files = recorder.Files();
    const auto listing = Fls(scene.image);

    for (const auto& [path, bytes] : scene.written) {
        const auto it = scene.expect.find(path);
        const Expect expect = it == scene.expect.end() ? Expect::Whole : it->second;
        const bool deleted =
            expect == Expect::DeletedWhole || expect == Expect::DeletedCut || expect == Expect::DeletedNoData;
        const Reported* f = Listed(files, path, deleted);
        ASSERT_NE(f, nullptr) << c.name << ": " << path << " not listed" << (deleted ? " deleted" : "");
        EXPECT_EQ(f->size, bytes.size()) << c.name << ": " << path;
        const auto got = RunBytes(scene.image, f->runs, f->size);
        switch (expect) {
        case Expect::Whole:
        case Expect::DeletedWhole:
            if (expect == Expect::Whole) {
                EXPECT_EQ(f->dataState, DataWhole) << c.name << ": " << path;
            }
            EXPECT_NE(f->dataState, DataNone) << c.name << ": " << path;
            EXPECT_NE(f->dataState, DataCut) << c.name << ": " << path;
            EXPECT_TRUE(got == bytes) << c.name << ": " << path << " does not hold its own bytes";
            break;
        case Expect::Guess:
            EXPECT_EQ(f->dataState, DataGuessed) << c.name << ": " << path;
            EXPECT_TRUE(got == bytes) << c.name << ": " << path << " does not hold its own bytes";
            break;
        case Expect::Contested:
            EXPECT_EQ(f->dataState, DataGuessed) << c.name << ": " << path;
            break;
        case Expect::NoData:
        case Expect::DeletedNoData:
            EXPECT_EQ(f->dataState, DataNone) << c.name << ": " << path;
            EXPECT_TRUE(f->runs.empty()) << c.name << ": " << path;
            break;
        case Expect::Cut:
        case Expect::DeletedCut:
            EXPECT_EQ(f->dataState, DataCut) << c.name << ": " << path;
            EXPECT_EQ(got.size(), scene.cutClusters * clusterSize) << c.name << ": " << path;
            EXPECT_TRUE(got.size() <= bytes.size() && std::equal(got.begin(), got.end(), bytes.begin()))
                << c.name << ": " << path << " holds bytes not its own";
            break;
        }
        // The Sleuth Kit's reading of a deleted file, beside ours.
        for (const auto& e : listing) {
            if (!deleted || !e.deleted || e.path.size() != path.size() || e.path.substr(1) != path.substr(1))
                continue;
            std::string icat;
            const int status = RunCommand("icat -r " + Quote(scene.image) + " " + std::to_string(e.inode), &icat);
            EXPECT_EQ(status, 0) << "icat " << e.path;
            const bool peerExact = std::vector<uint8_t>(icat.begin(), icat.end()) == bytes;
            if (expect == Expect::DeletedWhole) {
                EXPECT_TRUE(peerExact) << c.name << ": icat does not read " << path << " whole";
            }
            std::cout << "[ opening  ] " << c.name << ": " << path << " ours " << got.size() << " bytes, state "
                      << int(f->dataState) << "; icat " << icat.size() << " bytes, "
                      << (peerExact ? "its own" : "not its own") << "\n";
        }
        // The Sleuth Kit follows a live entry's chain: the file an opening keeps a chain for reads the same there.
        for (const auto& e : listing) {
            if (deleted || e.deleted || e.folder || e.path != path || expect != Expect::Guess)
                continue;
            std::string icat;
            const int status = RunCommand("icat " + Quote(scene.image) + " " + std::to_string(e.inode), &icat);
            EXPECT_EQ(status, 0) << "icat " << e.path;
            EXPECT_TRUE(std::vector<uint8_t>(icat.begin(), icat.end()) == bytes)
                << c.name << ": icat does not read " << path << " as written";
        }
    }
    // No listed file holds a whole cluster of another written file (a contested guess aside).
    std::map<std::vector<uint8_t>, std::string> owners;
    for (const auto& [path, bytes] : scene.written)
        for (uint64_t at = 0; at + clusterSize <= bytes.size(); at += clusterSize)
            owners[std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + clusterSize)] = path;
    for (const auto& f : files) {
        const std::string listed = FlsForm(f.path);
        const auto e = scene.expect.find(listed);
        if (f.deletedState == 0 && e != scene.expect.end() && e->second == Expect::Contested)
            continue;
        const auto got = RunBytes(scene.image, f.runs, f.size);
        for (uint64_t at = 0; at + clusterSize <= got.size(); at += clusterSize) {
            const auto owner = owners.find(std::vector<uint8_t>(got.begin() + at, got.begin() + at + clusterSize));
            EXPECT_TRUE(owner == owners.end() || owner->second == listed ||
                        (f.deletedState != 0 && owner->second.substr(1) == listed.substr(1)))
                << c.name << ": " << listed << " holds a cluster of " << owner->second;
        }
    }
    ExpectOneOwner(files);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningEvidence, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) { return info.param.name; });

}
