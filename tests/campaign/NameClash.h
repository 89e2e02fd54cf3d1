#pragma once
// Two entries under one name: a mutation that hit one short entry's name, or
// a character of a long name, can give it a sibling's name, and nothing on the
// disk then says which entry was hit. The recovery writes the first under the name and the second under its
// free name (a.txt, a0.txt, a01.txt, ..., a_1.txt, ...).
#include "campaign/Invariants.h"

#include <set>
#include <string>

namespace Campaign {

// Whether a named output holds (exactly, or as a prefix where a line with its
// name is listed cut) the bytes of a live written file whose own short entry's
// name bytes or long-name entries the mutation hit and which those entries,
// read in run's image, now name in its folder.
bool HitEntryNamesIt(const Seed& seed, const Ranges& touched, const ProbeRun& run, const Output& output);

// Whether path is a name the recovery's free-name rule gives where base is
// taken: the same folder, base's stem, one of the rule's suffixes, base's
// extension.
bool IsFreeNameOf(const std::string& path, const std::string& base);

// The groups where outputs hold file exact under a free name of its path,
// and another output of the group holds the path itself.
std::set<std::string> GroupsBackUnderFreeName(const Outputs& outputs, const SeedFile& file);

}
