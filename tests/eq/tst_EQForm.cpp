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
#include "device/ParameterImage.h"
#include "dialogs/LoadDisplayDlg.h"
#include "eq/CCFStatic.h"
#include "eq/EQFilter.h"
#include "eq/EQForm.h"
#include "widgets/NumSpin.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/MsgBoxRecorder.h"

#include <QLabel>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr int kLinkWaitMs = 15000;

EqBandEntry bandIn(const QByteArray &record, int band)
{
    EqBandEntry e;
    std::memcpy(&e, record.constData() + band * 8, sizeof e);
    return e;
}

} // namespace

class tst_EQForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readAllRedrawsTheCurve();
    void bandDragReachesTheDevice();

private:
    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

void tst_EQForm::initTestCase()
{
    // The page's spins check what they load; no test waits on that box.
    NumSpin::dataErrorPrompt = [](const QString &, const QString &) { return NumSpin::IgnoreDataError; };
    QVERIFY(m_settings.isValid());
    g_uiScale = 1.0f;
    applyTheme(0);
    {
        LinkDataGuard guard;
        initParameterImage();
    }
    auto amp = std::make_unique<SimulatedAmplifier>();
    m_sim = amp.get();
    // The device holds a boosted band 3 on output 0 and bridges outputs 4 and 5.
    QByteArray record(reinterpret_cast<const char *>(g_workImage.outputBytes(0)), kOutputRecordSize);
    auto *out = reinterpret_cast<OutputChannelRecord *>(record.data());
    out->bands[3].gain = 690;
    out->crossover = {20, 0, 3, 20000, 0, 3};
    m_sim->setOutputRecord(1, 0, 0, record);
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
    QVERIFY(points[nearestFrequencyStep(250)].y() < curve->mainFilter()->zeroLineY() - 20);
}

void tst_EQForm::bandDragReachesTheDevice()
{
    auto *curve = g_outputEqPage->findChild<CCFStatic *>("QOutputEQ_Map");
    QVERIFY(curve && curve->isVisible());
    g_outputEqPage->setCurrentChannel(4);
    QCOMPARE(curve->channel(), 4);
    const QRectF square = curve->mainFilter()->itemSquare(6);
    const QPoint from((int(square.left()) + int(square.right())) / 2, (int(square.top()) + int(square.bottom())) / 2);
    const QPoint to = from + QPoint(120, -60);
    QWindow *window = m_window->windowHandle();
    QTest::mouseMove(window, curve->mapTo(m_window, from));
    QCOMPARE(curve->hoveredItem(), 6);
    QTest::mousePress(window, Qt::LeftButton, {}, curve->mapTo(m_window, from));
    QTest::mouseMove(window, curve->mapTo(m_window, to));
    QTest::mouseRelease(window, Qt::LeftButton, {}, curve->mapTo(m_window, to));

    EqBandEntry edited;
    {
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

int main(int argc, char **argv)
{
    HarloApplication app(argc, argv);
    releaseLinkDataLockWhileIdle();
    tst_EQForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EQForm.moc"
