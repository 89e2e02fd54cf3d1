/*
 * Records each file's engine answer per volume and turns the run's outcome into a DocumentManager
 * error type. The last failure by walk order decides between target and source.
 */
#include "RecoveryFailureTable.h"

#include "DocumentManager.h"

bool RecoveryFailureTable::note(quint64 volumeKey, int resultCode, quint64 order)
{
    if (resultCode == stoppedCode)
        return false;
    if (resultCode == folderRefusedCode) {
        noteRefused(Refusal::FolderChanged);
        return true;
    }
    if (resultCode != 0) {
        codes_[volumeKey] = resultCode;
        // Ties pass, so with the default order 0 the latest call wins. Order 5 with code 7, then
        // order 3 with code 10, keeps 7.
        if (order >= lastOrder_) {
            lastCode_ = resultCode;
            lastOrder_ = order;
        }
    }
    return true;
}

bool RecoveryFailureTable::isTargetDiskError(int resultCode)
{
    return resultCode == 9 || resultCode == 10 || resultCode == 11 || resultCode == 13;
}

int RecoveryFailureTable::errorType() const
{
    // Refusals alone report the folder as refused, and no failure at all reports no error.
    if (codes_.empty())
        return refused_[0] + refused_[1] > 0 ? DocumentManager::TargetFolderRefused : DocumentManager::NoError;
    if (lastCode_ == diskFullCode)
        return DocumentManager::TargetDiskFull;
    if (isTargetDiskError(lastCode_))
        return DocumentManager::TargetDiskError;
    // Only a disk found gone is a disconnection; any other code is the volume's own cause.
    if (!goneVolumes_.empty())
        return DocumentManager::SourceDiskError;
    for (const auto& entry : codes_) {
        if (entry.second == sourceGoneCode)
            return DocumentManager::SourceDiskError;
    }
    return DocumentManager::SourceVolumeError;
}
