/*
 * Starts the program in a fixed order. First come the event filter and app services, then the
 * bridge's device-list loader and the module factory. Then the splash Launcher and the MainWindow
 * are each set in turn as the application's main widget. The window is wired to the bridge, the
 * thumbnails and a second instance's start before the signal relay and the window's own start run,
 * so every receiver exists before it can be signalled. The destructor deletes the window before
 * the launcher.
 */
#include "ProgramStart.h"

#include "XApplication.h"
#include "BridgeSeams.h"
#include "GaService.h"
#include "Launch/Launcher.h"
#include "MainWindow/MainWindow.h"
#include "Modules/ModuleLayout.h"
#include "ProgramUser.h"
#include "RecoveryStorageModule.h"
#include "StorageDeviceModule.h"
#include "ThumbnailSeams.h"
#include "spdlog_qt.h"

ProgramStart::ProgramStart(XApplication& app)
{
    app.installEventFilter(&filter_);
    AppManager::instance()->initApplication();
    logInfo(QString("App start (version: %1)").arg(AppManager::currentVersion()));
    if (!programUserName().isEmpty())
        logInfo(QString("Working for the user %1 (home %2)").arg(programUserName(), programUserHome()));
    sendGaEvent("Lifecycle", "Start");

    // This runs before the Launcher starts, because the loader it sets is how the splash reads the
    // disk list.
    connectBridgeBeforeSplash();
    // Only the two storage module types get a widget; any other type gets nullptr from the
    // factory.
    ModuleLayout::setModuleFactory([](ModuleManager::ModuleType type, QWidget* parent) -> AbstractModuleWidget* {
        switch (type) {
        case ModuleManager::StorageDevice: return new StorageDeviceModule(parent);
        case ModuleManager::RecoveryStorage: return new RecoveryStorageModule(parent);
        default: return nullptr;
        }
    });
    launcher_ = new Launcher;
    app.setMainWidget(launcher_);
    launcher_->start();

    window_ = new MainWindow;
    app.setMainWidget(window_);
    connectBridgeToMainWindow(window_);
    connectThumbnailsToShell();
    // DirectConnection runs bringToFront in whichever thread emits instanceStarted, with no
    // queueing.
    QObject::connect(&app, &XApplication::instanceStarted, window_, &MainWindow::bringToFront,
                     Qt::DirectConnection);

    // Logout, Ctrl+C or a closed terminal: quit without asking the module.
    MainWindow* window = window_;
    QObject::connect(&relay_, &SignalRelay::terminationRequested, window_, [window](int number) {
        logInfo(QString("Signal %1: quitting").arg(number));
        window->runQuitSequence();
    });
    // The relay starts only after its handler is connected, so a termination request always finds
    // the quit sequence wired.
    relay_.start();

    window_->start();
}

ProgramStart::~ProgramStart()
{
    delete window_;
    delete launcher_;
}
