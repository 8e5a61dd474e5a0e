/*
 * Settles at construction whether this process is the first of its program and lets a later one
 * wake the first. The constructor tries the lock file: the winner opens a local socket server and
 * turns each connection into activateRequested, the loser connects to that socket, writes a line
 * and leaves. The connection itself is the message, as the listening side does not read the bytes.
 */
#include "SingleInstance.h"

#include "ProgramDir.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

QString guardFolder(const QString& folder)
{
    return folder.isEmpty() ? SingleInstance::defaultFolder() : folder;
}

// A lock whose process has ended (a crashed instance) is removed.
bool holderEnded(QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    // Signal 0 delivers nothing and just tests the pid. Success, or an error other than ESRCH such
    // as EPERM, counts as a process still alive.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
        return false;
    return lock.removeStaleLockFile();
}

}  // namespace

QString SingleInstance::defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    return JoinPath(TempDir(), QStringLiteral("veks-%1").arg(getuid()));
}

SingleInstance::SingleInstance(const QString& programName, const QString& folder,
                               QObject* parent)
    : QObject(parent), m_lock(JoinPath(guardFolder(folder), programName + ".lock"))
{
    const QString base = guardFolder(folder);
    QDir().mkpath(base);
    const QString socketPath = JoinPath(base, programName + ".socket");
    // A lock is never stale by its age, only when the process holding it no longer runs.
    m_lock.setStaleLockTime(0);
    // Removing a dead holder's file does not take the lock, so tryLock must run again; a third
    // instance may win it in between, and this one then signals that one.
    m_first = m_lock.tryLock(0) || (holderEnded(m_lock) && m_lock.tryLock(0));
    if (m_first)
        listen(socketPath);
    else
        signalFirst(socketPath);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

void SingleInstance::listen(const QString& socketPath)
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath);   // left by a crashed instance
    m_server->listen(socketPath);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // The server owns its sockets until it is destroyed itself; deleting them on
            // disconnect keeps them from piling up.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit activateRequested();
        }
    });
}

void SingleInstance::signalFirst(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(1000))
        return;
    socket.write("activate\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
}
