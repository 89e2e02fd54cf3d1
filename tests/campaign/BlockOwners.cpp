/*
 * Maps each 512-byte block of the seed's files to the path and block index that own it, and each
 * VTAG tag number to a path, then uses both to judge whether some bytes mix files. The constructor
 * fills both maps from every file. Of looks a block up by its exact bytes first and falls back to
 * its tag header. Mixed walks bytes block by block, skipping blocks the mutation planted.
 */
#include "campaign/BlockOwners.h"

#include "campaign/PathMatch.h"

#include <algorithm>
#include <cstring>

namespace Campaign {
namespace {

uint32_t Le32(const uint8_t* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}

BlockOwners::BlockOwners(const Seed& seed)
{
    for (const auto& file : seed.files) {
        const std::string owner = Lower(file.path);
        const auto& bytes = file.bytes;
        // Needs 12 bytes, not a full block, because Of reads the tag at bytes 4..7 and the block
        // index at 8..11, so a short last block can still carry a tag; on a repeated tag, emplace
        // keeps the first owner.
        for (size_t at = 0; at + 12 <= bytes.size(); at += blockSize)
            if (std::memcmp(bytes.data() + at, "VTAG", 4) == 0)
                tags.emplace(Le32(bytes.data() + at + 4), owner);
        for (size_t at = 0; at + blockSize <= bytes.size(); at += blockSize) {
            const Place place{owner, at / blockSize};
            auto [it, added] = places.emplace(std::string(bytes.begin() + at, bytes.begin() + at + blockSize), place);
            // Equal bytes seen at another path or index empty the entry, so the block names no
            // one; the same path at the same index, as one file on two volumes, keeps it.
            if (!added && it->second && (it->second->owner != owner || it->second->block != place.block))
                it->second.reset();
        }
    }
}

std::optional<BlockOwners::Place> BlockOwners::Of(const uint8_t* b) const
{
    // A shared block returns its empty entry here, so its tag is never tried.
    if (const auto it = places.find(std::string(b, b + blockSize)); it != places.end())
        return it->second;
    if (std::memcmp(b, "VTAG", 4) != 0)
        return std::nullopt;
    const auto known = tags.find(Le32(b + 4));
    return Place{known != tags.end() ? known->second : "tag " + std::to_string(Le32(b + 4)), Le32(b + 8)};
}

std::string BlockOwners::Mixed(const std::vector<uint8_t>& bytes, const std::set<std::string>& planted) const
{
    const bool plantedStart = IsPlanted(bytes, 0, planted);
    std::set<std::string> owners;
    for (size_t at = 0; at + blockSize <= bytes.size(); at += blockSize) {
        if (IsPlanted(bytes, at, planted))
            continue;
        const auto place = Of(bytes.data() + at);
        if (!place)
            continue;
        // When the first block is planted, blocks out of place are allowed, and only a second
        // owner is reported.
        if (place->block != at / blockSize && !plantedStart)
            return "block " + std::to_string(at / blockSize) + " is block " + std::to_string(place->block) + " of " +
                   place->owner;
        owners.insert(place->owner);
    }
    if (owners.size() > 1)
        return "holds blocks of " + *owners.begin() + " and " + *owners.rbegin();
    return "";
}

bool IsPlanted(const std::vector<uint8_t>& bytes, size_t at, const std::set<std::string>& planted)
{
    // A file's last block may be partial: the start of a planted block.
    const std::string content(bytes.begin() + at, bytes.begin() + at + std::min(blockSize, bytes.size() - at));
    // A short tail sorts just before any planted string it begins, so lower_bound finds that
    // string: a 100-byte tail matches a planted block whose first 100 bytes equal it.
    const auto it = planted.lower_bound(content);
    return it != planted.end() && it->starts_with(content);
}

}
