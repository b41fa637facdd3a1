#include "core/single_instance.h"

#include "cache/cache_store_io.h"
#include "cache/exclusive_lock_file.h"
#include "cache/owner_only_folder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

using SteadyClock = std::chrono::steady_clock;

// A start URI is short; anything longer is not a start of this application.
constexpr qsizetype kMaxMessageBytes = 64 * 1024;
// How long the running copy waits for a connected start to send its URI.
constexpr int kReceiveTimeoutMs = 5000;
constexpr int kRetryPauseMs = 50;
// The running copy's answer to a URI, and the later start's word that it ends now.
const QByteArray kAcknowledgement = QByteArrayLiteral("ok\n");
const QByteArray kConfirmation = QByteArrayLiteral("done\n");

int millisecondsUntil(SteadyClock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
              .count();
    return int(std::clamp<qint64>(left, 1, 60000));
}

} // namespace

SingleInstance::SingleInstance(QString lockPath, QString socketName, QObject *parent)
    : QObject(parent)
    , m_lockPath(std::move(lockPath))
    , m_socketName(std::move(socketName))
{
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so that a start that finds the lock free finds no
    // listener that is about to vanish.
    if (m_server) m_server->close();
}

QString SingleInstance::defaultLockPath()
{
    const QString folder = cacheStoreDirectory();
    if (folder.isEmpty()) return QString();
    return folder + QStringLiteral("/tandrel.lock");
}

QString SingleInstance::socketNameFor(const QString &lockPath)
{
    // Named after the lock, so that each data folder has its own running copy.
    const QByteArray digest = QCryptographicHash::hash(
        QFileInfo(lockPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(16);
    const QString name = QStringLiteral("tandrel-") + QString::fromLatin1(digest);
#ifdef Q_OS_WIN
    // A pipe name; the server admits only this user.
    return name;
#else
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QFileInfo(lockPath).absolutePath();
    return folder + u'/' + name + QStringLiteral(".socket");
#endif
}

SingleInstance::Claim SingleInstance::claim(
    const QString &startUri, std::chrono::milliseconds patience)
{
    if (m_lockPath.isEmpty() || !makeOwnerOnlyFolder(QFileInfo(m_lockPath).absolutePath()))
        return Claim::alone;
    const SteadyClock::time_point deadline = SteadyClock::now() + patience;
    // Encoded, the URI holds no line feed, which ends the message.
    const QByteArray message = QUrl(startUri, QUrl::TolerantMode).toEncoded() + '\n';
    for (;;) {
        // Held for a whole run; a lock file left by a copy that ended, crashed or not, is free.
        ExclusiveLockFile::Attempt attempt = ExclusiveLockFile::take(m_lockPath);
        if (attempt.lock) {
            m_lock = std::move(attempt.lock);
            listen();
            return Claim::running;
        }
        if (attempt.outcome != ExclusiveLockFile::Outcome::inUse) return Claim::alone;
        // The running copy may still be starting (not listening yet), ending (lock not yet
        // released) or busy (not answering yet): all are tried again until the patience runs
        // out. The holder of the lock stays the running copy whatever it answers.
        if (handOver(message, deadline)) return Claim::handedOver;
        if (SteadyClock::now() >= deadline) return Claim::busy;
        QThread::msleep(kRetryPauseMs);
    }
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            receive(socket);
    });
    // Holding the lock, this process owns the name: a socket left by a copy that crashed goes.
    QLocalServer::removeServer(m_socketName);
    if (!m_server->listen(m_socketName))
        qWarning("Later starts cannot reach this window: %s", qPrintable(m_server->errorString()));
}

bool SingleInstance::handOver(const QByteArray &message, SteadyClock::time_point deadline)
{
    QLocalSocket socket;
    const auto sendAll = [&](const QByteArray &bytes) {
        socket.write(bytes);
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(millisecondsUntil(deadline))) return false;
        return true;
    };
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(millisecondsUntil(deadline)) || !sendAll(message)) return false;
    QByteArray reply;
    while (!reply.contains('\n') && SteadyClock::now() < deadline) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(millisecondsUntil(deadline)))
            break;
        reply += socket.readAll();
    }
    if (reply != kAcknowledgement) return false;
    // Only now is the URI the running copy's: a start that gave up before the answer came
    // closes without this, and the running copy drops its URI instead of opening it twice.
    if (!sendAll(kConfirmation)) return false;
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::receive(QLocalSocket *socket)
{
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    timeout->start(kReceiveTimeoutMs);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    struct Exchange
    {
        QByteArray received;
        std::optional<QString> uri; // once acknowledged, until confirmed
    };
    const auto read = [this, socket, exchange = std::make_shared<Exchange>()] {
        exchange->received.append(socket->readAll());
        const qsizetype end = exchange->received.indexOf('\n');
        if (end < 0) {
            if (exchange->received.size() > kMaxMessageBytes) {
                socket->abort();
                socket->deleteLater();
            }
            return;
        }
        const QByteArray line = exchange->received.left(end + 1);
        exchange->received.remove(0, end + 1);
        if (!exchange->uri) {
            exchange->uri = QString::fromUtf8(line.chopped(1));
            socket->write(kAcknowledgement);
            socket->flush();
        } else if (line == kConfirmation) {
            const QString uri = *exchange->uri;
            socket->disconnectFromServer();
            Q_EMIT startUriReceived(uri);
        } else {
            socket->abort();
            socket->deleteLater();
        }
    };
    connect(socket, &QLocalSocket::readyRead, socket, read);
    if (socket->bytesAvailable() > 0) read();
}
