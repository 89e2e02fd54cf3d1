#pragma once
// What the engine (through velmora-probe: scan, then recover every found
// file), The Sleuth Kit (fls, icat) and photorec give back of a card's files,
// as outputs counted by the one tally (support/RecoveryTally.h) against the
// card's written files, live and deleted, and the volume's own blocks.
#include "FAT/CardImages.h"

#include "support/RecoveryTally.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace FatTest {

struct EngineRun {
    bool failed = false;   // a ScanFailed came
    int failureCode = 0;   // its result code
    bool finished = false; // a ScanFinished came
    std::vector<nlohmann::json> files; // the found-file lines
    TestSupport::Tally tally;          // their recovered outputs, each with the data state it was listed with
    std::vector<TestSupport::Output> outputs; // those outputs
};

struct SleuthKitRun {
    bool ran = false;       // fls read the volume
    size_t failedReads = 0; // reads (icat) that did not exit 0: their output is not counted
    std::vector<std::string> failedPaths; // the files of those reads, as fls lists them
    TestSupport::Tally tally;
};

// The card's files as written: the live ones, then the deleted ones.
std::vector<TestSupport::WrittenFile> WrittenFiles(const Card& card);

// Scans the card's first volume with velmora-probe (VELMORA_CARD_PROBE names
// another build's), recovers every found file into work and tallies; the
// probe's exit statuses and answers are checked on the way.
EngineRun RunEngine(const Card& card, const std::string& disk, const std::string& work);
// fls -r -p and icat at the card's volume; not ran where fls does not read it.
SleuthKitRun RunSleuthKit(const Card& card, const std::string& disk);

}
