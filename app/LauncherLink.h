#pragma once
// Short text messages to the launcher window that started the program.
//
// For launcher authors: the launcher listens with a QLocalServer (a Unix
// domain socket here) at socketPath(title): the file
//     "harlo-launcher-" + lower-case hex SHA-1 of the UTF-8 window title
// (the title the launcher passes as the first of its five arguments) in the
// user's private runtime folder $XDG_RUNTIME_DIR, or in the temp folder when
// there is no such folder (unset, not the user's own, or open to others).
// The program writes only to a socket file owned by its own user and served
// by a process of that user; another user who binds the name first gets
// nothing. Every message is one connection: the program writes the UTF-8 text
//     <launcher id> "__MR__" <command text>
// with no terminating zero and closes the connection; the end of the stream
// ends the message. Hashing the title keeps any title, however odd its
// characters, to that one local name.

#include <QByteArray>
#include <QString>

namespace LauncherCommand {
constexpr int Close = 0;
constexpr int SerialNumber = 1;
constexpr int NewModelRecheck = 2;
constexpr int NotSupportedModel = 3;
constexpr int SoftwareUpgrade = 4;
constexpr int FirmwareUpgrade = 5;
}

class LauncherLink
{
public:
    // Text of a command; serialText is used by SerialNumber only, an unknown
    // command gives an empty text.
    static QString commandText(int command, const QString &productName, const QString &serialText = QString());
    static QByteArray messageBytes(const QString &launcherId, const QString &commandText);
    static QString serverName(const QString &windowTitle);
    // $XDG_RUNTIME_DIR when it is a folder of the user's own with mode 0700,
    // else empty.
    static QString privateRuntimeDir();
    // Full path of the launcher's socket: serverName in the private runtime
    // folder, or in the temp folder without one.
    static QString socketPath(const QString &windowTitle);
    // True when path is a socket file owned by uid.
    static bool socketOwnedBy(const QString &path, uint uid);

    // Delivers the message when a title is given and a launcher of the same
    // user listens at socketPath. Without a listener it returns at once; a listener that stalls
    // holds it for at most timeoutMs. True when the bytes were written.
    static bool send(const QString &windowTitle, const QByteArray &message, int timeoutMs);
    static bool send(const QString &windowTitle, const QByteArray &message);

    // The message for command built from the launcher globals, sent to the
    // launcher named by g_launcherWindowTitle.
    static bool sendCommand(int command);
};
