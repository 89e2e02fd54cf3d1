// The common scan of the FAT engines through an engine whose directories come
// from a table: queue order, progress, start paths, the raw pass, run rules,
// pause and stop.
#include "DataRecovery/Exceptions.h"
#include "FAT/CardImages.h"
#include "FAT/FatImages.h"
#include "FAT/TableEngine.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace FatTest;
using namespace TestSupport;

namespace {

class CommonScan : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        if (!HaveTool("mkfs.fat"))
            return;
        image = *dir / "card.img";
        MakeFat32Image(image, 40, "-s 1");
        CopyPatternFile(image, dir->Path(), "::/THREE.BIN", 3 * 512, 1);
        MakeFragmentedFile(image, dir->Path(), "::/MOVIE.MP4", 2000);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        REQUIRE_TOOL("mkfs.fat");
        ASSERT_FALSE(image.empty());
    }
    std::unique_ptr<TableEngine> Engine(const std::string& volumeLetter = "")
    {
        DiskAndVolumeInfo info;
        info.volumeLetter = volumeLetter;
        return std::make_unique<TableEngine>(ImageVolume(image), info, recorder.Callback());
    }
    // The same volume known by its layout alone: no FAT.
    std::unique_ptr<TableEngine> EngineWithoutAFat(const std::string& path = image)
    {
        const auto intact = Engine();
        const auto* own = intact->GetTablePtr();
        return std::make_unique<TableEngine>(ImageVolume(path), DiskAndVolumeInfo{}, recorder.Callback(),
                                             own->DataStart(), own->ClusterSize());
    }
    static std::vector<std::string> Paths(const std::vector<Reported>& files)
    {
        std::vector<std::string> paths;
        for (const auto& f : files)
            paths.push_back(f.path);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static TempDir* dir;
    static std::string image;
    Recorder recorder;
};

TempDir* CommonScan::dir = nullptr;
std::string CommonScan::image;

TEST_F(CommonScan, SmallestDirectoryIdFirst)
{
    auto engine = Engine();
    engine->directories[2] = {{"C", true, 300}, {"A", true, 100}, {"B", true, 200}, {"Again", true, 100}};
    engine->directories[100] = {{"Inner", true, 50}, {"..", true, 2}, {".", true, 100}};
    engine->directories[200] = {{"System Volume Information", true, 60}};
    engine->directories[300] = {};
    engine->directories[50] = {};
    engine->directories[60] = {{"WPSettings.dat", false, 70, 12}};
    engine->ScanStructure(2);
    // Windows' own folder is read for what its files own, and none of it is listed.
    EXPECT_EQ(engine->walked, (std::vector<uint64_t>{2, 100, 50, 200, 60, 300}));
    for (const auto& f : recorder.Files())
        EXPECT_EQ(f.path.find("WPSettings"), std::string::npos) << f.path;
}

TEST_F(CommonScan, ProgressOfThreeHundredDirectories)
{
    auto engine = Engine();
    for (uint32_t i = 0; i < 299; ++i) {
        engine->directories[2].push_back({"D" + std::to_string(i), true, 1000 + i});
        engine->directories[1000 + i] = {};
    }
    engine->ScanStructure(2);
    std::vector<double> expected;
    for (int n = 1; n <= 200; ++n)
        expected.push_back(n / 200.0);
    for (int k = 0; k < 9; ++k) // every eleventh of the last 100
        expected.push_back(201 / 200.0);
    EXPECT_EQ(recorder.Progress(StructureScanProgress), expected);
}

class StartPaths : public CommonScan {
protected:
    void Fill(TableEngine& engine, bool recycleBin)
    {
        engine.directories[2] = {{"DCIM", true, 10}, {"notes.txt", false, 0, 0}};
        engine.directories[10] = {{"100CANON", true, 11}, {"Ünïcödé Ordner", true, 12}};
        engine.directories[11] = {{"IMG_0001.JPG", false, 0, 0}};
        engine.directories[12] = {{"x.bin", false, 0, 0}};
        if (recycleBin) {
            engine.directories[2].push_back({"$RECYCLE.BIN", true, 20});
            engine.directories[20] = {{"S-1-5-21-1-2-3-1001", true, 21}};
            engine.directories[21] = {{"$RABC.txt", false, 0, 0}};
        }
    }
};

// The start folder is the root node ".\" of the scan, so paths begin ".\\".
TEST_F(StartPaths, FormsOfTheSameFolder)
{
    struct Case {
        std::string letter;
        std::string path;
    };
    for (const Case& c : {Case{"", "X:\\DCIM\\100CANON"}, Case{"", "X:/DCIM/100CANON/"},
                          Case{"/mnt/card/", "/mnt/card/DCIM/100CANON"}, Case{"1", "1DCIM\\100CANON"},
                          Case{"", "X:\\dcim\\.\\100canon"}, Case{"", "\\DCIM\\\\100CANON"}}) {
        Recorder local;
        DiskAndVolumeInfo info;
        info.volumeLetter = c.letter;
        TableEngine engine(ImageVolume(image), info, local.Callback());
        Fill(engine, false);
        EXPECT_EQ(engine.Start(c.path), 0) << c.path;
        EXPECT_EQ(Paths(local.Files()), (std::vector<std::string>{".\\\\IMG_0001.JPG"})) << c.path;
        EXPECT_EQ(engine.GetNodeStore().startId, 11u) << c.path;
    }
}

TEST_F(StartPaths, RootNonAsciiAndErrors)
{
    {
        auto engine = Engine();
        Fill(*engine, false);
        engine->Start("X:\\");
        EXPECT_EQ(Paths(recorder.Files()),
                  (std::vector<std::string>{".\\\\DCIM\\100CANON\\IMG_0001.JPG",
                                            ".\\\\DCIM\\Ünïcödé Ordner\\x.bin", ".\\\\notes.txt"}));
    }
    {
        Recorder local;
        TableEngine engine(ImageVolume(image), {}, local.Callback());
        Fill(engine, false);
        engine.Start("X:\\DCIM\\üNÏCÖDÉ ORDNER");
        EXPECT_EQ(Paths(local.Files()), (std::vector<std::string>{".\\\\x.bin"}));
    }
    auto engine = Engine();
    Fill(*engine, false);
    try {
        engine->Start("X:\\DCIM\\Nope\\100CANON");
        FAIL() << "a missing folder must not scan its parent";
    } catch (const Exceptions::FATException& e) {
        EXPECT_STREQ(e.what(), "Path component not found: Nope");
    }
    EXPECT_THROW(engine->Start("X:\\DCIM\\.."), Exceptions::FATException);
    try {
        engine->Start("DCIM");
        FAIL();
    } catch (const Exceptions::FATException& e) {
        EXPECT_STREQ(e.what(), "Only absolute paths are supported.");
    }
}

TEST_F(StartPaths, RecycleBinScan)
{
    {
        auto engine = Engine("1");
        Fill(*engine, false);
        EXPECT_EQ(engine->Start("1$RECYCLE.BIN"), 0);
        EXPECT_TRUE(recorder.Files().empty());
    }
    Recorder local;
    DiskAndVolumeInfo info;
    info.volumeLetter = "1";
    TableEngine engine(ImageVolume(image), info, local.Callback());
    Fill(engine, true);
    EXPECT_EQ(engine.Start("1$RECYCLE.BIN"), 0);
    // Unpaired: reported under its own name at the end of the pass.
    EXPECT_EQ(Paths(local.Files()), (std::vector<std::string>{".\\\\S-1-5-21-1-2-3-1001\\$RABC.txt"}));
}

TEST_F(CommonScan, RawPassSkipsExtentsAndFindsLostBlocks)
{
    auto engine = Engine();
    auto* table = engine->GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    engine->directories[2] = {{"Live", true, 40}};
    engine->directories[40] = {};
    engine->directories[70] = {{"lost.jpg", false, 0, 0}, {"lost folder", true, 71}};
    engine->ScanStructure(2);
    // An extent that ends in the middle of a block: the pass goes on at the next block.
    const uint64_t extent = table->ClusterOffset(100);
    engine->AddExtent(extent, 3 * cs - 100);
    engine->rawChecked.clear();
    engine->walked.clear();
    engine->ScanRaw();
    engine->AfterScanRaw();
    for (uint64_t at : engine->rawChecked) {
        EXPECT_NE(at, table->ClusterOffset(2));
        EXPECT_NE(at, table->ClusterOffset(40));
        EXPECT_TRUE(at < extent || at >= extent + 3 * cs) << at;
    }
    EXPECT_NE(std::find(engine->rawChecked.begin(), engine->rawChecked.end(), extent + 3 * cs),
              engine->rawChecked.end());
    EXPECT_EQ(engine->walked, (std::vector<uint64_t>{70}));
    // Its parent never reached the root: lost (path state 1) but reported.
    const auto files = recorder.Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, "lost.jpg");
    EXPECT_EQ(files[0].pathState, 1);
    EXPECT_FALSE(recorder.Progress(RawScanProgress).empty());
    EXPECT_LE(recorder.Progress(RawScanProgress).back(), 1.0);
}

TEST_F(CommonScan, ScanBlockKeepsChainsOfFedBlocks)
{
    auto engine = Engine();
    const auto first = ShowFat(image, "::/THREE.BIN")[0].first;
    auto* table = engine->GetTablePtr();
    engine->directories[first] = {{"a.jpg", false, 0, 0}};
    engine->directories[first + 1] = {{"b.jpg", false, 0, 0}};
    // The first cluster of a chain: its runs are kept under it.
    EXPECT_EQ(engine->ScanBlock(table->ClusterOffset(first), nullptr, 512), 0);
    // A later block of that chain is processed as part of the same directory.
    EXPECT_EQ(engine->ScanBlock(table->ClusterOffset(first + 1), nullptr, 512), 0);
    EXPECT_EQ(engine->walked, (std::vector<uint64_t>{first, first}));
    // A free cluster has no chain: processed as a plain block.
    engine->directories[30000] = {};
    EXPECT_EQ(engine->ScanBlock(table->ClusterOffset(30000), nullptr, 512), 2);
    EXPECT_EQ(engine->ScanBlock(table->DataStart() - 512, nullptr, 512), 0);
    engine->AfterScanRaw();
    for (const auto& f : recorder.Files())
        EXPECT_EQ(f.deletedState, 1) << f.path;
    EXPECT_EQ(recorder.Files().size(), 2u);
}

TEST_F(CommonScan, RunRules)
{
    auto engine = Engine();
    auto* table = engine->GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    const auto three = ShowFat(image, "::/THREE.BIN")[0].first;
    const auto movie = ShowFat(image, "::/MOVIE.MP4");
    ASSERT_GE(movie.size(), 2u);
    auto runsOf = [&](uint64_t id, uint64_t size, uint8_t state = DataWhole) {
        FileManagerSP::FileNode node;
        node.id = static_cast<uint32_t>(id);
        node.size = size;
        engine->UpdateFileNodeDataInfo(node);
        EXPECT_EQ(node.dataState, state) << id;
        EXPECT_EQ(node.size, size) << id;
        return node.runs;
    };
    const uint64_t at = table->ClusterOffset(three);
    struct Case {
        const char* what;
        uint64_t id;
        uint64_t size;
        std::vector<DataRun> expected;
        uint8_t state = DataWhole;
    };
    const uint64_t lastCluster = table->EntryLimit() - 1;
    for (const Case& c : {
             // A chain longer than its size is held: its tail may be another file's.
             Case{"chain much longer than the size", three, 10, {{at, 10}}, DataGuessed},
             // A chain shorter than its size waits for every other chain before it is cut.
             Case{"chain shorter than the size", three, 5 * cs, {{at, 3 * cs}}, DataGuessed},
             Case{"chain as long as the size", three, 3 * cs - 7, {{at, 3 * cs}}},
             Case{"empty file", three, 0, {}},
             // A first cluster that locates nothing, or one the FAT marks free: no data.
             Case{"first cluster 0", 0, 100, {}, DataNone},
             Case{"first cluster 1", 1, 100, {}, DataNone},
             Case{"past the data area", table->EntryLimit(), 100, {}, DataNone},
             Case{"end mark", 0x0FFFFFFF, 100, {}, DataNone},
             Case{"free cluster", 30000, 700, {}, DataNone},
             Case{"free last cluster", lastCluster, 10 * cs, {}, DataNone},
         })
        EXPECT_EQ(runsOf(c.id, c.size, c.state), c.expected) << c.what;
    uint64_t movieBytes = 0;
    std::vector<DataRun> movieRuns;
    for (const auto& [first, last] : movie) {
        movieRuns.push_back({table->ClusterOffset(first), (last - first + 1) * cs});
        movieBytes += (last - first + 1) * cs;
    }
    EXPECT_EQ(runsOf(movie[0].first, movieBytes), movieRuns);
}

// A volume known by its layout alone, no FAT found: a live file is read on
// from its first cluster, a guess past that cluster; a live file of one
// cluster is whole; a deleted one is a guess at most. Either has no data
// where its first cluster does not open as its name says: nothing else
// locates it, and that cluster is another file's start.
TEST_F(CommonScan, RunsWithoutAFatAreGuessesPastTheFirstCluster)
{
    const auto built = EngineWithoutAFat();
    auto& engine = *built;
    auto* table = engine.GetTablePtr();
    ASSERT_FALSE(table->HasTable());
    const uint64_t cs = table->ClusterSize();
    const auto movie = ShowFat(image, "::/MOVIE.MP4")[0].first;
    struct Case {
        const char* what;
        const char* name;
        uint64_t size;
        uint8_t deleted;
        FileDataState state;
    };
    // Nothing says a deleted file's clusters are still free: a guess at best,
    // none where its first cluster does not open as its name says.
    for (const Case& c : {Case{"live, three clusters", "MOVIE.MP4", 3 * cs - 7, 0, DataGuessed},
                          Case{"live, one cluster", "MOVIE.MP4", cs, 0, DataWhole},
                          Case{"live, named as a picture", "MOVIE.BMP", cs, 0, DataNone},
                          Case{"deleted, three clusters", "MOVIE.MP4", 3 * cs, 1, DataGuessed},
                          Case{"deleted, one cluster", "MOVIE.MP4", cs, 1, DataGuessed},
                          Case{"deleted, no extension", "MOVIE", cs, 1, DataGuessed},
                          Case{"deleted, named as a picture", "MOVIE.BMP", 3 * cs, 1, DataNone}}) {
        FileManagerSP::FileNode node;
        node.id = static_cast<uint32_t>(movie);
        node.name = c.name;
        node.size = c.size;
        node.deletedState = c.deleted;
        engine.UpdateFileNodeDataInfo(node);
        const auto runs = c.state == DataNone ? std::vector<DataRun>{}
                                              : std::vector<DataRun>{{table->ClusterOffset(movie), c.size}};
        EXPECT_EQ(node.runs, runs) << c.what;
        EXPECT_EQ(node.dataState, c.state) << c.what;
        EXPECT_EQ(node.size, c.size) << c.what;
    }
}

// Without a FAT a deleted file's guess ends where the live tree places
// another file: at a live file's first cluster, or inside a whole one; one
// starting there has no data. Its folder lists it before those live files.
TEST_F(CommonScan, DeletedGuessesWithoutAFatStopAtLiveFiles)
{
    const auto built = EngineWithoutAFat();
    auto& engine = *built;
    auto* table = engine.GetTablePtr();
    ASSERT_FALSE(table->HasTable());
    const uint64_t cs = table->ClusterSize();
    engine.directories[2] = {{"meets a live start.BIN", false, 1008, 4 * cs, true},
                             {"at a live start.BIN", false, 1010, cs, true},
                             {"runs into a whole file.BIN", false, 999, 2 * cs, true},
                             {"clear of them.BIN", false, 1020, 3 * cs, true},
                             {"whole.BIN", false, 1000, cs},
                             {"guessed.BIN", false, 1010, 4 * cs}};
    engine.ScanStructure(2);
    struct Case {
        const char* name;
        std::vector<DataRun> runs;
        uint8_t state;
    };
    for (const Case& c : {Case{"meets a live start.BIN", {{table->ClusterOffset(1008), 2 * cs}}, DataCut},
                          Case{"at a live start.BIN", {}, DataNone},
                          Case{"runs into a whole file.BIN", {{table->ClusterOffset(999), cs}}, DataCut},
                          Case{"clear of them.BIN", {{table->ClusterOffset(1020), 3 * cs}}, DataGuessed},
                          Case{"whole.BIN", {{table->ClusterOffset(1000), cs}}, DataWhole},
                          Case{"guessed.BIN", {{table->ClusterOffset(1010), 4 * cs}}, DataGuessed}}) {
        const auto* file = recorder.File(std::string(".\\\\") + c.name); // under the root ".\"
        ASSERT_NE(file, nullptr) << c.name;
        EXPECT_EQ(file->runs, c.runs) << c.name;
        EXPECT_EQ(file->dataState, c.state) << c.name;
    }
}

// Without a FAT a live picture whose header states its length, as its entry
// does, goes on past the live files its guess meets (each as long as its
// size) to that length, guessed; where anything fails to bear that out it is
// cut where it met them.
TEST_F(CommonScan, LivePictureWithoutAFatGoesOnPastLiveFilesOnlyWhereItsHeaderSaysSo)
{
    const uint64_t cs = 512;
    const auto picture = TaggedPicture(7, 5 * cs - 10);
    ASSERT_EQ(picture.size(), 5 * cs - 10);
    struct Case {
        const char* what;
        uint64_t entrySize;
        bool otherFileAfter; // a JPEG opens where the picture would go on
        bool folderMet;      // a folder, not a file, starts where the guess meets
        uint8_t state;
    };
    for (const Case& c : {Case{"header and entry agree", picture.size(), false, false, DataGuessed},
                          Case{"entry disagrees with the header", 5 * cs, false, false, DataCut},
                          Case{"another file opens past them", picture.size(), true, false, DataCut},
                          Case{"a folder met", picture.size(), false, true, DataCut}}) {
        recorder.records.clear();
        TempDir work;
        const std::string copy = work / "card.img";
        RunOrFail("cp --sparse=always " + Quote(image) + " " + Quote(copy));
        const auto built = EngineWithoutAFat(copy);
        auto& engine = *built;
        auto* table = engine.GetTablePtr();
        ASSERT_FALSE(table->HasTable());
        ASSERT_EQ(table->ClusterSize(), cs);
        Patch(copy, table->ClusterOffset(2000), picture);
        if (c.otherFileAfter)
            Patch(copy, table->ClusterOffset(2005), {0xFF, 0xD8, 0xFF, 0xE0});
        // The picture at 2000 and 2001, then a file of two clusters and one of one.
        engine.directories[2] = {{"PICTURE.BMP", false, 2000, c.entrySize},
                                 {"TWO.BIN", c.folderMet, 2002, c.folderMet ? 0 : 2 * cs},
                                 {"ONE.BIN", false, 2004, cs}};
        engine.directories[2002] = {};
        engine.ScanStructure(2);
        const auto* file = recorder.File(".\\\\PICTURE.BMP");
        ASSERT_NE(file, nullptr) << c.what;
        const std::vector<DataRun> past = {{table->ClusterOffset(2000), 2 * cs},
                                           {table->ClusterOffset(2005), picture.size() - 2 * cs}};
        const std::vector<DataRun> cut = {{table->ClusterOffset(2000), 2 * cs}};
        EXPECT_EQ(file->runs, c.state == DataGuessed ? past : cut) << c.what;
        EXPECT_EQ(file->dataState, c.state) << c.what;
    }
}

TEST_F(CommonScan, StopAndPause)
{
    {
        auto engine = Engine();
        engine->directories[2] = {};
        engine->SetStop(0);
        EXPECT_THROW(engine->ScanStructure(2), Exceptions::ProcessControllerException);
        EXPECT_THROW(engine->ScanRaw(), Exceptions::ProcessControllerException);
    }
    auto engine = Engine();
    engine->directories[2] = {{"a", false, 0, 0}};
    engine->Pause(0);
    std::atomic<bool> done{false};
    std::thread scan([&] {
        engine->ScanStructure(2);
        done = true;
    });
    // The scan acknowledges the pause by waiting at it; however many more waits
    // it makes, it neither ends nor reports a file. A scan that ran through
    // the pause ends the waits too.
    while (engine->PausedPolls() == 0 && !done)
        std::this_thread::yield();
    const uint64_t acknowledged = engine->PausedPolls();
    while (engine->PausedPolls() < acknowledged + 3 && !done)
        std::this_thread::yield();
    EXPECT_FALSE(done.load());
    EXPECT_TRUE(recorder.Files().empty());
    engine->SetRun(0);
    scan.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(recorder.Files().size(), 1u);
}

}
