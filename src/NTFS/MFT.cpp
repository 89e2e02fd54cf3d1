/*
 * Locates and reads the $MFT. The constructor follows record 0 at the boot sector's cluster;
 * failing that, it uses $MFTMirr's copy, and then the cluster that copy names. It then appends
 * $DATA runs held in extension records from record 0's attribute list, and lets ReachStatedSize
 * lengthen runs that fall short of the stated size. The member runs is shared state: FollowRecord0
 * overwrites it, so every probe clears or restores it. GetRecord maps a record number through
 * runs, or through the mirror for the first records; FindPath and ListDirectory walk directory
 * indexes through GetRecord.
 */
#include "NTFS/MFT.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "NTFS/IndexEntry.h"
#include "NTFS/MFTRecord.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsBytes.h"
#include "Utils/TextConversion.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

static constexpr const char* LogSource = "src/NTFS/ntfs_explorer";

namespace NTFS {

// Record 0 read from cluster, parsed, and its $DATA at VCN 0 decoded into runs
// that begin at cluster first (any cluster: none). Throws
// Exceptions::NTFSException when the record cannot be followed so.
std::shared_ptr<MFTRecord> MFT::FollowRecord0(uint64_t cluster, std::optional<uint64_t> first,
                                              const AttributeHeader*& data)
{
    const uint32_t recordSize = reader->recordSize;
    auto bytes = Utils::MakeBuffer(recordSize);
    try {
        // Disk errors become NTFSException so that the constructor's fallbacks catch them; only a
        // disconnection passes through as it is.
        reader->Read(cluster * reader->clusterSize, bytes->data, recordSize);
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException&) {
        throw Exceptions::NTFSException("ReadFile on MFTRecord[0] failed.");
    }
    auto record = std::make_shared<MFTRecord>(bytes, this, reader.get());
    record->SetPlaceInMft(0);
    data = nullptr;
    // Where several attributes match, the last one wins.
    for (const auto& a : record->Attributes())
        if (a.type == AttrData && a.name.empty() && a.nonResident && a.startVcn == 0)
            data = &a;
    if (!data)
        throw Exceptions::NTFSException("MFTRecord[0] has no $DATA from VCN 0.");
    // Sets the shared runs, and clears them again on refusal so no unchecked runs remain for
    // GetRecord.
    runs = record->DecodeRuns(*data);
    // Refused unless the first run is allocated, starts at first when one is given, and realSize
    // holds at least four records: with 1024-byte records, at least 4096 bytes.
    if (runs.empty() || runs.front().sparse || (first && static_cast<uint64_t>(runs.front().lcn) != *first) ||
        data->realSize < 4ull * recordSize) {
        runs.clear();
        throw Exceptions::NTFSException("MFTRecord[0] does not describe the $MFT the boot sector names.");
    }
    return record;
}

uint64_t MFT::StatedCluster() const
{
    // A cluster found through the mirror, once stored in mftCluster, takes precedence over the
    // boot sector's field at 0x30.
    return reader->mftCluster ? reader->mftCluster : U64(reader->bootSector, 512, 0x30);
}

std::shared_ptr<MFTRecord> MFT::FollowMirrorsCluster(uint64_t mirror, const AttributeHeader*& data)
{
    // Used only after record 0 failed at both the stated cluster and the mirror. The mirror's
    // record 0 is read with no start required, and the cluster its first run names is then tried
    // as the $MFT.
    const uint64_t stated = StatedCluster();
    try {
        FollowRecord0(mirror, std::nullopt, data);
        const uint64_t named = static_cast<uint64_t>(runs.front().lcn);
        // These runs came from the mirror's record and must not stand; the second FollowRecord0
        // sets the real ones.
        runs.clear();
        // That cluster already failed in the constructor, so there is nothing new to try.
        if (named == stated)
            return nullptr;
        // Passing named as first requires the record there to name its own cluster.
        auto record = FollowRecord0(named, named, data);
        VLOG_INFO("The boot sector's $MFT cluster %llu holds no $MFT; $MFTMirr's record 0 names cluster %llu, whose "
                  "own record 0 names it too: the $MFT is read there.",
                  static_cast<unsigned long long>(stated), static_cast<unsigned long long>(named));
        // Later StatedCluster calls, including the one in ReachStatedSize, now give this cluster.
        reader->mftCluster = named;
        return record;
    } catch (const Exceptions::NTFSException& e) {
        runs.clear();
        VLOG_INFO("No $MFT where $MFTMirr's record 0 places it: %s", e.what());
        return nullptr;
    }
}

MFT::MFT(std::shared_ptr<NTFSReader> volumeReader) : reader(std::move(volumeReader))
{
    const uint32_t recordSize = reader->recordSize;
    const uint64_t mftCluster = StatedCluster();
    const AttributeHeader* data = nullptr;
    try {
        record0 = FollowRecord0(mftCluster, mftCluster, data);
    } catch (const Exceptions::NTFSException& primary) {
        // A damaged record 0 would lose the whole $MFT: its copy in $MFTMirr
        // (whose cluster the boot sector gives) names the same runs.
        const uint64_t mirror = U64(reader->bootSector, 512, 0x38);
        const uint64_t clusters = reader->clusterSize ? reader->Size() / reader->clusterSize : 0;
        // The mirror must be set, differ from the failed cluster, and lie on the device: a 1 GiB
        // device with 4096-byte clusters has 262144 clusters.
        if (mirror == 0 || mirror == mftCluster || mirror >= clusters)
            throw;
        VLOG_INFO("$MFT record 0 cannot be followed (%s); reading it from $MFTMirr at cluster %llu", primary.what(),
                  static_cast<unsigned long long>(mirror));
        try {
            record0 = FollowRecord0(mirror, mftCluster, data);
            // Set only when the copy was followed, so that GetRecord serves record 0 and falls
            // back to the mirror, and ReachStatedSize skips its mirror probe.
            mirrorCluster = mirror;
        } catch (const Exceptions::NTFSException& copy) {
            VLOG_INFO("$MFTMirr record 0 cannot be followed either: %s", copy.what());
            record0 = FollowMirrorsCluster(mirror, data);
            if (!record0)
                throw Exceptions::NTFSException(std::string("MFTRecord[0] and its $MFTMirr copy unusable: ") +
                                                primary.what());
        }
    }
    // data points into record0's attributes, which stay alive as long as record0 does.
    const uint64_t realSize = data->realSize;

    // A fragmented $MFT continues its $DATA in extension records, which lie in
    // the part of the $MFT already known.
    {
        auto entries = record0->ReadAttributeList();
        // Sorted by starting VCN so that pieces can be appended in stream order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.startVcn < b.startVcn; });
        for (const auto& e : entries) {
            // Record 0's own piece (VCN 0, or record number 0) is already in runs.
            if (e.type != AttrData || !e.name.empty() || e.recordNumber == 0 || e.startVcn == 0)
                continue;
            const uint64_t known = RunClusters(runs);
            // With runs covering 64 clusters, a piece at VCN 64 is appended; one at VCN 32 is
            // already covered and skipped. A piece past 64 leaves a gap that cannot be placed, so
            // the walk stops there.
            if (e.startVcn < known)
                continue;
            if (e.startVcn > known)
                break;
            try {
                // GetRecord reads through the runs known so far, so each extension must lie inside
                // them.
                auto extension = GetRecord(e.recordNumber);
                // An extension of the $MFT names record 0 as its base, so a record naming another
                // base is refused.
                if (!extension || extension->BaseRecord() != 0)
                    throw Exceptions::NTFSException("extension record unreadable");
                const AttributeHeader* piece = nullptr;
                for (const auto& a : extension->Attributes())
                    if (a.type == AttrData && a.name.empty() && a.nonResident && a.startVcn == e.startVcn)
                        piece = &a;
                if (!piece)
                    throw Exceptions::NTFSException("piece missing");
                auto more = extension->DecodeRuns(*piece);
                runs.insert(runs.end(), more.begin(), more.end());
            } catch (const Exceptions::NTFSException& ex) {
                VLOG_INFO("$MFT piece at VCN %llu in record %llu not read: %s",
                          static_cast<unsigned long long>(e.startVcn), static_cast<unsigned long long>(e.recordNumber),
                          ex.what());
                // The first piece that cannot be read ends the walk, keeping the runs appended so
                // far.
                break;
            }
        }
    }
    if (RunClusters(runs) * reader->clusterSize < realSize)
        ReachStatedSize(realSize);
    const uint64_t cover = RunClusters(runs) * reader->clusterSize;
    // Capped by both the covered bytes and realSize: 100 clusters of 4096 bytes cover 409600
    // bytes, but a realSize of 262144 with 1024-byte records gives 256 records.
    recordCount = std::min(cover, realSize) / recordSize;
}

namespace {

// Whether both run lists place clusters [0, count) of the stream alike.
bool SameClusters(const std::vector<DataRun>& a, const std::vector<DataRun>& b, uint64_t count)
{
    size_t i = 0, j = 0;
    uint64_t intoA = 0, intoB = 0;
    // Two cursors step through the runs together, each step as long as both current runs and the
    // remaining count allow. Allocated pieces must agree on the cluster at the cursors.
    for (uint64_t vcn = 0; vcn < count;) {
        if (i >= a.size() || j >= b.size() || a[i].sparse != b[j].sparse)
            return false;
        // Runs (10, 4) against (10, 2) and (12, 2) agree over 4 clusters: the first step covers 2
        // clusters from cluster 10, the second compares 10 + 2 with 12.
        if (!a[i].sparse && a[i].lcn + static_cast<int64_t>(intoA) != b[j].lcn + static_cast<int64_t>(intoB))
            return false;
        const uint64_t step = std::min({a[i].length - intoA, b[j].length - intoB, count - vcn});
        vcn += step;
        intoA += step;
        intoB += step;
        if (intoA == a[i].length) {
            ++i;
            intoA = 0;
        }
        if (intoB == b[j].length) {
            ++j;
            intoB = 0;
        }
    }
    return true;
}

}

// Records [from, to) as the runs place them check out: none that reads as a
// record carries another number than its place, and one at least reads as
// its own. Unformatted records vouch for nothing either way.
bool MFT::RecordsCheckOut(const std::vector<DataRun>& candidate, uint64_t from, uint64_t to)
{
    bool own = false;
    for (uint64_t n = from; n < to; ++n) {
        std::shared_ptr<MFTRecord> record;
        // Places in a hole or past the runs map to 0 and are skipped, like records that do not
        // parse.
        if (StreamToVolumeOffset(candidate, reader->clusterSize, n * reader->recordSize) != 0)
            record = ParseRecord([&](uint8_t* out, uint32_t size) {
                ReadRunBytesDirect(*reader, candidate, n * size, out, size);
            });
        if (!record)
            continue;
        // A record at place n carrying another number shows the candidate runs point at clusters
        // that are not this part of the $MFT.
        if (record->RecordNumber() != n)
            return false;
        own = true;
    }
    return own;
}

void MFT::ReachStatedSize(uint64_t realSize)
{
    const uint64_t clusterSize = reader->clusterSize;
    const uint64_t known = RunClusters(runs);
    // The first record the known runs do not reach: 10 clusters of 4096 bytes with 1024-byte
    // records give record 40.
    const uint64_t first = known * clusterSize / reader->recordSize;
    const uint64_t stated = realSize / reader->recordSize;
    // $MFTMirr's record 0 names the same runs: where the one read stops short
    // of its stated size, the copy's runs decide, if they agree on the part
    // both hold and the records past it are this $MFT's.
    const uint64_t mirror = U64(reader->bootSector, 512, 0x38);
    const uint64_t clusters = clusterSize ? reader->Size() / clusterSize : 0;
    // Skipped when record 0 already came from the mirror, whose runs are then the ones in use.
    if (!mirrorCluster && mirror != 0 && mirror < clusters) {
        const auto kept = runs;
        try {
            const AttributeHeader* data = nullptr;
            // FollowRecord0 overwrites runs, so the copy is moved out and kept restores the
            // original.
            FollowRecord0(mirror, StatedCluster(), data);
            auto copy = std::move(runs);
            runs = kept;
            // The records the copy can place, capped at the stated size.
            const uint64_t reach = std::min(stated, RunClusters(copy) * clusterSize / reader->recordSize);
            // The copy is taken only if it reaches further, places the known clusters identically,
            // and its records from first to reach carry their own numbers.
            if (RunClusters(copy) > known && SameClusters(copy, runs, known) && RecordsCheckOut(copy, first, reach)) {
                VLOG_INFO("$MFT record 0's runs stop at record %llu of %llu; $MFTMirr's copy reaches on and its "
                          "records check out: its runs are taken.",
                          static_cast<unsigned long long>(first), static_cast<unsigned long long>(stated));
                runs = std::move(copy);
                return;
            }
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const std::exception& e) {
            // Also restores runs after FollowRecord0 cleared them on refusal.
            runs = kept;
            VLOG_INFO("$MFTMirr record 0 cannot be followed: %s", e.what());
        }
    }
    // Without a copy that reaches on, the last run is read on, a cluster at a
    // time, while its records check out, up to the stated size.
    if (runs.empty() || runs.back().sparse)
        return;
    // Records per cluster, at least 1: 4096-byte clusters with 1024-byte records give 4.
    const uint64_t perCluster = std::max<uint64_t>(1, clusterSize / reader->recordSize);
    uint64_t added = 0;
    // Also stops before the last run would reach past the device's last cluster.
    for (uint64_t n = first;
         n + perCluster <= stated && static_cast<uint64_t>(runs.back().lcn) + runs.back().length < clusters;
         n += perCluster) {
        // Each trial adds one cluster to a copy; it is kept only if the records that cluster adds
        // check out.
        auto longer = runs;
        longer.back().length += 1;
        if (!RecordsCheckOut(longer, n, n + perCluster))
            break;
        runs = std::move(longer);
        ++added;
    }
    if (added)
        VLOG_INFO("$MFT record 0's runs stop at record %llu of %llu; %llu clusters more read on, their records "
                  "checking out.",
                  static_cast<unsigned long long>(first), static_cast<unsigned long long>(stated),
                  static_cast<unsigned long long>(added));
}

MFT::~MFT() = default;

uint64_t MFT::GetRecordOffset(uint64_t n) const
{
    const uint64_t size = reader->recordSize;
    // Guards n * size against overflow, answering 0 like an unmapped record.
    if (n > UINT64_MAX / size)
        return 0;
    return StreamToVolumeOffset(runs, reader->clusterSize, n * size);
}

std::shared_ptr<MFTRecord> MFT::GetRecord(uint64_t n)
{
    // When record 0 came from the mirror, the one in the $MFT's own place is damaged.
    if (n == 0 && mirrorCluster)
        return record0;
    std::shared_ptr<MFTRecord> record;
    if (GetRecordOffset(n) != 0)
        // One record, read as it is: a window and its read-ahead around each
        // record of a scattered $MFT would read megabytes for a kilobyte.
        record = ParseRecord([&](uint8_t* out, uint32_t size) { ReadRunBytesDirect(*reader, runs, n * size, out, size); });
    // Only the first MirroredRecords records have a copy, and it is only used when record 0 was
    // already read from the mirror.
    if (!record && n < MirroredRecords && mirrorCluster)
        record = ParseRecord([&](uint8_t* out, uint32_t size) {
            reader->Read(mirrorCluster * reader->clusterSize + n * size, out, size);
        });
    if (record)
        record->SetPlaceInMft(n);
    return record;
}

std::shared_ptr<MFTRecord> MFT::ParseRecord(const std::function<void(uint8_t*, uint32_t)>& read)
{
    auto bytes = Utils::MakeBuffer(reader->recordSize);
    try {
        read(bytes->data, bytes->length);
        // Bytes without the FILE signature are not a record, and nothing is parsed.
        if (std::memcmp(bytes->data, "FILE", 4) != 0)
            return nullptr;
        return std::make_shared<MFTRecord>(bytes, this, reader.get());
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException&) {
        // A failed read or a record that cannot be parsed gives no record instead of an exception;
        // only a disconnection passes through.
        return nullptr;
    } catch (const Exceptions::NTFSException&) {
        return nullptr;
    }
}

std::shared_ptr<Utils::Buffer<uint8_t>> MFT::ReadRecord(uint64_t n)
{
    const uint64_t size = reader->recordSize;
    // Unlike GetRecord, this reads through ReadRunBytes and throws instead of returning no record.
    if (runs.empty() || n > UINT64_MAX / size)
        throw Exceptions::NTFSException("Not In DataRun.");
    auto bytes = Utils::MakeBuffer(static_cast<uint32_t>(size));
    try {
        ReadRunBytes(*reader, runs, n * size, bytes->data, size);
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException&) {
        throw Exceptions::NTFSException("Read Error.");
    }
    return bytes;
}

namespace {
char16_t Fold(char16_t c)
{
    // Upper-cases ASCII and the Latin-1 letters 0xE0 to 0xFE, leaving out 0xF7, by subtracting
    // 0x20: 0xE9 folds to 0xC9. Every other character is compared as it is.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

bool SameName(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}
}

std::shared_ptr<MFTRecord> MFT::FindPath(const std::string& pathUtf8, uint64_t rootRecord)
{
    std::string path = pathUtf8;
    // A drive prefix such as "C:" is dropped before the path must begin with a separator.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path = path.substr(2);
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (path.empty() || !isSeparator(path[0]))
        throw Exceptions::NTFSException("Only absolute paths are supported.");
    std::vector<std::u16string> names;
    size_t pos = 0;
    // Repeated separators are skipped: "\a\\b\" yields "a", "b" and then "" for the trailing
    // separator, so the walk then looks for an entry with an empty name.
    while (pos < path.size()) {
        while (pos < path.size() && isSeparator(path[pos]))
            ++pos;
        size_t end = pos;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (end > pos) {
            try {
                names.push_back(Utils::Utf8ToWString(std::string_view(path).substr(pos, end - pos)));
            } catch (const std::range_error&) {
                // A component that is not valid UTF-8 is reported as a path not found.
                throw Exceptions::NTFSException("Not find path: " + path);
            }
        } else if (names.size() && pos == path.size() && isSeparator(path.back())) {
            names.push_back(u""); // a trailing separator names nothing
        }
        pos = end;
    }
    auto current = GetRecord(rootRecord);
    for (const auto& name : names) {
        if (!current)
            throw Exceptions::NTFSException("Not find path: " + path);
        std::shared_ptr<IndexEntry> match;
        // The first entry in index order whose name matches under Fold wins.
        for (const auto& entry : current->GetIndexEntries())
            if (SameName(entry->name, name)) {
                match = entry;
                break;
            }
        if (!match)
            throw Exceptions::NTFSException("Not find path: " + path);
        // The mask drops the sequence bits, keeping the record number.
        current = GetRecord(match->fileReference & RecordNumberMask);
    }
    return current;
}

std::vector<DirectoryItem> MFT::ListDirectory(const std::string& pathUtf8, bool wantDirectories, bool wantFiles)
{
    std::vector<DirectoryItem> items;
    // Paths resolve from record 5, the NTFS root directory.
    auto directory = FindPath(pathUtf8, 5);
    if (!directory)
        return items;
    auto entries = directory->GetIndexEntries();
    std::set<uint64_t> longNamed;
    for (const auto& e : entries)
        if (e->nameSpace != 2)
            longNamed.insert(e->fileReference & RecordNumberMask);
    for (const auto& e : entries) {
        const uint64_t number = e->fileReference & RecordNumberMask;
        // A DOS-namespace name (2) is skipped when the same record also has another name, so a
        // file with both a long and a short name is listed once.
        if (e->nameSpace == 2 && longNamed.count(number))
            continue;
        auto record = GetRecord(number);
        // Entries whose record cannot be read are left out of the listing.
        if (!record)
            continue;
        const bool directoryRecord = record->IsDirectory();
        if ((directoryRecord && wantDirectories) || (!directoryRecord && wantFiles))
            items.push_back({number, e->name});
    }
    return items;
}

}
