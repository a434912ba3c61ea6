/*
 * Sends one text message per connection to a local socket whose path is derived from a window
 * title. sendCommand turns a command into text and bytes, and send finds the path, checks the
 * socket file's owner, connects, checks the peer's user and writes. The steps share one time
 * limit, and a failure before the last byte is written returns false.
 */
#include "app/LauncherLink.h"

#include "device/Config.h"
#include "device/DeviceText.h"
#include "device/DiagnosticLog.h"
#include "device/GlobalConstants.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process at the other end runs as the same user. Checked on the
// connected socket, so a name swapped after the file check is still caught.
bool peerIsOwnUser(const QLocalSocket &socket)
{
#ifdef SO_PEERCRED
    ucred peer {};
    socklen_t size = sizeof peer;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

QString LauncherLink::commandText(int command, const QString &productName, const QString &serialText)
{
    // These texts go out unchanged, so their spelling is part of the protocol with the launcher.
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
    // Launcher id 7 with the close command gives 7__MR__close.
    return (launcherId + QStringLiteral("__MR__") + commandText).toUtf8();
}

QString LauncherLink::serverName(const QString &windowTitle)
{
    // The hex digest is 40 characters whatever the title, so a long title or one with slashes
    // still makes a single file name of fixed length.
    const QByteArray hash = QCryptographicHash::hash(windowTitle.toUtf8(), QCryptographicHash::Sha1);
    return Config::launcherSocketPrefix + QString::fromLatin1(hash.toHex());
}

QString LauncherLink::privateRuntimeDir()
{
    const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !dir.startsWith('/'))
        return QString();
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a folder is refused too.
    if (lstat(dir.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QString();
    if (info.st_uid != geteuid() || (info.st_mode & 0777) != 0700)
        return QString();
    return QFile::decodeName(dir);
}

QString LauncherLink::socketPath(const QString &windowTitle)
{
    QString dir = privateRuntimeDir();
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + serverName(windowTitle);
}

bool LauncherLink::socketOwnedBy(const QString &path, uint uid)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISSOCK(info.st_mode) && info.st_uid == uid;
}

bool LauncherLink::send(const QString &windowTitle, const QByteArray &message, int timeoutMs)
{
    if (windowTitle.isEmpty())
        return false;
    const QString path = socketPath(windowTitle);
    if (!socketOwnedBy(path, geteuid()))
        return false; // nobody listens, or someone else holds the name

    QElapsedTimer clock;
    clock.start();
    // Each wait gets what is left of the total: with 1000 ms and 300 spent connecting, the write
    // has 700. The floor of 0 matters because Qt takes -1 as waiting without limit.
    const auto remaining = [&] { return qMax(0, timeoutMs - int(clock.elapsed())); };

    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::WriteOnly);
    if (!socket.waitForConnected(remaining()))
        return false; // no launcher listening under that name
    if (!peerIsOwnUser(socket)) {
        socket.abort();
        return false;
    }

    qCDebug(lcHarlo) << "launcher:" << socket.fullServerName();
    socket.write(message);
    // One wait may write only part of the message, so it repeats until the buffer is empty.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining())) {
            socket.abort();
            return false;
        }
    }
    socket.disconnectFromServer();
    // Waiting on a socket that is already unconnected only earns a Qt warning. The result of this
    // wait is ignored because the bytes have been written by then.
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
    // The serial number is fetched only for the command that carries it.
    const QString text = commandText(command, g_productName,
                                     command == LauncherCommand::SerialNumber ? serialNumberText() : QString());
    return send(g_launcherWindowTitle, messageBytes(g_launcherId, text));
}
