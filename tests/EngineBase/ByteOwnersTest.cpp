// How a file that is not live is cut where its runs enter bytes another holds.
#include "EngineBase/ByteOwners.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr uint64_t unit = 4096;
constexpr uint64_t hole = UINT64_MAX;

std::vector<std::pair<uint64_t, uint64_t>> Pairs(const std::vector<DataRun>& runs)
{
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (const auto& run : runs)
        pairs.emplace_back(run.offset, run.length);
    return pairs;
}

// A volume of 4 KiB clusters from 64 KiB on; clusters 20-23 and 40 in use, a
// live file (node 7) over 60-61 that the allocation does not mark, and a
// record table over 80-81 (1 KiB records).
struct Volume {
    std::set<uint64_t> inUse{20, 21, 22, 23, 40, 80, 81};
    ByteOwners owners;

    static uint64_t At(uint64_t cluster) { return 64 * 1024 + cluster * unit; }

    Volume()
    {
        owners.SetAllocation(At(0), unit, At(200), [this](uint64_t position) {
            return inUse.count((position - At(0)) / unit) != 0;
        });
        owners.AddOwned(At(60), 2 * unit, 7);
        owners.AddRecordArea(At(80), 2 * unit, 1024);
    }
};

struct CutCase {
    const char* name;
    std::vector<DataRun> runs;
    uint64_t size;
    uint32_t id;
    uint8_t entryInUse;
    std::vector<DataRun> kept;
    uint8_t state; // after the cut; DataWhole: unchanged
};

class ByteOwnersCut : public testing::TestWithParam<CutCase> {};

TEST_P(ByteOwnersCut, KeepsOnlyWhatNoOtherFileHolds)
{
    const auto& c = GetParam();
    Volume volume;
    FileManagerSP::FileNode node;
    node.runs = c.runs;
    node.size = c.size;
    node.id = c.id;
    node.entryInUse = c.entryInUse;
    const bool changed = volume.owners.Cut(node, 0, true);
    EXPECT_EQ(changed, c.state != DataWhole || Pairs(c.kept) != Pairs(c.runs));
    EXPECT_EQ(Pairs(node.runs), Pairs(c.kept));
    EXPECT_EQ(node.dataState, c.state);
    EXPECT_EQ(node.size, c.size) << "a file keeps the size its entry states";
}

const uint64_t a = Volume::At(0);

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteOwnersCut,
    testing::Values(
        CutCase{"FreeClustersStayWhole", {{a + 10 * unit, 4 * unit}}, 4 * unit, 1, 0, {{a + 10 * unit, 4 * unit}},
                DataWhole},
        CutCase{"FirstClusterInUseHasNoData", {{a + 20 * unit, 2 * unit}}, 2 * unit, 1, 0, {}, DataNone},
        CutCase{"LaterClusterInUseKeepsThePrefix", {{a + 18 * unit, 4 * unit}}, 4 * unit, 1, 0,
                {{a + 18 * unit, 2 * unit}}, DataCut},
        CutCase{"SecondRunInUseKeepsTheFirst", {{a + 10 * unit, unit}, {a + 40 * unit, unit}}, 2 * unit, 1, 0,
                {{a + 10 * unit, unit}}, DataCut},
        CutCase{"SlackPastTheSizeIsNotLookedAndDropped", {{a + 19 * unit, 2 * unit}}, 100, 1, 0,
                {{a + 19 * unit, 100}}, DataWhole},
        // Nothing is written of them, yet a caller reading runs would take a live file's bytes for theirs.
        CutCase{"SizeZeroKeepsNoRuns", {{a + 20 * unit, 2 * unit}}, 0, 1, 0, {}, DataWhole},
        CutCase{"RunsPastTheSizeAreDropped", {{a + 10 * unit, unit}, {a + 40 * unit, unit}}, unit, 1, 0,
                {{a + 10 * unit, unit}}, DataWhole},
        CutCase{"ALiveFilesRunsOutsideTheAllocation", {{a + 59 * unit, 3 * unit}}, 3 * unit, 1, 0,
                {{a + 59 * unit, unit}}, DataCut},
        CutCase{"ItsOwnRunsDoNotCutIt", {{a + 60 * unit, 2 * unit}}, 2 * unit, 7, 0, {{a + 60 * unit, 2 * unit}},
                DataWhole},
        CutCase{"AnEntryInUseOwnsItsAllocation", {{a + 20 * unit, 2 * unit}}, 2 * unit, 1, 1,
                {{a + 20 * unit, 2 * unit}}, DataWhole},
        CutCase{"AnEntryInUseIsCutByAnotherLiveFile", {{a + 60 * unit, 2 * unit}}, 2 * unit, 1, 1, {}, DataNone},
        CutCase{"AValueInsideItsRecord", {{a + 80 * unit + 1024 + 0x98, 300}}, 300, 1, 0,
                {{a + 80 * unit + 1024 + 0x98, 300}}, DataWhole},
        CutCase{"ARecordsFirstByteIsNoValue", {{a + 80 * unit, 1024}}, 1024, 1, 0, {}, DataNone},
        CutCase{"AHoleHoldsNothing", {{hole, 2 * unit}, {a + 10 * unit, unit}}, 3 * unit, 1, 0,
                {{hole, 2 * unit}, {a + 10 * unit, unit}}, DataWhole},
        CutCase{"AHoleThenAnOwnedClusterHasNoData", {{hole, 2 * unit}, {a + 20 * unit, unit}}, 3 * unit, 1, 0, {},
                DataNone},
        CutCase{"DecodedFromItsRecordKeepsNoRunOnceOneIsOwned",
                {{a + 80 * unit, 0}, {a + 10 * unit, unit}, {a + 21 * unit, unit}}, 2 * unit, 1, 0, {}, DataNone},
        CutCase{"TheVolumesOwnStructures", {{a - unit, 2 * unit}}, 2 * unit, 1, 0, {}, DataNone}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// Once every entry in use has claimed (SetClaimsComplete), a file not live is
// cut by the claims (live runs, held chains, guesses of entries in use) and
// the structures; a unit the allocation alone marks is kept, as a guess.
TEST(ByteOwners, WithEveryClaimInTheClaimsDecideNotTheAllocation)
{
    struct Case {
        const char* name;
        std::vector<DataRun> runs;
        bool complete;
        std::vector<DataRun> kept;
        uint8_t state;
    };
    const std::vector<Case> cases = {
        {"MarkedUnclaimedCutsWhileClaimsAreOpen", {{a + 40 * unit, unit}}, false, {}, DataNone},
        {"MarkedUnclaimedIsAGuess", {{a + 40 * unit, unit}}, true, {{a + 40 * unit, unit}}, DataGuessed},
        {"FreeStaysWhole", {{a + 10 * unit, unit}}, true, {{a + 10 * unit, unit}}, DataWhole},
        {"AHeldChainCuts", {{a + 19 * unit, 2 * unit}}, true, {{a + 19 * unit, unit}}, DataCut},
        {"AnInUseEntrysGuessCuts", {{a + 49 * unit, 3 * unit}}, true, {{a + 49 * unit, unit}}, DataCut},
        {"ALiveFilesOwnedRunsCut", {{a + 60 * unit, unit}}, true, {}, DataNone},
        {"TheStructuresCut", {{a - unit, 2 * unit}}, true, {}, DataNone},
        {"AGuessThenAClaimIsCut", {{a + 40 * unit, unit}, {a + 20 * unit, unit}}, true, {{a + 40 * unit, unit}},
         DataCut},
    };
    for (const auto& c : cases) {
        Volume volume;
        volume.owners.AddHeld(Volume::At(20), 4 * unit);
        volume.owners.AddGuessed(Volume::At(50), 2 * unit);
        volume.owners.SetClaimsComplete(c.complete);
        FileManagerSP::FileNode node;
        node.id = 1;
        node.runs = c.runs;
        node.size = 0;
        for (const auto& run : c.runs)
            node.size += run.length;
        volume.owners.Cut(node, 0, true);
        EXPECT_EQ(Pairs(node.runs), Pairs(c.kept)) << c.name;
        EXPECT_EQ(node.dataState, c.state) << c.name;
        // Forgetting the held bytes forgets that every claim was in.
        volume.owners.ClearHeld();
        FileManagerSP::FileNode again;
        again.id = 1;
        again.runs = {{a + 40 * unit, unit}};
        again.size = unit;
        volume.owners.Cut(again, 0, true);
        EXPECT_EQ(again.dataState, DataNone) << c.name;
    }
}

// Of another volume (a lost one inside this one) nothing is its own: node ids
// and entries in use count for nothing there.
TEST(ByteOwners, AFileOfAnotherVolumeOwnsNothingHere)
{
    Volume volume;
    FileManagerSP::FileNode node;
    node.runs = {{a + 60 * unit, 2 * unit}};
    node.size = 2 * unit;
    node.id = 7;
    node.entryInUse = 1;
    EXPECT_TRUE(volume.owners.Cut(node, 0, false));
    EXPECT_EQ(node.dataState, DataNone);

    // Runs reported shifted by a lost volume's start count from it.
    FileManagerSP::FileNode shifted;
    shifted.runs = {{1000000 + a + 10 * unit, 2 * unit}};
    shifted.size = 2 * unit;
    EXPECT_FALSE(volume.owners.Cut(shifted, 1000000, true));
    shifted.runs = {{1000000 + a + 20 * unit, 2 * unit}};
    EXPECT_TRUE(volume.owners.Cut(shifted, 1000000, true));
}

// Bytes already held keep their first owner; a volume without allocation or
// live runs knows nothing and cuts nothing.
TEST(ByteOwners, FirstOwnerStaysAndAnEmptyMapCutsNothing)
{
    ByteOwners owners;
    FileManagerSP::FileNode node;
    node.runs = {{0, 8192}};
    node.size = 8192;
    EXPECT_FALSE(owners.Known());
    EXPECT_FALSE(owners.Cut(node, 0, true));

    owners.AddOwned(4096, 4096, 1);
    owners.AddOwned(0, 16384, 2);
    EXPECT_EQ(owners.FirstOwnedExcept(0, 16384, 2), std::optional<uint64_t>(4096));
    EXPECT_EQ(owners.FirstOwnedExcept(0, 16384, 1), std::optional<uint64_t>(0));
    EXPECT_EQ(owners.FirstOwnedExcept(4096, 4096, 1), std::nullopt);
    owners.Clear();
    EXPECT_FALSE(owners.Known());
}

}

namespace {

// Whether the allocation marks a range, asked once per cluster: false past its
// end, for any free cluster, and where no allocation is known.
TEST(ByteOwners, MarksEveryClusterOnceOrSaysNo)
{
    Volume volume;
    size_t asked = 0;
    volume.owners.SetAllocation(Volume::At(0), unit, Volume::At(200), [&](uint64_t position) {
        ++asked;
        return volume.inUse.count((position - Volume::At(0)) / unit) != 0;
    });
    EXPECT_TRUE(volume.owners.KnowsAllocation());
    EXPECT_TRUE(volume.owners.Marks(Volume::At(20), 4 * unit));
    EXPECT_EQ(asked, 4u);
    EXPECT_TRUE(volume.owners.Marks(Volume::At(20) + 100, 2 * unit)) << "a range within clusters 20-22";
    EXPECT_FALSE(volume.owners.Marks(Volume::At(22), 3 * unit)) << "cluster 24 is free";
    EXPECT_FALSE(volume.owners.Marks(Volume::At(199), 2 * unit)) << "past the allocation's end";
    EXPECT_FALSE(volume.owners.Marks(0, unit)) << "before the data area";
    ByteOwners unknown;
    EXPECT_FALSE(unknown.KnowsAllocation());
    EXPECT_FALSE(unknown.Marks(Volume::At(20), unit));
}

// On FAT a node id is a first cluster: a deleted entry of the id a live file
// claimed under is another file, and only an entry in use is that file.
TEST(ByteOwners, FirstClusterIdsNameNoDeletedFile)
{
    for (const bool firstClusters : {false, true}) {
        ByteOwners owners;
        if (firstClusters)
            owners.IdsAreFirstClusters();
        owners.AddOwned(Volume::At(60), 2 * unit, 7);
        FileManagerSP::FileNode deleted;
        deleted.id = 7;
        deleted.runs = {{Volume::At(60), 2 * unit}};
        deleted.size = 2 * unit;
        FileManagerSP::FileNode inUse = deleted;
        inUse.entryInUse = 1;
        EXPECT_EQ(owners.Cut(deleted, 0, true), firstClusters);
        EXPECT_EQ(deleted.dataState, firstClusters ? DataNone : DataWhole);
        EXPECT_FALSE(owners.Cut(inUse, 0, true)) << "an entry in use is the file its id claimed for";
    }
}

// A chain's held bytes answer Holds whatever the allocation marks (in use or
// free, inside or past the data area), touching ones as one interval, and cut
// no file; ClearHeld and Clear forget them and nothing else.
TEST(ByteOwners, HeldBytesAnswerHoldsAndCutNoFile)
{
    Volume volume;
    auto& owners = volume.owners;
    owners.AddHeld(Volume::At(20), 2 * unit); // in use
    owners.AddHeld(Volume::At(22), unit);     // touching: one interval
    owners.AddHeld(Volume::At(30), unit);     // free
    owners.AddHeld(Volume::At(300), unit);    // past the allocation's end
    struct Case {
        uint64_t offset;
        uint64_t length;
        bool held;
    };
    for (const auto& c : std::vector<Case>{{Volume::At(20), unit, true},
                                          {Volume::At(22) + unit - 1, 1, true},
                                          {Volume::At(23), unit, false},
                                          {Volume::At(24), 7 * unit, true},
                                          {Volume::At(24), 6 * unit, false},
                                          {Volume::At(30) + 100, 1, true},
                                          {Volume::At(31), unit, false},
                                          {Volume::At(40), unit, false},
                                          {Volume::At(300), unit, true},
                                          {0, Volume::At(20), false}})
        EXPECT_EQ(owners.Holds(c.offset, c.length), c.held) << c.offset << "+" << c.length;

    FileManagerSP::FileNode deleted;
    deleted.id = 9;
    deleted.runs = {{Volume::At(30), unit}};
    deleted.size = unit;
    EXPECT_FALSE(owners.Cut(deleted, 0, true)) << "held bytes cut no file";

    owners.ClearHeld();
    EXPECT_FALSE(owners.Holds(Volume::At(20), unit));
    EXPECT_TRUE(owners.Marks(Volume::At(20), unit)) << "the allocation stays";
    EXPECT_EQ(owners.FirstHeldExcept(Volume::At(60), unit, 0), std::optional<uint64_t>(Volume::At(60)))
        << "the live runs stay";
    owners.AddHeld(Volume::At(30), unit);
    owners.Clear();
    EXPECT_FALSE(owners.Holds(Volume::At(30), unit));
}

// Released held bytes answer Holds no more; held bytes on either side of them,
// in the same interval or in others, stay held.
TEST(ByteOwners, ReleasedHeldBytesAreHeldNoMore)
{
    Volume volume;
    auto& owners = volume.owners;
    owners.AddHeld(Volume::At(10), 6 * unit);
    owners.AddHeld(Volume::At(20), 2 * unit);
    owners.AddHeld(Volume::At(30), unit);
    owners.ReleaseHeld(Volume::At(12), 2 * unit);        // inside one interval
    owners.ReleaseHeld(Volume::At(21), 9 * unit + 100); // across two, up to a byte inside the last
    struct Case {
        uint64_t offset;
        uint64_t length;
        bool held;
    };
    for (const auto& c : std::vector<Case>{{Volume::At(10), 2 * unit, true},
                                          {Volume::At(12), 2 * unit, false},
                                          {Volume::At(14), 2 * unit, true},
                                          {Volume::At(20), unit, true},
                                          {Volume::At(21), unit, false},
                                          {Volume::At(30), 100, false},
                                          {Volume::At(30) + 100, unit - 100, true}})
        EXPECT_EQ(owners.Holds(c.offset, c.length), c.held) << c.offset << "+" << c.length;
}

}

namespace {

// Bytes two entries in use claim are contested: another entry's claim answers
// for each, whichever came first; one entry met twice is one claim.
TEST(ByteOwners, BytesTwoEntriesClaimAreNeithersAlone)
{
    ByteOwners owners;
    owners.AddEntryClaim(Volume::At(10), 4 * unit, 100);
    owners.AddEntryClaim(Volume::At(10), 4 * unit, 100); // the same entry again
    owners.AddEntryClaim(Volume::At(12), 4 * unit, 200); // overlaps 12-13
    owners.AddEntryClaim(Volume::At(30), unit, 0);       // no entry: no claim
    struct Case {
        uint64_t cluster;
        uint64_t clusters;
        uint64_t entry;
        bool another;
    };
    for (const auto& c : std::vector<Case>{{10, 2, 100, false},
                                          {10, 3, 100, true},
                                          {12, 1, 100, true},
                                          {12, 1, 200, true},
                                          {14, 2, 200, false},
                                          {13, 2, 200, true},
                                          {10, 1, 300, true},
                                          {16, 10, 300, false},
                                          {30, 1, 300, false}})
        EXPECT_EQ(owners.ClaimedByAnotherEntry(Volume::At(c.cluster), c.clusters * unit, c.entry), c.another)
            << c.cluster << "+" << c.clusters << " for " << c.entry;
    owners.ClearHeld();
    EXPECT_FALSE(owners.ClaimedByAnotherEntry(Volume::At(10), 6 * unit, 300));
}

}
