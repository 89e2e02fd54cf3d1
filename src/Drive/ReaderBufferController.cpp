/*
 * Keeps one ReaderBuffer per device path in a process-wide map under one mutex. GetReader returns
 * the cached buffer after raising its limit, or creates and stores a new one. Insert replaces an
 * entry, and Clear empties the map. A buffer taken out of the map lives on only while some
 * shared_ptr still holds it.
 */
#include "Drive/ReaderBufferController.h"

#include "DataRecovery/Log.h"

#include <map>
#include <mutex>

static constexpr const char* LogSource = "src/Utils/ReaderBufferController";

namespace {
std::mutex mutex;
std::map<std::string, std::shared_ptr<Utils::ReaderBuffer>>& Buffers()
{
    // This is a function-local static, built on its first use.
    static std::map<std::string, std::shared_ptr<Utils::ReaderBuffer>> buffers;
    return buffers;
}
}

std::shared_ptr<Utils::ReaderBuffer> ReaderBufferController::GetReader(const std::string& devicePath, uint64_t endOffset,
                                                                       uint64_t chunkSize)
{
    std::lock_guard lock(mutex);
    auto& buffers = Buffers();
    if (auto found = buffers.find(devicePath); found != buffers.end()) {
        VLOG_INFO("return cache reader.");
        // The chunkSize argument is ignored for a cached buffer. ExtendLimit changes the limit
        // only when the device size is unknown.
        found->second->ExtendLimit(endOffset);
        return found->second;
    }
    // The buffer is built while the mutex is held, so two threads asking for the same path at once
    // cannot create two buffers.
    auto buffer = std::make_shared<Utils::ReaderBuffer>(devicePath, endOffset, chunkSize);
    VLOG_INFO("insert reader.");
    buffers.emplace(devicePath, buffer);
    return buffer;
}

void ReaderBufferController::Clear()
{
    std::map<std::string, std::shared_ptr<Utils::ReaderBuffer>> dropped;
    {
        std::lock_guard lock(mutex);
        VLOG_INFO("clear readers.");
        dropped.swap(Buffers());
    }
    // Buffers end their read-ahead threads here, outside the lock.
}

void ReaderBufferController::Insert(const std::string& devicePath, std::shared_ptr<Utils::ReaderBuffer> buffer)
{
    std::lock_guard lock(mutex);
    // operator[] replaces any buffer already cached under this path. The old buffer ends when its
    // last holder releases it.
    Buffers()[devicePath] = std::move(buffer);
}

size_t ReaderBufferController::Count()
{
    std::lock_guard lock(mutex);
    return Buffers().size();
}
