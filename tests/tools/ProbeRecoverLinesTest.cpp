// velmora-probe recover answers every input line: a refused line gets its own
// failure line with the reason and never stops the lines after it.
#include "support/ProbeOutput.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using TestSupport::Quote;
using TestSupport::RunOrFail;

TEST(ProbeRecoverLines, RefusedLinesAreAnsweredInTurn)
{
    REQUIRE_TOOL("mkfs.fat");
    TestSupport::TempDir dir;
    const std::string image = dir / "fat.img";
    // A 40 MiB FAT32 volume with one sector per cluster; && runs mkfs.fat only when truncate
    // succeeds.
    RunOrFail("truncate -s 40M " + Quote(image) + " && mkfs.fat -F 32 -s 1 " + Quote(image));
    std::string manyRuns = "[";
    // 256 runs, one more than the limit that the expected reason states.
    for (int i = 0; i < 256; ++i)
        manyRuns += std::string(i ? "," : "") + "[0,1]";
    manyRuns += "]";
    // A marker rather than an error text: the line must be answered with no error field.
    const std::string accepted = "(accepted)";
    // The single run [0,512] reads the volume's first sector, so this line recovers real bytes,
    // 512 of them, as boot.bin.
    const std::string good = R"({"kind":"Fat32File","path":"boot.bin","runs":[[0,512]],"diskIndex":0,"volIndex":0,"fileSize":512})";
    // Each pair is an input line and the exact error expected for it; an empty reason means it is
    // fully recovered.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {R"({"kind":"Fat32File","path":"a","runs":[[0,10]],"diskIndex":256,"volIndex":0,"fileSize":10})",
         "field diskIndex out of range: 256 > 255"},
        {"not json at all", "not a JSON line"},
        {R"({"kind":"Nope","path":"a","runs":[],"diskIndex":0,"volIndex":0,"fileSize":1})", "unknown kind Nope"},
        {R"({"kind":"Fat32File","path":"a","runs":[],"volIndex":0,"fileSize":1})", "missing field diskIndex"},
        {R"({"kind":"Fat32File","path":"a","runs":)" + manyRuns + R"(,"diskIndex":0,"volIndex":0,"fileSize":1})",
         "a record carries at most 255 runs, this one 256"},
        {R"({"kind":"Fat32File","path":"a","runs":[[0,1]],"diskIndex":0,"volIndex":0,"fileSize":-4})",
         "field fileSize is not a non-negative integer"},
        {R"({"kind":"Fat32File","path":"a","runs":[],"diskIndex":0,"volIndex":0,"fileSize":1,"dataState":4})",
         "field dataState out of range: 4 > 3"},
        // A file listed without data is a found file like any other: answered, not refused.
        {R"({"kind":"Fat32File","path":"gone.bin","runs":[],"diskIndex":0,"volIndex":0,"fileSize":700,"dataState":3})",
         accepted},
        {good, ""},
    };
    {
        // Scoped, so the file is flushed and closed before the probe reads it.
        std::ofstream in(dir / "in.json");
        for (const auto& [line, reason] : lines)
            in << line << "\n";
    }
    std::string out;
    const int status = TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() +
                                                   " recover --out " + Quote(dir / "out") + " < " +
                                                   Quote(dir / "in.json") + " 2>/dev/null",
                                               &out);
    // The test expects exit status 2 when refused lines are among the input.
    EXPECT_EQ(status, 2) << out;
    const auto answers = TestSupport::ParseJsonLines(out);
    // One answer for each input line, then a summary line.
    ASSERT_EQ(answers.size(), lines.size() + 1) << out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // "line" is the 1-based input line number, so answers[0] must carry 1; this shows the
        // answers keep input order.
        EXPECT_EQ(answers[i]["line"], i + 1) << out;
        if (lines[i].second.empty()) {
            EXPECT_EQ(answers[i]["errorCode"], 0) << out;
            EXPECT_EQ(answers[i]["bytes"], 512) << out;
        } else if (lines[i].second == accepted) {
            EXPECT_FALSE(answers[i].contains("error")) << out;
            EXPECT_EQ(answers[i]["path"], "gone.bin") << out;
        } else {
            EXPECT_EQ(answers[i]["error"], lines[i].second) << out;
        }
    }
    // Seven lines carry a refusal reason; the accepted line without data and the good line are not
    // counted.
    EXPECT_EQ(answers.back()["failures"]["invalid"], 7) << out;
    // The good line's path is written directly under the --out directory.
    EXPECT_TRUE(std::filesystem::exists(dir / "out/boot.bin"));
}
