#pragma once
// The 512-byte blocks of a card that are the volume's own, no file's: the
// partition table, the boot region, the FATs, the folders, exFAT's bitmap and
// up-case table. The tally holds recovered files against them (a folder's or
// a table's bytes under a file's name are foreign).
#include "FAT/CardImages.h"

#include <string>
#include <vector>

namespace FatTest {

// Read at the clean card's places, from the clean card and from the damaged
// disk both; a block of zeros, or one a written file holds too, is left out.
std::vector<std::string> VolumeBlocks(const Card& card, const std::string& disk);

}
