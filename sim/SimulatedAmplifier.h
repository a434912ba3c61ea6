#pragma once
// An amplifier in the process, behind the same transport seam as the real
// one. It speaks the device side of the protocol from its own memory: two
// units with live records, system items, six preset slots and a firmware
// identifier each, the status poll with the cascade bits, slot recall (a
// slot read with entry 0 becomes live), factory reset and the
// firmware-upgrade mode. It records every report and frame it receives,
// and it can be told to misbehave. All members are thread-safe: the worker
// thread talks to it while a test inspects it.

#include "device/HidTransport.h"
#include "sim/SimulatedUnit.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

class SimulatedAmplifier : public HidTransport {
public:
    enum class Fault {
        NoReply,      // the frame is taken, nothing comes back
        BadChecksum,  // the reply's checksum is off by one bit
        BadEndByte,   // the reply ends in 0xAB
        Resend,       // 'R' instead of executing the frame
        SplitReply,   // the reply starts 10 bytes before a report boundary
    };

    static const QString devicePath;

    SimulatedAmplifier();
    ~SimulatedAmplifier() override;

    QList<HidDeviceInfo> enumerate() override;
    void close() override;
    bool isOpen() const override;
    HidResult writeReport(const quint8 *report, int timeoutMs) override;
    HidResult readReport(quint8 *report, int timeoutMs) override;
    void purge() override;
    HidHotplugMonitor *createHotplugMonitor(QObject *parent) override;
    // Reports plug-ins and removals to a monitor made by an earlier
    // transport too: a window kept across simulators hears this one.
    void watchHotplug(HidHotplugMonitor *monitor);

    // --- Set-up ----------------------------------------------------------
    // Second unit by model letter 'A', 'C' or 'D'; 0 for none.
    void setSecondUnit(char model);
    // The second unit's link bits show only after this many status polls of
    // unit 1 (0: at once).
    void setSecondUnitLinkAfterPolls(int polls);
    void setFirmwareId(int unit, const QByteArray &id);
    // The next `times` frames meet the fault; with thenValid a corrupted
    // reply is followed by the correct one in the next report.
    void injectFault(Fault fault, int times = 1, bool thenValid = false);
    // Bytes sent before every reply.
    void setNoise(const QByteArray &bytes);
    void setReplyDelay(int ms);
    // The device vanishes as the n-th frame from now arrives (0: never).
    void unplugAfterFrames(int n);
    void setLampBytes(int unit, const QByteArray &twelveBytes);
    void setTemperature(int unit, int code);
    void unplug();
    void plugIn();

    // --- Inspection -------------------------------------------------------
    QList<QByteArray> receivedReports() const;  // the 64 data bytes of each write
    QList<QByteArray> receivedFrames() const;   // every complete frame taken
    void clearRecords();
    QByteArray inputRecord(int unit, int group, int channel) const;
    QByteArray outputRecord(int unit, int group, int channel) const;
    QByteArray presetName(int unit, int group) const;   // group 0: live name
    QByteArray systemBlock(int unit) const;
    void setSystemByte(int unit, int byte, quint8 value);
    // Memory that differs from the program's defaults, for tests that must
    // tell the device's values from the defaults. Sizes beyond the record
    // or name are cut.
    void setInputRecord(int unit, int group, int channel, const QByteArray &bytes);
    void setOutputRecord(int unit, int group, int channel, const QByteArray &bytes);
    void setPresetName(int unit, int group, const QByteArray &name);
    int factoryResets() const;
    int statusPolls(int unit) const;
    bool isPresent() const;
    bool inUpgradeMode() const;
    bool upgradeFinished() const;
    quint8 announcedKinds() const;
    // The image received for a part by its kind bit (0x01 MCU, 0x02 DSP,
    // 0x04 PAN, 0x10 A2B); size-announced parts are cut to their size.
    QByteArray firmwareImage(int kind) const;

    // --- State files (sim/SimulatorState.*) --------------------------------
    // What a complete preset file holds of the memory.
    struct Memory {
        SimulatedUnit units[2];
        char secondModel = 0;   // 0: no unit 2
    };
    void copyMemory(Memory *out) const;
    // Records, system blocks and names; firmware ids and status bytes stay.
    void setMemory(const Memory &memory);

    // Sees the traffic and every change of memory. The first three are
    // called with the amplifier's lock held: copy and hand off, never call
    // back. transportClosed comes without the lock.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void frameTaken(qint64 ms, const QByteArray &frame) = 0;
        virtual void replySent(qint64 ms, const QByteArray &bytes) = 0;
        virtual void memoryChanged() = 0;
        virtual void transportClosed() = 0;
    };
    // Owned; dropped first when the amplifier goes.
    void setObserver(std::unique_ptr<Observer> observer);
    // --- Firmware upgrade behaviour -----------------------------------------
    enum class UpgradeFault {
        NoReply,       // the command is taken, nothing comes back
        WrongEcho,     // the reply names another command
        RejectStatus,  // 'E' instead of 'Q'
        EmptyReports,  // nothing but empty reports come back, until the next write
    };
    struct ChecksumCheck {
        int command;   // 0x33 part end or 0x39 end
        int target;    // target byte of the frame
        bool ok;
    };
    // After the reply to every 0x36 has been read the unit restarts: it
    // vanishes (removal) and is back after returnAfterMs (arrival, seen at
    // the next enumeration or open), under newPath when one is given.
    // A negative time: no restart (the default).
    void setRestartAfterAnnounce(int returnAfterMs, const QString &newPath = QString());
    // The unit as a cut or refused upgrade leaves it: in upgrade mode, where
    // it refuses every frame of the normal link with 'E'.
    void enterUpgradeMode();
    // The occurrence-th frame (1 = the next) of this command meets the fault.
    void setUpgradeFault(int command, UpgradeFault fault, int occurrence = 1);
    // The erase (0x3A) is answered only after this long.
    void setEraseTime(int ms);
    // The device vanishes as the n-th upgrade-mode frame from now arrives.
    void unplugAfterUpgradeFrames(int n);
    // Further matching devices the enumeration lists; none can be opened.
    void setExtraDevicePaths(const QStringList &paths);
    QString currentPath() const;
    int restarts() const;
    QList<ChecksumCheck> checksumChecks() const;
    // The frames received in upgrade mode, in order.
    QList<QByteArray> upgradeFrames() const;

protected:
    HidResult openMatched(const QString &path) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
