// The ownership rule on hand-made listings: what must fail and what must
// pass, so a rule that lets a foreign claim through is seen.
#include "support/OneOwner.h"
#include "support/TaggedFiles.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

namespace {

using TestSupport::KnownLiveFile;
using TestSupport::ListedFile;

// Listings are built in clusters of this size, so every run starts on a multiple of 512 and an
// NTFS run here counts as holding clusters.
constexpr uint64_t cluster = 4096;

// A file of kind with one run of count clusters from cluster first.
ListedFile File(const std::string& path, uint64_t first, uint64_t count, uint8_t deleted = 0,
                uint8_t dataState = DataWhole, uint32_t kind = Fat32File, uint32_t nodeId = 0)
{
    ListedFile file;
    file.path = path;
    file.runs = {{first * cluster, count * cluster}};
    file.size = count * cluster;
    file.kind = kind;
    // Each its own entry unless the case names one record twice.
    static uint32_t nextId = 1000;
    // The counter is shared by all calls, so made files never share a node id by chance and merge
    // in SameFile.
    file.nodeId = nodeId != 0 ? nodeId : ++nextId;
    file.deletedState = deleted;
    file.dataState = dataState;
    return file;
}

ListedFile Carve(const std::string& path, uint64_t first, uint64_t count)
{
    // A carve is not live, so it holds nothing itself; it is only tested against what others hold.
    return File(path, first, count, 0, DataWhole, CarvedFile);
}

ListedFile Lost(ListedFile file)
{
    // The flag alone makes the file not live, so it claims bytes but holds none.
    file.lostPartitionFlag = 1;
    return file;
}

struct Case {
    std::string name;
    std::vector<ListedFile> files;
    std::vector<KnownLiveFile> knownLive;
    bool holds; // the rule holds: no fault
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<Case> Cases()
{
    // live and deleted differ only in deletedState; state defaults to whole.
    const auto live = [](const std::string& path, uint64_t first, uint64_t count, uint8_t state = DataWhole) {
        return File(path, first, count, 0, state);
    };
    const auto deleted = [](const std::string& path, uint64_t first, uint64_t count, uint8_t state = DataWhole) {
        return File(path, first, count, 1, state);
    };
    ListedFile resident = File("small.txt", 0, 0, 0, DataWhole, NtfsFile, 40);
    // 410024 leaves 424 over 512, so this run holds no clusters though it lies inside $MFT's
    // clusters 100 to 116.
    resident.runs = {{100 * cluster + 0x1A8, 300}}; // inside its record, in the $MFT
    resident.size = 300;
    ListedFile sparse = File("sparse.bin", 0, 0, 1);
    // Offset UINT64_MAX marks a hole, so this deleted run over a's clusters 0 to 16 is never a
    // claim.
    sparse.runs = {{UINT64_MAX, 8 * cluster}};
    // With DataNone and no runs, every run loop passes it over.
    ListedFile noData = File("gone.bin", 0, 0, 1, DataNone);
    noData.runs.clear();
    // Each failing case claims a live range from another start, or with no excuse; each passing
    // case meets a SameFile rule, lies in a gap, or holds no clusters.
    return {
        // Must fail.
        {"deleted file over a live file's later clusters", {live("a", 10, 4), deleted("b", 12, 4)}, {}, false},
        {"deleted file at a live file's first cluster", {live("FRAG", 10, 4), deleted("GAP2", 10, 4)}, {}, false},
        {"deleted file listed cut over a live file", {live("a", 10, 4), deleted("b", 8, 3, DataCut)}, {}, false},
        {"deleted file listed guessed over a live file", {live("a", 10, 4), deleted("b", 13, 2, DataGuessed)}, {},
         false},
        {"two live entries on one run", {live("a", 10, 4), live("b", 10, 4)}, {}, false},
        {"live file run on over the next live file", {live("a", 10, 6), live("b", 14, 4)}, {}, false},
        {"carve over a live file listed whole, at its start", {live("a", 10, 4), Carve("f1.jpg", 10, 4)}, {}, false},
        {"carve over a live file listed guessed, from another start", {live("a", 10, 4, DataGuessed), Carve("f1.jpg", 8, 4)},
         {}, false},
        {"carve over a live file listed cut, from inside it", {live("a", 10, 4, DataCut), Carve("f1.jpg", 11, 2)}, {},
         false},
        {"deleted file over a live file only the peer lists", {deleted("b", 12, 2)}, {{"peer.bin", {{10 * cluster, 4 * cluster}}}},
         false},
        {"carve into a live file only the peer lists", {Carve("f1.jpg", 8, 4)}, {{"peer.bin", {{10 * cluster, 4 * cluster}}}},
         false},
        {"deleted file of another name at the start of a live file only the peer lists", {deleted("GAP2", 10, 4)},
         {{"FRAG", {{10 * cluster, 4 * cluster}}}}, false},
        {"live file over another live file the peer lists", {live("a", 8, 4)}, {{"peer.bin", {{10 * cluster, 4 * cluster}}}},
         false},
        {"a lost volume's file over a live file", {live("a", 10, 4), Lost(live("old", 11, 2))}, {}, false},
        // Must pass.
        {"deleted file in the free clusters beside a live file", {live("a", 10, 4), deleted("b", 14, 4)}, {}, true},
        {"one NTFS record under two names",
         {File("x", 10, 4, 0, DataWhole, NtfsFile, 42), File("X~1", 10, 4, 0, DataWhole, NtfsFile, 42)}, {}, true},
        {"a live file the peer lists too", {live("a", 10, 4)}, {{"a", {{10 * cluster, 4 * cluster}}}}, true},
        {"a live file only the peer lists, found raw under its name", {deleted("Docs\\a.bin", 10, 4)},
         {{"docs/A.BIN", {{10 * cluster, 4 * cluster}}}}, true},
        {"a live file only the peer lists, carved", {Carve("f1.jpg", 10, 6)}, {{"a.jpg", {{10 * cluster, 4 * cluster}}}},
         true},
        {"carve from the start of a live file listed guessed", {live("a", 10, 4, DataGuessed), Carve("f1.jpg", 10, 6)},
         {}, true},
        {"carve from the start of a live file listed cut", {live("a", 10, 4, DataCut), Carve("f1.jpg", 10, 4)}, {}, true},
        {"value resident in its record", {File("$MFT", 100, 16, 0, DataWhole, NtfsFile, 0), resident}, {}, true},
        {"hole over a live file", {live("a", 0, 16), sparse}, {}, true},
        {"deleted file without data", {live("a", 10, 4), noData}, {}, true},
    };
}

class OwnershipRule : public ::testing::TestWithParam<Case> {};

TEST_P(OwnershipRule, FaultsExactlyWhereAByteHasTwoOwners)
{
    const Case& c = GetParam();
    const auto faults = TestSupport::OwnershipFaults(c.files, c.knownLive);
    // A case fails both where a fault is missed and where one is found wrongly; the faults are
    // printed on a mismatch.
    EXPECT_EQ(faults.empty(), c.holds) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Listings, OwnershipRule, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Any character other than a letter or digit becomes an underscore,
                             // so "two live entries on one run" gives two_live_entries_on_one_run,
                             // as gtest names need.
                             std::string name;
                             for (const char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

nlohmann::json Line(const std::string& kind, const std::string& path, uint64_t first, uint64_t count,
                    int lostPartitionNumber = 0)
{
    // Shared counter, so every line gets its own nodeId.
    static uint32_t nodeId = 0;
    nlohmann::json line = {{"kind", kind},         {"path", path}, {"diskIndex", 0}, {"volIndex", 0},
                           {"fileSize", count * cluster}, {"dataState", 0}, {"deletedState", 0},
                           {"nodeId", ++nodeId}, {"runs", {{first * cluster, count * cluster}}}};
    // Lost fields appear only for a nonzero number; the disk volume's own lines carry none.
    if (lostPartitionNumber) {
        line["lostPartitionFlag"] = 1;
        line["lostPartitionNumber"] = lostPartitionNumber;
    }
    return line;
}

// A carve is held to each lost volume's live files as to the scanned volume's.
TEST(OwnershipRuleOfAScan, CarvesAreHeldToLostVolumesFiles)
{
    // No ranges meet: a at clusters 10 to 14, old live in lost volume 1 at 100 to 104, the carve
    // at 200 to 204.
    const std::vector<nlohmann::json> clean = {Line("Fat32File", "a", 10, 4), Line("ExFatFile", "old", 100, 4, 1),
                                               Line("CarvedFile", "f1.jpg", 200, 4)};
    EXPECT_TRUE(TestSupport::OwnershipFaults(clean).empty()) << ::testing::PrintToString(TestSupport::OwnershipFaults(clean));
    auto overLost = clean;
    // f2 at 101 to 103 lies in old: one fault in lost volume 1, none in the disk volume, where old
    // is lost-flagged and holds nothing.
    overLost.push_back(Line("CarvedFile", "f2.jpg", 101, 2));
    EXPECT_EQ(TestSupport::OwnershipFaults(overLost).size(), 1u);
    auto twoLost = clean;
    // other at 102 to 106 and old are both live in lost volume 1, and each claims the other's
    // bytes.
    twoLost.push_back(Line("ExFatFile", "other", 102, 4, 1));
    EXPECT_FALSE(TestSupport::OwnershipFaults(twoLost).empty());
    EXPECT_NONFATAL_FAILURE(TestSupport::ExpectOneOwnerPerByte(overLost), "f2.jpg");
    // As the engine lists a found FAT or exFAT volume: every file deleted, those it reads whole hold their bytes.
    auto asListed = overLost;
    // old is deleted but whole, so it holds through lostHeld; its own run shares that start and
    // leaf name, leaving only f2's claim.
    asListed[1]["deletedState"] = 1;
    const auto faults = TestSupport::OwnershipFaults(asListed);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("f2.jpg"), std::string::npos) << faults[0];
    auto guessedLost = asListed;
    // dataState 1 is not whole, so old enters no lostHeld and nothing in lost volume 1 holds
    // bytes.
    guessedLost[1]["dataState"] = 1;
    EXPECT_TRUE(TestSupport::OwnershipFaults(guessedLost).empty()) << "a guess on a found volume holds nothing";
}

// The failures a statement reports, caught.
std::vector<std::string> FailuresOf(const std::function<void()>& statement)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Failures on this thread go to results while the reporter lives; its scope ends before
        // they are read.
        statement();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

// A file is held to the tagged file its name names, not the one its first block names.
TEST(TaggedFilesTrue, HoldsAFileToTheTaggedFileItsNameNames)
{
    const auto tagged = [](uint32_t id) { return TestSupport::TaggedFileBytes(id, 3000); };
    const auto listed = [](const std::string& path, uint8_t state) {
        // One deleted cluster at 10, its listed size set to the tagged length of 3000.
        ListedFile file = File(path, 10, 1, 1, state);
        file.size = 3000;
        return file;
    };
    // Only F2.BIN names a tagged file, file 2; any other name falls back to the first block's tag.
    const auto idOf = [](const ListedFile& file) -> std::optional<uint32_t> {
        return file.path == "F2.BIN" ? std::optional<uint32_t>(2) : std::nullopt;
    };
    const auto failures = [&](const ListedFile& file, const std::vector<uint8_t>& bytes) {
        return FailuresOf([&] {
            // read ignores the file and returns the chosen bytes, so each call checks one listing
            // against given content.
            TestSupport::ExpectTaggedFilesTrue({file}, [&](const ListedFile&) { return bytes; }, idOf);
        });
    };
    const auto says = [](const std::vector<std::string>& messages, const std::string& text) {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(failures(listed("F2.BIN", DataWhole), tagged(2)).empty());
    // other.bin has no name id, so it is held to its first block's tag, and file 3's own bytes
    // pass.
    EXPECT_TRUE(failures(listed("other.bin", DataWhole), tagged(3)).empty());
    auto prefix = tagged(2);
    prefix.resize(1024);
    // A cut listing may hold a prefix: 1024 bytes of file 2 bring no foreign block, and exactness
    // is asked only of whole files.
    EXPECT_TRUE(failures(listed("F2.BIN", DataCut), prefix).empty());
    // The name wins: file 3's bytes under F2.BIN fail the whole-file check, though their first
    // block names file 3.
    EXPECT_TRUE(says(failures(listed("F2.BIN", DataWhole), tagged(3)), "is listed whole but is not tagged file 2"));
    EXPECT_TRUE(says(failures(listed("F2.BIN", DataCut), tagged(3)), "holds blocks of another file"));
    auto mixed = tagged(2);
    const auto other = tagged(3);
    // File 3's bytes 512 to 1024 overwrite file 2's bytes 1024 to 1536; the first block still
    // names file 2, so the copied part is foreign.
    std::copy(other.begin() + 512, other.begin() + 1024, mixed.begin() + 1024);
    EXPECT_TRUE(says(failures(listed("other.bin", DataGuessed), mixed), "holds blocks of another file"));
}

}
