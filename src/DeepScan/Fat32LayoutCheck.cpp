/*
 * Tests FAT32 layouts, meaning a data-area start and a cluster size, against what the volume's own
 * blocks say. ReadFat32FolderEntries parses a directory block's ".", ".." and subfolder entries.
 * Check looks for folder starts, through StartAt and the recogniser, where the layout puts the
 * named clusters. CheckContent looks for type signatures where the layout puts files whose
 * short-name extension tells their type. Weigh joins both counts and Holds judges them with
 * LayoutHolds. LayoutsLandingTypedFile searches for candidate layouts, and ParentPlaces,
 * PlacesAgainstDot and InPlacedStart judge blocks whose "." entry cannot be taken at its word. The
 * class keeps no state beyond the reader, length and recogniser it was given.
 */
#include "DeepScan/Fat32LayoutCheck.h"

#include "DeepScan/Carving/ByteOrder.h"
#include "DeepScan/Carving/SignatureTable.h"
#include "EngineBase/DataRecognize.h"
#include "Drive/PartReader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace DeepScan {

namespace {
// Directory starts and file heads are judged on one block of this size.
constexpr uint64_t blockSize = 512;
// Folders looked up per block: enough to tell a layout, few enough to stay cheap.
constexpr size_t maxLookups = 8;

// Files looked up per folder cluster by their content.
constexpr size_t maxFileLookups = 64;

uint64_t EntryCluster(std::span<const uint8_t> block, size_t at)
{
    // The high 16 bits of the cluster come from offset 20 and the low ones from offset 26; for
    // example, 0x0001 and 0x0002 give cluster 0x10002.
    return uint64_t{Carving::LE16(block, at + 20)} << 16 | Carving::LE16(block, at + 26);
}

// The carving types a short name's extension (upper case, as stored) tells:
// the ones whose signature a file of that name begins with (-1: none).
struct TypesOfExtension {
    std::string_view extension;
    std::array<int32_t, 2> types;
};
// Each row has up to two type ids, with -1 for an unused slot; lookups compare extension text
// exactly.
constexpr TypesOfExtension typesOfExtension[] = {
    {"JPG", {1, -1}},  {"JPE", {1, -1}},  {"PNG", {0, -1}},  {"GIF", {12, -1}}, {"BMP", {4, -1}},
    {"TIF", {5, -1}},  {"CR2", {5, -1}},  {"NEF", {5, -1}},  {"ARW", {5, -1}},  {"DNG", {5, -1}},
    {"RAF", {8, -1}},  {"PSD", {3, -1}},  {"PDF", {41, -1}}, {"ZIP", {30, -1}}, {"DOC", {34, -1}},
    {"XLS", {34, -1}}, {"PPT", {34, -1}}, {"RAR", {32, -1}}, {"MP3", {24, -1}}, {"OGG", {27, -1}},
    {"AVI", {15, -1}}, {"WAV", {15, -1}}, {"MKV", {17, -1}}, {"FLV", {18, -1}}, {"MPG", {19, -1}},
    {"MP4", {13, 14}}, {"MOV", {13, 14}}, {"M4V", {16, 13}}, {"3GP", {21, 13}}, {"HEI", {2, -1}},
    {"CR3", {7, -1}},
};

const TypesOfExtension* TypesOf(std::span<const uint8_t> block, size_t at)
{
    // The three extension bytes of the short name sit at offset 8. They are cut at the first
    // space, so "JP " becomes "JP" and matches no row.
    std::string_view extension(reinterpret_cast<const char*>(block.data() + at + 8), 3);
    extension = extension.substr(0, extension.find(' '));
    const auto* end = std::end(typesOfExtension);
    const auto* it = std::find_if(std::begin(typesOfExtension), end,
                                  [&](const TypesOfExtension& row) { return row.extension == extension; });
    return it == end ? nullptr : it;
}

// A live file with data whose name tells its type.
struct TypedEntry {
    const TypesOfExtension* types = nullptr;
    uint64_t cluster = 0;
    uint32_t size = 0;
};

std::vector<TypedEntry> TypedEntries(std::span<const uint8_t> block)
{
    std::vector<TypedEntry> entries;
    for (size_t at = 0; at + 32 <= block.size(); at += 32) {
        const uint8_t first = block[at];
        const uint8_t attribute = block[at + 11];
        // A first byte of 0 ends the listing; entries after it are not read.
        if (first == 0)
            break;
        // Live files only: a deleted file's clusters may hold a later file.
        if (first == 0xE5 || first == '.' || attribute == 0x0F || (attribute & 0x18))
            continue;
        const auto* types = TypesOf(block, at);
        // Zero-size files are skipped because they have no first cluster to look at.
        if (types && Carving::LE32(block, at + 28) != 0)
            entries.push_back({types, EntryCluster(block, at), Carving::LE32(block, at + 28)});
    }
    return entries;
}

// Whether data, the first block where a layout puts a typed file, is its
// start: its type's signature (true), another's (false), or none (nothing).
std::optional<bool> BeginsAsNamed(const TypedEntry& entry, std::span<const uint8_t> data)
{
    // A block matching no known signature says nothing either way.
    const auto type = SignatureTable::Instance().Match(data);
    if (!type)
        return std::nullopt;
    // A header stating another length than the entry's is another file's
    // start of the same type: the layout put the entry on it.
    const auto stated = StatedLength(entry.types->extension, data);
    // Confirmation needs a type in the entry's row and, where the header states a length, that
    // length equal to the entry's size.
    return std::find(entry.types->types.begin(), entry.types->types.end(), *type) != entry.types->types.end() &&
           (!stated || *stated == entry.size);
}
}

bool LayoutContradicted(const LayoutEvidence& folders, const LayoutEvidence& content)
{
    // Any contradicting folder rejects the layout, while files may contradict at most a quarter of
    // the confirmations. For example, 8 confirmed and 2 contradicted pass, but 8 and 3 fail.
    return folders.contradicted > 0 || content.contradicted * 4 > content.confirmed;
}

bool LayoutHolds(const LayoutEvidence& folders, const LayoutEvidence& content)
{
    // With no contradictions, for example no folders but two confirmed files, the layout holds; a
    // single confirmed file alone does not.
    return !LayoutContradicted(folders, content) && (folders.confirmed > 0 || content.confirmed >= 2);
}

std::optional<uint64_t> ClusterLayout::PositionOf(uint64_t cluster) const
{
    // The division guard refuses cluster numbers whose position would pass 64 bits.
    if (clusterSize == 0 || cluster < 2 || cluster - 2 > (UINT64_MAX - dataStart) / clusterSize)
        return std::nullopt;
    // For example, dataStart 0x100000 and 4096-byte clusters put cluster 5 at 0x103000.
    return dataStart + (cluster - 2) * clusterSize;
}

std::optional<uint64_t> ClusterLayout::ClusterOf(uint64_t position) const
{
    // Positions off the cluster grid give nothing; 0x103000 in the example above maps back to 5,
    // while 0x103200 does not.
    if (clusterSize == 0 || position < dataStart || (position - dataStart) % clusterSize != 0)
        return std::nullopt;
    return (position - dataStart) / clusterSize + 2;
}

Fat32FolderEntries ReadFat32FolderEntries(std::span<const uint8_t> block)
{
    Fat32FolderEntries entries;
    for (size_t at = 0; at + 32 <= block.size(); at += 32) {
        const uint8_t first = block[at];
        const uint8_t attribute = block[at + 11];
        if (first == 0)
            break;
        // Only live directory entries count: deleted, long-name, volume-label and non-directory
        // entries are passed over.
        if (first == 0xE5 || attribute == 0x0F || (attribute & 0x08) || !(attribute & 0x10))
            continue;
        const bool dot = first == '.' && block[at + 1] == ' ';
        const bool dotDot = first == '.' && block[at + 1] == '.' && block[at + 2] == ' ';
        // A later "." entry overwrites an earlier one, and subfolders naming a cluster below 2 are
        // dropped.
        if (dot)
            entries.self = EntryCluster(block, at);
        else if (dotDot)
            entries.parent = EntryCluster(block, at);
        else if (const uint64_t cluster = EntryCluster(block, at); cluster >= 2)
            entries.subfolders.push_back(cluster);
    }
    return entries;
}

Fat32LayoutCheck::Fat32LayoutCheck(Utils::PartReader& reader, uint64_t volumeLength, Utils::DataRecognize& recogniser)
    : reader(reader), volumeLength(volumeLength), recogniser(recogniser)
{
}

std::optional<Fat32FolderEntries> Fat32LayoutCheck::StartAt(uint64_t position) const
{
    // A block that cannot be read, or that the recogniser does not take for a directory start,
    // gives no entries.
    std::array<uint8_t, blockSize> block{};
    if (!reader.Read(position, block.data(), blockSize) ||
        !recogniser.IsDirectoryStart(position, block.data(), block.size()))
        return std::nullopt;
    return ReadFat32FolderEntries(block);
}

LayoutEvidence Fat32LayoutCheck::Check(const ClusterLayout& layout, std::span<const uint8_t> block) const
{
    const auto entries = ReadFat32FolderEntries(block);
    std::vector<uint64_t> named = entries.subfolders;
    // Subfolders are capped at maxLookups, and the parent is added after the cap, so at most nine
    // lookups are made.
    if (named.size() > maxLookups)
        named.resize(maxLookups);
    // The root (parent 0) has no start of its own to look at.
    if (entries.parent >= 2)
        named.push_back(entries.parent);
    LayoutEvidence evidence;
    for (const uint64_t cluster : named) {
        // No folder names itself but by its ".": one of the two entries is
        // damaged, and the lookup would find this very block.
        if (cluster == entries.self)
            continue;
        const auto position = layout.PositionOf(cluster);
        // A named folder placed off the volume counts against the layout, since a valid layout
        // cannot put it there.
        if (!position || volumeLength < blockSize || *position > volumeLength - blockSize) {
            ++evidence.contradicted;
            continue;
        }
        // A place holding no directory start adds nothing.
        if (const auto start = StartAt(*position)) {
            // A subfolder whose ".." names this block's folder is the one its
            // entry names there: one damaged "." says nothing of the layout.
            const bool child = cluster != entries.parent && start->parent == entries.self;
            // The parent whose listing names this folder's cluster is the one
            // its ".." names, whatever its own damaged "." says.
            const bool parent = cluster == entries.parent && entries.self >= 2 &&
                                std::find(start->subfolders.begin(), start->subfolders.end(), entries.self) !=
                                    start->subfolders.end();
            // A child whose ".." names this folder is neither confirmation nor contradiction.
            if (start->self == cluster || parent)
                ++evidence.confirmed;
            else if (!child)
                ++evidence.contradicted;
        }
    }
    return evidence;
}

LayoutEvidence Fat32LayoutCheck::CheckContent(const ClusterLayout& layout, std::span<const uint8_t> block) const
{
    LayoutEvidence evidence;
    size_t lookups = 0;
    for (const auto& entry : TypedEntries(block)) {
        // The cap counts only in-range lookups; a lookup whose read fails still uses one.
        if (lookups == maxFileLookups)
            break;
        const auto position = layout.PositionOf(entry.cluster);
        if (!position || volumeLength < blockSize || *position > volumeLength - blockSize)
            continue;
        ++lookups;
        std::array<uint8_t, blockSize> data{};
        if (!reader.Read(*position, data.data(), blockSize))
            continue;
        if (const auto begins = BeginsAsNamed(entry, data))
            ++(*begins ? evidence.confirmed : evidence.contradicted);
    }
    return evidence;
}

std::vector<ClusterLayout> Fat32LayoutCheck::LayoutsLandingTypedFile(std::span<const uint8_t> block,
                                                                     uint64_t clusterSize, uint64_t from,
                                                                     uint64_t to, uint64_t& budget) const
{
    const auto entries = TypedEntries(block);
    // Only the first typed entry with a real cluster is tried.
    const auto entry = std::find_if(entries.begin(), entries.end(), [](const TypedEntry& e) { return e.cluster >= 2; });
    if (entry == entries.end() || clusterSize == 0)
        return {};
    // The file lies before clusters past the data start, so a found head at position p gives data
    // start p - before * clusterSize.
    const uint64_t before = entry->cluster - 2;
    if (before > volumeLength / clusterSize)
        return {};
    // The range is clamped so the file's position stays inside the volume.
    to = std::min(to, volumeLength - before * clusterSize);
    if (from >= to)
        return {};
    // Where the file begins for each data-area start in [from, to), read in one pass.
    const uint64_t first = from + before * clusterSize;
    // The scan covers at most budget bytes of candidate positions.
    const uint64_t end = first + std::min(to - from, budget);
    std::vector<ClusterLayout> layouts;
    constexpr uint64_t piece = 1 << 20;
    std::vector<uint8_t> bytes;
    for (uint64_t at = first; at < end; at += piece) {
        // Each 1 MiB piece is rounded up to whole blocks, then clamped at the volume's end.
        bytes.resize(static_cast<size_t>(std::min(piece, end - at) + blockSize - 1) / blockSize * blockSize);
        bytes.resize(static_cast<size_t>(std::min<uint64_t>(bytes.size(), volumeLength - at)));
        // The budget is charged before the read, so a failed read still uses it up.
        budget -= std::min<uint64_t>(budget, bytes.size());
        if (!reader.Read(at, bytes.data(), static_cast<uint32_t>(bytes.size())))
            continue;
        // Candidate data starts step by 512 bytes from `from`. For example, with before 3 and
        // 4096-byte clusters, a head found at 0x200000 gives data start 0x1FD000.
        for (size_t offset = 0; offset + blockSize <= bytes.size() && at + offset < end; offset += blockSize)
            if (BeginsAsNamed(*entry, std::span(bytes).subspan(offset, blockSize)) == true)
                layouts.push_back({at + offset - before * clusterSize, clusterSize});
    }
    return layouts;
}

std::vector<uint8_t> Fat32LayoutCheck::ClusterAt(const ClusterLayout& layout, uint64_t position) const
{
    if (position >= volumeLength)
        return {};
    // The last cluster of the volume is returned short; an empty vector stands for past the end or
    // a failed read.
    std::vector<uint8_t> bytes(std::min(layout.clusterSize, volumeLength - position));
    if (!reader.Read(position, bytes.data(), static_cast<uint32_t>(bytes.size())))
        return {};
    return bytes;
}

bool Fat32LayoutCheck::ParentPlaces(const ClusterLayout& layout, uint64_t position, uint64_t parent) const
{
    const auto cluster = layout.ClusterOf(position);
    // Parent 0 is looked up at cluster 2, where the layout's first cluster lies.
    const auto parentAt = layout.PositionOf(parent >= 2 ? parent : 2);
    if (!cluster || !parentAt || *parentAt == position)
        return false;
    const auto bytes = ClusterAt(layout, *parentAt);
    const auto entries = ReadFat32FolderEntries(bytes);
    // The parent's cluster must name parent in its "." entry; for parent 0 this means it has no
    // "." entry at all.
    if (bytes.empty() || entries.self != parent)
        return false;
    return std::find(entries.subfolders.begin(), entries.subfolders.end(), *cluster) != entries.subfolders.end();
}

bool Fat32LayoutCheck::PlacesAgainstDot(const ClusterLayout& layout, uint64_t position,
                                        std::span<const uint8_t> block) const
{
    const uint64_t self = ReadFat32FolderEntries(block).self;
    const auto dotAt = layout.PositionOf(self);
    // The layout must place position on its grid and put the "." cluster somewhere else inside the
    // volume.
    if (!layout.ClusterOf(position) || !dotAt || *dotAt == position || volumeLength < blockSize ||
        *dotAt > volumeLength - blockSize)
        return false;
    const auto owner = StartAt(*dotAt);
    // The block at the "." place must be a start naming that same cluster, and the layout must
    // still hold for this block where it lies.
    return owner && owner->self == self && Holds(layout, position, block);
}

bool Fat32LayoutCheck::InPlacedStart(const ClusterLayout& layout, uint64_t position) const
{
    if (layout.clusterSize == 0 || position < layout.dataStart)
        return false;
    // Rounds down to the cluster's first block; for example, data start 0x1000, 4096-byte clusters
    // and position 0x2600 give 0x2000.
    const uint64_t clusterStart = position - (position - layout.dataStart) % layout.clusterSize;
    // A block that starts its own cluster is not inside another's start.
    if (clusterStart == position)
        return false;
    const auto start = StartAt(clusterStart);
    return start && layout.Places(clusterStart, start->self);
}

bool Fat32LayoutCheck::Holds(const ClusterLayout& layout, uint64_t position, std::span<const uint8_t> block) const
{
    const auto [folders, content] = Weigh(layout, position, block);
    return LayoutHolds(folders, content);
}

std::pair<LayoutEvidence, LayoutEvidence> Fat32LayoutCheck::Weigh(const ClusterLayout& layout, uint64_t position,
                                                                  std::span<const uint8_t> block) const
{
    auto cluster = ClusterAt(layout, position);
    // When the cluster cannot be read whole, for example an empty read, the block alone stands in
    // for the file check.
    if (cluster.size() < block.size())
        cluster.assign(block.begin(), block.end());
    // Folder evidence comes from the block alone, while file evidence comes from the whole first
    // cluster.
    return {Check(layout, block), CheckContent(layout, cluster)};
}

}
