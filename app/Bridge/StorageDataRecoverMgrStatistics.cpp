/*
 * Sends analytics events about scans and disks, each through a callback set on the implementation
 * or, when none is set, through sendGaEvent. Scan events number their labels in the order their
 * values are sent. Disk events walk the device manager's cached list, keep the devices whose
 * external flag matches, and end with a count event. The public send methods only choose that flag
 * and the action names, then hand over to the implementation.
 */
#include "StorageDataRecoverMgrPrivate.h"

#include "ScanTarget.h"
#include "StorageDeviceManager.h"

#include "GaService.h"
#include "SizeText.h"

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::send(const QString& category, const QString& action,
                                                            const QString& label, const QString& value)
{
    AnalyticsSender sender;
    {
        std::lock_guard lock(stateMutex);
        // The callback is copied under the lock and called after the lock is released, so a
        // callback that takes stateMutex, or runs for a long time, cannot block against it.
        sender = analytics;
    }
    if (sender)
        sender(category, action, label, value);
    else
        sendGaEvent(category, action, label, value);
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::sendScanStatistics(bool completed, double minutes,
                                                                          quint64 percent, quint64 bytes, quint64 count)
{
    const QString category = QStringLiteral("ScanInformation");
    const QString action = completed ? QStringLiteral("ScanComplete") : QStringLiteral("ScanStopInfo");
    const std::optional<QDiskAndVolumeInfo> disk = owner->currentDiskInfo();
    int label = 1;
    // Each call takes the next label number. A stopped scan with a disk sends minutes as Label1,
    // percent as Label2, the disk as Label3 to Label5, bytes as Label6 and count as Label7. A
    // completed scan sends only minutes and the three disk values.
    auto row = [&](const QString& value) { send(category, action, QStringLiteral("Label%1").arg(label++), value); };
    row(QString::number(minutes, 'g', 6));
    if (!completed)
        row(QString::number(percent));
    if (disk) {
        row(disk->fileSystem);
        row(diskKindText(disk->category));
        row(QString::number(disk->totalBytes));
    } else if (!completed) {
        // With no disk known, a stopped scan skips Label3 to Label5, so bytes and count still land
        // on Label6 and Label7.
        label = 6;
    }
    if (!completed) {
        row(formatFileSize(bytes, 2, false));
        row(QString::number(count));
    }
}

void StorageDataRecoverMgr::StorageDataRecoverMgrImpl::sendDeviceStatistics(bool external, const QString& all,
                                                                            const QString& count)
{
    int kept = 0;
    // Reads the manager's cached list as its last refresh or setCachedList left it; an empty cache
    // sends only the count event, with label 0.
    for (const QDiskAndVolumeInfo& record : StorageDeviceManager::instance().diskList()) {
        if (record.isExternal != external)
            continue;
        ++kept;
        const QString category = QStringLiteral("DiskInformation");
        send(category, all, QStringLiteral("Label1"), record.fileSystem);
        send(category, all, QStringLiteral("Label2"), diskKindText(record.category));
        send(category, all, QStringLiteral("Label3"), QString::number(record.totalBytes));
    }
    send(QStringLiteral("DiskInformation"), count, QString::number(kept), QString());
}

void StorageDataRecoverMgr::sendDiskStatistics()
{
    d->sendDeviceStatistics(false, QStringLiteral("DiskAll"), QStringLiteral("DiskNum"));
}

void StorageDataRecoverMgr::sendExternalDiskStatistics()
{
    d->sendDeviceStatistics(true, QStringLiteral("ExternalAll"), QStringLiteral("ExternalNum"));
}

void StorageDataRecoverMgr::sendSDCardStatistics()
{
    d->sendDeviceStatistics(true, QStringLiteral("SDAll"), QStringLiteral("SDNum"));
}
