/*
 * Puts a window around the slot handling inherited from PresetSlotButtons: it builds the buttons,
 * forwards their clicks and supplies the translated texts through slotText. The stored operation
 * number picks the window title in retranslate.
 */
#include "presets/MCUPreset_Load_Save_Dlg.h"
#include "ui_MCUPreset_Load_Save_Dlg.h"

#include "widgets/myPushButton.h"

#include <QMouseEvent>

MCUPreset_Load_Save_Dlg::MCUPreset_Load_Save_Dlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::MCUPreset_Load_Save_Dlg)
{
    m_ui->setupUi(this);
    buildButtons();
}

MCUPreset_Load_Save_Dlg::~MCUPreset_Load_Save_Dlg()
{
    delete m_ui;
}

void MCUPreset_Load_Save_Dlg::buildButtons()
{
    // Not transparent for mouse events: the slot buttons and the right-press
    // delete need the clicks.
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildSlotButtons(this, QColor("#a8adad"));
    for (myPushButton *b : m_buttons)
        connect(b, &QPushButton::clicked, this, &MCUPreset_Load_Save_Dlg::OnClickPresetBtn);
}

void MCUPreset_Load_Save_Dlg::setOperation(int operation)
{
    m_operation = operation;
}

void MCUPreset_Load_Save_Dlg::retranslate()
{
    m_ui->QWidget_Title_Label->setText(tr("预置音效"));
    // Set before refreshSlotButtons, so the prefix is already in the new language when the buttons
    // are refreshed.
    m_captionPrefix = slotText(Text::CaptionPrefix);
    refreshSlotButtons();
    switch (m_operation) {
    case 1:
        setWindowTitle(tr("加载机器预置场景"));
        break;
    case 2:
        setWindowTitle(tr("另存为机器预置场景"));
        break;
    case 3:
        setWindowTitle(tr("删除机器预置场景"));
        break;
    default:
        setWindowTitle(QString());
        break;
    }
}

void MCUPreset_Load_Save_Dlg::OnClickPresetBtn()
{
    // sender() is valid only while the slot runs, so the clicked button is passed on at once.
    onSlotButtonClicked(sender());
}

void MCUPreset_Load_Save_Dlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The slot to delete is the one whose button has keyboard focus, not the one under the
    // pointer. Slots count from 1: focus on the third button, i = 2, calls deleteSlot(3), and
    // without a focused button nothing happens.
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->hasFocus()) {
            deleteSlot(i + 1);
            return;
        }
    }
}

QString MCUPreset_Load_Save_Dlg::slotText(Text text) const
{
    switch (text) {
    case Text::NoDevice:
        return tr("未连接设备！");
    case Text::ChooseOperation:
        return tr("请选择操作方式");
    case Text::DeleteBefore:
        return tr("是否删除第");
    case Text::DeleteAfter:
        return tr("组预置场景？");
    case Text::DeviceNotFound:
        return tr("未找到设备！");
    case Text::CaptionPrefix:
        return tr("预置");
    }
    // Reached only by a value outside the cases above.
    return QString();
}
