#pragma once
// A check a known engine defect still fails, run all the same and kept in
// sight: where a marked case does not hold, its failure goes to the known-open
// list printed in the output ("[ KNOWN OPEN ] <defect>: <case>: <what>") and
// the test goes on; where it holds, "[ NOW HOLDS  ]" asks for the mark's
// removal. Each mark names the defect it waits for and comes off with its mend.
#include <initializer_list>
#include <string>

namespace TestSupport {

// A case (its name as the test knows it) marked open, and the defect it waits for.
struct KnownOpenCase {
    const char* caseName;
    const char* defect;
};

// Fails the calling test where the check does not hold, unless caseName is
// marked: then prints it on the known-open list instead.
void ExpectOrKnownOpen(bool holds, const std::string& caseName, std::initializer_list<KnownOpenCase> marked,
                       const std::string& what);

}
