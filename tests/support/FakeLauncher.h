#pragma once
// Test stand-in for the launcher window: listens where the program looks for
// its title's socket and collects every message, one per connection.

#include "app/LauncherLink.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QTemporaryDir>

#include <sys/stat.h>

// Points XDG_RUNTIME_DIR at a private folder of this test process, so that
// test runs side by side never meet under one socket name in the temp folder.
inline void usePrivateRuntimeDir()
{
    static QTemporaryDir dir;
    static const bool made = chmod(QFile::encodeName(dir.path()).constData(), 0700) == 0;
    if (made)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
}

class FakeLauncher : public QObject
{
public:
    explicit FakeLauncher(const QString &title, bool privateRuntime = true)
    {
        if (privateRuntime)
            usePrivateRuntimeDir();
        const QString name = LauncherLink::socketPath(title);
        QLocalServer::removeServer(name);
        m_ok = m_server.listen(name);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *s = m_server.nextPendingConnection()) {
                m_pending.insert(s, QByteArray());
                connect(s, &QLocalSocket::readyRead, this, [this, s] { m_pending[s] += s->readAll(); });
                connect(s, &QLocalSocket::disconnected, this, [this, s] {
                    m_pending[s] += s->readAll();
                    messages.append(m_pending.take(s));
                    s->deleteLater();
                });
            }
        });
    }
    ~FakeLauncher() override
    {
        // Sockets still open report their end while the server goes.
        m_server.close();
        for (QLocalSocket *s : m_pending.keys())
            s->disconnect(this);
    }

    bool listening() const { return m_ok; }
    QString path() const { return m_server.fullServerName(); }

    QList<QByteArray> messages;

private:
    QLocalServer m_server;
    QHash<QLocalSocket *, QByteArray> m_pending;
    bool m_ok = false;
};
