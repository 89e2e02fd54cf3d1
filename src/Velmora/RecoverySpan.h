#pragma once
// Neighbouring small files read with few reads: a recovery that walks files
// lying near one another on the volume, in whatever order (along the volume,
// backwards, or hopping about one folder's stretch as a name order does),
// reads the volume around them in aligned blocks, keeps the last few, and
// copies each file's run out of them, in place of one device read per file.
// A run far from the last few asked for, a large run, a run across a block
// edge or another reader reads as it stands. The last few, not the last one:
// recoveries side by side (an export's writers) each walk a stretch of their own.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace Utils {
class PartReader;
}

class RecoverySpan {
public:
    // Copies length bytes at the volume offset of source into out.
    void Read(Utils::PartReader& source, uint64_t offset, void* out, uint64_t length);
    // Forgets every block: the next read comes from the volume.
    void Drop();

    static constexpr uint64_t smallRun = 64 * 1024;
    static constexpr uint64_t blockSize = 256 * 1024;
    static constexpr size_t keptBlocks = 16;
    // A run this close to one of the last few asked for is a neighbour.
    static constexpr uint64_t nearby = keptBlocks * blockSize;
    static constexpr size_t rememberedOffsets = 4;

private:
    struct Block {
        uint64_t start = 0;
        uint64_t size = 0;
        uint64_t lastUse = 0;
        std::chrono::steady_clock::time_point readAt{};
        std::unique_ptr<char[]> bytes;
    };

    const Block* Holding(uint64_t offset, uint64_t length);
    Block& Free();

    const Utils::PartReader* reader = nullptr;
    std::vector<Block> blocks;
    bool Near(uint64_t offset) const;
    void Remember(uint64_t offset);

    uint64_t uses = 0;
    // The offsets of the last runs asked for, oldest overwritten first.
    std::array<uint64_t, rememberedOffsets> lastOffsets{};
    size_t asked = 0;
};
