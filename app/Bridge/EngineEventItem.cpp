/*
 * Builds the queued copy of one engine event. fromEvent packs the disk, volume and event fields
 * into the single 64-bit packed word that the header's accessors read back, and copies the three
 * values. For found files (kinds 8 to 11) it also copies the data runs and builds the display
 * path, then calls prepareFoundFile so the type code is ready before the model thread sees the
 * item. setPacked later rewrites only the index and kind bits.
 */
#include "EngineEventItem.h"

#include "FileTypeClassifier.h"
#include "FoundPath.h"
#include "QDiskAndVolumeInfo.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <cstring>

namespace {

// The value is masked before the shift so an oversized input cannot spill into the next field:
// kind 9 at shift 24 gives 9 << 24, while 40 keeps only 40 & 0x1F = 8.
quint64 field(quint64 value, int shift, quint64 mask)
{
    return (value & mask) << shift;
}

} // namespace

double EngineEventItem::progress() const
{
    double value;
    // memcpy reads the double's bit pattern out of the integer field without breaking aliasing
    // rules.
    std::memcpy(&value, &valueC, sizeof value);
    return value;
}

quint64 EngineEventItem::footprint() const
{
    return sizeof(EngineEventItem) + quint64(runs.capacity()) * sizeof(runs[0]) + quint64(path.capacity()) * 2
           + 24 + 16 /* shared headers of the strings and the vector */;
}

void EngineEventItem::setPacked(quint32 kind, quint8 disk, quint8 volume)
{
    // The mask clears bits 0 to 15 (volume and disk) and 24 to 28 (kind), so every other packed
    // field keeps its value.
    packed = (packed & ~quint64(0x1F00FFFF)) | volume | (quint64(disk) << 8) | field(kind, 24, 0x1F);
}

EngineEventItem EngineEventItem::fromEvent(const QDiskAndVolumeInfo& volume, const DataRecoveryInfo& info,
                                           const QString& volumeName)
{
    EngineEventItem item;
    // A category above 7 does not fit the 3-bit field, so it is stored as 0.
    const quint32 category = volume.category <= 7 ? volume.category : 0;
    item.packed = quint64(info.volIndex) | (quint64(info.diskIndex) << 8) | field(info.kind, 24, 0x1F)
                  | field(category, 29, 7) | field(info.deletedState, 32, 7) | field(info.pathState, 35, 7)
                  | field(info.kind == 4 ? quint32(info.errorCode) : 0, 38, 0x1F)
                  | field(info.lostPartitionNumber, 43, 0x1F) | field(info.lostPartitionFlag, 48, 7)
                  | field(quint64(volume.bitLockerStatus), 51, 7) | field(volume.isExternal, 54, 1)
                  | field(volume.isSystem, 55, 1) | field(volume.isRemovable, 56, 1)
                  | field(qMin<quint64>(info.dataState, DataNone), 57, 3);
    // Kinds above 31 must not alias a real kind in the 5-bit field.
    if (info.kind > 0x1F)
        item.packed |= field(0x1F, 24, 0x1F);
    std::memcpy(&item.valueA, &info.progress, sizeof item.valueA);
    item.valueB = info.value;
    item.valueC = item.valueA;
    // Runs and path are copied only for found files, so every other event leaves both empty.
    const bool foundFile = info.kind >= 8 && info.kind <= 11;
    if (foundFile && info.runs && info.runCount) {
        item.runs.reserve(info.runCount);
        for (int i = 0; i < info.runCount; ++i)
            item.runs.append({info.runs[i].offset, info.runs[i].length});
    }
    if (foundFile && info.path) {
        // pathLength bounds the decode, so the engine's bytes need no terminator.
        const QString enginePath = QString::fromUtf8(info.path, info.pathLength);
        item.path = foundDisplayPath(volumeName, enginePath);
        item.prepareFoundFile();
    }
    item.volumeName = volume.displayName;
    return item;
}

void EngineEventItem::prepareFoundFile()
{
    const QString displayPath = cleanDisplayPath(path);
    // A path with no '/' has no volume component and name, so typeCode stays 0 and prepared stays
    // false. Otherwise the first component is dropped: "CAMERA - 3/DCIM/a.jpg" is classified from
    // "DCIM/a.jpg".
    const int firstSlash = displayPath.indexOf(QLatin1Char('/'));
    if (firstSlash < 0)
        return;
    // The whole path as it stands inside its volume, before any top folder is inserted.
    typeCode = classifyFileType(driveAnchoredPath(displayPath.mid(firstSlash + 1)));
    prepared = true;
}
