#pragma once
// A FAT32 or exFAT volume of a seed disk: its files (clusters, naming
// structures) and its structures as targets, added to the seed.
#include "campaign/Seed.h"
#include "FAT/CardImages.h"
#include "FAT/CardLayout.h"

namespace Campaign {

void AddFatVolume(Seed& seed, const FatTest::Card& card);
// The seed of a card: its partition table and its one volume.
Seed SeedOfCard(const FatTest::Card& card, const std::string& name);

// exFAT: the clusters of the root's allocation bitmap (0x81) or up-case table (0x82).
Ranges ExFatTables(const std::string& disk, const FatTest::CardLayout& l, uint8_t type);
// The aimed targets of the volume whose files start at seed.files[first]
// (tests/campaign/AimedMutation.cpp).
std::vector<Target> AimedTargets(const Seed& seed, size_t first, const FatTest::CardLayout& l);

// Copies tagged pictures (leaf name, size) into folder ("" for the root) of a
// FAT32 volume image with mtools, their ids counted on from id, and records
// them in card.files.
void CopyPictures(FatTest::Card& card, const std::string& volume, const std::string& scratch, const std::string& folder,
                  const std::vector<std::pair<std::string, uint64_t>>& names, uint32_t& id);

}
