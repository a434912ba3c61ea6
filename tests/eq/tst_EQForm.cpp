// Page 0's response curve end to end: the real main window and link worker
// against the simulated amplifier.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/PageState.h"
#include "device/ParameterImage.h"
#include "dialogs/LoadDisplayDlg.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "eq/HLP_Dlg.h"
#include "eq/OutEQControls.h"
#include "widgets/myPushButton.h"
#include "widgets/NumSpin.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/WidgetTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Upper bound for steps that go through a connect or a full read of the device. The QTRY macros
// return as soon as their condition holds, so a generous limit costs time only on failure; single
// edits use 5000 ms instead.
constexpr int kLinkWaitMs = 15000;

// Copies one band entry out of a raw output record. Entries start at byte 0 and are 8 bytes apart,
// so band 6 is read from offset 48. The record must reach past that entry, since nothing here
// checks its length.
EqBandEntry bandIn(const QByteArray &record, int band)
{
    EqBandEntry e;
    std::memcpy(&e, record.constData() + band * 8, sizeof e);
    return e;
}

// Copies the bytes into a real struct, so later field access doesn't depend on the alignment or
// lifetime of the byte array.
OutputChannelRecord recordOf(const QByteArray &bytes)
{
    OutputChannelRecord r;
    std::memcpy(&r, bytes.constData(), sizeof r);
    return r;
}

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

} // namespace

// The slots run in declaration order and share one window and one simulated device, so state
// carries over: the GEQ test needs the boost set in initTestCase, and the refresh test starts with
// output 0 still in the mode the GEQ test left. Gains are stored as 600 + 10 × dB, so 690 is +9 dB
// and 560 is -4 dB.
class tst_EQForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readAllRedrawsTheCurve();
    void bandDragReachesTheDevice();
    void stripAndCrossoverEditsReachTheDeviceAndUndoPutsThemBack();
    void geqSwitchReachesTheDevice();
    void readAllRefreshesThePage();
    void readAllBridgingTheCurrentOutput();

private:
    // The name must match an object name on the page, because findChild returns null otherwise.
    myPushButton *button(const char *name) const
    {
        return g_outputEqPage->findChild<myPushButton *>(QLatin1String(name));
    }
    NumSpin *bandSpin(int position, const char *name) const
    {
        return g_outputEqPage->bandStrip(position)->findChild<NumSpin *>(QLatin1String(name));
    }

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    // Not owned: the transport takes the simulator over in initTestCase, and this pointer is kept
    // only to inspect and change the device's state.
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

void tst_EQForm::initTestCase()
{
    // The page's spins check what they load; no test waits on that box.
    QVERIFY(m_settings.isValid());
    startWidgetTests();
    {
        // The image must be filled before output 0's bytes are taken from it below as the template
        // for the device's record.
        LinkDataGuard guard;
        initParameterImage();
    }
    auto amp = std::make_unique<SimulatedAmplifier>();
    // Taken before the move below, which leaves amp empty.
    m_sim = amp.get();
    // The device holds a boosted band 3 on output 0 and bridges outputs 4 and 5.
    QByteArray record(reinterpret_cast<const char *>(g_workImage.outputBytes(0)), kOutputRecordSize);
    auto *out = reinterpret_cast<OutputChannelRecord *>(record.data());
    out->bands[3].gain = 690;
    out->crossover = {20, 0, 3, 20000, 0, 3};
    m_sim->setOutputRecord(1, 0, 0, record);
    // Bit n bridges outputs 2n and 2n+1: 0x04 is bit 2, hence outputs 4 and 5.
    m_sim->setSystemByte(1, SystemByte::BridgeBits, 0x04);
    HidTransport::install(std::move(amp));

    m_window = new Zentor;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->SLOT_AutoConnectUSB();
    auto *name = m_window->findChild<QLabel *>("QLabel_CurEffName");
    QVERIFY(name);
    QTRY_VERIFY_WITH_TIMEOUT(!name->text().isEmpty(), kLinkWaitMs);
    // The loading veil lies over the page until it has faded out.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->loadingVeil()->isVisible(), kLinkWaitMs);
}

void tst_EQForm::cleanupTestCase()
{
    // The window goes first, while the transport its link worker talks to is still installed.
    // Removing the transport then ends the use of m_sim.
    delete m_window;
    m_window = nullptr;
    HidTransport::install(nullptr);
}

void tst_EQForm::readAllRedrawsTheCurve()
{
    auto *curve = g_outputEqPage->findChild<CCFStatic *>("QOutputEQ_Map");
    QVERIFY(curve);
    QTRY_COMPARE(curve->mainFilter()->band(3).gain, 690);
    // The bump is drawn: the curve leaves the 0 dB line near 250 Hz.
    const QVector<QPointF> &points = curve->mainFilter()->curvePoints();
    QCOMPARE(points.size(), EQFilter::kPoints);
    // Screen y grows downwards, so a boost gives a smaller y; the curve must be more than 20 units
    // above the zero line.
    QVERIFY(points[nearestFrequencyStep(250)].y() < curve->mainFilter()->zeroLineY() - 20);
}

void tst_EQForm::bandDragReachesTheDevice()
{
    auto *curve = g_outputEqPage->findChild<CCFStatic *>("QOutputEQ_Map");
    QVERIFY(curve && curve->isVisible());
    {
        LinkDataGuard guard;
        g_outputEqPage->setCurrentChannel(4);
    }
    QCOMPARE(curve->channel(), 4);
    const QRectF square = curve->mainFilter()->itemSquare(6);
    const QPoint from((int(square.left()) + int(square.right())) / 2, (int(square.top()) + int(square.bottom())) / 2);
    // Right raises the frequency and up raises the gain, which is what the two checks after the
    // drag rely on.
    const QPoint to = from + QPoint(120, -60);
    QWindow *window = m_window->windowHandle();
    // The events go to the top-level window in its own coordinates, so Qt picks the receiving
    // widget as it would for a real mouse. The move comes first to make item 6 the hovered one
    // before the press.
    QTest::mouseMove(window, curve->mapTo(m_window, from));
    QCOMPARE(curve->hoveredItem(), 6);
    QTest::mousePress(window, Qt::LeftButton, {}, curve->mapTo(m_window, from));
    QTest::mouseMove(window, curve->mapTo(m_window, to));
    QTest::mouseRelease(window, Qt::LeftButton, {}, curve->mapTo(m_window, to));

    EqBandEntry edited;
    {
        // Copied under the lock because the link worker shares the work image; the slow waits
        // below then run without holding it.
        LinkDataGuard guard;
        edited = g_workImage.outputs[4].bands[6];
    }
    QVERIFY(edited.gain > 600);
    QVERIFY(edited.frequency > 2000);
    // The worker sends the entry of output 4 and of its bridged partner.
    for (int output : {4, 5}) {
        QTRY_COMPARE_WITH_TIMEOUT(bandIn(m_sim->outputRecord(1, 0, output), 6).gain, edited.gain, 5000);
        QCOMPARE(bandIn(m_sim->outputRecord(1, 0, output), 6).frequency, edited.frequency);
    }
}

void tst_EQForm::stripAndCrossoverEditsReachTheDeviceAndUndoPutsThemBack()
{
    {
        LinkDataGuard guard;
        g_outputEqPage->setCurrentChannel(1);
    }
    const OutputChannelRecord before = recordOf(m_sim->outputRecord(1, 0, 1));
    QCOMPARE(int(before.bands[2].gain), 600);

    typeInto(bandSpin(2, "QSpin_EQDB"), QStringLiteral("4"));
    QTRY_COMPARE_WITH_TIMEOUT(int(recordOf(m_sim->outputRecord(1, 0, 1)).bands[2].gain), 640, 5000);
    // An offset from the present value guarantees a real change, so the wait can't succeed on the
    // old frequency.
    const int highPass = before.crossover.highPassFrequency + 37;
    typeInto(g_outputEqPage->highPassPanel()->findChild<NumSpin *>("QSP_Hi_Freq"), QString::number(highPass));
    QTRY_COMPARE_WITH_TIMEOUT(int(recordOf(m_sim->outputRecord(1, 0, 1)).crossover.highPassFrequency), highPass,
                              5000);

    // Undo takes back the crossover edit, then the band edit, on the device too.
    click(button("QBtn_undo"));
    QTRY_COMPARE_WITH_TIMEOUT(int(recordOf(m_sim->outputRecord(1, 0, 1)).crossover.highPassFrequency),
                              int(before.crossover.highPassFrequency), 5000);
    // One undo takes back one edit: the band must still be at +4 dB here.
    QCOMPARE(int(recordOf(m_sim->outputRecord(1, 0, 1)).bands[2].gain), 640);
    click(button("QBtn_undo"));
    QTRY_COMPARE_WITH_TIMEOUT(int(recordOf(m_sim->outputRecord(1, 0, 1)).bands[2].gain), 600, 5000);
    QCOMPARE(bandSpin(2, "QSpin_EQDB")->value(), 600);
    // Two edits, two undos: nothing may be left, not even the drag made earlier on output 4.
    QVERIFY(!button("QBtn_undo")->isEnabled());
}

void tst_EQForm::geqSwitchReachesTheDevice()
{
    {
        LinkDataGuard guard;
        g_outputEqPage->setCurrentChannel(0);
    }
    QCOMPARE(int(recordOf(m_sim->outputRecord(1, 0, 0)).bands[3].gain), 690);
    // Set before the click, so the answer is ready if a message box comes up while the click is
    // handled.
    m_box.answer(true);
    click(button("QBtn_GEQPEQ"));
    QVERIFY(button("QBtn_GEQPEQ")->isSelected());
    QTRY_COMPARE_WITH_TIMEOUT(int(recordOf(m_sim->outputRecord(1, 0, 0)).eqMode), 1, 5000);
    // Switching mode also resets the band: the +9 dB boost returns to 600 and the frequency to its
    // default.
    QTRY_COMPARE_WITH_TIMEOUT(int(recordOf(m_sim->outputRecord(1, 0, 0)).bands[3].gain), 600, 5000);
    QCOMPARE(int(recordOf(m_sim->outputRecord(1, 0, 0)).bands[3].frequency),
             int(g_defaultImage.outputs[0].bands[3].frequency));
}

// The device changes behind the program; reconnecting reads it all again.
void tst_EQForm::readAllRefreshesThePage()
{
    {
        LinkDataGuard guard;
        g_outputEqPage->setCurrentChannel(0);
    }
    typeInto(bandSpin(7, "QSpin_EQDB"), QStringLiteral("2"));
    QVERIFY(button("QBtn_undo")->isEnabled());
    // Waiting for 620 lets the edit land before the record is copied, so no pending write is left
    // to disturb the changes that follow.
    QTRY_COMPARE_WITH_TIMEOUT(int(recordOf(m_sim->outputRecord(1, 0, 0)).bands[7].gain), 620, 5000);

    QByteArray record = m_sim->outputRecord(1, 0, 0);
    auto *out = reinterpret_cast<OutputChannelRecord *>(record.data());
    out->eqMode = 0;
    // 555 is -4.5 dB, different from both the flat 600 and the typed 620, so the page can only
    // have got it from the device.
    out->bands[7].gain = 555;
    out->crossover.highPassFrequency = 95;

    auto *link = m_window->findChild<myPushButton *>("QBtn_LinkUSB");
    click(link);
    // The first click disconnects. The record is replaced only once the worker is gone, so it
    // can't write over the new values; the second click then connects and reads.
    QTRY_VERIFY_WITH_TIMEOUT(!link->isSelected() && !m_window->worker(), kLinkWaitMs);
    m_sim->setOutputRecord(1, 0, 0, record);
    click(link);
    QTRY_VERIFY_WITH_TIMEOUT(link->isSelected(), kLinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(bandSpin(7, "QSpin_EQDB")->value(), 555, kLinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->loadingVeil()->isVisible(), kLinkWaitMs);
    auto *curve = g_outputEqPage->curve();
    QCOMPARE(curve->mainFilter()->band(7).gain, 555);
    QCOMPARE(g_outputEqPage->highPassPanel()->findChild<NumSpin *>("QSP_Hi_Freq")->value(), 95);
    QVERIFY(!button("QBtn_GEQPEQ")->isSelected());
    // The read replaced the values the history referred to, so the earlier edit of band 7 must no
    // longer be undoable.
    QVERIFY(!button("QBtn_undo")->isEnabled());
    QVERIFY(!button("QBtn_redo")->isEnabled());
}

// Output 7 is current when a read brings pair 6/7 bridged: the page moves
// to output 6 with its band strips, so a band edit reaches both outputs on
// the device and the pair stays equal.
void tst_EQForm::readAllBridgingTheCurrentOutput()
{
    {
        LinkDataGuard guard;
        g_outputEqPage->setCurrentChannel(7);
    }
    QCOMPARE(g_currentOutputChannel, 7);
    auto *link = m_window->findChild<myPushButton *>("QBtn_LinkUSB");
    click(link);
    QTRY_VERIFY_WITH_TIMEOUT(!link->isSelected() && !m_window->worker(), kLinkWaitMs);
    m_sim->setSystemByte(1, SystemByte::BridgeBits, 0x0C); // 4/5 and 6/7
    // Both halves start out equal, which the comparison of whole records at the end depends on.
    m_sim->setOutputRecord(1, 0, 7, m_sim->outputRecord(1, 0, 6));
    click(link);
    QTRY_VERIFY_WITH_TIMEOUT(link->isSelected(), kLinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(g_currentOutputChannel, 6, kLinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->loadingVeil()->isVisible(), kLinkWaitMs);
    QCOMPARE(g_outputEqPage->curve()->channel(), 6);
    for (int i = 0; i < kOutputEqBands; ++i)
        QCOMPARE(g_outputEqPage->bandStrip(i)->channel(), 6);

    const int before = bandIn(m_sim->outputRecord(1, 0, 6), 4).gain;
    int p = 0;
    // Strips are addressed by position, which need not equal the band number, so this looks for
    // the one showing band 4. The bound keeps p a valid position.
    while (p < kOutputEqBands - 1 && g_outputEqPage->bandStrip(p)->band() != 4)
        ++p;
    typeInto(bandSpin(p, "QSpin_EQDB"), QStringLiteral("-4"));
    // Had the gain been 560 already, the waits below would pass without any edit arriving.
    QVERIFY(before != 560);
    for (int output : {6, 7})
        QTRY_COMPARE_WITH_TIMEOUT(int(bandIn(m_sim->outputRecord(1, 0, output), 4).gain), 560, 5000);
    QCOMPARE(m_sim->outputRecord(1, 0, 7), m_sim->outputRecord(1, 0, 6));
}

HARLO_APP_TEST_MAIN(tst_EQForm)

#include "tst_EQForm.moc"
