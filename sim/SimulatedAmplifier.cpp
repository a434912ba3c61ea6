/*
 * Plays the amplifier behind the HID transport interface, with two units held in memory.
 * writeReport does the work at once in the caller's thread: take collects reports, extractFrames
 * finds whole frames, answer runs each on a unit or on the upgrade commands, and send queues the
 * reply as reports that readReport hands out when they are due. One mutex guards the shared state,
 * and readReport sleeps on replyReady under it. Apart from recordCopy and setRecord, which lock
 * for themselves, the helpers in Private expect the caller to hold the mutex. Faults, noise,
 * delays and unplugging are set up beforehand and change what the host gets to see.
 */
#include "sim/SimulatedAmplifier.h"

#include "device/Config.h"
#include "device/DeviceFrame.h"
#include "device/HidHotplugMonitor.h"
#include "device/LinkConfig.h"
#include "sim/SimulatedUnit.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QWaitCondition>
#include <QtEndian>

#include <cstring>

namespace {

using namespace DeviceFrame;

constexpr quint8 kStatusRejected = 'E';
constexpr int kStatusPayloadSize = 40;
constexpr int kVersionPayloadSize = 16;
constexpr int kReadOnlyOffset = 56;
constexpr int kReadOnlySize = 48;
// With 64-byte reports and no noise, 54 leading zeros leave room for the first 10 bytes of a
// reply; the rest falls into the next report.
constexpr int kSplitLead = 64 - 10;
// Highest start address accepted for an image block, 262144. It bounds how far one frame can grow
// the buffer.
constexpr quint32 kMaxDspImage = 0x40000;
constexpr quint8 kFirmwareChecksumSeed = 0x12;

// Letters other than A and D, including the 0 that stands for no second unit, fall through to the
// C identity.
QByteArray modelId(char model)
{
    switch (model) {
    case 'A': return "KVRS-AV1.00";
    case 'D': return "KVRS-DV1.00";
    default: return "KVRS-CV1.00";
    }
}

// One queue entry, used up by one intact frame. With thenValid, the undamaged reply follows the
// damaged one.
struct PendingFault {
    SimulatedAmplifier::Fault fault;
    bool thenValid;
};

// Kept in a map by command, so a command has one plan at a time and a new one replaces it.
struct UpgradeFaultPlan {
    SimulatedAmplifier::UpgradeFault fault;
    int countdown;   // frames of the command until it strikes
};

// How the unit behaves in upgrade mode beyond executing the commands.
struct UpgradeBehaviour {
    // Negative means that the 0x36 command causes no restart.
    int restartReturnMs = -1;
    QString restartPath;
    bool restartPending = false;   // the 0x36 reply is still being read
    // Clock time from which the unit may come back; -1 while no return is due.
    qint64 returnAtMs = -1;
    int restarts = 0;
    QMap<int, UpgradeFaultPlan> faults;
    int eraseMs = 0;
    int unplugCountdown = 0;
    bool emptyReports = false;   // reads give empty reports
    QStringList extraPaths;
    QList<SimulatedAmplifier::ChecksumCheck> checks;
    QList<QByteArray> frames;
};

struct PendingReport {
    QByteArray bytes;   // 65 bytes
    qint64 dueMs;
};

// A part received in upgrade mode.
struct ReceivedPart {
    QByteArray data;
    // -1 means that no size was announced, and image() then gives everything received. With 100
    // announced and 128 bytes received, it gives the first 100, which drops padding from the last
    // block.
    qint64 announcedSize = -1;
    QByteArray image() const { return announcedSize >= 0 ? data.left(int(announcedSize)) : data; }
    quint8 checksum() const
    {
        // The XOR starts from the seed, so an empty image has the checksum 0x12, not 0.
        quint8 x = kFirmwareChecksumSeed;
        for (char c : image())
            x ^= quint8(c);
        return x;
    }
};

// The whole report has to alternate between the two pattern bytes; a single other byte makes it
// ordinary frame data.
bool isEnterPattern(const quint8 *data)
{
    for (int i = 0; i < LinkConfig::reportDataSize; ++i)
        if (data[i] != Config::upgradeEnterPattern[i % 2])
            return false;
    return true;
}

// Builds a reply whose five header bytes from Unit on are copied from the request, so the host can
// tell which command it answers. The length goes in low byte first: 300 becomes 0x2C, 0x01. The
// two extra bytes hold the checksum and the end byte, and sealing comes last because the payload
// must be in place for the checksum.
QByteArray reply(const quint8 *request, quint8 status, const QByteArray &payload = QByteArray())
{
    QByteArray f(HeaderSize + payload.size() + 2, '\0');
    quint8 *p = reinterpret_cast<quint8 *>(f.data());
    p[0] = p[1] = p[2] = Sync;
    p[3] = Start;
    p[Op] = status;
    std::memcpy(p + Unit, request + Unit, 5);
    p[LengthLo] = quint8(payload.size() & 0xFF);
    p[LengthHi] = quint8(payload.size() >> 8);
    std::memcpy(p + HeaderSize, payload.constData(), size_t(payload.size()));
    seal(p, payload.size());
    return f;
}

} // namespace

const QString SimulatedAmplifier::devicePath = QStringLiteral("sim:harlo-0");

struct SimulatedAmplifier::Private {
    mutable QMutex mutex;
    QWaitCondition replyReady;
    QElapsedTimer clock;

    SimulatedUnit units[2];
    char secondModel = 0;
    int linkAfterPolls = 0;
    int polls[2] = {0, 0};
    int resets = 0;

    // Being plugged in and being opened are separate states. vanish clears both, while plugging in
    // restores just this one, so the host has to open the path again.
    bool present = true;
    bool open = false;
    QByteArray rx;
    QList<PendingReport> tx;
    QList<QByteArray> reports;
    QList<QByteArray> frames;
    QList<PendingFault> faults;
    QByteArray noise;
    int replyDelayMs = 0;
    int unplugCountdown = 0;
    bool liveRecalled = false;   // the frame in hand made a slot live
    QList<QPointer<HidHotplugMonitor>> monitors;
    std::unique_ptr<Observer> observer;

    bool upgradeMode = false;
    bool upgradeDone = false;
    quint8 kinds = 0;
    ReceivedPart mcu, dsp, pan, a2b;
    UpgradeBehaviour upgrade;
    QString path = devicePath;

    // Unit numbers other than 2 mean the first unit. A record that does not exist gives an empty
    // array.
    QByteArray recordCopy(int block, int unit, int group, int channel)
    {
        QMutexLocker lock(&mutex);
        int size = 0;
        const quint8 *r = units[unit == 2 ? 1 : 0].record(block, group, channel, &size);
        return r ? QByteArray(reinterpret_cast<const char *>(r), size) : QByteArray();
    }

    void setRecord(int block, int unit, int group, int channel, const QByteArray &bytes)
    {
        QMutexLocker lock(&mutex);
        int size = 0;
        quint8 *r = units[unit == 2 ? 1 : 0].record(block, group, channel, &size);
        // A shorter array leaves the tail of the record as it was; a longer one is cut to the
        // record.
        if (r)
            std::memcpy(r, bytes.constData(), size_t(qMin(size, int(bytes.size()))));
    }

    // Unit 1's polls are counted after their answer is built. With linkAfterPolls at 2, the first
    // two polls report no link and the third reports it; with 0, the first one does already.
    bool secondUnitLinked() const { return secondModel != 0 && polls[0] >= linkAfterPolls; }

    // Tells the monitors through their event loops. A queued slot does not run inside this call,
    // where the mutex is held, so it may call back into the simulator. The path is copied because
    // a restart can change it before the signal is delivered, and monitors destroyed since then
    // are skipped.
    void notify(bool arrived)
    {
        const QString where = path;
        for (const QPointer<HidHotplugMonitor> &m : qAsConst(monitors)) {
            if (!m)
                continue;
            QMetaObject::invokeMethod(m, [m, arrived, where] {
                if (arrived)
                    emit m->deviceArrived(where);
                else
                    emit m->deviceRemoved(where);
            }, Qt::QueuedConnection);
        }
    }

    // Pulls the plug: half-received requests and unread replies are lost. Waking the readers makes
    // a blocked readReport return its error at once instead of waiting for its timeout. The
    // upgrade state is not touched.
    void vanish()
    {
        present = false;
        open = false;
        rx.clear();
        tx.clear();
        replyReady.wakeAll();
        notify(false);
    }

    // Cuts a byte stream into reports, all due after the reply delay.
    void send(const QByteArray &stream, int extraDelayMs = 0)
    {
        const qint64 due = clock.elapsed() + replyDelayMs + extraDelayMs;
        for (int at = 0; at < stream.size(); at += LinkConfig::reportDataSize) {
            // Byte 0 stays 0 in front of the data, and the last report is filled up with zeros.
            // With 64 data bytes per report, a 100-byte stream gives two reports, the second with
            // 36 bytes and 28 zeros.
            QByteArray r(LinkConfig::reportSize, '\0');
            const QByteArray part = stream.mid(at, LinkConfig::reportDataSize);
            std::memcpy(r.data() + 1, part.constData(), size_t(part.size()));
            tx.append({r, due});
        }
        replyReady.wakeAll();
        // Called with the mutex held, as are frameTaken and memoryChanged. An observer that calls
        // a locking method of the simulator from one of these would block itself.
        if (observer)
            observer->replySent(clock.elapsed(), stream);
    }

    void take(const quint8 *data)
    {
        // The next report written ends a spell of empty reports.
        upgrade.emptyReports = false;
        reports.append(QByteArray(reinterpret_cast<const char *>(data), LinkConfig::reportDataSize));
        if (isEnterPattern(data)) {
            upgradeMode = true;   // the pattern is not a frame and gets no reply
            return;
        }
        rx.append(reinterpret_cast<const char *>(data), LinkConfig::reportDataSize);
        extractFrames();
    }

    // Takes each complete frame out of the received bytes. The loop goes on after a frame because
    // one report can hold the end of one and the start of another. Padding after a frame is
    // dropped by the next search, apart from the last three bytes.
    void extractFrames()
    {
        for (;;) {
            const int sync = rx.indexOf(QByteArray::fromHex("6F6F6FEE"));
            if (sync < 0) {
                rx = rx.right(3);   // a sync may straddle two reports
                return;
            }
            rx.remove(0, sync);
            if (rx.size() < HeaderSize)
                return;
            const int total = payloadLength(reinterpret_cast<const quint8 *>(rx.constData())) + OverheadSize;
            if (total > MaxSize) {
                rx.remove(0, 4);   // no request is this long: hunt on
                continue;
            }
            // The rest of the frame comes with later reports, so the bytes stay in rx until then.
            if (rx.size() < total)
                return;
            const QByteArray frame = rx.left(total);
            rx.remove(0, total);
            answer(frame);
            // answer may have unplugged the unit, which emptied rx and ended the exchange.
            if (!present)
                return;
        }
    }

    // Decides what becomes of one frame. The order matters: the frame is recorded, then the unplug
    // counters run, then the checksum is tested, and after that a fault is taken from the queue. A
    // damaged request therefore counts towards unplugging but uses up no fault.
    void answer(const QByteArray &frame)
    {
        frames.append(frame);
        if (observer)
            observer->frameTaken(clock.elapsed(), frame);
        // At 1, the next frame is swallowed together with the unit and gets no reply; 0 means that
        // no unplugging is planned.
        if (unplugCountdown > 0 && --unplugCountdown == 0) {
            vanish();
            return;
        }
        if (upgradeMode && !upgradeFrameArrives(frame))
            return;
        const quint8 *f = reinterpret_cast<const quint8 *>(frame.constData());
        const int length = payloadLength(f);
        if (f[HeaderSize + length] != checksum(f, length) || f[HeaderSize + length + 1] != End) {
            send(noise + reply(f, StatusResend));
            return;
        }
        // With an empty queue the value -1 stands in; it matches none of the faults tested below.
        const PendingFault fault = faults.isEmpty() ? PendingFault{Fault(-1), false} : faults.takeFirst();
        switch (fault.fault) {
        case Fault::NoReply:
            return;
        case Fault::Resend:
            send(noise + reply(f, StatusResend));
            return;
        default:
            break;
        }
        // Remembered because command 0x39 can leave upgrade mode while it runs, and its reply
        // still belongs to the upgrade.
        const bool inUpgrade = upgradeMode;
        if (inUpgrade && upgradeFaultStrikes(f[Id], UpgradeFault::NoReply))
            return;
        // The command is not executed. The reader gets zero-filled reports until the next write.
        if (inUpgrade && upgradeFaultStrikes(f[Id], UpgradeFault::EmptyReports)) {
            upgrade.emptyReports = true;
            replyReady.wakeAll();
            return;
        }
        liveRecalled = false;
        const QByteArray good = inUpgrade ? upgradeReply(f) : execute(f);
        const bool written = f[Op] == OpWrite && quint8(good.at(Op)) == StatusDone;
        if (observer && !inUpgrade && (written || liveRecalled))
            observer->memoryChanged();
        QByteArray out = good;
        // By now the command has been carried out, so these faults spoil just its reply. A host
        // that repeats the request makes the unit execute it a second time.
        if (fault.fault == Fault::BadChecksum)
            out[out.size() - 2] = char(out.at(out.size() - 2) ^ 0x01);
        else if (fault.fault == Fault::BadEndByte)
            out[out.size() - 1] = char(0xAB);
        else if (fault.fault == Fault::SplitReply)
            out.prepend(QByteArray(kSplitLead, '\0'));
        send(noise + out, inUpgrade && f[Id] == 0x3A ? upgrade.eraseMs : 0);
        if (fault.thenValid && out != good)
            send(good);
    }

    // Runs a normal command on one unit's memory. System items have their own handlers; for the
    // rest, block, group and id pick a record, with group 0 as the live one, and the entry counts
    // in steps of 8 bytes.
    QByteArray execute(const quint8 *f)
    {
        const int unit = f[Unit];
        if (unit < 1 || unit > 2)
            return reply(f, kStatusRejected);
        if (unit == 2 && !secondModel)
            return reply(f, StatusDone);   // nothing chained: taken, no effect
        SimulatedUnit &u = units[unit - 1];
        if (f[Block] == BlockSystem)
            return f[Op] == OpRead ? readSystem(f, u) : writeSystem(f, u);
        int size = 0;
        quint8 *record = u.record(f[Block], f[Group], f[Id], &size);
        if (!record)
            return reply(f, kStatusRejected);
        const int length = payloadLength(f);
        if (f[Op] == OpRead) {
            // Recalled before the reply is built, so the live record has changed by the time the
            // host reads the answer.
            if (f[Entry] == 0 && f[Group] != 0)
                recallSlotRecord(u, f, record, size);
            if (f[Entry] == WholeRecord || f[Entry] == 0)
                return reply(f, StatusData, QByteArray(reinterpret_cast<const char *>(record), size));
            // Entry 3 covers bytes 24 to 31 and so needs a record of at least 32 bytes.
            if (f[Entry] * 8 + 8 > size)
                return reply(f, kStatusRejected);
            return reply(f, StatusData, QByteArray(reinterpret_cast<const char *>(record) + f[Entry] * 8, 8));
        }
        const int offset = f[Entry] * 8;
        // The whole payload has to fit behind its offset. Entry 5 with 8 bytes ends at 48: a
        // 48-byte record takes it and a shorter one rejects it without being changed.
        if (f[Op] != OpWrite || offset + length > size)
            return reply(f, kStatusRejected);
        std::memcpy(record + offset, f + HeaderSize, size_t(length));
        return reply(f, StatusDone);
    }

    // Reading a slot's record with entry 0 recalls it: the slot's record
    // becomes the live one, as the unit then plays it.
    void recallSlotRecord(SimulatedUnit &u, const quint8 *f, const quint8 *slotRecord, int size)
    {
        int liveSize = 0;
        quint8 *live = u.record(f[Block], 0, f[Id], &liveSize);
        // Without a live record of the same size nothing is copied, yet execute still sends the
        // slot's record.
        if (!live || liveSize != size)
            return;
        std::memcpy(live, slotRecord, size_t(size));
        liveRecalled = true;
    }

    // Group 0 is the live name and 1 to kPresetSlots are the slots. Higher groups give null, which
    // callers have to test.
    quint8 *nameOf(SimulatedUnit &u, int group)
    {
        if (group == 0)
            return u.liveName;
        return group <= kPresetSlots ? u.presets[group - 1].name : nullptr;
    }

    // The first 16 bytes come from the system block. Bytes 17 and 18 tell of the second unit, in
    // unit 1's answer alone; byte 22 is the temperature code and the lamps start at 23. Bytes not
    // set here stay zero.
    QByteArray statusPayload(int unit)
    {
        const SimulatedUnit &u = units[unit - 1];
        QByteArray p(kStatusPayloadSize, '\0');
        std::memcpy(p.data(), u.system, 16);
        if (unit == 1) {
            const bool linked = secondUnitLinked();
            p[17] = p[18] = char(linked ? 1 : 0);
        } else {
            p[17] = p[18] = 0;
        }
        p[22] = char(u.temperature);
        std::memcpy(p.data() + 23, u.lamps, sizeof u.lamps);
        return p;
    }

    QByteArray readSystem(const quint8 *f, SimulatedUnit &u)
    {
        const int id = f[Id];
        const char *sys = reinterpret_cast<const char *>(u.system);
        switch (id) {
        case 0: {
            const quint8 *name = nameOf(u, f[Group]);
            if (!name)
                return reply(f, kStatusRejected);
            return reply(f, StatusData, QByteArray(reinterpret_cast<const char *>(name), kPresetNameSize));
        }
        case 3: {
            const int unit = f[Unit];
            const QByteArray p = statusPayload(unit);
            ++polls[unit - 1];   // counted after answering, so the first poll shows no link
            return reply(f, StatusData, p);
        }
        case 4:
            // Zero-filled or cut to exactly 16 bytes: an 11-character identity gets five zeros.
            return reply(f, StatusData, u.firmwareId.leftJustified(kVersionPayloadSize, '\0', true));
        case 18:
            return reply(f, StatusData, QByteArray(sys + kReadOnlyOffset, kReadOnlySize));
        default: {
            // An id without a place in the system block is answered with eight zero bytes, not
            // with a rejection.
            const int offset = systemItemOffset(id);
            return reply(f, StatusData, offset < 0 ? QByteArray(8, '\0') : QByteArray(sys + offset, 8));
        }
        }
    }

    QByteArray writeSystem(const quint8 *f, SimulatedUnit &u)
    {
        const int id = f[Id];
        const int length = payloadLength(f);
        const quint8 *payload = f + HeaderSize;
        if (id == 0) {
            quint8 *name = nameOf(u, f[Group]);
            if (!name)
                return reply(f, kStatusRejected);
            // A payload shorter than the name field leaves the old bytes behind it; setPresetName
            // clears the field first.
            std::memcpy(name, payload, size_t(qMin(length, kPresetNameSize)));
        } else if (id == 96) {
            ++resets;
            // A factory reset also puts back the standard identity of the model, replacing one
            // given through setFirmwareId.
            u.reset(f[Unit]);
            u.firmwareId = f[Unit] == 1 ? modelId('C') : modelId(secondModel);
        } else if (systemItemOffset(id) >= 0) {
            // At most 8 bytes are taken, the size of one item. An id without an offset changes
            // nothing and is still acknowledged.
            std::memcpy(u.system + systemItemOffset(id), payload, size_t(qMin(length, 8)));
        }
        return reply(f, StatusDone);
    }

    // --- Firmware upgrade behaviour ------------------------------------------

    // False when the frame is swallowed (the unit vanishes with it).
    bool upgradeFrameArrives(const QByteArray &frame)
    {
        // Recorded and counted before the checksum test, so damaged frames show up here too. This
        // countdown is separate from the general one in answer.
        upgrade.frames.append(frame);
        if (upgrade.unplugCountdown > 0 && --upgrade.unplugCountdown == 0) {
            vanish();
            return false;
        }
        return true;
    }

    // Counts down on frames whose command and fault kind both match, and strikes once. With an
    // occurrence of 3, two calls return false, the third returns true and removes the plan.
    bool upgradeFaultStrikes(int command, UpgradeFault fault)
    {
        auto it = upgrade.faults.find(command);
        if (it == upgrade.faults.end() || it->fault != fault)
            return false;
        if (--it->countdown > 0)
            return false;
        upgrade.faults.erase(it);
        return true;
    }

    // Executes the command first and then spoils its reply if a fault is due. The frame is sealed
    // again after the change, so the host meets a wrong echo or status in a frame with a valid
    // checksum.
    QByteArray upgradeReply(const quint8 *f)
    {
        QByteArray out = executeUpgrade(f);
        quint8 *p = reinterpret_cast<quint8 *>(out.data());
        if (upgradeFaultStrikes(f[Id], UpgradeFault::WrongEcho)) {
            p[Id] = quint8(f[Id] + 1);
            seal(p, payloadLength(p));
        } else if (upgradeFaultStrikes(f[Id], UpgradeFault::RejectStatus)) {
            p[Op] = kStatusRejected;
            seal(p, payloadLength(p));
        }
        // The restart waits until readReport has delivered the last queued report; otherwise
        // vanish would throw this reply away.
        if (f[Id] == 0x36 && upgrade.restartReturnMs >= 0)
            upgrade.restartPending = true;
        return out;
    }

    // Unplugs the unit and sets the time of its return. Upgrade mode survives, so the unit comes
    // back ready for further upgrade commands.
    void restartNow()
    {
        upgrade.restartPending = false;
        ++upgrade.restarts;
        vanish();
        upgrade.returnAtMs = clock.elapsed() + upgrade.restartReturnMs;
    }

    // No timer runs for this. Once the time has passed, the unit returns when the host next
    // enumerates or opens a path, and the arrival signal goes out then.
    void comeBackAfterRestart()
    {
        if (present || upgrade.returnAtMs < 0 || clock.elapsed() < upgrade.returnAtMs)
            return;
        upgrade.returnAtMs = -1;
        if (!upgrade.restartPath.isEmpty())
            path = upgrade.restartPath;
        present = true;
        notify(true);
    }

    // Collects the firmware parts and checks them. A part announced with its size (0x37, 0x31)
    // starts afresh and then grows by appended blocks (0x38, 0x32), while the 0x3B blocks carry
    // their own addresses. A failed checksum is rejected but keeps the data received so far.
    QByteArray executeUpgrade(const quint8 *f)
    {
        const int length = payloadLength(f);
        const quint8 *p = f + HeaderSize;
        // Entry 0x10 picks the second of the two parts that share the commands 0x31 to 0x33; other
        // entries mean the first.
        ReceivedPart &panel = f[Entry] == 0x10 ? a2b : pan;
        auto sizeField = [&](ReceivedPart &part) {
            part.data.clear();
            // A payload too short for a size announces 0, so the image counts as empty whatever
            // follows.
            part.announcedSize = length >= 4 ? qFromLittleEndian<quint32>(p) : 0;
        };
        const QByteArray data(reinterpret_cast<const char *>(p), length);
        switch (f[Id]) {
        case 0x36:
            // Kinds add up over several announcements: 0x01 followed by 0x04 gives 0x05.
            kinds |= length > 0 ? p[0] : 0;
            break;
        case 0x3A:
            dsp.data.clear();
            break;
        case 0x3B: {
            if (length < 4)
                return reply(f, kStatusRejected);
            const quint32 address = qFromLittleEndian<quint32>(p);
            if (address > kMaxDspImage)
                return reply(f, kStatusRejected);
            const QByteArray block = data.mid(4);
            // The buffer grows when a block ends beyond it and never shrinks here. With 100 bytes
            // held, a 64-byte block at address 128 extends it to 192. A repeated block overwrites
            // its earlier copy.
            if (dsp.data.size() < int(address) + block.size())
                dsp.data.resize(int(address) + block.size());
            std::memcpy(dsp.data.data() + address, block.constData(), size_t(block.size()));
            break;
        }
        case 0x37:
            sizeField(mcu);
            break;
        case 0x38:
            mcu.data.append(data);
            break;
        case 0x31:
            sizeField(panel);
            break;
        case 0x32:
            panel.data.append(data);
            break;
        case 0x33: {
            const bool ok = length >= 1 && p[0] == panel.checksum();
            // Noted before the verdict, so failed checks appear in the list as well.
            upgrade.checks.append({0x33, f[Entry], ok});
            if (!ok)
                return reply(f, kStatusRejected);
            break;
        }
        case 0x39:
            // Without an announced size there is no image to check, and the upgrade finishes at
            // once. A failed check returns early, so the unit stays in upgrade mode and the host
            // can try again.
            if (mcu.announcedSize >= 0) {
                const bool ok = length >= 1 && p[0] == mcu.checksum();
                upgrade.checks.append({0x39, f[Entry], ok});
                if (!ok)
                    return reply(f, kStatusRejected);
            }
            upgradeDone = true;
            upgradeMode = false;
            break;
        default:
            return reply(f, kStatusRejected);
        }
        return reply(f, StatusDone);
    }
};

SimulatedAmplifier::SimulatedAmplifier() : d(std::make_unique<Private>())
{
    d->clock.start();
    for (int u = 0; u < 2; ++u)
        d->units[u].reset(u + 1);
    // The second unit has memory from the start, but no identity until setSecondUnit chains it.
    d->units[0].firmwareId = modelId('C');
}

SimulatedAmplifier::~SimulatedAmplifier()
{
    d->observer.reset();   // it may still read the memory on its way out
}

QList<HidDeviceInfo> SimulatedAmplifier::enumerate()
{
    QMutexLocker lock(&d->mutex);
    d->comeBackAfterRestart();
    QList<HidDeviceInfo> out;
    if (d->present)
        out.append({d->path, LinkConfig::vendorId, LinkConfig::productId, LinkConfig::releaseNumber});
    // These paths are listed even while the unit is unplugged. openMatched compares with the
    // unit's own path, so listing a path does not make it one that opens.
    for (const QString &extra : qAsConst(d->upgrade.extraPaths))
        out.append({extra, LinkConfig::vendorId, LinkConfig::productId, LinkConfig::releaseNumber});
    return out;
}

HidResult SimulatedAmplifier::openMatched(const QString &path)
{
    QMutexLocker lock(&d->mutex);
    d->comeBackAfterRestart();
    if (!d->present || path != d->path)
        return HidResult::Error;
    // A second open is refused until close or an unplugging has ended the first.
    if (d->open)
        return HidResult::Busy;
    d->open = true;
    return HidResult::Ok;
}

void SimulatedAmplifier::close()
{
    Observer *observer = nullptr;
    {
        QMutexLocker lock(&d->mutex);
        d->open = false;
        d->rx.clear();
        d->tx.clear();
        // A reader blocked in readReport wakes up and returns NotOpen.
        d->replyReady.wakeAll();
        observer = d->observer.get();
    }
    // Called after the lock is released, so the observer can use the locking methods here.
    if (observer)
        observer->transportClosed();
}

bool SimulatedAmplifier::isOpen() const
{
    QMutexLocker lock(&d->mutex);
    return d->open;
}

HidResult SimulatedAmplifier::writeReport(const quint8 *report, int)
{
    QMutexLocker lock(&d->mutex);
    if (!d->present)
        return HidResult::Error;
    if (!d->open)
        return HidResult::NotOpen;
    // Byte 0 is skipped and the length argument is not used, so the caller has to pass a full
    // report. Replies are already queued when this returns.
    d->take(report + 1);
    return HidResult::Ok;
}

// Hands out the oldest queued report once it is due. The state is tested again after each wake-up,
// because the unit may have vanished or been closed in the meantime. A timeout of 0 gives a single
// look without waiting.
HidResult SimulatedAmplifier::readReport(quint8 *report, int timeoutMs)
{
    QMutexLocker lock(&d->mutex);
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (!d->present)
            return HidResult::Error;
        if (!d->open)
            return HidResult::NotOpen;
        qint64 wait = deadline.remainingTime();
        if (!d->tx.isEmpty()) {
            // Reports leave in queue order. With a timeout of 500 ms and a report due in 120 ms,
            // the wait is cut to 120 and the next pass takes it.
            const qint64 untilDue = d->tx.first().dueMs - d->clock.elapsed();
            if (untilDue <= 0) {
                const QByteArray r = d->tx.takeFirst().bytes;
                std::memcpy(report, r.constData(), LinkConfig::reportSize);
                // The host has now read the whole reply to 0x36, so the restart may begin.
                if (d->tx.isEmpty() && d->upgrade.restartPending)
                    d->restartNow();
                return HidResult::Ok;
            }
            // New reports, closing and unplugging end the wait early through replyReady.
            wait = qMin(wait, untilDue);
        } else if (d->upgrade.emptyReports) {
            std::memset(report, 0, LinkConfig::reportSize);
            return HidResult::Ok;
        }
        if (wait <= 0)
            return HidResult::Timeout;
        d->replyReady.wait(&d->mutex, QDeadlineTimer(wait));
    }
}

void SimulatedAmplifier::purge()
{
    QMutexLocker lock(&d->mutex);
    // Drops unread replies; a request received in part stays in rx and can still be completed.
    d->tx.clear();
}

HidHotplugMonitor *SimulatedAmplifier::createHotplugMonitor(QObject *parent)
{
    auto *monitor = new HidHotplugMonitor(parent);
    watchHotplug(monitor);
    return monitor;
}

void SimulatedAmplifier::watchHotplug(HidHotplugMonitor *monitor)
{
    QMutexLocker lock(&d->mutex);
    // Registering a monitor twice would deliver each signal twice.
    if (monitor && !d->monitors.contains(monitor))
        d->monitors.append(monitor);
}

void SimulatedAmplifier::setSecondUnit(char model)
{
    QMutexLocker lock(&d->mutex);
    // 0 takes the second unit off the chain. Its memory is kept, so chaining it again shows the
    // same records.
    d->secondModel = model;
    d->units[1].firmwareId = model ? modelId(model) : QByteArray();
}

void SimulatedAmplifier::setSecondUnitLinkAfterPolls(int polls)
{
    QMutexLocker lock(&d->mutex);
    d->linkAfterPolls = polls;
    // Counting starts over, so the delay runs from this call and not from earlier polls.
    d->polls[0] = 0;
}

void SimulatedAmplifier::setFirmwareId(int unit, const QByteArray &id)
{
    QMutexLocker lock(&d->mutex);
    d->units[unit == 2 ? 1 : 0].firmwareId = id;
}

void SimulatedAmplifier::injectFault(Fault fault, int times, bool thenValid)
{
    QMutexLocker lock(&d->mutex);
    // Faults queue up behind those already waiting. NoReply twice followed by Resend once leaves
    // two frames unanswered and asks for the third again.
    for (int i = 0; i < times; ++i)
        d->faults.append({fault, thenValid});
}

void SimulatedAmplifier::setNoise(const QByteArray &bytes)
{
    QMutexLocker lock(&d->mutex);
    d->noise = bytes;
}

void SimulatedAmplifier::setReplyDelay(int ms)
{
    QMutexLocker lock(&d->mutex);
    d->replyDelayMs = ms;
}

void SimulatedAmplifier::unplugAfterFrames(int n)
{
    QMutexLocker lock(&d->mutex);
    d->unplugCountdown = n;
}

void SimulatedAmplifier::setLampBytes(int unit, const QByteArray &twelveBytes)
{
    QMutexLocker lock(&d->mutex);
    SimulatedUnit &u = d->units[unit == 2 ? 1 : 0];
    // Cleared first, so a short array leaves the remaining lamps at zero.
    std::memset(u.lamps, 0, sizeof u.lamps);
    std::memcpy(u.lamps, twelveBytes.constData(), size_t(qMin(int(sizeof u.lamps), int(twelveBytes.size()))));
}

void SimulatedAmplifier::setTemperature(int unit, int code)
{
    QMutexLocker lock(&d->mutex);
    d->units[unit == 2 ? 1 : 0].temperature = quint8(code);
}

void SimulatedAmplifier::unplug()
{
    QMutexLocker lock(&d->mutex);
    if (d->present)
        d->vanish();
}

void SimulatedAmplifier::plugIn()
{
    QMutexLocker lock(&d->mutex);
    // A unit that is already present sends no second arrival signal.
    if (d->present)
        return;
    d->present = true;
    d->notify(true);
}

QList<QByteArray> SimulatedAmplifier::receivedReports() const
{
    QMutexLocker lock(&d->mutex);
    return d->reports;
}

QList<QByteArray> SimulatedAmplifier::receivedFrames() const
{
    QMutexLocker lock(&d->mutex);
    return d->frames;
}

void SimulatedAmplifier::clearRecords()
{
    QMutexLocker lock(&d->mutex);
    // The upgrade frames and the checksum results are separate lists and stay.
    d->reports.clear();
    d->frames.clear();
}

QByteArray SimulatedAmplifier::inputRecord(int unit, int group, int channel) const
{
    return d->recordCopy(BlockInput, unit, group, channel);
}

QByteArray SimulatedAmplifier::outputRecord(int unit, int group, int channel) const
{
    return d->recordCopy(BlockOutput, unit, group, channel);
}

QByteArray SimulatedAmplifier::presetName(int unit, int group) const
{
    QMutexLocker lock(&d->mutex);
    const quint8 *name = d->nameOf(d->units[unit == 2 ? 1 : 0], group);
    return name ? QByteArray(reinterpret_cast<const char *>(name), kPresetNameSize) : QByteArray();
}

QByteArray SimulatedAmplifier::systemBlock(int unit) const
{
    QMutexLocker lock(&d->mutex);
    return QByteArray(reinterpret_cast<const char *>(d->units[unit == 2 ? 1 : 0].system), kSystemBlockSize);
}

void SimulatedAmplifier::setSystemByte(int unit, int byte, quint8 value)
{
    QMutexLocker lock(&d->mutex);
    // An index outside the block is ignored.
    if (byte >= 0 && byte < kSystemBlockSize)
        d->units[unit == 2 ? 1 : 0].system[byte] = value;
}

void SimulatedAmplifier::setInputRecord(int unit, int group, int channel, const QByteArray &bytes)
{
    d->setRecord(BlockInput, unit, group, channel, bytes);
}

void SimulatedAmplifier::setOutputRecord(int unit, int group, int channel, const QByteArray &bytes)
{
    d->setRecord(BlockOutput, unit, group, channel, bytes);
}

void SimulatedAmplifier::setPresetName(int unit, int group, const QByteArray &name)
{
    QMutexLocker lock(&d->mutex);
    quint8 *field = d->nameOf(d->units[unit == 2 ? 1 : 0], group);
    if (!field)
        return;
    // Without this, a shorter name would keep the end of the previous one.
    std::memset(field, 0, kPresetNameSize);
    std::memcpy(field, name.constData(), size_t(qMin(kPresetNameSize, int(name.size()))));
}

int SimulatedAmplifier::factoryResets() const
{
    QMutexLocker lock(&d->mutex);
    return d->resets;
}

int SimulatedAmplifier::statusPolls(int unit) const
{
    QMutexLocker lock(&d->mutex);
    return d->polls[unit == 2 ? 1 : 0];
}

bool SimulatedAmplifier::isPresent() const
{
    QMutexLocker lock(&d->mutex);
    return d->present;
}

bool SimulatedAmplifier::inUpgradeMode() const
{
    QMutexLocker lock(&d->mutex);
    return d->upgradeMode;
}

bool SimulatedAmplifier::upgradeFinished() const
{
    QMutexLocker lock(&d->mutex);
    return d->upgradeDone;
}

quint8 SimulatedAmplifier::announcedKinds() const
{
    QMutexLocker lock(&d->mutex);
    return d->kinds;
}

QByteArray SimulatedAmplifier::firmwareImage(int kind) const
{
    QMutexLocker lock(&d->mutex);
    // The same kind bits as in the announcement. The 0x02 image has no announced size, so it comes
    // back as long as its blocks made it.
    switch (kind) {
    case 0x01: return d->mcu.image();
    case 0x02: return d->dsp.image();
    case 0x04: return d->pan.image();
    case 0x10: return d->a2b.image();
    default: return QByteArray();
    }
}

void SimulatedAmplifier::copyMemory(Memory *out) const
{
    QMutexLocker lock(&d->mutex);
    // Copies both units entirely, including the identity, temperature and lamps that setMemory
    // does not bring back.
    for (int u = 0; u < 2; ++u)
        out->units[u] = d->units[u];
    out->secondModel = d->secondModel;
}

void SimulatedAmplifier::setMemory(const Memory &memory)
{
    QMutexLocker lock(&d->mutex);
    for (int u = 0; u < 2; ++u) {
        SimulatedUnit &to = d->units[u];
        const SimulatedUnit &from = memory.units[u];
        // Restores the parameters, system blocks and names. Identity, temperature, lamps and the
        // chained model keep their present values, and the observer is not told.
        std::memcpy(to.inputs, from.inputs, sizeof to.inputs);
        std::memcpy(to.outputs, from.outputs, sizeof to.outputs);
        std::memcpy(to.system, from.system, sizeof to.system);
        std::memcpy(to.liveName, from.liveName, sizeof to.liveName);
        std::memcpy(to.presets, from.presets, sizeof to.presets);
    }
}

void SimulatedAmplifier::setObserver(std::unique_ptr<Observer> observer)
{
    std::unique_ptr<Observer> previous;   // goes outside the lock: it may read the memory
    QMutexLocker lock(&d->mutex);
    previous = std::move(d->observer);
    d->observer = std::move(observer);
    lock.unlock();
}

// --- Firmware upgrade behaviour -------------------------------------------------------

void SimulatedAmplifier::setRestartAfterAnnounce(int returnAfterMs, const QString &newPath)
{
    QMutexLocker lock(&d->mutex);
    // A negative time switches the restart off; an empty path lets the unit return under its
    // present one.
    d->upgrade.restartReturnMs = returnAfterMs;
    d->upgrade.restartPath = newPath;
}

void SimulatedAmplifier::enterUpgradeMode()
{
    QMutexLocker lock(&d->mutex);
    d->upgradeMode = true;
    // The entry pattern sent by a host leaves this flag alone, so a second upgrade started that
    // way still shows the earlier one as finished.
    d->upgradeDone = false;
}

void SimulatedAmplifier::setUpgradeFault(int command, UpgradeFault fault, int occurrence)
{
    QMutexLocker lock(&d->mutex);
    // An occurrence below 1 counts as 1, the next frame with that command. It replaces a fault
    // already planned for the command.
    d->upgrade.faults.insert(command, {fault, qMax(1, occurrence)});
}

void SimulatedAmplifier::setEraseTime(int ms)
{
    QMutexLocker lock(&d->mutex);
    // Added to the reply delay for command 0x3A alone.
    d->upgrade.eraseMs = ms;
}

void SimulatedAmplifier::unplugAfterUpgradeFrames(int n)
{
    QMutexLocker lock(&d->mutex);
    // The frame with this number, counted from now, takes the unit with it; 0 cancels the plan.
    d->upgrade.unplugCountdown = n;
}

void SimulatedAmplifier::setExtraDevicePaths(const QStringList &paths)
{
    QMutexLocker lock(&d->mutex);
    d->upgrade.extraPaths = paths;
}

QString SimulatedAmplifier::currentPath() const
{
    QMutexLocker lock(&d->mutex);
    // Differs from devicePath once a restart has brought the unit back under a new path.
    return d->path;
}

int SimulatedAmplifier::restarts() const
{
    QMutexLocker lock(&d->mutex);
    return d->upgrade.restarts;
}

QList<SimulatedAmplifier::ChecksumCheck> SimulatedAmplifier::checksumChecks() const
{
    QMutexLocker lock(&d->mutex);
    return d->upgrade.checks;
}

QList<QByteArray> SimulatedAmplifier::upgradeFrames() const
{
    QMutexLocker lock(&d->mutex);
    return d->upgrade.frames;
}
