#pragma once
// The fixture of a window test file that keeps one main window for all its
// tests (building one per test costs seconds): a fresh simulator plugged in
// before each test, the link ended and the simulator unplugged after it.
// The file's own slots call these.

#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "widgets/NumSpin.h"

#include <QObject>

class SharedWindowTest : public QObject
{
public:
    // How long a link step of these tests may take.
    static constexpr int kLinkWaitMs = 15000;

protected:

    // For initTestCase: design scale, the dark theme, data errors passed
    // over. False when the settings folder could not be made.
    bool startWindowTests()
    {
        startWidgetTests();
        return m_settings.isValid();
    }

    // For init: a fresh simulator, no message recorded, the keys on.
    void plugInForTest()
    {
        m_sim = plugInFreshSimulatorFor(m_window);
        m_box.calls.clear();
        g_keyNavigationEnabled = 1;
    }

    // For cleanup.
    bool unplugAfterTest()
    {
        m_sim = nullptr;
        return unplugSharedWindow(m_window, kLinkWaitMs);
    }

    // For cleanupTestCase.
    bool closeSharedWindow() { return closeWindowAndUnplug(m_window); }

    // The kept window connected, read, veil gone, active and idle.
    Zentor *connectedWindow() { return connectFilteredWindow(m_window, m_sim, kLinkWaitMs); }

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};
