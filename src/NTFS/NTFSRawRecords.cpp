// The allocation bitmap, file records found in free space by the raw pass,
// and the NTFS copy of one run.
#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "NTFS/ResidentFixup.h"
#include "NTFS/DataTypeHit.h"
#include "NTFS/ExtensionRecord.h"
#include "NTFS/MFT.h"
#include "NTFS/NTFSDataRecovery.h"
#include "NTFS/NTFSExplorer.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsBytes.h"
#include "NTFS/UpdateSequence.h"
#include "Utils/DataWriter.h"
#include "Utils/FileNameRules.h"
#include "Utils/FileTime.h"
#include "Utils/TextConversion.h"

#include <bit>
#include <cstring>

static constexpr const char* LogSource = "src/DataRecovery/NTFSDataRecovery";

void NTFSDataRecovery::ConstructBitmap()
{
    try {
        auto mft = explorer->GetMFT();
        auto record = mft->GetRecord(6);
        if (!record)
            throw Exceptions::NTFSException("Failed to read $Bitmap");
        if (record->GetAttributes(NTFS::AttrData, "").empty())
            throw Exceptions::NTFSException("Failed to read bitmap data");
        auto value = record->ReadData("", true);
        bitmap.assign(value->data, value->data + value->length);
    } catch (const Exceptions::NTFSException& e) {
        VLOG_INFO("ConstructBitmap fails %s\n", e.what());
    }
}

void NTFSDataRecovery::BuildOwners()
{
    owners.Clear();
    claimsKnown = false;
    if (!bitmap.empty()) {
        const uint64_t clusters = bitmap.size() * 8;
        owners.SetAllocation(0, clusterSize, clusters * clusterSize,
                             [this](uint64_t position) { return BitmapMarks(position); });
    }
    // A deleted record's resident value lies in its own record of the $MFT.
    if (const auto& mft = explorer->mft)
        for (const auto& run : mft->runs)
            if (!run.sparse && run.lcn >= 0)
                owners.AddRecordArea(static_cast<uint64_t>(run.lcn) * clusterSize, run.length * clusterSize,
                                     explorer->GetReader()->recordSize);
}

bool NTFSDataRecovery::BitmapMarks(uint64_t position) const
{
    const uint64_t cluster = position / clusterSize;
    return cluster / 8 < bitmap.size() && (bitmap[cluster / 8] >> (cluster % 8) & 1);
}

void NTFSDataRecovery::ClaimClusters(const NTFS::MFTRecord& record, std::vector<std::pair<uint64_t, uint64_t>>& claims)
{
    if (!record.InUse())
        return;
    for (const auto& attribute : record.Attributes()) {
        if (!attribute.nonResident)
            continue;
        // An attribute whose type is damaged is no stream the engine lists
        // (unless it stands in for the file's $DATA, listed as its data): its
        // clusters, held by no file, are left to the carving.
        if (!NTFS::IsDefinedAttributeType(attribute.type)) {
            const auto standIn = NTFS::DataUnderHitType(record);
            if (!standIn || standIn->header.offset != attribute.offset)
                continue;
        }
        std::vector<NTFS::DataRun> runs;
        try {
            runs = record.DecodeRuns(attribute);
            if (attribute.startVcn == 0)
                runs = NTFS::CutRunsTo(std::move(runs), std::max(attribute.allocatedSize, attribute.realSize),
                                       clusterSize);
        } catch (const Exceptions::NTFSException&) {
            continue; // damaged runs claim nothing; the file they named is cut or lost
        }
        for (const auto& run : runs)
            if (!run.sparse)
                claims.emplace_back(static_cast<uint64_t>(run.lcn) * clusterSize, run.length * clusterSize);
    }
}

uint64_t NTFSDataRecovery::VolumeClusters() const
{
    const auto& reader = *explorer->GetReader();
    return reader.totalClusters ? reader.totalClusters : reader.Size() / clusterSize;
}

bool NTFSDataRecovery::GetClusterState(uint64_t position, uint64_t* length)
{
    // Once the $MFT pass has read every record in use, their claims decide
    // over $Bitmap: a cluster none of them holds has no owner whatever $Bitmap
    // marks (a damaged record's file), and one they hold is in use even where
    // $Bitmap calls it free (a damaged $Bitmap sector): the carving reads only
    // the first. Its bits past the last cluster stand.
    bool used = BitmapMarks(position);
    if (claimsKnown && position / clusterSize < VolumeClusters()) {
        const uint64_t cluster = position - position % clusterSize;
        used = owners.Holds(cluster, clusterSize) || owners.InRecordArea(cluster);
    }
    if (length)
        *length = used ? clusterSize : 0;
    return used;
}

uint64_t NTFSDataRecovery::GetUsedBytes()
{
    uint64_t bits = 0;
    for (uint8_t byte : bitmap)
        bits += std::popcount(byte);
    return bits * clusterSize;
}

void NTFSDataRecovery::ProcessFoundRecord(NTFS::MFTRecord& record, uint64_t position)
{
    // An extension record is part of its base record's file, not a file.
    if (NTFS::IsExtensionRecord(record))
        return;
    // The structure scan read every record of the volume's own $MFT already.
    const bool inMft = owners.InRecordArea(position);
    if (mftScanned && inMft)
        return;
    if (!inMft) {
        // Bytes a live file holds are that file's data (a shadow-copy store,
        // a log, a disk image): a record there is no record of this volume.
        const uint32_t recordSize = explorer->GetReader()->recordSize;
        if (owners.FirstOwned(position, recordSize)) {
            VLOG_DEBUG("NTFS: record found at %llu lies in clusters a live file holds; skipped as its data.",
                       static_cast<unsigned long long>(position));
            return;
        }
        if (IsNoEarlierFile(record)) {
            VLOG_DEBUG("NTFS: record found at %llu is no earlier file of live record %llu (its sequence number is "
                       "not below the live one's): a copy of it, or another volume's record; skipped.",
                       static_cast<unsigned long long>(position),
                       static_cast<unsigned long long>(record.RecordNumber()));
            return;
        }
    }
    auto chosen = record.ChooseFileName();
    if (chosen && (chosen->name.empty() || !Utils::IsValidFileNameW(chosen->name)))
        chosen.reset();
    const bool checked = explorer->GetReader()->geometryChecked;
    if (!checked && chosen && record.RecordNumber() == 0 && chosen->name == u"$MFT" &&
        mftAnchors.size() < maxMftAnchors)
        mftAnchors.push_back(position);
    FileManagerSP::FileNode node;
    node.id = record.RecordNumber();
    node.sequence = record.ReferenceSequence();
    // A lost volume, or one whose $MFT cannot be reached, is known only
    // through the records found raw, so their in-use flag tells live files
    // from deleted ones; beside a readable $MFT a record found raw is an old copy.
    const bool knownRaw = lostPartitionFlag || (checked && !MftReachable());
    node.deletedState = knownRaw && record.InUse() ? 0 : 1;
    if (knownRaw && !lostPartitionFlag && record.InUse()) {
        // Their clusters are kept from the carving as the $MFT pass keeps a
        // live record's (AfterScanRaw): no claim is granted before all are in.
        std::vector<std::pair<uint64_t, uint64_t>> claims;
        ClaimClusters(record, claims);
        std::lock_guard lock(liveMutex);
        rawClaims.insert(rawClaims.end(), claims.begin(), claims.end());
    }
    if (chosen) {
        node.name = Utils::Utf16ToUtf8(chosen->name);
        node.parentId = static_cast<uint32_t>(chosen->parentRecord);
        node.parentSequence = chosen->parentSequence;
    }
    bool typeHit = false;
    auto data = NTFS::UnnamedDataOf(record, typeHit);
    if (data.empty() || record.IsDirectory()) {
        if (!chosen)
            return; // a folder without a name holds nothing to list
        node.folderFlag = 1;
        nodeStore.AddNode(node);
        if (!checked && record.InUse())
            unplacedFolders.emplace_back(node, position);
        return;
    }
    auto locate = [position](const NTFS::MFTRecord&, uint64_t offset, uint64_t length) {
        return std::vector<DataRun>{{position + offset, length}};
    };
    auto [size, runs] = GetAttributeRuns(data, locate);
    node.size = size;
    node.runs = std::move(runs);
    if (typeHit || (data.front().header.nonResident && size > data.front().header.realSize))
        node.dataState = DataGuessed; // read from a hit type, or sized by its valid data length: a field is damaged
    if (!chosen && node.size == 0)
        return; // nothing to recover, no name to show
    const auto modified = record.StandardModifiedTime();
    node.time = modified ? Utils::FileTimeToUnixTime(*modified)
                         : chosen ? Utils::FileTimeToUnixTime(chosen->modifiedTime) : 0;
    if (!AddRecordReference(record, data, position, node.runs))
        node.dataState = DataNone;
    const auto& header = data.front().header;
    const bool live = knownRaw && record.InUse() && header.nonResident;
    if (!checked && header.nonResident) {
        // Clusters are numbered by a geometry that held no check against the
        // volume: the runs wait for the records to place it.
        if (node.runs.empty() || node.runs.front().length != 0)
            node.runs.clear();
        else
            node.runs.resize(1);
        unplacedFiles.push_back({std::move(node), data.front().record->JoinRuns(data), header.realSize,
                                 header.initializedSize, position, chosen.has_value(), live, record.InUse()});
        return;
    }
    ListFoundFile(std::move(node), record.RecordNumber(), chosen.has_value(), live);
}

bool NTFSDataRecovery::IsNoEarlierFile(const NTFS::MFTRecord& found)
{
    const auto& mft = explorer->mft;
    if (!mft || !explorer->GetReader()->geometryChecked)
        return false;
    try {
        // A record's sequence number only grows as its number is reused: an
        // earlier file of this number carries a lower one than the file in use.
        const auto live = mft->GetRecord(found.RecordNumber());
        return live && live->InUse() && live->BaseRecord() == 0 &&
               found.ReferenceSequence() >= live->ReferenceSequence();
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const std::exception&) {
        return false; // an unreadable record of the $MFT vouches for nothing
    }
}

void NTFSDataRecovery::ListFoundFile(FileManagerSP::FileNode node, uint64_t record, bool named, bool live)
{
    if (named) {
        KeepFile(std::move(node), record, live);
        return;
    }
    // Its folder's index may still name it (NameNamelessFiles).
    std::lock_guard lock(liveMutex);
    namelessFiles.push_back({std::move(node), record, live});
}

int NTFSDataRecovery::ScanBlock(uint64_t offset, const uint8_t* block, size_t length)
{
    try {
        const uint32_t capacity = static_cast<uint32_t>(recordBuffer.size());
        // Only consecutive blocks make one record: a block that starts a record
        // starts gathering afresh, and a gap drops what was gathered.
        if (length >= 4 && std::memcmp(block, "FILE", 4) == 0) {
            recordFilled = 0;
            recordStart = offset;
        } else if (recordFilled == 0 || offset != recordStart + recordFilled) {
            recordFilled = 0;
            return 0;
        }
        const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(capacity - recordFilled, length));
        std::memcpy(recordBuffer.data() + recordFilled, block, take);
        recordFilled += take;
        if (recordFilled < capacity)
            return 0;
        recordFilled = 0;
        // Through the volume's $MFT, when it could be read: a file of many runs
        // keeps its name and the rest of its runs in extension records that its
        // attribute list names. Runs numbered by an unchecked geometry are not
        // held against the length it guesses: their volume is placed later.
        auto* reader = explorer->GetReader().get();
        NTFS::MFTRecord record(recordBuffer.data(), explorer->mft.get(), reader->geometryChecked ? reader : nullptr,
                               false, capacity);
        ProcessFoundRecord(record, recordStart);
    } catch (const std::exception& e) {
        recordFilled = 0;
        VLOG_INFO("NTFS Scan Exception: %s", e.what());
    }
    return 0;
}

bool NTFSDataRecovery::MftReachable() const
{
    return explorer->mft && !explorer->mft->runs.empty();
}

int NTFSDataRecovery::AfterScanRaw()
{
    PlaceFoundFiles();
    NameNamelessFiles(true);
    ReleaseLiveFiles(false);
    std::vector<std::pair<uint64_t, uint64_t>> claims;
    {
        std::lock_guard lock(liveMutex);
        claims.swap(rawClaims);
    }
    if (!claims.empty()) {
        // The records in use found raw are all this volume says of its live
        // files: what they claim is held, what none claims is free.
        owners.AddHeld(std::move(claims));
        claimsKnown = true;
    }
    ReportOversized();
    for (const auto& [path, node] : nodeStore.TakeAllNodes()) {
        PollRunState(*scanState);
        if (node.RunCount() != 0 || (node.size != 0 && node.dataState != DataWhole))
            ReportFileNode(node, path, NtfsFile);
    }
    return 0;
}

int NTFSDataRecovery::ScanRaw()
{
    auto reader = explorer->GetReader();
    const uint64_t volumeLength = reader->Size();
    const uint32_t recordSize = reader->recordSize;
    std::vector<uint8_t> buffer(recordSize);
    uint64_t sinceReport = 0;
    auto lastFlush = std::chrono::steady_clock::now();
    for (uint64_t pos = 0; pos + recordSize <= volumeLength;) {
        PollRunState(*scanState);
        if (std::chrono::steady_clock::now() - lastFlush >= std::chrono::seconds(10)) {
            for (const auto& [path, node] : nodeStore.TakeResolvedNodes(0))
                ReportFileNode(node, path, NtfsFile);
            lastFlush = std::chrono::steady_clock::now();
        }
        ReportRawProgress(pos, volumeLength, GetRawBlockSize(), sinceReport);
        if (BitmapMarks(pos)) {
            pos = (pos / clusterSize + 1) * clusterSize;
            continue;
        }
        reader->Read(pos, buffer.data(), recordSize);
        if (IsStructureBlock(buffer.data())) {
            try {
                NTFS::MFTRecord record(buffer.data(), nullptr, reader.get(), false, recordSize);
                ProcessFoundRecord(record, pos);
            } catch (const Exceptions::NTFSException& e) {
                VLOG_INFO("NTFS Scan Exception: %s", e.what());
            }
        }
        pos += GetRawBlockSize();
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    return 0;
}

uint64_t NTFSDataRecovery::RecoverRun(Utils::DataWriter* writer, DataRun run, uint64_t written, uint64_t fileSize)
{
    auto reader = explorer->GetReader();
    if (run.offset == sparseRunOffset) {
        // A hole holds no clusters: zeros, up to the file's size.
        const std::vector<char> zeros(64 * 1024, 0);
        for (uint64_t left = std::min(run.length, fileSize - std::min(written, fileSize)); left;) {
            PollRunState(*recoverState);
            const uint64_t n = std::min<uint64_t>(left, zeros.size());
            writer->Write(zeros.data(), n);
            written += n;
            left -= n;
        }
        return written;
    }
    const uint64_t lead = run.offset % reader->sectorSize;
    if (lead == 0)
        return DataRecoveryEntity::RecoverRun(writer, run, written, fileSize);
    // A value resident in a file record: read from its sector start and undo the record's protection.
    if (lead + run.length > NTFS::MFTRecord::maxValueBytes)
        throw Exceptions::NTFSException("Resident run too long.");
    std::vector<uint8_t> bytes(lead + run.length);
    reader->Read(run.offset - lead, bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (bytes.size() >= 512)
        ResidentFixup::ApplyToRecord(bytes.data(), bytes.size());
    writer->Write(reinterpret_cast<const char*>(bytes.data() + lead), run.length);
    written += run.length;
    auto progress = MakeDataRecoveryInfo(RecoverProgress);
    progress.diskIndex = info.diskIndex;
    progress.volIndex = info.volIndex;
    progress.progress = fileSize == 0 ? 1.0 : static_cast<double>(written) / static_cast<double>(fileSize);
    progress.value = written;
    reportCallback(progress);
    std::fill(bytes.begin(), bytes.end(), 0);
    return written;
}
