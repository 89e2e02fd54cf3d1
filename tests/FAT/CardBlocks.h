#pragma once
// Whose each 512-byte block of a card is: a written file's (live or deleted)
// and at which place in it, or the volume's own (the partition table, the boot
// region, the FATs, the folders, exFAT's bitmap and up-case table). A
// recovered file is held against it block by block, the pictures' first
// blocks (their header, no tag) included.
#include "FAT/CardImages.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace FatTest {

class CardBlocks {
public:
    // The volume's blocks are read at the clean card's places, from the clean
    // card and from the damaged disk both.
    CardBlocks(const Card& card, const std::string& disk);

    // How many blocks of bytes are not own's block at that place: another
    // file's, own's from elsewhere, or the volume's. own may be null.
    size_t Misplaced(const CardFile* own, const std::vector<uint8_t>& bytes) const;
    // The written file (live or deleted) whose block the first known block of
    // bytes is; null where that block is the volume's or none is known.
    const CardFile* Owner(const std::vector<uint8_t>& bytes) const;

private:
    struct Place {
        const CardFile* file = nullptr; // null: the volume's
        uint64_t block = 0;
    };
    // Of a block of bytes: its place where known, else the file its tag names.
    bool Find(const std::vector<uint8_t>& bytes, uint64_t at, Place& place) const;

    const Card& card;
    std::unordered_map<std::string, Place> places;
};

}
