/*
 * The application's frameless main window: a title bar above a line and the module area, plus a
 * shade and a busy indicator that each cover the whole window. It stays hidden until LaunchManager
 * emits finished. onLaunchFinished then centres and shows it and runs the first-launch, guide,
 * crash-report and update-check steps. customEvent drives both overlays from AppEvent flags, and
 * the scan and configuration slots map onto taskbar progress. Closing goes through
 * runQuitSequence, which ends the process through terminate instead of letting the window close.
 */
#include "MainWindow/MainWindow.h"

#include "AppEvent.h"
#include "AppManager.h"
#include "AppStyleSheet.h"
#include "Endpoints.h"
#include "XApplication.h"
#include "CuteSettings.h"
#include "DesktopHelpers.h"
#include "Dialogs/DialogManager.h"
#include "GaService.h"
#include "GuideManagement.h"
#include "Launch/LaunchManager.h"
#include "MainWindow/Overlays.h"
#include "MainWindow/QuitSequence.h"
#include "MainWindow/TaskbarProgress.h"
#include "Modules/AbstractModuleWidget.h"
#include "Modules/ModuleLayout.h"
#include "SystemHelpers.h"
#include "TitleBar/MainTitleBar.h"
#include "BugSplatProxy.h"
#include "CrashReportUpload.h"
#include "XMessageBox.h"
#include "XLine.h"
#include "spdlog_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent)
    : XFramelessWindow(parent)
{
    const auto manager = AppManager::instance();
    // Registered with AppManager under id 0.
    manager->registerWidget(0, this);
    // Kept as a replaceable member; runQuitSequence ends the process through it.
    terminate = [](int code) { terminateSelf(code); };

    const XApplication* app = XApplication::instance();
    // Without an XApplication, the style sheets are built at scale 1.
    const double sx = app ? app->scaleX : 1.0;
    const double sy = app ? app->scaleY : 1.0;
    setStyleSheet(AppStyleSheet::checkBoxStyle(sx, sy) + AppStyleSheet::comboBoxStyle1(sx, sy) +
                  AppStyleSheet::comboBoxStyle2(sx, sy) + AppStyleSheet::menuStyle(sx, sy) +
                  AppStyleSheet::scrollBarStyle(sx, sy) + AppStyleSheet::sliderStyle(sx, sy) +
                  AppStyleSheet::viewStyles(sx, sy));

    setMinimumSize(XApplication::scaledX(1240), XApplication::scaledY(780));
    auto* central = new QWidget(this);
    titleBar_ = new MainTitleBar(central);
    titleBar_->setFixedHeight(XApplication::scaledY(48));
    // The title bar and each of its own caption widgets are registered with addCaptionWidget.
    addCaptionWidget(titleBar_);
    for (QWidget* widget : titleBar_->captionWidgets())
        addCaptionWidget(widget);
    modules_ = new ModuleLayout(central);
    setTitleBar(central);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar_);
    layout->addWidget(new XLine(Qt::Horizontal, 1, manager->themeColor(AppManager::SeparatorLine), central));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(modules_);
    row->addLayout(inner);
    // Stretch factor 1 gives all spare height to the module row.
    layout->addLayout(row, 1);
    setCentralWidget(central);

    // Both overlays are children of the window, not of the layout, and resizeEvent keeps them at
    // full window size.
    shade_ = new shadeOrShadowWidget(this);
    busy_ = new BusyIndicatorDialog(this);

    setAttribute(Qt::WA_MouseTracking);

    // The window is shown when the launch finishes, not by the constructor.
    connect(LaunchManager::instance(), &LaunchManager::finished, this, &MainWindow::onLaunchFinished);
    connect(StorageGuideManagement::instance(), &StorageGuideManagement::firshSignal, this,
            [] { CuteSettings::instance().setValue("storageTourGuide", 0, CuteSettings::Default); });
    manager->setUpdateResultHandler(
        [](const QVariantMap& result) { DialogManager::instance()->onUpdateCheckFinished(result); });
}

MainWindow::~MainWindow() = default;

void MainWindow::start()
{
    const QString system = QString("%1 %2 %3")
                               .arg(QSysInfo::prettyProductName(), QSysInfo::buildCpuArchitecture(),
                                    QSysInfo::currentCpuArchitecture());
    logInfo(QString("System: %1").arg(system));
    BugSplatProxy::instance().setUserDescription(system);
}

void MainWindow::onLaunchFinished()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    logInfo("Main window shown");
    if (auto* module = qobject_cast<AbstractModuleWidget*>(modules_->currentModule()))
        module->refresh();

    auto& settings = CuteSettings::instance();
    // These steps run once: firstLaunch defaults to true and is set to false straight after.
    if (settings.value("firstLaunch", true, CuteSettings::Default).toBool()) {
        const auto manager = AppManager::instance();
        const QString site = endpoint(Endpoint::Website);
        // Without a configured web site there is no thanks page to open.
        if (!site.isEmpty())
            QTimer::singleShot(1000, this, [site] {
                openLink(AppManager::websiteLanguagePrefix() + site +
                         "/thankyou/install-ostrel-windows-data-recovery/");
            });
        settings.setValue("firstLaunch", false, CuteSettings::Default);
    }

    StorageGuideManagement::instance()->setParentWidget(this);
    RecoveryToolkitGuideManagement::instance()->setParentWidget(this);
    if (StorageGuideManagement::instance()->isGuideEnabled())
        StorageGuideManagement::instance()->setGuideVisible(true);

    // Runs after show, so the question has the visible window as its parent.
    offerCrashReport();
    // The update check starts five seconds after the launch finishes.
    QTimer::singleShot(5000, this, [] { AppManager::instance()->checkForUpdates(); });
}

void MainWindow::offerCrashReport()
{
    const QString logFolder = CuteSettings::logDirectory();
    auto* upload = new CrashReportUpload(
        BugSplatProxy::crashPathFor(logFolder, AppManager::applicationName(), AppManager::currentVersion()),
        logFolder, this);
    // With nothing to ask about, the upload object is discarded at once.
    if (!upload->shouldAsk()) {
        upload->deleteLater();
        return;
    }
    connect(upload, &CrashReportUpload::finished, upload, &QObject::deleteLater);
    const int choice = XMessageBox::question(
        this, QString(),
        tr("The program closed unexpectedly last time. Send the crash report and the logs "
           "to help us fix the problem?"),
        {tr("Don't Send"), tr("Send")}, 2);
    // Only a return value of 2 agrees to send; any other value declines.
    upload->answer(choice == 2);
}

void MainWindow::customEvent(QEvent* event)
{
    if (event->type() != AppEvent::EventType)
        return;
    // The flags combine as bits. 1 shows the shade with a 100 ms fade-in, otherwise 2 hides it; 4
    // starts the busy indicator, otherwise 8 stops it. So 5 shows the shade and starts the
    // indicator, and 10 hides the shade and stops it.
    const int flags = static_cast<AppEvent*>(event)->flags();
    if ((flags & 1) && shade_) {
        shade_->setUpdatesEnabled(false);
        shade_->show();
        shade_->raise();
        // The busy indicator is kept above the shade while both are visible.
        if (busy_ && busy_->isVisible())
            busy_->raise();
        auto* fade = new QPropertyAnimation(shade_, "windowOpacity", shade_);
        fade->setDuration(100);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        shade_->setUpdatesEnabled(true);
    } else if (flags & 2) {
        bool dialogVisible = false;
        // The shade stays while any top-level QDialog is visible, so one dialog closing does not
        // uncover the window while another is still open.
        for (QWidget* widget : QApplication::topLevelWidgets())
            dialogVisible = dialogVisible || (qobject_cast<QDialog*>(widget) && widget->isVisible());
        if (!dialogVisible && shade_)
            shade_->hide();
    }
    if ((flags & 4) && busy_) {
        busy_->start(20);
    } else if ((flags & 8) && busy_) {
        busy_->stop();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close event is always ignored. If no quit is under way and modules_->confirmClose()
    // returns 0, the quit sequence ends the process itself.
    if (quitting_ || modules_->confirmClose() != 0) {
        event->ignore();
        return;
    }
    event->ignore();
    runQuitSequence();
}

void MainWindow::runQuitSequence()
{
    // Guards against a second run from another close request.
    if (quitting_)
        return;
    quitting_ = true;
    auto& settings = CuteSettings::instance();
    if (settings.value("AppFirstCycle", true, CuteSettings::Default).toBool())
        settings.setValue("AppFirstCycle", false, CuteSettings::Default);
    logInfo("App quit");
    sendGaEvent("Lifecycle", "Quit");
    hide();
    setMinimumSize(0, 0);
    // The window is hidden and shrunk to zero before the quit hooks run.
    setFixedSize(0, 0);
    QuitSequence::runHooks();
    // Waits for events queued by sendGaEvent, with a limit of 800, then ends the process with code
    // 0.
    waitForGaEvents(800);
    terminate(0);
}

void MainWindow::bringToFront()
{
    logInfo("Another instance was started");
    // A minimized window is restored and a hidden one is shown; every branch then raises and
    // activates it.
    if (isMinimized()) {
        showNormal();
        raise();
        activateWindow();
    } else if (isHidden()) {
        show();
        raise();
        activateWindow();
    } else {
        raise();
        activateWindow();
    }
    // Window managers that refuse to raise at least mark the window urgent.
    QApplication::alert(this);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // The flag is true only when this change took the window from not maximized to maximized;
        // any change that starts maximized passes false.
        titleBar_->setMaximizedLook(!(change->oldState() & Qt::WindowMaximized) && isMaximized());
        // Window state changes return here without reaching the base class.
        return;
    }
    XFramelessWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    setAttribute(Qt::WA_Mapped);
    XFramelessWindow::showEvent(event);
    // The taskbar progress is tried at every show, because no native window may exist before the
    // first one.
    createTaskbarProgress();
    AppManager::instance()->applyFont();
}

void MainWindow::createTaskbarProgress()
{
    // Made once, as soon as the window has its native window: the window
    // is built long before it is first shown.
    if (taskbarCreated_ || !windowHandle())
        return;
    taskbarCreated_ = true;
    taskbar_ = TaskbarProgress::create(this);
    if (taskbar_)
        taskbar_->setProgress(6, 0, 100);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    XFramelessWindow::resizeEvent(event);
    // The guides refit only when the size actually changed.
    if (event->size() != event->oldSize()) {
        StorageGuideManagement::instance()->fitToParent();
        RecoveryToolkitGuideManagement::instance()->fitToParent();
    }
    if (shade_)
        shade_->setGeometry(0, 0, width(), height());
    if (busy_)
        busy_->setGeometry(0, 0, width(), height());
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), AppManager::instance()->themeColor(AppManager::LightBackground));
}

void MainWindow::setTaskbarProgress(int state, int value, int maximum)
{
    createTaskbarProgress();
    if (!taskbar_) {
        // The error is logged once, and the message tells a missing window handle apart from a
        // failed creation.
        if (!taskbarMissingLogged_)
            logError(windowHandle() ? "TaskbarProgress: no session bus, launcher progress is off"
                                    : "TaskbarProgress: windowHandle() is null");
        taskbarMissingLogged_ = true;
        return;
    }
    taskbar_->setProgress(state, value, maximum);
}

void MainWindow::onInitCfgFinished(bool ok)
{
    if (busy_)
        busy_->stop();
    // Success and failure set different taskbar states; the busy indicator stops in both cases.
    if (ok)
        setTaskbarProgress(3, 1, 100);
    else
        setTaskbarProgress(0, 0, 100);
}

void MainWindow::onScanStarted() { setTaskbarProgress(2, 0, 100); }
void MainWindow::onScanPaused() { setTaskbarProgress(5, 0, 100); }
void MainWindow::onScanResumed() { setTaskbarProgress(6, 0, 100); }
void MainWindow::onScanFinished(int, const QString&, int) { setTaskbarProgress(0, 0, 100); }
void MainWindow::onReleaseData() { setTaskbarProgress(0, 0, 100); }

void MainWindow::onProgressUpdated(int, int progress, const QString&)
{
    // A progress of 0 is raised to 1, so a running scan never reports 0.
    setTaskbarProgress(3, std::max(progress, 1), 100);
}
