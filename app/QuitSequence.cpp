/*
 * Runs the shutdown steps through replaceable functions. Both quit and restart call stopEverything
 * first, then tell the launcher or start the program, and finish in leave.
 */
#include "app/QuitSequence.h"

#include "app/LauncherLink.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>
#include <QTimer>

QuitSequence::QuitSequence()
    : tellLauncher([](int command) { LauncherLink::sendCommand(command); })
    , startProgram(restartApplication)
    , exitEventLoop([](int code) { QCoreApplication::exit(code); })
{
}

void QuitSequence::stopEverything() const
{
    if (saveWindowState)
        saveWindowState();
    if (dropDeviceClaim)
        dropDeviceClaim();
    if (stopWorker)
        stopWorker();
}

void QuitSequence::leave(int delayMs) const
{
    if (!exitEventLoop)
        return;
    if (delayMs <= 0) {
        exitEventLoop(0);
        return;
    }
    // The timer holds its own copy, so it still works if this object is gone when it fires. The
    // event loop must keep running until then.
    const auto exit = exitEventLoop;
    QTimer::singleShot(delayMs, [exit] { exit(0); });
}

void QuitSequence::quit(int command) const
{
    stopEverything();
    if (tellLauncher)
        tellLauncher(command);
    leave(command == LauncherCommand::NewModelRecheck ? 200 : 0);
}

void QuitSequence::restart(const QString &program, const QStringList &arguments) const
{
    // The claim is dropped and the worker stopped before the new process starts, so the two copies
    // do not overlap on the device.
    stopEverything();
    if (startProgram && !startProgram(program, arguments))
        qWarning() << "restart failed:" << program;
    leave(0);
}

bool restartApplication(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
