// The application services with widgets: start-up set-up, fonts that follow
// the language, the dialog shade filter, the update check against a local
// server, every manifest picture and the folder picker, offscreen.
#include "AppEvent.h"
#include "AppManager.h"
#include "AppStyleSheet.h"
#include "LanguageSettings.h"
#include "LocalHttpServer.h"
#include "NameTable.h"
#include "WinFolderSelector.h"

#include <QScopeGuard>

#include "TestHome.h"
#include "HangGuard.h"
#include "MountSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QAbstractProxyModel>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <unistd.h>
#include <utime.h>

namespace {

// Collects the flags of each AppEvent delivered to this widget, in order of arrival, so a test can
// compare the whole sequence; every event, AppEvent or not, still goes on to QWidget::event.
class EventSink : public QWidget {
public:
    QList<int> flags;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == AppEvent::EventType)
            flags.append(static_cast<AppEvent*>(event)->flags());
        return QWidget::event(event);
    }
};

// A QDialog subclass with nothing but Q_OBJECT, so its meta-object carries its own class name;
// dialogsDimTheMainWindow shows and closes it among plain dialogs and expects its own share of the
// flag sequence.
class BusyIndicatorDialog : public QDialog {
    Q_OBJECT
};

}

class AppManagerTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Answers update requests with the status and body set per test, or not at all while silent,
    // and keeps the requests it received so a test can check the requested path.
    LocalHttpServer server_;
    // Filled by the handler registered once in initTestCase; each update test clears it before
    // starting a check.
    QList<QVariantMap> results_;

    // Starts one update check and waits up to the hang guard for the handler to fire. On a timeout
    // it returns a map without CheckResult, so updateCheck's contains check fails instead of
    // reading the missing value as 0.
    QVariantMap checkOnce()
    {
        results_.clear();
        AppManager::instance()->checkForUpdates();
        if (!QTest::qWaitFor([&] { return !results_.isEmpty(); }, kHangGuardMs))
            return {{"timedOut", true}};
        return results_.first();
    }

    // Returns the first visible top-level QFileDialog, or nullptr while none is open yet.
    QFileDialog* openFileDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Opens the picker at folder and hands the open dialog to look until look
    // says it saw what it waited for, or the hang guard passes; then cancels it.
    void lookAtPicker(const QString& folder, int flag, const std::function<bool(QFileDialog*)>& look)
    {
        // A shown owner gives the picker a visible parent window.
        QWidget owner;
        owner.show();
        QElapsedTimer waited;
        waited.start();
        // selectFolder returns only after its dialog closes, so this timer fires inside the
        // picker's own event loop. It rejects the dialog once look is satisfied or the hang guard
        // has passed.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QFileDialog* dialog = openFileDialog(); dialog && (look(dialog) || waited.elapsed() > kHangGuardMs)) {
                poll.stop();
                dialog->reject();
            }
        });
        poll.start(20);
        // Starts non-empty so the check below proves that cancelling clears the path.
        QString path = "stale";
        WinFolderSelector().selectFolder(path, flag, folder, &owner);
        // A still-active timer means no dialog was ever found and rejected, so selectFolder
        // returned without showing one.
        QVERIFY(!poll.isActive());
        QCOMPARE(path, QString());
    }

private slots:
    // The test home and LC_ALL are set before initApplication, so the log lands in the temporary
    // home and the start-up language is English. The result handler stays registered for every
    // later test.
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        useTestHome(home_.path());
        qputenv("LC_ALL", "en_US.UTF-8");
        AppManager::instance()->initApplication();
        AppManager::instance()->setUpdateResultHandler([this](const QVariantMap& map) { results_.append(map); });
    }

    void startUpSetUp()
    {
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("pelvane"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Ostrel Windows Data Recovery"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.3.0"));
        // The launcher entry installed as share/applications/ostrel-windows-data.desktop.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("ostrel-windows-data"));
        const auto manager = AppManager::instance();
        // Each call returns the same shared instance.
        QCOMPARE(manager.get(), AppManager::instance().get());
        QCOMPARE(manager->themeColor(AppManager::PrimaryText), QColor("#0F172A"));
        QCOMPARE(manager->themeColor(AppManager::SeparatorLine), QColor("#F1F5F9"));
        QCOMPARE(manager->fontFamily(), QStringLiteral("Carlito"));
        // With English the application font is 11 points; fontFollowsLanguage expects 9 after
        // switching to Korean.
        QCOMPARE(QApplication::font().pointSize(), 11);
        QCOMPARE(translatedNameForCode(14), QStringLiteral("Recycle Bin"));
        QFile log(home_.path() + "/data/pelvane/Ostrel Windows Data Recovery/log/AppLog.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("system language:"));
        QCOMPARE(qgetenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING"), QByteArray("1"));
        QCOMPARE(AppManager::imagePath("cbx0.png"), QStringLiteral(":/images/cbx0.png"));
        // Passing 1 as the second argument yields an empty path for this image, unlike the default
        // call above.
        QCOMPARE(AppManager::imagePath("cbx0.png", 1), QString());
        QVERIFY(AppStyleSheet::checkBoxStyle(1.5, 1.5).contains("width: 21px"));
    }

    // After a language change, widgets under the registered main window take the new family but
    // keep their own size and weight. A widget outside that window keeps its font entirely.
    void fontFollowsLanguage()
    {
        const auto manager = AppManager::instance();
        QWidget main;
        QLabel* label = new QLabel("x", &main);
        QFont big = label->font();
        big.setPointSize(20);
        big.setBold(true);
        label->setFont(big);
        QLabel outside("y");
        outside.setFont(QFont("DejaVu Sans", 13));
        // Slot 0 holds the main window here; it is cleared again at the end because main is
        // destroyed when the test returns.
        manager->registerWidget(0, &main);

        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageKorean));
        QCOMPARE(manager->fontFamily(), QStringLiteral("Noto Sans CJK KR"));
        QCOMPARE(QApplication::font().pointSize(), 9);
        QCOMPARE(label->font().family(), QStringLiteral("Noto Sans CJK KR"));
        QCOMPARE(label->font().pointSize(), 20);
        QVERIFY(label->font().bold());
        QCOMPARE(outside.font().family(), QStringLiteral("DejaVu Sans"));  // not below the main window

        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageGerman));
        QCOMPARE(manager->fontFamily(), QStringLiteral("Carlito"));
        QCOMPARE(translatedNameForCode(14), QStringLiteral("Papierkorb"));
        // German gets a website suffix; Italian, two lines on, gets none.
        QCOMPARE(AppManager::websiteLanguageSuffix(), QStringLiteral("?ref=product&lang=de"));
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageItalian));
        QCOMPARE(AppManager::websiteLanguageSuffix(), QString());
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish));
        QCOMPARE(translatedNameForCode(14), QStringLiteral("Recycle Bin"));
        manager->registerWidget(0, nullptr);
    }

    // The filter is parented to the application and never removed, so it stays installed for the
    // remaining tests. Each dialog's show, hide or close reaches the registered main window as
    // AppEvents, and the exact list, the busy dialog's entries included, is compared.
    void dialogsDimTheMainWindow()
    {
        QApplication::instance()->installEventFilter(new DialogEventFilter(QApplication::instance()));
        EventSink main;
        AppManager::instance()->registerWidget(0, &main);
        QDialog dialog;
        dialog.show();
        dialog.hide();
        BusyIndicatorDialog busy;
        busy.show();
        busy.close();
        QDialog closing;
        closing.show();
        closing.close();
        // QTRY waits because the events may reach the sink only after further event processing.
        QTRY_COMPARE_WITH_TIMEOUT(main.flags, QList<int>({1, 2, 1, 2, 2}), kHangGuardMs);
        AppManager::instance()->registerWidget(0, nullptr);
    }

    // The result column holds 1 for a newer version, 0 for same, older or absent, and -1 for a
    // failed check. "1.3" counts as equal to 1.3.0. "1.10.0" is newer because parts compare as
    // numbers, and 10 > 3. Surrounding blanks are ignored. A body without Version gives 0, but an
    // empty object gives -1.
    void updateCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        // The rest of each JSON object, closing brace included, appended after the Version field.
        const QByteArray fields = ", \"Size\": \"52 MB\", \"Release Date\": \"2026-11-02\", \"What's New\": \"x\","
                                  " \"Download URL\": \"http://127.0.0.1/x\", \"Md5sum\": \"00\"}";
        QTest::newRow("same") << 200 << QByteArray("{\"Version\": \"1.3.0\"") + fields << 0;
        QTest::newRow("patch") << 200 << QByteArray("{\"Version\": \"1.3.1\"") + fields << 1;
        QTest::newRow("short same") << 200 << QByteArray("{\"Version\": \"1.3\"") + fields << 0;
        QTest::newRow("numeric") << 200 << QByteArray("{\"Version\": \"1.10.0\"") + fields << 1;
        QTest::newRow("older") << 200 << QByteArray("{\"Version\": \"1.2.9\"") + fields << 0;
        QTest::newRow("blanks") << 200 << QByteArray("{\"Version\": \"  1.4.0 \"") + fields << 1;
        QTest::newRow("no version") << 200 << QByteArray("{\"Size\": \"1\"}") << 0;
        QTest::newRow("404") << 404 << QByteArray("{\"Version\": \"9.0.0\"}") << -1;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>Version 9</html>") << -1;
        QTest::newRow("array") << 200 << QByteArray("[{\"Version\": \"9.0.0\"}]") << -1;
        QTest::newRow("empty object") << 200 << QByteArray("{}") << -1;
        // 2 << 20 is 2,097,152 padding bytes, a reply the check must reject with -1 despite its
        // valid version.
        QTest::newRow("2 MiB") << 200
                               << QByteArray("{\"Version\": \"9.0.0\", \"pad\": \"") + QByteArray(2 << 20, 'x') + "\"}"
                               << -1;
    }

    void updateCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        server_.setResponse(status, body);
        // The variable points the check at the local server; it is unset right after so later
        // tests run with no endpoint.
        qputenv("OSTREL_UPDATE_URL", (server_.baseUrl() + "/ostrel-windows/update.json").toUtf8());
        const QVariantMap map = checkOnce();
        qunsetenv("OSTREL_UPDATE_URL");
        QCOMPARE(map.value("CheckResult").toInt(), result);
        // Needed because a missing CheckResult would read as 0 and pass the rows that expect 0.
        QCOMPARE(map.contains("CheckResult"), true);
        if (result != -1 && body.contains("Release Date"))
            QCOMPARE(map.value("Release Date").toString(), QStringLiteral("2026-11-02"));
        // A failed check reports CheckResult alone, with none of the manifest fields.
        if (result == -1)
            QCOMPARE(map.size(), 1);
        QCOMPARE(server_.requests.last().target, QByteArray("/ostrel-windows/update.json"));
    }

    void updateCheckSilentServer()
    {
        // A silent server accepts the request but never answers; the 500 ms transfer timeout makes
        // the check fail with -1 long before the hang guard.
        server_.setSilent(true);
        AppManager::instance()->setUpdateTransferTimeout(500);
        qputenv("OSTREL_UPDATE_URL", (server_.baseUrl() + "/u.json").toUtf8());
        const QVariantMap map = checkOnce();
        qunsetenv("OSTREL_UPDATE_URL");
        server_.setSilent(false);
        QCOMPARE(map.value("CheckResult").toInt(), -1);
    }

    // With no endpoint set, the -1 result is still delivered later through the event loop, never
    // inside checkForUpdates itself.
    void updateCheckWithoutEndpointAnswersQueued()
    {
        results_.clear();
        AppManager::instance()->checkForUpdates();
        QVERIFY(results_.isEmpty());  // a dialog opened right after the call still gets it
        QTRY_COMPARE_WITH_TIMEOUT(results_.size(), 1, kHangGuardMs);
        QCOMPARE(results_.first(), QVariantMap({{"CheckResult", -1}}));
    }

    // Each manifest line reads name|…|size, and blank or #-prefixed lines are skipped. For .ico
    // files the size is a comma list, so "16,32,48" must match 3 images. Every other file gives
    // WxH, so "24x24" must equal QSize(24, 24). GIFs must also hold several frames or support
    // animation.
    void everyManifestPictureLoads()
    {
        QFile manifest(VELMORA_SOURCE_DIR "/app/resources/images/manifest.txt");
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        int pictures = 0;
        while (!manifest.atEnd()) {
            const QString line = QString::fromUtf8(manifest.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QStringList fields = line.split('|');
            const QString name = fields.value(0).trimmed();
            const QString size = fields.value(2).trimmed();
            QImageReader reader(AppManager::imagePath(name));
            QVERIFY2(reader.canRead(), qPrintable(name));
            if (name.endsWith(".ico")) {
                QCOMPARE(reader.imageCount(), size.split(',').size());
            } else {
                const QStringList edges = size.split('x');
                QCOMPARE(reader.size(), QSize(edges.value(0).toInt(), edges.value(1).toInt()));
                QVERIFY2(!reader.read().isNull(), qPrintable(name));
                if (name.endsWith(".gif"))
                    QVERIFY(reader.imageCount() > 1 || reader.supportsAnimation());
            }
            ++pictures;
        }
        // The program's own 34 and those the pages add to the same manifest.
        QVERIFY2(pictures >= 34, qPrintable(QString::number(pictures)));
    }

    // Flag 1 selects the Qt dialog and 0 the platform one. The last row checks that choosing "/"
    // returns "/" instead of an empty or trimmed path.
    void folderPicker_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("root");
        QTest::newRow("Qt dialog, accept") << 1 << true << false;
        QTest::newRow("Qt dialog, cancel") << 1 << false << false;
        QTest::newRow("platform dialog, accept") << 0 << true << false;
        QTest::newRow("platform dialog, cancel") << 0 << false << false;
        QTest::newRow("root keeps its slash") << 1 << true << true;
    }

    void folderPicker()
    {
        QFETCH(int, flag);
        QFETCH(bool, accept);
        QFETCH(bool, root);
        QTemporaryDir dir;
        const QString target = root ? QStringLiteral("/") : dir.filePath("Chosen Folder");
        QVERIFY(QDir().mkpath(target));
        QWidget owner;
        owner.show();
        QList<int> states;
        // Fires while selectFolder is blocked in its dialog. It either moves the dialog to the
        // target and accepts it, or rejects it.
        QTimer::singleShot(300, [&] {
            QFileDialog* dialog = openFileDialog();
            if (!dialog)
                return;
            if (accept) {
                dialog->setDirectory(target);
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        QString path = "stale";
        WinFolderSelector selector;
        // The start folder carries a trailing slash. The callback records state changes: 0 first,
        // then exactly one of 2 (accepted) or 3 (cancelled) as the last state.
        selector.selectFolder(path, flag, dir.path() + "/", &owner, [&](int state) { states.append(state); });
        QVERIFY(!states.isEmpty());
        QCOMPARE(states.first(), 0);
        if (accept) {
            QCOMPARE(path, target);
            QCOMPARE(states.last(), 2);
        } else {
            QCOMPARE(path, QString());
            QCOMPARE(states.last(), 3);
        }
        QCOMPARE(states.count(2) + states.count(3), 1);
    }

    // Started through pkexec, the picker is Qt's own and read-only (root would
    // make, rename and delete folders as itself), lists only the folders the
    // user may open, and offers their places, not root's.
    void folderPickerForTheInvokingUserIsTheirs()
    {
        // Acting for another user needs an effective uid of 0.
        if (geteuid() != 0) {
            // CI runs as root: there a missing right is a failure, not a skip.
            if (TestMounts::noToolSkips())
                QFAIL("needs root to act for another user");
            QSKIP("needs root to act for another user");
        }
        QTemporaryDir dir;
        // rwx for the owner and r-x for everyone else, so uid 65534 can enter dir and "open".
        // "closed" gets owner-only bits below, so that user cannot enter it.
        const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), open));
        QVERIFY(QDir(dir.path()).mkdir("open") && QDir(dir.path()).mkdir("closed"));
        QVERIFY(QFile::setPermissions(dir.filePath("open"), open));
        QVERIFY(QFile::setPermissions(dir.filePath("closed"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // PKEXEC_UID names the invoking user. The scope guard unsets it even when a QVERIFY
        // returns early.
        qputenv("PKEXEC_UID", "65534");
        const auto unset = qScopeGuard([] { qunsetenv("PKEXEC_UID"); });
        // newFolder starts true, so a picker without a "newFolderButton" fails the check below as
        // well.
        bool readOnly = false, qtOwn = false, newFolder = true;
        QStringList listed;
        QList<QUrl> places;
        // Flag 0 asks for the platform dialog, yet the test expects Qt's own read-only dialog
        // here.
        lookAtPicker(dir.path(), 0, [&](QFileDialog* dialog) {
            readOnly = dialog->testOption(QFileDialog::ReadOnly);
            qtOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
            places = dialog->sidebarUrls();
            if (auto* button = dialog->findChild<QWidget*>(QStringLiteral("newFolderButton")))
                newFolder = button->isEnabled();
            // What the dialog shows of the folder: its file model's rows, through its proxy where it has one.
            const auto* files = dialog->findChild<QFileSystemModel*>();
            // The dialog's file model indexes source rows; when a proxy is set, the folder's index
            // is mapped through it and rows are read from the proxy, so hidden folders stay out.
            const QAbstractProxyModel* proxy = dialog->proxyModel();
            const QModelIndex source = files ? files->index(dir.path()) : QModelIndex();
            const QAbstractItemModel* shown = proxy ? static_cast<const QAbstractItemModel*>(proxy) : files;
            const QModelIndex parent = proxy ? proxy->mapFromSource(source) : source;
            listed.clear();
            for (int row = 0; shown && parent.isValid() && row < shown->rowCount(parent); ++row)
                listed << shown->index(row, 0, parent).data().toString();
            // The file model fills in asynchronously, so looking stops only once "open" has
            // appeared.
            return listed.contains("open");
        });
        QVERIFY(readOnly);
        QVERIFY(qtOwn);
        QVERIFY(!newFolder);
        QVERIFY2(listed.contains("open"), qPrintable(listed.join(',')));
        QVERIFY2(!listed.contains("closed"), qPrintable(listed.join(',')));
        // No sidebar place may lie under this process's home folder, which belongs to root here.
        for (const QUrl& place : places)
            QVERIFY2(!place.toLocalFile().startsWith(QDir::homePath()), qPrintable(place.toString()));
    }

    // The picker writes dates as the chosen language does, not as the system
    // (US) locale would, and each column holds its longest text once the folder is read.
    void folderPickerFollowsTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("locale");
        QTest::newRow("German") << int(LanguageSettings::LanguageGerman) << "de_DE";
        QTest::newRow("Japanese") << int(LanguageSettings::LanguageJapanese) << "ja_JP";
    }
    // utime pins the folder's access and modification times to a fixed moment. The date column
    // must then read exactly as that locale's short format renders it.
    void folderPickerFollowsTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, locale);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Urlaub"));
        const QDateTime when(QDate(2026, 12, 14), QTime(22, 13));
        const utimbuf times{time_t(when.toSecsSinceEpoch()), time_t(when.toSecsSinceEpoch())};
        QCOMPARE(::utime(QFile::encodeName(dir.filePath("Urlaub")).constData(), &times), 0);
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageType(language)));
        // Restores English however the test ends, since the language setting outlives this test.
        const auto english = qScopeGuard([] { LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish); });
        QString shownDate;
        QStringList unfit;
        lookAtPicker(dir.path(), 1, [&](QFileDialog* dialog) {
            auto* details = dialog->findChild<QTreeView*>();
            if (!details)
                return false;
            const QAbstractItemModel* shown = details->model();
            const QModelIndex root = details->rootIndex();
            for (int row = 0; row < shown->rowCount(root); ++row)
                if (shown->index(row, 0, root).data().toString() == QLatin1String("Urlaub"))
                    shownDate = shown->index(row, 3, root).data().toString();
            QHeaderView* header = details->header();
            unfit.clear();
            // Section 0, the name column, is skipped. The cast reaches QAbstractItemView's public
            // sizeHintForColumn, because QTreeView redeclares it as protected.
            for (int section = 1; section < header->count(); ++section)
                if (!header->isSectionHidden(section) &&
                    header->sectionSize(section) < static_cast<QAbstractItemView*>(details)->sizeHintForColumn(section))
                    unfit << QString::number(section);
            // Keeps looking until the folder's date is shown and every visible column is at least
            // as wide as its widest text.
            return !shownDate.isEmpty() && unfit.isEmpty();
        });
        QCOMPARE(shownDate, QLocale(locale).toString(when, QLocale::ShortFormat));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(',')));
    }

    // Without a start folder the picker opens in the home folder, not in the
    // working directory (often "/" for a program started from a menu).
    void folderPickerWithoutStartOpensHome()
    {
        // Moving the working directory to "/" makes it distinguishable from home; the guard moves
        // it back afterwards.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral("/")));
        auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
        QWidget owner;
        owner.show();
        QString opened;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QFileDialog* dialog = openFileDialog()) {
                poll.stop();
                opened = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        poll.start(10);
        QString path = "stale";
        // An empty start folder with the Qt dialog (flag 1); the timer above records where the
        // dialog opened, then rejects it.
        WinFolderSelector().selectFolder(path, 1, QString(), &owner);
        QCOMPARE(path, QString());
        QCOMPARE(QDir::cleanPath(opened), QDir::cleanPath(QDir::homePath()));
    }
};

// Generates main(), which constructs a QApplication for these widget tests. The .moc include below
// supplies the meta-objects of the Q_OBJECT classes declared in this .cpp.
QTEST_MAIN(AppManagerTest)
#include "AppManagerTest.moc"
