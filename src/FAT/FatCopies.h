#pragma once
// The second allocation table of a FAT32 volume and the entries where it
// differs from the first: a damaged sector of one copy is read from the
// other where the other's chain bears the file out.
#include "FAT/FATTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Utils {
class PartReader;
}

namespace FAT {

class FatCopies {
public:
    // Compares the first two copies the geometry gives, entry by entry; a
    // volume with one copy, or none known, has no second.
    FatCopies(std::shared_ptr<Utils::PartReader> reader, const VolumeGeometry& geometry);

    // Whether the copies differ at all, and on the entry of a cluster.
    bool Differ() const { return !differing.empty(); }
    bool DifferAt(uint64_t cluster) const;
    // Whether any cluster of a chain's runs has entries that differ.
    bool DifferOn(const std::vector<DataRun>& runs) const;
    FATTable& Second() { return *second; }

private:
    const VolumeGeometry geometry;
    std::shared_ptr<FAT32Table> second;
    std::map<uint64_t, uint64_t> differing; // first cluster -> one past the last, of each stretch
};

}
