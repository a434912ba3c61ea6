#include "app/LauncherLink.h"

#include "device/Config.h"
#include "device/DeviceText.h"
#include "device/GlobalConstants.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QElapsedTimer>
#include <QLocalSocket>

QString LauncherLink::commandText(int command, const QString &productName, const QString &serialText)
{
    switch (command) {
    case LauncherCommand::Close:
        return QStringLiteral("close");
    case LauncherCommand::SerialNumber:
        return serialText;
    case LauncherCommand::NewModelRecheck:
        return QStringLiteral("new_model_recheck_sn");
    case LauncherCommand::NotSupportedModel:
        return QStringLiteral("not_support_model");
    case LauncherCommand::SoftwareUpgrade:
        return QStringLiteral("upgrade__") + productName;
    case LauncherCommand::FirmwareUpgrade:
        return QStringLiteral("firewareupgrade__") + productName;
    default:
        return QString();
    }
}

QByteArray LauncherLink::messageBytes(const QString &launcherId, const QString &commandText)
{
    return (launcherId + QStringLiteral("__MR__") + commandText).toUtf8();
}

QString LauncherLink::serverName(const QString &windowTitle)
{
    const QByteArray hash = QCryptographicHash::hash(windowTitle.toUtf8(), QCryptographicHash::Sha1);
    return Config::launcherSocketPrefix + QString::fromLatin1(hash.toHex());
}

bool LauncherLink::send(const QString &windowTitle, const QByteArray &message, int timeoutMs)
{
    if (windowTitle.isEmpty())
        return false;

    QElapsedTimer clock;
    clock.start();
    const auto remaining = [&] { return qMax(0, timeoutMs - int(clock.elapsed())); };

    QLocalSocket socket;
    socket.connectToServer(serverName(windowTitle), QIODevice::WriteOnly);
    if (!socket.waitForConnected(remaining()))
        return false; // no launcher listening under that name

    qDebug() << "launcher:" << socket.fullServerName();
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining())) {
            socket.abort();
            return false;
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(remaining());
    return true;
}

bool LauncherLink::send(const QString &windowTitle, const QByteArray &message)
{
    return send(windowTitle, message, Config::launcherMessageTimeoutMs);
}

bool LauncherLink::sendCommand(int command)
{
    if (g_launcherWindowTitle.isEmpty())
        return false;
    const QString text = commandText(command, g_productName,
                                     command == LauncherCommand::SerialNumber ? serialNumberText() : QString());
    return send(g_launcherWindowTitle, messageBytes(g_launcherId, text));
}
