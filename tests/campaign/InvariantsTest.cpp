// The judge of (b) on outputs of cloned volumes: the same path on two
// volumes, one volume's entry hit, whose size may then reach into its own
// clusters' tails.
#include "campaign/Invariants.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Campaign {
namespace {

constexpr uint64_t MiB = 1024 * 1024;
const char* const picture = "Pictures/IMG818.bmp";

// size bytes of tagged 512-byte blocks, as the seed makers write them.
std::vector<uint8_t> Tagged(uint32_t tag, size_t size)
{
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
    for (const uint64_t volume : {1 * MiB, 42 * MiB}) {
        seed.files.push_back({picture, Tagged(7, 1100), {{volume + 8192, volume + 9728}},
                              {{volume + 4096, volume + 4128}}, false, false, volume});
        seed.files.push_back({"Docs/report.bmp", Tagged(9, 1024), {{volume + 9728, volume + 10752}},
                              {{volume + 4128, volume + 4160}}, false, false, volume});
    }
    return seed;
}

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
    const Range firstEntry = seed.files[0].naming[0], secondEntry = seed.files[2].naming[0];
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
        const Expected expected{std::vector<bool>(seed.files.size()), std::vector<bool>(seed.files.size())};
        const Outputs outputs{{{"0-2", picture, row.output}}, {}};
        const Verdict verdict = Check(seed, expected, row.touched, {}, ProbeRun{}, outputs, [] { return std::vector<bool>(); });
        if (row.why.empty())
            EXPECT_TRUE(verdict.foreign.empty()) << verdict.foreign.front();
        else
            EXPECT_EQ(verdict.foreign, std::vector<std::string>{std::string("0-2/") + picture + ": " + row.why});
    }
}

}
}
