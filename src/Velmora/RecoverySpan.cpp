#include "Velmora/RecoverySpan.h"

#include "Drive/PartReader.h"

#include <algorithm>
#include <cstring>

namespace {

// A block serves the run of files it was read for, not a recovery asked for a
// while later, when a live volume may have changed under it.
constexpr std::chrono::seconds blockLife{1};

}

const RecoverySpan::Block* RecoverySpan::Holding(uint64_t offset, uint64_t length)
{
    const auto now = std::chrono::steady_clock::now();
    for (auto& block : blocks)
        if (block.size != 0 && offset >= block.start && length <= block.size &&
            offset - block.start <= block.size - length && now - block.readAt < blockLife) {
            block.lastUse = ++uses;
            return &block;
        }
    return nullptr;
}

RecoverySpan::Block& RecoverySpan::Free()
{
    if (blocks.size() < keptBlocks) {
        blocks.emplace_back();
        blocks.back().bytes.reset(new char[blockSize]);
        return blocks.back();
    }
    return *std::min_element(blocks.begin(), blocks.end(),
                             [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
}

void RecoverySpan::Read(Utils::PartReader& source, uint64_t offset, void* out, uint64_t length)
{
    if (length > smallRun || offset > UINT64_MAX - length) {
        source.ReadRun(offset, out, length);
        return;
    }
    if (reader != &source) {
        Drop();
        reader = &source;
    }
    if (const Block* block = Holding(offset, length)) {
        std::memcpy(out, block->bytes.get() + (offset - block->start), length);
        Remember(offset);
        return;
    }
    // A run near a recent one is a walk through one stretch of the volume: its
    // block is read whole. The first run of a stretch, or one across a block's
    // edge, is read as it stands.
    const bool near = Near(offset);
    Remember(offset);
    const uint64_t start = offset / blockSize * blockSize;
    const uint64_t end = std::min(source.Size(), start + blockSize);
    if (!near || offset + length > end) {
        source.ReadRun(offset, out, length);
        return;
    }
    Block& block = Free();
    block.size = 0;
    try {
        source.ReadRun(start, block.bytes.get(), end - start);
    } catch (...) {
        // The block may pass a bad stretch the run itself does not touch.
        source.ReadRun(offset, out, length);
        return;
    }
    block.start = start;
    block.size = end - start;
    block.readAt = std::chrono::steady_clock::now();
    block.lastUse = ++uses;
    std::memcpy(out, block.bytes.get() + (offset - start), length);
}

bool RecoverySpan::Near(uint64_t offset) const
{
    for (size_t i = 0; i < std::min(asked, rememberedOffsets); ++i) {
        const uint64_t last = lastOffsets[i];
        if ((offset > last ? offset - last : last - offset) < nearby)
            return true;
    }
    return false;
}

void RecoverySpan::Remember(uint64_t offset)
{
    lastOffsets[asked % rememberedOffsets] = offset;
    ++asked;
}

void RecoverySpan::Drop()
{
    blocks.clear();
    reader = nullptr;
    asked = 0;
}
