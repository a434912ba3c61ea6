#pragma once
// Runs the real worker thread against a simulated amplifier and plays the
// main window's part: opens the device, starts the worker, queues the
// version read, reads unit 2 when it is found and marks the cascade once it
// has been read. Worker signals are recorded through queued connections, so
// the log is only ever touched by the test thread.

#include "device/DataCommunication.h"
#include "device/DeviceFrame.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/LinkDataLock.h"
#include "device/LinkTimings.h"
#include "device/ParameterImage.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// A frame as "w4 u1 g0 c5 e2 L8": operation, block, unit, group, channel or
// id, entry, payload length.
inline QString frameText(const QByteArray &f)
{
    const auto b = [&](int i) { return int(quint8(f.at(i))); };
    return QStringLiteral("%1%2 u%3 g%4 c%5 e%6 L%7")
        .arg(b(DeviceFrame::Op) == DeviceFrame::OpWrite ? 'w' : 'r')
        .arg(b(DeviceFrame::Block)).arg(b(DeviceFrame::Unit)).arg(b(DeviceFrame::Group))
        .arg(b(DeviceFrame::Id)).arg(b(DeviceFrame::Entry)).arg(DeviceFrame::payloadLength(
            reinterpret_cast<const quint8 *>(f.constData())));
}

inline QString read(int block, int unit, int group, int id, int entry = 0)
{
    return QStringLiteral("r%1 u%2 g%3 c%4 e%5 L8").arg(block).arg(unit).arg(group).arg(id).arg(entry);
}

inline QString write(int block, int unit, int group, int id, int entry, int length)
{
    return QStringLiteral("w%1 u%2 g%3 c%4 e%5 L%6").arg(block).arg(unit).arg(group).arg(id).arg(entry).arg(length);
}

inline bool isStatusPoll(const QString &frame) { return frame.startsWith(QLatin1String("r9 ")) && frame.contains(QLatin1String(" c3 ")); }

// A byte pattern unlike every default, different per record.
// What the device took, in order, without the status polls.
inline QStringList framesWithoutPolls(const SimulatedAmplifier &sim)
{
    QStringList out;
    for (const QByteArray &f : sim.receivedFrames()) {
        const QString t = frameText(f);
        if (!isStatusPoll(t))
            out << t;
    }
    return out;
}

inline QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed * 13 + 1) & 0xFF);
    return b;
}

inline QByteArray bytesOf(const quint8 *p, int n) { return QByteArray(reinterpret_cast<const char *>(p), n); }

class LinkHarness : public QObject {
public:
    SimulatedAmplifier *sim = nullptr;
    DataCommunication *worker = nullptr;
    QStringList log;   // "reDataOver 1", "submitPersent 3", ...
    int queueAtUnlink = -1;
    // False: a refused device or a lost link is only logged, and the worker
    // is left to itself, as by a window whose unlink comes late.
    bool unlinkOnLoss = true;

    explicit LinkHarness(int replyLimitMs = 1000)
    {
        LinkTimings t;
        t.replyLimitMs = replyLimitMs;
        LinkTimings::setForTests(t);
        resetGlobals();
        auto amp = std::make_unique<SimulatedAmplifier>();
        sim = amp.get();
        HidTransport::install(std::move(amp));
    }

    ~LinkHarness() override
    {
        stopLink();
        HidTransport::install(nullptr);
    }

    static void resetGlobals()
    {
        LinkDataGuard guard;
        g_secondUnitModel = 0;
        initParameterImage();
        g_cascadePresent = false;
        g_cascadeLinked = g_cascadeLinked2 = 0;
        g_versionAccepted = 0;
        g_parametersChanged = 0;
        g_deviceVersion.clear();
        g_sendQueue.clear();
        g_progressTags.clear();
        g_upgradeTags.clear();
        dropLinkRequests();
        std::fill(std::begin(g_lampStatus), std::end(g_lampStatus), 0);
    }

    // Opens the device and starts the worker, as the main window's link start
    // does. The version read is queued only once the worker has sent its
    // first frame, so every test also covers a worker that scans before the
    // device has been read.
    bool startLink()
    {
        {
            LinkDataGuard guard;
            if (!m_tool.connectDevice())
                return false;
            startWorker();
        }
        const bool ran = waitFor([this] { return !sim->receivedFrames().isEmpty(); }, 2000);
        worker->readDeviceVersion(1);
        return ran;
    }

    // The version read as the link's very first frame, ahead of any status
    // poll: a fault injected before it meets the version read.
    bool startLinkVersionFirst()
    {
        LinkDataGuard guard;
        if (!m_tool.connectDevice())
            return false;
        startWorker();
        return worker->readDeviceVersion(1);
    }

    void startWorker()
    {
        worker = new DataCommunication;
        record();
        connect(worker, &DataCommunication::sig_linkCasMac, this, [this] { worker->readDeviceVersion(2); },
                Qt::QueuedConnection);
        connect(worker, &DataCommunication::reDataOver, this, [](int unit) {
            LinkDataGuard g;
            if (unit == 2)
                g_cascadePresent = true;
        }, Qt::QueuedConnection);
        // A lost link or a refused device: the main window unlinks.
        auto unlink = [this] {
            if (!unlinkOnLoss)
                return;
            queueAtUnlink = queueSize();
            worker->stop();
        };
        connect(worker, QOverload<bool>::of(&DataCommunication::USB_Closed), this, unlink, Qt::QueuedConnection);
        connect(worker, &DataCommunication::versionMismatch, this, unlink, Qt::QueuedConnection);
        connect(worker, &DataCommunication::versionUnanswered, this, unlink, Qt::QueuedConnection);
        g_linkActive = 1;
        worker->start();
    }

    // Start and wait until unit 1 has been read.
    bool connectAndRead(int ms = 5000) { return startLink() && waitForEvent(QStringLiteral("reDataOver 1"), ms); }

    void stopLink()
    {
        if (!worker)
            return;
        worker->stop();
        delete worker;   // waits for the thread
        worker = nullptr;
        LinkDataGuard guard;
        m_tool.closeDevice();
    }

    // Sleeps in an event loop until the condition holds or the time is up.
    bool waitFor(const std::function<bool()> &condition, int ms = 5000)
    {
        if (condition())
            return true;
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (condition())
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return condition();
    }

    bool waitForEvent(const QString &event, int ms = 5000)
    {
        return waitFor([&] { return log.contains(event); }, ms);
    }

    // Lets the link run a while (at least `polls` further status polls of unit 1).
    bool idle(int polls = 3, int ms = 5000)
    {
        const int from = sim->statusPolls(1);
        return waitFor([&] { return sim->statusPolls(1) >= from + polls; }, ms);
    }

    // The frames the simulator received, as text, status polls left out.
    QStringList framesWithoutPolls() const { return ::framesWithoutPolls(*sim); }

    int queueSize() const
    {
        LinkDataGuard guard;
        return g_sendQueue.size();
    }

protected:
    void record()
    {
        auto note = [this](const QString &event) { log << event; };
        using D = DataCommunication;
        connect(worker, QOverload<bool>::of(&D::USB_Closed), this, [=](bool b) { note(QStringLiteral("USB_Closed %1").arg(b)); }, Qt::QueuedConnection);
        connect(worker, &D::versionMismatch, this, [=] { note(QStringLiteral("versionMismatch")); }, Qt::QueuedConnection);
        connect(worker, &D::versionUnanswered, this, [=] { note(QStringLiteral("versionUnanswered")); }, Qt::QueuedConnection);
        connect(worker, &D::showProcessBar, this, [=] { note(QStringLiteral("showProcessBar")); }, Qt::QueuedConnection);
        connect(worker, &D::submitPersent, this, [=](int t) { note(QStringLiteral("submitPersent %1").arg(t)); }, Qt::QueuedConnection);
        connect(worker, &D::readSysDataOver, this, [=] { note(QStringLiteral("readSysDataOver")); }, Qt::QueuedConnection);
        connect(worker, &D::readOutAllData, this, [=] { note(QStringLiteral("readOutAllData")); }, Qt::QueuedConnection);
        connect(worker, &D::reLampDataOver, this, [=](int u) { note(QStringLiteral("reLampDataOver %1").arg(u)); }, Qt::QueuedConnection);
        connect(worker, &D::reDataOver, this, [=](int u) { note(QStringLiteral("reDataOver %1").arg(u)); }, Qt::QueuedConnection);
        connect(worker, &D::sendDownPresetFile, this, [=](bool b) { note(QStringLiteral("sendDownPresetFile %1").arg(b)); }, Qt::QueuedConnection);
        connect(worker, &D::updateEffName, this, [=] { note(QStringLiteral("updateEffName")); }, Qt::QueuedConnection);
        connect(worker, &D::sig_linkCasMac, this, [=] { note(QStringLiteral("sig_linkCasMac")); }, Qt::QueuedConnection);
        connect(worker, &D::sig_updateCasMac, this, [=] { note(QStringLiteral("sig_updateCasMac")); }, Qt::QueuedConnection);
    }

private:
    TestSettingsDir m_settings;
    HID_UsbTool m_tool;
};
