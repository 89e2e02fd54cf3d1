/*
 * Returns volumeComponent for a found file's volume, reusing the stored result while the indexes
 * and naming fields match those of the last call. One mutex makes the comparison, the
 * recomputation and the store a single step for concurrent callers.
 */
#include "VolumeComponentCache.h"

#include "FoundPath.h"
#include "QDiskAndVolumeInfo.h"

QString VolumeComponentCache::component(const QDiskAndVolumeInfo& volume, quint64 disk, quint64 vol)
{
    std::lock_guard lock(mutex);
    // The fields volumeComponent reads: any change names the volume anew.
    const bool same = filled && diskIndex == disk && volIndex == vol && category == volume.category
                      && volumeLetter == volume.volumeLetter && volumePath == volume.volumePath
                      && label == volume.label && diskName == volume.diskName;
    if (!same) {
        cached = volumeComponent(volume, disk, vol);
        diskIndex = disk;
        volIndex = vol;
        category = volume.category;
        volumeLetter = volume.volumeLetter;
        volumePath = volume.volumePath;
        label = volume.label;
        diskName = volume.diskName;
        filled = true;
    }
    return cached;
}
