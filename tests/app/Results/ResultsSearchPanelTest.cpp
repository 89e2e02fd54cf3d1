// The breadcrumb (elision, clicks, cursor, tool tip) and the search panel above
// the results (Home and Return looks, back and crumb navigation written back
// through SearchDataPanelMgr, the filter button and its dot, the search box).
#include "AnalyticsLog.h"
#include "BreadcrumbView.h"
#include "FileFilterManager.h"
#include "GaService.h"
#include "ImageResources.h"
#include "SearchConfig.h"
#include "SearchDataPanel.h"
#include "SearchDataPanelMgr.h"
#include "SizeText.h"
#include "XImageBox.h"
#include "XLabel.h"
#include "XPushButton.h"
#include "XSearchBox.h"
#include "HangGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Builds a SearchConfig from a kind, its crumbs and its path text; every other field keeps its
// default, so a test that needs matchCount or totalBytes sets them on the result afterwards.
SearchConfig config(int kind, const QStringList& crumbs, const QString& text)
{
    SearchConfig c;
    c.kind = quint16(kind);
    c.pathParts = crumbs;
    c.text = text;
    return c;
}

// Hands the location to the SearchDataPanelMgr singleton wrapped in a QVariant, so every panel
// reacts to it; startsFromTheKeptLocation shows that a panel built later picks it up too.
void showLocation(const SearchConfig& c)
{
    SearchDataPanelMgr::instance()->setBreadcrumbPath(QVariant::fromValue(c));
}

// Rows of the item model alternate crumb and separator, so even rows are crumbs and odd rows are
// backslash separators; the centre of the row's visual rect is used as the click and hover point.
QPoint centreOfRow(BreadcrumbView& view, int row)
{
    return view.visualRect(view.itemModel()->index(row, 0)).center();
}

// Reads every model row, separators and the ellipsis included, so a comparison checks the rows
// actually laid out and not only the crumbs() list.
QStringList itemTexts(BreadcrumbView& view)
{
    QStringList texts;
    for (int row = 0; row < view.itemModel()->rowCount(); ++row)
        texts << view.itemModel()->item(row)->text();
    return texts;
}

} // namespace

// The AnalyticsLog member lives for the whole run, so homeDuringASearchClearsTheBox can read the
// events its clicks recorded.
class ResultsSearchPanelTest : public QObject {
    Q_OBJECT

    AnalyticsLog analytics_;

private slots:
    // Starting the analytics log can fail, so it is verified; the meta type is registered because
    // SearchConfig travels through QVariant in showLocation and in the manager's signals.
    void initTestCase()
    {
        QVERIFY(analytics_.start());
        initImageResources();
        SearchConfig::registerMetaType();
    }
    // Filters are reset after each test so that the file state filter turned on in
    // filterDotFollowsTheFilter does not leave the dot showing in a later test.
    void cleanup() { FileFilterManager::instance()->resetFilters(false); }

    // Shrinking a row of five crumbs walks through every elision step of the middle.
    void elisionSequence()
    {
        // Five crumbs are enough to pass through every collapse step before only the first crumb
        // and the ellipsis are left.
        const QStringList full{"Volume", "Users", "Pictures", "Holidays", "Beaches"};
        BreadcrumbView view;
        view.show();
        QList<QStringList> seen;
        // The width shrinks by 2 px at a time, and setPath is applied again at each width because
        // resizing alone never restores or recomputes the crumbs (see the end of this test).
        for (int width = 700; width >= 30; width -= 2) {
            view.resize(width, 32);
            view.setPath(full);
            // Only changes are recorded, so seen holds each distinct elision step once, in the
            // order it appeared.
            if (seen.isEmpty() || seen.last() != view.crumbs())
                seen << view.crumbs();
        }
        // The middle crumb becomes "...." first, then the crumbs beside the ellipsis go, the last
        // crumb goes only at the final step, and the first crumb is never dropped.
        const QList<QStringList> expected{full,
                                          {"Volume", "Users", "....", "Holidays", "Beaches"},
                                          {"Volume", "Users", "....", "Beaches"},
                                          {"Volume", "....", "Beaches"},
                                          {"Volume", "...."}};
        QCOMPARE(seen, expected);
        // At the narrowest width the model rows are first crumb, one separator (the literal "\\"
        // is a single backslash) and the ellipsis.
        QCOMPARE(itemTexts(view), (QStringList{"Volume", "\\", "...."}));
        // KindRole reads true on the ellipsis row, and clicksAndCursor shows that this row neither
        // clicks nor shows a hand cursor.
        QCOMPARE(view.itemModel()->item(2)->data(BreadcrumbView::KindRole).toBool(), true);

        // Widening lays out the elided list again; only a new path brings the crumbs back.
        view.resize(700, 32);
        // The elided list stays after widening; the full path comes back only when setPath runs at
        // the new width.
        QCOMPARE(view.crumbs(), (QStringList{"Volume", "...."}));
        view.setPath(full);
        QCOMPARE(view.crumbs(), full);
    }

    // Both rows are far wider than the 30 px view, yet one or two crumbs leave nothing in the
    // middle to collapse.
    void shortPathsAreNeverElided_data()
    {
        QTest::addColumn<QStringList>("crumbs");
        QTest::newRow("one") << QStringList{"A very long volume name that cannot fit"};
        QTest::newRow("two") << QStringList{"A very long volume name", "and a long folder name"};
    }

    void shortPathsAreNeverElided()
    {
        QFETCH(QStringList, crumbs);
        BreadcrumbView view;
        view.resize(30, 32);
        view.show();
        view.setPath(crumbs);
        QCOMPARE(view.crumbs(), crumbs);
        // One separator sits between each pair of crumbs, so one crumb gives one row and two
        // crumbs give three.
        QCOMPARE(view.itemModel()->rowCount(), crumbs.size() * 2 - 1);
    }

    void clicksAndCursor()
    {
        BreadcrumbView view;
        view.resize(600, 32);
        view.show();
        // Waiting for exposure makes visualRect and the synthetic clicks use the real laid-out
        // geometry.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setPath({"Data (sdb1)", "Users", "ann", "Docs"});
        QCOMPARE(itemTexts(view), (QStringList{"Data (sdb1)", "\\", "Users", "\\", "ann", "\\", "Docs"}));
        QSignalSpy clicked(&view, &BreadcrumbView::pathClicked);
        // Row 4 is "ann" (rows: Data (sdb1), \, Users, \, ann, \, Docs); the signal carries both
        // the row and the crumb text.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOfRow(view, 4));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first(), (QVariantList{4, QStringLiteral("ann")}));
        // A click on a separator row emits nothing, so the count stays at one.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOfRow(view, 3));  // a separator
        QCOMPARE(clicked.size(), 1);

        // Sends a move event with no button held straight to the viewport and returns the cursor
        // it leaves behind.
        const auto moveTo = [&](const QPoint& point) {
            QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &move);
            return view.viewport()->cursor().shape();
        };
        QCOMPARE(moveTo(centreOfRow(view, 2)), Qt::PointingHandCursor);
        QCOMPARE(moveTo(centreOfRow(view, 1)), Qt::ArrowCursor);
        QCOMPARE(moveTo(centreOfRow(view, 6)), Qt::PointingHandCursor);
        // At x = 590 in the 600 px view no crumb is under the pointer, so the cursor falls back to
        // the arrow.
        QCOMPARE(moveTo(QPoint(590, 16)), Qt::ArrowCursor);  // past the last crumb
        // A crumb is hovered first so that the Leave event has a hand cursor to reset.
        moveTo(centreOfRow(view, 0));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view.viewport(), &leave);
        QCOMPARE(view.viewport()->cursor().shape(), Qt::ArrowCursor);

        // At 160 px the five crumbs are elided; the ellipsis row is looked up rather than fixed,
        // because its position depends on how many crumbs fit.
        view.resize(160, 32);
        view.setPath({"Data (sdb1)", "Users", "ann", "Docs", "Old"});
        const int ellipsisRow = itemTexts(view).indexOf("....");
        // The first crumb is always kept, so the ellipsis can never be row 0.
        QVERIFY(ellipsisRow > 0);
        QCOMPARE(moveTo(centreOfRow(view, ellipsisRow)), Qt::ArrowCursor);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOfRow(view, ellipsisRow));
        // Clicking the ellipsis emits no pathClicked, so the count from the first click stays at
        // one.
        QCOMPARE(clicked.size(), 1);
    }

    void toolTipShowsMarkupLiterally()
    {
        BreadcrumbView view;
        view.resize(600, 32);
        view.setPath({"Data (sdb1)", "<b>x</b>", "a & b"});
        const QString tip = view.toolTip();
        // The tip is rich text, yet after it is parsed as HTML the markup and the ampersand in the
        // names come back as literal characters, joined by backslashes.
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument document;
        document.setHtml(tip);
        QCOMPARE(document.toPlainText(), QStringLiteral("Data (sdb1)\\<b>x</b>\\a & b"));
        // An empty path leaves both the tool tip and the model empty.
        view.setPath({});
        QVERIFY(view.toolTip().isEmpty());
        QCOMPARE(view.itemModel()->rowCount(), 0);
    }

    // Kind 1 with crumbs gives the Home look: white button with slate text, breadcrumb and
    // location icon shown, count label and search icon hidden.
    void homeAndReturnLooks()
    {
        SearchDataPanel panel;
        panel.resize(1100, 66);
        panel.show();
        showLocation(config(1, {"Data (sdb1)", "Users"}, "sdb1/Users"));
        QCOMPARE(panel.homeButton()->text(), QStringLiteral("Home"));
        QCOMPARE(panel.homeButton()->backgroundColors().first(), QColor("#FFFFFF"));
        QCOMPARE(panel.homeButton()->textColors().first(), QColor("#64748B"));
        QVERIFY(panel.breadcrumb()->isVisible() && panel.locationIcon()->isVisible());
        QVERIFY(panel.countLabel()->isHidden() && panel.searchIcon()->isHidden());

        // Kind 4 with no crumbs is the result list: the button turns into Return with four blue
        // and grey background colours, and the count label replaces the breadcrumb.
        SearchConfig search = config(4, {}, QString());
        search.matchCount = 1234;
        search.totalBytes = 1536;
        showLocation(search);
        QCOMPARE(panel.homeButton()->text(), QStringLiteral("Return"));
        QCOMPARE(panel.homeButton()->backgroundColors(),
                 (QVector<QColor>{QColor("#2563EB"), QColor("#0349E3"), QColor("#0349E3"), QColor("#D7D7D7")}));
        QVERIFY(panel.countLabel()->isVisible() && panel.searchIcon()->isVisible());
        QVERIFY(panel.breadcrumb()->isHidden() && panel.locationIcon()->isHidden());
        // 1234 matches are shown with a thousands separator as "1,234", and the 1536 bytes are
        // formatted by formatFileSize with the same arguments the panel uses.
        QCOMPARE(panel.countLabel()->text(),
                 QStringLiteral("1,234 (%1) items are found.").arg(formatFileSize(1536, 2, false)));

        // A search config with crumbs (a folder inside the results) keeps the Return look with the breadcrumb.
        showLocation(config(4, {"Data (sdb1)"}, "sdb1"));
        // The look follows the kind and the crumb count together: kind 4 with a crumb keeps Return
        // but shows the breadcrumb again.
        QCOMPARE(panel.homeButton()->text(), QStringLiteral("Return"));
        QVERIFY(panel.breadcrumb()->isVisible() && panel.countLabel()->isHidden());
    }

    void startsFromTheKeptLocation()
    {
        // The location is set before the panel exists; the constructor reads it from the manager,
        // so button, back state and crumbs already match.
        showLocation(config(4, {"Data (sdb1)"}, "sdb1"));
        SearchDataPanel panel;
        QCOMPARE(panel.homeButton()->text(), QStringLiteral("Return"));
        QVERIFY(panel.backButton()->isEnabled());
        QCOMPARE(panel.breadcrumb()->crumbs(), QStringList{"Data (sdb1)"});
    }

    void backButtonEnabling_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("crumbs");
        QTest::addColumn<bool>("enabled");
        // Kinds 1 and 2 need at least two crumbs before back is enabled, because going back never
        // leaves the first crumb; kind 4 needs just one, since back from it returns to the list.
        QTest::newRow("home, no crumb") << 1 << 0 << false;
        QTest::newRow("home, one crumb") << 1 << 1 << false;
        QTest::newRow("home, two crumbs") << 1 << 2 << true;
        QTest::newRow("types, two crumbs") << 2 << 2 << true;
        QTest::newRow("return, no crumb") << 4 << 0 << false;
        QTest::newRow("return, one crumb") << 4 << 1 << true;
    }

    void backButtonEnabling()
    {
        QFETCH(int, kind);
        QFETCH(int, crumbs);
        QFETCH(bool, enabled);
        SearchDataPanel panel;
        QStringList parts;
        for (int i = 0; i < crumbs; ++i)
            parts << QStringLiteral("c%1").arg(i);
        // The path text is the crumbs joined with '/', e.g. "c0/c1" for two crumbs.
        showLocation(config(kind, parts, parts.join('/')));
        QCOMPARE(panel.backButton()->isEnabled(), enabled);
    }

    void crumbClickTrimsTheLocation_data()
    {
        QTest::addColumn<QStringList>("crumbs");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("expectedCrumbs");
        QTest::addColumn<QString>("expectedPath");
        const QStringList four{"Data (sdb1)", "Users", "ann", "Docs"};
        // Row 0 keeps only the first crumb, and the path keeps only its first component.
        QTest::newRow("first of four") << four << "sdb1/Users/ann/Docs" << 0 << "Data (sdb1)"
                                       << QStringList{"Data (sdb1)"} << "sdb1";
        QTest::newRow("third of four") << four << "sdb1/Users/ann/Docs" << 4 << "ann"
                                       << QStringList{"Data (sdb1)", "Users", "ann"} << "sdb1/Users/ann";
        // A path with leading, trailing and doubled slashes comes back without empty components,
        // so clicking the last crumb still gives a normalised "sdb1/Users/ann/Docs".
        QTest::newRow("last of four") << four << "/sdb1//Users/ann/Docs/" << 6 << "Docs" << four
                                      << "sdb1/Users/ann/Docs";
        // Shown as Data, x, ...., x, c: the second "x" sits at row 6 (index 3), found at index 4.
        const QStringList repeated{"Data (sdb1)", "x", "b", "y", "x", "c"};
        QTest::newRow("repeated crumb after the ellipsis")
            << repeated << "sdb1/x/b/y/x/c" << 6 << "x" << QStringList(repeated.mid(0, 5)) << "sdb1/x/b/y/x";
        // Row 2 is the first "x", at index 1, so the crumbs and the path are cut after it.
        QTest::newRow("repeated crumb before the ellipsis")
            << repeated << "sdb1/x/b/y/x/c" << 2 << "x" << QStringList(repeated.mid(0, 2)) << "sdb1/x";
        // Row 2 shows "Users", but the clicked text "gone" does not match it, so the location is
        // handed back unchanged instead of being trimmed.
        QTest::newRow("no match") << four << "sdb1/Users/ann/Docs" << 2 << "gone" << four << "sdb1/Users/ann/Docs";
    }

    void crumbClickTrimsTheLocation()
    {
        QFETCH(QStringList, crumbs);
        QFETCH(QString, path);
        QFETCH(int, row);
        QFETCH(QString, node);
        QFETCH(QStringList, expectedCrumbs);
        QFETCH(QString, expectedPath);
        SearchDataPanel panel;
        showLocation(config(1, crumbs, path));
        QSignalSpy changed(SearchDataPanelMgr::instance(), &SearchDataPanelMgr::fileSystemTreePathChanged);
        // The view's signal is emitted directly, so the test checks how SearchDataPanel trims the
        // location and does not depend on click geometry.
        emit panel.breadcrumb()->pathClicked(row, node);
        QCOMPARE(changed.size(), 1);
        // The spy stores the signal's QVariant argument inside another QVariant, so it is
        // unwrapped once before SearchConfig decodes it.
        const SearchConfig result = SearchConfig::fromVariant(changed.first().first().value<QVariant>());
        QCOMPARE(result.pathParts, expectedCrumbs);
        QCOMPARE(result.text, expectedPath);
        // Trimming keeps the kind the location had.
        QCOMPARE(result.kind, quint16(1));
    }

    void backDropsOneCrumbAndOneComponent()
    {
        SearchDataPanel panel;
        showLocation(config(1, {"Data (sdb1)", "Users", "ann"}, "sdb1/Users/ann"));
        QSignalSpy changed(SearchDataPanelMgr::instance(), &SearchDataPanelMgr::fileSystemTreePathChanged);
        // Back drops exactly one crumb and one path component: three crumbs become two, and
        // "sdb1/Users/ann" becomes "sdb1/Users".
        panel.backButton()->click();
        QCOMPARE(changed.size(), 1);
        SearchConfig result = SearchConfig::fromVariant(changed.first().first().value<QVariant>());
        QCOMPARE(result.pathParts, (QStringList{"Data (sdb1)", "Users"}));
        QCOMPARE(result.text, QStringLiteral("sdb1/Users"));

        showLocation(config(4, {}, QString()));
        // With no crumbs there is nothing to drop, so the signal still fires, once more, with an
        // empty location.
        emit panel.backButton()->clicked();  // disabled in the UI; still hands the location back unchanged
        QCOMPARE(changed.size(), 2);
        result = SearchConfig::fromVariant(changed.last().first().value<QVariant>());
        QVERIFY(result.pathParts.isEmpty() && result.text.isEmpty());
    }

    void filterDotFollowsTheFilter()
    {
        SearchDataPanel panel;
        panel.resize(1100, 66);
        panel.show();
        // Exposure is awaited so that mapTo below gives the button's real position inside the
        // panel.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.filterDot()->isHidden());
        FileFilterManager::instance()->setFileStateFilter(true);
        QVERIFY(panel.filterDot()->isVisible());
        QCOMPARE(panel.filterButton()->textColors().first(), QColor("#2563EB"));
        QCOMPARE(panel.filterButton()->backgroundColors().first(), QColor("#EBF5FF"));
        const QRect button(panel.filterButton()->mapTo(&panel, QPoint(0, 0)), panel.filterButton()->size());
        // The dot sits 7 px left of the button's right edge and 3 px above its top, in panel
        // coordinates.
        QCOMPARE(panel.filterDot()->pos(), QPoint(button.right() - 7, button.top() - 3));
        // Switching the only active filter off hides the dot and brings back the plain white and
        // slate colours.
        FileFilterManager::instance()->setFileStateFilter(false);  // nothing active any more
        QVERIFY(panel.filterDot()->isHidden());
        QCOMPARE(panel.filterButton()->textColors().first(), QColor("#64748B"));
        QCOMPARE(panel.filterButton()->backgroundColors().first(), QColor("#FFFFFF"));
    }

    void filterButtonUnfoldsTheBar()
    {
        SearchDataPanel panel;
        auto* bar = new QWidget;
        bar->setFixedHeight(54);
        panel.setFilterBar(bar);
        panel.resize(1100, 66);
        panel.show();
        // The bar starts folded even after the panel is shown.
        QVERIFY(bar->isHidden());
        QSignalSpy toggled(&panel, &SearchDataPanel::filterToggled);
        panel.filterButton()->click();
        // Unfolding adds the bar's 54 px to the panel's 66 px, giving a minimum height of 120.
        QCOMPARE(panel.minimumHeight(), 120);
        QVERIFY(bar->isVisible());
        // The minimum rises at once, but the panel's real height follows through layout, so it is
        // polled.
        QTRY_VERIFY_WITH_TIMEOUT(panel.height() >= 120, kHangGuardMs);
        panel.filterButton()->click();
        // Folding pins both the minimum and the maximum back to 66 px.
        QCOMPARE(panel.minimumHeight(), 66);
        QCOMPARE(panel.maximumHeight(), 66);
        QVERIFY(bar->isHidden());
        QCOMPARE(toggled.size(), 2);
    }

    void breadcrumbGetsAShareOfTheWidth()
    {
        QWidget holder;  // a child is not held to its layout's minimum width
        holder.resize(1200, 66);
        auto* panel = new SearchDataPanel(&holder);
        showLocation(config(1, {"Data (sdb1)", "Users"}, "sdb1/Users"));
        holder.show();
        panel->resize(460, 66);
        QCOMPARE(panel->width(), 460);
        // The breadcrumb's minimum is the panel width divided by 2.3: int(460 / 2.3) = 200.
        QCOMPARE(panel->breadcrumb()->minimumWidth(), 200);
    }

    // The breadcrumb's share of a wide panel must not hold the window at that width.
    void panelShrinksBackAfterAWideWindow()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new SearchDataPanel(&window);
        layout->addWidget(panel);
        showLocation(config(1, {"Data (sdb1)", "Users"}, "sdb1/Users"));
        window.resize(1920, 66);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The share is recomputed from the window width: int(1920 / 2.3) = 834.
        QTRY_COMPARE_WITH_TIMEOUT(panel->breadcrumb()->minimumWidth(), int(1920 / 2.3), kHangGuardMs);
        window.resize(1100, 66);
        QTRY_COMPARE_WITH_TIMEOUT(panel->width(), 1100, kHangGuardMs);
        // The share follows the smaller width (int(1100 / 2.3) = 478) instead of holding the
        // window at 834 px.
        QCOMPARE(panel->breadcrumb()->minimumWidth(), int(1100 / 2.3));
    }

    // A path set before the panel was first shown (its row not laid out yet) shows whole once it is.
    void pathSetBeforeTheFirstShowIsWhole()
    {
        QWidget holder;
        holder.resize(1600, 66);
        auto* panel = new SearchDataPanel(&holder);
        panel->resize(1600, 66);
        const QStringList crumbs{"Data (sdb1)", "Users", "ann", "Pictures", "Holidays in the mountains 2023"};
        showLocation(config(1, crumbs, "sdb1/Users/ann/Pictures/Holidays in the mountains 2023"));
        // Set while the panel is still hidden, the five crumbs are laid out at a width too small
        // for them and come out elided.
        QVERIFY(panel->breadcrumb()->crumbs().contains("...."));  // laid out at the unshown width
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        // After the first show the row is laid out again at 1600 px, and the crumbs become whole
        // without another setPath.
        QTRY_COMPARE_WITH_TIMEOUT(panel->breadcrumb()->crumbs(), crumbs, kHangGuardMs);
    }

    void homeDuringASearchClearsTheBox()
    {
        SearchDataPanel panel;
        QSignalSpy home(&panel, &SearchDataPanel::homeButtonClicked);
        QSignalSpy searched(SearchDataPanelMgr::instance(), &SearchDataPanelMgr::searchDataChanged);
        // Kind 4 is a search, so Home here means leaving the results rather than going to the home
        // location.
        showLocation(config(4, {}, QString()));
        panel.searchBox()->lineEdit()->setText("holiday");
        // During a search, Home clears the box and emits searchDataChanged with empty text instead
        // of homeButtonClicked.
        panel.homeButton()->click();
        QVERIFY(panel.searchBox()->lineEdit()->text().isEmpty());
        QCOMPARE(searched.size(), 1);
        QCOMPARE(searched.first().first().toString(), QString());
        QCOMPARE(home.size(), 0);
        // The analytics event is recorded asynchronously, so it is polled until "SearchBackHome/"
        // appears.
        QTRY_COMPARE_WITH_TIMEOUT(analytics_.events("SearchFilter"), QStringList{"SearchBackHome/"}, kHangGuardMs);

        showLocation(config(1, {"Data (sdb1)"}, "sdb1"));
        // At a kind 1 location the same button emits homeButtonClicked and leaves the search
        // untouched.
        panel.homeButton()->click();
        QCOMPARE(home.size(), 1);
        QCOMPARE(searched.size(), 1);
        // Whatever the click posted to this thread has run, and all it sent has arrived.
        QCoreApplication::sendPostedEvents();
        waitForGaEvents(kHangGuardMs);
        // Once posted work and analytics delivery have been flushed, the list still holds one
        // event, so this second Home click logged nothing under SearchFilter.
        QCOMPARE(analytics_.events("SearchFilter"), QStringList{"SearchBackHome/"});

        panel.searchBox()->lineEdit()->setText("x");
        panel.clearSearchText();  // silent by default
        QVERIFY(panel.searchBox()->lineEdit()->text().isEmpty());
        QCOMPARE(searched.size(), 1);
    }

    // Separators and the ellipsis are measured in "Calibri" (Carlito here), crumbs in the view's font.
    void crumbSizes()
    {
        BreadcrumbView view;
        view.resize(600, 32);
        view.setPath({"Data", "Users"});
        QCOMPARE(QFontInfo(BreadcrumbDelegate::separatorFont()).family(), QStringLiteral("Carlito"));
        QStyleOptionViewItem option;
        option.font = view.font();
        BreadcrumbDelegate delegate;
        // Row 1 is the separator: width is 4 px plus the advance of a backslash in the separator
        // font, and height is fixed at 32.
        const QSize separator = delegate.sizeHint(option, view.itemModel()->index(1, 0));
        QCOMPARE(separator, QSize(4 + QFontMetrics(BreadcrumbDelegate::separatorFont()).horizontalAdvance("\\"), 32));
        const QSize crumb = delegate.sizeHint(option, view.itemModel()->index(2, 0));
        // Row 2 is "Users": its width is 4 px plus the text's advance in crumbFont derived from
        // the view's font.
        QCOMPARE(crumb.width(), 4 + QFontMetrics(BreadcrumbDelegate::crumbFont(view.font())).horizontalAdvance("Users"));
    }

    void languageChangeRetranslates()
    {
        SearchDataPanel panel;
        showLocation(config(4, {}, QString()));
        // The texts are overwritten so the test can see the LanguageChange handler set them again.
        panel.homeButton()->setText("x");
        panel.filterButton()->setText("y");
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&panel, &change);
        QCOMPARE(panel.homeButton()->text(), QStringLiteral("Return"));
        QCOMPARE(panel.filterButton()->text(), QStringLiteral("Filter"));
        QCOMPARE(panel.searchBox()->lineEdit()->placeholderText(), QStringLiteral("Search"));
    }

    void viewSwitch()
    {
        SearchDataPanel panel;
        QSignalSpy preview(SearchDataPanelMgr::instance(), &SearchDataPanelMgr::currentPreviewTypeChanged);
        // Thumbnail maps to preview type 1 and list to 0, and each switch emits one change signal,
        // two in all.
        panel.thumbnailButton()->click();
        QCOMPARE(SearchDataPanelMgr::instance()->currentPreviewType(), 1);
        panel.listButton()->click();
        QCOMPARE(SearchDataPanelMgr::instance()->currentPreviewType(), 0);
        QCOMPARE(preview.size(), 2);
    }
};

// QTEST_MAIN builds the application object and runs the private slots; the .moc include supplies
// the meta-object code for the class defined in this .cpp.
QTEST_MAIN(ResultsSearchPanelTest)
#include "ResultsSearchPanelTest.moc"
