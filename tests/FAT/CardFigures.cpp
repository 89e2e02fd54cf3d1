/*
 * Runs the velmora-probe scan and recovery, and The Sleuth Kit's fls and icat, against a card
 * image, then hands each tool's outputs to TallyRecovered with the card's written files and the
 * blocks VolumeBlocks reads. RunEngine sorts the scan's JSON lines by kind: failure and finish
 * lines set flags, and lines carrying runs are found files, kept as carved or named so each group
 * is recovered into its own work subfolder. RunSleuthKit lists live regular files with fls and
 * reads each by its inode with icat.
 */
#include "FAT/CardFigures.h"

#include "FAT/CardBlocks.h"

#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/ProbeRecover.h"
#include "support/Tools.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

using namespace TestSupport;
namespace fs = std::filesystem;

namespace FatTest {

namespace {

std::string Probe()
{
    // A set and non-empty VELMORA_CARD_PROBE replaces the default probe path.
    const char* other = std::getenv("VELMORA_CARD_PROBE");
    return other && *other ? other : ProbePath();
}

std::string SectorOffset(const Card& card)
{
    // fls and icat take -o in 512-byte sectors: a volume 1 MiB into the disk gives 2048.
    return std::to_string(card.volumeStart / 512);
}

}

std::vector<WrittenFile> WrittenFiles(const Card& card)
{
    std::vector<WrittenFile> written;
    // Each file is marked deleted by the list it came from, so live files come first and deleted
    // ones after.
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
    // The one-owner check sees every line before any are sorted by kind.
    ExpectOneOwnerPerByte(ParseJsonLines(output));
    for (const auto& line : ParseJsonLines(output)) {
        const std::string kind = line.value("kind", "");
        if (kind == "ScanFailed") {
            run.failed = true;
            // Only the first ScanFailed's error code is kept.
            if (run.failureCode == 0)
                run.failureCode = line.value("errorCode", 0);
        } else if (kind == "ScanFinished") {
            run.finished = true;
        } else if (line.contains("runs")) {
            run.files.push_back(line);
            (kind == "CarvedFile" ? carved : named).push_back(line);
        }
    }
    // A nonzero exit must come with a ScanFailed line, and a zero exit without one.
    EXPECT_EQ(status != 0, run.failed) << "the scan's exit status " << status;
    // Named and carved files are recovered by separate calls into separate files and folders, then
    // joined into one list for the tally.
    auto outputs = RecoverLines(Probe(), disk, named, work + "/named.jsonl", work + "/named", true);
    for (auto& file : RecoverLines(Probe(), disk, carved, work + "/carved.jsonl", work + "/carved", false))
        outputs.push_back(std::move(file));
    run.tally = TallyRecovered(WrittenFiles(card), outputs, VolumeBlocks(card, disk));
    run.outputs = std::move(outputs);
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
    // Group 1 is fls's deleted marker, group 2 the inode number and group 3 the path; a (realloc)
    // tag is accepted after the number.
    static const std::regex line("^r/r (\\* )?(\\d+)(?:\\(realloc\\))?:\\t(.*)$");
    std::istringstream in(listing);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        // Deleted entries and paths beginning with $ are skipped, so only live files with ordinary
        // names are read.
        if (!std::regex_match(text, m, line) || m[1].matched || m[3].str().rfind("$", 0) == 0)
            continue;
        std::string bytes;
        // A failed icat is counted and its path kept, but its output never reaches the tally.
        if (RunCommand("icat" + offset + Quote(disk) + " " + m[2].str() + " 2>/dev/null", &bytes) != 0) {
            ++run.failedReads;
            run.failedPaths.push_back(m[3].str());
            continue;
        }
        outputs.push_back({m[3].str(), std::move(bytes)});
    }
    run.tally = TallyRecovered(WrittenFiles(card), outputs, VolumeBlocks(card, disk));
    return run;
}

}
