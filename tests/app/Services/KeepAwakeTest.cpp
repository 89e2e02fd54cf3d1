// keepSystemAwake against a private dbus-daemon standing in for the system
// bus, with a fake logind that hands out the write end of a pipe as the lock.
#include "KeepAwake.h"
#include "MountSupport.h"
#include "spdlog_qt.h"
#include "HangGuard.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Stands in for logind on the private bus. It records each Inhibit call and keeps the read end of
// a pipe whose write end is handed out as the lock. The lock counts as released once every copy of
// the write end is closed.
class FakeLogin1 : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogin1() override
    {
        if (readEnd >= 0)
            ::close(readEnd);
    }
    // One entry per Inhibit call: what, who, why and mode, joined by '|'.
    QStringList calls;
    int readEnd = -1;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode)
    {
        calls << QStringList{what, who, why, mode}.join(QLatin1Char('|'));
        int ends[2];
        // O_CLOEXEC keeps child processes from inheriting the write end, which would keep the lock
        // held.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        readEnd = ends[0];
        QDBusUnixFileDescriptor lock(ends[1]);  // duplicates
        ::close(ends[1]);
        return lock;
    }
};

class KeepAwakeTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The kernel caps a socket's path at 107 bytes: the bus listens in a short
    // folder of its own, wherever the build lies.
    QTemporaryDir busDir_{QStringLiteral("/tmp/ostrel-bus-XXXXXX")};
    QProcess bus_;
    QString address_;

    // The fake service's object lives on this thread. The worker's blocking D-Bus call can only be
    // answered while this thread keeps processing events, so it polls the worker every 10 ms
    // instead of simply waiting for it.
    static void requestFromWorker(bool on)
    {
        QThread* worker = QThread::create([on] { keepSystemAwake(on); });
        worker->start();
        while (!worker->wait(10))
            QCoreApplication::processEvents();
        delete worker;
    }

    // True once every writer of the pipe is gone.
    static bool lockReleased(int readEnd)
    {
        pollfd p{readEnd, POLLIN, 0};
        // A zero timeout makes the check immediate. POLLHUP is reported once no writer of the pipe
        // is left.
        return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            SKIP_OR_FAIL(false, QStringLiteral("dbus-daemon is not installed (package dbus-daemon)"));
        QVERIFY(dir_.isValid() && busDir_.isValid());
        // A session configuration is used, but the daemon listens on a path in the folder above.
        // --print-address writes the address as the first line of output, which is read next.
        bus_.start("dbus-daemon", {"--config-file=/usr/share/dbus-1/session.conf", "--nofork", "--print-address",
                                   "--address=unix:path=" + busDir_.filePath("system_bus_socket")});
        QVERIFY(bus_.waitForReadyRead(kHangGuardMs));
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
        // Clients of the system bus now reach the private daemon instead of the real one.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
        QCoreApplication::setApplicationName("Ostrel Windows Data Recovery");
        // The log goes to dir_/AppLog.log, which withoutLogindOneLogLine reads back.
        QVERIFY(startAppLog(dir_.path()));
    }

    // Runs before the fake login1 is registered, so every request is refused. Two refused requests
    // must still produce only one log line.
    void withoutLogindOneLogLine()
    {
        requestFromWorker(true);
        requestFromWorker(true);
        keepSystemAwake(false);
        QFile log(dir_.filePath("AppLog.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().count("keepSystemAwake: logind refused"), 1);
    }

    void oneInhibitHeldUntilOff()
    {
        FakeLogin1 login1;
        QDBusConnection service = QDBusConnection::connectToBus(address_, "fake-login1");
        QVERIFY(service.isConnected());
        QVERIFY(service.registerObject("/org/freedesktop/login1", &login1, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService("org.freedesktop.login1"));

        requestFromWorker(true);
        requestFromWorker(true);
        // While the lock is held, a second request to stay awake makes no new Inhibit call.
        QCOMPARE(login1.calls.size(), 1);
        QCOMPARE(login1.calls.first(),
                 QStringLiteral("sleep:idle|Ostrel Windows Data Recovery|Scanning or recovering files|block"));
        QVERIFY(login1.readEnd >= 0);
        QVERIFY(!lockReleased(login1.readEnd));

        keepSystemAwake(false);
        // Turning it off must close the held write end, which the read end sees as a hang-up.
        QTRY_VERIFY_WITH_TIMEOUT(lockReleased(login1.readEnd), kHangGuardMs);
        QDBusConnection::disconnectFromBus("fake-login1");
    }

    void cleanupTestCase()
    {
        // The log is shut down before the bus daemon is stopped.
        ShutdownSpdLog();
        if (bus_.state() != QProcess::NotRunning) {
            bus_.terminate();
            bus_.waitForFinished(5000);
        }
    }
};

QTEST_GUILESS_MAIN(KeepAwakeTest)
#include "KeepAwakeTest.moc"
