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

    // "bit-flip at 1049102: 0x35" and the like, for the case's recipe.
    std::string Describe() const;
};

// Draws a mutation of one place of the target, reading the seed image where
// it moves or flips bytes.
Mutation DrawMutation(const Seed& seed, const Target& target, std::mt19937_64& random);
void ApplyMutation(const Mutation& mutation, const std::string& image);

}
