// Splash: the progress values, when finished() may come, a slow device list,
// and a crowded thread pool.

#include "ShellTestSupport.h"

#include "Launch/LaunchManager.h"
#include "Launch/Launcher.h"
#include "LockedSpy.h"
#include "XImageBox.h"
#include "XLabel.h"
#include "XProgressBar.h"
#include "HangGuard.h"

#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <atomic>
#include <future>

class SplashTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test installs its own device-list loader. Resetting to an empty one after every test
    // stops a lambda that captured a finished test's locals from running later.
    void cleanup() { LaunchManager::setDeviceListLoader([] {}); }
    void valuesZeroToNinetyNineThenFinished();
    void slowDeviceListKeepsTheSplashAtNinetyNine();
    void crowdedPoolStillFinishes();
    void pictureAndTextsDoNotOverlap_data();
    void pictureAndTextsDoNotOverlap();
};

void SplashTest::valuesZeroToNinetyNineThenFinished()
{
    // Counts the loader's runs, so a duplicate start that read the list twice would show as 2.
    std::atomic<int> loads{0};
    LaunchManager::setDeviceListLoader([&loads] { ++loads; });
    LaunchManager manager;
    Launcher launcher(nullptr, &manager);
    LockedSpy steps(&manager, &LaunchManager::stepValueChange);
    std::atomic<int> counterAtFinish{-1};
    // DirectConnection reads the counter in the emitting thread at the very moment finished fires;
    // the test demands it has already reached 99 by then.
    connect(&manager, &LaunchManager::finished, &manager,
            [&] { counterAtFinish = manager.counter(); }, Qt::DirectConnection);
    LockedSpy finished(&manager, &LaunchManager::finished);
    launcher.start();
    manager.startTask(); // a second start runs nothing more

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kHangGuardMs);
    QVERIFY(counterAtFinish >= 99);
    QCOMPARE(loads.load(), 1);
    // Exactly 100 steps, valued 0 through 99 in order, so none was skipped and the second
    // startTask added none.
    QTRY_COMPARE_WITH_TIMEOUT(steps.count(), 100, kHangGuardMs);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(steps.at(i).at(0).toInt(), i);
    // The bar ends at 99, the last step value, not 100.
    QCOMPARE(launcher.progressBar()->value(), 99);
    // The splash closes itself about 100 ms later.
    QTRY_VERIFY_WITH_TIMEOUT(!launcher.isVisible(), kHangGuardMs);
    // The step timer has stopped itself: no step is left to come.
    auto* stepTimer = manager.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(stepTimer);
    QTRY_VERIFY_WITH_TIMEOUT(!stepTimer->isActive(), kHangGuardMs);
    // Counted again once the timer is idle, so a step emitted late would show as a 101st.
    QCOMPARE(steps.count(), 100);
}

void SplashTest::slowDeviceListKeepsTheSplashAtNinetyNine()
{
    std::promise<void> release;
    // The loader blocks on this gate until release.set_value(). A shared_future lets the lambda
    // keep its own copy by value.
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> loading{false}, loaded{false}, finishedBeforeLoaded{false};
    LaunchManager::setDeviceListLoader([gate, &loading, &loaded] {
        loading = true;
        gate.wait();
        loaded = true;
    });
    LaunchManager manager;
    Launcher launcher(nullptr, &manager);
    LockedSpy finished(&manager, &LaunchManager::finished);
    // Records at the instant finished fires whether the loader had already returned.
    connect(&manager, &LaunchManager::finished, &manager, [&] { finishedBeforeLoaded = !loaded.load(); },
            Qt::DirectConnection);
    launcher.start();

    // The count has reached its end while the list is still being read.
    QTRY_COMPARE_WITH_TIMEOUT(launcher.progressBar()->value(), 99, kHangGuardMs);
    // Waiting for loading as well proves the loader has entered and is now blocked, not merely
    // queued.
    QTRY_VERIFY_WITH_TIMEOUT(loading.load(), kHangGuardMs);
    // Delivers anything already posted, so a queued finished emission would be counted before the
    // check that none came.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(launcher.progressBar()->value(), 99);
    QVERIFY(launcher.isVisible());

    // Opening the gate lets the loader return; only after that may finished come, and only once.
    release.set_value();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kHangGuardMs);
    QVERIFY(!finishedBeforeLoaded.load());
    QTRY_VERIFY_WITH_TIMEOUT(!launcher.isVisible(), kHangGuardMs);
}

void SplashTest::crowdedPoolStillFinishes()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    // With one thread, already taken by the blocker, a task queued on the global pool alone could
    // not start.
    pool->setMaxThreadCount(1);
    // Something else (an analytics send) holds the only pool thread.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    QFuture<void> blocker = QtConcurrent::run(pool, [gate] { gate.wait(); });

    LaunchManager::setDeviceListLoader([] {});
    LaunchManager manager;
    LockedSpy finished(&manager, &LaunchManager::finished);
    manager.startTask();
    // After startTask the pool's limit must be at least 4 again, so the launch work finds a thread
    // beside the blocker.
    QVERIFY(pool->maxThreadCount() >= 4);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kHangGuardMs);

    release.set_value();
    blocker.waitForFinished();
    // The blocker is released and awaited before the old limit returns, so no waiting task or
    // shrunken pool outlives this test.
    pool->setMaxThreadCount(before);
}

void SplashTest::pictureAndTextsDoNotOverlap_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
}

void SplashTest::pictureAndTextsDoNotOverlap()
{
    QFETCH(double, scale);
    XApplication* app = XApplication::instance();
    const double before = app->scaleX;
    // The scale is shared application state. It is saved here and put back at the end, so later
    // rows and tests see the old value.
    app->scaleX = app->scaleY = scale;
    LaunchManager::setDeviceListLoader([] {});
    {
        LaunchManager manager;
        Launcher launcher(nullptr, &manager);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        // Maps a child's top-left into launcher coordinates, so its rect can be compared with the
        // picture rect and the window rect.
        const auto inWindow = [&launcher](QWidget* widget) {
            return QRect(widget->mapTo(&launcher, QPoint(0, 0)), widget->size());
        };
        const QRect picture = launcher.pictureRect();
        const QRect title = inWindow(launcher.titleLabel());
        // The design size where the screen holds the whole splash; smaller, never squeezing the texts, elsewhere.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        const auto s = [scale](int value) { return int(value * scale); };
        // Each term is rounded on its own. At scale 1 the sum is 490; at scale 2 every term
        // doubles to 980, against widths of 599 and 1198.
        const int designHeight = s(49) + s(260) + 3 * s(15) + s(61) + s(30) + s(16) + s(24) + s(5);
        // A screen under 980 pixels high sends the scale 2 row to the else branch.
        if (designHeight <= screen.height() && s(599) <= screen.width()) {
            QCOMPARE(picture.size(), QSize(s(260), s(260)));
            QCOMPARE(launcher.size(), QSize(s(599), designHeight));
        } else {
            // Here only bounds are checked: a positive picture smaller than the design, and a
            // window inside the available screen area.
            QVERIFY(picture.width() > 0 && picture.width() < s(260));
            QVERIFY(launcher.height() <= screen.height() && launcher.width() <= screen.width());
        }
        QVERIFY(launcher.rect().contains(picture));
        QVERIFY2(!picture.intersects(title), qPrintable(QString("picture %1,%2 %3x%4, title top %5")
                                                            .arg(picture.x()).arg(picture.y())
                                                            .arg(picture.width()).arg(picture.height())
                                                            .arg(title.y())));
        QVERIFY(!picture.intersects(inWindow(launcher.logoBox())));
        QVERIFY(!picture.intersects(inWindow(launcher.statusLabel())));
        // Every line keeps its full height, and the bar stays at the bottom, below them all.
        QCOMPARE(title.height(), int(30 * scale));
        QCOMPARE(inWindow(launcher.statusLabel()).height(), int(16 * scale));
        QVERIFY(inWindow(launcher.statusLabel()).bottom() < inWindow(launcher.progressBar()).top());
        // bottom() is the last pixel row of each rect, so equality means the bar reaches the
        // window's lower edge.
        QCOMPARE(inWindow(launcher.progressBar()).bottom(), launcher.rect().bottom());
        // The picture stands in the middle of the width.
        QVERIFY(qAbs(picture.center().x() - launcher.rect().center().x()) <= 1);
        launcher.close();
    }
    app->scaleX = app->scaleY = before;
}

// Expands to the main() from ShellTestSupport.h; the moc include supplies meta-object code for the
// Q_OBJECT class declared in this file.
OSTREL_SHELL_TEST_MAIN(SplashTest)
#include "SplashTest.moc"
