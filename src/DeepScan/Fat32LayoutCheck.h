#pragma once
// Checks a FAT32 layout (data-area start and cluster size) that the raw search
// infers from directory blocks without a boot sector, against the volume's
// own blocks: a folder's start names its own cluster in its "." entry, so
// every folder a block names (its subfolders, its parent) must lie where the
// layout puts that cluster; and a file whose name tells its type (a JPEG, a
// PDF) begins where the layout puts its first cluster with that type's
// signature.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Utils {
class DataRecognize;
class PartReader;
}

namespace DeepScan {

// Where a FAT32 data area or an exFAT cluster heap begins, and its cluster size.
struct ClusterLayout {
    uint64_t dataStart = 0;
    uint64_t clusterSize = 0;

    // Where the layout puts a cluster; none below cluster 2 or past 64 bits.
    std::optional<uint64_t> PositionOf(uint64_t cluster) const;
    bool Places(uint64_t position, uint64_t cluster) const { return PositionOf(cluster) == position; }
    // The cluster the layout puts at position; none off its grid.
    std::optional<uint64_t> ClusterOf(uint64_t position) const;
    bool operator==(const ClusterLayout&) const = default;
};

// The clusters a FAT32 directory block names: its own (the "." entry; 0 when
// there is none), its parent's (".."; 0 for the root or none) and those of its
// live subfolders.
struct Fat32FolderEntries {
    uint64_t self = 0;
    uint64_t parent = 0;
    std::vector<uint64_t> subfolders;
};
Fat32FolderEntries ReadFat32FolderEntries(std::span<const uint8_t> block);

struct LayoutEvidence {
    unsigned confirmed = 0;    // folders found where the layout puts them
    unsigned contradicted = 0; // another folder, or nothing the volume holds, there

    LayoutEvidence& operator+=(const LayoutEvidence& other)
    {
        confirmed += other.confirmed;
        contradicted += other.contradicted;
        return *this;
    }
};

// Whether what a layout was checked against speaks against it: a folder
// contradicts it, or more than one in five files whose type their names tell.
bool LayoutContradicted(const LayoutEvidence& folders, const LayoutEvidence& content);
// Whether a layout holds: nothing speaks against it, and a folder or two such
// files at least are found where it puts them.
bool LayoutHolds(const LayoutEvidence& folders, const LayoutEvidence& content);

class Fat32LayoutCheck {
public:
    // reader spans the scanned volume of volumeLength bytes; recogniser tells directory starts.
    Fat32LayoutCheck(Utils::PartReader& reader, uint64_t volumeLength, Utils::DataRecognize& recogniser);

    // What the blocks at the places the layout gives the folders block names
    // say. A place holding no directory start (overwritten since) says nothing.
    LayoutEvidence Check(const ClusterLayout& layout, std::span<const uint8_t> block) const;
    // What the data at the places the layout gives the block's live files
    // says: it begins with the signature of the type their names tell
    // (confirmed; contradicted where its header states another length than
    // the entry's), with another type's (contradicted), or with none of the
    // known ones (overwritten or unknown: nothing).
    LayoutEvidence CheckContent(const ClusterLayout& layout, std::span<const uint8_t> block) const;
    // The layouts of clusterSize whose data area begins in [from, to) that
    // put the block's first live file whose name tells its type on a start of
    // that type (CheckContent's confirmation); none without such a file. The
    // bytes read come off budget, and the search stops where it runs out.
    std::vector<ClusterLayout> LayoutsLandingTypedFile(std::span<const uint8_t> block, uint64_t clusterSize,
                                                       uint64_t from, uint64_t to, uint64_t& budget) const;
    // Whether the folder a start's ".." names (the root, for 0, at the layout's
    // first cluster) lists a subfolder at the cluster the layout puts at
    // position: the parent's entry places a folder whose "." is damaged.
    bool ParentPlaces(const ClusterLayout& layout, uint64_t position, uint64_t parent) const;
    // Whether the layout places the directory start block at position though
    // its "." names another cluster: where the layout puts that cluster lies
    // another folder's start naming it (that folder's claim, not this one's),
    // and the block holds on the layout where it lies (Holds).
    bool PlacesAgainstDot(const ClusterLayout& layout, uint64_t position, std::span<const uint8_t> block) const;
    // Whether the block at position lies in a cluster, past its first block,
    // that begins with a directory start the layout places by its "."
    // cluster: the block is that folder's, whatever its files say.
    bool InPlacedStart(const ClusterLayout& layout, uint64_t position) const;
    // Both checks, held by LayoutHolds, for the folder whose first block is
    // block at position: its files are those of its whole first cluster
    // where the layout puts it (a start's later blocks are its own).
    bool Holds(const ClusterLayout& layout, uint64_t position, std::span<const uint8_t> block) const;
    // What both checks Holds makes say: the folders', then the files'.
    std::pair<LayoutEvidence, LayoutEvidence> Weigh(const ClusterLayout& layout, uint64_t position,
                                                    std::span<const uint8_t> block) const;
    // The bytes of the cluster the layout puts at position; fewer at the volume's end.
    std::vector<uint8_t> ClusterAt(const ClusterLayout& layout, uint64_t position) const;

private:
    // The folder entries of the directory start at position; none when there is no start there.
    std::optional<Fat32FolderEntries> StartAt(uint64_t position) const;

    Utils::PartReader& reader;
    uint64_t volumeLength;
    Utils::DataRecognize& recogniser;
};

}
