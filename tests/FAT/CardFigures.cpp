#include "FAT/CardFigures.h"

#include "FAT/CardBlocks.h"

#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/Tools.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

using namespace TestSupport;
namespace fs = std::filesystem;

namespace FatTest {

namespace {

std::string Probe()
{
    const char* other = std::getenv("VELMORA_CARD_PROBE");
    return other && *other ? other : ProbePath();
}

// Whether the state owns up to a file given back short or not at all.
bool ShortOrNone(int dataState)
{
    return dataState == 2 || dataState == 3;
}

// The probe's answer to each recovered line: a file listed whole or guessed
// is written, one listed cut or without data may fail; the exit status says
// whether any failed.
void ExpectAnswers(const std::vector<nlohmann::json>& lines, int status, const std::string& answers)
{
    bool anyFailed = false;
    size_t answered = 0;
    for (const auto& answer : ParseJsonLines(answers)) {
        if (!answer.contains("line"))
            continue; // the summary
        if (answer.contains("error"))
            ADD_FAILURE() << "recover refused a found file's line: " << answer.dump();
        const std::string path = answer.value("path", "");
        const size_t n = std::strtoul(path.c_str(), nullptr, 10);
        const int code = answer.value("errorCode", -1);
        ++answered;
        anyFailed = anyFailed || code != 0;
        if (code != 0 && n < lines.size()) {
            EXPECT_TRUE(ShortOrNone(lines[n].value("dataState", 0)))
                << path << " is listed with data state " << lines[n].value("dataState", 0)
                << ", its recovery failed with code " << code;
        }
    }
    EXPECT_EQ(answered, lines.size()) << "recover answers every line";
    EXPECT_EQ(status != 0, anyFailed) << "recover's exit status " << status;
}

// Recovers each found file into a folder of its own (out/<n>/...), so two
// files of one name stay apart; one output a line, under its found path with
// the state it was listed with (a named line that wrote nothing gives an
// empty output: its state still counts).
std::vector<Output> Recover(const std::string& disk, const std::vector<nlohmann::json>& lines,
                            const std::string& input, const std::string& out, bool named)
{
    {
        std::ofstream file(input);
        for (size_t n = 0; n < lines.size(); ++n) {
            auto line = lines[n];
            line["path"] = std::to_string(n) + "\\" + line.value("path", "");
            file << line.dump() << "\n";
        }
    }
    std::string answers;
    const int status = RunCommand(ImagesOnlyEnvironment(disk) + Quote(Probe()) + " recover --out " + Quote(out) +
                                      " < " + Quote(input) + " 2>/dev/null",
                                  &answers);
    ExpectAnswers(lines, status, answers);
    std::vector<Output> outputs;
    for (size_t n = 0; n < lines.size(); ++n) {
        auto files = OutputsUnder((fs::path(out) / std::to_string(n)).string(), named);
        if (files.empty() && named)
            files.push_back({"", "", named});
        for (auto& file : files) {
            file.path = lines[n].value("path", "");
            file.pathLost = lines[n].value("pathState", 0) == 1;
            file.state = DataStateOf(lines[n].value("dataState", 0));
            outputs.push_back(std::move(file));
        }
    }
    return outputs;
}

std::string SectorOffset(const Card& card)
{
    return std::to_string(card.volumeStart / 512);
}

}

std::vector<WrittenFile> WrittenFiles(const Card& card)
{
    std::vector<WrittenFile> written;
    for (const auto* files : {&card.files, &card.deleted})
        for (const auto& f : *files)
            written.push_back({f.path, std::string(f.bytes.begin(), f.bytes.end()), {}, files == &card.deleted});
    return written;
}

EngineRun RunEngine(const Card& card, const std::string& disk, const std::string& work)
{
    EngineRun run;
    std::string output;
    const int status =
        RunCommand(ImagesOnlyEnvironment(disk) + Quote(Probe()) + " scan --disk 0 --volume 0 2>/dev/null", &output);
    std::vector<nlohmann::json> named;
    std::vector<nlohmann::json> carved;
    ExpectOneOwnerPerByte(ParseJsonLines(output));
    for (const auto& line : ParseJsonLines(output)) {
        const std::string kind = line.value("kind", "");
        if (kind == "ScanFailed") {
            run.failed = true;
            if (run.failureCode == 0)
                run.failureCode = line.value("errorCode", 0);
        } else if (kind == "ScanFinished") {
            run.finished = true;
        } else if (line.contains("runs")) {
            run.files.push_back(line);
            (kind == "CarvedFile" ? carved : named).push_back(line);
        }
    }
    EXPECT_EQ(status != 0, run.failed) << "the scan's exit status " << status;
    auto outputs = Recover(disk, named, work + "/named.jsonl", work + "/named", true);
    for (auto& file : Recover(disk, carved, work + "/carved.jsonl", work + "/carved", false))
        outputs.push_back(std::move(file));
    run.tally = TallyRecovered(WrittenFiles(card), outputs, VolumeBlocks(card, disk));
    return run;
}

SleuthKitRun RunSleuthKit(const Card& card, const std::string& disk)
{
    SleuthKitRun run;
    std::string listing;
    const std::string offset = " -o " + SectorOffset(card) + " ";
    if (RunCommand("fls -r -p" + offset + Quote(disk) + " 2>/dev/null", &listing) != 0)
        return run; // fls does not read the volume
    run.ran = true;
    std::vector<Output> outputs;
    static const std::regex line("^r/r (\\* )?(\\d+)(?:\\(realloc\\))?:\\t(.*)$");
    std::istringstream in(listing);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line) || m[1].matched || m[3].str().rfind("$", 0) == 0)
            continue;
        std::string bytes;
        if (RunCommand("icat" + offset + Quote(disk) + " " + m[2].str() + " 2>/dev/null", &bytes) != 0) {
            ++run.failedReads;
            continue;
        }
        outputs.push_back({m[3].str(), std::move(bytes)});
    }
    run.tally = TallyRecovered(WrittenFiles(card), outputs, VolumeBlocks(card, disk));
    return run;
}

}
