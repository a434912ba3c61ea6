/*
 * Runs modal message boxes whose title, icon and buttons follow from two numbers, the kind and the
 * button mode. The message hook leads to run, which builds a box on its stack, places it, executes
 * it and returns the accepted flag together with resultCode. While it runs, the box is listed in
 * s_openBoxes, where closeOpenBoxes and openBoxes find it, nested boxes included. The button slots
 * settle resultCode before they end the dialog, because run reads it once exec returns.
 */
#include "dialogs/QMsgBox.h"
#include "ui_QMsgBox.h"

#include "app/ThemeManager.h"
#include "device/DisplayScale.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "dialogs/MsgBoxInputHold.h"

#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace {
// The innermost box is last, since run appends before exec. The boxes live on the stack of run, so
// guarded pointers are kept, which turn null when a box is destroyed.
QList<QPointer<QMsgBox>> s_openBoxes;
}

QMsgBox::QMsgBox(QWidget *parent, const QString &text, int kind, int buttonMode, int timeoutMs)
    : QDialog(parent)
    , m_ui(new Ui::QMsgBox)
    , m_buttonMode(buttonMode)
    , m_timeoutMs(timeoutMs)
    , m_kind(kind)
    , m_text(text)
{
    m_ui->setupUi(this);
    m_ui->QWidget_Title_Label->hide();
    m_ui->QB_CloseDlg->hide();
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    applyKind();
    applyButtonMode();
    m_ui->QMSG_content->setText(m_text);

    // Zero means no time limit. A box closed by the timer counts as not accepted and leaves
    // resultCode at 0.
    if (m_timeoutMs != 0)
        QTimer::singleShot(m_timeoutMs, this, &QWidget::close);

    // Key_Enter is the key of the numeric keypad and Key_Return the main one. The button's
    // shortcut holds only the first, so Return gets a shortcut of its own that leads to the same
    // slot.
    m_ui->QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    auto *returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    returnKey->setContext(Qt::WindowShortcut);
    connect(returnKey, &QShortcut::activated, this, &QMsgBox::on_QB_next_clicked);

    scaleToDisplay();
}

QMsgBox::~QMsgBox()
{
    delete m_ui;
}

void QMsgBox::installAsMessageHook()
{
    setMsgBoxHook(&QMsgBox::run);
}

MsgBoxOutcome QMsgBox::run(const QString &text, int kind, int buttonMode, int timeoutMs)
{
    QMsgBox box(nullptr, text, kind, buttonMode, timeoutMs);
    // Moved before it shows, so the platform leaves the place as it is.
    const QRect area = msgBoxArea();
    // Centres the box: at scale 1, in an area of 1000 by 600 at the origin, its corner lands at
    // (260, 160). An invalid area leaves the place to the platform.
    if (area.isValid())
        box.move(area.center() - box.rect().center());
    // Over another modal dialog the box is one more modal window; that
    // dialog blocks the others anyway.
    QWidget *modal = QApplication::activeModalWidget();
    // Decided once and remembered, because open and close must come as a pair and the active modal
    // window may differ after exec.
    const bool held = MsgBoxInputHold::hasWayOut() && (!modal || modal == MsgBoxInputHold::innermost());
    if (held) {
        // Modal to no window: it has none to belong to.
        box.setWindowModality(Qt::WindowModal);
        MsgBoxInputHold::open(&box);
    }
    // exec runs a nested event loop in which other code, even another run, can execute, so the box
    // has to be listed before it and removed after it.
    s_openBoxes.append(&box);
    const bool accepted = box.exec() == QDialog::Accepted;
    s_openBoxes.removeAll(&box);
    if (held)
        MsgBoxInputHold::close(&box);
    return MsgBoxOutcome{accepted, box.resultCode};
}

void QMsgBox::closeOpenBoxes()
{
    // Innermost first: each box's caller goes on as its box closes.
    const QList<QPointer<QMsgBox>> boxes = s_openBoxes;
    // The loop walks a copy, so changes to s_openBoxes in the meantime cannot shift the indices. A
    // null entry is a box already destroyed.
    for (int k = boxes.size() - 1; k >= 0; --k)
        if (boxes.at(k))
            boxes.at(k)->close();
}

int QMsgBox::openBoxes()
{
    int n = 0;
    // A listed box is not always on the screen: it is listed before exec shows it and stays listed
    // until run resumes after the close.
    for (const QPointer<QMsgBox> &box : s_openBoxes)
        n += box && box->isVisible() ? 1 : 0;
    return n;
}

void QMsgBox::applyKind()
{
    QString title;
    QString icon;
    switch (m_kind) {
    case MsgBoxKind::Tip:
        title = m_buttonMode == MsgBoxButtonMode::TweeterGuard ? tr("DSP高音保护") : tr("提示");
        icon = QStringLiteral("MsgBox/Info_ico");
        break;
    case MsgBoxKind::Error:
        title = tr("错误");
        icon = QStringLiteral("MsgBox/Error_ico");
        break;
    case MsgBoxKind::UpgradeFailed:
        title = tr("固件更新失败");
        icon = QStringLiteral("MsgBox/Upgrade_fail");
        break;
    case MsgBoxKind::UpgradeSucceeded:
        title = tr("固件更新成功");
        icon = QStringLiteral("MsgBox/Upgrade_success");
        break;
    case MsgBoxKind::UsbDisconnected:
        title = tr("USB连接已断开");
        icon = QStringLiteral("MsgBox/CloseUSB");
        break;
    case MsgBoxKind::ConnectFailed:
        title = tr("连接失败");
        icon = QStringLiteral("MsgBox/CloseUSB");
        break;
    // Any other kind number is shown as a warning.
    default:
        title = tr("警告");
        icon = QStringLiteral("MsgBox/Warn_ico");
        break;
    }
    m_ui->QMsg_ICON->setPixmap(scalePixmap(g_themeDir + icon));
    m_ui->QWidget_Title_Label->setText(title);
    setWindowTitle(title);
}

// Sets only the labels and which buttons show. What a click answers is decided by the same mode in
// isThreeWay and the button slots, so a new mode has to be considered there too.
void QMsgBox::applyButtonMode()
{
    QPushButton *skip = m_ui->QB_skip;
    QPushButton *cancel = m_ui->QB_cancel;
    QPushButton *next = m_ui->QB_next;
    // The trailing blank keeps the translated "Cancel" apart from mode 1's.
    const QString threeWayCancel = g_languageCode == 2 ? tr("取消") : tr("取消 ");
    switch (m_buttonMode) {
    case 0:
        skip->hide();
        cancel->hide();
        next->setText(tr("确定"));
        break;
    case 1:
        skip->hide();
        cancel->setText(tr("取消"));
        next->setText(tr("确定"));
        break;
    case 3:
        skip->setText(tr("忽略"));
        cancel->setText(tr("取消"));
        next->setText(tr("确定"));
        break;
    case 4:
        skip->hide();
        cancel->setText(tr("否"));
        next->setText(tr("是"));
        break;
    case 5:
        skip->setText(threeWayCancel);
        cancel->setText(tr("清空"));
        next->setText(tr("确认"));
        break;
    case 6:
        skip->setText(tr("退出"));
        cancel->hide();
        next->hide();
        break;
    case 7:
        skip->hide();
        cancel->hide();
        next->hide();
        break;
    case 8:
        skip->hide();
        cancel->setText(tr("取消"));
        // The label names what the click will do: a non-zero byte offers protection and the click
        // sets it to 0, while zero offers release and the click sets it to 1.
        next->setText(g_systemBlocks[0][SystemByte::TweeterGuard] != 0 ? tr("保护") : tr("解除"));
        break;
    case 9:
        skip->setText(tr("删除"));
        cancel->setText(tr("保存"));
        next->setText(tr("调用"));
        break;
    case 10:
        skip->setText(threeWayCancel);
        cancel->setText(tr("一键静音"));
        next->setText(tr("解除静音"));
        break;
    case 16:
        skip->hide();
        cancel->setText(tr("取消"));
        next->setText(g_languageCode == 2 ? tr("确定") : QStringLiteral("OK"));
        break;
    default:
        // Modes 2 and 11..15 and unknown ones keep the form's empty buttons.
        break;
    }
    focusConfirmButton();
}

// Return and Enter press QB_next whatever has the focus: the focus ring and
// Space must point at the same button, not at the first one of the row.
void QMsgBox::focusConfirmButton()
{
    // isHidden rather than isVisible: the constructor calls this before the box is shown, when
    // isVisible is false for every button.
    if (!m_ui->QB_next->isHidden())
        m_ui->QB_next->setFocus(Qt::OtherFocusReason);
}

void QMsgBox::showEvent(QShowEvent *event)
{
    focusConfirmButton();
    QDialog::showEvent(event);
}

// Multiplies the current geometry, so it must run only once per box. Child positions are relative
// to their parents, which lets one factor serve nested widgets too. At scale 1.25 the box becomes
// 600 by 350 and each button 122 by 45, fractions being cut off.
void QMsgBox::scaleToDisplay()
{
    const float s = g_uiScale;
    for (QWidget *child : findChildren<QWidget *>()) {
        const QRect r = child->geometry();
        child->setFixedSize(int(r.width() * s), int(r.height() * s));
        child->move(int(r.x() * s), int(r.y() * s));
    }
    resize(int(480 * s), int(280 * s));
    const QSize buttonSize(int(98 * s), int(36 * s));
    for (QPushButton *button : {m_ui->QB_cancel, m_ui->QB_next, m_ui->QB_skip})
        button->setFixedSize(buttonSize);
}

bool QMsgBox::isThreeWay() const
{
    return m_buttonMode == MsgBoxButtonMode::ConfirmClearCancel
        || m_buttonMode == MsgBoxButtonMode::RecallSaveDelete || m_buttonMode == MsgBoxButtonMode::MuteChoice;
}

void QMsgBox::on_QB_next_clicked()
{
    if (isThreeWay()) {
        // Distinct from the 0 that a three-way box answers when it is merely closed.
        resultCode = 2;
    } else if (m_buttonMode == MsgBoxButtonMode::TweeterGuard) {
        // A reference into the shared system block: the toggle takes effect there directly, and
        // resultCode keeps its 0.
        quint8 &guard = g_systemBlocks[0][SystemByte::TweeterGuard];
        guard = guard == 0 ? 1 : 0;
    } else {
        resultCode = 0;
    }
    accept();
}

// In the three-way modes this is the clear, save or mute button, yet the box ends as rejected.
// Callers of those modes must therefore go by resultCode, not by the accepted flag.
void QMsgBox::on_QB_cancel_clicked()
{
    resultCode = 1;
    reject();
}

// The button's role changes with the mode: in the clear and mute modes it is the cancel button and
// answers 0, like closing the window; in the recall mode it deletes and answers 3.
void QMsgBox::on_QB_skip_clicked()
{
    if (m_buttonMode == MsgBoxButtonMode::ConfirmClearCancel || m_buttonMode == MsgBoxButtonMode::MuteChoice)
        resultCode = 0;
    else if (m_buttonMode == MsgBoxButtonMode::RecallSaveDelete)
        resultCode = 3;
    else
        resultCode = 1;
    close();
}

void QMsgBox::on_QB_CloseDlg_clicked()
{
    close();
}
