#pragma once
#include <QString>

#include <mutex>

struct QDiskAndVolumeInfo;

// volumeComponent of the volume that sent the last found file. Every file of a
// volume starts with the same component, so it is worked out once per volume
// instead of once per file; a volume whose naming fields differ gets its own.
class VolumeComponentCache {
public:
    QString component(const QDiskAndVolumeInfo& volume, quint64 diskIndex, quint64 volIndex);

private:
    std::mutex mutex;
    bool filled = false;
    quint64 diskIndex = 0;
    quint64 volIndex = 0;
    quint32 category = 0;
    QString volumeLetter;
    QString volumePath;
    QString label;
    QString diskName;
    QString cached;
};
