// The judge of (b) on outputs of cloned volumes: the same path on two
// volumes, one volume's entry hit, whose size may then reach into its own
// clusters' tails.
#include "campaign/Invariants.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Campaign {
namespace {

// Volumes are placed 1 MiB and 42 MiB into the disk.
constexpr uint64_t MiB = 1024 * 1024;
const char* const picture = "Pictures/IMG818.bmp";

// size bytes of tagged 512-byte blocks, as the seed makers write them.
std::vector<uint8_t> Tagged(uint32_t tag, size_t size)
{
    // Each byte is at * 7 + tag, truncated to 8 bits. Each 512-byte block then starts with a
    // 12-byte header of "VTAG", the tag and the block's index, in host byte order. A trailing
    // block shorter than 12 bytes gets no header. For example, 1100 bytes get headers at 0, 512
    // and 1024, the last with index 2.
    std::vector<uint8_t> bytes(size);
    for (size_t at = 0; at < size; ++at)
        bytes[at] = static_cast<uint8_t>(at * 7 + tag);
    for (size_t at = 0; at + 12 <= size; at += 512) {
        const uint32_t words[2] = {tag, static_cast<uint32_t>(at / 512)};
        std::memcpy(bytes.data() + at, "VTAG", 4);
        std::memcpy(bytes.data() + at + 4, words, 8);
    }
    return bytes;
}

// The picture on two volumes (the second a clone of the first), and a report.
Seed ClonedSeed()
{
    Seed seed;
    seed.name = "gpt";
    // Both volumes share one layout relative to their start, so the seed's files are, in order,
    // the picture and report of the first volume and then those of the second. The picture's data
    // covers three 512-byte blocks (1536 bytes for 1100 bytes of file), the report's follows at
    // once, and each file has a 32-byte entry.
    for (const uint64_t volume : {1 * MiB, 42 * MiB}) {
        seed.files.push_back({picture, Tagged(7, 1100), {{volume + 8192, volume + 9728}},
                              {{volume + 4096, volume + 4128}}, false, false, volume});
        seed.files.push_back({"Docs/report.bmp", Tagged(9, 1024), {{volume + 9728, volume + 10752}},
                              {{volume + 4128, volume + 4160}}, false, false, volume});
    }
    return seed;
}

// Cuts or zero-pads bytes to size, then appends after. For example, Joined(own, 1164) is the
// picture's 1100 bytes plus 64 zeros, which ends inside block 2.
std::vector<uint8_t> Joined(std::vector<uint8_t> bytes, size_t size, const std::vector<uint8_t>& after = {})
{
    bytes.resize(size);
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
}

TEST(CampaignJudge, OutputUnderAClonedPath)
{
    const Seed seed = ClonedSeed();
    const auto own = seed.files[0].bytes;
    // files[0] and files[2] are the picture on the first and second volume. Their entries are the
    // two copies of the one cloned path.
    const Range firstEntry = seed.files[0].naming[0], secondEntry = seed.files[2].naming[0];
    // With either copy's entry hit, an output longer than 1100 bytes is allowed to run into the
    // picture's own clusters, up to 1536. With no entry hit, the same output is flagged at block
    // 2. Past 1536, the report's block 0 is flagged even with the entry hit.
    const struct {
        const char* what;
        Ranges touched;
        std::vector<uint8_t> output;
        std::string why;
    } rows[] = {
        {"size grown by the second volume's entry", {secondEntry}, Joined(own, 1164), ""},
        {"size grown by the first volume's entry", {firstEntry}, Joined(own, 1164), ""},
        {"the whole last cluster, the entry hit", {secondEntry}, Joined(own, 1536), ""},
        {"size grown, no entry hit", {}, Joined(own, 1164), "block 2 runs past its 1100 bytes"},
        // The last block's tag matches its own place: still its tail, past its end.
        {"the whole last cluster, no entry hit", {}, Joined(own, 1536), "block 2 runs past its 1100 bytes"},
        {"another file's block past its end, the entry hit", {secondEntry},
         Joined(own, 1536, seed.files[1].bytes), "block 3 is block 0 of docs/report.bmp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // All expectations are false, so nothing is owed under (c) and only (b) can fire.
        const Expected expected{std::vector<bool>(seed.files.size()), std::vector<bool>(seed.files.size())};
        // The output is listed under the second volume's group, yet a hit on the first volume's
        // entry still excuses it, since any one copy of the path counts.
        const Outputs outputs{{{"0-2", picture, row.output}}, {}};
        const Verdict verdict = Check(seed, expected, row.touched, {}, ProbeRun{}, outputs, [](const std::vector<bool>&) { return std::vector<PeerReading>(); });
        // The streamed front() is evaluated only when the expectation fails, that is when foreign
        // is not empty.
        if (row.why.empty())
            EXPECT_TRUE(verdict.foreign.empty()) << verdict.foreign.front();
        else
            EXPECT_EQ(verdict.foreign, std::vector<std::string>{std::string("0-2/") + picture + ": " + row.why});
    }
}


// Where the peers name a file whose short entry was hit two ways (tsk_recover
// by the long name, mtools by the 8.3 name whose long name's checksum fails),
// either name is the file's; where they agree, only theirs.
TEST(CampaignJudge, NameThePeersDispute)
{
    const Seed seed = ClonedSeed();
    const auto& picture1 = seed.files[0].bytes;
    const auto& report = seed.files[1].bytes;
    const std::string shortName = "Docs/REPORT^1.BMP";
    // A single byte inside the first volume's report entry is touched; the second volume's report
    // entry is spared.
    const Ranges touched = {{seed.files[1].naming[0].begin + 6, seed.files[1].naming[0].begin + 7}}; // first volume's
    // Both pictures come back exact, so only the report is in question.
    const std::vector<Output> pictures = {{"0-1", picture, picture1}, {"0-2", picture, picture1}};
    // When mtools disputes the name, the expected message gains " or <8.3 name> from 1 (not
    // listed)".
    const std::string notBack = "Docs/report.bmp: spared in 2 volumes, back exact under its path";
    // The 8.3 name counts only when it is exact in the report's own folder, directly or under
    // Lost/. A cut copy, another folder or a missing second volume fails. When mtools agrees on
    // the path (mtoolsName empty), the 8.3 name is not accepted.
    const struct {
        const char* what;
        std::string mtoolsName; // "" where mtools reads it under its path too
        std::vector<Output> reports;
        std::string notBack;
    } rows[] = {
        {"disputed, the 8.3 name listed exact", shortName,
         {{"0-1", shortName, report}, {"0-2", "Docs/report.bmp", report}}, ""},
        {"disputed, the path listed exact in both", shortName,
         {{"0-1", "Docs/report.bmp", report}, {"0-2", "Docs/report.bmp", report}}, ""},
        {"disputed, the 8.3 name under a lost folder", shortName,
         {{"0-1", "Lost/Docs/REPORT^1.BMP", report}, {"0-2", "Docs/report.bmp", report}}, ""},
        {"disputed, neither name listed", shortName, {{"0-2", "Docs/report.bmp", report}},
         notBack + " or Docs/REPORT^1.BMP from 1 (not listed)"},
        {"disputed, the 8.3 name cut", shortName,
         {{"0-1", shortName, Joined(report, 1000)}, {"0-2", "Docs/report.bmp", report}},
         notBack + " or Docs/REPORT^1.BMP from 1 (not listed)"},
        {"disputed, the 8.3 name in another folder", shortName,
         {{"0-1", "Pictures/REPORT^1.BMP", report}, {"0-2", "Docs/report.bmp", report}},
         notBack + " or Docs/REPORT^1.BMP from 1 (not listed)"},
        {"disputed, only the 8.3 name listed", shortName, {{"0-1", shortName, report}},
         notBack + " or Docs/REPORT^1.BMP from 1 (not listed)"},
        {"both read the path, the 8.3 name listed", "", {{"0-1", shortName, report}, {"0-2", "Docs/report.bmp", report}},
         notBack + " from 1 (not listed)"},
        {"both read the path, the path listed in both", "",
         {{"0-1", "Docs/report.bmp", report}, {"0-2", "Docs/report.bmp", report}}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Expected expected{std::vector<bool>(seed.files.size(), true), std::vector<bool>(seed.files.size(), true)};
        Outputs outputs{pictures, {}};
        outputs.named.insert(outputs.named.end(), row.reports.begin(), row.reports.end());
        std::vector<bool> asked;
        // Records what Check asks and answers only for file 1; every other reading stays default.
        const auto peers = [&](const std::vector<bool>& files) {
            asked = files;
            std::vector<PeerReading> readings(files.size());
            readings[1] = {true, row.mtoolsName};
            return readings;
        };
        const Verdict verdict = Check(seed, expected, touched, {}, ProbeRun{}, outputs, peers);
        // Only file 1 is asked, the sole spared file whose naming structure was touched.
        EXPECT_EQ(asked, (std::vector<bool>{false, true, false, false}));
        EXPECT_EQ(verdict.notBack, row.notBack.empty() ? std::vector<std::string>() : std::vector<std::string>{row.notBack});
        EXPECT_TRUE(verdict.foreign.empty()) << verdict.foreign.front();
    }
}

}
}
