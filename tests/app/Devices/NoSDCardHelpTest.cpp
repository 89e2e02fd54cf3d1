// The no-SD-card help: its tabs, its steps and where their links lead.
#include "NoSDCardDialog.h"
#include "NoSDCardSolutionProvider.h"
#include "NoSDCardSolutionProviderDelegate.h"
#include "NoSDCardTabBar.h"
#include "XLabel.h"
#include "UrlRecorder.h"
#include "XListView.h"
#include "HangGuard.h"

#include <QDesktopServices>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A point of the row over its first link, or (-1, -1).
QPoint anchorPoint(NoSDCardSolutionProvider* page, int row, QString* anchor = nullptr)
{
    // Builds the style option the list view would paint the row with, so anchorAt sees the same
    // layout as on screen.
    XListView* list = page->listView();
    const QModelIndex index = page->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.rect = list->visualRect(index);
    option.widget = list;
    // Coarse steps: a link is wider than 12 pixels and a line taller than 4.
    for (int y = option.rect.top(); y <= option.rect.bottom(); y += 4)
        for (int x = option.rect.left(); x <= option.rect.right(); x += 12) {
            // The first hit returns its point and, if asked, the link's target.
            const QString found = page->delegate()->anchorAt(option, index, QPoint(x, y));
            if (!found.isEmpty()) {
                if (anchor)
                    *anchor = found;
                return {x, y};
            }
        }
    // Callers test x >= 0 to tell a found link from none.
    return {-1, -1};
}

void mouse(QWidget* viewport, QEvent::Type type, const QPoint& at)
{
    // A move carries no button. A press carries the left button both as the button and as held. A
    // release carries the left button but none held, as in a real click.
    QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // The event is delivered synchronously, so its effect on the cursor or the opened URLs can be
    // checked right after.
    QApplication::sendEvent(viewport, &event);
}

}  // namespace

class NoSDCardHelpTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabsKeepExactlyOneChecked();
    void cursorShowsTheLinks();
    void contactUsOpensTheSupportPage_data();
    void contactUsOpensTheSupportPage();
    void diskManagementLinkStartsThePartitionTool();
    void lastStepHasNoSeparator();

private:
    // PATH as it was before each test. cleanup puts it back, since the disk-management test
    // replaces it.
    QByteArray path_;
};

void NoSDCardHelpTest::init()
{
    // The website variable is cleared so each test starts without one and sets its own.
    path_ = qgetenv("PATH");
    qunsetenv("OSTREL_WEBSITE");
}

void NoSDCardHelpTest::cleanup()
{
    qputenv("PATH", path_);
    qunsetenv("OSTREL_WEBSITE");
    // The URL handlers are removed so the recorder does not stay registered beyond its test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void NoSDCardHelpTest::tabsKeepExactlyOneChecked()
{
    NoSDCardDialog dialog;
    QSignalSpy changes(dialog.tabBar(), &NoSDCardTabBar::currentChanged);
    QCOMPARE(dialog.stack()->currentIndex(), 0);
    QVERIFY(dialog.tabBar()->button(0)->isChecked());
    // The sequence clicks each tab twice in a row. Each time exactly one button must be checked,
    // the stack must follow, and currentChanged must carry the tab's index.
    for (int tab : {1, 1, 0, 0, 1}) {
        dialog.tabBar()->button(tab)->click();
        QVERIFY(dialog.tabBar()->button(tab)->isChecked());
        QVERIFY(!dialog.tabBar()->button(1 - tab)->isChecked());
        QCOMPARE(dialog.stack()->currentIndex(), tab);
        QCOMPARE(changes.takeLast().at(0).toInt(), tab);  // also when already checked
    }
}

void NoSDCardHelpTest::cursorShowsTheLinks()
{
    // With a website set, row 0 of the status page holds a link to probe.
    qputenv("OSTREL_WEBSITE", "https://example.test");
    NoSDCardDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.tabBar()->button(1)->click();
    NoSDCardSolutionProvider* status = dialog.page(1);
    QWidget* viewport = status->listView()->viewport();
    // Moving onto the link sets the pointing hand. Moving to the centre of row 1, which has no
    // link here, restores the arrow.
    const QPoint link = anchorPoint(status, 0);
    QVERIFY(link.x() >= 0);
    mouse(viewport, QEvent::MouseMove, link);
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    mouse(viewport, QEvent::MouseMove, status->listView()->visualRect(status->model()->index(1, 0)).center());
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
}

void NoSDCardHelpTest::contactUsOpensTheSupportPage_data()
{
    QTest::addColumn<QByteArray>("website");
    QTest::addColumn<QString>("support");
    // The support page is the website plus "support/", with one slash even when the site ends in
    // one. No website, or a plain http one, gives no link.
    QTest::newRow("site") << QByteArray("https://example.test") << "https://example.test/support/";
    QTest::newRow("site with a final slash") << QByteArray("https://example.test/") << "https://example.test/support/";
    QTest::newRow("none: no link") << QByteArray() << QString();
    QTest::newRow("not secure: no link") << QByteArray("http://example.test") << QString();
}

void NoSDCardHelpTest::contactUsOpensTheSupportPage()
{
    QFETCH(QByteArray, website);
    QFETCH(QString, support);
    // An empty website leaves the variable unset, as init left it.
    if (!website.isEmpty())
        qputenv("OSTREL_WEBSITE", website);
    UrlRecorder urls;
    // Both schemes go to the recorder's open slot, so every URL the dialog opens lands in
    // urls.urls instead of a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
    NoSDCardDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.tabBar()->button(1)->click();
    NoSDCardSolutionProvider* status = dialog.page(1);
    const QString healthy = status->model()->index(0, 0).data(NoSDCardSolutionProviderDelegate::TextRole).toString();
    // The bottom label is hidden exactly when no support page is available.
    QCOMPARE(dialog.bottomLabel()->isHidden(), support.isEmpty());
    if (support.isEmpty()) {
        // Without a support page the text still says "contact us", but as plain text.
        // openSupportPage returns false and nothing is opened.
        QVERIFY2(!healthy.contains(QLatin1String("<a")), qPrintable(healthy));
        QVERIFY(healthy.contains(QLatin1String("contact us")));
        QVERIFY(!NoSDCardDialog::openSupportPage());
        QCOMPARE(urls.urls, QList<QUrl>());
        return;
    }
    QString anchor;
    const QPoint link = anchorPoint(status, 0, &anchor);
    QVERIFY(link.x() >= 0);
    QCOMPARE(anchor, support);  // not ".../support//"
    // A press and release over the link open it once.
    mouse(status->listView()->viewport(), QEvent::MouseButtonPress, link);
    mouse(status->listView()->viewport(), QEvent::MouseButtonRelease, link);
    // Emitting the bottom label's linkActivated opens the same support page again whatever text it
    // carries, hence two identical URLs.
    emit dialog.bottomLabel()->linkActivated(QStringLiteral("help/"));
    QCOMPARE(urls.urls, QList<QUrl>({QUrl(support), QUrl(support)}));
}

void NoSDCardHelpTest::diskManagementLinkStartsThePartitionTool()
{
    QTemporaryDir bin;
    // The fake tool writes its arguments into this marker file, so the file's appearance proves
    // the tool ran.
    const QString marker = bin.filePath(QStringLiteral("started"));
    QFile tool(bin.filePath(QStringLiteral("gnome-disks")));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\necho \"$@\" > '" + marker.toUtf8() + "'\n");
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Putting bin first on PATH makes the fake tool the one found.
    qputenv("PATH", bin.path().toUtf8() + ":" + path_);
    {
        NoSDCardDialog dialog;
        XLabel* header = dialog.page(1)->header();
        QVERIFY(header && header->text().contains(QLatin1String("<a ")));
        QVERIFY(header->text().contains(QLatin1String("Disk Management")));
        QVERIFY(!header->text().contains(QLatin1String("lsblk")));
        emit header->linkActivated(QStringLiteral("help/"));
        // The tool may start asynchronously, so the test waits up to the hang guard for the
        // marker.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), kHangGuardMs);
    }
    QTemporaryDir nothing;
    // A PATH holding only an empty directory finds no tool. The header then names a generic disk
    // tool and a bold lsblk, with no link.
    qputenv("PATH", nothing.path().toUtf8());
    NoSDCardDialog dialog;
    XLabel* header = dialog.page(1)->header();
    // Nothing to open: the help names what to use instead, not a tool that is not there.
    QVERIFY2(!header->text().contains(QLatin1String("<a")), qPrintable(header->text()));
    QVERIFY2(!header->text().contains(QLatin1String("Disk Management")), qPrintable(header->text()));
    QVERIFY(header->text().contains(QLatin1String("disk tool")));
    QVERIFY(header->text().contains(QLatin1String("<b>lsblk</b>")));
    // Only the status tab has a header.
    QVERIFY(!dialog.page(0)->header());  // the connection tab has none
}

void NoSDCardHelpTest::lastStepHasNoSeparator()
{
    NoSDCardDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (int tab : {0, 1}) {
        dialog.tabBar()->button(tab)->click();
        NoSDCardSolutionProvider* page = dialog.page(tab);
        // Each tab shows three steps; only the first two carry a separator and each has a picture.
        QCOMPARE(page->model()->rowCount(), 3);
        // The viewport is grabbed after the click, so the shot shows the page now on screen.
        const QImage shot = page->listView()->viewport()->grab().toImage();
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = page->model()->index(row, 0);
            QCOMPARE(index.data(NoSDCardSolutionProviderDelegate::SeparatorRole).toBool(), row < 2);
            QVERIFY(!index.data(NoSDCardSolutionProviderDelegate::PictureRole).value<QPixmap>().isNull());
            const QRect rect = page->listView()->visualRect(index);
            // Rows whose bottom edge falls outside the grabbed image are skipped.
            if (rect.bottom() >= shot.height())
                continue;  // below the fold
            // A pixel on the row's bottom line, 2 pixels in from the right edge, must be the
            // separator colour on rows 0 and 1 only.
            const QColor line = shot.pixelColor(rect.right() - 2, rect.bottom());
            QCOMPARE(line == QColor("#F1F5F9"), row < 2);
        }
    }
}

QTEST_MAIN(NoSDCardHelpTest)
#include "NoSDCardHelpTest.moc"
