#pragma once
// A window test's fresh start against the simulated amplifier: the link
// globals back to their idle values and a new simulator behind the HID seam.

#include "app/ShellGlobals.h"
#include "device/DataCommunication.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/HidHotplugMonitor.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/support/LinkHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

inline SimulatedAmplifier *plugInFreshSimulator()
{
    LinkHarness::resetGlobals();
    {
        LinkDataGuard guard;
        g_devicePath.clear();
        g_statusHold = 0;
        g_showMasterUnit = 1;
        g_deviceLocked = 0;
    }
    auto amp = std::make_unique<SimulatedAmplifier>();
    SimulatedAmplifier *sim = amp.get();
    HidTransport::install(std::move(amp));
    return sim;
}

// The same for a window kept from an earlier test: the new simulator also
// reports plug-ins and removals to the window's monitor.
template <class Window>
SimulatedAmplifier *plugInFreshSimulatorFor(Window *window)
{
    SimulatedAmplifier *sim = plugInFreshSimulator();
    if (window)
        sim->watchHotplug(window->deviceMonitor());
    return sim;
}

// Closes the window, then unplugs the simulator. False when the worker was
// still running after the window had gone.
template <class Window>
bool closeWindowAndUnplug(Window *&window)
{
    delete window;
    window = nullptr;
    const bool stopped = g_linkActive == 0;
    HidTransport::install(nullptr);
    return stopped;
}

// Ends the link of a window the tests keep, the way the link button does,
// then unplugs the simulator: the worker gone, the main page shown, no
// reconnect or status hold left to fire into the next test. False when the
// link did not end or the window did not go back to its unconnected look.
template <class Window>
bool unplugSharedWindow(Window *window, int ms)
{
    if (!window) {   // no window kept yet: only the simulator goes
        HidTransport::install(nullptr);
        return true;
    }
    {
        LinkDataGuard guard;   // as the link button's click holds it
        window->SLOT_USB_UnLink(true);
    }
    const bool stopped = QTest::qWaitFor([window] { return !window->worker(); }, ms);
    if (auto *relink = window->template findChild<QTimer *>(QStringLiteral("m_relinkTimer")))
        relink->stop();
    qDeleteAll(window->template findChildren<QTimer *>(QStringLiteral("reconnectAfterUpgrade")));
    // Back on the main page, where a new window starts; leaving a page drops
    // its links as it does for the user.
    if (window->currentPage() != 0)
        QTest::mouseClick(window->template findChild<QWidget *>(QStringLiteral("QBtn_eq_gui")), Qt::LeftButton);
    // An edit's hold ends on a single-shot of its own.
    const bool released = QTest::qWaitFor([] { return g_statusHold == 0; }, ms);
    HidTransport::install(nullptr);
    // Cleared by the unlink: the next connect's wait is for its own read-all.
    auto *name = window->template findChild<QLabel *>(QStringLiteral("QLabel_CurEffName"));
    const bool cleared = name && name->text().isEmpty();
    if (!stopped || !released || g_linkActive || window->currentPage() != 0 || !cleared)
        qWarning("unplugSharedWindow: worker ended %d, hold released %d, link %d, page %d, name \"%s\"", stopped,
                 released, int(g_linkActive), window->currentPage(), name ? qPrintable(name->text()) : "?");
    return stopped && released && g_linkActive == 0 && window->currentPage() == 0 && cleared;
}

// Shows the window, connects it to the simulator and waits for the read-all
// to end (the current preset's name shows).
template <class Window>
bool connectAndWaitForReadAll(Window *window, int ms)
{
    window->show();
    window->SLOT_AutoConnectUSB();
    auto *name = window->template findChild<QLabel *>(QStringLiteral("QLabel_CurEffName"));
    return name && QTest::qWaitFor([name] { return !name->text().isEmpty(); }, ms);
}

// The window a test file keeps for all its tests (built on first use),
// connected and read; null when the read-all did not end.
template <class Window>
Window *connectSharedWindow(Window *&window, int ms)
{
    if (!window)
        window = new Window;
    return connectAndWaitForReadAll(window, ms) ? window : nullptr;
}

// Waits until the worker has polled unit 1's status three times with
// nothing else to send: the link is idle. A request the scanner hands to this
// thread to build (a recall's reads, a file's frames) is delivered before
// each look; on a busy machine the worker polls while one waits here.
inline bool waitUntilLinkIdle(SimulatedAmplifier *sim, int ms)
{
    int from = sim->statusPolls(1);
    return QTest::qWaitFor([sim, &from] {
        QCoreApplication::sendPostedEvents();
        bool busy = false;
        {
            LinkDataGuard guard;
            busy = g_requestBulkPending != 0;
            for (const QByteArray &frame : g_sendQueue)
                busy = busy || !isStatusPoll(frameText(frame));
        }
        const int polls = sim->statusPolls(1);
        if (busy)
            from = polls;
        return polls >= from + 3;
    }, ms);
}

// Waits until the worker has taken a request raised by this thread (its
// flag is down again). Until this thread runs its events and builds the
// request's frames the worker has nothing to send: a test holding the link
// lock can build them and see the queue before any goes out.
inline bool waitUntilTheWorkerTakes(const quint8 &flag, int ms)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        {
            LinkDataGuard guard;
            if (!flag)
                return true;
        }
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
}

// The write frames the simulator received, as text.
inline QStringList writesReceived(const SimulatedAmplifier *sim)
{
    QStringList writes;
    for (const QByteArray &f : sim->receivedFrames())
        if (frameText(f).startsWith(QLatin1Char('w')))
            writes << frameText(f);
    return writes;
}

// Connected and read, the read's veil gone and the link idle, as a user
// finds the window before the first click: a file or save chosen while the
// veil still covers the read waits for its end.
template <class Window>
bool connectAndSettle(Window *window, SimulatedAmplifier *sim, int ms)
{
    return connectAndWaitForReadAll(window, ms)
        && QTest::qWaitFor([window] { return window->loadingVeil()->isHidden(); }, ms)
        && waitUntilLinkIdle(sim, ms);
}

// The window a window test keeps for all its tests, built on first use
// with the program's own key filter on the application (Return reaches a
// dialog's box through it): connected and read, its veil gone, active and
// idle; null when any of it did not happen in time.
template <class Window>
Window *connectFilteredWindow(Window *&window, SimulatedAmplifier *sim, int ms)
{
    if (!window) {
        window = new Window;
        qApp->installEventFilter(window);
    }
    if (!connectAndWaitForReadAll(window, ms)
        || !QTest::qWaitFor([window] { return window->loadingVeil()->isHidden(); }, ms))
        return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window) || !waitUntilLinkIdle(sim, ms))
        return nullptr;
    return window;
}
