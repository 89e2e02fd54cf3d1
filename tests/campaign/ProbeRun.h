#pragma once
// A scan and recovery of one image by velmora-probe, each step its own
// process under a time limit, so a crash, sanitizer report or hang is one
// failed case, not the campaign's end.
#include <string>
#include <vector>

namespace Campaign {

struct ProbeRun {
    std::vector<std::string> faults; // (a): "scan: crashed (status 134)", "recover: sanitizer report", ...
    size_t fileLines = 0;            // files the scan listed
    bool scanFinished = false;
    std::string namedFolder;  // recovered files with names
    std::string carvedFolder; // carved files
};

// Lists the image's disk, scans every region listed and recovers everything
// found under work/named and work/carved; stepSeconds limits each step.
ProbeRun RunProbe(const std::string& image, const std::string& work, unsigned stepSeconds);

}
