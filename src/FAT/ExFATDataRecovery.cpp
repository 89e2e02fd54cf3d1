#include "FAT/ExFATDataRecovery.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "EngineBase/StartPath.h"
#include "FAT/DosTime.h"
#include "FAT/EntryBytes.h"
#include "FAT/ExFATDirectoryBlock.h"
#include "FAT/ExFatTableSearch.h"
#include "FAT/FATRecognize.h"
#include "Utils/FileBytes.h"
#include "Utils/TextConversion.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

static constexpr const char* LogSource = "src/FAT/ExFATDataRecovery";

namespace FAT {

namespace {

bool IsNameEntry(const ExFATDataRecovery::Entry& e)
{
    return (e[0] | 0x80) == 0xC1;
}

// The root's allocation bitmap (the first, whose flags name it) and up-case table entries.
ExFATDataRecovery::RootTables FindRootTables(const uint8_t* block, uint64_t length)
{
    ExFATDataRecovery::RootTables found;
    for (uint64_t at = 0; at + 32 <= length && !(block[at] == 0 && RestIsZero(block, at, length)); at += 32) {
        const uint8_t* e = block + at;
        if (e[0] == 0x81 && !found.bitmap && (e[1] & 1) == 0) {
            found.bitmap = ExFATDataRecovery::TablePlace{EntryU32(e + 20), EntryU64(e + 24)};
        } else if (e[0] == 0x82 && !found.upcase) {
            found.upcase = ExFATDataRecovery::TablePlace{EntryU32(e + 20), EntryU64(e + 24)};
            found.upcaseChecksum = EntryU32(e + 4);
        }
    }
    return found;
}

// The secondaries that follow a File entry (its stream, names and vendor
// entries, in its own state), where its set's checksum fails with the count
// it states and holds with theirs: a damaged count. Else the stated count.
unsigned SecondariesByChecksum(const uint8_t* block, uint64_t at, uint64_t length, const ExFATDataRecovery::Entry& file)
{
    const uint8_t inUse = file[0] & 0x80;
    std::vector<ExFATDataRecovery::Entry> set{file};
    bool ended = false; // the set ends inside the block: a later block holds none of it
    for (uint64_t next = at + 32; next + 32 <= length && set.size() <= 19; next += 32) {
        const uint8_t type = block[next];
        const bool follows = set.size() == 1 ? (type | 0x80) == 0xC0
                                             : (type | 0x80) == 0xC1 || IsBenignSecondary(type | 0x80);
        ended = !follows || (type & 0x80) != inUse;
        if (ended)
            break;
        set.emplace_back();
        std::memcpy(set.back().data(), block + next, 32);
    }
    const uint16_t stated = EntryU16(file.data() + 2);
    if (!ended || set.size() < 3 || set.size() > 19)
        return file[1];
    if (file[1] + 1u <= set.size() &&
        EntrySetChecksum(std::vector<ExFATDataRecovery::Entry>(set.begin(), set.begin() + file[1] + 1)) == stated)
        return file[1];
    set[0][1] = static_cast<uint8_t>(set.size() - 1);
    return EntrySetChecksum(set) == stated ? static_cast<unsigned>(set.size() - 1) : file[1];
}

// Whether the set's checksum holds over the secondaries its File entry states, all in the block.
bool StatedSetHolds(const uint8_t* block, uint64_t at, uint64_t length, const ExFATDataRecovery::Entry& file)
{
    if (at + 32 * (file[1] + 1u) > length)
        return false;
    std::vector<ExFATDataRecovery::Entry> set(file[1] + 1u);
    set[0] = file;
    for (size_t k = 1; k < set.size(); ++k)
        std::memcpy(set[k].data(), block + at + 32 * k, 32);
    return EntrySetChecksum(set) == EntryU16(file.data() + 2);
}

// The secondaries a File entry's name gives it: its stream extension and the
// name entries its name length needs, in its own state, the set ending there,
// their characters hashing to the stream's NameHash. Where the name length and
// the count both run past the name entries that follow (into an entry no
// secondary of its set), those entries bound it, their name up to its NUL
// giving back the hash and filling into the last of them. 0 where they do not.
unsigned SecondariesByName(const uint8_t* block, uint64_t at, uint64_t length, const ExFATDataRecovery::Entry& file,
                           const std::vector<uint16_t>& upcase)
{
    const uint8_t inUse = file[0] & 0x80;
    if (at + 64 > length || block[at + 32] != (0x40 | inUse))
        return 0;
    const uint8_t* stream = block + at + 32;
    const unsigned asked = (stream[3] + 14u) / 15u;
    unsigned names = 0;
    while (names < asked && at + 32 * (3 + names) <= length && block[at + 32 * (2 + names)] == (0x41 | inUse))
        ++names;
    const uint64_t end = at + 32 * (2 + names);
    if (names == 0)
        return 0;
    if (names < asked) {
        const bool secondaryFollows = end + 32 > length || ((block[end] & 0x40) && (block[end] & 0x80) == inUse);
        if (file[1] <= 1 + names || secondaryFollows)
            return 0;
    } else if (end + 32 <= length && block[end] == (0x41 | inUse)) {
        return 0;
    }
    std::vector<ExFATDataRecovery::Entry> entries(names);
    for (unsigned k = 0; k < names; ++k)
        std::memcpy(entries[k].data(), block + at + 32 * (2 + k), 32);
    if (names < asked && NameUnits(entries, stream[3]) <= 15u * (names - 1))
        return 0; // its last name entry holds none of the name: no bound
    return NameHash(entries, stream[3], upcase) == EntryU16(stream + 4) ? 1 + names : 0;
}

// A time stamp and its UTC offset byte: bit 7 marks the offset valid, bits
// 0-6 count signed quarter hours east of UTC. Without it the stamp is local time.
int64_t Timestamp(uint32_t value, uint8_t utcOffset)
{
    const auto date = static_cast<uint16_t>(value >> 16);
    const auto time = static_cast<uint16_t>(value & 0xFFFF);
    if ((utcOffset & 0x80) == 0)
        return DosDateTimeToUnix(date, time);
    const int quarters = (utcOffset & 0x40) != 0 ? int{utcOffset & 0x7F} - 128 : int{utcOffset & 0x7F};
    return DosDateTimeAtOffset(date, time, quarters * 15);
}

}

std::string InstalledUpcaseTablePath()
{
    Dl_info module{};
    if (!dladdr(reinterpret_cast<void*>(&InstalledUpcaseTablePath), &module) || !module.dli_fname)
        return "";
    std::error_code error;
    auto dir = std::filesystem::weakly_canonical(module.dli_fname, error).parent_path();
    // The library, or a program linked with the engine one or two folders below it.
    for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
        const auto candidate = dir / "config" / "ExFATUpCase";
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return "";
}

ExFATDataRecovery::ExFATDataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info,
                                     DataRecoveryCallback callback)
    : ExFATDataRecovery(volume, std::move(info), std::move(callback), 0, 0)
{
}

ExFATDataRecovery::ExFATDataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info,
                                     DataRecoveryCallback callback, uint64_t dataStart, uint64_t clusterSize)
    : FATDataRecovery(volume, std::move(info), std::move(callback)),
      explorer(std::make_shared<ExFATExplorer>(volume, dataStart, clusterSize)),
      tableToFind(dataStart != 0 && !explorer->table->HasTable())
{
    recogniser = std::make_unique<ExFATRecognize>();
    rootCluster = explorer->reader->geometry.rootCluster;
    nodeStore.rootId = rootCluster;
    try {
        LoadRootSpecials();
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const std::exception& e) {
        VLOG_ERROR("exFAT root directory unreadable: %s", e.what());
    }
    if (upcase.empty()) {
        const std::string path = InstalledUpcaseTablePath();
        if (!path.empty()) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            upcase = ExpandUpcaseTable(bytes.data(), bytes.size());
            upcaseSource = "file";
        }
    }
    if (upcase.size() < 128) {
        upcase = StartPath::BuiltInUpcase();
        upcaseSource = "built-in";
    }
    VLOG_INFO("exFAT up-case table from %s (%zu entries)", upcaseSource.c_str(), upcase.size());
}

ExFATDataRecovery::~ExFATDataRecovery()
{
    std::fill(bitmap.begin(), bitmap.end(), 0);
}

std::vector<DataRun> ExFATDataRecovery::RootRuns(ChainEnd& end)
{
    auto table = GetTable();
    auto runs = table->GetClusterRuns(rootCluster, &end);
    if (runs.empty() && table->IsDataCluster(rootCluster) && table->ClusterOffset(rootCluster) < volumeSize) {
        // A wiped FAT sector frees the root's entry: its first cluster still holds it.
        const uint64_t offset = table->ClusterOffset(rootCluster);
        runs.push_back({offset, std::min<uint64_t>(table->ClusterSize(), volumeSize - offset)});
        end = ChainEnd::Broken;
    }
    return runs;
}

void ExFATDataRecovery::LoadRootSpecials()
{
    auto reader = GetReader();
    ChainEnd end = ChainEnd::Mark;
    const auto runs = RootRuns(end);
    if (runs.empty())
        return;
    std::vector<uint8_t> root(static_cast<size_t>(std::min<uint64_t>(runs[0].length, 64 * 1024)), 0);
    reader->Read(runs[0].offset, root.data(), static_cast<uint32_t>(root.size()));
    const auto tables = FindRootTables(root.data(), root.size());
    const uint64_t first = std::min<uint64_t>(root.size(), GetTable()->ClusterSize());
    rootStartLost = !tables.bitmap && !tables.upcase && !IsExFATDirectoryStart(root.data(), first);
    if (tables.upcase)
        LoadUpcase(tables.upcase->cluster, tables.upcase->length, tables.upcaseChecksum);
    if (tables.bitmap)
        LoadBitmap(*tables.bitmap, tables.upcase);
}

int ExFATDataRecovery::ScanBlock(uint64_t offset, const uint8_t* block, size_t length)
{
    if (tableToFind && block) {
        try {
            bool searched = false;
            const auto found =
                FindExFatTable(explorer->reader, explorer->table->Geometry(), offset, block, length, &searched);
            // One root is searched from: another block would lead to the same places.
            tableToFind = !searched;
            if (found) {
                explorer->table = std::make_shared<ExFATTable>(explorer->reader, *found);
                const auto tables = FindRootTables(block, length);
                if (tables.bitmap && bitmapBits == 0)
                    LoadBitmap(*tables.bitmap, tables.upcase);
            }
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const std::exception& e) {
            VLOG_INFO("exFAT table search at %llu: %s", static_cast<unsigned long long>(offset), e.what());
        }
    }
    return FATDataRecovery::ScanBlock(offset, block, length);
}

void ExFATDataRecovery::LoadUpcase(uint64_t cluster, uint64_t length, uint32_t checksum)
{
    auto table = GetTable();
    if (!table->IsDataCluster(cluster) || length == 0 || length > 2 * 65536)
        return;
    if (table->ClusterOffset(cluster) + length > volumeSize)
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(length), 0);
    GetReader()->Read(table->ClusterOffset(cluster), bytes.data(), static_cast<uint32_t>(bytes.size()));
    AddVolumeExtent(table->ClusterOffset(cluster), length);
    if (UpcaseTableChecksum(bytes.data(), bytes.size()) != checksum) {
        VLOG_INFO("exFAT up-case table checksum does not match; not used");
        return;
    }
    upcase = ExpandUpcaseTable(bytes.data(), bytes.size());
    upcaseSource = "volume";
}

void ExFATDataRecovery::LoadBitmap(const TablePlace& place, const std::optional<TablePlace>& upcaseTable)
{
    auto table = GetTable();
    const uint64_t cluster = place.cluster;
    const uint64_t needed = (table->ClusterCount() + 7) / 8;
    // A bitmap shorter than the heap needs is no bitmap of this volume.
    if (!table->IsDataCluster(cluster) || place.length < needed ||
        table->ClusterOffset(cluster) + needed > volumeSize)
        return;
    const uint64_t length = needed;
    std::vector<uint8_t> bits(static_cast<size_t>(length), 0);
    std::vector<DataRun> read;
    auto reader = GetReader();
    uint64_t done = 0;
    for (const auto& run : table->GetClusterRuns(cluster)) {
        const uint64_t n = std::min(run.length, length - done);
        for (uint64_t at = 0; at < n;) {
            const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(n - at, 16 * 1024 * 1024));
            reader->Read(run.offset + at, bits.data() + done + at, piece);
            at += piece;
        }
        read.push_back({run.offset, n});
        done += n;
        if (done >= length)
            break;
    }
    if (done < length) { // a chain shorter than the bitmap: the rest lies after it
        reader->Read(table->ClusterOffset(cluster) + done, bits.data() + done, static_cast<uint32_t>(length - done));
        read.push_back({table->ClusterOffset(cluster) + done, length - done});
    }
    // Its word frees clusters only once it marks in use what surely is: itself,
    // the root and the up-case table. One read from a wrong cluster or wiped would free every file.
    const auto marks = [&](uint64_t c) {
        const uint64_t index = c - 2;
        return c >= 2 && index < length * 8 && (bits[index / 8] >> (index % 8) & 1) != 0;
    };
    const bool holds = marks(cluster) && marks(rootCluster) && (!upcaseTable || marks(upcaseTable->cluster));
    if (!holds) {
        VLOG_INFO("exFAT allocation bitmap at cluster %llu does not mark itself, the root and the up-case table in "
                  "use; not used",
                  static_cast<unsigned long long>(cluster));
        std::fill(bits.begin(), bits.end(), 0);
        return;
    }
    for (const auto& run : read)
        AddVolumeExtent(run.offset, run.length);
    bitmap = std::move(bits);
    bitmapBits = std::min<uint64_t>(length * 8, table->ClusterCount());
}

bool ExFATDataRecovery::BitmapBit(uint64_t cluster) const
{
    const uint64_t index = cluster - 2;
    if (cluster < 2 || index >= bitmapBits)
        return false;
    return (bitmap[index / 8] >> (index % 8)) & 1;
}

int64_t ExFATDataRecovery::GetRootInode()
{
    if (!explorer || !explorer->reader)
        throw Exceptions::ExFATException("ExFAT reader not init.");
    return static_cast<int64_t>(rootCluster);
}

uint32_t ExFATDataRecovery::GetVolumeSerial()
{
    return EntryU32(GetRawReader()->bootSector + 100);
}

void ExFATDataRecovery::FailStructures(const std::string& why)
{
    throw Exceptions::ExFATException(why);
}

void ExFATDataRecovery::CheckGeometry()
{
    const auto& failure = GetTable()->Geometry().failure;
    if (!failure.empty())
        throw Exceptions::ExFATException("ExFAT boot sector geometry does not hold: " + failure);
}

std::shared_ptr<Utils::PartReader> ExFATDataRecovery::GetReader()
{
    if (!explorer || !explorer->reader)
        throw Exceptions::ExFATException("ExFAT reader not init.");
    return explorer->reader;
}

Utils::PartReader* ExFATDataRecovery::GetRawReader()
{
    return GetReader().get();
}

std::shared_ptr<FATTable> ExFATDataRecovery::GetTable()
{
    if (!explorer || !explorer->table)
        throw Exceptions::ExFATException("ExFAT FAT table not init.");
    return explorer->table;
}

FATTable* ExFATDataRecovery::GetTablePtr()
{
    return explorer ? explorer->table.get() : nullptr;
}

std::vector<DataRun> ExFATDataRecovery::LiveChain(const FileManagerSP::FileNode& node, ChainEnd* ending,
                                                  bool* vouched, uint64_t* linked)
{
    auto runs = FATDataRecovery::LiveChain(node, ending, vouched, linked);
    auto* table = GetTablePtr();
    if (!table || !table->HasTable() || runs.size() < 2)
        return runs;
    FatCopies* links = nullptr;
    {
        std::lock_guard lock(linksMutex);
        if (linksOf != table) {
            // Only the first FAT is read: a second (TexFAT) is no copy to compare.
            VolumeGeometry first = table->Geometry();
            first.tableCount = 1;
            tableLinks = std::make_unique<FatCopies>(explorer->reader, first, 0xFFFFFFFF);
            linksOf = table;
        }
        links = tableLinks.get();
    }
    // One FAT: where two links lead into one cluster, nothing tells which chain it is.
    if (const size_t k = links->RunJumpingIntoJoin(runs); k != 0) {
        if (FitsOverClustersInUse(runs, *ending, node.size)) {
            // The other link may be a stale entry, which only the sets of the whole volume tell.
            std::vector<std::pair<uint64_t, uint64_t>> joined;
            for (size_t j = k; j < runs.size(); ++j)
                if (links->JumpsIntoJoin({runs[j - 1], runs[j]}))
                    joined.emplace_back(table->ClusterOfPosition(runs[j].offset),
                                        table->ClusterOfPosition(runs[j - 1].offset + runs[j - 1].length - 1));
            {
                std::lock_guard lock(linksMutex);
                joinedChains[KeyOf(node)] = std::move(joined);
            }
            // Windows leaves stale links from NoFatChain streams: a sound volume's reading, not a damage rule.
            VLOG_DEBUG("File %s at cluster %u: its chain fits its size and jumps into a cluster another link leads "
                       "to as well; held whole",
                       node.name.c_str(), node.id);
            *vouched = false;
            *linked = RunBytes(runs);
            return runs;
        }
        VLOG_INFO("File %s at cluster %u: its chain jumps into a cluster another link leads to as well",
                  node.name.c_str(), node.id);
        runs.resize(k);
        *ending = ChainEnd::Broken;
        *vouched = false;
        *linked = RunBytes(runs);
    }
    return runs;
}

bool ExFATDataRecovery::FitsOverClustersInUse(const std::vector<DataRun>& runs, ChainEnd ending, uint64_t size)
{
    auto* table = GetTablePtr();
    const uint64_t cs = table->ClusterSize();
    const uint64_t sum = RunBytes(runs);
    if (!KnowsAllocation() || ending != ChainEnd::Mark || sum < size || sum - size >= cs)
        return false;
    for (const auto& run : runs)
        for (uint64_t at = run.offset; at < run.offset + run.length; at += cs)
            if (!BitmapBit(table->ClusterOfPosition(at)))
                return false;
    return true;
}

void ExFATDataRecovery::CutRunsBefore(FileManagerSP::FileNode& node, uint64_t offset)
{
    std::vector<DataRun> kept;
    for (const auto& run : node.runs) {
        if (offset >= run.offset && offset < run.offset + run.length) {
            if (offset > run.offset)
                kept.push_back({run.offset, offset - run.offset});
            break;
        }
        kept.push_back(run);
    }
    node.runs = std::move(kept);
}

bool ExFATDataRecovery::InNoFatChainStream(uint64_t cluster)
{
    std::lock_guard lock(directoryRunsMutex);
    auto it = noFatChainStretches.upper_bound(cluster);
    return it != noFatChainStretches.begin() && cluster < std::prev(it)->second;
}

void ExFATDataRecovery::VouchForStaleJoins()
{
    std::map<HeldKey, std::vector<std::pair<uint64_t, uint64_t>>> chains;
    {
        std::lock_guard lock(linksMutex);
        chains.swap(joinedChains);
    }
    auto* table = GetTablePtr();
    if (chains.empty() || !table)
        return;
    std::map<uint64_t, std::vector<uint64_t>> linkers; // joined cluster -> the clusters whose links lead there
    for (const auto& [key, joins] : chains)
        for (const auto& join : joins)
            linkers[join.first];
    try {
        for (uint64_t c = 2; table->IsDataCluster(c) && table->ClusterOffset(c) < volumeSize; ++c) {
            if (c % 65536 == 0)
                CheckRunState();
            const auto it = linkers.find(table->NextCluster(c));
            if (it != linkers.end() && it->first != c)
                it->second.push_back(c);
        }
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException& e) {
        // Links unread may be any chain's: the held chains stay guessed.
        VLOG_INFO("FAT unreadable while weighing links into held chains: %s", e.what());
        return;
    }
    const uint64_t cs = table->ClusterSize();
    const auto holds = [&](const FileManagerSP::FileNode& held, uint64_t cluster) {
        const uint64_t offset = table->ClusterOffset(cluster);
        return std::any_of(held.runs.begin(), held.runs.end(), [&](const DataRun& run) {
            return offset + cs > run.offset && offset < run.offset + run.length;
        });
    };
    // A held live chain that does not fit its size: one the table does not vouch for, or one whose mark comes early.
    const auto weak = [&](const FileManagerSP::FileNode& held) {
        const auto key = KeyOf(held);
        return (held.deletedState == 0 || held.entryInUse) && contiguousFiles.count(key) == 0 &&
               ((unvouchedChains.count(key) != 0 && borneOutChains.count(key) == 0) || shortChains.count(key) != 0);
    };
    const auto stale = [&](uint64_t cluster) {
        return !BitmapBit(cluster) || InNoFatChainStream(cluster) ||
               std::any_of(heldFiles.begin(), heldFiles.end(),
                           [&](const auto& held) { return weak(held) && holds(held, cluster); });
    };
    for (const auto& [key, joins] : chains) {
        // Its set's checksum failed since: its length may be the damage's.
        if (borneOutChains.count(key) == 0)
            continue;
        bool rivalled = false;
        for (const auto& [joined, before] : joins)
            for (const uint64_t other : linkers[joined])
                rivalled = rivalled || (other != before && !stale(other));
        if (rivalled)
            continue;
        VLOG_DEBUG("File at cluster %llu: every other link into its chain is stale; its chain stands",
                   static_cast<unsigned long long>(key.first));
        unvouchedChains.erase(key);
        linkedChains.erase(key);
        borneOutChains.erase(key);
        // A chain that does not fit and links in as well ends before the cluster.
        for (auto& held : heldFiles)
            for (const auto& join : joins)
                if (weak(held) && holds(held, join.first)) {
                    VLOG_INFO("File %s at cluster %u: its chain links into another's, which fits its size; cut "
                              "before it",
                              held.name.c_str(), held.id);
                    CutRunsBefore(held, table->ClusterOffset(join.first));
                }
    }
}

bool ExFATDataRecovery::NameOutweighed(const FileManagerSP::FileNode& node)
{
    std::vector<std::string> siblings;
    {
        std::lock_guard lock(directoryRunsMutex);
        if (!doubtedNames.count(KeyOf(node)))
            return false;
        const auto vouched = vouchedNames.find(node.parentId);
        if (vouched == vouchedNames.end())
            return false;
        siblings = vouched->second;
    }
    for (const auto& name : siblings)
        if (NamesMatch(name, node.name)) {
            VLOG_INFO("ExFAT set %s fails its checksum and its name hash, and a set of its folder whose checksum "
                      "holds bears the name",
                      node.name.c_str());
            return true;
        }
    return false;
}

bool ExFATDataRecovery::NamesMatch(const std::string& a, const std::string& b)
{
    std::u16string x;
    std::u16string y;
    try {
        x = Utils::Utf8ToWString(a);
        y = Utils::Utf8ToWString(b);
    } catch (const std::exception&) {
        return a == b;
    }
    return StartPath::SameNameUpcased(x, y, upcase);
}

uint64_t ExFATDataRecovery::GetUsedBytes()
{
    uint64_t bits = 0;
    for (uint64_t i = 0; i < bitmapBits; ++i)
        bits += (bitmap[i / 8] >> (i % 8)) & 1;
    return bits * GetTable()->ClusterSize();
}

std::vector<DataRun> ExFATDataRecovery::GetDirectoryRuns(uint64_t cluster)
{
    if (cluster == rootCluster) {
        ChainEnd end = ChainEnd::Mark;
        auto runs = RootRuns(end);
        if (end == ChainEnd::Broken) {
            std::lock_guard lock(directoryRunsMutex);
            untrustedEnds.insert(cluster);
        }
        return runs;
    }
    std::lock_guard lock(directoryRunsMutex);
    auto it = directoryRuns.find(cluster);
    return it == directoryRuns.end() ? std::vector<DataRun>{} : it->second;
}

std::vector<ExFATDataRecovery::Entry> ExFATDataRecovery::NameEntries(const EntrySet& set)
{
    std::vector<Entry> names;
    for (const auto& e : set.rest)
        if (IsNameEntry(e))
            names.push_back(e);
    return names;
}

std::vector<ExFATDataRecovery::Entry> ExFATDataRecovery::AllEntries(const EntrySet& set)
{
    std::vector<Entry> all{set.file, set.stream};
    all.insert(all.end(), set.rest.begin(), set.rest.end());
    return all;
}

bool ExFATDataRecovery::ProcessSet(const EntrySet& set, uint64_t inode, DirectoryItems& items)
{
    auto table = GetTable();
    const uint8_t* file = set.file.data();
    const uint8_t* stream = set.stream.data();
    const bool deleted = file[0] == 0x05;
    const uint16_t attributes = EntryU16(file + 4);
    const uint8_t flags = stream[1];
    const bool noFatChain = flags & 0x02;
    const uint64_t first = EntryU32(stream + 20);
    const uint64_t length = EntryU64(stream + 24);
    FileManagerSP::FileNode node;
    node.name = Parser::ExFATFileName(NameEntries(set), stream[3]);
    if (node.name.empty() && stream[3] == 0) {
        // No name is 0 characters long: a damaged length, the name entries still read up to their NUL.
        node.name = Parser::ExFATFileName(NameEntries(set), maxNameLength);
        if (!node.name.empty())
            VLOG_INFO("ExFAT set %s states a name of no characters; named by its name entries", node.name.c_str());
    }
    if (set.verify && EntrySetChecksum(AllEntries(set)) != EntryU16(file + 2)) {
        VLOG_INFO("ExFAT set %s after a damaged entry fails its checksum; not listed", node.name.c_str());
        return false;
    }
    node.size = length;
    node.id = static_cast<uint32_t>(first);
    node.parentId = static_cast<uint32_t>(inode);
    node.deletedState = deleted ? 1 : 0;
    node.entryOffset = set.position;
    auto contiguous = [&]() -> std::vector<DataRun> {
        if (!table->IsDataCluster(first) || length == 0)
            return {};
        const uint64_t offset = table->ClusterOffset(first);
        if (offset >= volumeSize)
            return {};
        return {{offset, std::min(length, volumeSize - offset)}};
    };
    // A folder's first cluster holds entries; an entry whose cluster holds
    // none is a folder with a damaged start (its set's checksum and the entry
    // sets its next cluster holds say so), a file with a damaged attribute, or nothing.
    // Attributes no checksum vouches for may be the damage's: never walked as a folder.
    bool folder = (attributes & 0x10) != 0 && !set.byName;
    const bool chained = !deleted && flags == 1;
    const bool vouched = EntrySetChecksum(AllEntries(set)) == EntryU16(file + 2);
    if (!deleted) {
        std::lock_guard lock(directoryRunsMutex);
        if (vouched && !set.pastEnd && noFatChain && length != 0 && table->IsDataCluster(first))
            noFatChainStretches[first] = first + (length + table->ClusterSize() - 1) / table->ClusterSize();
        if (vouched)
            vouchedNames[inode].push_back(node.name);
        else if (NameHash(NameEntries(set), stream[3], upcase) != EntryU16(stream + 4))
            doubtedNames.insert(KeyOf(node));
    }
    std::vector<DataRun> runs;
    if (folder)
        runs = chained ? FolderChainRuns(first, length) : contiguous();
    if (folder && !deleted && !IsFolderAt(first)) {
        if (const uint64_t damaged = vouched ? DamagedFolderStart(first, runs) : 0; damaged != 0) {
            VLOG_INFO("ExFAT folder %s at cluster %llu: its first %llu bytes hold no entries; read from there on",
                      node.name.c_str(), static_cast<unsigned long long>(first),
                      static_cast<unsigned long long>(damaged));
            std::lock_guard lock(directoryRunsMutex);
            damagedStarts[first] = damaged;
        } else {
            folder = false;
            // Its attribute or its first cluster is the damage's: in the latter, its files lie where no walk goes.
            folderUnread = folderUnread || (!deleted && !readingOrphans);
            VLOG_INFO("ExFAT entry %s names cluster %llu as a folder, which holds none%s", node.name.c_str(),
                      static_cast<unsigned long long>(first), length == 0 ? "; not listed" : "; read as a file");
            if (length == 0)
                return false;
        }
    }
    if (folder) {
        // Its length is its only bound: one its set's checksum does not vouch for may be cut.
        if (!chained && !deleted && !vouched) {
            std::lock_guard lock(directoryRunsMutex);
            untrustedEnds.insert(first);
        }
        {
            std::lock_guard lock(directoryRunsMutex);
            directoryRuns[first] = runs;
        }
        node.folderFlag = 1;
        node.runs = std::move(runs);
        items.push_back(std::move(node));
        return true;
    }
    node.time = Timestamp(EntryU32(file + 12), file[23]);
    const uint64_t validLength = EntryU64(stream + 8);
    if (!vouched && validLength != 0 && validLength < node.size) {
        // Either length may be the damage's: only the bytes both give are the file's
        // (a valid length of 0, no byte written, is no bound a file of data leaves),
        // unless the file's own header states the longer one.
        const bool headerStatesIt = OpeningOf(node).StatesSize(node.name, node.size) == true;
        VLOG_INFO("ExFAT set %s fails its checksum and states %llu bytes, %llu of them valid; %s",
                  node.name.c_str(), static_cast<unsigned long long>(node.size),
                  static_cast<unsigned long long>(validLength),
                  headerStatesIt ? "its header states the length too: read to it" : "read to the valid length");
        if (!headerStatesIt)
            node.size = validLength;
    }
    // A set in use in a block no walk reached that starts where a walked
    // entry in use starts (a copy of a folder's sector): the walked entry owns the cluster.
    const bool walkedStart =
        readingOrphans && !deleted && std::find(entryStarts.begin(), entryStarts.end(), first) != entryStarts.end();
    try {
        if (walkedStart) {
            VLOG_INFO("ExFAT set %s found outside the folders starts at cluster %llu, a walked entry's; no data",
                      node.name.c_str(), static_cast<unsigned long long>(first));
            node.dataState = DataNone;
        } else if (!vouched && OpeningOf(node).MatchesName() == false) {
            // Its first cluster may be the damage's: one that does not open as its type always does is not its start.
            VLOG_INFO("ExFAT set %s fails its checksum and its cluster %llu does not open as its name says; no data",
                      node.name.c_str(), static_cast<unsigned long long>(first));
            node.dataState = DataNone;
        } else if (noFatChain)
            // A second length field no checksum vouches for bears nothing out.
            ContiguousFileRuns(node, vouched ? validLength : 0);
        else
            UpdateFileNodeDataInfo(node);
    } catch (const std::exception& e) {
        if (dynamic_cast<const Exceptions::DiskException*>(&e))
            throw;
        VLOG_INFO("ExFAT UpdateFileNodeDataInfo Exception: %s\n", e.what());
        return false;
    }
    // A set whose checksum fails had some byte changed: its length, first
    // cluster or flags may be the damage's, so its data is at best guessed.
    // So is one past its folder's end marker, which may be stale: it takes
    // only what no set in use claims.
    if ((set.byName || !vouched || set.pastEnd) && (node.dataState == DataWhole || node.dataState == DataGuessed)) {
        if (set.pastEnd && vouched)
            VLOG_INFO("ExFAT set %s lies past its folder's end marker; its data guessed at most", node.name.c_str());
        node.dataState = DataGuessed;
        unvouchedChains.insert(KeyOf(node));
        borneOutChains.erase(KeyOf(node)); // its length may be the damage's
    }
    if (node.size > volumeSize) {
        VLOG_INFO("ExFAT entry %s claims %llu bytes, more than the volume holds; not listed", node.name.c_str(),
                  static_cast<unsigned long long>(node.size));
        return false;
    }
    if (node.name.empty()) {
        // A file no name lists holds no clusters: they are left to the carving.
        VLOG_INFO("ExFAT set at %llu has no name; not listed", static_cast<unsigned long long>(set.position));
        return false;
    }
    if (rootStartLost && !deleted)
        CutAtRootStart(node);
    ClaimRuns(node);
    items.push_back(std::move(node));
    return true;
}

bool ExFATDataRecovery::IsOwnRootStart(const uint8_t* block, uint64_t length)
{
    if (!IsExFATDirectoryStart(block, length))
        return false;
    const auto tables = FindRootTables(block, length);
    auto table = GetTable();
    if (!tables.upcase || !table->IsDataCluster(tables.upcase->cluster) || tables.upcase->length == 0 ||
        tables.upcase->length > 2 * 65536)
        return false;
    const uint64_t at = table->ClusterOffset(tables.upcase->cluster);
    if (at + tables.upcase->length > volumeSize)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(tables.upcase->length), 0);
    GetReader()->Read(at, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return UpcaseTableChecksum(bytes.data(), bytes.size()) == tables.upcaseChecksum;
}

std::optional<uint64_t> ExFATDataRecovery::RootStartIn(const std::vector<DataRun>& runs)
{
    constexpr uint64_t block = 512;
    constexpr uint64_t piece = 1024 * 1024;
    std::vector<uint8_t> bytes;
    for (const auto& run : runs) {
        for (uint64_t at = 0; at + block <= run.length; at += piece) {
            const uint64_t n = std::min(piece, run.length - at) / block * block;
            if (run.offset + at + n > volumeSize)
                return std::nullopt;
            bytes.assign(static_cast<size_t>(n), 0);
            GetReader()->Read(run.offset + at, bytes.data(), static_cast<uint32_t>(n));
            for (uint64_t k = 0; k < n; k += block)
                if (IsOwnRootStart(bytes.data() + k, block))
                    return run.offset + at + k;
        }
    }
    return std::nullopt;
}

void ExFATDataRecovery::CutAtRootStart(FileManagerSP::FileNode& node)
{
    const auto start = RootStartIn(node.runs);
    if (!start)
        return;
    // Claimed, the block also cuts a stretch resolved later at that cluster.
    AddVolumeExtent(*start, 512);
    CutRunsBefore(node, *start);
    VLOG_INFO("ExFAT file %s holds the root's first entries at %llu; cut before them", node.name.c_str(),
              static_cast<unsigned long long>(*start));
    if (node.dataState != DataGuessed)
        node.dataState = node.runs.empty() ? DataNone : DataCut;
}

void ExFATDataRecovery::ContiguousFileRuns(FileManagerSP::FileNode& node, uint64_t validLength)
{
    node.runs.clear();
    node.dataState = DataWhole;
    if (node.size == 0 || StartsNowhere(node))
        return;
    auto opening = OpeningOf(node);
    if (node.deletedState != 0 && !node.entryInUse && KnowsAllocation() && TakenByAnother(node, opening))
        return;
    node.runs = ContiguousRuns(node.id, node.size);
    // A folder no walk reached may lie on a reformatted volume whose bitmap and FAT are not its own.
    // A stretch waits for every entry, whichever the walk met first: where it
    // runs into another entry's own first cluster it is cut there, and one of
    // a single cluster may start inside another's stretch (a hit first cluster).
    if (node.deletedState == 0 && !readingOrphans) {
        node.dataState = DataGuessed;
        contiguousFiles.insert(KeyOf(node));
        // Its valid length, or its own header, bears its length out: a start inside it is the damage's.
        if (validLength == node.size || opening.StatesSize(node.name, node.size) == true)
            lengthVouched.insert(KeyOf(node));
    } else if (!node.runs.empty() && node.runs.front().length < node.size) {
        VLOG_INFO("ExFAT file %s passes the volume's end; cut", node.name.c_str());
        node.dataState = DataCut;
    }
}

std::vector<DataRun> ExFATDataRecovery::FolderChainRuns(uint64_t first, uint64_t length)
{
    auto table = GetTable();
    auto runs = CutRuns(table->GetClusterRuns(first), length);
    uint64_t total = 0;
    for (const auto& r : runs)
        total += r.length;
    if (total < length && !runs.empty()) {
        // exFAT gives a folder its clusters one after the other: where the
        // chain is cut it goes on there, while they read as its entries.
        VLOG_INFO("ExFAT folder at cluster %llu: its chain holds %llu of %llu bytes; read on after it",
                  static_cast<unsigned long long>(first), static_cast<unsigned long long>(total),
                  static_cast<unsigned long long>(length));
        const uint64_t after = runs.back().offset + runs.back().length;
        if (after < volumeSize)
            runs.push_back({after, std::min(length - total, volumeSize - after)});
    }
    return runs;
}

bool ExFATDataRecovery::IsFolderAt(uint64_t cluster)
{
    auto table = GetTable();
    if (!table->IsDataCluster(cluster))
        return false;
    const uint64_t offset = table->ClusterOffset(cluster);
    const uint64_t length = std::min<uint64_t>(table->ClusterSize(), 4096);
    if (offset + length > volumeSize)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length), 0);
    GetReader()->Read(offset, bytes.data(), static_cast<uint32_t>(length));
    const auto count = CountExFATEntries(bytes.data(), length);
    return count.Holds() && (count.good > 0 || count.ended);
}

uint64_t ExFATDataRecovery::DamagedFolderStart(uint64_t first, const std::vector<DataRun>& runs)
{
    auto table = GetTable();
    const uint64_t cs = table->ClusterSize();
    if (runs.empty() || runs[0].length < cs || (runs[0].length < 2 * cs && (runs.size() < 2 || runs[1].length < cs)))
        return 0;
    const uint64_t start = runs[0].offset;
    const uint64_t next = runs[0].length >= 2 * cs ? start + cs : runs[1].offset;
    if (start != table->ClusterOffset(first) || next + cs > volumeSize)
        return 0;
    for (const uint64_t at : {start, next})
        if (table->ClusterOffset(table->ClusterOfPosition(at)) != at ||
            (KnowsAllocation() && !IsClusterInUse(table->ClusterOfPosition(at))) || IsClaimed(at, cs))
            return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(cs), 0);
    GetReader()->Read(next, bytes.data(), static_cast<uint32_t>(cs));
    if (const auto count = CountExFATEntries(bytes.data(), cs); count.sets == 0 || !count.Holds())
        return 0;
    // Its blocks up to the first that reads as entries are the damage's.
    GetReader()->Read(start, bytes.data(), static_cast<uint32_t>(cs));
    uint64_t damaged = 0;
    for (; damaged < cs; damaged += 512) {
        const auto count = CountExFATEntries(bytes.data() + damaged, std::min<uint64_t>(512, cs - damaged));
        if (count.Holds() && (count.good > 0 || count.ended))
            break;
    }
    return damaged;
}

uint64_t ExFATDataRecovery::UnreadableStart(uint64_t id)
{
    std::lock_guard lock(directoryRunsMutex);
    const auto it = damagedStarts.find(id);
    return it == damagedStarts.end() ? 0 : it->second;
}

void ExFATDataRecovery::NameApart()
{
    std::map<uint64_t, std::vector<std::string>> given; // by folder: the names given so far
    for (auto& held : heldFiles) {
        if (!NameOutweighed(held))
            continue;
        std::vector<std::string> taken = given[held.parentId];
        {
            std::lock_guard lock(directoryRunsMutex);
            const auto& siblings = vouchedNames[held.parentId];
            taken.insert(taken.end(), siblings.begin(), siblings.end());
        }
        const size_t dot = held.name.rfind('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? held.name : held.name.substr(0, dot);
        const std::string extension = held.name.substr(stem.size());
        std::string name;
        for (int n = 2; name.empty() || std::any_of(taken.begin(), taken.end(), [&](const std::string& other) {
                            return NamesMatch(other, name);
                        });
             ++n)
            name = stem + " (" + std::to_string(n) + ")" + extension;
        VLOG_INFO("ExFAT set %s: a sibling's set vouches for its name; listed as %s", held.name.c_str(),
                  name.c_str());
        held.name = name;
        given[held.parentId].push_back(name); // a second such sibling takes the next number
    }
}

void ExFATDataRecovery::GatherUnwalkedClaims()
{
    VouchForStaleJoins();
    NameApart();
    if (!folderUnread || !KnowsAllocation())
        return;
    auto table = GetTable();
    const uint64_t cs = table->ClusterSize();
    std::vector<uint8_t> bytes(static_cast<size_t>(cs), 0);
    for (uint64_t c = 2; table->IsDataCluster(c) && table->ClusterOffset(c) + cs <= volumeSize; ++c) {
        if (c % 4096 == 0)
            CheckRunState();
        const uint64_t offset = table->ClusterOffset(c);
        if (!IsClusterInUse(c) || IsClaimed(offset, cs))
            continue;
        const uint64_t probe = std::min<uint64_t>(cs, 512);
        GetReader()->Read(offset, bytes.data(), static_cast<uint32_t>(probe));
        if (const auto count = CountExFATEntries(bytes.data(), probe); count.sets == 0 || !count.Holds())
            continue;
        if (cs > probe)
            GetReader()->Read(offset + probe, bytes.data() + probe, static_cast<uint32_t>(cs - probe));
        for (uint64_t at = 0; at + 64 <= cs; at += 32) {
            Entry file;
            std::memcpy(file.data(), bytes.data() + at, 32);
            const uint8_t* stream = bytes.data() + at + 32;
            if (file[0] != 0x85 || stream[0] != 0xC0 || !StatedSetHolds(bytes.data(), at, cs, file))
                continue;
            const uint64_t first = EntryU32(stream + 20);
            const uint64_t length = EntryU64(stream + 24);
            if (length == 0 || !table->IsDataCluster(first) || table->ClusterOffset(first) >= volumeSize)
                continue;
            const auto runs =
                (stream[1] & 0x02) ? ContiguousRuns(first, length) : CutRuns(table->GetClusterRuns(first), length);
            for (const auto& run : runs)
                AddUnwalkedClaim(run.offset, run.length);
        }
    }
    if (!unwalkedClaims.empty())
        VLOG_INFO("ExFAT: live sets outside every walked folder claim %zu stretches", unwalkedClaims.size());
}

bool ExFATDataRecovery::HoldsEntries(const uint8_t* cluster, uint64_t length, bool* ended)
{
    const auto count = CountExFATEntries(cluster, length);
    *ended = count.ended;
    return count.Holds();
}

uint64_t ExFATDataRecovery::NextDirectoryCluster(uint64_t id, uint64_t after)
{
    {
        std::lock_guard lock(directoryRunsMutex);
        if (!untrustedEnds.count(id))
            return 0;
    }
    auto table = GetTable();
    const uint64_t cs = table->ClusterSize();
    if (after < table->DataStart() || after + cs > volumeSize)
        return 0;
    const uint64_t cluster = table->ClusterOfPosition(after);
    if (table->ClusterOffset(cluster) != after || (KnowsAllocation() && !IsClusterInUse(cluster)) ||
        IsClaimed(after, cs))
        return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(cs), 0);
    GetReader()->Read(after, bytes.data(), static_cast<uint32_t>(cs));
    const auto count = CountExFATEntries(bytes.data(), cs);
    if (count.sets == 0 || !count.Holds())
        return 0;
    VLOG_INFO("ExFAT folder at cluster %llu goes on at cluster %llu, past the end its entry gives",
              static_cast<unsigned long long>(id), static_cast<unsigned long long>(cluster));
    return after;
}

bool ExFATDataRecovery::StepsOverCluster(uint64_t id, uint64_t offset)
{
    {
        std::lock_guard lock(directoryRunsMutex);
        if (untrustedEnds.count(id))
            return false;
    }
    auto table = GetTable();
    const uint64_t cs = table->ClusterSize();
    // The cluster after it in the folder's runs: the next of its run, or the first of the next run.
    const auto runs = GetDirectoryRuns(id);
    auto run = std::find_if(runs.begin(), runs.end(),
                            [&](const DataRun& r) { return offset >= r.offset && offset + cs <= r.offset + r.length; });
    if (run == runs.end())
        return false;
    const bool inRun = offset + 2 * cs <= run->offset + run->length;
    if (!inRun && ++run == runs.end())
        return false;
    const uint64_t next = inRun ? offset + cs : run->offset;
    if (next + cs > volumeSize || (!inRun && run->length < cs))
        return false;
    for (const uint64_t at : {offset, next})
        if (table->ClusterOffset(table->ClusterOfPosition(at)) != at ||
            (KnowsAllocation() && !IsClusterInUse(table->ClusterOfPosition(at))) || IsClaimed(at, cs))
            return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(cs), 0);
    GetReader()->Read(next, bytes.data(), static_cast<uint32_t>(cs));
    const auto count = CountExFATEntries(bytes.data(), cs);
    return count.sets != 0 && count.Holds();
}

void ExFATDataRecovery::ProcessTail(const EntrySet& tail, uint64_t offset, uint64_t inode, DirectoryItems& items)
{
    // Where the folder's runs go on after a byte: the next run's start where one ends there.
    const auto runs = GetDirectoryRuns(inode);
    const auto nextPlace = [&](uint64_t end) {
        for (size_t k = 0; k + 1 < runs.size(); ++k)
            if (runs[k].offset + runs[k].length == end)
                return runs[k + 1].offset;
        return end;
    };
    // The name its length asks for fills its name entries to the last unit: a set whose hash failed still
    // holds together by its shape (a name character hit).
    const auto nameFits = [this](const EntrySet& joined) {
        const size_t nameLength = joined.stream[3];
        return nameLength != 0 && joined.names == (nameLength + 14) / 15 &&
               NameUnits(NameEntries(joined), nameLength) == nameLength;
    };
    if (tail.hasStream && tail.names > 0) {
        const auto joinedWith = [&tail](const EntrySet& head) {
            EntrySet joined = head;
            joined.stream = tail.stream;
            joined.hasStream = true;
            joined.rest = tail.rest;
            joined.names = tail.names;
            joined.benign = tail.benign;
            return joined;
        };
        for (auto it = saved.begin(); it != saved.end(); ++it) {
            EntrySet joined = joinedWith(*it);
            if (EntrySetChecksum(AllEntries(joined)) == EntryU16(it->file.data() + 2)) {
                saved.erase(it);
                ProcessSet(joined, inode, items);
                return;
            }
        }
        // The File entry the folder's runs put just before the block, whose
        // count the tail fills and whose name hash holds (a stream field hit)
        // or whose name length the names fill (a name character hit), where
        // the checksum fails: the set is that entry's, its data guessed.
        for (auto it = saved.begin(); it != saved.end(); ++it) {
            if (it->hasStream || !it->rest.empty() || it->position == 0 || nextPlace(it->position + 32) != offset)
                continue;
            EntrySet joined = joinedWith(*it);
            if (joined.file[1] != 1 + tail.names + tail.benign ||
                (NameHash(NameEntries(joined), joined.stream[3], upcase) != EntryU16(joined.stream.data() + 4) &&
                 !nameFits(joined)))
                continue;
            saved.erase(it);
            joined.byName = true;
            ProcessSet(joined, inode, items);
            return;
        }
        if (tail.verify)
            return; // a repaired entry without its File entry's checksum to vouch for it
        // Its File entry was never met: a deleted file without a time.
        EntrySet orphan = tail;
        orphan.file = Entry{};
        orphan.file[0] = 0x05;
        orphan.file[1] = static_cast<uint8_t>(1 + tail.names + tail.benign);
        orphan.hasFile = true;
        ProcessSet(orphan, inode, items);
        if (!items.empty() && items.back().folderFlag == 0)
            items.back().time = 0;
        return;
    }
    if (tail.hasStream || tail.names == 0)
        return;
    std::optional<EntrySet> remembered;
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (!it->hasStream)
            continue;
        EntrySet joined = *it;
        joined.rest.insert(joined.rest.end(), tail.rest.begin(), tail.rest.end());
        joined.names += tail.names;
        joined.benign += tail.benign;
        if (NameHash(NameEntries(joined), joined.stream[3], upcase) != EntryU16(joined.stream.data() + 4))
            continue;
        if (EntrySetChecksum(AllEntries(joined)) == EntryU16(joined.file.data() + 2)) {
            saved.erase(it);
            ProcessSet(joined, inode, items);
            return;
        }
        remembered = std::move(joined);
    }
    if (remembered) {
        ProcessSet(*remembered, inode, items);
        return;
    }
    // The File and stream entries the folder's runs put just before the
    // block, whose count the tail fills and whose name length its names hold
    // to the last unit, where neither name hash nor checksum holds (the hash
    // or a name character hit): the set is theirs, its data guessed.
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (!it->hasStream || it->position == 0 || nextPlace(it->position + 32 * (2 + it->rest.size())) != offset)
            continue;
        EntrySet joined = *it;
        joined.rest.insert(joined.rest.end(), tail.rest.begin(), tail.rest.end());
        joined.names += tail.names;
        joined.benign += tail.benign;
        if (joined.file[1] != 1 + joined.names + joined.benign || !nameFits(joined))
            continue;
        saved.erase(it);
        joined.byName = true;
        ProcessSet(joined, inode, items);
        return;
    }
}

void ExFATDataRecovery::ProcessFATDataItem(DirectoryItems& items, uint64_t offset, const uint8_t* block,
                                           uint64_t length, uint64_t inode)
{
    std::vector<EntrySet> complete;
    std::vector<EntrySet> partial;
    EntrySet open;
    unsigned owed = 0; // secondaries of the open File entry
    bool ignoring = false;
    bool afterDamage = false; // sets after a damaged entry are listed only when their checksum holds
    auto emit = [&](EntrySet& set) {
        if (set.hasFile && set.hasStream && 1 + set.names + set.benign == owed)
            complete.push_back(std::move(set));
        else if (set.hasFile || set.names > 0)
            partial.push_back(std::move(set));
        set = EntrySet{};
    };
    for (uint64_t at = 0; at + 32 <= length; at += 32) {
        const uint8_t* e = block + at;
        uint8_t type = e[0];
        Entry entry;
        std::memcpy(entry.data(), e, 32);
        bool repaired = false;
        if (type == 0x00) {
            // The end of the directory, unless entries follow: then a damaged
            // type, which the open set's checksum may give back.
            if (RestIsZero(block, at, length))
                break;
            const uint8_t next = at + 64 <= length ? block[at + 32] : 0;
            const bool live = !open.hasFile || open.file[0] == 0x85;
            if (!ignoring && open.hasFile && !open.hasStream)
                type = live ? 0xC0 : 0x40;
            else if (!ignoring && open.hasFile && open.hasStream && 1 + open.names + open.benign < owed)
                type = live ? 0xC1 : 0x41;
            else if ((next | 0x80) == 0xC0)
                type = next == 0xC0 ? 0x85 : 0x05;
            if (type == 0x00) {
                afterDamage = true;
                continue;
            }
            entry[0] = type;
            repaired = true;
        }
        switch (type | 0x80) {
        case 0x85: {
            if (open.names > 0 || open.hasFile)
                emit(open);
            if (const unsigned count = SecondariesByChecksum(block, at, length, entry); count != entry[1]) {
                VLOG_INFO("ExFAT set at %llu states %u secondaries; its checksum holds with the %u that follow",
                          static_cast<unsigned long long>(offset + at), entry[1], count);
                entry[1] = static_cast<uint8_t>(count);
            }
            // A count and a checksum both hit: the name its stream's hash vouches for still bounds the set.
            bool byName = false;
            if (!StatedSetHolds(block, at, length, entry)) {
                if (const unsigned count = SecondariesByName(block, at, length, entry, upcase);
                    count != 0 && count != entry[1]) {
                    VLOG_INFO("ExFAT set at %llu states %u secondaries and fails its checksum; its name's %u hold "
                              "its name hash",
                              static_cast<unsigned long long>(offset + at), entry[1], count);
                    entry[1] = static_cast<uint8_t>(count);
                    byName = true;
                }
            }
            ignoring = entry[1] < 2 || entry[1] > 18; // no set has fewer or more secondaries
            if (!ignoring) {
                open.file = entry;
                open.position = offset + at;
                open.hasFile = true;
                open.verify = repaired || afterDamage;
                open.pastEnd = afterDamage;
                open.byName = byName;
                owed = entry[1];
            }
            continue;
        }
        case 0xC0:
            if (ignoring)
                continue;
            // A tail (its File entry in an earlier block) ends where a stream starts the next set.
            if (!open.hasFile && open.hasStream && open.names > 0)
                emit(open);
            open.stream = entry;
            open.hasStream = true;
            open.verify = open.verify || repaired || afterDamage;
            open.rest.clear();
            open.names = 0;
            open.benign = 0;
            break;
        case 0xC1:
            if (ignoring)
                continue;
            open.rest.push_back(entry);
            open.verify = open.verify || repaired || afterDamage;
            ++open.names;
            break;
        case 0x81:
        case 0x82:
        case 0x83:
            continue;
        default:
            if (IsBenignSecondary(type | 0x80)) {
                // Vendor data of the open set counts toward its secondaries.
                if (!ignoring && open.hasFile && open.hasStream) {
                    open.rest.push_back(entry);
                    ++open.benign;
                }
            } else {
                ignoring = true; // a benign primary and its secondaries are no part of a file
            }
            continue;
        }
        if (open.hasFile && open.hasStream && 1 + open.names + open.benign == owed)
            emit(open);
    }
    if (open.hasFile || open.names > 0)
        emit(open);
    for (const auto& set : complete)
        ProcessSet(set, inode, items);
    for (auto& set : partial) {
        if (set.hasFile) {
            // Its end lies in a later block.
            set.rest.resize(std::min<size_t>(set.rest.size(), set.file[1]));
            // A raw pass meets many block ends: only the latest parts wait.
            if (saved.size() >= maxSavedSets)
                saved.erase(saved.begin());
            saved.push_back(std::move(set));
        } else {
            ProcessTail(set, offset, inode, items);
        }
    }
}

void ExFATDataRecovery::WalkDirectoryItems(DirectoryItems& items, DirectoryQueue* queue, VisitedSet* visited)
{
    for (const auto& item : items) {
        if (item.folderFlag)
            HandleDirectory(item, queue, visited);
        else
            HandleFile(item);
    }
}

void ExFATDataRecovery::FinishScan()
{
    ClearHeldFiles();
    {
        std::lock_guard lock(directoryRunsMutex);
        untrustedEnds.clear();
        damagedStarts.clear();
        vouchedNames.clear();
        doubtedNames.clear();
        noFatChainStretches.clear();
    }
    {
        std::lock_guard lock(linksMutex);
        joinedChains.clear();
    }
    folderUnread = false;
    for (auto& set : saved) {
        set.file.fill(0);
        set.stream.fill(0);
        for (auto& e : set.rest)
            e.fill(0);
    }
    saved.clear();
    nodeStore.ClearPending();
    std::lock_guard lock(nodeStore.idMutex);
    nodeStore.idMap.clear();
}

}
