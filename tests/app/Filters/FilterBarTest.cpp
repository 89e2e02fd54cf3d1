// The filter bar and its drop-downs driven with mouse and key events: the
// shared popup and debounce mechanics, Reset, and what each control hands to
// FileFilterManager (read back from its stored criteria).
#include "AdvanceFilterComboBox.h"
#include "AppManager.h"
#include "CheckableHeaderView.h"
#include "HangGuard.h"
#include "XApplication.h"
#include "FileFilterManager.h"
#include "FileSizeComboBox.h"
#include "FileTypeComboBox.h"
#include "FilterDataPanel.h"
#include "GaService.h"
#include "LocalHttpServer.h"
#include "TestHome.h"
#include "ImageResources.h"
#include "ModifiedDateComboBox.h"
#include "NodeTypeCode.h"
#include "SpinComboBox.h"
#include "XDateEdit.h"
#include "XLabel.h"
#include "XPushButton.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// True while a drop-down of the panel still has a choice to hand on: with
// none, no notice is left to come.
bool debouncePending(const QWidget& panel)
{
    // findChildren searches the whole subtree, so drop-downs nested in inner layouts count too; a
    // panel with no drop-downs gives false.
    const auto boxes = panel.findChildren<FilterComboBox*>();
    return std::any_of(boxes.begin(), boxes.end(), [](const FilterComboBox* box) {
        return box->debounceTimer()->isActive();
    });
}

// Returns a copy by value, so each call reads the criteria as they stand at that moment, not a
// live view.
FilterCriteria stored()
{
    return *FileFilterManager::instance()->criteria();
}

// Face labels hold rich text; round-tripping through QTextDocument drops the tags and decodes
// entities, so "&lt;500 kb" compares as "<500 kb".
QString plain(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The "Z" suffix makes the parsed time UTC, so the result is the same epoch millisecond whatever
// the local zone is.
qint64 utcMs(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// FullyDecoded turns percent escapes back into characters, so a label typed with spaces compares
// as typed; a missing key gives an empty string.
QString queryValue(const QByteArray& target, const QString& key)
{
    return QUrlQuery(QUrl::fromEncoded(target)).queryItemValue(key, QUrl::FullyDecoded);
}

// Only this exact value counts; with any other TZ the non-Berlin expectations apply, and those
// equal local midnights only where local time is UTC.
bool inBerlin()
{
    return qgetenv("TZ") == "Europe/Berlin";
}

// The wait lets the box be mapped before the press is sent. A failing QVERIFY here returns from
// this helper only; the caller's later checks still run and fail on their own.
void openPopup(FilterComboBox& box)
{
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mousePress(box.faceLabel(), Qt::LeftButton);
    QVERIFY(box.popup()->isVisible());
}

// Clicks the centre of the row's rectangle in the viewport, so the row must be inside the list's
// visible area for the click to land on it.
void clickRow(FilterComboBox& box, int row)
{
    QListView* list = box.listView();
    const QRect rect = list->visualRect(box.model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Gives the ValueRole of the first checked row, or -1 when no row is checked.
int checkedValue(FilterComboBox& box)
{
    for (int row = 0; row < box.model()->rowCount(); ++row) {
        if (box.model()->item(row)->checkState() == Qt::Checked)
            return box.model()->item(row)->data(FilterComboBox::ValueRole).toInt();
    }
    return -1;
}

// Deleter for unique_ptr so a record from createFileRecord goes back through freeRecord even when
// an early return skips the last line.
struct RecordFree {
    void operator()(DocumentInfo* record) const { freeRecord(record); }
};

// Every field but the time is held fixed, so two calls differ only in timeMs and the answer shows
// where the date bounds cut.
bool passes(qint64 timeMs)
{
    FileRecordFields fields;
    fields.typeCode = PhotoFile;
    fields.eventKind = 8;
    fields.size = 100;
    fields.timeMs = timeMs;
    fields.path = QByteArrayLiteral("sdb1/a.jpg");
    std::unique_ptr<DocumentInfo, RecordFree> record(createFileRecord(fields));
    return FileFilterManager::instance()->passesFilter(record.get());
}

} // namespace

// Each slot runs against the one shared FileFilterManager; init puts it back to neutral with a
// live clock, so no test depends on the order the slots run in.
class FilterBarTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Collects every request the program sends; takeFilterEvents drains it, so each test reads
    // only its own events.
    std::unique_ptr<LocalHttpServer> analytics_;

    // A singleton: state written by one test is visible to the next unless init resets it.
    FileFilterManager* filters() { return FileFilterManager::instance(); }

    // The "SearchFilter" events sent since the last call, as "action|label|value".
    QStringList takeFilterEvents()
    {
        // Whatever was posted to this thread has run, and all it sent has arrived.
        QCoreApplication::sendPostedEvents();
        // Waits up to the hang guard for sent events to reach the local server, so a test that
        // expects no events also waits before concluding that none came.
        waitForGaEvents(kHangGuardMs);
        // Only events named "SearchFilter" are kept; a missing parameter becomes an empty field,
        // e.g. "FilterTypeCustom| *.DOC; pptx|".
        QStringList events;
        for (const auto& request : analytics_->requests) {
            if (queryValue(request.target, QStringLiteral("en")) == QLatin1String("SearchFilter"))
                events << QStringList{queryValue(request.target, QStringLiteral("ep.action")),
                                      queryValue(request.target, QStringLiteral("ep.label")),
                                      queryValue(request.target, QStringLiteral("ep.value"))}
                              .join(QLatin1Char('|'));
        }
        // Clearing here means a call made first in a test drops whatever earlier tests left
        // behind.
        analytics_->requests.clear();
        return events;
    }

private slots:
    // Runs once before all tests: the home directory must stay valid for the whole run, so it is a
    // member rather than a local.
    void initTestCase()
    {
        initImageResources();
        // The drop-downs' usage events go to a collection server of this test.
        QVERIFY(home_.isValid());
        useTestHome(home_.path());
        setApplicationNames();
        // The server has to exist before its base URL can be written into the environment; the
        // trailing "/" is appended to that URL.
        analytics_ = std::make_unique<LocalHttpServer>();
        qputenv("OSTREL_ANALYTICS_URL", analytics_->baseUrl().toUtf8() + "/");
        qputenv("OSTREL_MEASUREMENT_ID", "G-FILTERS");
    }

    // Runs before every test function and every data row.
    void init()
    {
        filters()->resetFilters(false);
        // datePresets installs a fixed 2021 clock; without putting the real clock back here, every
        // later date preset would be computed from that fixed day.
        filters()->setClock([] { return QDateTime::currentDateTime(); });
    }

    // Three rows ticked within the pause hand one mask with all three bits, once.
    void rowsWithinThePauseHandOneMask()
    {
        // None of the clicks hands anything on by itself; the spy stays at 0 until the pause ends,
        // then sees exactly one notice carrying all three rows (mask 11).
        FileTypeComboBox box;
        openPopup(box);
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        clickRow(box, 0);
        clickRow(box, 1);
        clickRow(box, 3);
        QCOMPARE(spy.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kHangGuardMs);
        // No pause left running: no second notice can follow.
        QVERIFY(!box.debounceTimer()->isActive());
        QCOMPARE(stored().typeMask, 1u | 2u | 8u);
        QVERIFY(plain(box.faceLabel()->text()).startsWith(QStringLiteral("File Type: Photo, Video, D")));
    }

    void advancedRowsHandTheirBitsAndKeepThePopupSize()
    {
        // The popup size is pinned at 225 by 144 and is checked again after rows change, so
        // ticking rows must not resize it.
        AdvanceFilterComboBox box;
        openPopup(box);
        const QSize size = box.popup()->size();
        QCOMPARE(size, QSize(225, 144));
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        clickRow(box, 0);
        clickRow(box, 1);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kHangGuardMs);
        QCOMPARE(stored().exclusionFlags, 3u);
        QCOMPARE(box.popup()->size(), size);
        // Clicking the same two rows again unticks them: the flags return to 0 and the filter
        // counts as inactive again.
        clickRow(box, 0);
        clickRow(box, 1);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kHangGuardMs);
        QCOMPARE(stored().exclusionFlags, 0u);
        QVERIFY(!filters()->isFilterActive());
    }

    void rightPressOnTheFaceIsSwallowed()
    {
        // The event is ignored first, so the check rests on eventFilter's return value alone; the
        // cast to QObject& reaches eventFilter through the base class's public declaration.
        FileTypeComboBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        press.ignore();
        QVERIFY(static_cast<QObject&>(box).eventFilter(box.faceLabel(), &press));
        // A real right press must then leave the popup closed.
        QTest::mousePress(box.faceLabel(), Qt::RightButton);
        QVERIFY(!box.popup()->isVisible());
    }

    // The press on the face reaches the open popup first, which closes; the
    // same press must not open it again.
    void aPressOnTheFaceWhileOpenClosesIt()
    {
        FileSizeComboBox box;
        openPopup(box);
        QVERIFY(QTest::qWaitForWindowExposed(box.popup()));
        // The press is sent to the window in window coordinates, so it goes through Qt's own
        // routing, where the open popup receives it before the face does.
        const QPoint onFace = box.faceLabel()->mapTo(box.window(), box.faceLabel()->rect().center());
        QTest::mousePress(box.window()->windowHandle(), Qt::LeftButton, {}, onFace);
        QTest::mouseRelease(box.window()->windowHandle(), Qt::LeftButton, {}, onFace);
        // Flushes posted events and runs the loop, so a deferred close or reopen has happened
        // before visibility is checked.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!box.popup()->isVisible());
        // The arrow stays blocked for the guard's 200 ms, then opens again.
        QTest::mouseClick(box.arrow(), Qt::LeftButton);
        QVERIFY(!box.popup()->isVisible());
        QVERIFY(box.reopenGuard()->isActive());
        // Once the guard runs out, the same arrow click opens the popup normally.
        QTRY_VERIFY_WITH_TIMEOUT(!box.reopenGuard()->isActive(), kHangGuardMs);
        QTest::mouseClick(box.arrow(), Qt::LeftButton);
        QVERIFY(box.popup()->isVisible());
        box.popup()->hide();
    }

    void customizeGrowsAndShrinksThePopup_data()
    {
        // kind picks the drop-down class, customRow is its Customize row, otherRow the row clicked
        // afterwards to leave Customize.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("customRow");
        QTest::addColumn<int>("otherRow");
        // For the type box both rows are 9: the second click lands on the same row, so unticking
        // Customize must also hide the custom box.
        QTest::newRow("type") << 0 << 9 << 9;
        QTest::newRow("size") << 1 << 6 << 2;
        QTest::newRow("date") << 2 << 5 << 1;
    }
    void customizeGrowsAndShrinksThePopup()
    {
        QFETCH(int, kind);
        QFETCH(int, customRow);
        QFETCH(int, otherRow);
        // Held through the base class so one body covers all three kinds; unique_ptr frees the box
        // even when a check returns early.
        std::unique_ptr<FilterComboBox> box;
        if (kind == 0)
            box = std::make_unique<FileTypeComboBox>();
        else if (kind == 1)
            box = std::make_unique<FileSizeComboBox>();
        else
            box = std::make_unique<ModifiedDateComboBox>();
        openPopup(*box);
        const int rows = box->model()->rowCount();
        const int height = box->popup()->height();
        // The closed-custom height is 16 px plus one row height per row, e.g. 10 rows of 20 px
        // give 216.
        QCOMPARE(height, 16 + rows * box->listView()->sizeHintForRow(0));
        const int listHeight = box->listView()->height();
        clickRow(*box, customRow);
        QVERIFY(box->customBox()->isVisible());
        // Showing the custom box grows the popup by exactly its height, and the box sits 8 px
        // below where the list ended before.
        QCOMPARE(box->popup()->height(), height + box->customBox()->height());
        QCOMPARE(box->customBox()->y(), listHeight + 8);
        clickRow(*box, otherRow);
        QVERIFY(!box->customBox()->isVisible());
        QCOMPARE(box->popup()->height(), height);
        box->popup()->hide();
    }

    // The file list's header box and sort arrow grow with the UI scale, as its rows do.
    void listHeaderFollowsTheScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("1.0") << 1.0;
        QTest::newRow("2.0") << 2.0;
    }
    void listHeaderFollowsTheScale()
    {
        // Uses the row's scale to set both axes.
        QFETCH(double, scale);
        XApplication* app = XApplication::instance();
        const double savedX = app->scaleX, savedY = app->scaleY;
        app->scaleX = app->scaleY = scale;
        CheckableHeaderView header(Qt::Horizontal);
        const QSize box = header.checkBoxRect().size();
        const QSize sort = header.sortButton()->size();
        // Both scales are restored before any QCOMPARE, since a failed comparison returns at once
        // and would leave the scale changed for later tests.
        app->scaleX = savedX;
        app->scaleY = savedY;
        // The check box is 14 px wide times the scale, truncated to int: 14 at 1.0, 28 at 2.0; the
        // sort button is 16 by 16 times the scale.
        QCOMPARE(box.width(), int(14 * scale));
        QCOMPARE(sort, QSize(int(16 * scale), int(16 * scale)));
    }

    void faceSummaryElides_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("1.0") << 1.0;
        QTest::newRow("1.5") << 1.5;
    }
    // The scale is set before the box is built and restored before any check, as in
    // listHeaderFollowsTheScale.
    void faceSummaryElides()
    {
        QFETCH(double, scale);
        XApplication* app = XApplication::instance();
        const double saved = app->scaleX;
        app->scaleX = scale;
        FileTypeComboBox box;
        // Ticks all nine rows directly and calls updateFilter(true) to rebuild the face text
        // without clicks.
        for (int row = 0; row < 9; ++row)
            box.model()->item(row)->setCheckState(Qt::Checked);
        box.updateFilter(true);
        // The metrics are read while the scale is still set, so they match the font the face used.
        const QFontMetrics metrics = box.faceLabel()->fontMetrics();
        const QString shown = plain(box.faceLabel()->text());
        app->scaleX = saved;
        QVERIFY(shown.startsWith(QStringLiteral("File Type: Photo, Video")));
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // The summary's room is 177 px times the scale (265 px at 1.5) minus the prefix's width;
        // the summary fits it, while four more letters would not, so the cut keeps as much as
        // fits.
        const int room = int(177 * scale) - metrics.horizontalAdvance(QStringLiteral("File Type: "));
        const QString summary = shown.mid(QStringLiteral("File Type: ").size());
        QVERIFY(metrics.horizontalAdvance(summary) <= room);
        QVERIFY(metrics.horizontalAdvance(summary + QStringLiteral("Docu")) > room);
        // Markup characters are elided as text, then escaped: no entity is cut in half.
        const QString marks = plain(FilterComboBox::faceText(metrics, QStringLiteral("File Size"), QString(80, QLatin1Char('<')), 1));
        QVERIFY(QRegularExpression(QStringLiteral("^File Size: <+\u2026$")).match(marks).hasMatch());
        // No room at all: three dots.
        QCOMPARE(plain(FilterComboBox::faceText(metrics, QString(300, QLatin1Char('W')), QStringLiteral("Photo"), 1)),
                 QString(300, QLatin1Char('W')) + QStringLiteral(": ..."));
    }

    // Row 1 is the first size band, stored as preset 1 with a 512000-byte ceiling (500 × 1024).
    void sizeBandShowsItsLessThanSign()
    {
        FileSizeComboBox box;
        openPopup(box);
        clickRow(box, 1);
        QTRY_COMPARE_WITH_TIMEOUT(stored().sizePreset, 1, kHangGuardMs);
        // The "<" is markup in the label text; plain() decodes it, so the face must escape it to
        // show.
        QCOMPARE(plain(box.faceLabel()->text()), QStringLiteral("File Size: <500 kb"));
        QCOMPARE(stored().sizeMax, 512000);
        box.popup()->hide();
    }

    void dateRowClickOnTheCheckedRowChangesNothing()
    {
        // Row 0 is the one checked to begin with; clicking it keeps it checked instead of
        // unticking it.
        ModifiedDateComboBox box;
        openPopup(box);
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        clickRow(box, 0);
        QCOMPARE(checkedValue(box), 0);
        // The pause still runs and hands "No Limit" over.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kHangGuardMs);
        QCOMPARE(stored().datePreset, 0);
        box.popup()->hide();
    }

    void resetWithNothingActiveNotifiesNothing()
    {
        // A fresh panel with neutral criteria: reset has nothing to change.
        FilterDataPanel panel;
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        panel.resetAllFilters();
        QVERIFY(!debouncePending(panel));
        // Flushes queued deliveries, so a notice posted during the reset would be counted before
        // the check.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(spy.count(), 0);
    }

    void switchActsAtOnceAndResetTurnsItOffSilently()
    {
        FilterDataPanel panel;
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        // The switch sends its notice during the click itself, with no pause: each click is
        // counted straight after it.
        QTest::mouseClick(panel.deletedSwitch(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QVERIFY(stored().deletedOnly);
        QTest::mouseClick(panel.deletedSwitch(), Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!stored().deletedOnly);
        QTest::mouseClick(panel.deletedSwitch(), Qt::LeftButton);
        QCOMPARE(spy.count(), 3);
        // With the switch on, reset sends exactly one more notice, turns the switch off and leaves
        // nothing queued or pending, so the count stays at 4.
        panel.resetAllFilters();
        QCOMPARE(spy.count(), 4);
        QVERIFY(!panel.deletedSwitch()->isChecked());
        QVERIFY(!stored().deletedOnly);
        QVERIFY(!filters()->isFilterActive());
        QVERIFY(!debouncePending(panel));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(spy.count(), 4);
    }

    // Reset while a pause runs: the pause still fires, with the neutral state.
    void resetDuringThePauseHandsTheNeutralState()
    {
        FilterDataPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        FileTypeComboBox& type = *panel.fileTypeBox();
        // A size filter set before the panel exists gives reset something to clear, so reset
        // notifies at once.
        filters()->setFileSizeFilter(2, -1, -1);
        // Opening the popup and ticking row 0 starts the type box's pause just before the reset.
        QTest::mousePress(type.faceLabel(), Qt::LeftButton);
        clickRow(type, 0);
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        panel.resetAllFilters();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(stored().sizePreset, 0);
        // Reset clears the face at once, before the pending pause has fired.
        QCOMPARE(plain(type.faceLabel()->text()), QStringLiteral("File Type"));
        // The pause then fires a second notice, carrying the reset state: an empty type mask.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kHangGuardMs);
        QCOMPARE(stored().typeMask, 0u);
        QVERIFY(!filters()->isFilterActive());
        type.popup()->hide();
    }

    void languageChangeKeepsTheSummaries()
    {
        FilterDataPanel panel;
        // Ticks Photo and refreshes the face, then sends the language change synchronously.
        panel.fileTypeBox()->model()->item(0)->setCheckState(Qt::Checked);
        panel.fileTypeBox()->updateFilter(true);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&panel, &change);
        QCOMPARE(plain(panel.fileTypeBox()->faceLabel()->text()), QStringLiteral("File Type: Photo"));
        // A drop-down with nothing chosen shows only its title.
        QCOMPARE(plain(panel.advancedBox()->faceLabel()->text()), QStringLiteral("Advanced Filter"));
    }

    // Typed extensions reach the filter trimmed, lower-cased, without "*." or
    // "." and without empty or repeated entries; the face keeps "Customize".
    void customExtensions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<quint32>("mask");
        // Each row gives the typed text, the list that must be stored, and the type mask that
        // comes with it.
        QTest::newRow("placeholder example") << "doc; pptx;" << QStringList{"doc", "pptx"} << 512u;
        QTest::newRow("upper case") << "DOC" << QStringList{"doc"} << 512u;
        QTest::newRow("leading dot") << ".doc" << QStringList{"doc"} << 512u;
        QTest::newRow("wildcard") << " *.Doc ;*.jpg" << QStringList{"doc", "jpg"} << 512u;
        QTest::newRow("repeated") << "jpg;JPG; .jpg" << QStringList{"jpg"} << 512u;
        // Input with no extension left stores an empty list and a zero mask.
        QTest::newRow("only separators") << ";;" << QStringList{} << 0u;
        QTest::newRow("empty") << "" << QStringList{} << 0u;
    }
    void customExtensions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, extensions);
        QFETCH(quint32, mask);
        FileTypeComboBox box;
        openPopup(box);
        // Row 9 is Customize; ticking it shows the extension field.
        clickRow(box, 9);
        QVERIFY(box.extensionField()->isVisible());
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        box.extensionField()->setFocus();
        QTest::keyClicks(box.extensionField(), typed);
        // Return hands the field on; the notice still waits for the pause, hence the timed wait.
        QTest::keyClick(box.extensionField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kHangGuardMs);
        QCOMPARE(stored().extensions, extensions);
        QCOMPARE(stored().typeMask, mask);
        // Only the stored list is cleaned; the field keeps the text exactly as typed, and the face
        // says Customize even when the list is empty.
        QCOMPARE(box.extensionField()->text(), typed);
        QCOMPARE(plain(box.faceLabel()->text()), QStringLiteral("File Type: Customize"));
        box.popup()->hide();
    }

    void spinValues_data()
    {
        // unit is the unit box index: 0 bytes, 1 kb, 2 mb, 3 gb, with factors 1, 1024, 1048576 and
        // 1073741824 as the rows' expected values show.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("unit");
        QTest::addColumn<quint64>("bytes");
        const quint64 largest = quint64(std::numeric_limits<qint64>::max());
        QTest::newRow("empty b") << "" << 0 << quint64(0);
        QTest::newRow("empty gb") << "" << 3 << quint64(0);
        QTest::newRow("zero mb") << "0" << 2 << quint64(0);
        QTest::newRow("32-bit largest b") << "4294967295" << 0 << quint64(4294967295u);
        QTest::newRow("above 32 bits b") << "5000000000" << 0 << quint64(5000000000ull);
        // 4294967295 GB is about 4.6e18 bytes, below the qint64 limit, so it is exact.
        QTest::newRow("32-bit largest gb") << "4294967295" << 3 << quint64(4294967295ull * 1073741824ull);
        // 9999999999 × 1073741824 is about 1.07e19, above 9.22e18, so the value stops at the
        // qint64 maximum.
        QTest::newRow("ten nines gb saturate") << "9999999999" << 3 << largest;
        QTest::newRow("ten nines mb") << "9999999999" << 2 << quint64(9999999999ull * 1048576ull);
        // The field takes at most ten digits: the eleventh is dropped, giving 1234567890 × 1024.
        QTest::newRow("eleven digits cut to ten") << "12345678901" << 1 << quint64(1234567890ull * 1024ull);
        // The letter is refused and the digits around it join: "12a3" reads as 123.
        QTest::newRow("letters refused") << "12a3" << 0 << quint64(123);
    }
    void spinValues()
    {
        QFETCH(QString, typed);
        QFETCH(int, unit);
        QFETCH(quint64, bytes);
        // Not shown: QTest delivers key events directly to the widget, so no window is needed
        // here.
        SpinComboBox spin;
        spin.unitBox()->setCurrentIndex(unit);
        QTest::keyClicks(spin.numberField(), typed);
        QCOMPARE(spin.value(), bytes);
        // An empty field is reported as empty even though it counts as value 0.
        QCOMPARE(spin.isEmpty(), typed.isEmpty());
    }

    void spinSignalsAndInertInput()
    {
        SpinComboBox spin;
        spin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spin));
        QSignalSpy spy(&spin, &SpinComboBox::spinBoxValueChanged);
        spin.numberField()->setFocus();
        QTest::keyClicks(spin.numberField(), QStringLiteral("12"));
        // Typing alone emits nothing; Return emits once, and each unit change emits once more.
        QCOMPARE(spy.count(), 0);
        QTest::keyClick(spin.numberField(), Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        spin.unitBox()->setCurrentIndex(1);
        QCOMPARE(spy.count(), 2);
        spin.unitBox()->setCurrentIndex(2);
        QCOMPARE(spy.count(), 3);
        const int cursor = spin.numberField()->cursorPosition();
        // None of the arrow keys moves the cursor or changes the text.
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(spin.numberField(), key);
        QCOMPARE(spin.numberField()->cursorPosition(), cursor);
        QWheelEvent wheel(QPointF(5, 5), spin.numberField()->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The filter must consume the wheel event; afterwards text, unit and signal count are as
        // they were.
        QVERIFY(static_cast<QObject&>(spin).eventFilter(spin.numberField(), &wheel));
        QCOMPARE(spin.numberField()->text(), QStringLiteral("12"));
        QCOMPARE(spin.unitBox()->currentIndex(), 2);
        QCOMPARE(spy.count(), 3);
        // clear empties the field and also puts the unit back to bytes.
        spin.clear();
        QCOMPARE(spin.unitBox()->currentIndex(), 0);
        QVERIFY(spin.isEmpty());
    }

    // Custom size pairs; the size filter set before stays when nothing is handed over.
    void customSizePairs_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<int>("minimumUnit");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<int>("maximumUnit");
        QTest::addColumn<int>("preset");
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");
        // preset 6 means the pair was handed on; low and high are stored in bytes, -1 meaning no
        // bound; 10 mb is 10485760.
        QTest::newRow("10 mb, empty") << "10" << 2 << "" << 0 << 6 << qint64(10485760) << qint64(-1);
        QTest::newRow("empty, 1 kb") << "" << 0 << "1" << 1 << 6 << qint64(-1) << qint64(1024);
        // A minimum above the maximum is swapped: 10 mb and 2 mb store 2097152 to 10485760.
        QTest::newRow("10 mb, 2 mb") << "10" << 2 << "2" << 2 << 6 << qint64(2097152) << qint64(10485760);
        // With both sides empty nothing is handed on, and the earlier preset 1 with its 512000
        // ceiling stays.
        QTest::newRow("empty, empty") << "" << 0 << "" << 0 << 1 << qint64(-1) << qint64(512000);
        QTest::newRow("0, empty") << "0" << 0 << "" << 0 << 6 << qint64(0) << qint64(-1);
        QTest::newRow("0, 0") << "0" << 0 << "0" << 0 << 6 << qint64(0) << qint64(0);
    }
    void customSizePairs()
    {
        QFETCH(QString, minimum);
        QFETCH(int, minimumUnit);
        QFETCH(QString, maximum);
        QFETCH(int, maximumUnit);
        QFETCH(int, preset);
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        // Sets preset 1 first, so an empty pair leaves something visible to compare against.
        filters()->setFileSizeFilter(1, -1, -1);
        FileSizeComboBox box;
        // Values go in before the popup opens; Return in the maximum field then hands the pair on.
        box.minimumBox()->numberField()->setText(minimum);
        box.minimumBox()->unitBox()->setCurrentIndex(minimumUnit);
        box.maximumBox()->numberField()->setText(maximum);
        box.maximumBox()->unitBox()->setCurrentIndex(maximumUnit);
        openPopup(box);
        clickRow(box, 6);
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        QTest::keyClick(box.maximumBox()->numberField(), Qt::Key_Return);
        // Waits until the pause has ended, so a pair that sends nothing is observed as zero
        // notices, not an early check.
        QTRY_VERIFY_WITH_TIMEOUT(!box.debounceTimer()->isActive(), kHangGuardMs);
        QCOMPARE(spy.count(), preset == 6 ? 1 : 0);
        QCOMPARE(stored().sizePreset, preset);
        QCOMPARE(stored().sizeMin, low);
        QCOMPARE(stored().sizeMax, high);
        box.popup()->hide();
    }

    // Presets at a fixed "now" (2021-03-28 12:00 local, a 23-hour day in Berlin).
    void datePresets_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        // In Berlin 2021-03-28 is the spring change: noon local is 10:00Z, and that day runs from
        // 23:00Z on the 27th to 21:59:59.999Z, 23 hours.
        const bool berlin = inBerlin();
        const qint64 now = berlin ? utcMs("2021-03-28T10:00:00.000Z") : utcMs("2021-03-28T12:00:00.000Z");
        constexpr qint64 day = 86400000;
        QTest::newRow("today") << 1 << (berlin ? utcMs("2021-03-27T23:00:00.000Z") : utcMs("2021-03-28T00:00:00.000Z"))
                               << (berlin ? utcMs("2021-03-28T21:59:59.999Z") : utcMs("2021-03-28T23:59:59.999Z"));
        QTest::newRow("yesterday") << 2
                                   << (berlin ? utcMs("2021-03-26T23:00:00.000Z") : utcMs("2021-03-27T00:00:00.000Z"))
                                   << (berlin ? utcMs("2021-03-27T22:59:59.999Z") : utcMs("2021-03-27T23:59:59.999Z"));
        // The periods count back whole 24-hour spans from now in milliseconds, not local days.
        QTest::newRow("last week") << 3 << now - 7 * day << now;
        QTest::newRow("last month") << 4 << now - 30 * day << now;
    }
    void datePresets()
    {
        QFETCH(int, row);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        // A fixed local noon; init restores the real clock before the next test.
        filters()->setClock([] { return QDateTime(QDate(2021, 3, 28), QTime(12, 0), Qt::LocalTime); });
        ModifiedDateComboBox box;
        openPopup(box);
        clickRow(box, row);
        QTRY_COMPARE_WITH_TIMEOUT(stored().datePreset, row, kHangGuardMs);
        QCOMPARE(stored().dateFrom, from);
        QCOMPARE(stored().dateTo, to);
        box.popup()->hide();
    }

    // Custom ranges: whole local days in either order, the last millisecond of
    // the later day included.
    void dateCustomRanges_data()
    {
        QTest::addColumn<QDate>("fromDay");
        QTest::addColumn<QDate>("toDay");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        const bool berlin = inBerlin();
        // In Berlin this day has 23 hours; any bound computed as midnight plus 24 hours would land
        // an hour late.
        const QDate short23(2021, 3, 28);
        QTest::newRow("one 23-hour day")
            << short23 << short23 << (berlin ? utcMs("2021-03-27T23:00:00.000Z") : utcMs("2021-03-28T00:00:00.000Z"))
            << (berlin ? utcMs("2021-03-28T21:59:59.999Z") : utcMs("2021-03-28T23:59:59.999Z"));
        // The days are given in reverse and must be swapped. In Berlin October 31 has 25 hours,
        // from 23:00Z on the 30th to 22:59:59.999Z on the 31st; the range starts at the 30th's
        // local midnight, 22:00Z on the 29th.
        QTest::newRow("from after to")
            << QDate(2021, 10, 31) << QDate(2021, 10, 30)
            << (berlin ? utcMs("2021-10-29T22:00:00.000Z") : utcMs("2021-10-30T00:00:00.000Z"))
            << (berlin ? utcMs("2021-10-31T22:59:59.999Z") : utcMs("2021-10-31T23:59:59.999Z"));
    }
    void dateCustomRanges()
    {
        QFETCH(QDate, fromDay);
        QFETCH(QDate, toDay);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        ModifiedDateComboBox box;
        // Dates are set before the popup opens; clicking row 5, Customize, hands the range on
        // after the pause.
        box.fromBox()->setDate(fromDay);
        box.toBox()->setDate(toDay);
        openPopup(box);
        clickRow(box, 5);
        QTRY_COMPARE_WITH_TIMEOUT(stored().datePreset, 5, kHangGuardMs);
        QCOMPARE(stored().dateFrom, from);
        QCOMPARE(stored().dateTo, to);
        QCOMPARE(plain(box.faceLabel()->text()), QStringLiteral("Date Modified: Customize"));
        const QDate last = qMax(fromDay, toDay);
        const QDate first = qMin(fromDay, toDay);
        // Checks the edges through passesFilter: half a second before midnight of the later day
        // passes, the first day's midnight passes, one millisecond earlier fails, and the next
        // midnight fails.
        QVERIFY(passes(QDateTime(last, QTime(23, 59, 59, 500), Qt::LocalTime).toMSecsSinceEpoch()));
        QVERIFY(passes(QDateTime(first, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch()));
        QVERIFY(!passes(QDateTime(first, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() - 1));
        QVERIFY(!passes(QDateTime(last.addDays(1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch()));
        box.popup()->hide();
    }

    // Today, the periods and Customize send the two boxes' dates; No Limit and
    // Yesterday send nothing.
    void dateAnalytics_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("sent");
        QTest::newRow("no limit") << 0 << false;
        QTest::newRow("today") << 1 << true;
        QTest::newRow("yesterday") << 2 << false;
        QTest::newRow("last week") << 3 << true;
        QTest::newRow("customize") << 5 << true;
    }
    void dateAnalytics()
    {
        QFETCH(int, row);
        QFETCH(bool, sent);
        // Drains requests left by earlier tests, so only this row's events are compared.
        takeFilterEvents();
        ModifiedDateComboBox box;
        box.fromBox()->setDate(QDate(2021, 3, 27));
        box.toBox()->setDate(QDate(2021, 3, 28));
        openPopup(box);
        QSignalSpy spy(filters(), &FileFilterManager::filterOptionsChanged);
        clickRow(box, row);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, kHangGuardMs);
        // Label1 carries the from box's date and Label2 the to box's, both written yyyy/MM/dd.
        const QStringList expected = sent ? QStringList{"FilterDateCustom|Label1|2021/03/27",
                                                        "FilterDateCustom|Label2|2021/03/28"}
                                          : QStringList{};
        QCOMPARE(takeFilterEvents(), expected);
        box.popup()->hide();
    }

    void customExtensionAnalyticsKeepTheTypedText()
    {
        takeFilterEvents();
        FileTypeComboBox box;
        openPopup(box);
        clickRow(box, 9);
        box.extensionField()->setFocus();
        // Typed with a leading space, a wildcard and upper case, to show that the event keeps the
        // raw text while the filter stores the cleaned list.
        QTest::keyClicks(box.extensionField(), QStringLiteral(" *.DOC; pptx"));
        QTest::keyClick(box.extensionField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(stored().extensions, (QStringList{"doc", "pptx"}), kHangGuardMs);
        // The label is the exact typed text and the value field is empty.
        QCOMPARE(takeFilterEvents(), QStringList{"FilterTypeCustom| *.DOC; pptx|"});
        box.popup()->hide();
    }

    void customRangeNeedsTwoDays()
    {
        using Range = QPair<qint64, qint64>;
        // An invalid date on either side gives (-1, -1) rather than a one-sided range.
        QCOMPARE(ModifiedDateComboBox::customRange(QDate(), QDate(2021, 3, 28)), Range(-1, -1));
        QCOMPARE(ModifiedDateComboBox::customRange(QDate(2021, 3, 28), QDate()), Range(-1, -1));
    }

    // A day picked in the calendar is written, closes it and restarts the pause once.
    void calendarClickPicksADay()
    {
        ModifiedDateComboBox box;
        // A start date is set, so the calendar must open on it.
        box.fromBox()->setDate(QDate(2021, 3, 1));
        openPopup(box);
        clickRow(box, 5);
        QTRY_COMPARE_WITH_TIMEOUT(stored().datePreset, 5, kHangGuardMs);
        XDateEdit& edit = *box.fromBox();
        QSignalSpy picked(&edit, &XDateEdit::dateSelected);
        // A press on the date field opens the calendar popup.
        QTest::mousePress(edit.dateField(), Qt::LeftButton);
        QVERIFY(edit.popup()->isVisible());
        QCOMPARE(edit.calendar()->selectedDate(), QDate(2021, 3, 1));
        auto* view = edit.calendar()->findChild<QTableView*>();
        QVERIFY(view);
        QModelIndex day15;
        // Row 0 is never matched; the outer loop stops once a row holding 15 has been found.
        for (int r = 0; r < view->model()->rowCount() && !day15.isValid(); ++r) {
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                const QModelIndex index = view->model()->index(r, c);
                if (r > 0 && index.data().toInt() == 15)
                    day15 = index;
            }
        }
        QVERIFY(day15.isValid());
        const QPoint at = view->visualRect(day15).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        // Press and release together select the day exactly once, close the calendar and write the
        // date as yyyy/MM/dd.
        QCOMPARE(picked.count(), 1);
        QVERIFY(!edit.popup()->isVisible());
        QCOMPARE(edit.dateField()->text(), QStringLiteral("2021/03/15"));
        // The new start reaches the criteria as local midnight of the 15th once the pause has run.
        QTRY_COMPARE_WITH_TIMEOUT(stored().dateFrom,
                                  QDateTime(QDate(2021, 3, 15), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch(),
                                  kHangGuardMs);
        box.popup()->hide();
    }
};

// Entry point: the settings below are fixed before any widget exists, so sizes and text widths
// compare against fixed numbers.
int main(int argc, char** argv)
{
    // As the program runs: "@2x" pictures load at their pixel size.
    qputenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING", "1");
    // The variable is set above this line because Qt reads it when the application object is
    // built.
    XApplication app(argc, argv);
    // Fixes logical DPI at 96, so pixel checks such as the 225 × 144 popup do not depend on the
    // screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // The program's interface font, which the face widths are designed for.
    QApplication::setFont(QFont(QString::fromLatin1(defaultFontRecord.family), defaultFontRecord.baseSize));
    // qExec runs the slots in order, with init before each one.
    FilterBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FilterBarTest.moc"
