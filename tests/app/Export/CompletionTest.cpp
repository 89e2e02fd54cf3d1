// How exports and scans end: the completion table (error kind, error count
// and the user's stop give the dialog or message, its title and the analytics
// event), and the dialogs of the export and the scan.
#include "ExportTestSupport.h"
#include "FolderOpener.h"

#include "CuteSettings.h"
#include "DisplayLocale.h"
#include "DataRecoveryDialog.h"
#include "DataReleaseWaitDialog.h"
#include "ImageResources.h"
#include "MemoryWarningDialog.h"
#include "PaintedTexts.h"
#include "RecoveryCompleteDialog.h"
#include "RecoveryCompletionHandler.h"
#include "ResultsExportFlow.h"
#include "ScanCompleteDialog.h"
#include "RefusedFilesText.h"
#include "VolumeFailure.h"
#include "XLabel.h"
#include "XProgressBar.h"
#include "HangGuard.h"
#include "MountSupport.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUrl>

#include <unistd.h>

using namespace ExportTest;

namespace {

// Expected text when the single scanned disk is lost (error kind 1 with a count of 1). Both the
// export and the scan completion show it in a message box, and rows match it with contains().
const QString sourceText = QStringLiteral(
    "The scanned disk has been disconnected. Please reconnect the disk and scan the data again.");
// Expected message text for error kind 2, the lost export disk. It is shown in a message box
// whether or not the user stopped the export.
const QString targetText = QStringLiteral("The export disk has been disconnected. Please export the data again.");
// Only notHandedOverIsTold checks this text, with startsWith(), for error kind 3 with no written
// count passed. fullTargetNamesTheFolderAndItsFiles expects the "filled up" text instead when a
// written count is given.
const QString fullText = QStringLiteral(
    "The export disk is full. Please free some space on it or choose another location, then export the data again.");
// A label read from the disk, with markup in it.
const QString hostileDisks = QStringLiteral("<i>L</i> (sdb1), Data & more (sdc1)");

}

// Receives the file URLs that QDesktopServices would open, so that Check recovered data can be
// tested without launching a program. It is registered with setUrlHandler for the "file" scheme,
// and the slot name passed there must be "open".
class UrlSink : public QObject {
    Q_OBJECT
public:
    // Every URL handed over, in order. Tests compare it to a one-element list, so a second open,
    // or none at all, fails.
    QList<QUrl> opened;
public slots:
    // Invoked by QDesktopServices::openUrl through the registered handler, in place of the
    // desktop's opener.
    void open(const QUrl& url) { opened << url; }
};

// Says "Halt" for "Stop", as a language would.
class HaltTranslator : public QTranslator {
public:
    // Any other source text gets an empty string, which Qt takes as "no translation", so
    // everything except Stop keeps its English text.
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        // The context, disambiguation and plural count are ignored, so "Stop" becomes "Halt" in
        // every class that asks.
        Q_UNUSED(context)
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        return QByteArray(source) == "Stop" ? QStringLiteral("Halt") : QString();
    }
    // An empty translator is added by installTranslator but sends no LanguageChange. Reporting
    // non-empty makes installing it announce the change that the Stop button must follow.
    bool isEmpty() const override { return false; }
};

// Each private slot is a Qt Test case. The _data slots feed rows to the slot of the same name, and
// init runs before every case.
class CompletionTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first case, ahead of any dialog being built.
    void initTestCase()
    {
        // Called before any dialog is constructed, since the dialogs below are built from it
        // onward.
        initImageResources();
    }

    // No export folder unless a test names one.
    void init()
    {
        // Only the Memory scope is written, so persisted settings are untouched. Tests that set a
        // folder are not seen by the next case.
        CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), QString(), CuteSettings::Memory);
    }

    // A volume that failed for a cause of its own (a damaged file system, read
    // errors, refused access) is never called disconnected: even alone it ends
    // in the summary with its line, and lost disks keep their own list.
    void volumeFailuresAreNotDisconnections_data()
    {
        // 0 means a scan, which goes through handleScanCompletion and ScanCompleteDialog. 1 means
        // an export, which goes through handleRecoveryCompletion and RecoveryCompleteDialog.
        QTest::addColumn<bool>("recovery");
        // The row names give the meaning: 4 is a volume that failed for its own cause, 1 is a disk
        // lost as well, and 5 is files the export folder refused.
        QTest::addColumn<int>("errorType");
        // The lost disk's label. It is empty when no disk was lost, and otherwise it is placed as
        // the first line of the description.
        QTest::addColumn<QString>("gone");
        // The number of failed volumes. A second one adds a refused-access line for another
        // device.
        QTest::addColumn<int>("volumes");
        // An index for setDisplayLanguage. The guard below restores 0 as English, and the rows
        // name 4 as German and 8 as Japanese.
        QTest::addColumn<int>("language");
        // One damaged volume and nothing else. Being alone, it must still reach the summary rather
        // than the disconnection message.
        QTest::newRow("scan, one volume") << false << 4 << QString() << 1 << 0;
        QTest::newRow("scan, two volumes") << false << 4 << QString() << 2 << 0;
        // Kind 1 with a lost disk plus one failed volume gives a count of 2. The lost disk must go
        // to the disks label, not to the failures.
        QTest::newRow("scan, a disk lost too") << false << 1 << QStringLiteral("Data (sdc1)") << 1 << 0;
        QTest::newRow("export, one volume") << true << 4 << QString() << 1 << 0;
        QTest::newRow("export, a disk lost too") << true << 1 << QStringLiteral("Data (sdc1)") << 1 << 0;
        // Files the export folder refused: no volume failed, the line says where and how many.
        QTest::newRow("export, files the folder refused") << true << 5 << QString() << 1 << 0;
        // The expected line is built in German by RefusedFilesText itself, so only its place in
        // the summary is checked in this language.
        QTest::newRow("export, files the folder refused, in German") << true << 5 << QString() << 1 << 4;
        QTest::newRow("export, two volumes, in Japanese") << true << 4 << QString() << 2 << 8;
    }

    void volumeFailuresAreNotDisconnections()
    {
        QFETCH(bool, recovery);
        QFETCH(int, errorType);
        QFETCH(QString, gone);
        QFETCH(int, volumes);
        QFETCH(int, language);
        // The language is set before the expected lines are built, so they come out in the same
        // language the dialogs will use.
        setDisplayLanguage(language);
        // The guard returns to English even when a QCOMPARE leaves the function early, so later
        // cases start in English.
        const auto english = qScopeGuard([] { setDisplayLanguage(0); });
        // The markup in the volume label checks that the summary shows it literally. The final 4
        // is passed as given.
        QStringList lines{VolumeFailureText::of(VolumeFailure::Damaged, QStringLiteral("<b>CARD</b> (sdb1)"), 4)};
        // For kind 5 the damaged-volume line is replaced, not added to, by one refused-files line
        // for 53 files in a folder whose name holds markup.
        if (errorType == 5)
            lines = QStringList{RefusedFilesText::of(RecoveryFailureTable::Refusal::FolderChanged,
                                                     QStringLiteral("/home/u/<b>out</b>"), 53)};
        // A second failed volume appends a refused-access line. It is also appended for kind 5,
        // giving two lines there.
        if (volumes > 1)
            lines << VolumeFailureText::of(VolumeFailure::Refused, QStringLiteral("System Disk (vda)"), 12);
        // In English the lines are held against their texts, written out: a text
        // made by the code under test would pass whatever that code says.
        if (language == 0 && errorType != 5) {
            // The English wording is held verbatim, so a change in VolumeFailureText shows up here
            // and is not carried silently into the expected value.
            QCOMPARE(lines[0], QStringLiteral("<b>CARD</b> (sdb1): the file system is damaged, or stores files in a "
                                              "form this program does not read (such as compression); those files "
                                              "cannot be recovered."));
            // Present only in the two-volume rows. The device name here has no markup.
            if (volumes > 1)
                QCOMPARE(lines[1], QStringLiteral("System Disk (vda): the system refused access to the device. Start "
                                                  "the program with administrator rights, or check the device's "
                                                  "permissions, then try again."));
        }
        // Example: gone "Data (sdc1)" with one volume gives "Data (sdc1)\n" followed by the
        // damaged line. With no lost disk, the description is just the joined lines.
        const QString description = (gone.isEmpty() ? QString() : gone + QLatin1Char('\n')) + lines.join('\n');
        // The error count covers failed volumes plus the lost disk. For "scan, a disk lost too" it
        // is 1 + 1 = 2, which keeps kind 1 away from the single-disk message.
        const int count = volumes + (gone.isEmpty() ? 0 : 1);
        // The heading is taken from the code under test. In English it is then held against the
        // literal text on the next line.
        const QString heading = recovery ? VolumeFailureText::exportHeading() : VolumeFailureText::scanHeading();
        if (language == 0)
            QCOMPARE(heading, recovery ? QStringLiteral("Some files could not be recovered:")
                                       : QStringLiteral("Some volumes could not be scanned in full:"));
        // Set up to catch an unwanted message box. It clicks button 1 if one appears, and
        // shownByNow() must later be false.
        ModalAnswerer<XMessageBox> message([](XMessageBox* box) { clickButton(box, 1); });
        QString failures;
        QString disks;
        bool failuresPlain = false;
        // The export's summary is modal and waits in the call, so it is read from inside a
        // ModalAnswerer. The scan summary returns at once and is found afterwards.
        if (recovery) {
            bool whole = false;
            // Runs while the summary is open. It reads everything the test needs and then clicks
            // OK so the completion call can return.
            ModalAnswerer<RecoveryCompleteDialog> answer([&](RecoveryCompleteDialog* dialog) {
                // Every line shows whole: the summary grows to the lines' height.
                XLabel* label = dialog->failuresLabel();
                // Waits until the label's height reaches what its current width requires. This
                // proves no line is clipped once layout has settled.
                whole = QTest::qWaitFor([&] { return label->height() >= label->heightForWidth(label->width()); },
                                        kHangGuardMs);
                // Hidden labels count as empty, so a failures label that is only hidden compares
                // unequal to the expected text.
                failures = dialog->failuresLabel()->isVisibleTo(dialog) ? dialog->failuresLabel()->text() : QString();
                failuresPlain = dialog->failuresLabel()->textFormat() == Qt::PlainText;
                disks = dialog->disksLabel()->isVisibleTo(dialog) ? dialog->disksLabel()->text() : QString();
                dialog->okButton()->click();
            });
            // The final false is the stopped flag. A result of false, rather than empty, means a
            // completion that is no success.
            const std::optional<bool> result = handleRecoveryCompletion(&window_, errorType, description, count, false);
            QVERIFY(answer.done());
            QVERIFY(whole);
            // A volume failure is never a success, even when no disk was lost.
            QCOMPARE(result, std::optional<bool>(false));
        } else {
            // The arguments are a size of 3 × 1048576 bytes and 12345 files. The scan summary is
            // shown without blocking, so the result is already known when the call returns.
            const std::optional<bool> result =
                handleScanCompletion(&window_, errorType, description, count, 3 * 1048576, 12345);
            QCOMPARE(result, std::optional<bool>(false));
            ScanCompleteDialog* summary = nullptr;
            // The visible ScanCompleteDialog among the top-level widgets is the one this
            // completion opened.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<ScanCompleteDialog*>(widget); dialog && dialog->isVisible())
                    summary = dialog;
            }
            QVERIFY(summary);
            failures = summary->failuresLabel()->isVisibleTo(summary) ? summary->failuresLabel()->text() : QString();
            failuresPlain = summary->failuresLabel()->textFormat() == Qt::PlainText;
            disks = summary->disksLabel()->isVisibleTo(summary) ? summary->disksLabel()->text() : QString();
            // Every line shows whole: the summary grows to the lines' height.
            XLabel* label = summary->failuresLabel();
            // The same whole-lines check as for the export, retried with QTRY because the scan
            // summary lays out after it is shown.
            QTRY_VERIFY_WITH_TIMEOUT(label->height() >= label->heightForWidth(label->width()), kHangGuardMs);
            // QLocale() follows the display language, so the expected count uses the same grouping
            // the dialog uses.
            QCOMPARE(summary->filesLabel()->text(), QStringLiteral("Files: ") + QLocale().toString(12345));
            // The QPointer is cleared when the dialog is deleted, which proves that Check closes
            // it and that it frees itself.
            QPointer<ScanCompleteDialog> closed = summary;
            summary->checkButton()->click();
            // Waiting here also keeps the dialog from surviving into the next row.
            QTRY_VERIFY_WITH_TIMEOUT(!closed, kHangGuardMs);
        }
        // No path in this test may fall back to a message box, not even with one volume and no
        // lost disk.
        QVERIFY(!message.shownByNow());
        // The failures label holds the heading, a newline and then every line. For kind 1 the lost
        // disk is not among them.
        QCOMPARE(failures, heading + QLatin1Char('\n') + lines.join('\n'));
        // Plain text keeps the markup from volume names and folder paths literal.
        QVERIFY(failuresPlain);
        // The disks label appears only when a disk was lost, prefixed with "Disconnected disks: ".
        QCOMPARE(disks, gone.isEmpty() ? QString() : QStringLiteral("Disconnected disks: ") + gone);
    }

    // Files without data were never written: the summary says they could not be
    // recovered, apart from files written in part or from guessed data, and offers
    // no export folder where none was made.
    void filesWithoutDataAreNotCalledRecovered_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<bool>("folderMade");
        QTest::addColumn<QString>("title");
        // State 3 is a file with no data. Six such files mean nothing was written, so the title
        // says no file could be recovered and no folder exists to offer.
        QTest::newRow("only files without data") << QList<int>{3, 3, 3, 3, 3, 3} << false << "No file could be recovered.";
        // A guessed file, one without data and a partly written one: two were written, so the
        // title is "Recovery incomplete." and the folder was made.
        QTest::newRow("guessed and without data") << QList<int>{1, 3, 2} << true << "Recovery incomplete.";
        QTest::newRow("guessed only") << QList<int>{1} << true << "Recovery incomplete.";
    }

    void filesWithoutDataAreNotCalledRecovered()
    {
        QFETCH(QList<int>, states);
        QFETCH(bool, folderMade);
        QFETCH(QString, title);
        // The temporary base and the folder inside it are removed when the case ends.
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("Ostrel_260101_101013"));
        // The folder exists only in rows where something was written. Otherwise it must stay
        // absent, which the last check confirms.
        if (folderMade)
            QVERIFY(QDir().mkpath(folder));
        // The dialog takes its export folder from this setting, cleared again by init.
        CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), folder, CuteSettings::Memory);
        NotWholeFiles notWhole;
        int withoutData = 0;
        for (int state : states) {
            // Paths are numbered by the list's current size (CARD/DCIM/0.JPG, 1.JPG and so on), so
            // each path is distinct.
            notWhole.append({QStringLiteral("CARD/DCIM/%1.JPG").arg(notWhole.size()), quint8(state)});
            // The bool adds 1 for each file in state 3.
            withoutData += state == 3;
        }
        // Example: states {1, 3, 2} give 1 without data, so 3 − 1 = 2 written files.
        const int written = int(states.size()) - withoutData;
        // Built directly with an empty description and the Incomplete outcome, without going
        // through handleRecoveryCompletion.
        RecoveryCompleteDialog dialog(QString(), &window_, RecoveryCompleteDialog::Incomplete, notWhole);
        dialog.show();
        QCOMPARE(dialog.titleLabelOfOutcome()->text(), title);
        // The incomplete line is shown only when some file was written. Its text must still match
        // for a count of 0, even when hidden.
        QCOMPARE(dialog.incompleteLabel()->isVisible(), written > 0);
        QCOMPARE(dialog.incompleteLabel()->text(), RecoveryCompleteDialog::incompleteText(written));
        // The no-data line counts only state-3 files and is hidden when there are none.
        QCOMPARE(dialog.noDataLabel()->isVisible(), withoutData > 0);
        QCOMPARE(dialog.noDataLabel()->text(),
                 QStringLiteral("Files that could not be recovered (no data left, nothing was written): %1")
                     .arg(withoutData));
        // Check recovered data is offered only when the folder exists.
        QCOMPARE(dialog.checkButton()->isVisible(), folderMade);
        QCOMPARE(dialog.notWholeList()->count(), int(states.size()));
        // Showing the dialog must not create the folder, which can only exist here if the test
        // made it.
        QVERIFY(!QFileInfo::exists(folder) || folderMade);
    }

    // A full export disk is named, with the files the export's writers wrote there
    // before it filled: not what lies in the folder (the file the disk filled on,
    // cut short; a link), which is never walked.
    void fullTargetNamesTheFolderAndItsFiles_data()
    {
        // Names created empty inside the export folder before completion. They stand for what lies
        // there, including the file the disk filled on.
        QTest::addColumn<QStringList>("inFolder");
        // The count the export's writers report. The message must name this number rather than a
        // count of the folder's contents.
        QTest::addColumn<quint64>("written");
        // How the written count should appear in the message, with the English grouping separator.
        QTest::addColumn<QString>("count");
        QTest::newRow("the file it filled on left cut short")
            << QStringList{"a.txt", "CARD/DCIM/1.JPG", "CARD/DCIM/2.JPG", "CARD/DCIM/3.JPG"} << quint64(3) << "3";
        // 4000 shows as "4,000". The folder holds only the link, so nothing in it could produce
        // that number.
        QTest::newRow("thousands, in the language's numbers") << QStringList{} << quint64(4000) << "4,000";
    }

    void fullTargetNamesTheFolderAndItsFiles()
    {
        QFETCH(QStringList, inFolder);
        QFETCH(quint64, written);
        QFETCH(QString, count);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("Ostrel_260101_101014"));
        // CARD/DCIM is made first so the empty files below can be created inside it.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/CARD/DCIM")));
        for (const QString& name : inFolder) {
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The link points back to a.txt. When the list is empty, a.txt does not exist, so the link
        // dangles, and the message must still come out right.
        QVERIFY(QFile::link(folder + QStringLiteral("/a.txt"), folder + QStringLiteral("/CARD/link.txt")));
        CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), folder, CuteSettings::Memory);
        ModalAnswerer<XMessageBox> message([](XMessageBox* box) { clickButton(box, 1); });
        // The arguments are kind 3, no description, a count of 1, not stopped, no not-whole files,
        // 0 files not handed over, and then the written count.
        const std::optional<bool> result = handleRecoveryCompletion(&window_, 3, QString(), 1, false, {}, 0, written);
        QVERIFY(message.done());
        QCOMPARE(result, std::optional<bool>(false));
        // The full folder path is named along with the written count, in the language's number
        // format.
        QCOMPARE(message.answer()->text,
                 QStringLiteral("The export disk filled up: %1 files were written to %2 before it was full. Please "
                                "free some space on it or choose another location, then export the files that are "
                                "missing again.")
                     .arg(count, folder));
    }

    // Drives recoveryCompletion through the whole export flow, starting from a running export with
    // its progress dialog.
    void recoveryCompletion_data()
    {
        QTest::addColumn<int>("errorType");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("stopped");
        // The class is matched against ModalAnswerer's recorded className for whichever modal
        // appeared.
        QTest::addColumn<QString>("shown");   // class of the modal, or empty
        // For the summary this is its title. For a message box it is part of the message body.
        QTest::addColumn<QString>("text");    // title or message
        QTest::addColumn<bool>("disksShown");
        // Appended to "DiskRecovery/" and compared with the single event recorded at completion.
        QTest::addColumn<QString>("event");   // empty: none

        // A whole, unstopped export is the only row with ExportSucc.
        QTest::newRow("finished") << 0 << 0 << false << "RecoveryCompleteDialog" << "Recovery successful." << false
                                  << "ExportSucc";
        QTest::newRow("stopped") << 0 << 0 << true << "RecoveryCompleteDialog" << "Recovery stopped." << false
                                 << "ExportFail";
        // A single lost disk gets the disconnection message even when the user had stopped first.
        QTest::newRow("one disk lost") << 1 << 1 << false << "XMessageBox" << sourceText << false << "ExportFail";
        QTest::newRow("one disk lost, stopped") << 1 << 1 << true << "XMessageBox" << sourceText << false
                                                << "ExportFail";
        // Two lost disks go to the summary with the disks label, and the title is incomplete
        // rather than stopped.
        QTest::newRow("two disks lost") << 1 << 2 << false << "RecoveryCompleteDialog" << "Recovery incomplete."
                                        << true << "ExportFail";
        QTest::newRow("two disks lost, stopped") << 1 << 2 << true << "RecoveryCompleteDialog"
                                                 << "Recovery incomplete." << true << "ExportFail";
        // Kind 1 with a count of 0 also goes to the summary. The single-disk message needs a count
        // of exactly 1.
        QTest::newRow("source error, no count") << 1 << 0 << false << "RecoveryCompleteDialog"
                                                << "Recovery incomplete." << true << "ExportFail";
        // A lost export disk gets the target message whatever the count. The next row has a count
        // of 3 and is stopped.
        QTest::newRow("target lost") << 2 << 1 << false << "XMessageBox" << targetText << false << "ExportFail";
        QTest::newRow("target lost, stopped") << 2 << 3 << true << "XMessageBox" << targetText << false
                                              << "ExportFail";
        // The flow's export folder was never made: nothing was written before the disk filled.
        const QString fullNothingWritten = QStringLiteral("The export disk filled up: 0 files were written to ");
        QTest::newRow("target full") << 3 << 1 << false << "XMessageBox" << fullNothingWritten << false << "ExportFail";
        QTest::newRow("target full, stopped") << 3 << 2 << true << "XMessageBox" << fullNothingWritten << false
                                              << "ExportFail";
        // Kind 4 reaches the summary. The description is empty in this row, so no disks label
        // shows.
        QTest::newRow("volume failed for its own cause") << 4 << 1 << false << "RecoveryCompleteDialog"
                                                         << "Recovery incomplete." << false << "ExportFail";
        // Kind 7 is unknown. Nothing is shown and no event is recorded, but the progress dialog
        // must still close.
        QTest::newRow("unknown kind") << 7 << 1 << false << "" << "" << false << "";
    }

    // Files that are not whole: the completion counts them in the chosen language's
    // numbers, names each with its state, and is no success; one lost disk does not
    // hide them behind the disconnection message.
    void notWholeFilesAreNamed_data()
    {
        QTest::addColumn<int>("errorType");
        QTest::addColumn<int>("errors");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("success");
        QTest::newRow("all whole") << 0 << 0 << false << 0 << 0 << "Recovery successful." << "0" << 1;
        // The count line counts the files written from guessed or cut data; every third has no data.
        QTest::newRow("three not whole") << 0 << 0 << false << 3 << 0 << "Recovery incomplete." << "2" << 0;
        // For 4000 files, state 3 falls on i = 2, 5, … 3998, which is 1333 files. 4000 − 1333 =
        // 2667, shown as "2,667".
        QTest::newRow("not whole, stopped") << 0 << 0 << true << 4000 << 0 << "Recovery stopped." << "2,667" << 0;
        // The same 2667 is grouped with a dot in German.
        QTest::newRow("German numbers") << 0 << 0 << false << 4000 << 4 << "Recovery incomplete." << "2.667" << 0;
        // One lost disk with not-whole files goes to the summary, not the single-disk message, so
        // the files stay listed.
        QTest::newRow("not whole and one disk lost") << 1 << 1 << false << 2 << 0 << "Recovery incomplete." << "2"
                                                     << 0;
        // Five files have states 1, 2, 3, 1, 2. Four were written.
        QTest::newRow("not whole and two disks lost") << 1 << 2 << false << 5 << 0 << "Recovery incomplete." << "4"
                                                      << 0;
    }

    void notWholeFilesAreNamed()
    {
        QFETCH(int, errorType);
        QFETCH(int, errors);
        QFETCH(bool, stopped);
        QFETCH(int, files);
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, count);
        QFETCH(int, success);
        NotWholeFiles notWhole;
        QStringList expectedLines;
        // The array is indexed by i % 3 and matches state 1 + i % 3: 1 is Guessed, 2 is Partly
        // recovered and 3 is no data.
        const char* const states[] = {"Guessed", "Partly recovered", "Overwritten: no data left"};
        // Listed by state, then by path.
        QVector<QPair<int, QString>> ordered;
        for (int i = 0; i < files; ++i) {
            // States cycle 1, 2, 3 so that every group fills for the larger counts.
            const quint8 state = quint8(1 + i % 3);
            // A name from the disk, markup and all.
            notWhole.append({QStringLiteral("CARD - 1/DCIM/<b>%1</b>.JPG").arg(i), state});
            // The expected line is the path followed by its English state in parentheses.
            ordered.append({state, QStringLiteral("CARD - 1/DCIM/<b>%1</b>.JPG (%2)").arg(i).arg(QLatin1String(states[i % 3]))});
        }
        // Pairs sort by state first, then by the path string. The names here differ only in their
        // digits and markup, so this order matches the dialog's.
        std::sort(ordered.begin(), ordered.end());
        for (const auto& line : ordered)
            expectedLines << line.second;
        // Set only after the expected lines are built and reset right after the call, so the
        // asserts below run in English.
        setDisplayLanguage(language);
        QString seenTitle;
        QString seenLine;
        bool lineShown = false;
        bool listShown = false;
        QStringList seenLines;
        ModalAnswerer<RecoveryCompleteDialog> answer([&](RecoveryCompleteDialog* dialog) {
            seenTitle = dialog->titleLabelOfOutcome()->text();
            seenLine = dialog->incompleteLabel()->text();
            lineShown = dialog->incompleteLabel()->isVisibleTo(dialog);
            listShown = dialog->notWholeList()->isVisibleTo(dialog);
            for (int row = 0; row < dialog->notWholeList()->count(); ++row)
                seenLines << dialog->notWholeList()->item(row)->text();
            dialog->okButton()->click();
        });
        // hostileDisks is passed as the description in every row, whatever the kind.
        const std::optional<bool> result =
            handleRecoveryCompletion(&window_, errorType, hostileDisks, errors, stopped, notWhole);
        // Resetting before the first QVERIFY keeps a failing check from leaving the language set
        // for later cases.
        setDisplayLanguage(0);
        QVERIFY(answer.done());
        // An empty optional maps to -1, false to 0 and true to 1, so all three outcomes can be
        // compared as integers.
        QCOMPARE(result.has_value() ? int(*result) : -1, success);
        QCOMPARE(seenTitle, title);
        // Both the count line and the list are shown exactly when there is at least one not-whole
        // file.
        QCOMPARE(lineShown, files > 0);
        QCOMPARE(listShown, files > 0);
        QCOMPARE(seenLines, expectedLines);
        QCOMPARE(seenLine,
                 QStringLiteral("Files recovered incomplete (part of their data may be wrong or missing): ") + count);
    }

    // A stopped or incomplete export says how many of the chosen files were
    // written and how many not, and lists the files that are not whole grouped
    // by state, each group sorted by path; a whole export says neither.
    void exportCountsAndGroupedList_data()
    {
        QTest::addColumn<int>("errorType");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("counts");
        // 4344 files were chosen and 4320 written, so 4344 − 4320 = 24 were not written, grouped
        // as "4,320".
        QTest::newRow("stopped") << 0 << true << true << "Files written: 4,320. Files not written: 24.";
        QTest::newRow("a damaged volume") << 4 << false << true << "Files written: 4,320. Files not written: 24.";
        // Stopped with no not-whole files: the counts still show while the list stays empty.
        QTest::newRow("stopped, all written whole") << 0 << true << false
                                                    << "Files written: 4,320. Files not written: 24.";
        // Chosen equals written at 4320 and the export was not stopped, so the counts label must
        // not show.
        QTest::newRow("all written") << 0 << false << false << QString();
    }
    void exportCountsAndGroupedList()
    {
        QFETCH(int, errorType);
        QFETCH(bool, stopped);
        QFETCH(bool, listed);
        QFETCH(QString, counts);
        // Two files per state, deliberately out of order. DataNone, DataGuessed and DataCut are
        // the state values.
        const NotWholeFiles given{{"CARD - 1/DCIM/b.JPG", DataNone},   {"CARD - 1/DCIM/c.JPG", DataGuessed},
                                  {"CARD - 1/DCIM/a.JPG", DataCut},    {"CARD - 1/A/y.JPG", DataCut},
                                  {"CARD - 1/A/z.JPG", DataGuessed},   {"CARD - 1/DCIM/B0.JPG", DataNone}};
        // Grouped as Guessed, then Partly recovered, then no data. Within a group, "b.JPG" comes
        // before "B0.JPG", which plain code-point order would reverse because 'B' sorts before
        // 'b'.
        const QStringList expected{"CARD - 1/A/z.JPG (Guessed)",
                                   "CARD - 1/DCIM/c.JPG (Guessed)",
                                   "CARD - 1/A/y.JPG (Partly recovered)",
                                   "CARD - 1/DCIM/a.JPG (Partly recovered)",
                                   "CARD - 1/DCIM/b.JPG (Overwritten: no data left)",
                                   "CARD - 1/DCIM/B0.JPG (Overwritten: no data left)"};
        QStringList seenLines;
        QString seenCounts;
        ModalAnswerer<RecoveryCompleteDialog> answer([&](RecoveryCompleteDialog* dialog) {
            for (int row = 0; row < dialog->notWholeList()->count(); ++row)
                seenLines << dialog->notWholeList()->item(row)->text();
            // The counts label may be null or hidden. In both cases seenCounts stays empty.
            if (dialog->writtenLabel() && dialog->writtenLabel()->isVisibleTo(dialog))
                seenCounts = dialog->writtenLabel()->text();
            dialog->okButton()->click();
        });
        // Only kind 4 gets a description, one damaged-volume line, with an error count of 1.
        const QString description =
            errorType == 4 ? VolumeFailureText::of(VolumeFailure::Damaged, QStringLiteral("Data (sdc1)"), 4) : QString();
        // 4320 when no counts are expected, making chosen equal to written. Otherwise 4344.
        const quint64 chosen = counts.isEmpty() ? 4320 : 4344;
        // The arguments are 0 files not handed over, 4320 written and then the chosen count. Rows
        // with listed false pass no not-whole files at all.
        handleRecoveryCompletion(&window_, errorType, description, errorType == 4 ? 1 : 0, stopped,
                                 listed ? given : NotWholeFiles{}, 0, 4320, chosen);
        QVERIFY(answer.done());
        QCOMPARE(seenLines, listed ? expected : QStringList{});
        QCOMPARE(seenCounts, counts);
    }

    // Written files that stayed root's after a pkexec run: the user is told how
    // many, in every kind of end, and the run is no success.
    void notHandedOverIsTold_data()
    {
        QTest::addColumn<int>("errorType");
        QTest::addColumn<int>("errors");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("success");
        // No file kept by root means success, and no line about it may appear.
        QTest::newRow("all handed over") << 0 << 0 << false << 0 << "RecoveryCompleteDialog" << "Recovery successful."
                                         << 1;
        // 1234 kept files alone make a finished export incomplete and no success.
        QTest::newRow("finished, some kept") << 0 << 0 << false << 1234 << "RecoveryCompleteDialog"
                                             << "Recovery incomplete." << 0;
        QTest::newRow("stopped, some kept") << 0 << 0 << true << 2 << "RecoveryCompleteDialog" << "Recovery stopped."
                                            << 0;
        // One lost disk with kept files goes to the summary rather than the single-disk message,
        // so the count can be told there.
        QTest::newRow("one disk lost, some kept") << 1 << 1 << false << 5 << "RecoveryCompleteDialog"
                                                  << "Recovery incomplete." << 0;
        // Both target kinds still end in a message box. The kept count must appear inside its
        // text.
        QTest::newRow("target lost, some kept") << 2 << 1 << false << 7 << "XMessageBox" << targetText << 0;
        QTest::newRow("target full, some kept") << 3 << 1 << false << 1 << "XMessageBox" << fullText << 0;
    }

    void notHandedOverIsTold()
    {
        QFETCH(int, errorType);
        QFETCH(int, errors);
        QFETCH(bool, stopped);
        QFETCH(int, files);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        QFETCH(int, success);
        // The expected line for this count. It must end with the count as formatCount renders it.
        const QString line = RecoveryCompleteDialog::notHandedOverText(files);
        QVERIFY(line.endsWith(formatCount(files)));
        QString seenClass;
        QString seenText;
        bool lineShown = false;
        // One answerer handles both possible modals and records which one appeared.
        ModalAnswerer<QDialog> answer([&](QDialog* dialog) {
            if (auto* box = qobject_cast<XMessageBox*>(dialog)) {
                seenClass = QStringLiteral("XMessageBox");
                // For a message box, the whole text must contain the kept-files line.
                seenText = dialogText(box);
                clickButton(box, 1);
                return;
            }
            auto* complete = qobject_cast<RecoveryCompleteDialog*>(dialog);
            if (!complete)
                return;
            seenClass = QStringLiteral("RecoveryCompleteDialog");
            lineShown = complete->notHandedOverLabel()->isVisibleTo(complete);
            // The title and the line are joined, so startsWith() checks the title and contains()
            // checks the line.
            seenText = complete->titleLabelOfOutcome()->text() + QLatin1Char('\n')
                       + (lineShown ? complete->notHandedOverLabel()->text() : QString());
            complete->okButton()->click();
        });
        const std::optional<bool> result =
            handleRecoveryCompletion(&window_, errorType, QString(), errors, stopped, {}, files);
        QVERIFY(answer.done());
        QCOMPARE(result.has_value() ? int(*result) : -1, success);
        QCOMPARE(seenClass, shown);
        QVERIFY2(seenText.startsWith(title), qPrintable(seenText));
        // With 0 files, the line for 0 must not appear anywhere.
        QCOMPARE(seenText.contains(line), files > 0);
    }

    // Through the flow: the count reaches the summary and the event is a failure.
    void notHandedOverFailsTheExport()
    {
        QTemporaryDir target;
        QVERIFY(target.isValid());
        QWidget page(&window_);
        // The stop flag is null because this case never asks the flow to stop.
        ResultsExportFlow flow(&page, hooksFor(target.path(), nullptr));
        RecordedEvents events;
        // Starts the export and opens its progress dialog, as the user's export command would.
        flow.exportCheckedDocuments();
        QVERIFY(flow.recoveryDialog());
        // Drops the events recorded when the export started, so only the completion's event is
        // compared.
        events.take();
        QString seenLine;
        ModalAnswerer<RecoveryCompleteDialog> answer([&](RecoveryCompleteDialog* dialog) {
            seenLine = dialog->notHandedOverLabel()->isVisibleTo(dialog) ? dialog->notHandedOverLabel()->text()
                                                                         : QString();
            dialog->okButton()->click();
        });
        // The arguments are kind 0, no description, a count of 0, no not-whole files and 4 files
        // not handed over.
        flow.onRecoveryCompleted(0, QString(), 0, {}, 4);
        // QTRY in case the flow shows the summary after onRecoveryCompleted returns.
        QTRY_VERIFY_WITH_TIMEOUT(answer.done(), kHangGuardMs);
        QCOMPARE(seenLine, RecoveryCompleteDialog::notHandedOverText(4));
        // Exactly one event is recorded: a failure, even though the export itself finished.
        QCOMPARE(events.take(), QStringList{QStringLiteral("DiskRecovery/ExportFail")});
    }

    void recoveryCompletion()
    {
        QFETCH(int, errorType);
        QFETCH(int, count);
        QFETCH(bool, stopped);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(bool, disksShown);
        QFETCH(QString, event);

        QTemporaryDir target;
        QVERIFY(target.isValid());
        bool stopCalled = false;
        QWidget page(&window_);
        // The chooseFolder hook returns the temporary directory, so the export folder is made
        // beneath it.
        ResultsExportFlow flow(&page, hooksFor(target.path(), &stopCalled));
        RecordedEvents events;

        // A running export, with its progress dialog, that wrote into its folder.
        flow.exportCheckedDocuments();
        QVERIFY(flow.recoveryDialog());
        QVERIFY(flow.recoveryDialog()->isVisible());
        // Read back from the dialog class, the folder the flow chose must lie under the temporary
        // target.
        const QString exportFolder = RecoveryCompleteDialog::exportFolder();
        QVERIFY(exportFolder.startsWith(target.path()));
        // Kind 3 leaves the folder unmade, which makes the full-disk message report 0 files
        // written.
        if (errorType != 3)
            QVERIFY(QDir().mkpath(exportFolder));
        if (stopped) {
            // Answers the stop question with button 1, which stopQuestion shows to be Stop.
            auto stop = answerMessage(1);
            flow.recoveryDialog()->stopButton()->click();
            QVERIFY(stop->done());
            // The stopRecovery hook ran, so the flow asked the export to stop.
            QVERIFY(stopCalled);
            // Stop does not close the progress dialog: the completion does.
            QVERIFY(flow.recoveryDialog() && flow.recoveryDialog()->isVisible());
        }
        // Clears the start and stop events, leaving only the completion's.
        events.take();

        // The QPointer is cleared when the flow deletes its progress dialog at completion.
        QPointer<DataRecoveryDialog> progress = flow.recoveryDialog();
        // Markup in the disk labels must be shown literally in the summary's disks label.
        const QString description = disksShown ? hostileDisks : QString();
        // Shared with the answerer, which records the modal's class name. The handler stores the
        // summary's title in text.
        std::shared_ptr<Answer> seen = std::make_shared<Answer>();
        bool disksVisible = false;
        QString disksText;
        bool disksPlain = false;
        ModalAnswerer<QDialog> answer(
            [&](QDialog* dialog) {
                // A message box is only confirmed here. Its text reaches seen through the answerer
                // itself.
                if (auto* box = qobject_cast<XMessageBox*>(dialog)) {
                    clickButton(box, 1);
                    return;
                }
                auto* complete = qobject_cast<RecoveryCompleteDialog*>(dialog);
                if (!complete)
                    return;
                seen->text = complete->titleLabelOfOutcome()->text();
                // The disks list counts as shown only together with its warning label.
                disksVisible = complete->disksLabel()->isVisibleTo(complete) && complete->warningLabel()->isVisibleTo(complete);
                disksText = complete->disksLabel()->text();
                disksPlain = complete->disksLabel()->textFormat() == Qt::PlainText;
                complete->okButton()->click();
            },
            seen);
        // Calling with no not-whole list and no extra counts means every file was written.
        flow.onRecoveryCompleted(errorType, description, count);

        // The progress dialog must go away in every row, including the unknown kind that shows
        // nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!progress, kHangGuardMs);
        if (shown.isEmpty()) {
            QVERIFY(!answer.shownByNow());
        } else {
            QVERIFY(answer.done());
            QCOMPARE(seen->className, shown);
            // contains() is used because the message text is longer than the expected part.
            QVERIFY2(seen->text.contains(text), qPrintable(seen->text));
            QCOMPARE(disksVisible, disksShown && !description.isEmpty());
            if (disksShown && !description.isEmpty()) {
                QVERIFY(disksPlain);
                QCOMPARE(disksText, QStringLiteral("Disconnected disks: ") + hostileDisks);
            }
        }
        // Unknown kinds record no event at all. Every other row records exactly one.
        QCOMPARE(events.take(), event.isEmpty() ? QStringList() : QStringList{QStringLiteral("DiskRecovery/") + event});
    }

    void scanCompletion_data()
    {
        QTest::addColumn<int>("errorType");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("disksShown");
        // An empty result maps to -1, false to 0 and true to 1.
        QTest::addColumn<int>("success");  // -1 none

        QTest::newRow("finished") << 0 << 0 << "ScanCompleteDialog" << "Scan Completed" << false << 1;
        QTest::newRow("one disk lost") << 1 << 1 << "XMessageBox" << sourceText << false << 0;
        // Two lost disks give the summary with its disks list, and the scan is no success.
        QTest::newRow("two disks lost") << 1 << 2 << "ScanCompleteDialog" << "Scan Completed" << true << 0;
        QTest::newRow("target lost") << 2 << 1 << "XMessageBox" << targetText << false << 0;
        // Kind 5 is unknown to the scan, unlike the export, where it means refused files. Nothing
        // is shown and there is no result.
        QTest::newRow("unknown kind") << 5 << 0 << "" << "" << false << -1;
    }

    void scanCompletion()
    {
        QFETCH(int, errorType);
        QFETCH(int, count);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(bool, disksShown);
        QFETCH(int, success);

        std::optional<bool> result;
        // Answers the message box rows and catches any box that should not have appeared.
        ModalAnswerer<XMessageBox> message([](XMessageBox* box) { clickButton(box, 1); });
        // The arguments are a size of 3 × 1048576 bytes and 12345 files. The description carries
        // markup only in rows that show disks.
        result = handleScanCompletion(&window_, errorType, disksShown ? hostileDisks : QString(), count, 3 * 1048576,
                                      12345);
        QCOMPARE(result.has_value() ? int(*result) : -1, success);
        if (shown == QLatin1String("XMessageBox")) {
            QVERIFY(message.done());
            QVERIFY(message.answer()->text.contains(text));
        } else {
            QVERIFY(!message.shownByNow());
        }
        // The scan summary is shown without waiting and deletes itself on close.
        QList<ScanCompleteDialog*> summaries;
        // The summary is not waited for, so it is looked up among the visible top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<ScanCompleteDialog*>(widget); dialog && dialog->isVisible())
                summaries << dialog;
        }
        QCOMPARE(summaries.size(), shown == QLatin1String("ScanCompleteDialog") ? 1 : 0);
        if (summaries.isEmpty())
            return;
        ScanCompleteDialog* summary = summaries.first();
        // Modal, yet handleScanCompletion returned before the summary was closed.
        QVERIFY(summary->isModal());
        QVERIFY(dialogText(summary).contains(text));
        // 3 × 1048576 bytes shows as "3.00 MB", with two decimals.
        QCOMPARE(summary->sizeLabel()->text(), QStringLiteral("Size: 3.00 MB"));
        QCOMPARE(summary->filesLabel()->text(), QStringLiteral("Files: ") + QLocale().toString(12345));
        QCOMPARE(summary->disksLabel()->isVisibleTo(summary), disksShown);
        QCOMPARE(summary->warningLabel()->isVisibleTo(summary), disksShown);
        if (disksShown) {
            QCOMPARE(summary->disksLabel()->textFormat(), Qt::PlainText);
            QCOMPARE(summary->disksLabel()->text(), QStringLiteral("Disconnected disks: ") + hostileDisks);
        }
        // Closing through Check must delete the summary, so none is left for the next row.
        QPointer<ScanCompleteDialog> gone = summary;
        summary->checkButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!gone, kHangGuardMs);
    }

    void successWithoutFiguresIgnoresScans()
    {
        // Closes any dialog that would appear. The check below requires that none does.
        ModalAnswerer<QDialog> any([](QDialog* dialog) { dialog->close(); });
        SuccessHandler<> handler(&window_);
        // With false, handle() must show no dialog and still leave the handler counted as success.
        handler.handle(false);
        QVERIFY(!any.shownByNow());
        QVERIFY(handler.isSuccess());
    }

    void memoryWarningFigures_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("label");
        // 93.5 % sets the bar to 93, not 94, so the bar drops the fraction. The label keeps two
        // decimals.
        QTest::newRow("usual") << 93.5 << 93 << "93.50%";
        // The bar stops at 100 while the label shows the real value, rounded to 104.26.
        QTest::newRow("above 100") << 104.256 << 100 << "104.26%";
        // A negative value puts the bar at 0 and is shown as given in the label.
        QTest::newRow("negative") << -3.0 << 0 << "-3.00%";
    }

    void memoryWarningFigures()
    {
        QFETCH(double, percent);
        QFETCH(int, bar);
        QFETCH(QString, label);
        MemoryWarningDialog dialog(&window_);
        // The usage figures are 7 × 1024³ and 8 × 1024³ bytes. The percentage is passed
        // separately, not derived from them.
        dialog.updateUsage(1, 7516192768LL, 8589934592LL, percent);
        QCOMPARE(dialog.usageBar()->value(), bar);
        QCOMPARE(dialog.percentLabel()->text(), label);
        QCOMPARE(dialog.usageLabel()->text(), QStringLiteral("7.00 GB / 8.00 GB"));
    }

    void recoveryDialogFileLine()
    {
        DataRecoveryDialog dialog(&window_);
        // With close intercepted, both Stop and closing emit tryClosed instead of closing.
        QSignalSpy tries(&dialog, &XDialog::tryClosed);
        dialog.setCloseIntercepted(true);
        dialog.show();
        // A found name is shown as it is, never as markup.
        dialog.setCurrentFile(QStringLiteral("sdb1/<b>x</b> & y.txt"), 1, 1);
        QCOMPARE(dialog.fileLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(dialog.fileLabel()->text(), QStringLiteral("Recovering: sdb1/<b>x</b> & y.txt"));
        // A long path keeps its start and its end on one line.
        const QString longPath = QStringLiteral("sdb1/") + QString(QStringLiteral("folder/")).repeated(60) + "end.jpg";
        dialog.setCurrentFile(longPath, 0, 5);
        const QString shownText = dialog.fileLabel()->text();
        QVERIFY(shownText.startsWith(QStringLiteral("Recovering: sdb1/")));
        QVERIFY(shownText.endsWith(QStringLiteral("end.jpg")));
        // U+2026 (…) marks where the middle of the path was cut.
        QVERIFY(shownText.contains(QChar(0x2026)));
        // The elided text fits within the label's contents width.
        QVERIFY(dialog.fileLabel()->fontMetrics().horizontalAdvance(shownText) <= dialog.fileLabel()->contentsRect().width());
        // An empty name clears the line entirely, with no bare "Recovering: " left behind.
        dialog.setCurrentFile(QString(), 0, 0);
        QVERIFY(dialog.fileLabel()->text().isEmpty());
        dialog.setProgress(42);
        QCOMPARE(dialog.percentLabel()->text(), QStringLiteral("42%"));
        QCOMPARE(dialog.progressBar()->value(), 42);
        // Stop and the close button only ask.
        dialog.stopButton()->click();
        dialog.close();
        QCOMPARE(tries.count(), 2);
        QVERIFY(dialog.isVisible());
    }

    void stopButtonFollowsTheLanguage()
    {
        DataRecoveryDialog dialog(&window_);
        dialog.show();
        HaltTranslator translator;
        QCoreApplication::installTranslator(&translator);
        // Retried because the button's text is updated by a language-change event, not as part of
        // installTranslator.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.stopButton()->text(), QStringLiteral("Halt"), kHangGuardMs);
        QCoreApplication::removeTranslator(&translator);
        // Removing the translator must bring the English text back.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.stopButton()->text(), QStringLiteral("Stop"), kHangGuardMs);
    }

    void stopQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("endedMeanwhile");
        QTest::addColumn<bool>("stops");
        // 1 is Stop, 2 is Cancel, and 0 means the box is closed instead of answered.
        QTest::newRow("stop") << 1 << false << true;
        QTest::newRow("cancel") << 2 << false << false;
        QTest::newRow("closed by its close button") << 0 << false << false;
        // The export finishes while the question is open. Answering Stop afterwards must then stop
        // nothing and record no stop event.
        QTest::newRow("export ended while asking") << 1 << true << false;
    }

    void stopQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, endedMeanwhile);
        QFETCH(bool, stops);
        QTemporaryDir target;
        bool stopCalled = false;
        QWidget page(&window_);
        ResultsExportFlow flow(&page, hooksFor(target.path(), &stopCalled));
        flow.exportCheckedDocuments();
        QVERIFY(flow.recoveryDialog());
        RecordedEvents events;
        // Clicks OK on the summary, however and whenever the export ends.
        ModalAnswerer<RecoveryCompleteDialog> completion([](RecoveryCompleteDialog* dialog) { dialog->okButton()->click(); });
        ModalAnswerer<XMessageBox> question([&](XMessageBox* box) {
            if (endedMeanwhile)
                flow.onRecoveryCompleted(0, QString(), 0);
            if (answer == 0)
                box->close();
            else
                clickButton(box, answer);
        });
        flow.recoveryDialog()->close();  // the title bar's close asks as Stop does
        QVERIFY(question.done());
        QVERIFY(question.answer()->text.contains(QStringLiteral("Are you sure to stop recovery?")));
        // Only an answered Stop, with the export still running, reaches the stopRecovery hook.
        QCOMPARE(stopCalled, stops);
        // Read from the recorded list without taking it, so completion events may be recorded
        // later too.
        QCOMPARE(events.events.contains(QStringLiteral("DiskRecovery/ExportStop")), stops);
        if (!endedMeanwhile) {
            // Cancelling or closing the question leaves the progress dialog open.
            QVERIFY(flow.recoveryDialog());
            // Finishes the export so every row ends with the summary and without the progress
            // dialog.
            flow.onRecoveryCompleted(0, QString(), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(completion.done(), kHangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(!flow.recoveryDialog(), kHangGuardMs);
    }

    // A path too long for its line is cut in its middle; what the file lacks is
    // shown whole, and the list does not scroll sideways to it.
    void longPathKeepsItsState()
    {
        // A 108-character path whose state is no data, too long for one list row.
        const QString path = QStringLiteral("CARD - 1/DCIM/") + QString(40, QLatin1Char('x')) + QLatin1Char('/') +
                             QString(40, QLatin1Char('y')) + QStringLiteral("/IMG_0001.JPG");
        // The second file, in state 3, is the one that is checked.
        RecoveryCompleteDialog dialog(QString(), &window_, RecoveryCompleteDialog::Incomplete,
                                      {{QStringLiteral("CARD - 1/DCIM/a.JPG"), quint8(1)}, {path, quint8(3)}});
        dialog.show();
        // Waits for the window to be exposed so the list has its real geometry before the painted
        // text is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.notWholeList();
        // The item holds the whole path. Eliding happens only when it is painted.
        QCOMPARE(list->item(1)->text(), path + QStringLiteral(" (Overwritten: no data left)"));
        // The list's delegate reports the texts it paints, which is how the elided line is read
        // here.
        const auto* source = dynamic_cast<const PaintedTextSource*>(list->itemDelegate());
        QVERIFY(source);
        // A style option is built as the view would build it for row 1, with the same rectangle
        // and font.
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.font = list->font();
        option.widget = list;
        option.rect = list->visualRect(list->model()->index(1, 0));
        const QVector<PaintedText> texts = source->paintedTexts(option, list->model()->index(1, 0));
        QVERIFY(!texts.isEmpty());
        const PaintedText& line = texts.first();
        // The state in parentheses and the file name survive eliding. Only the middle of the path
        // is cut.
        QVERIFY2(line.text.endsWith(QStringLiteral("IMG_0001.JPG (Overwritten: no data left)")), qPrintable(line.text));
        QVERIFY2(line.text.contains(QChar(0x2026)), qPrintable(line.text));
        // The painted width needed does not exceed the width available.
        QVERIFY2(line.needed <= line.available, qPrintable(QStringLiteral("%1 > %2").arg(line.needed).arg(line.available)));
        // Without a horizontal scroll bar, nothing is reached by scrolling sideways.
        QVERIFY(!list->horizontalScrollBar()->isVisible());
    }

    void releaseWaitDialogHasNoTitleBar()
    {
        DataReleaseWaitDialog dialog(&window_);
        dialog.show();
        // The wait dialog has no visible title bar, so it offers no close button.
        QVERIFY(!dialog.titleBar()->isVisible());
        QVERIFY(dialogText(&dialog).contains(QStringLiteral("Releasing data, please wait...")));
    }

    void checkRecoveredDataRecreatesTheFolder()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("Ostrel_260101_101010"));
        QVERIFY(QDir().mkpath(folder));
        // The dialog reads its export folder from this setting.
        CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), folder, CuteSettings::Memory);
        UrlSink sink;
        // Opening a file URL now lands in sink instead of a real desktop opener.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
        RecoveryCompleteDialog dialog(QString(), &window_);
        dialog.show();
        // A plain successful export shows neither the warning nor the disks.
        QVERIFY(!dialog.warningLabel()->isVisible());
        QVERIFY(!dialog.disksLabel()->isVisible());
        // OK and Check recovered data are given the same width.
        QCOMPARE(dialog.okButton()->width(), dialog.checkButton()->width());
        // Removed by the user after the export: made again to be opened.
        QVERIFY(QDir(folder).removeRecursively());
        // Check makes the removed folder again and then hands its URL over for opening.
        dialog.checkButton()->click();
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(sink.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        // Opening the folder leaves the summary open.
        QVERIFY(dialog.isVisible());
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // Started through pkexec, the folder made again is the invoking user's, made
    // with their rights: root creates nothing there.
    void checkRecoveredDataRecreatesTheFolderAsTheUser()
    {
        // Acting for another user needs an effective uid of 0. Whether its absence fails or skips
        // depends on noToolSkips().
        if (geteuid() != 0) {
            // CI runs as root: there a missing right is a failure, not a skip.
            if (TestMounts::noToolSkips())
                QFAIL("needs root to act for another user");
            QSKIP("needs root to act for another user");
        }
        QTemporaryDir base;
        QVERIFY(QFile::setPermissions(base.path(), QFileDevice::Permissions(0x7777)));
        // The folder does not exist yet. Check must make it.
        const QString folder = base.filePath(QStringLiteral("Ostrel_260101_101011"));
        CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), folder, CuteSettings::Memory);
        // A PKEXEC_UID value marks a run started through pkexec, and the made folder must belong
        // to that uid.
        qputenv("PKEXEC_UID", "65534");
        // The variable is cleared even when a check fails, so later cases do not act for another
        // user.
        const auto unset = qScopeGuard([] { qunsetenv("PKEXEC_UID"); });
        UrlSink sink;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
        RecoveryCompleteDialog dialog(QString(), &window_);
        dialog.show();
        dialog.checkButton()->click();
        // Unset right after the click, so the asserts below run with the default handler back.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        const QFileInfo made(folder);
        QVERIFY(made.isDir());
        // The folder belongs to the invoking uid, not to root.
        QCOMPARE(made.ownerId(), 65534u);
        QCOMPARE(sink.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    }

    // With no file manager to open it, a message says where the files are.
    void checkRecoveredDataWithoutFileManagerSaysWhere()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("Ostrel_260101_101011"));
        // The folder already exists, so this case checks only the message about where the files
        // are.
        QVERIFY(QDir().mkpath(folder));
        CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), folder, CuteSettings::Memory);
        // The offscreen platform opens no URL, as a desktop without a file manager.
        RecoveryCompleteDialog dialog(QString(), &window_);
        dialog.show();
        // Answers the "where the files are" message with button 1 when it appears.
        auto box = answerMessage(1);
        dialog.checkButton()->click();
        QVERIFY(box->done());
        // The message names the folder's full path.
        QVERIFY2(box->answer()->text.contains(folder), qPrintable(box->answer()->text));
        QVERIFY(QFileInfo(folder).isDir());
        // The message leaves the summary open.
        QVERIFY(dialog.isVisible());
    }

    // On a desktop the opener's exit tells whether a file manager answered: xdg-open starts
    // even where none is installed, and then fails.
    void checkRecoveredDataAsksTheDesktopOpener_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("message");
        // An exit code of 0 means a file manager answered, so no message appears.
        QTest::newRow("file manager opened") << QStringLiteral("exit 0") << false;
        // A non-zero exit means no file manager answered, so the message says where the files are.
        QTest::newRow("no file manager") << QStringLiteral("exit 3") << true;
        // The shell kills itself with signal 9 and so has no normal exit, which counts as a
        // failure too.
        QTest::newRow("opener killed") << QStringLiteral("kill -9 $$") << true;
        // A null script means the opener path is never written, so the process cannot start.
        QTest::newRow("opener missing") << QString() << true;
    }
    void checkRecoveredDataAsksTheDesktopOpener()
    {
        QFETCH(QString, script);
        QFETCH(bool, message);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("Ostrel_260101_101012"));
        QVERIFY(QDir().mkpath(folder));
        CuteSettings::instance().setValue(QStringLiteral("exportExistingDirectory"), folder, CuteSettings::Memory);
        // The opener writes the folder it was asked to open into this file, which is read back
        // below.
        const QString asked = base.filePath(QStringLiteral("asked"));
        // No script: an opener that is not there.
        const QString opener = script.isNull() ? base.filePath(QStringLiteral("opener"))
                                               : writeFolderOpener(base.path(), script, asked);
        QVERIFY(!opener.isEmpty());
        RecoveryCompleteDialog dialog(QString(), &window_);
        // Replaces the desktop opener with the test's script, or with a path that does not exist.
        dialog.setFolderOpener(opener);
        dialog.show();
        auto box = answerMessage(1);
        dialog.checkButton()->click();
        // The opener's process is the dialog's child until it has ended and been reported.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.findChildren<QProcess*>().isEmpty(), kHangGuardMs);
        // The message appears exactly in the rows where the opener failed, did not exit normally
        // or was missing.
        QCOMPARE(box->done(), message);
        if (message)
            QVERIFY2(box->answer()->text.contains(folder), qPrintable(box->answer()->text));
        // Any opener that ran was given the folder's path.
        if (!script.isNull()) {
            QFile file(asked);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(file.readAll()), folder);
        }
        // None of the outcomes closes the summary.
        QVERIFY(dialog.isVisible());
    }

private:
    // Starts from quietHooks and changes only what these tests need: a stop flag, fixed totals, a
    // fixed folder and ample free space.
    ResultsExportHooks hooksFor(const QString& folder, bool* stopCalled)
    {
        ResultsExportHooks hooks = quietHooks();
        // The flag must outlive every use of the hooks. Callers pass a local that lives through
        // the whole case.
        hooks.stopRecovery = [stopCalled] { *stopCalled = true; };
        // checkedTotals always returns the pair (10, 2), whatever bool it is given.
        hooks.checkedTotals = [](bool) { return qMakePair(quint64(10), quint64(2)); };
        // Returned as the user's choice without showing any folder dialog.
        hooks.chooseFolder = [folder](QWidget*, const QString&) { return folder; };
        // 2^40 bytes of free space are reported for any path.
        hooks.freeBytes = [](const QString&) { return quint64(1) << 40; };
        return hooks;
    }

    // The parent of every dialog and flow page in these cases, shared across all of them.
    AppEventWindow window_;
};

// QTEST_MAIN makes the application object and runs every private slot. The .moc include is needed
// because UrlSink and CompletionTest declare Q_OBJECT in this .cpp.
QTEST_MAIN(CompletionTest)
#include "CompletionTest.moc"
