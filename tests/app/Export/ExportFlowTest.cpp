// The export flow from the recover button and the preview's recover request
// to the hand-over: the folder picker (Qt's dialog, answered from timers), the
// write probe, the read-only and free-space prompts, the pause, the export
// folder's name, and the shade and busy indicator after every way out.
#include "ExportTestSupport.h"
#include "MountSupport.h"

#include "CuteSettings.h"
#include "DataRecoveryDialog.h"
#include "DocumentInfo.h"
#include "ImageResources.h"
#include "ResultsExportFlow.h"
#include "HangGuard.h"

#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>

using namespace ExportTest;
using namespace TestMounts;

namespace {

// Answers folder pickers in order: a path chooses it, an empty text cancels.
class PickerScript {
public:
    PickerScript(QStringList answers, AppEventWindow* window) : answers_(std::move(answers)), window_(window)
    {
        // Polls every 20 ms. The timer fires inside the nested event loop of a modal picker, so
        // pickers opened while the flow call is still running get answered.
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    // Counts each distinct picker shown, not each poll that finds one.
    int opened = 0;
    // Whether the busy indicator was still up when a picker was on screen.
    bool busyWhilePicking = false;

private:
    // Looks for a visible QFileDialog among the top-level widgets and answers it once.
    // waitingForClose_ stays set until a poll finds no picker, so a picker that is still visible
    // on the next tick after being answered is neither answered again nor counted twice.
    void poll()
    {
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QFileDialog*>(widget); d && d->isVisible())
                dialog = d;
        }
        if (!dialog) {
            waitingForClose_ = false;
            return;
        }
        if (waitingForClose_)
            return;
        waitingForClose_ = true;
        ++opened;
        // Sticky across pickers: once any picker was seen while the busy indicator was up, the
        // flag stays true.
        busyWhilePicking = busyWhilePicking || window_->busyShown;
        // When the answers run out, further pickers are cancelled rather than left open until the
        // hang guard fires.
        const QString answer = answers_.isEmpty() ? QString() : answers_.takeFirst();
        if (answer.isEmpty()) {
            dialog->reject();
        } else {
            // The directory is set before accepting, so the accepted picker reports this path as
            // its choice.
            dialog->setDirectory(answer);
            static_cast<QDialog*>(dialog)->accept();
        }
    }

    QStringList answers_;
    AppEventWindow* window_;
    QTimer timer_;
    bool waitingForClose_ = false;
};

// Records what the flow asked of its hooks; init() replaces it before each test.
struct Calls {
    QStringList exported;  // "folder|onlySearch" or "folder|one"
    int pauses = 0;
    // The view mode passed to each "check all" request, in call order.
    QList<int> checkAll;
    // The search flag of each checkedTotals call, in call order.
    QList<bool> totalsAsked;
};

QStringList entriesOf(const QString& folder)
{
    // Hidden entries are listed and sorted by name, so a leftover dot-file counts as an entry and
    // comparisons do not depend on listing order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}

class ExportFlowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initImageResources();
    }

    void init()
    {
        // QtTest runs every test function on one fixture object, so any state a test changes must
        // be reset here. Clearing free_ keeps whatever freeBytes quietHooks() supplies.
        calls_ = Calls();
        bytes_ = 1000;
        count_ = 3;
        mode_ = 1;
        searchShown_ = false;
        scanState_ = 0;
        free_ = {};
    }

    void cleanup()
    {
        // Every way out of the flow leaves the main window undimmed and idle.
        QTRY_VERIFY_WITH_TIMEOUT(!window_.busyShown, kHangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(!window_.shadeShown, kHangGuardMs);
    }

    void exportFolderName()
    {
        // A trailing slash on the parent is not doubled: "/a/b/" and "/" each gain exactly one
        // separator before the fixed prefix. The date becomes six digits, then an underscore, then
        // six digits for the time.
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
        QCOMPARE(ResultsExportFlow::exportFolderFor(QStringLiteral("/a/b/"), when), QStringLiteral("/a/b/Ostrel_260102_030405"));
        QCOMPARE(ResultsExportFlow::exportFolderFor(QStringLiteral("/"), when), QStringLiteral("/Ostrel_260102_030405"));
    }

    void cancelledPicker()
    {
        QWidget page(&window_);
        // Cancelling the first picker must end the flow with no pause, no export and no recovery
        // dialog, and the busy indicator must not be up while the picker is shown.
        ResultsExportFlow flow(&page, hooks());
        RecordedEvents events;
        PickerScript picker({QString()}, &window_);
        flow.exportCheckedDocuments();
        QCOMPARE(picker.opened, 1);
        QVERIFY(!picker.busyWhilePicking);
        QVERIFY(calls_.exported.isEmpty());
        QCOMPARE(calls_.pauses, 0);
        QVERIFY(!flow.recoveryDialog());
        QCOMPARE(events.take(), (QStringList{"DiskRecovery/Recover", "DiskRecovery/SelectPath"}));
    }

    void existingProbeNameSurvives()
    {
        QTemporaryDir folder;
        // A user's file that already carries the probe's name: 20 bytes repeated 300 times gives
        // 6000 bytes, which must survive byte for byte.
        const QByteArray mine = QByteArray("the user's own file\n").repeated(300);
        QFile file(folder.filePath(QStringLiteral("write_test.tmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(mine);
        file.close();

        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks());
        RecordedEvents events;
        PickerScript picker({folder.path()}, &window_);
        flow.exportCheckedDocuments();

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), mine);
        // The export hook only records its call and creates nothing. The user's file must
        // therefore be the folder's only entry, which shows that the probe left nothing behind.
        QCOMPARE(entriesOf(folder.path()), QStringList{"write_test.tmp"});
        QCOMPARE(calls_.exported.size(), 1);
        // The target is the text before '|'. The regex requires it to sit directly inside the
        // chosen folder, with two six-digit groups and search false.
        const QString target = calls_.exported.first().section(QLatin1Char('|'), 0, 0);
        QVERIFY2(QRegularExpression(QRegularExpression::escape(folder.path()) + "/Ostrel_\\d{6}_\\d{6}\\|false$")
                     .match(calls_.exported.first()).hasMatch(), qPrintable(calls_.exported.first()));
        // The chosen export folder is remembered in the in-memory settings scope under this key.
        QCOMPARE(CuteSettings::instance().value("exportExistingDirectory", QVariant(), CuteSettings::Memory).toString(), target);
        QCOMPARE(calls_.pauses, 1);  // the scan was running
        QVERIFY(flow.recoveryDialog() && flow.recoveryDialog()->isVisible());
        // The 1000 bytes set by init() are shown grouped as "1,000 B".
        QCOMPARE(events.take(), (QStringList{"DiskRecovery/Recover", "DiskRecovery/SelectPath", "DiskRecovery/ExportStart",
                                             "ScanInformation/EnoughSpace/Label1/Enough",
                                             "ScanInformation/EnoughSpace/Label2/1,000 B"}));
        // Completing the recovery closes its dialog. QTRY is used because the close may be
        // deferred to the event loop.
        flow.onRecoveryCompleted(99, QString(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!flow.recoveryDialog(), kHangGuardMs);
    }

    void freeEqualToNeededPasses()
    {
        QTemporaryDir folder;
        // The lambda reads bytes_ when it is called, so setting bytes_ on the next line still
        // makes free space exactly equal to the bytes needed.
        free_ = [this](const QString&) { return quint64(bytes_); };
        bytes_ = 123456789;
        scanState_ = 4;  // the scan had ended: nothing to pause
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks());
        PickerScript picker({folder.path()}, &window_);
        // Clicks button 2 on any message box that appears. done() staying false proves no prompt
        // was raised when free space equals what is needed.
        ModalAnswerer<XMessageBox> noPrompt([](XMessageBox* box) { clickButton(box, 2); });
        flow.exportCheckedDocuments();
        QVERIFY(!noPrompt.done());
        QCOMPARE(calls_.exported.size(), 1);
        QCOMPARE(calls_.pauses, 0);
        flow.onRecoveryCompleted(99, QString(), 0);
    }

    void readOnlyFolderAsksAndReopens()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("ro"));
        Mount mount;
        // Root ignores permission bits, so only a read-only mount refuses root. Other users are
        // refused through r-x modes on a plain folder.
        if (isRoot()) {
            QVERIFY(mount.mountTmpfs(folder, QStringLiteral("ro,size=1m")));
        } else {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        }
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks());
        RecordedEvents events;
        // Held by pointer so its timer can be stopped with reset() before the second round
        // installs its own script. Two scripts polling together would both answer the same picker.
        auto picker = std::make_unique<PickerScript>(QStringList{folder, QString()}, &window_);
        // Answer 1 reopens the picker, which the script's second, empty answer cancels.
        auto prompt = answerMessage(1);  // "Select Another Location"
        flow.exportCheckedDocuments();
        QVERIFY(prompt->done());
        // The folder chosen and the real cause: its file system, or (not root) its rights.
        const QString cause = isRoot() ? QStringLiteral(" is on a read-only file system. Please select another location")
                                       : QStringLiteral("You have no permission to write to ");
        QVERIFY2(prompt->answer()->text.contains(cause), qPrintable(prompt->answer()->text));
        QVERIFY2(prompt->answer()->text.contains(folder), qPrintable(prompt->answer()->text));
        QCOMPARE(picker->opened, 2);
        picker.reset();
        QVERIFY(calls_.exported.isEmpty());
        // The failed write probe left nothing in the folder.
        QVERIFY(entriesOf(folder).isEmpty());
        QCOMPARE(events.take(), (QStringList{"DiskRecovery/Recover", "DiskRecovery/SelectPath",
                                             "DiskRecovery/ExportError/error3", "DiskRecovery/SelectPath"}));
        // "Cancel" ends it.
        PickerScript again({folder}, &window_);
        // Answer 2 ends the request without reopening, so only one picker is counted.
        auto cancel = answerMessage(2);
        flow.exportCheckedDocuments();
        QVERIFY(cancel->done());
        QCOMPARE(again.opened, 1);
        QVERIFY(calls_.exported.isEmpty());
    }

    // Started through pkexec for a user, the files become theirs: a folder
    // only root may write to is refused as it would be to them, by its name.
    void invokingUserWritesWhereTheyMay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("refused");
        // 0755 lets only the owner (root) write. 01777 lets everyone write, with the sticky bit
        // set.
        QTest::newRow("root's folder") << 0755 << true;
        QTest::newRow("everyone's folder") << 01777 << false;
    }

    void invokingUserWritesWhereTheyMay()
    {
        QFETCH(int, mode);
        QFETCH(bool, refused);
        // Setting the permissions and taking another user's identity both need root.
        if (!isRoot())
            SKIP_OR_FAIL(false, QStringLiteral("acting for another user needs root"));
        const struct passwd* nobody = ::getpwnam("nobody");
        QVERIFY2(nobody, "no account nobody");
        QTemporaryDir base(QStringLiteral("/tmp/export-user-XXXXXX"));
        // The base is opened to 0755 so the other user can reach the chosen folder through it.
        QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        // The name contains markup, so the prompt must show it HTML-escaped (checked below).
        const QString folder = base.filePath(QStringLiteral("<b>chosen</b>"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
        // PKEXEC_UID names the user acting through pkexec. The Unset destructor clears it on every
        // way out, including a QVERIFY that returns early.
        qputenv("PKEXEC_UID", QByteArray::number(qulonglong(nobody->pw_uid)));
        struct Unset {
            ~Unset() { qunsetenv("PKEXEC_UID"); }
        } unset;
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks());
        PickerScript picker({folder, QString()}, &window_);
        QString shown;
        // Collects the text of every label in the box, then cancels through "Select Another
        // Location", whose reopened picker gets the empty answer.
        ModalAnswerer<XMessageBox> prompt([&](XMessageBox* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                shown += label->text();
            clickButton(box, 1);  // "Select Another Location": cancelled
        });
        flow.exportCheckedDocuments();
        // The prompt appears only for the folder the other user cannot write to.
        QCOMPARE(prompt.done(), refused);
        QCOMPARE(calls_.exported.size(), refused ? 0 : 1);
        if (refused) {
            QVERIFY2(shown.contains(QStringLiteral("You have no permission to write to ")), qPrintable(shown));
            QVERIFY2(shown.contains(folder.toHtmlEscaped()), qPrintable(shown));
        } else {
            flow.onRecoveryCompleted(99, QString(), 0);
        }
        // The probe leaves the folder empty in both rows.
        QVERIFY(entriesOf(folder).isEmpty());
    }

    void tooLittleRoom_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("checked files") << false;
        QTest::newRow("one file") << true;
    }

    void tooLittleRoom()
    {
        QFETCH(bool, single);
        if (!isRoot())
            SKIP_OR_FAIL(false, QStringLiteral("mounting a 1 MiB tmpfs needs root"));
        QTemporaryDir base;
        Mount mount;
        QVERIFY(mount.mountTmpfs(base.filePath(QStringLiteral("small")), QStringLiteral("size=1m")));
        // 2 MiB needed against a 1 MiB tmpfs. 2 × 1048576 = 2097152 bytes is shown below as "2.00
        // MB".
        bytes_ = 2 * 1048576;
        FileRecordFields fields;
        fields.typeCode = 29;
        // The record's size matches bytes_, so the single-file request needs the same 2 MiB as the
        // checked files.
        fields.size = bytes_;
        fields.path = "sdb1/DCIM/big.jpg";
        DocumentInfo* document = createFileRecord(fields);
        QVERIFY(document);

        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks());
        RecordedEvents events;
        // "Select Another Location" starts the same request again; its picker is cancelled.
        PickerScript picker({mount.point(), QString()}, &window_);
        auto prompt = answerMessage(1);
        if (single)
            flow.exportSingleDocument(document);
        else
            flow.exportCheckedDocuments();
        QVERIFY(prompt->done());
        // The folder's own file system is named, with its own free space.
        QVERIFY2(prompt->answer()->text.contains(QStringLiteral("There is not enough free space in ")),
                 qPrintable(prompt->answer()->text));
        // The location is named by the mount point, right before the closing font tag. A "point: "
        // line then gives its own free space.
        QVERIFY2(prompt->answer()->text.contains(mount.point() + QStringLiteral("</font>. Please free space there")),
                 qPrintable(prompt->answer()->text));
        QVERIFY2(prompt->answer()->text.contains(mount.point() + QStringLiteral(": ")), qPrintable(prompt->answer()->text));
        QVERIFY(prompt->answer()->text.contains(QStringLiteral("Selected:")));
        QVERIFY(prompt->answer()->text.contains(QStringLiteral("2.00 MB")));
        QCOMPARE(picker.opened, 2);
        QVERIFY(calls_.exported.isEmpty());
        QVERIFY(!flow.recoveryDialog());
        // The single-file request emits no Recover event. Because the request starts again, its
        // prefix and SelectPath appear twice.
        const QStringList start = single ? QStringList{} : QStringList{"DiskRecovery/Recover"};
        const QStringList expected = start + QStringList{"DiskRecovery/SelectPath", "DiskRecovery/ExportError/error1",
                                                         "ScanInformation/EnoughSpace/Label1/NotEnough"}
                                     + start + QStringList{"DiskRecovery/SelectPath"};
        QCOMPARE(events.take(), expected);
        freeRecord(document);
    }

    void singleFileExport()
    {
        QTemporaryDir folder;
        FileRecordFields fields;
        fields.typeCode = 29;
        fields.size = 4096;
        // The path carries markup and an ampersand to exercise escaping in the single-file flow.
        fields.path = "sdb1/DCIM/<b>x</b> & y.jpg";
        DocumentInfo* document = createFileRecord(fields);
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks());
        RecordedEvents events;
        PickerScript picker({folder.path()}, &window_);
        flow.exportSingleDocument(document);
        QCOMPARE(calls_.exported.size(), 1);
        QVERIFY(calls_.exported.first().endsWith(QStringLiteral("|one")));
        // A single document supplies its own size, so checkedTotals is never asked.
        QVERIFY(calls_.totalsAsked.isEmpty());
        QVERIFY(flow.recoveryDialog());
        // Its 4096 bytes are shown as "4.00 KB", and no Recover event comes first.
        QCOMPARE(events.take(), (QStringList{"DiskRecovery/SelectPath", "ScanInformation/EnoughSpace/Label1/Enough",
                                             "ScanInformation/EnoughSpace/Label2/4.00 KB"}));
        // Progress is reported for this document's own path before completion closes the dialog.
        flow.onFileRecoveryProgress(DocumentInfo::filePath(document), 1, 1);
        flow.onOverallRecoveryProgress(55);
        flow.onRecoveryCompleted(99, QString(), 0);
        freeRecord(document);
        // A null document is ignored: no events, no picker.
        flow.exportSingleDocument(nullptr);  // nothing at all
        QCOMPARE(events.take(), QStringList());
    }

    void nothingChecked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("mode");
        // Answer 1 picks "select all" and answer 2 picks "select now". The mode decides which
        // view's totals are asked for.
        QTest::newRow("select all, folders") << 1 << 1;
        QTest::newRow("select all, search") << 1 << 4;
        QTest::newRow("select now") << 2 << 1;
    }

    void nothingChecked()
    {
        QFETCH(int, answer);
        QFETCH(int, mode);
        // With zero checked files the prompt comes before any picker, so the empty picker answer
        // is never used.
        count_ = 0;
        mode_ = mode;
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks());
        auto prompt = answerMessage(answer);
        PickerScript picker({QString()}, &window_);
        flow.exportCheckedDocuments();
        QVERIFY(prompt->done());
        QVERIFY(prompt->answer()->text.contains(QStringLiteral("Please select the files you want to recover.")));
        QCOMPARE(picker.opened, 0);
        // Totals are asked once, with the search flag true only in mode 4.
        QCOMPARE(calls_.totalsAsked, QList<bool>{mode == 4});
        // "Select all" checks everything in the current mode. "Select now" checks nothing and
        // leaves the flow.
        QCOMPARE(calls_.checkAll, answer == 1 ? QList<int>{mode} : QList<int>{});
        QVERIFY(calls_.exported.isEmpty());
    }

    void searchResultsExport()
    {
        QTemporaryDir folder;
        mode_ = 4;
        searchShown_ = true;
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooks());
        RecordedEvents events;
        PickerScript picker({folder.path()}, &window_);
        flow.exportCheckedDocuments();
        QCOMPARE(calls_.totalsAsked, QList<bool>{true});
        QCOMPARE(calls_.exported.size(), 1);
        // Mode 4 with search results shown exports the search results, so the recorded flag is
        // true.
        QVERIFY(calls_.exported.first().endsWith(QStringLiteral("|true")));
        QCOMPARE(events.take().mid(0, 2), (QStringList{"DiskRecovery/Recover", "SearchFilter/SearchRecovery"}));
        flow.onRecoveryCompleted(99, QString(), 0);
    }

private:
    ResultsExportHooks hooks()
    {
        // Starts from quietHooks() and replaces only the hooks these tests inspect. The lambdas
        // read the fixture's members at call time.
        ResultsExportHooks hooks = quietHooks();
        hooks.viewDisplayMode = [this] { return mode_; };
        hooks.searchResultsShown = [this] { return searchShown_; };
        hooks.scanState = [this] { return scanState_; };
        hooks.pauseScan = [this] { ++calls_.pauses; };
        hooks.checkedTotals = [this](bool search) {
            calls_.totalsAsked << search;
            // The pair is the checked bytes and the checked file count. A zero count triggers the
            // "select the files" prompt.
            return qMakePair(bytes_, count_);
        };
        hooks.checkAll = [this](int mode) { calls_.checkAll << mode; };
        hooks.exportChecked = [this](const QString& folder, bool search) {
            calls_.exported << folder + (search ? "|true" : "|false");
        };
        hooks.exportOne = [this](const QString& folder, DocumentInfo*) { calls_.exported << folder + "|one"; };
        // freeBytes is replaced only when a test set free_; otherwise the one from quietHooks()
        // stays.
        if (free_)
            hooks.freeBytes = free_;
        return hooks;
    }

    // Parent of every test's page; PickerScript reads its busy flag and cleanup() checks its busy
    // and shade flags.
    AppEventWindow window_;
    Calls calls_;
    quint64 bytes_ = 1000;
    quint64 count_ = 3;
    int mode_ = 1;
    bool searchShown_ = false;
    int scanState_ = 0;
    std::function<quint64(const QString&)> free_;
};

QTEST_MAIN(ExportFlowTest)
#include "ExportFlowTest.moc"
