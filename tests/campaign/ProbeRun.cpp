/*
 * Drives the probe through list, scan and recover, each as its own timed shell command, and
 * gathers what went wrong into a ProbeRun. RunProbe lists the image, scans every volume of disk 0
 * that the list gave, then groups the scan's file lines as carved or by volume and lost partition.
 * It writes each group back as JSON lines for its own recover step. Step sorts each command's end:
 * sanitizer text, a timeout or a signal status is a fault. Any other non-zero exit goes to exits,
 * unless the output explains it: UnexplainedRecoveries judges this for recover steps, and a
 * matching ScanFailed line for the others.
 */
#include "campaign/ProbeRun.h"

#include "support/ProbeOutput.h"
#include "support/Tools.h"
#include "support/WholeFile.h"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace Campaign {
namespace {

std::string ReadText(const std::string& path)
{
    return TestSupport::WholeFile(path);
}

// VELMORA_CAMPAIGN_PROBE runs another build's probe (an engine with a mend
// taken out, say) under this campaign.
std::string Probe()
{
    // An empty VELMORA_CAMPAIGN_PROBE counts as unset, so the built probe is used.
    const char* other = std::getenv("VELMORA_CAMPAIGN_PROBE");
    return other && *other ? other : TestSupport::ProbePath();
}

// Whether the scan printed a ScanFailed line whose code is its exit status: a
// volume it could not read, which the files' checks judge. A recovery that
// fails any listed file is not explained.
bool Explained(const std::string& output, int status)
{
    // Output that does not parse as JSON lines explains nothing: the throw is swallowed and the
    // result is false.
    try {
        for (const auto& line : TestSupport::ParseJsonLines(output))
            if (line.value("kind", "") == "ScanFailed" && line.value("errorCode", 0) == status)
                return true;
    } catch (const std::exception&) {
    }
    return false;
}


// Runs one probe command; a fault is noted in run and returns false. A
// failing exit status the step's output does not explain (a recovery's: its
// files' own outcomes, given the lines it was asked for) is noted apart.
bool Step(ProbeRun& run, const std::string& name, const std::string& image, const std::string& arguments,
          const std::string& work, unsigned seconds, const std::vector<nlohmann::json>* asked = nullptr,
          const std::string& environment = "")
{
    using TestSupport::Quote;
    const std::string err = work + "/" + name + ".err", out = work + "/" + name + ".out";
    const std::string command =
        TestSupport::ImagesOnlyEnvironment(image) + environment +
        "ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "
        // Several cases run at once, beside other tests: two carving workers each.
        "VELMORA_CARVE_WORKERS=2 timeout -k 5 " +
        std::to_string(seconds) + " " + Probe() + " " + arguments + " > " + Quote(out) + " 2> " +
        Quote(err);
    const int status = TestSupport::RunCommand(command);
    const std::string errors = ReadText(err);
    std::string fault;
    // Sanitizer text is checked before the status, so an abort from abort_on_error is reported as
    // a sanitizer report rather than as a crash.
    if (errors.find("Sanitizer") != std::string::npos || errors.find("runtime error:") != std::string::npos)
        fault = "sanitizer report";
    else if (status == 124 || status == 137)
        fault = "hang (over " + std::to_string(seconds) + " s)";
    else if (status < 0 || status >= 128)
        fault = "crashed (status " + std::to_string(status) + ")";
    if (!fault.empty()) {
        run.faults.push_back(name + ": " + fault + " (" + err + ")");
        return false;
    }
    // For a recover step, each failing listed file is judged on its own. If none is unexplained,
    // only status 19 (RecoverCut) passes silently; status 1 with no failing line is noted as the
    // exit itself.
    if (status != 0 && asked) {
        const auto unexplained = UnexplainedRecoveries(ReadText(out), *asked);
        for (const auto& why : unexplained)
            run.exits.push_back(name + ": " + why + " (" + err + ")");
        if (unexplained.empty() && status != 19)
            run.exits.push_back(name + ": exit status " + std::to_string(status) + " (" + err + ")");
    } else if (status != 0 && !Explained(ReadText(out), status)) {
        // For list and scan, only a ScanFailed line carrying the same code explains a non-zero
        // exit.
        run.exits.push_back(name + ": exit status " + std::to_string(status) + " (" + err + ")");
    }
    return true;
}

}

std::vector<std::string> UnexplainedRecoveries(const std::string& output, const std::vector<nlohmann::json>& asked)
{
    std::vector<std::string> unexplained;
    try {
        for (const auto& outcome : TestSupport::ParseJsonLines(output)) {
            // Only outcome lines with a non-zero errorCode and a "line" field are judged; "line"
            // is a 1-based index into asked.
            const int code = outcome.value("errorCode", 0);
            if (code == 0 || !outcome.contains("line"))
                continue;
            const size_t line = outcome.value("line", size_t{0});
            // A line of 0 or one past the asked files cannot be matched to a listed file, so it is
            // always unexplained.
            if (line == 0 || line > asked.size()) {
                unexplained.push_back("line " + std::to_string(line) + ": error " + std::to_string(code));
                continue;
            }
            const auto& file = asked[line - 1];
            uint64_t covered = 0;
            // The second element of each run is its length. covered sums them and is capped at
            // fileSize: runs of 4096 and 4096 bytes with a fileSize of 5000 give 5000.
            for (const auto& r : file["runs"])
                covered += r[1].get<uint64_t>();
            covered = std::min(covered, file.value("fileSize", uint64_t{0}));
            const uint64_t bytes = outcome.value("bytes", uint64_t{0});
            // This is the one explained failure: RecoverCut for a file listed with dataState 2
            // whose bytes written equal covered. If covered is 5000 and 5000 were written, it
            // passes; if only 4096 were written, it is reported.
            if (code == 19 && file.value("dataState", 0) == 2 && bytes == covered)
                continue;
            // dataState 0 to 3 index these names; any other value prints "?".
            static const char* const states[] = {"whole", "guessed", "cut", "no data"};
            const int state = file.value("dataState", 0);
            unexplained.push_back(file.value("path", "") + " listed " + (state >= 0 && state < 4 ? states[state] : "?") +
                                  ": error " + std::to_string(code) + ", " + std::to_string(bytes) + " of " +
                                  std::to_string(file.value("fileSize", uint64_t{0})) + " bytes written, its runs cover " +
                                  std::to_string(covered));
        }
    } catch (const std::exception& e) {
        // A parse error ends the loop, and the lines already judged keep their entries.
        unexplained.push_back(std::string("output that is not JSON lines: ") + e.what());
    }
    return unexplained;
}

ProbeRun RunProbe(const std::string& image, const std::string& work, unsigned stepSeconds)
{
    ProbeRun run;
    run.image = image;
    run.namedFolder = work + "/named";
    run.carvedFolder = work + "/carved";
    // If the list step faults, the run comes back with nothing scanned or listed.
    if (!Step(run, "list", image, "list", work, stepSeconds))
        return run;
    std::string targets;
    std::vector<nlohmann::json> lines;
    try {
        for (const auto& line : TestSupport::ParseJsonLines(ReadText(work + "/list.out")))
            if (line.value("diskIndex", -1) == 0) {
                targets += " --disk 0 --volume " + std::to_string(line["volIndex"].get<int>());
                run.volumeStarts[line["volIndex"].get<int>()] = line.value("startOffset", uint64_t{0});
            }
        // The engine's log of the scan, for the damage rules it read.
        if (!targets.empty() && Step(run, "scan", image, "scan" + targets, work, stepSeconds, nullptr,
                                     "VELMORA_PROBE_LOG=" + TestSupport::Quote(work + "/log") + " "))
            lines = TestSupport::ParseJsonLines(ReadText(work + "/scan.out"));
    } catch (const std::exception& e) {
        run.faults.push_back(std::string("output that is not JSON lines: ") + e.what());
    }
    // No scan lines, whether from no volumes, a scan fault or a parse error, leave listed empty
    // and recover nothing.
    if (lines.empty())
        return run;
    // Named files by volume (each found volume apart), so clones' files keep their own paths.
    std::map<std::string, std::vector<nlohmann::json>> groups;
    for (const auto& line : lines) {
        if (line.value("kind", "") == "ScanFinished")
            run.scanFinished = true;
        if (line.value("kind", "") == "DamageRule")
            run.damageRules.push_back(line.value("source", "") + ": " + line.value("text", ""));
        run.damageRulesCounted = run.damageRulesCounted || line.value("kind", "") == "DamageRules";
        // Lines with "runs" are file lines; every other line only feeds the flags above.
        if (!line.contains("runs"))
            continue;
        ++run.fileLines;
        run.listed.push_back(line);
        // A file listed with no data still counts in fileLines and listed, but it is kept out of
        // every recover group.
        if (line.value("dataState", 0) == 3)
            continue; // no data: nothing to write, and recovering it fails by design
        // Named files are grouped by volIndex and lostPartitionNumber, so each found volume
        // recovers into its own folder under work/named.
        const std::string group = line["kind"] == "CarvedFile"
                                      ? "carved"
                                      : "named/" + std::to_string(line.value("volIndex", 0)) + "-" +
                                            std::to_string(line.value("lostPartitionNumber", 0));
        groups[group].push_back(line);
    }
    for (const auto& [group, asked] : groups) {
        // substr(6) strips "named/", so the group "named/1-0" gets files and a step named
        // "named-1-0".
        const std::string name = group == "carved" ? "carved" : "named-" + group.substr(6);
        // The file is closed before Step runs, so the redirect into recover reads all of it.
        std::ofstream text(work + "/" + name + ".jsonl");
        for (const auto& line : asked)
            text << line.dump() << "\n";
        text.close();
        // The outcomes' line numbers index this group's lines in the order they were written. The
        // result is ignored, so a fault in one group does not stop the others.
        Step(run, "recover-" + name, image,
             "recover --out " + TestSupport::Quote(work + "/" + group) + " < " +
                 TestSupport::Quote(work + "/" + name + ".jsonl"),
             work, stepSeconds, &asked);
    }
    return run;
}

}
