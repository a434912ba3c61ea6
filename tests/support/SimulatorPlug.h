#pragma once
// A window test's fresh start against the simulated amplifier: the link
// globals back to their idle values and a new simulator behind the HID seam.

#include "app/ShellGlobals.h"
#include "device/DataCommunication.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/device/LinkHarness.h"

#include <QLabel>
#include <QTest>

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

// Waits until the worker has polled unit 1's status a few times more:
// nothing is left to send.
inline bool waitUntilLinkIdle(SimulatedAmplifier *sim, int ms)
{
    const int from = sim->statusPolls(1);
    return QTest::qWaitFor([sim, from] { return sim->statusPolls(1) >= from + 3; }, ms);
}
