#pragma once
// The firmware transfer through the real worker against the simulator, with
// the main window's part played: opens the device, starts the worker in
// upgrade mode, reopens the device when the worker asks (blocking-queued,
// as the window does) and records the upgrade signals. The limits and the
// restart pause are shortened; the enter step keeps its real second.

#include "device/FirmwareFile.h"
#include "device/FirmwareParts.h"
#include "tests/support/LinkHarness.h"

#include <QCoreApplication>

class UpgradeHarness : public LinkHarness {
public:
    static constexpr int SecondMs = 20;
    static constexpr int RestartPauseMs = 60;

    int reopens = 0;
    int failedReopens = 0;

    explicit UpgradeHarness(int secondMs = SecondMs, int restartPauseMs = RestartPauseMs)
    {
        LinkTimings t;
        t.replyLimitMs = 1000;
        t.upgradeSecondMs = secondMs;
        t.restartPauseMs = restartPauseMs;
        LinkTimings::setForTests(t);
        LinkDataGuard guard;
        g_upgradeMode = 0;
        g_upgradeCommand = 0;
        resetFirmwareParts();
    }

    ~UpgradeHarness() override
    {
        stopUpgrade();
        LinkTimings::setForTests(LinkTimings());
    }

    // Splits the file into the parts; false when it is refused.
    bool load(const QByteArray &file)
    {
        const FirmwareFile::Split split = FirmwareFile::split(file);
        if (!split.ok())
            return false;
        LinkDataGuard guard;
        FirmwareFile::install(split);
        return true;
    }

    bool startUpgrade()
    {
        LinkDataGuard guard;
        if (!m_tool.findDevices())
            return false;
        g_devicePath = g_devicePaths.first();
        if (!m_tool.openDevice())
            return false;
        g_upgradeMode = 1;
        g_linkActive = 1;
        g_sendQueue.clear();
        g_progressTags.clear();
        g_upgradeTags.clear();
        worker = new DataCommunication;
        record();
        using D = DataCommunication;
        connect(worker, &D::closeUpDateHex, this, [this](bool ok) { log << QStringLiteral("closeUpDateHex %1").arg(ok); },
                Qt::QueuedConnection);
        connect(worker, &D::showHexProcess, this, [this](const QString &t) { log << QStringLiteral("text ") + t; },
                Qt::QueuedConnection);
        connect(worker, &D::ReOpenUSB, this, [this] {
            LinkDataGuard g;
            ++reopens;
            if (!m_tool.reconnectDevice())
                ++failedReopens;
        }, Qt::BlockingQueuedConnection);
        worker->start();
        return true;
    }

    void stopUpgrade()
    {
        if (!worker)
            return;
        worker->stop();
        // The worker may sit in its blocking reopen request.
        while (!worker->wait(20))
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        delete worker;
        worker = nullptr;
        LinkDataGuard guard;
        m_tool.closeDevice();
        g_upgradeMode = 0;
    }

    bool waitForEnd(int ms = 20000)
    {
        return waitFor([this] { return log.filter(QStringLiteral("closeUpDateHex")).size() > 0
                                       || log.contains(QStringLiteral("USB_Closed 1")); }, ms);
    }

    // Commands and targets of the upgrade frames, runs folded: "36/00 3A/00 3B/00x3 39/00".
    QString commandRuns() const
    {
        QStringList out;
        QString last;
        int run = 0;
        auto flush = [&] {
            if (run)
                out << (run > 1 ? QStringLiteral("%1x%2").arg(last).arg(run) : last);
        };
        for (const QByteArray &f : sim->upgradeFrames()) {
            const QString t = QStringLiteral("%1/%2").arg(quint8(f.at(DeviceFrame::Id)), 2, 16, QLatin1Char('0'))
                                  .arg(quint8(f.at(DeviceFrame::Entry)), 2, 16, QLatin1Char('0')).toUpper();
            if (t == last) {
                ++run;
                continue;
            }
            flush();
            last = t;
            run = 1;
        }
        flush();
        return out.join(QLatin1Char(' '));
    }

    int count(const QString &event) const { return log.count(event); }

private:
    HID_UsbTool m_tool;
};
