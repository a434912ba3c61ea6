#pragma once
// SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) as a Qt signal in the GUI
// thread, so they run the program's quit order instead of ending the process
// on the spot. The handler only writes the signal number into a socket pair;
// a QSocketNotifier reads it in the event loop, where anything may be done.
// One object per process; it puts the default handlers back when destroyed.

#include <QObject>

class QSocketNotifier;

class QuitSignalNotifier : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignalNotifier(QObject *parent = nullptr);
    ~QuitSignalNotifier() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    static void handle(int signalNumber);
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};
