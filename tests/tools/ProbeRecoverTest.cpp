// velmora-probe recover: found-file lines in, recovered files and one result
// line per file plus a summary out; checked by sha256 against the originals.
#include "Velmora/RecoveryFixture.h"
#include "support/ProbeOutput.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

using namespace RecoveryFixture;
using TestSupport::Quote;
using TestSupport::RunOrFail;

namespace {

// Asks the probe's list command which disk and volume indexes the image got; {-1, -1} when no
// record names it. The exit status is ignored, so an empty listing also gives -1.
std::pair<int, int> FindImage(const std::string& image)
{
    std::string out;
    TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() + " list", &out);
    for (const auto& record : TestSupport::ParseJsonLines(out))
        if (record["diskName"] == image)
            return {record["diskIndex"].get<int>(), record["volIndex"].get<int>()};
    return {-1, -1};
}

// A FAT32 image made by mkfs.fat holding each source (random bytes) through mcopy.
std::string FatImageWith(const TestSupport::TempDir& dir, const std::vector<std::pair<std::string, size_t>>& sources)
{
    const std::string image = dir / "fat.img";
    // Fixes the sector size at 512 and uses one sector per cluster.
    RunOrFail("truncate -s 40M " + Quote(image) + " && mkfs.fat -F 32 -S 512 -s 1 " + Quote(image));
    for (const auto& [name, size] : sources) {
        WriteRandom(dir / name, size);
        // Each source goes to the image's root under its own name.
        RunOrFail("mcopy -i " + Quote(image) + " " + Quote(dir / name) + " ::" + name);
    }
    return image;
}

// The scan's line of a file of the image, as found at foundPath.
nlohmann::json FoundLine(const std::string& image, std::pair<int, int> volume, const std::string& name, size_t size,
                         const std::string& foundPath)
{
    nlohmann::json runs = nlohmann::json::array();
    // The runs come from istat, not from the probe, located through the file's inode.
    for (const auto& run : RunsFromIstat(image, InodeOf(image, name)))
        runs.push_back({run.offset, run.length});
    // The same fields that a scan's found-file line carries for a FAT32 file.
    return {{"kind", "Fat32File"}, {"diskIndex", volume.first}, {"volIndex", volume.second},
            {"fileSize", size},    {"runs", runs},                {"path", foundPath}};
}

}

TEST(ProbeRecover, FilesFromScanLinesMatchOriginals)
{
    REQUIRE_TOOL("mkfs.fat");
    REQUIRE_TOOL("mcopy");
    REQUIRE_TOOL("istat");
    TestSupport::TempDir dir;
    // The second file is 2 MiB (2097152 bytes), much larger than the 65536 bytes that --memory
    // keeps.
    const std::vector<std::pair<std::string, size_t>> sources = {{"one.bin", 5000}, {"two.bin", 2u << 20}};
    const std::string image = FatImageWith(dir, sources);

    // Each way of recovering, and the bytes it gives the large file: --memory reads the first bytes only.
    const struct {
        const char* mode;
        const char* out;
        uint64_t largeBytes;
    } ways[] = {{"", "out", 2u << 20}, {" --list", "out-list", 2u << 20}, {" --memory 65536", "out-memory", 65536}};
    for (const auto& [mode, outName, largeBytes] : ways) {
        SCOPED_TRACE(mode);
        // --memory writes no files, so --out is left out for it.
        const bool memory = std::string(mode).find("--memory") != std::string::npos;
        const std::string out = dir / outName;
        const auto pair = FindImage(image);
        ASSERT_GE(pair.first, 0);
        std::ofstream input(dir / "found.jsonl");
        // A ScanFinished line comes first; with four input lines and four output lines (three
        // answers and a summary), it must get no answer of its own.
        input << R"({"kind":"ScanFinished","progress":1.0})" << "\n";
        for (const auto& [name, size] : sources)
            input << FoundLine(image, pair, name, size, "X:\\found\\" + name).dump() << "\n";
        // Disk 250, volume 9 names no volume of this run, so this record fails with error code 1.
        nlohmann::json missing = {{"kind", "Fat32File"}, {"diskIndex", 250}, {"volIndex", 9}, {"fileSize", 1},
                                  {"runs", {{0, 512}}}, {"path", "gone.bin"}};
        input << missing.dump() << "\n";
        input.close();
        std::string output;
        const int status = TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() + " recover" +
                                                       (memory ? "" : " --out " + Quote(out)) + mode + " < " + Quote(dir / "found.jsonl") +
                                                       " 2>/dev/null",
                                                   &output);
        EXPECT_EQ(status, 1) << output; // the missing volume's code
        const auto lines = TestSupport::ParseJsonLines(output);
        ASSERT_EQ(lines.size(), 4u) << output;
        EXPECT_EQ(lines[0]["errorCode"], 0);
        EXPECT_EQ(lines[1]["errorCode"], 0);
        // Under --memory the large file gives 65536 bytes; otherwise all 2097152.
        EXPECT_EQ(lines[1]["bytes"], largeBytes);
        EXPECT_EQ(lines[2]["errorCode"], 1);
        EXPECT_EQ(lines[3]["files"], 3);
        // Sum of both files' bytes, e.g. 5000 + 65536 = 70536 under --memory.
        EXPECT_EQ(lines[3]["bytes"], 5000u + largeBytes);
        EXPECT_EQ(lines[3]["failures"]["1"], 1);
        EXPECT_TRUE(lines[3].contains("MB/s"));
        // The output directory exists only when files were written.
        EXPECT_EQ(std::filesystem::exists(out), !memory);
        for (const auto& [name, size] : sources) {
            if (!memory) {
                // "X:\found\one.bin" is written as out/X/found/one.bin: the drive's colon is
                // dropped and each backslash becomes a directory.
                EXPECT_EQ(Sha256(out + "/X/found/" + name), Sha256(dir / name)) << name;
            }
        }
    }
}

// Two found files of one path: the engine writes the second under a free name,
// and each file's line names the path it was written at, whose bytes are its own.
TEST(ProbeRecover, EachLineNamesThePathWritten)
{
    REQUIRE_TOOL("mkfs.fat");
    REQUIRE_TOOL("mcopy");
    REQUIRE_TOOL("istat");
    TestSupport::TempDir dir;
    const std::vector<std::pair<std::string, size_t>> sources = {{"one.bin", 5000}, {"two.bin", 7000}};
    const std::string image = FatImageWith(dir, sources);
    const auto pair = FindImage(image);
    ASSERT_GE(pair.first, 0);
    std::ofstream input(dir / "found.jsonl");
    for (const auto& [name, size] : sources)
        input << FoundLine(image, pair, name, size, "X:\\found\\lake.jpg").dump() << "\n";
    input.close();
    const std::string out = dir / "out";
    std::string output;
    const int status = TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() +
                                                   " recover --out " + Quote(out) + " < " + Quote(dir / "found.jsonl") +
                                                   " 2>/dev/null",
                                               &output);
    // Exit 0: every record was recovered, the colliding one included.
    EXPECT_EQ(status, 0) << output;
    const auto lines = TestSupport::ParseJsonLines(output);
    // Two answers and a summary.
    ASSERT_EQ(lines.size(), 3u) << output;
    std::set<std::string> written;
    for (size_t i = 0; i < sources.size(); ++i) {
        ASSERT_TRUE(lines[i].contains("writtenPath")) << output;
        const std::string path = lines[i]["writtenPath"];
        written.insert(path);
        // Both files stay in the directory that the found path names.
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(out + "/X/found")) << path;
        // Each written file holds its own source's bytes, so the renamed file was not swapped with
        // the first.
        EXPECT_EQ(Sha256(path), Sha256(dir / sources[i].first)) << path;
    }
    EXPECT_EQ(written.size(), 2u) << output;
    // Two distinct paths, one of them the original name.
    EXPECT_TRUE(written.count(out + "/X/found/lake.jpg")) << output;
}
