/*
 * Implements the run-state bookkeeping shared by every Velmora and the disk-table lookup of
 * DataRecoveryCommon. Each object keeps two shared atomic states, one for scanning and one for
 * recovering. Pause, SetRun and SetStop only store into them, and the engines' loops read them
 * back. DataRecoveryCommon resolves its volume record while it is being constructed, so a
 * malformed or unlisted volume ends construction with an exception.
 */
#include "EngineBase/DataRecoveryCommon.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "Disk/DiskTable.h"

#include <utility>

static constexpr const char* LogSource = "src/DataRecovery/DataRecoveryCommon";

Velmora::Velmora(DiskAndVolumeInfo info, DataRecoveryCallback callback)
    : scanState(std::make_shared<std::atomic<int>>(0)),
      recoverState(std::make_shared<std::atomic<int>>(0)),
      reportCallback(std::move(callback)),
      info(std::move(info))
{
}

Velmora::~Velmora() = default;

int Velmora::Start(const std::vector<ScanPathInfo>&)
{
    return 0;
}

int Velmora::ScanRecycleBin()
{
    return 0;
}

void Velmora::SetState(int which, RunState state)
{
    // A which other than 0 or 1 changes nothing here, though GetRunState reads any nonzero which
    // as the recovering state.
    if (which == 0)
        scanState->store(static_cast<int>(state), std::memory_order_relaxed);
    else if (which == 1)
        recoverState->store(static_cast<int>(state), std::memory_order_relaxed);
}

int Velmora::GetRunState(int which) const
{
    // Relaxed order suffices because only the state value itself passes between threads; no other
    // data is published through it.
    return (which == 0 ? scanState : recoverState)->load(std::memory_order_relaxed);
}

int Velmora::Pause(int which)
{
    VLOG_DEBUG("Velmora::Pause() called.");
    SetState(which, RunState::Pause);
    VLOG_DEBUG("Velmora::Pause() completed successfully.");
    return 0;
}

int Velmora::SetRun(int which)
{
    VLOG_DEBUG("Velmora::SetRun() called.");
    SetState(which, RunState::Run);
    VLOG_DEBUG("Velmora::SetRun() completed successfully.");
    return 0;
}

int Velmora::SetStop(int which)
{
    VLOG_DEBUG("Velmora::SetStop() called.");
    SetState(which, RunState::Stop);
    return 0;
}

namespace {

VolumeInfoItem LookUpVolume(const DiskAndVolumeInfo& info)
{
    // An end before the start would wrap to an enormous range.
    if (info.endOffset < info.startOffset)
        throw Exceptions::DiskException("Volume record ends before it starts (start " +
                                        std::to_string(info.startOffset) + ", end " +
                                        std::to_string(info.endOffset) + ").");
    auto found = DiskTable::FindVolume(info);
    if (!found)
        throw Exceptions::DiskException("Volume not found in the disk table: disk " +
                                        std::to_string(info.diskIndex) + ", device " + info.volumePath +
                                        ", offset " + std::to_string(info.startOffset) + ".");
    return *found;
}

}

// The initializer must read this->info, not the parameter: the base, constructed first, moved the
// parameter into its member, so the parameter is left moved-from.
DataRecoveryCommon::DataRecoveryCommon(DiskAndVolumeInfo info, DataRecoveryCallback callback)
    : Velmora(std::move(info), std::move(callback)), volumeRecord(LookUpVolume(this->info))
{
}
