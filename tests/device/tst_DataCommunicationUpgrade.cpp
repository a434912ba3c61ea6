// The firmware transfer through the real worker against the simulator: the
// frames on the wire per file kind, what the device ends up holding, the
// restarts after every announcement, and the failures the worker reports.

#include "tests/device/UpgradeHarness.h"
#include "tests/support/FirmwareBuilder.h"

#include "device/Config.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The sizes fix the block counts expected further down: at 48 bytes per block, 100 bytes make
// three blocks (48 + 48 + 4) and 60 bytes make two (48 + 12). The second argument differs per part
// so that parts mixed up on the way show in the image comparison.
const QByteArray kMcu = firmwareData(100, 1);
const QByteArray kPan = firmwareData(100, 2);
const QByteArray kA2b = firmwareData(60, 3);

QByteArray mcuFile() { return FirmwareBuilder().section("WMCU", kMcu).bytes; }

// Folds the bytes into a running XOR that starts from seed. blockPadding passes 0x12 and expects
// the result in the 0x39 frame.
quint8 xorOf(const QByteArray &b, quint8 seed)
{
    for (char c : b)
        seed ^= quint8(c);
    return seed;
}

// Takes the length from the frame's own header, so the checksum byte behind the payload and
// anything after it stay out.
QByteArray payloadOf(const QByteArray &frame)
{
    return frame.mid(DeviceFrame::HeaderSize, DeviceFrame::payloadLength(reinterpret_cast<const quint8 *>(frame.constData())));
}

// Keeps the frames in the order they were taken, which blockPadding relies on when it picks blocks
// by index.
QList<QByteArray> framesOf(const QList<QByteArray> &frames, int command)
{
    QList<QByteArray> out;
    for (const QByteArray &f : frames)
        if (quint8(f.at(DeviceFrame::Id)) == command)
            out << f;
    return out;
}

// The DSP memory the blocks wrote; the last block's zero filler lies beyond the part.
QByteArray dspImage(SimulatedAmplifier *sim, int size)
{
    // A wrong filler is reported by returning a text that differs from the part, so the caller's
    // QCOMPARE fails and prints it. An image shorter than size ends the same way: mid(size) is
    // empty and counts 0, while image.size() - size is negative.
    const QByteArray image = sim->firmwareImage(0x02);
    if (image.mid(size).count('\0') != image.size() - size)
        return QByteArray("filler not zero");
    return image.left(size);
}

// When the simulator took the first frame of a command, on the test's clock.
class FrameClock : public SimulatedAmplifier::Observer {
public:
    // Clock and result are held by reference, so both must outlive this observer. takenAt has to
    // start below zero, the sign that nothing has been taken yet.
    FrameClock(const QElapsedTimer &clock, int command, std::atomic<qint64> &takenAt)
        : m_clock(clock), m_command(command), m_takenAt(takenAt) {}
    void frameTaken(qint64, const QByteArray &frame) override
    {
        // Later frames of the same command find takenAt at zero or above and leave the first stamp
        // alone.
        if (m_takenAt < 0 && quint8(frame.at(DeviceFrame::Id)) == m_command)
            m_takenAt = m_clock.elapsed();
    }
    void replySent(qint64, const QByteArray &) override {}
    void memoryChanged() override {}
    void transportClosed() override {}

private:
    const QElapsedTimer &m_clock;
    const int m_command;
    // Atomic because the simulator writes it through frameTaken while the test reads it.
    std::atomic<qint64> &m_takenAt;
};

} // namespace

// Each test builds its own UpgradeHarness, sets up the simulator, starts the transfer and then
// reads the worker's signals as text entries in the harness's log. A slot ending in _data fills
// the table for the slot of the same name, which runs once per row.
class tst_link_upgrade : public QObject {
    Q_OBJECT
private slots:
    void fileKinds_data();
    void fileKinds();
    void blockPadding();
    void enterPatternForOneSecond();
    void restartUnderNewPath();
    void failures_data();
    void failures();
    void emptyReportsWaitTheLimitOut_data();
    void emptyReportsWaitTheLimitOut();
    void longEraseWithinLimit();
    void stopDuringRestartPause();
};

void tst_link_upgrade::fileKinds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<int>("kinds");

    // A run reads command/target in hex, with xN when the same pair comes N times in a row. A 3B
    // block carries 44 data bytes, so 5958 blocks mean a DSP part of more than 262108 and at most
    // 262152 bytes.
    const QString dspBlocks = QStringLiteral("3B/00x5958");
    // The last column adds up the part bits: 0x01 MCU, 0x02 DSP, 0x04 PAN, 0x10 A2B. All four
    // together give 0x17.
    QTest::newRow("MCU+DSP") << FirmwareBuilder().dsp().section("WMCU", kMcu).bytes
                             << QStringLiteral("36/00 3A/00 %1 37/00 38/00x3 39/00").arg(dspBlocks) << 0x03;
    QTest::newRow("MCU") << mcuFile() << QStringLiteral("36/00 37/00 38/00x3 39/00") << 0x01;
    QTest::newRow("DSP") << FirmwareBuilder().dsp().bytes << QStringLiteral("36/00 3A/00 %1 39/00").arg(dspBlocks) << 0x02;
    // Whichever of A2B and PAN opens the transfer is announced twice; a PAN that follows A2B is
    // announced once. A DSP part has one 0x36 wherever it comes, and an MCU part has one only when
    // it is alone.
    QTest::newRow("PAN+A2B") << FirmwareBuilder().section("WPAN", kPan).section("WA2B", kA2b).bytes
                             << QStringLiteral("36/10x2 31/10 32/10x2 33/10 36/04 31/04 32/04x3 33/04 39/04") << 0x14;
    QTest::newRow("PAN") << FirmwareBuilder().section("WPAN", kPan).bytes
                         << QStringLiteral("36/04x2 31/04 32/04x3 33/04 39/04") << 0x04;

    // Parts combined: A2B, PAN, DSP, MCU in that order; one 0x39, after the
    // last part; the MCU's announcement is skipped after any other part.
    const QString a2b = QStringLiteral("36/10x2 31/10 32/10x2 33/10");
    const QString pan = QStringLiteral("36/04x2 31/04 32/04x3 33/04");
    const QString panAfterA2b = QStringLiteral("36/04 31/04 32/04x3 33/04");
    const QString dsp = QStringLiteral("36/00 3A/00 ") + dspBlocks;
    const QString mcuFollowing = QStringLiteral("37/00 38/00x3 39/00");
    // The builder is called in the order DSP, MCU, PAN, A2B, while the expected runs go A2B, PAN,
    // DSP, MCU. The rows thus also show that the transfer order is the worker's own.
    const auto file = [](bool withDsp, bool mcu, bool withPan, bool withA2b) {
        FirmwareBuilder b;
        if (withDsp)
            b.dsp();
        if (mcu)
            b.section("WMCU", kMcu);
        if (withPan)
            b.section("WPAN", kPan);
        if (withA2b)
            b.section("WA2B", kA2b);
        return b.bytes;
    };
    QTest::newRow("A2B") << file(false, false, false, true) << a2b + " 39/10" << 0x10;
    QTest::newRow("MCU+PAN") << file(false, true, true, false) << pan + " " + mcuFollowing << 0x05;
    QTest::newRow("MCU+A2B") << file(false, true, false, true) << a2b + " " + mcuFollowing << 0x11;
    QTest::newRow("MCU+PAN+A2B") << file(false, true, true, true)
                                 << a2b + " " + panAfterA2b + " " + mcuFollowing << 0x15;
    QTest::newRow("DSP+PAN") << file(true, false, true, false) << pan + " " + dsp + " 39/00" << 0x06;
    QTest::newRow("DSP+A2B") << file(true, false, false, true) << a2b + " " + dsp + " 39/00" << 0x12;
    QTest::newRow("DSP+PAN+A2B") << file(true, false, true, true)
                                 << a2b + " " + panAfterA2b + " " + dsp + " 39/00" << 0x16;
    QTest::newRow("MCU+DSP+PAN") << file(true, true, true, false) << pan + " " + dsp + " " + mcuFollowing << 0x07;
    QTest::newRow("MCU+DSP+A2B") << file(true, true, false, true) << a2b + " " + dsp + " " + mcuFollowing << 0x13;
    QTest::newRow("all four") << file(true, true, true, true)
                              << a2b + " " + panAfterA2b + " " + dsp + " " + mcuFollowing << 0x17;
}

void tst_link_upgrade::fileKinds()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, runs);
    QFETCH(int, kinds);

    UpgradeHarness h;
    h.sim->setRestartAfterAnnounce(10);
    QVERIFY(h.load(file));
    // The expected parts come from a second split of the same bytes, because building the frames
    // uses up the installed parts.
    const FirmwareFile::Split split = FirmwareFile::split(file);
    QVERIFY(h.startUpgrade());
    QVERIFY(h.waitForEnd(60000));
    QCOMPARE(h.count(QStringLiteral("closeUpDateHex 1")), 1);
    QCOMPARE(h.count(QStringLiteral("USB_Closed 1")), 0);

    // Nothing goes out after the acknowledged end.
    const int framesAtEnd = h.sim->upgradeFrames().size();
    // The wait comes before the runs are compared, so a frame sent late fails the count instead of
    // slipping past it.
    QTest::qWait(200);
    QCOMPARE(h.sim->upgradeFrames().size(), framesAtEnd);
    QCOMPARE(h.commandRuns(), runs);

    const QList<QByteArray> frames = h.sim->upgradeFrames();
    for (const QByteArray &f : frames) {
        const quint8 *p = reinterpret_cast<const quint8 *>(f.constData());
        QCOMPARE(int(p[DeviceFrame::Op]), int(DeviceFrame::OpWrite));
        QCOMPARE(int(p[DeviceFrame::Unit]), 1);
        QCOMPARE(int(p[DeviceFrame::Group]), 0);
        QCOMPARE(int(p[DeviceFrame::Block]), 9);
        // The largest payload of 48 bytes with its 16 bytes of framing makes 64, exactly one
        // report.
        QVERIFY(f.size() <= 64);
        QCOMPARE(p[DeviceFrame::HeaderSize + DeviceFrame::payloadLength(p)],
                 DeviceFrame::checksum(p, DeviceFrame::payloadLength(p)));
    }
    // Each announcement names all parts of the file, not just the one it introduces: for MCU+PAN
    // both 0x36 frames carry 0x05.
    for (const QByteArray &f : framesOf(frames, 0x36))
        QCOMPARE(int(quint8(payloadOf(f).at(0))), kinds);

    // The device holds exactly the file's parts, and every checksum held.
    QCOMPARE(int(h.sim->announcedKinds()), kinds);
    QVERIFY(h.sim->upgradeFinished());
    if (kinds & 0x02)
        QCOMPARE(dspImage(h.sim, split.dsp.size()), split.dsp);
    if (kinds & 0x01)
        QCOMPARE(h.sim->firmwareImage(0x01), partImage(split.mcu));
    if (kinds & 0x04)
        QCOMPARE(h.sim->firmwareImage(0x04), partImage(split.pan));
    if (kinds & 0x10)
        QCOMPARE(h.sim->firmwareImage(0x10), partImage(split.a2b));
    for (const auto &check : h.sim->checksumChecks())
        QVERIFY2(check.ok, qPrintable(QString::number(check.command, 16)));

    // Every 0x36 restarted the unit, and the worker had it reopened.
    const int announcements = framesOf(frames, 0x36).size();
    QCOMPARE(h.sim->restarts(), announcements);
    QCOMPARE(h.reopens, announcements);
    QCOMPARE(h.failedReopens, 0);

    // One progress report per reply, then the total.
    QTRY_VERIFY(h.log.contains(QStringLiteral("submitPersent %1").arg(frames.size())));
    // Log entries arrive through the event loop, which is why the check before this one retries.
    // The last entry has to be the total from the split.
    const QStringList progress = h.log.filter(QStringLiteral("submitPersent"));
    QCOMPARE(progress.last(), QStringLiteral("submitPersent %1").arg(split.totalSteps));
}

void tst_link_upgrade::blockPadding()
{
    // Parts put in by hand: a DSP part of 100 bytes and an MCU part of 4 + 100.
    UpgradeHarness h;
    const QByteArray dsp = firmwareData(100, 7);
    const QByteArray mcu = FirmwareBuilder().section("", kMcu).bytes;
    {
        // The guard ends with this block, so the test no longer holds it when the transfer starts.
        LinkDataGuard guard;
        FirmwareFile::Split split;
        split.dsp = dsp;
        split.mcu = mcu;
        split.kinds = 0x03;
        split.mcuState = 1;
        split.mcuChecksum = FirmwareFile::sectionChecksum(mcu);
        split.totalSteps = 12;
        FirmwareFile::install(split);
    }
    QVERIFY(h.startUpgrade());
    QVERIFY(h.waitForEnd());
    QCOMPARE(h.count(QStringLiteral("closeUpDateHex 1")), 1);
    QCOMPARE(h.commandRuns(), QStringLiteral("36/00 3A/00 3B/00x3 37/00 38/00x3 39/00"));

    const QList<QByteArray> frames = h.sim->upgradeFrames();
    const QList<QByteArray> dspBlocks = framesOf(frames, 0x3B);
    // Each full block moves the address on by its 44 data bytes, and the third carries the
    // remaining 12.
    const QList<quint32> addresses{0, 44, 88};
    for (int i = 0; i < 3; ++i) {
        const QByteArray p = payloadOf(dspBlocks[i]);
        QCOMPARE(p.size(), 48);
        QCOMPARE(qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(p.constData())), addresses[i]);
    }
    // Offset 4 skips the address. Bytes 88 to 99 of the part come first, then 32 zeros fill up the
    // 44 data bytes.
    QCOMPARE(payloadOf(dspBlocks[2]).mid(4), dsp.mid(88) + QByteArray(32, '\0'));

    // The 0x37 frame takes the first four bytes off the MCU part, so the 0x38 blocks begin with
    // the data itself.
    QCOMPARE(payloadOf(framesOf(frames, 0x37).first()), mcu.left(4));
    const QList<QByteArray> mcuBlocks = framesOf(frames, 0x38);
    QCOMPARE(payloadOf(mcuBlocks[0]), kMcu.left(48));
    QCOMPARE(payloadOf(mcuBlocks[1]), kMcu.mid(48, 48));
    // MCU blocks are filled with 0xFF where DSP blocks get zeros: 4 bytes from offset 96 and 44 of
    // filler make 48.
    QCOMPARE(payloadOf(mcuBlocks[2]), kMcu.mid(96) + QByteArray(44, char(0xFF)));
    // The expected end byte is computed from the 100 data bytes alone; the four bytes in front of
    // them are not folded in.
    QCOMPARE(int(quint8(payloadOf(framesOf(frames, 0x39).first()).at(0))), int(xorOf(kMcu, 0x12)));
    QCOMPARE(dspImage(h.sim, dsp.size()), dsp);
}

void tst_link_upgrade::enterPatternForOneSecond()
{
    UpgradeHarness h;
    QVERIFY(h.load(mcuFile()));
    QElapsedTimer t;
    t.start();
    QVERIFY(h.startUpgrade());
    QVERIFY(h.waitForEnd());
    QVERIFY(t.elapsed() >= LinkConfig::upgradeEnterMs);

    // An enter report is 64 bytes long, with the two pattern bytes alternating through it.
    QByteArray enter(64, '\0');
    for (int i = 0; i < 64; ++i)
        enter[i] = char(Config::upgradeEnterPattern[i % 2]);
    const QList<QByteArray> reports = h.sim->receivedReports();
    // A report every 20 ms gives 50 in a second, or 51 with one at either end. The lower bound of
    // 25 leaves room for timers that run late on a busy machine.
    const int patterns = reports.count(enter);
    // Every 20 ms for one second, and all before the first frame.
    QVERIFY2(patterns >= 25 && patterns <= 51, qPrintable(QString::number(patterns)));
    QCOMPARE(reports.indexOf(enter), 0);
    // If the last of n equal reports sits at index n - 1, no other report lies before or between
    // them, so this proves an unbroken run.
    QCOMPARE(reports.lastIndexOf(enter), patterns - 1);
    QVERIFY(h.log.contains(QStringLiteral("text 连接Usb")));
}

void tst_link_upgrade::restartUnderNewPath()
{
    // The restarted unit comes back under another node: listed again and opened there.
    UpgradeHarness h(UpgradeHarness::SecondMs, 200);
    h.sim->setRestartAfterAnnounce(50, QStringLiteral("sim:harlo-1"));
    QVERIFY(h.load(mcuFile()));
    QVERIFY(h.startUpgrade());
    QVERIFY(h.waitForEnd());
    QCOMPARE(h.count(QStringLiteral("closeUpDateHex 1")), 1);
    QCOMPARE(h.reopens, 1);
    QCOMPARE(g_devicePath, QStringLiteral("sim:harlo-1"));
    // The blocks go out after the restart, so a complete image shows that the transfer carried on
    // over the new path.
    QCOMPARE(h.sim->firmwareImage(0x01), kMcu);
}

void tst_link_upgrade::failures_data()
{
    using F = SimulatedAmplifier::UpgradeFault;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("reopens");

    // Two endings are told apart. USB_Closed 1 means no valid answer came, be it silence, empty
    // reports or a wrong echo; closeUpDateHex 0 means the unit answered and refused. 0x3A goes out
    // for a DSP part only, hence this separate file.
    const QByteArray dspFile = FirmwareBuilder().dsp().bytes;
    QTest::newRow("no answer to 0x3A") << dspFile << 0x3A << int(F::NoReply) << "USB_Closed 1" << 1;
    // A 0x36 that was never answered confirmed no restart: no reopen.
    QTest::newRow("no answer to 0x36") << mcuFile() << 0x36 << int(F::NoReply) << "USB_Closed 1" << 0;
    QTest::newRow("no answer to a block") << mcuFile() << 0x38 << int(F::NoReply) << "USB_Closed 1" << 1;
    QTest::newRow("empty reports to a block") << mcuFile() << 0x38 << int(F::EmptyReports) << "USB_Closed 1" << 1;
    QTest::newRow("wrong echo") << mcuFile() << 0x37 << int(F::WrongEcho) << "USB_Closed 1" << 1;
    QTest::newRow("status not Q") << mcuFile() << 0x38 << int(F::RejectStatus) << "closeUpDateHex 0" << 1;
    QTest::newRow("end refused") << mcuFile() << 0x39 << int(F::RejectStatus) << "closeUpDateHex 0" << 1;
}

void tst_link_upgrade::failures()
{
    QFETCH(QByteArray, file);
    QFETCH(int, command);
    QFETCH(int, fault);
    QFETCH(QString, event);
    QFETCH(int, reopens);

    UpgradeHarness h;
    h.sim->setUpgradeFault(command, SimulatedAmplifier::UpgradeFault(fault));
    QVERIFY(h.load(file));
    QVERIFY(h.startUpgrade());
    QVERIFY(h.waitFor([&] { return h.log.contains(event); }, 20000));
    // Gives a surplus reopen or a late success time to show before the counts are read.
    QTest::qWait(300);
    QCOMPARE(h.reopens, reopens);
    // A failed step ends the transfer in the worker: the window's unlink is
    // queued, and a transfer going on meanwhile could still end in a 'Q'.
    QCOMPARE(h.count(QStringLiteral("closeUpDateHex 1")), 0);
    const int frames = h.sim->upgradeFrames().size();
    QTest::qWait(200);
    QCOMPARE(h.sim->upgradeFrames().size(), frames);
}

// A unit that answers a command with empty reports only has not answered
// it: the transfer fails once that command's own limit has run out, not at
// the first empty report.
void tst_link_upgrade::emptyReportsWaitTheLimitOut_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("command");
    // The seconds in the row names are labels; the limit that is checked comes from
    // firmwareReplyLimitSeconds.
    QTest::newRow("block, 5 s") << mcuFile() << 0x38;
    QTest::newRow("size, 12 s") << mcuFile() << 0x37;
    QTest::newRow("erase, 40 s") << FirmwareBuilder().dsp().bytes << 0x3A;
}

void tst_link_upgrade::emptyReportsWaitTheLimitOut()
{
    QFETCH(QByteArray, file);
    QFETCH(int, command);
    UpgradeHarness h;
    QElapsedTimer clock;
    clock.start();
    // Minus one stands for not stamped yet, since zero would be a valid time on this clock.
    std::atomic<qint64> takenAt{-1};
    std::atomic<qint64> failedAt{-1};
    h.sim->setObserver(std::make_unique<FrameClock>(clock, command, takenAt));
    h.sim->setUpgradeFault(command, SimulatedAmplifier::UpgradeFault::EmptyReports);
    QVERIFY(h.load(file));
    QVERIFY(h.startUpgrade());
    // Stamped in the worker as it gives up (the enter step alone lasts a second).
    connect(h.worker, QOverload<bool>::of(&DataCommunication::USB_Closed), &h, [&](bool) {
        // The exchange succeeds only while failedAt is still -1, so the first failure is the one
        // that counts. The direct connection runs this in the emitting thread, which keeps the
        // wait in the event queue out of the measured time.
        qint64 none = -1;
        failedAt.compare_exchange_strong(none, clock.elapsed());
    }, Qt::DirectConnection);
    // The log's entry is posted before the stamp is taken in the worker.
    QVERIFY(h.waitFor([&] { return h.log.contains(QStringLiteral("USB_Closed 1")) && failedAt >= 0; }, 20000));
    QVERIFY(takenAt >= 0);
    // The harness lets a second last SecondMs, so the erase limit of 40 seconds takes 40 times
    // SecondMs here.
    const qint64 limit = qint64(firmwareReplyLimitSeconds(command)) * UpgradeHarness::SecondMs;
    QVERIFY2(failedAt - takenAt >= limit, qPrintable(QStringLiteral("failed %1 ms after the frame, limit %2 ms")
                                                         .arg(failedAt - takenAt).arg(limit)));
    // The command is not repeated while empty reports come in, and with 0x38 the second block
    // never follows the first.
    QCOMPARE(framesOf(h.sim->upgradeFrames(), command).size(), 1);
    QCOMPARE(h.count(QStringLiteral("closeUpDateHex 1")), 0);
}

void tst_link_upgrade::longEraseWithinLimit()
{
    // 30 of the erase's 40 seconds: still within the limit.
    UpgradeHarness h;
    h.sim->setEraseTime(30 * UpgradeHarness::SecondMs);
    QVERIFY(h.load(FirmwareBuilder().dsp().bytes));
    QVERIFY(h.startUpgrade());
    QVERIFY(h.waitForEnd(60000));
    QCOMPARE(h.count(QStringLiteral("closeUpDateHex 1")), 1);
    QCOMPARE(h.count(QStringLiteral("USB_Closed 1")), 0);
    QVERIFY(h.log.contains(QStringLiteral("text 擦除中...")));
}

void tst_link_upgrade::stopDuringRestartPause()
{
    // A stop ends the restart pause at once and asks for no reopen.
    UpgradeHarness h(UpgradeHarness::SecondMs, 5000);
    QVERIFY(h.load(mcuFile()));
    QVERIFY(h.startUpgrade());
    QVERIFY(h.waitFor([&] { return !framesOf(h.sim->upgradeFrames(), 0x36).isEmpty(); }));
    // The simulator has taken the 0x36, but the worker still has to get the answer and enter its
    // pause before the stop can interrupt it.
    QTest::qWait(100);
    QElapsedTimer t;
    t.start();
    h.stopUpgrade();
    // The harness was given a pause of 5000, so a stop that sat it out could not stay below 1000
    // ms.
    QVERIFY(t.elapsed() < 1000);
    QCOMPARE(h.reopens, 0);
}

// No GUI is needed, but an application object is: queued signals and QTest::qWait depend on its
// event loop.
QTEST_GUILESS_MAIN(tst_link_upgrade)
#include "tst_DataCommunicationUpgrade.moc"
