#pragma once
// The scan passes both FAT engines share: the directory walk from a start
// cluster, the start at a path, the raw pass over the data area, the block
// hook of the raw volume search and the pass after it. What a directory block
// holds and how its entries become nodes is the subclasses' part.
#include "EngineBase/DataRecoveryEntity.h"
#include "EngineBase/FileOpening.h"
#include "DataRecovery/FileNode.h"
#include "FAT/FATTable.h"
#include "FAT/RecycleBinPairing.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace FAT {

using DirectoryItems = std::vector<FileManagerSP::FileNode>;
using DirectoryQueue = std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>>;
using VisitedSet = std::unordered_set<uint64_t>;

class FATDataRecovery : public DataRecoveryEntity {
public:
    // The most bytes of one directory read in one piece.
    static constexpr uint64_t directoryPiece = 1024 * 1024;

    FATDataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info, DataRecoveryCallback callback);
    ~FATDataRecovery() override;

    using DataRecoveryEntity::Start;
    int Start() override;
    int Start(const std::string& path) override;
    int ScanStructure(int64_t inode) override;
    int ScanBlock(uint64_t offset, const uint8_t* block, size_t length) override;
    int ScanRaw() override;
    int AfterScanRaw() override;
    bool GetClusterState(uint64_t position, uint64_t* length) override;
    bool MarksInUse(uint64_t position) override;
    uint32_t GetRawBlockSize() override { return 512; }
    uint64_t GetDataAreaOffset() override;
    uint64_t GetDataAreaEnd() override;
    uint64_t GetDataStartOffset() override;
    uint64_t GetVolumeOffset() override;
    uint64_t GetUsedBytes() override;
    // The chain from the first run's cluster, for a file whose record
    // carried only its first runs.
    std::vector<DataRun> FullRunList(const DataRecoveryInfo& file) override;
    // Runs go to the caller relative to the volume its container reads.
    void ReportFileNode(const FileManagerSP::FileNode& node, const std::string& path, int kind) override;
    // Fails where no file was listed while the allocation marks a data
    // cluster in use that no folder read and no structure accounts for.
    void CheckFilesFound() override;

    // Hooks of the two engines.
    virtual std::shared_ptr<FATTable> GetTable() = 0;
    virtual FATTable* GetTablePtr() = 0;
    // The runs of a directory, at most MaxDirectoryBytes in all.
    virtual std::vector<DataRun> GetDirectoryRuns(uint64_t cluster) = 0;
    // Enters the start folder as the root node ".\" (its own parent).
    virtual void RegisterRoot(uint64_t rootId);
    virtual void OnDirectoryRun(uint64_t offset) {}
    // The part of a piece read for directory id that holds its entries: a
    // cluster after its first that holds none, or that another file's chain
    // claims, ends it (the chain ran into other data); *ended: its last
    // cluster holds the directory's end marker.
    uint64_t DirectoryEntriesIn(uint64_t id, uint64_t offset, const uint8_t* piece, uint64_t length, bool* ended);
    // Whether one cluster of a directory reads as its entries; *ended: it holds its end marker.
    virtual bool HoldsEntries(const uint8_t* cluster, uint64_t length, bool* ended);
    // A directory whose runs end without its end marker: the offset of the
    // cluster that goes on with it, 0 for none.
    virtual uint64_t NextDirectoryCluster(uint64_t id, uint64_t after) { return 0; }
    // A cluster of directory id's own runs that holds no entries, stepped
    // over where the directory's entries go on after it: damage to it costs
    // only what it held.
    virtual bool StepsOverCluster(uint64_t id, uint64_t offset) { return false; }
    // A cluster of directory id's own chain that does not read as its entries
    // but still holds some (a hit entry, stray bits past its end): read, so
    // the damage costs only the entries it hit.
    virtual bool HoldsDamagedEntries(uint64_t id, uint64_t offset, const uint8_t* cluster, uint64_t length)
    {
        return false;
    }
    // Bytes at the start of directory id that are its own but hold no entries to read (a damaged first cluster).
    virtual uint64_t UnreadableStart(uint64_t id) { return 0; }
    // Whether a live folder's first block, met by the raw search, tells the
    // blocks of its chain whose they are; where it does not, its entry's
    // chain ties them to it.
    virtual bool StartTellsItsBlocks(uint64_t id) { return UnreadableStart(id) == 0; }
    // A file's runs. A live file whose chain ends at its end mark with the
    // clusters its size needs is whole; one whose mark comes before its size
    // is cut to its chain (marked cut); any other (a broken chain, one longer
    // than its size) is held until every chain of the pass is known
    // (ResolveHeldFiles).
    virtual void UpdateFileNodeDataInfo(FileManagerSP::FileNode& node);
    // The chain of a live file from its first cluster, as GetClusterRuns
    // gives it; *vouched false: no copy of the table bears the file out.
    // *linked: the bytes from its start that a copy's links hold with no
    // link of the other copy against them (all of a vouched chain).
    virtual std::vector<DataRun> LiveChain(const FileManagerSP::FileNode& node, ChainEnd* ending, bool* vouched,
                                           uint64_t* linked);
    // Whether the cluster before a cluster links to it: a chain runs on into it (FAT32).
    virtual bool ChainRunsInto(uint64_t) { return false; }
    // Whether a link from any cluster leads to a cluster, borne out by every
    // copy of the table: a healthy table starts no chain there (FAT32).
    virtual bool LinkLeadsInto(uint64_t) { return false; }
    // Whether the volume says which clusters are in use (FAT32: its table;
    // exFAT: its allocation bitmap), and whether one is.
    virtual bool KnowsAllocation();
    virtual bool IsClusterInUse(uint64_t cluster);
    // A deleted file's own chain, where only an older copy of the allocation
    // (FAT32: the second FAT) still marks its clusters in use; empty for none.
    virtual std::vector<DataRun> OlderOwnChain(const FileManagerSP::FileNode&) { return {}; }
    virtual bool IsDotName(const std::string& name);
    virtual void WalkDirectoryItems(DirectoryItems& items, DirectoryQueue* queue, VisitedSet* visited) = 0;
    virtual void MarkDirectoryCluster(uint64_t cluster) {}
    virtual void OnScanPassEnd() {}
    virtual void ProcessFATDataItem(DirectoryItems& items, uint64_t offset, const uint8_t* block, uint64_t length,
                                    uint64_t inode) = 0;
    virtual void ReportPendingNodes();
    // Throws the engine's own exception when no geometry of the volume holds.
    virtual void CheckGeometry() {}
    // Throws the engine's exception: its structures are damaged.
    [[noreturn]] virtual void FailStructures(const std::string& why);
    // Before the held files of a walk of the whole volume are granted: the
    // claims of live entries the walk could not reach (a folder entry hit),
    // which no guess of an entry its set does not vouch for takes.
    virtual void GatherUnwalkedClaims() {}
    // Whether a held file's name is the damage's: its entry does not vouch
    // for it, and a sibling's entry that does bears it. Such a file is not
    // listed; its clusters are left to the carving.
    virtual bool NameOutweighed(const FileManagerSP::FileNode&) { return false; }
    // Takes the pending files whose paths reach the start folder; they wait
    // for ReportHeldBack.
    void ReportResolvedNodes();
    // Reports the files the walk held back with every file still in the
    // store, weighed as one batch; where the walk covered the whole volume
    // every claim is in, and the allocation alone cuts none.
    void ReportHeldBack(bool claimsComplete);
    // Whether two names of this file system name the same entry.
    virtual bool NamesMatch(const std::string& a, const std::string& b);
    // The most bytes of one directory the walks read (FAT32: 65,536 entries).
    virtual uint64_t MaxDirectoryBytes() { return 2 * 1024 * 1024; }

    // The byte offset of this engine's volume within the volume its
    // container reads: not 0 only for a volume the raw search found.
    uint64_t RunShift() override;

protected:
    // Pause and stop between units of work.
    void CheckRunState();
    // Reads the entries of one directory block no walk reached; raw: the raw
    // volume search's, whose live entries the allocation speaks for.
    void ProcessBlock(uint64_t offset, const uint8_t* block, uint64_t length, uint64_t inode, bool raw);
    // Records runs as the directory chain starting at firstCluster, for ScanBlock to find.
    void NoteChain(uint64_t firstCluster, std::vector<DataRun> runs);
    // Lets the volume's owners read its allocation through MarksInUse.
    void UseAllocation(FATTable& table);
    // A directory item as every walk treats it: queued when new, entered in
    // the node store unless it is a Recycle Bin root; "." "..", "System
    // Volume Information" are neither.
    void HandleDirectory(const FileManagerSP::FileNode& directory, DirectoryQueue* queue, VisitedSet* visited);
    // A file item: through the Recycle Bin pairing, then pending.
    void HandleFile(const FileManagerSP::FileNode& file);
    // Adds a file to the pending nodes unless an equal one is there.
    void AddPendingFile(FileManagerSP::FileNode file);
    // Holds the volume bytes [offset, offset + length) as accounted for (the
    // carving skips them) and held in the volume's owners: a directory's, or
    // a live file's (its chain claims them).
    void AddExtent(uint64_t offset, uint64_t length);
    // Accounts for the first bytes of a guessed live file's runs, those its
    // table's links hold: no carve is given them, yet no chain is cut by them.
    void KeepFromCarving(const std::vector<DataRun>& runs, uint64_t bytes);
    // The same for the volume's own structures, read when the engine is built: they stay accounted for in every scan.
    void AddVolumeExtent(uint64_t offset, uint64_t length);
    // Whether any of [offset, offset + length) is a directory's, a structure's
    // or a live file's chain's, as the volume's owners hold it.
    bool IsClaimed(uint64_t offset, uint64_t length) const;
    // A live file's runs claim their clusters in the volume's owners, unless
    // it is held; they are accounted for unless the file is cut.
    void ClaimRuns(const FileManagerSP::FileNode& file);
    // Bytes a live set outside every walked folder claims (GatherUnwalkedClaims), and whether any of a span is such.
    void AddUnwalkedClaim(uint64_t offset, uint64_t length);
    bool ClaimedUnwalked(uint64_t offset, uint64_t length) const;
    // Whether a file waits for every chain of the pass to be known (on a
    // volume without a FAT: for every live file's first cluster).
    bool IsHeld(const FileManagerSP::FileNode& file);
    // Gives each held file the clusters of its chain no other file claims, up
    // to its size; where the chain broke it goes on over the clusters after
    // its last good one that no chain claims or links, a held one's too
    // (claimsComplete: every live chain of the volume is known), as deleted
    // files do. Logged and marked guessed; one that cannot reach its size is
    // cut.
    void ResolveHeldFiles(bool claimsComplete);
    // Passes on the whole live files whose chains jump, each cut where its
    // chain enters a cluster another live entry starts at: that cluster is
    // the other file's, whose entry says so.
    void ReleaseJumpingChains();
    void ClearHeldFiles() { heldFiles.clear(); }
    // Ends a pass: the Recycle Bin files still waiting for a partner are reported under their own names.
    void ReleaseHeldBackFiles();
    // Whether a folder id is a Recycle Bin folder or directly in one.
    bool IsInRecycleBin(uint32_t parentId);
    bool IsInSystemFolder(uint32_t parentId) const;
    // Forgets what a pass learnt of the volume (extents, the owners' held bytes, chains, held files); the
    // volume's own structures and the Recycle Bin folders stay.
    void ClearPassState();
    // size bytes from first over the clusters not in use.
    std::vector<DataRun> FreeClusterRuns(uint64_t first, uint64_t size);
    // A file of some size whose first cluster locates nothing (0, 1, an end
    // mark, past the data area or the volume): no data. True then.
    bool StartsNowhere(FileManagerSP::FileNode& node);
    // A deleted file whose first cluster the allocation marks, inside
    // another chain or opening as another type: no data (true). chain: the
    // table's chain from its first cluster where the caller walked it already.
    bool TakenByAnother(FileManagerSP::FileNode& node, FileOpening& opening,
                        const std::vector<DataRun>* chain = nullptr);
    // Whether the chain linked from its first cluster has a length that does not fit its size.
    bool StartsAnotherSizedChain(const FileManagerSP::FileNode& node, const std::vector<DataRun>* chain);
    // A deleted file's guess over free clusters, stepping over clusters in
    // use: whether past a step it lands on, or goes on past where it would
    // end in one piece onto, a cluster where a known type opens or that
    // reads all zeros (never written, or wiped).
    bool GuessLandsOnAnotherOpening(const FileManagerSP::FileNode& node);
    // Once every entry is known: the deleted files whose guess stepped over
    // clusters in use and lands (past a step, or where it would end in one
    // piece) on a live entry's first cluster or inside another deleted
    // file's own stretch past its first cluster are cut before the step.
    void CutGuessesLandingOnOtherClaims(std::vector<std::pair<std::string, FileManagerSP::FileNode>>& files);
    // A deleted file's entry, at the first cluster it states.
    void NoteDeletedStart(const FileManagerSP::FileNode& node);
    // The first cluster after first and before end that a deleted entry
    // written no earlier than time states as its start, free and still
    // looking like its own; 0 where there is none.
    uint64_t DeletedOpeningInside(uint64_t first, uint64_t end, int64_t time);
    // Entries in use that start on one cluster: those the cluster's opening
    // outweighs (OutweighedClaims) are given no data. Returns the others of
    // such clusters, each contested by another entry.
    std::vector<FileManagerSP::FileNode*> DecideSharedStarts(std::vector<FileManagerSP::FileNode*> files);
    // The opening of the file's first cluster, read on the first question asked of it.
    FileOpening OpeningOf(const FileManagerSP::FileNode& node);
    // Whether a file's first run opens with the signature its name's type
    // always opens with; true where the name tells nothing.
    bool OpensAsNamed(const FileManagerSP::FileNode& node, FileOpening& opening);
    // Whether its first cluster opens as its type (a deleted file's name telling
    // none: as the type opening there) with a header stating a length other than its size.
    bool OpensAtAnotherStatedSize(const FileManagerSP::FileNode& node, FileOpening& opening);
    // A live file whose first cluster lies inside another chain, which the
    // cluster before it links into (not its own, looping back): that chain
    // keeps the cluster, unless the file's type always opens one way and its
    // first cluster does. Where a link from elsewhere leads there, borne out
    // by every copy of the table, the entry keeps it too where the chain
    // from there fits its size.
    bool StartsInsideChain(const FileManagerSP::FileNode& node, FileOpening& opening);
    // A held file's marks are its entry's: a damaged entry naming another's
    // first cluster shares none of that entry's.
    using HeldKey = std::pair<uint64_t, uint64_t>;
    static HeldKey KeyOf(const FileManagerSP::FileNode& node) { return {node.id, node.entryOffset}; }
    // size bytes from first in one piece, cut at the volume's end.
    std::vector<DataRun> ContiguousRuns(uint64_t first, uint64_t size);
    static std::vector<DataRun> CutRuns(std::vector<DataRun> runs, uint64_t size);
    static uint64_t RunBytes(const std::vector<DataRun>& runs);
    // Whether a live file's chain ends at its mark with the clusters size
    // needs, none of them another file's or a folder's.
    bool ChainBearsOut(const std::vector<DataRun>& runs, ChainEnd ending, uint64_t size);

    // Whether owners reads this volume's allocation (UseAllocation).
    bool allocationUsed = false;
    uint64_t volumeSize = 0;
    // What the carving leaves alone: volume offset -> length. Who holds a
    // cluster is the owners' to answer (IsClaimed), which hold these and the
    // cut live files' chains as well.
    std::map<uint64_t, uint64_t> extents;
    std::map<uint64_t, uint64_t> volumeExtents;
    std::map<uint64_t, std::vector<DataRun>> blockChains;
    std::map<uint64_t, std::pair<uint64_t, uint64_t>> chainRuns; // run offset -> (run end, chain's first cluster)
    RecycleBinPairs recyclePairs;
    std::set<uint64_t> recycleBinFolders;
    std::set<uint64_t> systemFolders; // walked for what their files own, not listed
    std::vector<uint32_t> entryStarts; // the first clusters of the live entries met
    // Deleted entries: first cluster -> the end (exclusive) of the stretch
    // their size spans from it in one piece.
    std::map<uint64_t, uint64_t> deletedStretches;
    // The first clusters deleted entries state, with each entry's time and
    // name, and once asked whether the cluster is free and looks like its
    // own: a guess of a file written no later ends before such a cluster
    // (the next file's start, not its own bytes).
    struct DeletedStart {
        int64_t time = 0;
        std::string name;
        std::optional<bool> opens;
    };
    std::multimap<uint64_t, DeletedStart> deletedStarts;
    std::vector<FileManagerSP::FileNode> jumpingChains;
    std::vector<FileManagerSP::FileNode> heldFiles;
    // Files whose folders are known, reported once every entry in use has
    // claimed its clusters: what a later folder's live file holds is never
    // another's by the order the walk met them.
    std::vector<std::pair<std::string, FileManagerSP::FileNode>> heldReports;
    // On a volume without a FAT: the first clusters of its live files and
    // folders, with the bytes their entries give (0: a folder, or unknown).
    std::map<uint64_t, uint64_t> liveStarts;
    // Entries are read from a directory block no walk from the root reached
    // (a raw pass, the raw search): the allocation may no longer be theirs.
    bool readingOrphans = false;
    // Held files by their entry: those whose chain ended at its mark short
    // of their size, and those whose chain nothing vouches for (no copy of
    // the table bears it out, or it is read on from a free first cluster, or
    // its entry set alone fails its checksum).
    std::set<HeldKey> shortChains;
    std::set<HeldKey> unvouchedChains;
    // Of those whose chain LiveChain gave, the bytes from its start its links hold, uncontradicted.
    std::map<HeldKey, uint64_t> linkedChains;
    // Of the unvouched ones, those whose chain ends at its mark as long as
    // their size: that chain outweighs one that does not fit its own.
    std::set<HeldKey> borneOutChains;
    // Held live files their entry says are contiguous (exFAT), whose stretch
    // may hold clusters not theirs.
    std::set<HeldKey> contiguousFiles;
    // Of those, the ones whose length a second field bears out (exFAT's
    // valid data length, or the file's own header): another entry starting
    // inside such a stretch does not cut it.
    std::set<HeldKey> lengthVouched;
    // Their stretches (first byte, end), gathered before any file is placed:
    // sorted by first byte, each end the furthest of its stretch and those before.
    std::vector<std::pair<uint64_t, uint64_t>> vouchedStretches;
    // Held entries in use whose first cluster another entry in use names too: guessed at most.
    std::set<HeldKey> contestedStarts;
    // Volume offset -> length: what GatherUnwalkedClaims found claimed.
    std::map<uint64_t, uint64_t> unwalkedClaims;
    // A live "System Volume Information" folder was met: its files hold clusters no listed file does.
    bool systemFolderSeen = false;

private:
    // A file on its way to the pending nodes, through the Recycle Bin pairing.
    void PassOn(const FileManagerSP::FileNode& file);
    // The volume bytes held live chains' links hold (offset -> length).
    struct HeldLinks {
        std::map<uint64_t, uint64_t> all;      // no guess takes them
        std::map<uint64_t, uint64_t> borneOut; // those of chains that fit their size
    };
    // Returns the bytes from its runs' start that links of the table hold.
    uint64_t ResolveHeld(FileManagerSP::FileNode& file, bool claimsComplete, const HeldLinks& links);
    void NoteLiveStart(uint64_t cluster, uint64_t size);
    // Appends a cluster at offset, at most left bytes of it, to runs; the bytes taken.
    uint64_t TakeCluster(std::vector<DataRun>& runs, uint64_t offset, uint64_t left);
    // A live file read on without a FAT that met another live file's first
    // cluster (met) after have bytes: where its header states its length (as
    // its entry does), it goes on past the live files starting there, each as
    // long as its size, over clusters no file or folder holds, each stretch
    // opening no known file, to its whole size. All of it or nothing: true and
    // kept and have grown, or false and both as they were.
    bool GoesOnPastLiveFiles(const FileManagerSP::FileNode& node, std::vector<DataRun>& kept, uint64_t& have,
                             uint64_t met);
    // The first 512 bytes at a volume offset (fewer at the volume's end).
    std::vector<uint8_t> OpeningBlock(uint64_t offset);
    // Whether the file's first cluster opens as its name's type stating the size its entry states.
    bool StatesOwnSize(const FileManagerSP::FileNode& node);
    // Without a FAT: a live entry whose first cluster lies inside the stretch
    // of another whose header states its size, where nothing opens, while a
    // known type opens further inside its own stretch, starts where a hit
    // field put it. It gets no data (outweighed) and its start cuts no stretch.
    void DropStartsInsideStatedStretches(std::vector<FileManagerSP::FileNode>& held, std::set<HeldKey>& outweighed);
    // A held contiguous file: whole while its stretch is in use and no other
    // file's; else its FAT chain where that bears it out; else cut.
    void ResolveContiguous(FileManagerSP::FileNode& file);
    // Reads a piece of directory id; false when the directory ends there.
    bool ReadDirectoryPiece(uint64_t id, uint64_t at, uint64_t n, std::vector<uint8_t>& piece, DirectoryItems& items,
                            DirectoryQueue* queue, VisitedSet* visited, bool* ended);
    void ReadDirectory(uint64_t id, DirectoryItems& items, DirectoryQueue* queue, VisitedSet* visited);
    void TieFolderRuns(const DirectoryItems& items);
    // The folder named name inside the folder at cluster, a live one before a
    // deleted one; a folder of the Recycle Bin is marked so.
    std::optional<uint64_t> FindFolder(uint64_t cluster, const std::string& name);
};

}
