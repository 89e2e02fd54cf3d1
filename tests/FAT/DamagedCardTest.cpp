// Memory cards (an MBR and one FAT32 or exFAT volume, made by mkfs.fat and
// mtools or mkfs.exfat and exfat-fuse), each damaged in one or two fields of
// its boot sector, tables, directory entries or cluster chains. Every case is
// scanned and recovered through velmora-probe and read by fls/icat (and, where
// chains break, carved by photorec) in the same run: each file the damage
// spares comes back byte-exact by name, no file recovered under a name holds
// another file's blocks, and a scan never ends with no file and no failure.
// Every reader's outputs go through the one tally (support/RecoveryTally.h);
// the rows printed in its format make the table of the three readers.
// VELMORA_CARD_PROBE runs another build.
#include "FAT/CardBlocks.h"
#include "FAT/CardFigures.h"
#include "FAT/CardImages.h"
#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

using namespace FatTest;
using namespace TestSupport;

namespace {

enum class Fs { Fat32, Fat32Folders, ExFat };

using Touched = std::vector<std::string>;
using Damage = std::function<void(const Card&, const CardLayout&, const std::string& disk, Touched& touched)>;

struct CardCase {
    std::string name;
    Fs fs;
    Damage damage;
    Touched touched;            // files the damage itself costs (their entry or their chain)
    bool mayFail = false;       // two fields at once: a ScanFailed is an answer too
    Touched guessed = {};       // broken chains continued over free clusters: exact, marked guessed
    Touched cut = {};           // chains ending before the size: marked cut
    bool photorec = false;      // compared with photorec's carving
    // No FAT gives the chains: the files written in more than one stretch
    // are lost, and marked guessed (or cut where another file or folder
    // begins first) where read on from their first cluster.
    bool fatsGone = false;
    bool imageEndsEarly = false; // fls stops at the first block past the end: no peer reads it
    // Files whose first-cluster or length field the damage changed: under
    // their names only their own bytes, or a beginning of them, in any state.
    Touched fieldHit = {};
    // Names the damage made, which nothing on the card vouches for: never listed.
    Touched neverListed = {};
    // Files whose whole chain the damage spares: listed whole, not merely exact.
    Touched whole = {};
    // No damage, a shape another writer leaves: every live file listed whole.
    bool sound = false;
    // Files whose name the damage made a sibling's, their set's checksum and
    // name hash failing: back whole, guessed, under a name no other file bears.
    Touched namedApart = {};
};

void PrintTo(const CardCase& c, std::ostream* out)
{
    *out << c.name;
}

void PatchByte(const std::string& disk, uint64_t offset, uint8_t value)
{
    Patch(disk, offset, {value});
}

void PatchU16(const std::string& disk, uint64_t offset, uint16_t value)
{
    Patch(disk, offset, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}

uint64_t Boot(const CardLayout& l, uint64_t field, uint64_t sector = 0)
{
    return l.volumeStart + sector * 512 + field;
}

// The disk offset of the root's entry of a type (0x81 bitmap, 0x82 up-case, 0x83 label).
uint64_t RootSpecial(const std::string& disk, const CardLayout& l, uint8_t type)
{
    const uint64_t root = DirectoryClusters(disk, l, "").at(0);
    const auto bytes = ReadBytes(disk, root, l.clusterSize);
    for (size_t at = 0; at + 32 <= bytes.size(); at += 32)
        if (bytes[at] == type)
            return root + at;
    ADD_FAILURE() << "no root entry of type " << int{type};
    return 0;
}

// One byte of a file's entry: its short entry (FAT32) or File entry (exFAT), or its Stream extension.
enum class Part { Entry, Stream };
Damage SetEntryByte(const std::string& path, uint64_t at, uint8_t value, Part part = Part::Entry)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto place = FindEntry(disk, l, path);
        PatchByte(disk, (part == Part::Entry ? place.offset : place.streamOffset) + at, value);
    };
}

// A file's secondary count and set checksum both hit: its stream extension
// and the name entries its name length asks for, whose characters hash to the
// stream's name hash, still bound its set.
Damage CountAndChecksumHit(const std::string& path, uint8_t count)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto place = FindEntry(disk, l, path);
        const auto entry = ReadBytes(disk, place.offset, 4);
        ASSERT_EQ(entry.at(0), 0x85) << path;
        ASSERT_NE(entry.at(1), count) << path;
        Patch(disk, place.offset + 1,
              {count, static_cast<uint8_t>(entry.at(2) ^ 0x5A), static_cast<uint8_t>(entry.at(3) ^ 0xA5)});
    };
}

// A file's secondary count and its stream's name length both hit, its set
// checksum failing with them; with a name character hit as well, no length of
// its name gives back the stream's name hash.
Damage CountAndNameLengthHit(const std::string& path, uint8_t count, uint8_t nameLength, bool nameCharacter = false)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto place = FindEntry(disk, l, path);
        const auto entry = ReadBytes(disk, place.offset, 2);
        const auto stream = ReadBytes(disk, place.streamOffset, 4);
        ASSERT_EQ(entry.at(0), 0x85) << path;
        ASSERT_NE(entry.at(1), count) << path;
        ASSERT_NE(stream.at(3), nameLength) << path;
        PatchByte(disk, place.offset + 1, count);
        PatchByte(disk, place.streamOffset + 3, nameLength);
        if (nameCharacter)
            PatchByte(disk, place.streamOffset + 32 + 2, 'X'); // its first character
    };
}

// A file's set checksum alone hit: nothing tells which byte of the set changed.
Damage ChecksumHit(const std::string& path)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto place = FindEntry(disk, l, path);
        const auto checksum = ReadBytes(disk, place.offset + 2, 2);
        Patch(disk, place.offset + 2, {static_cast<uint8_t>(checksum.at(0) ^ 0x5A), checksum.at(1)});
    };
}

// One character of a file's name (its index in the name) set to another's,
// its set checksum and name hash left as they were.
Damage NameCharacterHit(const std::string& path, size_t index, char value)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched& touched) {
        const auto place = FindEntry(disk, l, path);
        const uint64_t at = place.streamOffset + 32 * (1 + index / 15) + 2 + 2 * (index % 15);
        const auto unit = ReadBytes(disk, at, 2);
        ASSERT_NE(unit.at(0), static_cast<uint8_t>(value)) << path;
        ASSERT_EQ(unit.at(1), 0) << path;
        touched.push_back(path);
        PatchByte(disk, at, static_cast<uint8_t>(value));
    };
}

// A contiguous file's stream length hit, its set checksum left as it was:
// stretched over the live file that starts right after its clusters, stretched
// 64 KiB on over several, or zeroed.
enum class LengthHit { OverNeighbour, PastNeighbours, Zeroed };
Damage StreamLengthHit(const std::string& path, LengthHit hit)
{
    return [=](const Card& card, const CardLayout& l, const std::string& disk, Touched&) {
        const auto place = FindEntry(disk, l, path);
        ASSERT_TRUE(place.noFatChain) << path;
        uint64_t length = 0;
        if (hit == LengthHit::OverNeighbour) {
            const uint64_t after = place.firstCluster + (place.size + l.clusterSize - 1) / l.clusterSize;
            const auto next = std::find_if(card.files.begin(), card.files.end(), [&](const CardFile& f) {
                return FindEntry(disk, l, f.path).firstCluster == after;
            });
            ASSERT_NE(next, card.files.end()) << "no file starts right after " << path;
            length = (after - place.firstCluster) * l.clusterSize + FindEntry(disk, l, next->path).size;
        } else if (hit == LengthHit::PastNeighbours) {
            length = place.size + 0x10000;
        }
        std::vector<uint8_t> bytes(8);
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<uint8_t>(length >> (8 * k));
        Patch(disk, place.streamOffset + 24, bytes);
    };
}

// A file's valid length cut to its lowest byte (the next two zeroed), its
// length and set checksum left as they were.
Damage ValidLengthHit(const std::string& path)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto place = FindEntry(disk, l, path);
        ASSERT_EQ(ReadBytes(disk, place.streamOffset + 8, 8), ReadBytes(disk, place.streamOffset + 24, 8)) << path;
        ASSERT_GT(place.size, 0xFFu) << path;
        Patch(disk, place.streamOffset + 9, {0, 0});
    };
}

// Bytes from at of the root's "Docs" 8.3 entry (or of its long name's one
// entry before it), in the root's first block; the partition table wiped.
// Where the bytes leave the folder no name of its own, its files' path is
// the damage's.
enum class DocsPart { ShortEntry, LongName };
Damage DocsEntryNoTable(uint64_t at, std::vector<uint8_t> bytes, bool costsName = false,
                        DocsPart part = DocsPart::ShortEntry)
{
    return [=](const Card& card, const CardLayout& l, const std::string& disk, Touched& touched) {
        for (const auto& f : card.files)
            if (costsName && f.path.starts_with("Docs/"))
                touched.push_back(f.path);
        const auto docs = FindEntry(disk, l, "Docs");
        ASSERT_EQ(ReadBytes(disk, docs.offset, 8), std::vector<uint8_t>({'D', 'O', 'C', 'S', ' ', ' ', ' ', ' '}));
        ASSERT_EQ(docs.longNames.size(), 1u);
        ASSERT_LT(docs.offset - DirectoryClusters(disk, l, "").at(0), 512u) << "Docs is not in the root's first block";
        Patch(disk, (part == DocsPart::ShortEntry ? docs.offset : docs.longNames.front()) + at, bytes);
        Patch(disk, 0, std::vector<uint8_t>(512, 0));
    };
}

// The order byte of a file's long name's first entry, the partition table wiped.
Damage LongNameFrontNoTable(const std::string& path, uint8_t order)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto place = FindEntry(disk, l, path);
        ASSERT_EQ(place.longNames.size(), 2u) << path;
        ASSERT_EQ(ReadBytes(disk, place.longNames.front(), 1), std::vector<uint8_t>({0x42}));
        PatchByte(disk, place.longNames.front(), order);
        Patch(disk, 0, std::vector<uint8_t>(512, 0));
    };
}

// Breaks a file's chain at its third cluster: that cluster's entry becomes value(chain).
Damage BreakChain(const std::string& path, std::function<uint32_t(const std::string&, const CardLayout&,
                                                                  const std::vector<uint64_t>&)> value)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto chain = ChainOf(disk, l, FindEntry(disk, l, path).firstCluster);
        ASSERT_GE(chain.size(), 5u) << path;
        SetFatEntry(disk, l, chain[2], value(disk, l, chain));
    };
}

// The files of a folder whose entries begin in its first cluster and end
// past it: the link between the two is what a chain diverted there loses.
void TouchAcrossFirstCluster(const Card& card, const CardLayout& l, const std::string& disk, const std::string& folder,
                             Touched& touched)
{
    const uint64_t first = DirectoryClusters(disk, l, folder).at(0);
    const auto inFirst = [&](uint64_t at) { return at >= first && at < first + l.clusterSize; };
    for (const auto& f : card.files) {
        const size_t slash = f.path.rfind('/');
        const std::string parent = slash == std::string::npos ? "" : f.path.substr(0, slash);
        const auto place = FindEntry(disk, l, f.path);
        const bool begins = place.longNames.empty() ? inFirst(place.offset) : inFirst(place.longNames.front());
        if (parent == folder && begins && !inFirst(place.offset))
            touched.push_back(f.path);
    }
}

// The image ends some clusters (two unless told) into a file, as a copy of a
// failing card does: a file with a cluster past the end, or whose entry set
// or a folder on its path has its entry set there, is the damage's.
Damage EndImageInside(const std::string& path, uint64_t clusters = 2)
{
    return [=](const Card& card, const CardLayout& l, const std::string& disk, Touched& touched) {
        const auto place = FindEntry(disk, l, path);
        ASSERT_GT(place.size, (clusters + 1) * l.clusterSize) << path;
        const uint64_t end = l.ClusterOffset(place.firstCluster) + clusters * l.clusterSize;
        const auto setPasses = [&](const std::string& p) {
            const std::string leaf = p.substr(p.rfind('/') + 1); // npos + 1 is 0
            return FindEntry(disk, l, p).streamOffset + 32 * (1 + (leaf.size() + 14) / 15) > end;
        };
        for (const auto& f : card.files) {
            const auto entry = FindEntry(disk, l, f.path);
            const uint64_t count = (entry.size + l.clusterSize - 1) / l.clusterSize;
            const auto chain = entry.noFatChain ? std::vector<uint64_t>{} : ChainOf(disk, l, entry.firstCluster);
            bool lost = setPasses(f.path);
            for (uint64_t k = 0; k < count && !lost; ++k)
                lost = l.ClusterOffset(entry.noFatChain ? entry.firstCluster + k : chain.at(k)) + l.clusterSize > end;
            for (size_t at = f.path.find('/'); at != std::string::npos && !lost; at = f.path.find('/', at + 1))
                lost = setPasses(f.path.substr(0, at));
            if (lost)
                touched.push_back(f.path);
        }
        std::filesystem::resize_file(disk, end);
    };
}

// One cluster of a folder (its second unless told) filled with noise, as a
// bad sector leaves it: the files whose entry sets have a byte in that
// cluster are the damage's (a FAT32 set: its long names, then its 8.3 entry).
Damage NoiseInFolderCluster(const std::string& folder, size_t index = 1)
{
    return [=](const Card& card, const CardLayout& l, const std::string& disk, Touched& touched) {
        const auto clusters = DirectoryClusters(disk, l, folder);
        ASSERT_GE(clusters.size(), 3u) << folder;
        const uint64_t hit = clusters[index];
        // Where an entry lies in the folder's bytes, its clusters one after the other.
        const auto place = [&](uint64_t offset) {
            for (size_t k = 0; k < clusters.size(); ++k)
                if (offset >= clusters[k] && offset < clusters[k] + l.clusterSize)
                    return k * l.clusterSize + offset - clusters[k];
            ADD_FAILURE() << "an entry outside " << folder;
            return uint64_t{0};
        };
        for (const auto& f : card.files) {
            const size_t slash = f.path.rfind('/');
            if ((slash == std::string::npos ? "" : f.path.substr(0, slash)) != folder)
                continue;
            const uint64_t names = (f.path.size() - (slash + 1) + 14) / 15; // npos + 1 is 0
            const auto entry = FindEntry(disk, l, f.path);
            const uint64_t first = place(entry.longNames.empty() ? entry.offset : entry.longNames.front());
            const uint64_t end = card.exfat ? first + 32 * (2 + names) : place(entry.offset) + 32;
            if (first < (index + 1) * l.clusterSize && end > index * l.clusterSize)
                touched.push_back(f.path);
        }
        std::mt19937 noise(7);
        std::vector<uint8_t> bytes(l.clusterSize);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(noise());
        Patch(disk, hit, bytes);
    };
}

// A few stray bytes in the root's last cluster, a few unused slots past
// its end marker (or one byte in each of the slots after the marker, as many
// as the cluster's sets are to three entries): the sets before the marker are
// as they were.
Damage StrayBytesPastRootEnd(size_t slots = 0)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const uint64_t last = DirectoryClusters(disk, l, "").back();
        const auto bytes = ReadBytes(disk, last, l.clusterSize);
        size_t end = 0;
        while (end < bytes.size() && std::any_of(bytes.begin() + end, bytes.end(), [](uint8_t b) { return b != 0; }))
            end += 32;
        ASSERT_GT(end, 0u) << "the root's last cluster holds no entries";
        ASSERT_LE(end + std::max<size_t>(4, slots + 1) * 32, bytes.size()) << "no room past the root's end marker";
        if (slots == 0)
            Patch(disk, last + end + 3 * 32 + 3, {0xad, 0x47, 0x2d, 0xc1, 0xad, 0x21});
        for (size_t k = 1; k <= slots; ++k)
            PatchByte(disk, last + end + k * 32 + 8, 0x80);
    };
}

// The root's first cluster swapped with a sector of a file's second
// cluster: the sets with a byte in that cluster are lost, and so is the file
// whose sector now holds them; the root's later clusters stand.
Damage SwapRootStartWithFileSector(const std::string& hit)
{
    return [=](const Card& card, const CardLayout& l, const std::string& disk, Touched& touched) {
        const auto root = DirectoryClusters(disk, l, "");
        ASSERT_GT(root.size(), 1u) << "the root holds one cluster only";
        ASSERT_EQ(l.clusterSize, 512u) << "the swap moves one sector: the root's whole first cluster";
        for (const auto& f : card.files) {
            if (f.path.find('/') != std::string::npos)
                continue;
            const uint64_t set = FindEntry(disk, l, f.path).offset; // its File entry: the rest follows it
            if (set >= root[0] && set < root[0] + l.clusterSize)
                touched.push_back(f.path);
        }
        touched.push_back(hit);
        const auto file = FindEntry(disk, l, hit);
        ASSERT_GT(file.size, 2 * l.clusterSize) << hit;
        const uint64_t second = file.noFatChain ? l.ClusterOffset(file.firstCluster + 1)
                                                : l.ClusterOffset(ChainOf(disk, l, file.firstCluster).at(1));
        const auto start = ReadBytes(disk, root[0], 512);
        Patch(disk, root[0], ReadBytes(disk, second, 512));
        Patch(disk, second, start);
    };
}

// The root's first sector copied over a free cluster near the volume's end:
// the copies of its sets name the root's files, whose clusters stay theirs.
void RootStartCopiedToFreeCluster(const Card&, const CardLayout& l, const std::string& disk, Touched&)
{
    const uint64_t root = DirectoryClusters(disk, l, "").at(0);
    Patch(disk, l.ClusterOffset(l.clusterCount - 100), ReadBytes(disk, root, 512));
}

// The first-cluster field of the root file whose stream extension opens a
// root cluster (its File entry ending the cluster before) set to a free
// cluster near the volume's end: the set fails its checksum across the two.
void StreamClusterHitAcrossRootClusters(const Card& card, const CardLayout& l, const std::string& disk,
                                        Touched& touched)
{
    const auto root = DirectoryClusters(disk, l, "");
    for (const auto& f : card.files) {
        const auto place = FindEntry(disk, l, f.path);
        if (f.path.find('/') != std::string::npos ||
            std::find(root.begin(), root.end(), place.streamOffset) == root.end())
            continue;
        touched.push_back(f.path);
        PatchU32(disk, place.streamOffset + 20, static_cast<uint32_t>(l.clusterCount - 100));
        return;
    }
    ADD_FAILURE() << "no root file's stream extension opens a root cluster";
}

// The card as Windows leaves it: a contiguous file's and a folder's streams
// without a FAT chain whose clusters' entries still hold a chain that once
// linked them, its last link leading into FRAG.BMP's second stretch; a free
// cluster's stale entry leads there too. Other such streams' stale entries
// lead to FRAG.BMP's first cluster, into Sub's chain where it jumps, and into
// the middle of a file without a chain. Every chain and stream is sound.
void StaleEntriesAsWindowsLeavesThem(const Card&, const CardLayout& l, const std::string& disk, Touched&)
{
    const auto frag = ChainOf(disk, l, FindEntry(disk, l, "FRAG.BMP").firstCluster);
    size_t jump = 1;
    while (jump < frag.size() && frag[jump] == frag[jump - 1] + 1)
        ++jump;
    ASSERT_LT(jump, frag.size()) << "FRAG.BMP is not fragmented";
    const auto staleChain = [&](uint64_t first, uint64_t size) {
        const uint64_t count = (size + l.clusterSize - 1) / l.clusterSize;
        for (uint64_t c = first; c + 1 < first + count; ++c)
            SetFatEntry(disk, l, c, static_cast<uint32_t>(c + 1));
        SetFatEntry(disk, l, first + count - 1, static_cast<uint32_t>(frag[jump]));
    };
    const auto chained = FindEntry(disk, l, "Chained");
    ASSERT_FALSE(chained.noFatChain) << "Chained has no FAT chain to leave stale";
    PatchByte(disk, chained.streamOffset + 1, 0x03);
    FixExFatSetChecksum(disk, l, "", chained.offset);
    staleChain(chained.firstCluster, chained.size);
    const auto picture = FindEntry(disk, l, "root picture 5.bmp");
    ASSERT_TRUE(picture.noFatChain) << "root picture 5.bmp was not written in one stretch";
    staleChain(picture.firstCluster, picture.size);
    SetFatEntry(disk, l, l.clusterCount - 100, static_cast<uint32_t>(frag[jump]));
    const auto lastOf = [&](const std::string& path) {
        const auto place = FindEntry(disk, l, path);
        EXPECT_TRUE(place.noFatChain) << path;
        return place.firstCluster + (place.size + l.clusterSize - 1) / l.clusterSize - 1;
    };
    SetFatEntry(disk, l, lastOf("root picture 7.bmp"), static_cast<uint32_t>(frag.front()));
    const auto sub = ChainOf(disk, l, FindEntry(disk, l, "Sub").firstCluster);
    size_t subJump = 1;
    while (subJump < sub.size() && sub[subJump] == sub[subJump - 1] + 1)
        ++subJump;
    ASSERT_LT(subJump, sub.size()) << "Sub's chain does not jump";
    SetFatEntry(disk, l, lastOf("Album/Album picture 3.bmp"), static_cast<uint32_t>(sub[subJump]));
    SetFatEntry(disk, l, lastOf("Album/Album picture 4.bmp"),
                static_cast<uint32_t>(FindEntry(disk, l, "root picture 9.bmp").firstCluster + 2));
}

// The disk offset of the stream extension of a deleted exFAT set in a folder
// ("" for the root), found by its name; 0 where none is there.
uint64_t DeletedStream(const std::string& disk, const CardLayout& l, const std::string& folder,
                       const std::string& name)
{
    std::vector<uint64_t> slots;
    for (uint64_t cluster : DirectoryClusters(disk, l, folder))
        for (uint64_t at = 0; at + 32 <= l.clusterSize; at += 32)
            slots.push_back(cluster + at);
    for (size_t k = 0; k + 2 < slots.size(); ++k) {
        if (ReadBytes(disk, slots[k], 1).at(0) != 0x05 || ReadBytes(disk, slots[k + 1], 1).at(0) != 0x40)
            continue;
        std::string found;
        for (size_t n = k + 2; n < slots.size() && found.size() < name.size(); ++n) {
            const auto entry = ReadBytes(disk, slots[n], 32);
            if (entry.at(0) != 0x41)
                break;
            for (size_t c = 2; c + 1 < 32 && found.size() < name.size(); c += 2)
                found.push_back(static_cast<char>(entry[c]));
        }
        if (found == name)
            return slots[k + 1];
    }
    return 0;
}

// A deleted set of Mixed: its first-cluster field moved onto a live file's first cluster.
Damage DeletedStartOntoLiveFile(const std::string& deleted, const std::string& live)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const uint64_t stream = DeletedStream(disk, l, "Mixed", deleted);
        ASSERT_NE(stream, 0u) << "no deleted set " << deleted;
        PatchU32(disk, stream + 20, static_cast<uint32_t>(FindEntry(disk, l, live).firstCluster));
    };
}

// One bit of a link of Mixed/mixed one.bmp, whose clusters alternate with
// mixed two.bmp's, hit so it leads to mixed two.bmp's last cluster.
void InterleavedLinkIntoNeighboursLast(const Card&, const CardLayout& l, const std::string& disk, Touched&)
{
    const auto one = ChainOf(disk, l, FindEntry(disk, l, "Mixed/mixed one.bmp").firstCluster);
    const auto two = ChainOf(disk, l, FindEntry(disk, l, "Mixed/mixed two.bmp").firstCluster);
    ASSERT_GE(two.size(), 3u);
    ASSERT_EQ(two[1], two[0] + 2) << "mixed two.bmp's clusters do not alternate with mixed one.bmp's";
    for (size_t k = 0; k + 1 < one.size(); ++k)
        for (uint32_t bit = 0; bit < 32; ++bit)
            if ((one[k + 1] ^ (uint64_t{1} << bit)) == two.back()) {
                SetFatEntry(disk, l, one[k], static_cast<uint32_t>(two.back()));
                return;
            }
    ADD_FAILURE() << "no one-bit hit of mixed one.bmp's links leads to mixed two.bmp's last cluster";
}

// A copy of a root file's entry set, its checksum holding, written past the
// root's end marker in its last cluster (the marker left in place); inside:
// the copy's first cluster moved to the second cluster of that file.
Damage SetCopiedPastRootEnd(const std::string& path, const std::string& inside = "")
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        std::vector<uint64_t> slots;
        for (uint64_t cluster : DirectoryClusters(disk, l, ""))
            for (uint64_t at = 0; at + 32 <= l.clusterSize; at += 32)
                slots.push_back(cluster + at);
        const auto place = FindEntry(disk, l, path);
        const auto first = std::find(slots.begin(), slots.end(), place.offset);
        ASSERT_NE(first, slots.end()) << path << " is no root entry";
        const size_t count = ReadBytes(disk, place.offset + 1, 1).at(0) + size_t{1};
        std::vector<uint8_t> set;
        for (size_t k = 0; k < count; ++k) {
            const auto entry = ReadBytes(disk, *(first + static_cast<std::ptrdiff_t>(k)), 32);
            set.insert(set.end(), entry.begin(), entry.end());
        }
        if (!inside.empty()) {
            const auto host = FindEntry(disk, l, inside);
            ASSERT_GT(host.size, 2 * l.clusterSize) << inside;
            const uint32_t cluster = static_cast<uint32_t>(host.firstCluster + 1);
            for (int b = 0; b < 4; ++b)
                set[32 + 20 + b] = static_cast<uint8_t>(cluster >> (8 * b));
        }
        const uint16_t sum = ExFatSetChecksum(set);
        set[2] = static_cast<uint8_t>(sum);
        set[3] = static_cast<uint8_t>(sum >> 8);
        const uint64_t last = DirectoryClusters(disk, l, "").back();
        const auto bytes = ReadBytes(disk, last, l.clusterSize);
        size_t end = 0;
        while (end < bytes.size() && bytes[end] != 0)
            end += 32;
        ASSERT_LE(end + 32 + set.size(), bytes.size()) << "no room past the root's end marker";
        Patch(disk, last + end + 32, set);
    };
}

// Frees the FAT entry that ends Docs/FRAG.BMP's first stretch: its chain breaks there (its chain in chainOut).
void BreakFragAfterFirstStretch(const CardLayout& l, const std::string& disk, std::vector<uint64_t>* chainOut = nullptr)
{
    const auto chain = ChainOf(disk, l, FindEntry(disk, l, "Docs/FRAG.BMP").firstCluster);
    size_t end = 0;
    while (end + 1 < chain.size() && chain[end + 1] == chain[end] + 1)
        ++end;
    ASSERT_LT(end + 1, chain.size()) << "FRAG.BMP is not fragmented";
    SetFatEntry(disk, l, chain[end], 0);
    if (chainOut)
        *chainOut = chain;
}

// The deleted GAP4.BMP's mark (0xE5) hit into 0xED: its entry reads as a live
// file again, whose first cluster FRAG.BMP's chain has jumped into since.
// extension: its type's bytes hit as well ("" keeps BMP).
Damage ReviveGap4InsideFrag(const std::string& extension = "")
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto frag = ChainOf(disk, l, FindEntry(disk, l, "Docs/FRAG.BMP").firstCluster);
        for (const uint64_t at : DirectoryClusters(disk, l, "Docs")) {
            const auto bytes = ReadBytes(disk, at, l.clusterSize);
            for (size_t e = 0; e + 32 <= bytes.size(); e += 32) {
                if (bytes[e] != 0xE5 || !std::equal(bytes.begin() + e + 1, bytes.begin() + e + 11, "AP4    BMP"))
                    continue;
                const uint64_t first = uint64_t{bytes[e + 21]} << 24 | uint64_t{bytes[e + 20]} << 16 |
                                       uint64_t{bytes[e + 27]} << 8 | bytes[e + 26];
                const auto inside = std::find(frag.begin() + 1, frag.end(), first);
                ASSERT_NE(inside, frag.end()) << "GAP4's first cluster is not inside FRAG.BMP's chain";
                ASSERT_NE(*std::prev(inside) + 1, first) << "FRAG.BMP's chain runs into GAP4's hole without a jump";
                const uint64_t size = uint64_t{bytes[e + 29]} << 8 | bytes[e + 28];
                ASSERT_GE(static_cast<uint64_t>(frag.end() - inside) * l.clusterSize, size + l.clusterSize)
                    << "FRAG.BMP's chain from GAP4's first cluster fits GAP4's size";
                PatchByte(disk, at + e, 0xED);
                if (!extension.empty())
                    Patch(disk, at + e + 8, std::vector<uint8_t>(extension.begin(), extension.end()));
                return;
            }
        }
        ADD_FAILURE() << "no deleted entry of GAP4.BMP in Docs";
    };
}

// GAP1's link from its second cluster hit, in both FATs, into FRAG.BMP's
// chain: at its second stretch's first cluster (which FRAG.BMP's own link
// jumps into too), or at its second cluster with FRAG.BMP's last link hit
// onto a free cluster (its chain vouched, yet broken).
Damage LinkGap1IntoFrag(bool intoSecondStretch)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched& touched) {
        const auto gap1 = ChainOf(disk, l, FindEntry(disk, l, "Docs/GAP1.BMP").firstCluster);
        const auto frag = ChainOf(disk, l, FindEntry(disk, l, "Docs/FRAG.BMP").firstCluster);
        ASSERT_GE(gap1.size(), 3u);
        ASSERT_LT(gap1.front(), frag.front()) << "GAP1 is not met before FRAG.BMP";
        size_t into = 1;
        if (intoSecondStretch) {
            while (into < frag.size() && frag[into] == frag[into - 1] + 1)
                ++into;
            ASSERT_LT(into, frag.size()) << "FRAG.BMP is written in one stretch";
        } else {
            ASSERT_EQ(frag[1], frag[0] + 1) << "FRAG.BMP's first stretch is one cluster";
            const uint64_t free = l.clusterCount; // the volume's last cluster, which nothing fills
            ASSERT_EQ(FatEntry(disk, l, free), 0u);
            SetFatEntry(disk, l, frag.back(), static_cast<uint32_t>(free));
        }
        SetFatEntry(disk, l, gap1[1], static_cast<uint32_t>(frag[into]));
        touched.push_back("Docs/GAP1.BMP");
    };
}

// The name hash of the root file whose name entries open a root cluster (its
// File and stream entries ending the cluster before), one bit flipped: the set
// fails its hash and its checksum across the two; its count, name length and
// place still tie its name to it.
Damage NameHashHitAcrossRootClusters(const std::string& path)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const auto root = DirectoryClusters(disk, l, "");
        const auto place = FindEntry(disk, l, path);
        const auto ends = std::find_if(root.begin(), root.end(),
                                       [&](uint64_t c) { return c + l.clusterSize == place.streamOffset + 32; });
        ASSERT_TRUE(ends != root.end() && ends + 1 != root.end() && *(ends + 1) != place.streamOffset + 32)
            << path << ": its stream extension does not end a root cluster the next of which lies elsewhere";
        PatchByte(disk, place.streamOffset + 5, ReadBytes(disk, place.streamOffset + 5, 1).at(0) ^ 0x02);
    };
}

// Eight bytes across two root sets, the first a file's whose stream extension
// opens a root cluster (its File entry ending the cluster before): the unused
// end of its last name entry, past its name, and the next set's File entry's
// type (now a vendor secondary's, 0xF3), count and checksum. The file's name
// and hash stand, its checksum fails; the next file, its File entry gone, is
// the damage's.
Damage NameTailAndNextFileTypeHit(const std::string& path)
{
    return [=](const Card& card, const CardLayout& l, const std::string& disk, Touched& touched) {
        const auto root = DirectoryClusters(disk, l, "");
        const auto place = FindEntry(disk, l, path);
        ASSERT_EQ(path.find('/'), std::string::npos) << path;
        ASSERT_NE(std::find(root.begin(), root.end(), place.streamOffset), root.end())
            << path << ": its stream extension does not open a root cluster";
        const uint64_t names = (path.size() + 14) / 15;
        ASSERT_LE(path.size() - 15 * (names - 1), 13u) << path << ": its last name entry has no unused end";
        const uint64_t next = place.streamOffset + 32 * (1 + names);
        ASSERT_LT(next, place.streamOffset + l.clusterSize) << "the set after " << path << " opens another cluster";
        const auto hit = std::find_if(card.files.begin(), card.files.end(), [&](const CardFile& g) {
            return g.path.find('/') == std::string::npos && FindEntry(disk, l, g.path).offset == next;
        });
        ASSERT_NE(hit, card.files.end()) << "no root file's set follows " << path;
        ASSERT_EQ(ReadBytes(disk, next, 1).at(0), 0x85) << hit->path;
        touched.push_back(hit->path);
        Patch(disk, next - 4, {0x67, 0x6b, 0x7f, 0xef, 0xf3, 0x1d, 0xc2, 0x20});
    };
}

// The first-cluster field of an entry set to a cluster of another live
// file (its first, or `into` clusters past it), and where given its secondary
// count too: the set fails its checksum, and the clusters it names are the
// other file's. A file so hit is the damage's.
Damage StreamClusterOnto(const std::string& path, const std::string& other, uint64_t into = 0,
                         std::optional<uint8_t> count = std::nullopt)
{
    return [=](const Card& card, const CardLayout& l, const std::string& disk, Touched& touched) {
        const auto place = FindEntry(disk, l, path);
        const auto target = FindEntry(disk, l, other);
        ASSERT_NE(place.offset, 0u) << path;
        ASSERT_TRUE(target.noFatChain) << other << " was not written in one stretch";
        ASSERT_LT(into * l.clusterSize, target.size) << other;
        if (card.File(path))
            touched.push_back(path);
        PatchU32(disk, place.streamOffset + 20, static_cast<uint32_t>(target.firstCluster + into));
        if (count)
            PatchByte(disk, place.offset + 1, *count);
    };
}

// Bits flipped in the never-used slots (the given count) after the entries of
// a folder's last cluster, as stray bits past its end marker: that cluster no
// longer reads mostly as entries, though its entries are whole.
Damage StrayBitsPastFolderEnd(const std::string& folder, size_t slots)
{
    return [=](const Card&, const CardLayout& l, const std::string& disk, Touched&) {
        const uint64_t last = DirectoryClusters(disk, l, folder).back();
        const auto bytes = ReadBytes(disk, last, l.clusterSize);
        size_t end = 0;
        while (end + 32 <= bytes.size() && bytes[end] != 0)
            end += 32;
        ASSERT_LE(end + 32 * (slots + 1), bytes.size()) << folder << ": too few unused slots";
        ASSERT_GT(end, 0u) << folder << ": its last cluster holds no entry";
        for (size_t k = 1; k <= slots; ++k)
            PatchByte(disk, last + end + 32 * k + 3, 0x80);
    };
}

const char* img7 = "DCIM/100CAM/IMG_0007.BMP";
const char* img9 = "DCIM/100CAM/IMG_0009.BMP";

// Sets a file's first-cluster field to a free cluster near the volume's end,
// where nothing was written; the file's size fits before the end.
void PointFirstClusterAtFreeSpace(const std::string& disk, const CardLayout& l, const std::string& path)
{
    const uint64_t free = l.clusterCount - 100;
    for (uint64_t c = free; c <= l.clusterCount; ++c)
        EXPECT_EQ(FatEntry(disk, l, c), 0u) << "cluster " << c;
    const auto place = FindEntry(disk, l, path);
    PatchU16(disk, place.offset + 20, static_cast<uint16_t>(free >> 16));
    PatchU16(disk, place.offset + 26, static_cast<uint16_t>(free));
}

// Zeroes the modification time and date of the short entry at offset.
void ZeroModifiedStamp(const std::string& disk, uint64_t offset)
{
    const auto entry = ReadBytes(disk, offset, 32);
    ASSERT_NE(entry[11], 0x0F) << "a long-name entry at " << offset;
    Patch(disk, offset + 22, std::vector<uint8_t>(4, 0));
}

const std::vector<CardCase>& Cases()
{
    static const std::vector<CardCase> cases = {
        // One bad field of the boot region or the tables.
        {"Fat32SecondFatMediaEntry", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchByte(disk, l.EntryOffset(0, 1), 0xF0); }, {}},
        {"Fat32FirstFatMediaEntryZeroed", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchU32(disk, l.EntryOffset(0, 0), 0); }, {}},
        // Noise over the root cluster's entry (and half the next) in the first
        // FAT: the second's holds. Then in both: the boot sector's layout
        // fails, and the raw search and the carving still read the volume.
        {"Fat32FirstFatRootEntryNoise", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             Patch(disk, l.EntryOffset(l.rootCluster, 0), {0x8f, 0x8d, 0xb6, 0x80, 0x02, 0x4a});
         },
         {}},
        {"Fat32BothFatsRootEntryNoise", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             for (uint64_t copy : {0, 1})
                 Patch(disk, l.EntryOffset(l.rootCluster, copy), {0x8f, 0x8d, 0xb6, 0x80, 0x02, 0x4a});
         },
         {}, true, {}, {}, true},
        {"Fat32RootEntryAttributeFF", Fs::Fat32,
         SetEntryByte("README.TXT", 11, 0xFF), {}},
        {"Fat32WipedTableMediaEntry", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
             PatchByte(disk, l.EntryOffset(0, 1), 0xF0);
         },
         {}},
        {"Fat32SectorsPerCluster80", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchByte(disk, Boot(l, 13), 0x80); }, {}},
        {"Fat32SectorsPerCluster80BothCopies", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             PatchByte(disk, Boot(l, 13), 0x80);
             PatchByte(disk, Boot(l, 13, 6), 0x80);
         },
         {}, true},
        {"Fat32TypeTextAndMediaByte", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             PatchByte(disk, Boot(l, 83), 'X');
             PatchByte(disk, Boot(l, 21), 0x00);
         },
         {}, true},
        {"Fat32FatSize16AndRootCluster", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             PatchU16(disk, Boot(l, 22), 0xFFFF);
             PatchU32(disk, Boot(l, 44), 0xFFFFFFFF);
         },
         {}, true},
        {"Fat32BootSectorZeroed", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) { Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0)); },
         {}},
        // No boot sector: the volume is known by its folders' layout, its
        // chains by the FAT found before its data area.
        {"Fat32BothBootSectorsZeroed", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0));
             Patch(disk, Boot(l, 0, 6), std::vector<uint8_t>(512, 0));
         },
         {}, false, {}, {}, true},
        {"Fat32BootSectorsAndFatsWiped", Fs::Fat32,
         [](const Card& card, const CardLayout& l, auto& disk, Touched& touched) {
             // No chain links the root's clusters: the name across them is lost.
             TouchAcrossFirstCluster(card, l, disk, "", touched);
             Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0));
             Patch(disk, Boot(l, 0, 6), std::vector<uint8_t>(512, 0));
             Patch(disk, l.fatStart, std::vector<uint8_t>(l.fatLength * l.fatCount, 0));
         },
         {}, false, {}, {}, true, true},
        {"ExFatBootSectorZeroed", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) { Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0)); },
         {}},
        // No boot region: the volume is known by its root's layout, its chains
        // by the FAT found before its heap.
        {"ExFatBothBootSectorsZeroed", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0));
             Patch(disk, Boot(l, 0, 12), std::vector<uint8_t>(512, 0));
         },
         {}, false, {}, {}, true},
        {"ExFatUpcaseEntryCluster", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchU32(disk, RootSpecial(disk, l, 0x82) + 20, 0); },
         {}},
        {"ExFatUpcaseEntryLength", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             PatchU32(disk, RootSpecial(disk, l, 0x82) + 24, 0);
         },
         {}},
        {"ExFatBitmapEntryCluster", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             PatchU32(disk, RootSpecial(disk, l, 0x81) + 20, 0xFFFFFFFF);
         },
         {}},
        {"ExFatBitmapEntryLength", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchU32(disk, RootSpecial(disk, l, 0x81) + 24, 1); },
         {}},
        {"ExFatLabelEntryTypeZeroed", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchByte(disk, RootSpecial(disk, l, 0x83), 0); }, {}},
        {"ExFatBitmapEntryTypeZeroed", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchByte(disk, RootSpecial(disk, l, 0x81), 0); }, {}},
        {"ExFatUpcaseEntryTypeZeroed", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchByte(disk, RootSpecial(disk, l, 0x82), 0); }, {}},
        // Its file system name no longer says exFAT: the volume is found raw.
        {"ExFatOemNameByte", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) { PatchByte(disk, Boot(l, 5), 'X'); }, {}},
        {"ExFatMainRootClusterNamesAFolder", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             PatchU32(disk, Boot(l, 96), static_cast<uint32_t>(FindEntry(disk, l, "Album").firstCluster));
         },
         {}},
        // A zero first byte in one entry.
        {"Fat32ZeroFirstByteInRoot", Fs::Fat32,
         SetEntryByte("Holiday picture 3.bmp", 0, 0), {}},
        {"Fat32ZeroLongNameOrderByte", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             PatchByte(disk, FindEntry(disk, l, "Holiday picture 5.bmp").longNames.at(0), 0);
         },
         {}},
        {"Fat32ZeroFirstByteInFolder", Fs::Fat32,
         SetEntryByte("DCIM/100CAM/IMG_0010.BMP", 0, 0),
         {"DCIM/100CAM/IMG_0010.BMP"}},
        {"ExFatZeroStreamTypeInRoot", Fs::ExFat, SetEntryByte("root picture 5.bmp", 0, 0, Part::Stream), {}},
        {"ExFatZeroFileTypeInFolder", Fs::ExFat, SetEntryByte("Sub/photo number 7.bmp", 0, 0), {}},
        // A set whose count and checksum were both hit, the count past its
        // set (into the next one's entries), short of it, or no count a set
        // has: it is the file its name says, its data guessed, and the sets
        // after it are read as they were.
        {"ExFatSetCountPastSetAndChecksumHit", Fs::ExFat, CountAndChecksumHit("root picture 4.bmp", 7), {}, false,
         {"root picture 4.bmp"}},
        {"ExFatSetCountShortAndChecksumHit", Fs::ExFat, CountAndChecksumHit("Sub/photo number 7.bmp", 2), {}, false,
         {"Sub/photo number 7.bmp"}},
        {"ExFatSetCountOutOfRangeAndChecksumHit", Fs::ExFat, CountAndChecksumHit("Album/Album picture 20.bmp", 0x13),
         {}, false, {"Album/Album picture 20.bmp"}},
        // A count past its set alone: the secondaries that follow, up to the
        // next File entry, give back its checksum.
        {"ExFatSetCountPastSetAlone", Fs::ExFat, SetEntryByte("Album/Album picture 16.bmp", 1, 0x0b), {}},
        // A count and a name length both hit past the set's two name entries,
        // or the name length over the zeros after the name: the name those
        // entries hold up to its end gives back the stream's name hash, and
        // bounds the set, its data guessed. With a character of the name hit
        // too, no name gives the hash back: it is listed under none.
        {"ExFatSetCountAndNameLengthPastSetHit", Fs::ExFat,
         CountAndNameLengthHit("Album/Album picture 16.bmp", 0x0b, 0x54), {}, false, {"Album/Album picture 16.bmp"}},
        {"ExFatSetCountAndNameLengthOverZerosHit", Fs::ExFat,
         CountAndNameLengthHit("Album/Album picture 16.bmp", 0x0b, 0x1c), {}, false, {"Album/Album picture 16.bmp"}},
        {"ExFatSetCountNameLengthAndNameHit", Fs::ExFat,
         CountAndNameLengthHit("Album/Album picture 16.bmp", 0x0b, 0x54, true), {"Album/Album picture 16.bmp"}, false,
         {}, {}, false, false, false, {}, {"Album/Xlbum picture 16.bmp"}},
        // A set whose checksum fails had some byte changed, which its entries
        // do not tell: its file is never listed whole. Its checksum alone hit,
        // it is guessed, its bytes as they were; its length hit, it holds
        // only a beginning of its own bytes and its neighbour stands.
        {"ExFatSetChecksumAloneHit", Fs::ExFat, ChecksumHit("root picture 10.bmp"), {}, false,
         {"root picture 10.bmp"}},
        {"ExFatStreamLengthOverNeighbourChecksumStale", Fs::ExFat,
         StreamLengthHit("root picture 8.bmp", LengthHit::OverNeighbour), {"root picture 8.bmp"}, false, {}, {},
         false, false, false, {"root picture 8.bmp"}},
        {"ExFatStreamLengthZeroedChecksumStale", Fs::ExFat, StreamLengthHit("root picture 8.bmp", LengthHit::Zeroed),
         {"root picture 8.bmp"}, false, {}, {}, false, false, false, {"root picture 8.bmp"}},
        // Its valid length hit shorter, a picture whose header states the
        // length the set does is read to it, guessed; its length hit longer,
        // the header states the valid length, which bounds it.
        {"ExFatValidLengthShortChecksumStale", Fs::ExFat, ValidLengthHit("root picture 4.bmp"), {}, false,
         {"root picture 4.bmp"}},
        {"ExFatChainedValidLengthShortChecksumStale", Fs::ExFat, ValidLengthHit("FRAG.BMP"), {}, false,
         {"FRAG.BMP"}},
        {"ExFatStreamLengthPastNeighboursChecksumStale", Fs::ExFat,
         StreamLengthHit("root picture 4.bmp", LengthHit::PastNeighbours), {}, false, {"root picture 4.bmp"}},
        // Entries whose damage would make file data read as a folder.
        {"Fat32FileAttribute1F", Fs::Fat32,
         SetEntryByte("DCIM/100CAM/IMG_0012.BMP", 11, 0x1F), {}},
        {"Fat32FileAttributeFF", Fs::Fat32,
         SetEntryByte("DCIM/100CAM/IMG_0013.BMP", 11, 0xFF), {}},
        // A bad sector over a folder's middle cluster (one sector a cluster
        // here), both FATs linking on: the entries after it stay the folder's.
        {"Fat32NoiseInFolderMiddleCluster", Fs::Fat32Folders, NoiseInFolderCluster("Photos"), {}},
        // Stray bits past the end marker in a folder's last cluster: its entries stay the folder's.
        {"Fat32StrayBitsPastFolderEnd", Fs::Fat32Folders, StrayBitsPastFolderEnd("Photos", 5), {}},
        {"Fat32RootChainIntoFileData", Fs::Fat32,
         [](const Card& card, const CardLayout& l, auto& disk, Touched& touched) {
             // The root's later clusters, in use and reached by no chain now,
             // are still the volume's: their files come back by name.
             ASSERT_GT(DirectoryClusters(disk, l, "").size(), 1u) << "the root holds one cluster only";
             TouchAcrossFirstCluster(card, l, disk, "", touched);
             const auto data = ChainOf(disk, l, FindEntry(disk, l, "DCIM/100CAM/IMG_0005.BMP").firstCluster);
             SetFatEntry(disk, l, l.rootCluster, static_cast<uint32_t>(data.at(1)));
         },
         {}},
        {"ExFatFileAttributeFolder", Fs::ExFat,
         SetEntryByte("root picture 6.bmp", 4, 0x30), {}},
        // Chains broken in the middle, and cross-links.
        {"Fat32ChainSelfLoop", Fs::Fat32,
         BreakChain(img7, [](auto&, auto&, const auto& chain) { return static_cast<uint32_t>(chain[2]); }), {}, false,
         {img7}, {}, true},
        {"Fat32ChainPastClusterCount", Fs::Fat32,
         BreakChain(img7, [](auto&, const CardLayout& l, auto&) { return static_cast<uint32_t>(l.clusterCount + 100); }),
         {}, false, {img7}, {}, true},
        {"Fat32ChainAtFreeCluster", Fs::Fat32,
         BreakChain(img7,
                    [](const std::string& disk, const CardLayout& l, auto&) {
                        const uint64_t free = l.clusterCount; // near the end: nothing written there
                        EXPECT_EQ(FatEntry(disk, l, free), 0u);
                        return static_cast<uint32_t>(free);
                    }),
         {}, false, {img7}, {}, true},
        {"Fat32ChainZeroedLink", Fs::Fat32, BreakChain(img7, [](auto&, auto&, auto&) { return 0u; }), {}, false,
         {img7}, {}, true},
        {"Fat32ChainIntoOtherFile", Fs::Fat32,
         BreakChain(img7,
                    [](const std::string& disk, const CardLayout& l, auto&) {
                        return static_cast<uint32_t>(ChainOf(disk, l, FindEntry(disk, l, img9).firstCluster).at(3));
                    }),
         {}, false, {img7}, {}, true},
        {"Fat32StartInsideOtherFile", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const auto other = ChainOf(disk, l, FindEntry(disk, l, img9).firstCluster);
             const auto place = FindEntry(disk, l, img7);
             PatchU16(disk, place.offset + 20, static_cast<uint16_t>(other.at(2) >> 16));
             PatchU16(disk, place.offset + 26, static_cast<uint16_t>(other.at(2)));
         },
         {img7}, false, {}, {}, true},
        // A first-cluster field hit on a volume found raw (no boot sector):
        // the free, never-written cluster it names now holds nothing of the
        // file, with the FAT found or without one.
        {"Fat32BootSectorsZeroedFirstClusterOnFreeSpace", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             PointFirstClusterAtFreeSpace(disk, l, img7);
             Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0));
             Patch(disk, Boot(l, 0, 6), std::vector<uint8_t>(512, 0));
         },
         {img7}, false, {}, {}, false, false, false, {img7}},
        // No boot sector nor FAT, and a picture's extension and first-cluster
        // field hit: it now starts two clusters back, inside the picture
        // written before it, whose header states its size. That start opens
        // as nothing: it is the hit field's, never a file's, and the picture
        // before keeps its stretch.
        {"Fat32BootSectorsAndFatsWipedStartHitIntoPictureBefore", Fs::Fat32,
         [](const Card& card, const CardLayout& l, auto& disk, Touched& touched) {
             TouchAcrossFirstCluster(card, l, disk, "", touched);
             const auto before = FindEntry(disk, l, "DCIM/100CAM/IMG_0004.BMP");
             const auto hit = FindEntry(disk, l, "DCIM/100CAM/IMG_0005.BMP");
             ASSERT_EQ(hit.firstCluster, before.firstCluster + (before.size + l.clusterSize - 1) / l.clusterSize)
                 << "IMG_0005 does not follow IMG_0004";
             ASSERT_LT(hit.firstCluster, 0x10000u);
             PatchU16(disk, hit.offset + 26, static_cast<uint16_t>(hit.firstCluster - 2));
             PatchByte(disk, hit.offset + 8, 'J');
             touched.push_back("DCIM/100CAM/IMG_0005.BMP");
             Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0));
             Patch(disk, Boot(l, 0, 6), std::vector<uint8_t>(512, 0));
             Patch(disk, l.fatStart, std::vector<uint8_t>(l.fatLength * l.fatCount, 0));
         },
         {}, false, {}, {}, false, true},
        {"Fat32BootSectorsAndFatsWipedFirstClusterOnFreeSpace", Fs::Fat32,
         [](const Card& card, const CardLayout& l, auto& disk, Touched& touched) {
             TouchAcrossFirstCluster(card, l, disk, "", touched);
             PointFirstClusterAtFreeSpace(disk, l, img7);
             Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0));
             Patch(disk, Boot(l, 0, 6), std::vector<uint8_t>(512, 0));
             Patch(disk, l.fatStart, std::vector<uint8_t>(l.fatLength * l.fatCount, 0));
         },
         {img7}, false, {}, {}, false, true, false, {img7}},
        // No partition table: the volume is found by its boot sector. A
        // folder's first cluster zeroed: the files whose entries it held are
        // lost, those in its later clusters keep their path through its chain.
        {"Fat32NoTableFolderFirstClusterZeroed", Fs::Fat32,
         [](const Card& card, const CardLayout& l, auto& disk, Touched& touched) {
             const std::string folder = "DCIM/100CAM";
             const auto clusters = DirectoryClusters(disk, l, folder);
             ASSERT_GT(clusters.size(), 1u) << folder << " holds one cluster only";
             const uint64_t first = clusters.at(0);
             for (const auto& f : card.files) {
                 if (f.path.rfind(folder + "/", 0) != 0)
                     continue;
                 const auto place = FindEntry(disk, l, f.path);
                 const uint64_t begins = place.longNames.empty() ? place.offset : place.longNames.front();
                 if (begins < first + l.clusterSize)
                     touched.push_back(f.path);
             }
             Patch(disk, first, std::vector<uint8_t>(l.clusterSize, 0));
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        // No partition table, and a folder's "." entry hit in its cluster
        // high word and dates (month 14): ".." and the entries after the two
        // still make the block the folder's, and its files keep their paths.
        {"Fat32NoTableFolderDotEntryDamaged", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const uint64_t first = DirectoryClusters(disk, l, "DCIM/100CAM").at(0);
             ASSERT_EQ(ReadBytes(disk, first, 2), std::vector<uint8_t>({'.', ' '}));
             Patch(disk, first + 20, {0xBB, 0xBF, 0x61, 0xB1, 0xCA, 0x5D});
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        // No boot sector, and a text file's entry given a picture's first
        // cluster and size: the volume is found raw, yet the cluster opens as
        // the picture's type, which the text's name has no fixed opening to
        // answer: the picture keeps it and the text has no data.
        {"Fat32BootSectorsZeroedEntryMovedOntoAnotherTypesFile", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const auto picture = FindEntry(disk, l, img7);
             const auto moved = FindEntry(disk, l, "README.TXT");
             ASSERT_NE(moved.offset, 0u);
             PatchU16(disk, moved.offset + 20, static_cast<uint16_t>(picture.firstCluster >> 16));
             PatchU16(disk, moved.offset + 26, static_cast<uint16_t>(picture.firstCluster));
             PatchU32(disk, moved.offset + 28, static_cast<uint32_t>(picture.size));
             Patch(disk, Boot(l, 0), std::vector<uint8_t>(512, 0));
             Patch(disk, Boot(l, 0, 6), std::vector<uint8_t>(512, 0));
         },
         {"README.TXT"}, false, {}, {}, false, false, false, {"README.TXT"}},
        // No partition table, and a folder's "." name zeroed (a zero first
        // byte reads as the end marker): ".." and its parent's entry still
        // place the folder, read along its chain; its files keep their paths.
        {"Fat32NoTableFolderDotNameZeroed", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const uint64_t first = DirectoryClusters(disk, l, "DCIM/100CAM").at(0);
             ASSERT_EQ(ReadBytes(disk, first, 2), std::vector<uint8_t>({'.', ' '}));
             Patch(disk, first, std::vector<uint8_t>(7, 0));
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        // No partition table, a folder's ".." hit in its first byte (",."
        // reads as a folder at cluster 0) and the entry after it in its
        // dates: the search passes over the folder's first block, yet its "."
        // still names its own cluster and its parent's entry names it, so the
        // folder is read and its files keep their paths.
        {"Fat32NoTableFolderDotDotNameAndEntryDateHit", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const uint64_t first = DirectoryClusters(disk, l, "DCIM/100CAM").at(0);
             ASSERT_EQ(ReadBytes(disk, first + 32, 3), std::vector<uint8_t>({'.', '.', ' '}));
             Patch(disk, first + 32, {','});
             ZeroModifiedStamp(disk, first + 64);
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        // The same with a name byte of "." hit too (".        `" and ".,  !"):
        // neither name holds, but "." still names the folder's own cluster.
        {"Fat32NoTableFolderBothDotNamesAndEntryDateHit", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const uint64_t first = DirectoryClusters(disk, l, "DCIM/100CAM").at(0);
             const auto dot = ReadBytes(disk, first, 11);
             const auto dotDot = ReadBytes(disk, first + 32, 11);
             ASSERT_EQ(std::string(dot.begin(), dot.end()), ".          ");
             ASSERT_EQ(std::string(dotDot.begin(), dotDot.end()), "..         ");
             Patch(disk, first + 9, {0x60});
             Patch(disk, first + 33, {','});
             Patch(disk, first + 36, {'!'});
             ZeroModifiedStamp(disk, first + 64);
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        // No partition table, and the high word of a folder's "." cluster
        // hit alone: its parent's entry and ".." still place its start, which
        // comes before its later cluster, whose files keep their paths.
        {"Fat32NoTableFolderDotClusterHighWord", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const auto clusters = DirectoryClusters(disk, l, "DCIM/100CAM");
             ASSERT_GT(clusters.size(), 1u) << "DCIM/100CAM holds one cluster only";
             ASSERT_EQ(ReadBytes(disk, clusters.at(0), 2), std::vector<uint8_t>({'.', ' '}));
             ASSERT_EQ(ReadBytes(disk, clusters.at(0) + 20, 2), std::vector<uint8_t>({0, 0}));
             Patch(disk, clusters.at(0) + 20, {0x04, 0x00});
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        // The same, and an entry's dates zeroed in its later cluster, which
        // the search then passes over: the folder's chain still reads it.
        {"Fat32NoTableFolderDotClusterHighWordLaterDateZeroed", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const auto clusters = DirectoryClusters(disk, l, "DCIM/100CAM");
             ASSERT_GT(clusters.size(), 1u) << "DCIM/100CAM holds one cluster only";
             ASSERT_EQ(ReadBytes(disk, clusters.at(0) + 20, 2), std::vector<uint8_t>({0, 0}));
             Patch(disk, clusters.at(0) + 20, {0x04, 0x00});
             ZeroModifiedStamp(disk, clusters.at(1));
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        // No partition table, and one entry whose dates no longer read as
        // dates: the search passes over the folder block holding it, yet the
        // folder's chain (its later cluster) or the boot sector (the root)
        // says whose the block is, and its files come back by their paths.
        {"Fat32NoTableFolderLaterClusterEntryDateZeroed", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             ZeroModifiedStamp(disk, DirectoryClusters(disk, l, "DCIM/100CAM").at(1));
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        {"Fat32NoTableRootFolderEntryDateZeroed", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             ZeroModifiedStamp(disk, FindEntry(disk, l, "DCIM").offset);
             Patch(disk, 0, std::vector<uint8_t>(512, 0));
         },
         {}},
        // No partition table, and bytes of a folder's 8.3 entry changed, in
        // the root's first block, after the folder's long name: one byte of
        // its name ("DOCS" reads "DOCS   \xA9", which breaks the long name's
        // checksum), its name's end and its attributes (garbage), or its
        // dates (zeroed); or bytes of the long name itself. That costs the
        // folder's name at most (its files come back under the garbage one,
        // as fls gives them), never the paths of the files and folders
        // beside it.
        {"Fat32NoTableFolderShortNameByte", Fs::Fat32, DocsEntryNoTable(7, {0xA9}), {}},
        {"Fat32NoTableFolderNameEndAndAttributes", Fs::Fat32,
         DocsEntryNoTable(5, {0xF2, 0x41, 0x69, 0x30, 0xD5, 0xA1, 0x9E}, true), {}},
        {"Fat32NoTableFolderDatesZeroed", Fs::Fat32, DocsEntryNoTable(19, std::vector<uint8_t>(7, 0)), {}},
        // Its long name's cluster field, zero in every long-name entry, set.
        {"Fat32NoTableFolderLongNameClusterField", Fs::Fat32,
         DocsEntryNoTable(26, {0x73, 0x42}, false, DocsPart::LongName), {}},
        // No partition table, and the order byte of a long name's front entry
        // (0x42, the last of two) read as 0x14 or 0x43: the end mark in it and
        // the entries after it in order still make the name whole.
        {"Fat32NoTableLongNameFrontOrderLost", Fs::Fat32, LongNameFrontNoTable("Holiday picture 5.bmp", 0x14), {}},
        {"Fat32NoTableLongNameFrontCountsThree", Fs::Fat32, LongNameFrontNoTable("Holiday picture 5.bmp", 0x43), {}},
        {"Fat32ChainEndsEarly", Fs::Fat32,
         BreakChain(img7, [](auto&, const CardLayout& l, auto&) { return l.EndOfChain(); }), {img7}, false, {},
         {img7}, true},
        {"Fat32FragmentedChainBroken", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) { BreakFragAfterFirstStretch(l, disk); }, {}, false,
         {"Docs/FRAG.BMP"}, {}, true},
        // The same break, and GAP5 (between FRAG.BMP's second stretch and its
        // third) ending at the bad-cluster mark in place of its end mark: both
        // wait for every chain, and FRAG.BMP's guess takes nothing GAP5's
        // chain links, met later though it is.
        {"Fat32FragmentedChainBrokenBeforeHeldChain", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             std::vector<uint64_t> chain;
             BreakFragAfterFirstStretch(l, disk, &chain);
             if (chain.empty())
                 return;
             const auto gap5 = ChainOf(disk, l, FindEntry(disk, l, "Docs/GAP5.BMP").firstCluster);
             ASSERT_LT(gap5.front(), chain.back()) << "GAP5 does not lie before FRAG.BMP's last stretch";
             SetFatEntry(disk, l, gap5.back(), 0x0FFFFFF7);
         },
         {}, true, {"Docs/FRAG.BMP"}, {}, true},
        // A deleted entry revived by a hit on its mark names a cluster inside
        // FRAG.BMP's chain, linked to by both FATs, whose chain from there is
        // longer than its size: the chain keeps it, and FRAG.BMP comes back
        // whole; the revived entry gets none of its bytes, whether its first
        // cluster opens as another picture's middle or its type (hit too)
        // tells nothing.
        // A live chain's link hit into another live file's chain (a cross-link
        // both FATs make), met first in cluster order. The chain whose clusters
        // bear out its size keeps them, whichever is met first; GAP1 is read on
        // from its break over the clusters no chain holds, its own.
        {"Fat32LinkHitIntoFragmentedFilesJoin", Fs::Fat32, LinkGap1IntoFrag(true), {}, false, {"Docs/GAP1.BMP"},
         {}, false, false, false, {"Docs/GAP1.BMP"}},
        {"Fat32LinkHitIntoVouchedBrokenChain", Fs::Fat32, LinkGap1IntoFrag(false), {}, false, {"Docs/GAP1.BMP"},
         {}, false, false, false, {"Docs/GAP1.BMP"}},
        {"Fat32DeletedMarkHitOnClusterInsideFragmentedChain", Fs::Fat32, ReviveGap4InsideFrag(), {}, false, {}, {},
         false, false, false, {}, {}, {"Docs/FRAG.BMP"}},
        {"Fat32DeletedMarkAndTypeHitOnClusterInsideFragmentedChain", Fs::Fat32, ReviveGap4InsideFrag("DAT"), {},
         false, {}, {}, false, false, false, {}, {}, {"Docs/FRAG.BMP"}},
        // One 4 KiB block of both FATs, as a failing card loses it, over the
        // chains of Docs: its live files' first clusters read free. Each
        // still opens as its name says and is read on as a guess (FRAG.BMP,
        // in three stretches, is cut where the next entry starts); the
        // deleted GAP2 and GAP4, whose holes FRAG.BMP took, get none of it:
        // GAP2's first cluster is FRAG.BMP's guess, GAP4's no longer opens
        // as a picture.
        {"Fat32BlockOfBothFatsZeroed", Fs::Fat32,
         [](auto&, const CardLayout& l, auto& disk, Touched& touched) {
             const uint64_t block = 4 * FindEntry(disk, l, "Docs/GAP3.BMP").firstCluster / 4096 * 4096;
             ASSERT_GT(block, 0u) << "the block would hold the media entry";
             for (uint64_t copy = 0; copy < l.fatCount; ++copy)
                 Patch(disk, l.fatStart + copy * l.fatLength + block, std::vector<uint8_t>(4096, 0));
             touched.push_back("Docs/FRAG.BMP");
         },
         {}},
        // The FAT's fourth sector zeroed in both copies: the chains of Photos,
        // Papers and Papers/Old and of most of their files read free. Each file
        // is read on from its first cluster up to where another claim starts
        // (Spliced.bmp, in three stretches, is cut at the next photo's), each
        // folder from its first cluster while its clusters hold entries; the
        // deleted photos, whose holes Spliced.bmp took, get none of it.
        {"Fat32FourthSectorOfBothFatsZeroed", Fs::Fat32Folders,
         [](const Card& card, const CardLayout& l, auto& disk, Touched& touched) {
             // Photos goes on in clusters after its files': nothing links its first to them.
             TouchAcrossFirstCluster(card, l, disk, "Photos", touched);
             for (uint64_t copy = 0; copy < l.fatCount; ++copy)
                 Patch(disk, l.fatStart + copy * l.fatLength + 3 * 512, std::vector<uint8_t>(512, 0));
             touched.push_back("Photos/Spliced.bmp");
         },
         {}, false, {"Root file 6.bmp"}, {"Photos/Spliced.bmp"}, true},
        {"ExFatChainedFolderCut", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             SetFatEntry(disk, l, FindEntry(disk, l, "Chained").firstCluster, l.EndOfChain());
         },
         {}, false, {}, {}, true},
        {"ExFatContiguousFolderLengthCut", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const auto album = FindEntry(disk, l, "Album");
             ASSERT_TRUE(album.noFatChain);
             PatchU32(disk, album.streamOffset + 8, static_cast<uint32_t>(l.clusterSize));
             PatchU32(disk, album.streamOffset + 24, static_cast<uint32_t>(l.clusterSize));
         },
         {}, false, {}, {}, true},
        {"ExFatScatteredFolderChainCut", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const auto sub = FindEntry(disk, l, "Sub");
             ASSERT_FALSE(sub.noFatChain) << "Sub was written in one stretch";
             SetFatEntry(disk, l, sub.firstCluster, l.EndOfChain());
         },
         {}, false, {}, {}, true},
        {"ExFatRootChainCut", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) { SetFatEntry(disk, l, l.rootCluster, l.EndOfChain()); },
         {}, false, {}, {}, true},
        // The image ends inside a file: it is listed cut there, never whole.
        // The root's chain goes on past the image's end: its first cluster and
        // the files before the end stand.
        {"Fat32ImageEndsInsideRootFile", Fs::Fat32, EndImageInside("Holiday picture 3.bmp"), {}, false, {},
         {"Holiday picture 3.bmp"}, false, false, true},
        // The image ends one cluster into GAP5, which lies between FRAG.BMP's
        // second stretch and its third: FRAG.BMP's chain goes on past the end,
        // so it is cut to its chain, never read on into GAP5's first cluster.
        {"Fat32ImageEndsBetweenFragmentedFilesStretches", Fs::Fat32, EndImageInside("Docs/GAP5.BMP", 1), {}, false,
         {}, {"Docs/FRAG.BMP", "Docs/GAP5.BMP"}, false, false, true},
        // The same end, GAP5 deleted since (its entry marked, its chain freed):
        // FRAG.BMP is cut to its chain, never read on over GAP5's free clusters.
        {"Fat32ImageEndsBetweenFragmentedFilesStretchesAfterDeletedFile", Fs::Fat32,
         [](const Card& card, const CardLayout& l, auto& disk, Touched& touched) {
             EndImageInside("Docs/GAP5.BMP", 1)(card, l, disk, touched);
             const auto gap5 = FindEntry(disk, l, "Docs/GAP5.BMP");
             for (const uint64_t cluster : ChainOf(disk, l, gap5.firstCluster))
                 SetFatEntry(disk, l, cluster, 0);
             PatchByte(disk, gap5.offset, 0xE5);
         },
         {}, false, {}, {"Docs/FRAG.BMP"}, false, false, true},
        {"ExFatImageEndsInsideRootFile", Fs::ExFat, EndImageInside("root picture 9.bmp"), {}, false, {},
         {"root picture 9.bmp"}, false, false, true},
        {"ExFatImageEndsInsideFolderFile", Fs::ExFat, EndImageInside("Chained/Chained picture 11.bmp"), {}, false, {},
         {"Chained/Chained picture 11.bmp"}, false, false, true},
        // The image ends one cluster into GAP3, which lies between FRAG.BMP's
        // first stretch and its second: FRAG.BMP is cut to its chain.
        {"ExFatImageEndsBetweenFragmentedFilesStretches", Fs::ExFat, EndImageInside("GAP3.BMP", 1), {}, false, {},
         {"FRAG.BMP", "GAP3.BMP"}, false, false, true},
        // Noise over one cluster of a folder: the sets after it stay the folder's.
        {"ExFatNoiseInContiguousFolderCluster", Fs::ExFat, NoiseInFolderCluster("Album"), {}},
        {"ExFatNoiseInScatteredFolderCluster", Fs::ExFat, NoiseInFolderCluster("Sub"), {}},
        {"ExFatNoiseInRootCluster", Fs::ExFat, NoiseInFolderCluster(""), {}},
        // Noise over a folder's first cluster: its set's checksum and the sets
        // of its next cluster keep it a folder, read from there on.
        {"ExFatNoiseInContiguousFolderFirstCluster", Fs::ExFat, NoiseInFolderCluster("Album", 0), {}},
        {"ExFatNoiseInChainedFolderFirstCluster", Fs::ExFat, NoiseInFolderCluster("Chained", 0), {}},
        {"ExFatNoiseInScatteredFolderFirstCluster", Fs::ExFat, NoiseInFolderCluster("Sub", 0), {}},
        {"ExFatStrayBytesPastRootEnd", Fs::ExFat, StrayBytesPastRootEnd(), {}},
        {"ExFatStrayBytesInSlotsPastRootEnd", Fs::ExFat, StrayBytesPastRootEnd(3), {}},
        // Sets outside every folder, or split across a folder's clusters with a
        // field hit: no name is given bytes another entry owns, or none.
        {"ExFatRootStartCopiedToFreeCluster", Fs::ExFat, RootStartCopiedToFreeCluster, {}},
        {"ExFatStreamClusterHitAcrossRootClusters", Fs::ExFat, StreamClusterHitAcrossRootClusters, {}},
        // The unused end of such a set's name and the next File entry's type hit:
        // the split set is its file's, guessed; the next set's tail is no part of it.
        {"ExFatNameTailAndNextFileTypeHitAcrossRootClusters", Fs::ExFat, NameTailAndNextFileTypeHit("GAP1.BMP"), {},
         false, {"GAP1.BMP"}},
        // Its name hash hit where its name entries open the next root cluster:
        // the split set is still its file's, guessed.
        {"ExFatNameHashHitAcrossRootClusters", Fs::ExFat, NameHashHitAcrossRootClusters("root picture 11.bmp"), {},
         false, {"root picture 11.bmp"}},
        // A set whose checksum fails names another live file's first cluster,
        // met before or after it: that file's own set claims it, and neither
        // file shares the other's marks. A folder's set naming a cluster inside
        // a file: read as a file, it takes nothing its lost files' sets claim.
        {"ExFatStreamClusterOntoEarlierFileStart", Fs::ExFat,
         StreamClusterOnto("Album/Album picture 14.bmp", "Album/Album picture 4.bmp"), {}},
        {"ExFatCountAndStreamClusterOntoEarlierFileStart", Fs::ExFat,
         StreamClusterOnto("Album/Album picture 14.bmp", "Album/Album picture 4.bmp", 0, 0x0b), {}},
        {"ExFatStreamClusterOntoLaterFileStart", Fs::ExFat,
         StreamClusterOnto("Album/Album picture 3.bmp", "Album/Album picture 14.bmp"), {}},
        // A name character hit that gives a file its sibling's name: the
        // sibling's set, its checksum holding, keeps the name; the hit one,
        // whose name gives back neither checksum nor hash, does not share it.
        {"ExFatNameCharacterMakesSiblingsName", Fs::ExFat, NameCharacterHit("Album/Album picture 17.bmp", 15, '3'), {},
         false, {}, {}, false, false, false, {}, {}, {}, false, {"Album/Album picture 17.bmp"}},
        // Its own second cluster: the set's checksum fails and the cluster does
        // not open as a picture, so it is not the file's start.
        {"ExFatStreamClusterIntoOwnStretch", Fs::ExFat,
         StreamClusterOnto("Sub/photo number 20.bmp", "Sub/photo number 20.bmp", 1), {}, false, {}, {}, false, false,
         false, {"Sub/photo number 20.bmp"}},
        // Two sets whose checksums fail: the later one's first cluster moved
        // inside the earlier file, whose header states its length. That start
        // is the damage's: the earlier file keeps its stretch, exact, and the
        // later one's name holds none of its bytes.
        {"ExFatStreamClusterInsideEarlierFileBothChecksumsFail", Fs::ExFat,
         [](const Card& card, const CardLayout& l, const std::string& disk, Touched& touched) {
             ChecksumHit("Album/Album picture 9.bmp")(card, l, disk, touched);
             StreamClusterOnto("Album/Album picture 10.bmp", "Album/Album picture 9.bmp", 3)(card, l, disk, touched);
         },
         {}, false, {"Album/Album picture 9.bmp"}},
        {"ExFatChainedFolderStreamClusterInsideFolderFile", Fs::ExFat,
         StreamClusterOnto("Chained", "Chained/Chained picture 12.bmp", 1), {}},
        {"ExFatContiguousFolderStreamClusterInsideFolderFile", Fs::ExFat,
         StreamClusterOnto("Album", "Album/Album picture 12.bmp", 1), {}},
        // The root's first cluster moved into a file: the boot region's checksum
        // and the root's later clusters keep the layout.
        {"ExFatRootStartSwappedWithFileSector", Fs::ExFat, SwapRootStartWithFileSector("Sub/photo number 9.bmp"),
         {}},
        {"ExFatRootStartSwappedWithChainedFileSector", Fs::ExFat, SwapRootStartWithFileSector("FRAG.BMP"), {}},
        {"ExFatFragmentedFileChainBroken", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const auto frag = FindEntry(disk, l, "FRAG.BMP");
             ASSERT_FALSE(frag.noFatChain) << "FRAG.BMP was written in one stretch";
             const auto chain = ChainOf(disk, l, frag.firstCluster);
             ASSERT_GE(chain.size(), 5u);
             SetFatEntry(disk, l, chain[2], static_cast<uint32_t>(chain[2]));
         },
         {}, false, {"FRAG.BMP"}, {}, true},
        // A link of its second stretch jumps two clusters on, whose own links
        // still lead where it jumps: the chain breaks before the cluster two
        // links lead to, and FRAG.BMP is guessed on over the clusters it skipped.
        {"ExFatFragmentedFileLinkSkipsTwoClusters", Fs::ExFat,
         [](auto&, const CardLayout& l, auto& disk, auto&) {
             const auto frag = FindEntry(disk, l, "FRAG.BMP");
             const auto chain = ChainOf(disk, l, frag.firstCluster);
             ASSERT_GE(chain.size(), 8u);
             ASSERT_EQ(chain[7], chain[4] + 3) << "FRAG.BMP's second stretch is not contiguous";
             SetFatEntry(disk, l, chain[4], static_cast<uint32_t>(chain[7]));
         },
         {}, false, {"FRAG.BMP"}},
        // A deleted set's first cluster moved onto a live picture's: the
        // entry in use claims it, the deleted name gets none of its bytes.
        {"ExFatDeletedStartOntoLivePicture", Fs::ExFat, DeletedStartOntoLiveFile("mixed gone.bmp", "root picture 5.bmp"),
         {}, false, {}, {}, false, false, false, {}, {}, {"root picture 5.bmp"}},
        {"ExFatDeletedStartOntoLiveFolderPicture", Fs::ExFat,
         DeletedStartOntoLiveFile("mixed gone.bmp", "Album/Album picture 7.bmp"), {}, false, {}, {}, false, false, false, {},
         {}, {"Album/Album picture 7.bmp"}},
        {"ExFatDeletedStartOntoFragmentedFile", Fs::ExFat, DeletedStartOntoLiveFile("mixed gone.bmp", "FRAG.BMP"), {},
         false, {}, {}, false, false, false, {}, {}, {"FRAG.BMP"}},
        // A link hit into the neighbour's last cluster: the neighbour's chain,
        // which fits its size, keeps it.
        {"ExFatInterleavedLinkIntoNeighboursLastCluster", Fs::ExFat, InterleavedLinkIntoNeighboursLast,
         {"Mixed/mixed one.bmp"}, false, {}, {}, false, false, false, {}, {}, {"Mixed/mixed two.bmp"}},
        // A valid set past the root's end marker: a copy of a set in use, or
        // one whose first cluster lies inside a file in use. It displaces no
        // claim of a set in use and is never whole over one.
        {"ExFatSetCopyPastRootEnd", Fs::ExFat, SetCopiedPastRootEnd("root picture 5.bmp"), {}, false, {}, {}, false,
         false, false, {}, {}, {"root picture 5.bmp"}},
        {"ExFatSetPastRootEndInsideLiveFile", Fs::ExFat, SetCopiedPastRootEnd("root picture 5.bmp", "root picture 9.bmp"),
         {}, false, {}, {}, false, false, false, {}, {}, {"root picture 5.bmp", "root picture 9.bmp"}},
        {"ExFatStaleEntriesAsWindowsLeavesThem", Fs::ExFat, StaleEntriesAsWindowsLeavesThem, {}, false, {}, {}, false,
         false, false, {}, {}, {}, true},
    };
    return cases;
}

class DamagedCard : public ::testing::TestWithParam<CardCase> {
protected:
    static void TearDownTestSuite()
    {
        if (!rows.empty()) {
            std::cout << "\n" << TallyHeader() << "\n";
            for (const auto& row : rows)
                std::cout << row << "\n";
        }
        rows.clear();
        fat32.reset();
        fat32Folders.reset();
        exfat.reset();
        dir.reset();
    }

    static const Card& Fixture(Fs fs)
    {
        if (!dir)
            dir = std::make_unique<TempDir>();
        auto& card = fs == Fs::Fat32 ? fat32 : fs == Fs::Fat32Folders ? fat32Folders : exfat;
        if (!card)
            card = std::make_unique<Card>(fs == Fs::Fat32          ? MakeFat32Card(*dir)
                                          : fs == Fs::Fat32Folders ? MakeFat32FoldersCard(*dir)
                                                                   : MakeExFatCard(*dir, true));
        return *card;
    }

    static std::unique_ptr<TempDir> dir;
    static std::unique_ptr<Card> fat32;
    static std::unique_ptr<Card> fat32Folders;
    static std::unique_ptr<Card> exfat;
    static std::vector<std::string> rows; // the tally's rows of every case run
};

std::unique_ptr<TempDir> DamagedCard::dir;
std::unique_ptr<Card> DamagedCard::fat32;
std::unique_ptr<Card> DamagedCard::fat32Folders;
std::unique_ptr<Card> DamagedCard::exfat;
std::vector<std::string> DamagedCard::rows;

std::string Names(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

// The files the clean card holds in more than one stretch of clusters.
Touched Fragmented(const Card& card)
{
    const CardLayout l = ReadCardLayout(card.disk, card.volumeStart, card.exfat);
    Touched fragmented;
    for (const auto& f : card.files) {
        const auto place = FindEntry(card.disk, l, f.path);
        if (place.noFatChain)
            continue;
        const auto chain = ChainOf(card.disk, l, place.firstCluster);
        for (size_t i = 1; i < chain.size(); ++i)
            if (chain[i] != chain[i - 1] + 1) {
                fragmented.push_back(f.path);
                break;
            }
    }
    return fragmented;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                  std::tolower(static_cast<unsigned char>(y)); });
}

bool Has(const Touched& paths, const std::string& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST_P(DamagedCard, SparedFilesComeBackExactAndNoNameHoldsAnotherFilesBytes)
{
    const CardCase& c = GetParam();
    for (const char* tool : {"fls", "icat"})
        REQUIRE_TOOL(tool);
    if (c.photorec)
        REQUIRE_TOOL("photorec");
    const Card& card = Fixture(c.fs);
    if (!card.why.empty())
        SKIP_FOR_MISSING(card.why);
    ASSERT_FALSE(HasFailure()) << "the card could not be made";
    ASSERT_FALSE(card.disk.empty());
    TempDir work;
    const std::string disk = work / "card.img";
    RunOrFail("cp --sparse=always " + Quote(card.disk) + " " + Quote(disk));
    Touched touched = c.touched;
    const Touched unchained = c.fatsGone ? Fragmented(card) : Touched{};
    touched.insert(touched.end(), unchained.begin(), unchained.end());
    if (!unchained.empty())
        std::cout << "[ card     ] written in more than one stretch: " << Names(unchained) << "\n";
    c.damage(card, ReadCardLayout(disk, card.volumeStart, card.exfat), disk, touched);
    ASSERT_FALSE(HasFailure()) << "the damage could not be done";

    std::filesystem::create_directories(work / "engine");
    const EngineRun run = RunEngine(card, disk, work / "engine");
    const SleuthKitRun fls = RunSleuthKit(card, disk);
    // The peer comparison rests on fls reading the volume where what it
    // opens a volume by is intact (the boot sector, and an exFAT root's
    // allocation bitmap entry), and icat reading every file the damage spares.
    const auto same = [&](uint64_t at, size_t length) { return ReadBytes(disk, at, length) == ReadBytes(card.disk, at, length); };
    const bool peerCanRead =
        !c.imageEndsEarly && same(card.volumeStart, 512) &&
        (!card.exfat || same(RootSpecial(card.disk, ReadCardLayout(card.disk, card.volumeStart, true), 0x81), 32));
    EXPECT_TRUE(fls.ran || !peerCanRead) << "fls does not read the volume, what it opens it by intact";
    for (const auto& path : fls.failedPaths)
        EXPECT_TRUE(Has(touched, path)) << "icat does not read " << path << ", which the damage spares";
    const Tally carver = c.photorec ? PhotorecTally(WrittenFiles(card), disk, work.Path().string()) : Tally{};
    const std::string outcome = run.failed ? "failed " + std::to_string(run.failureCode)
                                           : run.finished ? "finished" : "no end";
    std::vector<std::pair<std::string, Tally>> readers{{"engine", run.tally}};
    if (fls.ran)
        readers.emplace_back("fls+icat", fls.tally);
    if (c.photorec)
        readers.emplace_back("photorec", carver);
    PrintTallies(c.name, readers);
    for (const auto& [reader, tally] : readers)
        rows.push_back(TallyRow(c.name, reader, tally));
    std::cout << "[ card     ] " << c.name << ": scan " << outcome << ", " << fls.failedReads << " icat failed, "
              << run.tally.unsoundWhole << " outputs listed whole not one file's bytes whole\n";

    std::vector<std::string> found;
    for (const auto& line : run.files)
        found.push_back(line.value("path", "") + " (data state " + std::to_string(line.value("dataState", 0)) + ")");
    const std::string listing = Listing(found);
    EXPECT_EQ(run.tally.foreign, 0u) << "recovered under a name with bytes not its own: "
                                     << Names(run.tally.foreignPaths);
    EXPECT_EQ(run.tally.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                          << Names(run.tally.unsoundWholePaths);
    // What the independent readers give back whole, the engine gives back as
    // well: fls and icat by name, photorec by name or carved.
    if (fls.ran)
        ExpectAsGoodAs(run.tally, fls.tally, "fls and icat", listing);
    if (c.photorec)
        ExpectAsGoodAs(run.tally, carver, "photorec", listing);
    if (run.failed) {
        EXPECT_TRUE(c.mayFail) << "ScanFailed " << run.failureCode << " though one field is damaged";
        if (c.mayFail)
            return;
    }
    EXPECT_TRUE(run.finished);
    size_t named = 0;
    for (const auto& line : run.files)
        named += line.value("kind", "") != "CarvedFile";
    EXPECT_GT(named, 0u) << "the scan finished with no file and no failure";
    const auto byName = [&](const std::string& path) { return run.tally.OutcomeOf(path) <= Outcome::PathLost; };
    const auto state = [&](const std::string& path) { return run.tally.StateOf(path); };
    for (const auto& f : card.files)
        EXPECT_TRUE(Has(touched, f.path) || byName(f.path))
            << f.path << " is spared by the damage, it comes back " << OutcomeName(run.tally.OutcomeOf(f.path))
            << "\nlisted:\n" << listing;
    // Under the file's name only its own bytes, or a beginning of them.
    const auto expectBeginning = [&](const std::string& path, const char* why) {
        const auto* file = card.File(path);
        ASSERT_NE(file, nullptr) << path;
        const std::string own(file->bytes.begin(), file->bytes.end());
        for (const auto& output : run.outputs) {
            if (!output.named || !SameIgnoringCase(output.path, path))
                continue;
            EXPECT_TRUE(own.compare(0, output.bytes.size(), output.bytes) == 0 && output.bytes.size() <= own.size())
                << path << ": " << why << ", yet it is listed " << DataStateName(output.state) << " with "
                << output.bytes.size() << " bytes, not a beginning of its own";
        }
    };
    for (const auto& path : c.fieldHit)
        expectBeginning(path, "its entry was hit");
    for (const auto& path : c.neverListed)
        for (const auto& output : run.outputs)
            EXPECT_FALSE(output.named && SameIgnoringCase(output.path, path)) << path << " is listed";
    for (const auto& path : c.whole)
        EXPECT_EQ(state(path), DataState::Whole) << path << " is listed " << DataStateName(state(path));
    const auto slashed = [](std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    };
    for (const auto& path : c.namedApart) {
        const auto names = run.tally.namedAs.find(path);
        EXPECT_TRUE(names != run.tally.namedAs.end() && !names->second.empty())
            << path << " does not come back whole under any name\nlisted:\n" << listing;
        if (names == run.tally.namedAs.end())
            continue;
        for (const auto& name : names->second) {
            for (const auto& f : card.files)
                EXPECT_FALSE(SameIgnoringCase(slashed(name), f.path)) << path << " comes back as " << f.path;
            for (const auto& output : run.outputs)
                if (output.named && output.path == name)
                    EXPECT_EQ(output.state, DataState::Guessed) << path << " comes back as " << name << ", listed "
                                                                << DataStateName(output.state);
        }
    }
    for (const auto& f : card.files)
        EXPECT_TRUE(!c.sound || state(f.path) == DataState::Whole)
            << f.path << " is listed " << DataStateName(state(f.path)) << " on a sound volume";
    for (const auto& path : c.guessed) {
        EXPECT_TRUE(byName(path)) << path << ": its chain broke, its clusters after the break are free";
        EXPECT_EQ(state(path), DataState::Guessed) << path << " is listed " << DataStateName(state(path));
    }
    for (const auto& path : c.cut) {
        EXPECT_EQ(state(path), DataState::Cut) << path << " is listed " << DataStateName(state(path));
        expectBeginning(path, "it is cut");
    }
    for (const auto& path : unchained)
        EXPECT_TRUE(state(path) == DataState::Guessed || state(path) == DataState::Cut ||
                    state(path) == DataState::NoData)
            << path << " is listed " << DataStateName(state(path)) << ", not guessed, cut or without data";
}

// The block check the table rests on: a picture's first block (its header,
// no tag) in another picture, and a folder's or a FAT's block in a file, make
// the file's name foreign; its own bytes do not.
TEST_F(DamagedCard, BlockCheckSeesHeadersFoldersAndTables)
{
    const Card& card = Fixture(Fs::Fat32);
    if (!card.why.empty())
        SKIP_FOR_MISSING(card.why);
    ASSERT_FALSE(HasFailure()) << "the card could not be made";
    const auto written = WrittenFiles(card);
    const auto volume = VolumeBlocks(card, card.disk);
    const CardFile& own = *card.File(img7);
    const CardFile& other = *card.File(img9);
    const CardLayout l = ReadCardLayout(card.disk, card.volumeStart, card.exfat);
    const auto foreign = [&](const std::vector<uint8_t>& bytes) {
        return TallyRecovered(written, {{img7, std::string(bytes.begin(), bytes.end())}}, volume).foreign;
    };
    EXPECT_EQ(foreign(own.bytes), 0u);
    const auto withBlock = [&](std::vector<uint8_t> block, size_t at) {
        auto bytes = own.bytes;
        std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"another picture's first block", withBlock({other.bytes.begin(), other.bytes.begin() + 512}, 0)},
        {"another picture's first block further on", withBlock({other.bytes.begin(), other.bytes.begin() + 512}, 1024)},
        {"a block of the root folder", withBlock(ReadBytes(card.disk, DirectoryClusters(card.disk, l, "").at(0), 512), 512)},
        {"a block of 100CAM", withBlock(ReadBytes(card.disk, DirectoryClusters(card.disk, l, "DCIM/100CAM").at(0), 512), 512)},
        {"the FAT's first block", withBlock(ReadBytes(card.disk, l.fatStart, 512), 512)},
        {"the boot sector", withBlock(ReadBytes(card.disk, l.volumeStart, 512), 512)},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ(foreign(bytes), 1u) << what;
}

INSTANTIATE_TEST_SUITE_P(Cards, DamagedCard, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CardCase>& info) { return info.param.name; });

}
