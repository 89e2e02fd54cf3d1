#pragma once
// Whose each 512-byte block of the seed's files is: a tagged block names its
// file and place; other blocks are known by their bytes. A file is known by
// its path, so the same file on two volumes is one owner; a block two files
// (or two places) share names no one.
#include "campaign/Seed.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace Campaign {

constexpr size_t blockSize = 512;

class BlockOwners {
public:
    struct Place {
        std::string owner; // the file's path, or "tag N" for a tag no seed file has
        uint64_t block = 0;
    };

    explicit BlockOwners(const Seed& seed);

    std::optional<Place> Of(const uint8_t* block) const;
    // Why bytes hold blocks of two files, or one out of place; "" when they do not.
    std::string Mixed(const std::vector<uint8_t>& bytes, const std::set<std::string>& planted) const;

private:
    std::unordered_map<std::string, std::optional<Place>> places; // empty: shared
    std::unordered_map<uint32_t, std::string> tags;
};

// Whether the block of bytes at at (or what there is of it) is one the mutation wrote.
bool IsPlanted(const std::vector<uint8_t>& bytes, size_t at, const std::set<std::string>& planted);

}
