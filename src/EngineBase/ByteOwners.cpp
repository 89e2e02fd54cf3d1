/*
 * Records which byte ranges of a volume's device belong to which files and structures, and cuts a
 * file node's data runs at the first byte that something else owns. Several sources are kept under
 * one shared mutex: an allocation test over fixed-size units, per-owner extents, held and guessed
 * interval sets, per-entry claims with a contested marker, and areas of fixed-size records. Every
 * map is keyed by begin and stores an exclusive end, and the writers keep its entries disjoint.
 * Cut picks which query to apply according to whether the node belongs to this volume, whether its
 * entry is in use, and whether the claims are complete.
 */
#include "EngineBase/ByteOwners.h"

#include "EngineBase/DataRecoveryEntity.h"

#include <algorithm>
#include <mutex>

namespace {

// Merges [begin, end) into disjoint intervals, joining any that overlap or touch. Example: {10:20,
// 30:40} plus [18,32) joins 10:20 and gives end 32. The loop then erases 30:40, since 30 <= 32,
// and end becomes 40, leaving {10:40}.
void AddInterval(std::map<uint64_t, uint64_t>& intervals, uint64_t begin, uint64_t end)
{
    if (end <= begin)
        return;
    auto it = intervals.upper_bound(begin);
    // The interval it joins grows in place: runs met in order cost no node each.
    auto joined = intervals.end();
    // The >= also joins an interval that ends exactly at begin, so [10,20) and [20,25) become one.
    if (it != intervals.begin() && std::prev(it)->second >= begin) {
        joined = std::prev(it);
        end = std::max(end, joined->second);
    }
    while (it != intervals.end() && it->first <= end) {
        end = std::max(end, it->second);
        it = intervals.erase(it);
    }
    // If nothing was joined, the new node is hinted just before the first interval left standing.
    if (joined != intervals.end())
        joined->second = end;
    else
        intervals.emplace_hint(it, begin, end);
}

// The interval holding position, or end().
std::map<uint64_t, uint64_t>::const_iterator Holding(const std::map<uint64_t, uint64_t>& intervals, uint64_t position)
{
    // Only the last interval starting at or before position can hold it, and it does so only if
    // its exclusive end lies beyond position.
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
    // A zero unit drops the test. The loops that take a value modulo unit run only while a test
    // exists, so they never divide by zero.
    allocated = unitBytes ? std::move(test) : AllocationTest{};
}

void ByteOwners::AddOwned(uint64_t offset, uint64_t length, uint32_t owner)
{
    // Sparse runs, empty ranges and ranges that wrap past UINT64_MAX are ignored.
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
    // Work starts at dataStart, so bytes in front of the data area are not stored here.
    uint64_t at = std::max(offset, dataStart);
    // The test says nothing past its end, so the whole remainder is stored as owned.
    if (at >= end) {
        AddOwnedLocked(at, stop, owner);
        return;
    }
    // Aligns down to a unit boundary counted from dataStart. Example: dataStart 1000, unit 4096
    // and at 9500 give 8500 % 4096 = 308, so at becomes 9192.
    at -= (at - dataStart) % unit;
    // Holds the start of the current stretch of unmarked units. Each stretch becomes one extent,
    // clipped at the front to offset.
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
    // Stores a stretch still open at the end, or the bytes left past the allocation's end, up to
    // stop.
    if (unmarked || at < stop)
        AddOwnedLocked(unmarked.value_or(at), stop, owner);
}

// Fills only the gaps of [offset, stop), so the first owner of a byte keeps it. An extent of the
// same owner that ends exactly at the gap grows, up to the next extent's start, instead of adding
// a node.
void ByteOwners::AddOwnedLocked(uint64_t offset, uint64_t stop, uint32_t owner)
{
    for (uint64_t at = offset; at < stop;) {
        auto next = owned.upper_bound(at);
        if (next != owned.begin()) {
            const auto before = std::prev(next);
            // Skips the bytes an existing extent already owns.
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
    // One record size serves every area; the last call sets it.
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

// Removes [offset, stop) from held and keeps the parts of cut intervals that lie outside it.
// Example: {10:50} minus [20,30) leaves {10:20, 30:50}.
void ByteOwners::ReleaseHeld(uint64_t offset, uint64_t length)
{
    if (length == 0 || offset + length < offset)
        return;
    const uint64_t stop = offset + length;
    std::unique_lock lock(mutex);
    auto it = held.upper_bound(offset);
    // Starts from the interval that contains offset, if there is one.
    if (it != held.begin() && std::prev(it)->second > offset)
        it = std::prev(it);
    while (it != held.end() && it->first < stop) {
        const auto [begin, end] = *it;
        it = held.erase(it);
        if (begin < offset)
            held.emplace(begin, offset);
        if (end > stop) {
            held.emplace(stop, end);
            // Intervals are sorted and disjoint, so one that reaches past stop is the last that
            // can overlap.
            break;
        }
    }
}

void ByteOwners::AddGuessed(uint64_t offset, uint64_t length)
{
    if (length == 0 || offset + length < offset)
        return;
    std::unique_lock lock(mutex);
    AddInterval(guessed, offset, offset + length);
}

// Claims the range for entry, and entry 0 is ignored. Where a different entry already claims
// bytes, the overlap becomes contestedEntry. Example: 5 claims [0,100) and then 7 claims [40,60),
// giving {0:40→5, 40:60→contested, 60:100→5}.
void ByteOwners::AddEntryClaim(uint64_t offset, uint64_t length, uint64_t entry)
{
    if (offset == DataRecoveryEntity::sparseRunOffset || length == 0 || offset + length < offset || entry == 0)
        return;
    std::unique_lock lock(mutex);
    const uint64_t stop = offset + length;
    for (uint64_t at = offset; at < stop;) {
        auto next = entryClaims.upper_bound(at);
        if (next != entryClaims.begin()) {
            const auto before = std::prev(next);
            const uint64_t begin = before->first;
            const EntryClaim claim = before->second;
            if (claim.end > at) {
                const uint64_t until = std::min(claim.end, stop);
                if (claim.entry != entry && claim.entry != contestedEntry) {
                    // Split: the overlap is contested, what lies either side stays the first entry's.
                    if (begin < at)
                        before->second.end = at;
                    else
                        entryClaims.erase(before);
                    entryClaims[at] = EntryClaim{until, contestedEntry};
                    if (until < claim.end)
                        entryClaims[until] = EntryClaim{claim.end, claim.entry};
                }
                // If the claim is the same entry's or already contested, nothing changes, and the
                // scan moves past the overlap.
                at = until;
                continue;
            }
        }
        // Gaps between existing claims go to the new entry.
        const uint64_t until = next == entryClaims.end() ? stop : std::min(stop, next->first);
        entryClaims.emplace(at, EntryClaim{until, entry});
        at = until;
    }
}

// Returns true when any claim overlapping the range names a different entry, contestedEntry
// included. Unclaimed gaps do not count.
bool ByteOwners::ClaimedByAnotherEntry(uint64_t offset, uint64_t length, uint64_t entry) const
{
    if (length == 0 || offset + length < offset)
        return false;
    std::shared_lock lock(mutex);
    auto it = entryClaims.upper_bound(offset);
    if (it != entryClaims.begin() && std::prev(it)->second.end > offset)
        it = std::prev(it);
    for (; it != entryClaims.end() && it->first < offset + length; ++it)
        if (it->second.entry != entry)
            return true;
    return false;
}

void ByteOwners::SetClaimsComplete(bool complete)
{
    std::unique_lock lock(mutex);
    claimsComplete = complete;
}

// Keeps the allocation, owned extents and record areas, unlike Clear, which resets everything.
void ByteOwners::ClearHeld()
{
    std::unique_lock lock(mutex);
    held.clear();
    guessed.clear();
    entryClaims.clear();
    claimsComplete = false;
}

void ByteOwners::Clear()
{
    std::unique_lock lock(mutex);
    dataStart = unit = end = 0;
    allocated = {};
    owned.clear();
    held.clear();
    guessed.clear();
    entryClaims.clear();
    claimsComplete = false;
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

// With a test, an empty range is true. Otherwise the range must lie within [dataStart, end] and
// every unit it touches must be marked.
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

// Returns the earliest byte of the range in another owner's extent or, when byAllocation is set,
// marked by the test. Example: dataStart 0, unit 4096, range [5000,20000) and a foreign extent at
// 12000. Unit 4096 is unmarked and 8192 is marked, so the result is 8192.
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
        // Narrowing stop limits the allocation scan to bytes that could come earlier.
        stop = *first;
        break;
    }
    if (!allocated || !byAllocation)
        return first;
    // A range that starts before the data area counts as owned at its first byte.
    if (offset < dataStart)
        return offset;
    // Past the allocation's end lies nothing of this volume's files.
    const uint64_t last = std::min(stop, end);
    for (uint64_t at = offset - (offset - dataStart) % unit; at < last; at += unit)
        if (allocated(at))
            return std::max(at, offset);
    return first;
}

// Returns the earliest byte in another owner's extent or in a held or guessed interval, and
// whether the test marks any unit before that point. The marking alone is not treated as an owner.
std::pair<std::optional<uint64_t>, bool> ByteOwners::FirstClaimed(uint64_t offset, uint64_t length,
                                                                   uint32_t except) const
{
    std::shared_lock lock(mutex);
    if (offset < dataStart)
        return {offset, false};
    std::optional<uint64_t> first = FirstOwnedLocked(offset, length, except, false);
    for (const auto* intervals : {&held, &guessed}) {
        const uint64_t stop = first.value_or(offset + length);
        // If the first byte is already the range's start, nothing can come earlier.
        if (stop <= offset)
            break;
        auto it = intervals->upper_bound(offset);
        if (it != intervals->begin() && std::prev(it)->second > offset)
            it = std::prev(it);
        if (it != intervals->end() && it->first < stop)
            first = std::max(it->first, offset);
    }
    bool marked = false;
    if (allocated) {
        const uint64_t last = std::min(first.value_or(offset + length), end);
        for (uint64_t at = offset - (offset - dataStart) % unit; at < last && !marked; at += unit)
            marked = allocated(at);
    }
    return {first, marked};
}

// Returns true if some held interval contains offset, or the next one starts before offset +
// length.
bool ByteOwners::Holds(uint64_t offset, uint64_t length) const
{
    std::shared_lock lock(mutex);
    if (Holding(held, offset) != held.end())
        return true;
    const auto after = held.upper_bound(offset);
    return after != held.end() && after->first - offset < length;
}

// True only for a range that starts strictly inside one record and ends within it and within the
// area. Example: area at 1024, size 1024, offset 2100 and length 100 give within 52, so the result
// is true. Offset 2048 gives 0, so the result is false.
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

namespace {

// Drops what lies past the file's size; a file decoded from its record keeps
// its runs, which count stored bytes, not the file's.
bool TrimToSize(FileManagerSP::FileNode& node)
{
    auto& runs = node.runs;
    // A zero-length first run marks a node decoded from its record, and its runs are left as they
    // are.
    if (runs.empty() || runs.front().length == 0)
        return false;
    uint64_t left = node.size;
    // Example: size 5000 with runs of 4096, 4096 and 4096. The second run is cut to 904 and the
    // third is dropped.
    for (size_t i = 0; i < runs.size(); ++i) {
        if (left == 0) {
            runs.resize(i);
            return true;
        }
        if (runs[i].length > left) {
            runs[i].length = left;
            runs.resize(i + 1);
            return true;
        }
        left -= runs[i].length;
    }
    return false;
}

}

// Returns whether the node changed. at counts the file's bytes before each run, holes included,
// and inSize clips a run to the file size.
bool ByteOwners::Cut(FileManagerSP::FileNode& node, uint64_t shift, bool ownVolume) const
{
    const bool trimmed = TrimToSize(node);
    if (node.runs.empty() || !Known())
        return trimmed;
    bool complete = false;
    {
        std::shared_lock lock(mutex);
        complete = claimsComplete;
    }
    auto& runs = node.runs;
    const bool decodedFromRecord = runs.front().length == 0;
    bool unclaimed = false; // bytes the allocation alone marks, kept as a guess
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
        // Sparse runs and runs below shift are passed over, and they add nothing to data.
        if (run.offset == DataRecoveryEntity::sparseRunOffset || run.offset < shift)
            continue;
        const uint64_t offset = run.offset - shift;
        // Bytes stored inside a record are the file's own and are never cut.
        if (InsideRecord(offset, inSize)) {
            data += inSize;
            continue;
        }
        // Node id 0 names no file (a structure's bytes, an item without a record number).
        const uint32_t self = ownVolume && node.id != 0 && (idsNameFiles || node.entryInUse) ? node.id : UINT32_MAX;
        std::optional<uint64_t> owned;
        // A node of another volume meets every extent and the allocation. An entry in use meets
        // only other owners' extents. With complete claims, the claims decide. Otherwise, extents
        // and the allocation decide.
        if (!ownVolume) {
            owned = FirstOwned(offset, inSize);
        } else if (node.entryInUse) {
            owned = FirstHeldExcept(offset, inSize, self);
        } else if (complete) {
            // Every entry in use has claimed: the allocation's word alone is
            // no owner, the claims are.
            const auto [first, marked] = FirstClaimed(offset, inSize, self);
            owned = first;
            unclaimed = unclaimed || marked;
        } else {
            owned = FirstOwnedExcept(offset, inSize, self);
        }
        if (!owned) {
            data += inSize;
            continue;
        }
        // Example: a run at 10000 with the owned byte at 14096 keeps {10000, 4096}. A node decoded
        // from its record keeps nothing.
        const uint64_t kept = decodedFromRecord ? 0 : *owned - offset;
        runs.resize(decodedFromRecord ? 0 : i);
        if (kept != 0)
            runs.push_back({run.offset, kept});
        data += kept;
        if (data == 0)
            runs.clear();
        // Nothing of the volume left means DataNone; otherwise the node becomes DataCut.
        node.dataState = runs.empty() ? DataNone : DataCut;
        return true;
    }
    // Only a whole node that rests partly on bytes the allocation alone marks becomes a guess.
    if (unclaimed && node.dataState == DataWhole) {
        node.dataState = DataGuessed;
        return true;
    }
    return trimmed;
}
