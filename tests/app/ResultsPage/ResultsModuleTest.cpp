// The results module and its page over a real scan of a FAT32 image: the
// results tour on entry, the exit question, and the recover button held
// disabled while the export flow's prompts are open.
#include "CuteSettings.h"
#include "DocumentManager.h"
#include "ExportTestSupport.h"
#include "FileSystemPathDisplayData.h"
#include "GuideManagement.h"
#include "GuideStepAbstract.h"
#include "PageFixture.h"
#include "ShellTestSupport.h"
#include "RecoveryStorageModule.h"
#include "RecoveryStoragePage.h"
#include "ScanProgressPanel.h"
#include "SearchConfig.h"
#include "SearchDataPanel.h"
#include "SearchDataPanelMgr.h"
#include "StorageDataRecoverMgr.h"
#include "XPushButton.h"
#include "XSearchBox.h"

#include <QLineEdit>
#include "spdlog_qt.h"
#include "HangGuard.h"

#include <QApplication>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ExportTest;

// All slots share one image that is scanned once in initTestCase. cleanupTestCase releases that
// scan and shuts the document manager down, so it has to run after every slot that reads the data.
class ResultsModuleTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Filled by prepareScannedImage. Its why and failed fields decide between skipping and failing
    // the whole case.
    PageFixture::FatImage image_;
    // Parent of every page built here and of the guide overlay. It is sized and shown once in
    // initTestCase.
    QWidget host_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString why = PageFixture::prepareScannedImage(dir_.path(), image_);
        // prepareScannedImage returns image_.why whenever that is set, so the two strings agree
        // here, and image_.failed chooses between skipping and failing.
        if (!image_.why.isEmpty())
            SKIP_OR_FAIL(image_.failed, why);
        // Catches the remaining case: the image was built but the scan did not finish.
        QVERIFY2(why.isEmpty(), qPrintable(why));
        host_.resize(1100, 700);
        host_.show();
        // The guide overlay needs a parent to be shown over the pages. It is set back to nullptr
        // in cleanupTestCase before host_ goes away.
        RecoveryToolkitGuideManagement::instance()->setParentWidget(&host_);
    }

    void moduleMakesOnePage()
    {
        RecoveryStorageModule module(&host_);
        // Only page id 0 is served. Asking for id 1 yields no page, and after enter() the current
        // page id is 0.
        QVERIFY(!module.createPage(1));
        module.enter();
        QVERIFY(qobject_cast<RecoveryStoragePage*>(module.currentPage()));
        QCOMPARE(module.currentPageId(), 0);
        // Entering may have shown the guide. Hiding it lets the next slot start with no overlay.
        RecoveryToolkitGuideManagement::instance()->setGuideVisible(false);
    }

    // The tour shows on every entry until the user finishes it once.
    void tourUntilFinished()
    {
        // A value of 1 arms the tour. Finishing it below is expected to write 0.
        CuteSettings::instance().setValue("recoveryToolkitTourGuide", 1, CuteSettings::Default);
        RecoveryStoragePage page(&host_);
        // The recorder is created before enter(), so the events enter() emits are captured.
        RecordedEvents recorded;
        page.enter();
        QVERIFY(RecoveryToolkitGuideManagement::instance()->overlay()->isVisible());
        // The tour's own "Step1" event, then the page's.
        QCOMPARE(recorded.events.filter("Guide2"), (QStringList{"OtherInformation/Guide2/Step1", "DiskRecovery/Guide2"}));
        RecoveryToolkitGuideManagement::instance()->setGuideVisible(false);
        page.enter();
        // With the tour still unfinished, a second entry records the page's DiskRecovery/Guide2
        // again, giving two in total.
        QCOMPARE(recorded.events.filter("DiskRecovery/Guide2").size(), 2);

        // Emitting firshSignal stands for the user finishing the tour. The stored setting must
        // then drop to 0.
        emit RecoveryToolkitGuideManagement::instance()->firshSignal();
        QCOMPARE(CuteSettings::instance().value("recoveryToolkitTourGuide", 1, CuteSettings::Default).toInt(), 0);
        RecoveryToolkitGuideManagement::instance()->setGuideVisible(false);
        // take() empties the record, so the checks after the third entry see only what that entry
        // emitted.
        recorded.take();
        page.enter();
        QVERIFY(!RecoveryToolkitGuideManagement::instance()->overlay()->isVisible());
        QVERIFY(recorded.events.filter("Guide2").isEmpty());
    }

    // A scan that ends while the results tour is on screen keeps its summary
    // until the user has gone through the tour: it never opens over the bubble.
    void summaryWaitsForTheTour_data()
    {
        QTest::addColumn<bool>("tourShown");
        QTest::newRow("tour on screen") << true;
        QTest::newRow("no tour") << false;
    }

    void summaryWaitsForTheTour()
    {
        QFETCH(bool, tourShown);
        // Counts the visible top-level ScanCompleteDialog windows, the summaries held back or
        // shown.
        auto summaries = [] {
            int count = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                count += widget->inherits("ScanCompleteDialog") && widget->isVisible();
            return count;
        };
        GuideManagement* tour = RecoveryToolkitGuideManagement::instance();
        // The row picks whether the tour is armed (1) or already done (0) before the page is
        // entered.
        CuteSettings::instance().setValue("recoveryToolkitTourGuide", tourShown ? 1 : 0, CuteSettings::Default);
        // Rewinds the tour to its first step, so the clicks below walk every step from the start.
        tour->stack()->setCurrentIndex(0);
        RecoveryStoragePage page(&host_);
        RecordedEvents recorded;
        page.enter();
        QCOMPARE(tour->overlay()->isVisible(), tourShown);
        emit DocumentManager::instance()->scanFinished(0, QString(), 0);
        // Lets any queued reaction to scanFinished run before the summaries are counted.
        QCoreApplication::processEvents();
        if (tourShown) {
            QCOMPARE(summaries(), 0);
            QVERIFY(recorded.events.filter("DiskRecovery/Scanned").isEmpty());
            const int steps = tour->stack()->count();
            // Clicks every step but the last. The summary must still be held back until the final
            // step's button is pressed.
            for (int step = 0; step < steps - 1; ++step)
                QTest::mouseClick(tour->step(step)->actionButton(), Qt::LeftButton);
            QCOMPARE(summaries(), 0);
            QTest::mouseClick(tour->step(steps - 1)->actionButton(), Qt::LeftButton);
            QVERIFY(!tour->overlay()->isVisible());
        }
        // Both rows end with exactly one summary and one Scanned event. In the tour row they
        // appear only after the last step.
        QCOMPARE(summaries(), 1);
        QCOMPARE(recorded.events.filter("DiskRecovery/Scanned").size(), 1);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("ScanCompleteDialog") && widget->isVisible())
                static_cast<QDialog*>(widget)->done(0);
        }
        QCoreApplication::processEvents();
        // The tour once over, a later end shows no second summary for it.
        emit tour->firshSignal();
        // With the tour over, emitting its finish signal again must not bring back a second
        // summary.
        QCOMPARE(summaries(), 0);
        tour->setGuideVisible(false);
    }

    void exitQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<int>("refuses");
        QTest::addColumn<QStringList>("events");
        // The answer column is the button that answerMessage presses: 2 for the cancel rows and 1
        // for the exit rows. refuses is what confirmClose must return.
        QTest::newRow("cancel") << 2 << false << 1 << QStringList{};
        QTest::newRow("cancel while searching") << 2 << true << 1 << QStringList{};
        QTest::newRow("exit") << 1 << false << 0 << QStringList{"ScanInformation/ScanClose"};
        QTest::newRow("exit while searching")
            << 1 << true << 0 << QStringList{"ScanInformation/ScanClose", "SearchFilter/SearchClose"};
    }

    void exitQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, searching);
        RecoveryStoragePage page(&host_);
        // A kind-4 breadcrumb puts the search panel into a search. An exit in that state also
        // records SearchFilter/SearchClose.
        if (searching) {
            SearchConfig config;
            config.kind = 4;
            SearchDataPanelMgr::instance()->setBreadcrumbPath(QVariant::fromValue(config));
        }
        RecordedEvents recorded;
        // The answerer is installed before confirmClose, so the modal question is answered from
        // inside that call.
        auto box = answerMessage(answer);
        const int refused = page.confirmClose();
        QVERIFY(box->done());
        QVERIFY(box->answer()->text.contains("Exit program?"));
        QVERIFY(box->answer()->text.contains("won't be saved if you exit now"));
        QTEST(refused, "refuses");
        QTEST(recorded.take(), "events");
    }

    // The flow's prompts run inside the click; the button stays disabled
    // until the flow is over.
    void recoverButtonHeldDuringTheFlow()
    {
        RecoveryStoragePage page(&host_);
        // Leaves nothing selected, so clicking recover leads to the "select the files" message
        // checked below. The wait lets that selection change finish first.
        DocumentManager::instance()->selectionDocumentNodeState(Qt::Unchecked, 1);
        QVERIFY(DocumentManager::instance()->waitForIdle(kHangGuardMs));
        XPushButton* recover = page.progressPanel()->recoverButton();
        bool disabledWhileOpen = false;
        // The callback runs while the message box is modal, inside click(). It samples the button
        // at that moment, then presses button 2 to close the prompt.
        auto box = std::make_unique<ModalAnswerer<XMessageBox>>([&](XMessageBox* message) {
            disabledWhileOpen = !recover->isEnabled();
            clickButton(message, 2);
        });
        recover->click();
        QVERIFY(box->done());
        QVERIFY(box->answer()->text.contains("Please select the files you want to recover."));
        QVERIFY(disabledWhileOpen);
        // Once click() has returned and the flow is over, the button must be enabled again.
        QVERIFY(recover->isEnabled());
    }

    // The search box is emptied without a search when "View" leaves the results.
    void viewEmptiesTheSearchBoxQuietly()
    {
        RecoveryStoragePage page(&host_);
        QLineEdit* box = page.searchPanel()->searchBox()->lineEdit();
        // Signals are blocked while the text is set, so typing it starts no search. The spy then
        // counts only what the clear itself causes.
        box->blockSignals(true);
        box->setText("report");
        box->blockSignals(false);
        QSignalSpy searches(SearchDataPanelMgr::instance(), &SearchDataPanelMgr::searchDataChanged);
        // The clear comes from the display data with true. The box must end up empty without a
        // single searchDataChanged.
        emit page.displayData()->clearSearchTextSignal(true);
        QVERIFY(box->text().isEmpty());
        QCOMPARE(searches.count(), 0);
    }

    // A folder record without "/" in its path falls back to the scanned
    // volume, and the log line names the category and the path.
    void viewFallbackLogLine()
    {
        // The application log is sent to dir_/log. The file is polled below because writing may
        // lag behind the call.
        QVERIFY(startAppLog(dir_.filePath("log")));
        RecoveryStoragePage page(&host_);
        DocumentInfo* root = DocumentManager::instance()->pathTreeRoot()->record;
        const QString path = DocumentInfo::filePath(root);
        // Precondition of the fallback: the root record's path holds no '/'.
        QVERIFY(!path.contains('/'));
        page.displayData()->onViewActionTriggered(QVariant::fromValue(root));
        const auto readLog = [this] {
            QFile log(dir_.filePath("log/AppLog.log"));
            return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        };
        // Waits for any line naming the path before the exact wording is checked.
        QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("Path : " + path), kHangGuardMs);
        const QString text = readLog();
        QVERIFY2(text.contains(QString("Category: 1, Path : %1  Default value used: %1").arg(path)), qPrintable(text));
        // A placeholder left unformatted would show up as "% 1" in the text.
        QVERIFY(!text.contains("% 1"));
    }

    void cleanupTestCase()
    {
        // The overlay is detached from host_ before the scan data is released and the manager shut
        // down.
        RecoveryToolkitGuideManagement::instance()->setParentWidget(nullptr);
        StorageDataRecoverMgr::instance()->releaseScanData();
        DocumentManager::instance()->shutdown();
    }
};

OSTREL_SHELL_TEST_MAIN(ResultsModuleTest)
#include "ResultsModuleTest.moc"
