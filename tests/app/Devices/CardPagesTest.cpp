// The SD card page and the whole disk page on made-up machines read by the
// real listing; scans started on the real bridge; analytics caught by a local
// collection server.
#include "AppEvent.h"
#include "AppEventRecorder.h"
#include "AppManager.h"
#include "CardMachine.h"
#include "DeviceAccessNotice.h"
#include "DevicePageParts.h"
#include "DeviceNotifier.h"
#include "DeviceScale.h"
#include "GaService.h"
#include "HardDiskAndFolderSelectPage.h"
#include "LocalHttpServer.h"
#include "MountSupport.h"
#include "NoLocalDiskDialog.h"
#include "NoSDCardDialog.h"
#include "PaintRecorder.h"
#include "RefreshDiskDialog.h"
#include "SelectionHelpDialogs.h"
#include "SDCardSelectDelegate.h"
#include "SDCardSelectPage.h"
#include "SizeText.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceBar.h"
#include "StorageDeviceManager.h"
#include "StorageDevicePage.h"
#include "TestHome.h"
#include "UIFrameInfo.h"
#include "WholeDiskDelegate.h"
#include "WholeDiskNavigator.h"
#include "WholeDiskPage.h"
#include "WholeDiskView.h"
#include "XLabel.h"
#include "XListView.h"
#include "XMessageBox.h"
#include "XPushButton.h"
#include "HangGuard.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QToolTip>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <mutex>

namespace {

// Builds a record with only its letter, indices, model and size set, and a display name of "Volume
// <letter>". Every other field keeps its default, so tests set the flags they need on the returned
// copy.
QDiskAndVolumeInfo volume(const QString& letter, quint64 disk, quint64 index, const QString& model = {},
                          quint64 total = 0)
{
    QDiskAndVolumeInfo record;
    record.volumeLetter = letter;
    record.diskIndex = disk;
    record.volIndex = index;
    record.diskModel = model;
    record.totalBytes = total;
    record.displayName = QStringLiteral("Volume %1").arg(letter);
    return record;
}

// The size the whole disk delegate asks for, given a default option and an invalid index, placed
// at the origin.
QRect wholeDiskTileRect()
{
    return QRect(QPoint(0, 0), WholeDiskDelegate().sizeHint(QStyleOptionViewItem(), QModelIndex()));
}

// The record's tile of a whole disk card, painted onto device (wholeDiskTileRect's size).
void paintWholeDiskTile(const QDiskAndVolumeInfo& record, QPaintDevice& device)
{
    // A one-row model, so the delegate reads the record through RecordRole the same way it does
    // from a view.
    QStandardItemModel model;
    auto* item = new QStandardItem;
    item->setData(QVariant::fromValue(record), WholeDiskDelegate::RecordRole);
    model.appendRow(item);
    WholeDiskDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = wholeDiskTileRect();
    QPainter painter(&device);
    delegate.paint(&painter, option, model.index(0, 0));
}

// The volume letters, in record order.
QStringList letters(const QVector<QDiskAndVolumeInfo>& records)
{
    QStringList out;
    for (const auto& record : records)
        out << record.volumeLetter;
    return out;
}

// Packs the disk index into the high 32 bits and the volume index into the low 32, then sorts, so
// the result matches the sorted diskVolumeHash keys. Disk 1, volume 2 gives 4294967298.
QList<quint64> keysOf(const QVector<QDiskAndVolumeInfo>& records)
{
    QList<quint64> keys;
    for (const auto& record : records)
        keys << (record.diskIndex << 32 | record.volIndex);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

class CardPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cardsAreRemovableExternalDisks();
    void noCardShowsThePlaceholder();
    void startingACardScansItsVolumes();
    void cardHotPlugThroughTheNotifier();
    void longModelNameTooltipOverTheFirstThird();
    void cardPageDialogs();
    void wholeDiskPageDialogs();
    void wholeDiskViewsFollowTheListing();
    void diskGrouping_data();
    void diskGrouping();
    void startScanOnTheSecondView();
    void refreshesLeaveOneTrailingStretch();
    void backArrowShowsTheHardDiskPage();
    void viewTitle_data();
    void viewTitle();
    void wheelDoesNotScrollTheStrip();
    void volumeNameTooltip();
    void startWithoutAViewOnlyLogs();
    void languageChangeResetsTheTexts();
    void paintedBar_data();
    void paintedBar();
    void unreadableCardsAndDisksAreMarkedAndRefused();
    void firstReadableCardIsMarked();
    void cleanupTestCase();

private:
    // The analytics events ("category/action") on the server since the last call.
    QStringList takeEvents(const QString& waitFor);
    // Waits for as many events as a test expects instead of for a time.
    QStringList takeEvents(int count);
    // Returns the counted events among the requests the server received since seenRequests_, and
    // moves seenRequests_ past all of them, whether counted or not.
    QStringList newEvents();
    // Waits until the server holds every event sent so far, and sets them aside.
    void drainEvents();
    // The events sent since the last drain, as sendGaEvent was called: at once,
    // where the server gets them only later.
    QStringList sentEvents();
    // Only these two categories are counted; the helpers ignore every other analytics event.
    static bool counted(const QString& category);
    // Runs start, waits for the bridge's first initCfgFinished and returns the sorted keys of the
    // volumes the bridge took. Returns an empty list when the start reported failure.
    QList<quint64> startAndWait(const std::function<void()>& start);
    // Stops the scan, waits for its starters and frees the scan data, so the next test begins with
    // an idle bridge.
    void finishScan();
    // Refresh twice (one dialog, rebuilt list), "Drive still not showing up?"
    // and "Get Help" on a page; rows() counts what the page shows.
    void checkDialogFlows(SelectionHelpDialogs* dialogs, QAbstractButton* refresh, QLabel* help,
                          const std::function<int()>& rows);

    QTemporaryDir home_;
    std::unique_ptr<LocalHttpServer> analytics_;
    // Index of the first server request that newEvents has not read yet.
    int seenRequests_ = 0;
    // Guards sent_, which the recorder appends to on whichever thread sends an event.
    std::mutex sentMutex_;
    QStringList sent_;  // every counted event sendGaEvent was called with
    int drained_ = 0;   // of them, those set aside
    AppEventRecorder recorder_;
    // Built once in initTestCase. empty_ has no disks at all, so using it lists nothing.
    std::unique_ptr<CardMachine> cards_;
    std::unique_ptr<CardMachine> wholeDisks_;
    std::unique_ptr<CardMachine> empty_;
};

void CardPagesTest::initTestCase()
{
    // Every machine writes real disk images with external tools, so without one of them the whole
    // case stops before anything is set up; cleanupTestCase then finds no server.
    if (const QString tool = CardMachine::missingTool(); !tool.isEmpty())
        SKIP_OR_FAIL(false, tool + " is missing: the fake machines need it");
    QVERIFY(home_.isValid());
    useTestHome(home_.path());
    setApplicationNames();
    analytics_ = std::make_unique<LocalHttpServer>();
    // Both variables are set before any page exists, so every event goes to the local server.
    qputenv("OSTREL_ANALYTICS_URL", analytics_->baseUrl().toUtf8());
    qputenv("OSTREL_MEASUREMENT_ID", "G-CARDS");
    // Called on the sender's own thread, before the event is queued for the server.
    setGaEventRecorder([this](const QString& category, const QString& action, const QString&, const QString&) {
        if (!counted(category))
            return;
        std::lock_guard lock(sentMutex_);
        sent_ << category + "/" + action;
    });
    // recorder_ collects the app event flags that the pages post, such as ShowBusy when a scan
    // starts.
    AppManager::instance()->registerWidget(0, &recorder_);
    // A no-op module switcher and no start delay, so a scan start reports at once without
    // switching modules.
    StorageDataRecoverMgr::instance()->setModuleSwitcher([](int) {});
    StorageDataRecoverMgr::instance()->setStartDelayMs(0);
    // The machines are built once and shared by all tests; init switches back to cards_ before
    // each test.
    cards_ = std::make_unique<CardMachine>();
    cards_->buildCards();
    wholeDisks_ = std::make_unique<CardMachine>();
    wholeDisks_->buildWholeDisks();
    empty_ = std::make_unique<CardMachine>();
}

void CardPagesTest::init()
{
    // Each test starts on the card machine with a fresh listing, no recorded flags, no stored
    // frame, and every event sent so far set aside.
    cards_->use();
    StorageDeviceManager::instance().refreshDiskList();
    recorder_.flags.clear();
    UIFrame::clear();
    drainEvents();
}

void CardPagesTest::cleanup()
{
    // Hides any tooltip a test left open, so the next tooltip check can't read it.
    QToolTip::hideText();
}

QStringList CardPagesTest::takeEvents(const QString& waitFor)
{
    // True when a request not yet read has a target that contains waitFor, such as
    // "ep.action=ConnectSD".
    auto arrived = [&] {
        for (int i = seenRequests_; i < analytics_->requests.size(); ++i)
            if (analytics_->requests[i].target.contains(waitFor.toUtf8()))
                return true;
        return false;
    };
    // QTRY_VERIFY_WITH_TIMEOUT returns from the enclosing function on failure, so it sits inside a
    // void lambda to keep this function's return type.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(arrived(), kHangGuardMs); }();
    return newEvents();
}

QStringList CardPagesTest::takeEvents(int count)
{
    QStringList events;
    // Keeps reading new events until at least count have arrived or the hang guard runs out.
    const bool arrived = QTest::qWaitFor([&] {
        events += newEvents();
        return events.size() >= count;
    }, kHangGuardMs);
    // On timeout the partial list goes back, so the caller's comparison shows which events are
    // missing.
    if (!arrived)
        return events;
    // The drain waits for late events to reach the server and then skips them, so they don't spill
    // into the next call.
    drainEvents();
    return events + newEvents();
}

bool CardPagesTest::counted(const QString& category)
{
    return category == "SDRecovery" || category == "DiskInformation";
}

QStringList CardPagesTest::newEvents()
{
    QStringList events;
    for (; seenRequests_ < analytics_->requests.size(); ++seenRequests_) {
        // Each request target is an encoded URL whose "en" item holds the category and whose
        // "ep.action" item holds the action.
        const QUrlQuery query(QUrl::fromEncoded(analytics_->requests[seenRequests_].target));
        const QString category = query.queryItemValue("en");
        if (counted(category))
            events << category + "/" + query.queryItemValue("ep.action");
    }
    return events;
}

void CardPagesTest::drainEvents()
{
    // Snapshot of how many counted events were sent, taken under the lock.
    int sent = 0;
    {
        std::lock_guard lock(sentMutex_);
        sent = int(sent_.size());
    }
    // Each event is one request; those set aside before are on the server already.
    const auto onServer = [&] {
        int seen = 0;
        for (const auto& request : analytics_->requests)
            seen += counted(QUrlQuery(QUrl::fromEncoded(request.target)).queryItemValue("en"));
        return seen;
    };
    // Waits until the server holds at least as many counted requests as were sent. Earlier drained
    // events are among both totals, so the two compare directly.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(onServer() >= sent, kHangGuardMs); }();
    // Everything now on the server counts as read, and sentEvents starts after the snapshot.
    seenRequests_ = int(analytics_->requests.size());
    drained_ = sent;
}

QStringList CardPagesTest::sentEvents()
{
    std::lock_guard lock(sentMutex_);
    // Returns a copy made under the lock.
    return sent_.mid(drained_);
}

QList<quint64> CardPagesTest::startAndWait(const std::function<void()>& start)
{
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    // Emitted on a pool thread: heard queued here.
    QList<bool> started;
    // The connection dies with this local receiver when the function returns, so a later emission
    // never touches the local list.
    QObject receiver;
    connect(bridge, &StorageDataRecoverMgr::initCfgFinished, &receiver, [&](bool ok) { started << ok; });
    start();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), kHangGuardMs); }();
    // Exactly one true report counts as success; a false report, or more than one report, yields
    // an empty list.
    if (started != QList<bool>({true}))
        return {};
    QList<quint64> keys = bridge->diskVolumeHash().keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

void CardPagesTest::finishScan()
{
    StorageDataRecoverMgr* bridge = StorageDataRecoverMgr::instance();
    bridge->stopScan();
    QVERIFY(bridge->waitForStarters(kHangGuardMs));
    bridge->releaseScanData();
}

void CardPagesTest::cardsAreRemovableExternalDisks()
{
    SDCardSelectPage page;
    page.refreshDeviceList();
    // The reader and the SD slot card are listed, while the USB disk and the eMMC are not, which
    // gives two rows.
    QCOMPARE(page.model()->rowCount(), 2);
    const auto reader = page.model()->index(0, 0).data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>();
    const auto slot = page.model()->index(1, 0).data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>();
    // The reader's card sums its two partitions; the built-in slot's card is
    // listed too; the eMMC and the fixed USB disk are not.
    QCOMPARE(reader.diskIndex, quint64(0));
    QCOMPARE(reader.diskModel, QStringLiteral("Generic- SD/MMC Reader"));
    // Two partitions of 69632 sectors at 512 bytes each: 71303168 bytes.
    QCOMPARE(reader.totalBytes, quint64(2 * 69632 * 512));
    QCOMPARE(page.model()->index(0, 0).data(SDCardSelectDelegate::VolumesRole).value<QList<QDiskAndVolumeInfo>>().size(),
             2);
    QCOMPARE(slot.diskIndex, quint64(2));
    QCOMPARE(slot.diskModel, QStringLiteral("SD64G"));
    // One partition: 69632 × 512 = 35651584 bytes.
    QCOMPARE(slot.totalBytes, quint64(69632 * 512));
    QCOMPARE(page.listView()->currentIndex().row(), 0);
    QCOMPARE(page.stack()->currentIndex(), 0);
    QVERIFY(!page.startButton()->isHidden());
    // Showing a list that has cards sends ConnectSD.
    QCOMPARE(takeEvents("ep.action=ConnectSD"), QStringList({"SDRecovery/ConnectSD"}));

    // A rebuild keeps the card the user picked, even when disk numbers shift.
    page.listView()->setCurrentIndex(page.model()->index(1, 0));
    // The manager's listing is refreshed before the page's, because the page builds its rows from
    // it.
    cards_->plugCard();
    StorageDeviceManager::instance().refreshDiskList();
    page.refreshDeviceList();
    QCOMPARE(page.model()->rowCount(), 3);
    QCOMPARE(page.listView()->currentIndex().data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>().diskModel,
             QStringLiteral("SD64G"));
    cards_->unplugCard();
    StorageDeviceManager::instance().refreshDiskList();
    page.refreshDeviceList();
    // After the second card leaves, the picked slot card is back at row 1.
    QCOMPARE(page.listView()->currentIndex().row(), 1);
    // The rebuilds sent events of their own; they are set aside here.
    drainEvents();

    // Painted: the summed size and the disk number in their columns.
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // grab renders the viewport into a pixmap, so pixels can be read without relying on the
    // screen.
    const QImage shot = page.listView()->viewport()->grab().toImage();
    QVERIFY(!shot.isNull());
    const QRect card = SDCardSelectDelegate::cardRect(page.listView()->visualRect(page.listView()->currentIndex()));
    // A pixel just inside the card's top edge shows its fill: the pale accent on the picked card
    // and the plain tile color on the other.
    QCOMPARE(shot.pixelColor(card.center().x(), card.top() + 4), DeviceColors::paleAccent);  // selected
    const QRect other = SDCardSelectDelegate::cardRect(page.listView()->visualRect(page.model()->index(0, 0)));
    QCOMPARE(shot.pixelColor(other.center().x(), other.top() + 4), DeviceColors::tile);
}

void CardPagesTest::noCardShowsThePlaceholder()
{
    // empty_ has no disks, so the listing comes back empty.
    empty_->use();
    StorageDeviceManager::instance().refreshDiskList();
    SDCardSelectPage page;
    page.refreshDeviceList();
    page.refreshDeviceList();
    QCOMPARE(page.model()->rowCount(), 0);
    QCOMPARE(page.stack()->currentIndex(), 1);
    QVERIFY(page.startButton()->isHidden());
    // Each of the two refreshes sends NoSD.
    QCOMPARE(takeEvents(2), QStringList({"SDRecovery/NoSD", "SDRecovery/NoSD"}));
    page.startScan();  // nothing current: nothing starts
    QCoreApplication::processEvents();
    // No app event flag and no stored frame: the start did nothing.
    QCOMPARE(recorder_.flags, QList<int>());
    QVERIFY(!UIFrame::isStored());
}

void CardPagesTest::startingACardScansItsVolumes()
{
    SDCardSelectPage page;
    page.refreshDeviceList();
    takeEvents("ep.action=ConnectSD");
    // The reader is disk 0 with volumes 0 and 1, so its keys are 0 << 32 | 0 and 0 << 32 | 1, that
    // is 0 and 1.
    const QList<quint64> keys = startAndWait([&] { page.startButton()->click(); });
    QCOMPARE(keys, QList<quint64>({0, 1}));
    QCOMPARE(int(StorageDataRecoverMgr::instance()->currentDeviceType()), 20);
    // The start stores a frame, and its disk index is the picked reader's, 0.
    const UIFrameInfo frame = UIFrame::stored();
    QCOMPARE(frame.pageType, 1u);
    QCOMPARE(frame.itemKind, 2);
    QCOMPARE(frame.itemId, 1);
    QCOMPARE(frame.diskIndex, quint64(0));
    QCOMPARE(recorder_.flags.value(0), int(AppEvent::ShowBusy));
    const QStringList events = takeEvents("ep.action=SDNum");
    // At least the three start events and a final SDNum; any events between them are not checked.
    QVERIFY2(events.size() >= 4, qPrintable(events.join(' ')));
    QCOMPARE(events.mid(0, 3), QStringList({"SDRecovery/StartScan", "SDRecovery/Scanning", "DiskInformation/SDAll"}));
    QCOMPARE(events.last(), QStringLiteral("DiskInformation/SDNum"));
    // Ends the scan so the next test finds the bridge idle.
    finishScan();

    // Back in the device module, the SD card page is shown again.
    StorageDevicePage again;
    QCOMPARE(again.currentPageType(), 1);
    QVERIFY(qobject_cast<SDCardSelectPage*>(again.currentSelectionPage()));
    QCOMPARE(again.bar()->listView()->currentIndex().row(), 3);
}

void CardPagesTest::cardHotPlugThroughTheNotifier()
{
    // A machine of its own with no disks, so plugging and unplugging here leaves cards_ unchanged.
    CardMachine machine;
    machine.use();
    StorageDeviceManager::instance().refreshDiskList();
    // With this frame stored, the device page opens on the card page, as the next check shows.
    UIFrame::store({1, 2, 1, 0, 0});
    StorageDevicePage page;
    auto cards = [&page]() -> SDCardSelectPage* { return qobject_cast<SDCardSelectPage*>(page.currentSelectionPage()); };
    QVERIFY(cards());
    QCOMPARE(cards()->stack()->currentIndex(), 1);

    machine.plugCard();
    // The notifier's refresh reaches the page later, so the row count is polled.
    DeviceNotifier::instance().noteDeviceEvent(DeviceNotifier::DeviceArrival);
    QTRY_COMPARE_WITH_TIMEOUT(cards()->model()->rowCount(), 1, kHangGuardMs);
    QCOMPARE(cards()->stack()->currentIndex(), 0);
    QVERIFY(cards()->model()->index(0, 0).data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>().diskModel
                .startsWith(QLatin1String("Extreme PRO")));

    machine.unplugCard();
    DeviceNotifier::instance().noteDeviceEvent(DeviceNotifier::DeviceRemoveComplete);
    QTRY_COMPARE_WITH_TIMEOUT(cards()->model()->rowCount(), 0, kHangGuardMs);
    QCOMPARE(cards()->stack()->currentIndex(), 1);
    QVERIFY(cards()->startButton()->isHidden());
}

void CardPagesTest::longModelNameTooltipOverTheFirstThird()
{
    QStandardItemModel model;
    // The first name is too long to fit and contains markup; the second name fits.
    for (const QString& name : {QStringLiteral("Extreme PRO SDXC <b>UHS-I</b> card reader with a very long model name"),
                                QStringLiteral("SD64G")}) {
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue(volume("1", 4, 0, name, 1 << 30)), SDCardSelectDelegate::CardRole);
        model.appendRow(item);
    }
    XListView view;
    SDCardSelectDelegate delegate;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.resize(900, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Hides the last tooltip and waits until it is gone, so a stale one is never read. Then sends
    // a tooltip event at the given share of the card's width, halfway down the card.
    auto tipAt = [&](int row, double share) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, kHangGuardMs))
            return QStringLiteral("(the last tooltip stayed shown)");
        const QRect card = SDCardSelectDelegate::cardRect(view.visualRect(model.index(row, 0)));
        const QPoint at(card.left() + int(card.width() * share), card.center().y());
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The whole name, its angle brackets as text.
    const QString name = model.index(0, 0).data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>().diskModel;
    // convertFromPlainText escapes the markup, so "<b>" shows as text rather than as bold.
    QCOMPARE(tipAt(0, 0.2), Qt::convertFromPlainText(name, Qt::WhiteSpacePre));
    QVERIFY(tipAt(0, 0.2).contains(QLatin1String("&lt;b&gt;UHS-I")));
    // Halfway across lies the size column, which gives no tooltip.
    QCOMPARE(tipAt(0, 0.5), QString());  // the size column
    QCOMPARE(tipAt(1, 0.2), QString());  // a name that fits
}

void CardPagesTest::checkDialogFlows(SelectionHelpDialogs* dialogs, QAbstractButton* refresh, QLabel* help,
                                     const std::function<int()>& rows)
{
    // The row count before the refresh; the card machine then appears without the page being told.
    const int before = rows();
    cards_->use();  // a card arrived unseen: the refresh finds it
    // A short start delay lets the refresh dialog finish and close itself.
    RefreshDiskDialog::setStartDelayMs(50);
    refresh->click();
    QPointer<RefreshDiskDialog> dialog = dialogs->refreshDialog();
    // A second click while the dialog is open keeps the same dialog.
    refresh->click();
    QVERIFY(dialog);
    QCOMPARE(dialogs->refreshDialog(), dialog.data());
    // The dialog deletes itself when it is done, and the rebuilt list has more rows than before.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), kHangGuardMs);
    QVERIFY(rows() > before);

    // An hour's delay keeps the refresh dialog open while its "drive not showing up" signal is
    // sent.
    RefreshDiskDialog::setStartDelayMs(3600000);
    refresh->click();
    emit dialogs->refreshDialog()->driveNotShowingUpSignal();
    QPointer<NoLocalDiskDialog> noDisk = dialogs->noLocalDiskDialog();
    QVERIFY(noDisk && noDisk->isVisible() && noDisk->isModal());
    noDisk->close();
    QTRY_VERIFY_WITH_TIMEOUT(noDisk.isNull(), kHangGuardMs);  // closed by its close button: accepted, then deleted
    dialogs->refreshDialog()->close();

    // The help link opens the no-card dialog, and a second activation keeps the same dialog.
    emit help->linkActivated(QStringLiteral("Seek help/"));
    QPointer<NoSDCardDialog> noCard = dialogs->noSDCardDialog();
    QVERIFY(noCard && noCard->isVisible() && noCard->isModal());
    emit help->linkActivated(QStringLiteral("Seek help/"));
    QCOMPARE(dialogs->noSDCardDialog(), noCard.data());
    noCard->close();
    QTRY_VERIFY_WITH_TIMEOUT(noCard.isNull(), kHangGuardMs);
    // The delay is static and shared by both pages, so it goes back to 50 ms for later tests.
    RefreshDiskDialog::setStartDelayMs(50);
}

void CardPagesTest::cardPageDialogs()
{
    empty_->use();
    StorageDeviceManager::instance().refreshDiskList();
    SDCardSelectPage page;
    page.refreshDeviceList();
    checkDialogFlows(page.dialogs(), page.findChild<XPushButton*>("refreshButton"), page.helpLink(),
                     [&] { return page.model()->rowCount(); });
    // The flows send these eight events, in this order.
    QCOMPARE(takeEvents(8),
             QStringList({"SDRecovery/NoSD", "SDRecovery/Refresh", "SDRecovery/Refresh", "SDRecovery/ConnectSD",
                          "SDRecovery/Refresh", "SDRecovery/RefreshInvalid", "SDRecovery/UnrecognizedSD",
                          "SDRecovery/UnrecognizedSD"}));
}

void CardPagesTest::wholeDiskPageDialogs()
{
    empty_->use();
    StorageDeviceManager::instance().refreshDiskList();
    WholeDiskPage page;
    page.refreshDeviceList();
    QCOMPARE(page.navigator()->diskViews().size(), 0);
    checkDialogFlows(page.dialogs(), page.refreshButton(), page.helpLink(),
                     [&] { return page.navigator()->diskViews().size(); });
    // The whole disk page sends no counted events.
    QCOMPARE(sentEvents(), QStringList());
}

void CardPagesTest::wholeDiskViewsFollowTheListing()
{
    wholeDisks_->use();
    const QVector<QDiskAndVolumeInfo> listing = StorageDeviceManager::instance().refreshDiskList();
    // Disk indices in the order each disk first appears in the listing; the views must follow that
    // order.
    QList<quint64> firstAppearance;
    for (const auto& record : listing)
        if (!firstAppearance.contains(record.diskIndex))
            firstAppearance << record.diskIndex;
    WholeDiskPage page;
    page.refreshDeviceList();
    const QList<WholeDiskView*> views = page.navigator()->diskViews();
    QCOMPARE(views.size(), 3);
    QList<quint64> shown;
    QHash<QString, QStringList> volumes;
    for (WholeDiskView* view : views) {
        shown << view->partitions().first().diskIndex;
        volumes.insert(view->partitions().first().diskModel, letters(view->partitions()));
    }
    QCOMPARE(shown, firstAppearance);
    QCOMPARE(volumes.value("Samsung SSD 980"), QStringList({"/", "/home", "2"}));
    QCOMPARE(volumes.value("Cruzer Blade"), QStringList({"1"}));
    // The image: the free space after its partition ("1") and the partition ("3"), by number.
    QCOMPARE(volumes.value("camera disk.img"), QStringList({"1", "3"}));
    WholeDiskView* nvme = views.first();
    QCOMPARE(nvme->partitions().first().diskModel, QStringLiteral("Samsung SSD 980"));
    quint64 total = 0;
    for (const auto& record : nvme->partitions())
        total += record.totalBytes;
    // Named as the device page names a disk: its model and its device node.
    QCOMPARE(nvme->title()->text(), QStringLiteral("Samsung SSD 980 (%1) (%2)")
                                        .arg(QFileInfo(nvme->partitions().first().diskName).fileName(),
                                             deviceSizeText(total)));
    QVERIFY(!nvme->partitions().first().diskName.isEmpty());
}

void CardPagesTest::diskGrouping_data()
{
    QTest::addColumn<QVector<QDiskAndVolumeInfo>>("devices");
    QTest::addColumn<QStringList>("expected");
    // Names with letters come first, then numeric names by value, so "10" follows "2".
    QTest::newRow("letters, then numbers by value")
        << QVector<QDiskAndVolumeInfo>{volume("D:", 0, 1), volume("10", 0, 3), volume("C:", 0, 0), volume("2", 0, 2)}
        << QStringList({"C: D: 2 10"});
    // Disks come in the order the hard disk page shows their first volume, not the list's.
    QTest::newRow("interleaved disks in the device page's order")
        << QVector<QDiskAndVolumeInfo>{volume("5", 3, 1), volume("/", 1, 0), volume("/home", 1, 1), volume("4", 3, 0),
                                       volume("3", 1, 2)}
        << QStringList({"/ /home 3", "4 5"});
    QDiskAndVolumeInfo stick = volume("/media/usb", 2, 0);
    stick.isExternal = true;
    QTest::newRow("local disks before external ones")
        << QVector<QDiskAndVolumeInfo>{stick, volume("/", 0, 0)} << QStringList({"/", "/media/usb"});
    QTest::newRow("empty names last") << QVector<QDiskAndVolumeInfo>{volume("", 0, 0), volume("7", 0, 1),
                                                                     volume("/", 0, 2)}
                                      << QStringList({"/ 7 "});
    QTest::newRow("nothing") << QVector<QDiskAndVolumeInfo>{} << QStringList();
}

void CardPagesTest::diskGrouping()
{
    QFETCH(QVector<QDiskAndVolumeInfo>, devices);
    QFETCH(QStringList, expected);
    QStringList disks;
    // disksOf groups the volumes by disk, and each group becomes one string of its letters.
    for (const auto& volumes : WholeDiskPage::disksOf(devices))
        disks << letters(volumes).join(' ');
    QCOMPARE(disks, expected);
}

void CardPagesTest::startScanOnTheSecondView()
{
    wholeDisks_->use();
    StorageDeviceManager::instance().refreshDiskList();
    WholeDiskPage page;
    page.refreshDeviceList();
    // A frame stored before the start; a start from this page clears it, as checked below.
    UIFrame::store({0, 1, 1, 1, 0});
    WholeDiskView* second = page.navigator()->diskViews().value(1);
    QVERIFY(second);
    const QList<quint64> keys = startAndWait([&] { second->startButton()->click(); });
    // The scan takes exactly the second view's volumes.
    QCOMPARE(keys, keysOf(second->partitions()));
    QCOMPARE(int(StorageDataRecoverMgr::instance()->currentDeviceType()), 20);
    QVERIFY(!UIFrame::isStored());
    QCOMPARE(recorder_.flags.value(0), int(AppEvent::ShowBusy));
    QCOMPARE(sentEvents(), QStringList());  // this page sends no analytics
    finishScan();
}

void CardPagesTest::refreshesLeaveOneTrailingStretch()
{
    wholeDisks_->use();
    StorageDeviceManager::instance().refreshDiskList();
    WholeDiskPage page;
    page.refreshDeviceList();
    // The second refresh replaces the views made by the first; the old views are deleted later.
    page.refreshDeviceList();
    // Runs the pending deferred deletes, so the replaced views are gone before the children are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVBoxLayout* layout = page.navigator()->contentLayout();
    int stretches = 0, views = 0;
    // Counts vertically expanding spacers and widgets: there must be three views and one stretch,
    // with the stretch last.
    for (int i = 0; i < layout->count(); ++i) {
        QSpacerItem* spacer = layout->itemAt(i)->spacerItem();
        if (spacer && spacer->expandingDirections() & Qt::Vertical)
            ++stretches;
        if (layout->itemAt(i)->widget())
            ++views;
    }
    QCOMPARE(views, 3);
    QCOMPARE(stretches, 1);
    QVERIFY(layout->itemAt(layout->count() - 1)->spacerItem());
    QCOMPARE(page.navigator()->findChildren<WholeDiskView*>().size(), 3);
}

void CardPagesTest::backArrowShowsTheHardDiskPage()
{
    StorageDevicePage page;
    auto* hardDisk = qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage());
    QVERIFY(hardDisk);
    // Emitting the signal directly switches the device page to the whole disk page.
    emit hardDisk->wholeDiskRecovery();
    auto* wholeDisk = qobject_cast<WholeDiskPage*>(page.currentSelectionPage());
    QVERIFY(wholeDisk);
    QCOMPARE(page.bar()->listView()->currentIndex().row(), 1);
    wholeDisk->backButton()->click();
    QVERIFY(qobject_cast<HardDiskAndFolderSelectPage*>(page.currentSelectionPage()));
    QCOMPARE(page.currentPageType(), 0);
    QCOMPARE(page.bar()->listView()->currentIndex().row(), 1);  // "Hard Drive" all along
}

void CardPagesTest::viewTitle_data()
{
    QTest::addColumn<QVector<QDiskAndVolumeInfo>>("volumes");
    QTest::addColumn<QString>("model");
    QTest::addColumn<quint64>("total");
    // The title takes the first non-empty model and the sum of all sizes: 1000 + 2000 + 3000 =
    // 6000.
    QTest::newRow("first non-empty model")
        << QVector<QDiskAndVolumeInfo>{volume("1", 0, 0, {}, 1000), volume("2", 0, 1, "WD Blue", 2000),
                                       volume("3", 0, 2, "Other", 3000)}
        << "WD Blue" << quint64(6000);
    QTest::newRow("no model") << QVector<QDiskAndVolumeInfo>{volume("1", 0, 0, {}, 1 << 20)} << QString()
                              << quint64(1 << 20);
    QTest::newRow("markup in a name is text")
        << QVector<QDiskAndVolumeInfo>{volume("1", 0, 0, "<img src=x>Card", 1000)} << "<img src=x>Card" << quint64(1000);
    QDiskAndVolumeInfo system = volume("/", 0, 0, {}, 256ull << 30);
    system.diskName = QStringLiteral("/dev/vda");
    // With no model, the title uses the file name of the device node: "vda" from "/dev/vda".
    QTest::newRow("no model: the device") << QVector<QDiskAndVolumeInfo>{system} << "vda" << (256ull << 30);
    QDiskAndVolumeInfo loop = volume("1", 0, 0, "card.img", 1023ull << 20);
    loop.diskName = QStringLiteral("/dev/loop3");
    // An image's model is followed by the name of its loop device in parentheses.
    QTest::newRow("an image on a loop device") << QVector<QDiskAndVolumeInfo>{loop} << "card.img (loop3)"
                                               << (1023ull << 20);
}

void CardPagesTest::viewTitle()
{
    QFETCH(QVector<QDiskAndVolumeInfo>, volumes);
    QFETCH(QString, model);
    QFETCH(quint64, total);
    WholeDiskView view;
    view.setPartitions(volumes);
    QCOMPARE(view.title()->text(), QStringLiteral("%1 (%2)").arg(model, deviceSizeText(total)));
    // Plain text, so the markup row shows its angle brackets.
    QCOMPARE(view.title()->textFormat(), Qt::PlainText);
    QCOMPARE(letters(view.partitions()), letters(volumes));
    view.setPartitions({});  // an empty list keeps the title
    QCOMPARE(view.title()->text(), QStringLiteral("%1 (%2)").arg(model, deviceSizeText(total)));
}

void CardPagesTest::wheelDoesNotScrollTheStrip()
{
    QVector<QDiskAndVolumeInfo> volumes;
    // Twelve volumes overflow a 700-pixel-wide view, so the strip gets a horizontal scroll range.
    for (int i = 0; i < 12; ++i)
        volumes << volume(QString::number(i + 1), 0, i, "Disk", 1 << 30);
    WholeDiskView view;
    view.setPartitions(volumes);
    view.resize(700, view.height());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar* bar = view.strip()->horizontalScrollBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0, kHangGuardMs);  // many volumes scroll sideways
    const QPoint at = view.strip()->viewport()->rect().center();
    // One vertical and one horizontal wheel step of 120 each; neither may move the strip.
    for (QPoint delta : {QPoint(0, -120), QPoint(-120, 0)}) {
        QWheelEvent wheel(at, view.strip()->viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.strip()->viewport(), &wheel);
    }
    QCOMPARE(bar->value(), 0);
}

void CardPagesTest::volumeNameTooltip()
{
    QDiskAndVolumeInfo longName = volume("1", 0, 0, "Disk", 1 << 30);
    // Too long to fit, and it contains markup that must show as text.
    longName.displayName = QStringLiteral("Holiday <i>photos</i> from the summer of 2026 (sdc1)");
    WholeDiskView view;
    view.setPartitions({longName, volume("2", 0, 1, "Disk", 1 << 30)});
    view.resize(900, view.height());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAbstractItemView* strip = view.strip();
    // Like the card page's helper, but the point is an offset from the tile's top-left corner.
    auto tipAt = [&](int row, const QPoint& offset) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, kHangGuardMs))
            return QStringLiteral("(the last tooltip stayed shown)");
        const QPoint at = strip->visualRect(strip->model()->index(row, 0)).topLeft() + offset;
        QHelpEvent help(QEvent::ToolTip, at, strip->viewport()->mapToGlobal(at));
        QApplication::sendEvent(strip->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QPoint nameArea(20 + 14 + 46 + 40, 2 + 8 + 15);
    QCOMPARE(tipAt(0, nameArea), Qt::convertFromPlainText(longName.displayName, Qt::WhiteSpacePre));
    QCOMPARE(tipAt(0, QPoint(40, 100)), QString());  // over the picture
    QCOMPARE(tipAt(1, nameArea), QString());         // a name that fits
}

void CardPagesTest::startWithoutAViewOnlyLogs()
{
    WholeDiskNavigator navigator;
    navigator.addDiskView({volume("1", 0, 0, "Disk", 1 << 20)});
    UIFrame::store({0, 1, 1, 0, 0});
    navigator.onStartScanClicked();  // a direct call: no sender
    QObject stranger;
    // A sender that is not any view's start button; the slot ignores it as well.
    connect(&stranger, &QObject::objectNameChanged, &navigator, &WholeDiskNavigator::onStartScanClicked);
    stranger.setObjectName("other");
    QCoreApplication::processEvents();
    // No app event and the stored frame is kept: neither call started anything.
    QCOMPARE(recorder_.flags, QList<int>());
    QVERIFY(UIFrame::isStored());
}

void CardPagesTest::languageChangeResetsTheTexts()
{
    wholeDisks_->use();
    StorageDeviceManager::instance().refreshDiskList();
    SDCardSelectPage cards;
    WholeDiskPage wholeDisk;
    wholeDisk.refreshDeviceList();
    WholeDiskView* view = wholeDisk.navigator()->diskViews().value(0);
    QVERIFY(view);
    // The help links' texts are saved, then overwritten along with the start button's text.
    const QList<QLabel*> labels{cards.helpLink(), wholeDisk.helpLink()};
    QStringList before;
    for (QLabel* label : labels) {
        before << label->text();
        label->setText(QStringLiteral("stale"));
    }
    view->startButton()->setText(QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    // A LanguageChange event must set every text back to its translation.
    for (QWidget* widget : {static_cast<QWidget*>(&cards), static_cast<QWidget*>(&wholeDisk), static_cast<QWidget*>(view)})
        QApplication::sendEvent(widget, &change);
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels[i]->text(), before[i]);
    QCOMPARE(view->startButton()->text(), QStringLiteral("Start Scan"));
}

void CardPagesTest::paintedBar_data()
{
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<quint64>("totalBytes");
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("freeUnknown");
    // The filled share is the used part, (total − free) / total: 40 free of 100 gives 0.6.
    QTest::newRow("40 of 100 free") << quint64(40) << quint64(100) << 0.6 << false;
    QTest::newRow("size 0: track only") << quint64(0) << quint64(0) << 0.0 << false;
    QTest::newRow("free 0 (full volume): full") << quint64(0) << quint64(100) << 1.0 << false;
    QTest::newRow("all free: track only") << quint64(100) << quint64(100) << 0.0 << false;
    // A file system spread over several devices reports more free space than
    // this partition holds: the fill stays within its track.
    QTest::newRow("more free than total") << quint64(300) << quint64(100) << 0.0 << false;
    // An unmounted volume: no bar at all, not a full one.
    QTest::newRow("free space unknown: no bar") << quint64(0) << quint64(100) << 0.0 << true;
}

void CardPagesTest::paintedBar()
{
    QFETCH(quint64, freeBytes);
    QFETCH(quint64, totalBytes);
    QFETCH(double, share);
    QFETCH(bool, freeUnknown);
    QDiskAndVolumeInfo record = volume("/data", 0, 0, "Disk", totalBytes);
    record.freeBytes = freeBytes;
    record.freeBytesUnknown = freeUnknown;
    QImage image(wholeDiskTileRect().size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    paintWholeDiskTile(record, image);
    // The bar's rect inside the tile, found the same way the delegate places it.
    const QRect bar = WholeDiskDelegate::barRect(WholeDiskDelegate::tileRect(wholeDiskTileRect()));
    const QColor used(0, 120, 215), track(230, 230, 230);
    const int y = bar.center().y();
    int filled = 0;
    // Scans the whole row through the bar's middle; every pixel in the used color must lie within
    // the bar.
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) == used) {
            QVERIFY2(x >= bar.left() && x <= bar.right(), qPrintable(QString::number(x)));
            ++filled;
        }
    }
    // Allows two pixels for rounding at the fill's edges: with a share of 0.6 and a 200-pixel bar,
    // 118 to 122 pixels pass.
    QVERIFY2(qAbs(filled - int(bar.width() * share)) <= 2, qPrintable(QStringLiteral("%1 filled").arg(filled)));
    // When free space is unknown, the tile color shows where the bar would be; an empty share
    // shows the bare track.
    if (freeUnknown)
        QCOMPARE(image.pixelColor(bar.center().x(), y), QColor(DeviceColors::tile));
    else if (share == 0.0)
        QCOMPARE(image.pixelColor(bar.center().x(), y), track);
}

void CardPagesTest::unreadableCardsAndDisksAreMarkedAndRefused()
{
    QDiskAndVolumeInfo card = volume("5", 2, 0, "Card Reader", 1 << 30);
    // Unreadable, with free space unknown as for an unmounted volume.
    card.isExternal = card.isRemovable = card.isUnreadable = true;
    card.freeBytesUnknown = true;
    // The size text the tile is expected to paint.
    card.totalSizeText = formatFileSize(card.totalBytes, 2, false);
    // A cached listing replaces the machine's listing, and the guard rebuilds the real one when
    // the test ends.
    StorageDeviceManager::instance().setCachedList({volume("/", 0, 0, "Disk", 1 << 30), card});
    const auto restore = qScopeGuard([] { StorageDeviceManager::instance().refreshDiskList(); });
    // Answers the next message box, keeping its text.
    auto answer = [](QString* text) {
        // The timer fires inside the message box's modal loop, collects the texts of its labels
        // and closes it, which lets the start call return.
        QTimer::singleShot(100, [text] {
            if (auto* box = qobject_cast<XMessageBox*>(QApplication::activeModalWidget())) {
                for (auto* label : box->findChildren<QLabel*>())
                    *text += label->text();
                box->close();
            }
        });
    };
    const QString howTo = DeviceAccessNotice::howToGetAccessText();

    SDCardSelectPage cards;
    cards.refreshDeviceList();
    QVERIFY(cards.accessNotice()->isVisibleTo(&cards));
    QCOMPARE(cards.model()->rowCount(), 1);
    {
        SDCardSelectDelegate delegate;
        QStyleOptionViewItem option;
        // Paints the only card row into a recorder that keeps the painted texts.
        option.rect = QRect(0, 0, 900, 128);
        PaintRecorder painted(900, 128);
        {
            QPainter painter(&painted);
            delegate.paint(&painter, option, cards.model()->index(0, 0));
        }
        QVERIFY2(painted.texts.contains(DeviceAccessNotice::noAccessText()), qPrintable(painted.texts.join('|')));
    }
    QString message;
    answer(&message);
    // Starting the unreadable card shows the text on how to get access instead of scanning.
    cards.startScan();
    QCOMPARE(message, howTo);

    WholeDiskPage disks;
    disks.refreshDeviceList();
    QVERIFY(disks.accessNotice()->isVisibleTo(&disks));
    WholeDiskView* cardView = nullptr;
    for (WholeDiskView* view : disks.navigator()->diskViews())
        if (view->partitions().value(0).isUnreadable)
            cardView = view;
    QVERIFY(cardView);
    {
        PaintRecorder painted(wholeDiskTileRect().width(), wholeDiskTileRect().height());
        paintWholeDiskTile(card, painted);
        // Marked, and its size alone: nothing says how much of it is free.
        QVERIFY2(painted.texts.contains(DeviceAccessNotice::noAccessText()), qPrintable(painted.texts.join('|')));
        QVERIFY2(painted.texts.contains(card.totalSizeText), qPrintable(painted.texts.join('|')));
    }
    message.clear();
    answer(&message);
    // The whole disk page's start button gives the same answer.
    cardView->startButton()->click();
    QCOMPARE(message, howTo);

    // Queued work runs first; after that, neither refused start has left an app event or a frame.
    QCoreApplication::processEvents();
    QCOMPARE(recorder_.flags, QList<int>());
    QVERIFY(!UIFrame::isStored());

    // Readable devices only: no notice.
    StorageDeviceManager::instance().setCachedList({volume("/", 0, 0, "Disk", 1 << 30)});
    disks.refreshDeviceList();
    QVERIFY(!disks.accessNotice()->isVisibleTo(&disks));
}

// Unpicked, the card page marks the first card this user can read, not the
// unreadable one before it.
void CardPagesTest::firstReadableCardIsMarked()
{
    QDiskAndVolumeInfo locked = volume("5", 2, 0, "Card Reader", 1 << 30);
    locked.isExternal = locked.isRemovable = locked.isUnreadable = true;
    locked.diskName = QStringLiteral("/dev/sdc");
    QDiskAndVolumeInfo open = volume("6", 3, 0, "Card Reader", 1 << 30);
    open.isExternal = open.isRemovable = true;
    open.diskName = QStringLiteral("/dev/sdd");
    StorageDeviceManager::instance().setCachedList({volume("/", 0, 0, "Disk", 1 << 30), locked, open});
    const auto restore = qScopeGuard([] { StorageDeviceManager::instance().refreshDiskList(); });
    SDCardSelectPage cards;
    cards.refreshDeviceList();
    // The root disk is not a card, while the locked card and the open card are both listed.
    QCOMPARE(cards.model()->rowCount(), 2);
    const auto marked = cards.listView()->currentIndex().data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>();
    // The mark skips the locked card on disk 2 and lands on disk 3.
    QCOMPARE(marked.diskIndex, quint64(3));
}

void CardPagesTest::cleanupTestCase()
{
    // Removes the recorder first, because it captures this object.
    setGaEventRecorder({});
    // When initTestCase stopped over a missing tool, nothing else was set up.
    if (!analytics_)
        return;
    // Waits for the scan starters and the global pool before clearing the machine variables they
    // may still read.
    QVERIFY(StorageDataRecoverMgr::instance()->waitForStarters(kHangGuardMs));
    QThreadPool::globalInstance()->waitForDone();
    CardMachine::useNone();
    // Unregisters recorder_ before it is destroyed along with this object.
    AppManager::instance()->registerWidget(0, nullptr);
}

QTEST_MAIN(CardPagesTest)
#include "CardPagesTest.moc"
