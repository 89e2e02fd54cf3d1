/*
 * Sends analytics events as GET requests to a collection server. sendEvent builds one
 * percent-encoded URL per event, carrying the measurement, client and session ids and five fixed
 * dimensions. It appends the URL to a queue and starts a worker through ThreadHandOver when none
 * is running, and work() then sends the queued URLs one blocking request at a time. All shared
 * state in GaServiceImpl sits behind one mutex, except the atomic abandon flag that
 * abandonPending, stop and waitForEvents raise to end the worker and abort its request.
 * gaService() creates one process-wide instance, sends the start-up events and registers stop to
 * run at application teardown.
 */
#include "GaService.h"

#include "CuteSettings.h"
#include "Endpoints.h"
#include "SystemHelpers.h"
#include "ThreadHandOver.h"
#include "spdlog_qt.h"

#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFuture>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace {

// Both constants are sent twice: as the cd2 and cd4 dimensions of every event, and as labels of
// the two start-up Product events.
const char* const ProductVersion = "1.3.0";
const char* const InstallSource = "SEO";

QString encoded(const QString& text)
{
    // Percent-encoding leaves only ASCII bytes, so reading them back as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void debugLine(const QString& text)
{
    qDebug("[%s][GaService][info] %s",
           qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"))),
           qPrintable(text));
}

}

struct GaService::GaServiceImpl {
    QString baseUrl;
    QString measurementId;
    QString clientId;
    QString sessionId;
    QString productVersion;
    QString country;
    QString installSource;
    QString boardSerial;
    QString operatingSystem;
    bool debugMode = false;
    // work() reads this for each request it takes, so a change made by setTransferTimeout applies
    // from the next queued URL.
    int transferTimeoutMs = 10000;

    // A std::mutex, not a QMutex: the sanitizer builds see its hand-offs (Qt is not instrumented).
    mutable std::mutex mutex;  // guards everything above and below except abandon
    // Complete request URLs in send order; work() takes them from the front.
    QStringList queue;
    // Raised by sendEvent when it starts a worker and lowered only by that worker, under the same
    // lock, as it leaves. So at most one worker drains the queue at a time.
    bool sending = false;
    QFuture<void> worker;
    QNetworkReply* inFlight = nullptr;  // the worker's request, for abandonPending to abort
    // Set without the lock in abandonPending and read both inside and outside it in work().
    // Nothing here lowers it again, so after an abandon every later worker returns at once and
    // leaves its URLs queued.
    std::atomic<bool> abandon{false};
};

GaService::GaService(const QString& collectionServer, const QString& measurementId, QObject* parent)
    : QObject(parent), d(std::make_unique<GaServiceImpl>())
{
    QString server = collectionServer.trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    if (!server.isEmpty())
        d->baseUrl = server + QStringLiteral("/g/collect?v=2&sct=1&seg=1");
    d->measurementId = measurementId;
    d->clientId = clientIdFor(QSysInfo::machineUniqueId());
    // The session id is the start time in seconds, fixed for the life of the object.
    d->sessionId = QString::number(QDateTime::currentSecsSinceEpoch());
    d->country = QLocale::countryToString(QLocale::system().country());
}

GaService::~GaService()
{
    stop();
    // Taking the lock once more orders the worker's last unlock before d goes.
    std::lock_guard lock(d->mutex);
}

void GaService::stop()
{
    // Abandoning first stops the worker from taking more URLs and aborts its current reply. The
    // future is copied under the lock but waited on outside it, because the worker needs the lock
    // to finish.
    abandonPending();
    QFuture<void> worker;
    {
        std::lock_guard lock(d->mutex);
        worker = d->worker;
    }
    worker.waitForFinished();
}

QString GaService::clientIdFromMachineId(const QByteArray& machineId)
{
    QString digits;
    // Each byte becomes its signed decimal, so bytes above 127 add a minus sign. Example: "ab"
    // gives "9798", which is under 15 digits, so the id is "9798.9798". With 15 or more digits,
    // the id is the first 15, a dot, then up to the next 15.
    for (char byte : machineId)
        digits += QString::number(static_cast<qint8>(byte));
    if (digits.isEmpty())
        return {};
    if (digits.size() >= 15)
        return digits.left(15) + QLatin1Char('.') + digits.mid(15, 15);
    return digits + QLatin1Char('.') + digits;
}

QString GaService::clientIdFor(const QByteArray& machineId)
{
    const QString fromMachine = clientIdFromMachineId(machineId);
    if (!fromMachine.isEmpty())
        return fromMachine;
    // Without a machine id every such machine would share one id.
    static const QString key = QStringLiteral("AnalyticsClientId");
    // A stored id is reused so the fallback stays the same across runs. Otherwise two random
    // numbers from 1000000000 up to, but not including, 4000000000 are joined by a dot and stored.
    const QString stored = CuteSettings::instance().value(key, QString(), CuteSettings::Default).toString();
    if (!stored.isEmpty())
        return stored;
    QRandomGenerator* random = QRandomGenerator::system();
    const QString made = QStringLiteral("%1.%2")
                             .arg(random->bounded(1000000000u, 4000000000u))
                             .arg(random->bounded(1000000000u, 4000000000u));
    CuteSettings::instance().setValue(key, made, CuteSettings::Default);
    return made;
}

QString GaService::measurementId() const
{
    std::lock_guard lock(d->mutex);
    return d->measurementId;
}

void GaService::setMeasurementId(const QString& id)
{
    {
        std::lock_guard lock(d->mutex);
        // An empty id, or the current one, changes nothing and emits nothing. The signal is sent
        // only after the lock is released.
        if (id.isEmpty() || id == d->measurementId)
            return;
        d->measurementId = id;
    }
    emit measurementIdChanged(id);
}

void GaService::setDimensions(const QString& productVersion, const QString& installSource,
                              const QString& boardSerial, const QString& operatingSystem)
{
    std::lock_guard lock(d->mutex);
    // Empty arguments keep the earlier value, so a blank board serial never clears one set before.
    if (!productVersion.isEmpty())
        d->productVersion = productVersion;
    if (!installSource.isEmpty())
        d->installSource = installSource;
    if (!boardSerial.isEmpty())
        d->boardSerial = boardSerial;
    if (!operatingSystem.isEmpty())
        d->operatingSystem = operatingSystem;
}

bool GaService::isEnabled() const
{
    // baseUrl, like clientId, is written only in the constructor, which is why both are read
    // without the lock.
    return !d->baseUrl.isEmpty();
}

bool GaService::isSending() const
{
    std::lock_guard lock(d->mutex);
    return d->sending;
}

int GaService::queuedEvents() const
{
    std::lock_guard lock(d->mutex);
    return int(d->queue.size());
}

QString GaService::clientId() const
{
    return d->clientId;
}

void GaService::setTransferTimeout(int ms)
{
    std::lock_guard lock(d->mutex);
    d->transferTimeoutMs = ms;
}

void GaService::sendEvent(const QString& event, const QStringList& parameters, bool debug)
{
    if (!isEnabled())
        return;
    std::lock_guard lock(d->mutex);
    // Every key and value is encoded: a label with "&", "=", "+" or "#" would
    // otherwise split or cut the event.
    QString url = QStringLiteral("%1&tid=%2&cid=%3&sid=%4&en=%5")
                      .arg(d->baseUrl, encoded(d->measurementId), encoded(d->clientId), d->sessionId, encoded(event));
    // Parameters alternate key and value: even indexes open an "&ep." key and odd ones add
    // "=value". Example: {"action","Open","label"} gives "&ep.action=Open&ep.label", and the odd
    // count then appends "=1".
    for (int i = 0; i < parameters.size(); ++i)
        url += (i % 2 == 0 ? QStringLiteral("&ep.") : QStringLiteral("=")) + encoded(parameters[i]);
    if (parameters.size() % 2 == 1)
        url += QStringLiteral("=1");
    // All five dimensions are appended to every event, even when empty, as "&ep.cd2=" and so on.
    const std::pair<const char*, const QString*> dimensions[] = {
        {"cd2", &d->productVersion}, {"cd3", &d->country},         {"cd4", &d->installSource},
        {"cd5", &d->boardSerial},    {"cd6", &d->operatingSystem},
    };
    for (const auto& [key, value] : dimensions)
        url += QStringLiteral("&ep.%1=%2").arg(QLatin1String(key), encoded(*value));
    if (debug || d->debugMode)
        url += QStringLiteral("&_dbg=1");
    d->queue.append(url);
    // Only a call that finds no worker running starts one; every other call just appends to the
    // queue.
    if (!d->sending) {
        d->sending = true;
        d->worker = ThreadHandOver::Run([this] { work(); });
    }
}

void GaService::work()
{
    // The manager and every reply belong to the worker's pool thread for the whole drain.
    QNetworkAccessManager manager;
    for (;;) {
        QString url;
        int timeout = 0;
        {
            std::lock_guard lock(d->mutex);
            // sending is lowered in the same locked step that finds the queue empty, so sendEvent
            // cannot append between the check and the flag without starting a new worker.
            if (d->abandon || d->queue.isEmpty()) {
                d->sending = false;
                return;
            }
            url = d->queue.takeFirst();
            timeout = d->transferTimeoutMs;
        }
        // Each part was already percent-encoded in sendEvent, so the text is parsed as encoded
        // rather than encoded again.
        QNetworkRequest request(QUrl::fromEncoded(url.toLatin1(), QUrl::StrictMode));
        // A silent server must not hold this pool thread for ever.
        request.setTransferTimeout(timeout);
        QNetworkReply* reply = manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        {
            std::lock_guard lock(d->mutex);
            // Published so that abandonPending on another thread can find the reply and abort it.
            d->inFlight = reply;
        }
        // Catches an abandon that arrived after the queue check but before inFlight was set, when
        // abandonPending found nothing to abort.
        if (d->abandon)
            reply->abort();
        // A reply that is already finished, such as one just aborted, will not emit finished
        // again, and exec would never return.
        if (!reply->isFinished())
            loop.exec();
        {
            std::lock_guard lock(d->mutex);
            d->inFlight = nullptr;
        }
        // Failures are only logged with the status and error text; the URL is not put back in the
        // queue.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError)
            debugLine(QStringLiteral("sendEvent failed! httpCode: %1, error: %2").arg(status).arg(reply->errorString()));
        delete reply;
    }
}

void GaService::sendSystemInfo()
{
    const QLocale locale;
    QList<QPair<QString, QString>> events = {
        {QStringLiteral("SysOS"), QSysInfo::prettyProductName()},
        {QStringLiteral("SysLanguage"), locale.name()},
        {QStringLiteral("SysCountry"), QLocale::countryToString(locale.country())},
    };
    // Screen size is added only under a GUI application with a primary screen, so a console run
    // sends three System events instead of four.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen()) {
        const QSize size = QGuiApplication::primaryScreen()->size();
        events.append({QStringLiteral("SysScreen"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
    }
    for (const auto& [action, label] : events)
        sendEvent(QStringLiteral("System"), {QStringLiteral("action"), action, QStringLiteral("label"), label});
}

void GaService::abandonPending()
{
    // The flag is raised before the lock is taken, so the worker sees it even while this call
    // waits. The abort is queued to the reply's thread, where the worker's local event loop runs
    // it.
    d->abandon = true;
    std::lock_guard lock(d->mutex);
    if (d->inFlight)
        QMetaObject::invokeMethod(d->inFlight, &QNetworkReply::abort, Qt::QueuedConnection);
}

void GaService::waitForEvents(int ms)
{
    // Polls every 100 ms for at most ms/100 steps, running a local event loop meanwhile. For
    // example, 350 gives three steps, up to 300 ms, and anything under 100 gives none. A worker
    // still sending after that is abandoned.
    const int steps = ms / 100;
    for (int step = 0; step < steps && isSending(); ++step) {
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (isSending())
        abandonPending();
}

namespace {

void sendOn(GaService* service, const QString& category, const QString& action, const QString& label,
            const QVariant& value, const QVariantMap& parameters)
{
    // Builds the flat key/value list that sendEvent expects: action always, label only when
    // non-empty, value only when valid, then the map's parameters in key order.
    QStringList list{QStringLiteral("action"), action};
    if (!label.isEmpty())
        list << QStringLiteral("label") << label;
    if (value.isValid())
        list << QStringLiteral("value") << value.toString();
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        list << it.key() << it.value().toString();
    service->sendEvent(category, list, false);
}

}

GaService* gaService()
{
    // Built once under call_once and never deleted; every call returns the same pointer, whether
    // the service is enabled or not.
    static GaService* service = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        service = new GaService(endpoint(Endpoint::Analytics), endpoint(Endpoint::MeasurementId));
        // Post routines run while the application can still deliver the worker's
        // events; right after them it cannot, and a worker still in a request
        // would hold the teardown's wait for its pool threads for ever.
        qAddPostRoutine([] { gaService()->stop(); });
        // A disabled service gets no dimensions and sends no start-up events.
        if (!service->isEnabled()) {
            logInfo("Analytics off: no collection endpoint is set");
            return;
        }
        QFile serialFile(QStringLiteral("/sys/class/dmi/id/board_serial"));  // readable by root only
        // Reads up to 256 bytes and collapses whitespace. If the file cannot be opened, the serial
        // is empty, and setDimensions leaves cd5 as it was.
        const QString boardSerial = serialFile.open(QIODevice::ReadOnly)
            ? QString::fromLatin1(serialFile.read(256)).simplified()
            : QString();
        service->setDimensions(QString::fromLatin1(ProductVersion), QString::fromLatin1(InstallSource), boardSerial,
                               operatingSystemText());
        // System info is sent only while AppFirstCycle reads true, which is also its value when it
        // was never set.
        if (CuteSettings::instance().value(QStringLiteral("AppFirstCycle"), true, CuteSettings::Default).toBool())
            service->sendSystemInfo();
        sendOn(service, QStringLiteral("Product"), QStringLiteral("ProductVersion"), QString::fromLatin1(ProductVersion),
               QVariant(), QVariantMap());
        sendOn(service, QStringLiteral("Product"), QStringLiteral("Source"), QString::fromLatin1(InstallSource),
               QVariant(), QVariantMap());
    });
    return service;
}

namespace {

std::mutex recorderMutex;
GaEventRecorder& eventRecorder()
{
    static GaEventRecorder recorder;
    return recorder;
}

}

void setGaEventRecorder(GaEventRecorder recorder)
{
    std::lock_guard lock(recorderMutex);
    eventRecorder() = std::move(recorder);
}

void sendGaEvent(const QString& category, const QString& action, const QString& label, const QVariant& value,
                 const QVariantMap& parameters)
{
    // The recorder is copied under the lock and called outside it, so a recorder can call
    // setGaEventRecorder without deadlocking on the non-recursive mutex. It runs even when the
    // service is disabled, and gets the value as a string, or empty when invalid.
    GaEventRecorder recorder;
    {
        std::lock_guard lock(recorderMutex);
        recorder = eventRecorder();
    }
    if (recorder)
        recorder(category, action, label, value.isValid() ? value.toString() : QString());
    sendOn(gaService(), category, action, label, value, parameters);
}

void sendGaEventLabel(const char* category, const char* action, const char* label)
{
    // The char pointers are read as UTF-8; the action-only form below passes an empty label, which
    // sendOn then leaves out.
    sendGaEvent(QString::fromUtf8(category), QString::fromUtf8(action), QString::fromUtf8(label));
}

void sendGaEventAction(const char* category, const char* action)
{
    sendGaEvent(QString::fromUtf8(category), QString::fromUtf8(action));
}

void waitForGaEvents(int ms)
{
    gaService()->waitForEvents(ms);
}
