/*
 * Builds the made-up found files that the results screenshots share. sendMadeUpFinds resets the
 * manager for a scan of one target and feeds each path through send, which wraps it in a
 * DataRecoveryInfo on a fixed volume and hands it to onEngineEvent. It then waits for the manager
 * to go idle. cardFinds selects the card photos from the manager's records, madeUpNotWholeFiles
 * gives a fixed list for the completion dialog, and MadeUpFileList puts a list view over a proxy
 * of the model with the browser's delegate.
 */
#include "MadeUpFinds.h"

#include "DocumentManager.h"
#include "FileBrowserDelegate.h"
#include "QDiskAndVolumeInfo.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <string>

namespace {

void send(DocumentManager& manager, const std::string& path, bool deleted = false, quint8 dataState = DataWhole)
{
    // Static, so the pointer stored in info.runs still points to a live run after send returns.
    static const DataRun run{4096, 4096};
    QDiskAndVolumeInfo volume;
    volume.displayName = QStringLiteral("Data (sdb1)");
    volume.volumeLetter = QStringLiteral("/media/data");
    volume.volumePath = QStringLiteral("/dev/sdb1");
    DataRecoveryInfo info = MakeDataRecoveryInfo(NtfsFile);
    info.fileSize = 123456;
    info.modifyTime = 1600000000;
    // A file without data has no runs.
    info.runs = dataState == DataNone ? nullptr : &run;
    info.runCount = dataState == DataNone ? 0 : 1;
    info.dataState = dataState;
    // info.path points into the caller's string and is valid only while that string lives.
    info.path = path.c_str();
    info.pathLength = uint16_t(path.size());
    info.deletedState = deleted ? 1 : 0;
    manager.onEngineEvent(volume, info);
}

} // namespace

void sendMadeUpFinds(DocumentManager& manager)
{
    ScanTargetInfo target;
    target.nodeTypeCode = 3;
    target.name = QStringLiteral("Data (sdb1)");
    manager.resetForScan(target);
    // Seven whole files that are not deleted, among them a name holding markup and one too long
    // for a column.
    for (const char* path : {"\\Users\\ann\\Pictures\\holiday 2.jpg", "\\Users\\ann\\Pictures\\holiday 10.jpg",
                             "\\Users\\ann\\Documents\\report.docx", "\\Users\\ann\\Documents\\<b>x<b> & y.pdf",
                             "\\Users\\bo\\Music\\song.mp3", "\\Program Files\\app\\setup.exe",
                             "\\Users\\ann\\Documents\\a very long file name that does not fit the column at all.txt"})
        send(manager, path);
    // Then a deleted clip and the card photos: DSC0185 whole, DSC0186 deleted and guessed, DSC0187
    // cut, and DSC0188 deleted with no data.
    send(manager, "\\Users\\ann\\Videos\\clip.mp4", true);
    send(manager, "\\DCIM\\DSC0185.JPG");
    send(manager, "\\DCIM\\DSC0186.JPG", true, DataGuessed);
    send(manager, "\\DCIM\\DSC0187.JPG", false, DataCut);
    send(manager, "\\DCIM\\DSC0188.JPG", true, DataNone);
    manager.waitForIdle(20000);
}

QVector<DocumentInfo*> cardFinds(DocumentManager& manager)
{
    QVector<DocumentInfo*> card;
    for (DocumentInfo* doc : manager.allFileRecords()) {
        // Keeps, in the manager's order, the records whose path contains "/DCIM/".
        if (DocumentInfo::filePath(doc).contains(QLatin1String("/DCIM/")))
            card.append(doc);
    }
    return card;
}

NotWholeFiles madeUpNotWholeFiles()
{
    return {{QStringLiteral("CARD - 1/DCIM/DSC0186.JPG"), DataGuessed},
            {QStringLiteral("CARD - 1/DCIM/DSC0187.JPG"), DataCut},
            {QStringLiteral("CARD - 1/DCIM/DSC0188.JPG"), DataNone},
            {QStringLiteral("CARD - 1/DCIM/<b>x</b> & y.jpg"), DataCut},
            {QStringLiteral("CARD - 1/DCIM/100CANON/Holidays in the mountains 2023/IMG_20230812_184512_HDR.JPG"),
             DataNone}};
}

MadeUpFileList::MadeUpFileList(const QSize& size)
{
    list.resize(size);
    proxy.setSourceModel(&model);
    list.setModel(&proxy);
    // The delegate is a child of the list and is deleted with it.
    list.setItemDelegate(new FileBrowserDelegate(&list));
    list.setUniformItemSizes(true);
}
