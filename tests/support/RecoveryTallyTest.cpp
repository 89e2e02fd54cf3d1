// The tally on hand-made output folders: bytes count as back by name only at
// the file's own path (or under its name in a lost-path folder, a figure of
// its own), and a file's name over other bytes is foreign.
#include "support/RecoveryTally.h"
#include "support/TaggedFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using TestSupport::Outcome;
namespace fs = std::filesystem;

namespace {

// Copies the tagged bytes into a std::string, the form every written file's and output's bytes
// take here, so each can be compared byte for byte and cut with substr.
std::string Tagged(uint32_t id, uint64_t size)
{
    const auto bytes = TestSupport::TaggedFileBytes(id, size);
    return {bytes.begin(), bytes.end()};
}

// a.bin and b.bin in Docs, c.bin in Pics, two small texts, a deleted 8.3 file; a.bin has an 8.3 alias.
std::vector<TestSupport::WrittenFile> Written()
{
    // Cases and tests below refer to these files by index: 0 a.bin (2000 bytes: three whole
    // 512-byte blocks and 464 more), 1 b.bin (3000: five blocks and 440), 2 c.bin (1536, exactly
    // three blocks), 3 and 4 the two one-line texts, 5 the deleted F5.BIN (1200 bytes).
    return {{"Docs/a.bin", Tagged(1, 2000), {"Docs/A~1.BIN"}},
            {"Docs/b.bin", Tagged(2, 3000)},
            {"Pics/c.bin", Tagged(3, 1536)},
            {"note.txt", "a short note\n"},
            {"todo.txt", "a short list\n"},
            {"F5.BIN", Tagged(5, 1200), {}, true}};
}

// One output a case puts on disk before the tally reads it back.
struct Placed {
    std::string path; // under the named root; "carved/..." under the carved folder
    // For -1 the output is 2048 zero bytes; for -2 it is a's first 1024 bytes followed by b's
    // third block (b's bytes 1024 to 1536), which then sits at a's third block's place.
    int file;         // index into Written(), or -1 for zeros, -2 for a's head then b's block
};

struct Case {
    std::string name;
    std::vector<Placed> outputs;
    // A written file absent from this map is expected to come out Lost.
    std::map<std::string, Outcome> outcomes; // the written files that are not lost
    size_t foreign;
};

// Lets gtest print a parameter by its case name instead of dumping every output's bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class RecoveryTallyRule : public ::testing::TestWithParam<Case> {};

TEST_P(RecoveryTallyRule, CountsBytesByNameOnlyAtTheirPath)
{
    const Case& c = GetParam();
    const auto written = Written();
    TestSupport::TempDir dir;
    for (const auto& [path, file] : c.outputs) {
        // Both negative indices start from the 2048 zeros; -2 then replaces them with the mixed
        // bytes.
        std::string bytes = file >= 0 ? written[file].bytes : std::string(2048, '\0');
        if (file == -2)
            bytes = written[0].bytes.substr(0, 1024) + written[1].bytes.substr(1024, 512);
        // rfind at position 0 is a prefix test: a "carved/" path keeps its prefix and lands in
        // dir/carved, any other path goes under dir/named, which the tally reads as the volume
        // root.
        const std::string at = dir / (path.rfind("carved/", 0) == 0 ? path : "named/" + path);
        // Folders are made first, since the ofstream below does not create missing parent folders.
        fs::create_directories(fs::path(at).parent_path());
        std::ofstream(at, std::ios::binary) << bytes;
    }
    const auto tally = TestSupport::TallyOutputs(written, dir / "named", dir / "carved");
    for (const auto& file : written) {
        const auto expected = c.outcomes.count(file.path) ? c.outcomes.at(file.path) : Outcome::Lost;
        EXPECT_EQ(tally.OutcomeOf(file.path), expected)
            << file.path << ": " << TestSupport::OutcomeName(tally.OutcomeOf(file.path));
    }
    EXPECT_EQ(tally.foreign, c.foreign) << ::testing::PrintToString(tally.foreignPaths);
    // Each written file gets exactly one outcome, so the five outcome figures must add up to the
    // six written files.
    EXPECT_EQ(tally.exactByName + tally.exactPathLost + tally.wrongFolder + tally.carvedOnly + tally.lost,
              written.size());
}

INSTANTIATE_TEST_SUITE_P(
    HandMadeFolders, RecoveryTallyRule,
    ::testing::Values(
        Case{"RightBytesAtRightPath",
             {{"Docs/a.bin", 0}, {"Docs/b.bin", 1}, {"Pics/c.bin", 2}, {"note.txt", 3}},
             {{"Docs/a.bin", Outcome::AtPath},
              {"Docs/b.bin", Outcome::AtPath},
              {"Pics/c.bin", Outcome::AtPath},
              {"note.txt", Outcome::AtPath}},
             0},
        Case{"NamesSwappedAreForeign",
             {{"Docs/a.bin", 1}, {"Docs/b.bin", 0}, {"note.txt", 4}, {"todo.txt", 3}},
             {{"Docs/a.bin", Outcome::BytesOnly},
              {"Docs/b.bin", Outcome::BytesOnly},
              {"note.txt", Outcome::BytesOnly},
              {"todo.txt", Outcome::BytesOnly}},
             4},
        Case{"UnderUnknownOrAnotherNameIsNotByName",
             {{"Unknown/MFT record 42", 0}, {"Docs/renamed.bin", 1}, {"Unknown/Unknown", 3}},
             {{"Docs/a.bin", Outcome::BytesOnly}, {"Docs/b.bin", Outcome::BytesOnly}, {"note.txt", Outcome::BytesOnly}},
             0},
        Case{"OwnNameInLostPathFoldersIsPathLost",
             {{"Unknown/a.bin", 0}, {"$OrphanFiles/b.bin", 1}, {"Unknown/Folder 7/c.bin", 2}},
             {{"Docs/a.bin", Outcome::PathLost}, {"Docs/b.bin", Outcome::PathLost}, {"Pics/c.bin", Outcome::PathLost}},
             0},
        Case{"OwnNameInAnotherFolderIsWrongFolder",
             {{"Pics/a.bin", 0}, {"b.bin", 1}},
             {{"Docs/a.bin", Outcome::WrongFolder}, {"Docs/b.bin", Outcome::WrongFolder}},
             0},
        Case{"AnotherFilesBytesUnderALostPathName",
             {{"Unknown/a.bin", 1}, {"Pics/b.bin", 0}},
             {{"Docs/a.bin", Outcome::BytesOnly}, {"Docs/b.bin", Outcome::BytesOnly}},
             2},
        Case{"CaseAliasAndDeletedFirstLetter",
             {{"DOCS/A~1.BIN", 0}, {"docs/B.BIN", 1}, {"_5.BIN", 5}},
             {{"Docs/a.bin", Outcome::AtPath}, {"Docs/b.bin", Outcome::AtPath}, {"F5.BIN", Outcome::AtPath}},
             0},
        Case{"FirstLetterOnlyForDeletedFiles",
             {{"Docs/_.bin", 0}, {"_odo.txt", 4}},
             {{"Docs/a.bin", Outcome::BytesOnly}, {"todo.txt", Outcome::BytesOnly}},
             0},
        Case{"ZerosUnderANameAreNotForeignButNotBack", {{"Docs/a.bin", -1}}, {}, 0},
        Case{"AnotherFilesBlockInsideANameIsForeign", {{"Docs/a.bin", -2}, {"Unknown/x.bin", -2}}, {}, 2},
        Case{"CarvedOnly",
             {{"carved/f0001.bin", 0}, {"carved/f0002.bin", 4}},
             {{"Docs/a.bin", Outcome::BytesOnly}, {"todo.txt", Outcome::BytesOnly}},
             0},
        Case{"BestOutcomeCounts",
             {{"carved/f0001.bin", 0}, {"Unknown/a.bin", 0}, {"Docs/a.bin", 0}},
             {{"Docs/a.bin", Outcome::AtPath}},
             0}),
    [](const auto& info) { return info.param.name; });

TEST(RecoveryTally, SeveralVolumeRootsEachFromTheirRoot)
{
    const auto written = Written();
    TestSupport::TempDir dir;
    // Each pair gives a volume root folder and the index of the written file placed in it: a.bin
    // under root 0, c.bin under root 1.
    for (const auto& [root, file] : {std::pair{"0", 0}, std::pair{"1", 2}}) {
        fs::create_directories(dir / (std::string(root) + "/" + fs::path(written[file].path).parent_path().string()));
        std::ofstream(dir / (std::string(root) + "/" + written[file].path), std::ios::binary) << written[file].bytes;
    }
    // Each root is read as its own volume root, so each file's path below its root matches its
    // written path.
    const auto tally = TestSupport::TallyOutputs(written, std::vector<std::string>{dir / "0", dir / "1"},
                                                 std::vector<std::string>{});
    EXPECT_EQ(tally.OutcomeOf("Docs/a.bin"), Outcome::AtPath);
    EXPECT_EQ(tally.OutcomeOf("Pics/c.bin"), Outcome::AtPath);
    // Read as one root, each file lies one folder down.
    EXPECT_EQ(TestSupport::TallyOutputs(written, dir.Path().string(), "").OutcomeOf("Docs/a.bin"),
              Outcome::WrongFolder);
}

TEST(RecoveryTally, AnOutputListedWithALostPathIsPathLostUnderItsNameOnly)
{
    const auto written = Written();
    // The aggregate fields are path, bytes, named, pathLost. All three outputs are listed with a
    // lost path. Only 100CAM/a.bin holds the bytes its name names, so it alone counts as PathLost.
    // The other two swap b's and c's bytes, so both are foreign, and those files' bytes are back
    // only under another name.
    const auto tally = TestSupport::TallyRecovered(written, {{"100CAM/a.bin", written[0].bytes, true, true},
                                                             {"FOUND.000/b.bin", written[2].bytes, true, true},
                                                             {"Pics/c.bin", written[1].bytes, true, true}});
    EXPECT_EQ(tally.OutcomeOf("Docs/a.bin"), Outcome::PathLost);
    EXPECT_EQ(tally.OutcomeOf("Docs/b.bin"), Outcome::BytesOnly);
    EXPECT_EQ(tally.OutcomeOf("Pics/c.bin"), Outcome::BytesOnly);
    EXPECT_EQ(tally.foreign, 2u) << ::testing::PrintToString(tally.foreignPaths);
}

TEST(RecoveryTally, APeerBetterThanOursFailsTheTest)
{
    const auto written = Written();
    // Each tally holds at most one output, always a.bin's bytes whole, placed differently.
    const auto tally = [&](const std::vector<TestSupport::Output>& outputs) {
        return TestSupport::TallyRecovered(written, outputs);
    };
    const auto atPath = tally({{"Docs/a.bin", written[0].bytes}});
    const auto pathLost = tally({{"$OrphanFiles/a.bin", written[0].bytes}});
    // named is false, so the output counts as carved, and a.bin's outcome is BytesOnly.
    const auto carved = tally({{"f1.bin", written[0].bytes, false}});
    const auto otherFolder = tally({{"Pics/a.bin", written[0].bytes}});
    const auto none = tally({});
    // Each call must raise a nonfatal failure whose message contains the given text.
    EXPECT_NONFATAL_FAILURE(TestSupport::ExpectAsGoodAs(carved, atPath, "peer"), "Docs/a.bin: peer gets it back");
    EXPECT_NONFATAL_FAILURE(TestSupport::ExpectAsGoodAs(carved, pathLost, "peer"), "path lost, we whole without");
    EXPECT_NONFATAL_FAILURE(TestSupport::ExpectAsGoodAs(none, carved, "peer"), "we lost");
    EXPECT_NONFATAL_FAILURE(TestSupport::ExpectAsGoodAs(pathLost, atPath, "peer"), "whole at its path");
    // These calls must pass: ours is as good or better, and a peer that finds a.bin in a wrong
    // folder is not counted better than a carve, nor the carve better than it.
    TestSupport::ExpectAsGoodAs(atPath, pathLost, "peer");
    TestSupport::ExpectAsGoodAs(pathLost, pathLost, "peer");
    TestSupport::ExpectAsGoodAs(carved, otherFolder, "peer");
    TestSupport::ExpectAsGoodAs(otherFolder, carved, "peer");
    TestSupport::ExpectAsGoodAs(none, none, "peer");
}


// Outputs the reader lists with a data state: each written file gets the
// state of the output that gave its outcome (else of the output naming it);
// an output listed whole that is not one file's bytes whole is counted
// apart; a deleted file's name may hold its beginning only when listed cut
// or without data.
TEST(RecoveryTally, DataStatesOfOutputsAndWholeListingsThatAreNot)
{
    using TestSupport::DataState;
    const auto written = Written();
    // a.bin's first two blocks, the beginning a cut listing may hold.
    const std::string aHead = written[0].bytes.substr(0, 1024);
    // F5.BIN's first block, reached below under its deleted name "_5.BIN".
    const std::string fHead = written[5].bytes.substr(0, 512);
    const std::string zeros(1024, '\0');
    struct StateCase {
        std::string name;
        TestSupport::Output output;
        std::string file;   // the written file whose state is asked
        DataState state;    // its state
        size_t unsoundWhole;
        size_t foreign;
    };
    // c.bin is three whole blocks, so c followed by b holds blocks of two files. That carve is
    // foreign whenever a state is stated, and unsound only when listed whole. Without a state no
    // carve is foreign. A deleted name listed guessed must hold the file whole, and one listed cut
    // only its beginning, so "guessed short" and "cut over zeros" are foreign. A cut beginning
    // listed whole at its own place is unsound but not foreign.
    const std::vector<StateCase> cases = {
        {"whole at its path", {"Docs/a.bin", written[0].bytes, true, false, DataState::Whole}, "Docs/a.bin",
         DataState::Whole, 0, 0},
        {"guessed at its path", {"Docs/a.bin", written[0].bytes, true, false, DataState::Guessed}, "Docs/a.bin",
         DataState::Guessed, 0, 0},
        {"cut: its name's state", {"Docs/a.bin", aHead, true, false, DataState::Cut}, "Docs/a.bin", DataState::Cut, 0, 0},
        {"cut listed whole", {"Docs/a.bin", aHead, true, false, DataState::Whole}, "Docs/a.bin", DataState::Whole, 1, 0},
        {"carve cut listed whole", {"f1.bin", aHead, false, false, DataState::Whole}, "Docs/a.bin", DataState::Unknown,
         1, 0},
        {"zeros listed whole", {"Docs/a.bin", zeros, true, false, DataState::Whole}, "Docs/a.bin", DataState::Whole, 1,
         0},
        {"carve over the next file listed whole", {"f1.bin", written[2].bytes + written[1].bytes, false, false,
          DataState::Whole}, "Pics/c.bin", DataState::Unknown, 1, 1},
        {"carve over the next file listed cut", {"f1.bin", written[2].bytes + written[1].bytes, false, false,
          DataState::Cut}, "Pics/c.bin", DataState::Unknown, 0, 1},
        {"carved whole", {"f1.bin", written[0].bytes, false, false, DataState::Whole}, "Docs/a.bin", DataState::Whole, 0,
         0},
        {"carve guessed over the next file", {"f1.bin", written[2].bytes + written[1].bytes, false, false,
          DataState::Guessed}, "Pics/c.bin", DataState::Unknown, 0, 1},
        {"carve cut to its file's beginning", {"f1.bin", aHead, false, false, DataState::Cut}, "Docs/a.bin",
         DataState::Unknown, 0, 0},
        {"carve over the next file, no state stated", {"f1.bin", written[2].bytes + written[1].bytes, false}, "Pics/c.bin",
         DataState::Unknown, 0, 0},
        {"guessed over another file's block", {"Docs/b.bin", written[0].bytes.substr(0, 512) + zeros, true, false,
          DataState::Guessed}, "Docs/b.bin", DataState::Guessed, 0, 1},
        {"a file no test wrote listed whole", {"$MFT", std::string(4096, 'M'), true, false, DataState::Whole},
         "Docs/a.bin", DataState::Unknown, 0, 0},
        {"zeros carved whole", {"f9.bin", zeros, false, false, DataState::Whole}, "Docs/a.bin", DataState::Unknown, 0,
         0},
        {"deleted name cut to its beginning", {"_5.BIN", fHead, true, false, DataState::Cut}, "F5.BIN", DataState::Cut, 0,
         0},
        {"deleted name guessed short", {"_5.BIN", fHead, true, false, DataState::Guessed}, "F5.BIN",
         DataState::Guessed, 0, 1},
        {"deleted name cut over zeros", {"_5.BIN", fHead + zeros, true, false, DataState::Cut}, "F5.BIN", DataState::Cut,
         0, 1},
        {"deleted name, no state stated", {"_5.BIN", fHead + zeros, true, false}, "F5.BIN", DataState::Unknown, 0, 0},
        {"without data", {"Docs/a.bin", "", true, false, DataState::NoData}, "Docs/a.bin", DataState::NoData, 0, 0},
    };
    // Each case is tallied alone against all six written files, so its figures come from its one
    // output.
    for (const auto& c : cases) {
        const auto tally = TestSupport::TallyRecovered(written, {c.output});
        EXPECT_EQ(tally.StateOf(c.file), c.state) << c.name;
        EXPECT_EQ(tally.unsoundWhole, c.unsoundWhole) << c.name;
        EXPECT_EQ(tally.foreign, c.foreign) << c.name << ": " << ::testing::PrintToString(tally.foreignPaths);
    }
}

// A block the test says belongs to no file (a volume's folder, say) makes a
// named output holding it foreign; a written file's block is never one.
TEST(RecoveryTally, BlocksOfNoFileInANamedOutputAreForeign)
{
    const auto written = Written();
    // A 512-byte block the test declares belongs to no file, as a volume folder block would.
    const std::string folder(512, 'D');
    std::string withFolder = written[0].bytes;
    // a.bin's second block is replaced, giving its bytes with a no-file block inside.
    withFolder.replace(512, 512, folder);
    // b's first block is also declared no-file, to show that a written file's own block is never
    // treated as one.
    const std::vector<std::string> noFile{folder, written[1].bytes.substr(0, 512)};
    const auto tally = [&](const TestSupport::Output& output) {
        return TestSupport::TallyRecovered(written, {output}, noFile);
    };
    EXPECT_EQ(tally({"Docs/a.bin", withFolder}).foreign, 1u);
    // Under a name that names no written file, the no-file block still makes the output foreign.
    EXPECT_EQ(tally({"found.bin", withFolder}).foreign, 1u);
    // With no blocks declared, the 'D' block is unknown bytes and makes nothing foreign.
    EXPECT_EQ(TestSupport::TallyRecovered(written, {{"Docs/a.bin", withFolder}}).foreign, 0u);
    EXPECT_EQ(tally({"Docs/a.bin", written[0].bytes}).foreign, 0u);
    EXPECT_EQ(tally({"Docs/b.bin", written[1].bytes}).foreign, 0u);
    // b's own beginning at its place is not foreign, though its first block is in the no-file
    // list.
    EXPECT_EQ(tally({"Docs/b.bin", written[1].bytes.substr(0, 1024)}).foreign, 0u);
}


// A last block cut short (or a file's last block followed by slack) is known
// by its first bytes: another file's under a name is foreign, its own at its
// place is not.
TEST(RecoveryTally, ALastBlockCutShortIsKnownByItsBeginning)
{
    const auto written = Written();
    const std::string& a = written[0].bytes;
    const std::string& b = written[1].bytes; // 3000 bytes: its last block holds 440
    const auto foreign = [&](const std::string& bytes) {
        return TestSupport::TallyRecovered(written, {{"Docs/a.bin", bytes}}).foreign;
    };
    // a's three whole blocks, then 300 bytes from the start of b's second block: a partial block
    // known by its beginning as b's, out of place, so foreign.
    EXPECT_EQ(foreign(a.substr(0, 1536) + b.substr(512, 300)), 1u);
    // b's 440-byte last block (from 2560) sits where a's own last block belongs.
    EXPECT_EQ(foreign(a.substr(0, 1536) + b.substr(2560)), 1u);
    // b's last block plus 72 zeros makes one full 512-byte block of b with slack, at a's third
    // block's place.
    EXPECT_EQ(foreign(a.substr(0, 1024) + b.substr(2560) + std::string(72, '\0')), 1u);
    // Bytes 1536 to 1700 are the beginning of a's own last block at its own place, so nothing is
    // foreign.
    EXPECT_EQ(foreign(a.substr(0, 1700)), 0u);
    // Zeros after a's three blocks hold no written block and are not foreign.
    EXPECT_EQ(foreign(a.substr(0, 1536) + std::string(300, '\0')), 0u);
}

}
