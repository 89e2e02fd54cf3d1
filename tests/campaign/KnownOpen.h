#pragma once
// The engine defects the campaign finds and that are not mended yet: each a
// family and an invariant, with the rule the engine breaks there. A case
// failing only invariants listed for its family is counted and printed as a
// known open defect, and does not fail the gating run; any other failure
// does. An entry comes off the list when the mend lands.
#include <string>
#include <vector>

namespace Campaign {

struct KnownOpen {
    std::string family;  // "fat32.fat1", or "gpt.*" for every family of a seed
    char invariant;      // 'a', 'x', 'b', 'r', 'c', 'd' or 's' (tests/campaign/Invariants.h)
    std::string rule;    // what the engine must do instead

    bool Covers(const std::string& name) const;
};

const std::vector<KnownOpen>& KnownOpenDefects();
const KnownOpen* FindKnownOpen(const std::string& family, char invariant);

}
