// One running copy of the application per user. The first start holds a lock file in the
// per-user data folder and listens on a local socket; a later start (a link opened from another
// program through the URL scheme, or the menu) hands its start URI to the running copy over
// that socket and ends. The lock alone decides which copy runs: a running copy that is slow to
// answer (its window busy) is waited for, never run beside.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;
class ExclusiveLockFile;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        running, // this process holds the lock and takes the start URIs of later starts
        handedOver, // the running copy took this start's URI: this process ends
        // A running copy holds the lock but took no URI within the patience (its window is
        // busy, or it does not listen): this process ends without a window, since a second
        // one would share the running copy's data folder.
        busy,
        // The lock cannot be made (no per-user folder, a disk that takes no file): this process
        // runs on its own. The cache file's own lock keeps it from another copy's records.
        alone,
    };

    // `socketName` is the local socket's path (Unix) or pipe name (Windows).
    SingleInstance(QString lockPath, QString socketName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The lock file in the per-user application-support folder (the cache file's folder); an
    // empty text when the platform has none.
    static QString defaultLockPath();
    // The socket paired with a lock file: in the per-user runtime folder, which only its owner
    // can enter, so that no other user can take the name and read a recovery link's code.
    static QString socketNameFor(const QString &lockPath);

    // Takes the lock, or hands the start URI over to the copy that holds it. Waits at most
    // `patience` for a running copy to answer: one that is still starting, already ending, or
    // busy (its main thread held for seconds by a large paste). A copy that ends meanwhile
    // leaves the lock to this one.
    Claim claim(const QString &startUri,
        std::chrono::milliseconds patience = std::chrono::milliseconds(30000));

Q_SIGNALS:
    // A later start handed over its start URI (empty for a start without one).
    void startUriReceived(const QString &uri);

private:
    void listen();
    bool handOver(const QByteArray &message, std::chrono::steady_clock::time_point deadline);
    void receive(QLocalSocket *socket);

    QString m_lockPath;
    QString m_socketName;
    std::unique_ptr<ExclusiveLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
