// The desktop's folder opener, started for the user the program works for:
// under pkexec the program is root, and the file manager must not be.
#include "DesktopHelpers.h"

#include "FolderOpener.h"
#include "HangGuard.h"
#include "MountSupport.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

class DesktopHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void openerRunsAsTheProgramUser_data()
    {
        QTest::addColumn<bool>("forUser");
        QTest::newRow("started through pkexec for a user") << true;
        QTest::newRow("started as root itself") << false;
    }
    void openerRunsAsTheProgramUser()
    {
        QFETCH(bool, forUser);
        if (getuid() != 0)
            SKIP_OR_FAIL(false, QStringLiteral("needs root to act for another user"));
        const struct passwd* nobody = getpwnam("nobody");
        QVERIFY2(nobody, "no account nobody");
        QTemporaryDir base;
        QVERIFY(base.isValid());
        // The opener and what it writes must be within the user's reach.
        QVERIFY(QFile::setPermissions(base.path(), QFileDevice::Permissions(0x7777)));
        const QString asked = base.filePath(QStringLiteral("asked"));
        const QString opener =
            writeFolderOpener(base.path(), QStringLiteral("printf ' %s %s' \"$(id -u)\" \"$HOME\" >> '%1'").arg(asked), asked);
        QVERIFY(!opener.isEmpty());
        QVERIFY(QFile::setPermissions(opener, QFileDevice::Permissions(0x7755)));
        if (forUser)
            qputenv("PKEXEC_UID", QByteArray::number(nobody->pw_uid));
        const auto unset = qScopeGuard([] { qunsetenv("PKEXEC_UID"); });
        QObject context;
        bool failed = false;
        openFolderInFileManager(base.path(), &context, [&] { failed = true; }, opener);
        // The opener's process is the context's child until it has ended and been reported.
        QTRY_VERIFY_WITH_TIMEOUT(context.findChildren<QProcess*>().isEmpty(), kHangGuardMs);
        QVERIFY(!failed);
        QFile file(asked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString expected = forUser ? QStringLiteral("%1 %2 %3").arg(base.path()).arg(nobody->pw_uid).arg(QString::fromLocal8Bit(nobody->pw_dir))
                                         : QStringLiteral("%1 0 %2").arg(base.path(), qEnvironmentVariable("HOME"));
        QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    }
};

QTEST_GUILESS_MAIN(DesktopHelpersTest)
#include "DesktopHelpersTest.moc"
