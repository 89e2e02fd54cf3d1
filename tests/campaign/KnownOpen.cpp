#include "campaign/KnownOpen.h"

namespace Campaign {
namespace {

// The rules, by invariant (tests/campaign/Invariants.h).
const std::string noCrash = "no crash, sanitizer report or hang, whatever the image holds";
const std::string recoveryWorks =
    "every listed file's recovery succeeds: a file whose runs pass the image's end is listed cut there, not whole";
const std::string ownBytesOnly =
    "a file listed under a written file's path holds only that file's bytes or a prefix of them, in any state";
const std::string oneOwner = "no other file (deleted, raw-found, carved) is given a unit of a live file whose entry and "
                             "data were spared, on the scanned volume or on one the search found";
const std::string sparedComesBack =
    "a live file whose entry and data were spared comes back exact under its path: damage to one structure costs "
    "what it held";
const std::string somethingListed = "a scan lists some file where files survive";

}

// Found by the campaign on the engine of this commit and not mended yet, each
// as {family, invariant, one of the rules above}: none at present.
const std::vector<KnownOpen>& KnownOpenDefects()
{
    static const std::vector<KnownOpen> list = {};
    return list;
}

bool KnownOpen::Covers(const std::string& name) const
{
    return family == name || (family.ends_with(".*") && name.starts_with(family.substr(0, family.size() - 1)));
}

const KnownOpen* FindKnownOpen(const std::string& family, char invariant)
{
    for (const auto& known : KnownOpenDefects())
        if (known.invariant == invariant && known.Covers(family))
            return &known;
    return nullptr;
}

}
