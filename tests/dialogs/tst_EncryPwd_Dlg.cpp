// The device data lock dialog: the password checks in order, the marker on
// the records in use, the service password from the settings, clearing the
// data, and the lock reaching the simulated amplifier through the worker.
#include "app/ShellGlobals.h"
#include "app/ThemeManager.h"
#include "channels/CH_InRoute.h"
#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/HID_UsbTool.h"
#include "device/ParameterImage.h"
#include "device/ServicePassword.h"
#include "device/SettingsStore.h"
#include "dialogs/EncryPwd_Dlg.h"
#include "eq/InputEQForm.h"
#include "tests/TestSupport.h"
#include "tests/support/LinkHarness.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/WidgetTest.h"
#include "widgets/myPushButton.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVector>
#include <QWindow>
#include <QtTest>

#include <cstring>

namespace {

// Compared with the dialog's text character for character, so a change of the wording has to be
// made in both places.
const QString kClearQuestion = QStringLiteral("清空数据将把所有通道恢复为默认参数，是否继续？");

// A fresh six-character password per run, so no secret sits in the source.
QByteArray randomPassword()
{
    // Only characters the password field accepts. The array's size counts the terminator, so one
    // is taken off: bounded(62) gives 0 to 61, which is A to 9.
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
    // A null string removes the key, so that no service password is set. An empty but non-null
    // string would be stored as a value.
    if (value.isNull())
        s.remove(g_keyServicePasswordDigest);
    else
        s.setValue(g_keyServicePasswordDigest, value);
    // Writes the change out, so that another settings object opened later reads it.
    s.sync();
}

// Gives the SHA-256 of the text as 64 lower-case hex digits, the form the service password setting
// holds.
QString digestOf(const QByteArray &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// The default record with the crossover and mixer row of the output's type.
QByteArray clearedOutput(int output)
{
    // A local copy, so the shared default record stays as it is.
    quint8 rec[kOutputRecordSize];
    std::memcpy(rec, g_defaultOutputRecord, kOutputRecordSize);
    // The type is looked up at the time of the call, so the expected record follows the channel
    // types then in force.
    writeDefaultCrossoverForType(rec, channelTypeOf(output));
    writeDefaultMixForType(rec, channelTypeOf(output));
    // QByteArray copies the bytes here, which is needed because rec ends with the function.
    return QByteArray(reinterpret_cast<const char *>(rec), kOutputRecordSize);
}

// Everything a clear would reset or a lock would mark.
struct DataSnapshot {
    // Copies and not pointers, so later changes to the globals cannot reach a snapshot.
    QByteArray work, shadow, system;
    QVector<int> inputGroups, outputGroups, outputPositions;
    int locked;

    static DataSnapshot take()
    {
        DataSnapshot d;
        d.work = bytesOf(g_workImage.bytes(), kImageSize);
        d.shadow = bytesOf(g_shadowImage.bytes(), kImageSize);
        d.system = bytesOf(g_systemBlocks[0].bytes, kSystemBlockSize);
        for (int i = 0; i < kInputCount; ++i)
            d.inputGroups << g_inputLinkGroup[i];
        for (int o = 0; o < kOutputCount; ++o) {
            d.outputGroups << g_outputLinkGroup[o];
            // Only the position in the history is kept, not its entries.
            d.outputPositions << g_outputHistory[o].position;
        }
        d.locked = g_deviceLocked;
        return d;
    }
    // A field added to the snapshot must be filled in take and compared here, or a change to it
    // goes unnoticed.
    bool operator==(const DataSnapshot &o) const
    {
        return work == o.work && shadow == o.shadow && system == o.system && inputGroups == o.inputGroups
               && outputGroups == o.outputGroups && outputPositions == o.outputPositions && locked == o.locked;
    }
};

// Some tuning, groups and history that a clear would throw away.
void tuneSomething()
{
    // Gains run from 500 upwards, a different one for each output, so records that were swapped or
    // reset would show.
    for (int o = 0; o < kOutputCount; ++o)
        g_workImage.outputs[o].gain = quint16(500 + o);
    for (int i = 0; i < kInputCount; ++i) {
        g_workImage.inputs[i].delay = 40;
        // Spreads the inputs over group values 0 to 3, where 0 means no group.
        g_inputLinkGroup[i] = i % 4;
    }
    // An ungrouped output holds its own index, so 0 on output 3 links it with output 0.
    g_outputLinkGroup[3] = 0;
    g_outputHistory[2].position = 4;
    // Copied last, so that the shadow image holds the same tuning.
    g_shadowImage = g_workImage;
}

// Puts the data into the locked state without using the dialog. The marker, the code in output 0's
// record, g_lockPassword and g_deviceLocked are set together. Six bytes are copied twice without a
// length check, so the password must have at least six.
void storeLock(const QByteArray &password)
{
    setLockMarker(true);
    std::memcpy(g_workImage.outputs[0].lockCode, password.constData(), 6);
    std::memcpy(g_lockPassword, password.constData(), 6);
    g_deviceLocked = 1;
}

} // namespace

// The dialog works on global data, which init resets before each test and data row. Most tests
// lock through storeLock or typeAndConfirm, act on the dialog, then compare the globals. The tests
// with a LinkHarness also compare the records in the simulated device.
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
    void leavingChangesNothing_data();
    void leavingChangesNothing();
    void clearDataWithoutLink();
    void clearDataBringsNoSoloMuteBack();
    void clearDataTurnsTheInputGroupButtonsOff();
    void lockAndUnlockReachTheDevice();
    void clearDataIsOneDownload();
    void leavingSendsNothing();

private:
    QString typeAndConfirm(EncryPwd_Dlg &dialog, const QString &text);

    TestSettingsDir m_settings;
    // Records the message boxes and answers them. A test must queue its answer before the click
    // that opens the box, because the click does not return until the box is done.
    MsgBoxRecorder m_box;
    // The password used as the stored one in the current row, new for each row.
    QByteArray m_stored;
    QByteArray m_service;
};

void tst_EncryPwd_Dlg::initTestCase()
{
    QVERIFY(m_settings.isValid());
    startWidgetTests();
}

void tst_EncryPwd_Dlg::init()
{
    initParameterImage();
    // One unit is the normal case. The test with a second unit sets this again itself.
    g_cascadePresent = false;
    g_deviceLocked = 0;
    g_linkActive = 0;
    std::memset(g_lockPassword, 0, sizeof g_lockPassword);
    // The recorder outlives the single tests, so calls from the one before are dropped.
    m_box.calls.clear();
    m_stored = randomPassword();
    // Draws again until the two passwords differ, so an unlock by the service password cannot pass
    // for one by the stored password.
    do
        m_service = randomPassword();
    while (m_service == m_stored);
    // Rows of lockChecks remove or replace this setting, so it is written again for each row.
    setServiceDigest(digestOf(m_service));
}

// Types into the field, presses the confirm button and returns the text of the last message box,
// or a null string if none came up. The keys pass through the field's own filter, so what is
// checked can be shorter than text.
QString tst_EncryPwd_Dlg::typeAndConfirm(EncryPwd_Dlg &dialog, const QString &text)
{
    auto *edit = dialog.findChild<QLineEdit *>("QEdit_Encry");
    edit->clear();
    QTest::keyClicks(edit, text);
    // Cleared after typing, so that only boxes opened by the confirm button count.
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
    // A new dialog is built after the lock is stored, so the test covers the title and button text
    // a dialog opens with.
    EncryPwd_Dlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("解密"));
    QCOMPARE(dialog.findChild<QPushButton *>("QB_skip")->text(), QStringLiteral("清空数据"));
}

void tst_EncryPwd_Dlg::fieldTakesSixLettersOrDigits()
{
    EncryPwd_Dlg dialog;
    auto *edit = dialog.findChild<QLineEdit *>("QEdit_Encry");
    // The characters # - _ and the blank are dropped, leaving abc12Z9x, and the limit of six cuts
    // that to abc12Z.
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

    // An empty string in the message column means that the dialog accepts the password. The empty
    // and length checks come first and apply in both states, and only a locked device can report a
    // wrong password.
    QTest::newRow("empty") << true << "" << "service" << "密码不能为空" << 2 << true;
    QTest::newRow("five characters") << true << "abcde" << "service" << "请输入六位密码" << 2 << true;
    QTest::newRow("wrong") << true << "near" << "service" << "密码错误" << 3 << true;
    QTest::newRow("stored") << true << "stored" << "service" << "" << 0 << false;
    QTest::newRow("service") << true << "service" << "service" << "" << 0 << false;
    // With no digest in the settings, or with text that is not a digest, the service password is
    // refused like any wrong one.
    QTest::newRow("service, none set") << true << "service" << "none" << "密码错误" << 3 << true;
    QTest::newRow("service, not a digest") << true << "service" << "zz" << "密码错误" << 3 << true;
    QTest::newRow("empty while unlocked") << false << "" << "service" << "密码不能为空" << 2 << false;
    QTest::newRow("five while unlocked") << false << "abcde" << "service" << "请输入六位密码" << 2 << false;
    // While unlocked, six characters are not compared with anything: they become the new password.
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

    // init has already stored the matching digest, so only the other cases change the setting.
    if (digest == QLatin1String("none"))
        setServiceDigest(QString());
    else if (digest != QLatin1String("service"))
        setServiceDigest(digest);
    if (locked)
        storeLock(m_stored);
    // "near": the stored password with its last character changed, a partial match.
    QByteArray nearMiss = m_stored;
    // Replaces the sixth character with a, or with b if it was a already, so it differs for sure
    // while the first five still match.
    nearMiss[5] = nearMiss[5] == 'a' ? 'b' : 'a';
    const QString text = typed == QLatin1String("stored") ? QString::fromLatin1(m_stored)
                         : typed == QLatin1String("service") ? QString::fromLatin1(m_service)
                         : typed == QLatin1String("near") ? QString::fromLatin1(nearMiss)
                                                          : typed;
    EncryPwd_Dlg dialog;
    dialog.show();
    // A null string equals an empty one in this comparison, so no message box matches an empty
    // message column.
    QCOMPARE(typeAndConfirm(dialog, text), message);
    if (!message.isEmpty()) {
        QCOMPARE(m_box.last().kind, kind);
        QCOMPARE(m_box.last().mode, 7);
        QCOMPARE(m_box.last().ms, 2200);
        // A refused password leaves the dialog open for another try, so no result is set yet.
        QCOMPARE(dialog.result(), 0);
        QVERIFY(dialog.isVisible());
    } else {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The flag and the state read through isDeviceLocked must agree.
    QCOMPARE(g_deviceLocked != 0, lockedAfter);
    QCOMPARE(isDeviceLocked(), lockedAfter);
    // The stored password stays after an unlock; a lock writes the new one.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_workImage.outputs[0].lockCode), 6),
             locked || lockedAfter ? m_stored : QByteArray(reinterpret_cast<const char *>(g_defaultImage.outputs[0].lockCode), 6));
    // Checked only when the row ends locked, because nothing is claimed about this copy after an
    // unlock.
    if (lockedAfter)
        QCOMPARE(QByteArray(g_lockPassword, 6), m_stored);
}

void tst_EncryPwd_Dlg::returnKeyConfirms()
{
    EncryPwd_Dlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *edit = dialog.findChild<QLineEdit *>("QEdit_Encry");
    // The key goes to the field itself, and Return there must do the same as the confirm button.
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
    // Set before the dialog is used, because it decides how many records get the marker.
    g_cascadePresent = secondUnit;
    EncryPwd_Dlg dialog;
    typeAndConfirm(dialog, QString::fromLatin1(m_stored));
    // One unit has 12 outputs, two have 24. The records behind them must keep the marker of the
    // default image.
    const int inUse = secondUnit ? 24 : 12;
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(g_workImage.outputs[o].lockMarker,
                 o < inUse ? kLockMarkerLocked : g_defaultImage.outputs[o].lockMarker);
    // The same password opens the lock again, and the records in use then hold the unlocked marker
    // instead of going back to their default bytes.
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
        // The field drops the four symbols and keeps ab, so the length check answers and the
        // stored password is never compared.
        QCOMPARE(typeAndConfirm(dialog, QStringLiteral("ab#$%!")), QStringLiteral("请输入六位密码"));
        QVERIFY(g_deviceLocked);
    }
    EncryPwd_Dlg dialog;
    // The service password does not depend on the stored bytes, so it still opens the lock.
    QCOMPARE(typeAndConfirm(dialog, QString::fromLatin1(m_service)), QString());
    QVERIFY(!g_deviceLocked);
}

void tst_EncryPwd_Dlg::leavingChangesNothing_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("how");   // "skip", "title bar", "window close", "escape"
    QTest::addColumn<bool>("asked");    // the clear question showed (and was cancelled)
    QTest::newRow("unlocked, cancel") << false << "skip" << false;
    QTest::newRow("unlocked, title-bar close") << false << "title bar" << false;
    QTest::newRow("unlocked, window close") << false << "window close" << false;
    QTest::newRow("unlocked, escape") << false << "escape" << false;
    // The left button clears the data while locked, so it asks first. It is the one row where a
    // question appears.
    QTest::newRow("locked, clear not confirmed") << true << "skip" << true;
    QTest::newRow("locked, window close") << true << "window close" << false;
    QTest::newRow("locked, title-bar close") << true << "title bar" << false;
}

void tst_EncryPwd_Dlg::leavingChangesNothing()
{
    QFETCH(bool, locked);
    QFETCH(QString, how);
    QFETCH(bool, asked);
    // The lock is added after the tuning and the snapshot is taken last, so it holds both. It is
    // taken before the dialog is built, so a change made by merely opening the dialog would count
    // as well.
    tuneSomething();
    if (locked)
        storeLock(m_stored);
    const DataSnapshot before = DataSnapshot::take();

    EncryPwd_Dlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    m_box.calls.clear();
    if (asked)
        m_box.answer(false);
    if (how == QLatin1String("skip")) {
        QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
    } else if (how == QLatin1String("title bar")) {
        // The dialog's own close button is hidden; the window's close button
        // reaches it as the window system's close request.
        QCloseEvent request;
        // windowHandle gives a window only once the dialog has been shown, which is why show comes
        // first.
        QCoreApplication::sendEvent(dialog.windowHandle(), &request);
    } else if (how == QLatin1String("window close")) {
        QVERIFY(dialog.close());
    } else {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    QCOMPARE(m_box.calls.size(), asked ? 1 : 0);
    // Nothing may be left over: an unused answer would mean that the question never came, and it
    // would answer a box in a later test.
    QCOMPARE(m_box.pendingAnswers(), 0);
    if (asked)
        QCOMPARE(m_box.last().text, kClearQuestion);
    QVERIFY(!dialog.dataCleared());
    // Callers tell leaving from success by the result, so none of these ways may end as Accepted.
    QVERIFY(dialog.result() != QDialog::Accepted);
    // A cancelled clear leaves the dialog open for the password.
    QCOMPARE(dialog.isVisible(), asked);
    QVERIFY(DataSnapshot::take() == before);
    QCOMPARE(isDeviceLocked(), locked);
}

void tst_EncryPwd_Dlg::clearDataWithoutLink()
{
    // Each record is changed, so one that the clear skips cannot pass as default.
    for (int o = 0; o < kOutputCount; ++o)
        g_workImage.outputs[o].gain = 100;
    for (int i = 0; i < kInputCount; ++i) {
        g_workImage.inputs[i].delay = 77;
        g_inputLinkGroup[i] = 2;
    }
    g_outputLinkGroup[3] = 0;
    g_outputHistory[2].position = 4;
    // The head and the system block are not part of a clear. These two changes must still be there
    // at the end.
    g_workImage.head[0] = 'N';
    g_systemBlocks[0][SystemByte::NoiseGate] = 1;
    storeLock(m_stored);
    // A full copy, of which only the head is compared later.
    const ParameterImage headBefore = g_workImage;

    EncryPwd_Dlg dialog;
    m_box.answer(true);
    QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
    QCOMPARE(m_box.calls.size(), 1);
    QCOMPARE(m_box.last().text, kClearQuestion);
    QCOMPARE(m_box.last().kind, 1);   // warning
    QCOMPARE(m_box.last().mode, 1);   // Cancel and OK
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.dataCleared());
    QVERIFY(!g_deviceLocked);
    QVERIFY(!isDeviceLocked());
    for (int i = 0; i < kInputCount; ++i) {
        QCOMPARE(bytesOf(g_workImage.inputBytes(i), kInputRecordSize), bytesOf(g_defaultInputRecord, kInputRecordSize));
        // The two kinds of group differ in their neutral value: 0 for an input, its own index for
        // an output.
        QCOMPARE(g_inputLinkGroup[i], 0);
    }
    for (int o = 0; o < kOutputCount; ++o) {
        // Crossover and mixer follow the channel type, as at start-up.
        QCOMPARE(bytesOf(g_workImage.outputBytes(o), kOutputRecordSize), clearedOutput(o));
        QCOMPARE(g_outputLinkGroup[o], o);
        QCOMPARE(g_outputHistory[o].position, 0);
    }
    // The shadow image is reset along with the work image, so the two agree after the clear.
    QCOMPARE(std::memcmp(g_shadowImage.bytes(), g_workImage.bytes(), kImageSize), 0);
    QCOMPARE(std::memcmp(g_workImage.head, headBefore.head, kHeadSize), 0);
    QCOMPARE(int(g_systemBlocks[0][SystemByte::NoiseGate]), 1);
    // Without a link the clear must not leave a transfer request waiting.
    QCOMPARE(int(g_requestBulkPending), 0);
    QCOMPARE(int(g_requestPresetFileSingle), 0);
}

void tst_EncryPwd_Dlg::clearDataBringsNoSoloMuteBack()
{
    // Output 3 was off before output 0 went solo; the solo keeps that to give back.
    g_workImage.outputs[3].on = 0;
    // Going solo on output 0 switches the others off and remembers their state, including the 0 of
    // output 3.
    toggleSolo(0);
    QCOMPARE(int(g_workImage.outputs[5].on), 0);
    storeLock(m_stored);
    {
        EncryPwd_Dlg dialog;
        m_box.answer(true);
        QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
        QVERIFY(dialog.dataCleared());
    }
    // Ending the solo afterwards gives back nothing of the data before the clear.
    clearSolo();
    // If the remembered states had survived the clear, output 3 would now be off again instead of
    // at its default.
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(int(g_workImage.outputs[o].on), int(g_defaultOutputRecord[OutputOffset::On]));
}

void tst_EncryPwd_Dlg::clearDataTurnsTheInputGroupButtonsOff()
{
    // The page stays open during the clear, so its buttons have to follow a change they did not
    // make themselves.
    InputEQForm page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Strip 2 is the third input, and its button number 2 stands for group 2, as the check after
    // the click shows.
    auto *groupB = page.m_inputStrips[2]->findChild<myPushButton *>("QBtn_Groud_2");
    QTest::mouseClick(groupB, Qt::LeftButton);
    QCOMPARE(g_inputLinkGroup[2], 2);
    QVERIFY(groupB->isSelected());
    storeLock(m_stored);
    {
        EncryPwd_Dlg dialog;
        m_box.answer(true);
        QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
        QVERIFY(dialog.dataCleared());
    }
    QCOMPARE(g_inputLinkGroup[2], 0);
    // Covers the three group buttons of each input, not just the one that was clicked.
    for (int i = 0; i < kInputCount; ++i)
        for (int k = 1; k <= 3; ++k)
            QVERIFY(!page.m_inputStrips[i]->findChild<myPushButton *>(QStringLiteral("QBtn_Groud_%1").arg(k))->isSelected());
    // The next click puts the input into the group again.
    QTest::mouseClick(groupB, Qt::LeftButton);
    // The click joins the group instead of leaving it, so the button's state and the group data
    // agree after the clear.
    QCOMPARE(g_inputLinkGroup[2], 2);
    QVERIFY(groupB->isSelected());
}

void tst_EncryPwd_Dlg::lockAndUnlockReachTheDevice()
{
    LinkHarness link;
    // Stored once more after the harness is built, so the unlock below finds this run's digest
    // whatever the harness does to the settings.
    setServiceDigest(digestOf(m_service));
    QVERIFY(link.connectAndRead());
    {
        // Held while the dialog works on the data and released before the wait, so the worker can
        // get at the data.
        LinkDataGuard guard;
        EncryPwd_Dlg dialog;
        typeAndConfirm(dialog, QString::fromLatin1(m_stored));
    }
    // Waits up to 10 seconds for the marker on the last output and the code on the first. The
    // other outputs are checked once after that.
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
        // 11 is the last of the 12 outputs of the unit, used here as the sign that the unlock has
        // arrived.
        return quint8(link.sim->outputRecord(1, 0, 11).at(OutputOffset::LockMarker)) == kLockMarkerUnlocked;
    }, 10000));
    // An unlock changes the marker but leaves the six code bytes on the device.
    QCOMPARE(link.sim->outputRecord(1, 0, 0).mid(OutputOffset::LockCode, 6), m_stored);
}

void tst_EncryPwd_Dlg::clearDataIsOneDownload()
{
    LinkHarness link;
    // Each output starts with a pattern of its own, so a record the download leaves out would
    // still show it.
    for (int c = 0; c < kUnitOutputs; ++c)
        link.sim->setOutputRecord(1, 0, c, pattern(kOutputRecordSize, c));
    // The name of the preset is not part of the clear and must survive the download.
    link.sim->setPresetName(1, 0, QByteArray("Mine"));
    QVERIFY(link.connectAndRead());
    QVERIFY(link.idle(1));
    // Dropped once the link is idle, so that only later traffic is kept.
    link.sim->clearRecords();
    {
        LinkDataGuard guard;
        storeLock(m_stored);
        EncryPwd_Dlg dialog;
        m_box.answer(true);
        QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
        QVERIFY(dialog.dataCleared());
    }
    // The download runs after the guard is released and is given up to 20 seconds. The idle wait
    // after it lets a second transfer show up before the count below.
    QVERIFY(link.waitForEvent(QStringLiteral("sendDownPresetFile 1"), 20000));
    QVERIFY(link.idle(2));
    // Taken again because clearedOutput reads data that the worker shares.
    LinkDataGuard guard;
    for (int c = 0; c < kUnitOutputs; ++c)
        QCOMPARE(link.sim->outputRecord(1, 0, c), clearedOutput(c));
    for (int i = 0; i < kUnitInputs; ++i)
        QCOMPARE(link.sim->inputRecord(1, 0, i), bytesOf(g_defaultInputRecord, kInputRecordSize));
    // One download carries it all.
    QCOMPARE(link.log.count(QStringLiteral("sendDownPresetFile 1")), 1);
    // Compares only the beginning, so padding behind the name does not matter.
    QVERIFY(link.sim->presetName(1, 0).startsWith("Mine"));
}

// Cancel and the close button while unlocked, and a clear not confirmed
// while locked: the device receives nothing but status polls.
void tst_EncryPwd_Dlg::leavingSendsNothing()
{
    LinkHarness link;
    for (int c = 0; c < kUnitOutputs; ++c)
        link.sim->setOutputRecord(1, 0, c, pattern(kOutputRecordSize, c));
    QVERIFY(link.connectAndRead());
    QVERIFY(link.idle(1));
    // Drops the traffic of connecting and reading. The device's output records are not touched by
    // this, as the comparison at the end needs them.
    link.sim->clearRecords();
    {
        LinkDataGuard guard;
        EncryPwd_Dlg cancel;
        // Here the device is unlocked, so the button is Cancel and no question comes up.
        QTest::mouseClick(cancel.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
        EncryPwd_Dlg closed;
        closed.show();
        QVERIFY(closed.close());
    }
    // Waiting comes before the check, because a frame sent by mistake needs time to appear in the
    // list.
    QVERIFY(link.idle(3));
    QCOMPARE(link.framesWithoutPolls(), QStringList());

    // Locked on the device, then a clear that is not confirmed.
    {
        LinkDataGuard guard;
        EncryPwd_Dlg dialog;
        typeAndConfirm(dialog, QString::fromLatin1(m_stored));
    }
    // The lock must have arrived and the link be idle before the traffic is dropped, or late
    // frames of the lock would count as sent by the cancelled clear.
    QVERIFY(link.waitFor([&] {
        return quint8(link.sim->outputRecord(1, 0, 11).at(OutputOffset::LockMarker)) == kLockMarkerLocked;
    }, 10000));
    QVERIFY(link.idle(2));
    link.sim->clearRecords();
    {
        LinkDataGuard guard;
        EncryPwd_Dlg dialog;
        m_box.calls.clear();
        m_box.answer(false);
        QTest::mouseClick(dialog.findChild<QPushButton *>("QB_skip"), Qt::LeftButton);
        // Shows that the question was really asked, so the empty frame list below is due to the
        // answer and not to a click without effect.
        QCOMPARE(m_box.count(kClearQuestion), 1);
        QVERIFY(!dialog.dataCleared());
    }
    QVERIFY(link.idle(3));
    QCOMPARE(link.framesWithoutPolls(), QStringList());
    for (int c = 0; c < kUnitOutputs; ++c) {
        // The only differences from the starting pattern are those of the lock: the marker on each
        // output and the six code bytes on output 0.
        QByteArray want = pattern(kOutputRecordSize, c);
        want[OutputOffset::LockMarker] = char(kLockMarkerLocked);
        if (c == 0)
            want.replace(OutputOffset::LockCode, 6, m_stored);
        QCOMPARE(link.sim->outputRecord(1, 0, c), want);
    }
}

// Creates the application object that the dialogs and the simulated clicks need.
QTEST_MAIN(tst_EncryPwd_Dlg)
#include "tst_EncryPwd_Dlg.moc"
