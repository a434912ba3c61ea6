/*
 * Keeps a dial, a number box and an on/off button in step with unit 1's system block, which is the
 * only place the volume is stored. An edit on the dial or in the box goes through storeVolume()
 * first and then sets the other control. If that control signals back, the value is already in the
 * block and the round ends there. refresh() works the other way and loads the controls from the
 * block.
 */
#include "pages/MaingainForm.h"
#include "ui_MaingainForm.h"

#include "app/ThemeManager.h"
#include "app/Zentor.h"
#include "device/DisplayScale.h"
#include "device/ParameterImage.h"

namespace {

constexpr int kStatusHoldMs = 800;
constexpr int kVolumeMax = 72;
constexpr int kVolumeZero = 60;
constexpr int kDialAngle = 286;

} // namespace

MaingainForm::MaingainForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::MaingainForm)
{
    m_ui->setupUi(this);
    const float s = g_uiScale;
    QMargins margins = m_ui->maingain_pct->contentsMargins();
    margins.setTop(int(9 * s));
    margins.setBottom(int(15 * s));
    m_ui->maingain_pct->setContentsMargins(margins);

    MainGainWidget *dial = m_ui->MainGain_widget;
    dial->setRange(0, kVolumeMax);
    dial->setAngleRange(0, kDialAngle);
    dial->setBackgroundPixmap(g_themeOutputDir + QStringLiteral("Dial_Normal"));
    dial->setFillPixmap(g_themeOutputDir + QStringLiteral("Dial_Focus"));
    dial->setMinimumSize(int(146 * s), int(146 * s));

    NumSpin *box = m_ui->QSP_Gain;
    box->setMinimumSize(int(52 * s), int(21 * s));
    box->setMode(SpinMainVolume);
    box->setLimits(0, kVolumeMax);
    box->setStep(1);
    box->setZeroPoint(kVolumeZero);
    // A spin box shows this text instead of the number at its minimum, here 0.
    box->setSpecialValueText(tr("关闭"));
    for (QWidget *b : {static_cast<QWidget *>(m_ui->QBtn_Redu), static_cast<QWidget *>(m_ui->QBtn_Add)})
        b->setMinimumSize(int(20 * s), int(20 * s));
    const QString out = g_themeOutputDir;
    m_ui->QBtn_Mute->setPixmaps(out + QStringLiteral("MUTESel"), out + QStringLiteral("MUTESel"),
                                out + QStringLiteral("MUTENormal"), out + QStringLiteral("MUTEFocus"));

    connect(dial, &MainGainWidget::valueChanged, this, &MaingainForm::SLOT_MainGain_Changed);
    connect(m_ui->QBtn_Redu, &CustomButton::mouseClicked, this, &MaingainForm::QBtn_Redu_clicked);
    connect(m_ui->QBtn_Add, &CustomButton::mouseClicked, this, &MaingainForm::QBtn_Add_clicked);
    connect(box, &NumSpin::spinValue_Changed, this, &MaingainForm::SLOT_UpdateGainToDial);
}

MaingainForm::~MaingainForm()
{
    // A focused box commits when the form goes away: not into a half-destroyed form.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // This frees only the struct of pointers. The child widgets live on until the QWidget base
    // destructor, so their connections have to be cut before this point.
    delete m_ui;
}

int MaingainForm::storedVolume()
{
    const SystemBlock &block = g_systemBlocks[0];
    // Low byte first: bytes 0x2C and 0x01 give 0x012C, which is 300.
    return block[SystemByte::DialVolume] | block[SystemByte::DialVolume + 1] << 8;
}

void MaingainForm::refresh()
{
    const int volume = storedVolume();
    bool on = false;
    on = g_systemBlocks[0][SystemByte::MainOn] != 0;
    m_ui->QSP_Gain->setValueChecked(volume);
    m_ui->MainGain_widget->setValue(volume);
    m_ui->QBtn_Mute->setSelected(on);
}

void MaingainForm::storeVolume(int value)
{
    // Ends the echo between dial and box. It also means that an unchanged value neither holds the
    // status updates nor switches main on.
    if (value == storedVolume())
        return;
    // The hold is requested before the block changes. Without a main window the write still goes
    // ahead.
    if (Zentor *w = mainWindow())
        w->holdStatusUpdates(kStatusHoldMs);
    bool switchedOn = false;
    {
        SystemBlock &block = g_systemBlocks[0];
        block[SystemByte::DialVolume] = quint8(value & 0xFF);
        block[SystemByte::DialVolume + 1] = quint8(value >> 8 & 0xFF);
        // A changed volume also turns main on, even when the new volume is 0. The button is
        // touched only if the flag really flipped.
        if (block[SystemByte::MainOn] == 0) {
            block[SystemByte::MainOn] = 1;
            switchedOn = true;
        }
    }
    if (switchedOn)
        m_ui->QBtn_Mute->setSelected(true);
}

void MaingainForm::SLOT_UpdateGainToDial(int value)
{
    // Store before moving the dial: a valueChanged from the dial then finds an equal value and
    // stops in storeVolume().
    storeVolume(value);
    m_ui->MainGain_widget->setValue(value);
}

void MaingainForm::SLOT_MainGain_Changed(int value)
{
    storeVolume(value);
    m_ui->QSP_Gain->setValueChecked(value);
}

void MaingainForm::QBtn_Redu_clicked()
{
    // Nothing is stored here. A step reaches the block only through the dial's valueChanged, which
    // is wired to SLOT_MainGain_Changed().
    m_ui->MainGain_widget->stepDown();
}

void MaingainForm::QBtn_Add_clicked()
{
    m_ui->MainGain_widget->stepUp();
}

// The constructor has no connect() for this slot. Its name follows the on_object_signal pattern
// that setupUi() connects by name, so renaming the slot or the button breaks the link.
void MaingainForm::on_QBtn_Mute_clicked()
{
    if (Zentor *w = mainWindow())
        w->holdStatusUpdates(kStatusHoldMs);
    // The button's selected state means main is on, and it decides the new flag. The volume bytes
    // stay as they are, so switching on again brings back the same volume.
    const bool on = m_ui->QBtn_Mute->isSelected();
    g_systemBlocks[0][SystemByte::MainOn] = on ? 0 : 1;
    m_ui->QBtn_Mute->setSelected(!on);
}

void MaingainForm::retranslate()
{
    m_ui->QSP_Gain->setSpecialValueText(tr("关闭"));
    m_ui->QWidget_Title_Label->setText(tr("主音量"));
    for (QPushButton *b : {static_cast<QPushButton *>(m_ui->QBtn_Redu), static_cast<QPushButton *>(m_ui->QBtn_Add),
                           static_cast<QPushButton *>(m_ui->QBtn_Mute)})
        b->setText(QString());
}
