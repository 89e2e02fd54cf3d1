#pragma once
// A FAT32 or exFAT volume of a seed disk: its files (clusters, naming
// structures) and its structures as targets, added to the seed.
#include "campaign/Seed.h"
#include "FAT/CardImages.h"

namespace Campaign {

void AddFatVolume(Seed& seed, const FatTest::Card& card);

}
