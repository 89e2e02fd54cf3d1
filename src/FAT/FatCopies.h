#pragma once
// The second allocation table of a FAT32 volume and the entries where it
// differs from the first: a damaged sector of one copy is read from the
// other where the other's chain bears the file out. And the clusters more
// than one link of the first copy leads to: a cross-link, where a chain that
// jumps in is not the one that owns them.
#include "FAT/FATTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace Utils {
class PartReader;
}

namespace FAT {

class FatCopies {
public:
    // Compares the first two copies the geometry gives, entry by entry; a
    // volume with one copy, or none known, has no second. linkBits: the bits
    // of an entry that hold its link (FAT32's top four are reserved; exFAT: all).
    FatCopies(std::shared_ptr<Utils::PartReader> reader, const VolumeGeometry& geometry,
              uint32_t linkBits = 0x0FFFFFFF);

    // Whether the copies differ at all, and on the entry of a cluster.
    bool Differ() const { return !differing.empty(); }
    bool DifferAt(uint64_t cluster) const;
    // Whether any cluster of a chain's runs has entries that differ.
    bool DifferOn(const std::vector<DataRun>& runs) const;
    FATTable& Second() { return *second; }
    // The clusters of a deleted file's own chain in an older second copy: its
    // word that they are in use is not another file's claim.
    void NoteOlderChain(const std::vector<DataRun>& runs);
    bool InOlderChain(uint64_t cluster) const;
    // Whether a chain's runs jump (a link to other than the next cluster) into
    // a cluster another link of the first copy leads to as well.
    bool JumpsIntoJoin(const std::vector<DataRun>& runs) const { return RunJumpingIntoJoin(runs) != 0; }
    // The first such run (after the first run, which no link jumps to), 0 for none.
    size_t RunJumpingIntoJoin(const std::vector<DataRun>& runs) const;
    // Whether a link of the second copy leads to a cluster: one no link leads to starts a chain there.
    bool SecondLinksInto(uint64_t cluster) const;
    // Whether a link of the first copy leads to a cluster, and one of the
    // second copy as well where there is one: no damage to one copy's entry
    // makes it so.
    bool BothLinkInto(uint64_t cluster) const;
    // Whether a chain's runs, as one copy (own) links them, link into a
    // cluster the other copy marks free where the other's entry at the link
    // says otherwise (an end mark, a link elsewhere): that link stands on one
    // copy's word. An entry there that is itself damage (see LinkIsDamage)
    // says nothing against it.
    bool LinksIntoFreeOfOther(const std::vector<DataRun>& runs, FATTable& own, FATTable& other) const;
    // The bytes of a chain's runs, as own links them, before the first link
    // other contradicts with a link of its own to another cluster (see
    // LinkIsDamage for one that says nothing) or that jumps into a cluster
    // another link leads to as well: what own's word alone holds for the file.
    uint64_t UncontradictedBytes(const std::vector<DataRun>& runs, FATTable& own, FATTable& other) const;

private:
    // Whether the other copy's entry of a cluster is no link of any chain: it
    // leads out of the data area, or to where a chain of own copy begins.
    bool LinkIsDamage(FATTable& own, FATTable& other, uint64_t cluster) const;
    // Whether a cluster own copy holds in use is one no link of it leads to.
    bool StartsAnotherChain(FATTable& own, uint64_t cluster) const;

    const VolumeGeometry geometry;
    std::shared_ptr<FAT32Table> second;
    std::map<uint64_t, uint64_t> differing; // first cluster -> one past the last, of each stretch
    std::unordered_set<uint64_t> joins;
    std::vector<bool> linkedInFirst;  // a link of the first copy leads here
    std::vector<bool> linkedInSecond; // a link of the second copy leads here
    mutable std::mutex olderMutex;
    std::map<uint64_t, uint64_t> olderChains; // first cluster -> one past the last, of each run
};

}
