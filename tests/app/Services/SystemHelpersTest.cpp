// System helpers over real Linux mechanisms, the device notifier's settling
// and real mount and loop events, and the memory monitor on fake /proc files.
#include "DeviceNotifier.h"
#include "HangGuard.h"
#include "MemoryMonitor.h"
#include "SystemHelpers.h"

#include "MountSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Used as both the user and the group id of the unprivileged account.
constexpr uid_t Nobody = 65534;

// The answer of isDirectoryReadable in a child process running as nobody.
bool readableAsNobody(const QString& path)
{
    // Forking keeps the drop to nobody inside the child. setgid comes before setuid, because once
    // root is given up the group can no longer be changed.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(2);
        ::_exit(isDirectoryReadable(path, true) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// A failed open is recorded by QVERIFY, which returns only from this helper, so the calling test
// carries on.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The result of waitForFinished is not checked: a tool that fails to start gives empty text, and
// one that overruns gives whatever it printed so far.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(kHangGuardMs);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}

// Qt Test case for the text, file, command and wait helpers, the device notifier and the memory
// monitor; mountChild runs as a separate child mode of this binary.
class SystemHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void highlightKeyword_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("marked");
        // Matching ignores case, but each hit keeps the text's own case.
        QTest::newRow("both cases kept") << "abc" << "ABC and abc" << "#2563EB"
                                         << R"(<font color="#2563EB">ABC</font> and <font color="#2563EB">abc</font>)";
        // The keyword is matched in the raw text and everything is HTML-escaped afterwards, so "b"
        // is found inside "<b>" and the brackets around it become entities.
        QTest::newRow("markup in name escaped") << "b" << "<b>&x" << "red"
                                                << R"(&lt;<font color="red">b</font>&gt;&amp;x)";
        QTest::newRow("keyword with markup") << "<i>" << "a<I>b" << "red"
                                             << R"(a<font color="red">&lt;I&gt;</font>b)";
        // The colour comes from each call; nothing from the previous row carries over.
        QTest::newRow("other colour on a later call") << "x" << "xx" << "#FF3838"
                                                      << R"(<font color="#FF3838">x</font><font color="#FF3838">x</font>)";
        QTest::newRow("no hit is escaped") << "zz" << "a&b" << "red" << "a&amp;b";
        // An empty keyword returns the text as it is, not even escaped.
        QTest::newRow("empty keyword") << "" << "a<b" << "red" << "a<b";
        QTest::newRow("empty text") << "a" << "" << "red" << "";
        // The colour is escaped as an attribute value, so it cannot close the attribute.
        QTest::newRow("colour escaped") << "a" << "a" << "\"><script>" << R"(<font color="&quot;&gt;&lt;script&gt;">a</font>)";
    }

    void highlightKeyword()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(QString, marked);
        QCOMPARE(::highlightKeyword(keyword, text, colour), marked);
    }

    void directoryReadable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 0755 lets nobody enter the folder later; QTemporaryDir creates it as 0700.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString file = dir.filePath("file.txt");
        writeFile(file, "x");
        // A missing path, a plain file and an empty path are all not readable.
        QVERIFY(!isDirectoryReadable(dir.filePath("missing"), true));
        QVERIFY(!isDirectoryReadable(file, true));
        QVERIFY(!isDirectoryReadable(QString(), true));
        QVERIFY(isDirectoryReadable(dir.path(), true));
        // A UNC-style path counts as readable when the second argument is true and not when it is
        // false.
        QVERIFY(isDirectoryReadable(R"(\\server\share)", true));
        QVERIFY(!isDirectoryReadable(R"(\\server\share)", false));

        if (::geteuid() != 0)
            SKIP_OR_FAIL(false, QStringLiteral("the nobody cases need root to create and switch owners"));
        const QString privateFolder = dir.filePath("private");
        QVERIFY(QDir().mkdir(privateFolder));
        // As 0700 and owned by root, the folder is closed to nobody, while its 0755 parent stays
        // open.
        QVERIFY(::chmod(QFile::encodeName(privateFolder).constData(), 0700) == 0);
        QVERIFY(!readableAsNobody(privateFolder));
        QVERIFY(readableAsNobody(dir.path()));
        // Once nobody owns it, 0700 lets nobody in as well.
        QVERIFY(::chown(QFile::encodeName(privateFolder).constData(), Nobody, Nobody) == 0);
        QVERIFY(isDirectoryReadable(privateFolder, true));  // root reads a folder of nobody
        QVERIFY(readableAsNobody(privateFolder));
    }

    void diskFreeBytesMatchesStatvfs()
    {
        QTemporaryDir dir;
        struct statvfs info {};
        QVERIFY(::statvfs(QFile::encodeName(dir.path()).constData(), &info) == 0);
        // The two readings are taken at different moments on a file system others may write to, so
        // the compare allows 64 MiB of change.
        const quint64 expected = quint64(info.f_bfree) * info.f_frsize;
        const quint64 free = diskFreeBytes(dir.path());
        QVERIFY(free > 0);
        QVERIFY(qAbs(qint64(free - expected)) < 64 * 1024 * 1024);
        // A path that does not exist gives 0.
        QCOMPARE(diskFreeBytes(dir.filePath("missing/deeper")), quint64(0));
    }

    void commandOutput()
    {
        QTemporaryDir dir;
        const QString tool = dir.filePath("board");
        // The script prints CRLF lines with padded words and a blank line. The two expected texts
        // show the command's last word removed from the output in any case, and the rest reduced
        // to single spaces without the line breaks.
        writeFile(tool, "#!/bin/sh\nprintf 'SerialNumber  \\r\\n  ABC  123 \\r\\n\\r\\n'\n");
        QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(runCommandOutput(tool + " get serialnumber"), QStringLiteral("ABC 123"));
        QCOMPARE(runCommandOutput("echo serial get SERIAL"), QStringLiteral("get"));
        // A program that cannot be started gives an empty string.
        QCOMPARE(runCommandOutput("/nonexistent/tool header"), QString());
        // A command that does not end is given up on and killed: without its
        // time limit the call would hang here (the test's own limit then fails it).
        const QString hanging = dir.filePath("hang");
        const QString pidFile = dir.filePath("hang.pid");
        // exec keeps the shell's pid, so the recorded pid is that of sleep itself: the very
        // process runCommandOutput started.
        writeFile(hanging, "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 600\n");
        QVERIFY(QFile::setPermissions(hanging, QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(runCommandOutput(hanging), QString());
        QFile pid(pidFile);
        QVERIFY(pid.open(QIODevice::ReadOnly));
        const pid_t child = pid_t(pid.readAll().trimmed().toLong());
        QVERIFY(child > 0);
        // Signal 0 sends nothing and only checks whether the process exists; ESRCH means it was
        // killed and also reaped, since a zombie would still be found.
        QVERIFY2(::kill(child, 0) != 0 && errno == ESRCH, "the command is still running");
    }

    void operatingSystem()
    {
        const QString text = operatingSystemText();
        QVERIFY(text.endsWith(QLatin1Char(' ') + QSysInfo::currentCpuArchitecture()));
        // When /etc/os-release yields a PRETTY_NAME, the text must be exactly that name, a space
        // and the CPU architecture; otherwise only that ending is checked.
        const QString pretty = runTool("sh", {"-c", ". /etc/os-release && printf %s \"$PRETTY_NAME\""});
        if (!pretty.isEmpty())
            QCOMPARE(text, pretty + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture());
    }

    void waiting()
    {
        QElapsedTimer clock;
        clock.start();
        bool fired = false;
        // The 20 ms timer fires during waitMilliseconds(100) because the wait runs events; 95
        // rather than 100 allows for timer slack.
        QTimer::singleShot(20, [&] { fired = true; });
        waitMilliseconds(100);
        QVERIFY(fired);
        QVERIFY(clock.elapsed() >= 95);
        clock.restart();
        fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        // With true, the wait runs no events, so the zero-time timer stays pending until
        // processEvents below.
        waitMilliseconds(50, true);
        QVERIFY(!fired);
        QVERIFY(clock.elapsed() >= 50);
        QCoreApplication::processEvents();
        QVERIFY(fired);
    }

    void deviceBurstSettles()
    {
        // Built with no mount file, so only the events fed in by hand reach it.
        DeviceNotifier notifier(nullptr, QString(), false);
        QSignalSpy spy(&notifier, &DeviceNotifier::deviceChanged);
        QElapsedTimer clock;
        clock.start();
        // The burst spans 900 ms with no event loop running, so the settle
        // timer cannot fire inside it however long the sleeps last; only the
        // restart at each event keeps the signal 1500 ms after the last one.
        for (int i = 0; i < 10; ++i) {
            if (i > 0)
                QThread::msleep(100);
            // Each counted event restarts the settle timer.
            notifier.noteDeviceEvent(0x8000);
        }
        const qint64 last = clock.elapsed();
        notifier.noteDeviceEvent(0x8003);  // query-remove: not a change
        QVERIFY(spy.wait(kHangGuardMs));
        // Measured from the last counted event, so an event that restarted the timer afterwards
        // would show in the delay; 1400 leaves 100 ms of slack under 1500.
        const qint64 delay = clock.elapsed() - last;
        QVERIFY2(delay >= 1400, qPrintable(QString::number(delay)));
        QCOMPARE(spy.count(), 1);
        // The signal carries the type of the last counted event, here 0x8000 and not the ignored
        // 0x8003.
        QCOMPARE(spy.at(0).at(0).toInt(), 0x8000);
        QVERIFY(!notifier.settling());
        // 0x8004 and then 7 form the second burst; the signal reports 7, the last of them.
        notifier.noteDeviceEvent(0x8004);
        notifier.noteDeviceEvent(7);
        QVERIFY(spy.wait(kHangGuardMs));
        QCOMPARE(spy.at(1).at(0).toInt(), 7);
        // One signal per burst: nothing is left to settle after it.
        QVERIFY(!notifier.settling());
        QCOMPARE(spy.count(), 2);
    }

    // In a mount namespace of its own (unshare), so the mounts other tests
    // make meanwhile do not reach the notifier.
    void realMountEvents()
    {
        if (::geteuid() != 0)
            SKIP_OR_FAIL(false, QStringLiteral("mounting needs root"));
        REQUIRE_TOOLS(QStringLiteral("unshare"));
        QTemporaryDir dir;
        QProcess child;
        // Runs this binary again under unshare with a private mount namespace, so main hands over
        // to mountChild and the child's tmpfs stays invisible outside.
        child.start("unshare", {"--mount", "--propagation", "private", QCoreApplication::applicationFilePath(),
                                "--mount-child", dir.path()});
        QVERIFY(child.waitForFinished(180000));
        const QString answer = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        QVERIFY2(answer != QLatin1String("no-mount"), "root could not mount a tmpfs");
        // Each of the mount and the unmount must give exactly one signal of type 7 and leave
        // nothing settling.
        QCOMPARE(answer, QStringLiteral("mount 1 7 unmount 2 7"));
    }

    void realLoopDeviceEvent()
    {
        if (::geteuid() != 0)
            SKIP_OR_FAIL(false, QStringLiteral("losetup needs root"));
        REQUIRE_TOOLS(QStringLiteral("losetup"));
        // Built with the default third argument; watchesDevices must be true or no loop event
        // could arrive.
        DeviceNotifier notifier(nullptr, QString());
        QVERIFY(notifier.watchesDevices());
        // What the notifier heard, in order: other tests' loop devices come and go meanwhile.
        QStringList heard;
        // The notifier is the context object, so the lambdas run on this thread and append to
        // heard without locking.
        connect(&notifier, &DeviceNotifier::deviceEventRead, &notifier,
                [&](const QString& name, int type) { heard << name + QLatin1Char(' ') + QString::number(type); });
        connect(&notifier, &DeviceNotifier::deviceChanged, &notifier,
                [&](int type) { heard << QStringLiteral("settled ") + QString::number(type); });
        QTemporaryDir dir;
        const QString image = dir.filePath("disk.img");
        // An empty file extended by truncate gives a 4 MiB image for losetup to attach.
        writeFile(image, QByteArray());
        QVERIFY(::truncate(QFile::encodeName(image).constData(), 4 << 20) == 0);
        const QString loop = runTool("losetup", {"-f", "--show", image});
        QVERIFY2(loop.startsWith("/dev/loop"), qPrintable("losetup attached no loop device: " + loop));
        // The guard detaches the loop device on every exit, including a failed check.
        const auto detach = qScopeGuard([&] { runTool("losetup", {"-d", loop}); });
        // The attach's own event, then a settled signal after it; the bound
        // only keeps a lost event from hanging the test.
        const QString own = QFileInfo(loop).fileName() + QLatin1Char(' ');
        // Only a settled signal after this device's own event counts, so signals settled from
        // other tests' devices before it are ignored.
        const auto settledAfterOwn = [&] {
            bool ownHeard = false;
            for (const QString& event : heard) {
                ownHeard = ownHeard || event.startsWith(own);
                if (ownHeard && event.startsWith(QLatin1String("settled ")))
                    return true;
            }
            return false;
        };
        QVERIFY2(QTest::qWaitFor(settledAfterOwn, kHangGuardMs), qPrintable(heard.join(QLatin1String(", "))));
    }

    void memoryMonitor()
    {
        QTemporaryDir dir;
        const QString meminfo = dir.filePath("meminfo");
        const QString status = dir.filePath("status");
        writeFile(meminfo, "MemTotal:       16777216 kB\nMemFree:  100 kB\nMemAvailable:    2097152 kB\n");
        writeFile(status, "Name:\tostrel\nVmHWM:\t  9000 kB\nVmRSS:\t    8192 kB\n");
        // The monitor reads the two fake files instead of the real /proc files.
        MemoryMonitor monitor(nullptr, meminfo, status);
        QSignalSpy spy(&monitor, &MemoryMonitor::memoryStatsUpdated);
        // With 2 GiB of 16 GiB available, no signal is sent; 400 MiB available below does send
        // one, so the signal only reports low memory.
        monitor.sampleNow();
        QCOMPARE(spy.count(), 0);  // 2 GiB left

        writeFile(meminfo, "MemTotal:       16777216 kB\nMemAvailable:     409600 kB\n");
        monitor.sampleNow();
        QCOMPARE(spy.count(), 1);
        const qint64 total = 16777216ll * 1024;
        const qint64 used = total - 409600ll * 1024;
        // The arguments are the process's VmRSS (not VmHWM) in bytes, used = total minus
        // available, the total, and the percentage used.
        QCOMPARE(spy.at(0).at(0).toLongLong(), 8192ll * 1024);
        QCOMPARE(spy.at(0).at(1).toLongLong(), used);
        QCOMPARE(spy.at(0).at(2).toLongLong(), total);
        QVERIFY(qAbs(spy.at(0).at(3).toDouble() - 100.0 * used / total) < 1e-9);

        QVERIFY(spy.wait(kHangGuardMs));  // the 2500 ms timer samples again
        QVERIFY(monitor.sampling());
        // After stop, processEvents confirms that no queued sample adds a third signal.
        monitor.stop();
        QVERIFY(!monitor.sampling());
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 2);

        // An unreadable meminfo sends no signal at all rather than one with zeros.
        writeFile(meminfo, "garbage\n");
        monitor.sampleNow();
        QCOMPARE(spy.count(), 2);
    }
};

// Child mode, inside its own mount namespace: mounts and unmounts a tmpfs
// and prints what the notifier said each time.
int mountChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Watches this namespace's own mount table, which only this child changes.
    DeviceNotifier notifier(nullptr, QStringLiteral("/proc/self/mountinfo"), false);
    QSignalSpy spy(&notifier, &DeviceNotifier::deviceChanged);
    const QByteArray target = QByteArray(argv[2]) + "/mnt";
    QDir().mkpath(QString::fromLocal8Bit(target));
    // A failed mount prints "no-mount", which the parent reports as its own failure.
    if (::mount("ostrel-test", target.constData(), "tmpfs", 0, "size=1m") != 0) {
        std::fputs("no-mount", stdout);
        return 0;
    }
    // The kernel flags the change before mount returns: once the signal came
    // and the waiting events are read, nothing of this mount is left to settle.
    const auto settled = [&] {
        // The result of spy.wait is ignored; a missing signal shows up in the printed count
        // instead.
        spy.wait(kHangGuardMs);
        QCoreApplication::processEvents();
        return notifier.settling() ? " settling" : "";
    };
    const char* afterMount = settled();
    // Prints the count of signals so far, the last type (0 when none) and " settling" if a change
    // is still pending.
    std::printf("mount %d %d%s ", int(spy.count()), spy.isEmpty() ? 0 : spy.last().at(0).toInt(), afterMount);
    ::umount2(target.constData(), MNT_DETACH);
    const char* afterUnmount = settled();
    std::printf("unmount %d %d%s", int(spy.count()), spy.isEmpty() ? 0 : spy.last().at(0).toInt(), afterUnmount);
    return 0;
}

int main(int argc, char** argv)
{
    // Exactly three arguments starting with "--mount-child" select child mode; argv[2] is the
    // folder to mount below.
    if (argc == 3 && std::strcmp(argv[1], "--mount-child") == 0)
        return mountChild(argc, argv);
    QCoreApplication app(argc, argv);
    SystemHelpersTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "SystemHelpersTest.moc"
