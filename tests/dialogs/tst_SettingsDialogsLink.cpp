// The settings dialogs and the lock on the real main window against the
// simulated amplifier, through the real link worker: what reaches the
// device's memory, and what a read-all shows.
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/HID_UsbTool.h"
#include "device/HidTransport.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "device/ServicePassword.h"
#include "device/SettingsStore.h"
#include "dialogs/AdvDlg.h"
#include "dialogs/EncryPwd_Dlg.h"
#include "dialogs/LoadDisplayDlg.h"
#include "dialogs/OptionsMenuBtn.h"
#include "sim/SimulatedAmplifier.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "widgets/ComBoxBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/myPushButton.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// An upper limit in milliseconds; the waits end as soon as their condition holds.
constexpr int kLinkWaitMs = 20000;

QByteArray randomPassword()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out;
    // Six characters, the length of the lock code in the record. The array size counts the closing
    // zero byte, hence the - 1: 62 characters, indexes 0 to 61.
    for (int i = 0; i < 6; ++i)
        out.append(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    return out;
}

// Builds a locked output record from the default one. The marker goes into the record in any case,
// the password just into the one flagged as first.
QByteArray lockedRecord(const QByteArray &password, bool first)
{
    // A copy, so the global default record stays as it is.
    QByteArray rec(reinterpret_cast<const char *>(g_defaultOutputRecord), kOutputRecordSize);
    writeDefaultCrossoverForType(reinterpret_cast<quint8 *>(rec.data()), 0);   // a plausible crossover
    rec[OutputOffset::LockMarker] = char(kLockMarkerLocked);
    // Replaces six bytes in place. A password of another length would shift what follows and
    // change the size of the record.
    if (first)
        rec.replace(OutputOffset::LockCode, 6, password);
    return rec;
}

} // namespace

// Each case gets a fresh simulator from init, prepares its memory, and then calls connectWindow,
// which reads the device. cleanup closes the window and unplugs the simulator again.
class tst_SettingsDialogsLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lockedDeviceShowsTheOverlay_data();
    void lockedDeviceShowsTheOverlay();
    void editsReachTheDevice();
    void readAllRefreshesTheStripAndAdvanced();
    void factoryResetRestartsTheDevice();

private:
    bool connectWindow();
    // Runs the lock button; the modal dialog gets the text typed and OK.
    void runLockDialog(const QByteArray &typed);
    QByteArray simOutput(int channel) const
    {
        // The link worker uses the simulator while the test runs, so the record is copied out
        // under the lock and compared after it is released.
        LinkDataGuard guard;
        return m_sim->outputRecord(1, 0, channel);
    }

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

void tst_SettingsDialogsLink::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
}

void tst_SettingsDialogsLink::init()
{
    // Emptied per case, so that last() can't return a message from an earlier one.
    m_box.calls.clear();
    m_sim = plugInFreshSimulator();
}

void tst_SettingsDialogsLink::cleanup()
{
    m_sim = nullptr;
    QVERIFY(closeWindowAndUnplug(m_window));
}

bool tst_SettingsDialogsLink::connectWindow()
{
    m_window = new Zentor;
    m_window->show();
    m_window->SLOT_AutoConnectUSB();
    auto *name = m_window->findChild<QLabel *>("QLabel_CurEffName");
    // Waits first for the effect name to arrive, then for the loading veil to go. Each wait has
    // its own limit, so a failure can take up to twice 20 s; the result is false if either runs
    // out.
    return QTest::qWaitFor([name] { return !name->text().isEmpty(); }, kLinkWaitMs)
           && QTest::qWaitFor([this] { return m_window->loadingVeil()->isHidden(); }, kLinkWaitMs);
}

void tst_SettingsDialogsLink::runLockDialog(const QByteArray &typed)
{
    // Queued before the click below, because that click opens a modal dialog and does not return
    // until it is closed.
    QTimer::singleShot(0, this, [typed] {
        auto *dialog = qobject_cast<EncryPwd_Dlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *edit = dialog->findChild<QLineEdit *>("QEdit_Encry");
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        QTest::mouseClick(dialog->findChild<QPushButton *>("QB_next"), Qt::LeftButton);
        // A wrong password leaves the dialog open, and the click that opened it would then never
        // return. Rejecting it lets the case go on.
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(m_window->findChild<myPushButton *>("QBtn_Encry"), Qt::LeftButton);
}

void tst_SettingsDialogsLink::lockedDeviceShowsTheOverlay_data()
{
    QTest::addColumn<QString>("unlockWith");
    QTest::newRow("stored password") << "stored";
    QTest::newRow("service password") << "service";
}

void tst_SettingsDialogsLink::lockedDeviceShowsTheOverlay()
{
    QFETCH(QString, unlockWith);
    const QByteArray stored = randomPassword();
    // Drawn again until it differs from the stored password, so the service row can't pass by
    // matching the stored one.
    QByteArray service;
    do
        service = randomPassword();
    while (service == stored);
    // The settings hold the SHA-256 digest as hex text, not the password itself.
    SettingsStore(g_keySetting).settings().setValue(
        g_keyServicePasswordDigest, QString::fromLatin1(QCryptographicHash::hash(service, QCryptographicHash::Sha256).toHex()));
    // Written before the window connects, since the lock state is taken from what it reads then.
    for (int c = 0; c < kUnitOutputs; ++c)
        m_sim->setOutputRecord(1, 0, c, lockedRecord(stored, c == 0));
    QVERIFY(connectWindow());

    auto *overlay = m_window->findChild<QLabel *>("LabelEncryDlg");
    QTRY_VERIFY(overlay->isVisible());
    QCOMPARE(int(g_deviceLocked), 1);
    // Compared by length, because the buffer is taken as six bytes and not as text with a closing
    // zero.
    QCOMPARE(QByteArray(g_lockPassword, 6), stored);
    QVERIFY(m_window->findChild<myPushButton *>("QBtn_Encry")->isSelected());

    // A wrong password first: the error, still locked.
    runLockDialog(stored.left(5) + (stored.at(5) == 'x' ? "y" : "x"));
    QCOMPARE(m_box.last().text, QStringLiteral("密码错误"));
    QVERIFY(overlay->isVisible());

    runLockDialog(unlockWith == QLatin1String("stored") ? stored : service);
    QTRY_VERIFY(overlay->isHidden());
    QCOMPARE(int(g_deviceLocked), 0);
    // The unlock reaches the device through the worker, some time after the dialog has closed.
    // Output 11 is waited for; the loop below does not wait again, so the others must be done by
    // then.
    QTRY_VERIFY_WITH_TIMEOUT(quint8(simOutput(11).at(OutputOffset::LockMarker)) == kLockMarkerUnlocked, kLinkWaitMs);
    for (int c = 0; c < kUnitOutputs; ++c)
        QCOMPARE(quint8(simOutput(c).at(OutputOffset::LockMarker)), kLockMarkerUnlocked);
    // Unlocking changes the marker but keeps the code. In the service row this also shows that the
    // service password did not replace the stored one.
    QCOMPARE(simOutput(0).mid(OutputOffset::LockCode, 6), stored);
}

void tst_SettingsDialogsLink::editsReachTheDevice()
{
    QVERIFY(connectWindow());
    AdvDlg *advanced = m_window->advancedDialog();
    m_window->findChild<OptionsMenuBtn *>("QB_Option_Menu")->On_Open_Advanced_Dlg();
    QVERIFY(advanced->isVisible());
    QTest::mouseClick(advanced->findChild<myPushButton *>("QBtn_Noise"), Qt::LeftButton);
    // Q unify: every output band gets the value.
    const int q = g_workImage.outputs[0].bands[0].bandwidth + 10;
    {
        // The handler is called directly from the test, which therefore holds the lock against the
        // worker itself. The scope ends at once so that the worker can go on to send the edit.
        LinkDataGuard guard;
        advanced->On_Change_EQBW(q);
    }
    // The main source through the strip.
    auto *main = m_window->findChild<ComBoxBtn *>("QCom_InputSource");
    {
        LinkDataGuard guard;
        main->setCurrentIndex(3); // USB-DAC, code 6
    }
    // Changing the source raises the hold, which must drop again by itself within two seconds.
    QCOMPARE(int(g_statusHold), 1);
    QTRY_COMPARE_WITH_TIMEOUT(int(g_statusHold), 0, 2000);

    // The macro evaluates its expression anew at each try, so the lambda runs and takes the lock
    // each time. Between tries the lock is free and the worker can write.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            LinkDataGuard guard;
            const QByteArray sys = m_sim->systemBlock(1);
            return sys.at(SystemByte::NoiseGate) == 1 && sys.at(SystemByte::MainSource) == 6;
        }(),
        kLinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int c = 0; c < kUnitOutputs; ++c) {
                const QByteArray rec = simOutput(c);
                // A band takes 8 bytes, with the bandwidth in bytes 4 (low) and 5 (high): 44 and 1
                // read as 44 + 256 = 300. One band that still has its old value makes the whole
                // try fail.
                for (int b = 0; b < kOutputEqBands; ++b)
                    if (quint8(rec.at(b * 8 + 4)) + 256 * quint8(rec.at(b * 8 + 5)) != q)
                        return false;
                if (rec.at(OutputOffset::PhaseBand + 7) != 0)
                    return false;
            }
            return true;
        }(),
        kLinkWaitMs);
}

void tst_SettingsDialogsLink::readAllRefreshesTheStripAndAdvanced()
{
    // Set in the simulator before connecting, so the window can learn these values just by reading
    // the device.
    m_sim->setSystemByte(1, SystemByte::MainSource, 2);      // Bluetooth
    m_sim->setSystemByte(1, SystemByte::MixerSource, 6);     // USB-DAC: a clash
    m_sim->setSystemByte(1, SystemByte::PowerOnDelay, 21);
    m_sim->setSystemByte(1, SystemByte::NoiseGate, 1);
    QVERIFY(connectWindow());
    // The list position is not the source code: code 2 stands at index 4 here, and code 6 at index
    // 3 in the mixer list below.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->findChild<ComBoxBtn *>("QCom_InputSource")->currentIndex(), 4, kLinkWaitMs);
    auto *mixer = m_window->findChild<ComBoxBtn *>("QCom_MixerSource");
    QCOMPARE(mixer->currentIndex(), 3);
    // Both sources are set, but to different inputs; the red in the style sheet is how the mixer
    // field shows the clash.
    QVERIFY(mixer->lineEdit()->styleSheet().contains(QLatin1String("#f00")));
    AdvDlg *advanced = m_window->advancedDialog();
    QCOMPARE(advanced->findChild<NumSpin *>("QSpin_DelayOn")->value(), 21);
    QVERIFY(advanced->findChild<myPushButton *>("QBtn_Noise")->isSelected());
}

void tst_SettingsDialogsLink::factoryResetRestartsTheDevice()
{
    QVERIFY(connectWindow());
    // Given in advance, because the reset asks for confirmation and the recorder must have its
    // answer ready when the question comes.
    m_box.answer(true);
    {
        LinkDataGuard guard;
        m_window->findChild<OptionsMenuBtn *>("QB_Option_Menu")->ResetFactoryFunc();
    }
    // Counted by the simulator, so the command has really passed through the worker to the device.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->factoryResets(), 1, kLinkWaitMs);
    QCOMPARE(int(g_requestRestart), 0);
    // The program changes nothing else itself; the restarting device ends the link.
}

HARLO_APP_TEST_MAIN(tst_SettingsDialogsLink)
#include "tst_SettingsDialogsLink.moc"
