// Main window: what AppEvent flags do to the shade and the busy overlay, the
// launcher-entry progress seen on a private session bus, a module that
// refuses the close, and the order of the quit sequence.

#include "ShellTestSupport.h"

#include "AppEvent.h"
#include "AppManager.h"
#include "MainWindow/MainWindow.h"
#include "MainWindow/QuitSequence.h"
#include "MainWindow/TaskbarProgress.h"
#include "XDialog.h"
#include "XMessageBox.h"
#include "XPushButton.h"
#include "spdlog_qt.h"
#include "HangGuard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QTimer>
#include <functional>

namespace {

// Drives a MainWindow through its reactions: AppEvent flag values that show or hide the shade and
// the busy indicator, LauncherEntry Update signals caught on a private dbus-daemon, a close that a
// message box can cancel, and the staged quit hooks. initTestCase starts the private bus and
// points the session bus at it before any window exists, so every window's signals go there. The
// onUpdate slot collects those signals into updates_ and sets flushed_ when the marker sent by
// drainUpdates comes back. whenBoxOpens schedules an answer before a call that blocks in a modal
// loop.
void whenBoxOpens(std::function<void(XMessageBox*)> action)
{
    // A zero timer fires only once an event loop runs, which here is the nested loop of the
    // message box opened by the caller's next blocking call.
    QTimer::singleShot(0, [action] {
        // A failing QTRY returns from this lambda only, so the action is skipped rather than run
        // on a null box.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<XMessageBox*>(QApplication::activeModalWidget()), kHangGuardMs);
        action(qobject_cast<XMessageBox*>(QApplication::activeModalWidget()));
    });
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

public slots:
    // Kept among public slots because QTest runs every private slot as a test function; the SLOT
    // connection in initTestCase reaches it either way.
    void onUpdate(const QString& uri, const QVariantMap& properties)
    {
        // Updates for any other URI are ignored, so signals from unrelated senders on the bus
        // never reach updates_.
        if (uri == TaskbarProgress::AppUri)
            updates_ << properties;
        else if (uri == flushUri)
            flushed_ = true;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void appEvents_data();
    void appEvents();
    void dialogsDimTheWindowButNotTheSpinner();
    void launcherEntryProgress();
    void refusingModuleKeepsTheWindow();
    void quitHooksRunInOrder();
    void secondStartBringsTheWindowBack();

private:
    // Returns an empty string when the log file cannot be opened, so a missing log makes
    // contains() checks pass rather than fail.
    QString appLog() const
    {
        QFile file(logDir_.filePath(AppLogFileName));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The temporary directory is both where startAppLog writes and where appLog reads, and it
    // lives for the whole test case.
    QTemporaryDir logDir_;
    QProcess bus_;
    QString address_;
    QList<QVariantMap> updates_;
    // Reset by drainUpdates before each marker is sent, so only the marker's own echo sets it.
    bool flushed_ = false;
    static constexpr const char* flushUri = "application://flush.desktop";

    // Earlier tests' windows announced themselves on the same connection: a
    // bus under load may deliver those late. A marker sent after them arrives
    // after them, so once it is in, what follows is this test's own.
    void drainUpdates()
    {
        // Cleared before sending so that an echo from an earlier drain cannot satisfy the wait
        // below.
        flushed_ = false;
        QDBusMessage marker =
            QDBusMessage::createSignal("/com/pelvane/OstrelWindowsData", "com.canonical.Unity.LauncherEntry", "Update");
        marker << QString(flushUri) << QVariantMap();
        // Sent on the default session connection, the same one the windows use, so it is queued
        // after their earlier signals.
        QVERIFY(QDBusConnection::sessionBus().send(marker));
        QTRY_VERIFY_WITH_TIMEOUT(flushed_, kHangGuardMs);
        // Everything collected up to the marker belongs to earlier tests and is dropped.
        updates_.clear();
    }
};

void MainWindowTest::initTestCase()
{
    // The log must be started before any window is built so that appLog sees everything the
    // windows write.
    QVERIFY(startAppLog(logDir_.path()));
    // A private session bus before anything asks for one.
    bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    // The message names the package needed when the daemon cannot be started at all.
    QVERIFY2(bus_.waitForStarted(kHangGuardMs), "dbus-daemon is needed (package dbus)");
    QVERIFY(bus_.waitForReadyRead(kHangGuardMs));
    // With print-address set to descriptor 1 the daemon writes its address as the first line on
    // standard output.
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
    // Must precede the first sessionBus() call, which connects using this variable; otherwise the
    // user's real session bus would be used.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // A second named connection, so the test listens as a separate client of the bus rather than
    // through the windows' connection.
    QDBusConnection listener = QDBusConnection::connectToBus(address_, "listener");
    QVERIFY(listener.isConnected());
    // Empty service and path match Update signals from any sender and any object path on this
    // interface.
    QVERIFY(listener.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update", this,
                             SLOT(onUpdate(QString, QVariantMap))));
}

void MainWindowTest::cleanupTestCase()
{
    // Drops the named connection before the daemon dies; the daemon gets at most three seconds to
    // exit after the kill.
    QDBusConnection::disconnectFromBus("listener");
    bus_.kill();
    bus_.waitForFinished(3000);
}

void MainWindowTest::appEvents_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("shadeBefore");
    QTest::addColumn<bool>("busyBefore");
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<bool>("shadeAfter");
    QTest::addColumn<bool>("busyAfter");

    // Flags 1 and 2 drive the shade and 4 and 8 drive the spinner; 3 is 1 and 2 together, 12 is 4
    // and 8 together, 5 is 1 and 4, and 10 is 2 and 8.
    QTest::newRow("1 shows the shade") << 1 << false << false << false << true << false;
    QTest::newRow("3: show wins over hide") << 3 << false << false << false << true << false;
    QTest::newRow("2 hides the shade") << 2 << true << false << false << false << false;
    // A visible dialog keeps the shade up even when flag 2 asks to hide it.
    QTest::newRow("2 with a dialog open keeps it") << 2 << true << false << true << true << false;
    QTest::newRow("4 shows the spinner") << 4 << false << false << false << false << true;
    QTest::newRow("12: show wins over hide") << 12 << false << false << false << false << true;
    QTest::newRow("8 hides the spinner") << 8 << false << true << false << false << false;
    QTest::newRow("5 shows both") << 5 << false << false << false << true << true;
    QTest::newRow("10 hides both") << 10 << true << true << false << false << false;
}

void MainWindowTest::appEvents()
{
    QFETCH(int, flags);
    QFETCH(bool, shadeBefore);
    QFETCH(bool, busyBefore);
    QFETCH(bool, dialogOpen);
    QFETCH(bool, shadeAfter);
    QFETCH(bool, busyAfter);

    MainWindow window;
    // The window is exposed before the starting state is set, so isVisible() on its children
    // reflects their own state.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.shade()->setVisible(shadeBefore);
    if (busyBefore)
        window.busyIndicator()->start(20);
    // Built in every row but shown only in the dialog row, so the other rows run with a hidden
    // child dialog present.
    XDialog dialog(&window);
    if (dialogOpen)
        dialog.show();

    AppEvent event(flags);
    // sendEvent is synchronous, so the window has handled the event by the time the checks run.
    QCoreApplication::sendEvent(&window, &event);
    QCOMPARE(window.shade()->isVisible(), shadeAfter);
    QCOMPARE(window.busyIndicator()->isVisible(), busyAfter);
    // Visible alone is not enough: the spinner must also be turning exactly when it is visible.
    QCOMPARE(window.busyIndicator()->isSpinning(), busyAfter);
    if (shadeAfter)
        QCOMPARE(window.shade()->geometry(), window.rect());
}

void MainWindowTest::dialogsDimTheWindowButNotTheSpinner()
{
    DialogEventFilter filter;
    // Installed on the whole application for this test only and removed at its end.
    qApp->installEventFilter(&filter);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.busyIndicator()->start(20);
    // Lets queued work from start() run before checking that the spinner alone leaves the shade
    // hidden.
    QCoreApplication::processEvents();
    QVERIFY(!window.shade()->isVisible());
    window.busyIndicator()->stop();
    QCoreApplication::processEvents();

    XDialog dialog(&window);
    dialog.show();
    // The shade follows the dialog through events, so showing and hiding are awaited rather than
    // checked at once.
    QTRY_VERIFY_WITH_TIMEOUT(window.shade()->isVisible(), kHangGuardMs);
    dialog.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!window.shade()->isVisible(), kHangGuardMs);
    qApp->removeEventFilter(&filter);
}

void MainWindowTest::launcherEntryProgress()
{
    drainUpdates();
    // A failing QVERIFY inside drainUpdates only returns from that helper, so the test must stop
    // here itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QString(TaskbarProgress::AppUri),
             QString("application://%1.desktop").arg(AppManager::desktopFileName()));
    MainWindow window;
    // Built long before its first showing, the window has no native window yet.
    QVERIFY(!window.windowHandle());
    // No TaskbarProgress exists before the first showing.
    QVERIFY(!window.taskbar());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.taskbar());
    TaskbarProgress* made = window.taskbar();
    // Returns an empty map when nothing has arrived, so value() yields an invalid variant instead
    // of calling last() on an empty list.
    auto last = [this] { return updates_.isEmpty() ? QVariantMap() : updates_.last(); };
    // The window announces its entry once it is shown.
    QTRY_COMPARE_WITH_TIMEOUT(updates_.size(), 1, kHangGuardMs);
    // Counts below are cumulative from here: each step waits for exactly one more update.
    updates_.clear();

    window.onProgressUpdated(0, 0, QString());
    QTRY_COMPARE_WITH_TIMEOUT(updates_.size(), 1, kHangGuardMs);
    // A progress of 0 is reported as 0.01, still visible.
    QCOMPARE(last().value("progress").toDouble(), 0.01);
    QCOMPARE(last().value("progress-visible").toBool(), true);

    window.onProgressUpdated(0, 42, QString());
    QTRY_COMPARE_WITH_TIMEOUT(updates_.size(), 2, kHangGuardMs);
    // A progress of 42 is reported as 0.42.
    QCOMPARE(last().value("progress").toDouble(), 0.42);

    window.onScanPaused();
    QTRY_COMPARE_WITH_TIMEOUT(updates_.size(), 3, kHangGuardMs);
    // Pausing sends an update but keeps the last progress value.
    QCOMPARE(last().value("progress").toDouble(), 0.42);

    window.onInitCfgFinished(true);
    QTRY_COMPARE_WITH_TIMEOUT(updates_.size(), 4, kHangGuardMs);
    // A successful config init resets the reported progress to 0.01.
    QCOMPARE(last().value("progress").toDouble(), 0.01);

    window.onScanFinished(0, QString(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(updates_.size(), 5, kHangGuardMs);
    QCOMPARE(last().value("progress-visible").toBool(), false);

    window.onInitCfgFinished(false);
    QTRY_COMPARE_WITH_TIMEOUT(updates_.size(), 6, kHangGuardMs);
    // A failed config init sends an update that keeps the entry hidden.
    QCOMPARE(last().value("progress-visible").toBool(), false);

    // One object for the window's life, however often it is shown.
    window.hide();
    window.show();
    QCOMPARE(window.taskbar(), made);
    // On failure the whole log is printed as the message.
    QVERIFY2(!appLog().contains("windowHandle() is null"), qPrintable(appLog()));
}

void MainWindowTest::refusingModuleKeepsTheWindow()
{
    MainWindow window;
    int terminated = -1;
    // Replaces the exit hook so the test process survives; -1 means the hook was never called.
    window.terminate = [&terminated](int code) { terminated = code; };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Scheduled before close(), which blocks in the message box's modal loop until a button is
    // clicked.
    whenBoxOpens([](XMessageBox* box) {
        QCOMPARE(box->buttons().size(), 2);
        QTest::mouseClick(box->buttons().at(1), Qt::LeftButton); // "Cancel"
    });
    // Cancelling refuses the close: close() returns false, the window stays and the exit hook is
    // not called.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(terminated, -1);

    // The first button accepts; the exit hook then receives 0 and the window is hidden.
    whenBoxOpens([](XMessageBox* box) { QTest::mouseClick(box->buttons().at(0), Qt::LeftButton); });
    window.close();
    QCOMPARE(terminated, 0);
    QVERIFY(!window.isVisible());
}

void MainWindowTest::quitHooksRunInOrder()
{
    using QuitSequence::Stage;
    // Hooks are held by QuitSequence rather than by a window, so hooks from other tests are
    // cleared first.
    QuitSequence::clearHooks();
    QStringList order;
    // Registered in the worst order on purpose.
    QuitSequence::addHook(Stage::WaitForAnalytics, [&] { order << "analytics"; });
    QuitSequence::addHook(Stage::ReleaseEngine, [&] { order << "release engine"; });
    QuitSequence::addHook(Stage::ShutDownDocuments, [&] { order << "documents"; });
    QuitSequence::addHook(Stage::ShutDownThumbnails, [&] { order << "thumbnails"; });
    QuitSequence::addHook(Stage::StopEngineWork, [&] { order << "stop scanning"; });
    // Two hooks in one stage run in the order they were added.
    QuitSequence::addHook(Stage::StopEngineWork, [&] { order << "stop recovering"; });

    MainWindow window;
    // Exit is recorded last, after every hook, with code 0.
    window.terminate = [&order](int code) { order << QString("exit %1").arg(code); };
    window.runQuitSequence();
    QCOMPARE(order, (QStringList{"stop scanning", "stop recovering", "thumbnails", "documents",
                                 "release engine", "analytics", "exit 0"}));
    // A second request while quitting does nothing more.
    window.runQuitSequence();
    QCOMPARE(order.size(), 7);
    // The hooks capture the local list by reference and must not outlive this test.
    QuitSequence::clearHooks();
}

void MainWindowTest::secondStartBringsTheWindowBack()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(window.isMinimized(), kHangGuardMs);
    window.bringToFront();
    // bringToFront restores a minimised window, which takes a window-system round trip.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isMinimized(), kHangGuardMs);
    QVERIFY(window.isVisible());

    window.hide();
    // A hidden window is shown again at once, with no waiting.
    window.bringToFront();
    QVERIFY(window.isVisible());
}

OSTREL_SHELL_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
