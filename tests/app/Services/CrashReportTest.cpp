// Crash reports: a program dying five ways leaves a report and dies of its
// own signal; at the next start the user's answer sends or deletes it.
#include "CrashReportUpload.h"
#include "HangGuard.h"
#include "LocalHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// QVERIFY inside a void helper only returns from the helper when it fails, so a failed open or
// write here surfaces later as a failed check in the calling test.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The report is always looked for under this one name inside the test's temporary folder: the
// application name, "_v", the version and ".crash".
const char* const ReportName = "Ostrel Windows Data Recovery_v1.3.0.crash";

}

class CrashReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName("Ostrel Windows Data Recovery");
    }

    // Each row pairs a way the crash-victim dies with the signal it must end on. Throwing out of a
    // noexcept function goes through std::terminate, which aborts, so that row and the pure
    // virtual call both expect SIGABRT. A null write and a stack overflow expect SIGSEGV.
    void dyingLeavesAReport_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal");
        QTest::newRow("null write") << "null" << SIGSEGV;
        QTest::newRow("abort") << "abort" << SIGABRT;
        QTest::newRow("throw through noexcept") << "noexcept" << SIGABRT;
        QTest::newRow("pure virtual call") << "purevirtual" << SIGABRT;
        QTest::newRow("stack overflow") << "overflow" << SIGSEGV;
    }

    void dyingLeavesAReport()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        // The temporary folder is both the child's working directory and its first argument, which
        // is where the report must appear.
        QTemporaryDir dir;
        QProcess victim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The sanitizers leave the fatal signals to the program's own handler.
        const QString leave = "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0";
        env.insert("ASAN_OPTIONS", leave + ":detect_leaks=0");
        env.insert("TSAN_OPTIONS", leave);
        env.insert("UBSAN_OPTIONS", leave);
        victim.setProcessEnvironment(env);
        victim.setWorkingDirectory(dir.path());
        victim.start(VELMORA_BINARY_DIR "/tests/app/Services/crash-victim", {dir.path(), mode});
        // A hung child fails the test after kHangGuardMs instead of blocking the run.
        QVERIFY(victim.waitForFinished(kHangGuardMs));
        // For a CrashExit, QProcess gives the killing signal as the exit code. Comparing it to the
        // expected signal checks that the handler wrote its report and then let the original
        // signal end the process, rather than exiting normally.
        QCOMPARE(victim.exitStatus(), QProcess::CrashExit);
        QCOMPARE(victim.exitCode(), signal);

        QFile report(dir.filePath(ReportName));
        // If there is no report, the child's stderr becomes the failure message.
        QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(victim.readAllStandardError()));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY2(text.startsWith(QStringLiteral("Signal: %1 (").arg(signal)), qPrintable(text));
        // Only a segmentation fault has a faulting address, printed as lowercase hex. Aborts carry
        // "-" in that field.
        QVERIFY(QRegularExpression(signal == SIGSEGV ? "\nAddress: 0x[0-9a-f]+\n" : "\nAddress: -\n").match(text).hasMatch());
        QVERIFY(text.contains("\nApplication: Ostrel Windows Data Recovery\n"));
        QVERIFY(text.contains("\nVersion: 1.3.0\n"));
        QVERIFY(text.contains("\nDescription: clicked Recover\n"));
        QVERIFY(QRegularExpression("\nTime: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC\n").match(text).hasMatch());
        QVERIFY2(QRegularExpression("\nMem: \\d+\\.\\dMB\n").match(text).hasMatch(), qPrintable(text));
        // Everything after the "Backtrace:" line counts as frames, one per non-empty line, and at
        // least three are required.
        const QStringList frames = text.section("Backtrace:\n", 1).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(frames.size() >= 3, qPrintable(text));
    }

    // Rows: yes with status 200 posts once and deletes the report; yes with status 500 posts once
    // and keeps it; no posts nothing and deletes it.
    void consent_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("posts");
        QTest::addColumn<bool>("kept");
        QTest::newRow("yes") << true << 200 << 1 << false;
        QTest::newRow("yes, server fails") << true << 500 << 1 << true;
        QTest::newRow("no") << false << 200 << 0 << false;
    }

    void consent()
    {
        QFETCH(bool, send);
        QFETCH(int, status);
        QFETCH(int, posts);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        LocalHttpServer server;
        server.setResponse(status, "{}");
        // The endpoint comes from the environment and is unset again after the wait, so
        // noEndpointKeepsTheReport sees none.
        qputenv("OSTREL_CRASH_URL", (server.baseUrl() + "/post/crash").toUtf8());
        const QString report = dir.filePath(ReportName);
        writeFile(report, "Signal: 11 (SIGSEGV)\nMem: 512.3MB\nBacktrace:\n");
        // The log is 5 << 20 = 5,242,880 bytes of 'a' followed by "last line". Only its tail may
        // be uploaded, and the tail must still contain that last line.
        writeFile(dir.filePath("AppLog.log"), QByteArray(5 << 20, 'a') + "last line\n");
        writeFile(dir.filePath("notes.txt"), "small");
        writeFile(dir.filePath("other.dat"), "not sent");

        CrashReportUpload upload(report, dir.path());
        // With a report and an endpoint present, the user is asked. Compare this with
        // noEndpointKeepsTheReport.
        QVERIFY(upload.shouldAsk());
        QSignalSpy finished(&upload, &CrashReportUpload::finished);
        upload.answer(send);
        QVERIFY(finished.wait(kHangGuardMs));
        qunsetenv("OSTREL_CRASH_URL");
        // finished carries true only when the user said yes and the server answered 200.
        QCOMPARE(finished.at(0).at(0).toBool(), send && status == 200);
        QCOMPARE(server.requests.size(), posts);
        QCOMPARE(QFile::exists(report), kept);
        if (!posts)
            return;
        const auto& request = server.requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/post/crash"));
        QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data"));
        const QByteArray& body = request.body;
        QVERIFY(body.contains("filename=\"Ostrel Windows Data Recovery_v1.3.0.crash\""));
        QVERIFY(body.contains("Signal: 11 (SIGSEGV)"));
        // The report's Mem value is also sent as a JSON field, besides the report file itself.
        QVERIFY(body.contains("\"Mem\":\"512.3MB\""));
        QVERIFY(body.contains("filename=\"notes.txt\""));
        QVERIFY(body.contains("filename=\"AppLog.log\""));
        // Of the three extra files, notes.txt and AppLog.log are attached and other.dat is not.
        QVERIFY(!body.contains("other.dat"));
        QVERIFY(body.contains("last line"));
        // The bound is 4 << 20 = 4,194,304 bytes plus 64 KiB for the other parts. Sending the
        // whole 5 MiB log would break it.
        QVERIFY(body.size() < (4 << 20) + 64 * 1024);  // only the log's last 4 MiB
    }

    void noEndpointKeepsTheReport()
    {
        QTemporaryDir dir;
        qunsetenv("OSTREL_CRASH_URL");
        const QString report = dir.filePath(ReportName);
        writeFile(report, "Signal: 6 (SIGABRT)\n");
        CrashReportUpload upload(report, dir.path());
        QVERIFY(upload.hasReport());
        // Without an endpoint the report is seen but not offered. Answering yes still ends with
        // finished(false) and leaves the file in place.
        QVERIFY(!upload.shouldAsk());
        QSignalSpy finished(&upload, &CrashReportUpload::finished);
        upload.answer(true);
        QVERIFY(finished.wait(kHangGuardMs));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(QFile::exists(report));
    }
};

QTEST_GUILESS_MAIN(CrashReportTest)
#include "CrashReportTest.moc"
