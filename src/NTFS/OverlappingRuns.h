#pragma once
// Which of two files whose runs claim the same clusters holds them. NTFS never
// lets two files in use share a cluster, so where their runs overlap one run
// list is damaged; its file must not be given the other's bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace NTFS {

// Bytes [start, start + length) of the volume that run `run` of file `file` claims.
struct ClusterClaim {
    uint64_t start = 0;
    uint64_t length = 0;
    size_t file = 0;
    size_t run = 0;
    // Whether the file's runs cover its allocated size, which holds its size.
    bool sizeAgrees = true;
    // Whether the volume's bitmap marks every cluster of the run in use.
    bool marked = true;
};

constexpr size_t noOverlap = SIZE_MAX;

// Of two runs of two files beginning at the same cluster, the one other
// evidence (what opens there, where a moved run came from) puts in doubt.
enum class SharedStart { Both, First, Second };
using SharedStartTest = std::function<SharedStart(const ClusterClaim& first, const ClusterClaim& second)>;

// For each of fileCount files, the first of its runs (by run index) that lies
// in clusters another run holds, or noOverlap. A file that agrees with the
// volume (its size agrees, the bitmap marks every cluster of its runs in use)
// keeps its clusters against one that does not. Else a run that begins inside a run
// placed before it (or where it begins) is the damaged one: an extent never
// begins inside another. A run over clusters the bitmap calls free places
// nothing, and loses where it covers a run that is placed. Of runs beginning
// at the same cluster, one that reaches on over another file's run too is
// the damaged one (one moved run explains both overlaps); else sharedStart
// weighs them, and where it cannot tell (or is not given) both lose.
std::vector<size_t> FindOverlappingRuns(std::vector<ClusterClaim> claims, size_t fileCount,
                                        const SharedStartTest& sharedStart = {});

}
