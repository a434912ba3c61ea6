#pragma once
// Test stand-in for the launcher window: listens where the program looks for
// its title's socket and collects every message, one per connection.

#include "app/LauncherLink.h"

#include <QHash>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

class FakeLauncher : public QObject
{
public:
    explicit FakeLauncher(const QString &title)
    {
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
    bool listening() const { return m_ok; }
    QString path() const { return m_server.fullServerName(); }

    QList<QByteArray> messages;

private:
    QLocalServer m_server;
    QHash<QLocalSocket *, QByteArray> m_pending;
    bool m_ok = false;
};
