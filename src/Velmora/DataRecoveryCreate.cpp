// CreateDataRecovery and ReleaseDataRecovery: building and releasing the
// object behind DataRecoveryMulti.
#include "Velmora/DataRecoveryMultiImpl.h"
#include "DataRecovery/Log.h"
#include "Velmora/VelmoraExports.h"
#include "Drive/ReaderBufferController.h"

#include <exception>
#include <new>

static constexpr const char* LogSource = "src/DataRecovery/Velmora";

DataRecoveryMulti* CreateDataRecovery(const std::vector<DiskAndVolumeInfo>& volumes, DataRecoveryCallback callback)
{
    // Logs each requested disk and volume, then builds the object; a std::exception thrown while
    // building is logged and becomes a null return, so none leaves this function.
    try {
        VLOG_INFO("Creating DataRecovery called.");
        for (const auto& volume : volumes)
            VLOG_INFO("Creating DataRecovery for disk: %s, volume: %s", volume.diskName.c_str(),
                      volume.volumeLetter.c_str());
        VLOG_INFO("Velmora created end.");
        return new DataRecoveryMultiImpl(volumes, std::move(callback));
    } catch (const std::exception& e) {
        VLOG_ERROR("Failed to create Velmora: %s", e.what());
        return nullptr;
    }
}

void ReleaseDataRecovery(DataRecoveryMulti* object)
{
    VLOG_INFO("ReleaseDataRecovery Start");
    delete object;
    // Runs after the delete, and runs even when object is null, since deleting a null pointer does
    // nothing.
    ReaderBufferController::Clear();
    VLOG_INFO("ReleaseDataRecovery End");
}
