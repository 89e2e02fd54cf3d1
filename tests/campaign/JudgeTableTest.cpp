// Hand-made scan results, each breaking one invariant: the judge must fail
// every one of them, and pass the sound result they are made from. And a seed
// not laid out as its maker states fails.
#include "campaign/Invariants.h"
#include "support/TaggedFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace Campaign {
namespace {

// Every listed run is counted from this volume start.
constexpr uint64_t volume = 1024 * 1024;

// Two live files and a deleted one whose clusters are free, on a volume 1 MiB into the disk.
Seed SmallSeed()
{
    // The gone.bmp data starts at 12288 and leaves a gap after the report's end at 10752. Its
    // second flag marks it deleted.
    Seed seed;
    seed.name = "fat32";
    seed.files.push_back({"Pictures/IMG818.bmp", TestSupport::TaggedFileBytes(7, 1100), {{volume + 8192, volume + 9728}},
                          {{volume + 4096, volume + 4128}}, false, false, volume});
    seed.files.push_back({"Docs/report.bmp", TestSupport::TaggedFileBytes(9, 1024), {{volume + 9728, volume + 10752}},
                          {{volume + 4128, volume + 4160}}, false, false, volume});
    seed.files.push_back({"Docs/gone.bmp", TestSupport::TaggedFileBytes(11, 1024), {{volume + 12288, volume + 13312}},
                          {{volume + 4160, volume + 4192}}, false, true, volume});
    return seed;
}

// Builds a listing line in the engine's JSON shape with one run {at, length} counted from the
// volume's start. A nonzero lost value sets both the lost flag and the partition number.
nlohmann::json Line(const std::string& path, uint64_t at, uint64_t length, int state = 0, int deleted = 0, int lost = 0)
{
    return {{"kind", "Fat32File"}, {"path", path}, {"dataState", state}, {"deletedState", deleted},
            {"volIndex", 0}, {"lostPartitionNumber", lost}, {"lostPartitionFlag", lost ? 1 : 0},
            {"fileSize", length}, {"runs", {{at, length}}}};
}

struct Result {
    ProbeRun run;
    Outputs outputs;
};

// What a sound engine gives: each file listed whole under its path, recovered exact.
Result Sound(const Seed& seed)
{
    // volumeStarts[0] lets Check map relative runs back onto the image. scanFinished and
    // damageRulesCounted are set so that (s) can pass.
    Result r;
    r.run.volumeStarts[0] = volume;
    r.run.scanFinished = true;
    r.run.damageRulesCounted = true;
    for (const auto& f : seed.files) {
        r.run.listed.push_back(Line(f.path, f.data.front().begin - volume, f.bytes.size(), 0, f.deleted));
        r.outputs.named.push_back({"0-0", f.path, f.bytes});
    }
    // fileLines is kept equal to the number of listed lines.
    r.run.fileLines = r.run.listed.size();
    return r;
}

// Maps an invariant letter to its verdict list; any letter other than b, r, c or d maps to
// unsound.
std::vector<std::string> Broken(const Verdict& v, char letter)
{
    switch (letter) {
    case 'b': return v.foreign;
    case 'r': return v.runs;
    case 'c': return v.notBack;
    case 'd': return v.nothing;
    default: return v.unsound;
    }
}

TEST(CampaignJudge, HandMadeResultsFailTheirInvariant)
{
    const Seed seed = SmallSeed();
    // Every file is expected by name. By content, only the two live files are expected; gone.bmp
    // is not.
    const Expected expected{{true, true, true}, {true, true, false}};
    const auto& picture = seed.files[0];
    // Each row breaks one invariant. Offset 8192 is the picture's data start, and 8704 is 512
    // bytes into it. Row 6 replaces gone.bmp's output with the picture's first 1024 bytes.
    const struct {
        const char* what;
        char letter;
        std::function<void(Result&)> hit;
    } rows[] = {
        {"nothing listed", 'd', [](Result& r) { r.run.listed.clear(); r.run.fileLines = 0; r.outputs = {}; }},
        {"a deleted line's runs over a live file", 'r',
         [](Result& r) { r.run.listed.push_back(Line("Docs/_ONE.BMP", 8192, 1024, 0, 1)); }},
        {"a lost volume's line over a live file", 'r',
         [](Result& r) { r.run.listed.push_back(Line("Found/OTHER.BMP", 8704, 512, 0, 1, 1)); }},
        {"a spared live file listed without data", 'c',
         [](Result& r) { r.run.listed[0]["dataState"] = 3; r.outputs.named.erase(r.outputs.named.begin()); }},
        {"a spared live file back cut", 'c', [](Result& r) { r.outputs.named[0].bytes.resize(600); }},
        {"a deleted name holding a live file's bytes", 'b',
         [&](Result& r) { r.outputs.named[2].bytes = std::vector<uint8_t>(picture.bytes.begin(), picture.bytes.begin() + 1024); }},
        {"a free deleted file listed without data", 'c',
         [](Result& r) { r.run.listed[2]["dataState"] = 3; r.outputs.named.pop_back(); }},
        {"a free deleted file back only under another name", 'c', [](Result& r) { r.outputs.named[2].path = "Docs/GONE0.BMP"; }},
        {"a live file listed guessed on a sound volume", 's', [](Result& r) { r.run.listed[0]["dataState"] = 1; }},
        {"a live file listed deleted on a sound volume", 's', [](Result& r) { r.run.listed[1]["deletedState"] = 1; }},
        {"a rule that reads damage fired", 's',
         [](Result& r) { r.run.damageRules.push_back("src/FAT/FATDataRecovery:905: File IMG818.bmp: guessed"); }},
        {"no count of the damage rules", 's', [](Result& r) { r.run.damageRulesCounted = false; }},
    };
    // Peers return one default reading per asked file. (s) comes from SoundChecks on the same run
    // and is merged into Check's verdict.
    const auto judge = [&](const Result& r) {
        Verdict v = Check(seed, expected, {}, {}, r.run, r.outputs, [](const std::vector<bool>& asked) {
            return std::vector<PeerReading>(asked.size());
        });
        v.unsound = SoundChecks(seed, r.run);
        return v;
    };
    // The untouched sound result must pass all five lists; front() is streamed only when a list is
    // not empty.
    const Verdict sound = judge(Sound(seed));
    for (const char letter : {'b', 'r', 'c', 'd', 's'})
        EXPECT_TRUE(Broken(sound, letter).empty()) << letter << ": " << Broken(sound, letter).front();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a fresh sound result, so it breaks only what its own hit changes.
        Result r = Sound(seed);
        row.hit(r);
        EXPECT_FALSE(Broken(judge(r), row.letter).empty()) << "(" << row.letter << ") held";
    }
}

// A tsk_recover that reads nothing of a volume whose boot sector is as
// written is said, not passed over: the case's files were judged by content only.
TEST(CampaignJudge, PeerThatReadsNothingIsSaid)
{
    const Seed seed = SmallSeed();
    const Expected expected{{true, true, true}, {true, true, false}};
    const Result r = Sound(seed);
    const auto unread = [](const std::vector<bool>& asked) {
        std::vector<PeerReading> readings(asked.size());
        for (auto& reading : readings)
            reading.unread = true;
        return readings;
    };
    // Hitting the picture's entry makes its file asked. The one volume read as nothing then gives
    // exactly one peerless entry.
    EXPECT_EQ(Check(seed, expected, {seed.files[0].naming.front()}, {}, r.run, r.outputs, unread).peerless.size(), 1u);
}

// A seed whose image is not laid out as its maker states fails, and is not
// used: a deleted file stated intact but written over, one stated written
// over but intact, a file stated fragmented in one stretch.
TEST(CampaignSeeds, ASeedNotAsItsMakerStatesFails)
{
    // The image is zeros up to volume + 16384, with only gone.bmp's bytes written at its data.
    // This matches a deleted file left intact, with nothing fragmented.
    TestSupport::TempDir dir;
    Seed seed = SmallSeed();
    seed.image = dir / "disk.img";
    {
        std::ofstream image(seed.image, std::ios::binary);
        const std::vector<uint8_t> zeros(volume + 16384, 0);
        image.write(reinterpret_cast<const char*>(zeros.data()), static_cast<std::streamsize>(zeros.size()));
        const auto& gone = seed.files[2];
        image.seekp(static_cast<std::streamoff>(gone.data.front().begin));
        image.write(reinterpret_cast<const char*>(gone.bytes.data()), static_cast<std::streamsize>(gone.bytes.size()));
    }
    EXPECT_TRUE(AsStated(seed, {"Docs/gone.bmp"}, {}).why.empty());
    const struct {
        const char* what;
        std::vector<std::string> intact, fragmented;
    } rows[] = {
        {"stated written over, intact", {}, {}},
        {"stated fragmented, in one stretch", {"Docs/gone.bmp"}, {"Pictures/IMG818.bmp"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Seed made;
        // gone.bmp is not stated intact although its bytes are on the image, and a picture lying
        // in one stretch is stated fragmented; both must be reported.
        EXPECT_NONFATAL_FAILURE(made = AsStated(seed, row.intact, row.fragmented), "is not as its maker states");
        EXPECT_FALSE(made.why.empty());
    }
    // Cutting the image 100 bytes into gone.bmp's data makes the intact claim false.
    std::filesystem::resize_file(seed.image, volume + 12288 + 100); // its bytes cut short
    Seed cut;
    EXPECT_NONFATAL_FAILURE(cut = AsStated(seed, {"Docs/gone.bmp"}, {}), "is written over");
}

// (x): a recovery's failure its listing does not explain.
TEST(CampaignJudge, UnexplainedRecoveryFails)
{
    // One line whose single run holds 1100 bytes at 8192.
    const std::vector<nlohmann::json> asked = {Line("Pictures/IMG818.bmp", 8192, 1100, 2)};
    const auto outcome = [](int code, uint64_t bytes) {
        return nlohmann::json{{"line", 1}, {"errorCode", code}, {"bytes", bytes}}.dump() + "\n";
    };
    // The same error code is explained only when the bytes written reach the line's 1100-byte run.
    // Any other code, or an outcome line that is not JSON, is unexplained.
    EXPECT_TRUE(UnexplainedRecoveries(outcome(19, 1100), asked).empty()) << "a cut file written as far as its runs go";
    EXPECT_FALSE(UnexplainedRecoveries(outcome(19, 512), asked).empty()) << "a cut file short of its runs";
    EXPECT_FALSE(UnexplainedRecoveries(outcome(5, 0), asked).empty()) << "a read error";
    EXPECT_FALSE(UnexplainedRecoveries(outcome(5, 0) + "not json\n", asked).empty()) << "output that is not JSON lines";
}

}
}
