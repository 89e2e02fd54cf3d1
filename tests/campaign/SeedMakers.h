#pragma once
// The seed images, made by the real tools in a scratch folder: each returns
// its seed with the image under that folder (or why it cannot be made here).
#include "campaign/Seed.h"
#include "support/TempDir.h"

namespace Campaign {

// The FAT32 card of 512-byte clusters (mkfs.fat, mtools) in an MBR disk.
Seed MakeFat32Seed(const TestSupport::TempDir& dir);
// A FAT32 volume of 4 KiB clusters, long names in nested folders, real JPEG,
// PNG, PDF and zip files, three files deleted (one intact, one partly and
// one wholly written over by a fragmented later file), two renamed (their old
// entries left deleted over their clusters), two side by side deleted last,
// in an MBR disk.
Seed MakeFat32LargeSeed(const TestSupport::TempDir& dir);
// The exFAT card (mkfs.exfat, files written through exfat-fuse on a loop device).
Seed MakeExFatSeed(const TestSupport::TempDir& dir);
// The exFAT card as Windows leaves one (tests/campaign/WindowsExFatSeed.cpp).
Seed MakeWindowsExFatSeed(const TestSupport::TempDir& dir);
// A GPT disk of a FAT32 volume and its clone (sgdisk, mkfs.fat, mtools), two
// files deleted on it, one partly written over by a later file.
Seed MakeGptSeed(const TestSupport::TempDir& dir);
// The same disk with its partition tables wiped.
Seed MakeWipedSeed(const TestSupport::TempDir& dir);
// A FAT32 card without a partition table, formatted again over its pictures.
Seed MakeReformattedSeed(const TestSupport::TempDir& dir);
// An NTFS volume (mkntfs, files written through ntfs-3g, two deleted, one
// written after and two renamed, one into another folder) in an MBR disk.
Seed MakeNtfsSeed(const TestSupport::TempDir& dir);
// Real JPEG, PNG, PDF and zip files one after the other on a raw image.
Seed MakeCarvingSeed(const TestSupport::TempDir& dir);

// Where the seed named lies in the per-build cache, made there first when
// missing: keyed on the seed makers' source and the tools' versions.
Seed CachedSeed(const std::string& name);

}
