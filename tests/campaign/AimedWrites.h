#pragma once
// The writes aimed mutations are made of: damage, which the invariants know
// the mutation touched, and rewrites that leave a sound structure and change
// what was written instead.
#include "campaign/Mutation.h"

namespace Campaign {

inline std::vector<uint8_t> Le(uint64_t value, int bytes)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

inline uint64_t LeAt(const std::vector<uint8_t>& bytes, size_t at, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes.at(at + i);
    return value;
}

inline void Damage(Mutation& m, uint64_t offset, std::vector<uint8_t> bytes)
{
    m.touched.push_back({offset, offset + bytes.size()});
    m.writes.emplace_back(offset, std::move(bytes));
}

inline void Rewrite(Mutation& m, uint64_t offset, std::vector<uint8_t> bytes)
{
    m.writes.emplace_back(offset, std::move(bytes));
}

// The seed's live file whose first naming structure (its entry or record) is the place.
size_t LiveFileAt(const Seed& seed, const Place& place);

// NTFS (tests/campaign/AimedNtfs.cpp): run-onto-free, a live file's one run
// moved with its data onto clusters $Bitmap marks free.
Mutation RunOntoFree(const Seed& seed, size_t file, std::mt19937_64& random);
// The live files of an NTFS seed a run-onto-free can move.
std::vector<Place> RunOntoFreePlaces(const Seed& seed);
// run-onto-live: a live file's one run hit onto another live file's first cluster.
Mutation RunOntoLive(const Seed& seed, size_t file, std::mt19937_64& random);
std::vector<Place> RunOntoLivePlaces(const Seed& seed);

}
