#include "Velmora/RecoverySpan.h"

#include "Drive/PartReader.h"

#include <algorithm>
#include <cstring>

namespace {

// A span serves the run of files it was read for, not a recovery asked for a
// while later, when a live volume may have changed under it.
constexpr std::chrono::seconds spanLife{1};

}

bool RecoverySpan::Holds(const Utils::PartReader& source, uint64_t offset, uint64_t length) const
{
    return reader == &source && offset >= start && length <= bytes.size() && offset - start <= bytes.size() - length &&
           std::chrono::steady_clock::now() - readAt < spanLife;
}

void RecoverySpan::Read(Utils::PartReader& source, uint64_t offset, void* out, uint64_t length)
{
    if (length > smallRun || offset > UINT64_MAX - length) {
        source.ReadRun(offset, out, length);
        return;
    }
    if (Holds(source, offset, length)) {
        std::memcpy(out, bytes.data() + (offset - start), length);
        lastOffset = offset;
        lastEnd = offset + length;
        return;
    }
    // A miss next to the last run (just after its end, or just before its start)
    // is a walk along the volume: the span goes the walk's way, and grows while
    // the walk goes on. Any other miss reads just the run.
    const uint64_t end = offset + length;
    const bool sameReader = reader == &source;
    const bool forward = sameReader && offset >= lastEnd && offset - lastEnd < nextSpan;
    const bool backward = sameReader && !forward && end <= lastOffset && lastOffset - end < nextSpan;
    reader = &source;
    lastOffset = offset;
    lastEnd = end;
    if (!forward && !backward) {
        nextSpan = firstSpan;
        bytes.clear();
        source.ReadRun(offset, out, length);
        return;
    }
    const uint64_t size = source.Size();
    const uint64_t span = std::max(nextSpan, length);
    uint64_t from = forward ? offset : (end > span ? end - span : 0);
    uint64_t to = forward ? std::min(size, offset + span) : end;
    to = std::max(to, end);
    from = std::min(from, offset);
    bytes.resize(to - from);
    start = from;
    try {
        source.ReadRun(from, bytes.data(), bytes.size());
    } catch (...) {
        // The span may pass a bad stretch the run itself does not touch.
        bytes.clear();
        source.ReadRun(offset, out, length);
        return;
    }
    readAt = std::chrono::steady_clock::now();
    nextSpan = std::min(largestSpan, nextSpan * 2);
    std::memcpy(out, bytes.data() + (offset - start), length);
}

void RecoverySpan::Drop()
{
    bytes.clear();
    reader = nullptr;
    nextSpan = firstSpan;
}
