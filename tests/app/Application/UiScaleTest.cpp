// The UI scale steps a screen's logical DPI to one of the fixed factors.

#include "UiScale.h"
#include "XApplication.h"

#include <QScreen>
#include <QTest>

class UiScaleTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a logical DPI with the factor uiScaleForDpi must return. The row names give
    // the ratio to 96: 105/96 = 1.094 stays at 1.0, 300/96 = 3.125 moves up to 3.5, and 72 (a
    // ratio below 1) still gets 1.0.
    void scaleForDpi_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        QTest::newRow("96") << 96.0 << 1.0;
        QTest::newRow("105 (ratio just under 1.1)") << 105.0 << 1.0;
        QTest::newRow("120") << 120.0 << 1.25;
        QTest::newRow("144") << 144.0 << 1.5;
        QTest::newRow("168") << 168.0 << 1.75;
        QTest::newRow("192") << 192.0 << 2.0;
        QTest::newRow("216") << 216.0 << 2.25;
        QTest::newRow("240") << 240.0 << 2.5;
        QTest::newRow("288") << 288.0 << 3.0;
        QTest::newRow("300 (ratio 3.125)") << 300.0 << 3.5;
        QTest::newRow("72") << 72.0 << 1.0;
    }
    void scaleForDpi()
    {
        QFETCH(double, dpi);
        QFETCH(double, scale);
        QCOMPARE(uiScaleForDpi(dpi), scale);
    }

    void scaledLengthsFloor()
    {
        // The results are the floor of length times factor: 35 × 1.25 = 43.75 gives 43, and 18 ×
        // 1.75 = 31.5 gives 31. A whole factor leaves the length as it is.
        QCOMPARE(scaledLength(35, 1.25), 43);
        QCOMPARE(scaledLength(18, 1.75), 31);
        QCOMPARE(scaledLength(21, 1.0), 21);
    }

    void applicationHoldsScaleAndMainWidget()
    {
        XApplication* app = XApplication::instance();
        QVERIFY(app);
        QCOMPARE(app->scaleX, app->scaleY);
        // Both axes take the primary screen's step, so this holds only under the XApplication
        // built in main.
        QCOMPARE(app->scaleX, uiScaleForDpi(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
        QVERIFY(!app->mainWidget());
        {
            // The window's scope ends before the last check, so the check sees what remains after
            // it is destroyed.
            QWidget window;
            app->setMainWidget(&window);
            QCOMPARE(app->mainWidget(), &window);
        }
        // A destroyed window is not left behind as a dangling parent.
        QVERIFY(!app->mainWidget());
    }
};

int main(int argc, char** argv)
{
    // The application object exists before qExec, so XApplication::instance() inside the test
    // slots finds it.
    XApplication app(argc, argv);
    UiScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "UiScaleTest.moc"
