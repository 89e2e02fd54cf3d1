#pragma once
// Whether a volume geometry agrees with what the volume holds: a boot sector
// whose fields are each in range can still be wrong in one of them (a FAT
// count, a reserved-sector count, a FAT size), and then every cluster is read
// from the wrong place.
#include "FAT/FATGeometry.h"

#include <string>

namespace Utils {
class PartReader;
}

namespace FAT {

// FAT32: every FAT copy begins like a FAT (its media entry or the end mark of
// entry 1) or repeats one that does, a FAT copy gives the root cluster a link
// inside the data area, an end mark or a free entry (no bad-cluster mark), the
// root cluster reads as a root directory (mostly entries) or, where it is
// noise, the FAT copies agree on the root's chain and the boot sectors on the
// layout, and the cluster size agrees with most of the root's folders (each "." names its
// own cluster) and files (each chain counts the clusters its size needs). A
// geometry without a table (a guess) must show root entries and nothing else.
// why: what did not hold. Disk errors other than a disconnection are a
// geometry that does not hold. A geometry with a table that holds keeps in
// rootStartLost what the check read at its root.
bool FAT32GeometryHolds(Utils::PartReader& reader, VolumeGeometry& geometry, std::string& why);
// FAT32: the root's first cluster, where a geometry that holds puts it,
// does not read as a root (noise over it) and no later cluster of the root
// does: its bytes are no entries. Read again only where the geometry keeps no
// rootStartLost.
bool FAT32RootStartLost(Utils::PartReader& reader, const VolumeGeometry& geometry);
// FAT32: the geometry holds, at least two of the root's folders and files
// bear its cluster size out and none contradicts it: strong enough to take a
// cluster size no boot sector gives.
bool FAT32ClusterSizeConfirmed(Utils::PartReader& reader, VolumeGeometry& geometry, std::string& why);
// exFAT: whether the first FAT's first sector is noise over a FAT that lies
// where the boot sector puts it (neither zeros nor a FAT start, and no FAT
// start in the 16 sectors after it or a FAT's length before it, as a FAT
// offset off by some sectors would show): a stray write, such as a boot
// sector copied there.
bool FirstFatSectorNoise(Utils::PartReader& reader, const VolumeGeometry& geometry);
// Whether the first FAT's first sector reads as zeros (wiped).
bool FirstFatSectorWiped(Utils::PartReader& reader, const VolumeGeometry& geometry);
// FAT32: the geometry reading its FAT from the second copy where the first's
// first sector is lost (wiped, or no FAT start while the sectors after it
// repeat the second copy's) and the second begins like a FAT; else the same.
VolumeGeometry WithSoundFat(Utils::PartReader& reader, const VolumeGeometry& geometry);
// exFAT: the FAT begins like a FAT (or its first sector is wiped, or noise
// while the up-case table bears the heap out, and the root shows both its
// bitmap and up-case entries), and the root cluster reads as a root
// directory: mostly entries, among them its label, bitmap or up-case entry,
// or (a boot region whose checksum holds giving the layout) a later cluster of
// the root's chain holds entry sets. A guess must show the bitmap and up-case
// entries, both pointing into the heap.
bool ExFATGeometryHolds(Utils::PartReader& reader, const VolumeGeometry& geometry, std::string& why);

}
