/*
 * Runs the probe tool's scan over a raw image, collects the carved files it reports keyed by start
 * offset, and then has the probe recover them into a folder. It also runs photorec on the same
 * image and indexes its output by byte offset for comparison. Both probe runs use the environment
 * prefix TestSupport builds for the image.
 */
#include "DeepScan/CarvedImage.h"

#include "support/ProbeOutput.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace CarvingTest {

using TestSupport::Quote;

std::map<uint64_t, CarvedEntry> CarveImage(const std::string& image, const std::string& outDir)
{
    std::string out;
    const int status = TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() +
                                                   " scan --disk 0 --volume 0 2>/dev/null",
                                               &out);
    EXPECT_EQ(status, 0) << out.substr(0, 2000);
    std::map<uint64_t, CarvedEntry> carved;
    for (const auto& line : TestSupport::ParseJsonLines(out)) {
        // Every output line must carry a "t" field; only CarvedFile lines are kept.
        EXPECT_TRUE(line.contains("t"));
        if (line["kind"] != "CarvedFile")
            continue;
        // Each run is an [offset, length] pair, so the key is where the carve's first run starts.
        const uint64_t offset = line["runs"][0][0].get<uint64_t>();
        carved[offset] = {line["path"].get<std::string>(), line["fileSize"].get<uint64_t>(),
                          line.value("dataState", 0)};
    }
    // The scan output is saved beside outDir as outDir plus ".jsonl" and fed on stdin to the
    // probe's recover command, which writes the files into outDir.
    const std::string found = outDir + ".jsonl";
    std::ofstream(found) << out;
    TestSupport::RunOrFail(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() + " recover --out " +
                           Quote(outDir) + " < " + Quote(found) + " >/dev/null");
    return carved;
}

std::map<uint64_t, std::vector<std::string>> PhotorecImage(const std::string& image, const std::string& workDir)
{
    std::filesystem::create_directories(workDir);
    // photorec writes its log into the working folder and f<sector>.<ext> into photorec.1, .2, ...
    TestSupport::RunOrFail("cd " + Quote(workDir) + " && photorec /log /d " + Quote(workDir + "/photorec") + " /cmd " +
                           Quote(image) + " partition_none,fileopt,everything,enable,search >/dev/null");
    std::map<uint64_t, std::vector<std::string>> files;
    for (const auto& folder : std::filesystem::directory_iterator(workDir)) {
        // photorec.log starts the same way: only the numbered folders hold files.
        if (!folder.is_directory() || folder.path().filename().string().rfind("photorec.", 0) != 0)
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            // For a name f<sector>.<ext>, stoull reads the leading digits and stops at the dot, so
            // f2048.jpg maps to 2048 × 512 = 1048576; files at one offset share a vector.
            if (name.size() > 1 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1])))
                files[std::stoull(name.substr(1)) * 512].push_back(entry.path().string());
        }
    }
    return files;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}
