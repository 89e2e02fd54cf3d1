/*
 * Drives the probe's recover command over found-file lines and checks its answers. RecoverLines
 * writes each line with its path prefixed by the line's index, so line n recovers into out/n. It
 * runs recover and hands the answers to ExpectRecoverAnswers. It then relabels what each folder
 * holds with the listed path, path-lost flag and data state, so the tally judges outputs by what
 * the scan claimed.
 */
#include "support/ProbeRecover.h"

#include "support/ProbeOutput.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace TestSupport {
namespace {

// Whether the state owns up to a file given back short or not at all.
bool ShortOrNone(int dataState)
{
    return dataState == 2 || dataState == 3;
}

// The listed path from its volume's root with '/' between folders (the
// engine writes '\' and a leading "."), as the recovered folders name it.
std::string FromRoot(const std::string& listed)
{
    // Example: ".\\Docs\\a.txt" becomes "Docs/a.txt". Empty parts from doubled separators are
    // dropped, and "<=" lets the last part through.
    std::string path;
    size_t begin = 0;
    while (begin <= listed.size()) {
        const size_t end = std::min(listed.find_first_of("/\\", begin), listed.size());
        if (end > begin && listed.compare(begin, end - begin, ".") != 0)
            path += (path.empty() ? "" : "/") + listed.substr(begin, end - begin);
        begin = end + 1;
    }
    return path;
}

}

void ExpectRecoverAnswers(const std::vector<nlohmann::json>& input, int status, const std::string& answers)
{
    bool anyFailed = false;
    size_t answered = 0;
    for (const auto& answer : ParseJsonLines(answers)) {
        // A missing errorCode counts as -1, that is, a failure.
        if (!answer.contains("line"))
            continue; // the summary
        if (answer.contains("error"))
            ADD_FAILURE() << "recover refused a found file's line: " << answer.dump();
        // "line" is 1-based. A line of 0 wraps to a huge n, which the n < input.size() check
        // skips.
        const size_t n = answer["line"].get<size_t>() - 1;
        const int code = answer.value("errorCode", -1);
        ++answered;
        anyFailed = anyFailed || code != 0;
        if (code != 0 && n < input.size()) {
            EXPECT_TRUE(ShortOrNone(input[n].value("dataState", 0)))
                << answer.value("path", "") << " is listed with data state " << input[n].value("dataState", 0)
                << ", its recovery failed with code " << code;
        }
    }
    // Only object lines carrying "runs" are found files that need an answer.
    const auto files = std::count_if(input.begin(), input.end(), [](const nlohmann::json& line) {
        return line.is_object() && line.contains("runs");
    });
    EXPECT_EQ(answered, static_cast<size_t>(files)) << "recover answers every found file's line";
    EXPECT_EQ(status != 0, anyFailed) << "recover's exit status " << status;
}

std::vector<Output> RecoverLines(const std::string& probe, const std::string& image,
                                 const std::vector<nlohmann::json>& lines, const std::string& input,
                                 const std::string& out, bool named)
{
    // With no lines, recover is never run.
    if (lines.empty())
        return {};
    {
        std::ofstream file(input);
        for (size_t n = 0; n < lines.size(); ++n) {
            auto line = lines[n];
            line["path"] = std::to_string(n) + "\\" + line.value("path", "");
            file << line.dump() << "\n";
        }
    }
    std::string answers;
    const int status = RunCommand(ImagesOnlyEnvironment(image) + Quote(probe) + " recover --out " + Quote(out) +
                                      " < " + Quote(input) + " 2>/dev/null",
                                  &answers);
    ExpectRecoverAnswers(lines, status, answers);
    std::vector<Output> outputs;
    for (size_t n = 0; n < lines.size(); ++n) {
        auto files = OutputsUnder((fs::path(out) / std::to_string(n)).string(), named);
        // A named line that wrote nothing still yields one empty output, so its listed state
        // counts.
        if (files.empty() && named)
            files.push_back({"", "", named});
        for (auto& file : files) {
            // The folder-relative path gives way to the listed one; the lines themselves never had
            // the index prefix.
            file.path = FromRoot(lines[n].value("path", ""));
            file.pathLost = lines[n].value("pathState", 0) == 1;
            file.state = DataStateOf(lines[n].value("dataState", 0));
            outputs.push_back(std::move(file));
        }
    }
    return outputs;
}

}
