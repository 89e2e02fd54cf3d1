/*
 * Judges whether a block of bytes reads as exFAT directory entries, in three ways, each stepping
 * through whole 32-byte slots and ignoring any partial slot at the end. CountExFATEntries sorts
 * entries by type into good and bad and checks each File entry's set checksum, stopping at the end
 * marker. IsExFATDirectoryStart looks for the label, bitmap and up-case entries that open a root.
 * IsExFATDirectoryBlock walks the entries as a state machine, tracking which type must come next
 * and how many secondaries the open File entry still owes.
 */
#include "FAT/ExFATDirectoryBlock.h"

#include "FAT/EntryBytes.h"
#include "FAT/ExFATNames.h"

#include <array>
#include <vector>

namespace FAT {

namespace {

// True when bytes from through to, both included, are all zero; from > to gives true.
bool Zero(const uint8_t* e, int from, int to)
{
    for (int i = from; i <= to; ++i)
        if (e[i] != 0)
            return false;
    return true;
}


}

ExFATEntryCount CountExFATEntries(const uint8_t* block, uint64_t length)
{
    ExFATEntryCount count;
    uint64_t unusedWithBytes = 0;
    for (uint64_t at = 0; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        const uint8_t type = e[0];
        // A zero type ends the count only where RestIsZero holds from this slot on, matching the
        // header's end-marker rule.
        if (type == 0 && RestIsZero(block, at, length)) {
            count.ended = true;
            break;
        }
        // An unused slot, as those past the end marker are, says nothing
        // either way: stray bytes after it must not make the entries before it noise.
        if (type == 0) {
            // Counts unused slots that hold any nonzero byte in 1-31; these are charged as bad
            // only if no set checksum held.
            unusedWithBytes += !Zero(e, 1, 31);
            continue;
        }
        switch (type) {
        case 0x85:
        case 0x05: {
            const unsigned secondaries = e[1];
            // A set holds 2 to 18 secondaries: a stream entry plus 1 to 17 name entries of 15
            // characters each.
            if (secondaries < 2 || secondaries > 18) {
                ++count.bad;
                break;
            }
            ++count.good;
            // A set running past the block still counts good, but its checksum cannot be read,
            // e.g. at 448 with 2 secondaries in 512 bytes: 448 + 96 = 544.
            if (at + 32 * (secondaries + 1) > length)
                break;
            std::vector<std::array<uint8_t, 32>> set(secondaries + 1);
            for (unsigned i = 0; i <= secondaries; ++i)
                std::copy(e + 32 * i, e + 32 * (i + 1), set[i].begin());
            // The checksum stored at bytes 2-3 of the File entry must match the sum over the whole
            // set.
            count.sets += EntrySetChecksum(set) == EntryU16(e + 2);
            break;
        }
        // The live and in-use-cleared forms of bitmap, up-case, label, stream and name entries,
        // plus the benign types, count good unchecked.
        case 0x81:
        case 0x82:
        case 0x83:
        case 0x03:
        case 0xC0:
        case 0x40:
        case 0xC1:
        case 0x41:
        case 0xA0: // volume GUID
        case 0xA1: // padding
        case 0xE0: // vendor extension
        case 0xE1: // vendor allocation
            ++count.good;
            break;
        default:
            ++count.bad;
        }
    }
    // Bytes in unused slots are noise of their own only where no set's checksum says the block is a directory's.
    if (count.sets == 0)
        count.bad += unusedWithBytes;
    return count;
}

bool IsExFATDirectoryStart(const uint8_t* block, uint64_t length)
{
    bool label = false;
    bool bitmap = false;
    bool upcase = false;
    for (uint64_t at = 0; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        switch (e[0]) {
        case 0x83:
            label = true;
            break;
        case 0x03: // a volume without a label keeps the entry unused
            if (Zero(e, 1, 31))
                label = true;
            break;
        // A nonzero reserved byte in a bitmap or up-case entry rejects the whole block, not just
        // that entry.
        case 0x81:
            if (!Zero(e, 2, 19))
                return false;
            bitmap = true;
            break;
        case 0x82:
            if (!Zero(e, 1, 3) || !Zero(e, 8, 19))
                return false;
            upcase = true;
            break;
        default:
            break;
        }
        // True as soon as all three are seen, in any order; an empty block gives false.
        if (label && bitmap && upcase)
            return true;
    }
    return false;
}

bool IsExFATDirectoryBlock(const uint8_t* block, uint64_t length)
{
    if (length == 0)
        return false;
    // After 0x85 the walk expects 0xC0, and after 0xC0 it expects 0xC1.
    int expected = 0; // 0: any type
    int previous = -1;
    bool inSet = false;
    // The secondaries the open set still needs, counting down to 0.
    unsigned owed = 0;
    uint64_t names = 0;
    uint64_t sets = 0;
    // Stays false until a set-like entry is met, so a block opening with a zero type fails.
    bool seen = false;
    // One secondary of the current set: owed counts down, the set ends at 0.
    auto takeSecondary = [&]() {
        if (!inSet)
            return true;
        if (owed == 0)
            return false;
        if (--owed == 0) {
            ++sets;
            inSet = false;
        }
        return true;
    };
    for (uint64_t at = 0; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        const uint8_t type = e[0];
        // Any other type rejects the block, except a benign secondary inside a set.
        if (expected != 0 && type != expected && !(inSet && IsBenignSecondary(type)))
            return false;
        switch (type) {
        case 0x03:
            if (!Zero(e, 1, 31))
                return false;
            expected = 0;
            break;
        case 0x83:
            expected = 0;
            break;
        case 0x81:
            if (!Zero(e, 2, 19))
                return false;
            expected = 0;
            break;
        case 0x82:
            if (!Zero(e, 1, 3) || !Zero(e, 8, 19))
                return false;
            expected = 0;
            break;
        case 0x85:
        case 0x05:
            // A File entry right after a stream entry would leave that stream with no name.
            if (previous == 0x40 || previous == 0xC0)
                return false;
            owed = e[1];
            expected = type == 0x85 ? 0xC0 : 0x40;
            // No set has fewer than two secondaries: a damaged count, its secondaries taken as they come.
            inSet = owed >= 2;
            break;
        case 0xC0:
        case 0x40:
            // A stream right after its own kind of name entry is rejected.
            if (previous == (type | 0x01))
                return false;
            if (inSet) {
                // A stream needs at least one name entry after it. Trace with owed 2: the stream
                // leaves 1, and the name entry takes it to 0 and completes the set.
                if (owed < 2)
                    return false;
                --owed;
            }
            expected = type | 0x01;
            break;
        case 0xC1:
        case 0x41: {
            // Rejects a name entry that directly follows a File entry, skipping the stream, and
            // one with a nonzero byte 1.
            if (previous == (type == 0xC1 ? 0x85 : 0x05) || e[1] != 0)
                return false;
            if (type == 0x41 && e[2] == 0)
                return false;
            ++names;
            if (!takeSecondary())
                return false;
            // Keeps demanding name entries while the set still owes secondaries.
            expected = inSet && owed > 0 ? type : 0;
            break;
        }
        case 0x00:
            if (!seen)
                return false;
            // A zero type decides at once: the rest must be zero, with no count of sets or names.
            return RestIsZero(block, at, length);
        default:
            if (IsBenignPrimary(type)) {
                if (inSet)
                    return false;
                expected = 0;
                break;
            }
            if (IsBenignSecondary(type)) {
                // Counts toward its File entry's secondaries, after the names.
                if (!takeSecondary())
                    return false;
                // Within a set, a benign secondary leaves the expected type unchanged.
                expected = inSet ? expected : 0;
                break;
            }
            return false;
        }
        previous = type;
        // Label, bitmap, up-case and benign primaries alone never set seen.
        seen = seen || expected != 0 || sets != 0 || names != 0;
    }
    // Needs two whole sets, or at least slots − 5 names. For 512 bytes (16 slots) that is 11
    // names; under 5 slots only sets can pass.
    return sets >= 2 || (length / 32 >= 5 && names >= length / 32 - 5);
}

}
