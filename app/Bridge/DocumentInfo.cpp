/*
 * Builds, reads and copies records laid out as one heap block: the 28-byte header, then the
 * (offset, length) run pairs as varints, then the path bytes. Both creators allocate with calloc
 * and pack kind, level and states into flags, and freeRecord and OwnedRecord release with free.
 * Flag reads and writes go through atomic_ref, and the static helpers accept a null record.
 */
#include "DocumentInfo.h"

#include "EngineTime.h"
#include "NodeTypeCode.h"
#include "SizeText.h"
#include "VarUInt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool DocumentInfo::isFile() const
{
    return isFileTypeCode(typeCode);
}

quint32 DocumentInfo::exchangeCheckState(bool searchView, quint32 state)
{
    const int shift = searchView ? SearchCheckStateShift : CheckStateShift;
    std::atomic_ref<quint32> ref(flags);
    quint32 old = ref.load(std::memory_order_relaxed);
    // The loop retries when another thread changed any bit of flags in between, so neighbouring
    // bits are never lost; each failure refreshes old with the current value.
    while (!ref.compare_exchange_weak(old, (old & ~(3u << shift)) | ((state & 3) << shift),
                                      std::memory_order_relaxed)) {
    }
    // Returns the replaced 2-bit state; for example, old state 2 replaced by 1 returns 2.
    return (old >> shift) & 3;
}

QString DocumentInfo::filePath(const DocumentInfo* info)
{
    if (!info || !info->pathBytes())
        return QString();
    return QString::fromUtf8(info->pathData(), info->pathBytes());
}

QString DocumentInfo::fileName(const DocumentInfo* info)
{
    const QString path = filePath(info);
    // With no '/', lastIndexOf gives -1, so the whole path is the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString DocumentInfo::suffix(const DocumentInfo* info)
{
    const QString name = fileName(info);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, or a trailing dot, gives no suffix, while a leading dot as in ".bashrc" gives
    // "bashrc".
    if (dot < 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot + 1).toLower();
}

QString DocumentInfo::sizeText(const DocumentInfo* info)
{
    if (!info || info->level() != DocumentInfo::FileLevel)
        return QString();
    // A negative size is shown as 0 bytes.
    return formatFileSizeCached(quint64(std::max<qint64>(info->size, 0)), 2, false);
}

QString DocumentInfo::timeText(const DocumentInfo* info)
{
    if (!info || info->level() != DocumentInfo::FileLevel)
        return QString();
    return engineTimeText(info->time);
}

DataRunList DocumentInfo::dataRuns(const DocumentInfo* info)
{
    DataRunList runs;
    if (!info)
        return runs;
    const uint8_t* data = info->tail();
    // Lengths in the record stay far below 2^31; the cap keeps the int arithmetic safe anyway.
    const int total = int(qMin<quint32>(info->runBytes(), 0x7FFFFFFF));
    int position = 0;
    while (position < total && runs.size() < maxRuns) {
        quint64 offset = 0;
        quint64 length = 0;
        // Each decode sees only the bytes left in the run area, never the path after it; a
        // negative count ends the loop and keeps the pairs already read.
        const int offsetBytes = decodeWholeVarUInt(data + position, total - position, &offset);
        if (offsetBytes < 0)
            break;
        position += offsetBytes;
        const int lengthBytes = decodeWholeVarUInt(data + position, total - position, &length);
        if (lengthBytes < 0)
            break;
        position += lengthBytes;
        runs.append({offset, length});
    }
    return runs;
}

DocumentInfo* createFileRecord(const FileRecordFields& fields, QString* error)
{
    quint64 runBytes = 0;
    // Runs beyond maxRuns are dropped, so the run area fits the high 16 bits of lengths.
    const int runCount = fields.runs ? qMin(fields.runs->size(), int(DocumentInfo::maxRuns)) : 0;
    for (int i = 0; i < runCount; ++i)
        runBytes += varUIntLength(fields.runs->at(i).first) + varUIntLength(fields.runs->at(i).second);
    // Computed in 64 bits; for example, 3 runs of 2+2 bytes and a 40-byte path give 28+12+40 = 80
    // bytes.
    const quint64 total = DocumentInfo::headerSize + runBytes + fields.path.size();
    // A path over 65535 bytes cannot be counted in the low 16 bits of lengths, so no record is
    // built.
    if (fields.path.size() > DocumentInfo::maxPathBytes) {
        if (error)
            *error = QStringLiteral("Record lengths do not fit, path: %1 bytes").arg(fields.path.size());
        return nullptr;
    }
    auto* info = static_cast<DocumentInfo*>(std::calloc(1, total));
    if (!info) {
        if (error)
            *error = QStringLiteral("Failed to allocate memory for DocumentInfo, size: %1 bytes").arg(total);
        return nullptr;
    }
    info->volumeIndex = fields.volumeIndex;
    info->diskIndex = fields.diskIndex;
    info->typeCode = fields.typeCode;
    // Each field is masked to its width, so an out-of-range value cannot spill into its neighbour;
    // check, search and filter bits start clear.
    info->flags = (fields.eventKind & DocumentInfo::KindMask) | (DocumentInfo::FileLevel << DocumentInfo::LevelShift)
                  | ((fields.pathState & 7) << DocumentInfo::PathStateShift)
                  | ((fields.deletedState & 7) << DocumentInfo::DeletedStateShift)
                  | ((fields.dataState & 3) << DocumentInfo::DataStateShift);
    info->size = fields.size;
    info->time = fields.timeMs;
    // For example, 12 run bytes and a 40-byte path give 0x000C0028.
    info->lengths = quint32(runBytes << 16) | quint32(fields.path.size());
    auto* out = reinterpret_cast<uint8_t*>(info) + DocumentInfo::headerSize;
    uint8_t* const runsEnd = out + runBytes;
    for (int i = 0; i < runCount; ++i) {
        out += encodeVarUInt(fields.runs->at(i).first, out, int(runsEnd - out));
        out += encodeVarUInt(fields.runs->at(i).second, out, int(runsEnd - out));
    }
    std::memcpy(runsEnd, fields.path.constData(), fields.path.size());
    return info;
}

DocumentInfo* createFolderRecord(const QByteArray& path, quint16 typeCode, quint32 level,
                                 const FileRecordFields& source, qint64 rawTime)
{
    if (path.size() > DocumentInfo::maxPathBytes)
        return nullptr;
    // A folder record has no runs, so its tail is the path alone and the high half of lengths is
    // 0.
    auto* info = static_cast<DocumentInfo*>(std::calloc(1, DocumentInfo::headerSize + path.size()));
    if (!info)
        return nullptr;
    info->volumeIndex = source.volumeIndex;
    info->diskIndex = source.diskIndex;
    // Only the low 8 bits of typeCode are kept, and dataState is not copied, so folder records
    // read data state 0.
    info->typeCode = typeCode & 0xFF;
    info->flags = (source.eventKind & DocumentInfo::KindMask) | ((level & 7) << DocumentInfo::LevelShift)
                  | ((source.pathState & 7) << DocumentInfo::PathStateShift)
                  | ((source.deletedState & 7) << DocumentInfo::DeletedStateShift);
    info->size = source.size;
    info->time = rawTime;
    info->lengths = quint32(path.size());
    std::memcpy(reinterpret_cast<uint8_t*>(info) + DocumentInfo::headerSize, path.constData(), path.size());
    return info;
}

void freeRecord(DocumentInfo* info)
{
    std::free(info);
}

OwnedRecord copyRecord(const DocumentInfo* info)
{
    if (!info)
        return nullptr;
    const size_t tailBytes = size_t(info->runBytes()) + size_t(info->pathBytes());
    // Plain malloc is enough: every header field and the whole tail are written below.
    OwnedRecord copy(static_cast<DocumentInfo*>(std::malloc(DocumentInfo::headerSize + tailBytes)));
    if (!copy)
        return copy;
    copy->volumeIndex = info->volumeIndex;
    copy->diskIndex = info->diskIndex;
    copy->typeCode = info->typeCode;
    // Walks on other threads change check and filter bits while this reads.
    copy->flags = info->loadFlags();
    copy->size = info->size;
    copy->time = info->time;
    copy->lengths = info->lengths;
    std::memcpy(reinterpret_cast<uint8_t*>(copy.get()) + DocumentInfo::headerSize, info->tail(), tailBytes);
    return copy;
}
