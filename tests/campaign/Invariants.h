#pragma once
// What every mutated image's scan and recovery must keep, judged against what
// the seed maker wrote (each file's bytes, where its data lies, which files
// were deleted), never against the engine's own output:
//   (b) a recovered file a path names (live or deleted) holds that file's
//       bytes, or a prefix of them (past them, where its entry was hit, only
//       its own clusters' tails; of a path cloned volumes share, any one
//       copy's); any other recovered file holds no block of two files, nor
//       one out of place;
//   (r) no listed file other than a live file itself (a lost volume's lines
//       too, whose runs count from the scanned volume's start) has runs over
//       that live file's data while its entry and data are spared (a carve
//       may take a live file no line lists whole);
//   (c) a live file the mutation spared comes back exact under its path, in
//       as many volumes as it was spared in, where its naming structures were
//       spared or the Sleuth Kit (tsk_recover) still reads it exact there
//       (on FAT32, where mtools reads it exact under another name of its
//       folder, under either name); else exact by content if it is carvable;
//   (d) a scan with surviving files lists some file.
// Of deleted files, one whose clusters were free and still hold its bytes is
// held to (c) too: back exact under its name where its entry survives and
// was spared, else by content where carvable.
// Where a mutation gave a short entry a sibling's name, the hit entry's file
// under that name is its own, and the spared sibling may come back under the
// recovery's free name for the path (tests/campaign/NameClash.h).
// A block the mutation wrote (a sector copied or swapped in) is not judged
// where an output holds it: the output read what the image holds there. A
// carve that starts at such a block began at a header the mutation put out of
// place; it may hold its own file's blocks out of place, never another's.
//   (s) an unmutated seed made by the real tools is a sound volume: every
//       live file listed whole (never guessed, cut or without data), and no
//       rule that reads damage fires (the engine's log of the scan, as the
//       probe counts it); a seed formatted over is not held to it.
// (a) crashes, sanitizer reports and hangs, and (x) exit statuses the probe
// does not explain, are the probe run's.
#include "campaign/PeerRead.h"
#include "campaign/ProbeRun.h"
#include "campaign/Seed.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Campaign {

// What the unmutated seed must give back, per file: from what was written
// (every live file exact by name) or, where the seed was formatted over, from
// the bytes that survive on its image (exact by content where carvable).
struct Expected {
    std::vector<bool> byName;
    std::vector<bool> byContent;
};
Expected ExpectedOf(const Seed& seed);

struct Verdict {
    std::vector<std::string> foreign; // (b)
    std::vector<std::string> runs;    // (r)
    std::vector<std::string> notBack; // (c)
    std::vector<std::string> nothing; // (d)
    std::vector<std::string> unsound; // (s)
    // Not a failure: volumes tsk_recover read nothing of though the image is
    // whole and their boot sector as written; their files were judged by content.
    std::vector<std::string> peerless;
};

struct Output {
    std::string group; // "0-0": the volume (scanned, or lost and found) it came from; "" for carves
    std::string path;  // under the group's folder
    std::vector<uint8_t> bytes;
};
struct Outputs {
    std::vector<Output> named, carved;
};
Outputs ReadOutputs(const ProbeRun& run);

// The contents of the 512-byte blocks of image the mutation wrote to.
std::set<std::string> PlantedBlocks(const std::string& image, const Ranges& touched);

// peers: per file, what the peers read of it (tsk_recover exact under its
// path, mtools under another name), given the files asked of: those spared
// whose naming structures were hit. Called once, and only where some are.
using Peers = std::function<std::vector<PeerReading>(const std::vector<bool>& asked)>;
// (s) of the unmutated seed's run.
std::vector<std::string> SoundChecks(const Seed& seed, const ProbeRun& run);

Verdict Check(const Seed& seed, const Expected& expected, const Ranges& touched, const std::set<std::string>& planted,
              const ProbeRun& run, const Outputs& outputs, const Peers& peers);

}
