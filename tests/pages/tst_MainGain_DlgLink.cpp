// The output page's volume panel in the main window against the simulated
// amplifier, through the real link worker: what its edits put on the wire,
// what the device ends up holding, and what a read-all shows on it.
#include "app/HarloApplication.h"
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/GlobalConstants.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "dialogs/InputSourceDlg.h"
#include "eq/EQForm.h"
#include "pages/MainGain_Dlg.h"
#include "tests/TestSupport.h"
#include "tests/support/AppTestMain.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/NumSpinTyping.h"
#include "tests/support/SimulatorPlug.h"
#include "tests/support/WidgetTest.h"
#include "ui_MainGain_Dlg.h"
#include "widgets/NumSpin.h"
#include "widgets/PixmapSlider.h"
#include "widgets/myPushButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int kLinkWaitMs = 15000;
constexpr int kHighLevel = 1;
// Well past the 800 ms status hold, well inside the worker's 8 s reply limit.
constexpr int kLateReplyMs = 4000;

int u16At(const QByteArray &b, int offset)
{
    return quint8(b.at(offset)) | quint8(b.at(offset + 1)) << 8;
}

QByteArray outputRecordWith(int gain, int on)
{
    QByteArray r(reinterpret_cast<const char *>(g_defaultOutputRecord), kOutputRecordSize);
    r[OutputOffset::Gain] = char(gain & 0xFF);
    r[OutputOffset::Gain + 1] = char(gain >> 8);
    r[OutputOffset::On] = char(on);
    return r;
}

} // namespace

class TestMainGain_DlgLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        startWidgetTests();
    }

    void init()
    {
        m_sim = plugInFreshSimulatorFor(m_window);
        m_box.calls.clear();
    }

    void cleanup()
    {
        m_sim = nullptr;
        QVERIFY(unplugSharedWindow(m_window, kLinkWaitMs));
    }

    void cleanupTestCase() { QVERIFY(closeWindowAndUnplug(m_window)); }

    void mainVolumeMoveSendsItsItemAndStays()
    {
        MainGain_Dlg *panel = connectedAtVolume30();
        QVERIFY(panel);
        m_sim->clearRecords();
        typeInto(panel->form()->QSP_Gain, 50);
        QCOMPARE(int(g_statusHold), 1);
        QTRY_COMPARE_WITH_TIMEOUT(int(quint8(m_sim->systemBlock(1).at(SystemByte::MainVolume + kHighLevel))), 50,
                                  kLinkWaitMs);
        QVERIFY(writesReceived(m_sim).contains(write(9, 1, 0, 2, 0, 8))); // item 2 holds bytes 0..7
        for (const QString &f : writesReceived(m_sim))
            QVERIFY2(!f.startsWith(QLatin1String("w4 ")), qPrintable(f));
        // Past the hold the status polls report what the device now holds.
        QTRY_COMPARE_WITH_TIMEOUT(int(g_statusHold), 0, kLinkWaitMs);
        QVERIFY(idle());
        QCOMPARE(panel->form()->QSP_Gain->value(), 50);
        QCOMPARE(panel->form()->QSlider_Gain->value(), 50);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::MainVolume + kHighLevel]), 50);
        QCOMPARE(int(quint8(m_sim->systemBlock(1).at(SystemByte::MainVolume + kHighLevel))), 50);
    }

    // The device's answer to a status poll sent before the edit comes only
    // after the 800 ms hold (the worker is busy waiting for it): it reports
    // the old volume, which must not undo the edit still waiting to be sent.
    void editHeldBackPastTheHoldReachesTheDevice()
    {
        MainGain_Dlg *panel = connectedAtVolume30();
        QVERIFY(panel);
        QVERIFY(idle());
        m_sim->setReplyDelay(kLateReplyMs);
        const int polls = m_sim->statusPolls(1);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->statusPolls(1) > polls, kLinkWaitMs);
        typeInto(panel->form()->QSP_Gain, 50);
        QCOMPARE(int(g_statusHold), 1);
        QTRY_COMPARE_WITH_TIMEOUT(int(g_statusHold), 0, kLinkWaitMs);
        QVERIFY2(deviceVolume() == 30, "the edit went out before the hold ended");
        m_sim->setReplyDelay(0);
        QTRY_COMPARE_WITH_TIMEOUT(deviceVolume(), 50, kLinkWaitMs);
        QVERIFY(idle());
        QCOMPARE(deviceVolume(), 50);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::MainVolume + kHighLevel]), 50);
        QCOMPARE(panel->form()->QSP_Gain->value(), 50);
        QCOMPARE(panel->form()->QSlider_Gain->value(), 50);
    }

    // Outputs 2 and 7 of unit 1 and output 3 of unit 2 (output 15) are subwoofers.
    void subMoveReachesEverySubwoofer()
    {
        m_sim->setSecondUnit('C');
        for (int c = 0; c < kUnitOutputs; ++c) {
            m_sim->setSystemByte(1, SystemByte::ChannelTypes + c, c == 2 ? 22 : c == 7 ? 24 : 1);
            m_sim->setSystemByte(2, SystemByte::ChannelTypes + c, c == 3 ? 23 : 1);
        }
        QVERIFY(connectedWindow());
        QTRY_VERIFY_WITH_TIMEOUT(g_cascadePresent, kLinkWaitMs);
        MainGain_Dlg *panel = g_outputEqPage->volumePanel();
        QTRY_COMPARE_WITH_TIMEOUT(MainGain_Dlg::currentSubOutputs(), QList<int>({2, 7, 15}), kLinkWaitMs);
        QVERIFY(idle());
        m_sim->clearRecords();
        typeInto(panel->form()->QSP_SubGain, 570);
        const QList<QPair<int, int>> subs{{1, 2}, {1, 7}, {2, 3}};
        for (const auto &s : subs)
            QTRY_COMPARE_WITH_TIMEOUT(u16At(m_sim->outputRecord(s.first, 0, s.second), OutputOffset::Gain), 570,
                                      kLinkWaitMs);
        QVERIFY(idle());
        QStringList want;
        for (const auto &s : subs)
            want << write(4, s.first, 0, s.second, OutputOffset::Gain / 8, 8);
        QStringList sent = writesReceived(m_sim);
        // The name write marks the preset custom; the gains are the only output writes.
        sent.erase(std::remove_if(sent.begin(), sent.end(), [](const QString &f) { return !f.startsWith("w4 "); }),
                   sent.end());
        std::sort(sent.begin(), sent.end());
        std::sort(want.begin(), want.end());
        QCOMPARE(sent, want);
        QCOMPARE(panel->subOutputs(), QList<int>({2, 7, 15}));
    }

    void readAllShowsTheDevicesVolumes()
    {
        const int bluetooth = 2;
        m_sim->setSystemByte(1, SystemByte::MainSource, bluetooth);
        m_sim->setSystemByte(1, SystemByte::MainVolume + bluetooth, 44);
        m_sim->setSystemByte(1, SystemByte::MainOn, 0);
        for (int c = 0; c < kUnitOutputs; ++c)
            m_sim->setSystemByte(1, SystemByte::ChannelTypes + c, c == 1 || c == 5 ? 22 : 1);
        m_sim->setOutputRecord(1, 0, 1, outputRecordWith(650, 1));
        m_sim->setOutputRecord(1, 0, 5, outputRecordWith(540, 0));
        QVERIFY(connectedWindow());
        MainGain_Dlg *panel = g_outputEqPage->volumePanel();
        Ui::MainGain_Dlg *ui = panel->form();
        QTRY_COMPARE_WITH_TIMEOUT(ui->QSP_Gain->value(), 44, kLinkWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(ui->QSP_SubGain->value(), 650, kLinkWaitMs);
        QCOMPARE(ui->QSlider_Gain->value(), 44);
        QCOMPARE(ui->QSP_Gain->text(), QStringLiteral("-16"));
        QVERIFY(!ui->QButton_GainMute->isSelected());
        QCOMPARE(ui->QSlider_SubGain->value(), 650);
        QCOMPARE(ui->QSP_SubGain->text(), QStringLiteral("5.0"));
        QVERIFY(ui->QButton_SubMute->isSelected());
        QVERIFY(panel->noSubVeil()->isHidden());
        QCOMPARE(panel->subOutputs(), QList<int>({1, 5}));
    }

    // A status poll reports each of the bytes the window takes from it: the
    // volume of every source, main on and the source. The screen shows the
    // device's value, the working data holds it, and the device keeps it.
    void liveStatusShowsWhatTheDeviceReports_data()
    {
        QTest::addColumn<int>("source");   // the device's source at the start
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value");
        for (int code : {0, 1, 2, 3, 4, 6})
            QTest::addRow("volume of source %d", code) << code << MainGain_Dlg::mainVolumeByte(code) << 55;
        QTest::newRow("main off") << kHighLevel << int(SystemByte::MainOn) << 0;
        QTest::newRow("main on") << kHighLevel << int(SystemByte::MainOn) << 1;
        QTest::newRow("source") << kHighLevel << int(SystemByte::MainSource) << 3;
    }

    void liveStatusShowsWhatTheDeviceReports()
    {
        QFETCH(int, source);
        QFETCH(int, byte);
        QFETCH(int, value);
        constexpr int kStartVolume = 30, kVolumeOfSource3 = 44;
        m_sim->setSystemByte(1, SystemByte::MainSource, quint8(source));
        for (int b = SystemByte::MainVolume; b <= SystemByte::MainVolumeSource6; ++b)
            m_sim->setSystemByte(1, b, kStartVolume);
        if (byte == SystemByte::MainSource)
            m_sim->setSystemByte(1, MainGain_Dlg::mainVolumeByte(value), kVolumeOfSource3);
        const bool mainOnAtStart = !(byte == SystemByte::MainOn && value == 1);
        m_sim->setSystemByte(1, SystemByte::MainOn, mainOnAtStart ? 1 : 0);
        auto sourceBoxOf = [](Zentor *window) {
            return window->findChild<QWidget *>("widget_inputsource")->findChild<QComboBox *>("QCom_InputSource");
        };
        // Codes 4 and 5 share the high-level item, and a refresh that moves
        // the selector there stores code 1: the selector starts on the item.
        if (m_window)
            sourceBoxOf(m_window)->setCurrentIndex(InputSourceDlg::mainIndexOfCode(source));
        QVERIFY(connectedWindow());
        Ui::MainGain_Dlg *ui = g_outputEqPage->volumePanel()->form();
        QComboBox *sourceBox = sourceBoxOf(m_window);
        QVERIFY(sourceBox);
        QCOMPARE(int(g_systemBlocks[0][SystemByte::MainSource]), source);
        QTRY_COMPARE_WITH_TIMEOUT(ui->QSP_Gain->value(), kStartVolume, kLinkWaitMs);
        QCOMPARE(ui->QButton_GainMute->isSelected(), mainOnAtStart);
        QCOMPARE(sourceBox->currentIndex(), InputSourceDlg::mainIndexOfCode(source));
        QVERIFY(idle());

        m_sim->setSystemByte(1, byte, quint8(value));
        if (byte == SystemByte::MainSource) {
            QTRY_COMPARE_WITH_TIMEOUT(sourceBox->currentIndex(), InputSourceDlg::mainIndexOfCode(value), kLinkWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(ui->QSP_Gain->value(), kVolumeOfSource3, kLinkWaitMs);
        } else if (byte == SystemByte::MainOn) {
            QTRY_COMPARE_WITH_TIMEOUT(ui->QButton_GainMute->isSelected(), value != 0, kLinkWaitMs);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(ui->QSP_Gain->value(), value, kLinkWaitMs);
            QCOMPARE(ui->QSlider_Gain->value(), value);
        }
        QVERIFY(idle());
        QCOMPARE(int(g_systemBlocks[0][byte]), value);
        QCOMPARE(int(quint8(m_sim->systemBlock(1).at(byte))), value);
        QCOMPARE(m_box.calls.size(), 0);
    }

private:
    // The device on the high-level source at volume 30, main on; the panel
    // once it shows that, or null.
    MainGain_Dlg *connectedAtVolume30()
    {
        m_sim->setSystemByte(1, SystemByte::MainSource, kHighLevel);
        m_sim->setSystemByte(1, SystemByte::MainVolume + kHighLevel, 30);
        m_sim->setSystemByte(1, SystemByte::MainOn, 1);
        if (!connectedWindow())
            return nullptr;
        MainGain_Dlg *panel = g_outputEqPage->volumePanel();
        if (!QTest::qWaitFor([&] { return panel->form()->QSP_Gain->value() == 30; }, kLinkWaitMs))
            return nullptr;
        return panel;
    }

    // The one window, reconnected for each test.
    Zentor *connectedWindow()
    {
        Zentor *window = connectSharedWindow(m_window, kLinkWaitMs);
        return g_outputEqPage ? window : nullptr;
    }

    bool idle() { return waitUntilLinkIdle(m_sim, kLinkWaitMs); }

    int deviceVolume() const
    {
        return quint8(m_sim->systemBlock(1).at(SystemByte::MainVolume + kHighLevel));
    }

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    SimulatedAmplifier *m_sim = nullptr;
    Zentor *m_window = nullptr;
};

HARLO_APP_TEST_MAIN(TestMainGain_DlgLink)

#include "tst_MainGain_DlgLink.moc"
