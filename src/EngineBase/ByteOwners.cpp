#include "EngineBase/ByteOwners.h"

#include "EngineBase/DataRecoveryEntity.h"

#include <algorithm>
#include <mutex>

namespace {

void AddInterval(std::map<uint64_t, uint64_t>& intervals, uint64_t begin, uint64_t end)
{
    if (end <= begin)
        return;
    auto it = intervals.upper_bound(begin);
    if (it != intervals.begin() && std::prev(it)->second >= begin)
        it = std::prev(it);
    while (it != intervals.end() && it->first <= end) {
        begin = std::min(begin, it->first);
        end = std::max(end, it->second);
        it = intervals.erase(it);
    }
    intervals.emplace(begin, end);
}

// The interval holding position, or end().
std::map<uint64_t, uint64_t>::const_iterator Holding(const std::map<uint64_t, uint64_t>& intervals, uint64_t position)
{
    auto it = intervals.upper_bound(position);
    if (it == intervals.begin())
        return intervals.end();
    --it;
    return it->second > position ? it : intervals.end();
}

}

void ByteOwners::SetAllocation(uint64_t start, uint64_t unitBytes, uint64_t endBytes, AllocationTest test)
{
    std::unique_lock lock(mutex);
    dataStart = start;
    unit = unitBytes;
    end = endBytes;
    allocated = unitBytes ? std::move(test) : AllocationTest{};
}

void ByteOwners::AddOwned(uint64_t offset, uint64_t length, uint32_t owner)
{
    if (offset == DataRecoveryEntity::sparseRunOffset || length == 0 || offset + length < offset)
        return;
    std::unique_lock lock(mutex);
    if (!allocated) {
        AddOwnedLocked(offset, offset + length, owner);
        return;
    }
    // Only what the allocation does not mark is kept: on a sound volume a
    // live file's runs cost nothing here.
    const uint64_t stop = offset + length;
    uint64_t at = std::max(offset, dataStart);
    if (at >= end) {
        AddOwnedLocked(at, stop, owner);
        return;
    }
    at -= (at - dataStart) % unit;
    std::optional<uint64_t> unmarked;
    for (; at < stop && at < end; at += unit) {
        const bool marked = allocated(at);
        if (!marked && !unmarked)
            unmarked = std::max(at, offset);
        if (marked && unmarked) {
            AddOwnedLocked(*unmarked, at, owner);
            unmarked.reset();
        }
    }
    if (unmarked || at < stop)
        AddOwnedLocked(unmarked.value_or(at), stop, owner);
}

void ByteOwners::AddOwnedLocked(uint64_t offset, uint64_t stop, uint32_t owner)
{
    for (uint64_t at = offset; at < stop;) {
        auto next = owned.upper_bound(at);
        if (next != owned.begin()) {
            const auto before = std::prev(next);
            if (before->second.end > at) {
                at = before->second.end;
                continue;
            }
            if (before->second.end == at && before->second.owner == owner) {
                before->second.end = next == owned.end() ? stop : std::min(stop, next->first);
                at = before->second.end;
                continue;
            }
        }
        const uint64_t until = next == owned.end() ? stop : std::min(stop, next->first);
        owned.emplace(at, Owned{until, owner});
        at = until;
    }
}

void ByteOwners::AddRecordArea(uint64_t offset, uint64_t length, uint32_t size)
{
    if (length == 0 || size == 0 || offset + length < offset)
        return;
    std::unique_lock lock(mutex);
    recordSize = size;
    AddInterval(recordAreas, offset, offset + length);
}

void ByteOwners::AddHeld(uint64_t offset, uint64_t length)
{
    if (length == 0 || offset + length < offset)
        return;
    std::unique_lock lock(mutex);
    AddInterval(held, offset, offset + length);
}

void ByteOwners::AddHeld(std::vector<std::pair<uint64_t, uint64_t>> spans)
{
    // In order, each span meets the interval the last one grew.
    std::sort(spans.begin(), spans.end());
    std::unique_lock lock(mutex);
    for (const auto& [offset, length] : spans)
        if (length != 0 && offset + length >= offset)
            AddInterval(held, offset, offset + length);
}

void ByteOwners::ClearHeld()
{
    std::unique_lock lock(mutex);
    held.clear();
}

void ByteOwners::Clear()
{
    std::unique_lock lock(mutex);
    dataStart = unit = end = 0;
    allocated = {};
    owned.clear();
    held.clear();
    recordAreas.clear();
    recordSize = 0;
}

bool ByteOwners::Known() const
{
    std::shared_lock lock(mutex);
    return allocated || !owned.empty();
}

bool ByteOwners::KnowsAllocation() const
{
    std::shared_lock lock(mutex);
    return static_cast<bool>(allocated);
}

bool ByteOwners::Marks(uint64_t offset, uint64_t length) const
{
    std::shared_lock lock(mutex);
    if (!allocated)
        return false;
    if (length == 0)
        return true;
    if (offset < dataStart || offset + length < offset || offset + length > end)
        return false;
    for (uint64_t at = offset - (offset - dataStart) % unit; at < offset + length; at += unit)
        if (!allocated(at))
            return false;
    return true;
}

std::optional<uint64_t> ByteOwners::FirstOwned(uint64_t offset, uint64_t length) const
{
    std::shared_lock lock(mutex);
    return FirstOwnedLocked(offset, length, std::nullopt, true);
}

std::optional<uint64_t> ByteOwners::FirstOwnedExcept(uint64_t offset, uint64_t length, uint32_t except) const
{
    std::shared_lock lock(mutex);
    return FirstOwnedLocked(offset, length, except, true);
}

std::optional<uint64_t> ByteOwners::FirstHeldExcept(uint64_t offset, uint64_t length, uint32_t except) const
{
    std::shared_lock lock(mutex);
    return FirstOwnedLocked(offset, length, except, false);
}

std::optional<uint64_t> ByteOwners::FirstOwnedLocked(uint64_t offset, uint64_t length,
                                                     std::optional<uint32_t> except, bool byAllocation) const
{
    if (length == 0 || offset + length < offset)
        return std::nullopt;
    uint64_t stop = offset + length;
    std::optional<uint64_t> first;
    auto it = owned.upper_bound(offset);
    if (it != owned.begin() && std::prev(it)->second.end > offset)
        it = std::prev(it);
    for (; it != owned.end() && it->first < stop; ++it) {
        if (except && it->second.owner == *except)
            continue;
        first = std::max(it->first, offset);
        stop = *first;
        break;
    }
    if (!allocated || !byAllocation)
        return first;
    if (offset < dataStart)
        return offset;
    // Past the allocation's end lies nothing of this volume's files.
    const uint64_t last = std::min(stop, end);
    for (uint64_t at = offset - (offset - dataStart) % unit; at < last; at += unit)
        if (allocated(at))
            return std::max(at, offset);
    return first;
}

bool ByteOwners::Holds(uint64_t offset, uint64_t length) const
{
    std::shared_lock lock(mutex);
    if (Holding(held, offset) != held.end())
        return true;
    const auto after = held.upper_bound(offset);
    return after != held.end() && after->first - offset < length;
}

bool ByteOwners::InsideRecord(uint64_t offset, uint64_t length) const
{
    std::shared_lock lock(mutex);
    const auto area = Holding(recordAreas, offset);
    if (area == recordAreas.end() || recordSize == 0)
        return false;
    const uint64_t within = (offset - area->first) % recordSize;
    return within != 0 && within + length <= recordSize && offset + length <= area->second;
}

bool ByteOwners::InRecordArea(uint64_t offset) const
{
    std::shared_lock lock(mutex);
    return Holding(recordAreas, offset) != recordAreas.end();
}

bool ByteOwners::Cut(FileManagerSP::FileNode& node, uint64_t shift, bool ownVolume) const
{
    if (node.runs.empty() || !Known())
        return false;
    auto& runs = node.runs;
    const bool decodedFromRecord = runs.front().length == 0;
    uint64_t at = 0;   // bytes of the file before this run
    uint64_t data = 0; // bytes of those that the volume holds (not holes)
    for (size_t i = 0; i < runs.size(); ++i) {
        const DataRun run = runs[i];
        if (run.length == 0)
            continue;
        const uint64_t inSize = node.size > at ? std::min(run.length, node.size - at) : 0;
        if (inSize == 0)
            break;
        at += run.length;
        if (run.offset == DataRecoveryEntity::sparseRunOffset || run.offset < shift)
            continue;
        const uint64_t offset = run.offset - shift;
        if (InsideRecord(offset, inSize)) {
            data += inSize;
            continue;
        }
        // Node id 0 names no file (a structure's bytes, an item without a record number).
        const uint32_t self = ownVolume && node.id != 0 && (idsNameFiles || node.entryInUse) ? node.id : UINT32_MAX;
        const auto owned = !ownVolume ? FirstOwned(offset, inSize)
                           : node.entryInUse ? FirstHeldExcept(offset, inSize, self)
                                             : FirstOwnedExcept(offset, inSize, self);
        if (!owned) {
            data += inSize;
            continue;
        }
        const uint64_t kept = decodedFromRecord ? 0 : *owned - offset;
        runs.resize(decodedFromRecord ? 0 : i);
        if (kept != 0)
            runs.push_back({run.offset, kept});
        data += kept;
        if (data == 0)
            runs.clear();
        node.dataState = runs.empty() ? DataNone : DataCut;
        return true;
    }
    return false;
}
