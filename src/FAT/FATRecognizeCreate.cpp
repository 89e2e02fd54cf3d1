/*
 * Factory methods that build the recovery engine of a recognised volume, FAT32DataRecovery for
 * FAT32Recognize and ExFATDataRecovery for ExFATRecognize. The WithLayout variants also pass on a
 * data start and a cluster size, while the plain variants pass only the volume, its info and the
 * callback. Info and callback arrive by value and are moved into the engine.
 */
#include "FAT/FATRecognize.h"

#include "EngineBase/DataRecoveryEntity.h"
#include "FAT/ExFATDataRecovery.h"
#include "FAT/FAT32DataRecovery.h"

namespace FAT {

std::unique_ptr<DataRecoveryEntity> FAT32Recognize::CreateRecoveryWithLayout(const VolumeInfoItem& volume,
                                                                             DiskAndVolumeInfo info,
                                                                             DataRecoveryCallback callback,
                                                                             uint64_t dataStart, uint64_t clusterSize)
{
    // dataStart and clusterSize are passed after the moved info and callback, in the same order
    // the recogniser received them.
    return std::make_unique<FAT32DataRecovery>(volume, std::move(info), std::move(callback), dataStart, clusterSize);
}

std::unique_ptr<DataRecoveryEntity> FAT32Recognize::CreateRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info,
                                                                   DataRecoveryCallback callback)
{
    return std::make_unique<FAT32DataRecovery>(volume, std::move(info), std::move(callback));
}

std::unique_ptr<DataRecoveryEntity> ExFATRecognize::CreateRecoveryWithLayout(const VolumeInfoItem& volume,
                                                                             DiskAndVolumeInfo info,
                                                                             DataRecoveryCallback callback,
                                                                             uint64_t dataStart, uint64_t clusterSize)
{
    // Same as the FAT32 variant, but builds an exFAT engine from the given layout.
    return std::make_unique<ExFATDataRecovery>(volume, std::move(info), std::move(callback), dataStart, clusterSize);
}

std::unique_ptr<DataRecoveryEntity> ExFATRecognize::CreateRecovery(const VolumeInfoItem& volume, DiskAndVolumeInfo info,
                                                                   DataRecoveryCallback callback)
{
    return std::make_unique<ExFATDataRecovery>(volume, std::move(info), std::move(callback));
}

}
