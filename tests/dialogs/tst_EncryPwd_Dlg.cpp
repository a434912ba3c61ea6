// The device data lock dialog: the password checks in order, the marker on
// the records in use, the service password from the settings, clearing the
// data, and the lock reaching the simulated amplifier through the worker.
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/HID_UsbTool.h"
#include "device/ParameterImage.h"
#include "device/ServicePassword.h"
#include "device/SettingsStore.h"
#include "dialogs/EncryPwd_Dlg.h"
#include "tests/TestSupport.h"
#include "tests/device/LinkHarness.h"
#include "tests/support/MsgBoxRecorder.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

namespace {

// A fresh six-character password per run, so no secret sits in the source.
QByteArray randomPassword()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out;
    for (int i = 0; i < 6; ++i)
        out.append(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    return out;
}

void setServiceDigest(const QString &value)
{
    SettingsStore store(g_keySetting);
    QSettings &s = store.settings();
    if (value.isNull())
        s.remove(g_keyServicePasswordDigest);
    else
        s.setValue(g_keyServicePasswordDigest, value);
    s.sync();
}

QString digestOf(const QByteArray &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// The default record with the crossover and mixer row of the output's type.
QByteArray clearedOutput(int output)
{
    quint8 rec[kOutputRecordSize];
    std::memcpy(rec, g_defaultOutputRecord, kOutputRecordSize);
    writeDefaultCrossoverForType(rec, channelTypeOf(output));
    writeDefaultMixForType(rec, channelTypeOf(output));
    return QByteArray(reinterpret_cast<const char *>(rec), kOutputRecordSize);
}

void storeLock(const QByteArray &password)
{
    setLockMarker(true);
    std::memcpy(g_workImage.outputs[0].lockCode, password.constData(), 6);
    std::memcpy(g_lockPassword, password.constData(), 6);
    g_deviceLocked = 1;
}

} // namespace

class tst_EncryPwd_Dlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void titleAndButtonsFollowTheLock();
    void fieldTakesSixLettersOrDigits();
    void lockChecks_data();
    void lockChecks();
    void returnKeyConfirms();
    void lockMarksTheRecordsInUse_data();
    void lockMarksTheRecordsInUse();
    void oddStoredPasswordNeedsServiceOrClear();
    void clearDataWithoutLink();
    void lockAndUnlockReachTheDevice();
    void clearDataIsOneDownload();

private:
    QString typeAndConfirm(EncryPwd_Dlg &dialog, const QString &text);

    TestSettingsDir m_settings;
    MsgBoxRecorder m_box;
    QByteArray m_stored;
    QByteArray m_service;
};

void tst_EncryPwd_Dlg::initTestCase()
{
    QVERIFY(m_settings.isValid());
    g_uiScale = 1.0f;
    applyTheme(0);
}

void tst_EncryPwd_Dlg::init()
{
    initParameterImage();
    g_cascadePresent = false;
    g_deviceLocked = 0;
    g_linkActive = 0;
    std::memset(g_lockPassword, 0, sizeof g_lockPassword);
    m_box.calls.clear();
    m_stored = randomPassword();
    do
        m_service = randomPassword();
    while (m_service == m_stored);
    setServiceDigest(digestOf(m_service));
}

QString tst_EncryPwd_Dlg::typeAndConfirm(EncryPwd_Dlg &dialog, const QString &text)
{
    auto *edit = dialog.findChild<QLineEdit *>("QEdit_Encry");
    edit->clear();
    QTest::keyClicks(edit, text);
    m_box.calls.clear();
    QTest::mouseClick(dialog.findChild<QPushButton *>("QB_next"), Qt::LeftButton);
    return m_box.calls.isEmpty() ? QString() : m_box.last().text;
}

void tst_EncryPwd_Dlg::titleAndButtonsFollowTheLock()
{
    {
        EncryPwd_Dlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("加密"));
        QCOMPARE(dialog.findChild<QPushButton *>("QB_skip")->text(), QStringLiteral("取消"));
        QVERIFY(dialog.findChild<QWidget *>("QWidget_Title_Label")->isHidden());
        QVERIFY(dialog.findChild<QWidget *>("QB_CloseDlg")->isHidden());
        QCOMPARE(dialog.size(), QSize(460, 253));
    }
    storeLock(m_stored);
    EncryPwd_Dlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("解密"));
    QCOMPARE(dialog.findChild<QPushButton *>("QB_skip")->text(), QStringLiteral("清空数据"));
}

void tst_EncryPwd_Dlg::fieldTakesSixLettersOrDigits()
{
    EncryPwd_Dlg dialog;
    auto *edit = dialog.findChild<QLineEdit *>("QEdit_Encry");
    QTest::keyClicks(edit, QStringLiteral("a#b c-1_2Z9x"));
    QCOMPARE(edit->text(), QStringLiteral("abc12Z"));
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
}

void tst_EncryPwd_Dlg::lockChecks_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("typed");   // "stored", "service" and "near" stand for the run's passwords
    QTest::addColumn<QString>("digest");  // "service", "none" or a literal setting value
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("lockedAfter");

    QTest::newRow("empty") << true << "" << "service" << "密码不能为空" << 2 << true;
    QTest::newRow("five characters") << true << "abcde" << "service" << "请输入六位密码" << 2 << true;
    QTest::newRow("wrong") << true << "near" << "service" << "密码错误" << 3 << true;
    QTest::newRow("stored") << true << "stored" << "service" << "" << 0 << false;
    QTest::newRow("service") << true << "service" << "service" << "" << 0 << false;
    QTest::newRow("service, none set") << true << "service" << "none" << "密码错误" << 3 << true;
    QTest::newRow("service, not a digest") << true << "service" << "zz" << "密码错误" << 3 << true;
    QTest::newRow("empty while unlocked") << false << "" << "service" << "密码不能为空" << 2 << false;
    QTest::newRow("five while unlocked") << false << "abcde" << "service" << "请输入六位密码" << 2 << false;
    QTest::newRow("lock") << false << "stored" << "service" << "" << 0 << true;
}

void tst_EncryPwd_Dlg::lockChecks()
{
    QFETCH(bool, locked);
    QFETCH(QString, typed);
    QFETCH(QString, digest);
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(bool, lockedAfter);

    if (digest == QLatin1String("none"))
        setServiceDigest(QString());
    else if (digest != QLatin1String("service"))
        setServiceDigest(digest);
    if (locked)
        storeLock(m_stored);
    // "near": the stored password with its last character changed, a partial match.
    QByteArray nearMiss = m_stored;
    nearMiss[5] = nearMiss[5] == 'a' ? 'b' : 'a';
    const QString text = typed == QLatin1String("stored") ? QString::fromLatin1(m_stored)
                         : typed == QLatin1String("service") ? QString::fromLatin1(m_service)
                         : typed == QLatin1String("near") ? QString::fromLatin1(nearMiss)
                                                          : typed;
    EncryPwd_Dlg dialog;
    dialog.show();
    QCOMPARE(typeAndConfirm(dialog, text), message);
    if (!message.isEmpty()) {
        QCOMPARE(m_box.last().kind, kind);
        QCOMPARE(m_box.last().mode, 7);
        QCOMPARE(m_box.last().ms, 2200);
        QCOMPARE(dialog.result(), 0);
        QVERIFY(dialog.isVisible());
    } else {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(g_deviceLocked != 0, lockedAfter);
    QCOMPARE(isDeviceLocked(), lockedAfter);
    // The stored password stays after an unlock; a lock writes the new one.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.outputs[0].lockCode), 6),
             locked || lockedAfter ? m_stored : QByteArray(reinterpret_cast<const char *>(g_defaultImage.outputs[0].lockCode), 6));
    if (lockedAfter)
        QCOMPARE(QByteArray(g_lockPassword, 6), m_stored);
}

void tst_EncryPwd_Dlg::returnKeyConfirms()
{
    EncryPwd_Dlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *edit = dialog.findChild<QLineEdit *>("QEdit_Encry");
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromLatin1(m_stored));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(int(g_deviceLocked), 1);
}

void tst_EncryPwd_Dlg::lockMarksTheRecordsInUse_data()
{
    QTest::addColumn<bool>("secondUnit");
    QTest::newRow("one unit") << false;
    QTest::newRow("second unit") << true;
}

void tst_EncryPwd_Dlg::lockMarksTheRecordsInUse()
{
    QFETCH(bool, secondUnit);
    g_cascadePresent = secondUnit;
    EncryPwd_Dlg dialog;
    typeAndConfirm(dialog, QString::fromLatin1(m_stored));
    const int inUse = secondUnit ? 24 : 12;
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(g_workImage.outputs[o].lockMarker,
                 o < inUse ? kLockMarkerLocked : g_defaultImage.outputs[o].lockMarker);
    EncryPwd_Dlg unlock;
    typeAndConfirm(unlock, QString::fromLatin1(m_stored));
    for (int o = 0; o < inUse; ++o)
        QCOMPARE(g_workImage.outputs[o].lockMarker, kLockMarkerUnlocked);
}

void tst_EncryPwd_Dlg::oddStoredPasswordNeedsServiceOrClear()
{
    // A file or another program may store bytes the field cannot take.
    storeLock(QByteArray("ab#$%!", 6));
    {
        EncryPwd_Dlg dialog;
        QCOMPARE(typeAndConfirm(dialog, QStringLiteral("ab#$%!")), QStringLiteral("请输入六位密码"));
        QVERIFY(g_deviceLocked);
    }
    EncryPwd_Dlg dialog;
    QCOMPARE(typeAndConfirm(dialog, QString::fromLatin1(m_service)), QString());
    QVERIFY(!g_deviceLocked);
}

void tst_EncryPwd_Dlg::clearDataWithoutLink()
{
    for (int o = 0; o < kOutputCount; ++o)
        g_workImage.outputs[o].gain = 100;
    for (int i = 0; i < kInputCount; ++i) {
        g_workImage.inputs[i].delay = 77;
        g_inputLinkGroup[i] = 2;
    }
    g_outputLinkGroup[3] = 0;
    g_outputHistory[2].position = 4;
    g_workImage.head[0] = 'N';
    g_systemBlocks[0][SystemByte::NoiseGate] = 1;
    storeLock(m_stored);
    const ParameterImage headBefore = g_workImage;

    EncryPwd_Dlg dialog;
    QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.dataCleared());
    QVERIFY(!g_deviceLocked);
    QVERIFY(!isDeviceLocked());
    for (int i = 0; i < kInputCount; ++i) {
        QCOMPARE(bytesOf(g_workImage.inputBytes(i), kInputRecordSize), bytesOf(g_defaultInputRecord, kInputRecordSize));
        QCOMPARE(g_inputLinkGroup[i], 0);
    }
    for (int o = 0; o < kOutputCount; ++o) {
        // Crossover and mixer follow the channel type, as at start-up.
        QCOMPARE(bytesOf(g_workImage.outputBytes(o), kOutputRecordSize), clearedOutput(o));
        QCOMPARE(g_outputLinkGroup[o], o);
        QCOMPARE(g_outputHistory[o].position, 0);
    }
    QCOMPARE(std::memcmp(g_shadowImage.bytes(), g_workImage.bytes(), kImageSize), 0);
    QCOMPARE(std::memcmp(g_workImage.head, headBefore.head, kHeadSize), 0);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::NoiseGate]), 1);
    QCOMPARE(int(g_requestBulkPending), 0);
    QCOMPARE(int(g_requestPresetFileSingle), 0);
}

void tst_EncryPwd_Dlg::lockAndUnlockReachTheDevice()
{
    LinkHarness link;
    setServiceDigest(digestOf(m_service));
    QVERIFY(link.connectAndRead());
    {
        LinkDataGuard guard;
        EncryPwd_Dlg dialog;
        typeAndConfirm(dialog, QString::fromLatin1(m_stored));
    }
    QVERIFY(link.waitFor([&] {
        LinkDataGuard guard;
        return quint8(link.sim->outputRecord(1, 0, 11).at(OutputOffset::LockMarker)) == kLockMarkerLocked
               && link.sim->outputRecord(1, 0, 0).mid(OutputOffset::LockCode, 6) == m_stored;
    }, 10000));
    for (int c = 0; c < kUnitOutputs; ++c)
        QCOMPARE(quint8(link.sim->outputRecord(1, 0, c).at(OutputOffset::LockMarker)), kLockMarkerLocked);
    {
        LinkDataGuard guard;
        EncryPwd_Dlg dialog;
        QCOMPARE(typeAndConfirm(dialog, QString::fromLatin1(m_service)), QString());
    }
    QVERIFY(link.waitFor([&] {
        return quint8(link.sim->outputRecord(1, 0, 11).at(OutputOffset::LockMarker)) == kLockMarkerUnlocked;
    }, 10000));
    QCOMPARE(link.sim->outputRecord(1, 0, 0).mid(OutputOffset::LockCode, 6), m_stored);
}

void tst_EncryPwd_Dlg::clearDataIsOneDownload()
{
    LinkHarness link;
    for (int c = 0; c < kUnitOutputs; ++c)
        link.sim->setOutputRecord(1, 0, c, pattern(kOutputRecordSize, c));
    link.sim->setPresetName(1, 0, QByteArray("Mine"));
    QVERIFY(link.connectAndRead());
    QVERIFY(link.idle(1));
    link.sim->clearRecords();
    {
        LinkDataGuard guard;
        storeLock(m_stored);
        EncryPwd_Dlg dialog;
        QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
        QVERIFY(dialog.dataCleared());
    }
    QVERIFY(link.waitForEvent(QStringLiteral("sendDownPresetFile 1"), 20000));
    QVERIFY(link.idle(2));
    LinkDataGuard guard;
    for (int c = 0; c < kUnitOutputs; ++c)
        QCOMPARE(link.sim->outputRecord(1, 0, c), clearedOutput(c));
    for (int i = 0; i < kUnitInputs; ++i)
        QCOMPARE(link.sim->inputRecord(1, 0, i), bytesOf(g_defaultInputRecord, kInputRecordSize));
    // One download carries it all.
    QCOMPARE(link.log.count(QStringLiteral("sendDownPresetFile 1")), 1);
    QVERIFY(link.sim->presetName(1, 0).startsWith("Mine"));
}

QTEST_MAIN(tst_EncryPwd_Dlg)
#include "tst_EncryPwd_Dlg.moc"
