#pragma once
// A point after which the thumbnail worker has finished everything queued
// before it. The worker takes its tasks in order and announces each one (an
// empty file at once, without a read), so once a marker queued last is
// announced, no task queued earlier is still waiting or in flight.
#include "DocumentInfo.h"
#include "HangGuard.h"
#include "NodeTypeCode.h"
#include "ThumbnailCacheEngine.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace ThumbTest {

class EngineDrain {
public:
    // The marker lives as long as this object: no other record can have its
    // address, which names it in the announcements.
    explicit EngineDrain(NomoThumbCache::ThumbnailCacheEngine* engine) : engine(engine), marker(makeMarker())
    {
        // The slot runs on the worker's thread and may still run while this
        // object goes: it touches only what it holds itself.
        connection = QObject::connect(
            engine, &NomoThumbCache::ThumbnailCacheEngine::thumbnailLoaded, engine,
            [key = key(), announced = markerAnnounced](qulonglong address, const QPixmap&, bool) {
                if (address == key)
                    announced->store(true);
            },
            Qt::DirectConnection);
    }
    ~EngineDrain() { QObject::disconnect(connection); }
    EngineDrain(const EngineDrain&) = delete;

    // False when the marker was not announced within the bound (a hang guard only).
    bool drain(int timeoutMs = kHangGuardMs)
    {
        markerAnnounced->store(false);
        engine->addTask(marker.get());
        return QTest::qWaitFor([this] { return markerAnnounced->load(); }, timeoutMs);
    }

private:
    static DocumentInfo* makeMarker()
    {
        FileRecordFields fields;
        fields.typeCode = PhotoFile;
        fields.eventKind = Fat32File;
        fields.size = 0;
        fields.path = "marker/drain.jpg";
        return createFileRecord(fields);
    }
    qulonglong key() const { return qulonglong(reinterpret_cast<quintptr>(marker.get())); }

    NomoThumbCache::ThumbnailCacheEngine* engine;
    OwnedRecord marker;
    QMetaObject::Connection connection;
    std::shared_ptr<std::atomic<bool>> markerAnnounced = std::make_shared<std::atomic<bool>>(false);
};

}
