/*
 * Judges whether raw bytes read as FAT32 directory entries, 32 bytes at a time.
 * IsFAT32DirectoryBlock is the main test. A block opening with "." and ".." passes at once.
 * Otherwise it counts plausible short entries and deleted long-name entries, and accepts once
 * either count reaches half the block's entry slots or a long-name chain's checksum matches its
 * short entry. It tolerates one damaged item and one volume label, and anything else must be
 * followed by zeros only. Callers supply the short-entry test, while CountFAT32Entries gives a
 * looser good/bad tally for a whole cluster.
 */
#include "FAT/FAT32DirectoryBlock.h"

#include "FAT/DosTime.h"
#include "FAT/EntryBytes.h"

#include <array>
#include <cstring>
#include <utility>

namespace FAT {

namespace {

constexpr uint8_t longNameAttribute = 0x0F;

// Fails as soon as any byte value occurs 16 times among the 32, so an entry that is half filler is
// not taken as a real short entry even when the caller's test passes.
bool MostFrequentByteBelowHalf(const uint8_t* e)
{
    std::array<uint8_t, 256> counts{};
    for (int i = 0; i < 32; ++i)
        if (++counts[e[i]] >= 16)
            return false;
    return true;
}


// The 0x18 mask keeps the directory and volume bits, and a label has only the volume bit. 0x0F is
// excluded because long-name entries also set the volume bit.
bool IsVolumeLabel(uint8_t attribute)
{
    return attribute != longNameAttribute && (attribute & 0x18) == 0x08;
}

// A label is accepted only with a valid stamp no later than now, both cluster words (offsets 20
// and 26) zero, and a passing extension.
bool LabelPassesOver(const uint8_t* e, uint32_t now)
{
    const uint16_t date = EntryU16(e + 24);
    const uint16_t time = EntryU16(e + 22);
    return IsValidDosDate(date) && IsValidDosTime(time) && DosStamp(date, time) <= now && EntryU16(e + 20) == 0 &&
           EntryU16(e + 26) == 0 && PassesExtensionTest(e + 8);
}

// Where the short entry a long-name chain at at leads to lies (length where
// the block ends first), the chain's entries in order and of one checksum; 0
// where they are not.
uint64_t LongNameChainEnd(const uint8_t* block, uint64_t at, uint64_t length)
{
    const uint8_t checksum = block[at + 13];
    // Clears the 0x40 last-entry flag. For example, 0x43 gives order 3, so entries with order
    // bytes 2 and 1 must follow, and the short entry sits 96 bytes after at.
    unsigned order = block[at] & ~0x40u;
    if (order == 0 || order > 20)
        return 0;
    at += 32;
    while (order > 1) {
        // A chain cut off by the block's end returns length, which callers read as "cannot tell",
        // not as a failure.
        if (at + 32 > length)
            return length;
        const uint8_t* e = block + at;
        if (e[11] != longNameAttribute || EntryU16(e + 26) != 0 || e[13] != checksum || e[0] != order - 1)
            return 0;
        --order;
        at += 32;
    }
    return at + 32 > length ? length : at;
}

// Where the entry after the long-name entries from at lies (up to a chain's
// 20), whatever their other fields hold; length where the block ends first.
uint64_t PastLongNameEntries(const uint8_t* block, uint64_t at, uint64_t length)
{
    for (int n = 0; n < 20 && at + 32 <= length && block[at + 11] == longNameAttribute; ++n)
        at += 32;
    return at + 32 > length ? length : at;
}

bool LongNameChainTest(const uint8_t* block, uint64_t at, uint64_t length, const ShortEntryTest& plausible)
{
    const uint64_t end = LongNameChainEnd(block, at, length);
    // Zero means the chain is broken. length means the short entry lies beyond the block and
    // cannot be checked, so the chain is accepted.
    if (end == 0 || end == length)
        return end != 0;
    const uint8_t* shortEntry = block + end;
    // The first long entry stores at offset 13 the checksum of its short entry's 11 name bytes.
    return ShortNameChecksum(shortEntry) == block[at + 13] && plausible(shortEntry);
}

bool IsDotEntry(const uint8_t* e, const char* name11)
{
    const uint8_t attribute = e[11];
    // Both dot entries must carry the directory bit and must not carry the volume bit.
    if (std::memcmp(e, name11, 11) != 0 || !(attribute & 0x10) || (attribute & 0x08))
        return false;
    const uint16_t date = EntryU16(e + 24);
    const uint16_t time = EntryU16(e + 22);
    // Some tools leave the dates of these entries empty.
    return (date == 0 && time == 0) || (IsValidDosDate(date) && IsValidDosTime(time));
}

}

bool LooksLikeDirectoryEntry(const uint8_t* e)
{
    // A deleted entry is accepted whatever its other bytes hold.
    if (e[0] == 0xE5)
        return true;
    // The 0x3F mask drops the last-entry flag, so the order must be 1 to 20, and the cluster word
    // must be zero.
    if (e[11] == longNameAttribute)
        return EntryU16(e + 26) == 0 && (e[0] & 0x3F) >= 1 && (e[0] & 0x3F) <= 20;
    if (e[0] == ' ')
        return false;
    if (IsVolumeLabel(e[11]))
        return true; // its characters are the user's
    for (int i = 0; i < 11; ++i) {
        const uint8_t c = e[i];
        // 0x05 in the first byte stands for a name beginning with 0xE5, so it is allowed below
        // 0x20.
        if (i == 0 && c == 0x05)
            continue; // a name whose first byte is 0xE5
        if (c < 0x20 || std::strchr("\"*+,./:;<=>?[\\]|", c))
            return false;
    }
    return true;
}

bool IsZeroedLongNameEntry(const uint8_t* e)
{
    // The nonzero rest separates a long-name entry whose order byte was zeroed from a never-used
    // all-zero entry.
    return e[0] == 0 && e[11] == longNameAttribute && EntryU16(e + 26) == 0 && !RestIsZero(e, 1, 32);
}

EntryCount CountFAT32Entries(const uint8_t* block, uint64_t length)
{
    EntryCount count;
    for (uint64_t at = 0; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        // The end marker is a zero first byte with only zeros to the block's end. Counting stops
        // there and marks the cluster ended.
        if (e[0] == 0 && RestIsZero(block, at, length)) {
            count.ended = true;
            break;
        }
        // A never-used entry before a damaged one past the end marker is neither evidence.
        if (RestIsZero(e, 0, 32))
            continue;
        ++(LooksLikeDirectoryEntry(e) || IsZeroedLongNameEntry(e) ? count.good : count.bad);
    }
    return count;
}

bool PassesExtensionTest(const uint8_t* ext)
{
    // Once a blank is seen, any later non-blank fails. For example, "AB " passes and "A B" fails.
    bool blank = false;
    for (int i = 0; i < 3; ++i) {
        const uint8_t c = ext[i];
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank || !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

uint8_t ShortNameChecksum(const uint8_t* name)
{
    uint8_t sum = 0;
    for (int i = 0; i < 11; ++i)
        sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + name[i]);
    return sum;
}

bool IsPlausibleShortEntry(const uint8_t* e, uint32_t now)
{
    const uint8_t a = e[11];
    // Exactly one of the directory (0x10) and archive (0x20) bits must be set, and the 0x80,
    // volume and system bits must be clear.
    if (((a & 0x10) != 0) == ((a & 0x20) != 0) || (a & 0x80) || (a & 0x0C))
        return false;
    const uint16_t modifiedDate = EntryU16(e + 24);
    const uint16_t modifiedTime = EntryU16(e + 22);
    const uint16_t createdDate = EntryU16(e + 16);
    const uint16_t createdTime = EntryU16(e + 14);
    // Offset 18 holds a date only, so it has no time to check.
    if (!IsValidDosDate(modifiedDate) || !IsValidDosTime(modifiedTime) || !IsValidDosDate(createdDate) ||
        !IsValidDosTime(createdTime) || !IsValidDosDate(EntryU16(e + 18)))
        return false;
    if (DosStamp(modifiedDate, modifiedTime) > now || DosStamp(createdDate, createdTime) > now)
        return false;
    return PassesExtensionTest(e + 8);
}

bool OpensWithDotEntries(const uint8_t* block, uint64_t length)
{
    // The bytes 12-15 hold the creation time on disks written by most tools: not checked.
    return length >= 64 && IsDotEntry(block, ".          ") && IsDotEntry(block + 32, "..         ");
}

bool OpensWithADotEntry(const uint8_t* block, uint64_t length)
{
    return length >= 64 && (IsDotEntry(block, ".          ") || IsDotEntry(block + 32, "..         "));
}

bool OpensWithASelfLink(const uint8_t* block, uint64_t length, uint64_t cluster)
{
    // Only the first name byte is required, since the rest of "." may be damaged. The cluster is
    // built from the high word at 20 and the low word at 26.
    if (length < 32 || cluster == 0 || block[0] != '.' || !(block[11] & 0x10) || (block[11] & 0x08))
        return false;
    return (uint32_t{EntryU16(block + 20)} << 16 | EntryU16(block + 26)) == cluster;
}

bool IsFAT32DirectoryStart(const uint8_t* block, uint64_t length)
{
    if (!OpensWithDotEntries(block, length))
        return false;
    const uint32_t self = uint32_t{EntryU16(block + 20)} << 16 | EntryU16(block + 26);
    // Clusters 0 and 1 are not data clusters, so a "." naming them begins no folder.
    return self >= 2;
}

bool IsFAT32DirectoryStartOf(const uint8_t* block, uint64_t length, uint64_t cluster)
{
    return IsFAT32DirectoryStart(block, length) &&
           (uint32_t{EntryU16(block + 20)} << 16 | EntryU16(block + 26)) == cluster;
}

bool BeginsDirectoryItem(const uint8_t* block, uint64_t at, uint64_t length, const ShortEntryTest& plausible)
{
    const uint8_t* e = block + at;
    // A deleted long-name entry is accepted without a chain check, because its order byte has been
    // overwritten.
    if (e[0] == 0xE5)
        return e[11] == longNameAttribute || plausible(e);
    if (e[11] == longNameAttribute && EntryU16(e + 26) == 0)
        return LongNameChainTest(block, at, length, plausible);
    return plausible(e);
}

bool IsFAT32DirectoryBlock(const uint8_t* block, uint64_t length, const ShortEntryTest& plausible)
{
    return IsFAT32DirectoryBlock(block, length, plausible, DosNowStamp());
}

bool IsFAT32DirectoryBlock(const uint8_t* block, uint64_t length, const ShortEntryTest& plausible, uint32_t now)
{
    // A zero first byte means the block opens with an end marker, not with entries.
    if (length < 32 || block[0] == 0)
        return false;
    uint64_t first = 0;
    if (block[0] == '.') {
        if (IsFAT32DirectoryStart(block, length))
            return true;
        // One of "." and ".." damaged (a field of one entry): the entries after them tell the block.
        if (!OpensWithADotEntry(block, length))
            return false;
        // Skips both dot slots, so neither the damaged one nor the whole one counts as evidence.
        first = 64;
    }
    // Half the number of entry slots. For example, 4096 bytes hold 128 entries, so 64 good ones
    // settle the block.
    const uint64_t half = length / 64;
    uint64_t deletedLongNames = 0;
    uint64_t shortEntries = 0;
    int checksum = -1;
    bool labelPassed = false;
    bool damagedItem = false;
    for (uint64_t at = first; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        const uint8_t attribute = e[11];
        if (e[0] == 0xE5 && attribute == longNameAttribute) {
            if (EntryU16(e + 26) != 0)
                return false;
            // All consecutive deleted long-name entries must share one checksum. A deleted short
            // entry closes the run and resets it.
            if (checksum < 0)
                checksum = e[13];
            else if (checksum != e[13])
                return false;
            if (++deletedLongNames >= half)
                return true;
            continue;
        }
        if (e[0] == 0xE5) {
            if (!plausible(e) || !MostFrequentByteBelowHalf(e))
                return false; // the end rule, and this entry is not zero
            if (++shortEntries >= half)
                return true;
            checksum = -1;
            continue;
        }
        if (attribute == longNameAttribute) {
            const bool whole = EntryU16(e + 26) == 0;
            if (whole && LongNameChainTest(block, at, length, plausible))
                return true;
            // Bytes of the 8.3 entry changed break its tie to the chain, or
            // the entry itself, or bytes of the chain break it: one damaged
            // item, which leaves the entries after it to tell the block; a
            // second makes it no folder's.
            const uint64_t chainEnd = whole ? LongNameChainEnd(block, at, length) : 0;
            const uint64_t end = chainEnd != 0 ? chainEnd : PastLongNameEntries(block, at, length);
            if (end == length)
                return false;
            const bool shortHolds = plausible(block + end) && MostFrequentByteBelowHalf(block + end);
            // std::exchange returns the previous flag, so the first damaged item is tolerated and
            // a second one rejects the block.
            if ((chainEnd == 0 || !shortHolds) && std::exchange(damagedItem, true))
                return false;
            if (shortHolds && ++shortEntries >= half)
                return true;
            // The loop's step then moves past the short entry too, so it is not judged a second
            // time.
            at = end;
            checksum = -1;
            continue;
        }
        if (plausible(e) && MostFrequentByteBelowHalf(e)) {
            if (++shortEntries >= half)
                return true;
            continue;
        }
        // Only one volume label may be passed over per block.
        if (!labelPassed && IsVolumeLabel(attribute) && LabelPassesOver(e, now)) {
            labelPassed = true;
            continue;
        }
        // The first entry that fits nothing must begin the zeroed tail. After a damaged item, at
        // least one sound short entry is also required.
        return RestIsZero(block, at, length) && (!damagedItem || shortEntries > 0);
    }
    // Reached only when every slot was taken without reaching half or an end marker, so the block
    // is not judged a folder's.
    return false;
}

}
