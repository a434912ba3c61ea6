/*
 * Lets the user enter a preset name and hands it over in acceptedName and g_enteredPresetName. The
 * caller runs setSlot before exec, so that the caption and the stored name are there to edit. Each
 * later edit passes through SLOT_CheckEditLimit, and confirming either writes the name and accepts
 * or shows a message and keeps the dialog open. Cancelling leaves g_enteredPresetName untouched.
 */
#include "presets/SaveDlg.h"
#include "ui_SaveDlg.h"

#include "device/DeviceText.h"
#include "device/DisplayScale.h"
#include "device/MessageHelper.h"
#include "device/ParameterImage.h"
#include "presets/PresetFileNaming.h"

#include <QMouseEvent>
#include <QShortcut>

namespace {
// A press this close to the top edge starts dragging the window.
constexpr int kDragBandPx = 24;
constexpr int kEditHeight = 40;
} // namespace

SaveDlg::SaveDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::SaveDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_ui->QWidget_Title_Label->hide();
    m_ui->QB_CloseDlg->hide();
    // Key_Enter is the keypad key. The main Return key needs the separate shortcut below; both end
    // in on_QB_next_clicked.
    m_ui->QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    // Return and Enter belong to the shortcuts, never to a default button.
    m_ui->QB_next->setAutoDefault(false);
    m_ui->QB_skip->setAutoDefault(false);
    // The height is fixed at its scaled value before scaleToDisplay runs. At scale 1.5 it is 60,
    // and the later resize cannot push it beyond that.
    m_ui->QEdit_Name->setFixedHeight(int(kEditHeight * g_uiScale));
    auto *returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(returnKey, &QShortcut::activated, this, &SaveDlg::on_QB_next_clicked);
    scaleToDisplay();
}

SaveDlg::~SaveDlg()
{
    delete m_ui;
}

// Scales from the present geometry, so it may run once per dialog; a second run would scale the
// scaled values again. Child positions are relative to their parent, which is why nested widgets
// come out right.
void SaveDlg::scaleToDisplay()
{
    const float s = g_uiScale;
    for (QWidget *child : findChildren<QWidget *>()) {
        const QRect r = child->geometry();
        child->resize(int(r.width() * s), int(r.height() * s));
        child->move(int(r.x() * s), int(r.y() * s));
    }
    resize(int(450 * s), int(240 * s));
}

void SaveDlg::setSlot(int group)
{
    const QString caption = tr("序号:") + QString::number(group);
    m_ui->QLabel_Name->setText(caption);
    setWindowTitle(caption);
    if (group >= 1 && group <= kPresetSlots)
        m_limitedText = textFromField(reinterpret_cast<const char *>(g_presetStore[0][group - 1].head),
                                      kPresetNameSize);
    m_ui->QEdit_Name->setText(m_limitedText);
    // Connected only now, so the stored name is shown uncut.
    if (!m_limitConnected) {
        // A second connection would run the limit twice for each edit.
        connect(m_ui->QEdit_Name, &QLineEdit::textChanged, this, &SaveDlg::SLOT_CheckEditLimit);
        m_limitConnected = true;
    }
}

void SaveDlg::SLOT_CheckEditLimit(const QString &text)
{
    m_limitedText = truncateGbk(text, kPresetNameTextBytes);
    // setText emits textChanged again; the nested call finds the text already short enough and
    // stops there.
    if (m_limitedText != text)
        m_ui->QEdit_Name->setText(m_limitedText);
}

void SaveDlg::on_QB_next_clicked()
{
    acceptedName = m_ui->QEdit_Name->text().trimmed();
    if (acceptedName.isEmpty()) {
        showMsgBox(tr("名称不能为空！"), MsgBoxKind::Warning, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    const QStringList lacking = charactersGbkLacks(acceptedName);
    if (!lacking.isEmpty()) {
        showMsgBox(tr("设备无法存储名称中的字符：%1，请修改名称！").arg(lacking.join(QLatin1Char(' '))),
                   MsgBoxKind::Error, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    // A stored name confirmed without an edit has not been through the typing limit, so the length
    // can still fail here.
    bool written = writeGbkField(g_enteredPresetName, kPresetNameFieldBytes, acceptedName);
    if (!written) {
        showMsgBox(tr("字符长度错误！"), MsgBoxKind::Error, MsgBoxButtonMode::Ok, kMsgBoxNoticeMs);
        return;
    }
    accept();
}

void SaveDlg::on_QB_skip_clicked()
{
    reject();
}

void SaveDlg::on_QB_CloseDlg_clicked()
{
    reject();
}

void SaveDlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() <= kDragBandPx) {
        m_dragging = true;
        // Distance from the window corner to the cursor. A press at (300, 210) on a window at
        // (280, 200) gives (20, 10), so a cursor at (350, 260) later puts the window at (330,
        // 250).
        m_dragOffset = event->globalPos() - pos();
    }
    event->accept();
}

void SaveDlg::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && event->buttons() == Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
    event->accept();
}

void SaveDlg::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}
