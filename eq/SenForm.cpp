/*
 * Shows and stores one sensitivity code for a pair of neighbouring outputs. A click goes through
 * choose(), which writes the code to both records and then lights the matching button;
 * loadFromRecord takes the way back from the first record. setChannel only binds the form and
 * sizes it, so loadFromRecord must follow to show the stored code.
 */
#include "eq/SenForm.h"

#include "ui_SenForm.h"

#include "device/DisplayScale.h"
#include "device/ParameterImage.h"
#include "device/SettingsStore.h"
#include "widgets/CircularButton.h"

#include <QPainter>

namespace {

constexpr int kSensitivityCodes = 4;

// Both outputs of the pair must exist for the code to be stored.
bool validPair(int n)
{
    // The last output cannot start a pair, as n + 1 would lie past the array.
    return n >= 0 && n + 1 < kOutputCount;
}

} // namespace

SenForm::SenForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SenForm)
{
    ui->setupUi(this);
    // List order is the code: index 0 to 3 is what the records hold.
    m_buttons = {ui->QBtn_LMD_1, ui->QBtn_LMD_2, ui->QBtn_LMD_3, ui->QBtn_LMD_4};
    for (CircularButton *b : findChildren<CircularButton *>())
        b->setFixedSize(scaled(20), scaled(20));
    applyTheme();
    ui->gridLayout->setContentsMargins(6, 4, 3, 4);
    ui->gridLayout->setSpacing(3);
}

SenForm::~SenForm()
{
    delete ui;
}

// Counts from 1, so 0 and 5 give nullptr.
CircularButton *SenForm::button(int k) const
{
    return k >= 1 && k <= kSensitivityCodes ? m_buttons[k - 1] : nullptr;
}

void SenForm::setChannel(int n)
{
    m_channel = n;
    // Each unit's fourth pair (outputs 6 and 7 of the unit) offers 30 V.
    const bool thirtyVolts = n % kUnitOutputs >= 6;
    ui->QBtn_LMD_4->setVisible(thirtyVolts);
    ui->label_v4->setVisible(thirtyVolts);
    setFixedSize(scaled(80), scaled(thirtyVolts ? 180 : 152));
}

void SenForm::on_QBtn_LMD_1_clicked() { choose(1); }
void SenForm::on_QBtn_LMD_2_clicked() { choose(2); }
void SenForm::on_QBtn_LMD_3_clicked() { choose(3); }
void SenForm::on_QBtn_LMD_4_clicked() { choose(4); }

// k is 1 to 4 and the code is k - 1: the third button stores 2 in both outputs.
void SenForm::choose(int k)
{
    // A form bound outside the image writes nothing and shows nothing new.
    if (!validPair(m_channel)) {
        m_buttons[k - 1]->setChecked(!m_buttons[k - 1]->isChecked()); // undo the click's toggle
        return;
    }
    g_workImage.outputs[m_channel].sensitivity = quint8(k - 1);
    g_workImage.outputs[m_channel + 1].sensitivity = quint8(k - 1);
    showCode(k - 1);
}

void SenForm::loadFromRecord()
{
    if (!validPair(m_channel))
        return;
    int code = g_workImage.outputs[m_channel].sensitivity;
    // A code of 4 or more has no button, and the buttons stay as they were.
    if (code < kSensitivityCodes)
        showCode(code);
}

void SenForm::showCode(int code)
{
    for (int i = 0; i < kSensitivityCodes; ++i)
        m_buttons[i]->setChecked(i == code);
}

void SenForm::applyTheme()
{
    const QColor fill(g_themeIndex == 1 ? "#706e6e" : "#040000");
    for (CircularButton *b : findChildren<CircularButton *>())
        b->setNormalColor(fill);
}

void SenForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (g_themeIndex == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#cbcbcb"));
    } else {
        // No pen is set here, so the painter's default pen outlines the panel, unlike in theme 1.
        p.setBrush(QColor("#414141"));
    }
    p.drawRoundedRect(QRectF(0, 0, width(), height()), 5, 5);
}
