// Analytics against a local HTTP server: the exact request of an event,
// encoding, order, timeouts and errors, waiting at quit, client ids.
#include "CuteSettings.h"
#include "GaService.h"
#include "LocalHttpServer.h"

#include "TestHome.h"
#include "HangGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <cstdio>
#include <cstring>

namespace {

// Values are fully decoded, so comparisons are made against the raw text that was sent, not its
// percent-encoded form.
QString queryValue(const QByteArray& target, const QString& key)
{
    return QUrlQuery(QUrl::fromEncoded(target)).queryItemValue(key, QUrl::FullyDecoded);
}

}

class GaServiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        useTestHome(home_.path());
        setApplicationNames();
    }

    void facadeSendsStartAfterProductEvents()
    {
        LocalHttpServer server;
        // The trailing slash on the base URL must not double up: the expected target begins with a
        // single "/g/collect". The '&' in the measurement id checks that tid gets encoded, as
        // tid=G-TEST%261.
        qputenv("OSTREL_ANALYTICS_URL", server.baseUrl().toUtf8() + "/");
        qputenv("OSTREL_MEASUREMENT_ID", "G-TEST&1");
        sendGaEventAction("Lifecycle", "Start");
        // The first event through the facade is preceded by five System and Product events, so one
        // Start yields six requests, in the order listed below.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 6, kHangGuardMs);
        QStringList names;
        for (const auto& request : server.requests)
            names << queryValue(request.target, "en") + "/" + queryValue(request.target, "ep.action");
        QCOMPARE(names, QStringList({"System/SysOS", "System/SysLanguage", "System/SysCountry",
                                     "Product/ProductVersion", "Product/Source", "Lifecycle/Start"}));

        const GaService* service = gaService();
        const QByteArray target = server.requests.last().target;
        const QString sid = queryValue(target, "sid");
        // The session id must be exactly ten digits.
        QVERIFY(QRegularExpression("^\\d{10}$").match(sid).hasMatch());
        // This is the whole target, parameter by parameter. The client id and country are
        // percent-encoded. cd5 may be empty, and cd5 and cd6 are taken from the request itself, so
        // only their place and encoding are checked here.
        const QString expected = QStringLiteral("/g/collect?v=2&sct=1&seg=1&tid=G-TEST%261&cid=%1&sid=%2&en=Lifecycle"
                                                "&ep.action=Start&ep.cd2=1.3.0&ep.cd3=%3&ep.cd4=SEO&ep.cd5=%4&ep.cd6=%5")
                                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(service->clientId())), sid,
                                          QString::fromLatin1(QUrl::toPercentEncoding(
                                              QLocale::countryToString(QLocale::system().country()))))
                                     .arg(queryValue(target, "ep.cd5").isEmpty()
                                              ? QString()
                                              : QString::fromLatin1(QUrl::toPercentEncoding(queryValue(target, "ep.cd5"))),
                                          QString::fromLatin1(QUrl::toPercentEncoding(queryValue(target, "ep.cd6"))));
        QCOMPARE(QString::fromLatin1(target), expected);
        QVERIFY(queryValue(target, "ep.cd6").endsWith(QSysInfo::currentCpuArchitecture()));
        QCOMPARE(server.requests.last().method, QByteArray("GET"));

        sendGaEvent("Search", "Find", "&=#+ é", 3, {{"zeta", "z"}, {"ke&y", "v=1"}});
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 7, kHangGuardMs);
        // The label is percent-encoded, with é as its UTF-8 bytes %C3%A9. The extra parameters
        // come out sorted by key, so "ke&y" comes before "zeta" even though it was given second.
        QVERIFY(server.requests.last().target.contains(
            "&en=Search&ep.action=Find&ep.label=%26%3D%23%2B%20%C3%A9&ep.value=3&ep.ke%26y=v%3D1&ep.zeta=z&ep.cd2="));
        // Waits until the worker is idle so no request from this test is still in flight when the
        // server is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!service->isSending(), kHangGuardMs);
        qunsetenv("OSTREL_ANALYTICS_URL");
    }

    void oddListEndsWithOne()
    {
        LocalHttpServer server;
        GaService service(server.baseUrl(), "G-1");
        // The list holds key/value pairs. A key left without a value at the end is sent with the
        // value 1, so {"a","b","c"} gives ep.a=b&ep.c=1.
        service.sendEvent("Odd", {"a", "b", "c"});
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, kHangGuardMs);
        QVERIFY(server.requests[0].target.contains("&en=Odd&ep.a=b&ep.c=1&ep.cd2="));
    }

    void hostileLabelArrivesWhole()
    {
        LocalHttpServer server;
        GaService service(server.baseUrl(), "G-1");
        // Reserved characters in keys and values must not split the query: each value decodes back
        // exactly as given.
        service.sendEvent("Search", {"action", "Find", "label", "&=#+ é", "ke&y", "v=1#x"});
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, kHangGuardMs);
        const QByteArray target = server.requests[0].target;
        QCOMPARE(queryValue(target, "ep.label"), QStringLiteral("&=#+ é"));
        QCOMPARE(queryValue(target, "ep.ke&y"), QStringLiteral("v=1#x"));
        QCOMPARE(queryValue(target, "ep.action"), QStringLiteral("Find"));
        QVERIFY(target.contains("&ep.cd6="));  // nothing after the label was cut off
    }

    void burstArrivesInOrder()
    {
        LocalHttpServer server;
        GaService service(server.baseUrl(), "G-1");
        // Twenty events sent at once must reach the server in the order they were sent.
        for (int i = 0; i < 20; ++i)
            service.sendEvent("Burst", {"action", QString::number(i)});
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 20, kHangGuardMs);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(queryValue(server.requests[i].target, "ep.action"), QString::number(i));
        QTRY_VERIFY_WITH_TIMEOUT(!service.isSending(), kHangGuardMs);
    }

    void nextEventGoesAfterTimeoutOrError()
    {
        LocalHttpServer server;
        GaService service(server.baseUrl(), "G-1");
        // With a 300 ms transfer timeout, the silent first request is given up quickly. The next
        // event must then go out, and after a 500 answer the one after it as well.
        service.setTransferTimeout(300);
        server.setSilent(true);
        service.sendEvent("Lost", {"action", "silent"});
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, kHangGuardMs);
        server.setSilent(false);
        server.setResponse(500, "broken");
        service.sendEvent("Next", {"action", "after-timeout"});
        service.sendEvent("Next", {"action", "after-500"});
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 3, kHangGuardMs);
        QCOMPARE(queryValue(server.requests[2].target, "ep.action"), QStringLiteral("after-500"));
        QTRY_VERIFY_WITH_TIMEOUT(!service.isSending(), kHangGuardMs);
    }

    void waitingAtQuit()
    {
        LocalHttpServer server;
        GaService service(server.baseUrl(), "G-1");
        // Nothing to send: the wait ends without a request.
        QVERIFY(!service.isSending());
        service.waitForEvents(800);
        QCOMPARE(server.requests.size(), 0);

        service.setTransferTimeout(2500);
        server.setSilent(true);
        service.sendEvent("Quit", {"action", "silent"});
        service.sendEvent("Quit", {"action", "never"});
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, kHangGuardMs);
        // A request in flight is waited for, up to the time given.
        QElapsedTimer clock;
        clock.start();
        service.waitForEvents(800);
        // The wait must last about the full 800 ms, allowing 100 ms of slack, instead of returning
        // as soon as it starts.
        QVERIFY2(clock.elapsed() >= 700, qPrintable(QString::number(clock.elapsed())));
        // The worker gives up before the queued event and no longer counts as
        // sending: it has ended with that event still queued, so never sends it.
        QTRY_VERIFY_WITH_TIMEOUT(!service.isSending(), kHangGuardMs);
        QCOMPARE(service.queuedEvents(), 1);
        QCOMPARE(server.requests.size(), 1);
    }

    void abandonAbortsTheRequestInFlight()
    {
        // The application's teardown waits for the worker: a silent server must
        // not hold it for the transfer timeout of every queued event.
        LocalHttpServer server;
        GaService service(server.baseUrl(), "G-1");
        // Two minutes is far beyond kHangGuardMs, so the checks below only pass if abandonPending
        // cuts the request short.
        service.setTransferTimeout(120000);
        server.setSilent(true);
        service.sendEvent("Quit", {"action", "silent"});
        service.sendEvent("Quit", {"action", "never"});
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, kHangGuardMs);
        service.abandonPending();
        QTRY_VERIFY_WITH_TIMEOUT(!service.isSending(), kHangGuardMs);
        QCOMPARE(service.queuedEvents(), 1);
        QCOMPARE(server.requests.size(), 1);
    }

    void noEndpointNoTraffic()
    {
        // An empty base URL disables the service, and sendEvent then starts nothing.
        GaService service(QString(), "G-1");
        QVERIFY(!service.isEnabled());
        service.sendEvent("Nothing", {"action", "x"});
        QVERIFY(!service.isSending());
    }

    void measurementId()
    {
        GaService service("http://127.0.0.1:1", "G-1");
        QSignalSpy spy(&service, &GaService::measurementIdChanged);
        // Setting the same id and then an empty one emits nothing. Only the change to "G-2" emits,
        // so there is exactly one signal.
        service.setMeasurementId("G-1");
        service.setMeasurementId("");
        service.setMeasurementId("G-2");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(service.property("measurementId").toString(), QStringLiteral("G-2"));
    }

    void clientIds_data()
    {
        QTest::addColumn<QByteArray>("machineId");
        QTest::addColumn<QString>("clientId");
        // Each expected id is the input bytes' decimal values, written one after another as signed
        // chars (so 0xff gives -1), and split into two parts around a dot. The rows fix the split
        // for long and short inputs, and an empty machine id gives an empty client id.
        QTest::newRow("40 digits") << QByteArray("12345678901234567890") << "495051525354555.657484950515253";
        QTest::newRow("20 digits") << QByteArray("1234567890") << "495051525354555.65748";
        QTest::newRow("short") << QByteArray("ab") << "9798.9798";
        QTest::newRow("signed bytes") << QByteArray("\xff\x80") << "-1-128.-1-128";
        QTest::newRow("none") << QByteArray() << "";
    }

    void clientIds()
    {
        QFETCH(QByteArray, machineId);
        QFETCH(QString, clientId);
        QCOMPARE(GaService::clientIdFromMachineId(machineId), clientId);
    }

    void randomClientIdKeptAcrossProcesses()
    {
        // With no machine id, a random id of the form ten digits, dot, ten digits is made. A
        // second call must return the same id.
        const QString here = GaService::clientIdFor(QByteArray());
        QVERIFY(QRegularExpression("^\\d{10}\\.\\d{10}$").match(here).hasMatch());
        QCOMPARE(GaService::clientIdFor(QByteArray()), here);
        QProcess child;
        // The child runs this same binary in its --client-id mode and must print the id this
        // process already holds.
        child.start(QCoreApplication::applicationFilePath(), {"--client-id"});
        QVERIFY(child.waitForFinished(kHangGuardMs));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), here);
    }
};

int main(int argc, char** argv)
{
    // Child mode prints the client id to stdout and returns before any test runs. It sets the same
    // application names as the tests so it looks up the same stored id.
    if (argc == 2 && std::strcmp(argv[1], "--client-id") == 0) {
        QCoreApplication app(argc, argv);
        setApplicationNames();
        std::fputs(qPrintable(GaService::clientIdFor(QByteArray())), stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    GaServiceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GaServiceTest.moc"
