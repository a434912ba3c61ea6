#pragma once
// The steps every way out of the program takes, in one fixed order, so that
// the close button, the window manager, the about box and the restart after a
// display change all leave the same way: the window state is stored, the
// device claim is dropped and the link worker's thread has ended before the
// event loop is left. The steps are plain functions so the window fills them
// in and tests can watch the order; an empty step is skipped.

#include <QString>
#include <QStringList>

#include <functional>

class QuitSequence
{
public:
    std::function<void()> saveWindowState;
    std::function<void()> dropDeviceClaim;
    // Returns once the worker's thread has finished.
    std::function<void()> stopWorker;
    std::function<void(int command)> tellLauncher;
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
    std::function<void(int exitCode)> exitEventLoop;

    // Launcher, program start and event-loop exit as the real program does them.
    QuitSequence();

    // Quits and tells the launcher command. The event loop is left at once,
    // or 200 ms later for the re-check command.
    void quit(int command) const;
    // Quits and starts the program again with the same arguments. The
    // launcher is not told: the new copy keeps it. A failed start still quits.
    void restart(const QString &program, const QStringList &arguments) const;

private:
    void stopEverything() const;
    void leave(int delayMs) const;
};

// Starts program with arguments as a detached process; each argument arrives
// as it is, blanks and quotes included. True when the process started.
bool restartApplication(const QString &program, const QStringList &arguments);
