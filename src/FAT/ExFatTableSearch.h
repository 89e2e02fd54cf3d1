#pragma once
// The FAT of an exFAT volume known by its root's layout alone (heap start and
// cluster size, both boot regions lost). It lies before the heap, opening
// with the media entry and the end mark of entry 1; a place is taken only
// where its chains bear out what the root names: the allocation bitmap's and
// the up-case table's chains count the clusters their lengths need, and the
// root's own chain ends at its mark.
#include "FAT/FATGeometry.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Utils {
class PartReader;
}

namespace FAT {

// The layout with its FAT, from the root directory's first block at position;
// none where the block is no root or no place before the heap holds.
// *searched: the block was a root, and the places before the heap were tried.
std::optional<VolumeGeometry> FindExFatTable(const std::shared_ptr<Utils::PartReader>& reader,
                                             const VolumeGeometry& layout, uint64_t position, const uint8_t* block,
                                             uint64_t length, bool* searched);

}
