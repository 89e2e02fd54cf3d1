// The export of a real card through the results page's flow and the real
// engine: a FAT32 card made by mkfs.fat and mcopy and then damaged
// (DamagedCard) is scanned through the bridge; the completion names every file
// that is not whole with its state, and a file without data is never written
// and never read as a disk that went away.
#include "DamagedCard.h"
#include "ExportTestSupport.h"
#include "FileHash.h"
#include "HangGuard.h"
#include "MountSupport.h"
#include "PageFixture.h"

#include "DocumentManager.h"
#include "ImageResources.h"
#include "NameTable.h"
#include "RecoveryCompleteDialog.h"
#include "StorageDataRecoverMgr.h"
#include "XLabel.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QDirIterator>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace ExportTest;

namespace {

// What the completion showed: the dialog's or message box's class, its title,
// its count line and the list of files that are not whole.
struct Completion {
    QString shown;
    QString title;
    QString countLine;
    QStringList listed;
    QString text;
    QString noDataLine;
    bool folderOffered = false;
};

// Every file below root: its name -> sha256.
QMap<QString, QByteArray> writtenBelow(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QFileInfo(path).fileName(), sha256(path));
    }
    return files;
}

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

DocumentInfo* recordNamed(const QString& name)
{
    for (DocumentInfo* record : DocumentManager::instance()->allFileRecords()) {
        if (DocumentInfo::fileName(record) == name)
            return record;
    }
    return nullptr;
}

}  // namespace

class CardExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    DamagedCard::Card card_;
    AppEventWindow window_;

    // Runs one export through the flow with the real model and engine; answers its completion.
    Completion runExport(const std::function<void(ResultsExportFlow&)>& start, const QString& folder)
    {
        ResultsExportHooks hooks = quietHooks();
        hooks.checkedTotals = {};
        hooks.exportChecked = {};
        hooks.exportOne = {};
        hooks.chooseFolder = [folder](QWidget*, const QString&) { return folder; };
        hooks.freeBytes = [](const QString&) { return quint64(1) << 40; };
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks);
        const auto done = connect(DocumentManager::instance(), &DocumentManager::recoveryCompleted, &flow,
                                  [&flow](int type, const QString& text, int count, const NotWholeFiles& files,
                                          int notHandedOver, qulonglong written) {
                                      flow.onRecoveryCompleted(type, text, count, files, notHandedOver, written);
                                  }, Qt::QueuedConnection);
        // The progress dialog is a dialog too: only the two ends are answered.
        Completion seen;
        ModalAnswerer<XMessageBox> message([&](XMessageBox* box) {
            seen.shown = QStringLiteral("XMessageBox");
            seen.text = dialogText(box);
            clickButton(box, 1);
        });
        ModalAnswerer<RecoveryCompleteDialog> answer([&](RecoveryCompleteDialog* complete) {
            seen.shown = QStringLiteral("RecoveryCompleteDialog");
            seen.text = dialogText(complete);
            seen.title = complete->titleLabelOfOutcome()->text();
            if (complete->incompleteLabel()->isVisibleTo(complete))
                seen.countLine = complete->incompleteLabel()->text();
            if (complete->noDataLabel()->isVisibleTo(complete))
                seen.noDataLine = complete->noDataLabel()->text();
            seen.folderOffered = complete->checkButton()->isVisibleTo(complete);
            if (complete->notWholeList()->isVisibleTo(complete)) {
                for (int row = 0; row < complete->notWholeList()->count(); ++row)
                    seen.listed << complete->notWholeList()->item(row)->text();
            }
            complete->okButton()->click();
        });
        start(flow);
        QTest::qWaitFor([&] { return answer.done() || message.done(); }, kHangGuardMs);
        disconnect(done);
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        REQUIRE_TOOLS(QStringLiteral("mkfs.fat"), QStringLiteral("mcopy"));
        card_ = DamagedCard::make(dir_.path());
        QVERIFY2(card_.why.isEmpty(), qPrintable(card_.why));
        fillNameTable();
        initImageResources();
        QVERIFY2(PageFixture::scanImage(card_.path), "the scan of the card did not finish");
    }

    // Every file checked: all three are written, the two that are not whole are
    // named with their state, the count reads in the chosen language.
    void cardExportNamesWhatIsNotWhole()
    {
        for (const char* name : {"WHOLE.JPG", "CUT.JPG", "GUESSED.JPG"})
            QVERIFY2(recordNamed(name), name);
        QCOMPARE(recordNamed("CUT.JPG")->dataState(), quint32(DataCut));
        QCOMPARE(recordNamed("GUESSED.JPG")->dataState(), quint32(DataGuessed));
        DocumentManager::instance()->selectionDocumentNodeState(Qt::Checked, 1);
        QVERIFY(DocumentManager::instance()->waitForIdle(kHangGuardMs));
        const QString folder = dir_.filePath("all");
        QDir().mkpath(folder);
        const Completion seen = runExport([](ResultsExportFlow& flow) { flow.exportCheckedDocuments(); }, folder);
        QCOMPARE(seen.shown, QStringLiteral("RecoveryCompleteDialog"));
        QCOMPARE(seen.title, QStringLiteral("Recovery incomplete."));
        QCOMPARE(seen.countLine,
                 QStringLiteral("Files recovered incomplete (part of their data may be wrong or missing): 2"));
        QCOMPARE(seen.noDataLine, QString());
        QVERIFY(seen.folderOffered);
        QStringList names;
        for (const QString& line : seen.listed)
            names << line.section(QLatin1Char('/'), -1);
        names.sort();
        QCOMPARE(names, (QStringList{"CUT.JPG (Partly recovered)", "GUESSED.JPG (Guessed)"}));
        const QMap<QString, QByteArray> written = writtenBelow(folder);
        QCOMPARE(written.value("WHOLE.JPG"), hashOf(card_.whole));
        QCOMPARE(written.value("CUT.JPG"), hashOf(card_.cut));
        QCOMPARE(written.value("GUESSED.JPG"), hashOf(card_.guessed));
    }

    // A photo of the card whose data was overwritten, as the engine reports one:
    // its own export writes nothing and says so; no disk is called disconnected.
    void fileWithoutDataIsNeverADisconnection()
    {
        const QDiskAndVolumeInfo volume = StorageDataRecoverMgr::instance()->diskVolumeHash().constBegin().value();
        const QByteArray path = "\\DSC0187.JPG";
        DataRecoveryInfo info = MakeDataRecoveryInfo(Fat32File);
        info.diskIndex = quint8(volume.diskIndex);
        info.volIndex = quint8(volume.volIndex);
        info.fileSize = 2 * 1024 * 1024;
        info.path = path.constData();
        info.pathLength = quint16(path.size());
        info.deletedState = 1;
        info.dataState = DataNone;
        // Reported while the scan runs: the model takes no found file after its end.
        DocumentManager* manager = DocumentManager::instance();
        const int state = manager->state();
        manager->setState(DocumentManager::Scanning);
        manager->onEngineEvent(volume, info);
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        manager->setState(state);
        DocumentInfo* photo = recordNamed("DSC0187.JPG");
        QVERIFY(photo);
        QCOMPARE(photo->dataState(), quint32(DataNone));
        const QString folder = dir_.filePath("one");
        QDir().mkpath(folder);
        const Completion seen =
            runExport([photo](ResultsExportFlow& flow) { flow.exportSingleDocument(photo); }, folder);
        QCOMPARE(seen.shown, QStringLiteral("RecoveryCompleteDialog"));
        QVERIFY2(!seen.text.contains(QStringLiteral("disconnected")), qPrintable(seen.text));
        // Nothing was written: not called recovered, and no folder that was never made is offered.
        QCOMPARE(seen.title, QStringLiteral("No file could be recovered."));
        QCOMPARE(seen.countLine, QString());
        QCOMPARE(seen.noDataLine,
                 QStringLiteral("Files that could not be recovered (no data left, nothing was written): 1"));
        QVERIFY(!seen.folderOffered);
        QCOMPARE(seen.listed.size(), 1);
        QVERIFY2(seen.listed.first().endsWith(QStringLiteral("/DSC0187.JPG (Overwritten: no data left)")),
                 qPrintable(seen.listed.first()));
        QCOMPARE(writtenBelow(folder).size(), 0);
    }

    // The engine and the model go before the process ends, so the leak check sees nothing of theirs.
    void cleanupTestCase()
    {
        StorageDataRecoverMgr::instance()->releaseDataRecovery();
        DocumentManager::instance()->shutdown();
    }
};

QTEST_MAIN(CardExportTest)
#include "CardExportTest.moc"
