/*
 * Turns scan listings, from engine records or probe JSON lines, into ListedFile values and checks
 * that no listed file's clusters overlap clusters a live file holds. The JSON form splits lines
 * into the disk volume and each lost volume found inside it, then runs the per-list check on each;
 * a lost volume's held bytes are its deleted, whole, uncarved files, and the disk volume's carves
 * are checked there too. The per-list check gathers held ranges, sorts them by start, and walks
 * each file's runs against them, with SameFile excusing one file seen twice. ExpectTaggedFilesTrue
 * separately compares recovered bytes with the tagged file each entry should be.
 */
#include "support/OneOwner.h"

#include "support/TaggedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>

namespace TestSupport {
namespace {

// A run at this offset is a hole: it has a length but no clusters.
constexpr uint64_t hole = UINT64_MAX;
constexpr size_t maxMessages = 20;

// For example, an NTFS run at 100*4096+0x1A8 = 410024 leaves 424 over 512, so it counts as
// resident and holds nothing.
bool HoldsClusters(const ListedFile& file, const DataRun& run)
{
    if (run.length == 0 || run.offset == hole)
        return false;
    // An NTFS value resident in its file record lies inside the $MFT, off the sector grid.
    return !(file.kind == NtfsFile && run.offset % 512 != 0);
}

bool IsLive(const ListedFile& file)
{
    // Only such files, and peer-listed ones, hold bytes that no other listed file may claim.
    return file.deletedState == 0 && file.lostPartitionFlag == 0 && file.kind != CarvedFile && file.pathState != 2;
}

struct Held {
    uint64_t begin;
    uint64_t end;
    uint64_t start;            // where its file's bytes begin
    const ListedFile* owner;   // null: known live from a peer
    const std::string* path;   // its file's path
};

// One failure naming the first faults and their count.
void ExpectNoFaults(const std::vector<std::string>& faults)
{
    if (faults.empty())
        return;
    std::string text;
    // At most maxMessages lines are shown, but the count covers every fault.
    for (size_t i = 0; i < std::min(faults.size(), maxMessages); ++i)
        text += faults[i] + "\n";
    ADD_FAILURE() << faults.size() << " files over live bytes:\n" << text;
}

// Where a file's bytes begin: its first run holding clusters.
uint64_t StartOf(const std::vector<DataRun>& runs, const ListedFile* file)
{
    // With no file (a peer's runs carry no kind) only zero-length runs and holes are passed over;
    // hole comes back when no run holds clusters.
    for (const auto& run : runs)
        if (run.length != 0 && run.offset != hole && (!file || HoldsClusters(*file, run)))
            return run.offset;
    return hole;
}

// Whether two paths end in one name, ignoring ASCII case.
bool SameLeaf(const std::string& a, const std::string& b)
{
    const auto leaf = [](const std::string& path) {
        // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0, so the
        // whole path is the leaf; Docs\a.bin and docs/A.BIN both give a.bin.
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    return leaf(a) == leaf(b);
}

// Whether the file's run over what h holds is the same file found twice (see OwnershipFaults).
bool SameFile(const ListedFile& file, const Held& h)
{
    // The lostPartitionFlag test keeps a lost-volume entry in the disk volume's list from passing
    // as a live file that shares its kind and node id.
    if (h.owner && h.owner->kind == file.kind && h.owner->nodeId == file.nodeId && IsLive(file) == IsLive(*h.owner) &&
        file.lostPartitionFlag == 0)
        return true; // one NTFS record under two names, or two listings of one live file
    // Past here only a claim starting on the held file's first byte can be the same file: live a
    // at cluster 10 and deleted b at 12 start apart, so b's overlap is a fault.
    if (StartOf(file.runs, &file) != h.start)
        return false;
    // A live file only a peer lists, found by the scan some other way: live,
    // raw under its own name, or carved by its content.
    if (!h.owner)
        return IsLive(file) || file.kind == CarvedFile || SameLeaf(file.path, *h.path);
    // Against a listed live owner only a carve may share the start, and only where the owner is
    // not listed whole.
    return file.kind == CarvedFile && h.owner->dataState != DataWhole;
}

}

ListedFile Listed(const DataRecoveryInfo& record)
{
    ListedFile file;
    // A null path gives an empty string; the length bounds the copy, so no terminator is needed.
    file.path = record.path ? std::string(record.path, record.pathLength) : std::string();
    // Runs are copied only when both the pointer and the count are set.
    if (record.runs && record.runCount)
        file.runs.assign(record.runs, record.runs + record.runCount);
    file.size = record.fileSize;
    file.kind = record.kind;
    file.nodeId = record.nodeId;
    file.deletedState = record.deletedState;
    file.pathState = record.pathState;
    file.dataState = record.dataState;
    file.lostPartitionFlag = record.lostPartitionFlag;
    return file;
}

ListedFile Listed(const nlohmann::json& line)
{
    ListedFile file;
    // Absent numeric keys read as 0.
    const auto number = [&](const char* key) { return line.contains(key) ? line[key].get<uint64_t>() : 0; };
    file.path = line.value("path", std::string());
    for (const auto& run : line["runs"])
        file.runs.push_back({run[0].get<uint64_t>(), run[1].get<uint64_t>()});
    file.size = number("fileSize");
    // The kind string is matched against each kind name from NtfsFile to CarvedFile; an unknown
    // name leaves kind at 0.
    for (uint32_t kind = NtfsFile; kind <= CarvedFile; ++kind)
        if (line["kind"] == DataRecoveryInfoKindName(kind))
            file.kind = kind;
    file.nodeId = static_cast<uint32_t>(number("nodeId"));
    file.deletedState = static_cast<uint8_t>(number("deletedState"));
    file.pathState = static_cast<uint8_t>(number("pathState"));
    file.dataState = static_cast<uint8_t>(number("dataState"));
    file.lostPartitionFlag = static_cast<uint8_t>(number("lostPartitionFlag"));
    return file;
}

std::vector<std::string> OwnershipFaults(const std::vector<nlohmann::json>& probeLines,
                                         const std::vector<KnownLiveFile>& knownLive)
{
    // Each scanned volume, and each lost volume inside one with its own live files.
    using Key = std::tuple<int, int, int>;
    // The key is disk, volume and lost volume number, with 0 as the third for the disk volume
    // itself.
    std::map<Key, std::vector<ListedFile>> byVolume;
    std::map<Key, std::vector<ListedFile>> carves;
    // A found volume lists every file deleted: its files listed whole are what it holds.
    std::map<Key, std::vector<KnownLiveFile>> lostHeld;
    for (const auto& line : probeLines) {
        if (!line.contains("runs") || !line.contains("kind"))
            continue;
        const int disk = line.value("diskIndex", 0), volume = line.value("volIndex", 0);
        const auto file = Listed(line);
        // Every file, lost ones too, is checked in its disk volume; there a lost-flagged file is
        // never live, so it claims bytes but holds none.
        byVolume[{disk, volume, 0}].push_back(file);
        if (file.kind == CarvedFile && !file.lostPartitionFlag)
            carves[{disk, volume, 0}].push_back(file);
        if (file.lostPartitionFlag) {
            auto own = file;
            own.lostPartitionFlag = 0;
            // The copy with its flag cleared goes into its lost volume's list, where it counts as
            // live when not deleted.
            const Key lost{disk, volume, line.value("lostPartitionNumber", 0)};
            byVolume[lost].push_back(own);
            // Deleted, whole, uncarved files of a found volume stand in as its live files, entered
            // like peer runs, with only their cluster-holding runs.
            if (own.dataState == DataWhole && own.deletedState != 0 && own.kind != CarvedFile) {
                KnownLiveFile held{own.path, {}};
                std::copy_if(own.runs.begin(), own.runs.end(), std::back_inserter(held.runs),
                             [&](const DataRun& run) { return HoldsClusters(own, run); });
                lostHeld[lost].push_back(std::move(held));
            }
        }
    }
    // A carve holds no lost volume's live bytes either.
    for (auto& [volume, files] : byVolume)
        if (std::get<2>(volume) != 0)
            for (const auto& carve : carves[{std::get<0>(volume), std::get<1>(volume), 0}])
                files.push_back(carve);
    std::vector<std::string> faults;
    for (const auto& [volume, files] : byVolume) {
        // Only disk 0 volume 0 is checked against the peer's knownLive; every other key uses
        // lostHeld, which is empty for any disk volume.
        const bool scanned = volume == Key{0, 0, 0};
        const std::string where = "disk " + std::to_string(std::get<0>(volume)) + " volume " +
                                  std::to_string(std::get<1>(volume)) + " lost volume " +
                                  std::to_string(std::get<2>(volume)) + ": ";
        for (const auto& fault : OwnershipFaults(files, scanned ? knownLive : lostHeld[volume]))
            faults.push_back(where + fault);
    }
    return faults;
}

void ExpectOneOwnerPerByte(const std::vector<nlohmann::json>& probeLines, const std::vector<KnownLiveFile>& knownLive)
{
    ExpectNoFaults(OwnershipFaults(probeLines, knownLive));
}

std::vector<std::string> OwnershipFaults(const std::vector<ListedFile>& files, const std::vector<KnownLiveFile>& knownLive)
{
    std::vector<Held> held;
    for (const auto& known : knownLive)
        for (const auto& run : known.runs)
            if (run.length != 0 && run.offset != hole)
                held.push_back({run.offset, run.offset + run.length, StartOf(known.runs, nullptr), nullptr, &known.path});
    for (const auto& file : files)
        if (IsLive(file))
            for (const auto& run : file.runs)
                if (HoldsClusters(file, run))
                    held.push_back({run.offset, run.offset + run.length, StartOf(file.runs, &file), &file, &file.path});
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.begin < b.begin; });
    uint64_t longest = 0;
    for (const auto& h : held)
        longest = std::max(longest, h.end - h.begin);
    std::vector<std::string> faults;
    for (const auto& file : files) {
        for (const auto& run : file.runs) {
            if (!HoldsClusters(file, run))
                continue;
            // No held range is longer than longest, so any range beginning before offset - longest
            // ends before offset; starting there misses no overlap. For example, longest 16384 and
            // a run at 49152 search from 32768.
            const uint64_t from = run.offset > longest ? run.offset - longest : 0;
            auto it = std::lower_bound(held.begin(), held.end(), from,
                                       [](const Held& h, uint64_t at) { return h.begin < at; });
            for (; it != held.end() && it->begin < run.offset + run.length; ++it) {
                // A file never faults against its own runs; each foreign overlap gives one line,
                // so two overlapping live files report each other.
                if (it->end <= run.offset || it->owner == &file || SameFile(file, *it))
                    continue;
                faults.push_back(file.path + " (deleted " + std::to_string(file.deletedState) + ", data state " +
                                 std::to_string(file.dataState) + ", lost " + std::to_string(file.lostPartitionFlag) +
                                 ") has bytes [" + std::to_string(run.offset) + ", " +
                                 std::to_string(run.offset + run.length) + ") where " +
                                 (it->owner ? "" : "the peer's live ") + *it->path + " holds [" +
                                 std::to_string(it->begin) + ", " + std::to_string(it->end) + ")");
            }
        }
    }
    return faults;
}

void ExpectOneOwnerPerByte(const std::vector<ListedFile>& files, const std::vector<KnownLiveFile>& knownLive)
{
    ExpectNoFaults(OwnershipFaults(files, knownLive));
}

void ExpectTaggedFilesTrue(const std::vector<ListedFile>& files,
                           const std::function<std::vector<uint8_t>(const ListedFile&)>& read,
                           const std::function<std::optional<uint32_t>(const ListedFile&)>& idOf)
{
    for (const auto& file : files) {
        if (file.size == 0 || file.dataState == DataNone || file.runs.empty())
            continue;
        const auto bytes = read(file);
        // A carve is never named through idOf; it can be held only to its first block's tag.
        std::optional<uint32_t> id = file.kind == CarvedFile ? std::nullopt : idOf(file);
        if (!id && bytes.size() >= 12 && std::memcmp(bytes.data(), "VTAG", 4) == 0)
            id = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
        // A file with no id from either source is not checked.
        if (!id)
            continue;
        const auto check = CheckTaggedFile(*id, file.size, bytes);
        EXPECT_EQ(check.foreignBlocks, 0u) << file.path << " (data state " << int(file.dataState)
                                           << ") holds blocks of another file or its own out of place";
        // Only a whole listing must match exactly; a cut or guessed one only has to hold no
        // foreign or misplaced blocks.
        if (file.dataState == DataWhole) {
            EXPECT_TRUE(check.exact) << file.path << " is listed whole but is not tagged file " << *id << ": "
                                     << check.ownBlocks << " own, " << check.foreignBlocks << " foreign, "
                                     << check.otherBlocks << " other blocks of " << bytes.size() << " bytes";
        }
    }
}

}
