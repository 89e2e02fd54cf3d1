// Module framework: which module is shown when switches come from the GUI
// thread and from pool threads, and how pages are made, kept and replaced.

#include "ShellTestSupport.h"

#include "Modules/AbstractModuleWidget.h"
#include "Modules/ModuleLayout.h"
#include "Modules/ModuleManager.h"
#include "Modules/PageWidget.h"
#include "StandInRecoveryStorageModule.h"
#include "StandInStorageDeviceModule.h"
#include "ThreadHandOver.h"
#include "HangGuard.h"

#include <QPointer>
#include <QSignalSpy>
#include <QThreadPool>

namespace {

// Counts the pages it makes; id 9 has no page.
class CountingModule : public AbstractModuleWidget
{
public:
    // Checks how ModuleLayout follows the ModuleManager singleton's current module type and how
    // AbstractModuleWidget makes, reuses and drops pages. The singleton is shared by every test,
    // so init() sets NoModule before each one; a layout built afterwards shows the StorageDevice
    // module. A switch made on the GUI thread is shown at once, while one made on a pool thread
    // through ThreadHandOver is stored at once but shown only after the GUI event loop runs.
    // CountingModule records each page it makes and each onPageChanged call so the page tests can
    // count them.
    int made = 0;
    // Page ids in the order onPageChanged received them; repeated and refused switches add
    // nothing.
    QList<int> changes;
    // When set, new pages turn off WA_DeleteOnClose and so survive being left.
    bool keepPages = false;

    QWidget* createPage(int id) override
    {
        // Returns no page, letting the tests check that switching to an id without a page changes
        // nothing.
        if (id == 9)
            return nullptr;
        // Counted only for pages actually made, so a reused page does not raise the count.
        ++made;
        // Parented to the module, so pages are destroyed with it when not deleted earlier.
        auto* page = new PageWidget(this);
        page->setObjectName(QString("page %1").arg(id));
        if (keepPages)
            page->setAttribute(Qt::WA_DeleteOnClose, false);
        return page;
    }
    void onPageChanged(int id) override { changes << id; }
};

// Shorthand for the singleton that all layouts in these tests observe.
ModuleManager* manager() { return ModuleManager::instance(); }

} // namespace

class ModulesTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init() before every test function, so each layout starts from a manager holding
    // no module.
    void init() { manager()->setCurrentModule(ModuleManager::NoModule); }
    void layoutStartsWithTheDeviceModule();
    void sameTypeEmitsNothing();
    void poolThreadSwitchArrivesLater();
    void otherTypeLeavesTheAreaEmpty();
    void racingSwitchesEndInAgreement();
    void pageSwitchEdgeCases();
    void registeredPageIsShownAgainWithoutANewOne();
    void confirmCloseWithoutModule();
};

void ModulesTest::layoutStartsWithTheDeviceModule()
{
    ModuleLayout layout;
    QVERIFY(qobject_cast<StandInStorageDeviceModule*>(layout.currentModule()));
    QCOMPARE(manager()->currentModule(), ModuleManager::StorageDevice);
    auto* module = qobject_cast<AbstractModuleWidget*>(layout.currentModule());
    // The first module opens on page 0, and that page already exists.
    QCOMPARE(module->currentPageId(), 0);
    QVERIFY(module->currentPage());
}

void ModulesTest::sameTypeEmitsNothing()
{
    ModuleLayout layout;
    QSignalSpy spy(manager(), &ModuleManager::currentChanged);
    QWidget* before = layout.currentModule();
    // Setting the type already current emits no currentChanged and keeps the same widget.
    manager()->setCurrentModule(ModuleManager::StorageDevice);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(layout.currentModule(), before);
    manager()->setCurrentModule(ModuleManager::RecoveryStorage);
    QCOMPARE(spy.count(), 1);
    QVERIFY(qobject_cast<StandInRecoveryStorageModule*>(layout.currentModule()));
}

void ModulesTest::poolThreadSwitchArrivesLater()
{
    ModuleLayout layout;
    QPointer<QWidget> deviceModule = layout.currentModule();
    // waitForFinished blocks until the pool thread has made the call, without running the GUI
    // event loop.
    ThreadHandOver::Run([] { manager()->setCurrentModule(ModuleManager::RecoveryStorage); })
        .waitForFinished();
    // Stored at once, shown only when the GUI thread delivers the change.
    QCOMPARE(manager()->currentModule(), ModuleManager::RecoveryStorage);
    // The layout still holds the device module until the GUI thread handles the queued change.
    QCOMPARE(layout.currentModule(), deviceModule.data());
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<StandInRecoveryStorageModule*>(layout.currentModule()), kHangGuardMs);
    auto* results = qobject_cast<AbstractModuleWidget*>(layout.currentModule());
    QCOMPARE(results->currentPageId(), 0);
    // The replaced module is destroyed later, not during the switch, so the QPointer is awaited.
    QTRY_VERIFY_WITH_TIMEOUT(deviceModule.isNull(), kHangGuardMs);
}

void ModulesTest::otherTypeLeavesTheAreaEmpty()
{
    ModuleLayout layout;
    // A value that names no module type leaves the layout empty, and confirmClose then returns 0.
    manager()->setCurrentModule(static_cast<ModuleManager::ModuleType>(7));
    QVERIFY(!layout.currentModule());
    QCOMPARE(layout.confirmClose(), 0);
}

void ModulesTest::racingSwitchesEndInAgreement()
{
    ModuleLayout layout;
    // Each round sets opposite types from a pool thread and the GUI thread; round 0 sends
    // StorageDevice from the pool and RecoveryStorage from the GUI.
    for (int round = 0; round < 200; ++round) {
        const auto poolType = round % 2 ? ModuleManager::RecoveryStorage : ModuleManager::StorageDevice;
        const auto guiType = round % 2 ? ModuleManager::StorageDevice : ModuleManager::RecoveryStorage;
        QFuture<void> pool = ThreadHandOver::Run([poolType] { manager()->setCurrentModule(poolType); });
        manager()->setCurrentModule(guiType);
        pool.waitForFinished();
        // Events run only every tenth round, so queued changes from the pool pile up between runs.
        if (round % 10 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // Delivers whatever is still queued before the shown and stored types are compared.
    QCoreApplication::processEvents();
    const ModuleManager::ModuleType current = manager()->currentModule();
    QCOMPARE(layout.shownType(), current);
    if (current == ModuleManager::StorageDevice)
        QVERIFY(qobject_cast<StandInStorageDeviceModule*>(layout.currentModule()));
    else
        QVERIFY(qobject_cast<StandInRecoveryStorageModule*>(layout.currentModule()));

    // And the next switch back is not lost.
    const auto other = current == ModuleManager::StorageDevice ? ModuleManager::RecoveryStorage
                                                                : ModuleManager::StorageDevice;
    manager()->setCurrentModule(other);
    // A GUI-thread switch is shown without processing events, so after the races the layout still
    // follows new switches.
    QCOMPARE(layout.shownType(), other);
}

void ModulesTest::pageSwitchEdgeCases()
{
    CountingModule module;
    module.switchToPage(1);
    QCOMPARE(module.made, 1);
    QCOMPARE(module.changes, QList<int>{1});
    QPointer<QWidget> first = module.currentPage();

    // Switching to the current page again and to page 9, which has no page, both leave everything
    // as it was.
    module.switchToPage(1);
    module.switchToPage(9);
    QCOMPARE(module.made, 1);
    QCOMPARE(module.changes, QList<int>{1});
    QCOMPARE(module.currentPageId(), 1);

    module.switchToPage(2);
    // Page 2 is made and becomes current, and only this switch is recorded after page 1.
    QCOMPARE(module.currentPage()->objectName(), QString("page 2"));
    QCOMPARE(module.changes, (QList<int>{1, 2}));
    // The page left behind deletes itself.
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), kHangGuardMs);
}

void ModulesTest::registeredPageIsShownAgainWithoutANewOne()
{
    CountingModule module;
    module.keepPages = true;
    module.switchToPage(1);
    QWidget* kept = module.currentPage();
    module.switchToPage(2);
    // Returning to page 1 reuses the kept page: two pages made, not three, while every switch is
    // still recorded.
    module.switchToPage(1);
    QCOMPARE(module.made, 2);
    QCOMPARE(module.currentPage(), kept);
    QCOMPARE(module.changes, (QList<int>{1, 2, 1}));
}

void ModulesTest::confirmCloseWithoutModule()
{
    ModuleLayout layout;
    // Setting NoModule after the layout already shows a module empties the area.
    manager()->setCurrentModule(ModuleManager::NoModule);
    QVERIFY(!layout.currentModule());
    QCOMPARE(layout.confirmClose(), 0);
}

OSTREL_SHELL_TEST_MAIN(ModulesTest)
#include "ModulesTest.moc"
