/*
 * Works in two modes chosen by g_deviceLocked: the next button sets a password or checks one, and
 * the skip button closes or clears the data. Locking, unlocking and clearing all change the global
 * state first and then end in accept(), so a caller sees the new state once the dialog returns.
 * Only m_cleared, read through dataCleared(), tells a clear from an unlock.
 */
#include "dialogs/EncryPwd_Dlg.h"
#include "ui_EncryPwd_Dlg.h"

#include "app/ShellGlobals.h"
#include "device/ChannelModel.h"
#include "device/DisplayScale.h"
#include "device/HID_UsbTool.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "device/ServicePassword.h"
#include "device/UndoHistory.h"
#include "eq/EQForm.h"
#include "eq/InputEQForm.h"

#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QShortcut>

#include <cstring>

namespace {
constexpr int kPasswordLength = 6;
}

EncryPwd_Dlg::EncryPwd_Dlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::EncryPwd_Dlg)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_ui->QWidget_Title_Label->hide();
    m_ui->QB_CloseDlg->hide();

    QLineEdit *edit = m_ui->QEdit_Encry;
    // Allowing only ASCII letters and digits keeps one byte per character in toLatin1, so six
    // characters are exactly the six bytes compared and copied later.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]+$")), edit));
    edit->setMaxLength(kPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setFixedHeight(int(40 * g_uiScale));

    // The lock state is read once, here. The texts do not follow a later change, while the button
    // slots read the state anew at each click.
    const QString title = g_deviceLocked ? tr("解密") : tr("加密");
    if (g_deviceLocked)
        m_ui->QB_skip->setText(tr("清空数据"));
    m_ui->QWidget_Title_Label->setText(title);
    setWindowTitle(title);

    m_ui->QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    // Key_Enter is the keypad's key and Key_Return the main one; both have to lead to the same
    // slot.
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    enter->setContext(Qt::WindowShortcut);
    connect(enter, &QShortcut::activated, this, &EncryPwd_Dlg::on_QB_next_clicked);

    scaleDesignGeometry(this);
    resize(int(460 * g_uiScale), int(253 * g_uiScale));
}

EncryPwd_Dlg::~EncryPwd_Dlg()
{
    delete m_ui;
}

void EncryPwd_Dlg::on_QB_next_clicked()
{
    const QString text = m_ui->QEdit_Encry->text();
    if (text.isEmpty()) {
        showMsgBox(tr("密码不能为空"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
        return;
    }
    const QByteArray typed = text.toLatin1();
    // The edit's maximum length rules out longer input, so past this test the text has exactly six
    // bytes, which the memcmp and memcpy below rely on.
    if (typed.size() < kPasswordLength) {
        showMsgBox(tr("请输入六位密码"), MsgBoxKind::Tip, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
        return;
    }
    if (g_deviceLocked) {
        // Compares a fixed six bytes, upper and lower case apart, and needs no terminating zero in
        // g_lockPassword.
        const bool stored = std::memcmp(typed.constData(), g_lockPassword, kPasswordLength) == 0;
        if (!stored && !isServicePassword(typed)) {
            showMsgBox(tr("密码错误"), MsgBoxKind::Error, MsgBoxButtonMode::NoButtons, kMsgBoxNoticeMs);
            return;
        }
        setLockMarker(false);
        g_deviceLocked = 0;
        accept();
        return;
    }
    setLockMarker(true);
    // The code goes both into the record of output 0 and into g_lockPassword; the second copy is
    // the one the next unlock compares with.
    std::memcpy(g_workImage.outputs[0].lockCode, typed.constData(), kPasswordLength);
    std::memcpy(g_lockPassword, typed.constData(), kPasswordLength);
    g_deviceLocked = 1;
    accept();
}

void EncryPwd_Dlg::on_QB_skip_clicked()
{
    if (!g_deviceLocked) {
        close();
        return;
    }
    // One click would throw away every channel's tuning: ask first.
    if (!showMsgBox(tr("清空数据将把所有通道恢复为默认参数，是否继续？"), MsgBoxKind::Warning,
                    MsgBoxButtonMode::OkCancel, 0))
        return;
    clearChannelData();
    m_cleared = true;
    accept();
}

// Puts default records into the working image, then derives the per-type settings, then copies the
// result to the shadow image. The order matters, as each step builds on the one before. The two
// requests are raised only while a link is active; without one the reset stays in the program.
void EncryPwd_Dlg::clearChannelData()
{
    if (g_linkActive)
        g_requestBulkPending = 1;
    for (int i = 0; i < kInputCount; ++i) {
        std::memcpy(g_workImage.inputBytes(i), g_defaultInputRecord, kInputRecordSize);
        g_inputLinkGroup[i] = 0;
        g_inputHistory[i].position = 0;
    }
    clearInputHistory();
    if (g_inputEqPage)
        g_inputEqPage->updateGroupButtons();
    for (int o = 0; o < kOutputCount; ++o) {
        std::memcpy(g_workImage.outputBytes(o), g_defaultOutputRecord, kOutputRecordSize);
        g_outputHistory[o].position = 0;
    }
    // Has to follow the record copies, which would overwrite anything these calls set in an
    // output.
    for (int o = 0; o < kOutputCount; ++o) {
        applyDefaultCrossoverForType(o);
        applyDefaultMixForType(o);
    }
    // Taken after the defaults are complete, so both images hold the same data here; taken
    // earlier, it would miss the crossover and mix settings.
    g_shadowImage = g_workImage;
    clearOutputHistory();
    // Every output its own link group; a solo's kept mutes belong to the old
    // data and must not come back over the defaults.
    dropSoloMutes();
    resetLinkGroups(true);
    if (g_outputEqPage)
        g_outputEqPage->unlinkAllChannels(true);
    g_deviceLocked = 0;
    if (g_linkActive)
        g_requestPresetFileSingle = 1;
}

void EncryPwd_Dlg::on_QB_CloseDlg_clicked()
{
    close();
}

void EncryPwd_Dlg::UpdateKeyStatus_TRUE()
{
    g_keyNavigationEnabled = 1;
}

void EncryPwd_Dlg::UpdateKeyStatus_FALSE()
{
    g_keyNavigationEnabled = 0;
}

void EncryPwd_Dlg::mousePressEvent(QMouseEvent *event)
{
    // The band is 25 design pixels high and grows with the scale: 50 pixels at a scale of 2.
    m_drag.press(this, event, event->pos().y() < 25 * g_uiScale);
}

void EncryPwd_Dlg::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void EncryPwd_Dlg::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
