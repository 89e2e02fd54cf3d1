#pragma once
// Neighbouring small files read with one read: a recovery that walks files
// lying one after another on the volume (in either direction) reads a span of
// the volume around them once and copies each file's run out of it, in place
// of one device read per file. A run outside the span, a large run or another
// reader reads as it stands.
#include <chrono>
#include <cstdint>
#include <vector>

namespace Utils {
class PartReader;
}

class RecoverySpan {
public:
    // Copies length bytes at the volume offset of source into out.
    void Read(Utils::PartReader& source, uint64_t offset, void* out, uint64_t length);
    // Forgets the span: the next read comes from the volume.
    void Drop();

    static constexpr uint64_t smallRun = 64 * 1024;
    static constexpr uint64_t firstSpan = 128 * 1024;
    static constexpr uint64_t largestSpan = 1024 * 1024;

private:
    bool Holds(const Utils::PartReader& source, uint64_t offset, uint64_t length) const;

    const Utils::PartReader* reader = nullptr;
    std::vector<char> bytes;
    uint64_t start = 0;
    // The last run asked for, and the span the next neighbouring miss reads.
    uint64_t lastOffset = 0;
    uint64_t lastEnd = 0;
    uint64_t nextSpan = firstSpan;
    std::chrono::steady_clock::time_point readAt{};
};
