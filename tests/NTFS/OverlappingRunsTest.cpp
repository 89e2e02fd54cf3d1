// Which of two files in use keeps clusters both runs claim.
#include "NTFS/OverlappingRuns.h"

#include <gtest/gtest.h>

using namespace NTFS;

TEST(OverlappingRuns, TheRunThatBeginsInsideAnotherLoses)
{
    // Clusters 0-999 in use, except 400-499.
    const auto allocated = [](uint64_t start, uint64_t length) {
        return start + length <= 1000 && (start + length <= 400 || start >= 500);
    };
    struct Case {
        const char* what;
        std::vector<ClusterClaim> claims;
        size_t files;
        std::vector<size_t> first;
    };
    const std::vector<Case> cases = {
        {"apart", {{0, 100, 0, 0}, {100, 100, 1, 0}}, 2, {noOverlap, noOverlap}},
        {"begins inside", {{0, 100, 0, 0}, {50, 100, 1, 0}}, 2, {noOverlap, 0}},
        {"listed in either order", {{50, 100, 1, 0}, {0, 100, 0, 0}}, 2, {noOverlap, 0}},
        {"wholly inside", {{0, 300, 0, 0}, {100, 10, 1, 0}}, 2, {noOverlap, 0}},
        {"same start: neither can be told", {{0, 100, 0, 0}, {0, 50, 1, 0}}, 2, {0, 0}},
        {"over free clusters and onto a placed run", {{350, 200, 0, 0}, {520, 10, 1, 0}}, 2, {0, noOverlap}},
        {"over free clusters alone", {{350, 100, 0, 0}}, 1, {noOverlap}},
        {"a damaged later run keeps the runs before it", {{0, 10, 0, 0}, {100, 50, 0, 1}, {90, 110, 1, 0}, {600, 5, 0, 2}},
         2, {1, noOverlap}},
        {"a run that lost places nothing", {{0, 100, 0, 0}, {50, 100, 1, 0}, {120, 50, 2, 0}}, 3,
         {noOverlap, 0, noOverlap}},
        {"a file over its own clusters", {{0, 100, 0, 0}, {50, 10, 0, 1}}, 1, {1}},
        {"empty runs claim nothing", {{0, 100, 0, 0}, {50, 0, 1, 0}}, 2, {noOverlap, noOverlap}},
        // A file whose runs do not cover its allocated size, or lie over free clusters, gives way.
        {"begins first, its size disagrees", {{0, 100, 0, 0, false}, {50, 100, 1, 0}}, 2, {0, noOverlap}},
        {"same start, one size disagrees", {{0, 100, 0, 0}, {0, 50, 1, 0, false}}, 2, {noOverlap, 0}},
        {"begins first, a later run over free clusters", {{0, 100, 0, 0}, {420, 10, 0, 1}, {50, 100, 1, 0}}, 2,
         {0, noOverlap}},
        {"both disagree: the later one loses", {{0, 100, 0, 0, false}, {50, 100, 1, 0, false}}, 2, {noOverlap, 0}},
        // One moved run explains both overlaps: it alone loses.
        {"same start, the longer reaching over a third file's run", {{0, 100, 0, 0}, {0, 50, 1, 0}, {50, 50, 2, 0}}, 3,
         {0, noOverlap, noOverlap}},
        {"same start, the longer reaching over its own later run only", {{0, 100, 0, 0}, {0, 50, 1, 0}, {60, 10, 0, 1}},
         2, {0, 0}},
    };
    for (const auto& c : cases) {
        auto claims = c.claims;
        for (auto& claim : claims)
            claim.marked = allocated(claim.start, claim.length);
        EXPECT_EQ(FindOverlappingRuns(claims, c.files), c.first) << c.what;
    }
}

// Runs beginning at one cluster that nothing else tells apart are weighed by
// the engine's evidence; the run it puts in doubt alone loses.
TEST(OverlappingRuns, SharedStartsAreWeighed)
{
    const std::vector<ClusterClaim> claims = {{0, 100, 0, 0}, {0, 50, 1, 0}, {200, 10, 2, 0}};
    const auto weighed = [&](SharedStart verdict) {
        return FindOverlappingRuns(claims, 3, [&](const ClusterClaim& first, const ClusterClaim& second) {
            EXPECT_EQ(first.file, 0u) << "the longer run first";
            EXPECT_EQ(second.file, 1u);
            return verdict;
        });
    };
    EXPECT_EQ(weighed(SharedStart::First), (std::vector<size_t>{0, noOverlap, noOverlap}));
    EXPECT_EQ(weighed(SharedStart::Second), (std::vector<size_t>{noOverlap, 0, noOverlap}));
    EXPECT_EQ(weighed(SharedStart::Both), (std::vector<size_t>{0, 0, noOverlap}));
    // After the shorter run is kept, a run past it but inside the longer one is placed.
    const std::vector<ClusterClaim> past = {{0, 100, 0, 0}, {0, 50, 1, 0}, {60, 10, 1, 1}};
    EXPECT_EQ(FindOverlappingRuns(past, 2, [](const ClusterClaim&, const ClusterClaim&) { return SharedStart::First; }),
              (std::vector<size_t>{0, noOverlap}));
}
