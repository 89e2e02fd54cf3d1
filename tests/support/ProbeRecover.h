#pragma once
// Recovers a scan's found-file lines with velmora-probe, each line into a
// folder of its own (two files of one name stay apart), and gives back one
// output a line: under the path it was listed with, with the data state and
// path state it was listed with, so the tally judges every file against what
// the engine said of it.
#include "support/RecoveryTally.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace TestSupport {

// Recovers lines with the probe at probe from image; input is the file the
// lines are written to, out the folder recovered into. A named line that
// wrote nothing gives an empty output (its state still counts). Fails the
// calling test where recover refuses a line, a file listed whole or guessed
// is not written, or the exit status does not say whether any failed.
std::vector<Output> RecoverLines(const std::string& probe, const std::string& image,
                                 const std::vector<nlohmann::json>& lines, const std::string& input,
                                 const std::string& out, bool named);

// Checks recover's answers to its input lines (input[n]: line n + 1, as
// parsed; anything for a line that is no JSON object): every found file's
// line is answered, one listed whole or guessed is written, and the exit
// status says whether any failed. Fails the calling test where not.
void ExpectRecoverAnswers(const std::vector<nlohmann::json>& input, int status, const std::string& answers);

}
