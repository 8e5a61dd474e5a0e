#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// The single-instance guard of a program, per user: a lock file and a local socket, both named
// after the program file's name. The first instance holds the lock and listens; a later one
// asks it to come to the front and should end. A lock left by a crashed instance is stale and
// taken over. The program body owns the guard for the whole run.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live (empty: the user's runtime folder).
    explicit SingleInstance(const QString& programName, const QString& folder = QString(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first instance; false when another one runs and was signalled.
    bool isFirst() const { return m_first; }

    // The user's runtime folder for locks and sockets.
    static QString defaultFolder();

signals:
    void activateRequested();

private:
    void listen(const QString& socketPath);
    static void signalFirst(const QString& socketPath);

    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_first = false;
};
