#include "FAT/CardBlocks.h"

#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace FatTest {

namespace {

constexpr uint64_t blockSize = 512;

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
std::vector<uint64_t> VolumeBlocks(const Card& card)
{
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
            const uint64_t length = Le(entries, e + 24, 8);
            const auto chain = ChainOf(card.disk, l, Le(entries, e + 20, 4));
            for (size_t c = 0; c < chain.size() && c * l.clusterSize < length; ++c)
                addCluster(l.ClusterOffset(chain[c]));
        }
    }
    return blocks;
}

bool Tagged(const uint8_t* block, size_t length)
{
    return length >= 12 && std::memcmp(block, "VTAG", 4) == 0;
}

}

CardBlocks::CardBlocks(const Card& card, const std::string& disk) : card(card)
{
    std::set<std::string> repeated;
    const auto add = [&](std::string block, Place place) {
        if (!places.emplace(block, place).second)
            repeated.insert(std::move(block));
    };
    for (const auto* files : {&card.files, &card.deleted})
        for (const auto& f : *files)
            for (uint64_t at = 0; at + blockSize <= f.bytes.size(); at += blockSize)
                add(std::string(f.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                f.bytes.begin() + static_cast<std::ptrdiff_t>(at + blockSize)),
                    {&f, at / blockSize});
    // A block of zeros, or one a file holds too, names no owner.
    const std::string zeros(blockSize, '\0');
    std::set<std::string> volume;
    for (const uint64_t at : VolumeBlocks(card))
        for (const auto* image : {&card.disk, &disk}) {
            const auto bytes = ReadBytes(*image, at, blockSize);
            std::string block(bytes.begin(), bytes.end());
            if (block != zeros && !places.count(block))
                volume.insert(std::move(block));
        }
    for (const auto& block : volume)
        places.emplace(block, Place{});
    for (const auto& block : repeated)
        places.erase(block);
}

bool CardBlocks::Find(const std::vector<uint8_t>& bytes, uint64_t at, Place& place) const
{
    const uint64_t length = std::min<uint64_t>(blockSize, bytes.size() - at);
    const uint8_t* block = bytes.data() + at;
    if (length == blockSize) {
        const auto known = places.find(std::string(block, block + blockSize));
        if (known != places.end()) {
            place = known->second;
            return true;
        }
    }
    if (!Tagged(block, length))
        return false;
    const auto id = static_cast<uint32_t>(Le(bytes, at + 4, 4));
    place = {nullptr, Le(bytes, at + 8, 4)};
    for (const auto* files : {&card.files, &card.deleted})
        for (const auto& f : *files)
            if (f.id == id)
                place.file = &f;
    // A tag of no written file is still not the volume's: a stray file's block.
    static const CardFile stray{};
    if (!place.file)
        place.file = &stray;
    return true;
}

size_t CardBlocks::Misplaced(const CardFile* own, const std::vector<uint8_t>& bytes) const
{
    size_t misplaced = 0;
    for (uint64_t at = 0; at < bytes.size(); at += blockSize) {
        const uint64_t length = std::min<uint64_t>(blockSize, bytes.size() - at);
        if (own && at + length <= own->bytes.size() &&
            std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length),
                       own->bytes.begin() + static_cast<std::ptrdiff_t>(at)))
            continue;
        Place place;
        if (Find(bytes, at, place) && !(own && place.file == own && place.block == at / blockSize))
            ++misplaced;
    }
    return misplaced;
}

const CardFile* CardBlocks::Owner(const std::vector<uint8_t>& bytes) const
{
    for (uint64_t at = 0; at < bytes.size(); at += blockSize) {
        Place place;
        if (Find(bytes, at, place))
            return place.file && place.file->id != 0 ? place.file : nullptr;
    }
    return nullptr;
}

}
