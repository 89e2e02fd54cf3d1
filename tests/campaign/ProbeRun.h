#pragma once
// A scan and recovery of one image by velmora-probe, each step its own
// process under a time limit, so a crash, sanitizer report or hang is one
// failed case, not the campaign's end.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Campaign {

struct ProbeRun {
    std::string image;               // the image scanned
    std::vector<std::string> faults; // (a): "scan: crashed (status 134)", "recover: sanitizer report", ...
    std::vector<std::string> exits;  // (x): "recover-carved: exit status 1", a failure the probe did not explain
    size_t fileLines = 0;            // files the scan listed
    bool scanFinished = false;
    std::string namedFolder;  // recovered files with names
    std::string carvedFolder; // carved files
    std::vector<nlohmann::json> listed;           // the scan's file lines
    std::map<int, uint64_t> volumeStarts;         // a listed volume's first byte in the image, by volIndex
    // The engine's log lines of rules that read damage ("src/FAT/...:372: File ..."), as
    // the scan counts them (VELMORA_PROBE_LOG); counted: the scan gave the count.
    std::vector<std::string> damageRules;
    bool damageRulesCounted = false;
};

// A recovery's failing files its input does not explain: a file listed cut
// is written as far as its runs go and reported cut (RecoverCut, 19); any
// other failure, or a cut file short of its runs (they pass the image's end),
// is the engine's. Empty when every failure is explained.
std::vector<std::string> UnexplainedRecoveries(const std::string& output, const std::vector<nlohmann::json>& asked);

// Lists the image's disk, scans every region listed and recovers everything
// found under work/named and work/carved; stepSeconds limits each step.
ProbeRun RunProbe(const std::string& image, const std::string& work, unsigned stepSeconds);

}
