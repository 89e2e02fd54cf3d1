#pragma once
// Runs the families' cases on a pool of workers and prints the table.
#include <cstdint>
#include <string>
#include <vector>

namespace Campaign {

struct Options {
    uint64_t seed = 1;                 // VELMORA_CAMPAIGN_SEED ("random": drawn and printed)
    std::vector<std::string> families; // names, seed names (every target of it), "all" or "ci"
    unsigned cases = 6;                // per family
    long onlyCase = -1;                // one case of each family
    unsigned jobs = 4;
    unsigned stepSeconds = 300;
    bool keep = false;                 // keep every case's folder
    bool reportOnly = false;           // print the failures, fail on none (an exploring run)
};

// The options the environment gives (VELMORA_CAMPAIGN_*).
Options OptionsFromEnvironment();
// The families that hold, run in CI.
const std::vector<std::string>& CiFamilies();

}
