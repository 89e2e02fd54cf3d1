#pragma once
// A FAT32 or exFAT volume of a seed disk: its files (clusters, naming
// structures) and its structures as targets, added to the seed.
#include "campaign/Seed.h"
#include "FAT/CardImages.h"

namespace Campaign {

void AddFatVolume(Seed& seed, const FatTest::Card& card);

// Copies tagged pictures (leaf name, size) into folder ("" for the root) of a
// FAT32 volume image with mtools, their ids counted on from id, and records
// them in card.files.
void CopyPictures(FatTest::Card& card, const std::string& volume, const std::string& scratch, const std::string& folder,
                  const std::vector<std::pair<std::string, uint64_t>>& names, uint32_t& id);

}
