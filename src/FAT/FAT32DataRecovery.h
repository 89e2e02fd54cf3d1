#pragma once
// The FAT32 engine: directory entries and their long names, deleted entries
// (with the first cluster's high word guessed where the file system cleared
// it), deleted folders, and the extents of live files.
#include "FAT/FAT32Names.h"
#include "FAT/FatCopies.h"
#include "FAT/FATDataRecovery.h"
#include "FAT/FATExplorer.h"
#include "FAT/NeighbourSearch.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace FAT {

class FAT32DataRecovery : public FATDataRecovery {
public:
    FAT32DataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info, DataRecoveryCallback callback);
    // A volume found without a boot sector: its data-area start and cluster size.
    FAT32DataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info, DataRecoveryCallback callback,
                      uint64_t dataStart, uint64_t clusterSize);
    ~FAT32DataRecovery() override;

    int64_t GetRootInode() override;
    int GetFileSystemType() override { return 1; }
    uint32_t GetFileInfoKind() override { return Fat32File; }
    uint32_t GetVolumeSerial() override;
    bool IsDirectoryBlock(uint64_t position, const uint8_t* block, uint64_t length) override;
    // A volume built from a layout looks for its FAT at its first block.
    int ScanBlock(uint64_t offset, const uint8_t* block, size_t length) override;
    // On a volume the raw search found, first the blocks of its folders it did not hand over.
    int AfterScanRaw() override;
    bool IsStructureBlock(const uint8_t* block) override;
    std::shared_ptr<Utils::PartReader> GetReader() override;
    Utils::PartReader* GetRawReader() override;
    std::shared_ptr<FATTable> GetTable() override;
    FATTable* GetTablePtr() override;
    // A folder's chain; where the FAT copies differ on it, the one that ends at its mark.
    std::vector<DataRun> GetDirectoryRuns(uint64_t cluster) override;
    void WalkDirectoryItems(DirectoryItems& items, DirectoryQueue* queue, VisitedSet* visited) override;
    void MarkDirectoryCluster(uint64_t cluster) override;
    void OnScanPassEnd() override;
    void RegisterRoot(uint64_t rootId) override;
    void ProcessFATDataItem(DirectoryItems& items, uint64_t offset, const uint8_t* block, uint64_t length,
                            uint64_t inode) override;
    void FinishScan() override;
    void CheckGeometry() override;
    [[noreturn]] void FailStructures(const std::string& why) override;
    bool HoldsEntries(const uint8_t* cluster, uint64_t length, bool* ended) override;
    // A folder whose chain broke on a cluster both FAT copies mark free (their
    // entries zeroed): that cluster, and those after it while they stay free,
    // go on with it where they read as its entries and begin no other folder.
    uint64_t NextDirectoryCluster(uint64_t id, uint64_t after) override;
    // Only where the folder's chain ends at its mark with both FAT copies
    // agreeing on it, and the cluster it links on to holds entries of its own
    // (no folder's start) that no other chain claims.
    bool StepsOverCluster(uint64_t id, uint64_t offset) override;
    // Only where the folder's chain vouches for the cluster, as above, and
    // its sound entries are no fewer than its damaged ones.
    bool HoldsDamagedEntries(uint64_t id, uint64_t offset, const uint8_t* cluster, uint64_t length) override;
    uint64_t UnreadableStart(uint64_t id) override;
    // Not where its start is damaged, nor where "." or ".." is: the search
    // may pass over that block.
    bool StartTellsItsBlocks(uint64_t id) override;
    // Where the FAT copies differ on a live file's chain, the copy whose chain
    // bears the file out: its mark after the clusters its size needs, none
    // of them another file's or a folder's.
    std::vector<DataRun> LiveChain(const FileManagerSP::FileNode& node, ChainEnd* ending, bool* vouched,
                                   uint64_t* linked) override;
    bool ChainRunsInto(uint64_t cluster) override;
    bool LinkLeadsInto(uint64_t cluster) override;
    // In use where either copy of the FAT says so, but for the clusters of a
    // deleted file's own chain that only the second copy still holds.
    bool IsClusterInUse(uint64_t cluster) override;
    // The second copy's chain from a deleted file's first cluster, where the
    // first copy marks it all free, no link of the second leads into it and
    // it bears the file out: the copy is older than the deletion.
    std::vector<DataRun> OlderOwnChain(const FileManagerSP::FileNode& node) override;

    using Neighbour = FAT::Neighbour;
    // A deleted file whose first cluster's high word is to be guessed.
    struct DeletedEntry {
        bool firstOfBlock = false;
        uint64_t blockCluster = 0;
        FileManagerSP::FileNode node;
    };
    using NeighbourMap = std::map<int64_t, std::vector<Neighbour>>;
    using DeletedMap = std::map<int64_t, std::vector<DeletedEntry>>;

    // Each deleted entry gets the first cluster its live neighbours suggest,
    // with its runs built from there; one node for each cluster that ties
    // on the best score.
    std::vector<FileManagerSP::FileNode> GuessDeletedEntryCluster(DeletedMap& deleted);

    NeighbourMap liveNeighbours;
    DeletedMap deletedEntries;

private:
    // The engine's own short-entry test: the recogniser's, with first clusters inside the data area.
    bool IsPlausibleEntry(const uint8_t* entry, uint32_t now);
    std::vector<DataRun> DeletedFolderRuns(uint64_t cluster);
    // Whether a free cluster may go on with a folder whose chain is lost: free
    // in both copies, no other claim on it, its first block entries that begin
    // no folder of their own.
    bool ContinuesFolder(uint64_t cluster);
    // Whether the 512 bytes at offset read as a folder's later entries.
    bool ContinuesAFolderAt(uint64_t offset);
    // Whether a folder begins at cluster: it opens with "." and "..", one of
    // which may be damaged, or both while "." still names cluster (the folder
    // is then noted in damagedDots, and in selfLinkedDots where its "." names
    // cluster).
    bool IsFolderAt(uint64_t cluster);
    // Where a live folder entry's cluster does not open with "." and "..": the
    // bytes of its damaged start (the 512-byte blocks that read as no entries),
    // 0 where it begins no folder. A folder needs its chain to end at its mark,
    // both FAT copies to agree on it, no other claim on its start, and the
    // cluster after its first (for a folder of one cluster, a later block of
    // it) to read as entries that begin no folder.
    uint64_t DamagedFolderStart(uint64_t cluster);
    // The runs of a file entry; false (logged) when building them failed.
    bool BuildRuns(FileManagerSP::FileNode& node);

    // The raw search hands over the blocks that read as entries throughout:
    // one damaged entry hides a block of a folder, and a folder's files are
    // then neither named nor held. A folder met by its first block ("." names
    // its cluster, or a live entry in its parent does; the FAT marks it in
    // use) is read along its chain here, and its parent (".."; the root by the
    // boot sector) where its start holds; so is one whose "." or ".." is
    // damaged, its "." still naming it, where a live entry names it.
    void ReadFoldersNotHandedOver();
    // The folder's ".." where the cluster begins a live folder whose "." names
    // it (or, "." hit, a live entry in that folder names it), or the root
    // cluster for the root. Where "." or ".." is damaged and "." still names
    // the cluster: the one folder whose live entry names it.
    std::optional<uint64_t> ParentOfFolderAt(uint64_t cluster);
    // A cluster of folder id's chain that both FAT copies agree on, ending at
    // its mark, and no other file claims; *next: the cluster the chain links
    // on to after it (its offset), 0 at its end.
    bool ChainVouchesFor(uint64_t id, uint64_t offset, uint64_t* next);
    // Notes a folder's chain (GetDirectoryRuns) where ParentOfFolderAt holds and none is noted; true then.
    bool NoteFolderChain(uint64_t folder);
    // Reads the blocks of a folder's chain the raw search did not hand over,
    // to its end marker, up to the block at before (the search's place); each
    // block once, a later call going on where the last one stopped.
    void ReadBlocksNotHandedOver(uint64_t folder, const std::vector<DataRun>& runs, uint64_t before);
    // Before the raw search's block at offset: the blocks of its folder the
    // search passed over, in the chain's order, so a long name that runs on
    // from one joins its entry; for a folder's first block, its parent's. The
    // root's chain comes from the boot sector.
    void CatchUpBefore(uint64_t offset, const uint8_t* block, size_t length);

    // A volume known by its layout alone: its FAT is looked for before its
    // first block is read (or the first few that name too few folders and
    // files to judge one by), and taken where they bear it out.
    void FindLostTable(uint64_t offset, const uint8_t* block, size_t length);

    // The second FAT copy of the current table, compared with the first when first asked for.
    FatCopies* Copies();

    std::shared_ptr<FAT32Explorer> explorer;
    std::mutex copiesMutex;
    std::unique_ptr<FatCopies> copies;
    const FATTable* copiesOf = nullptr;
    bool tableToFind = false;
    unsigned tableTries = 0;
    // Long-name entries at the end of a block, whose short entry begins the
    // next block of the same directory: in a raw pass the block after it on
    // the disk, for the raw search the next block of its chain met.
    struct Carried {
        uint64_t inode = 0;
        uint64_t end = 0; // the volume offset just past the block
        std::vector<RawEntry> entries;
    };
    std::vector<RawEntry> TakeCarried(uint64_t offset, uint64_t inode,
                                      const std::function<bool(const std::vector<RawEntry>&)>& joins);
    void Carry(uint64_t end, uint64_t inode, std::vector<RawEntry> entries);
    void ForgetCarried();
    std::vector<Carried> carried;
    std::unordered_set<uint64_t> directoryClusters;
    // Folders whose first cluster is damaged: their entries are read from the next one of their chain.
    std::unordered_map<uint64_t, uint64_t> damagedStarts;
    // Folders whose "." or ".." is damaged: those two slots are not read as entries.
    std::unordered_set<uint64_t> damagedDots;
    // The volume offsets of the blocks the raw search handed over, each with
    // whether its first 512 bytes hold a folder's end marker (unknown where
    // the block was shorter).
    std::unordered_map<uint64_t, std::optional<bool>> handedOver;
    // How far ReadBlocksNotHandedOver got along a folder's chain (by its first
    // cluster): run index and offset in it, and the bytes left of the largest
    // folder. passed: blocks read as no entries and not handed over; where
    // another file claims one later, the chain ran out of the folder there.
    struct ChainWalk {
        size_t run = 0;
        uint64_t at = 0;
        uint64_t budget = 0;
        bool ended = false;
        std::vector<uint64_t> passed;
    };
    std::unordered_map<uint64_t, ChainWalk> chainWalks;
    // ParentOfFolderAt's answers, by cluster.
    std::unordered_map<uint64_t, std::optional<uint64_t>> folderParents;
    // The folders whose live entries name a folder's first cluster, by that cluster.
    std::unordered_map<uint64_t, std::set<uint64_t>> folderEntryParents;
    // The entries of the live files the last walk met, by first cluster (kept
    // for the raw pass after it): an entry the raw pass finds again with one's
    // first cluster and size is a copy of it (the same bytes) or a stale
    // entry whose clusters the live one holds.
    std::unordered_map<uint32_t, std::vector<RawEntry>> liveEntries;
    enum class Twin { None, Same, Stale };
    Twin TwinOfLive(const uint8_t* entry, uint32_t first, uint32_t size) const;
};

}
