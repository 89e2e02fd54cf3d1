#pragma once
// The NTFS engine: lists every file of a volume from its $MFT (live and
// deleted, Recycle Bin items under their former paths), finds file records in
// free space during the raw pass, and knows the volume's allocation bitmap.
#include "EngineBase/DataRecoveryEntity.h"
#include "NTFS/LogRestartArea.h"
#include "NTFS/MFTRecord.h"
#include "NTFS/OverlappingRuns.h"
#include "NTFS/VolumeFromRecords.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FileOpening;

namespace NTFS {
class MFT;
class NTFSExplorer;
class NTFSReader;
}
namespace Thread {
class ThreadPool;
}

class NTFSDataRecovery : public DataRecoveryEntity {
public:
    // The $MFT is read in chunks of this many bytes: large enough for sequential
    // reads, small enough not to dominate the memory of a scan.
    static constexpr uint32_t chunkBytes = 4u << 20;
    // Clusters one 512-byte sector of $Bitmap maps.
    static constexpr uint64_t bitmapSectorClusters = 512 * 8;

    NTFSDataRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info, DataRecoveryCallback callback);
    ~NTFSDataRecovery() override;

    using DataRecoveryEntity::Start;
    int Start() override;
    int Start(const std::string& path) override;
    int ScanStructure(int64_t inode) override;
    int ScanBlock(uint64_t offset, const uint8_t* block, size_t length) override;
    int ScanRaw() override;
    int AfterScanRaw() override;
    uint64_t RecoverRun(Utils::DataWriter* writer, DataRun run, uint64_t written, uint64_t fileSize) override;
    int64_t GetRootInode() override { return 5; }
    bool GetClusterState(uint64_t position, uint64_t* length) override;
    uint32_t GetRawBlockSize() override { return 512; }
    int GetFileSystemType() override { return 0; }
    bool IsStructureBlock(const uint8_t* block) override;
    uint32_t GetVolumeSerial() override;
    uint64_t GetVolumeOffset() override;
    std::shared_ptr<Utils::PartReader> GetReader() override;
    Utils::PartReader* GetRawReader() override;
    uint32_t GetFileInfoKind() override { return NtfsFile; }
    void FinishScan() override;
    // The metadata files: records below 16 and those in $Extend.
    bool IsSystemFile(const FileManagerSP::FileNode& node) const override;
    // Fails where no file but the metadata files was listed while the $MFT's
    // own bitmap marks in use a record the structure scan could not read.
    void CheckFilesFound() override;
    uint64_t GetUsedBytes() override;
    bool RecoverFromRecord(Utils::DataWriter& writer, const DataRecoveryInfo& file,
                           const std::function<void(uint64_t)>& progress) override;

    // Byte runs and size of an attribute made of pieces: resident values at
    // their bytes on disk (locate gives them), non-resident ones from their
    // clusters; holes as runs at sparseRunOffset. Size = the data size, capped by the runs.
    using ResidentLocator = std::function<std::vector<DataRun>(const NTFS::MFTRecord&, uint64_t, uint64_t)>;
    std::pair<uint64_t, std::vector<DataRun>> GetAttributeRuns(const std::vector<NTFS::AttributePiece>& pieces,
                                                               const ResidentLocator& locate);
    // Byte runs (from cluster 0, unshifted) and size of a non-resident value's clusters.
    // Whether a value's runs cover its allocated size, which holds its size
    // and its valid data length (a resident value: always).
    bool RunsCoverAllocation(const std::vector<NTFS::AttributePiece>& pieces) const;
    // The bytes before the first hole of a value flagged neither sparse nor
    // compressed, whose holes are damaged runs; none where it has no such hole.
    std::optional<uint64_t> BytesBeforeDamagedHole(const std::vector<NTFS::AttributePiece>& pieces) const;
    // Byte runs cut to their first bytes.
    static void CutRunsTo(std::vector<DataRun>& runs, uint64_t bytes);
    // A size field below the valid data length its clusters hold: one of the
    // two is damaged, and the data is sized by the valid length, guessed.
    static bool SizeBelowValidLength(uint64_t realSize, uint64_t initializedSize, uint64_t runBytes);
    // A valid data length below the size of a file that opens as its name's
    // type stating that size, while the clusters past it hold bytes (not the
    // zeros of unwritten clusters): the field is damaged, so runs become the
    // clusters' bytes, guessed. size: the data size in use.
    bool ValidLengthDoubtful(const std::string& name, const std::vector<NTFS::AttributePiece>& pieces, uint64_t size,
                             std::vector<DataRun>& runs);
    // The other way round: a valid data length above the size of a file that
    // opens as its name's type stating that size is the damaged field. The
    // data is cut to the size (still guessed); true when it was.
    bool OpeningStatesSize(const std::string& name, const std::vector<NTFS::AttributePiece>& pieces, uint64_t& size,
                           std::vector<DataRun>& runs);
    // A size past the allocated size cannot be: the field is damaged (true),
    // and the data is sized by what the file's opening states, where that
    // lies between the valid data length and the allocation.
    bool SizePastAllocation(const std::string& name, const std::vector<NTFS::AttributePiece>& pieces, uint64_t& size,
                            std::vector<DataRun>& runs);
    // The length the opening at the runs' first data states (a BMP's size field).
    std::optional<uint64_t> StatedSizeOf(const std::string& name, const std::vector<DataRun>& runs);
    static std::pair<uint64_t, std::vector<DataRun>> ClusterRunsToBytes(const std::vector<NTFS::DataRun>& clusters,
                                                                        uint64_t realSize, uint64_t initializedSize,
                                                                        uint64_t clusterSize);
    // Puts {record offset, 0} before the runs of a file whose bytes are not its
    // runs (compressed, system-compressed, more runs than a record carries), so
    // recovery decodes it from the record at that volume offset.
    // data: the pieces of the record's unnamed $DATA, or of the attribute that
    // stands in for it; such a stand-in's record names no $DATA to decode, so
    // its runs are cleared and false returned.
    bool AddRecordReference(const NTFS::MFTRecord& record, const std::vector<NTFS::AttributePiece>& data,
                            uint64_t recordOffset, std::vector<DataRun>& runs);
    // The file record at a volume offset: through the $MFT when the offset lies
    // in it, else read there (a record the raw search found).
    std::shared_ptr<NTFS::MFTRecord> RecordAtOffset(uint64_t offset);
    // Shifts runs by the volume's device offset for an engine of a lost partition.
    void AddVolumeOffset(std::vector<DataRun>& runs);
    // What AddVolumeOffset adds (see LostVolumeShift).
    uint64_t RunShift() override;

    // How a record of the $MFT is shown: its own name, or for a Recycle Bin pair
    // the former path of the item on the content record.
    struct ConstructedFile {
        std::u16string name;
        std::shared_ptr<NTFS::MFTRecord> record;
        bool fromRecycleBin = false;
        // The record's chosen $FILE_NAME when it was read already: names are read once per record.
        std::optional<std::optional<NTFS::FileNameInfo>> chosen;
    };
    ConstructedFile ConstructFile(const std::shared_ptr<NTFS::MFTRecord>& record);
    static std::u16string GetRecycledItemPath(const NTFS::MFTRecord& information);

    // The per-record worker: turns one base record of the $MFT into a node.
    void ProcessMFTRecord(const std::shared_ptr<NTFS::MFTRecord>& record, uint64_t recordNumber);

    // Records of the $MFT that could not be read in the last structure scan.
    uint64_t UnreadableRecords() const { return unreadableRecords; }

private:
    // Reads $Bitmap; a volume without a readable one is logged and scanned without it.
    void ConstructBitmap();
    // The owners of the volume's bytes: the bitmap's clusters in use, the
    // $MFT's records as the places of their own resident values.
    void BuildOwners();
    // The clusters of the volume (the boot sector's count, else its length's).
    uint64_t VolumeClusters() const;
    // Whether $Bitmap marks the cluster holding position in use.
    bool BitmapMarks(uint64_t position) const;
    // A record in use holds the clusters of all its non-resident attributes
    // (data, named streams, indexes, lists, a system file's); holes hold none.
    // Its (offset, length) spans go to claims, for ByteOwners::AddHeld.
    void ClaimClusters(const NTFS::MFTRecord& record, std::vector<std::pair<uint64_t, uint64_t>>& claims);
    // Empties what one scan gathers; the allocation bitmap stays.
    void ClearScanState();
    void ProcessNamedRecord(const std::shared_ptr<NTFS::MFTRecord>& record, uint64_t recordNumber,
                            const std::u16string* ownName);
    void ProcessFoundRecord(NTFS::MFTRecord& record, uint64_t position);
    // Whether the volume's own $MFT could be read (a boot sector or $MFTMirr led to it).
    bool MftReachable() const;
    // Whether a record found outside the $MFT carries a number the $MFT holds
    // in use, with a sequence number not below that file's: no earlier file of
    // this volume, but an old copy of the live record (a moved $MFT, a
    // defragmenter's leftovers) or another volume's record (a shadow-copy
    // store's copy of the disk's other volume, an image).
    bool IsNoEarlierFile(const NTFS::MFTRecord& found);
    void ListFoundFile(FileManagerSP::FileNode node, uint64_t record, bool named, bool live);
    void PlaceFoundFiles();
    bool UsePlacedVolume(const NTFS::PlacedVolume& volume);
    void FlushUnpairedRecycleHalves();
    void ReportRecycleItemsUnderStart();
    void AddFileNode(const FileManagerSP::FileNode& node);
    void ReportOversized();
    void ReadChunk(NTFS::MFT& mft, uint64_t first, uint64_t count, uint8_t* out);
    std::vector<DataRun> LocateInMft(const NTFS::MFTRecord& record, uint64_t offset, uint64_t length);
    void ReportResolved();
    // Files known only from the journal ($LogFile), merged as deleted files;
    // a journal that cannot be read is logged and skipped.
    void ParseLogFile();
    void ParseLogFileRecords();
    bool FreedFileFromIndexEntry(const NTFS::LogTransaction& transaction, uint64_t totalClusters,
                                 uint32_t imageRecord, FileManagerSP::FileNode& node);
    bool FileFromRecordImage(const NTFS::LogRecordRef& ref, const uint8_t* image, uint32_t imageLength,
                             const std::vector<NTFS::DataRun>& logRuns, FileManagerSP::FileNode& node);
    void AddSubfoldersFromIndex(const NTFS::MFTRecord& folder, uint32_t folderId);
    std::vector<DataRun> LocateInJournal(const NTFS::LogRecordRef& ref, uint64_t clientOffset, uint64_t length,
                                         const std::vector<NTFS::DataRun>& logRuns);
    static bool StillInMft(NTFS::MFT& mft, const FileManagerSP::FileNode& node);

    // A file in use whose data lies in clusters: held until the $MFT pass has
    // seen every such file, so that of two whose runs claim the same clusters
    // the damaged one is found before either is listed.
    enum class Listing { Store, RecycleItem, Unnamed };
    struct LiveFile {
        FileManagerSP::FileNode node;
        uint64_t record = 0;
        Listing listing = Listing::Store;
        uint64_t folder = 0; // of a Recycle Bin item
        bool sizeAgrees = true; // its runs cover its allocated size
    };
    // A record with data whose $FILE_NAME is gone or unreadable.
    struct NamelessFile {
        FileManagerSP::FileNode node;
        uint64_t record = 0;
        bool live = false; // in use, data in clusters
        bool sizeAgrees = true;
    };
    void KeepFile(FileManagerSP::FileNode node, uint64_t record, bool live, bool sizeAgrees = true);
    // Whether a deleted file's runs (up to its size) reach a cluster $Bitmap
    // marks free: a live file's run there is weighed against it (CutOverlappingRuns).
    bool LiesInFreeClusters(const FileManagerSP::FileNode& node);
    // A deleted record of the $MFT claims the clusters of its runs (up to its
    // size): against a live file whose runs lie where $Bitmap marks free, it
    // is the record the bitmap bears out. name: the record's, for its first cluster's opening.
    void ClaimDeletedClusters(const FileManagerSP::FileNode& node, const std::string& name);
    // A deleted record's first cluster (volume offset), its name and size.
    struct DeletedStart {
        uint64_t offset = 0;
        std::string name;
        uint64_t size = 0;
    };
    // Where a live file's runs lie in clusters $Bitmap marks free and the
    // bitmap's sector there is borne out (it marks something, and every other
    // live file's clusters in it): the first such run a deleted record claims,
    // weighed by the opening of its first cluster where it starts the live
    // file: the live file's type alone opening there keeps it the live
    // file's (guessed), the deleted file's alone leaves it the deleted
    // file's; else the claims are equal and the clusters whole for neither
    // (contested: the spans no file may take). The live file is cut at the
    // first run it does not keep (lostAt); any other free run it keeps,
    // guessed, unless those clusters hold nothing of it (FreeRunDisowned:
    // disowned). byRun: per run, the free clusters' volume spans; freeBySector:
    // which files' runs each bitmap sector leaves free.
    struct UnmarkedVerdict {
        size_t lostAt = SIZE_MAX;
        bool guessed = false;
        bool disowned = false;
        std::vector<std::pair<uint64_t, uint64_t>> contested;
    };
    UnmarkedVerdict WeighUnmarkedRuns(const std::vector<std::vector<std::pair<uint64_t, uint64_t>>>& byRun,
                                      size_t file, const FileManagerSP::FileNode& node,
                                      const std::map<uint64_t, std::set<size_t>>& freeBySector,
                                      const std::vector<std::pair<uint64_t, uint64_t>>& claimed,
                                      const std::vector<DeletedStart>& starts);
    // Whether a run over free clusters no deleted record claims (spans: all
    // its free ones) holds nothing of its file: as the file's first, it does
    // not open as the file's type does; or every cluster it holds of the file
    // is free and reads as zeros (a damaged run lands in unwritten space far
    // likelier than a damaged bitmap frees a file's zeros).
    bool FreeRunDisowned(const FileManagerSP::FileNode& node, size_t run,
                         const std::vector<std::pair<uint64_t, uint64_t>>& spans);
    // Whose type alone opens at the volume offset at, where a live file's run
    // lies that starts it (and, where the opening states a length, agrees
    // with the file's size): the live file's, a deleted file's starting there, or neither's.
    enum class Opening { Undecided, Live, Deleted };
    // The opening of the unit at own, a volume offset in this engine's own
    // frame (a reported run's offset less RunShift()); read as a run is, so
    // the shared window stays where the scan has it. Unreadable: it opens as nothing.
    // Whether run is the file's first with data and begins at own (the engine's frame).
    bool StartsFile(const FileManagerSP::FileNode& node, size_t run, uint64_t own);
    FileOpening OpeningAt(const std::string& name, uint64_t own);
    Opening OpeningWeighs(const FileManagerSP::FileNode& node, size_t run, uint64_t at,
                          const std::vector<DeletedStart>& starts);
    // How strongly the opening at a file's first cluster says it is that
    // file's: its type's opening stating its size (2) or stating none (1);
    // another type's, another size, or a type of no fixed opening (0).
    static int OpeningWeight(FileOpening& opening, const std::string& name, uint64_t size);
    // Clusters [begin, end) $Bitmap marks in use that no record in use holds,
    // in order: where a moved run's file had its clusters.
    struct UnheldClusters {
        std::vector<std::pair<uint64_t, uint64_t>> stretches;
        uint64_t longest = 0; // clusters
    };
    UnheldClusters UnheldMarkedStretches();
    // Of two live files' runs beginning at one cluster (ClusterClaim of files),
    // the one in doubt: the one whose type does not open there where the
    // other's does; else the one that could have been moved there from a
    // stretch of unheld marked clusters as long as it, where the other could
    // not; else both. unheld: computed on the first question.
    NTFS::SharedStart WeighSharedStart(const std::deque<LiveFile>& files, const NTFS::ClusterClaim& first,
                                       const NTFS::ClusterClaim& second, std::optional<UnheldClusters>& unheld);
    void ListRecycleItem(const FileManagerSP::FileNode& node, uint64_t folder);
    // listUnknown: a file no index names is listed under "Unknown" (a scan of
    // the whole volume, or its raw pass).
    void NameNamelessFiles(bool listUnknown);
    // Moves to files the live files whose name's parent reference names no
    // folder in use (another kind of record, another sequence): damaged, so
    // their folder's index entry places them where one does.
    void DoubtDamagedParents(std::vector<NamelessFile>& files);
    // flushResolved: files whose paths are complete are reported a batch at a
    // time (the $MFT pass); the raw pass's end reports them itself.
    void ReleaseLiveFiles(bool flushResolved);
    static void DropRecordCopies(std::deque<LiveFile>& files);
    // Cuts each file whose runs claim clusters another holds, and gives the
    // rest the bytes of their runs in the volume's owners.
    void CutOverlappingRuns(std::deque<LiveFile>& files);
    // A record in use claims the clusters of its indexes' runs (indexRuns).
    void ClaimIndexClusters(const NTFS::MFTRecord& record);
    // The spans (as runs are reported) of indexRuns whose blocks open as index
    // blocks, up to the first that does not: a damaged index run claims no file's clusters.
    // Only the index runs that overlap one of fileSpans (sorted begin, end) are read.
    std::vector<std::pair<uint64_t, uint64_t>> IndexBlockSpans(const std::vector<std::pair<uint64_t, uint64_t>>& fileSpans);
    // Children left out of their folder by a changed sequence number on its record, given back by its index.
    void ConfirmParentsByIndex();

    // A file found raw whose clusters are numbered by a geometry the volume
    // has not borne out (a lost volume known by its records alone): it waits
    // for the raw pass's end, when copies of record 0 may place the volume.
    struct UnplacedFile {
        FileManagerSP::FileNode node; // its runs: a record reference, when it leads them
        std::vector<NTFS::DataRun> clusters;
        uint64_t realSize = 0;
        uint64_t initializedSize = 0;
        uint64_t position = 0; // of its record, in the scanned range
        bool named = false;
        bool live = false;
        // Its record's in-use flag: in the $MFT of the volume the engine
        // adopts, whatever the volume's own boot sector left unknown, it tells a live file.
        bool inUse = false;
    };
    std::vector<UnplacedFile> unplacedFiles;
    // Folders found raw in use under an unchecked geometry, listed as deleted
    // until a volume placed by its records holds them (node, record position).
    std::vector<std::pair<FileManagerSP::FileNode, uint64_t>> unplacedFolders;
    // Where copies of record 0 ($MFT) were found raw, at most maxMftAnchors.
    std::vector<uint64_t> mftAnchors;
    static constexpr size_t maxMftAnchors = 64;

    // A deque: many files, appended while held, never copied to grow.
    std::deque<LiveFile> liveFiles;
    std::vector<NamelessFile> namelessFiles;
    // Deleted files no index names, listed under "Unknown" once the live files are known.
    std::vector<FileManagerSP::FileNode> unnamedDeleted;
    // Deleted files over clusters $Bitmap marks free (LiesInFreeClusters), listed once the live files are weighed.
    std::vector<FileManagerSP::FileNode> freeDeleted;
    // Volume (offset, length) spans the $MFT's deleted records claim (ClaimDeletedClusters).
    std::vector<std::pair<uint64_t, uint64_t>> deletedClaims;
    // Each such deleted file's first cluster (volume offset), name and size.
    std::vector<DeletedStart> deletedStarts;
    // Byte runs (as a file's are reported) of the indexes of the $MFT's records in use.
    std::vector<DataRun> indexRuns;
    // The volume spans the $MFT pass held for each record in use (ClaimClusters),
    // begin, end and record: a run found damaged gives back what no other record holds.
    struct RecordClaim {
        uint64_t begin = 0;
        uint64_t end = 0;
        uint64_t record = 0;
    };
    std::vector<RecordClaim> recordClaims;
    // Gives back to the carving the spans (volume offsets) of record's damaged
    // runs that no other record in use holds.
    void ReleaseDamagedClaims(uint64_t record, std::vector<std::pair<uint64_t, uint64_t>> spans);
    // Volume (offset, length) spans the records in use found raw claim on a
    // volume whose $MFT cannot be reached (ClaimClusters), held at the raw pass's end.
    std::vector<std::pair<uint64_t, uint64_t>> rawClaims;
    std::mutex liveMutex;

    struct RecycleHalf {
        std::shared_ptr<NTFS::MFTRecord> record;
        uint64_t recordNumber = 0;
    };
    // (folder record, name without "$I"/"$R") to the half that came first.
    std::map<std::pair<uint64_t, std::u16string>, RecycleHalf> recycleHalves;
    std::set<std::pair<uint64_t, std::u16string>> recycleNames;
    // Recycle Bin items of a path scan wait until the scan knows whether their
    // folder lies under the start: (node, folder record of the content half).
    std::vector<std::pair<FileManagerSP::FileNode, uint64_t>> recycleItems;
    std::mutex recycleMutex;
    // Files larger than the store keeps pending, reported at the scan's end.
    std::vector<FileManagerSP::FileNode> oversized;
    std::mutex oversizedMutex;
    std::shared_ptr<NTFS::NTFSExplorer> explorer;
    std::vector<uint8_t> bitmap;
    std::shared_ptr<Thread::ThreadPool> pool;
    std::vector<uint8_t> recordBuffer;
    uint64_t recordStart = 0;
    uint32_t recordFilled = 0;
    uint32_t recycleBinRecord = 0;
    uint32_t clusterSize = 0;
    uint64_t unreadableRecords = 0;
    // The last structure scan read the whole $MFT: the raw pass leaves its records alone.
    bool mftScanned = false;
    // Every record in use of the $MFT claimed its clusters (ClaimClusters).
    std::atomic<bool> claimsKnown = false;
    // Per record of the last structure scan: 1 where it read as a file record.
    std::vector<uint8_t> recordsRead;
};
