#include "presets/PGForm.h"
#include "ui_PGForm.h"

#include "app/ThemeManager.h"
#include "device/SettingsStore.h"
#include "widgets/myPushButton.h"

namespace {

// The slot's caption on the lightest (dark theme) or darkest (gray theme)
// end of its face.
QColor slotCaptionColour()
{
    // The captions are the row's smallest texts: at 9 px their strokes never
    // reach their colour, so they keep a wider margin than 4.5:1. On the gray
    // face a lightened grey's CJK strokes still come out too pale: black.
    if (g_themeIndex != 0)
        return QColor(Qt::black);
    return readableTextColour(QColor("#787878"), QColor("#2a2e35"), kSmallTextContrast);
}

} // namespace

PGForm::PGForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::PGForm)
{
    m_ui->setupUi(this);
    buildButtons();
}

PGForm::~PGForm()
{
    delete m_ui;
}

void PGForm::buildButtons()
{
    m_ui->QWidget_Title_Label->setStyleSheet(QStringLiteral("padding-top:2px;"));
    buildSlotButtons(this, slotCaptionColour());
    for (myPushButton *b : m_buttons)
        connect(b, &QPushButton::clicked, this, &PGForm::OnClickPresetBtn);
}

void PGForm::applyTheme()
{
    applySlotSkins(slotCaptionColour());
}

void PGForm::retranslate()
{
    m_ui->QWidget_Title_Label->setText(tr("预置音效"));
    m_captionPrefix = slotText(Text::CaptionPrefix);
    refreshSlotButtons();
}

void PGForm::OnClickPresetBtn()
{
    onSlotButtonClicked(sender());
}

QString PGForm::slotText(Text text) const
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
    return QString();
}
