#include "FAT/FAT32DataRecovery.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "FAT/DosTime.h"
#include "FAT/EntryBytes.h"
#include "FAT/FAT32DirectoryBlock.h"
#include "FAT/FATRecognize.h"
#include "FAT/FreeStretches.h"
#include "FAT/GeometryCheck.h"
#include "FAT/LostFatSearch.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

static constexpr const char* LogSource = "src/FAT/FAT32DataRecovery";

namespace FAT {

namespace {

constexpr uint8_t longNameAttribute = 0x0F;


RawEntry Copy(const uint8_t* e)
{
    RawEntry r;
    std::memcpy(r.data(), e, 32);
    return r;
}

// One short entry with the long-name entries met before it.
struct DirItem {
    RawEntry entry{};
    uint64_t at = 0; // the short entry's place in its block
    bool hasShort = false;
    bool attributeLost = false; // an 8.3 entry whose attribute read as a long-name entry's
    std::vector<RawEntry> longs;
};

// The first byte of the short name a long name was given, as its first
// character implies it: leading dots and spaces dropped, letters upper-case,
// what a short name cannot hold "_". longs: the long entries as met (the
// name's first part last).
uint16_t FirstNameUnit(const std::vector<RawEntry>& longs)
{
    static constexpr size_t units[] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    for (const size_t at : units) {
        const uint16_t c = EntryU16(longs.back().data() + at);
        if (c != '.' && c != ' ')
            return c;
    }
    return 0;
}

uint8_t ImpliedFirstByte(const std::vector<RawEntry>& longs)
{
    const uint16_t c = FirstNameUnit(longs);
    if (c == 0 || c >= 0x80 || std::strchr("+,;=[]", static_cast<char>(c)))
        return '_';
    return static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

// A short entry whose first byte was zeroed, given back by its long name:
// the first character, as a short name has it, that makes the checksum agree.
std::optional<RawEntry> RestoreFirstByte(const uint8_t* e, const std::vector<RawEntry>& longs)
{
    if (longs.empty() || e[11] == longNameAttribute)
        return std::nullopt;
    RawEntry restored = Copy(e);
    restored[0] = ImpliedFirstByte(longs);
    if (ShortNameChecksum(restored.data()) != longs.front()[13])
        return std::nullopt;
    return restored;
}

bool DeletedChecksumsAgree(const std::vector<RawEntry>& longs, const uint8_t* shortEntry);

// A long-name entry whose attribute gained another bit (0x4F, 0x2F: no 8.3
// entry holds the volume-label bit with read-only, hidden and system): one
// still where its order byte has its place in the open name, its cluster
// field is zero and its checksum is that of every entry up to the 8.3 entry
// closing the name. One of order byte and cluster field may be hit too where
// the open name's first entry, flagged last, counts the entries up to that 8.3
// entry: the position then tells the order. Where the name runs on past the
// block, the 8.3 entry opening the next block judges the checksum
// (`StartOfName`), so an entry of both fields in place is taken.
bool LongEntryDespiteAttribute(const uint8_t* block, uint64_t at, uint64_t length, const DirItem& open)
{
    const uint8_t* e = block + at;
    if ((e[11] & 0x0F) != longNameAttribute)
        return false;
    if (!open.longs.empty() && open.longs.back()[13] != e[13])
        return false;
    bool placed = true;
    if (e[0] != 0xE5) {
        const unsigned order = e[0] & 0x3F;
        placed = order != 0 &&
                 (open.longs.empty() ? (e[0] & 0x40) != 0 : (open.longs.back()[0] & 0x3F) == order + 1);
    }
    const bool clusterZero = EntryU16(e + 26) == 0;
    if (!placed && !clusterZero)
        return false;
    size_t counted = 0;
    if (!placed || !clusterZero) {
        // The entry flagged last counts the name's entries, so each one's place gives its order: the
        // name's first entry counts for itself where only its cluster field was hit.
        const uint8_t* first = open.longs.empty() ? (placed ? e : nullptr) : open.longs.front().data();
        if (e[0] == 0xE5 || e[12] != 0 || first == nullptr || !(first[0] & 0x40))
            return false;
        counted = first[0] & 0x3F;
    }
    std::vector<RawEntry> chain = open.longs;
    chain.push_back(Copy(e));
    for (uint64_t next = at + 32; next + 32 <= length; next += 32) {
        const uint8_t* n = block + next;
        if ((n[11] & 0x0F) == longNameAttribute && EntryU16(n + 26) == 0) {
            if (n[13] != e[13])
                return false;
            chain.push_back(Copy(n));
            continue;
        }
        if (n[0] == 0)
            return false;
        if (counted != 0 && chain.size() != counted)
            return false;
        return n[0] == 0xE5 ? e[0] == 0xE5 && DeletedChecksumsAgree(chain, n) : ShortNameChecksum(n) == e[13];
    }
    return counted == 0;
}

bool NeverInShortName(uint8_t b);

// An 8.3 entry whose attribute was hit into 0x0F: an 8.3 name, a first
// cluster (a long entry's is zero) and dates that stand for a file's, and no
// name after it that its byte 13 would be the checksum of, as a long entry's is.
bool ShortEntryDespiteAttribute(const uint8_t* block, uint64_t at, uint64_t length, const ShortEntryTest& plausible)
{
    const uint8_t* e = block + at;
    if (e[11] != longNameAttribute || e[0] == ' ' || EntryU16(e + 26) == 0 || at + 64 > length)
        return false;
    if (std::any_of(e, e + 11, NeverInShortName))
        return false;
    RawEntry asFile = Copy(e);
    asFile[11] = 0x20;
    if (!plausible(asFile.data()))
        return false;
    const uint8_t* next = e + 32;
    return next[0] != 0 && !((next[11] & 0x0F) == longNameAttribute && next[13] == e[13]) &&
           ShortNameChecksum(next) != e[13];
}

// A long-name entry flagged its name's last (0x40) whose checksum is not the
// open name's: the first entry of another name, so the open entries (a
// bogus "long entry" such as an 8.3 entry whose attribute was hit, or a name
// whose 8.3 entry is gone) are no part of it.
bool BeginsOtherName(const uint8_t* block, uint64_t at, uint64_t length, const DirItem& open)
{
    const uint8_t* e = block + at;
    if (open.longs.empty() || e[0] == 0xE5 || !(e[0] & 0x40) || open.longs.back()[13] == e[13])
        return false;
    const unsigned order = e[0] & 0x3F;
    if (order == 0 || order > 20 || e[12] != 0 || EntryU16(e + 26) != 0)
        return false;
    return e[11] == longNameAttribute || LongEntryDespiteAttribute(block, at, length, DirItem{});
}

// Where the items go on past a zero first byte met at with noise from after:
// noise in that slot's own sector is a damaged sector, which says nothing of
// the sectors after it; the first of them that begins an item, 0 where none
// does before another zero first byte or the block's end.
uint64_t SectorResumingItems(const uint8_t* block, uint64_t at, uint64_t after, uint64_t length,
                             const ShortEntryTest& plausible)
{
    constexpr uint64_t sector = 512;
    const uint64_t sectorEnd = (at / sector + 1) * sector;
    if (after >= sectorEnd)
        return 0;
    for (uint64_t s = sectorEnd; s + 32 <= length; s += sector) {
        if (block[s] == 0)
            return 0;
        if (BeginsDirectoryItem(block, s, length, plausible))
            return s;
    }
    return 0;
}

// The items of a block. A zero first byte ends the directory only where
// nothing but zeros follows it, or no valid entry does: one damaged entry
// costs that entry, not the siblings after it.
std::vector<DirItem> SplitItems(const uint8_t* block, uint64_t length, const ShortEntryTest& plausible)
{
    std::vector<DirItem> items;
    DirItem open;
    for (uint64_t at = 0; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        if (e[0] == 0) {
            if (RestIsZero(block, at, length))
                break;
            if (IsZeroedLongNameEntry(e)) {
                open.longs.push_back(Copy(e));
                continue;
            }
            if (auto restored = RestoreFirstByte(e, open.longs)) {
                open.entry = *restored;
                open.at = at;
                open.hasShort = true;
                items.push_back(std::move(open));
                open = DirItem{};
                continue;
            }
            open = DirItem{};
            uint64_t after = at + 32;
            while (after + 32 <= length && block[after] == 0)
                after += 32;
            if (after + 32 <= length && BeginsDirectoryItem(block, after, length, plausible)) {
                at = after - 32;
                continue;
            }
            const uint64_t resume = SectorResumingItems(block, at, after, length, plausible);
            if (resume == 0)
                break;
            at = resume - 32;
            continue;
        }
        if (BeginsOtherName(block, at, length, open)) {
            VLOG_DEBUG("Directory entries at %llu: %zu long-name entries before another name's first are no "
                       "part of it; dropped",
                       static_cast<unsigned long long>(at), open.longs.size());
            open = DirItem{};
        }
        if (ShortEntryDespiteAttribute(block, at, length, plausible)) {
            open.entry = Copy(e);
            open.entry[11] = 0x20;
            open.attributeLost = true;
            open.at = at;
            open.hasShort = true;
            items.push_back(std::move(open));
            open = DirItem{};
            continue;
        }
        if (e[11] == longNameAttribute || LongEntryDespiteAttribute(block, at, length, open)) {
            open.longs.push_back(Copy(e));
            continue;
        }
        open.entry = Copy(e);
        open.at = at;
        open.hasShort = true;
        items.push_back(std::move(open));
        open = DirItem{};
    }
    if (!open.longs.empty())
        items.push_back(std::move(open));
    return items;
}

int64_t CreationKey(const uint8_t* e)
{
    return DosDateTimeToUnix(EntryU16(e + 16), EntryU16(e + 14)) * 1000 + 10 * int64_t{e[13]};
}

bool ChecksumsAgree(const std::vector<RawEntry>& longs, uint8_t checksum)
{
    return std::all_of(longs.begin(), longs.end(), [&](const RawEntry& l) { return l[13] == checksum; });
}

// A deleted short entry lost its first byte: the checksum is taken over the
// one its long name implies, so a long name left beside another file's
// deleted entry does not name it.
bool DeletedChecksumsAgree(const std::vector<RawEntry>& longs, const uint8_t* shortEntry)
{
    if (longs.empty())
        return false;
    uint8_t name[11];
    std::memcpy(name, shortEntry, 11);
    name[0] = ImpliedFirstByte(longs);
    if (ChecksumsAgree(longs, ShortNameChecksum(name)))
        return true;
    // A character outside ASCII may stand in the short name in its code page's form.
    if (FirstNameUnit(longs) < 0x80)
        return false;
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        name[0] = static_cast<uint8_t>(byte);
        if (ChecksumsAgree(longs, ShortNameChecksum(name)))
            return true;
    }
    return false;
}

// Whether a long name holds its end: a live chain begins with the entry
// flagged last (0x40) and counts down to 1. A deleted one has lost its order
// bytes: where its first entry opens the block (the entries before it lay in
// a block not met), that entry must hold the name's end mark; a name of a
// multiple of 13 units has none, and then gives way to the short name.
bool LongNameWhole(const std::vector<RawEntry>& longs, bool deleted, bool opensBlock)
{
    if (longs.empty())
        return false;
    if (deleted)
        return !opensBlock || HoldsLongNameEnd(longs.front());
    // An order byte zeroed alone (the entry's other fields stand) keeps its place.
    const auto zeroed = [](const RawEntry& l) { return IsZeroedLongNameEntry(l.data()); };
    const uint8_t count = static_cast<uint8_t>(longs.size());
    const bool frontPlaced =
        zeroed(longs.front()) || ((longs.front()[0] & 0x40) && (longs.front()[0] & 0x3F) == count);
    // The front's order byte alone hit: the name's end in it or its flag of
    // the name's last entry standing (a name of a multiple of 13 units holds no
    // end), and no entry of it in an earlier block, say the entries met are all of it.
    if (!frontPlaced && (opensBlock || !(HoldsLongNameEnd(longs.front()) || (longs.front()[0] & 0x40))))
        return false;
    // The front's count fixes how many entries the name has; past it, one
    // order byte out of place is damage to that byte (the checksums, judged
    // apart, still tie every entry to the short one).
    size_t misplaced = frontPlaced ? 0 : 1;
    for (size_t i = 1; i < longs.size(); ++i)
        if (!zeroed(longs[i]) && longs[i][0] != count - i)
            ++misplaced;
    return misplaced <= 1;
}

// A byte no system writes into an 8.3 name: a control byte, one outside
// ASCII where the long name implies ASCII, a lower-case letter (8.3 names are
// stored upper-case) or a character 8.3 names forbid.
bool NeverInShortName(uint8_t b)
{
    return b < 0x20 || b >= 0x7F || (b >= 'a' && b <= 'z') || std::strchr("\"*+,./:;<=>?[\\]|", b) != nullptr;
}

// Whether a long name is whole as written: its entries in use, numbered N down
// to 1, the first met flagged last.
bool LongNameInOrder(const std::vector<RawEntry>& longs)
{
    for (size_t i = 0; i < longs.size(); ++i)
        if (longs[i][0] != ((longs.size() - i) | (i == 0 ? 0x40u : 0u)))
            return false;
    return true;
}

// Three or more 8.3 name bytes unlike the ones the long name implies: a system
// that wrote no long name and renamed the file (or wrote another into its
// slot) leaves a name of valid characters, so only where every unlike byte is
// one no 8.3 name holds, and most bytes stand, was the name hit.
bool HitBeyondRename(const std::vector<RawEntry>& longs, const uint8_t* e, const RawEntry& restored, size_t changed)
{
    if (changed < 3 || changed * 2 > 11 || !LongNameInOrder(longs))
        return false;
    for (size_t i = 0; i < 11; ++i)
        if (e[i] != restored[i] && !NeverInShortName(e[i]))
            return false;
    return true;
}

// The 8.3 names a long name implies: its basis with each "~1" to "~9" tail,
// and with none (a long name that fits 8.3 but for its case), its extension.
std::vector<RawEntry> ImpliedShortNames(const std::string& name)
{
    RawEntry blank;
    blank.fill(' ');
    size_t ignored = 0;
    const RawEntry bare = ShortNameByLongName(blank.data(), name, &ignored);
    size_t baseLength = 8;
    while (baseLength > 0 && bare[baseLength - 1] == ' ')
        --baseLength;
    const size_t tilde = std::min<size_t>(6, baseLength);
    std::vector<RawEntry> implied;
    for (uint8_t d = '1'; d <= '9'; ++d) {
        RawEntry form = blank;
        form[tilde] = '~';
        form[tilde + 1] = d;
        implied.push_back(ShortNameByLongName(form.data(), name, &ignored));
    }
    implied.push_back(bare);
    return implied;
}

// One to eight bytes hit, the "~" among them (the bytes the long name implies
// cannot give it back): the long name implies the basis and the checksum the
// tail; a hit byte no 8.3 name holds tells the damage from a rename, and the
// bytes that stand (a "." entry shares none) from another entry met after a
// block's stray long name. A long name met whole in the entry's own block,
// directly before it, names the entry however many bytes were hit (a file a
// system that writes no long names put in a deleted slot under a live long
// name bears a name of valid characters only, which the hit byte tells
// apart), the first byte not turned into a mark of a deleted entry, the
// folder's end or a name led by 0xE5.
bool NamedByTailDespiteHits(const std::vector<RawEntry>& longs, const uint8_t* e, uint8_t wanted, bool inBlock)
{
    if (e[0] == '.' || !LongNameInOrder(longs))
        return false;
    if (inBlock && (e[0] == 0x00 || e[0] == 0x05 || e[0] == 0xE5))
        return false;
    const size_t ceiling = inBlock ? 11 : 8;
    auto implied = ImpliedShortNames(LongName(longs));
    if (!inBlock)
        implied.pop_back(); // the bare name holds no "~" to be hit
    for (const RawEntry& name : implied) {
        size_t unlike = 0;
        bool damage = false;
        for (size_t i = 0; i < 11; ++i)
            if (name[i] != e[i]) {
                ++unlike;
                damage = damage || NeverInShortName(e[i]);
            }
        if (unlike <= ceiling && damage && ShortNameChecksum(name.data()) == wanted)
            return true;
    }
    return false;
}

// A live short entry whose name bytes were damaged: its long name still
// names it where the bytes that name implies give back the checksum every
// long entry keeps (another file's long name gives another's). inBlock: the
// long name was met whole in the entry's block, none of it carried from the
// block before.
bool NamedDespiteDamage(const std::vector<RawEntry>& longs, const uint8_t* e, bool inBlock)
{
    if (longs.empty() || !ChecksumsAgree(longs, longs.front()[13]))
        return false;
    size_t changed = 0;
    RawEntry restored = ShortNameByLongName(e, LongName(longs), &changed);
    const uint8_t wanted = longs.front()[13];
    if (changed >= 1 && changed <= 2 && ShortNameChecksum(restored.data()) == wanted)
        return true;
    if (HitBeyondRename(longs, e, restored, changed) && ShortNameChecksum(restored.data()) == wanted)
        return true;
    if ((inBlock || std::find(e, e + 8, '~') == e + 8) && NamedByTailDespiteHits(longs, e, wanted, inBlock))
        return true;
    // The digit after "~" is a tail the long name does not imply: a hit there is one more changed byte.
    const uint8_t* tilde = std::find(e, e + 7, '~');
    if (tilde == e + 7 || changed > 1)
        return false;
    const size_t digit = static_cast<size_t>(tilde - e) + 1;
    for (uint8_t d = '1'; d <= '9'; ++d) {
        restored[digit] = d;
        if (d != e[digit] && ShortNameChecksum(restored.data()) == wanted)
            return true;
    }
    return false;
}

// The long-name entries of an earlier block's end that begin the name of a
// block's first item: those whose checksum is its short name's (a deleted
// one's with its lost first letter taken from them) or its own long entries'.
std::vector<RawEntry> StartOfName(const DirItem& item, const std::vector<RawEntry>& before)
{
    const uint8_t* e = item.entry.data();
    uint8_t name[11];
    std::memcpy(name, e, 11);
    if (e[0] == 0xE5 && !before.empty())
        name[0] = ImpliedFirstByte(before);
    const uint8_t wanted = item.longs.empty() ? ShortNameChecksum(name) : item.longs.front()[13];
    std::vector<RawEntry> joined;
    for (const auto& l : before)
        if (l[13] == wanted)
            joined.push_back(l);
    if (joined.empty() && item.longs.empty() && e[0] != 0xE5 && NamedDespiteDamage(before, e, false))
        joined = before;
    return joined;
}

}

FAT32DataRecovery::FAT32DataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info,
                                     DataRecoveryCallback callback)
    : FAT32DataRecovery(volume, std::move(info), std::move(callback), 0, 0)
{
}

FAT32DataRecovery::FAT32DataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info,
                                     DataRecoveryCallback callback, uint64_t dataStart, uint64_t clusterSize)
    : FATDataRecovery(volume, std::move(info), std::move(callback)),
      explorer(std::make_shared<FAT32Explorer>(volume, dataStart, clusterSize)),
      tableToFind(dataStart != 0 && !explorer->table->HasTable())
{
    recogniser = std::make_unique<FAT32Recognize>();
    nodeStore.rootId = static_cast<uint64_t>(GetRootInode());
}

FAT32DataRecovery::~FAT32DataRecovery()
{
    ForgetCarried();
}

void FAT32DataRecovery::ForgetCarried()
{
    for (auto& names : carried)
        for (auto& e : names.entries)
            e.fill(0);
    carried.clear();
}

std::vector<RawEntry> FAT32DataRecovery::TakeCarried(uint64_t offset, uint64_t inode,
                                                     const std::function<bool(const std::vector<RawEntry>&)>& joins)
{
    // The end of the block before in the same directory, else of the block
    // just before this one on the disk when its entries join this block's first.
    auto it = std::find_if(carried.begin(), carried.end(), [&](const Carried& c) { return c.inode == inode; });
    if (it == carried.end())
        it = std::find_if(carried.begin(), carried.end(),
                          [&](const Carried& c) { return c.end == offset && joins(c.entries); });
    if (it == carried.end())
        return {};
    auto entries = std::move(it->entries);
    carried.erase(it);
    return entries;
}

void FAT32DataRecovery::Carry(uint64_t end, uint64_t inode, std::vector<RawEntry> entries)
{
    constexpr size_t maxCarried = 64;
    if (carried.size() >= maxCarried) {
        for (auto& e : carried.front().entries)
            e.fill(0);
        carried.erase(carried.begin());
    }
    carried.push_back({inode, end, std::move(entries)});
}

int64_t FAT32DataRecovery::GetRootInode()
{
    return explorer->reader->geometry.rootCluster;
}

void FAT32DataRecovery::RegisterRoot(uint64_t rootId)
{
    // A walk begins; the raw pass after it holds its entries against this walk's live ones.
    liveEntries.clear();
    // Noise over the root's first cluster: its bytes would read as entries naming other files' clusters.
    auto table = GetTable();
    if (rootId == table->Geometry().rootCluster && FAT32RootStartLost(*GetReader(), table->Geometry())) {
        VLOG_INFO("the root's first cluster %llu holds no entries; not read", static_cast<unsigned long long>(rootId));
        damagedStarts[rootId] = table->ClusterSize();
    }
    FATDataRecovery::RegisterRoot(rootId);
}

uint32_t FAT32DataRecovery::GetVolumeSerial()
{
    return EntryU32(GetRawReader()->bootSector + 67);
}

void FAT32DataRecovery::FailStructures(const std::string& why)
{
    throw Exceptions::FAT32Exception(why);
}

void FAT32DataRecovery::CheckGeometry()
{
    const auto& failure = GetTable()->Geometry().failure;
    if (!failure.empty())
        throw Exceptions::FAT32Exception("FAT32 boot sector geometry does not hold: " + failure);
}

std::shared_ptr<Utils::PartReader> FAT32DataRecovery::GetReader()
{
    if (!explorer || !explorer->reader)
        throw Exceptions::FAT32Exception("FAT32 reader not init.");
    return explorer->reader;
}

Utils::PartReader* FAT32DataRecovery::GetRawReader()
{
    return GetReader().get();
}

std::shared_ptr<FATTable> FAT32DataRecovery::GetTable()
{
    if (!explorer || !explorer->table)
        throw Exceptions::FAT32Exception("FAT32 FAT table not init.");
    return explorer->table;
}

FATTable* FAT32DataRecovery::GetTablePtr()
{
    return explorer ? explorer->table.get() : nullptr;
}

FatCopies* FAT32DataRecovery::Copies()
{
    std::lock_guard lock(copiesMutex);
    auto* table = GetTablePtr();
    if (!table)
        return nullptr;
    if (copiesOf != table) {
        copies = std::make_unique<FatCopies>(explorer->reader, table->Geometry());
        copiesOf = table;
    }
    return copies.get();
}

std::vector<DataRun> FAT32DataRecovery::LiveChain(const FileManagerSP::FileNode& node, ChainEnd* ending,
                                                  bool* vouched, uint64_t* linked)
{
    *vouched = true;
    auto runs = GetTablePtr()->GetClusterRuns(node.id, ending);
    *linked = RunBytes(runs);
    FatCopies* both = Copies();
    if (!both)
        return runs;
    // A broken chain may have broken on a link into an entry the copies differ on.
    if (both->Differ() && (*ending != ChainEnd::Mark || both->DifferAt(node.id) || both->DifferOn(runs))) {
        ChainEnd secondEnding = ChainEnd::Broken;
        auto second = both->Second().GetClusterRuns(node.id, &secondEnding);
        const bool first = ChainBearsOut(runs, *ending, node.size);
        const bool other = ChainBearsOut(second, secondEnding, node.size);
        bool fromSecond = false;
        if (other && !first) {
            VLOG_INFO("File %s at cluster %u: the FAT copies differ on its chain; the second bears it out",
                      node.name.c_str(), node.id);
            *ending = secondEnding;
            runs = std::move(second);
            fromSecond = true;
        } else if (first == other) {
            VLOG_INFO("File %s at cluster %u: the FAT copies differ on its chain and %s bears it out",
                      node.name.c_str(), node.id, first ? "each" : "neither");
            *vouched = false;
        }
        FATTable& ownCopy = fromSecond ? both->Second() : *GetTablePtr();
        FATTable& otherCopy = fromSecond ? *GetTablePtr() : both->Second();
        if (*vouched && both->LinksIntoFreeOfOther(runs, ownCopy, otherCopy)) {
            VLOG_INFO("File %s at cluster %u: its chain links into a cluster the other FAT copy marks free; guessed",
                      node.name.c_str(), node.id);
            *vouched = false;
        }
        *linked = both->UncontradictedBytes(runs, ownCopy, otherCopy);
    } else {
        *linked = both->UncontradictedBytes(runs, *GetTablePtr(), *GetTablePtr());
    }
    if (*vouched && both->JumpsIntoJoin(runs)) {
        VLOG_INFO("File %s at cluster %u: its chain jumps into clusters another link leads to as well",
                  node.name.c_str(), node.id);
        *vouched = false;
    }
    return runs;
}

bool FAT32DataRecovery::ChainRunsInto(uint64_t cluster)
{
    auto* table = GetTablePtr();
    return table->IsDataCluster(cluster - 1) && table->NextCluster(cluster - 1) == cluster;
}

bool FAT32DataRecovery::LinkLeadsInto(uint64_t cluster)
{
    FatCopies* both = Copies();
    return both && both->BothLinkInto(cluster);
}

bool FAT32DataRecovery::IsClusterInUse(uint64_t cluster)
{
    auto* table = GetTablePtr();
    if (!table->IsFree(cluster))
        return true;
    FatCopies* both = Copies();
    return both && both->DifferAt(cluster) && !both->Second().IsFree(cluster) && !both->InOlderChain(cluster);
}

std::vector<DataRun> FAT32DataRecovery::OlderOwnChain(const FileManagerSP::FileNode& node)
{
    auto* table = GetTablePtr();
    FatCopies* both = Copies();
    if (!both || !both->DifferAt(node.id) || !table->IsFree(node.id) || both->SecondLinksInto(node.id))
        return {};
    ChainEnd ending = ChainEnd::Broken;
    auto chain = both->Second().GetClusterRuns(node.id, &ending);
    if (!ChainBearsOut(chain, ending, node.size))
        return {};
    const uint64_t cs = table->ClusterSize();
    for (const auto& run : chain)
        for (uint64_t at = run.offset; at < run.offset + run.length; at += cs)
            if (!table->IsFree(table->ClusterOfPosition(at)))
                return {};
    VLOG_INFO("Deleted file %s at cluster %u: only the second FAT still marks its clusters in use, as its own chain; "
              "the copy is older than the deletion",
              node.name.c_str(), node.id);
    both->NoteOlderChain(chain);
    return chain;
}

bool FAT32DataRecovery::IsPlausibleEntry(const uint8_t* e, uint32_t now)
{
    if (!IsPlausibleShortEntry(e, now))
        return false;
    const uint64_t first = uint64_t{EntryU16(e + 20)} << 16 | EntryU16(e + 26);
    return first < GetTablePtr()->EntryLimit();
}

bool FAT32DataRecovery::IsDirectoryBlock(uint64_t, const uint8_t* block, uint64_t length)
{
    const uint32_t now = DosNowStamp();
    return IsFAT32DirectoryBlock(block, length, [&](const uint8_t* e) { return IsPlausibleEntry(e, now); });
}

int FAT32DataRecovery::ScanBlock(uint64_t offset, const uint8_t* block, size_t length)
{
    if (tableToFind)
        FindLostTable(offset, block, length);
    CatchUpBefore(offset, block, length);
    // Whether it ends its folder, so a chain's walk need not read it again.
    std::optional<bool> ends;
    if (bool ended = false; length >= 512) {
        HoldsEntries(block, 512, &ended);
        ends = ended;
    }
    handedOver[offset] = ends;
    return FATDataRecovery::ScanBlock(offset, block, length);
}

void FAT32DataRecovery::FindLostTable(uint64_t offset, const uint8_t* block, size_t length)
{
    // Blocks that name too few folders and files to judge a FAT by: the next ones may name more.
    constexpr unsigned maxTries = 16;
    const VolumeGeometry& layout = explorer->table->Geometry();
    LostFatSearch search(explorer->reader, layout);
    bool judged = true;
    try {
        if (const auto found = search.Find(offset, block, length, &judged)) {
            VLOG_INFO("FAT32 volume with its data area at %llu reads its chains from the FAT at %llu",
                      static_cast<unsigned long long>(layout.dataStart),
                      static_cast<unsigned long long>(found->tableStart));
            explorer->table = std::make_shared<FAT32Table>(explorer->reader, *found);
            tableToFind = false;
            return;
        }
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const std::exception& e) {
        VLOG_INFO("FAT32 volume with its data area at %llu: %s", static_cast<unsigned long long>(layout.dataStart),
                  e.what());
    }
    if (!judged && ++tableTries < maxTries)
        return;
    tableToFind = false;
    VLOG_INFO("FAT32 volume with its data area at %llu has no FAT that holds: its files are read on from their first "
              "clusters, those of more than one cluster as guesses",
              static_cast<unsigned long long>(layout.dataStart));
}

bool FAT32DataRecovery::IsStructureBlock(const uint8_t* block)
{
    return IsFAT32DirectoryStart(block, 512);
}

bool FAT32DataRecovery::HoldsEntries(const uint8_t* cluster, uint64_t length, bool* ended)
{
    const auto count = CountFAT32Entries(cluster, length);
    *ended = count.ended;
    return count.Holds();
}

bool FAT32DataRecovery::IsFolderAt(uint64_t cluster)
{
    auto table = GetTable();
    if (!table->IsDataCluster(cluster) || table->ClusterOffset(cluster) + 64 > volumeSize)
        return false;
    uint8_t start[64];
    GetReader()->Read(table->ClusterOffset(cluster), start, sizeof start);
    // The parent's entry says where the folder lies: a "." that names another
    // cluster, or none, is damage to that one field, as is damage to one of
    // "." and "..", even of both names while "." still links to its own cluster.
    if (!OpensWithADotEntry(start, sizeof start) && !OpensWithASelfLink(start, sizeof start, cluster))
        return false;
    if (!OpensWithDotEntries(start, sizeof start)) {
        VLOG_INFO("Folder at cluster %llu: its \".\" or \"..\" entry is damaged",
                  static_cast<unsigned long long>(cluster));
        damagedDots.insert(cluster);
    } else if (!IsFAT32DirectoryStartOf(start, sizeof start, cluster))
        VLOG_INFO("Folder at cluster %llu: its \".\" names cluster %u; the parent's entry is taken",
                  static_cast<unsigned long long>(cluster), uint32_t{EntryU16(start + 20)} << 16 | EntryU16(start + 26));
    return true;
}

uint64_t FAT32DataRecovery::DamagedFolderStart(uint64_t cluster)
{
    auto* table = GetTablePtr();
    if (!table->HasTable() || !table->IsDataCluster(cluster) || table->IsFree(cluster))
        return 0;
    const uint64_t cs = table->ClusterSize();
    ChainEnd ending = ChainEnd::Broken;
    const auto runs = table->GetClusterRuns(cluster, &ending);
    FatCopies* both = Copies();
    if (ending != ChainEnd::Mark || runs.empty() || !both || both->DifferAt(cluster) || both->DifferOn(runs))
        return 0;
    const uint64_t start = table->ClusterOffset(cluster);
    const bool single = runs.size() == 1 && runs[0].length == cs;
    const uint64_t next = single ? start : runs[0].length > cs ? start + cs : runs[1].offset;
    if (next + 512 > volumeSize || IsClaimed(start, cs))
        return 0;
    if (!single && !ContinuesAFolderAt(next))
        return 0;
    // Entries that open the cluster without "." and ".." are another folder's
    // (a first cluster that points into its chain), not damage.
    uint64_t damaged = 0;
    while (damaged < cs && !ContinuesAFolderAt(start + damaged))
        damaged += 512;
    // A folder of one cluster shows itself only by the entries after its damaged blocks.
    return single && damaged == cs ? 0 : damaged;
}

uint64_t FAT32DataRecovery::UnreadableStart(uint64_t id)
{
    const auto it = damagedStarts.find(id);
    return it == damagedStarts.end() ? 0 : it->second;
}

bool FAT32DataRecovery::StartTellsItsBlocks(uint64_t id)
{
    return UnreadableStart(id) == 0 && !damagedDots.count(id);
}

bool FAT32DataRecovery::BuildRuns(FileManagerSP::FileNode& node)
{
    try {
        UpdateFileNodeDataInfo(node);
        if (node.size > volumeSize) {
            VLOG_INFO("Entry %s claims %llu bytes, more than the volume holds; not listed", node.name.c_str(),
                      static_cast<unsigned long long>(node.size));
            return false;
        }
        return true;
    } catch (const std::exception& ex) {
        if (dynamic_cast<const Exceptions::DiskException*>(&ex))
            throw;
        VLOG_INFO("FAT32 UpdateFileNodeDataInfo Exception: %s\n", ex.what());
        return false;
    }
}

void FAT32DataRecovery::MarkDirectoryCluster(uint64_t cluster)
{
    directoryClusters.insert(cluster);
}

std::vector<DataRun> FAT32DataRecovery::DeletedFolderRuns(uint64_t cluster)
{
    auto table = GetTable();
    auto reader = GetReader();
    if (!table->HasTable() || !table->IsFree(cluster))
        return {};
    uint8_t first[512];
    reader->Read(table->ClusterOffset(cluster), first, sizeof first);
    const uint32_t self = uint32_t{EntryU16(first + 20)} << 16 | EntryU16(first + 26);
    if (!IsFAT32DirectoryStart(first, sizeof first) || self != cluster)
        return {};
    // A deleted folder's chain is gone: its clusters are taken as they follow
    // one another while they stay free and read as directory blocks.
    const uint64_t cs = table->ClusterSize();
    std::vector<DataRun> runs{{table->ClusterOffset(cluster), cs}};
    for (uint64_t c = cluster + 1; table->IsDataCluster(c) && runs[0].length + cs <= MaxDirectoryBytes(); ++c) {
        if (!table->IsFree(c) || !ContinuesAFolderAt(table->ClusterOffset(c)))
            break;
        runs[0].length += cs;
    }
    return runs;
}

bool FAT32DataRecovery::ContinuesFolder(uint64_t cluster)
{
    auto* table = GetTablePtr();
    if (!table->HasTable() || !table->IsDataCluster(cluster) || !table->IsFree(cluster))
        return false;
    FatCopies* both = Copies();
    if (both && both->DifferAt(cluster) && !both->Second().IsFree(cluster))
        return false;
    const uint64_t offset = table->ClusterOffset(cluster);
    if (offset + 512 > volumeSize || IsClaimed(offset, table->ClusterSize()))
        return false;
    return ContinuesAFolderAt(offset);
}

bool FAT32DataRecovery::ContinuesAFolderAt(uint64_t offset)
{
    // Entries, but not another folder's first cluster ("." and "..").
    uint8_t block[512];
    GetReader()->Read(offset, block, sizeof block);
    return IsDirectoryBlock(0, block, sizeof block) && !OpensWithDotEntries(block, sizeof block);
}

uint64_t FAT32DataRecovery::NextDirectoryCluster(uint64_t id, uint64_t after)
{
    auto* table = GetTablePtr();
    if (!table->HasTable() || after <= table->DataStart())
        return 0;
    const uint64_t last = table->ClusterOfPosition(after - 1);
    if (!table->IsDataCluster(last))
        return 0;
    // A link to a free cluster broke the chain there; a zeroed entry of the
    // folder's own (its chain lost with it) leaves the next cluster to try.
    const uint32_t link = table->NextCluster(last);
    const uint64_t next = table->IsDataCluster(link) ? link : link == 0 ? last + 1 : 0;
    if (next == 0 || !ContinuesFolder(next))
        return 0;
    VLOG_INFO("Folder at cluster %llu goes on at cluster %llu, which the FAT marks free",
              static_cast<unsigned long long>(id), static_cast<unsigned long long>(next));
    return table->ClusterOffset(next);
}

bool FAT32DataRecovery::ChainVouchesFor(uint64_t id, uint64_t offset, uint64_t* next)
{
    auto* table = GetTablePtr();
    if (!table->HasTable() || !table->IsDataCluster(id) || offset < table->DataStart())
        return false;
    const uint64_t cs = table->ClusterSize();
    ChainEnd ending = ChainEnd::Broken;
    const auto runs = table->GetClusterRuns(id, &ending);
    FatCopies* both = Copies();
    if (ending != ChainEnd::Mark || !both || both->DifferAt(id) || both->DifferOn(runs))
        return false;
    auto run = std::find_if(runs.begin(), runs.end(),
                            [&](const DataRun& r) { return offset >= r.offset && offset + cs <= r.offset + r.length; });
    if (run == runs.end() || table->ClusterOffset(table->ClusterOfPosition(offset)) != offset || IsClaimed(offset, cs))
        return false;
    // The cluster the chain links on to: the next of its run, or the first of the next run; 0 at its end.
    const bool inRun = offset + 2 * cs <= run->offset + run->length;
    *next = inRun ? offset + cs : ++run == runs.end() ? 0 : run->offset;
    return true;
}

bool FAT32DataRecovery::StepsOverCluster(uint64_t id, uint64_t offset)
{
    const uint64_t cs = GetTablePtr()->ClusterSize();
    uint64_t next = 0;
    if (!ChainVouchesFor(id, offset, &next) || next == 0 || next + cs > volumeSize || IsClaimed(next, cs) ||
        !ContinuesAFolderAt(next))
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(cs), 0);
    GetReader()->Read(next, bytes.data(), static_cast<uint32_t>(cs));
    const auto count = CountFAT32Entries(bytes.data(), cs);
    return count.good != 0 && count.Holds();
}

bool FAT32DataRecovery::HoldsDamagedEntries(uint64_t id, uint64_t offset, const uint8_t* cluster, uint64_t length)
{
    const auto count = CountFAT32Entries(cluster, length);
    uint64_t next = 0;
    return count.good != 0 && count.bad <= count.good && length == GetTablePtr()->ClusterSize() &&
           ChainVouchesFor(id, offset, &next);
}

std::vector<DataRun> FAT32DataRecovery::GetDirectoryRuns(uint64_t cluster)
{
    ChainEnd ending = ChainEnd::Broken;
    auto runs = GetTable()->GetClusterRuns(cluster, &ending);
    FatCopies* both = Copies();
    if (both && both->Differ() && (ending != ChainEnd::Mark || both->DifferAt(cluster) || both->DifferOn(runs))) {
        // A folder's chain ends at its mark: where only the second copy's does, it is the folder's.
        ChainEnd secondEnding = ChainEnd::Broken;
        auto second = both->Second().GetClusterRuns(cluster, &secondEnding);
        if (ending != ChainEnd::Mark && secondEnding == ChainEnd::Mark) {
            VLOG_INFO("Folder at cluster %llu: the FAT copies differ on its chain; the second ends at its mark",
                      static_cast<unsigned long long>(cluster));
            runs = std::move(second);
        }
    }
    if (runs.empty())
        runs = DeletedFolderRuns(cluster);
    return runs;
}

void FAT32DataRecovery::ProcessFATDataItem(DirectoryItems& items, uint64_t offset, const uint8_t* block,
                                           uint64_t length, uint64_t inode)
{
    auto table = GetTable();
    const uint64_t blockCluster = offset >= table->DataStart() ? table->ClusterOfPosition(offset) : 0;
    const uint64_t cs = table->ClusterSize();
    // Whether a deleted file's high word must be guessed: only a volume with
    // more clusters than 16 bits count, and only when it was cleared.
    const bool bigVolume = table->ClusterCount() > 0x10000;
    const uint32_t now = DosNowStamp();
    auto parsed = SplitItems(block, length, [&](const uint8_t* e) { return IsPlausibleEntry(e, now); });
    std::vector<RawEntry> trailing;
    if (!parsed.empty() && !parsed.back().hasShort) {
        trailing = std::move(parsed.back().longs);
        parsed.pop_back();
    }
    std::vector<RawEntry> fromBefore;
    if (!parsed.empty())
        fromBefore = TakeCarried(offset, inode, [&](const std::vector<RawEntry>& entries) {
            return !StartOfName(parsed.front(), entries).empty();
        });
    // The slots of a damaged "." or ".." hold no file, whatever they read.
    const bool dotSlots = !readingOrphans && damagedDots.count(inode) && offset == table->ClusterOffset(inode);
    for (size_t k = 0; k < parsed.size(); ++k) {
        auto& item = parsed[k];
        if (dotSlots && item.at < 64)
            continue;
        const uint8_t* e = item.entry.data();
        if (item.attributeLost) {
            const uint32_t first = uint32_t{EntryU16(e + 20)} << 16 | EntryU16(e + 26);
            if (IsFolderAt(first))
                item.entry[11] = 0x10;
            VLOG_INFO("Entry %s at cluster %u: its attribute reads a long-name entry's, its other fields an 8.3 "
                      "entry's; read as a %s",
                      ShortName(e).c_str(), first, item.entry[11] == 0x10 ? "folder" : "file");
        }
        const bool deleted = e[0] == 0xE5;
        bool carriedName = false;
        if (k == 0 && !fromBefore.empty()) {
            auto joined = StartOfName(item, fromBefore);
            carriedName = !joined.empty();
            joined.insert(joined.end(), item.longs.begin(), item.longs.end());
            item.longs = std::move(joined);
        }
        const uint8_t attribute = e[11];
        if ((attribute & 0x08) && !(attribute & 0x10)) {
            // A label has no long name and no data: the label's bit on an
            // entry with either is a hit on a file's attribute.
            const uint32_t first = uint32_t{EntryU16(e + 20)} << 16 | EntryU16(e + 26);
            const bool named = !item.longs.empty() && (deleted ? DeletedChecksumsAgree(item.longs, e)
                                                               : ChecksumsAgree(item.longs, ShortNameChecksum(e)));
            const bool holdsData = EntryU32(e + 28) != 0 && table->IsDataCluster(first);
            if (!named && !holdsData)
                continue;
            VLOG_INFO("Entry %s at cluster %u bears the volume label's bit but a %s; read as a file",
                      ShortName(e).c_str(), first, named ? "long name" : "length and a first cluster");
        }
        std::string name;
        const bool opensBlock = k == 0 && fromBefore.empty() && block[11] == longNameAttribute;
        if (LongNameWhole(item.longs, deleted, opensBlock)) {
            if (deleted ? DeletedChecksumsAgree(item.longs, e) : ChecksumsAgree(item.longs, ShortNameChecksum(e))) {
                name = LongName(item.longs);
            } else if (!deleted && NamedDespiteDamage(item.longs, e, !carriedName)) {
                name = LongName(item.longs);
                VLOG_INFO("Entry %s: its 8.3 name no longer agrees with its long name %s, which the rest of its "
                          "bytes bear out; named so",
                          ShortName(e).c_str(), name.c_str());
            }
        }
        if (name.empty())
            name = ShortName(e);
        const uint32_t high = EntryU16(e + 20);
        FileManagerSP::FileNode node;
        node.name = std::move(name);
        node.size = EntryU32(e + 28);
        node.id = high << 16 | EntryU16(e + 26);
        node.parentId = static_cast<uint32_t>(inode);
        node.deletedState = deleted ? 1 : 0;
        node.entryOffset = offset + item.at;
        const int64_t key = CreationKey(e);
        // A folder begins with "." and ".."; an entry whose cluster does not
        // is a folder with a damaged start (its chain says so), a file with a
        // damaged attribute, or nothing.
        bool folder = (attribute & 0x10) != 0;
        const bool doubtful = folder && !deleted && !IsDotName(node.name) && !IsFolderAt(node.id);
        const uint64_t damaged = doubtful && node.size == 0 ? DamagedFolderStart(node.id) : 0;
        if (damaged != 0) {
            VLOG_INFO("Folder %s at cluster %u: its first %llu bytes hold neither \".\" nor entries; read from there "
                      "on",
                      node.name.c_str(), node.id, static_cast<unsigned long long>(damaged));
            damagedStarts[node.id] = damaged;
        } else if (doubtful) {
            folder = false;
            if (node.size == 0) {
                VLOG_INFO("Entry %s names cluster %u as a folder, which holds none; not listed", node.name.c_str(),
                          node.id);
                continue;
            }
            VLOG_INFO("Entry %s names cluster %u as a folder, which holds none; read as a file", node.name.c_str(),
                      node.id);
        }
        if (folder) {
            // "." and ".." repeat folders met in their parents: no chain walk, no neighbour.
            if (!IsDotName(node.name)) {
                // A hit "." read in its own folder names no parent.
                if (!deleted && node.id != inode)
                    folderEntryParents[node.id].insert(inode);
                uint64_t chain = 0;
                for (const auto& run : table->GetClusterRuns(node.id))
                    chain += run.length;
                liveNeighbours[key].push_back({0, std::max(chain, cs), node.id});
            }
            node.size = EntryU32(e + 28);
            node.folderFlag = 1;
            items.push_back(std::move(node));
            continue;
        }
        node.time = DosDateTimeToUnix(EntryU16(e + 24), EntryU16(e + 22));
        if (deleted && node.size != 0)
            NoteDeletedStart(node);
        if (!readingOrphans && !deleted && node.id != 0) {
            liveEntries[node.id].push_back(item.entry);
        } else if (readingOrphans && node.id != 0) {
            const auto twin = TwinOfLive(e, node.id, node.size);
            // A deleted entry whose high word was cleared may lie elsewhere: only its own bytes tell it.
            const bool highLost = deleted && high == 0 && bigVolume;
            if (twin == Twin::Same) {
                VLOG_DEBUG("Entry %s at cluster %u: a copy of a live folder's entry; not listed twice",
                           node.name.c_str(), node.id);
                continue;
            }
            if (twin == Twin::Stale && !highLost) {
                VLOG_DEBUG("Entry %s at cluster %u: a live entry of its size starts there; it has no data",
                           node.name.c_str(), node.id);
                node.dataState = DataNone;
                items.push_back(std::move(node));
                continue;
            }
        }
        if (deleted && high == 0 && bigVolume && node.size != 0) {
            deletedEntries[key].push_back({k == 0, blockCluster, std::move(node)});
            continue;
        }
        if (!BuildRuns(node))
            continue;
        if (node.id != 0 && (attribute & 0x20))
            liveNeighbours[key].push_back({0, node.size, node.id});
        ClaimRuns(node);
        items.push_back(std::move(node));
    }
    if (!trailing.empty())
        Carry(offset + length, inode, std::move(trailing));
}

FAT32DataRecovery::Twin FAT32DataRecovery::TwinOfLive(const uint8_t* e, uint32_t first, uint32_t size) const
{
    const auto it = liveEntries.find(first);
    if (it == liveEntries.end())
        return Twin::None;
    Twin twin = Twin::None;
    for (const auto& live : it->second) {
        if (EntryU32(live.data() + 28) != size)
            continue;
        // A deleted copy has lost its first byte; every other byte tells the same entry.
        if ((e[0] == live[0] || e[0] == 0xE5) && std::memcmp(e + 1, live.data() + 1, 31) == 0)
            return Twin::Same;
        twin = Twin::Stale;
    }
    return twin;
}

void FAT32DataRecovery::WalkDirectoryItems(DirectoryItems& items, DirectoryQueue* queue, VisitedSet* visited)
{
    for (const auto& item : items) {
        if (item.folderFlag)
            HandleDirectory(item, queue, visited);
        else
            HandleFile(item);
    }
}

void FAT32DataRecovery::OnScanPassEnd()
{
    auto found = GuessDeletedEntryCluster(deletedEntries);
    WalkDirectoryItems(found, nullptr, nullptr);
    deletedEntries.clear();
}

void FAT32DataRecovery::FinishScan()
{
    ClearHeldFiles();
    ForgetCarried();
    liveNeighbours.clear();
    deletedEntries.clear();
    directoryClusters.clear();
    damagedStarts.clear();
    damagedDots.clear();
    handedOver.clear();
    chainWalks.clear();
    folderParents.clear();
    folderEntryParents.clear();
    nodeStore.ClearPending();
}

std::vector<FileManagerSP::FileNode> FAT32DataRecovery::GuessDeletedEntryCluster(DeletedMap& deleted)
{
    std::vector<FileManagerSP::FileNode> out;
    if (deleted.empty())
        return out;
    auto table = GetTable();
    const uint64_t cs = table->ClusterSize();
    const uint64_t limit = table->EntryLimit();
    struct Candidate {
        uint32_t high;
        int32_t score;
    };
    // Candidates per deleted entry, never shared by entries of one name.
    std::unordered_map<const DeletedEntry*, std::vector<Candidate>> candidates;
    NeighbourSearch search(directoryClusters, limit, cs);
    // Each pass starts from the table's own free stretches, read once when first needed.
    std::optional<std::vector<FreeRange>> tableFree;
    std::optional<FreeStretches> stretches;
    auto clustersOf = [&](uint64_t bytes) { return (bytes + cs - 1) / cs; };
    // Tries a deleted entry against the neighbours under listKey; what it
    // finds is entered under the entry's own key for later entries to follow.
    auto tryEntry = [&](const DeletedEntry& d, int64_t key, int64_t listKey, bool forward) {
        const auto& list = liveNeighbours[listKey];
        if (list.empty())
            return;
        const uint16_t low = static_cast<uint16_t>(d.node.id & 0xFFFF);
        std::optional<NeighbourSearch::Hit> hit;
        Neighbour tried;
        bool nonZero = true;
        if (forward && d.firstOfBlock) {
            // The first entry of a block follows the block's own cluster.
            tried = {0, cs, d.blockCluster};
            const uint64_t c = search.ForwardCluster(tried);
            if (NeighbourSearch::Agrees(c, low))
                hit = NeighbourSearch::Hit{0, c};
            nonZero = d.blockCluster != 0;
        } else if (forward) {
            hit = search.LastForward(listKey, list, low);
            if (hit)
                tried = list[hit->position];
            else
                nonZero = search.AnyNonZero(listKey, list);
        } else {
            hit = search.LastBackward(listKey, list, low, clustersOf(d.node.size));
            if (hit)
                tried = list[hit->position];
        }
        auto& mine = liveNeighbours[key];
        if (hit) {
            const int32_t score = tried.score == 0 ? 1 : tried.score;
            const uint32_t high = static_cast<uint32_t>(hit->cluster >> 16);
            candidates[&d].push_back({high, score});
            mine.push_back({score, d.node.size, uint64_t{high} << 16 | low});
            if (!forward)
                return;
            if (!tableFree)
                tableFree = table->GetFreeRanges();
            if (!stretches)
                stretches.emplace(*tableFree, cs, volumeSize);
            const uint64_t placed = uint64_t{low} | uint64_t{high} << 16;
            if (const auto excess = stretches->Place(placed, clustersOf(d.node.size)))
                mine.push_back({mine.back().score, excess->bytes, excess->cluster});
            return;
        }
        if (forward && !nonZero)
            return;
        // No neighbour agrees: the last one tried, moved by whole multiples of 65,536 clusters.
        const Neighbour last = list.front();
        const uint64_t steps = clustersOf(forward ? last.size : d.node.size) / 0x10000 * 0x10000;
        const uint64_t moved = forward ? last.firstCluster + steps
                                       : (last.firstCluster >= steps ? last.firstCluster - steps : 0);
        const uint64_t f = ((moved & 0xFFFF0000) | low) % limit;
        candidates[&d].push_back({static_cast<uint32_t>(f >> 16), last.score + 2});
        mine.push_back({last.score + 2, d.node.size, f});
    };
    for (int pass = 0; pass < 2; ++pass) {
        const bool forwardPass = pass == 0;
        stretches.reset();
        auto visit = [&](int64_t key, const DeletedEntry& d) {
            if (d.node.size == 0) {
                candidates[&d].push_back({0, 0});
                return;
            }
            if (liveNeighbours.empty())
                return;
            if (forwardPass) {
                auto it = liveNeighbours.upper_bound(key);
                if (it == liveNeighbours.begin())
                    return;
                tryEntry(d, key, std::prev(it)->first, true);
            } else {
                auto it = liveNeighbours.lower_bound(key);
                if (it == liveNeighbours.end())
                    tryEntry(d, key, std::prev(it)->first, true);
                else
                    tryEntry(d, key, it->first, false);
            }
        };
        if (forwardPass) {
            for (auto& [key, list] : deleted)
                for (auto& d : list)
                    visit(key, d);
        } else {
            for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
                for (auto d = it->second.rbegin(); d != it->second.rend(); ++d)
                    visit(it->first, *d);
        }
    }
    for (auto& [key, list] : deleted) {
        for (auto& d : list) {
            auto& found = candidates[&d];
            if (found.empty())
                found.push_back({0, 0});
            // Every distinct cluster of the lowest score, in the order found.
            std::stable_sort(found.begin(), found.end(),
                             [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
            std::vector<uint32_t> tried;
            for (const auto& candidate : found) {
                if (candidate.score != found.front().score)
                    break;
                if (std::find(tried.begin(), tried.end(), candidate.high) != tried.end())
                    continue;
                tried.push_back(candidate.high);
                FileManagerSP::FileNode node = d.node;
                node.id = candidate.high << 16 | (node.id & 0xFFFF);
                if (BuildRuns(node))
                    out.push_back(std::move(node));
            }
        }
    }
    return out;
}

}
