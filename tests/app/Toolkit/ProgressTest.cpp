// Bar fill widths (including ranges that used to divide by zero or overrun)
// and the ring's value, spin and state pictures.

#include "ToolkitTestSupport.h"
#include "XCircularProgress.h"
#include "XProgressBar.h"
#include "HangGuard.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <climits>

namespace {

// Pure blue track and pure red fill differ in every channel, so near() with its default tolerance
// tells a fill pixel from a track pixel.
const QColor kTrack(0, 0, 255);
const QColor kFill(255, 0, 0);

// Paints a 200 by 10 bar from 0 to maximum at the given value; with no valid second fill colour
// the fill is flat, as invalidLastColourFillsFlat checks, so one pixel shows fill or track.
QImage paintBar(int value, int maximum)
{
    XProgressBar bar;
    bar.resize(200, 10);
    bar.setBackgroundColors(kTrack, QColor());
    bar.setProgressColors(kFill, QColor());
    bar.setRange(0, maximum);
    bar.setValue(value);
    return paintedImage(bar);
}

} // namespace

class ProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void fillWidth_data();
    void fillWidth();
    void paintedFill_data();
    void paintedFill();
    void equalValueEmitsOnce();
    void invalidLastColourFillsFlat();
    void ringClampsValue();
    void ringStartAtHundredStepsOnce();
    void ringStatePictures();
};

// Expected fill width of a 200-pixel bar: a maximum of zero or below gives no fill rather than a
// division, and values outside 0 to maximum are held at its ends.
void ProgressTest::fillWidth_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("expected");
    QTest::newRow("half") << 50 << 100 << 100;
    QTest::newRow("zero") << 0 << 100 << 0;
    QTest::newRow("negative value") << -5 << 100 << 0;
    QTest::newRow("full") << 100 << 100 << 200;
    // 1 of 3 gives 200 / 3 = 66.67, which becomes 66: the width is rounded down.
    QTest::newRow("one third") << 1 << 3 << 66;
    QTest::newRow("maximum zero") << 5 << 0 << 0;
    QTest::newRow("maximum negative") << 5 << -10 << 0;
    QTest::newRow("value above maximum") << 150 << 100 << 200;
    // INT_MAX times 200 does not fit in an int; the expected 200 is the full bar, not an
    // overflowed product.
    QTest::newRow("huge value") << INT_MAX << 1 << 200;
    QTest::newRow("tiny share") << 1 << INT_MAX << 0;
}

void ProgressTest::fillWidth()
{
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(int, expected);
    QCOMPARE(XProgressBar::fillWidth(value, maximum, 200), expected);
}

// lastFilled is the x of the rightmost fill pixel: 50 of 100 fills x 0 to 99, and 150 of 100 is
// held at the full bar, x 0 to 199.
void ProgressTest::paintedFill_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("lastFilled"); // -1: no fill at all
    QTest::newRow("50 of 100") << 50 << 100 << 99;
    QTest::newRow("0 of 100") << 0 << 100 << -1;
    QTest::newRow("5 of 0") << 5 << 0 << -1;
    QTest::newRow("5 of -10") << 5 << -10 << -1;
    QTest::newRow("150 of 100") << 150 << 100 << 199;
}

void ProgressTest::paintedFill()
{
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(int, lastFilled);
    const QImage image = paintBar(value, maximum);
    // Row 5 is the middle of the 10-pixel-high bar; on failure the pixel's colour name is printed.
    if (lastFilled >= 0)
        QVERIFY2(near(image.pixelColor(lastFilled, 5), kFill),
                 qPrintable(image.pixelColor(lastFilled, 5).name()));
    // The first pixel after the fill must be track; skipped when the fill ends at x 199, as x 200
    // lies outside the bar.
    if (lastFilled + 1 < 200)
        QVERIFY2(near(image.pixelColor(lastFilled + 1, 5), kTrack),
                 qPrintable(image.pixelColor(lastFilled + 1, 5).name()));
}

// Setting the value the bar already has emits nothing: 30, 30, 31 gives two signals, the first
// carrying 30.
void ProgressTest::equalValueEmitsOnce()
{
    XProgressBar bar;
    QSignalSpy spy(&bar, &XProgressBar::valueChanged);
    bar.setValue(30);
    bar.setValue(30);
    bar.setValue(31);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 30);
}

// With no valid last colour the fill is one colour end to end; with one it goes from the first
// colour at the left to the last at the right, checked with a tolerance of 10.
void ProgressTest::invalidLastColourFillsFlat()
{
    XProgressBar bar;
    bar.resize(200, 10);
    bar.setValue(100);
    bar.setProgressColors(kFill, QColor());
    QImage image = paintedImage(bar);
    QCOMPARE(image.pixelColor(2, 5), image.pixelColor(197, 5));
    QVERIFY(near(image.pixelColor(197, 5), kFill));

    bar.setProgressColors(kFill, kTrack);
    image = paintedImage(bar);
    QVERIFY(near(image.pixelColor(1, 5), kFill, 10));
    QVERIFY(near(image.pixelColor(198, 5), kTrack, 10));
}

void ProgressTest::ringClampsValue()
{
    XCircularProgress ring;
    ring.setValue(150);
    QCOMPARE(ring.value(), 100);
    ring.setValue(-5);
    QCOMPARE(ring.value(), 0);
    // Side 2 x (radius 21 + pen 2).
    QCOMPARE(ring.size(), QSize(46, 46));
}

// At 100, start steps the arc once to 6 degrees and stops its timer while the state stays Running;
// at 40 the arc keeps turning until pause freezes the angle.
void ProgressTest::ringStartAtHundredStepsOnce()
{
    XCircularProgress ring;
    ring.setValue(100);
    ring.start();
    QCOMPARE(ring.state(), int(XCircularProgress::Running));
    QTRY_COMPARE_WITH_TIMEOUT(ring.angle(), 6, kHangGuardMs);
    // Its one step stopped the timer: nothing moves the arc any more.
    QVERIFY(!ring.spinning());
    QCoreApplication::processEvents();
    QCOMPARE(ring.angle(), 6);
    QCOMPARE(ring.state(), int(XCircularProgress::Running));

    ring.setValue(40);
    ring.start();
    // Growing past 6 shows that at 40 the timer turns the arc again.
    QTRY_VERIFY_WITH_TIMEOUT(ring.angle() >= 18, kHangGuardMs);
    QVERIFY(ring.spinning());
    ring.pause();
    const int paused = ring.angle();
    QVERIFY(!ring.spinning());
    QCoreApplication::processEvents();
    QCOMPARE(ring.angle(), paused);
    QCOMPARE(ring.state(), int(XCircularProgress::Paused));
}

void ProgressTest::ringStatePictures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString background = dir.filePath("bg.png");
    const QString finished = dir.filePath("finished.png");
    const QString failed = dir.filePath("failed.png");
    QVERIFY(solidImage(QSize(46, 46), QColor(240, 240, 240)).save(background));
    QVERIFY(solidImage(QSize(46, 46), Qt::green).save(finished));
    QVERIFY(solidImage(QSize(46, 46), Qt::red).save(failed));

    XCircularProgress ring;
    // A new ring starts in the Failed state, yet paints nothing at its centre (23,23) until it has
    // pictures.
    QCOMPARE(ring.state(), int(XCircularProgress::Failed));
    // Nothing to show until pictures are set.
    QCOMPARE(paintedImage(ring).pixelColor(23, 23).alpha(), 0);

    ring.setPixmaps(background, finished, failed);
    QVERIFY(near(paintedImage(ring).pixelColor(23, 23), Qt::red));

    ring.setTextFont(QColor(0, 128, 0), 9, true);
    ring.setValue(50);
    ring.start();
    const QImage running = paintedImage(ring);
    // While running, the left edge at (2,23) shows the grey background picture.
    QVERIFY(near(running.pixelColor(2, 23), QColor(240, 240, 240)));
    bool textColourSeen = false;
    // Searches a 30 by 16 block around the centre for the dark green text colour, which no picture
    // contains, so finding it shows the text is drawn.
    for (int y = 15; y < 31 && !textColourSeen; ++y)
        for (int x = 8; x < 38 && !textColourSeen; ++x)
            textColourSeen = near(running.pixelColor(x, y), QColor(0, 128, 0), 30);
    QVERIFY(textColourSeen);

    ring.showFinished();
    QCOMPARE(ring.state(), int(XCircularProgress::Finished));
    QVERIFY(near(paintedImage(ring).pixelColor(23, 23), Qt::green));
    ring.showFailed();
    QVERIFY(near(paintedImage(ring).pixelColor(23, 23), Qt::red));
}

OSTREL_TEST_MAIN(ProgressTest)
#include "ProgressTest.moc"
