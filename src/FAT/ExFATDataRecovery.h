#pragma once
// The exFAT engine: entry sets (live and deleted, also split across blocks,
// a damaged type byte given back by the set's checksum), names checked by
// their hash, the allocation bitmap that tells deleted files' clusters, and
// the volume's own up-case table.
#include "FAT/ExFATNames.h"
#include "FAT/FATDataRecovery.h"
#include "FAT/FATExplorer.h"
#include "FAT/FatCopies.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace FAT {

class ExFATDataRecovery : public FATDataRecovery {
public:
    using Entry = std::array<uint8_t, 32>;
    // The most set beginnings kept waiting for their ends.
    static constexpr size_t maxSavedSets = 4096;
    // The longest name a set holds, in UTF-16 units.
    static constexpr size_t maxNameLength = 255;

    ExFATDataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info, DataRecoveryCallback callback);
    ExFATDataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info, DataRecoveryCallback callback,
                      uint64_t dataStart, uint64_t clusterSize);
    ~ExFATDataRecovery() override;

    int64_t GetRootInode() override;
    int GetFileSystemType() override { return 2; }
    uint32_t GetFileInfoKind() override { return ExFatFile; }
    uint32_t GetVolumeSerial() override;
    bool IsDotName(const std::string&) override { return false; }
    bool NamesMatch(const std::string& a, const std::string& b) override;
    uint64_t MaxDirectoryBytes() override { return 256ull * 1024 * 1024; }
    bool KnowsAllocation() override { return bitmapBits != 0; }
    bool IsClusterInUse(uint64_t cluster) override { return BitmapBit(cluster); }
    uint64_t GetUsedBytes() override;
    std::shared_ptr<Utils::PartReader> GetReader() override;
    Utils::PartReader* GetRawReader() override;
    std::shared_ptr<FATTable> GetTable() override;
    FATTable* GetTablePtr() override;
    // A chain that jumps into a cluster another link of the FAT leads to as
    // well is broken there: guessed on, its claim ending before that cluster.
    // One that fits its size over clusters the bitmap marks in use is held
    // whole until every set is known (VouchForStaleJoins).
    std::vector<DataRun> LiveChain(const FileManagerSP::FileNode& node, ChainEnd* ending, bool* vouched,
                                   uint64_t* linked) override;
    std::vector<DataRun> GetDirectoryRuns(uint64_t cluster) override;
    void WalkDirectoryItems(DirectoryItems& items, DirectoryQueue* queue, VisitedSet* visited) override;
    void ProcessFATDataItem(DirectoryItems& items, uint64_t offset, const uint8_t* block, uint64_t length,
                            uint64_t inode) override;
    void FinishScan() override;
    // A volume built from its root's layout looks for its FAT at its root's first block.
    int ScanBlock(uint64_t offset, const uint8_t* block, size_t length) override;
    void CheckGeometry() override;
    [[noreturn]] void FailStructures(const std::string& why) override;
    bool HoldsEntries(const uint8_t* cluster, uint64_t length, bool* ended) override;
    // Only a folder whose end is in doubt (its chain broke, its entry fails
    // its checksum) goes on past it, into clusters in use that no chain
    // holds and that hold entry sets.
    uint64_t NextDirectoryCluster(uint64_t id, uint64_t after) override;
    // A folder whose runs its entry vouches for (its set's checksum, its
    // chain) steps over one cluster in use that holds no entries, where the
    // next of its runs holds entry sets.
    bool StepsOverCluster(uint64_t id, uint64_t offset) override;
    uint64_t UnreadableStart(uint64_t id) override;
    // Where a live folder entry named a cluster that holds no entries: the
    // live sets in clusters in use that no walk read. First the held chains
    // that jump into a join are weighed (VouchForStaleJoins), and the held
    // files a sibling's name outweighs are named apart (NameApart).
    void GatherUnwalkedClaims() override;
    // A set failing its checksum and name hash whose name a sibling's set
    // vouches for (a hit name character): not listed, where NameApart did not
    // name it apart (a scan of part of the volume).
    bool NameOutweighed(const FileManagerSP::FileNode& node) override;

    // Where the up-case table came from: "volume", "file" or "built-in".
    const std::string& UpcaseSource() const { return upcaseSource; }
    const std::vector<uint16_t>& UpcaseTable() const { return upcase; }

    // The entries of one set as a block holds them.
    struct EntrySet {
        Entry file{};
        Entry stream{};
        std::vector<Entry> rest; // name entries and benign secondaries, as met
        bool hasFile = false;
        bool hasStream = false;
        size_t names = 0;
        size_t benign = 0;
        bool verify = false; // a repaired entry, or met after a damaged one: listed only when its checksum holds
        bool byName = false; // its count and checksum failed, its name hash bounds it: its data guessed
        bool pastEnd = false; // past its folder's end marker: a stale copy, never a claim over one in use
        uint64_t position = 0; // the File entry's place on the volume (0 unknown)
    };
    // Where the root's entry puts the allocation bitmap or the up-case table.
    struct TablePlace {
        uint64_t cluster = 0;
        uint64_t length = 0;
    };
    struct RootTables {
        std::optional<TablePlace> bitmap;
        std::optional<TablePlace> upcase;
        uint32_t upcaseChecksum = 0;
    };

private:
    void LoadRootSpecials();
    // The root's chain; its first cluster alone (end untrusted) where its FAT entry reads free.
    std::vector<DataRun> RootRuns(ChainEnd& end);
    void LoadUpcase(uint64_t cluster, uint64_t length, uint32_t checksum);
    // Taken only where it marks itself, the root and the up-case table in use.
    void LoadBitmap(const TablePlace& place, const std::optional<TablePlace>& upcaseTable);
    bool BitmapBit(uint64_t cluster) const;
    // Whether the cluster begins with directory entries (or only zeros).
    bool IsFolderAt(uint64_t cluster);
    // A folder's runs by its chain, cut to its length; where the chain is cut
    // short, the clusters after it up to its length (read while they hold entries).
    std::vector<DataRun> FolderChainRuns(uint64_t first, uint64_t length);
    // The bytes at the start of a folder's first cluster (the folder's runs)
    // that hold no entries, where the cluster after it holds entry sets; 0
    // where it is no folder's to keep (free, another's, or nothing follows).
    uint64_t DamagedFolderStart(uint64_t first, const std::vector<DataRun>& runs);
    // The runs of a file its entry says is contiguous (no FAT chain). A live
    // one is held until every chain is known.
    void ContiguousFileRuns(FileManagerSP::FileNode& node, uint64_t validLength);
    // Once every set is known, a held chain that fits its size and jumps into
    // clusters other links lead to as well is the table's word where each
    // other link is stale: from a cluster the bitmap marks free, from inside
    // a live stream without a FAT chain (whose entries Windows leaves as they
    // were), or from a held chain that does not fit its size, which is then
    // cut before the cluster.
    void VouchForStaleJoins();
    // A held file NameOutweighed would drop keeps its own clusters, guessed,
    // under its name made distinct: " (2)" (or the next free number) before its extension.
    void NameApart();
    // Whether a chain ends at its mark with the clusters size needs, each one the bitmap marks in use.
    bool FitsOverClustersInUse(const std::vector<DataRun>& runs, ChainEnd ending, uint64_t size);
    bool InNoFatChainStream(uint64_t cluster);
    // Drops a node's runs from the one holding offset on, that one kept up to offset.
    static void CutRunsBefore(FileManagerSP::FileNode& node, uint64_t offset);
    // Whether a block reads as this volume's root start: its label, bitmap and
    // up-case entries, the up-case table where it points giving its checksum.
    bool IsOwnRootStart(const uint8_t* block, uint64_t length);
    // The first block of the runs that is the root's lost start, if any.
    std::optional<uint64_t> RootStartIn(const std::vector<DataRun>& runs);
    // A live file whose runs hold the root's lost start: those bytes are the
    // root's, the file keeps what lies before them, cut.
    void CutAtRootStart(FileManagerSP::FileNode& node);
    // Builds the node of a whole set; false when it is no set.
    bool ProcessSet(const EntrySet& set, uint64_t inode, DirectoryItems& items);
    // A block's first entries, whose File entry an earlier block ended with (offset: the block's).
    void ProcessTail(const EntrySet& tail, uint64_t offset, uint64_t inode, DirectoryItems& items);
    static std::vector<Entry> NameEntries(const EntrySet& set);
    static std::vector<Entry> AllEntries(const EntrySet& set);

    std::shared_ptr<ExFATExplorer> explorer;
    bool tableToFind = false;
    uint64_t rootCluster = 0;
    // The root's first cluster holds none of its own entries (moved, overwritten).
    bool rootStartLost = false;
    std::vector<uint16_t> upcase;
    std::string upcaseSource;
    std::vector<uint8_t> bitmap;
    uint64_t bitmapBits = 0;
    std::mutex directoryRunsMutex;
    std::mutex linksMutex;
    std::unique_ptr<FatCopies> tableLinks; // the FAT's links, for the clusters more than one leads to
    const FATTable* linksOf = nullptr;
    std::map<uint64_t, std::vector<DataRun>> directoryRuns;
    // Live streams without a FAT chain whose set's checksum holds: first cluster -> one past the last.
    std::map<uint64_t, uint64_t> noFatChainStretches;
    // Held chains that fit their size, by entry: each cluster they jump into
    // that other links lead to as well, with the chain's own cluster before it.
    std::map<HeldKey, std::vector<std::pair<uint64_t, uint64_t>>> joinedChains;
    std::set<uint64_t> untrustedEnds; // folders that may go on past their runs
    std::map<uint64_t, uint64_t> damagedStarts; // folders' first bytes that hold no entries
    bool folderUnread = false; // a live folder entry the walk read as a file
    // Live sets by folder: the names their checksum vouches for, and those whose checksum and name hash both fail.
    std::map<uint64_t, std::vector<std::string>> vouchedNames;
    std::set<HeldKey> doubtedNames;
    std::vector<EntrySet> saved; // sets whose end lies in a later block
};

// The up-case table file installed beside the library, "" when not found.
std::string InstalledUpcaseTablePath();

}
