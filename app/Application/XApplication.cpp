/*
 * Implements the application object: a UI scale taken from the primary screen, and a
 * single-instance guard built from a lock file, a block file and a local server in the user's
 * private runtime folder. startGuard hashes the program's identity into a block name and tries a
 * non-blocking exclusive flock. The winner becomes primary, records its pid and user in the block
 * and listens. Every other process counts itself in the block and may greet the primary or exit.
 * The primary reads each socket through a stage machine of length headers and bodies,
 * acknowledging each with one byte, and emits instanceStarted or receivedMessage.
 */
#include "XApplication.h"

#include "InstanceBlock.h"
#include "InstanceWire.h"
#include "UiScale.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// sockaddr_un holds 108 bytes with the terminating NUL.
constexpr int MaxServerPathBytes = 107;

// Takes the effective user's name from the password database, falling back to USER and then to the
// numeric uid. The name enters the block name hash, so each user gets a separate guard.
QString currentUserName()
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    const QByteArray fromEnvironment = qgetenv("USER");
    return fromEnvironment.isEmpty() ? QString::number(::geteuid()) : QString::fromLocal8Bit(fromEnvironment);
}

// The per-user runtime folder, or why there is none: Qt creates and checks it
// (owned by the user, mode 0700).
QString runtimeFolder(QString& why)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        why = "no per-user runtime folder";
        return {};
    }
    struct stat info {};
    // The folder is checked again with stat: it must be an existing directory owned by the
    // effective user, with no group or other permission bits, since the lock, block and socket all
    // live in it.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        why = QString("runtime folder %1 is missing").arg(folder);
        return {};
    }
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        why = QString("runtime folder %1 is not private to this user").arg(folder);
        return {};
    }
    return folder;
}

bool samePeerUser(QLocalSocket* socket)
{
    // SO_PEERCRED gives the connecting process's credentials; a failed query counts as another
    // user, so the socket is refused.
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                     &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

void randomWait()
{
    // Sleeps 8 to 17 ms, so processes started together do not retry their connects in lockstep.
    QThread::msleep(8 + std::rand() % 10);
}

} // namespace

struct XApplication::Private {
    // Per-socket read state in the primary. The stage says whether the next bytes are an 8-byte
    // header or a body of expectedLength bytes, and instanceId holds the id that the greeting
    // announced.
    struct Connection {
        qint64 expectedLength = 0;
        quint32 instanceId = 0;
        quint8 stage = 0; // 0 greeting header, 1 greeting body, 2 header, 3 body
    };
    // Stages 0 and 1 run once, for the greeting; after that a connection cycles between 2 and 3
    // for each message.
    enum Stage : quint8 { StageInitHeader = 0, StageInitBody = 1, StageConnectedHeader = 2,
                          StageConnectedBody = 3 };

    QString folder;
    QString blockName;
    int options = 0;
    QStringList userData;
    quint32 instanceNumber = 0;
    bool guarded = false;
    bool primary = false;
    // For the primary, this open descriptor carries the flock, and closing it gives up the claim.
    int lockFd = -1;
    std::unique_ptr<InstanceBlockFile> blockFile;
    std::unique_ptr<QLocalServer> server;
    std::unique_ptr<QLocalSocket> client;
    QHash<QLocalSocket*, Connection> connections;

    QString lockPath() const { return folder + "/" + blockName + ".lock"; }
    QString blockPath() const { return folder + "/" + blockName + ".block"; }
    QString serverPath() const { return folder + "/" + blockName; }
};

XApplication::XApplication(int& argc, char** argv)
    : QApplication(argc, argv), d(std::make_unique<Private>())
{
    // Only the scale is set; blockName and folder stay empty and isGuarded stays false.
    initScale();
}

XApplication::XApplication(int& argc, char** argv, bool allowSecondary, int options,
                           int timeoutMs, const QString& userData)
    : QApplication(argc, argv), d(std::make_unique<Private>())
{
    initScale();
    d->options = options;
    // userData is hashed into the block name, so different values give separate guards.
    if (!userData.isEmpty())
        d->userData << userData;
    // May not return: a secondary that is not allowed to run exits inside startGuard.
    startGuard(allowSecondary, timeoutMs);
}

XApplication::~XApplication()
{
    if (d->client) {
        // Aborting drops any unsent bytes and closes the connection at once.
        d->client->abort();
        d->client.reset();
    }
    if (d->primary) {
        // The server is closed first. Then the block loses its primary fields, while
        // secondaryCount is kept.
        d->server.reset();
        d->blockFile->update([](InstanceBlock& block) {
            block.primary = false;
            block.primaryPid = -1;
            block.primaryUser.clear();
        });
    }
    // For the primary, closing the descriptor releases the flock, so the next process to start can
    // become primary.
    if (d->lockFd >= 0)
        ::close(d->lockFd);
}

void XApplication::initScale()
{
    const QScreen* screen = primaryScreen();
    // Both axes get the same step; without a primary screen, 96 DPI and so scale 1 are used.
    scaleX = scaleY = uiScaleForDpi(screen ? screen->logicalDotsPerInch() : 96.0);
}

XApplication* XApplication::instance()
{
    // qobject_cast gives null when the application object is a plain QApplication or none exists
    // yet.
    return qobject_cast<XApplication*>(QCoreApplication::instance());
}

int XApplication::scaledX(double value)
{
    const XApplication* app = instance();
    // Falls back to factor 1.0 when no XApplication runs, so for example scaledX(10.7) gives 10.
    return scaledLength(value, app ? app->scaleX : 1.0);
}

int XApplication::scaledY(double value)
{
    const XApplication* app = instance();
    return scaledLength(value, app ? app->scaleY : 1.0);
}

// An unguarded process is neither primary nor secondary.
bool XApplication::isSecondary() const { return d->guarded && !d->primary; }
bool XApplication::isGuarded() const { return d->guarded; }
quint32 XApplication::instanceId() const { return d->instanceNumber; }
QString XApplication::blockName() const { return d->blockName; }
QString XApplication::serverPath() const { return d->guarded ? d->serverPath() : QString(); }

qint64 XApplication::primaryPid() const
{
    InstanceBlock block;
    // Reads under a shared lock. It gives -1 when the process is unguarded, when locking fails, or
    // when no primary pid is recorded.
    if (!d->blockFile || !d->blockFile->read(block))
        return -1;
    return block.primaryPid;
}

void XApplication::startGuard(bool allowSecondary, int timeoutMs)
{
    InstanceWire::NameParts parts{applicationName(), organizationName(), organizationDomain(),
                                  d->userData, applicationVersion(), applicationFilePath(),
                                  currentUserName()};
    // The name depends on the options, so instances meet only when they pass the same Ignore
    // options.
    d->blockName = InstanceWire::blockName(parts, d->options);

    QString why;
    d->folder = runtimeFolder(why);
    // The comma expression records the reason and clears folder, so the check below reports it.
    if (!d->folder.isEmpty() && d->serverPath().toLocal8Bit().size() > MaxServerPathBytes)
        why = QString("server path %1 is too long").arg(d->serverPath()), d->folder.clear();
    if (d->folder.isEmpty()) {
        qWarning().noquote() << "XApplication: running without the single-instance guard:" << why;
        return;
    }

    // Mode 0600 keeps the lock file to this user, and O_CLOEXEC keeps the locked descriptor out of
    // programs this process executes.
    d->lockFd = ::open(QFile::encodeName(d->lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    d->blockFile = std::make_unique<InstanceBlockFile>(d->blockPath());
    if (d->lockFd < 0 || !d->blockFile->isOpen()) {
        qWarning().noquote() << "XApplication: running without the single-instance guard: cannot open"
                             << d->lockPath() << "or" << d->blockPath() << ":" << strerror(errno);
        d->blockFile.reset();
        return;
    }
    d->guarded = true;

    // The kernel drops this lock however the holder ends, so a killed or
    // _exit-ed primary never blocks the next start.
    int locked;
    do {
        // LOCK_NB makes a lock held elsewhere fail at once instead of waiting; only EINTR is
        // retried.
        locked = ::flock(d->lockFd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        becomePrimary();
        return;
    }

    // A non-primary counts itself in the block, and the count after its increment becomes its
    // instance id, so the first secondary gets 1.
    d->blockFile->update([this](InstanceBlock& block) {
        ++block.secondaryCount;
        d->instanceNumber = block.secondaryCount;
    });
    if (!allowSecondary) {
        // The result is ignored: the process exits whether or not the primary answered within
        // timeoutMs.
        greetPrimary(InstanceWire::ConnectNewInstance, timeoutMs);
        ::fflush(nullptr);
        // _Exit skips this object's destructor, static destructors and atexit handlers; stdio
        // buffers were flushed just above.
        std::_Exit(0);
    }
    // Only secondaries started with OptionNotifySecondary greet, and the primary signals for them
    // only if its own options carry it too.
    if (d->options & OptionNotifySecondary)
        greetPrimary(InstanceWire::ConnectSecondary, timeoutMs);
}

void XApplication::becomePrimary()
{
    d->primary = true;
    // Instance number 0 marks the primary; secondaries count from 1.
    d->instanceNumber = 0;
    const QByteArray user = currentUserName().toUtf8();
    d->blockFile->update([&user](InstanceBlock& block) {
        // This process now holds the lock, so a block still naming a primary was left by a holder
        // that ended without clearing it.
        if (block.primary)
            qDebug() << "XApplication: the block named primary" << block.primaryPid
                     << "which holds no lock any more; reset";
        // The reset also zeroes secondaryCount, so secondary ids restart with each new primary.
        block = InstanceBlock::reset();
        block.primary = true;
        block.primaryPid = QCoreApplication::applicationPid();
        block.primaryUser = user.left(InstanceBlock::UserNameBytes - 1);
    });

    // Removes a socket file left by an earlier primary, so that listen can bind the path.
    QLocalServer::removeServer(d->serverPath());
    d->server = std::make_unique<QLocalServer>();
    // UserAccessOption limits the socket file to its owner; samePeerUser checks each peer again.
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->server->listen(d->serverPath()))
        qWarning().noquote() << "XApplication: cannot listen on" << d->serverPath() << ":"
                             << d->server->errorString();
    connect(d->server.get(), &QLocalServer::newConnection, this, &XApplication::acceptConnections);
}

void XApplication::acceptConnections()
{
    // Drains every pending connection in one call, since one newConnection signal may stand for
    // several.
    while (QLocalSocket* socket = d->server->nextPendingConnection()) {
        if (!samePeerUser(socket)) {
            qDebug() << "XApplication: refused a connection of another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        d->connections.insert(socket, Private::Connection{});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrames(socket); });
        // aboutToClose gives bytes already buffered a last read before the socket closes.
        connect(socket, &QLocalSocket::aboutToClose, this, [this, socket] { readFrames(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The key only: by now the socket is a plain QObject being destroyed.
        connect(socket, &QObject::destroyed, this, [this, socket] { d->connections.remove(socket); });
    }
}

void XApplication::readFrames(QLocalSocket* socket)
{
    // One frame at a time, exactly as long as its header says; whatever
    // follows waits for its own stage.
    for (;;) {
        // The entry is looked up on every pass, and the loop stops once it is gone.
        auto found = d->connections.find(socket);
        if (found == d->connections.end())
            return;
        Private::Connection& connection = *found;
        const bool header = connection.stage == Private::StageInitHeader ||
                            connection.stage == Private::StageConnectedHeader;
        if (header) {
            if (socket->bytesAvailable() < 8)
                return;
            const QByteArray bytes = socket->read(8);
            // A big-endian qint64, as headerFrame writes it.
            const qint64 length = qFromBigEndian<qint64>(bytes.constData());
            const qint64 limit = connection.stage == Private::StageInitHeader
                                     ? InstanceWire::MaxGreetingBytes
                                     : InstanceWire::MaxMessageBytes;
            // A greeting must have at least 1 byte, while later messages may be empty. For
            // example, a greeting header announcing 2000 bytes exceeds the 1024 limit and drops
            // the connection.
            const qint64 least = connection.stage == Private::StageInitHeader ? 1 : 0;
            if (length < least || length > limit) {
                qDebug() << "XApplication: refused a frame of" << length << "bytes";
                // The entry is removed before abort, so a readFrames call reached through
                // aboutToClose finds no entry and returns.
                d->connections.remove(socket);
                socket->abort();
                return;
            }
            connection.expectedLength = length;
            ++connection.stage;
            socket->write(&InstanceWire::Acknowledgement, 1);
            continue;
        }
        // An incomplete body waits for the next readyRead, with its stage and expected length
        // kept.
        if (socket->bytesAvailable() < connection.expectedLength)
            return;
        const QByteArray body = socket->read(connection.expectedLength);
        if (connection.stage == Private::StageInitBody) {
            InstanceWire::Greeting greeting;
            if (!InstanceWire::parseGreeting(body, d->blockName, greeting)) {
                qDebug() << "XApplication: refused a greeting that is not ours";
                d->connections.remove(socket);
                socket->abort();
                return;
            }
            connection.instanceId = static_cast<quint32>(greeting.instanceId);
            connection.stage = Private::StageConnectedHeader;
            socket->write(&InstanceWire::Acknowledgement, 1);
            // A new instance always triggers instanceStarted; a secondary does so only when this
            // primary also has OptionNotifySecondary.
            if (greeting.kind == InstanceWire::ConnectNewInstance ||
                (greeting.kind == InstanceWire::ConnectSecondary && (d->options & OptionNotifySecondary)))
                emit instanceStarted();
            continue;
        }
        // The id is copied before the emit, because a slot that changes the hash could invalidate
        // the connection reference.
        const quint32 id = connection.instanceId;
        connection.stage = Private::StageConnectedHeader;
        socket->write(&InstanceWire::Acknowledgement, 1);
        emit receivedMessage(id, body);
    }
}

bool XApplication::greetPrimary(qint8 kind, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Time left of the one timeout shared by connecting, writing and waiting, never below 0.
    auto remaining = [&] { return std::max<qint64>(0, timeoutMs - timer.elapsed()); };
    if (!d->client)
        d->client = std::make_unique<QLocalSocket>();
    if (d->client->state() != QLocalSocket::ConnectedState) {
        for (;;) {
            randomWait();
            // connectToServer is called again only when no earlier attempt is still in progress.
            if (d->client->state() != QLocalSocket::ConnectingState)
                d->client->connectToServer(d->serverPath(), QIODevice::ReadWrite);
            // Waits at most the remaining time; a primary that is not yet listening makes the
            // attempt fail, and the loop waits and retries.
            if (d->client->state() == QLocalSocket::ConnectingState)
                d->client->waitForConnected(static_cast<int>(remaining()));
            if (d->client->state() == QLocalSocket::ConnectedState)
                break;
            // Gives up once the time is spent; with timeoutMs 0, that happens after the first
            // attempt.
            if (remaining() == 0)
                return false;
        }
    }
    const QByteArray body = InstanceWire::greetingFrame(d->blockName, kind,
                                                        static_cast<qint32>(d->instanceNumber));
    // Both frames go out before any wait: a primary that is merely busy reads
    // them from its socket whenever it gets to them, also after we have exited.
    d->client->write(InstanceWire::headerFrame(body.size()) + body);
    d->client->flush();
    // Waits until every byte has left the socket's buffer, or fails when the time runs out.
    while (d->client->bytesToWrite() > 0)
        if (!d->client->waitForBytesWritten(static_cast<int>(remaining())))
            return false;
    // One acknowledgement per frame.
    while (d->client->bytesAvailable() < 2)
        if (!d->client->waitForReadyRead(static_cast<int>(remaining())))
            return false;
    // The acknowledgement values are not checked; only their arrival counts.
    d->client->read(2);
    return true;
}
