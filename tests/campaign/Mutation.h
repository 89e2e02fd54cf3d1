#pragma once
// One seeded mutation of a seed image: the bytes it writes (or where it cuts
// the image) and every byte range it touched.
#include "campaign/Seed.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Campaign {

struct Mutation {
    std::string kind; // "zero-sector", "random-sector", "zero-field", "random-field", "bit-flip", "swap", "copy", "truncate"
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> writes;
    uint64_t truncateTo = 0; // not 0: the image ends here
    Ranges touched;
    // An aimed mutation that leaves a sound volume behind (a file deleted, a
    // chain moved with its data) changes what was written: these files are
    // deleted now, those hold their data elsewhere. Such writes are not damage
    // and are not in touched.
    std::vector<size_t> deletedNow;                // indices into the seed's files
    std::vector<std::pair<size_t, Ranges>> moved; // and their data's new place

    // "bit-flip at 1049102: 0x35" and the like, for the case's recipe.
    std::string Describe() const;
};

std::vector<uint8_t> ReadImage(const std::string& image, uint64_t offset, uint64_t length);

// Draws a mutation of one place of the target, reading the seed image where
// it moves or flips bytes; an aimed target's mutation is its own kind.
Mutation DrawMutation(const Seed& seed, const Target& target, std::mt19937_64& random);
void ApplyMutation(const Mutation& mutation, const std::string& image);
// The seed as the mutation leaves what was written (its deleted and moved files).
Seed AsWritten(const Seed& seed, const Mutation& mutation);

// Aimed mutations (tests/campaign/AimedMutation.cpp), each modelled on a
// cross-claim a real volume shows: one file's claim set onto another's units.
bool IsAimed(const std::string& target);
Mutation DrawAimed(const Seed& seed, const Target& target, std::mt19937_64& random);

}
