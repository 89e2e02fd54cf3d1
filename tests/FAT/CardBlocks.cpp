/*
 * Gathers the 512-byte blocks of a FAT or exFAT test card's own structures and reads each one from
 * both the clean card and a given disk image. The structures are everything before the data area
 * and the clusters of every folder that holds a written or deleted file, plus, on exFAT, the
 * clusters of the root's bitmap and up-case entries. Short blocks, all-zero blocks and any block
 * equal to a whole 512-byte block of some file's content are dropped. What remains is returned
 * sorted and without duplicates.
 */
#include "FAT/CardBlocks.h"

#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"

#include <set>

namespace FatTest {

namespace {

constexpr uint64_t blockSize = 512;

// Reads width bytes at `at` as little-endian, starting from the highest byte: 0x34, 0x12 with
// width 2 gives 0x1234. at() throws when this runs past the end.
uint64_t Le(const std::vector<uint8_t>& b, size_t at, int width)
{
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | b.at(at + static_cast<size_t>(i));
    return value;
}

// Every folder a written file lies in, the root ("") and the folders above included.
std::set<std::string> Folders(const Card& card)
{
    std::set<std::string> folders{""};
    for (const auto* files : {&card.files, &card.deleted})
        for (const auto& f : *files)
            for (size_t slash = f.path.find('/'); slash != std::string::npos; slash = f.path.find('/', slash + 1))
                folders.insert(f.path.substr(0, slash));
    return folders;
}

// The disk offsets of the clean card's own blocks.
std::vector<uint64_t> VolumeBlockOffsets(const Card& card)
{
    // The layout always comes from the clean card, even when blocks are later read from the other
    // image.
    const CardLayout l = ReadCardLayout(card.disk, card.volumeStart, card.exfat);
    std::vector<uint64_t> blocks;
    const auto addCluster = [&](uint64_t offset) {
        for (uint64_t at = 0; at < l.clusterSize; at += blockSize)
            blocks.push_back(offset + at);
    };
    // The partition table, the boot region and the FATs: all before the data area.
    for (uint64_t at = 0; at < l.dataStart; at += blockSize)
        blocks.push_back(at);
    for (const auto& folder : Folders(card))
        for (const uint64_t cluster : DirectoryClusters(card.disk, l, folder))
            addCluster(cluster);
    if (!card.exfat)
        return blocks;
    // The allocation bitmap (0x81) and the up-case table (0x82) the root's entries name.
    for (const uint64_t cluster : DirectoryClusters(card.disk, l, "")) {
        const auto entries = ReadBytes(card.disk, cluster, l.clusterSize);
        for (size_t e = 0; e + 32 <= entries.size(); e += 32) {
            if (entries[e] != 0x81 && entries[e] != 0x82)
                continue;
            // Each 32-byte entry holds its data length at offset 24 (8 bytes) and its first
            // cluster at offset 20 (4 bytes).
            const uint64_t length = Le(entries, e + 24, 8);
            const auto chain = ChainOf(card.disk, l, Le(entries, e + 20, 4));
            // Stops once the clusters cover the length: 5000 bytes in 4096-byte clusters takes 2
            // clusters of the chain.
            for (size_t c = 0; c < chain.size() && c * l.clusterSize < length; ++c)
                addCluster(l.ClusterOffset(chain[c]));
        }
    }
    return blocks;
}

}

std::vector<std::string> VolumeBlocks(const Card& card, const std::string& disk)
{
    std::set<std::string> fileBlocks;
    for (const auto* files : {&card.files, &card.deleted})
        for (const auto& f : *files)
            for (uint64_t at = 0; at + blockSize <= f.bytes.size(); at += blockSize)
                fileBlocks.emplace(f.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                   f.bytes.begin() + static_cast<std::ptrdiff_t>(at + blockSize));
    const std::string zeros(blockSize, '\0');
    std::set<std::string> volume;
    for (const uint64_t at : VolumeBlockOffsets(card))
        for (const auto* image : {&card.disk, &disk}) {
            const auto bytes = ReadBytes(*image, at, blockSize);
            std::string block(bytes.begin(), bytes.end());
            // A short read past the end of an image is skipped, as are zero blocks and blocks that
            // match file content.
            if (block.size() == blockSize && block != zeros && !fileBlocks.count(block))
                volume.insert(std::move(block));
        }
    return {volume.begin(), volume.end()};
}

}
