/*
 * Checks a test condition, but for a case named in marked it prints the known-open or now-holds
 * state instead of failing.
 */
#include "support/KnownOpen.h"

#include <gtest/gtest.h>

#include <iostream>

namespace TestSupport {

void ExpectOrKnownOpen(bool holds, const std::string& caseName, std::initializer_list<KnownOpenCase> marked,
                       const std::string& what)
{
    for (const auto& mark : marked) {
        if (caseName != mark.caseName)
            continue;
        std::cout << (holds ? "[ NOW HOLDS  ] remove the mark: " : "[ KNOWN OPEN ] ") << mark.defect << ": "
                  << caseName << ": " << what << "\n";
        // The first matching mark wins.
        return;
    }
    EXPECT_TRUE(holds) << what;
}

}
