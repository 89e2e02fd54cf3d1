/*
 * Reads one byte range of a device through that device's shared ReaderBuffer, adding the range
 * start to every offset. The constructor gets the buffer from ReaderBufferController, which raises
 * the buffer's read-ahead limit to the range end, and then loads the boot sector through the same
 * locked read. Every read first locks the weak buffer pointer, so once the controller drops the
 * buffer, each call throws DiskException.
 */
#include "Drive/PartReader.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "Drive/ReaderBuffer.h"
#include "Drive/ReaderBufferController.h"

#include <algorithm>

static constexpr const char* LogSource = "src/Utils/PartReader";

namespace Utils {

uint64_t GetDefaultBufferSize()
{
    // This is 10 MiB. ReaderBuffer rounds it up to its logical block size and clamps it to its
    // chunk bounds.
    return 0xA00000;
}

PartReader::PartReader(std::string devicePath, uint64_t start, uint64_t size)
    : devicePath(std::move(devicePath)), start(start), size(size)
{
    // The sum saturates instead of wrapping: start 2^64-100 with size 200 gives UINT64_MAX, so the
    // limit never lands below start.
    const uint64_t end = start > UINT64_MAX - size ? UINT64_MAX : start + size;
    // The member is used because the devicePath parameter has already been moved from.
    buffer = ReaderBufferController::GetReader(this->devicePath, end, GetDefaultBufferSize());
    // Through the locked read like any other, so other readers of the device
    // cannot move the window under it. A range too short for a boot sector
    // keeps zeros; a device that has gone away is an error.
    const uint32_t length = size ? static_cast<uint32_t>(std::min<uint64_t>(size, sizeof bootSector))
                                 : static_cast<uint32_t>(sizeof bootSector);
    try {
        Read(0, bootSector, length);
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const Exceptions::DiskException& e) {
        VLOG_ERROR("boot sector of %s at %llu: %s", this->devicePath.c_str(), static_cast<unsigned long long>(start),
                   e.what());
        // A failed read may have filled part of the array, so it is cleared to give callers all
        // zeros rather than a partial sector.
        std::fill(std::begin(bootSector), std::end(bootSector), 0);
    }
}

PartReader::~PartReader() = default;

bool PartReader::Read(uint64_t offset, void* out, uint32_t length)
{
    auto locked = LockReaderBuffer();
    // The empty-read check comes after the lock, so an expired buffer still throws even for a zero
    // length.
    if (length == 0)
        return true;
    // Rejects offsets whose absolute position would wrap past UINT64_MAX.
    if (offset > UINT64_MAX - start)
        throw Exceptions::DiskException("read offset beyond the end of any device");
    locked->ReadBytes(start + offset, out, length);
    return true;
}

void PartReader::ReadRun(uint64_t offset, void* out, uint64_t length)
{
    auto locked = LockReaderBuffer();
    if (offset > UINT64_MAX - start)
        throw Exceptions::DiskException("read offset beyond the end of any device");
    locked->ReadRun(start + offset, out, length);
}

std::shared_ptr<ReaderBuffer> PartReader::LockReaderBuffer()
{
    auto locked = buffer.lock();
    if (!locked)
        throw Exceptions::DiskException("ReaderBuffer expired, cannot recognize file system.");
    return locked;
}

void PartReader::SetBufferSize(uint64_t newSize)
{
    LockReaderBuffer()->SetBufferSize(newSize);
}

uint64_t PartReader::GetBufferSize()
{
    return LockReaderBuffer()->GetBufferSize();
}

}
