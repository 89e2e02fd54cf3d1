#pragma once
// Damage done to an NTFS image's records the way a failing disk leaves them,
// shared by the suites that scan whole damaged volumes.
#include "NTFS/NtfsVolumeBytes.h"

#include <cstdint>
#include <initializer_list>

namespace NtfsImage {

// Each record's $FILE_NAME attribute becomes type 0x31: the record keeps its
// data, but no name of its own.
void FileNameGone(VolumeBytes& volume, std::initializer_list<uint64_t> inodes);
// The first run of victim's $DATA begins two clusters into host's first run:
// both are in use, the clusters are host's. Fails the test where the offset
// field is too narrow.
void RunInsideAnother(VolumeBytes& volume, uint64_t host, uint64_t victim);
// Record 0 in the $MFT and its copy in $MFTMirr marked "BAAD": no copy of it
// is left to place the volume.
void Record0Gone(VolumeBytes& volume);
// The first run of victim's $DATA moved to cluster lcn, as a flipped bit in
// its offset field moves it. Fails the test where the field is too narrow.
void RunMovedTo(VolumeBytes& volume, uint64_t victim, uint64_t lcn);
// The first run of victim's $DATA moved onto target's first run (a deleted
// file's, whose clusters $Bitmap marks free). Fails the test where the offset
// field is too narrow.
void RunMovedOnto(VolumeBytes& volume, uint64_t victim, uint64_t target);
// The same with victim's bytes copied there first: the file really was moved
// and its $Bitmap update lost, target's bytes gone.
void RunMovedOntoWithItsBytes(VolumeBytes& volume, uint64_t victim, uint64_t target);
// The clusters the $MFT's runs hold (a contiguous $MFT; else the test fails).
uint64_t MftClusters(const VolumeBytes& volume);
// The $MFT's record 0: its $DATA's runs cut to one run of the first clusters
// they held, its sizes left; with mirrorToo its copy in $MFTMirr the same.
void MftRunCut(VolumeBytes& volume, uint64_t clusters, bool mirrorToo);
// The same, to half the clusters they held.
void MftRunHalved(VolumeBytes& volume, bool mirrorToo);
// The boot sector and its backup at the volume's end zeroed (but for the
// protected sector ends Put leaves alone): the volume is known by its records.
void BootSectorsZeroed(VolumeBytes& volume);
// The backup alone zeroed.
void BackupBootSectorZeroed(VolumeBytes& volume);
// $Bitmap's clusters zeroed: it marks nothing in use.
void BitmapZeroed(VolumeBytes& volume);
// The first sector of the record zeroed, as a failed write leaves it: the
// record is gone, the clusters it held stay marked in use.
void RecordZeroed(VolumeBytes& volume, uint64_t inode);
// The type of the record's $DATA attribute zeroed, as one flipped byte leaves
// it: the record keeps its runs under a type no stream has.
void DataTypeZeroed(VolumeBytes& volume, uint64_t inode);

}
