#pragma once
// What every mutated image's scan and recovery must keep:
//   (b) no recovered file, named or carved, holds another file's bytes, or
//       its own out of place;
//   (c) a file the mutation spared comes back as the unmutated seed's scan
//       gave it (exact under its path); one whose naming structures were hit
//       but whose data was not comes back exact by content if it is carvable;
//   (d) a scan with surviving files lists some file.
// (a), crashes, sanitizer reports and hangs, is the probe run's.
#include "campaign/ProbeRun.h"
#include "campaign/Seed.h"

#include <string>
#include <vector>

namespace Campaign {

// How the unmutated seed came back, per file.
struct Baseline {
    std::vector<bool> exactByName;
    std::vector<bool> exactByContent;
};

struct Verdict {
    std::vector<std::string> foreign;   // (b)
    std::vector<std::string> notBack;   // (c)
    std::vector<std::string> nothing;   // (d)
};

// The recovered files (relative path, bytes) of the run's two folders.
struct Outputs {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> named, carved;
};
Outputs ReadOutputs(const ProbeRun& run);

Baseline BaselineOf(const Seed& seed, const Outputs& outputs);
Verdict Check(const Seed& seed, const Baseline& baseline, const Ranges& touched, const ProbeRun& run,
              const Outputs& outputs);

}
