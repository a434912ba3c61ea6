/*
 * Turns process signals into a Qt signal through a non-blocking socket pair kept in file-level
 * state. The constructor opens the pair, connects the reader and only then installs the handler,
 * so a handler never finds the pair unopened. A non-negative first descriptor marks the pair as
 * taken, and a second object then stays uninstalled.
 */
#include "app/QuitSignalNotifier.h"

#include "device/DiagnosticLog.h"

#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// [0] read by the notifier, [1] written by the handler.
int g_signalPipe[2] = {-1, -1};

} // namespace

void QuitSignalNotifier::handle(int signalNumber)
{
    // Only async-signal-safe calls here; a full pipe just drops the byte,
    // an earlier one is already waiting.
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = write(g_signalPipe[1], &byte, 1);
    // write() may change errno, which the interrupted code may be about to read.
    errno = savedErrno;
}

QuitSignalNotifier::QuitSignalNotifier(QObject *parent)
    : QObject(parent)
{
    if (g_signalPipe[0] >= 0) {
        qWarning() << "quit signals: already watched";
        return;
    }
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        qWarning() << "quit signals: no socket pair";
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignalNotifier::readPending);

    struct sigaction action {};
    action.sa_handler = &QuitSignalNotifier::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
}

QuitSignalNotifier::~QuitSignalNotifier()
{
    // An object that did not install itself owns neither the pair nor the handlers.
    if (!m_notifier)
        return;
    // The handlers go first, so that no later signal writes to a closed descriptor.
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
    delete m_notifier;
    close(g_signalPipe[0]);
    close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void QuitSignalNotifier::readPending()
{
    char bytes[16];
    // Reads until the pair is empty, which ends the loop only because the sockets are
    // non-blocking; a blocking read would stall the event loop here.
    for (;;) {
        const ssize_t n = read(g_signalPipe[0], bytes, sizeof bytes);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            qCDebug(lcHarlo) << "quit signal" << int(bytes[i]);
            emit quitRequested(int(bytes[i]));
        }
    }
}
