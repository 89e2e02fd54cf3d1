#include "NTFS/OverlappingRuns.h"

#include <algorithm>
#include <utility>

namespace NTFS {

std::vector<size_t> FindOverlappingRuns(std::vector<ClusterClaim> claims, size_t fileCount,
                                        const SharedStartTest& sharedStart)
{
    std::vector<size_t> first(fileCount, noOverlap);
    const auto lose = [&](const ClusterClaim& claim) { first[claim.file] = std::min(first[claim.file], claim.run); };
    std::erase_if(claims, [](const ClusterClaim& claim) { return claim.length == 0; });
    std::vector<bool> agrees(fileCount, true);
    for (const auto& claim : claims)
        if (!claim.sizeAgrees || !claim.marked)
            agrees[claim.file] = false;
    // A run of a file that disagrees loses wherever it covers one of a file that agrees.
    std::vector<std::pair<uint64_t, uint64_t>> held; // start, the furthest end of the runs from there back
    for (const auto& claim : claims)
        if (agrees[claim.file])
            held.emplace_back(claim.start, claim.start + claim.length);
    std::sort(held.begin(), held.end());
    for (size_t i = 1; i < held.size(); ++i)
        held[i].second = std::max(held[i].second, held[i - 1].second);
    std::erase_if(claims, [&](const ClusterClaim& claim) {
        if (agrees[claim.file])
            return false;
        const auto after = std::lower_bound(held.begin(), held.end(), std::make_pair(claim.start + claim.length, uint64_t{0}));
        if (after == held.begin() || std::prev(after)->second <= claim.start)
            return false;
        lose(claim);
        return true;
    });
    std::sort(claims.begin(), claims.end(), [](const ClusterClaim& a, const ClusterClaim& b) {
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
    // Whether a run covers a run of a third file after claims[i] (a few are looked at: a damaged
    // volume may pile many runs on one cluster).
    const auto coversAnother = [&](const ClusterClaim& run, size_t i) {
        constexpr size_t lookedAt = 256;
        for (size_t j = i + 1; j < claims.size() && j <= i + lookedAt && claims[j].start - run.start < run.length; ++j)
            if (claims[j].file != run.file && claims[j].file != claims[i].file)
                return true;
        return false;
    };
    // Placed runs never overlap one another, so only the last placed one can
    // hold the start of the next run in order.
    std::vector<const ClusterClaim*> placed;
    std::vector<const ClusterClaim*> unplaced;
    for (size_t i = 0; i < claims.size(); ++i) {
        const ClusterClaim& claim = claims[i];
        if (!placed.empty()) {
            const ClusterClaim& last = *placed.back();
            if (claim.start - last.start < last.length) {
                if (claim.start != last.start || claim.file == last.file) {
                    lose(claim);
                    continue;
                }
                // The longer run, sorted first, reaching over a third file's run as well is the moved one.
                SharedStart doubtful = SharedStart::Both;
                if (claim.marked && coversAnother(last, i))
                    doubtful = SharedStart::First;
                else if (claim.marked && sharedStart)
                    doubtful = sharedStart(last, claim);
                if (doubtful != SharedStart::First)
                    lose(claim);
                if (doubtful == SharedStart::Second)
                    continue;
                lose(last);
                if (doubtful == SharedStart::First)
                    placed.back() = &claim;
                continue;
            }
        }
        (claim.marked ? placed : unplaced).push_back(&claim);
    }
    for (const ClusterClaim* claim : unplaced) {
        const auto next = std::lower_bound(placed.begin(), placed.end(), claim->start,
                                           [](const ClusterClaim* p, uint64_t start) { return p->start < start; });
        if (next != placed.end() && (*next)->start - claim->start < claim->length)
            lose(*claim);
    }
    return first;
}

}
