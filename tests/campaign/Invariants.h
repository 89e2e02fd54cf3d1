#pragma once
// What every mutated image's scan and recovery must keep:
//   (b) no recovered file, named or carved, holds another file's bytes, or
//       its own out of place;
//   (c) a file the mutation spared comes back as the unmutated seed's scan
//       gave it (exact under its path); one whose naming structures were hit
//       but whose data was not comes back exact by content if it is carvable;
//   (d) a scan with surviving files lists some file.
// A block the mutation wrote (a sector copied or swapped in) is not judged
// where an output holds it: the output read what the image holds there. A
// carve that starts at such a block began at a header the mutation put out of
// place; it may hold its own file's blocks out of place, never another's.
// (a), crashes, sanitizer reports and hangs, is the probe run's.
#include "campaign/ProbeRun.h"
#include "campaign/Seed.h"

#include <set>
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
// The contents of the 512-byte blocks of image the mutation wrote to.
std::set<std::string> PlantedBlocks(const std::string& image, const Ranges& touched);

Verdict Check(const Seed& seed, const Baseline& baseline, const Ranges& touched,
              const std::set<std::string>& planted, const ProbeRun& run, const Outputs& outputs);

}
