// The main window and the unit agree, through the real link worker against
// the simulated amplifier: a change the unit makes on its own stays, a status
// the unit sent before it had the window's write is not taken, a solo
// outlives a lost link to the same unit, and what is edited while no unit is
// attached is replaced by what the unit holds. Nothing is written that the
// user did not ask for.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "channels/CH_InRoute.h"
#include "channels/CH_OutRoute.h"
#include "device/DisplayScale.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "dialogs/LoadDisplayDlg.h"
#include "eq/EQForm.h"
#include "eq/HLP_Dlg.h"
#include "eq/InputEQForm.h"
#include "eq/OutEQControls.h"
#include "pages/MainGain_Dlg.h"
#include "pages/MixerForm.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/SharedWindowTest.h"
#include "tests/support/SimulatorPlug.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

// Everything unit 1 holds of the live parameters.
QByteArray unitMemory(const SimulatedAmplifier *sim)
{
    QByteArray b = sim->systemBlock(1) + sim->presetName(1, 0);
    for (int c = 0; c < kUnitOutputs; ++c)
        b += sim->outputRecord(1, 0, c);
    for (int c = 0; c < kUnitInputs; ++c)
        b += sim->inputRecord(1, 0, c);
    return b;
}

// The unit's live records as the window's image holds them.
bool imageHoldsUnit(const SimulatedAmplifier *sim, QString *why)
{
    LinkDataGuard guard;
    for (int c = 0; c < kUnitOutputs; ++c)
        if (bytesOf(g_workImage.outputBytes(c), kOutputRecordSize) != sim->outputRecord(1, 0, c))
            return *why = QStringLiteral("output %1").arg(c), false;
    for (int c = 0; c < kUnitInputs; ++c)
        if (bytesOf(g_workImage.inputBytes(c), kInputRecordSize) != sim->inputRecord(1, 0, c))
            return *why = QStringLiteral("input %1").arg(c), false;
    const QByteArray system = sim->systemBlock(1);
    for (int k = 0; k < 16; ++k)
        if (g_systemBlocks[0][k] != quint8(system.at(k)))
            return *why = QStringLiteral("system byte %1").arg(k), false;
    return true;
}

quint8 systemByteOfUnit(const SimulatedAmplifier *sim, int byte)
{
    return quint8(sim->systemBlock(1).at(byte));
}

} // namespace

class tst_ZentorReplug : public SharedWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void unitsOwnChangeStays_data();
    void unitsOwnChangeStays();
    void windowEditPendingWins_data();
    void windowEditPendingWins();
    void statusOlderThanTheWriteIsNotTaken_data();
    void statusOlderThanTheWriteIsNotTaken();
    void unitHeardAgainAfterWindowEdits();
    void soloAcrossReconnect_data();
    void soloAcrossReconnect();
    void soloThroughSecondUnitsLeaving();
    void soloTakenOverAsUnit2Leaves();
    void soloSecondTimeOnOneLink();
    void editsWhileUnpluggedAreDropped_data();
    void editsWhileUnpluggedAreDropped();

private:
    bool unplug();
    bool plugBackIn();
    CH_OutRoute *outputStrip(int output) const;
    myPushButton *soloButton(int output) const;
    QByteArray onBytes(int units) const;
    bool secondUnitRead();
    QWidget *volumePanelChild(const char *name) const;
    void showPage(const char *tab);
    bool editMainSetting(bool mainOn, int value);
};

void tst_ZentorReplug::initTestCase()
{
    QVERIFY(startWindowTests());
}

void tst_ZentorReplug::init()
{
    plugInForTest();
}

void tst_ZentorReplug::cleanup()
{
    QVERIFY(unplugAfterTest());
}

void tst_ZentorReplug::cleanupTestCase()
{
    QVERIFY(closeSharedWindow());
}


bool tst_ZentorReplug::unplug()
{
    m_sim->unplug();
    return QTest::qWaitFor([this] { return !g_linkActive && !m_window->worker(); }, kLinkWaitMs);
}

bool tst_ZentorReplug::plugBackIn()
{
    m_sim->clearRecords();
    m_sim->plugIn();
    auto *name = m_window->findChild<QLabel *>(QStringLiteral("QLabel_CurEffName"));
    return QTest::qWaitFor([this, name] {
        return g_linkActive && !name->text().isEmpty() && m_window->loadingVeil()->isHidden();
    }, kLinkWaitMs) && waitUntilLinkIdle(m_sim, kLinkWaitMs);
}

CH_OutRoute *tst_ZentorReplug::outputStrip(int output) const
{
    for (CH_OutRoute *strip : g_outputEqPage->findChildren<CH_OutRoute *>())
        if (strip->channel() == output)
            return strip;
    return nullptr;
}

myPushButton *tst_ZentorReplug::soloButton(int output) const
{
    CH_OutRoute *strip = outputStrip(output);
    return strip ? strip->findChild<myPushButton *>("QBtn_Solo") : nullptr;
}

// The on bytes of the first `units` units' live outputs.
QByteArray tst_ZentorReplug::onBytes(int units) const
{
    QByteArray on;
    for (int unit = 1; unit <= units; ++unit)
        for (int o = 0; o < kUnitOutputs; ++o)
            on += m_sim->outputRecord(unit, 0, o).at(OutputOffset::On);
    return on;
}

// Unit 2 read and the veil gone.
bool tst_ZentorReplug::secondUnitRead()
{
    return QTest::qWaitFor([] { return g_cascadePresent; }, kLinkWaitMs)
           && QTest::qWaitFor([this] { return m_window->loadingVeil()->isHidden(); }, kLinkWaitMs)
           && waitUntilLinkIdle(m_sim, kLinkWaitMs);
}

QWidget *tst_ZentorReplug::volumePanelChild(const char *name) const
{
    return g_outputEqPage->volumePanel()->findChild<QWidget *>(QLatin1String(name));
}

void tst_ZentorReplug::showPage(const char *tab)
{
    QTest::mouseClick(m_window->findChild<myPushButton *>(QLatin1String(tab)), Qt::LeftButton);
}

// --- The unit's own changes ------------------------------------------------------

void tst_ZentorReplug::unitsOwnChangeStays_data()
{
    QTest::addColumn<int>("source"); // the unit's input source before it moves
    QTest::addColumn<int>("byte");   // system byte the unit's own control moves
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // Source code 4 is no source the window offers: its volume byte is
    // moved while another source plays.
    const int sourceOfByte[] = {0, 1, 2, 3, 0, 6};
    for (int byte = SystemByte::MainVolume; byte <= SystemByte::MainVolumeSource6; ++byte)
        QTest::addRow("main volume byte %d", byte) << sourceOfByte[byte - SystemByte::MainVolume] << byte << 33 << 47;
    QTest::newRow("main on: off, then on") << 0 << int(SystemByte::MainOn) << 0 << 1;
    QTest::newRow("input source") << 0 << int(SystemByte::MainSource) << 1 << 3;
}

void tst_ZentorReplug::unitsOwnChangeStays()
{
    QFETCH(int, source);
    QFETCH(int, byte);
    QFETCH(int, a);
    QFETCH(int, b);
    m_sim->setSystemByte(1, SystemByte::MainSource, quint8(source));
    m_sim->setSystemByte(1, SystemByte::MainOn, 1);
    QVERIFY(connectedWindow());
    m_sim->clearRecords();
    auto imageByte = [byte] {
        LinkDataGuard guard;
        return int(g_systemBlocks[0][byte]);
    };
    QVERIFY(imageByte() != a);

    // The unit's own control: A, and one poll later B.
    m_sim->setSystemByte(1, byte, quint8(a));
    QTRY_COMPARE_WITH_TIMEOUT(imageByte(), a, kLinkWaitMs);
    m_sim->setSystemByte(1, byte, quint8(b));
    QTRY_COMPARE_WITH_TIMEOUT(imageByte(), b, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));

    QCOMPARE(int(systemByteOfUnit(m_sim, byte)), b);
    QCOMPARE(imageByte(), b);
    const QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
    // The panel shows what the unit holds.
    auto *volume = qobject_cast<NumSpin *>(volumePanelChild("QSP_Gain"));
    auto *mainOn = qobject_cast<myPushButton *>(volumePanelChild("QButton_GainMute"));
    QVERIFY(volume && mainOn);
    const int volumeByte = MainGain_Dlg::mainVolumeByte(systemByteOfUnit(m_sim, SystemByte::MainSource));
    QCOMPARE(volume->value(), int(systemByteOfUnit(m_sim, volumeByte)));
    QCOMPARE(mainOn->isSelected(), systemByteOfUnit(m_sim, SystemByte::MainOn) != 0);
}

void tst_ZentorReplug::windowEditPendingWins_data()
{
    QTest::addColumn<bool>("mainOn"); // the edit: the main-on button, else a typed main volume
    QTest::newRow("main volume typed") << false;
    QTest::newRow("main on clicked") << true;
}

// The unit moves, and an edit made in the window has not reached it when the
// unit's status comes in (its status hold has run out): the edit is kept and
// sent, the unit's move is not taken over it.
void tst_ZentorReplug::windowEditPendingWins()
{
    QFETCH(bool, mainOn);
    m_sim->setSystemByte(1, SystemByte::MainSource, 0);
    m_sim->setSystemByte(1, SystemByte::MainOn, 1);
    QVERIFY(connectedWindow());
    const int byte = mainOn ? int(SystemByte::MainOn) : int(SystemByte::MainVolume);
    const int a = mainOn ? 1 : 33, b = mainOn ? 1 : 47, edit = mainOn ? 0 : 20;
    auto imageByte = [byte] {
        LinkDataGuard guard;
        return int(g_systemBlocks[0][byte]);
    };
    m_sim->setSystemByte(1, SystemByte::MainVolume, 33);
    QTRY_COMPARE_WITH_TIMEOUT(imageByte(), a, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    m_sim->clearRecords();

    auto *volume = qobject_cast<NumSpin *>(volumePanelChild("QSP_Gain"));
    auto *mainOnButton = qobject_cast<myPushButton *>(volumePanelChild("QButton_GainMute"));
    QVERIFY(volume && mainOnButton);
    {
        // Nothing is scanned or stored meanwhile: the edit waits, the unit
        // moves and answers a poll that the worker then stores.
        LinkDataGuard guard;
        if (mainOn)
            QTest::mouseClick(mainOnButton, Qt::LeftButton);
        else
            typeInto(volume, edit);
        g_statusHold = 0;
        if (!mainOn)
            m_sim->setSystemByte(1, SystemByte::MainVolume, quint8(b));
        const int polls = m_sim->statusPolls(1);
        QElapsedTimer t;
        t.start();
        while (m_sim->statusPolls(1) == polls && t.elapsed() < 1000)
            QThread::msleep(5);
    }
    QCOMPARE(imageByte(), edit);
    QTRY_COMPARE_WITH_TIMEOUT(int(systemByteOfUnit(m_sim, byte)), edit, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(int(systemByteOfUnit(m_sim, byte)), edit);
    QCOMPARE(imageByte(), edit);
    if (mainOn)
        QCOMPARE(mainOnButton->isSelected(), false);
    else
        QCOMPARE(volume->value(), edit);
    // The user's one write, nothing else.
    const QStringList writes = writesReceived(m_sim);
    QCOMPARE(writes, QStringList{write(9, 1, 0, mainOn ? 5 : 2, 0, 8)});
}

// The main-on button or the main volume box as the user works it; false
// when the panel's controls are not found.
bool tst_ZentorReplug::editMainSetting(bool mainOn, int value)
{
    auto *volume = qobject_cast<NumSpin *>(volumePanelChild("QSP_Gain"));
    auto *mainOnButton = qobject_cast<myPushButton *>(volumePanelChild("QButton_GainMute"));
    if (!volume || !mainOnButton)
        return false;
    if (mainOn) {
        if (mainOnButton->isSelected() != (value != 0))
            QTest::mouseClick(mainOnButton, Qt::LeftButton);
    } else {
        typeInto(volume, value);
    }
    return true;
}

namespace {

// Sleeps in this thread, running none of its events, until the condition
// holds (checked with the link lock) or the link wait is up.
bool holdUntil(const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        {
            LinkDataGuard guard;
            if (condition())
                return true;
        }
        if (waited.elapsed() > SharedWindowTest::kLinkWaitMs)
            return false;
        QThread::msleep(1);
    }
}

} // namespace

void tst_ZentorReplug::statusOlderThanTheWriteIsNotTaken_data()
{
    QTest::addColumn<bool>("mainOn"); // the main-on switch (id 5), else the main volume (id 2)
    QTest::addColumn<bool>("queued"); // the write waits in the queue, else it is asked for only
    QTest::newRow("main volume, write asked for") << false << false;
    QTest::newRow("main on, write asked for") << true << false;
    QTest::newRow("main volume, write queued") << false << true;
    QTest::newRow("main on, write queued") << true << true;
}

// The worker has taken the user's edit of the main volume or main-on switch
// and asked for its write; a status read before the unit has that write
// comes in meanwhile, still showing the old value. It is not taken: the
// panel keeps the edit and the unit gets it.
void tst_ZentorReplug::statusOlderThanTheWriteIsNotTaken()
{
    QFETCH(bool, mainOn);
    QFETCH(bool, queued);
    m_sim->setSystemByte(1, SystemByte::MainSource, 0);
    m_sim->setSystemByte(1, SystemByte::MainOn, 1);
    m_sim->setSystemByte(1, SystemByte::MainVolume, 33);
    QVERIFY(connectedWindow());
    m_sim->clearRecords();
    // Slow answers: the stale status is taken in long before the worker
    // could store a newer one behind the queued write.
    if (queued)
        m_sim->setReplyDelay(100);
    const int byte = mainOn ? int(SystemByte::MainOn) : int(SystemByte::MainVolume);
    const int edit = mainOn ? 0 : 20;
    auto imageByte = [byte] {
        LinkDataGuard guard;
        return int(g_systemBlocks[0][byte]);
    };
    QVERIFY(int(systemByteOfUnit(m_sim, byte)) != edit);

    // From here until the stale status is in, this thread runs no events,
    // as when it is busy painting: the write the worker asks for is not built.
    QVERIFY(editMainSetting(mainOn, edit));
    g_statusHold = 0; // the edit's own hold has run out
    QVERIFY(holdUntil([byte] { return g_shadowSystemBlocks[0][byte] == g_systemBlocks[0][byte]; }));
    int queuedFrames = 0;
    {
        LinkDataGuard guard;
        // The poll an earlier scan asked for, built only now, and with it
        // (queued) what the worker asked for since: the write behind the poll.
        m_window->worker()->SendSYSID(3, 1);
        if (queued)
            QCoreApplication::sendPostedEvents(m_window->worker(), QEvent::MetaCall);
        queuedFrames = g_sendQueue.size();
        QVERIFY(queued ? queuedFrames >= 2 : queuedFrames == 1);
    }
    // The unit answers the poll with what it holds: not the edit yet.
    QVERIFY(holdUntil([queuedFrames] { return g_sendQueue.size() < queuedFrames; }));
    {
        // Everything this thread was kept from, the status report last,
        // before the worker stores anything newer.
        LinkDataGuard guard;
        QCOMPARE(g_statusWords[byte], mainOn ? 1 : 33);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(imageByte(), edit);
    }
    m_sim->setReplyDelay(0);
    QTRY_COMPARE_WITH_TIMEOUT(int(systemByteOfUnit(m_sim, byte)), edit, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(imageByte(), edit);
    QCOMPARE(int(systemByteOfUnit(m_sim, byte)), edit);
    if (mainOn)
        QCOMPARE(qobject_cast<myPushButton *>(volumePanelChild("QButton_GainMute"))->isSelected(), false);
    else
        QCOMPARE(qobject_cast<NumSpin *>(volumePanelChild("QSP_Gain"))->value(), edit);
    QCOMPARE(writesReceived(m_sim), QStringList{write(9, 1, 0, mainOn ? 5 : 2, 0, 8)});
}

// Once the window's edits of the main volume and the main-on switch have
// reached the unit, the unit's own later moves of both show again.
void tst_ZentorReplug::unitHeardAgainAfterWindowEdits()
{
    m_sim->setSystemByte(1, SystemByte::MainSource, 0);
    m_sim->setSystemByte(1, SystemByte::MainOn, 1);
    m_sim->setSystemByte(1, SystemByte::MainVolume, 33);
    QVERIFY(connectedWindow());
    QVERIFY(editMainSetting(false, 20));
    QTRY_COMPARE_WITH_TIMEOUT(int(systemByteOfUnit(m_sim, SystemByte::MainVolume)), 20, kLinkWaitMs);
    QVERIFY(editMainSetting(true, 0));
    QTRY_COMPARE_WITH_TIMEOUT(int(systemByteOfUnit(m_sim, SystemByte::MainOn)), 0, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    m_sim->clearRecords();

    auto *volume = qobject_cast<NumSpin *>(volumePanelChild("QSP_Gain"));
    auto *mainOnButton = qobject_cast<myPushButton *>(volumePanelChild("QButton_GainMute"));
    // The unit's own controls: main on again, then another volume.
    m_sim->setSystemByte(1, SystemByte::MainOn, 1);
    QTRY_VERIFY_WITH_TIMEOUT(mainOnButton->isSelected(), kLinkWaitMs);
    m_sim->setSystemByte(1, SystemByte::MainVolume, 47);
    QTRY_COMPARE_WITH_TIMEOUT(volume->value(), 47, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    {
        LinkDataGuard guard;
        QCOMPARE(int(g_systemBlocks[0][SystemByte::MainVolume]), 47);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::MainOn]), 1);
    }
    const QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
}

// --- A solo across a lost link ---------------------------------------------------------

void tst_ZentorReplug::soloAcrossReconnect_data()
{
    QTest::addColumn<bool>("unitChanged"); // the unit's mutes changed while away
    QTest::addColumn<bool>("secondUnit");
    QTest::addColumn<bool>("endedUnplugged"); // Solo clicked off while no link was up
    QTest::newRow("the same unit, still holding the solo") << false << false << false;
    QTest::newRow("the unit holds other mutes") << true << false << false;
    QTest::newRow("two units, still holding the solo") << false << true << false;
    QTest::newRow("two units, Solo clicked off while unplugged") << false << true << true;
}

void tst_ZentorReplug::soloAcrossReconnect()
{
    QFETCH(bool, unitChanged);
    QFETCH(bool, secondUnit);
    QFETCH(bool, endedUnplugged);
    const int units = secondUnit ? 2 : 1;
    auto onBytes = [this, units] {
        QByteArray on;
        for (int unit = 1; unit <= units; ++unit)
            for (int o = 0; o < kUnitOutputs; ++o)
                on += m_sim->outputRecord(unit, 0, o).at(OutputOffset::On);
        return on;
    };
    // Both units read and the veil gone.
    auto secondUnitRead = [this, secondUnit] {
        return !secondUnit || (QTest::qWaitFor([] { return g_cascadePresent; }, kLinkWaitMs)
                               && QTest::qWaitFor([this] { return m_window->loadingVeil()->isHidden(); }, kLinkWaitMs)
                               && waitUntilLinkIdle(m_sim, kLinkWaitMs));
    };
    if (secondUnit)
        m_sim->setSecondUnit('C');
    QVERIFY(connectedWindow());
    QVERIFY(secondUnitRead());
    const int soloed = 1, mutedByUser = 3, changed = 5;
    // The user's own mute before the solo.
    QTest::mouseClick(outputStrip(mutedByUser)->findChild<myPushButton *>("QCH_B_Mute"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(m_sim->outputRecord(1, 0, mutedByUser).at(OutputOffset::On))), 0,
                              kLinkWaitMs);
    const QByteArray onBefore = onBytes();
    auto *solo = outputStrip(soloed)->findChild<myPushButton *>("QBtn_Solo");
    QTest::mouseClick(solo, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(m_sim->outputRecord(units, 0, changed).at(OutputOffset::On))), 0,
                              kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QVERIFY(onBytes() != onBefore);

    QVERIFY(unplug());
    if (endedUnplugged) {
        // Dropped at the read like every edit made with no link up.
        QTest::mouseClick(solo, Qt::LeftButton);
        QVERIFY(!solo->isSelected());
    }
    if (unitChanged) {
        QByteArray record = m_sim->outputRecord(1, 0, changed);
        record[OutputOffset::On] = 1;
        m_sim->setOutputRecord(1, 0, changed, record);
    }
    const QByteArray unitBefore = unitMemory(m_sim);
    QVERIFY(plugBackIn());
    QVERIFY(secondUnitRead());

    // The reconnect itself writes nothing.
    QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
    QCOMPARE(unitMemory(m_sim), unitBefore);
    QString why;
    QVERIFY2(imageHoldsUnit(m_sim, &why), qPrintable(why));
    QCOMPARE(solo->isSelected(), !unitChanged);
    QCOMPARE(g_outputSolo[soloed], unitChanged ? 0 : 1);
    if (unitChanged) {
        QVERIFY(outputStrip(changed)->findChild<myPushButton *>("QCH_B_Mute")->isSelected() == false);
        return;
    }
    // One click ends it as before: every output back as the user had it.
    QTest::mouseClick(solo, Qt::LeftButton);
    QVERIFY(!solo->isSelected());
    QTRY_COMPARE_WITH_TIMEOUT(onBytes(), onBefore, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(onBytes(), onBefore);
    QVERIFY(outputStrip(mutedByUser)->findChild<myPushButton *>("QCH_B_Mute")->isSelected());
}

// Unit 2 leaves the chain and comes back on a link that stays up, three
// times on one link: a unit-2 output's solo, CH3's, and CH3's again ended
// while unit 2 is away.
void tst_ZentorReplug::soloThroughSecondUnitsLeaving()
{
    m_sim->setSecondUnit('C');
    QVERIFY(connectedWindow());
    QVERIFY(secondUnitRead());
    // The user's own mutes, one on each unit.
    for (int o : {5, 17})
        QTest::mouseClick(outputStrip(o)->findChild<myPushButton *>("QCH_B_Mute"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(m_sim->outputRecord(2, 0, 5).at(OutputOffset::On))), 0, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    const QByteArray onBefore = onBytes(2);
    const struct {
        int soloed;
        bool endedWhileAway; // Solo clicked off while unit 2 was away
    } cases[] = {{14, false}, {2, false}, {2, true}};
    for (const auto &c : cases) {
        const QByteArray row = QByteArray::number(c.soloed) + (c.endedWhileAway ? " ended while away" : "");
        myPushButton *solo = soloButton(c.soloed);
        if (!solo->isSelected()) {
            QTest::mouseClick(solo, Qt::LeftButton);
            const int mutedByTheSolo = c.soloed < kUnitOutputs ? 12 : 0; // unit 2's first output, or unit 1's
            QTRY_COMPARE_WITH_TIMEOUT(int(quint8(onBytes(2).at(mutedByTheSolo))), 0, kLinkWaitMs);
            QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
        }
        const QByteArray onDuringSolo = onBytes(2);

        m_sim->setSecondUnit(0);
        QTRY_VERIFY_WITH_TIMEOUT(!g_cascadePresent, kLinkWaitMs);
        QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
        if (c.endedWhileAway) {
            QTest::mouseClick(solo, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(onBytes(1), onBefore.left(kUnitOutputs), kLinkWaitMs);
            QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
        }
        m_sim->clearRecords();
        m_sim->setSecondUnit('C');
        QVERIFY2(secondUnitRead(), row.constData());

        if (c.endedWhileAway) {
            // The solo's end reaches unit 2 too: it gets back what it had.
            QTRY_COMPARE_WITH_TIMEOUT(onBytes(2), onBefore, kLinkWaitMs);
            QVERIFY2(!solo->isSelected(), row.constData());
            QCOMPARE(g_outputSolo[c.soloed], 0);
            continue;
        }
        // Unit 2's return writes nothing, and the solo is lit again.
        const QStringList writes = writesReceived(m_sim);
        QVERIFY2(writes.isEmpty(), qPrintable(row + ": " + writes.join(QStringLiteral(", "))));
        QCOMPARE(onBytes(2), onDuringSolo);
        QVERIFY2(solo->isSelected(), row.constData());
        QCOMPARE(g_outputSolo[c.soloed], 1);
        if (c.soloed < kUnitOutputs)
            continue; // the next case takes it on from here
        // One click ends it on both units, the user's own mutes kept.
        QTest::mouseClick(solo, Qt::LeftButton);
        QVERIFY(!solo->isSelected());
        QTRY_COMPARE_WITH_TIMEOUT(onBytes(2), onBefore, kLinkWaitMs);
        QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
        for (int o : {5, 17})
            QVERIFY(outputStrip(o)->findChild<myPushButton *>("QCH_B_Mute")->isSelected());
    }
}

// CH15 of unit 2 soloed; unit 2 leaves the chain, and before the poll that
// tells so is answered the user takes the solo over with CH3: the takeover
// mutes CH15 in the window, but unit 2 never gets that write. It comes back
// holding CH15's solo as it was last given it, and the solo stays; one click
// ends it on both units, every output as the user had it.
void tst_ZentorReplug::soloTakenOverAsUnit2Leaves()
{
    m_sim->setSecondUnit('C');
    QVERIFY(connectedWindow());
    QVERIFY(secondUnitRead());
    for (int o : {5, 17})
        QTest::mouseClick(outputStrip(o)->findChild<myPushButton *>("QCH_B_Mute"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(onBytes(2).at(17))), 0, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    const QByteArray onBefore = onBytes(2);
    QTest::mouseClick(soloButton(14), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(onBytes(2).at(21))), 0, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    const QByteArray unit2DuringSolo = onBytes(2).mid(kUnitOutputs);
    QCOMPARE(int(quint8(unit2DuringSolo.at(14 - kUnitOutputs))), 1);
    {
        // The worker stores nothing while this thread holds the link: the
        // poll it sends next tells of the leaving only after the click.
        LinkDataGuard guard;
        m_sim->setSecondUnit(0);
        m_window->worker()->SendSYSID(3, 1);
        QTest::mouseClick(soloButton(2), Qt::LeftButton);
        QVERIFY(g_cascadePresent);
        QCOMPARE(int(g_workImage.outputs[14].on), 0);
        QCOMPARE(int(g_shadowImage.outputs[14].on), 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!g_cascadePresent, kLinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(onBytes(1).at(2))), 1, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(onBytes(2).mid(kUnitOutputs), unit2DuringSolo);

    m_sim->clearRecords();
    m_sim->setSecondUnit('C');
    QVERIFY(secondUnitRead());
    const QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
    QCOMPARE(onBytes(2).mid(kUnitOutputs), unit2DuringSolo);
    QVERIFY(soloButton(2)->isSelected());
    QCOMPARE(g_outputSolo[2], 1);

    QTest::mouseClick(soloButton(2), Qt::LeftButton);
    QVERIFY(!soloButton(2)->isSelected());
    QTRY_COMPARE_WITH_TIMEOUT(onBytes(2), onBefore, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(onBytes(2), onBefore);
    for (int o : {5, 17})
        QVERIFY(outputStrip(o)->findChild<myPushButton *>("QCH_B_Mute")->isSelected());
}

// One link used a second time: the second unplugging holds the solo the link
// then had, not the first one, and a solo another output took over while
// no link was up is not kept.
void tst_ZentorReplug::soloSecondTimeOnOneLink()
{
    QVERIFY(connectedWindow());
    QTest::mouseClick(outputStrip(3)->findChild<myPushButton *>("QCH_B_Mute"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(onBytes(1).at(3))), 0, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    const QByteArray onBefore = onBytes(1);
    QTest::mouseClick(soloButton(1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(onBytes(1).at(0))), 0, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QVERIFY(unplug());
    QVERIFY(plugBackIn());
    QVERIFY(soloButton(1)->isSelected());

    // On the link again: CH5 takes the solo over.
    QTest::mouseClick(soloButton(4), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(onBytes(1).at(4))), 1, kLinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(quint8(onBytes(1).at(1))), 0, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    const QByteArray onDuringSolo = onBytes(1);
    QVERIFY(unplug());
    // CH7 takes it over while no link is up.
    QTest::mouseClick(soloButton(6), Qt::LeftButton);
    QVERIFY(soloButton(6)->isSelected());
    QVERIFY(plugBackIn());

    QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
    QCOMPARE(onBytes(1), onDuringSolo);
    for (int o = 0; o < kOutputCount; ++o)
        QVERIFY2(g_outputSolo[o] == (o == 4 ? 1 : 0), qPrintable(QStringLiteral("solo flag of output %1").arg(o)));
    QVERIFY(!soloButton(6)->isSelected());
    QVERIFY(!soloButton(1)->isSelected());
    QVERIFY(soloButton(4)->isSelected());
    QTest::mouseClick(soloButton(4), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(onBytes(1), onBefore, kLinkWaitMs);
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    QCOMPARE(onBytes(1), onBefore);
}

// --- Edits while no unit is attached ---------------------------------------------------

namespace {

// An edit as the user makes it; the box it leaves typed into, if any.
using Edit = std::function<NumSpin *(Zentor *)>;

NumSpin *typeAndPress(NumSpin *spin, const QString &text, bool press = true)
{
    if (!spin)
        return nullptr;
    typeKeys(spin, text);
    if (press)
        QTest::keyClick(spin->findChild<QLineEdit *>(), Qt::Key_Return);
    return spin;
}

} // namespace

Q_DECLARE_METATYPE(Edit)

void tst_ZentorReplug::editsWhileUnpluggedAreDropped_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Edit>("edit");
    auto outputSpin = [this](int output, const char *name) {
        CH_OutRoute *strip = outputStrip(output);
        return strip ? strip->findChild<NumSpin *>(QLatin1String(name)) : nullptr;
    };
    auto outputButton = [this](int output, const char *name) {
        CH_OutRoute *strip = outputStrip(output);
        auto *button = strip ? strip->findChild<myPushButton *>(QLatin1String(name)) : nullptr;
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return static_cast<NumSpin *>(nullptr);
    };
    const QString eq = QStringLiteral("QBtn_eq_gui");
    QTest::newRow("output gain typed") << eq << Edit([=](Zentor *) {
        return typeAndPress(outputSpin(1, "QSpin_CH_Gain"), QStringLiteral("4.5"));
    });
    QTest::newRow("output gain typed, not yet taken") << eq << Edit([=](Zentor *) {
        return typeAndPress(outputSpin(1, "QSpin_CH_Gain"), QStringLiteral("4.5"), false);
    });
    QTest::newRow("output delay typed") << eq << Edit([=](Zentor *) {
        return typeAndPress(outputSpin(1, "QSpin_CH_Delay"), QStringLiteral("3"));
    });
    QTest::newRow("band gain typed") << eq << Edit([](Zentor *) {
        OutEQControls *strip = nullptr;
        for (OutEQControls *s : g_outputEqPage->findChildren<OutEQControls *>())
            if (!strip || s->x() < strip->x())
                strip = s;
        return typeAndPress(strip->findChild<NumSpin *>("QSpin_EQDB"), QStringLiteral("-3.5"));
    });
    QTest::newRow("crossover frequency typed") << eq << Edit([](Zentor *) {
        return typeAndPress(g_outputEqPage->highPassPanel()->findChild<NumSpin *>("QSP_Hi_Freq"),
                            QStringLiteral("500"));
    });
    QTest::newRow("main volume typed") << eq << Edit([this](Zentor *) {
        return typeAndPress(qobject_cast<NumSpin *>(volumePanelChild("QSP_Gain")), QStringLiteral("-12"));
    });
    QTest::newRow("mute clicked") << eq << Edit([=](Zentor *) { return outputButton(1, "QCH_B_Mute"); });
    QTest::newRow("phase clicked") << eq << Edit([=](Zentor *) { return outputButton(1, "QCH_B_Pharse"); });
    QTest::newRow("solo clicked") << eq << Edit([=](Zentor *) { return outputButton(1, "QBtn_Solo"); });
    QTest::newRow("mixer level typed") << QStringLiteral("QBtn_mixer_gui") << Edit([](Zentor *w) {
        return typeAndPress(w->findChild<MixerForm *>()->spinBoxes().value(1), QStringLiteral("-6"));
    });
    QTest::newRow("input delay typed") << QStringLiteral("QBtn_inputeq") << Edit([](Zentor *w) {
        for (CH_InRoute *strip : w->findChildren<CH_InRoute *>())
            if (strip->channel() == 1)
                return typeAndPress(strip->findChild<NumSpin *>("QSpin_CH_Delay"), QStringLiteral("2"));
        return static_cast<NumSpin *>(nullptr);
    });
}

void tst_ZentorReplug::editsWhileUnpluggedAreDropped()
{
    QFETCH(QString, page);
    QFETCH(Edit, edit);
    QVERIFY(connectedWindow());
    showPage(page.toLatin1().constData());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));
    const QByteArray unitBefore = unitMemory(m_sim);

    QVERIFY(unplug());
    QByteArray imageBefore;
    {
        LinkDataGuard guard;
        imageBefore = bytesOf(g_workImage.bytes(), kImageSize) + bytesOf(g_systemBlocks[0].bytes, 16);
    }
    NumSpin *typedInto = edit(m_window);
    {
        LinkDataGuard guard;
        // The row edits something (a text left typed changes nothing yet).
        QVERIFY(typedInto && typedInto->hasTypedText()
                || imageBefore != bytesOf(g_workImage.bytes(), kImageSize) + bytesOf(g_systemBlocks[0].bytes, 16));
    }
    QVERIFY(plugBackIn());
    // What the box shows is taken as the user leaves it.
    if (typedInto)
        typedInto->clearFocus();
    QVERIFY(waitUntilLinkIdle(m_sim, kLinkWaitMs));

    const QStringList writes = writesReceived(m_sim);
    QVERIFY2(writes.isEmpty(), qPrintable(writes.join(QStringLiteral(", "))));
    QCOMPARE(unitMemory(m_sim), unitBefore);
    QString why;
    QVERIFY2(imageHoldsUnit(m_sim, &why), qPrintable(why));
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(g_outputSolo[o], 0);
    if (typedInto) {
        // The box shows its value again, not the text typed while unplugged.
        QVERIFY(!typedInto->hasTypedText());
        const int value = typedInto->value();
        const bool special = value == typedInto->minimum() && !typedInto->specialValueText().isEmpty();
        QCOMPARE(typedInto->text(), special ? typedInto->specialValueText() : typedInto->textFromValue(value));
    }
}

HARLO_APP_TEST_MAIN(tst_ZentorReplug)

#include "tst_ZentorReplug.moc"
